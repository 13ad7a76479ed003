cmake_minimum_required(VERSION 3.25)

# Plays command scripts through quizdriver and compares its output with the
# expected lines. Paths differ between machines, so "@APPDIR@" and "@DATA@" stand
# for the program's directory and the test data folder, in the scripts and in the
# expected output alike.
#
# cmake -DDRIVER=... -DAPPDIR=... -DDATA=... -DWORK=... -DSCRIPTS=a.in;b.in
#       -DEXPECTED=x.out [-DSEED=n] -P run_golden.cmake
# Each script is one run of the driver; all runs share one settings file.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(APPDIR STREQUAL "")
  set(APPDIR "${WORK}/app")
  file(MAKE_DIRECTORY "${APPDIR}")
endif()
if(NOT SEED)
  set(SEED 1)
endif()

set(actual "")
foreach(script IN LISTS SCRIPTS)
  file(READ "${script}" commands)
  string(REPLACE "@APPDIR@" "${APPDIR}" commands "${commands}")
  string(REPLACE "@DATA@" "${DATA}" commands "${commands}")
  get_filename_component(name "${script}" NAME)
  file(WRITE "${WORK}/${name}" "${commands}")
  execute_process(
    COMMAND "${DRIVER}" --appdir "${APPDIR}" --settings "${WORK}/settings.ini" --seed "${SEED}"
    INPUT_FILE "${WORK}/${name}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quizdriver ended with ${status} on ${name}: ${errors}")
  endif()
  string(APPEND actual "${output}")
endforeach()

string(REPLACE "${APPDIR}" "@APPDIR@" actual "${actual}")
string(REPLACE "${DATA}" "@DATA@" actual "${actual}")
file(WRITE "${WORK}/actual.out" "${actual}")
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${EXPECTED}" "${WORK}/actual.out")
  message(FATAL_ERROR "Output differs from ${EXPECTED}; it is in ${WORK}/actual.out")
endif()
