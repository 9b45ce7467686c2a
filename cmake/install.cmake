# Installation: header, libraries, programs, a CMake package and pkg-config
# files.
include(CMakePackageConfigHelpers)
