include(CMakeFindDependencyMacro)
find_dependency(glm)
find_dependency(fmt)
include(${CMAKE_CURRENT_LIST_DIR}/lotoTargets.cmake)
