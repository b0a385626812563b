# The instructions file as a player gets it: `cmake --install` puts VUB.TXT in
# the documentation folder, unchanged, and it is plain text that an 80-column
# screen shows whole. Run by CTest as
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DDOCDIR=<docs dir, relative>
#         -DWORK=<scratch dir> -P vub_txt_test.cmake

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(installed ${WORK}/${DOCDIR}/VUB.TXT)
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "cmake --install put no VUB.TXT in ${DOCDIR}:\n${output}")
endif()
file(SHA256 ${installed} installed_hash)
file(SHA256 ${SOURCE}/VUB.TXT source_hash)
if(NOT installed_hash STREQUAL source_hash)
  message(FATAL_ERROR "the installed VUB.TXT is not the tree's")
endif()

# Printable ASCII and line ends only (no tab, no carriage return): every code
# page 437 screen and every terminal shows it the same.
file(READ ${installed} bytes HEX)
string(REGEX MATCHALL ".." codes "${bytes}")
set(line 1)
set(column 0)
foreach(code ${codes})
  if(code STREQUAL "0a")
    math(EXPR line "${line} + 1")
    set(column 0)
    continue()
  endif()
  math(EXPR value "0x${code}")
  if(value LESS 32 OR value GREATER 126)
    message(FATAL_ERROR "VUB.TXT line ${line}: byte 0x${code} is not printable ASCII")
  endif()
  math(EXPR column "${column} + 1")
  if(column GREATER 80)
    message(FATAL_ERROR "VUB.TXT line ${line} is longer than 80 columns")
  endif()
endforeach()
if(NOT column EQUAL 0)
  message(FATAL_ERROR "VUB.TXT does not end with a line end")
endif()
