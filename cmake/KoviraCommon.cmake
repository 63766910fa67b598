# Settings shared by every target of the project.

set(KOVIRA_DATA_DIR ${PROJECT_SOURCE_DIR}/data/Kuvo)
set(KOVIRA_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KOVIRA_RUNTIME_DIR})

add_library(kovira_options INTERFACE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${CMAKE_BINARY_DIR}/generated/kovira/version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.rc.in ${CMAKE_BINARY_DIR}/generated/kovira/version.h.rc @ONLY)
target_compile_options(kovira_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(kovira_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)

if(KOVIRA_WINDOWS)
  target_compile_definitions(kovira_options INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
  target_link_options(kovira_options INTERFACE -static-libgcc -static-libstdc++ -static)
else()
  if(KOVIRA_SANITIZE)
    target_compile_options(kovira_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(kovira_options INTERFACE -fsanitize=address,undefined)
  endif()
endif()

# kovira_library(name SOURCES...): a portable static library of the project.
function(kovira_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC kovira_options)
endfunction()

# kovira_native_test(name SOURCES... LIBS ...): a GoogleTest program, run natively.
function(kovira_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main kovira_options)
  # Gathered into kovira_test_programs (tests/CMakeLists.txt): what the sanitizer tree builds.
  set_property(GLOBAL APPEND PROPERTY KOVIRA_NATIVE_TEST_PROGRAMS ${name})
  # Test helpers shared across folders, by their path under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KOVIRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KOVIRA_DATA_DIR="${KOVIRA_DATA_DIR}")
  if(KOVIRA_SANITIZE)
    # One test per program: under the sanitizers a process per test case costs minutes.
    add_test(NAME sanitize.${name} COMMAND ${name})
    set_tests_properties(sanitize.${name} PROPERTIES LABELS sanitize TIMEOUT 900)
  else()
    # A test case takes milliseconds, listing them a moment: the minutes are for a machine
    # busy with other builds.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES LABELS native TIMEOUT 60)
  endif()
endfunction()

# kovira_windows_test(name SOURCES... LIBS ...): a GoogleTest program, run under Wine.
function(kovira_windows_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock gtest_main kovira_options)
  add_test(NAME ${name} COMMAND ${name})
  # Windows tests make windows and take the focus: never beside a desktop scenario.
  set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT 300 RESOURCE_LOCK desktop)
endfunction()
