; Installer of Vazorevuviz OV: the program, its manual, zuzazo.exe and the users' texts, for
; all users (Program Files, when run with administrator rights) or for one user (the user's
; own programs folder, no administrator rights needed), with a Start menu entry and an
; uninstaller listed among the installed programs.
;
; Built by installer/CMakeLists.txt: makensis -DVERSION=1.20 -DSTAGE=folder -DICON=app.ico
; -DOUTFILE=setup.exe, where STAGE holds VazorevuvizOV.exe, VazorevuvizOV.pdf, zuzazo.exe,
; LIESMICH.txt and LICENSE.txt.
;
; Command line, besides NSIS's own /S (silent) and /D=FOLDER (the folder, last and unquoted):
;   /AllUsers     install for all users (needs administrator rights)
;   /CurrentUser  install for the current user only
; The uninstaller is registered with the mode that it was installed in.

!ifndef VERSION | STAGE | ICON | OUTFILE
  !error "makensis needs -DVERSION, -DSTAGE, -DICON and -DOUTFILE (see installer/CMakeLists.txt)"
!endif

Unicode true
; The installer carries the x86_64 program, so it is a 64-bit program itself: it finds the
; 64-bit Program Files folder and registry view without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Vazorevuviz OV"
!define PUBLISHER "Vazorevuviz OV developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VazorevuvizOV"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; ---- all users or one user ------------------------------------------------------------------

; Administrators choose; everyone else installs for themselves without being asked for rights.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; An earlier installation decides an administrator's default mode.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION ChooseFolder
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "$(AdminRequired)"
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "$(AdminRequired)"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(AllUsersNotPossible)"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

; ---- pages --------------------------------------------------------------------------------

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunProgram)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunProgram
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(ShowReadme)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system whose language is none of the three.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

; ---- the installer's own texts --------------------------------------------------------------

LangString WelcomeText ${LANG_GERMAN} "Dieser Assistent installiert ${PRODUCT} ${VERSION}: das Programm zum Auslesen des Datenloggers orvi ZR, seine Bedienungsanleitung und das Kommandozeilenwerkzeug zuzazo.$\r$\n$\r$\nIhre Einstellungen und Ihre Daten bleiben erhalten, auch wenn Sie das Programm später wieder entfernen.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_ENGLISH} "This wizard installs ${PRODUCT} ${VERSION}: the program that reads out the orvi ZR data logger, its manual and the command-line tool zuzazo.$\r$\n$\r$\nYour settings and your data are kept, also when you remove the program later.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_FRENCH} "Cet assistant installe ${PRODUCT} ${VERSION} : le programme de lecture de l'enregistreur orvi ZR, son mode d'emploi et l'outil en ligne de commande zuzazo.$\r$\n$\r$\nVos réglages et vos données sont conservés, même si vous supprimez le programme plus tard.$\r$\n$\r$\n$_CLICK"

LangString RunProgram ${LANG_GERMAN} "${PRODUCT} jetzt starten"
LangString RunProgram ${LANG_ENGLISH} "Start ${PRODUCT} now"
LangString RunProgram ${LANG_FRENCH} "Démarrer ${PRODUCT} maintenant"

LangString ShowReadme ${LANG_GERMAN} "LIESMICH.txt anzeigen"
LangString ShowReadme ${LANG_ENGLISH} "Show LIESMICH.txt (German read-me)"
LangString ShowReadme ${LANG_FRENCH} "Afficher LIESMICH.txt (lisez-moi en allemand)"

LangString ProgramRunning ${LANG_GERMAN} "${PRODUCT} oder zuzazo läuft noch in $INSTDIR.$\r$\nBitte beenden Sie das Programm und wählen Sie dann Wiederholen."
LangString ProgramRunning ${LANG_ENGLISH} "${PRODUCT} or zuzazo is still running in $INSTDIR.$\r$\nPlease quit the program, then choose Retry."
LangString ProgramRunning ${LANG_FRENCH} "${PRODUCT} ou zuzazo est encore en cours d'exécution dans $INSTDIR.$\r$\nVeuillez quitter le programme, puis choisir Réessayer."

LangString AdminRequired ${LANG_GERMAN} "Für diese Installation sind Administratorrechte nötig."
LangString AdminRequired ${LANG_ENGLISH} "This installation needs administrator rights."
LangString AdminRequired ${LANG_FRENCH} "Cette installation nécessite les droits d'administrateur."

