// invhyp_accuracy --explain: the attribution engine on models whose
// rounding points are known, the format roundings against the hardware's,
// the explanation of every program's sweep against the residuals the
// program computes and prints, and cases worked out by hand with MPFR.
#include "sweep/deliverables.hpp"
#include "tests/report_text.hpp"
#include "tests/run_program.hpp"
#include "tools/accuracy/attribution.hpp"
#include "tools/accuracy/explain.hpp"
#include "tools/accuracy/sweep.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using namespace invhyp::accuracy;
using invhyp::testkit::residuals_of_report;
using invhyp::testkit::run_program;
using invhyp::testkit::split;
using invhyp::testkit::slurp;

// 256-bit MPFR values for the hand computations.
class Real {
public:
    Real() { mpfr_init2(v_, model_bits); }
    explicit Real(long double x) : Real() { mpfr_set_ld(v_, x, MPFR_RNDN); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    ~Real() { mpfr_clear(v_); }
    mpfr_ptr get() { return v_; }
    long double ld() const { return mpfr_get_ld(v_, MPFR_RNDN); }

private:
    mpfr_t v_;
};

// x rounded to `bits` by MPFR alone (no exponent limit; the values here
// are far inside both formats' ranges), minus x: the rounding error.
long double rounding_error(mpfr_srcptr x, mpfr_prec_t bits)
{
    Real r;
    mpfr_t narrow;
    mpfr_init2(narrow, bits);
    mpfr_set(narrow, x, MPFR_RNDN);
    mpfr_sub(r.get(), narrow, x, MPFR_RNDN);
    mpfr_clear(narrow);
    return r.ld();
}

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(AttributionRounding, RoundsAsTheHardwareDoesWithSubnormalsAndOverflow)
{
    // Each value is an exact extended (or wider) number; the reference is
    // the hardware's own rounding of it: the conversion to double, or an
    // extended product that rounds.
    struct Case {
        const char* what;
        long double x;           // exact: the value to round, times `scale`
        long double scale;
        const rounding_format* f;
        long double expected;    // what the hardware gives
    };
    const volatile long double third = 1.0L / 3;  // volatile: rounded at run time, as the expected values
    const Case cases[] = {
        {"a third to double", third, 1, &double_rounding, static_cast<double>(third)},
        {"1.5 times the smallest double subnormal, a tie to even", 1.5L, 0x1p-1074L, &double_rounding,
         static_cast<double>(1.5L * 0x1p-1074L)},
        {"a quarter of it, below half the smallest", 0.25L, 0x1p-1074L, &double_rounding, 0.0},
        {"0.75 of it, above half", 0.75L, 0x1p-1074L, &double_rounding, 0x1p-1074},
        {"2^1024 to double overflows", 1, 0x1p1024L, &double_rounding, static_cast<double>(0x1p1024L)},
        {"1.5 times the smallest extended subnormal", 1.5L, 0x1p-16445L, &extended_rounding, 1.5L * 0x1p-16445L},
        {"a third times 2^-16440 to extended", third, 0x1p-16440L, &extended_rounding, third * 0x1p-16440L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Real x(c.x);
        mpfr_mul_2si(x.get(), x.get(), static_cast<long>(std::log2(c.scale)), MPFR_RNDN);  // exact: a power of two
        Real out;
        round_once(*c.f, out.get(), [&](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, x.get(), r); });
        EXPECT_TRUE(same_bits(out.ld(), c.expected)) << out.ld() << " against " << c.expected;
    }
    EXPECT_EQ(0x1p-1073, static_cast<double>(1.5L * 0x1p-1074L)) << "the tie case is the one meant";
    EXPECT_TRUE(std::isinf(static_cast<double>(0x1p1024L)));
}

TEST(Attribution, ASingleRoundingPointGetsTheWholeResidual)
{
    const model m = [](evaluator& e, mpfr_ptr residual) {
        mpfr_ptr third = e.value(1);
        mpfr_div_ui(third, third, 3, MPFR_RNDN);
        mpfr_ptr rounded = e.value();
        e.round("1/3:double", double_rounding, rounded, [third](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, third, r); });
        mpfr_sub(residual, rounded, third, MPFR_RNDN);
    };
    Real third(1);
    mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
    const long double expected = rounding_error(third.get(), 53);
    ASSERT_NE(expected, 0);

