#include "tools/accuracy/measure.hpp"

#include "tools/accuracy/calls.hpp"
#include "tools/accuracy/failure.hpp"
#include "tools/mpfr_value.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace invhyp::accuracy {

namespace {

// SplitMix64's finaliser: a bijection of 64-bit words that scatters
// neighbouring inputs.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// FNV-1a: each family draws its own stream, whichever families run.
constexpr std::uint64_t name_hash(std::string_view name)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return h;
}

// At most this many chunks per job, so the partial results stay few
// whatever the sample count.
constexpr std::uint64_t max_chunks = 1024;
constexpr std::uint64_t min_chunk = 4096;

// 2^k, a normal double, from its bits.
double power_of_two(int k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

// Uniform in [0, 1) from the top 62 bits of a word, exactly.
long double unit_interval(std::uint64_t bits) { return static_cast<long double>(bits >> 2) * 0x1p-62L; }

// Errors this close to half an ulp are taken from MPFR, so that the share
// within half an ulp is MPFR's own: the fast figure is within
// fast::figure_bound of it.
constexpr double half_ulp_margin = 0x1p-20;
// One argument in this many is scored by MPFR as well, and the two figures
// must agree within fast::figure_bound.
constexpr std::uint64_t checked_every = 1024;

// What a result scores: its error in ulps, and whether it is correctly
// rounded in the row's mode.
struct scored {
    double ulps;
    bool correct;
};

// Decisions this close to a boundary of correct rounding (0 and 1 ulp in
// a directed mode) are taken from MPFR, like those near half an ulp.
constexpr double boundary_margin = 0x1p-20;

// The fast reference's exact value of one argument, ready to score.
struct fast_exact {
    fast::prepared value;
    bool positive = false;
};

// Written in place, like fast::prepare.
void fast_exact_of(const family& f, long double a, fast_exact& out)
{
    const std::optional<fast::scaled> v = fast::evaluate(f.reference, a);
    out.positive = v && v->m.hi > 0;
    if (v)
        fast::prepare(*f.result_format, *v, out.value);
    else
        out.value = {};
}

// The exact value of one argument and the errors against it: from the
// family's fast reference where it holds, from MPFR (computed only when
// needed) elsewhere.
class scorer {
public:
    void at(const family& f, long double a, bool check = false)
    {
        fast_exact_of(f, a, own_);
        at(f, a, own_, check);
    }

    // With the fast exact value already computed, read where it is until
    // the next call.
    void at(const family& f, long double a, const fast_exact& exact, bool check)
    {
        family_ = &f;
        argument_ = a;
        check_ = check;
        mpfr_ready_ = false;
        fast_ = &exact;
    }

    scored of(long double computed, rounding mode)
    {
        double d = 0;
        if (fast::signed_error_ulps(fast_->value, computed, &d)) {
            const double e = std::fabs(d);
            if (std::fabs(e - 0.5) > half_ulp_margin) {
                std::optional<bool> correct;
                if (mode == rounding::nearest) {
                    correct = e <= 0.5;
                } else if (e > boundary_margin && std::fabs(e - 1) > boundary_margin) {
                    const bool up = mode == rounding::up || (mode == rounding::zero && !fast_->positive);
                    correct = up ? d > 0 && d < 1 : d < 0 && d > -1;
                }
                if (correct) {
                    if (check_) confirm(e, computed, mode);
                    return {e, *correct};
                }
            }
        }
        const double e = mpfr_error(computed, mode);
        return {e, mode == rounding::nearest ? e <= 0.5 : mpfr_correct(computed, mode)};
    }

    double error(long double computed) { return of(computed, rounding::nearest).ulps; }

    // MPFR's figure alone.
    double mpfr_error(long double computed, rounding mode = rounding::nearest)
    {
        ready();
        return error_ulps(*family_->result_format, computed, exact_.get(), work_.get(), ternary_, mpfr_rounding(mode));
    }

private:
    void ready()
    {
        if (mpfr_ready_) return;
        mpfr_set_ld(x_.get(), argument_, MPFR_RNDN);  // exact
        ternary_ = family_->exact(exact_.get(), x_.get(), MPFR_RNDN);
        mpfr_ready_ = true;
    }

    bool mpfr_correct(long double computed, rounding mode)
    {
        ready();
        return is_correct_rounding(*family_->result_format, family_->exact, x_.get(), computed, mpfr_rounding(mode),
                                   rounded_.get());
    }

    void confirm(double fast_figure, long double computed, rounding mode)
    {
        const double e = mpfr_error(computed, mode);
        if (!(std::fabs(e - fast_figure) <= fast::figure_bound(e))) {
            char text[160];
            std::snprintf(text, sizeof text, "the fast reference of %s is off at %La (%.17g against MPFR's %.17g ulps)",
                          family_->name.c_str(), argument_, fast_figure, e);
            throw machine_failure(text);
        }
    }

    const family* family_ = nullptr;
    long double argument_ = 0;
    bool check_ = false;
    bool mpfr_ready_ = false;
    int ternary_ = 0;
    fast_exact own_;
    const fast_exact* fast_ = &own_;
    mpfr_value x_{LDBL_MANT_DIG};
    mpfr_value exact_{exact_bits};
    mpfr_value work_{exact_bits};
    mpfr_value rounded_{exact_bits};
};

// The largest errors seen, largest first, each argument once.
class worst_list {
public:
    void offer(double e, long double x)
    {
        if (std::isnan(e)) e = INFINITY;
        if (n_ == kept_worst && e <= list_[n_ - 1].ulps) return;
        for (std::size_t i = 0; i < n_; ++i)
            if (list_[i].x == x) return;
        std::size_t i = n_ < kept_worst ? n_++ : n_ - 1;
        for (; i > 0 && list_[i - 1].ulps < e; --i) list_[i] = list_[i - 1];
        list_[i] = {e, x};
    }
    std::size_t size() const { return n_; }
    const worst_argument& operator[](std::size_t i) const { return list_[i]; }

private:
    std::array<worst_argument, kept_worst> list_{};
    std::size_t n_ = 0;
};

// A value of the family's format in the range's magnitudes, with x's sign.
long double into_range(const family& f, range r, long double x)
{
    if (f.result_format == &double_format) x = static_cast<double>(x);  // an argument of the double functions
    const long double a = std::clamp(std::fabs(x), r.lo, r.hi);
    return std::signbit(x) ? -a : a;
}

// x moved by `steps` units in its last place in the family's format.
long double neighbour(const family& f, long double x, long double steps)
{
    int e = 0;
    std::frexp(x, &e);
    const int lowest = static_cast<int>(f.result_format->lowest_ulp_exponent);
    return x + std::ldexp(steps, std::max(e - f.result_format->digits, lowest));
}

// Arguments log-uniform in their distance to the top of the range, hi -
// |x|, from the format's spacing below hi to hi - lo: where a function
// overflows or has a pole at the top (sinh, cosh, atanh), its largest
// errors gather in a sliver that arguments log-uniform in |x| all but
// miss.
class near_top {
public:
    near_top(const family& f, range r, std::uint64_t stream)
        : f_(&f), r_(r), stream_(mix(stream ^ 0x70bu))
    {
        int e = 0;
        std::frexp(r.hi, &e);  // 2^(e-1) <= hi < 2^e
        const long double spacing = std::ldexp(1.0L, e - 1 - f.result_format->digits);
        // In long double: the distances of an extended range run beyond the
        // double exponents.
        lo_ = std::log2(spacing);
        hi_ = std::log2(std::max(r.hi - r.lo, spacing));
    }
    long double operator()(std::uint64_t k) const
    {
        const std::uint64_t bits = mix(stream_ + k);
        const long double t = static_cast<long double>(bits >> 11) * 0x1p-53L;  // uniform in [0, 1), exact
        const long double distance = std::exp2(lo_ + (hi_ - lo_) * t);
        long double x = r_.hi - distance;
        if (f_->result_format == &double_format) x = static_cast<double>(x);  // an argument of the double functions
        x = std::clamp(x, r_.lo, r_.hi);
        return f_->both_signs && (bits & 1) != 0 ? -x : x;
    }

private:
    const family* f_;
    range r_;
    std::uint64_t stream_;
    long double lo_ = 0, hi_ = 0;
};

// The search of one row over one unit, `budget` evaluations.  First an
// eighth on fresh arguments over the whole range, every other one drawn
// as the samples are and near the range's top (near_top), so that a unit
// whose own samples missed the row's worst region can still find it; then
// three quarters on random arguments ever closer around the worst ones
// found (relative windows from a quarter of a binade down to 2^-(digits -
// 12), 2^12 ulps either side, each width as likely: the C library's errors
// have structure at every scale, down to bumps some 2^15 ulps wide where
// the error runs higher, while narrower windows would mostly draw the same
// arguments again; around the worst more often than around the others,
// every better argument found joining them); then an eighth on a climb
// from each of them over neighbouring numbers of the format (1, 2, 4, ...
// ulps away, either side), moving whenever the error grows.  *spent counts
// the evaluations made.
worst_argument search(const job& j, std::size_t c, rounding mode, worst_list worst, std::uint64_t stream,
                      std::uint64_t budget, scorer& score, std::uint64_t* spent)
{
    const family& f = *j.measured;
    std::uint64_t count = 0;
    const auto evaluate = [&](long double x) {
        score.at(f, x, count++ % checked_every == 0);
        const double e = score.of(evaluate_in(f, c, x, mode), mode).ulps;
        worst.offer(e, x);
        return std::isnan(e) ? INFINITY : e;
    };
    if (worst.size() == 0) return {};
    // An eighth of the budget on fresh arguments over the whole range,
    // every other one drawn as the samples are and near the range's top.
    const std::uint64_t explored = budget / 8;
    const draw_plan wide(f, j.arguments, stream);
    const near_top top(f, j.arguments, stream);
    for (std::uint64_t i = 0; i < explored; ++i) evaluate(i % 2 == 0 ? wide(i) : top(i));
    const std::uint64_t climbed = budget / 8;
    const std::uint64_t around = budget - explored - climbed;
    const int digits = f.result_format->digits;
    for (std::uint64_t i = 0; i < around; ++i) {
        const std::uint64_t bits = mix(stream + i);
        const std::size_t pick = std::min<std::size_t>(static_cast<std::size_t>(std::countr_zero(bits | 0x80)), worst.size() - 1);
        const long double centre = worst[pick].x;
        const int width = 2 + static_cast<int>((bits >> 8) % static_cast<std::uint64_t>(digits - 13));  // 2 to digits - 12
        const long double u = 2 * unit_interval(mix(bits)) - 1;  // uniform in [-1, 1)
        // Near 1, arccosh's argument moves relative to x - 1.
        const bool offset = f.near_one && std::fabs(centre) < 2;
        const long double base = offset ? centre - 1 : centre;
        const long double moved = base + base * std::ldexp(u, -width);
        evaluate(into_range(f, j.arguments, offset ? 1 + moved : moved));
    }
    std::uint64_t left = climbed;
    for (std::size_t start = 0; start < std::min<std::size_t>(worst.size(), kept_worst) && left > 0; ++start) {
        long double x = worst[start].x;
        double e = worst[start].ulps;
        for (bool moved = true; moved && left > 0;) {
            moved = false;
            for (int s = 0; s < 24 && left > 0 && !moved; ++s)
                for (const long double sign : {1.0L, -1.0L}) {
                    const long double y = into_range(f, j.arguments, neighbour(f, x, sign * std::ldexp(1.0L, s)));
                    --left;
                    const double ey = evaluate(y);
                    if (ey > e) {
                        x = y;
                        e = ey;
                        moved = true;
                        break;
                    }
                    if (left == 0) break;
                }
        }
    }
    *spent += count;
    return worst[0];
}

struct unit_work {
    std::size_t job;
    std::uint64_t chunk;
    std::uint64_t first;
    std::uint64_t end;
};

// The arguments of a unit are called in batches of this many per mode.
constexpr std::size_t batch = 64;

unit_result run_unit(const job& j, const unit_work& w, const settings& s, std::uint64_t search_budget, scorer& score,
                     std::vector<row_distribution>& distributions, std::uint64_t* evaluations)
{
    const family& f = *j.measured;
    const std::size_t candidates = f.candidates.size();
    const std::size_t modes = s.modes.size();
    const std::size_t rows = candidates * modes;
    unit_result r{w.job, w.chunk, std::vector<unit_candidate>(rows)};
    std::vector<worst_list> worst(rows);
    const draw_plan draw(f, j.arguments, s.seed);
    const x_bins bins = x_bins_of(j);
    std::array<long double, batch> args{};
    std::vector<long double> results(modes * batch * candidates);
    std::vector<scored> scores(batch * rows);
    std::array<int, batch> arg_bins{};
    std::array<fast_exact, batch> exact{};
    for (std::uint64_t first = w.first; first < w.end; first += batch) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(batch, w.end - first));
        for (std::size_t i = 0; i < n; ++i) args[i] = draw(first + i);
        for (std::size_t m = 0; m < modes; ++m)
            evaluate_batch(f, s.modes[m], args.data(), n, results.data() + m * batch * candidates);
        // The batch's exact values, then its scores, then their bookkeeping:
        // each part's code stays in the cache while it runs, and each score
        // is a long chain of dependent operations whose chains overlap when
        // nothing waits on one to decide a branch.
        for (std::size_t i = 0; i < n; ++i) fast_exact_of(f, args[i], exact[i]);
        for (std::size_t i = 0; i < n; ++i) {
            score.at(f, args[i], exact[i], (first + i) % checked_every == 0);
            for (std::size_t c = 0; c < candidates; ++c)
                for (std::size_t m = 0; m < modes; ++m)
                    scores[i * rows + c * modes + m] = score.of(results[(m * batch + i) * candidates + c], s.modes[m]);
        }
        for (std::size_t i = 0; i < n; ++i) arg_bins[i] = bins.of(args[i]);
        // Row by row: each row's figures take its samples in their order.
        for (std::size_t c = 0; c < candidates; ++c)
            for (std::size_t m = 0; m < modes; ++m) {
                const std::size_t row = c * modes + m;
                unit_candidate& u = r.candidates[row];
                worst_list& kept = worst[row];
                row_distribution& d = distributions[row];
                // The counts in locals, which no store in the loop can touch.
                double sum = u.sum_ulps;
                std::uint64_t within_half = 0;
                std::uint64_t correct = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    const scored sc = scores[i * rows + row];
                    const double e = sc.ulps;
                    if (e > u.max_ulps || std::isnan(e)) {
                        u.max_ulps = std::isnan(e) ? INFINITY : e;
                        u.max_at = args[i];
                        u.max_value = results[(m * batch + i) * candidates + c];
                    }
                    sum += e;
                    // Counted without a branch: which way these go is as good as random.
                    within_half += e <= 0.5 ? 1 : 0;
                    correct += sc.correct ? 1 : 0;
                    kept.offer(e, args[i]);
                    d.add(e, args[i], arg_bins[i]);
                }
                u.samples += n;
                u.sum_ulps = sum;
                u.within_half += within_half;
                u.correct += correct;
            }
    }
    *evaluations += (w.end - w.first) * rows;
    if (search_budget == 0) return r;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t c = row / modes;
        const rounding mode = s.modes[row % modes];
        // The stream of the row's search: the first mode's is the one runs
        // had before there were modes.
        const std::uint64_t stream = mix(mix(s.seed ^ name_hash(f.name) ^ 0x5ea5c4u) + w.chunk * 64 + c) +
                                     static_cast<std::uint64_t>(row % modes) * 0x9e3779b97f4a7c15u;
        const worst_argument best = search(j, c, mode, worst[row], stream, search_budget, score, evaluations);
        if (best.ulps > r.candidates[row].max_ulps) {
            r.candidates[row].search_ulps = best.ulps;
            r.candidates[row].search_at = best.x;
            r.candidates[row].search_value = evaluate_in(f, c, best.x, mode);
        }
    }
    return r;
}

}  // namespace

