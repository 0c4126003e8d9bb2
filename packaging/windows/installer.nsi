; The installer of the program folder packaging/windows/make-packages.sh gathers (STAGE). It
; installs for all users into Program Files with a Start-menu shortcut that keeps each user's
; settings in %LOCALAPPDATA%\taluvoprint; the uninstaller leaves that folder alone. /S installs
; and uninstalls without asking. A copy of the program running from the Start menu is asked to
; end first (it finishes the file at hand); the files an older version installed are removed
; before this one's are placed, and the copy is started again when it was running.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "Taluvo Print"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TaluvoPrint"
!define NOT_ENDED "O ${APP} em execução não terminou. Finalize-o pelo ícone da bandeja (Finalizar) e tente de novo."

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
RequestExecutionLevel admin
ShowInstDetails show
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Instalador do ${APP}"
VIAddVersionKey "CompanyName" "Taluvo"
VIAddVersionKey "LegalCopyright" "Taluvo"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\PortugueseBR.nlf"

!include TextFunc.nsh

Var wasRunning

; The copy run from the Start menu holds its files open: it is asked, through the pipe a second
; start uses, to end as at a session's end, and this waits until its process is gone. Exit code 0:
; it was running and has ended; 1: none was running. A copy that did not answer or did not end
; would be left running files half replaced: nothing is changed, and the installer ends with 2.
!macro EndRunningCopy un
Function ${un}EndRunningCopy
  StrCpy $wasRunning 0
  IfFileExists "$INSTDIR\taluvoprint.exe" 0 done
  ClearErrors
  ExecWait '"$INSTDIR\taluvoprint.exe" --desktop-start --end-running-copy' $0
  IfErrors done ; a program that cannot start runs nowhere
  StrCmp $0 1 done
  StrCmp $0 0 0 notEnded
  StrCpy $wasRunning 1
  Goto done
  notEnded:
    MessageBox MB_OK|MB_ICONSTOP "${NOT_ENDED}" /SD IDOK
    SetErrorLevel 2
    Quit
  done:
FunctionEnd
!macroend
!insertmacro EndRunningCopy ""
!insertmacro EndRunningCopy "un."

; Each line of the list an installed version left: a file, or a folder ending in a backslash (after its
; files, deepest first), removed only when empty.
Function RemoveInstalledFiles
  ClearErrors
  FileOpen $1 "$INSTDIR\taluvoprint.files" r
  IfErrors done
  next:
    ClearErrors
    FileRead $1 $2
    IfErrors close
    ${TrimNewLines} "$2" $2
    StrCmp $2 "" next
    StrCpy $3 $2 1 -1
    StrCmp $3 "\" 0 file
    RMDir "$INSTDIR\$2"
    Goto next
  file:
    Delete "$INSTDIR\$2"
    Goto next
  close:
  FileClose $1
  Delete "$INSTDIR\taluvoprint.files"
  done:
FunctionEnd

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Install"
  Call EndRunningCopy
  Call RemoveInstalledFiles
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  File "/oname=taluvoprint.files" "${INSTALLED_FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\taluvoprint.exe" "--desktop-start" \
    "$INSTDIR\taluvoprint.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Taluvo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\taluvoprint.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Started again as the user started it, through the Start menu's shortcut: Explorer starts it
  ; in the user's session, not with this installer's administrator rights.
  StrCmp $wasRunning 1 0 +2
  Exec '"$WINDIR\explorer.exe" "$SMPROGRAMS\${APP}\${APP}.lnk"'
SectionEnd

Section "Uninstall"
  Call un.EndRunningCopy
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  RMDir "$SMPROGRAMS\${APP}"
  ; The program's files, one by one, so that nothing else a user put in the folder is lost.
!include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\taluvoprint.files"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The user's autostart entry would start a program that is gone.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "TaluvoPrint"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