    const attribution a = attribute(m);
    ASSERT_EQ(a.steps, std::vector<std::string>{"1/3:double"});
    EXPECT_EQ(a.residual, expected);
    EXPECT_EQ(a.contributions.at(0), expected);
    EXPECT_EQ(a.interaction, 0);
    EXPECT_EQ(a.unrounded, 0);
    EXPECT_EQ(dominant_part(a, a.residual), std::optional<std::size_t>{0});
}

TEST(Attribution, TwoRoundingPointsOfOppositeSignAreBothFound)
{
    // A third rounds down in double, a fifth rounds up; the residual is the
    // sum of the two errors, which partly cancel.
    const model m = [](evaluator& e, mpfr_ptr residual) {
        mpfr_ptr third = e.value(1);
        mpfr_div_ui(third, third, 3, MPFR_RNDN);
        mpfr_ptr fifth = e.value(1);
        mpfr_div_ui(fifth, fifth, 5, MPFR_RNDN);
        mpfr_ptr a = e.value();
        e.round("third", double_rounding, a, [third](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, third, r); });
        mpfr_ptr b = e.value();
        e.round("fifth", double_rounding, b, [fifth](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, fifth, r); });
        mpfr_sub(a, a, third, MPFR_RNDN);
        mpfr_sub(b, b, fifth, MPFR_RNDN);
        mpfr_add(residual, a, b, MPFR_RNDN);
    };
    Real third(1);
    mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
    Real fifth(1);
    mpfr_div_ui(fifth.get(), fifth.get(), 5, MPFR_RNDN);
    const long double e3 = rounding_error(third.get(), 53);
    const long double e5 = rounding_error(fifth.get(), 53);
    ASSERT_LT(e3, 0);  // the case is what it says
    ASSERT_GT(e5, 0);

    const attribution a = attribute(m);
    ASSERT_EQ(a.steps, (std::vector<std::string>{"third", "fifth"}));
    EXPECT_EQ(a.contributions.at(0), e3);
    EXPECT_EQ(a.contributions.at(1), e5);
    EXPECT_NEAR(a.residual / (e3 + e5), 1, 1e-18);
    EXPECT_LE(std::fabs(a.interaction), 0x1p-200L);
    // The larger error explains the sum best.
    EXPECT_EQ(dominant_part(a, a.residual), std::optional<std::size_t>{std::fabs(e5) > std::fabs(e3) ? 1 : 0});
}

TEST(Attribution, TheInteractionIsWhatNoSingleRoundingExplains)
{
    // round(a) * round(b) - a * b: each rounding alone gives its error times
    // the other factor, and the product of the two errors is left over.
    const model m = [](evaluator& e, mpfr_ptr residual) {
        mpfr_ptr a = e.value(1);
        mpfr_div_ui(a, a, 3, MPFR_RNDN);
        mpfr_ptr b = e.value(1);
        mpfr_div_ui(b, b, 7, MPFR_RNDN);
        mpfr_ptr ra = e.value();
        e.round("a", extended_rounding, ra, [a](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, a, r); });
        mpfr_ptr rb = e.value();
        e.round("b", extended_rounding, rb, [b](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, b, r); });
        mpfr_mul(residual, ra, rb, MPFR_RNDN);
        mpfr_mul(a, a, b, MPFR_RNDN);
        mpfr_sub(residual, residual, a, MPFR_RNDN);
    };
    Real a(1);
    mpfr_div_ui(a.get(), a.get(), 3, MPFR_RNDN);
    Real b(1);
    mpfr_div_ui(b.get(), b.get(), 7, MPFR_RNDN);
    const long double ea = rounding_error(a.get(), 64);
    const long double eb = rounding_error(b.get(), 64);
    const attribution r = attribute(m);
    const long double product = ea * eb;
    ASSERT_NE(product, 0);
    EXPECT_NEAR(r.interaction / product, 1, 1e-15);
    EXPECT_NEAR(r.contributions.at(0) / (ea / 7), 1, 1e-15);
    EXPECT_NEAR(r.contributions.at(1) / (eb / 3), 1, 1e-15);
}

