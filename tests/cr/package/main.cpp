// Prints the same values from C++, through invhyp::cr.
#include <invhyp/cr.hpp>

#include <cstdio>

int main()
{
    std::printf("asinh(0.5) = %a\n", invhyp::cr::asinh(0.5));
    std::printf("acosh(2) = %a\n", invhyp::cr::acosh(2.0));
    std::printf("atanh(0.5) = %a\n", invhyp::cr::atanh(0.5));
    // The cast spells out the promotion to double that varargs give a float.
    std::printf("asinhf(0.5f) = %a\n", static_cast<double>(invhyp::cr::asinh(0.5f)));
    // The L suffix picks the overload returning long double, which %La needs.
    std::printf("acoshl(2) = %La\n", invhyp::cr::acosh(2.0L));
    return 0;
}
