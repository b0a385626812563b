# Debian's own checks of the packages find no error. Run by CTest as
#   cmake -DPACKAGES=<.deb>[,<.deb>...] -P lintian_test.cmake

cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" PACKAGES "${PACKAGES}")
execute_process(COMMAND lintian --fail-on error --display-info
                        ${PACKAGES}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "lintian:\n${output}")
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian finds errors in ${PACKAGES} (status ${status})")
endif()
