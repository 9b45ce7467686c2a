// The sweep plot: |residual| in ulps of u against |u|, both axes in
// decades.  The marker's shape tells the pair (circle sinh, triangle tanh,
// diamond cosh; its colour too, for those who see it), the line (solid or
// dashed) the precision, and the marker's fill the block: open for u < 0,
// filled for u > 0.  The plot reads in grey.  A residual of zero has no logarithm; it is
// drawn on the strip labelled 0 below the lowest decade.
#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace invhyp::accuracy {

namespace {

constexpr double width = 980;
constexpr double height = 620;
constexpr double left = 90;
constexpr double right = 260;  // room for the legend
constexpr double top = 60;
constexpr double bottom = 70;
constexpr double plot_w = width - left - right;
constexpr double plot_h = height - top - bottom;
constexpr double x_first_decade = -3;  // |u| from 10^-3
constexpr double x_last_decade = 1;    // to 10^1

const char* colour(const std::string& pair)
{
    if (pair == "sinh") return "#1f66b0";
    if (pair == "tanh") return "#c8302c";
    return "#2c8c3c";
}

struct axes {
    double y_low;   // the decade of the zero strip
    double y_high;

    double x(long double u) const
    {
        const double d = std::log10(static_cast<double>(std::fabs(u)));
        return left + (d - x_first_decade) / (x_last_decade - x_first_decade) * plot_w;
    }
    double y(long double ulps) const
    {
        const long double a = std::fabs(ulps);
        const double d = a == 0 ? y_low : std::log10(static_cast<double>(a));
        return top + (y_high - d) / (y_high - y_low) * plot_h;
    }
};

axes fit(const sweep_result& s)
{
    double lo = INFINITY;
    double hi = -INFINITY;
    for (const series& c : s.all)
        for (const sweep_point& p : c.points) {
            const long double a = std::fabs(p.ulps);
            if (p.block == sweep::block::zero || a == 0 || !std::isfinite(a)) continue;
            const double d = std::log10(static_cast<double>(a));
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    if (lo > hi) return {-1, 1};
    return {std::floor(lo) - 1, std::max(std::ceil(hi), std::floor(lo) + 1)};
}

void marker(std::string& out, const series& c, double x, double y, bool open)
{
    const char* fill = open ? "white" : colour(c.pair);
    if (c.pair == "sinh")
        append(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.6\" fill=\"%s\" stroke=\"%s\" stroke-width=\"1.4\"/>", x, y,
               fill, colour(c.pair));
    else if (c.pair == "tanh")
        append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" fill=\"%s\" stroke=\"%s\" stroke-width=\"1.4\"/>", x,
               y - 4.4, x - 4.0, y + 3.0, x + 4.0, y + 3.0, fill, colour(c.pair));
    else
        append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" fill=\"%s\" stroke=\"%s\" stroke-width=\"1.4\"/>",
               x, y - 4.6, x + 4.6, y, x, y + 4.6, x - 4.6, y, fill, colour(c.pair));
}

const char* dash(const series& c) { return c.precision == &double_format ? "" : " stroke-dasharray=\"6 4\""; }

}  // namespace

