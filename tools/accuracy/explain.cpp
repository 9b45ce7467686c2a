// The model of every report residual, step by step, and the explanation's
// table and CSV.
//
// Method.  Each residual f^-1(f(u)) - u is modelled from the recipes'
// method comments and the reports' rounding points: every arithmetic
// operation rounds to nearest at extended precision, and a value becomes a
// double only where it is stored in one or handed to a double parameter.
// Each such rounding, and each platform function, is one named step; the
// exact operations (|x|, a negation, a halving) are not steps.  The steps
// of one residual, in the order met:
//
//   forward value
//     double column        sinh | tanh | cosh        the C library's double
//     extended, C library  sinhl | tanhl | coshl
//     extended, _exp       sinhl_exp: expl(x), expl(-x), p-m       (* 0.5)
//                          tanhl_exp: expl(x), expl(-x), p-m, p+m, n/d
//                          coshl_exp: expl(-x), expl(x), m+p       (* 0.5)
//   inverse, of x = the forward value
//     arcsinh   x*x, x*x+1, [x*x+1:double], sqrt | sqrtl, |x|+r, [|x|+r:double],
//               log, (negated for x < 0), [result:double]
//     arccosh   x*x, x*x-1, [x*x-1:double], sqrt | sqrtl, |x|+r, [|x|+r:double],
//               log, [result:double]
//     arctanh   1+x, 1-x, n/m, [n/m:double], log, (* 0.5), [result:double]
//     arcsinhl, arccoshl, arctanhl: as above with every :double step
//               absent, sqrtl, and logl for log
//   the difference g - u of the inverse's result g and u
//     difference                                 at extended precision
//     [difference:double]                        the double column only
//
// The bracketed :double steps are the profile's: ieee rounds x*x +- 1,
// |x| + r and n/m to double and takes the double sqrt; saturating keeps
// them extended, takes sqrtl and rounds the double functions' result to
// double.  sqrt and sqrtl round correctly and are rounding steps; log and
// logl (the C library's logl, of the double argument widened in ieee, of
// the extended value in saturating), expl and the forward functions are
// platform steps, applied as attribution.hpp defines.  The test argument
// u is the sweep's, exact as a number: the residual explained is that of
// f^-1(f(u)) - u for that u.
//
// The sweep stays inside every domain (|tanh u| < 1, cosh u > 1), so the
// model has no domain branches; the zero block's chain is exact throughout
// and every part of it is zero.
#include "tools/accuracy/explain.hpp"

#include "sweep/deliverables.hpp"
#include "sweep/group_values.hpp"
#include "sweep/sweep.hpp"
#include "tools/accuracy/sweep.hpp"
#include "tools/accuracy/text.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace invhyp::accuracy {

