// The table's two pictures, both drawn to read without colour.
//
// The histograms: one small panel per row, bars of the share of samples
// per bin of error.  A row whose errors stay within 4 ulps is drawn over
// its bins of 1/16 ulp, from 0 to the last bin holding a sample, with the
// half-ulp boundary dashed; a row with larger errors over coarse bins of
// equal width, (0, 0.5], (0.5, 1], (1, 2], (2, 4] and the powers of two
// above, to the last bin holding a sample.  Each panel's share axis ends
// at its tallest bar.
//
// The largest error against |x|: one panel per function, |x| in binades
// on a log axis and the largest error of each bin of |x| on a log axis
// fitted to the panel's data, at most 16 decades below its largest (a bin
// whose largest error is 0 sits on the strip marked 0 below the lowest
// decade, one whose largest error is smaller still on the lowest decade); each candidate has its own
// marker shape, each rounding mode its own line dash.  Tooltips give the
// argument in hexadecimal and decimal.
#include "tools/accuracy/table.hpp"

#include "tools/accuracy/text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace invhyp::accuracy {

namespace {

std::string svg_head(double width, double height, const std::string& title)
{
    std::string out;
    append(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
           "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"12\">\n",
           width, height, width, height);
    append(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    append(out, "<text x=\"20\" y=\"26\" font-size=\"15\" font-weight=\"bold\">%s</text>\n", escaped(title).c_str());
    return out;
}

std::string row_label(const row_result& r) { return r.function + ", " + r.build + ", " + rounding_name(r.mode); }

// A bin's bounds, as a tooltip reads them.
std::string bin_text(double low, double high)
{
    std::string out;
    if (std::isinf(high))
        append(out, "above %.6g ulps (%a), infinity and NaN", low, low);
    else
        append(out, "(%.6g, %.6g] ulps (%a, %a)", low, high, low, high);
    return out;
}

}  // namespace

std::string histogram_svg(const std::vector<row_result>& rows, const settings& s)
{
    constexpr int columns = 4;
    constexpr double panel_w = 270, panel_h = 190;
    constexpr double pad_l = 52, pad_r = 12, pad_t = 34, pad_b = 40;
    const int panel_rows = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const double width = columns * panel_w + 20;
    const double height = 50 + panel_rows * panel_h + 10;
    std::string title;
    append(title, "Errors in ulps, share of the %llu samples per bin, per row", static_cast<unsigned long long>(s.samples));
    std::string out = svg_head(width, height, title);

    for (std::size_t n = 0; n < rows.size(); ++n) {
        const row_result& r = rows[n];
        const double ox = 10 + static_cast<double>(n % columns) * panel_w;
        const double oy = 40 + static_cast<double>(n / columns) * panel_h;
        const double plot_w = panel_w - pad_l - pad_r;
        const double plot_h = panel_h - pad_t - pad_b;
        // The bars: fine bins, or coarse ones when an error passes 4 ulps.
        struct bar {
            double low, high;
            std::uint64_t count;
        };
        std::vector<bar> bars;
        std::size_t last = 0;
        for (std::size_t k = 0; k < histogram_bins; ++k)
            if (r.distribution.counts[k] != 0) last = k;
        const bool fine = last < fine_bins;
        if (fine) {
            for (std::size_t k = 0; k <= std::max<std::size_t>(last, 7); ++k)
                bars.push_back({histogram_low(k), histogram_high(k), r.distribution.counts[k]});
        } else {
            const std::size_t coarse_ends[] = {8, 16, 32, 64};  // (0, 0.5], (0.5, 1], (1, 2], (2, 4]
            std::size_t from = 0;
            for (const std::size_t end : coarse_ends) {
                std::uint64_t c = 0;
                for (std::size_t k = from; k < end; ++k) c += r.distribution.counts[k];
                bars.push_back({histogram_low(from), histogram_high(end - 1), c});
                from = end;
            }
            for (std::size_t k = fine_bins; k <= last; ++k)
                bars.push_back({histogram_low(k), histogram_high(k), r.distribution.counts[k]});
        }
        std::uint64_t tallest = 1;
        for (const bar& b : bars) tallest = std::max(tallest, b.count);
        const double top_share = static_cast<double>(tallest) / static_cast<double>(std::max<std::uint64_t>(r.samples, 1));

        append(out, "<g class=\"panel\" data-row=\"%s\" transform=\"translate(%.1f %.1f)\">\n", escaped(row_label(r)).c_str(), ox, oy);
        append(out, "<text x=\"%.1f\" y=\"14\" font-weight=\"bold\">%s</text>\n", pad_l, escaped(row_label(r)).c_str());
        append(out, "<text x=\"%.1f\" y=\"27\" font-size=\"10\" fill=\"#444444\">max %.4g ulps, %.3f%% correctly rounded</text>\n",
               pad_l, r.max_ulps, 100 * r.correct);
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#555555\"/>\n", pad_l,
               pad_t, plot_w, plot_h);
        const double bar_w = plot_w / static_cast<double>(bars.size());
        for (std::size_t k = 0; k < bars.size(); ++k) {
            const bar& b = bars[k];
            const double share = static_cast<double>(b.count) / static_cast<double>(std::max<std::uint64_t>(r.samples, 1));
            const double h = plot_h * share / top_share;
            append(out,
                   "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"#4d4d4d\" stroke=\"white\" "
                   "stroke-width=\"0.5\"><title>%s: %llu samples (%.4f%%)</title></rect>\n",
                   pad_l + bar_w * static_cast<double>(k), pad_t + plot_h - h, bar_w, h, bin_text(b.low, b.high).c_str(),
                   static_cast<unsigned long long>(b.count), 100 * share);
        }
        // The share axis: 0 and the tallest bar's share.
        append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"10\">%.3g%%</text>\n", pad_l - 4, pad_t + 4,
               100 * top_share);
        append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"10\">0</text>\n", pad_l - 4, pad_t + plot_h);
        // The error axis.
        if (fine) {
            const double span = bars.back().high;
            for (double t = 0; t <= span + 1e-9; t += span > 2 ? 1 : 0.5) {
                const double x = pad_l + plot_w * t / span;
                append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555555\"/>", x, pad_t + plot_h, x,
                       pad_t + plot_h + 4);
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"10\">%g</text>\n", x,
                       pad_t + plot_h + 15, t);
            }
            const double half = pad_l + plot_w * 0.5 / span;
            append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"black\" stroke-dasharray=\"3 3\"/>\n",
                   half, pad_t, half, pad_t + plot_h);
        } else {
            for (std::size_t k = 0; k <= bars.size(); k += std::max<std::size_t>(1, bars.size() / 6)) {
                const double x = pad_l + bar_w * static_cast<double>(k);
                const double edge = k == 0 ? 0 : bars[k - 1].high;
                std::string label;
                if (edge == 0 || edge < 8)
                    append(label, "%g", edge);
                else
                    append(label, "2^%d", static_cast<int>(std::lround(std::log2(edge))));
                append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555555\"/>", x, pad_t + plot_h, x,
                       pad_t + plot_h + 4);
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"10\">%s</text>\n", x,
                       pad_t + plot_h + 15, label.c_str());
            }
        }
        append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"10\" fill=\"#444444\">error in ulps%s</text>\n",
               pad_l + plot_w / 2, pad_t + plot_h + 29, fine ? " (bins of 1/16)" : " (bins doubling from 4 on)");
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

