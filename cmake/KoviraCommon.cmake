# Settings shared by every target of the project.

set(KOVIRA_DATA_DIR ${PROJECT_SOURCE_DIR}/data/Kuvo)
set(KOVIRA_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KOVIRA_RUNTIME_DIR})

add_library(kovira_options INTERFACE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${CMAKE_BINARY_DIR}/generated/kovira/version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.rc.in ${CMAKE_BINARY_DIR}/generated/kovira/version.h.rc @ONLY)
# A brace initializer that names the leading members zeroes the rest (Win32's {sizeof(x)}).
# Our code builds without warnings; KOVIRA_WARNINGS_AS_ERRORS keeps it so (third-party code,
# which does not link kovira_options, is not held to it). Off unless asked for: another
# compiler or build type may warn where ours does not, and a packager's or an IDE's plain
# build must not stop for it; the test run (scripts/test.sh) asks for it.
option(KOVIRA_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's own code as errors" OFF)
target_compile_options(kovira_options INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                                                $<$<BOOL:${KOVIRA_WARNINGS_AS_ERRORS}>:-Werror>)
# With the standard headers precompiled (kovira_test_headers), GCC 12 no longer takes the
# string copies it inlines from them for system code and reports its libstdc++'s known
# false positives (bounds and overflow of std::basic_string's own memcpy) in the tests.
target_compile_options(kovira_options INTERFACE
  "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:KOVIRA_PRECOMPILED_TESTS>>>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-restrict>")
target_include_directories(kovira_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)

if(KOVIRA_WINDOWS)
  target_compile_definitions(kovira_options INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
  target_link_options(kovira_options INTERFACE -static-libgcc -static-libstdc++ -static)
else()
  if(KOVIRA_SANITIZE)
    # The code under test is instrumented; a test program's own files (GoogleTest's
    # expanded test bodies, KOVIRA_PRECOMPILED_TESTS) are not: instrumenting them doubled
    # their compile time, and what they check is the libraries' behaviour. They link the
    # sanitizers' run-time all the same.
    target_compile_options(kovira_options INTERFACE -fno-omit-frame-pointer
      "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:KOVIRA_PRECOMPILED_TESTS>>>:-fsanitize=address,undefined;-fno-sanitize-recover=all>")
    target_link_options(kovira_options INTERFACE -fsanitize=address,undefined)
  elseif(KOVIRA_THREAD_SANITIZE)
    # Every file instrumented, the tests' own too: a race shows only where both of its
    # accesses are seen, and the tests' threads make half of them.
    target_compile_options(kovira_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(kovira_options INTERFACE -fsanitize=thread)
  endif()
endif()

# kovira_library(name SOURCES...): a portable static library of the project.
function(kovira_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC kovira_options)
endfunction()

# kovira_test_headers(program GTEST-TARGETS...): the test program compiles with one
# precompiled header of GoogleTest and the standard headers the tests use most, made
# once per tree (kovira_test_pch): parsing GoogleTest was a third of a test file's
# compile time. A file compiled with other definitions parses the headers as before.
function(kovira_test_headers program)
  if(NOT TARGET kovira_test_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/generated/kovira_test_pch.cpp "// the precompiled test headers' own unit\n")
    add_library(kovira_test_pch STATIC ${CMAKE_BINARY_DIR}/generated/kovira_test_pch.cpp)
    target_link_libraries(kovira_test_pch PRIVATE ${ARGN} kovira_options)
    get_target_property(definitions ${program} COMPILE_DEFINITIONS)
    if(definitions)
      target_compile_definitions(kovira_test_pch PRIVATE ${definitions})
    endif()
    target_precompile_headers(kovira_test_pch PRIVATE <gtest/gtest.h> <string> <vector> <map> <algorithm> <fstream>)
    kovira_test_optimisation(kovira_test_pch)
  endif()
  target_precompile_headers(${program} REUSE_FROM kovira_test_pch)
  set_target_properties(kovira_test_pch ${program} PROPERTIES KOVIRA_PRECOMPILED_TESTS ON)
  kovira_test_optimisation(${program})
endfunction()

# A test program ends with this code when a test of it skipped itself and none failed
# (tests/testing/test_main.cpp): ctest shows the program's test, or the case's, as
# skipped then (SKIP_RETURN_CODE), not as passed.
set(KOVIRA_TEST_SKIPPED_EXIT_CODE 77)

# kovira_test_main(program GTEST-TARGETS...): the test program's main, that of
# tests/testing/test_main.cpp (made once per tree), and the folder of the tests' shared
# helpers (tests/testing).
function(kovira_test_main program)
  if(NOT TARGET kovira_test_main)
    add_library(kovira_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/testing/test_main.cpp)
    target_link_libraries(kovira_test_main PRIVATE ${ARGN} kovira_options)
    target_compile_definitions(kovira_test_main PRIVATE KOVIRA_TEST_SKIPPED_EXIT_CODE=${KOVIRA_TEST_SKIPPED_EXIT_CODE})
  endif()
  target_link_libraries(${program} PRIVATE kovira_test_main)
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# kovira_test_optimisation(target): in the optimised trees a test program's own files
# compile with -O1 (the precompiled header with them, as GCC wants): GoogleTest's
# expanded test bodies cost -O2 much time for nothing the tests check, and the
# libraries under test keep the tree's -O2.
function(kovira_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

# The checked trees' tests (sanitizer, thread sanitizer, fuzz) and those that measure or
# stress the machine need the fixture kovira_checked_trees: scripts/test.sh builds those
# trees as its first test (build.checked_trees) beside the tests that do not need them.
# Where no test sets the fixture up (ctest run in one tree), they run as they are.
# kovira_native_test(name SOURCES... LIBS ...): a GoogleTest program, run natively.
function(kovira_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock kovira_options)
  kovira_test_main(${name} GTest::gtest)
  # Gathered into kovira_test_programs (tests/CMakeLists.txt): what the sanitizer tree builds.
  set_property(GLOBAL APPEND PROPERTY KOVIRA_NATIVE_TEST_PROGRAMS ${name})
  # Test helpers shared across folders, by their path under tests/ (kovira_test_main).
  target_compile_definitions(${name} PRIVATE
    KOVIRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KOVIRA_DATA_DIR="${KOVIRA_DATA_DIR}")
  kovira_test_headers(${name} GTest::gtest)
  if(KOVIRA_THREAD_SANITIZE)
    # Only the key side's programs are built in that tree (kovira_thread_test_programs).
    if(name IN_LIST KOVIRA_THREAD_TEST_PROGRAMS)
      add_test(NAME tsan.${name} COMMAND ${name})
      set_tests_properties(tsan.${name} PROPERTIES LABELS tsan TIMEOUT 900 SKIP_RETURN_CODE ${KOVIRA_TEST_SKIPPED_EXIT_CODE}
        ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1" FIXTURES_REQUIRED kovira_checked_trees)
    endif()
  elseif(KOVIRA_SANITIZE)
    # One test per program: under the sanitizers a process per test case costs minutes.
    add_test(NAME sanitize.${name} COMMAND ${name})
    set_tests_properties(sanitize.${name} PROPERTIES LABELS sanitize TIMEOUT 900
      SKIP_RETURN_CODE ${KOVIRA_TEST_SKIPPED_EXIT_CODE} FIXTURES_REQUIRED kovira_checked_trees)
  else()
    # A test case takes milliseconds, listing them a moment: the minutes are for a machine
    # busy with other builds. (GoogleTest's module also takes "[  SKIPPED ]" in a case's
    # output for a skip, which ctest looks at before the exit code, and it cannot be taken
    # back: a failure outside the case after it skipped, in a suite's or the run's own
    # set-up or tear-down, would show as a skip. The tests have no such set-up.)
    # A parameterised case is named by its suite's name generator (or its index), never
    # by its printed parameter: a parameter printed as bytes holds pointers, which change
    # with every build, and -R could not name the case.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
      PROPERTIES LABELS native TIMEOUT 60
      SKIP_RETURN_CODE ${KOVIRA_TEST_SKIPPED_EXIT_CODE})
  endif()
endfunction()

# kovira_generated_files_test(name GENERATOR): the files a generator under tools/ writes
# are in the tree as it would write them (GENERATOR --check, a Python program).
function(kovira_generated_files_test name generator)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND AND NOT KOVIRA_THREAD_SANITIZE)
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/${generator} --check)
    set_tests_properties(${name} PROPERTIES LABELS native TIMEOUT 120)
  endif()
endfunction()

# kovira_windows_test(name SOURCES... LIBS ...): a GoogleTest program, run under Wine.
function(kovira_windows_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # Where the 32-bit tree runs it, the target stays (its directory adds to it) but is
  # neither built nor run.
  set(elsewhere "")
  if(KOVIRA_TWIN_BESIDE_EMULATED AND NOT name IN_LIST KOVIRA_I686_UNITS_NOT_RUN)
    set(elsewhere EXCLUDE_FROM_ALL)
  endif()
  add_executable(${name} ${elsewhere} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock kovira_options)
  kovira_test_main(${name} gtest)
  kovira_test_headers(${name} gtest)
  if(elsewhere)
    return()
  endif()
  # Beside the x86-64 twin's tree (KOVIRA_WINE_UNITS_ONLY) the 32-bit tree's tests run
  # emulated, named and labelled by their build.
  set(test_name ${name})
  set(labels wine)
  if(KOVIRA_WINE_UNITS_ONLY)
    set(test_name i686.${name})
    set(labels wine i686)
  endif()
  add_test(NAME ${test_name} COMMAND ${name})
  # Windows tests make windows and take the focus: never beside a desktop scenario.
  # Emulated, a program runs several times slower, and more so on a busy machine (the word
  # processor's client took 35 s at a load average of 5 on 8 cores, 158 s at 30).
  set(seconds 300)
  if(KOVIRA_WINE_UNITS_ONLY)
    set(seconds 900)
  endif()
  set_tests_properties(${test_name} PROPERTIES LABELS "${labels}" TIMEOUT ${seconds} RESOURCE_LOCK desktop
    SKIP_RETURN_CODE ${KOVIRA_TEST_SKIPPED_EXIT_CODE})
  if(KOVIRA_WINE_UNITS_ONLY AND name IN_LIST KOVIRA_I686_UNITS_NOT_RUN)
    set_tests_properties(${test_name} PROPERTIES DISABLED TRUE)
  endif()
endfunction()
