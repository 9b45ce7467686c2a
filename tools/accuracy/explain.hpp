// invhyp_accuracy --sweep NAME --explain: every residual a report program
// prints, attributed to the rounding points on its way (attribution.hpp):
// the forward value's rounding, each rounding point of the inverse
// function's recipe in the program's profile, and the rounding of the
// difference.  The test arguments and the residuals explained are the
// sweep's own (sweep/compute.hpp, as the program computes them); the
// model that attributes them is explain.cpp's, written from the recipes'
// method comments.
#pragma once

#include "sweep/deliverables.hpp"
#include "sweep/sweep.hpp"
#include "tools/accuracy/attribution.hpp"
#include "tools/accuracy/ulp.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace invhyp::accuracy {

struct explained_residual {
    sweep::block block;
    int step;                // i of u = +-10^(i/10); 0 in the zero block
    int pair_index;          // 0 sine, 1 tangent, 2 cosine
    const format* column;    // &double_format or &extended_format
    long double u;           // the column's test argument
    long double residual;    // as the program computes it
    attribution parts;       // parts.residual == residual, bit for bit
};

struct explanation {
    std::string deliverable;
    std::string profile;
    std::vector<explained_residual> residuals;  // report order: per u, per pair, per column
};

// The explanation of every residual of that deliverable's sweep, or
// nothing for an unknown name.  Throws std::logic_error if the model does
// not reproduce a residual the program computes.
std::optional<explanation> explain_sweep(std::string_view deliverable);

// The model of one residual: the deliverable's chain for that pair and
// column at the test argument u.  explain_sweep attributes these.
model residual_model(const sweep::deliverable& d, int pair_index, const format& column, long double u);

// The part that makes the residual: the step whose contribution alone is
// nearest the residual, if within half the residual of it; else the
// largest part, a step or the interaction (as the index steps.size());
// nullopt for a zero residual.
std::optional<std::size_t> dominant_part(const attribution& a, long double residual);

// The single step within a tenth of the residual, else the smallest set
// ("a + b"); empty for a zero residual.  Its steps' indices, and the
// residual it gives.
std::string reproducing_set(const attribution& a);
std::vector<std::size_t> reproducing_points(const attribution& a);
long double reproducing_value(const attribution& a);

std::string explain_table(const explanation& e);
// One line per residual and step, one with step "interaction" and, where
// no step alone reproduces the residual, one with step "set:a+b" for the
// smallest set that does: u,pair,column,residual,step,contribution,share,
// values in %a / %La, share the part / the residual.
std::string explain_csv(const explanation& e);
// Per pair and column, |residual| in ulps of u across the sweep, each
// marker shaded by whether one rounding point or a set reproduces it, and
// each residual's parts as a square per rounding point, the reproducing
// ones shaded (explain_svg.cpp).
std::string explain_svg(const explanation& e);

}  // namespace invhyp::accuracy
