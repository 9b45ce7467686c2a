// invhyp_cr_search: finds double arguments whose asinh, acosh, atanh, sinh,
// cosh or tanh lies
// close to a rounding boundary (a double, for the directed modes, or a
// midpoint between two doubles, for rounding to nearest), for the hard-case
// file of the tests (tests/cr/hard_cases_double.txt).  Two searches:
//
//   invhyp_cr_search taylor asinh|atanh|sinh|tanh|cosh EXPONENT COUNT
//     Near zero, x = X 2^(e-52) with X an integer in [2^52, 2^53), the
//     value in units of ulp(x) is X - D(X) (asinh, tanh) or X + D(X)
//     (atanh, sinh), with D(X) ~ X^3 2^(2e-104)/6 (or /3) growing so
//     slowly that the nearest integer X to each solution of D(X) = n/2
//     (solved by Newton's method in MPFR) puts the value within a tiny
//     fraction of an ulp of a boundary; cosh's value in units of ulp(1)
//     is 2^52 + D(X), D(X) ~ X^2 2^(2e-53), likewise.  COUNT solutions
//     from the first n of binade 2^e.
//
//   invhyp_cr_search random FUNCTION CENTRE LOG2_LO LOG2_HI COUNT SEED THREADS KEEP
//     COUNT arguments x = d (CENTRE 0) or x = 1 + d for acosh, 1 - d for
//     atanh (CENTRE 1), d log-uniform in [2^LOG2_LO, 2^LOG2_HI]; the C
//     library's long double function (11 more bits than double) filters
//     those within 2^-8 ulp of a boundary, MPFR at 384 bits measures them,
//     and the KEEP closest are printed.
//
// Each output line is a line of the hard-case file: function, argument,
// the nearer boundary, log2 of the distance in ulps, and the search that
// found it.
#include "tools/cr_check/reference.hpp"

#include "tools/version.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace invhyp::cr_check;

struct found {
    double x;
    double distance;  // ulps
    bool midpoint;
};

bool parse_function(const char* text, function& f)
{
    for (const function g : {function::asinh, function::acosh, function::atanh, function::sinh, function::cosh,
                             function::tanh})
        if (std::strcmp(text, name(g)) == 0) {
            f = g;
            return true;
        }
    return false;
}

found measured(function f, double x)
{
    const closeness c = boundary_distance(f, x);
    return c.to_midpoint < c.to_double ? found{x, c.to_midpoint, true} : found{x, c.to_double, false};
}

void print(function f, const found& h, const std::string& source)
{
    std::printf("%s %a %s %.1f %s\n", name(f), h.x, h.midpoint ? "midpoint" : "double", std::log2(h.distance),
                source.c_str());
}