const char* rounding_name(rounding r)
{
    switch (r) {
    case rounding::up: return "up";
    case rounding::down: return "down";
    case rounding::zero: return "zero";
    case rounding::nearest: break;
    }
    return "nearest";
}

mpfr_rnd_t mpfr_rounding(rounding r)
{
    switch (r) {
    case rounding::up: return MPFR_RNDU;
    case rounding::down: return MPFR_RNDD;
    case rounding::zero: return MPFR_RNDZ;
    case rounding::nearest: break;
    }
    return MPFR_RNDN;
}

std::size_t histogram_bin(double ulps)
{
    if (!(ulps <= 0x1p63)) return histogram_bins - 1;  // NaN and infinity too
    if (ulps <= 4) {
        // ceil(16 ulps) - 1, or 0 for ulps = 0, from the truncation: without
        // a branch on which side of a sixteenth the error falls.
        const double scaled = ulps * 16;  // exact: a power-of-two scaling
        const auto below = static_cast<std::int64_t>(scaled);  // floor: 0 <= scaled <= 64
        const bool whole = static_cast<double>(below) == scaled && below != 0;
        return static_cast<std::size_t>(below - (whole ? 1 : 0));
    }
    // ceil(log2 ulps), 3 to 63, from the bits of a normal double: its
    // exponent, one more unless it is a power of two.
    const auto bits = std::bit_cast<std::uint64_t>(ulps);
    const int floor_log2 = static_cast<int>(bits >> 52) - 1023;
    const bool power_of_two = (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
    const int ceiling_log2 = power_of_two ? floor_log2 : floor_log2 + 1;
    return fine_bins + static_cast<std::size_t>(ceiling_log2 - 3);
}

double histogram_low(std::size_t k)
{
    if (k < fine_bins) return static_cast<double>(k) / 16;
    return std::ldexp(1.0, static_cast<int>(k - fine_bins) + 2);
}

double histogram_high(std::size_t k)
{
    if (k + 1 == histogram_bins) return INFINITY;
    if (k < fine_bins) return static_cast<double>(k + 1) / 16;
    return std::ldexp(1.0, static_cast<int>(k - fine_bins) + 3);
}

int x_bins::of(long double x) const
{
    // The binade from |x| rounded to double, one lower when that rounded up
    // to a power of two (the library's ilogb of a long double costs as much
    // as scoring a result).
    const long double a = std::fabs(x);
    const double d = static_cast<double>(a);
    int e = 0;
    if (d >= 0x1p-1022 && d < 0x1p1023) {
        e = static_cast<int>(std::bit_cast<std::uint64_t>(d) >> 52) - 1023;
        if (static_cast<long double>(power_of_two(e)) > a) --e;
    } else {
        e = std::ilogb(a);
    }
    const int binades = e - first_binade;
    return std::clamp(per_bin == 1 ? binades : binades / per_bin, 0, count - 1);  // no division in the usual case
}

long double x_bins::low(int bin) const { return std::ldexp(1.0L, first_binade + bin * per_bin); }

x_bins x_bins_of(const job& j)
{
    const int first = std::ilogb(j.arguments.lo);
    const int binades = std::ilogb(j.arguments.hi) - first + 1;
    const int per_bin = (binades + max_x_bins - 1) / max_x_bins;
    return {first, per_bin, (binades + per_bin - 1) / per_bin};
}

void row_distribution::add(double ulps, long double x, int bin)
{
    ++counts[histogram_bin(ulps)];
    if (std::isnan(ulps)) ulps = INFINITY;
    worst_argument& w = by_x[static_cast<std::size_t>(bin)];
    if (ulps > w.ulps || (ulps == w.ulps && x < w.x)) w = {ulps, x};
}

void row_distribution::fold(const row_distribution& other)
{
    for (std::size_t k = 0; k < histogram_bins; ++k) counts[k] += other.counts[k];
    if (by_x.size() < other.by_x.size()) by_x.resize(other.by_x.size());
    for (std::size_t b = 0; b < other.by_x.size(); ++b) {
        const worst_argument& o = other.by_x[b];
        worst_argument& w = by_x[b];
        if (o.ulps > w.ulps || (o.ulps == w.ulps && o.ulps >= 0 && o.x < w.x)) w = o;
    }
}

std::vector<std::vector<row_distribution>> empty_distributions(std::span<const job> jobs, const settings& s)
{
    std::vector<std::vector<row_distribution>> all;
    for (const job& j : jobs) {
        row_distribution empty;
        empty.by_x.resize(static_cast<std::size_t>(x_bins_of(j).count));
        all.emplace_back(row_count(j, s), empty);
    }
    return all;
}

chunking chunking_of(std::uint64_t samples)
{
    const std::uint64_t chunk = std::max(min_chunk, (samples + max_chunks - 1) / max_chunks);
    return {chunk, (samples + chunk - 1) / chunk};
}

std::uint64_t unit_count(std::span<const job> jobs, const settings& s) { return jobs.size() * chunking_of(s.samples).chunks; }

draw_plan::draw_plan(const family& f, range r, std::uint64_t seed)
    : f_(&f), r_(r), stream_(mix(seed ^ name_hash(f.name))),
      lo_(static_cast<double>(std::log2(r.lo))),  // log2 of the bounds: double is all the sampling needs
      hi_(static_cast<double>(std::log2(r.hi)))
{
    // The smallest x - 1 above 0 of the format.
    const long double above_one = std::ldexp(1.0L, 1 - f.result_format->digits);
    offset_ = f.near_one && r.hi - 1 >= above_one;
    if (offset_) {
        offset_lo_ = static_cast<double>(std::log2(std::max(r.lo - 1, above_one)));
        offset_hi_ = static_cast<double>(std::log2(r.hi - 1));
    }
}

long double draw_plan::operator()(std::uint64_t k) const
{
    const std::uint64_t bits = mix(stream_ + k);
    const double t = static_cast<double>(bits >> 11) * 0x1p-53;  // uniform in [0, 1), exact
    const bool offset = offset_ && (bits & 2) != 0;
    const double lo = offset ? offset_lo_ : lo_;
    const double hi = offset ? offset_hi_ : hi_;
    // 2^l as 2^n 2^f, 0 <= f < 1: l and 2^f in double (53 bits: all the
    // sampling needs), the 11 bits below them at random, so that every
    // extended significand can be drawn.
    const double l = lo + (hi - lo) * t;
    const double truncated = static_cast<double>(static_cast<long>(l));  // |l| < 2^15
    const double n = truncated > l ? truncated - 1 : truncated;         // floor(l)
    const double f = l - n;  // exact
    const long double low_bits = static_cast<long double>(mix(bits) >> 53) * 0x1p-63L;  // [0, 2^-52)
    const long double significand = static_cast<long double>(std::exp2(f)) + low_bits;     // [1, 2)
    const int exponent = static_cast<int>(n);
    long double x = exponent > -1022 && exponent < 1023 ? significand * static_cast<long double>(power_of_two(exponent))
                                                        : std::ldexp(significand, exponent);
    if (offset) x += 1;
    if (f_->result_format == &double_format) x = static_cast<double>(x);  // an argument of the double functions
    x = std::clamp(x, r_.lo, r_.hi);
    return f_->both_signs && (bits & 1) != 0 ? -x : x;
}

long double draw_argument(const family& f, range r, std::uint64_t seed, std::uint64_t k)
{
    return draw_plan(f, r, seed)(k);
}

shard_result measure_units(std::span<const job> jobs, const settings& s, shard part,
                           const std::function<void(double)>& progress)
{
    const chunking cut = chunking_of(s.samples);
    // Every row gets the same share of the search; each unit of a job its
    // chunk's share of that.
    std::size_t rows = 0;
    for (const job& j : jobs) rows += row_count(j, s);
    const std::uint64_t per_row_unit = rows == 0 ? 0 : s.search_evaluations / rows / cut.chunks;

    std::vector<unit_work> work;
    std::uint64_t u = 0;
    for (std::uint64_t c = 0; c < cut.chunks; ++c)
        for (std::size_t j = 0; j < jobs.size(); ++j, ++u)
            if (u % part.n + 1 == part.k)
                work.push_back({j, c, c * cut.chunk, std::min(s.samples, (c + 1) * cut.chunk)});
    shard_result out;
    out.units.resize(work.size());
    out.distributions = empty_distributions(jobs, s);

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex m;
    std::condition_variable finished;
    const unsigned threads = std::max(1u, s.threads);
    unsigned running = threads;
    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        const auto worker = [&] {
            try {
                scorer score;
                auto mine = empty_distributions(jobs, s);
                std::uint64_t evaluations = 0;
                for (std::size_t i; (i = next.fetch_add(1)) < work.size(); ++done)
                    out.units[i] = run_unit(jobs[work[i].job], work[i], s, per_row_unit, score, mine[work[i].job], &evaluations);
                const std::lock_guard lock(m);
                for (std::size_t j = 0; j < jobs.size(); ++j)
                    for (std::size_t r = 0; r < mine[j].size(); ++r) out.distributions[j][r].fold(mine[j][r]);
                out.evaluations += evaluations;
            } catch (...) {
                // The first failure ends the run, once every worker is back.
                const std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
                next = work.size();
            }
            mpfr_free_cache();
            const std::lock_guard lock(m);
            if (--running == 0) finished.notify_all();
        };
        for (unsigned t = 0; t < threads; ++t) {
            try {
                workers.emplace_back(worker);
            } catch (const std::system_error& e) {
                // The workers started stop at their next unit; the run fails.
                next = work.size();
                {
                    const std::lock_guard lock(m);
                    running -= threads - t;
                }
                throw machine_failure("cannot start thread " + std::to_string(t + 1) + " of " + std::to_string(threads) +
                                      ": " + e.code().message());
            }
        }
        if (progress) {
            std::unique_lock lock(m);
            while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
                progress(work.empty() ? 1.0 : static_cast<double>(done.load()) / static_cast<double>(work.size()));
        }
    }
    if (failure) std::rethrow_exception(failure);
    return out;
}

