# The installer as a user meets it, under Wine: a silent install into a folder of
# the test's own, the installed program started, silent uninstalls while it runs.
#   cmake -DEMULATOR=wine -DINSTALLER=setup.exe -DCHECK=installcheck.exe -DWORK=dir
#         -DVERSION=x.y.z -DPUBLISHER=... -DTITLE="quiz title" -P installer_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: status ${status}\n${out}${err}")
  endif()
endfunction()

# The installer takes the folder as a Windows path, last on its command line.
execute_process(COMMAND ${EMULATOR} winepath -w ${WORK}/Kestrelon
  OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
run(${EMULATOR} ${INSTALLER} /S /D=${dir})
run(${EMULATOR} ${CHECK} installed user ${dir} ${VERSION} ${PUBLISHER} --title ${TITLE})
# A copy of the program that does not close when asked stops the uninstaller, which
# says why and leaves the installation whole.
run(${EMULATOR} ${CHECK} uninstall-refused user ${dir})
run(${EMULATOR} ${CHECK} installed user ${dir} ${VERSION} ${PUBLISHER})
# Copies that close when asked are closed, and everything goes.
run(${EMULATOR} ${CHECK} uninstall user ${dir} --running)
run(${EMULATOR} ${CHECK} removed user ${dir})
