# The seven deliverables, read from the registry (sweep/deliverables.hpp),
# which is the one place that names them:
#   INVHYP_DELIVERABLES                  the names, in registry order
#   INVHYP_DELIVERABLE_<name>_LAYOUT     double_only, side_by_side_fixed, ...
#   INVHYP_DELIVERABLE_<name>_PROFILE    ieee or saturating
#   INVHYP_DELIVERABLE_<name>_FORWARD    none, c_library or library_exp (the extended column's forward values)
#   INVHYP_DELIVERABLE_<name>_CLEAR      true or false (the screen clear)
# and ${PROJECT_BINARY_DIR}/deliverables.txt, a line "name layout profile"
# per deliverable, for the scripts.
set(invhyp_registry ${CMAKE_CURRENT_LIST_DIR}/deliverables.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${invhyp_registry})
file(STRINGS ${invhyp_registry} invhyp_entries REGEX "^ *deliverable\\{\"")
set(INVHYP_DELIVERABLES)
set(invhyp_deliverables_text "")
foreach(entry IN LISTS invhyp_entries)
  if(NOT entry MATCHES "deliverable\\{\"([a-z0-9_]+)\", *layout::([a-z_]+), *profile_kind::([a-z]+), *argument_form::[a-z_]+, *extended_forward::([a-z_]+), *(true|false)\\}")
    message(FATAL_ERROR "${invhyp_registry}: cannot read the entry '${entry}'")
  endif()
  list(APPEND INVHYP_DELIVERABLES ${CMAKE_MATCH_1})
  set(INVHYP_DELIVERABLE_${CMAKE_MATCH_1}_LAYOUT ${CMAKE_MATCH_2})
  set(INVHYP_DELIVERABLE_${CMAKE_MATCH_1}_PROFILE ${CMAKE_MATCH_3})
  set(INVHYP_DELIVERABLE_${CMAKE_MATCH_1}_FORWARD ${CMAKE_MATCH_4})
  set(INVHYP_DELIVERABLE_${CMAKE_MATCH_1}_CLEAR ${CMAKE_MATCH_5})
  string(APPEND invhyp_deliverables_text "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
endforeach()
if(NOT INVHYP_DELIVERABLES)
  message(FATAL_ERROR "${invhyp_registry}: no deliverables found")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/deliverables.txt "${invhyp_deliverables_text}")
