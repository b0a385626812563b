# Brings the browser build that the browser tests play (build-web/, which `make
# web` configures, with every warning an error in CI) up to date. It is not
# configured here: a build that `make web` has never made fails, saying so.
#   cmake -DBUILD=<browser build dir> -P build_web.cmake

cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS ${BUILD}/build.ninja)
  message(FATAL_ERROR "The browser tests play the page in ${BUILD}, which is not built: run `make web` "
                      "(it installs emscripten and terser first), or name another browser build with -DGRUMWOLD_WEB_BUILD=...")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The browser build in ${BUILD} failed (are emscripten and terser installed? scripts/ensure-deps web)")
endif()
