cmake_minimum_required(VERSION 3.25)

# Plays command scripts through quizdriver and compares its output with the
# expected lines. Paths differ between machines, so "@APPDIR@" and "@DATA@" stand
# for the program's directory and the test data folder, in the scripts and in the
# expected output alike; "@YEAR@" for the build's year in the copyright.
#
# cmake -DDRIVER=... -DAPPDIR=... -DDATA=... -DWORK=... -DSCRIPTS=a.in;b.in
#       -DEXPECTED=x.out [-DYEAR=yyyy] [-DSEED=n] [-DHISTORY=h.jsonl] [-DRECORDS=r.jsonl] [-DEMULATOR=wine]
#       [-DLANGUAGE=de]
#       -P run_golden.cmake
# Each script is one run of the driver; all runs share one settings file and the
# score history beside it, which starts as HISTORY (with "@DATA@" in it) or empty,
# and ends as RECORDS when that is given. The driver's clock stands still, so that
# records and their times compare.
#
# With an emulator (a Windows driver under Wine) the driver is given Windows paths,
# and paths in its output compare equal whichever separator they use.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(APPDIR STREQUAL "")
  set(APPDIR "${WORK}/app")
  file(MAKE_DIRECTORY "${APPDIR}")
endif()
if(NOT SEED)
  set(SEED 1)
endif()

# The paths as the driver sees them: Wine's drive Z: is the host's root.
function(driver_path var path)
  if(EMULATOR)
    string(REPLACE "/" "\\" path "Z:${path}")
  endif()
  set(${var} "${path}" PARENT_SCOPE)
endfunction()
driver_path(appdir "${APPDIR}")
driver_path(data "${DATA}")
driver_path(settings "${WORK}/settings.ini")
if(HISTORY)
  file(READ "${HISTORY}" history)
  # Inside JSON text a backslash is doubled.
  string(REPLACE "\\" "\\\\" json_data "${data}")
  string(REPLACE "@DATA@" "${json_data}" history "${history}")
  file(WRITE "${WORK}/history.jsonl" "${history}")
endif()

set(actual "")
foreach(script IN LISTS SCRIPTS)
  file(READ "${script}" commands)
  string(REPLACE "@APPDIR@" "${appdir}" commands "${commands}")
  string(REPLACE "@DATA@" "${data}" commands "${commands}")
  get_filename_component(name "${script}" NAME)
  file(WRITE "${WORK}/${name}" "${commands}")
  set(language "")
  if(LANGUAGE)
    set(language --language "${LANGUAGE}")
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${DRIVER}" --appdir "${appdir}" --settings "${settings}" --seed "${SEED}"
      --time 2024-05-01T12:00:00+02:00 ${language}
    INPUT_FILE "${WORK}/${name}"
    OUTPUT_FILE "${WORK}/${name}.stdout"
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quizdriver ended with ${status} on ${name}: ${errors}")
  endif()
  # The lines must be the same bytes on every system, and CMake drops every CR
  # it reads as text: so the bytes are looked at first.
  file(READ "${WORK}/${name}.stdout" bytes HEX)
  if(bytes MATCHES "^(..)*0d")
    message(FATAL_ERROR "quizdriver wrote a CR on ${name}: its lines end in LF alone")
  endif()
  file(READ "${WORK}/${name}.stdout" output)
  string(APPEND actual "${output}")
endforeach()

# Backslashes come doubled in JSON text. The work folder, where the score history
# is, shows as "@WORK@".
driver_path(work "${WORK}")
string(REPLACE "\\" "\\\\" appdir "${appdir}")
string(REPLACE "\\" "\\\\" data "${data}")
string(REPLACE "\\" "\\\\" work "${work}")
string(REPLACE "${appdir}" "@APPDIR@" actual "${actual}")
string(REPLACE "${data}" "@DATA@" actual "${actual}")
string(REPLACE "${work}" "@WORK@" actual "${actual}")
# The copyright's year is the build's.
if(YEAR)
  string(REPLACE "Copyright (C) ${YEAR} " "Copyright (C) @YEAR@ " actual "${actual}")
endif()
if(EMULATOR)
  string(REPLACE "\\\\" "/" actual "${actual}")
endif()
file(WRITE "${WORK}/actual.out" "${actual}")
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${EXPECTED}" "${WORK}/actual.out")
  message(FATAL_ERROR "Output differs from ${EXPECTED}; it is in ${WORK}/actual.out")
endif()

if(RECORDS)
  file(READ "${WORK}/history.jsonl" records)
  string(REPLACE "${data}" "@DATA@" records "${records}")
  if(EMULATOR)
    string(REPLACE "\\\\" "/" records "${records}")
  endif()
  file(WRITE "${WORK}/actual.jsonl" "${records}")
  file(READ "${RECORDS}" expected)
  if(NOT records STREQUAL expected)
    execute_process(COMMAND diff -u "${RECORDS}" "${WORK}/actual.jsonl")
    message(FATAL_ERROR "The score history differs from ${RECORDS}; it is in ${WORK}/actual.jsonl")
  endif()
endif()
