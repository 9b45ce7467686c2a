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

# The .pc files find the prefix from where they are installed, so that
# `cmake --install build --prefix P` gives working files for any P.
file(RELATIVE_PATH pc_to_prefix /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
foreach(profile ieee saturating)
  string(TOUPPER ${profile} PROFILE)
  configure_file(cmake/invhyp.pc.in ${PROJECT_BINARY_DIR}/invhyp-${profile}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/invhyp-${profile}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT library)
endforeach()
