# Shared build rules. Every layer is one library made of all the .cpp files below its folder,
# so adding a class never means editing a build file.

set(CATSEEK_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
# GCC 12's optimiser warns -Wrestrict inside libstdc++'s string concatenation ("text" + str)
# where no overlap can happen (GCC bug 105329); the warning is off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND CATSEEK_WARNINGS -Wno-restrict)
endif()
set(CATSEEK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)

# Applies the project's warnings and, when asked, the sanitizers to a target.
function(catseek_target_options target)
  target_compile_options(${target} PRIVATE ${CATSEEK_WARNINGS})
  if(CATSEEK_SANITIZE)
    target_compile_options(${target} PRIVATE ${CATSEEK_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${CATSEEK_SANITIZE_FLAGS})
  endif()
endfunction()

# catseek_layer(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(catseek_layer name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    catseek_target_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# catseek_test_suite(NAME DIR [DEPS ...]): one GoogleTest program of every .cpp under DIR.
function(catseek_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE catseek_testsupport ${ARG_DEPS} GTest::gtest GTest::gtest_main
                        GTest::gmock)
  catseek_target_options(${name})
  target_compile_definitions(${name} PRIVATE
    CATSEEK_CONTENT_DIR="${CATSEEK_CONTENT_OUT}"
    CATSEEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CATSEEK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# Where the game finds its content at run time in a build tree: beside the executable.
set(CATSEEK_CONTENT_OUT ${PROJECT_BINARY_DIR}/content)
