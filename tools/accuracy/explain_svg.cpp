// The explanation's plot: one panel per pair and column.  Across the sweep
// (u from -10 on the left through 0 to 10 on the right, a tenth of a
// decade per step), the upper strip shows |residual| in ulps of u, in
// decades, each marker coloured by the rounding point that makes the
// residual (explain.hpp's dominant part), its tooltip u in hexadecimal and
// decimal and the points that reproduce it; the lower strip shows, per u,
// each part's share as the table and the CSV give it, the part / the
// residual: shares of the residual's sign stacked up from the line of 0,
// the others down, the axis from -100% to 200% (a taller stack is cut at
// the strip's edge), the interaction in grey.  A residual of zero has no
// logarithm; it is drawn on the strip labelled 0, with no bar.
#include "tools/accuracy/explain.hpp"
#include "tools/accuracy/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace invhyp::accuracy {

namespace {

constexpr double width = 1060;
constexpr double left = 80;
constexpr double right = 190;  // the panel's legend
constexpr double plot_w = width - left - right;
constexpr double title_h = 50;
constexpr double panel_title_h = 22;
constexpr double residual_h = 120;
constexpr double gap_h = 6;
constexpr double shares_h = 60;
constexpr double axis_h = 34;
constexpr double panel_h = panel_title_h + residual_h + gap_h + shares_h + axis_h;
constexpr int slots = 2 * sweep::steps_per_block + 1;  // the negative block mirrored, zero, the positive block
constexpr double slot_w = plot_w / slots;

// Distinct colours for a panel's rounding points, in the order of its
// chain (at most a dozen steps); the interaction is grey.
constexpr std::array palette{"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
                             "#e377c2", "#bcbd22", "#17becf", "#393b79", "#637939", "#e7ba52"};
constexpr const char* interaction_colour = "#a0a0a0";

// Position in the sweep's picture: -10 .. -0.001, 0, 0.001 .. 10.
int slot(const explained_residual& r)
{
    const int k = r.step - sweep::first_step;  // 0 for |u| = 10^-3
    switch (r.block) {
    case sweep::block::negative: return sweep::steps_per_block - 1 - k;
    case sweep::block::zero: return sweep::steps_per_block;
    case sweep::block::positive: return sweep::steps_per_block + 1 + k;
    }
    return 0;
}

double slot_x(int s) { return left + (s + 0.5) * slot_w; }

struct panel {
    int pair_index;
    const format* column;
    std::vector<const explained_residual*> residuals;
};

// log10 of |residual| in ulps of u, or nothing for zero.
std::optional<double> decade(const explained_residual& r)
{
    const long double ulps = std::fabs(in_ulps_of(*r.column, r.residual, r.u));
    if (ulps == 0 || !std::isfinite(ulps)) return std::nullopt;
    return std::log10(static_cast<double>(ulps));
}

}  // namespace

std::string explain_svg(const explanation& e)
{
    // The panels, in report order.
    std::vector<panel> panels;
    for (const explained_residual& r : e.residuals) {
        auto p = std::find_if(panels.begin(), panels.end(),
                              [&](const panel& q) { return q.pair_index == r.pair_index && q.column == r.column; });
        if (p == panels.end()) p = panels.insert(panels.end(), panel{r.pair_index, r.column, {}});
        p->residuals.push_back(&r);
    }
    std::sort(panels.begin(), panels.end(), [](const panel& a, const panel& b) {
        return a.column != b.column ? a.column == &double_format : a.pair_index < b.pair_index;
    });

    double lo = INFINITY;
    double hi = -INFINITY;
    for (const explained_residual& r : e.residuals)
        if (const auto d = decade(r)) {
            lo = std::min(lo, *d);
            hi = std::max(hi, *d);
        }
    if (lo > hi) {
        lo = 0;
        hi = 1;
    }
    const double y_low = std::floor(lo) - 1;  // the zero strip
    const double y_high = std::max(std::ceil(hi), y_low + 2);

    const double height = title_h + panels.size() * panel_h;

    std::string out;
    append(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
           "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"12\">\n",
           width, height, width, height);
    append(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    append(out, "<text x=\"%.0f\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s (%s profile): which rounding point "
                "makes each residual f\u207b\u00b9(f(u)) \u2212 u</text>\n",
           left, e.deliverable.c_str(), e.profile.c_str());
    append(out, "<text x=\"%.0f\" y=\"42\" fill=\"#555555\">markers: |residual| in ulps of u, coloured by the rounding "
                "point that alone comes nearest it; bars: each part's share, the part / the residual</text>\n",
           left);

    for (std::size_t n = 0; n < panels.size(); ++n) {
        const panel& p = panels[n];
        const double top = title_h + n * panel_h;
        const double r_top = top + panel_title_h;
        const double s_top = r_top + residual_h + gap_h;
        const auto y_of = [&](std::optional<double> d) {
            return r_top + (y_high - d.value_or(y_low)) / (y_high - y_low) * residual_h;
        };
        append(out, "<g class=\"panel\" data-pair=\"%s\" data-column=\"%s\">\n", sweep::pair_names[p.pair_index],
               p.column->name);
        // The panel's colours: its chain's steps, every residual's the same.
        std::map<std::string, const char*> colours;
        const std::vector<std::string>& steps = p.residuals.front()->parts.steps;
        for (std::size_t k = 0; k < steps.size(); ++k) colours[steps[k]] = palette[k % palette.size()];
        append(out, "<text x=\"%.0f\" y=\"%.1f\" font-weight=\"bold\">%s pair, %s column</text>\n", left, top + 15,
               sweep::pair_names[p.pair_index], p.column->name);

        // The residual strip: zero band, decade grid and labels.
        const double zero_top = y_of(y_low + 0.5);
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#f2f2f2\"/>\n", left, zero_top,
               plot_w, r_top + residual_h - zero_top);
        for (double d = y_low; d <= y_high; ++d) {
            const double y = y_of(d);
            append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#dddddd\"/>\n", left, y,
                   left + plot_w, y);
            if (d == y_low)
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#333333\">0</text>\n", left - 6, y + 4);
            else if (static_cast<long>(d - y_low) % 2 == 0 || y_high - y_low <= 6)
                append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#333333\">10<tspan dy=\"-5\" "
                            "font-size=\"9\">%.0f</tspan></text>\n",
                       left - 6, y + 4, d);
        }
        append(out, "<text transform=\"translate(22 %.1f) rotate(-90)\" text-anchor=\"middle\" fill=\"#333333\">ulps of u</text>\n",
               r_top + residual_h / 2);
        append(out, "<text transform=\"translate(22 %.1f) rotate(-90)\" text-anchor=\"middle\" fill=\"#333333\">shares</text>\n",
               s_top + shares_h / 2);

        // The residuals, joined within each block, then their markers.
        for (const auto b : {sweep::block::negative, sweep::block::positive}) {
            std::string points;
            for (const explained_residual* r : p.residuals)
                if (r->block == b) append(points, "%.1f,%.1f ", slot_x(slot(*r)), y_of(decade(*r)));
            if (!points.empty())
                append(out, "<polyline fill=\"none\" stroke=\"#888888\" stroke-width=\"0.8\" points=\"%s\"/>\n",
                       points.c_str());
        }
        for (const explained_residual* r : p.residuals) {
            const std::optional<std::size_t> top_part = dominant_part(r->parts, r->residual);
            const char* fill = !top_part                             ? "white"
                               : *top_part == r->parts.steps.size() ? interaction_colour
                                                                    : colours[r->parts.steps[*top_part]];
            append(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.8\" fill=\"%s\" stroke=\"#333333\" stroke-width=\"0.6\">",
                   slot_x(slot(*r)), y_of(decade(*r)), fill);
            const std::string reproduced = reproducing_set(r->parts);
            append(out, "<title>u = %La (%.10Lg): %s%s%s</title></circle>\n", r->u, r->u,
                   top_part ? (*top_part == r->parts.steps.size() ? "interaction" : r->parts.steps[*top_part].c_str())
                            : "zero",
                   reproduced.empty() ? "" : "; reproduced by ", reproduced.c_str());
        }

        // The shares, the part / the residual: from -100% to 200%.
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#cccccc\"/>\n",
               left, s_top, plot_w, shares_h);
        constexpr double share_top = 2, share_bottom = -1;
        const auto share_y = [&](double share) {
            return s_top + shares_h * (share_top - std::clamp(share, share_bottom, share_top)) / (share_top - share_bottom);
        };
        append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888888\"/>\n", left, share_y(0),
               left + plot_w, share_y(0));
        append(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#bbbbbb\" stroke-dasharray=\"3 3\"/>\n",
               left, share_y(1), left + plot_w, share_y(1));
        for (const double share : {share_top, 1.0, 0.0, share_bottom})
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"9\" fill=\"#333333\">%.0f%%</text>\n",
                   left - 4, share_y(share) + 3, 100 * share);
        for (const explained_residual* r : p.residuals) {
            if (r->residual == 0) continue;
            double up = 0, down = 0;  // the stacks' ends, in shares
            const double x = slot_x(slot(*r)) - slot_w * 0.4;
            const auto segment = [&](long double part, const char* colour) {
                const double share = static_cast<double>(part / r->residual);
                if (share == 0) return;
                double& end = share > 0 ? up : down;
                const double from = end;
                end += share;
                const double y0 = share_y(std::max(from, end));
                const double y1 = share_y(std::min(from, end));
                if (y1 - y0 < 0.05) return;
                append(out, "<rect x=\"%.1f\" y=\"%.2f\" width=\"%.1f\" height=\"%.2f\" fill=\"%s\"/>", x, y0, slot_w * 0.8,
                       y1 - y0, colour);
            };
            for (std::size_t k = 0; k < r->parts.steps.size(); ++k)
                segment(r->parts.contributions[k], colours[r->parts.steps[k]]);
            segment(r->parts.interaction, interaction_colour);
            out += '\n';
        }

        // The u axis.
        const double axis_y = s_top + shares_h;
        const char* labels[] = {"\u221210", "\u22121", "\u22120.1", "\u22120.01", "\u22120.001", "0.001", "0.01", "0.1", "1", "10"};
        const int label_slots[] = {0, 10, 20, 30, 40, 42, 52, 62, 72, 82};
        for (int k = 0; k < 10; ++k) {
            // Beside the zero slot, the two labels lean away from it.
            const char* anchor = k == 4 ? "end" : k == 5 ? "start" : "middle";
            const double shift = k == 4 ? slot_w / 2 : k == 5 ? -slot_w / 2 : 0;
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"#333333\" font-size=\"11\">%s</text>\n",
                   slot_x(label_slots[k]) + shift, axis_y + 14, anchor, labels[k]);
        }
        if (n + 1 == panels.size())
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#333333\">u (a tenth of a decade per step)</text>\n",
                   left + plot_w / 2, axis_y + 29);

        // The panel's legend: its rounding points in chain order.
        const double lx = left + plot_w + 16;
        for (std::size_t k = 0; k <= steps.size(); ++k) {
            const bool last = k == steps.size();
            const double y = r_top + 8 + 15 * static_cast<double>(k);
            append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"11\" height=\"11\" fill=\"%s\"/>", lx, y - 9,
                   last ? interaction_colour : colours[steps[k]]);
            append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\">%s</text>\n", lx + 16, y,
                   last ? "interaction" : steps[k].c_str());
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace invhyp::accuracy
