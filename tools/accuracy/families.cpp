#include "tools/accuracy/families.hpp"

#include "cr/registry.hpp"
#include "invhyp/function_table.hpp"
#include "tools/accuracy/profile_tables.hpp"

#include <array>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

namespace invhyp::accuracy {

namespace {

// The exact value of each of the nine functions, in the table's order.
exact_function exact_of(functions::id f)
{
    switch (f) {
    case functions::id::arcsinh:
    case functions::id::arcsinhl: return mpfr_asinh;
    case functions::id::arccosh:
    case functions::id::arccoshl: return mpfr_acosh;
    case functions::id::arctanh:
    case functions::id::arctanhl: return mpfr_atanh;
    case functions::id::sinhl_exp: return mpfr_sinh;
    case functions::id::coshl_exp: return mpfr_cosh;
    case functions::id::tanhl_exp: return mpfr_tanh;
    }
    return nullptr;
}

fast::kind reference_of(functions::id f)
{
    switch (f) {
    case functions::id::arcsinh:
    case functions::id::arcsinhl: return fast::kind::asinh;
    case functions::id::arccosh:
    case functions::id::arccoshl: return fast::kind::acosh;
    case functions::id::arctanh:
    case functions::id::arctanhl: return fast::kind::atanh;
    case functions::id::sinhl_exp: return fast::kind::sinh;
    case functions::id::coshl_exp: return fast::kind::cosh;
    case functions::id::tanhl_exp: return fast::kind::tanh;
    }
    return fast::kind::none;
}

range as_range(functions::magnitudes m) { return {m.lo, m.hi}; }

// The ieee profile's double functions return a long double that is not
// rounded to double; this is what a caller storing the result in a double
// gets.
template <std::size_t K>
long double ieee_stored_as_double(long double x)
{
    return static_cast<double>(tables_of<profile_kind::ieee>().functions[K](x));
}

constexpr std::array<candidate_function, 3> stored_as_double = {
    ieee_stored_as_double<0>, ieee_stored_as_double<1>, ieee_stored_as_double<2>};
static_assert(static_cast<std::size_t>(functions::id::arctanh) == 2, "the double functions come first");

// The correctly rounded family's members whose C library counterpart is
// named c_name, as candidates (the float members have no family here: the
// tool measures no float function).
void add_cr_members(family& measured, std::string_view c_name)
{
    cr::for_each_member([&](const auto& m) {
        using T = typename std::decay_t<decltype(m)>::type;
        if constexpr (!std::is_same_v<T, float>) {
            if (std::string_view(m.c_library) != c_name) return;
            candidate row{m.name, "cr", nullptr, -1, origin::cr};
            if constexpr (std::is_same_v<T, double>)
                row.double_function = m.entry;
            else
                row.extended_function = m.entry;
            measured.candidates.push_back(row);
        }
    });
}

// The double sinh, cosh and tanh have no recipe (the library's forward
// functions are extended, sinhl_exp ...): families of their own, with the
// C library's function and the correctly rounded member of the same C
// name as candidates.
struct forward_double {
    const char* name;  // the family's, and the C name of both candidates
    exact_function exact;
    fast::kind reference;
    range domain;
    range defaults;
    candidate_function c_function;
};

// sinh(x) and cosh(x) round to a finite double up to this argument,
// ln(2 DBL_MAX) rounded down, and to infinity (to nearest) from the next
// one on: the default range reaches it.
constexpr long double sinh_finite_max = 0x1.633ce8fb9f87dp+9L;
// Past that, infinity is the correctly rounded result; the domain measured
// goes on to 2^10.
constexpr long double sinh_domain_max = 0x1p10L;
// tanh(x) rounds to 1 to nearest from 19.0625 on: the default range goes a
// little past it.
constexpr long double tanh_default_max = 20.0L;
// Below 2^-30, sinh(x) and tanh(x) differ from x by less than x^2/3
// relative, under a 700th of an ulp, and cosh(x) from 1 by less still:
// the default ranges start there.
constexpr long double forward_default_min = 0x1p-30L;

const std::array<forward_double, 3> forward_doubles{{
    {"sinh", mpfr_sinh, fast::kind::sinh, {DBL_TRUE_MIN, sinh_domain_max}, {forward_default_min, sinh_finite_max},
     [](long double x) -> long double { return std::sinh(static_cast<double>(x)); }},
    {"cosh", mpfr_cosh, fast::kind::cosh, {DBL_TRUE_MIN, sinh_domain_max}, {forward_default_min, sinh_finite_max},
     [](long double x) -> long double { return std::cosh(static_cast<double>(x)); }},
    {"tanh", mpfr_tanh, fast::kind::tanh, {DBL_TRUE_MIN, DBL_MAX}, {forward_default_min, tanh_default_max},
     [](long double x) -> long double { return std::tanh(static_cast<double>(x)); }},
}};

std::vector<family> make_families()
{
    const profile_tables& ieee = tables_of<profile_kind::ieee>();
    const profile_tables& saturating = tables_of<profile_kind::saturating>();
    std::vector<family> all;
    for (const functions::facts& f : functions::table) {
        const auto k = static_cast<std::size_t>(f.function);
        const bool double_format_ = f.format == functions::format::double_;
        family measured{f.name,        double_format_ ? &double_format : &extended_format,
                        exact_of(f.function), f.both_signs,
                        f.function == functions::id::arccosh || f.function == functions::id::arccoshl,
                        as_range(f.domain), as_range(f.defaults), {}};
        // The extended functions follow the same recipe in both profiles
        // and differ only outside the domain: measured once.
        if (double_format_) {
            measured.candidates.push_back({f.name, ieee.profile, ieee.functions[k], -1, origin::recipe});
            measured.candidates.push_back(
                {f.name, std::string(ieee.profile) + "/dbl", stored_as_double.at(k), 0, origin::recipe});
            measured.candidates.push_back({f.name, saturating.profile, saturating.functions[k], -1, origin::recipe});
        } else {
            measured.candidates.push_back({f.name, "library", ieee.functions[k], -1, origin::recipe});
        }
        measured.candidates.push_back({f.c_name, "C library", f.c_function, -1, origin::c_library});
        // The correctly rounded family's member of the same C name, from
        // its registry.
        add_cr_members(measured, f.c_name);
        measured.reference = reference_of(f.function);
        all.push_back(std::move(measured));
    }
    for (const forward_double& f : forward_doubles) {
        family measured{f.name, &double_format, f.exact, true, false, f.domain, f.defaults, {}};
        measured.candidates.push_back({f.name, "C library", f.c_function, -1, origin::c_library});
        add_cr_members(measured, f.name);
        measured.reference = f.reference;
        all.push_back(std::move(measured));
    }
    return all;
}

}  // namespace

std::span<const family> families()
{
    static const std::vector<family> all = make_families();
    return all;
}

const family* find_family(std::string_view name)
{
    for (const family& f : families())
        if (f.name == name) return &f;
    return nullptr;
}

const family* family_of_c_name(std::string_view name)
{
    for (const family& f : families())
        for (const candidate& c : f.candidates)
            if (c.from == origin::c_library && c.function == name) return &f;
    return nullptr;
}

}  // namespace invhyp::accuracy