// A platform logarithm that is one extended ulp above the correctly
// rounded one, so that its own error is known.
long double log_one_ulp_high(long double x)
{
    Real v(x);
    mpfr_t r;
    mpfr_init2(r, 64);
    mpfr_log(r, v.get(), MPFR_RNDN);
    const long double rounded = mpfr_get_ld(r, MPFR_RNDN);
    mpfr_clear(r);
    return std::nextafter(rounded, INFINITY);
}

TEST(Attribution, APlatformStepGivesThePlatformsValueOrCarriesItsErrorToAnArgumentItCannotTake)
{
    const platform_function high_log{mpfr_log, log_one_ulp_high, &extended_rounding};
    // At 3 (a value of the argument format) the step is the platform's
    // value; at 1/3 (not one) it is log(1/3) plus the platform's error at
    // the extended value nearest 1/3: one ulp above the correctly rounded
    // result, so between half an ulp and one and a half above log(1/3).
    for (const bool representable : {true, false}) {
        SCOPED_TRACE(representable ? "at 3" : "at 1/3");
        const model m = [representable, &high_log](evaluator& e, mpfr_ptr out) {
            mpfr_ptr x = e.value(3);
            if (!representable) mpfr_ui_div(x, 1, x, MPFR_RNDN);
            e.platform("log", high_log, out, x);
        };
        const attribution a = attribute(m);
        Real exact(3);
        if (!representable) mpfr_ui_div(exact.get(), 1, exact.get(), MPFR_RNDN);
        mpfr_log(exact.get(), exact.get(), MPFR_RNDN);
        if (representable) {
            EXPECT_TRUE(same_bits(a.residual, log_one_ulp_high(3)));
            EXPECT_TRUE(a.residual_exact);
        } else {
            const long double ulp = 0x1p-63L;  // of |log(1/3)| = 1.0986..., in [1, 2)
            Real above(a.residual);
            mpfr_sub(above.get(), above.get(), exact.get(), MPFR_RNDN);
            EXPECT_GE(above.ld(), ulp / 2);
            EXPECT_LE(above.ld(), 1.5L * ulp);
            EXPECT_FALSE(a.residual_exact);  // log(1/3) plus a short error: no extended value
        }
        EXPECT_EQ(a.unrounded, exact.ld());
    }
}

TEST(Attribution, AModelThatChangesItsStepsIsRefused)
{
    int calls = 0;
    const model m = [&calls](evaluator& e, mpfr_ptr out) {
        e.round(calls++ == 0 ? "first" : "second", double_rounding, out,
                [](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set_ui(o, 1, r); });
    };
    EXPECT_THROW(attribute(m), std::logic_error);
}

// The sweep's points of one series, keyed by block and step.
std::map<std::pair<int, int>, long double> sweep_residuals(const sweep_result& s, int pair, const format* column)
{
    std::map<std::pair<int, int>, long double> out;
    for (const series& c : s.all)
        if (c.pair_index == pair && c.precision == column)
            for (const sweep_point& p : c.points) out[{static_cast<int>(p.block), p.step}] = p.residual;
    return out;
}

