/* Prints a few values of the installed family, from C. */
#include <invhyp/cr.h>

#include <stdio.h>

int main(void)
{
    printf("asinh(0.5) = %a\n", invhyp_cr_asinh(0.5));
    printf("acosh(2) = %a\n", invhyp_cr_acosh(2.0));
    printf("atanh(0.5) = %a\n", invhyp_cr_atanh(0.5));
    printf("asinhf(0.5f) = %a\n", (double)invhyp_cr_asinhf(0.5f));
    printf("acoshl(2) = %La\n", invhyp_cr_acoshl(2.0L));
    return 0;
}
