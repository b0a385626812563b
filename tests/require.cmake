# The check a group of tests starts with (a CTest fixture): every tool the group
# needs is there at run time, or the check fails naming what to install, and
# CTest runs none of the group. A tool missing when the build was configured is
# so found out when the tests run, never left out in silence. Run by CTest as
#   cmake -DGROUP=<what the tests do>
#         [-DPROGRAM_1=<names>|<what installs it>[|<variable>]]...
#         [-DFILE_1=<path>|<what makes it>]... [-DNOT_BUILT=<why and what to do>]
#         -P require.cmake
# A program's names are alternatives; the variable, when set in the
# environment, names the program instead.

cmake_minimum_required(VERSION 3.20)

set(missing "")
if(DEFINED NOT_BUILT)
  string(APPEND missing "\n  ${NOT_BUILT}")
endif()
foreach(i RANGE 1 9)
  if(DEFINED PROGRAM_${i})
    string(REPLACE "|" ";" fields "${PROGRAM_${i}}")
    list(LENGTH fields count)
    list(GET fields 0 names)
    list(GET fields 1 remedy)
    string(REPLACE " " ";" names "${names}")
    set(given "")
    if(count GREATER 2)
      list(GET fields 2 variable)
      set(given "$ENV{${variable}}")
    endif()
    if(given)
      if(NOT EXISTS "${given}")
        string(APPEND missing "\n  ${variable}=${given} names no file")
      endif()
    else()
      find_program(found_${i} NAMES ${names})
      if(NOT found_${i})
        list(JOIN names " or " shown)
        string(APPEND missing "\n  ${shown} not found: ${remedy}")
      endif()
    endif()
  endif()
  if(DEFINED FILE_${i})
    string(REPLACE "|" ";" fields "${FILE_${i}}")
    list(GET fields 0 path)
    list(GET fields 1 remedy)
    if(NOT EXISTS "${path}")
      string(APPEND missing "\n  ${path} is missing: ${remedy}")
    endif()
  endif()
endforeach()

if(missing)
  message(FATAL_ERROR "The tests that ${GROUP} cannot run:${missing}")
endif()
