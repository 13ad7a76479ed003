; The Windows installer for one user: the program, the quiz checker and its window,
; the help file and the sample quiz side by side in one folder, Start-menu entries
; for the program and the checker window, "Open with" for
; .txt files, and an uninstaller that takes away just those. The user's quiz files
; and the remembered quiz file (the registry key Software\Kestrelon\Kestrelon) stay.
; For all users of a machine there is the MSI (kestrelon.wxs).
;
; Built by the build's "installer" target, which passes the file paths and the
; application's identity:
;   makensis -DTITLE=... -DVERSION=... -DCOMPANY=... -DCOPYRIGHT=... -DCOMMENTS=...
;            -DPROGRAM=... -DCHECKER=... -DCHECKERWINDOW=... -DHELPFILE=... -DSAMPLE=...
;            -DICON=... -DHEADERBITMAP=150x57.bmp -DWELCOMEBITMAP=164x314.bmp
;            -DCLOSER=kestrelon-close.dll -DOUTFILE=... kestrelon.nsi
;
; The uninstaller first asks the copies of the program running from the folder to
; close (kestrelon-close.dll). One that stays, or a file that cannot be removed,
; stops it with a message, before the entry among the installed apps goes: then
; nothing is orphaned and it can be run again. Silent (/S), the message goes to
; standard error and the exit status is 2; as the installed apps list runs it, the
; uninstaller hands over to a copy of itself and ends at once, so a deployment that
; needs the status runs a copy of Uninstall.exe with /S _?=FOLDER and waits for it.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; A per-user install: no administrator rights are needed, and the program writes
; nothing beside itself.
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${TITLE}"
; "Open with" for .txt files goes through a file type of our own, so the default
; program for .txt stays what it was.
!define PROGID "Kestrelon.Quiz"
!define CLASSES "Software\Classes"
; SHChangeNotify(SHCNE_ASSOCCHANGED): Explorer reads the file types anew.
!define ASSOC_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${TITLE}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${TITLE} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${TITLE} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The wizard's pictures, drawn from the program's logo by the build.
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADERBITMAP}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADERBITMAP}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOMEBITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOMEBITMAP}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestrelon.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartTitle)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages in the system's language where there is one of these, else English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "Arabic"
LangString StartTitle ${LANG_ENGLISH} "Start ${TITLE}"
LangString StartTitle ${LANG_GERMAN} "${TITLE} starten"
LangString StartTitle ${LANG_FRENCH} "Lancer ${TITLE}"
LangString StartTitle ${LANG_SPANISH} "Iniciar ${TITLE}"
LangString StartTitle ${LANG_ITALIAN} "Avvia ${TITLE}"
LangString StartTitle ${LANG_DUTCH} "${TITLE} starten"
LangString StartTitle ${LANG_PORTUGUESEBR} "Iniciar o ${TITLE}"
LangString StartTitle ${LANG_POLISH} "Uruchom ${TITLE}"
LangString StartTitle ${LANG_ARABIC} "تشغيل ${TITLE}"
LangString InUse ${LANG_ENGLISH} "${TITLE} cannot be removed: a program in $INSTDIR is in use. Close it, then uninstall ${TITLE} again."
LangString InUse ${LANG_GERMAN} "${TITLE} kann nicht entfernt werden: Ein Programm in $INSTDIR wird noch benutzt. Schließen Sie es und deinstallieren Sie ${TITLE} dann erneut."
LangString InUse ${LANG_FRENCH} "${TITLE} ne peut pas être supprimé : un programme de $INSTDIR est en cours d’utilisation. Fermez-le, puis désinstallez ${TITLE} à nouveau."
LangString InUse ${LANG_SPANISH} "No se puede quitar ${TITLE}: un programa de $INSTDIR está en uso. Ciérrelo y vuelva a desinstalar ${TITLE}."
LangString InUse ${LANG_ITALIAN} "Impossibile rimuovere ${TITLE}: un programma in $INSTDIR è in uso. Chiudilo, poi disinstalla di nuovo ${TITLE}."
LangString InUse ${LANG_DUTCH} "${TITLE} kan niet worden verwijderd: een programma in $INSTDIR is in gebruik. Sluit het en verwijder ${TITLE} daarna opnieuw."
LangString InUse ${LANG_PORTUGUESEBR} "Não é possível remover o ${TITLE}: um programa em $INSTDIR está em uso. Feche-o e desinstale o ${TITLE} novamente."
LangString InUse ${LANG_POLISH} "Nie można usunąć programu ${TITLE}: program w $INSTDIR jest w użyciu. Zamknij go, a potem ponownie odinstaluj ${TITLE}."
LangString InUse ${LANG_ARABIC} "لا يمكن إزالة ${TITLE}: أحد البرامج في $INSTDIR قيد الاستخدام. أغلقه ثم أعد إلغاء تثبيت ${TITLE}."

