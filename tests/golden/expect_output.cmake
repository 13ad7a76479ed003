cmake_minimum_required(VERSION 3.25)
# A program that prints and exits: status 0 and standard output matching a pattern.
# -DPROGRAM=... "-DARGS=a;b" -DPATTERN=regex [-DEMULATOR=wine]
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT output MATCHES "${PATTERN}")
  message(FATAL_ERROR "status ${status}, output:\n${output}\nerrors:\n${errors}")
endif()
