# Installs the libraries as the CMake package `loto`: `find_package(loto)` then link `loto::platform`
# (which brings the platform's layer libraries, `loto::platform_core` and the facilities), `loto::app`,
# `loto::player` or `loto::author`, the names the build tree's aliases give them.
include(CMakePackageConfigHelpers)

set(LOTO_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/loto)
set(LOTO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/loto)

# The headers below `folder` of the sources, installed below include/loto/`destination`.
function(loto_install_headers folder destination)
  install(DIRECTORY ${folder}/ DESTINATION ${LOTO_INCLUDE_DIR}/${destination} FILES_MATCHING PATTERN "*.h")
endfunction()

# Installs `target` as loto::`name`; its consumers include its headers from include/loto/`include`.
function(loto_export_library target name include)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${LOTO_INCLUDE_DIR}/${include}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  install(TARGETS ${target} EXPORT loto-targets)
endfunction()

function(loto_install_package)
  install(EXPORT loto-targets NAMESPACE loto:: FILE lotoTargets.cmake DESTINATION ${LOTO_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/lotoConfigVersion.cmake COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/lotoConfig.cmake ${PROJECT_BINARY_DIR}/lotoConfigVersion.cmake
    DESTINATION ${LOTO_PACKAGE_DIR})
endfunction()