namespace {

// The platform's functions, at a value of their argument format.  The
// double ones take and give doubles: narrowing the argument is exact, and
// widening the result is too.
long double c_sinh(long double x) { return std::sinh(static_cast<double>(x)); }
long double c_tanh(long double x) { return std::tanh(static_cast<double>(x)); }
long double c_cosh(long double x) { return std::cosh(static_cast<double>(x)); }
long double c_sinhl(long double x) { return std::sinh(x); }
long double c_tanhl(long double x) { return std::tanh(x); }
long double c_coshl(long double x) { return std::cosh(x); }
long double c_expl(long double x) { return std::exp(x); }
long double c_logl(long double x) { return std::log(x); }

const platform_function sinh_double{mpfr_sinh, c_sinh, &double_rounding};
const platform_function tanh_double{mpfr_tanh, c_tanh, &double_rounding};
const platform_function cosh_double{mpfr_cosh, c_cosh, &double_rounding};
const platform_function sinh_extended{mpfr_sinh, c_sinhl, &extended_rounding};
const platform_function tanh_extended{mpfr_tanh, c_tanhl, &extended_rounding};
const platform_function cosh_extended{mpfr_cosh, c_coshl, &extended_rounding};
const platform_function exp_extended{mpfr_exp, c_expl, &extended_rounding};
const platform_function log_extended{mpfr_log, c_logl, &extended_rounding};

const rounding_format& extended = extended_rounding;
const rounding_format& to_double = double_rounding;

mpfr_operation copy_of(mpfr_srcptr a)
{
    return [a](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_set(o, a, r); };
}

// How the inverse functions are evaluated: which steps round to double.
struct inverse_kind {
    bool extended_function;  // arcsinhl, ...: nothing to double, sqrtl, logl
    profile_kind profile;    // of the double functions
};

bool operands_to_double(const inverse_kind& k) { return !k.extended_function && k.profile == profile_kind::ieee; }
bool result_to_double(const inverse_kind& k) { return !k.extended_function && k.profile == profile_kind::saturating; }
const char* log_name(const inverse_kind& k) { return k.extended_function ? "logl" : "log"; }

// ln(|x| + sqrt(x*x +- 1)): arcsinh (plus) and arccosh (minus).
void log_of_root_sum(evaluator& e, const inverse_kind& k, bool plus, mpfr_srcptr x, mpfr_ptr y)
{
    mpfr_ptr a = e.value();
    mpfr_abs(a, x, MPFR_RNDN);
    mpfr_ptr s = e.value();
    e.round("x*x", extended, s, [x](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sqr(o, x, r); });
    if (plus) {
        e.round("x*x+1", extended, s, [s](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_add_ui(o, s, 1, r); });
        if (operands_to_double(k)) e.round("x*x+1:double", to_double, s, copy_of(s));
    } else {
        e.round("x*x-1", extended, s, [s](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sub_ui(o, s, 1, r); });
        if (operands_to_double(k)) e.round("x*x-1:double", to_double, s, copy_of(s));
    }
    mpfr_ptr root = e.value();
    const auto sqrt_of_s = [s](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sqrt(o, s, r); };
    if (operands_to_double(k))
        e.round("sqrt", to_double, root, sqrt_of_s);
    else
        e.round("sqrtl", extended, root, sqrt_of_s);
    mpfr_ptr t = e.value();
    e.round("|x|+r", extended, t, [a, root](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_add(o, a, root, r); });
    if (operands_to_double(k)) e.round("|x|+r:double", to_double, t, copy_of(t));
    e.platform(log_name(k), log_extended, y, t);
}

void inverse_sine(evaluator& e, const inverse_kind& k, mpfr_srcptr x, mpfr_ptr y)
{
    log_of_root_sum(e, k, true, x, y);
    if (mpfr_sgn(x) < 0) mpfr_neg(y, y, MPFR_RNDN);
    if (result_to_double(k)) e.round("result:double", to_double, y, copy_of(y));
}

void inverse_cosine(evaluator& e, const inverse_kind& k, mpfr_srcptr x, mpfr_ptr y)
{
    log_of_root_sum(e, k, false, x, y);
    if (result_to_double(k)) e.round("result:double", to_double, y, copy_of(y));
}

void inverse_tangent(evaluator& e, const inverse_kind& k, mpfr_srcptr x, mpfr_ptr y)
{
    mpfr_ptr n = e.value();
    e.round("1+x", extended, n, [x](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_add_ui(o, x, 1, r); });
    mpfr_ptr m = e.value();
    e.round("1-x", extended, m, [x](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_ui_sub(o, 1, x, r); });
    mpfr_ptr q = e.value();
    e.round("n/m", extended, q, [n, m](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_div(o, n, m, r); });
    if (operands_to_double(k)) e.round("n/m:double", to_double, q, copy_of(q));
    e.platform(log_name(k), log_extended, y, q);
    mpfr_div_2ui(y, y, 1, MPFR_RNDN);  // * 0.5, exact
    if (result_to_double(k)) e.round("result:double", to_double, y, copy_of(y));
}

// The library's forward functions from the exponential: p = expl(x) and
// m = expl(-x), each once.
void forward_from_exp(evaluator& e, int pair, mpfr_srcptr x, mpfr_ptr f)
{
    mpfr_ptr minus_x = e.value();
    mpfr_neg(minus_x, x, MPFR_RNDN);
    mpfr_ptr p = e.value();
    mpfr_ptr m = e.value();
    if (pair == 2) {  // coshl_exp takes expl(-x) first
        e.platform("expl(-x)", exp_extended, m, minus_x);
        e.platform("expl(x)", exp_extended, p, x);
        e.round("m+p", extended, f, [m, p](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_add(o, m, p, r); });
        mpfr_div_2ui(f, f, 1, MPFR_RNDN);  // * 0.5, exact
        return;
    }
    e.platform("expl(x)", exp_extended, p, x);
    e.platform("expl(-x)", exp_extended, m, minus_x);
    if (pair == 0) {
        e.round("p-m", extended, f, [p, m](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sub(o, p, m, r); });
        mpfr_div_2ui(f, f, 1, MPFR_RNDN);  // * 0.5, exact
        return;
    }
    mpfr_ptr n = e.value();
    e.round("p-m", extended, n, [p, m](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sub(o, p, m, r); });
    mpfr_ptr d = e.value();
    e.round("p+m", extended, d, [p, m](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_add(o, p, m, r); });
    e.round("n/d", extended, f, [n, d](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_div(o, n, d, r); });
}

constexpr const char* forward_names[2][sweep::max_pairs] = {{"sinh", "tanh", "cosh"}, {"sinhl", "tanhl", "coshl"}};
const platform_function* const forward_functions[2][sweep::max_pairs] = {
    {&sinh_double, &tanh_double, &cosh_double}, {&sinh_extended, &tanh_extended, &cosh_extended}};

}  // namespace

