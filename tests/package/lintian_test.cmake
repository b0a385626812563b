# Debian's own checks of the package find no error. Run by CTest as
#   cmake -DPACKAGE=<.deb> -P lintian_test.cmake

cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND lintian --fail-on error --display-info
                        ${PACKAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "lintian:\n${output}")
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian finds errors in ${PACKAGE} (status ${status})")
endif()
