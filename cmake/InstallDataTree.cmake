# Installs the data tree beside the program, on every build, without overwriting what a
# run of the program or its user changed there (settings, the LFK list and order, notes):
#   cmake -DSOURCE=<data/Kuvo> -DDEST=<bin/Kuvo> -DRECORD=<file> -P InstallDataTree.cmake
# RECORD lists each file as this script last installed it ("<sha256> <path>" a line). A file
# of the tree is copied when the installed tree lacks it, or when the installed copy is still
# the one recorded (nobody changed it since: a newer data file reaches it); one that differs
# from both the source and the record was changed there, and stays. A tree installed before
# the record existed keeps every file that differs (it cannot tell whose they are).
# Files that are only in the installed tree (logs, notes, new lists) are never touched.
cmake_minimum_required(VERSION 3.21)
foreach(var SOURCE DEST RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallDataTree.cmake: ${var} is not set")
  endif()
endforeach()

# recorded_<md5 of the path>: the file's hash as last installed (paths hold spaces).
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" record_lines ENCODING UTF-8)
  foreach(line IN LISTS record_lines)
    if(line MATCHES "^([0-9a-f]+) (.+)$")
      string(MD5 key "${CMAKE_MATCH_2}")
      set(recorded_${key} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

# A plain copy, whatever the times say (file(COPY) passes over a file whose time matches).
function(install_file path)
  get_filename_component(folder "${DEST}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${path}" "${DEST}/${path}")
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT files)
set(record "")
set(kept 0)
foreach(path IN LISTS files)
  string(MD5 key "${path}")
  file(SHA256 "${SOURCE}/${path}" shipped)
  set(installed_hash "${shipped}")
  if(NOT EXISTS "${DEST}/${path}")
    install_file("${path}")
  else()
    file(SHA256 "${DEST}/${path}" there)
    if(NOT there STREQUAL shipped)
      if(DEFINED recorded_${key} AND there STREQUAL recorded_${key})
        install_file("${path}")
      else()
        # Changed where it is installed: it is the user's now. Its record stays as it was,
        # so that it is still told apart from the next shipped version.
        math(EXPR kept "${kept} + 1")
        message(STATUS "Kept ${path} as it is in the installed tree (changed there)")
        set(installed_hash "${recorded_${key}}")
      endif()
    endif()
  endif()
  if(installed_hash)
    string(APPEND record "${installed_hash} ${path}\n")
  endif()
endforeach()

# Written beside and moved over, so that a build stopped half-way leaves the old record.
file(WRITE "${RECORD}.new" "${record}")
file(RENAME "${RECORD}.new" "${RECORD}")
if(kept GREATER 0)
  message(STATUS "Data tree installed; ${kept} file(s) changed in ${DEST} were kept")
endif()
