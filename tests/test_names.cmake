# Every test of the build has a name that says what it checks and stays the same
# from build folder to build folder: no parameter shown as bytes (with the
# addresses in them) and no parameterised case known only by its number.
# Run by CTest as: cmake -DCTEST=<ctest> -DBUILD=<build dir> -P test_names.cmake

execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
set(seen 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR seen "${seen} + 1")
  if(name MATCHES "GetParam|object <|[ #]" OR name MATCHES "/[0-9]+(/|$)")
    string(APPEND bad "\n  ${name}")
  endif()
endforeach()
if(seen EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no test in ${BUILD}")
endif()
if(bad)
  message(FATAL_ERROR "Tests named by bytes, blanks or a bare number (give the INSTANTIATE_TEST_SUITE_P "
                      "a name generator):${bad}")
endif()
