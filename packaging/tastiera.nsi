; The installer of tastiera and filelist: per user, without administrator rights.
;
; Made by scripts/package.sh, which passes:
;   VERSION   MAJOR.MINOR.PATCH           OUTFILE  the installer to write
;   STAGE     the program folder to pack  ICON     the program's icon (.ico)
;   FILES     the generated file list
;   FAST      (optional) no compression, for the upgrade test's second installer
; The file list defines two macros: TASTIERA_INSTALL_FILES (File lines, the program folder
; without the user's words) and TASTIERA_REMOVE_FILES (Delete and RMDir lines for the same).
;
; The program keeps its word list and the counts of use beside it (VocabAuto.conteggi, never
; shipped), its settings (impostazioni.ini, never shipped: an upgrade leaves the user's),
; default.txt and BUFFER21.WAV in its own folder, so it is
; installed in a folder of the user (default %LOCALAPPDATA%\Programs\Tastiera), never under
; Program Files, which only an administrator may write.
;
; Switches of the installer (silent with /S):
;   /DESKTOP=1|0   a shortcut on the desktop (default 1; an upgrade keeps the earlier choice)
;   /AVVIO=1|0     start the keyboard at login (default 0; an upgrade keeps the earlier choice)
;   /D=FOLDER      the folder (last on the command line; an upgrade keeps the earlier folder)
; Switches of the uninstaller (disinstalla.exe):
;   /S             silent: the user's words and settings are kept unless /ELIMINAPAROLE is given
;   /AGGIORNAMENTO removes the program files only (words, settings, shortcuts and registry
;                  entries stay);
;                  run by a newer installer before it puts its own files in place

; A 64-bit installer for 64-bit programs (it runs where they run).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
!ifdef FAST
  SetCompress off
!else
  SetCompressor /SOLID lzma
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "${FILES}"

!define PRODUCT "Tastiera"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tastiera"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALLER "disinstalla.exe"
; The window class of every form of the keyboard.
!define KEYBOARD_CLASS "TastieraForm"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tastiera"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails hide
ShowUninstDetails hide

; No copyright line in the installer's version resource (its absence is a warning otherwise).
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tastiera.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Tastiera ora"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Italian"

VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di Tastiera"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSION}"

Var Updating      ; uninstaller: 1 with /AGGIORNAMENTO
Var RemoveWords   ; uninstaller: 1 with /ELIMINAPAROLE

; Closes the keyboard if it runs: its files cannot be replaced while it uses them. Asks the
; user to close it; a silent run closes it as its close box would (every word is saved as soon
; as it is learned, so nothing is lost) and gives up after five seconds.
!macro CLOSE_KEYBOARD_FUNCTION un
Function ${un}CloseKeyboard
  StrCpy $R8 0
  ${Do}
    FindWindow $R9 "${KEYBOARD_CLASS}"
    ${If} $R9 == 0
      Return
    ${EndIf}
    ${IfNot} ${Silent}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Tastiera è in funzione.$\r$\nChiudila (tasto Exit) e premi Riprova." IDRETRY retry
      Abort
      retry:
    ${Else}
      ${If} $R8 >= 20
        SetErrorLevel 2
        Abort
      ${EndIf}
      ; Every form of the keyboard: a secondary one hides, the main one ends the program.
      StrCpy $R7 0
      ${Do}
        FindWindow $R7 "${KEYBOARD_CLASS}" "" 0 $R7
        ${If} $R7 == 0
          ${ExitDo}
        ${EndIf}
        SendMessage $R7 ${WM_CLOSE} 0 0 /TIMEOUT=2000
      ${Loop}
      Sleep 250
      IntOp $R8 $R8 + 1
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_KEYBOARD_FUNCTION ""
!insertmacro CLOSE_KEYBOARD_FUNCTION "un."

Section "!Tastiera" SecProgram
  SectionIn RO
  Call CloseKeyboard
  SetOutPath "$INSTDIR"
  ; An earlier version takes its own files away first (its uninstaller knows them), so no file
  ; of it outlives the upgrade; the user's words stay.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    DetailPrint "Rimozione dei file della versione precedente..."
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S /AGGIORNAMENTO _?=$INSTDIR'
  ${EndIf}
  ; Some two thousand files: named on the status line, not one by one in the list.
  DetailPrint "Copia dei file del programma..."
  SetDetailsPrint textonly
  !insertmacro TASTIERA_INSTALL_FILES
  SetDetailsPrint both
  ; The user's words: the first-run word list and the empty user dictionary, only where the
  ; user has none yet. An upgrade never touches them.
  SetOverwrite off
  SetOutPath "$INSTDIR"
  File "${STAGE}/VocabAuto.txt"
  File "${STAGE}/utente.db"
  SetOutPath "$INSTDIR\utente"
  SetOverwrite on
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The Start-menu entries; the working folder of both programs is the program folder.
  CreateDirectory "$SMPROGRAMS\Tastiera"
  CreateShortCut "$SMPROGRAMS\Tastiera\Tastiera.lnk" "$INSTDIR\tastiera.exe" "" \
    "$INSTDIR\tastiera.exe" 0 SW_SHOWNORMAL "" "Tastiera su schermo per scrivere con il tocco"
  CreateShortCut "$SMPROGRAMS\Tastiera\Elenco dei file.lnk" "$INSTDIR\filelist.exe" "" \
    "$INSTDIR\filelist.exe" 0 SW_SHOWNORMAL "" "Elenco dei file della cartella di Windows"
  ; The optional parts below add these again when they are chosen.
  Delete "$DESKTOP\Tastiera.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "Tastiera"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tastiera.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Collegamento sul desktop" SecDesktop
  CreateShortCut "$DESKTOP\Tastiera.lnk" "$INSTDIR\tastiera.exe" "" "$INSTDIR\tastiera.exe" 0 \
    SW_SHOWNORMAL "" "Tastiera su schermo per scrivere con il tocco"
SectionEnd

Section /o "Avvia Tastiera all'accesso a Windows" SecLogin
  WriteRegStr HKCU "${RUN_KEY}" "Tastiera" '"$INSTDIR\tastiera.exe"'
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} \
    "La tastiera su schermo, l'elenco dei file e la voce. Le parole imparate restano."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Un'icona di Tastiera sul desktop."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLogin} \
    "La tastiera si apre da sola ogni volta che entri in Windows."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; A switch /NAME=1 or /NAME=0 selects or clears a section.
!macro OPTION_SWITCH params name section
  ClearErrors
  ${GetOptions} "${params}" "/${name}=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == 1
      !insertmacro SelectSection ${section}
    ${Else}
      !insertmacro UnselectSection ${section}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext current
  ; An upgrade keeps the choices made at the earlier installation.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    ${IfNot} ${FileExists} "$DESKTOP\Tastiera.lnk"
      !insertmacro UnselectSection ${SecDesktop}
    ${EndIf}
    ReadRegStr $1 HKCU "${RUN_KEY}" "Tastiera"
    ${If} $1 != ""
      !insertmacro SelectSection ${SecLogin}
    ${EndIf}
  ${EndIf}
  ${GetParameters} $R0
  !insertmacro OPTION_SWITCH $R0 DESKTOP ${SecDesktop}
  !insertmacro OPTION_SWITCH $R0 AVVIO ${SecLogin}
  ${If} ${Silent}
    Call CheckFolder
  ${EndIf}
FunctionEnd

; The folder must be one the user can write: the program writes its words there.
Function CheckFolder
  StrCpy $R2 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $R2 1
    ClearErrors
    CreateDirectory "$INSTDIR"
  ${EndIf}
  ClearErrors
  FileOpen $R3 "$INSTDIR\prova-scrittura.tmp" w
  ${If} ${Errors}
    ${If} $R2 == 1
      RMDir "$INSTDIR"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Non è possibile scrivere nella cartella$\r$\n$INSTDIR$\r$\n$\r$\n\
      Tastiera conserva le parole imparate nella propria cartella: scegli una cartella tua, \
      per esempio quella proposta." /SD IDOK
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    Abort
  ${EndIf}
  FileClose $R3
  Delete "$INSTDIR\prova-scrittura.tmp"
  ${If} $R2 == 1
    RMDir "$INSTDIR"
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
  StrCpy $Updating 0
  StrCpy $RemoveWords 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AGGIORNAMENTO" $R1
  ${IfNot} ${Errors}
    StrCpy $Updating 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ELIMINAPAROLE" $R1
  ${IfNot} ${Errors}
    StrCpy $RemoveWords 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ${If} $Updating != 1
    Call un.CloseKeyboard
  ${EndIf}
  DetailPrint "Rimozione dei file del programma..."
  SetDetailsPrint textonly
  !insertmacro TASTIERA_REMOVE_FILES
  SetDetailsPrint both
  ; What the program writes beside itself while it runs.
  Delete "$INSTDIR\default.txt"
  Delete "$INSTDIR\default.txt.tmp"
  Delete "$INSTDIR\BUFFER21.WAV"
  Delete "$INSTDIR\BUFFER21.WAV.tmp"
  ${If} $Updating == 1
    Return
  ${EndIf}

  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\Tastiera\Tastiera.lnk"
  Delete "$SMPROGRAMS\Tastiera\Elenco dei file.lnk"
  RMDir "$SMPROGRAMS\Tastiera"
  Delete "$DESKTOP\Tastiera.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "Tastiera"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The user's words go only when the user says so (a silent run: with /ELIMINAPAROLE).
  ${IfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Eliminare anche le parole imparate dalla tastiera?$\r$\n$\r$\n\
      Rispondendo No, l'elenco delle parole (VocabAuto.txt) e le parole registrate \
      (utente.db, cartella utente) restano in$\r$\n$INSTDIR$\r$\n\
      con le impostazioni (impostazioni.ini), e una nuova installazione nella stessa \
      cartella le ritrova." IDNO keep
    StrCpy $RemoveWords 1
    keep:
  ${EndIf}
  ${If} $RemoveWords == 1
    Delete "$INSTDIR\VocabAuto.txt"
    Delete "$INSTDIR\VocabAuto.txt.tmp"
    ; The counts of use the ranked suggestions keep beside the words.
    Delete "$INSTDIR\VocabAuto.conteggi"
    Delete "$INSTDIR\VocabAuto.conteggi.tmp"
    Delete "$INSTDIR\utente.db"
    Delete "$INSTDIR\utente.db.tmp"
    RMDir /r "$INSTDIR\utente"
    ; The user's settings go with the words, and stay with them.
    Delete "$INSTDIR\impostazioni.ini"
    Delete "$INSTDIR\impostazioni.ini.tmp"
  ${Else}
    DetailPrint "Le parole imparate restano in $INSTDIR"
  ${EndIf}
  ; Only an empty folder goes: whatever else the user put there stays.
  RMDir "$INSTDIR"
SectionEnd
