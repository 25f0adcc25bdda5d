# Warnings and sanitizers for the project's own targets. They are directory options, so they reach every
# library, program, test and benchmark defined below the top-level folder and none of the libraries'
# consumers, installed or as a subproject.
add_compile_options(-Wall -Wextra)
if(LOTO_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12's optimiser reports false -Wrestrict overlaps inside std::string concatenation.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(LOTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LOTO_FUZZ)
  # Coverage for libFuzzer across every library, not only the fuzz targets themselves.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
