# Builds the Debian package of this build afresh, as `make package` does, into
# a folder of its own. Run by CTest as
#   cmake -DBUILD=<build dir> -DOUT=<package dir> -DCPACK=<cpack> -P build_package.cmake

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${OUT}/*.deb)
message(STATUS "${output}")
if(NOT packages)
  message(FATAL_ERROR "cpack made no .deb:\n${output}")
endif()
