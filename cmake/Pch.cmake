# FVS_PCH: the standard library headers, and for the test programs
# GoogleTest's too, compiled once and given to every compile of the tree.
# They are most of what each unit reads, and the sanitizer trees are built
# whole from cold (scripts/tsan.sh), where that reading is a third of the
# time. Only those trees take it: the units' own includes stay checked by
# the ordinary build, which compiles each unit with nothing added.
set(fvs_pch_std <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef>
    <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream> <functional>
    <iterator> <limits> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string>
    <thread> <tuple> <utility> <vector>)
set(fvs_pch_stub ${CMAKE_BINARY_DIR}/fvs_pch_stub.cpp)
file(WRITE ${fvs_pch_stub} "namespace { [[maybe_unused]] int fvs_pch_unit; }\n")
add_library(fvs_pch_std STATIC ${fvs_pch_stub})
# A header is taken only by compiles with its own code model: Qt makes its
# users' code position-independent (-fPIC), so every compile here is.
target_compile_options(fvs_pch_std PRIVATE -fPIC)
target_precompile_headers(fvs_pch_std PRIVATE ${fvs_pch_std})
if(FVS_BUILD_TESTS)
  # (The test folder's GTest targets are not seen from here.)
  find_package(GTest REQUIRED)
  add_library(fvs_pch_test STATIC ${fvs_pch_stub})
  target_link_libraries(fvs_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(fvs_pch_test PRIVATE -fPIC)
  target_precompile_headers(fvs_pch_test PRIVATE ${fvs_pch_std} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# Every library and program of the tree takes one of the two: the test
# programs (test_*) the one with GoogleTest, everything else the standard
# library's. Walked from the build's own targets, so a new folder joins
# without an edit here.
function(fvs_pch_walk dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "^fvs_pch_")
      continue()
    endif()
    # A header the compiler cannot take (other flags) is a warning, not a
    # silently slow compile.
    target_compile_options(${t} PRIVATE -Winvalid-pch -fPIC)
    if(t MATCHES "^test_")
      target_precompile_headers(${t} REUSE_FROM fvs_pch_test)
    else()
      target_precompile_headers(${t} REUSE_FROM fvs_pch_std)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    fvs_pch_walk(${d})
  endforeach()
endfunction()
fvs_pch_walk(${PROJECT_SOURCE_DIR})
