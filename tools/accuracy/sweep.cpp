#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/text.hpp"

#include "sweep/deliverables.hpp"
#include "sweep/group_values.hpp"
#include "sweep/sweep.hpp"
#include "tools/accuracy/profile_tables.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace invhyp::accuracy {

std::vector<std::string> deliverable_names()
{
    std::vector<std::string> names;
    for (const sweep::deliverable& d : sweep::deliverables) names.emplace_back(d.name);
    return names;
}

double bits_lost(long double ulps)
{
    const long double a = std::fabs(ulps);
    return a <= 0.5L ? 0.0 : static_cast<double>(1 + std::log2(a));
}

const sweep::deliverable* find_deliverable(std::string_view name)
{
    for (const sweep::deliverable& d : sweep::deliverables)
        if (name == d.name) return &d;
    return nullptr;
}

sweep::group_values (*group_computation(const sweep::deliverable& d))(sweep::block, std::int16_t)
{
    const profile_tables& p =
        d.profile == profile_kind::ieee ? tables_of<profile_kind::ieee>() : tables_of<profile_kind::saturating>();
    for (const sweep_source& source : p.sweeps)
        if (std::string_view(source.deliverable) == d.name) return source.compute;
    return nullptr;
}

std::optional<sweep_result> compute_sweep(std::string_view name)
{
    const sweep::deliverable* d = find_deliverable(name);
    if (d == nullptr) return std::nullopt;
    const auto compute = group_computation(*d);
    sweep_result result{d->name, profile_name(d->profile), {}};
    for (int k = 0; k < sweep::max_pairs; ++k) {
        if (sweep::has_double_column(d->layout)) result.all.push_back({sweep::pair_names[k], k, &double_format, {}});
        if (sweep::has_extended_column(d->layout)) result.all.push_back({sweep::pair_names[k], k, &extended_format, {}});
    }
    sweep::walk([&](sweep::block b, std::int16_t i) {
        const sweep::group_values g = compute(b, i);
        const int step = b == sweep::block::zero ? 0 : i;
        for (series& s : result.all) {
            if (s.pair_index >= g.pair_count) continue;
            const sweep::pair_values& v = g.pairs[static_cast<std::size_t>(s.pair_index)];
            const bool d = s.precision == &double_format;
            const long double u = d ? g.u : g.ul;
            const long double r = d ? v.residual : v.residual_l;
            const long double ulps = in_ulps_of(*s.precision, r, u);
            s.points.push_back({b, step, u, r, ulps, bits_lost(ulps)});
        }
    });
    return result;
}

std::string sweep_table(const sweep_result& s)
{
    std::string out;
    append(out, "%s (%s profile): f^-1(f(u)) - u in ulps of u, bits lost in parentheses\n", s.deliverable.c_str(),
           s.profile.c_str());
    out += "bits lost: 0 within half an ulp of u, else 1 + log2 |residual / ulp(u)|, the low bits of u's significand "
           "the residual spoils\n\n";
    append(out, "%-9s %4s %13s", "block", "i", "u");
    for (const series& c : s.all) append(out, "  %20s", (c.pair + " " + c.precision->name).c_str());
    out += '\n';
    // Every series has the sine pair's points or a subset of them (the
    // cosine pair only in the positive block).
    const series& longest = s.all.front();
    for (std::size_t n = 0; n < longest.points.size(); ++n) {
        const sweep_point& p = longest.points[n];
        append(out, "%-9s %4d %13.6Lg", sweep::block_name(p.block), p.step, p.u);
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
            append(out, "%s,%s,%s,%s,%d,", s.deliverable.c_str(), c.pair.c_str(), c.precision->name, sweep::block_name(p.block),
                   p.step);
            out += exact_text(*c.precision, p.u);
            out += ',';
            out += exact_text(*c.precision, p.residual);
            append(out, ",%.6Lg,%.3f\n", p.ulps, p.bits_lost);
        }
    return out;
}

}  // namespace invhyp::accuracy
