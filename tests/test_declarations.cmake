# How a test is declared: a test program with its cases, the check of the
# tools a group needs, a stand-in for a group that could not be built.
#
# Every test carries labels that say what it needs beyond the build:
#   native    the build and its own packages alone (make check)
#   terminal  tmux, pseudo-terminals of its own or xterm
#   window    a virtual X display (Xvfb) driven by xdotool
#   web       node, Chromium and the page of make web
#   lint      node and ESLint (npm ci in tests/web)
#   package   the Debian packages and the tools that build and check them
# A test that needs two of them carries both; `native` goes with no other.
# TestLabels.EveryTestSaysWhatItNeeds holds every test of the build to this.
set(GRUMWOLD_TEST_LABELS native terminal window web lint package)

include(GoogleTest)

# The time limit of a test that only runs a CMake script or checks for a tool.
set(GRUMWOLD_QUICK_TIMEOUT 60)

# Every GoogleTest case becomes a test of CTest named as GoogleTest names it
# (grumwold_test_cases below, and this for a program declared by hand):
# parameterised cases by their name generator (never by the bytes of their
# parameter), so that a name is the same in every build folder. Each program
# says how long one of its cases may take (PROPERTIES TIMEOUT seconds), so
# that a case that hangs fails then, not after CTest's 25 minutes. Cases given
# no LABELS are native.
function(grumwold_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 discover "" "" "PROPERTIES")
  if(NOT "TIMEOUT" IN_LIST discover_PROPERTIES)
    message(FATAL_ERROR "The tests of ${target} need a time limit of their own: PROPERTIES TIMEOUT <seconds>")
  endif()
  set(labels "")
  if(NOT "LABELS" IN_LIST discover_PROPERTIES)
    set(labels LABELS native)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES ${ARGN} ${labels})
endfunction()