LangString AllUsersNotPossible ${LANG_GERMAN} "Ihr Benutzerkonto hat nicht die Rechte, ${PRODUCT} für alle Benutzer dieses Computers zu installieren oder zu entfernen."
LangString AllUsersNotPossible ${LANG_ENGLISH} "Your user account lacks the rights to install or remove ${PRODUCT} for all users of this computer."
LangString AllUsersNotPossible ${LANG_FRENCH} "Votre compte utilisateur n'a pas les droits pour installer ou supprimer ${PRODUCT} pour tous les utilisateurs de cet ordinateur."

LangString StartMenuComment ${LANG_GERMAN} "Datenlogger orvi ZR auslesen"
LangString StartMenuComment ${LANG_ENGLISH} "Read out the orvi ZR data logger"
LangString StartMenuComment ${LANG_FRENCH} "Lire l'enregistreur orvi ZR"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "MIT License"

; ---- what is installed --------------------------------------------------------------------

; The files of the installation, each installed and removed by name: the uninstaller never
; removes a folder with whatever it holds, so files of the user's own in the folder stay.
!macro InstalledFiles DO
  !insertmacro ${DO} "VazorevuvizOV.exe"
  !insertmacro ${DO} "VazorevuvizOV.pdf"
  !insertmacro ${DO} "zuzazo.exe"
  !insertmacro ${DO} "LIESMICH.txt"
  !insertmacro ${DO} "LICENSE.txt"
!macroend
!macro InstallFile NAME
  File "${STAGE}\${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; A running program's file can be neither replaced nor removed, and a half-replaced or
; half-removed installation helps nobody: wait until the user has closed it, or stop.
; Opening the file for writing fails while it runs. Silently, there is no one to ask: stop.
!macro NoteRunning NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${NAME}" a
    ${If} ${Errors}
      StrCpy $1 "running"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend
!macro CheckNotRunning UN
Function ${UN}CheckNotRunning
  Push $0
  Push $1
  retry:
  StrCpy $1 ""
  !insertmacro NoteRunning "VazorevuvizOV.exe"
  !insertmacro NoteRunning "zuzazo.exe"
  ${If} $1 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY retry
    DetailPrint "$(ProgramRunning)"
    Pop $1
    Pop $0
    Abort
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CheckNotRunning ""
!insertmacro CheckNotRunning "un."

Section "-Program"
  SetOutPath "$INSTDIR"
  Call CheckNotRunning
  !insertmacro InstalledFiles InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\VazorevuvizOV.exe" "" "$INSTDIR\VazorevuvizOV.exe" 0 \
    SW_SHOWNORMAL "" "$(StartMenuComment)"

  ; The entry among the installed programs, in the hive of the install mode (SHCTX).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\VazorevuvizOV.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Call un.CheckNotRunning
  !insertmacro InstalledFiles RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  ; Last, so that the entry stays listed while anything of the installation is left.
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; ---- start ----------------------------------------------------------------------------------

Var CommandLineFolder

Function .onInit
  ; /D= has set $INSTDIR before this point; the install mode would overwrite it.
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

; Called whenever the install mode is set: the folder given on the command line, or that of
; an earlier installation in this mode, or the mode's default that MultiUser has set.
Function ChooseFolder
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
    Return
  ${EndIf}
  ${If} $MultiUser.InstallMode == "AllUsers"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; The program starts as the user who logged on, not with the installer's raised rights (its
; settings belong to that user): the shell starts it.
Function RunProgram
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\VazorevuvizOV.exe"'
FunctionEnd

Function un.onInit
  ; The uninstaller removes the installation in its own folder, whatever the registry says.
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $CommandLineFolder
  ; Started without /AllUsers or /CurrentUser (from the folder, say), the mode is a guess:
  ; the registry entry that names this folder decides it.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $MultiUser.InstallMode == "AllUsers"
  ${AndIf} $0 != $INSTDIR
  ${AndIf} $1 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $MultiUser.InstallMode == "CurrentUser"
  ${AndIf} $1 != $INSTDIR
  ${AndIf} $0 == $INSTDIR
    ${If} $MultiUser.Privileges == "Admin"
    ${OrIf} $MultiUser.Privileges == "Power"
      Call un.MultiUser.InstallMode.AllUsers
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersNotPossible)" /SD IDOK
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd
