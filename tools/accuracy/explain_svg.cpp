// The explanation's plot: one panel per pair and column, drawn in black,
// grey and white so that it reads without colour.  Across the sweep (u
// from -10 on the left through 0 to 10 on the right, a tenth of a decade
// per step), the upper strip shows |residual| in ulps of u, in decades:
// a black marker where one rounding point alone comes within a tenth of
// the residual, a grey one where only a set of points does, a white one
// for a residual of zero (drawn on the strip labelled 0: it has no
// logarithm); its tooltip gives u in hexadecimal and decimal, the points
// that reproduce it and every part's share.  Below it, one row per
// rounding point in chain order, named at its end, and one for the
// interaction: in each u's column a square whose area grows with the
// part's share as the table and the CSV give it, the part / the residual
// (up to 200%, larger shares drawn as 200%), filled where the part has the
// residual's sign, open where it has the other; none where the part is 0.
// The cells of the point, or the smallest set of points, that reproduces
// the residual are shaded.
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
constexpr double right = 190;  // the names of the rows of shares
constexpr double plot_w = width - left - right;
constexpr double title_h = 62;
constexpr double panel_title_h = 22;
constexpr double residual_h = 120;
constexpr double gap_h = 6;
constexpr double row_h = 11;  // a row of the shares per rounding point
constexpr double axis_h = 34;
constexpr int slots = 2 * sweep::steps_per_block + 1;  // the negative block mirrored, zero, the positive block
constexpr double slot_w = plot_w / slots;
constexpr double largest_share = 2;  // drawn as the largest square
constexpr double largest_side = (slot_w < row_h ? slot_w : row_h) - 1.5;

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

    // A panel's height: its strip of residuals and a row per rounding point
    // and for the interaction.
    const auto panel_height = [](const panel& p) {
        return panel_title_h + residual_h + gap_h + static_cast<double>(p.residuals.front()->parts.steps.size() + 1) * row_h +
               axis_h;
    };
    double height = title_h;
    for (const panel& p : panels) height += panel_height(p);

    std::string out;
    append(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
           "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"12\">\n",
           width, height, width, height);
    append(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    append(out, "<text x=\"%.0f\" y=\"22\" font-size=\"16\" font-weight=\"bold\">%s (%s profile): which rounding point "
                "makes each residual f\u207b\u00b9(f(u)) \u2212 u</text>\n",
           left, e.deliverable.c_str(), e.profile.c_str());
    append(out, "<text x=\"%.0f\" y=\"38\" font-size=\"11\" fill=\"#333333\">markers: |residual| in ulps of u, black where "
                "one rounding point alone comes within a tenth of it, grey where only a set of points does, white for 0; "
                "squares: each part's</text>\n",
           left);
    append(out, "<text x=\"%.0f\" y=\"51\" font-size=\"11\" fill=\"#333333\">share, the part / the residual (area up to "
                "200%%), filled with the residual's sign, open against it; shaded: the point or smallest set that "
                "reproduces the residual</text>\n",
           left);

    double top = title_h;
    for (const panel& p : panels) {
        const double r_top = top + panel_title_h;
        const double s_top = r_top + residual_h + gap_h;
        const std::vector<std::string>& steps = p.residuals.front()->parts.steps;
        const std::size_t rows = steps.size() + 1;  // the interaction last
        const auto y_of = [&](std::optional<double> d) {
            return r_top + (y_high - d.value_or(y_low)) / (y_high - y_low) * residual_h;
        };
        append(out, "<g class=\"panel\" data-pair=\"%s\" data-column=\"%s\">\n", sweep::pair_names[p.pair_index],
               p.column->name);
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
               s_top + static_cast<double>(rows) * row_h / 2);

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
            const std::vector<std::size_t> reproducing = reproducing_points(r->parts);
            const char* fill = r->residual == 0 ? "white" : reproducing.size() == 1 ? "black" : "#999999";
            append(out, "<circle class=\"residual\" cx=\"%.1f\" cy=\"%.1f\" r=\"3.8\" fill=\"%s\" stroke=\"black\" "
                        "stroke-width=\"0.8\">",
                   slot_x(slot(*r)), y_of(decade(*r)), fill);
            std::string tip;
            append(tip, "u = %La (%.10Lg): ", r->u, r->u);
            if (r->residual == 0) {
                tip += "residual 0";
            } else {
                append(tip, "residual %.4Lg ulps of u", in_ulps_of(*r->column, r->residual, r->u));
                const std::string set = reproducing_set(r->parts);
                if (!set.empty()) tip += "; reproduced by " + set;
                tip += "; shares:";
                for (std::size_t k = 0; k < rows; ++k) {
                    const long double part = k < steps.size() ? r->parts.contributions[k] : r->parts.interaction;
                    if (part != 0)
                        append(tip, " %s %.1Lf%%", k < steps.size() ? steps[k].c_str() : "interaction",
                               100 * part / r->residual);
                }
            }
            out += "<title>" + escaped(tip) + "</title></circle>\n";
        }

        // The shares: a row per rounding point and the interaction, named
        // at its end.
        for (std::size_t k = 0; k < rows; ++k) {
            const double y = s_top + static_cast<double>(k) * row_h;
            append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", left, y, plot_w, row_h,
                   k % 2 == 0 ? "#f4f4f4" : "white");
            append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\">%s</text>\n", left + plot_w + 8, y + row_h - 2.5,
                   k < steps.size() ? steps[k].c_str() : "interaction");
        }
        append(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#bbbbbb\"/>\n", left,
               s_top, plot_w, static_cast<double>(rows) * row_h);
        for (const explained_residual* r : p.residuals) {
            if (r->residual == 0) continue;
            const double x = slot_x(slot(*r));
            for (const std::size_t k : reproducing_points(r->parts))
                append(out, "<rect x=\"%.2f\" y=\"%.1f\" width=\"%.2f\" height=\"%.1f\" fill=\"#b4b4b4\"/>", x - slot_w / 2,
                       s_top + static_cast<double>(k) * row_h, slot_w, row_h);
            for (std::size_t k = 0; k < rows; ++k) {
                const long double part = k < steps.size() ? r->parts.contributions[k] : r->parts.interaction;
                if (part == 0) continue;
                const double share = static_cast<double>(part / r->residual);
                const double side = largest_side * std::sqrt(std::min(std::fabs(share), largest_share) / largest_share);
                const double y = s_top + (static_cast<double>(k) + 0.5) * row_h;
                if (share > 0)
                    append(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"black\"/>", x - side / 2,
                           y - side / 2, side, side);
                else
                    append(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"white\" stroke=\"black\" "
                                "stroke-width=\"0.7\"/>",
                           x - side / 2, y - side / 2, side, side);
            }
            out += '\n';
        }

        // The u axis.
        const double axis_y = s_top + static_cast<double>(rows) * row_h;
        const char* labels[] = {"\u221210", "\u22121", "\u22120.1", "\u22120.01", "\u22120.001", "0.001", "0.01", "0.1", "1", "10"};
        const int label_slots[] = {0, 10, 20, 30, 40, 42, 52, 62, 72, 82};
        for (int k = 0; k < 10; ++k) {
            // Beside the zero slot, the two labels lean away from it.
            const char* anchor = k == 4 ? "end" : k == 5 ? "start" : "middle";
            const double shift = k == 4 ? slot_w / 2 : k == 5 ? -slot_w / 2 : 0;
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"#333333\" font-size=\"11\">%s</text>\n",
                   slot_x(label_slots[k]) + shift, axis_y + 14, anchor, labels[k]);
        }
        if (&p == &panels.back())
            append(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#333333\">u (a tenth of a decade per step)</text>\n",
                   left + plot_w / 2, axis_y + 29);
        out += "</g>\n";
        top += panel_height(p);
    }
    out += "</svg>\n";
    return out;
}

}  // namespace invhyp::accuracy