model residual_model(const sweep::deliverable& d, int pair, const format& column, long double u)
{
    const bool extended_column = &column == &extended_format;
    const inverse_kind kind{extended_column, d.profile};
    const bool from_exp = extended_column && d.forward == sweep::extended_forward::library_exp;
    return [kind, from_exp, extended_column, pair, u](evaluator& e, mpfr_ptr residual) {
        mpfr_ptr x = e.value(u);
        mpfr_ptr f = e.value();
        if (from_exp)
            forward_from_exp(e, pair, x, f);
        else
            e.platform(forward_names[extended_column][pair], *forward_functions[extended_column][pair], f, x);
        mpfr_ptr g = e.value();
        switch (pair) {
        case 0: inverse_sine(e, kind, f, g); break;
        case 1: inverse_tangent(e, kind, f, g); break;
        default: inverse_cosine(e, kind, f, g); break;
        }
        e.round("difference", extended, residual, [g, x](mpfr_ptr o, mpfr_rnd_t r) { return mpfr_sub(o, g, x, r); });
        if (!extended_column) e.round("difference:double", to_double, residual, copy_of(residual));
    };
}

std::optional<explanation> explain_sweep(std::string_view name)
{
    const sweep::deliverable* d = find_deliverable(name);
    if (d == nullptr) return std::nullopt;
    const auto compute = group_computation(*d);
    explanation out{d->name, profile_name(d->profile), {}};
    sweep::walk([&](sweep::block b, std::int16_t i) {
        const sweep::group_values g = compute(b, i);
        for (int k = 0; k < g.pair_count; ++k) {
            const sweep::pair_values& v = g.pairs[static_cast<std::size_t>(k)];
            for (const format* column : {&double_format, &extended_format}) {
                const bool is_double = column == &double_format;
                if (is_double ? !sweep::has_double_column(d->layout) : !sweep::has_extended_column(d->layout)) continue;
                const long double u = is_double ? g.u : g.ul;
                const long double printed = is_double ? v.residual : v.residual_l;
                explained_residual r{b, b == sweep::block::zero ? 0 : i, k, column, u, printed,
                                     attribute(residual_model(*d, k, *column, u))};
                const bool same = r.parts.residual_exact && r.parts.residual == printed &&
                                  std::signbit(r.parts.residual) == std::signbit(printed);
                if (!same)
                    throw std::logic_error("the model gives " + exact_text(*column, r.parts.residual) + " for the " +
                                           sweep::pair_names[k] + " pair's " + column->name + " residual at u = " +
                                           exact_text(*column, u) + ", the program " + exact_text(*column, printed));
                out.residuals.push_back(std::move(r));
            }
        }
    });
    return out;
}

std::optional<std::size_t> dominant_part(const attribution& a, long double residual)
{
    if (residual == 0) return std::nullopt;
    // The step that alone reproduces most of the residual: the nearest to
    // it, if within half the residual.
    std::optional<std::size_t> nearest;
    long double distance = std::fabs(residual) / 2;
    for (std::size_t k = 0; k < a.contributions.size(); ++k) {
        const long double d = std::fabs(residual - a.contributions[k]);
        if (d < distance) {
            distance = d;
            nearest = k;
        }
    }
    if (nearest) return nearest;
    // Else the largest part, the interaction included.
    std::size_t largest = a.steps.size();
    long double size = std::fabs(a.interaction);
    for (std::size_t k = 0; k < a.contributions.size(); ++k)
        if (std::fabs(a.contributions[k]) > size) {
            size = std::fabs(a.contributions[k]);
            largest = k;
        }
    return largest;
}