# The cases of a test program, or those of them that TEST_FILTER picks, as
# tests of CTest (named TEST_PREFIX and then as GoogleTest names them):
#   grumwold_test_cases(<program> TIMEOUT <seconds> [LABELS <label>...]
#     [TEST_FILTER <pattern>] [TEST_PREFIX <prefix>] [NEEDS <fixture>...]
#     [SETS_UP <fixture>...] [PROPERTIES <name> <value>...])
# NEEDS names the fixtures (a group's tools, a run recorded first) they need,
# SETS_UP those they are the set-up of.
function(grumwold_test_cases target)
  cmake_parse_arguments(PARSE_ARGV 1 cases "" "TIMEOUT;TEST_FILTER;TEST_PREFIX" "LABELS;NEEDS;SETS_UP;PROPERTIES")
  if(cases_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "grumwold_test_cases(${target}): unknown arguments ${cases_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT cases_TIMEOUT)
    message(FATAL_ERROR "The tests of ${target} need a time limit of their own: TIMEOUT <seconds>")
  endif()
  if(NOT cases_LABELS)
    set(cases_LABELS native)
  endif()
  set(discovery "")
  if(cases_TEST_FILTER)
    list(APPEND discovery TEST_FILTER "${cases_TEST_FILTER}")
  endif()
  if(cases_TEST_PREFIX)
    list(APPEND discovery TEST_PREFIX "${cases_TEST_PREFIX}")
  endif()
  # Discovery's script takes each property's value as one word, so a list
  # (two labels, two fixtures) is set on the cases it listed by a script of
  # our own that CTest reads after it.
  get_property(discoveries GLOBAL PROPERTY GRUMWOLD_CASE_LISTS)
  if(NOT discoveries)
    set(discoveries 0)
  endif()
  math(EXPR discoveries "${discoveries} + 1")
  set_property(GLOBAL PROPERTY GRUMWOLD_CASE_LISTS ${discoveries})
  set(listed grumwold_cases_${discoveries})
  set(lists "")
  foreach(property LABELS NEEDS SETS_UP)
    if(cases_${property})
      set(name ${property})
      if(property STREQUAL "NEEDS")
        set(name FIXTURES_REQUIRED)
      elseif(property STREQUAL "SETS_UP")
        set(name FIXTURES_SETUP)
      endif()
      string(APPEND lists " ${name} \"${cases_${property}}\"")
    endif()
  endforeach()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES ${discovery}
    TEST_LIST ${listed} PROPERTIES TIMEOUT ${cases_TIMEOUT} ${cases_PROPERTIES})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${listed}_properties.cmake)
  file(WRITE ${script} "if(${listed})\n  set_tests_properties(\${${listed}} PROPERTIES${lists})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A GoogleTest program and its cases:
#   grumwold_test_program(<name> SOURCES <file>... [LIBRARIES <target>...]
#     [PLAYS <program>...] [DEFINES <NAME=value>...]
#     TIMEOUT <seconds> [LABELS <label>...] [NEEDS <fixture>...]
#     [SETS_UP <fixture>...] [PROPERTIES <name> <value>...]
#     [CASES_APART])
# Sources are found from the calling folder; the tests' own headers by their
# folder under tests/. Each program it PLAYS is built before it, and its path
# is given to the sources as GRUMWOLD_EXECUTABLE for grumwold,
# GRUMWOLD_WINDOW_EXECUTABLE for grumwold-window: the program's name in
# capitals, '-' as '_', then _EXECUTABLE. CASES_APART leaves its cases to
# calls of grumwold_test_cases (a program whose cases run in several ways).
function(grumwold_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "CASES_APART" "TIMEOUT"
    "SOURCES;LIBRARIES;PLAYS;DEFINES;LABELS;NEEDS;SETS_UP;PROPERTIES")
  if(program_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "grumwold_test_program(${name}): unknown arguments ${program_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT program_SOURCES)
    message(FATAL_ERROR "grumwold_test_program(${name}) has no SOURCES")
  endif()
  add_executable(${name} ${program_SOURCES})
  target_link_libraries(${name} PRIVATE ${program_LIBRARIES} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  foreach(played ${program_PLAYS})
    string(TOUPPER "${played}" define)
    string(REPLACE "-" "_" define "${define}")
    target_compile_definitions(${name} PRIVATE ${define}_EXECUTABLE="$<TARGET_FILE:${played}>")
    add_dependencies(${name} ${played})
  endforeach()
  if(program_DEFINES)
    target_compile_definitions(${name} PRIVATE ${program_DEFINES})
  endif()
  if(program_CASES_APART)
    return()
  endif()
  set(cases TIMEOUT ${program_TIMEOUT})
  foreach(list LABELS NEEDS SETS_UP PROPERTIES)
    if(program_${list})
      list(APPEND cases ${list} ${program_${list}})
    endif()
  endforeach()
  grumwold_test_cases(${name} ${cases})
endfunction()

# The check a group of tests that needs outside tools starts with: a fixture
# its tests name in NEEDS, which fails naming what to install when a tool is
# missing at run time, so that none of the group runs (tests/require.cmake).
#   grumwold_tool_check(<test name> FIXTURE <fixture> GROUP <what the tests do>
#     LABELS <label>... [PROGRAMS "<names>|<what installs it>[|<variable>]"...]
#     [FILES "<path>|<what makes it>"...])
function(grumwold_tool_check name)
  cmake_parse_arguments(PARSE_ARGV 1 check "" "FIXTURE;GROUP" "LABELS;PROGRAMS;FILES")
  if(NOT check_FIXTURE OR NOT check_GROUP OR NOT check_LABELS)
    message(FATAL_ERROR "grumwold_tool_check(${name}) needs FIXTURE, GROUP and LABELS")
  endif()
  set(needs "")
  foreach(kind PROGRAM FILE)
    set(i 0)
    foreach(need IN LISTS check_${kind}S)
      math(EXPR i "${i} + 1")
      list(APPEND needs "-D${kind}_${i}=${need}")
    endforeach()
  endforeach()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DGROUP=${check_GROUP}" ${needs}
    -P ${PROJECT_SOURCE_DIR}/tests/require.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${check_FIXTURE} LABELS "${check_LABELS}"
    TIMEOUT ${GRUMWOLD_QUICK_TIMEOUT})
endfunction()

# A group that could not be built, for want of a library when the build was
# configured: a test stands in for it and fails saying so, so that the suite
# does not pass without it.
#   grumwold_not_built(<test name> GROUP <what the tests do> WHY <why and what to do>
#     LABELS <label>...)
function(grumwold_not_built name)
  cmake_parse_arguments(PARSE_ARGV 1 missing "" "GROUP;WHY" "LABELS")
  if(NOT missing_GROUP OR NOT missing_WHY OR NOT missing_LABELS)
    message(FATAL_ERROR "grumwold_not_built(${name}) needs GROUP, WHY and LABELS")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DGROUP=${missing_GROUP}" "-DNOT_BUILT=${missing_WHY}"
    -P ${PROJECT_SOURCE_DIR}/tests/require.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "${missing_LABELS}" TIMEOUT ${GRUMWOLD_QUICK_TIMEOUT})
endfunction()
