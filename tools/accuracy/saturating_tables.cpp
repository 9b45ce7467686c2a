// The saturating profile's functions and the report programs built on it.
#include "report/compute.hpp"
#include "tools/accuracy/library_functions.hpp"

namespace invhyp::accuracy {

namespace {

// In each row the two flags match the function beside them: true, false with double_only_values,
// false, true with extended_only_values, both true with side_by_side_values.
constexpr sweep_source sweeps[] = {
    {"invhyp_dbl_a", true, false, report::double_only_values<report::invhyp_dbl_a>},
    {"invhyp_dbl_b", true, false, report::double_only_values<report::invhyp_dbl_b>},
    {"invhyp_plain", true, true, report::side_by_side_values<report::invhyp_plain>},
    {"invhyp_ext", false, true, report::extended_only_values<report::invhyp_ext>},
};

}  // namespace

const profile_tables& saturating_tables()
{
    // A build for another profile stops here instead of labelling its functions "saturating".
    static_assert(invhyp::profile == profile_kind::saturating);
    // Static, since the caller gets a reference that must outlive the call.
    static constexpr profile_tables tables{"saturating", this_profile_functions, sweeps};
    return tables;
}

}  // namespace invhyp::accuracy