std::vector<std::size_t> reproducing_points(const attribution& a)
{
    if (a.residual == 0) return {};
    for (std::size_t k = 0; k < a.contributions.size(); ++k)
        if (reproduces(a.contributions[k], a.residual)) return {k};
    return a.joint;
}

std::string reproducing_set(const attribution& a)
{
    std::string out;
    for (const std::size_t k : reproducing_points(a)) out += (out.empty() ? "" : " + ") + a.steps[k];
    return out;
}

long double reproducing_value(const attribution& a)
{
    for (const long double c : a.contributions)
        if (reproduces(c, a.residual)) return c;
    return a.joint_residual;
}

std::string explain_table(const explanation& e)
{
    std::string out;
    append(out, "%s (%s profile): each residual f^-1(f(u)) - u and the rounding points that make it\n",
           e.deliverable.c_str(), e.profile.c_str());
    out += "contribution of a rounding point: the residual with that rounding alone applied, all else exact (an exact\n"
           "rounding contributes 0); share of a part: the part / the residual; dominant: the point whose contribution\n"
           "comes nearest the residual, if within half of it, else the largest part (a point or the interaction);\n"
           "interaction: the residual - the sum of every point's contribution; reproduced by: the point whose\n"
           "contribution is within a tenth of the residual, else the smallest set of points that applied together\n"
           "(all else exact) give a residual within a tenth of it; - for a zero residual\n\n";
    append(out, "%-9s %4s %14s  %-4s  %-8s  %14s %11s  %-18s %8s %12s  %8s  %s\n", "block", "i", "u", "pair", "column",
           "residual", "ulps of u", "dominant", "share", "interaction", "share", "reproduced by");
    for (const explained_residual& r : e.residuals) {
        append(out, "%-9s %4d %14.7Lg  %-4s  %-8s  %14.6Lg %11.4Lg  ", sweep::block_name(r.block), r.step, r.u,
               sweep::pair_names[r.pair_index], r.column->name, r.residual, in_ulps_of(*r.column, r.residual, r.u));
        const std::optional<std::size_t> top = dominant_part(r.parts, r.residual);
        if (!top) {
            append(out, "%-18s %8s %12s  %8s  %s\n", "-", "", "", "", "-");
            continue;
        }
        const bool is_interaction = *top == r.parts.steps.size();
        const long double c = is_interaction ? r.parts.interaction : r.parts.contributions[*top];
        const std::string name = is_interaction ? "interaction" : r.parts.steps[*top];
        append(out, "%-18s %7.1Lf%% %11.1Lf%%  %7.1Lf%%  %s\n", name.c_str(), 100 * c / r.residual,
               100 * r.parts.interaction / r.residual, 100 * reproducing_value(r.parts) / r.residual,
               reproducing_set(r.parts).c_str());
    }
    return out;
}

std::string explain_csv(const explanation& e)
{
    std::string out = "u,pair,column,residual,step,contribution,share\n";
    for (const explained_residual& r : e.residuals) {
        const std::string head = exact_text(*r.column, r.u) + "," + sweep::pair_names[r.pair_index] + "," +
                                 r.column->name + "," + exact_text(*r.column, r.residual) + ",";
        // Contributions are reals, not values of the column's format: %La
        // shows each to 64 bits.  The share is the part / the residual.
        const auto line = [&](const std::string& step, long double part) {
            out += head + step + "," + exact_text(extended_format, part) + ",";
            if (r.residual != 0) append(out, "%.6Lg", part / r.residual);
            out += "\n";
        };
        for (std::size_t k = 0; k < r.parts.steps.size(); ++k) line(r.parts.steps[k], r.parts.contributions[k]);
        line("interaction", r.parts.interaction);
        if (!r.parts.joint.empty()) {
            std::string name = "set:";
            for (std::size_t k = 0; k < r.parts.joint.size(); ++k) name += (k > 0 ? "+" : "") + r.parts.steps[r.parts.joint[k]];
            line(name, r.parts.joint_residual);
        }
    }
    return out;
}

}  // namespace invhyp::accuracy