TEST(ExplainSweep, EveryProgramsResidualIsTheSweepsBitForBitAndTheModelReproducesIt)
{
    for (const invhyp::sweep::deliverable& d : invhyp::sweep::deliverables) {
        SCOPED_TRACE(d.name);
        const std::optional<explanation> e = explain_sweep(d.name);
        const std::optional<sweep_result> s = compute_sweep(d.name);
        ASSERT_TRUE(e && s);
        std::size_t expected_count = 0;
        for (const series& c : s->all) expected_count += c.points.size();
        EXPECT_EQ(e->residuals.size(), expected_count);
        int nonzero = 0;
        for (const explained_residual& r : e->residuals) {
            const auto points = sweep_residuals(*s, r.pair_index, r.column);
            const long double swept = points.at({static_cast<int>(r.block), r.step});
            EXPECT_TRUE(same_bits(r.residual, swept)) << r.residual << " against the sweep's " << swept;
            EXPECT_TRUE(same_bits(r.parts.residual, swept)) << "the model's full evaluation differs";
            EXPECT_EQ(r.parts.contributions.size(), r.parts.steps.size());
            // The unrounded chain is exact: zero to the model's own precision.
            EXPECT_LE(std::fabs(r.parts.unrounded), std::fabs(r.u) * 0x1p-200L);
            nonzero += r.residual != 0;
        }
        EXPECT_GT(nonzero, 0);
    }
}

TEST(ExplainSweep, TheStepsAreTheProfilesRoundingPoints)
{
    struct Case {
        const char* deliverable;
        int pair;
        const format* column;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"invhyp_dbl_c", 0, &double_format,
         {"sinh", "x*x", "x*x+1", "x*x+1:double", "sqrt", "|x|+r", "|x|+r:double", "log", "difference", "difference:double"}},
        {"invhyp_dbl_a", 1, &double_format,
         {"tanh", "1+x", "1-x", "n/m", "log", "result:double", "difference", "difference:double"}},
        {"invhyp_ext", 2, &extended_format, {"coshl", "x*x", "x*x-1", "sqrtl", "|x|+r", "logl", "difference"}},
        {"invhyp_plain", 1, &extended_format,
         {"expl(x)", "expl(-x)", "p-m", "p+m", "n/d", "1+x", "1-x", "n/m", "logl", "difference"}},
        {"invhyp_plain", 2, &extended_format,
         {"expl(-x)", "expl(x)", "m+p", "x*x", "x*x-1", "sqrtl", "|x|+r", "logl", "difference"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deliverable << " pair " << c.pair << " " << c.column->name);
        const std::optional<explanation> e = explain_sweep(c.deliverable);
        ASSERT_TRUE(e);
        bool found = false;
        for (const explained_residual& r : e->residuals)
            if (r.pair_index == c.pair && r.column == c.column) {
                EXPECT_EQ(r.parts.steps, c.steps);
                found = true;
            }
        EXPECT_TRUE(found);
    }
}

const explained_residual& find(const explanation& e, invhyp::sweep::block b, int step, int pair, const format* column)
{
    for (const explained_residual& r : e.residuals)
        if (r.block == b && r.step == step && r.pair_index == pair && r.column == column) return r;
    throw std::out_of_range("no such residual");
}

long double contribution_of(const explained_residual& r, const std::string& step)
{
    for (std::size_t k = 0; k < r.parts.steps.size(); ++k)
        if (r.parts.steps[k] == step) return r.parts.contributions[k];
    ADD_FAILURE() << "no step " << step;
    return 0;
}