Section "${TITLE}"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=kestrelon.exe" "${PROGRAM}"
  File "/oname=kestrelon-check.exe" "${CHECKER}"
  File "/oname=kestrelon-checker.exe" "${CHECKERWINDOW}"
  File "/oname=QuizHelp.chm" "${HELPFILE}"
  File "/oname=Orvandel.txt" "${SAMPLE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${TITLE}.lnk" "$INSTDIR\kestrelon.exe" "" "$INSTDIR\kestrelon.exe" 0
  CreateShortcut "$SMPROGRAMS\${TITLE} Quiz Checker.lnk" "$INSTDIR\kestrelon-checker.exe" "" \
    "$INSTDIR\kestrelon-checker.exe" 0

  ; Listed with the installed apps, where it can be removed.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrelon.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "${COMMENTS}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the installed apps list shows, in KB, of what is in the folder now.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${TITLE} quiz"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\kestrelon.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\kestrelon.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROGID}" ""
  System::Call "${ASSOC_CHANGED}"
SectionEnd

; Stops the uninstaller, saying why: in a box (Retry goes back to the label given),
; or, silent, on standard error with the exit status 2.
!macro UninstallStops MESSAGE RETRY
  DetailPrint "${MESSAGE}"
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDCANCEL IDRETRY ${RETRY}
  ${If} ${Silent}
    System::Call 'kernel32::GetStdHandle(i -12) p .r9'
    ${If} $9 P<> 0
      FileWrite $9 "${MESSAGE}$\r$\n"
    ${EndIf}
  ${EndIf}
  SetErrorLevel 2
  Abort "${MESSAGE}"
!macroend

Section "Uninstall"
  SetShellVarContext current
  InitPluginsDir
  File "/oname=$PLUGINSDIR\kestrelon-close.dll" "${CLOSER}"
closing:
  ; The copies running from here are asked to close as a user would close them.
  System::Call '"$PLUGINSDIR\kestrelon-close.dll"::CloseProgramsIn(w "$INSTDIR", w "${TITLE}", w .r1, i ${NSIS_MAX_STRLEN}) i .r0 ? u'
  ${If} $0 != 0
    !insertmacro UninstallStops "$1" closing
  ${EndIf}
  ; The programs first: one that cannot go keeps the rest, the uninstaller and the
  ; entry among the installed apps.
removing:
  ClearErrors
  Delete "$INSTDIR\kestrelon.exe"
  Delete "$INSTDIR\kestrelon-check.exe"
  Delete "$INSTDIR\kestrelon-checker.exe"
  ${If} ${Errors}
    !insertmacro UninstallStops "$(InUse)" removing
  ${EndIf}
  Delete "$SMPROGRAMS\${TITLE}.lnk"
  Delete "$SMPROGRAMS\${TITLE} Quiz Checker.lnk"
  Delete "$INSTDIR\QuizHelp.chm"
  Delete "$INSTDIR\Orvandel.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: quiz files the user keeps here stay, and so does their folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROGID}"
  ; The keys only when nothing else is in them: this user's .txt settings stay.
  DeleteRegKey /ifempty HKCU "${CLASSES}\.txt\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.txt"
  System::Call "${ASSOC_CHANGED}"
SectionEnd
