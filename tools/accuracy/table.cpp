#include "tools/accuracy/table.hpp"

#include "tools/accuracy/text.hpp"

namespace invhyp::accuracy {

std::string table_text(const std::vector<row_result>& rows, const settings& s)
{
    std::string out;
    append(out, "Errors in ulps of the result's format; maxima from MPFR at %d bits; %llu samples per function, seed %llu",
           static_cast<int>(exact_bits), static_cast<unsigned long long>(s.samples), static_cast<unsigned long long>(s.seed));
    if (s.search_evaluations > 0)
        append(out, "; search of %llu evaluations", static_cast<unsigned long long>(s.search_evaluations));
    out += "\n<=0.5ulp: the share of results within half an ulp of the exact value; correct: the share that is the "
           "exact value\nrounded in the row's rounding mode (to nearest, the results within half an ulp)\n\n";
    std::size_t build_width = 10;
    for (const row_result& r : rows) build_width = std::max(build_width, r.build.size());
    const int w = static_cast<int>(build_width);
    append(out, "%-10s %-*s %-8s %-8s %10s %10s  %-26s %10s %8s %8s\n", "function", w, "build", "format", "rounding",
           "samples", "max ulps", "at x", "mean ulps", "<=0.5ulp", "correct");
    for (const row_result& r : rows)
        append(out, "%-10s %-*s %-8s %-8s %10llu %10.4g  %-26s %10.4g %7.3f%% %7.3f%%\n", r.function.c_str(), w,
               r.build.c_str(), r.result_format->name, rounding_name(r.mode), static_cast<unsigned long long>(r.samples),
               r.max_ulps, exact_text(*r.result_format, r.max_at).c_str(), r.mean_ulps, 100 * r.within_half, 100 * r.correct);
    return out;
}

std::string table_csv(const std::vector<row_result>& rows)
{
    std::string out = "function,build,format,rounding,samples,max_ulps,max_at,mean_ulps,within_half_ulp,correctly_rounded\n";
    for (const row_result& r : rows)
        append(out, "%s,%s,%s,%s,%llu,%.6g,%s,%.6g,%.6f,%.6f\n", r.function.c_str(), r.build.c_str(), r.result_format->name,
               rounding_name(r.mode), static_cast<unsigned long long>(r.samples), r.max_ulps,
               exact_text(*r.result_format, r.max_at).c_str(), r.mean_ulps, r.within_half, r.correct);
    return out;
}

std::string histogram_csv(const std::vector<row_result>& rows)
{
    std::string out = "function,build,format,rounding,bin_low,bin_high,count,share\n";
    for (const row_result& r : rows) {
        std::size_t last = 0;
        for (std::size_t k = 0; k < histogram_bins; ++k)
            if (r.distribution.counts[k] != 0) last = k;
        for (std::size_t k = 0; k <= last; ++k)
            append(out, "%s,%s,%s,%s,%.6g,%.6g,%llu,%.6f\n", r.function.c_str(), r.build.c_str(), r.result_format->name,
                   rounding_name(r.mode), histogram_low(k), histogram_high(k),
                   static_cast<unsigned long long>(r.distribution.counts[k]),
                   static_cast<double>(r.distribution.counts[k]) / static_cast<double>(r.samples));
    }
    return out;
}

}  // namespace invhyp::accuracy
