cmake_minimum_required(VERSION 3.25)
# quizdriver with bad arguments: status 2 and one line on standard error.
# -DDRIVER=... "-DARGS=a;b" [-DEMULATOR=wine]
execute_process(COMMAND ${EMULATOR} "${DRIVER}" ${ARGS} RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
string(REGEX MATCHALL "\n" breaks "${errors}")
list(LENGTH breaks lines)
if(NOT status EQUAL 2 OR NOT lines EQUAL 1 OR NOT output STREQUAL "")
  message(FATAL_ERROR "status ${status}, ${lines} lines: ${errors}${output}")
endif()