std::string sweep_svg(const sweep_result& s)
{
    const axes a = fit(s);
    std::string out;
    append(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
           "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"13\">\n",
           width, height, width, height);
    append(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    append(out, "<text x=\"%.0f\" y=\"28\" font-size=\"16\" font-weight=\"bold\">%s (%s profile): |f\u207b\u00b9(f(u)) "
                "\u2212 u| in ulps of u</text>\n",
           left, s.deliverable.c_str(), s.profile.c_str());

    // The zero strip, shaded, then the grid and the decade ticks.
    const double strip_top = a.y(std::pow(10.0L, a.y_low + 0.5));
    append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#f2f2f2\"/>\n", left, strip_top,
           plot_w, top + plot_h - strip_top);
    out += "<g class=\"axes\" stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (double d = x_first_decade; d <= x_last_decade; ++d) {
        const double x = left + (d - x_first_decade) / (x_last_decade - x_first_decade) * plot_w;
        append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, top, x, top + plot_h);
    }
    for (double d = a.y_low; d <= a.y_high; ++d) {
        const double y = a.y(std::pow(10.0L, d));
        append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", left, y, left + plot_w, y);
    }
    out += "</g>\n<g class=\"labels\" fill=\"#333333\">\n";
    for (double d = x_first_decade; d <= x_last_decade; ++d) {
        const double x = left + (d - x_first_decade) / (x_last_decade - x_first_decade) * plot_w;
        append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">10<tspan dy=\"-6\" font-size=\"10\">%.0f</tspan></text>\n",
               x, top + plot_h + 20, d);
    }
    for (double d = a.y_low; d <= a.y_high; ++d) {
        const double y = a.y(std::pow(10.0L, d)) + 4;
        if (d == a.y_low)
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">0</text>\n", left - 8, y);
        else
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">10<tspan dy=\"-6\" font-size=\"10\">%.0f</tspan></text>\n",
                   left - 8, y, d);
    }
    append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">|u|</text>\n", left + plot_w / 2, height - 22);
    append(out, "<text transform=\"translate(26 %.1f) rotate(-90)\" text-anchor=\"middle\">|residual| / ulp(u)</text>\n",
           top + plot_h / 2);
    out += "</g>\n";
    append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#555555\"/>\n", left, top,
           plot_w, plot_h);

    // The series: one polyline per block, then the markers.
    for (const series& c : s.all) {
        append(out, "<g class=\"series\" data-pair=\"%s\" data-precision=\"%s\">\n", c.pair.c_str(), c.precision->name);
        for (const auto b : {sweep::block::negative, sweep::block::positive}) {
            std::string points;
            for (const sweep_point& p : c.points)
                if (p.block == b) append(points, "%.1f,%.1f ", a.x(p.u), a.y(p.ulps));
            if (points.empty()) continue;
            append(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.2\" stroke-opacity=\"0.7\"%s points=\"",
                   colour(c.pair), dash(c));
            out += points;
            out += "\"/>\n";
        }
        for (const sweep_point& p : c.points)
            if (p.block != sweep::block::zero)
                marker(out, c, a.x(p.u), a.y(p.ulps), p.block == sweep::block::negative);
        out += "\n</g>\n";
    }

    // The legend.
    const double lx = left + plot_w + 24;
    double ly = top + 10;
    out += "<g class=\"legend\">\n";
    for (const series& c : s.all) {
        append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.6\"%s/>", lx, ly,
               lx + 36, ly, colour(c.pair), dash(c));
        marker(out, c, lx + 18, ly, false);
        append(out, "<text x=\"%.1f\" y=\"%.1f\">%s, %s</text>\n", lx + 46, ly + 4, c.pair.c_str(), c.precision->name);
        ly += 24;
    }
    ly += 10;
    const series& first = s.all.front();
    marker(out, first, lx + 18, ly, true);
    append(out, "<text x=\"%.1f\" y=\"%.1f\">u &lt; 0 (open)</text>\n", lx + 46, ly + 4);
    ly += 22;
    marker(out, first, lx + 18, ly, false);
    append(out, "<text x=\"%.1f\" y=\"%.1f\">u &gt; 0 (filled)</text>\n", lx + 46, ly + 4);
    ly += 30;
    // What ulp(u) is, for the columns the program has.
    bool doubles = false, extendeds = false;
    for (const series& c : s.all) (c.precision == &double_format ? doubles : extendeds) = true;
    const char* note[3] = {"ulp(u): of double for the double", "column, of the extended format for",
                           "the extended one; 0: no residual."};
    if (!doubles || !extendeds) {
        note[0] = doubles ? "ulp(u): of double, the format" : "ulp(u): of the extended format,";
        note[1] = doubles ? "of the program's column;" : "the format of the program's column;";
        note[2] = "0: no residual.";
    }
    for (int k = 0; k < 3; ++k)
        append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" fill=\"#555555\">%s</text>\n", lx, ly + 15 * k, note[k]);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace invhyp::accuracy
