/* The float functions from a C11 program: the header compiles as C, the
 * functions link and return the correctly rounded values (from MPFR,
 * computed when this test was written, given here in hexadecimal), and the
 * special values and errno behave as in C's Annex F. */
#include <invhyp/cr.h>

#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expect_bits(const char* what, float got, float want)
{
    if (memcmp(&got, &want, sizeof got) != 0) {
        printf("FAIL %s: got %a, want %a\n", what, (double)got, (double)want);
        ++failures;
    }
}

int main(void)
{
    /* Correctly rounded to nearest (MPFR). */
    expect_bits("asinhf(0.5)", invhyp_cr_asinhf(0.5f), 0x1.ecc2cap-2f);
    expect_bits("acoshf(2)", invhyp_cr_acoshf(2.0f), 0x1.512428p+0f);
    expect_bits("atanhf(0.5)", invhyp_cr_atanhf(0.5f), 0x1.193ea8p-1f);
    /* The double function's result converted to float rounds twice and
     * gives 0x1.1e0694p+4 here. */
    expect_bits("asinhf(0x1.bacb4ap+24)", invhyp_cr_asinhf(0x1.bacb4ap+24f), 0x1.1e0696p+4f);
    /* Upward (MPFR): one ulp above the nearest, which rounded down; in the
     * caller's mode and by the function of that mode. */
    fesetround(FE_UPWARD);
    expect_bits("asinhf(0.5) upward", invhyp_cr_asinhf(0.5f), 0x1.ecc2ccp-2f);
    fesetround(FE_TONEAREST);
    expect_bits("asinhf_ru(0.5)", invhyp_cr_asinhf_ru(0.5f), 0x1.ecc2ccp-2f);
    expect_bits("asinhf_rd(0.5)", invhyp_cr_asinhf_rd(0.5f), 0x1.ecc2cap-2f);

    /* Annex F. */
    expect_bits("acoshf(1)", invhyp_cr_acoshf(1.0f), 0.0f);
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    if (!isnan(invhyp_cr_acoshf(0.5f)) || errno != EDOM || !fetestexcept(FE_INVALID)) {
        printf("FAIL acoshf(0.5): not NaN with EDOM and FE_INVALID\n");
        ++failures;
    }
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    if (invhyp_cr_atanhf(-1.0f) != -INFINITY || errno != ERANGE || !fetestexcept(FE_DIVBYZERO)) {
        printf("FAIL atanhf(-1): not -inf with ERANGE and FE_DIVBYZERO\n");
        ++failures;
    }
    if (failures == 0) printf("ok\n");
    return failures == 0 ? 0 : 1;
}