namespace {

// A marker of shape k (one per candidate of a panel) at (x, y).
void marker(std::string& out, std::size_t k, double x, double y, const std::string& tip)
{
    const char* style = "fill=\"white\" stroke=\"black\" stroke-width=\"1.3\"";
    const char* solid = "fill=\"black\" stroke=\"black\" stroke-width=\"1.3\"";
    switch (k % 8) {
    case 0: append(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.8\" %s>", x, y, style); break;
    case 1: append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"7\" height=\"7\" %s>", x - 3.5, y - 3.5, solid); break;
    case 2: append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" %s>", x, y - 4.5, x - 4.2, y + 3.2, x + 4.2, y + 3.2, style); break;
    case 3: append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" %s>", x, y - 4.8, x + 4.8, y, x, y + 4.8, x - 4.8, y, solid); break;
    case 4: append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"7\" height=\"7\" %s>", x - 3.5, y - 3.5, style); break;
    case 5: append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" %s>", x, y + 4.5, x - 4.2, y - 3.2, x + 4.2, y - 3.2, solid); break;
    case 6: append(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.8\" %s>", x, y, solid); break;
    default: append(out, "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" %s>", x, y - 4.8, x + 4.8, y, x, y + 4.8, x - 4.8, y, style); break;
    }
    out += "<title>" + escaped(tip) + "</title>";
    switch (k % 8) {
    case 0:
    case 6: out += "</circle>"; break;
    case 1:
    case 4: out += "</rect>"; break;
    default: out += "</polygon>"; break;
    }
    out += "\n";
}

