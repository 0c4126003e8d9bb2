; The installer of the program folder packaging/windows/make-packages.sh gathers (STAGE). It
; installs for all users into Program Files (or the folder chosen the first time, remembered for
; updates) with a Start-menu shortcut that keeps each user's settings in
; %LOCALAPPDATA%\taluvoprint. Every running copy of the installed program is asked to end first
; (it finishes the file at hand); the files an older version installed are removed before this
; one's are placed. Its last page offers to run the program now, to start it with Windows (the
; program's own "Iniciar com o sistema") and a desktop shortcut. /S installs and uninstalls
; without asking; the same choices are switches:
;   /EXECUTAR=1|0                  run it at the end (silent: only when a copy was running)
;   /INICIAR_COM_WINDOWS=1|0       start with Windows (first install: yes; update: as it was)
;   /ATALHO_AREA_DE_TRABALHO=1|0   desktop shortcut (first install: no; update: as it was)
; The uninstaller asks whether to remove the user's settings, history and journal too; /S keeps
; them unless /REMOVER_CONFIGURACOES is given.
; Saved as UTF-8 with a byte-order mark: makensis reads it so whatever the build machine's code
; page (make-packages.sh also says -INPUTCHARSET UTF8).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "Taluvo Print"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TaluvoPrint"
!define NOT_ENDED "O ${APP} em execução não terminou. Finalize-o pelo ícone da bandeja (Finalizar) e tente de novo."
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Windows' startup-apps switch for a Run value; a missing mark reads as on.
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
; The value and command line the program itself writes for "Iniciar com o sistema"
; (RunKeyAutostart, started as the Start-menu shortcut starts it), so that both agree.
!define RUN_VALUE "TaluvoPrint"
!define KEEP_DATA_QUESTION "Remover também as configurações, o histórico e o diário de impressão do ${APP} deste usuário?$\r$\n$\r$\nEscolha Não para mantê-los: uma nova instalação volta a usá-los."

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
; An update goes where the seller installed the first time.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Instalador do ${APP}"
VIAddVersionKey "CompanyName" "Taluvo"
VIAddVersionKey "LegalCopyright" "Taluvo"

!ifdef SIGN
; The installer and the uninstaller makensis writes are signed as they are made, and so are the
; plugins they unpack (make-packages.sh signs copies; these take the place of NSIS's own).
!finalize '"${SIGN}" "%1"' = 0
!uninstfinalize '"${SIGN}" "%1"' = 0
!addplugindir /amd64-unicode "${SIGNED_PLUGINS}"
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include TextFunc.nsh

Var wasRunning
Var runNow
Var startWithWindows
Var desktopShortcut
Var desktopCheckbox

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

!define MUI_ICON "${__FILEDIR__}/resources/taluvoprint.ico"
!define MUI_UNICON "${MUI_ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Executar o ${APP} agora"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsTheUser
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Iniciar com o Windows"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION NoAction
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FinishLeave
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

; A switch /NAME=1 or /NAME=0 sets a choice; absent, it keeps its default.
!macro Choice name var
  ClearErrors
  ${GetOptions} $R0 "/${name}=" $R1
  ${IfNot} ${Errors}
    StrCpy ${var} $R1 1
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
  ; The defaults: as the seller left them on an update, the usual ones on a first install.
  StrCpy $runNow 1
  StrCpy $startWithWindows 1
  StrCpy $desktopShortcut 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $1 == ""
      StrCpy $startWithWindows 0
    ${EndIf}
    ${If} ${FileExists} "$DESKTOP\${APP}.lnk"
      StrCpy $desktopShortcut 1
    ${EndIf}
  ${EndIf}
  ${GetParameters} $R0
  !insertmacro Choice "INICIAR_COM_WINDOWS" $startWithWindows
  !insertmacro Choice "ATALHO_AREA_DE_TRABALHO" $desktopShortcut
  ; Silent, the program is started again only where it ran, unless the switch says otherwise.
  StrCpy $runNow ""
  !insertmacro Choice "EXECUTAR" $runNow
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function NoAction
FunctionEnd

; Started through Explorer, which runs it in the user's session with the user's rights, not with
; this installer's administrator rights (or as the administrator whose password was typed).
Function StartAsTheUser
  Exec '"$WINDIR\explorer.exe" "$SMPROGRAMS\${APP}\${APP}.lnk"'
FunctionEnd

Function FinishShow
  ${If} $runNow == "0"
    ${NSD_Uncheck} $mui.FinishPage.Run
  ${EndIf}
  ${If} $startWithWindows == "1"
    ${NSD_Check} $mui.FinishPage.ShowReadme
  ${Else}
    ${NSD_Uncheck} $mui.FinishPage.ShowReadme
  ${EndIf}
  ${NSD_CreateCheckbox} 120u 130u 195u 10u "Criar um atalho na área de trabalho"
  Pop $desktopCheckbox
  SetCtlColors $desktopCheckbox "${MUI_TEXTCOLOR}" "${MUI_BGCOLOR}"
  ${If} $desktopShortcut == "1"
    ${NSD_Check} $desktopCheckbox
  ${EndIf}
FunctionEnd

Function FinishLeave
  ${NSD_GetState} $mui.FinishPage.ShowReadme $0
  ${NSD_GetState} $desktopCheckbox $1
  StrCpy $startWithWindows 0
  StrCpy $desktopShortcut 0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $startWithWindows 1
  ${EndIf}
  ${If} $1 == ${BST_CHECKED}
    StrCpy $desktopShortcut 1
  ${EndIf}
  Call ApplyChoices
FunctionEnd

; Writes what the program's own "Iniciar com o sistema" writes, or removes it.
Function ApplyChoices
  ${If} $startWithWindows == "1"
    WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\taluvoprint.exe" --desktop-start'
    DeleteRegValue HKCU "${APPROVED_KEY}" "${RUN_VALUE}"
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
  ${If} $desktopShortcut == "1"
    CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\taluvoprint.exe" "--desktop-start" \
      "$INSTDIR\taluvoprint.exe" 0
  ${Else}
    Delete "$DESKTOP\${APP}.lnk"
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  ${If} ${Silent}
    Call ApplyChoices
    StrCpy $0 $runNow
    ${If} $0 == ""
      StrCpy $0 $wasRunning
    ${EndIf}
    ${If} $0 == "1"
      Call StartAsTheUser
    ${EndIf}
  ${EndIf}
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
SectionEnd

Section "Uninstall"
  Call un.EndRunningCopy
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  RMDir "$SMPROGRAMS\${APP}"
  Delete "$DESKTOP\${APP}.lnk"
  ; The program's files, one by one, so that nothing else a user put in the folder is lost.
!include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\taluvoprint.files"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The user's autostart entry would start a program that is gone.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegValue HKCU "${APPROVED_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The user's settings, history and journal: kept unless the user says otherwise, since they
  ; come back with a new installation. Only the program's own files go.
  ${un.GetParameters} $R0
  ClearErrors
  ${un.GetOptions} $R0 "/REMOVER_CONFIGURACOES" $R1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${KEEP_DATA_QUESTION}" /SD IDNO IDNO keepData
  ${EndIf}
  SetShellVarContext current
  Delete "$LOCALAPPDATA\taluvoprint\taluvoprint*"
  RMDir "$LOCALAPPDATA\taluvoprint"
  SetShellVarContext all
  keepData:
SectionEnd
