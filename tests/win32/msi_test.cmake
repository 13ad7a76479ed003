# The package for all users as a school deploys it, under Wine's msiexec: silent
# installs, the installed program started, an older version upgraded in place, and
# silent removals, one while the program runs, that leave the users' own files.
#   cmake -DEMULATOR=wine -DMSI=new.msi -DOLDER_MSI=old.msi -DVERSION=x.y.z
#         -DOLDER_VERSION=x.y.w -DPUBLISHER=... -DCHECK=installcheck.exe -DWORK=dir
#         -DTITLE="quiz title" -P msi_test.cmake
# with KESTRELON_UPGRADE_CODE={...} in the environment.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}: status ${status}\n${out}${err}")
  endif()
endfunction()
function(windows_path path out)
  execute_process(COMMAND ${EMULATOR} winepath -w ${path}
    OUTPUT_VARIABLE windows OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${windows} PARENT_SCOPE)
endfunction()
windows_path(${MSI} msi)
windows_path(${OLDER_MSI} older_msi)

# Whatever a failed run before left installed.
run(${EMULATOR} ${CHECK} clean)

# As it comes: Program Files, and no preset quiz.
run(${EMULATOR} ${CHECK} install-msi ${msi})
run(${EMULATOR} ${CHECK} installed machine default ${VERSION} ${PUBLISHER})
# A copy of the program that does not close when asked stops the removal, which says
# why and leaves the installation whole; copies that close when asked are closed.
run(${EMULATOR} ${CHECK} uninstall-refused machine default)
run(${EMULATOR} ${CHECK} installed machine default ${VERSION} ${PUBLISHER})
run(${EMULATOR} ${CHECK} uninstall machine default --running)
run(${EMULATOR} ${CHECK} removed machine default)

# A folder and a preset quiz chosen on the command line (the sample quiz, so that the
# program opens it wherever it starts from; both with a space in the path), kept
# through the upgrade to this version, which is given neither.
windows_path("${WORK}/Kestrelon for school" dir)
run(${EMULATOR} ${CHECK} install-msi ${older_msi} "INSTALLDIR=${dir}" "PRESETQUIZ=${dir}\\Orvandel.txt")
run(${EMULATOR} ${CHECK} installed machine ${dir} ${OLDER_VERSION} ${PUBLISHER} --preset "${dir}\\Orvandel.txt")
run(${EMULATOR} ${CHECK} install-msi ${msi})
run(${EMULATOR} ${CHECK} installed machine ${dir} ${VERSION} ${PUBLISHER} --preset "${dir}\\Orvandel.txt"
  --title ${TITLE})
run(${EMULATOR} ${CHECK} uninstall machine ${dir})
run(${EMULATOR} ${CHECK} removed machine ${dir})
