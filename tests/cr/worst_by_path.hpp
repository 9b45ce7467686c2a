// The largest error of each evaluated path against its bound, for the
// tests that measure the fast paths' steps: the worst ratio of error to
// bound over every argument (and where), and for each path its worst
// ratio and the largest error and bound seen, printed for the docs; and
// the relative error those tests measure.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace invhyp::testkit {

class worst_by_path {
public:
    void add(const std::string& path, double x, double error, double bound)
    {
        const double ratio = error / bound;
        if (ratio > worst_ratio_) {
            worst_ratio_ = ratio;
            worst_x_ = x;
        }
        auto p = paths_.begin();
        while (p != paths_.end() && p->path != path) ++p;
        if (p == paths_.end()) p = paths_.insert(p, {path, 0, 0, 0});
        p->ratio = std::max(p->ratio, ratio);
        p->error = std::max(p->error, error);
        p->bound = std::max(p->bound, bound);
    }

    void print(const char* name) const
    {
        for (const path_worst& p : paths_)
            std::printf("%s, %s: bound up to 2^%.3f, largest error 2^%.3f, at most %.3f of the bound\n", name,
                        p.path.c_str(), std::log2(p.bound), std::log2(p.error), p.ratio);
    }

    double worst_ratio() const { return worst_ratio_; }
    double worst_x() const { return worst_x_; }
    std::size_t paths() const { return paths_.size(); }

private:
    struct path_worst {
        std::string path;
        double ratio, error, bound;
    };
    std::vector<path_worst> paths_;
    double worst_ratio_ = 0;
    double worst_x_ = 0;
};

// |hi + mid + low - y| / |y|, rounded up, for y from MPFR (at 320 bits or
// more: the sum of the three doubles is exact there).
inline double relative_error_of(mpfr_srcptr y, double hi, double mid, double low)
{
    mpfr_t sum;
    mpfr_init2(sum, mpfr_get_prec(y));
    mpfr_set_d(sum, hi, MPFR_RNDN);
    mpfr_add_d(sum, sum, mid, MPFR_RNDN);
    mpfr_add_d(sum, sum, low, MPFR_RNDN);
    mpfr_sub(sum, sum, y, MPFR_RNDN);
    mpfr_div(sum, sum, y, MPFR_RNDN);
    const double error = std::fabs(mpfr_get_d(sum, MPFR_RNDU));
    mpfr_clear(sum);
    return error;
}

}  // namespace invhyp::testkit
