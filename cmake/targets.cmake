# The few kinds of target that the project has. Each takes the .cpp files of its folder and sub-folders, and these:
#   USES      libraries that its headers expose
#   PRIVATE   libraries that only its .cpp files use
#   PACKAGES  pkg-config packages that only its .cpp files use
#   SOURCES   the files to build, for a folder that holds more than one target

# Parsing the standard library and GLM is most of the cost of a small file, so it is done once.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/common_headers.cpp CONTENT "")
add_library(common_headers OBJECT ${PROJECT_BINARY_DIR}/common_headers.cpp)
target_precompile_headers(common_headers PRIVATE
    <algorithm> <array> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <optional> <set> <span>
    <string> <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(pimlet_configure_target target)
    cmake_parse_arguments(ARG "" "" "USES;PRIVATE;PACKAGES;SOURCES" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS *.cpp)
    endif()
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE})
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM common_headers)
    endif()
    if(ARG_PACKAGES)
        pkg_check_modules(${target}_packages REQUIRED QUIET ${ARG_PACKAGES})
        target_include_directories(${target} SYSTEM PRIVATE ${${target}_packages_INCLUDE_DIRS})
        target_link_libraries(${target} PRIVATE ${${target}_packages_LINK_LIBRARIES})
    endif()
endfunction()

function(pimlet_library name)
    add_library(${name} STATIC)
    pimlet_configure_target(${name} ${ARGN})
endfunction()

function(pimlet_program name)
    add_executable(${name})
    pimlet_configure_target(${name} ${ARGN})
endfunction()

# Builds build/tests/test_NAME, and makes each of its cases a CTest test. The target `all_tests` builds them all.
add_custom_target(all_tests)
function(pimlet_test name)
    pimlet_program(test_${name} ${ARGN})
    add_dependencies(all_tests test_${name})
    target_link_libraries(test_${name} PRIVATE GTest::gmock GTest::gtest_main)
    target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    gtest_discover_tests(test_${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES LABELS ${name} TIMEOUT 900)
endfunction()

# Builds build/bench/NAME.
function(pimlet_benchmark name)
    pimlet_program(bench_${name} ${ARGN})
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark)
    target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(bench_${name} PROPERTIES OUTPUT_NAME ${name}
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Adds every folder directly under the given ones that has a CMakeLists.txt.
function(pimlet_add_folders)
    foreach(parent ${ARGN})
        file(GLOB lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
        foreach(list ${lists})
            cmake_path(GET list PARENT_PATH folder)
            cmake_path(GET folder FILENAME name)
            add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/objects/${parent}/${name})
        endforeach()
    endforeach()
endfunction()

include(GoogleTest)
