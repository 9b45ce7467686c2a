// Prints the answers that tell the two profiles apart.
#include <invhyp/invhyp.hpp>

#include <cfloat>
#include <cstdio>

int main()
{
    std::printf("result width %zu\n", sizeof(invhyp::double_result));
    std::printf("arccosh(0.5) = %Lg\n", static_cast<long double>(invhyp::arccosh(0.5)));
    std::printf("arccoshl(0.5) = %Lg\n", invhyp::arccoshl(0.5L));
    std::printf("sinhl_exp(LDBL_MAX/2) = %Lg\n", invhyp::sinhl_exp(LDBL_MAX / 2));
    std::printf("arcsinh(1) = %.21Lg\n", static_cast<long double>(invhyp::arcsinh(1.0)));
}