// D(X) - n/2 for the Taylor search, and its derivative, at X (MPFR): D(X)
// is |f(x) - x| in units of ulp(x) for the odd functions, (cosh(x) - 1)
// in units of ulp(1) = 2^-52 for cosh.
void taylor_residual(function f, mpfr_srcptr big_x, int e, long n_halves, mpfr_ptr residual, mpfr_ptr derivative)
{
    constexpr mpfr_prec_t p = 512;
    mpfr_t x, y, t;
    mpfr_inits2(p, x, y, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_mul_2si(x, big_x, e - 52, MPFR_RNDN);  // x = X 2^(e-52), exact
    evaluate(f, y, x, MPFR_RNDN);
    if (f == function::cosh) {
        mpfr_sub_ui(t, y, 1, MPFR_RNDN);
        mpfr_mul_2si(t, t, 52, MPFR_RNDN);  // D(X)
    } else {
        mpfr_sub(t, y, x, MPFR_RNDN);  // f(x) - x
        if (f == function::asinh || f == function::tanh) mpfr_neg(t, t, MPFR_RNDN);
        mpfr_mul_2si(t, t, 52 - e, MPFR_RNDN);  // D(X)
    }
    mpfr_sub_d(residual, t, 0.5 * static_cast<double>(n_halves), MPFR_RNDN);
    // D'(X) = |f'(x) - 1|: 1 - 1/sqrt(1 + x^2) for asinh, 1/(1 - x^2) - 1
    // for atanh, cosh(x) - 1 for sinh, tanh(x)^2 for tanh; sinh(x) 2^e
    // for cosh.
    switch (f) {
    case function::asinh:
        mpfr_sqr(t, x, MPFR_RNDN);
        mpfr_add_ui(t, t, 1, MPFR_RNDN);
        mpfr_rec_sqrt(t, t, MPFR_RNDN);
        mpfr_ui_sub(derivative, 1, t, MPFR_RNDN);
        break;
    case function::atanh:
        mpfr_sqr(t, x, MPFR_RNDN);
        mpfr_ui_sub(t, 1, t, MPFR_RNDN);
        mpfr_ui_div(t, 1, t, MPFR_RNDN);
        mpfr_sub_ui(derivative, t, 1, MPFR_RNDN);
        break;
    case function::sinh:
        mpfr_cosh(t, x, MPFR_RNDN);
        mpfr_sub_ui(derivative, t, 1, MPFR_RNDN);
        break;
    case function::tanh:
        mpfr_tanh(t, x, MPFR_RNDN);
        mpfr_sqr(derivative, t, MPFR_RNDN);
        break;
    case function::cosh:
        mpfr_sinh(t, x, MPFR_RNDN);
        mpfr_mul_2si(derivative, t, e, MPFR_RNDN);
        break;
    case function::acosh: break;  // no Taylor search
    }
    mpfr_clears(x, y, t, static_cast<mpfr_ptr>(nullptr));
}

// The first guess of Newton's method for D(X) = n/2: the root of the
// leading term (x^3/6, x^3/3 or x^2/2).
double taylor_guess(function f, int e, long n)
{
    const double half_n = 0.5 * static_cast<double>(n);
    if (f == function::cosh) return std::sqrt(2.0 * half_n) * std::exp2(26.0 - e);
    const double scale = f == function::asinh || f == function::sinh ? 6.0 : 3.0;
    return std::cbrt(scale * half_n) * std::exp2((104.0 - 2.0 * e) / 3.0);
}

int taylor(function f, int e, int count)
{
    constexpr mpfr_prec_t p = 512;
    mpfr_t big_x, residual, derivative, step, low, high;
    mpfr_inits2(p, big_x, residual, derivative, step, low, high, static_cast<mpfr_ptr>(nullptr));
    // D over the binade: from X = 2^52 to 2^53.
    mpfr_set_ui_2exp(low, 1, 52, MPFR_RNDN);
    mpfr_set_ui_2exp(high, 1, 53, MPFR_RNDN);
    taylor_residual(f, low, e, 0, residual, derivative);
    const double d_low = mpfr_get_d(residual, MPFR_RNDN);
    taylor_residual(f, high, e, 0, residual, derivative);
    const double d_high = mpfr_get_d(residual, MPFR_RNDN);
    const long first = static_cast<long>(std::ceil(2.0 * d_low));
    const long last = static_cast<long>(std::floor(2.0 * d_high));
    int printed = 0;
    for (long n = first; n <= last && printed < count; ++n) {
        // Newton's method from the leading term's root.
        mpfr_set_d(big_x, taylor_guess(f, e, n), MPFR_RNDN);
        for (int i = 0; i < 60; ++i) {
            taylor_residual(f, big_x, e, n, residual, derivative);
            mpfr_div(step, residual, derivative, MPFR_RNDN);
            mpfr_sub(big_x, big_x, step, MPFR_RNDN);
            if (mpfr_cmpabs_ui(step, 1) < 0 && i > 4) break;
        }
        mpfr_rint(big_x, big_x, MPFR_RNDN);
        if (mpfr_cmp(big_x, low) < 0 || mpfr_cmp(big_x, high) >= 0) continue;
        found best{0, 1.0, false};
        for (int k = -1; k <= 1; ++k) {
            mpfr_add_si(step, big_x, k, MPFR_RNDN);
            mpfr_mul_2si(step, step, e - 52, MPFR_RNDN);
            const found h = measured(f, mpfr_get_d(step, MPFR_RNDN));  // exact: 53 bits
            if (h.distance < best.distance) best = h;
        }
        print(f, best,
              "taylor: D(X) = " + std::to_string(n) + "/2 in binade 2^" + std::to_string(e) + " (invhyp_cr_search taylor " +
                  name(f) + " " + std::to_string(e) + ")");
        ++printed;
    }
    mpfr_clears(big_x, residual, derivative, step, low, high, static_cast<mpfr_ptr>(nullptr));
    return 0;
}

// The C library's long double function, for the filter.
long double library(function f, long double x)
{
    switch (f) {
    case function::asinh: return std::asinh(x);
    case function::acosh: return std::acosh(x);
    case function::atanh: return std::atanh(x);
    case function::sinh: return std::sinh(x);
    case function::cosh: return std::cosh(x);
    case function::tanh: return std::tanh(x);
    }
    return 0;
}

int random_search(function f, bool near_one, double lo, double hi, long count, std::uint64_t seed, int threads,
                  int keep, const std::string& command)
{
    std::vector<found> all;
    std::mutex lock;
    const auto work = [&](int t) {
        std::mt19937_64 random(seed * 1000003u + static_cast<std::uint64_t>(t));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<found> mine;
        for (long i = t; i < count; i += threads) {
            double x = std::exp2(lo + (hi - lo) * unit(random));
            if (near_one) x = f == function::acosh ? 1.0 + x : 1.0 - x;
            const long double y = library(f, static_cast<long double>(x));
            const double yd = static_cast<double>(y);
            if (!std::isfinite(yd) || yd == 0) continue;
            const long double ulp = std::ldexp(1.0L, std::ilogb(yd) - 52);
            const long double r = std::fabs((y - yd) / ulp);  // in [0, 1/2], to the nearest double
            if (r > 0x1p-8L && 0.5L - r > 0x1p-8L) continue;
            const found h = measured(f, x);
            if (h.distance < 0x1p-12) mine.push_back(h);
        }
        const std::lock_guard<std::mutex> guard(lock);
        all.insert(all.end(), mine.begin(), mine.end());
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (std::thread& t : pool) t.join();
    // Closest first, each argument once (near 1 the same doubles recur).
    std::sort(all.begin(), all.end(), [](const found& a, const found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.x < b.x;
    });
    all.erase(std::unique(all.begin(), all.end(), [](const found& a, const found& b) { return a.x == b.x; }), all.end());
    for (int i = 0; i < keep && i < static_cast<int>(all.size()); ++i)
        print(f, all[static_cast<std::size_t>(i)], "random: closest of " + std::to_string(count) + " (" + command + ")");
    return 0;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: invhyp_cr_search taylor asinh|atanh|sinh|tanh|cosh EXPONENT COUNT\n"
                 "       invhyp_cr_search random FUNCTION CENTRE LOG2_LO LOG2_HI COUNT SEED THREADS KEEP\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (invhyp::printed_version(argc, argv, "invhyp_cr_search")) return 0;
    function f{};
    if (argc == 5 && std::strcmp(argv[1], "taylor") == 0 && parse_function(argv[2], f) && f != function::acosh)
        return taylor(f, std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 10 && std::strcmp(argv[1], "random") == 0 && parse_function(argv[2], f)) {
        std::string command = "invhyp_cr_search";
        for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
        const bool near_one = std::strcmp(argv[3], "1") == 0;
        if (near_one && f == function::asinh) return usage();
        return random_search(f, near_one, std::atof(argv[4]), std::atof(argv[5]), std::atol(argv[6]),
                             std::strtoull(argv[7], nullptr, 10), std::atoi(argv[8]), std::atoi(argv[9]), command);
    }
    return usage();
}
