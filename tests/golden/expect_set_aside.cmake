cmake_minimum_required(VERSION 3.25)
# quizdriver on a settings file that is no file (a named pipe nobody writes to, a
# device without end): it is set aside with one line on standard error, the run
# goes on with the defaults and never waits or grows.
# -DDRIVER=... -DAPPDIR=... -DWORK=... -DKIND=pipe|device
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(KIND STREQUAL "pipe")
  set(settings "${WORK}/settings.ini")
  execute_process(COMMAND mkfifo "${settings}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
  endif()
  set(reason "it is a named pipe, not a file")
else()
  set(settings /dev/zero)
  set(reason "it is a device, not a file")
endif()
file(WRITE "${WORK}/commands.in" "start\nstate\n")
execute_process(COMMAND "${DRIVER}" --appdir "${APPDIR}" --settings "${settings}" --seed 1
  INPUT_FILE "${WORK}/commands.in" RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
if(NOT errors MATCHES "is set aside \\(${reason}\\); the defaults are used\n$")
  message(FATAL_ERROR "standard error: ${errors}")
endif()
if(NOT output MATCHES "\"title\":\"The First Forty Elements\"")
  message(FATAL_ERROR "the sample quiz did not start: ${output}")
endif()