TEST(ExplainByHand, DblCsSinePairAtAThousandthIsTheSumRoundedToDouble)
{
    // By hand with MPFR at 256 bits: x = sinh(u) exactly, s = x*x + 1 and
    // r = sqrt(s) exactly, t = |x| + r rounded to double (the one rounding),
    // log(t) - |u| with the sign of u.  That residual is the program's to
    // within 1%, and the explanation finds the same step and value.
    using invhyp::sweep::block;
    const std::optional<explanation> e = explain_sweep("invhyp_dbl_c");
    ASSERT_TRUE(e);
    for (const block b : {block::negative, block::positive}) {
        const explained_residual& r = find(*e, b, -30, 0, &double_format);
        SCOPED_TRACE(r.u);
        ASSERT_EQ(std::fabs(r.u), static_cast<long double>(0.001));  // the double nearest 10^-3

        Real x(std::fabs(r.u));
        mpfr_sinh(x.get(), x.get(), MPFR_RNDN);
        Real s;
        mpfr_sqr(s.get(), x.get(), MPFR_RNDN);
        mpfr_add_ui(s.get(), s.get(), 1, MPFR_RNDN);
        mpfr_sqrt(s.get(), s.get(), MPFR_RNDN);
        mpfr_add(s.get(), s.get(), x.get(), MPFR_RNDN);
        const double t = mpfr_get_d(s.get(), MPFR_RNDN);  // the rounding point
        Real by_hand(t);
        mpfr_log(by_hand.get(), by_hand.get(), MPFR_RNDN);
        Real u(std::fabs(r.u));
        mpfr_sub(by_hand.get(), by_hand.get(), u.get(), MPFR_RNDN);
        if (r.u < 0) mpfr_neg(by_hand.get(), by_hand.get(), MPFR_RNDN);
        const long double expected = by_hand.ld();

        EXPECT_NEAR(expected / r.residual, 1, 0.01) << "the rounding of t alone reproduces the printed residual";
        EXPECT_GT(std::fabs(r.residual), 100 * 0x1p-62L) << "many ulps of u";
        EXPECT_NEAR(contribution_of(r, "|x|+r:double") / expected, 1, 1e-15);
        const std::optional<std::size_t> top = dominant_part(r.parts, r.residual);
        ASSERT_TRUE(top && *top < r.parts.steps.size());
        EXPECT_EQ(r.parts.steps[*top], "|x|+r:double");
    }
}

TEST(ExplainByHand, WhereOneRoundingDominatesTheInteractionIsSmall)
{
    // By hand with MPFR at 256 bits, and MPFR's own inverse functions, not
    // the recipes:
    //   invhyp_dbl_a, cosine pair at u = 10^-3: the C library's cosh(u),
    //     then acosh exactly: acosh(cosh(u)) - u.  cosh rounds 1 + u*u/2 to
    //     double, and acosh magnifies that error a thousandfold.
    //   invhyp_dbl_c, tangent pair at u = 10^-2: q = (1+x)/(1-x) exactly
    //     for x = tanh(u), rounded to double, log(q)/2 - u.
    using invhyp::sweep::block;
    struct Case {
        const char* deliverable;
        int pair;
        int step;
        const char* rounding;
    };
    const Case cases[] = {{"invhyp_dbl_a", 2, -30, "cosh"}, {"invhyp_dbl_c", 1, -20, "n/m:double"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deliverable);
        const std::optional<explanation> e = explain_sweep(c.deliverable);
        ASSERT_TRUE(e);
        const explained_residual& r = find(*e, block::positive, c.step, c.pair, &double_format);
        Real by_hand;
        Real u(r.u);
        if (c.pair == 2) {
            Real f(std::cosh(static_cast<double>(r.u)));
            mpfr_acosh(by_hand.get(), f.get(), MPFR_RNDN);
        } else {
            Real x(r.u);
            mpfr_tanh(x.get(), x.get(), MPFR_RNDN);
            Real m;
            mpfr_ui_sub(m.get(), 1, x.get(), MPFR_RNDN);
            mpfr_add_ui(x.get(), x.get(), 1, MPFR_RNDN);
            mpfr_div(x.get(), x.get(), m.get(), MPFR_RNDN);
            Real q(mpfr_get_d(x.get(), MPFR_RNDN));  // the rounding point
            mpfr_log(by_hand.get(), q.get(), MPFR_RNDN);
            mpfr_div_2ui(by_hand.get(), by_hand.get(), 1, MPFR_RNDN);
        }
        mpfr_sub(by_hand.get(), by_hand.get(), u.get(), MPFR_RNDN);
        const long double expected = by_hand.ld();
        ASSERT_NE(expected, 0);
        EXPECT_NEAR(contribution_of(r, c.rounding) / expected, 1, 1e-12);
        const std::optional<std::size_t> top = dominant_part(r.parts, r.residual);
        ASSERT_TRUE(top && *top < r.parts.steps.size());
        EXPECT_EQ(r.parts.steps[*top], c.rounding);
        EXPECT_NEAR(contribution_of(r, c.rounding) / r.residual, 1, 0.1);
        EXPECT_LT(std::fabs(r.parts.interaction), 0.1 * std::fabs(r.residual));
    }
}


