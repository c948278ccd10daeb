; The Windows installer (NSIS 3): the staged Reefward folder into Program Files, a Start-menu
; entry, and an uninstaller listed in Apps. Both run silently with /S.
; makensis -DVERSION=<project version> -DFILE_VERSION=<the same as four numbers a.b.c.d>
;          -DSTAGE=<staged Reefward folder> -DOUTFILE=<setup.exe>
;          -DUNINSTALL_LIST=<Delete/RMDir lines for the staged files> -DICON=<reefward.ico>

Unicode true
Target amd64-unicode

!ifndef VERSION | FILE_VERSION | STAGE | OUTFILE | UNINSTALL_LIST | ICON
  !error "makensis needs -DVERSION, -DFILE_VERSION, -DSTAGE, -DOUTFILE, -DUNINSTALL_LIST and -DICON"
!endif

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Reefward"
!define PUBLISHER "the Reefward developers"

Name "Reefward"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Reefward"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
Icon "${ICON}"
UninstallIcon "${ICON}"

; Windows shows these in the installer's file properties.
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Reefward"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Reefward ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT licence; libraries under their own licences, see licences\README.txt"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP|MB_OK "Reefward needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Reefward"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The game reads models\ from its working folder: the shortcut starts it in the folder that
  ; SetOutPath makes the current one.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Reefward.lnk" "$INSTDIR\reefward.exe" "" "$INSTDIR\reefward.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Reefward"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\reefward.exe$\",0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Reefward.lnk"
  ; Only the files this installer put there: anything else in the folder stays, and so does the folder then.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
