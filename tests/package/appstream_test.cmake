# The AppStream metadata in a package passes appstreamcli's pedantic checks.
# Run by CTest as
#   cmake -DPACKAGE=<.deb> -DFILE=<path in the package> -DWORK=<folder> -P appstream_test.cmake

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND dpkg-deb --fsys-tarfile ${PACKAGE} OUTPUT_FILE ${WORK}/data.tar RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --fsys-tarfile ${PACKAGE} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK}/data.tar ${FILE} WORKING_DIRECTORY ${WORK})
if(NOT EXISTS ${WORK}/${FILE})
  message(FATAL_ERROR "${PACKAGE} holds no ${FILE}")
endif()
execute_process(COMMAND appstreamcli validate --pedantic --no-net --explain ${WORK}/${FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "appstreamcli:\n${output}")
# appstreamcli 1.0 (Debian 13) advises a developer element in place of
# developer_name, which 0.16 (Debian 12) does not know yet: that advice alone
# is taken.
string(REGEX REPLACE "(^|\n)I: [^\n]*: (developer-name-tag-deprecated|developer-info-missing)\n" "\\1" rest
  "${output}")
if(NOT status EQUAL 0 OR rest MATCHES "(^|\n)[EWI]: ")
  message(FATAL_ERROR "appstreamcli finds fault with ${FILE} (status ${status})")
endif()
