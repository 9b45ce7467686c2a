# MPFR (with GMP), for invhyp_accuracy and the tests: the target invhyp_mpfr
# when both are found.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  add_library(invhyp_mpfr INTERFACE)
  target_include_directories(invhyp_mpfr INTERFACE ${MPFR_INCLUDE_DIR})
  target_link_libraries(invhyp_mpfr INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
endif()