const char* dash_of(rounding m)
{
    switch (m) {
    case rounding::up: return " stroke-dasharray=\"7 4\"";
    case rounding::down: return " stroke-dasharray=\"2 3\"";
    case rounding::zero: return " stroke-dasharray=\"9 3 2 3\"";
    case rounding::nearest: break;
    }
    return "";
}

}  // namespace

std::string errors_by_x_svg(const std::vector<row_result>& rows, const std::vector<job>& jobs, const settings& s)
{
    constexpr double max_decades = 16;
    constexpr int columns = 2;
    constexpr double panel_w = 560, panel_h = 330;
    constexpr double pad_l = 62, pad_r = 180, pad_t = 34, pad_b = 46;
    const int panel_rows = (static_cast<int>(jobs.size()) + columns - 1) / columns;
    const double width = columns * panel_w + 20;
    const double height = 50 + panel_rows * panel_h + 10;
    std::string title;
    append(title, "The largest error of %llu samples per bin of |x|, in ulps, per function",
           static_cast<unsigned long long>(s.samples));
    std::string out = svg_head(width, height, title);
    const double plot_w = panel_w - pad_l - pad_r;
    const double plot_h = panel_h - pad_t - pad_b;

    std::size_t first_row = 0;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const job& jb = jobs[j];
        const std::size_t count = row_count(jb, s);
        const std::size_t modes = s.modes.size();
        const x_bins bins = x_bins_of(jb);
        const double ox = 10 + static_cast<double>(j % columns) * panel_w;
        const double oy = 40 + static_cast<double>(j / columns) * panel_h;
        // The error axis, fitted to the panel's nonzero finite maxima.
        double lo = INFINITY, hi = -INFINITY;
        for (std::size_t r = first_row; r < first_row + count; ++r)
            for (const worst_argument& w : rows[r].distribution.by_x)
                if (w.ulps > 0 && std::isfinite(w.ulps)) {
                    lo = std::min(lo, std::log10(w.ulps));
                    hi = std::max(hi, std::log10(w.ulps));
                }
        if (lo > hi) lo = hi = 0;
        // At most 16 decades below the largest: smaller maxima (results
        // that round within 2^-60 ulp of the exact value) sit on the
        // lowest decade.
        lo = std::max(lo, hi - max_decades);
        const double y_low = std::floor(lo) - 1;  // the strip of 0
        const double y_high = std::max(std::ceil(hi), std::floor(lo) + 1);
        const double x_low = bins.first_binade;
        const double x_high = bins.first_binade + bins.count * bins.per_bin;
        const auto px = [&](long double x) {
            const double l = static_cast<double>(std::log2(std::fabs(x)));
            return pad_l + plot_w * (std::clamp(l, x_low, x_high) - x_low) / (x_high - x_low);
        };
        const auto py = [&](double ulps) {
            const double d = ulps > 0 ? std::clamp(std::log10(ulps), y_low + 1, y_high) : y_low;
            return pad_t + plot_h * (y_high - d) / (y_high - y_low);
        };

        append(out, "<g class=\"panel\" data-function=\"%s\" transform=\"translate(%.1f %.1f)\">\n", jb.measured->name.c_str(), ox, oy);
        append(out, "<text x=\"%.1f\" y=\"16\" font-weight=\"bold\">%s: [%s, %s]</text>\n", pad_l, jb.measured->name.c_str(),
               exact_text(*jb.measured->result_format, jb.arguments.lo).c_str(),
               exact_text(*jb.measured->result_format, jb.arguments.hi).c_str());
        const double strip = py(std::pow(10.0, y_low + 0.5));
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#eeeeee\"/>\n", pad_l, strip, plot_w,
               pad_t + plot_h - strip);
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#555555\"/>\n", pad_l,
               pad_t, plot_w, plot_h);
        for (double d = y_low; d <= y_high; ++d) {
            const double y = d == y_low ? py(0) : py(std::pow(10.0, d));
            append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#dddddd\"/>", pad_l, y, pad_l + plot_w, y);
            if (d == y_low)
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"10\">0</text>\n", pad_l - 5, y + 3);
            else if (y_high - y_low <= 12 || static_cast<long>(y_high - d) % 2 == 0)
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"10\">10<tspan dy=\"-5\" font-size=\"8\">%.0f</tspan></text>\n",
                       pad_l - 5, y + 3, d);
        }
        const int step = std::max(1, static_cast<int>((x_high - x_low) / 8));
        for (int e = static_cast<int>(x_low); e <= static_cast<int>(x_high); e += step) {
            const double x = pad_l + plot_w * (e - x_low) / (x_high - x_low);
            append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555555\"/>", x, pad_t + plot_h, x,
                   pad_t + plot_h + 4);
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"10\">2<tspan dy=\"-5\" font-size=\"8\">%d</tspan></text>\n",
                   x, pad_t + plot_h + 17, e);
        }
        append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"11\">|x|</text>\n", pad_l + plot_w / 2,
               pad_t + plot_h + 36);
        append(out, "<text transform=\"translate(16 %.1f) rotate(-90)\" text-anchor=\"middle\" font-size=\"11\">largest error, ulps</text>\n",
               pad_t + plot_h / 2);

        for (std::size_t r = first_row; r < first_row + count; ++r) {
            const row_result& row = rows[r];
            const std::size_t shape = (r - first_row) / modes;
            std::string points;
            for (std::size_t b = 0; b < row.distribution.by_x.size(); ++b) {
                const worst_argument& w = row.distribution.by_x[b];
                if (w.ulps < 0) continue;
                append(points, "%.1f,%.1f ", px(w.x), py(w.ulps));
            }
            append(out, "<g class=\"series\" data-row=\"%s\">\n", escaped(row_label(row)).c_str());
            append(out, "<polyline fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"%s points=\"%s\"/>\n", dash_of(row.mode),
                   points.c_str());
            for (const worst_argument& w : row.distribution.by_x) {
                if (w.ulps < 0) continue;
                std::string tip;
                append(tip, "%s: %.6g ulps at x = %s (%.10Lg)", row_label(row).c_str(), w.ulps,
                       exact_text(*row.result_format, w.x).c_str(), w.x);
                marker(out, shape, px(w.x), py(w.ulps), tip);
            }
            out += "</g>\n";
            // The legend: a marker per candidate, a dash per mode.
            const double lx = pad_l + plot_w + 14;
            const double ly = pad_t + 8 + 18 * static_cast<double>(r - first_row);
            append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333333\"%s/>", lx, ly, lx + 28, ly,
                   dash_of(row.mode));
            marker(out, shape, lx + 14, ly, row_label(row));
            append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\">%s</text>\n", lx + 34, ly + 4,
                   escaped(modes > 1 ? row.build + ", " + rounding_name(row.mode) : row.build + " (" + row.function + ")").c_str());
        }
        out += "</g>\n";
        first_row += count;
    }
    out += "</svg>\n";
    return out;
}

}  // namespace invhyp::accuracy
