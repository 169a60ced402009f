; The Windows setup program: velgora-<version>-setup.exe.
;   scripts/windows-setup makes it: makensis -DVERSION=... -DFILES=<installed folder>
;   -DICON=<velgora.ico> -DUNINSTALL_FILES=<list> -DOUTFILE=<setup.exe> velgora.nsi
; For one user (into the user's own Programs folder) or for all users (into
; Program Files), as chosen on its page or with /CurrentUser or /AllUsers;
; /S installs without asking. It adds a Start-menu shortcut, opens .velgora
; files with velgora.exe, and enters Velgora in Apps & Features with its
; uninstaller, which takes every one of these away again.
; A 64-bit setup program for a 64-bit program: it runs where the program
; runs, a 64-bit Wine without its 32-bit half too.
Target amd64-unicode
!include MUI2.nsh
!include FileFunc.nsh

!ifndef VERSION | FILES | ICON | UNINSTALL_FILES | OUTFILE
  !error "VERSION, FILES, ICON, UNINSTALL_FILES and OUTFILE must be given"
!endif

!define PRODUCT Velgora
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DESIGN_TYPE "Velgora.Design"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR ${PRODUCT}
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} setup"
VIAddVersionKey LegalCopyright "GPL-3.0-or-later"
VIAddVersionKey CompanyName "The Velgora team"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\velgora.exe"
!insertmacro MUI_PAGE_LICENSE "${FILES}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Velgora"
  SetOutPath "$INSTDIR"
  File /r "${FILES}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\velgora.exe" "" "$INSTDIR\velgora.exe" 0

  ; SHCTX is HKLM for all users, HKCU for one.
  WriteRegStr SHCTX "Software\Classes\.velgora" "" "${DESIGN_TYPE}"
  WriteRegStr SHCTX "Software\Classes\${DESIGN_TYPE}" "" "Velgora design"
  WriteRegStr SHCTX "Software\Classes\${DESIGN_TYPE}\DefaultIcon" "" '"$INSTDIR\velgora.exe",0'
  WriteRegStr SHCTX "Software\Classes\${DESIGN_TYPE}\shell\open\command" "" '"$INSTDIR\velgora.exe" "%1"'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Velgora team"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\velgora.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"

  ; Explorer shows the new association at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  ; The association only while it is still Velgora's.
  ReadRegStr $0 SHCTX "Software\Classes\.velgora" ""
  StrCmp $0 "${DESIGN_TYPE}" 0 +2
  DeleteRegKey SHCTX "Software\Classes\.velgora"
  DeleteRegKey SHCTX "Software\Classes\${DESIGN_TYPE}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; Only the files that the setup program put there; the folder goes last,
  ; so that its going tells that everything else has gone.
  !include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\uninstall.exe"

  ; The settings of the user who takes it away.
  SetShellVarContext current
  RMDir /r "$APPDATA\${PRODUCT}"
  DeleteRegKey HKCU "Software\${PRODUCT}"

  RMDir "$INSTDIR"
SectionEnd
