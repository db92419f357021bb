# Writes a man page whose OPTIONS come from the program's own --help, so that
# each option is described once, beside the code that reads it. Run as
#
#   cmake -DPROGRAM=exe -DTEMPLATE=page.6.in -DOUTPUT=page.6 -DTARNWICK_VERSION=v
#         -DTARNWICK_WORLDS_DIR=dir -P man_page.cmake
#
# The template holds @TARNWICK_OPTIONS@ where the list goes,
# @TARNWICK_VERSION@ and @TARNWICK_WORLDS_DIR@ (where the shipped worlds are
# installed); the rest of it is copied as it is.
#
# The help is the command-line library's layout: an option line starts with
# two spaces and a dash, its names and value (with the library's type, range
# and "Needs:" notes) in a column, then the description, which goes on in
# lines indented past that column. Names too long for the column put the whole
# description on the following lines.

foreach(var PROGRAM TEMPLATE OUTPUT TARNWICK_VERSION TARNWICK_WORLDS_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake needs -D${var}=")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${PROGRAM} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# Text as roff reads it: a backslash is \e, a dash \- (so it is never a
# hyphen that might break), and a line that would start with a control
# character is guarded.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The option's tag line: each name in bold, the value's name in italics.
# "-h,--help" becomes .BR \-h ", " \-\-help; "--fps N" .BI "\-\-fps " N.
function(roff_tag out names)
  string(REGEX REPLACE ":[A-Z]+( in \\[[^]]*\\])?" "" names "${names}")
  string(REGEX REPLACE " Needs: .*$" "" names "${names}")
  string(STRIP "${names}" names)
  set(value "")
  if(names MATCHES "^([^ ]+) (.+)$")
    set(names "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
  endif()
  string(REPLACE "," ";" names "${names}")
  set(tag "")
  foreach(name IN LISTS names)
    roff_text(name "${name}")
    if(tag STREQUAL "")
      set(tag "${name}")
    else()
      set(tag "${tag} \", \" ${name}")
    endif()
  endforeach()
  list(LENGTH names count)
  if(NOT value STREQUAL "")
    roff_text(value "${value}")
    set(tag ".BI \"${tag} \" ${value}")
  elseif(count GREATER 1)
    set(tag ".BR ${tag}")
  else()
    set(tag ".B ${tag}")
  endif()
  set(${out} "${tag}" PARENT_SCOPE)
endfunction()

# What an option needs besides itself, from the library's "Needs:" note.
function(needs_clause out names)
  set(${out} "" PARENT_SCOPE)
  if(names MATCHES " Needs: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" needed)
    set(${out} "; only with ${needed}" PARENT_SCOPE)
  endif()
endfunction()

# The column where the library starts each description.
set(descriptionColumn 30)

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(inOptions FALSE)
set(tag "")
set(text "")
set(needs "")
macro(flush_option)
  if(NOT tag STREQUAL "")
    string(STRIP "${text}" text)
    # The library's own options start with a capital, ours do not.
    if(text MATCHES "^([A-Z])([a-z].*)$")
      string(TOLOWER "${CMAKE_MATCH_1}" first)
      set(text "${first}${CMAKE_MATCH_2}")
    endif()
    roff_text(text "${text}${needs}")
    string(APPEND options ".TP\n${tag}\n${text}\n")
  endif()
  set(tag "")
  set(text "")
  set(needs "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^Options:")
    set(inOptions TRUE)
  elseif(NOT inOptions)
  elseif(line MATCHES "^  -")
    flush_option()
    set(entry "${line}")
    set(description "")
    math(EXPR gap "${descriptionColumn} - 2")
    string(SUBSTRING "${line}" ${gap} 2 beforeColumn)
    string(LENGTH "${line}" length)
    if(beforeColumn STREQUAL "  " AND length GREATER descriptionColumn)
      string(SUBSTRING "${line}" 0 ${descriptionColumn} entry)
      string(SUBSTRING "${line}" ${descriptionColumn} -1 description)
    endif()
    string(STRIP "${entry}" entry)
    roff_tag(tag "${entry}")
    needs_clause(needs "${entry}")
    set(text "${description}")
  elseif(line MATCHES "^   +([^ ].*)$" AND NOT tag STREQUAL "")
    string(APPEND text " ${CMAKE_MATCH_1}")
  else()
    # A blank line ends an option; the text after the list ends the list.
    flush_option()
    if(NOT line STREQUAL "")
      set(inOptions FALSE)
    endif()
  endif()
endforeach()
flush_option()
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in ${PROGRAM} --help")
endif()
string(REGEX REPLACE "\n$" "" TARNWICK_OPTIONS "${options}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
