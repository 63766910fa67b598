# kovira_scramble_table(): turns a readable rule table into the scrambled file
# that a .rc file includes as a resource.
#
#   kovira_scramble_table(
#     TARGET   Kovira                          # the program or test whose .rc includes it
#     SOURCE   ${PROJECT_SOURCE_DIR}/resources/rt-105.txt
#     OUTPUT   rt-105.bin                      # file name inside <build>/scrambled/
#     COUNTING AFTER_MARK                      # WITH_MARK for the converter's tables
#     RULES    TO_UNICODE)                     # optional: a converter table of that
#                                              # direction (or FROM_UNICODE); a rule
#                                              # that does not parse stops the build
#
# With OPTIONAL, a tree configured without the tool (no KOVIRA_HOST_BIN) skips
# the table with a warning and KOVIRA_SCRAMBLED_FILE is empty; otherwise that
# is a configure error.
#
# The .rc then names the file by its bare name, e.g.  105 MIRLAN "rt-105.bin";
# the folder <build>/scrambled is on the target's resource include path, and
# the .rc is rebuilt when the table changes.
#
# The tool is built by the native tree; the Windows tree finds it in
# KOVIRA_HOST_BIN (the native tree's bin folder), which the build scripts pass.
include_guard(GLOBAL)

function(kovira_scramble_tool_path out_var)
  if(TARGET kovira_scramble)
    set(${out_var} $<TARGET_FILE:kovira_scramble> PARENT_SCOPE)
  elseif(KOVIRA_HOST_BIN)
    set(${out_var} ${KOVIRA_HOST_BIN}/kovira_scramble PARENT_SCOPE)
  else()
    set(${out_var} "" PARENT_SCOPE)
  endif()
endfunction()

function(kovira_scramble_table)
  cmake_parse_arguments(S "OPTIONAL" "TARGET;SOURCE;OUTPUT;COUNTING;RULES" "" ${ARGN})
  set(KOVIRA_SCRAMBLED_FILE "" PARENT_SCOPE)
  if(S_COUNTING STREQUAL "WITH_MARK")
    set(counting --with-mark)
  elseif(S_COUNTING STREQUAL "AFTER_MARK")
    set(counting --after-mark)
  else()
    message(FATAL_ERROR "kovira_scramble_table: COUNTING must be WITH_MARK or AFTER_MARK")
  endif()
  if(S_RULES STREQUAL "TO_UNICODE")
    list(APPEND counting --rules to-unicode)
  elseif(S_RULES STREQUAL "FROM_UNICODE")
    list(APPEND counting --rules from-unicode)
  elseif(S_RULES)
    message(FATAL_ERROR "kovira_scramble_table: RULES must be TO_UNICODE or FROM_UNICODE")
  endif()
  kovira_scramble_tool_path(tool)
  if(NOT tool)
    set(why "set KOVIRA_HOST_BIN to the native build's bin folder (the native tree builds the table scrambler)")
    if(S_OPTIONAL)
      message(WARNING "kovira_scramble_table: ${S_OUTPUT} left out: ${why}")
      return()
    endif()
    message(FATAL_ERROR "kovira_scramble_table: ${why}")
  endif()
  set(scrambled_dir ${CMAKE_BINARY_DIR}/scrambled)
  set(output ${scrambled_dir}/${S_OUTPUT})
  set(depends ${S_SOURCE})
  if(TARGET kovira_scramble)
    list(APPEND depends kovira_scramble)
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${scrambled_dir}
    COMMAND ${tool} ${counting} ${S_SOURCE} ${output}
    DEPENDS ${depends}
    COMMENT "Scrambling ${S_OUTPUT}"
    VERBATIM)
  if(S_TARGET)
    target_sources(${S_TARGET} PRIVATE ${output})
    target_include_directories(${S_TARGET} PRIVATE ${scrambled_dir})
    get_target_property(sources ${S_TARGET} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.rc$")
        set_property(SOURCE ${source} TARGET_DIRECTORY ${S_TARGET} APPEND PROPERTY OBJECT_DEPENDS ${output})
      endif()
    endforeach()
  endif()
  set(KOVIRA_SCRAMBLED_FILE ${output} PARENT_SCOPE)
endfunction()
