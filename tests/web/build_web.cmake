# Makes the browser build in BUILD from the sources in SOURCE, configuring it
# with emscripten the first time.
if(NOT EXISTS ${BUILD}/build.ninja)
  execute_process(COMMAND emcmake cmake -S ${SOURCE} -B ${BUILD} -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the browser build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the browser build failed")
endif()