std::string bin(const char* name) { return std::string(INVHYP_BIN_DIR) + "/" + name; }

// How each layout prints a residual, per column.
const char* conversion(invhyp::sweep::layout l, bool extended)
{
    using invhyp::sweep::layout;
    switch (l) {
    case layout::double_only: return "%.15g";
    case layout::side_by_side_fixed: return extended ? "%.21Lg" : "%.15g";
    case layout::side_by_side_plain: return extended ? "%Lg" : "%g";
    case layout::extended_only: return "%Lg";
    }
    return "";
}

TEST(ExplainProgram, TheCsvExplainsEveryResidualTheProgramPrints)
{
    for (const invhyp::sweep::deliverable& d : invhyp::sweep::deliverables) {
        SCOPED_TRACE(d.name);
        const std::string csv_path = std::filesystem::temp_directory_path() / (std::string("explain-") + d.name + "-" + std::to_string(::getpid()) + ".csv");
        const auto tool = run_program(bin("invhyp_accuracy"), "", {"--sweep", d.name, "--explain", "--csv", csv_path});
        ASSERT_EQ(tool.exit_status, 0) << tool.err;
        EXPECT_NE(tool.out.find("dominant"), std::string::npos);
        const auto report = run_program(bin(d.name));
        ASSERT_EQ(report.exit_status, 0);

        // The printed residuals per pair ("sinh", ...) and column, in order.
        const auto printed = residuals_of_report(report.out, invhyp::sweep::has_double_column(d.layout),
                                                 invhyp::sweep::has_extended_column(d.layout));

        // The CSV's residuals, once per residual (its first line), and the
        // sum of its parts.
        const auto rows = split(slurp(csv_path), '\n');
        std::filesystem::remove(csv_path);
        ASSERT_EQ(rows.at(0), "u,pair,column,residual,step,contribution,share");
        std::map<std::pair<std::string, std::string>, std::vector<long double>> explained;
        std::string previous;
        long double sum = 0;
        long double size = 0;  // the sum of the parts' magnitudes
        long double residual = 0;
        bool single = false;      // a step alone within a tenth of the residual
        bool has_set = false;     // a set:... line
        bool interaction = false;
        const auto check_sum = [&] {
            // Each residual's parts, read back from %La (64 bits each), add
            // up to it; a residual that no step alone reproduces has its
            // smallest set, and only that one.
            if (!previous.empty()) {
                EXPECT_NEAR(sum, residual, size * 0x1p-58L) << previous;
                EXPECT_TRUE(interaction) << previous;
                EXPECT_EQ(has_set, residual != 0 && !single) << previous;
            }
        };
        for (std::size_t n = 1; n < rows.size(); ++n) {
            const auto f = split(rows[n], ',');
            ASSERT_GE(f.size(), 6u) << rows[n];
            ASSERT_LE(f.size(), 7u) << rows[n];
            const long double value = std::strtold(f[5].c_str(), nullptr);
            if (f[4].rfind("set:", 0) == 0) {
                // Two or more steps that together come within a tenth.
                EXPECT_NE(f[4].find('+'), std::string::npos) << rows[n];
                EXPECT_LE(std::fabs(value - residual), std::fabs(residual) / 10) << rows[n];
                has_set = true;
                continue;
            }
            // The share is the part over the residual, blank for 0.
            if (std::strtold(f[3].c_str(), nullptr) != 0) {
                ASSERT_EQ(f.size(), 7u) << rows[n];
                EXPECT_NEAR(std::strtold(f[6].c_str(), nullptr), value / std::strtold(f[3].c_str(), nullptr),
                            1e-5 * std::fabs(value / std::strtold(f[3].c_str(), nullptr)) + 1e-12)
                    << rows[n];
            }
            const std::string key = f[0] + "," + f[1] + "," + f[2];
            if (key != previous) {
                check_sum();
                previous = key;
                sum = 0;
                size = 0;
                residual = std::strtold(f[3].c_str(), nullptr);
                explained[{f[1], f[2]}].push_back(residual);
                single = has_set = interaction = false;
            }
            interaction = interaction || f[4] == "interaction";
            // An exact rounding contributes 0, not the model's 256-bit noise:
            // no part is nonzero yet below 2^-200 of u.
            const long double u = std::fabs(std::strtold(f[0].c_str(), nullptr));
            EXPECT_FALSE(value != 0 && std::fabs(value) < u * 0x1p-200L) << rows[n];
            if (f[4] != "interaction" && residual != 0 && std::fabs(value - residual) <= std::fabs(residual) / 10) single = true;
            sum += value;
            size += std::fabs(value);
        }
        check_sum();

        ASSERT_EQ(explained.size(), printed.size());
        for (const auto& [series, values] : explained) {
            SCOPED_TRACE(series.first + " " + series.second);
            const auto& p = printed.at(series);
            ASSERT_EQ(values.size(), p.size());
            const bool extended = series.second == "extended";
            for (std::size_t n = 0; n < values.size(); ++n) {
                char text[64];
                if (extended)
                    std::snprintf(text, sizeof text, conversion(d.layout, true), values[n]);
                else
                    std::snprintf(text, sizeof text, conversion(d.layout, false), static_cast<double>(values[n]));
                EXPECT_EQ(std::strtold(text, nullptr), std::strtold(p[n].c_str(), nullptr)) << "row " << n << ": printed " << p[n];
            }
        }
    }
}

