#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/text.hpp"

#include "report/row_values.hpp"
#include "tools/accuracy/profile_tables.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace invhyp::accuracy {

namespace {

std::array<const profile_tables*, 2> profiles() { return {&saturating_tables(), &ieee_tables()}; }

const char* block_name(report::sweep::block b)
{
    switch (b) {
    case report::sweep::block::negative: return "negative";
    case report::sweep::block::zero: return "zero";
    case report::sweep::block::positive: return "positive";
    }
    return "";
}

}  // namespace

std::vector<std::string> deliverable_names()
{
    std::vector<std::string> names;
    for (const char* n : {"invhyp_dbl_a", "invhyp_dbl_b", "invhyp_dbl_c", "invhyp_dbl_d", "invhyp_wide", "invhyp_plain",
                          "invhyp_ext"})
        names.emplace_back(n);
    return names;
}

double bits_lost(long double ulps)
{
    const long double a = std::fabs(ulps);
    return a <= 0.5L ? 0.0 : static_cast<double>(1 + std::log2(a));
}

std::optional<sweep_result> compute_sweep(std::string_view deliverable)
{
    for (const profile_tables* p : profiles())
        for (const sweep_source& source : p->sweeps) {
            if (deliverable != source.deliverable) continue;
            sweep_result result{source.deliverable, p->profile, {}};
            for (int k = 0; k < report::max_pairs; ++k) {
                if (source.double_column) result.all.push_back({report::pair_names[k], &double_format, {}});
                if (source.extended_column) result.all.push_back({report::pair_names[k], &extended_format, {}});
            }
            report::sweep::walk([&](report::sweep::block b, std::int16_t i) {
                const report::row_values row = source.row(b, i);
                const int step = b == report::sweep::block::zero ? 0 : i;
                for (series& s : result.all) {
                    const int k = s.pair == "sinh" ? 0 : s.pair == "tanh" ? 1 : 2;
                    if (k >= row.pair_count) continue;
                    const report::pair_values& v = row.pairs[static_cast<std::size_t>(k)];
                    const bool d = s.precision == &double_format;
                    const long double u = d ? row.u : row.ul;
                    const long double r = d ? v.residual : v.residual_l;
                    const long double ulps = in_ulps_of(*s.precision, r, u);
                    s.points.push_back({b, step, u, r, ulps, bits_lost(ulps)});
                }
            });
            return result;
        }
    return std::nullopt;
}

std::string sweep_table(const sweep_result& s)
{
    std::string out;
    append(out, "%s (%s profile): f^-1(f(u)) - u in ulps of u, bits lost in parentheses\n\n",
           s.deliverable.c_str(), s.profile.c_str());
    append(out, "%-9s %4s %13s", "block", "i", "u");
    for (const series& c : s.all) append(out, "  %20s", (c.pair + " " + c.precision->name).c_str());
    out += '\n';
    // Every series has the sine pair's points or a subset of them (the
    // cosine pair only in the positive block).
    const series& longest = s.all.front();
    for (std::size_t n = 0; n < longest.points.size(); ++n) {
        const sweep_point& p = longest.points[n];
        append(out, "%-9s %4d %13.6Lg", block_name(p.block), p.step, p.u);
        for (const series& c : s.all) {
            const sweep_point* q = nullptr;
            for (const sweep_point& candidate : c.points)
                if (candidate.block == p.block && candidate.step == p.step) q = &candidate;
            if (q)
                append(out, "  %13.4Lg (%4.1f)", q->ulps, q->bits_lost);
            else
                append(out, "  %20s", "");
        }
        out += '\n';
    }
    return out;
}

std::string sweep_csv(const sweep_result& s)
{
    std::string out = "deliverable,pair,precision,block,step,u,residual,ulps,bits_lost\n";
    for (const series& c : s.all)
        for (const sweep_point& p : c.points) {
            append(out, "%s,%s,%s,%s,%d,", s.deliverable.c_str(), c.pair.c_str(), c.precision->name, block_name(p.block),
                   p.step);
            out += exact_text(*c.precision, p.u);
            out += ',';
            out += exact_text(*c.precision, p.residual);
            append(out, ",%.6Lg,%.3f\n", p.ulps, p.bits_lost);
        }
    return out;
}

}  // namespace invhyp::accuracy
