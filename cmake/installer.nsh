; What the Windows installer adds beyond copying the files, and the uninstaller takes away again.
; SHCTX is the machine's part of the registry when the installer runs for all users (with
; administrator rights), the user's own otherwise; the uninstaller picks the same one.

; The "Compile with Tolvane" action on .t00 files: a verb of the extension itself, under
; SystemFileAssociations, so that it shows on every .t00 file whatever program opens such a file
; and takes nothing from that program. It starts the shell with the file's name in double quotes,
; which the shell reads as one word, spaces and all.
!define TOLVANE_FILE_TYPE "Software\Classes\SystemFileAssociations\.t00"
!define TOLVANE_FILE_ACTION "${TOLVANE_FILE_TYPE}\shell\TolvaneCompile"

; Tells Explorer that the actions of a file type changed.
!macro TolvaneFileTypesChanged
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

!macro TolvaneAddFileAction
  WriteRegStr SHCTX "${TOLVANE_FILE_ACTION}" "" "Compile with Tolvane"
  WriteRegStr SHCTX "${TOLVANE_FILE_ACTION}\command" "" '"$INSTDIR\tolvanew.exe" "%1"'
  !insertmacro TolvaneFileTypesChanged
!macroend

!macro TolvaneRemoveFileAction
  DeleteRegKey SHCTX "${TOLVANE_FILE_ACTION}"
  ; The keys above it only when no other program keeps an action there.
  DeleteRegKey /ifempty SHCTX "${TOLVANE_FILE_TYPE}\shell"
  DeleteRegKey /ifempty SHCTX "${TOLVANE_FILE_TYPE}"
  !insertmacro TolvaneFileTypesChanged
!macroend

; The Start menu folder (beside the uninstaller's entry): the shell, which opens its Compile
; dialog, and the user's guide.
!macro TolvaneAddStartMenuEntries
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Tolvane.lnk" "$INSTDIR\tolvanew.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Tolvane guide.lnk" "$INSTDIR\tolvane.txt"
!macroend

; Runs twice, with $MUI_TEMP the Start menu folder as the uninstaller finds it, after the
; installer's own registry key is gone: that key's parent, the vendor's key, goes too when it is
; left empty.
!macro TolvaneRemoveStartMenuEntries
  Delete "$SMPROGRAMS\$MUI_TEMP\Tolvane.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Tolvane guide.lnk"
  DeleteRegKey /ifempty SHCTX "Software\Tolvane developers"
!macroend