TEST(ExplainProgram, ThePlotIsWellFormedSvgWithAPanelPerPairAndColumn)
{
    const std::pair<const char*, int> cases[] = {{"invhyp_wide", 2}, {"invhyp_dbl_c", 1}, {"invhyp_ext", 1}};
    for (const auto& [name, columns] : cases) {
        SCOPED_TRACE(name);
        const std::string svg = std::filesystem::temp_directory_path() / (std::string("explain-") + name + "-" + std::to_string(::getpid()) + ".svg");
        const auto run = run_program(bin("invhyp_accuracy"), "", {"--sweep", name, "--explain", "--svg", svg});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0) << "xmllint rejects " << svg;
        const std::string text = slurp(svg);
        std::filesystem::remove(svg);
        int found = 0;
        for (auto at = text.find("<g class=\"panel\""); at != std::string::npos; at = text.find("<g class=\"panel\"", at + 1))
            ++found;
        EXPECT_EQ(found, 3 * columns);
        // Every residual has its marker: 83 of the sine and the tangent
        // pair and 41 of the cosine pair per column.
        int markers = 0;
        for (auto at = text.find("<circle class=\"residual\""); at != std::string::npos;
             at = text.find("<circle class=\"residual\"", at + 1))
            ++markers;
        EXPECT_EQ(markers, columns * (83 + 83 + 41));
        // Drawn in greys alone, so that it reads without colour: every fill
        // and stroke black, white, none or a grey #rrggbb with r = g = b.
        for (const std::string attribute : {"fill=\"", "stroke=\""})
            for (auto at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
                const std::string value = text.substr(at + attribute.size(), text.find('"', at + attribute.size()) - at - attribute.size());
                const bool grey = value == "black" || value == "white" || value == "none" ||
                                  (value.size() == 7 && value[0] == '#' && value.substr(1, 2) == value.substr(3, 2) &&
                                   value.substr(1, 2) == value.substr(5, 2));
                EXPECT_TRUE(grey) << attribute << value << "\"";
                if (!grey) break;
            }
    }
}

TEST(ExplainProgram, ExplainWithoutSweepIsBadInput)
{
    const auto run = run_program(bin("invhyp_accuracy"), "", {"--explain"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "invhyp_accuracy: --explain needs --sweep\n");
    const auto unknown = run_program(bin("invhyp_accuracy"), "", {"--sweep", "invhyp_dbl_e", "--explain"});
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_NE(unknown.err.find("unknown report program 'invhyp_dbl_e'"), std::string::npos) << unknown.err;
}

}  // namespace
