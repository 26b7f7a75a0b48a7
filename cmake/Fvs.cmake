# fvs_library(<target> [DIR <dir>] [DEPS <targets...>] [QT])
# Builds a static library from every .cpp in DIR (default: the current
# folder, not recursive), so adding a unit needs no CMake edit.
function(fvs_library target)
  cmake_parse_arguments(A "QT" "DIR" "DEPS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    # Empty folders still give a linkable target.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "namespace { [[maybe_unused]] int fvs_empty_unit; }\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} Threads::Threads)
  if(A_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# fvs_test(<target> [DIR <dir>] [DEPS <targets...>] [LABELS <labels>])
# One GoogleTest executable per test folder; each test case is a CTest test.
function(fvs_test target)
  cmake_parse_arguments(A "" "DIR" "DEPS;LABELS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${A_DEPS} fvs_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${target}_TESTS)
  # gtest_discover_tests flattens list values given in PROPERTIES (the two
  # environment entries split and everything after them was lost), so the
  # properties are set on the discovered tests by a file CTest includes
  # after the discovery's own.
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${props}
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES\n"
    "    ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;FVS_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp\"\n"
    "    TIMEOUT 120 LABELS \"${A_LABELS}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# fvs_test_known_keys(<target>): the tests of <target> once more, named
# KnownKeys.<test>, with the simulated drives knowing only the bus keys the
# tables mark as given (FVS_SIM_KNOWN_KEYS=1), as a real drive would.
function(fvs_test_known_keys target)
  if(NOT TARGET ${target})
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "KnownKeys."
    TEST_LIST ${target}_KNOWN_KEYS_TESTS)
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${target}_known_keys_properties.cmake)
  file(WRITE ${props}
    "foreach(test IN LISTS ${target}_KNOWN_KEYS_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES\n"
    "    ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;FVS_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp;FVS_SIM_KNOWN_KEYS=1\"\n"
    "    TIMEOUT 120 LABELS \"known_keys\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()
