# Unpacks the gzip file IN to OUT.
execute_process(COMMAND gzip -dc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "cannot unpack ${IN}")
endif()
