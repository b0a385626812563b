# Compresses a file as Debian wants its manual pages and changelogs: gzip -9n
# (no name, no time stamp, so the same input gives the same bytes).
#   cmake -DIN=<file> -DOUT=<file.gz> -P gzip.cmake

cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${IN} failed")
endif()
