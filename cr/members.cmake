# The public headers of the correctly rounded family, generated from its
# registry (cr/registry.hpp), which is the one place that lists the
# members: <invhyp/cr.h> declares each member's C functions (the plain one
# and those ending in _rn, _ru, _rd and _rz), <invhyp/cr.hpp> its C++
# overloads.  Both land in ${PROJECT_BINARY_DIR}/generated/invhyp.
#   INVHYP_CR_MEMBERS   the members' names, in registry order
set(invhyp_cr_registry ${CMAKE_CURRENT_LIST_DIR}/registry.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${invhyp_cr_registry})
file(STRINGS ${invhyp_cr_registry} invhyp_cr_entries REGEX "^ *member<[a-z ]+>\\{\"")

# Each function's domain and special values, for the comments of the
# declarations.
set(invhyp_cr_about_asinh "every x; F(+-0) = +-0, F(+-inf) = +-inf")
set(invhyp_cr_about_acosh "x >= 1; F(1) = +0 in every rounding mode, F(+inf) = +inf; x < 1 (-0 and -inf included) is a domain error")
set(invhyp_cr_about_atanh "-1 <= x <= 1; F(+-0) = +-0; F(+-1) = +-inf is a pole error; |x| > 1 (+-inf included) is a domain error")
set(invhyp_cr_about_sinh "every x; F(+-0) = +-0, F(+-inf) = +-inf; an overflow beyond about 710.5 (double) or 11357.2 (long double) is a range error")
set(invhyp_cr_about_cosh "every x; F(+-0) = 1, F(+-inf) = +inf; an overflow beyond about 710.5 (double) or 11357.2 (long double) is a range error")
set(invhyp_cr_about_tanh "every x; F(+-0) = +-0, F(+-inf) = +-1")

set(INVHYP_CR_MEMBERS)
set(invhyp_cr_functions)
set(INVHYP_CR_DECLARATIONS "")
set(invhyp_cr_man_names)  # for the manual page invhyp_cr(3) (cmake/man.cmake)
set(INVHYP_CR_MAN_SYNOPSIS "")
foreach(entry IN LISTS invhyp_cr_entries)
  if(NOT entry MATCHES "member<([a-z ]+)>\\{\"([a-z0-9_]+)\", *function::([a-z0-9_]+), *domain::([a-z_]+),")
    message(FATAL_ERROR "${invhyp_cr_registry}: cannot read the entry '${entry}'")
  endif()
  set(type ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(function ${CMAKE_MATCH_3})
  list(APPEND INVHYP_CR_MEMBERS ${name})
  if(NOT function IN_LIST invhyp_cr_functions)
    list(APPEND invhyp_cr_functions ${function})
  endif()
  list(APPEND invhyp_cr_members_of_${function} "${name}:${type}")
  string(REPLACE "F" "${name}" about "${invhyp_cr_about_${function}}")
  string(APPEND INVHYP_CR_DECLARATIONS
    "/* ${name}(x), ${type}: ${about}. */\n"
    "INVHYP_CR_API ${type} invhyp_cr_${name}(${type} x);\n"
    "INVHYP_CR_API ${type} invhyp_cr_${name}_rn(${type} x);\n"
    "INVHYP_CR_API ${type} invhyp_cr_${name}_ru(${type} x);\n"
    "INVHYP_CR_API ${type} invhyp_cr_${name}_rd(${type} x);\n"
    "INVHYP_CR_API ${type} invhyp_cr_${name}_rz(${type} x);\n\n")
  list(APPEND invhyp_cr_man_names invhyp_cr_${name})
  foreach(suffix "" _rn _ru _rd _rz)
    string(APPEND INVHYP_CR_MAN_SYNOPSIS ".BI \"${type} invhyp_cr_${name}${suffix}(${type} \" x );\n")
  endforeach()
  string(APPEND INVHYP_CR_MAN_SYNOPSIS ".PP\n")
endforeach()
list(JOIN invhyp_cr_man_names ", " INVHYP_CR_MAN_NAMES)
if(NOT INVHYP_CR_MEMBERS)
  message(FATAL_ERROR "${invhyp_cr_registry}: no members found")
endif()

set(INVHYP_CR_OVERLOADS "")
foreach(function IN LISTS invhyp_cr_functions)
  string(APPEND INVHYP_CR_OVERLOADS "// ${function}\n")
  set(double_member "")
  foreach(member_and_type IN LISTS invhyp_cr_members_of_${function})
    string(REPLACE ":" ";" member_and_type "${member_and_type}")
    list(GET member_and_type 0 name)
    list(GET member_and_type 1 type)
    if(type STREQUAL "double")
      set(double_member ${name})
    endif()
    set(call "::invhyp_cr_${name}")
    string(APPEND INVHYP_CR_OVERLOADS
      "inline ${type} ${function}(${type} x) noexcept { return ${call}(x); }\n"
      "inline ${type} ${function}(${type} x, rounding r) noexcept\n{\n"
      "    return r == rounding::to_nearest ? ${call}_rn(x) : r == rounding::upward ? ${call}_ru(x)\n"
      "         : r == rounding::downward   ? ${call}_rd(x) : ${call}_rz(x);\n}\n")
    if(NOT name STREQUAL function)
      string(APPEND INVHYP_CR_OVERLOADS "inline ${type} ${name}(${type} x) noexcept { return ${call}(x); }\n")
    endif()
  endforeach()
  if(double_member)
    string(APPEND INVHYP_CR_OVERLOADS
      "// An integer argument is taken as a double.\n"
      "template <class I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>\n"
      "inline double ${function}(I x) noexcept { return ::invhyp_cr_${double_member}(static_cast<double>(x)); }\n"
      "template <class I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>\n"
      "inline double ${function}(I x, rounding r) noexcept { return ${function}(static_cast<double>(x), r); }\n")
  endif()
  string(APPEND INVHYP_CR_OVERLOADS "\n")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/include/invhyp/cr.h.in ${PROJECT_BINARY_DIR}/generated/invhyp/cr.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/include/invhyp/cr.hpp.in ${PROJECT_BINARY_DIR}/generated/invhyp/cr.hpp @ONLY)
