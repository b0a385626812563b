# The check that starts each group of tests (require.cmake), on a table of
# needs: a missing program, file or build fails it with the remedy named; what
# is there passes. Run by CTest as
#   cmake -DSCRIPT=<require.cmake> -DWORK=<scratch dir> -P require_test.cmake

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/present "")

# arguments (joined by @) | environment (NAME=value or empty) | expected: ok, or
# the text the failure must show
set(cases
  "-DPROGRAM_1=cmake|apt-get install cmake||ok"
  "-DPROGRAM_1=no-such-tool-of-grumwold cmake|apt-get install cmake||ok"
  "-DPROGRAM_1=no-such-tool-of-grumwold|apt-get install grumwold-tool||no-such-tool-of-grumwold not found: apt-get install grumwold-tool"
  "-DPROGRAM_1=no-such-a no-such-b|apt-get install ab||no-such-a or no-such-b not found: apt-get install ab"
  "-DPROGRAM_1=no-such-tool-of-grumwold|install it|GRUMWOLD_REQUIRE_TEST|GRUMWOLD_REQUIRE_TEST=${WORK}/present|ok"
  "-DPROGRAM_1=cmake|install it|GRUMWOLD_REQUIRE_TEST|GRUMWOLD_REQUIRE_TEST=${WORK}/absent|GRUMWOLD_REQUIRE_TEST=${WORK}/absent names no file"
  "-DFILE_1=${WORK}/present|run npm ci||ok"
  "-DFILE_1=${WORK}/absent|run npm ci||${WORK}/absent is missing: run npm ci"
  "-DPROGRAM_1=cmake|x@-DFILE_2=${WORK}/absent|make it||${WORK}/absent is missing: make it"
  "-DNOT_BUILT=they were not built, for want of Xlib||they were not built, for want of Xlib"
)

set(failures 0)
foreach(case IN LISTS cases)
  # The last two fields are the environment and the expectation; the rest, the
  # arguments (whose own fields are joined by |).
  string(REGEX MATCH "^(.*)\\|([^|]*)\\|([^|]*)$" parts "${case}")
  set(arguments "${CMAKE_MATCH_1}")
  set(environment "${CMAKE_MATCH_2}")
  set(expected "${CMAKE_MATCH_3}")
  string(REPLACE "@" ";" arguments "${arguments}")
  set(env_command "")
  if(environment)
    set(env_command ${CMAKE_COMMAND} -E env ${environment})
  endif()
  execute_process(COMMAND ${env_command} ${CMAKE_COMMAND} "-DGROUP=probe the check" ${arguments} -P ${SCRIPT}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  if(expected STREQUAL "ok")
    if(NOT status EQUAL 0)
      message(NOTICE "${arguments}: failed where all is there:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${flat}" "The tests that probe the check cannot run: ${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      message(NOTICE "${arguments}: did not fail naming \"${expected}\":\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the tools' check went wrong")
endif()
