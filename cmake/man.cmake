# The manual pages, in ${PROJECT_BINARY_DIR}/man (readable there with
# `man -l`) and installed with the programs: invhyp_cr(3), from its
# template and the family's registry (cr/members.cmake); one page in
# section 1 per report program, from one template and the programs'
# registry (sweep/deliverables.cmake); invhyp_accuracy(1), made from the
# program's own --help when it is built.
string(TIMESTAMP INVHYP_MAN_DATE "%Y-%m-%d" UTC)
set(invhyp_man_dir ${PROJECT_BINARY_DIR}/man)

configure_file(docs/man/invhyp_cr.3.in ${invhyp_man_dir}/man3/invhyp_cr.3 @ONLY)
install(FILES ${invhyp_man_dir}/man3/invhyp_cr.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT library)

set(invhyp_layout_double_only "one double figure per line, printed with %22.15lg")
set(invhyp_layout_side_by_side_fixed
    "the double figure and the extended one side by side on one line, printed with %22.15lg and %28.21Lg")
set(invhyp_layout_side_by_side_plain "the double figure and the extended one side by side on one line, printed with %lg and %Lg")
set(invhyp_layout_extended_only "one extended figure per line, printed with %Lg")
set(invhyp_profile_ieee
    "x*x \\(+- 1, the sums and the quotient rounded to double, the double square root, the logarithm's extended result returned unrounded; exponents printed with two digits")
set(invhyp_profile_saturating
    "every intermediate kept extended and the result rounded once to double, math errors answered with the largest finite values; exponents printed with at least three digits")
set(invhyp_forward_none "The forward values are the C library's sinh, tanh and cosh, rounded to double.")
set(invhyp_forward_c_library
    "The double column's forward values are the C library's sinh, tanh and cosh, the extended column's its sinhl, tanhl and coshl.")
set(invhyp_forward_library_exp
    "The double column's forward values are the C library's sinh, tanh and cosh, the extended column's the recipe library's own sinhl_exp, tanhl_exp and coshl_exp.")
set(invhyp_clear_true
    "Before the report the terminal's screen is cleared (cursor home, erase display), through /dev/tty, never on standard output: a redirected report holds its 582 lines alone. Without a terminal, or with TERM unset or dumb, nothing is written for it.")
set(invhyp_clear_false "No screen is cleared.")

foreach(NAME IN LISTS INVHYP_DELIVERABLES)
  string(TOUPPER ${NAME} NAME_UPPER)
  set(LAYOUT_TEXT "${invhyp_layout_${INVHYP_DELIVERABLE_${NAME}_LAYOUT}}")
  set(PROFILE ${INVHYP_DELIVERABLE_${NAME}_PROFILE})
  set(PROFILE_TEXT "${invhyp_profile_${PROFILE}}")
  set(FORWARD_TEXT "${invhyp_forward_${INVHYP_DELIVERABLE_${NAME}_FORWARD}}")
  set(CLEAR_TEXT "${invhyp_clear_${INVHYP_DELIVERABLE_${NAME}_CLEAR}}")
  configure_file(docs/man/invhyp_report.1.in ${invhyp_man_dir}/man1/${NAME}.1 @ONLY)
  install(FILES ${invhyp_man_dir}/man1/${NAME}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endforeach()

if(TARGET invhyp_accuracy)
  set(page ${invhyp_man_dir}/man1/invhyp_accuracy.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:invhyp_accuracy> -DOUTPUT=${page} -DVERSION=${PROJECT_VERSION}
            -DDATE=${INVHYP_MAN_DATE} -P ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    DEPENDS invhyp_accuracy ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    COMMENT "Writing the manual page of invhyp_accuracy from its --help")
  add_custom_target(invhyp_accuracy_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endif()
