// The table's outputs: the text printed, its CSV, the rows' histograms as
// CSV, and two pictures (table_svg.cpp): the histograms, one small panel
// per row, and the largest error against |x|, one panel per function.
#pragma once

#include "tools/accuracy/measure.hpp"

#include <string>
#include <vector>

namespace invhyp::accuracy {

// The table depends on the run alone (not on its threads or its time), so
// that a run split into shards and merged prints it to the last digit.
std::string table_text(const std::vector<row_result>& rows, const settings& s);

// function,build,format,rounding,samples,max_ulps,max_at,mean_ulps,
// within_half_ulp,correctly_rounded
std::string table_csv(const std::vector<row_result>& rows);

// function,build,format,rounding,bin_low,bin_high,count,share: one line
// per row and bin from the first bin to the last one holding a sample;
// a bin holds the errors e with bin_low < e <= bin_high (the first from
// 0 on).
std::string histogram_csv(const std::vector<row_result>& rows);

// The histograms, one panel per row.
std::string histogram_svg(const std::vector<row_result>& rows, const settings& s);

// Per job, its rows' largest errors per bin of |x| (the samples'), one
// panel per job.
std::string errors_by_x_svg(const std::vector<row_result>& rows, const std::vector<job>& jobs, const settings& s);

}  // namespace invhyp::accuracy
