# Writes the manual page of a program from its --help text:
#   cmake -DPROGRAM=... -DOUTPUT=... -DVERSION=... -DDATE=... -P help_to_man.cmake
# The first line of the help ("Usage: NAME ...") and the lines that follow
# it up to the first blank one make the synopsis, the next paragraph the
# description's opening, and the whole text the description, kept as the
# program prints it (roff's special characters escaped).
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER ${name} upper)
string(REPLACE "\\" "\\e" help "${help}")
# A line starting with a period or an apostrophe would be a request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
set(page ".\\\" The manual page of ${name}, made from its --help by cmake/help_to_man.cmake.\n")
string(APPEND page ".TH ${upper} 1 \"${DATE}\" \"invhyp ${VERSION}\" \"invhyp\"\n")
string(APPEND page ".SH NAME\n${name} \\- measure the library's accuracy in ulps against exact values\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${help}.fi\n")
string(APPEND page ".SH SEE ALSO\n.BR invhyp_cr (3)\n.PP\nThe full manual: docs/accuracy.md in the invhyp sources.\n")
file(WRITE ${OUTPUT} "${page}")
