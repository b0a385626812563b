# The zip for itch.io, unpacked into a folder of its own and played from there
# (itch.test.js). Run by CTest as
#   cmake -DZIP=<grumwold-itch.zip> -DWORK=<folder> -DTEST=<itch.test.js> -P itch_test.cmake

cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS ${ZIP})
  message(FATAL_ERROR "no ${ZIP} (make itch, or make web, makes it)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ZIP} cannot be unpacked")
endif()
find_program(node NAMES node nodejs)
set(ENV{GRUMWOLD_WEB_BUILD} ${WORK})
execute_process(COMMAND ${node} --test ${TEST} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "node --test ${TEST} failed (${status})")
endif()
