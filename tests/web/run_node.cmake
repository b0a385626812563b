# Runs one of the browser tests' node scripts with the node found when the test
# runs (the fixture checked it is there). Run by CTest as
#   cmake -DARGS=<arguments, ;-separated> -P run_node.cmake

cmake_minimum_required(VERSION 3.20)
find_program(node NAMES node nodejs)
if(NOT node)
  message(FATAL_ERROR "node not found: apt-get install nodejs (scripts/ensure-deps web installs it)")
endif()
string(REPLACE "," ";" args "${ARGS}")
execute_process(COMMAND ${node} ${args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "node ${args} failed (${status})")
endif()