std::vector<row_result> fold_units(std::span<const job> jobs, const settings& s, std::vector<unit_result> units,
                                   const std::vector<std::vector<row_distribution>>& distributions)
{
    const chunking cut = chunking_of(s.samples);
    std::sort(units.begin(), units.end(), [](const unit_result& a, const unit_result& b) {
        return a.job != b.job ? a.job < b.job : a.chunk < b.chunk;
    });
    if (units.size() != jobs.size() * cut.chunks || distributions.size() != jobs.size())
        throw bad_input("the units do not make up the run");
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].job != i / cut.chunks || units[i].chunk != i % cut.chunks ||
            units[i].candidates.size() != row_count(jobs[units[i].job], s))
            throw bad_input("the units do not make up the run");

    std::vector<row_result> rows;
    scorer score;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const family& f = *jobs[j].measured;
        const std::size_t count = row_count(jobs[j], s);
        if (distributions[j].size() != count) throw bad_input("the units do not make up the run");
        for (std::size_t i = 0; i < count; ++i) {
            const rounding mode = s.modes[i % s.modes.size()];
            unit_candidate total;
            double max_ulps = -1;
            long double max_at = 0;
            long double max_value = 0;
            for (std::uint64_t c = 0; c < cut.chunks; ++c) {
                const unit_candidate& u = units[j * cut.chunks + c].candidates[i];
                total.samples += u.samples;
                total.sum_ulps += u.sum_ulps;
                total.within_half += u.within_half;
                total.correct += u.correct;
                // In chunk order, the samples before the search: a tie
                // keeps the earlier argument.
                if (u.max_ulps > max_ulps) {
                    max_ulps = u.max_ulps;
                    max_at = u.max_at;
                    max_value = u.max_value;
                }
                if (u.search_ulps > max_ulps) {
                    max_ulps = u.search_ulps;
                    max_at = u.search_at;
                    max_value = u.search_value;
                }
            }
            // The largest error, from MPFR itself.
            score.at(f, max_at);
            const double confirmed = score.mpfr_error(max_value, mode);
            const double n = static_cast<double>(total.samples);
            const candidate& it = f.candidates[i / s.modes.size()];
            rows.push_back({it.function, it.build, f.result_format, mode, total.samples,
                            std::isnan(confirmed) ? INFINITY : confirmed, max_at, total.sum_ulps / n,
                            static_cast<double>(total.within_half) / n, static_cast<double>(total.correct) / n,
                            distributions[j][i]});
        }
    }
    mpfr_free_cache();
    return rows;
}

std::vector<row_result> measure(std::span<const job> jobs, const settings& s, const std::function<void(double)>& progress)
{
    shard_result r = measure_units(jobs, s, {}, progress);
    return fold_units(jobs, s, std::move(r.units), r.distributions);
}

}  // namespace invhyp::accuracy
