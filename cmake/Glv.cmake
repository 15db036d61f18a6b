# A compiler cache speeds up rebuilds across work trees when it is installed.
find_program(GLV_CCACHE ccache)
if(GLV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER "${GLV_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${GLV_CCACHE}")
endif()

# Shared compile settings and the helpers that make one library per source folder.

add_library(glv_options INTERFACE)
target_compile_options(glv_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  -ffp-contract=off -fno-fast-math)
target_include_directories(glv_options INTERFACE "${CMAKE_SOURCE_DIR}/src")
# GCC 12's optimiser reports a false overlap inside std::string's operator+ at -O2 and above
# (its own bits/char_traits.h); the warning says nothing about this code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(glv_options INTERFACE -Wno-restrict)
endif()
if(GLV_SANITIZE)
  target_compile_options(glv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(glv_options INTERFACE -fsanitize=address,undefined)
endif()

# glv_library(name FOLDERS dir... [EXCLUDE dir...] DEPS target...)
# Collects every .cpp under the folders (less the excluded subfolders) into a static
# library; a folder with no sources yet gives an interface library so dependants link
# either way.
function(glv_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC glv_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE glv_options ${ARG_DEPS})
  endif()
endfunction()

# glv_test(name FOLDER tests/dir DEPS target...)
# One GoogleTest executable per test folder, registered with CTest.
function(glv_test name)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} glv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GLV_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
    GLV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
