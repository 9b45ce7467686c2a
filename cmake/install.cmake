# Installation: the headers, both library profiles with the platform layer
# they use (component "library"), the programs ("programs"), a CMake package
# (find_package(invhyp)) and one pkg-config file per profile.  Nothing of
# the programs' console layer is installed.
include(CMakePackageConfigHelpers)

install(FILES invhyp/invhyp.hpp invhyp/profile_traits.hpp ${PROJECT_BINARY_DIR}/generated/invhyp/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/invhyp
        COMPONENT library)
install(TARGETS invhyp_platform invhyp_ieee invhyp_saturating EXPORT invhypTargets COMPONENT library
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${INVHYP_DELIVERABLES} COMPONENT programs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(invhyp_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/invhyp)
install(EXPORT invhypTargets NAMESPACE invhyp:: DESTINATION ${invhyp_cmake_dir} COMPONENT library)
configure_package_config_file(cmake/invhypConfig.cmake.in ${PROJECT_BINARY_DIR}/invhypConfig.cmake
                              INSTALL_DESTINATION ${invhyp_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/invhypConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/invhypConfig.cmake ${PROJECT_BINARY_DIR}/invhypConfigVersion.cmake
        DESTINATION ${invhyp_cmake_dir} COMPONENT library)

# pkg-config: invhyp-ieee, invhyp-saturating and invhyp-cr.  Each file is
# filled in at configure time but for its prefix, which is written when it
# is installed, so that `cmake --install build --prefix P` gives plain paths
# (-IP/include) for any P.
function(invhyp_install_pkgconfig name template)
  configure_file(${template} ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in @ONLY)
  install(CODE "
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${name}.pc\")
    file(READ \"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in\" text)
    string(REPLACE \"%PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" text \"\${text}\")
    message(STATUS \"Installing: \${pc}\")
    file(WRITE \"\${pc}\" \"\${text}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")"
    COMPONENT library)
endfunction()
foreach(profile ieee saturating)
  string(TOUPPER ${profile} PROFILE)
  invhyp_install_pkgconfig(invhyp-${profile} cmake/invhyp.pc.in)
endforeach()
invhyp_install_pkgconfig(invhyp-cr cmake/invhyp-cr.pc.in)

# Installed programs find the installed shared libraries (a shared build)
# relative to where they are, with no environment variable.
file(RELATIVE_PATH invhyp_bin_to_lib /root/${CMAKE_INSTALL_BINDIR} /root/${CMAKE_INSTALL_LIBDIR})
set(invhyp_installed_programs ${INVHYP_DELIVERABLES})
if(TARGET invhyp_accuracy)
  list(APPEND invhyp_installed_programs invhyp_accuracy)
endif()
set_target_properties(${invhyp_installed_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${invhyp_bin_to_lib}")
