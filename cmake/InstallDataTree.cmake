# Installs the data tree beside the program, on every build, without overwriting what a
# run of the program or its user changed there (settings, the LFK list and order, notes):
#   cmake -DSOURCE=<data/Kuvo> -DDEST=<bin/Kuvo> -DRECORD=<file> -P InstallDataTree.cmake
# RECORD lists each file as this script last installed it ("<sha256> <text sha256> <path>"
# a line: its bytes, and its text as the program reads it, see text_digest). A file of the
# tree is copied when the installed tree lacks it, or when the installed copy is still the
# one recorded, in its bytes or in its text (nobody changed it since: a newer data file
# reaches it). The program rewrites a file it keeps in its own encoding (Settings.txt, at
# the first start: UTF-16 with CR LF), the same lines: that is no change of the user's. A
# copy whose text is the shipped text is left as it is. One whose text differs from both the
# source and the record was changed there, and stays. A tree installed before the record
# held texts keeps every file whose text differs from the source (it cannot tell whose
# they are). Files that are only in the installed tree (logs, notes, new lists) are never
# touched.
cmake_minimum_required(VERSION 3.21)
foreach(var SOURCE DEST RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallDataTree.cmake: ${var} is not set")
  endif()
endforeach()

# byte_hex(VALUE OUT): the byte VALUE (0-255) as two lower-case hex digits.
function(byte_hex value out)
  math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(TOLOWER "${value}" value)
  string(REGEX REPLACE "^0x(.)$" "0x0\\1" value "${value}")
  string(SUBSTRING "${value}" 2 2 value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# utf8_of(CODE OUT): the UTF-8 bytes (hex digits) of the code point CODE; a lone surrogate
# is encoded as it stands, so that no two texts come out alike.
function(utf8_of code out)
  if(code LESS 128)
    set(bytes "${code}")
  elseif(code LESS 2048)
    math(EXPR b1 "192 | (${code} >> 6)")
    math(EXPR b2 "128 | (${code} & 63)")
    set(bytes "${b1};${b2}")
  elseif(code LESS 65536)
    math(EXPR b1 "224 | (${code} >> 12)")
    math(EXPR b2 "128 | ((${code} >> 6) & 63)")
    math(EXPR b3 "128 | (${code} & 63)")
    set(bytes "${b1};${b2};${b3}")
  else()
    math(EXPR b1 "240 | (${code} >> 18)")
    math(EXPR b2 "128 | ((${code} >> 12) & 63)")
    math(EXPR b3 "128 | ((${code} >> 6) & 63)")
    math(EXPR b4 "128 | (${code} & 63)")
    set(bytes "${b1};${b2};${b3};${b4}")
  endif()
  set(utf8 "")
  foreach(byte IN LISTS bytes)
    byte_hex("${byte}" byte)
    string(APPEND utf8 "${byte}")
  endforeach()
  set(${out} "${utf8}" PARENT_SCOPE)
endfunction()

# utf16_as_utf8(HEX ORDER OUT): UTF-16 text (hex digits, ORDER LE or BE) as UTF-8 (hex
# digits); an odd last byte stays as it is.
function(utf16_as_utf8 hex order out)
  string(REGEX MATCHALL "...." units "${hex}")
  set(utf8 "")
  set(high "")
  foreach(unit IN LISTS units)
    if(order STREQUAL "LE")
      string(REGEX REPLACE "^(..)(..)$" "\\2\\1" unit "${unit}")
    endif()
    if(NOT high AND unit MATCHES "^00([0-7].)$")
      string(APPEND utf8 "${CMAKE_MATCH_1}")
      continue()
    endif()
    math(EXPR point "0x${unit}")
    if(high AND point GREATER_EQUAL 56320 AND point LESS 57344)
      math(EXPR point "65536 + ((${high} - 55296) << 10) + (${point} - 56320)")
      set(high "")
    elseif(high)
      utf8_of("${high}" bytes)
      string(APPEND utf8 "${bytes}")
      set(high "")
    endif()
    if(point GREATER_EQUAL 55296 AND point LESS 56320)
      set(high "${point}")
      continue()
    endif()
    utf8_of("${point}" bytes)
    string(APPEND utf8 "${bytes}")
  endforeach()
  if(high)
    utf8_of("${high}" bytes)
    string(APPEND utf8 "${bytes}")
  endif()
  string(LENGTH "${hex}" length)
  math(EXPR rest "${length} % 4")
  if(rest GREATER 0)
    math(EXPR from "${length} - ${rest}")
    string(SUBSTRING "${hex}" ${from} -1 tail)
    string(APPEND utf8 "${tail}")
  endif()
  set(${out} "${utf8}" PARENT_SCOPE)
endfunction()

# text_digest(FILE OUT): the SHA-256 of FILE's text as the program reads it, so that the
# same lines digest alike in every encoding it reads and writes: the byte-order mark
# (UTF-8, UTF-16 LE or BE) left out, UTF-16 made UTF-8, CR LF made LF. A file without a mark
# is taken byte for byte (UTF-8 or one byte a character, as the program reads it).
function(text_digest file out)
  file(READ "${file}" hex HEX)
  if(hex MATCHES "^fffe")
    string(SUBSTRING "${hex}" 4 -1 hex)
    utf16_as_utf8("${hex}" LE hex)
  elseif(hex MATCHES "^feff")
    string(SUBSTRING "${hex}" 4 -1 hex)
    utf16_as_utf8("${hex}" BE hex)
  elseif(hex MATCHES "^efbbbf")
    string(SUBSTRING "${hex}" 6 -1 hex)
  endif()
  # A byte a list item, so that CR LF is found only where a byte starts.
  string(REGEX REPLACE "(..)" "\\1;" bytes "${hex}")
  string(REPLACE "0d;0a;" "0a;" bytes "${bytes}")
  string(SHA256 digest "${bytes}")
  set(${out} "${digest}" PARENT_SCOPE)
endfunction()

# recorded_<md5 of the path>: the file's hash as last installed (paths hold spaces);
# recorded_text_<md5 of the path>: its text's digest, where the record holds one.
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" record_lines ENCODING UTF-8)
  foreach(line IN LISTS record_lines)
    set(text "")
    if(line MATCHES "^([0-9a-f]+) ([0-9a-f]+) (.+)$")
      string(LENGTH "${CMAKE_MATCH_2}" text_length)
      if(text_length EQUAL 64)
        set(text "${CMAKE_MATCH_2}")
        set(path "${CMAKE_MATCH_3}")
        set(hash "${CMAKE_MATCH_1}")
      endif()
    endif()
    if(NOT text AND line MATCHES "^([0-9a-f]+) (.+)$")
      set(hash "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
    endif()
    if(hash)
      string(MD5 key "${path}")
      set(recorded_${key} "${hash}")
      set(recorded_text_${key} "${text}")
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
  set(recorded "${recorded_${key}}")
  set(recorded_text "${recorded_text_${key}}")
  file(SHA256 "${SOURCE}/${path}" shipped)
  # The shipped text's digest, worked out only where the bytes do not tell (it is the
  # recorded one while the shipped file is the one recorded).
  if(recorded STREQUAL shipped AND recorded_text)
    set(shipped_text "${recorded_text}")
  else()
    text_digest("${SOURCE}/${path}" shipped_text)
  endif()
  set(installed_hash "${shipped}")
  set(installed_text "${shipped_text}")
  if(NOT EXISTS "${DEST}/${path}")
    install_file("${path}")
  else()
    file(SHA256 "${DEST}/${path}" there)
    if(there STREQUAL shipped)
      # As shipped.
    elseif(there STREQUAL recorded AND NOT recorded_text STREQUAL shipped_text)
      install_file("${path}")
    else()
      if(there STREQUAL recorded)
        set(there_text "${recorded_text}")
      else()
        text_digest("${DEST}/${path}" there_text)
      endif()
      if(there_text STREQUAL shipped_text)
        # The shipped text in the program's own encoding: left as the program wrote it, and
        # recorded so, so that a newer shipped version replaces it.
        set(installed_hash "${there}")
      elseif(recorded_text AND there_text STREQUAL recorded_text)
        # The text installed before, only rewritten by the program: a newer one replaces it.
        install_file("${path}")
      else()
        # Changed where it is installed: it is the user's now. Its record stays as it was,
        # so that it is still told apart from the next shipped version.
        math(EXPR kept "${kept} + 1")
        message(STATUS "Kept ${path} as it is in the installed tree (changed there)")
        set(installed_hash "${recorded}")
        set(installed_text "${recorded_text}")
      endif()
    endif()
  endif()
  if(installed_hash AND installed_text)
    string(APPEND record "${installed_hash} ${installed_text} ${path}\n")
  elseif(installed_hash)
    string(APPEND record "${installed_hash} ${path}\n")
  endif()
endforeach()

# Written beside and moved over, so that a build stopped half-way leaves the old record.
file(WRITE "${RECORD}.new" "${record}")
file(RENAME "${RECORD}.new" "${RECORD}")
if(kept GREATER 0)
  message(STATUS "Data tree installed; ${kept} file(s) changed in ${DEST} were kept")
endif()
