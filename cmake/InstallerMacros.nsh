; Macros of the Windows installer beyond what the CPack template does.
;
; The replies of devices come from UDP port 9959 to whatever port the search sent from.
; Windows Defender Firewall's stateful filter lets a reply to the program's own unicast
; request in, but a reply to a broadcast only for about 3 s: a device that answers later,
; or a search with --wait beyond 3 s, needs a rule. The installer offers one for the two
; programs, UDP from remote port 9959 from any address (a subnet limit would shut out the
; routed networks that --target asks): Yes by default, and /NOFIREWALL leaves it out of a
; silent install. Only an administrator can add a rule: a user without those rights is
; not asked. The rule's name names the install's folder, so the uninstaller removes its
; own install's rule and leaves another's.
!include FileFunc.nsh

!define MORVA_FIREWALL_RULE_NAME "name=$\"morva-finder ($INSTDIR)$\""
!define MORVA_FIREWALL_RULE "advfirewall firewall add rule ${MORVA_FIREWALL_RULE_NAME} dir=in action=allow protocol=UDP remoteport=9959"

!macro MorvaOfferFirewallRule
  ClearErrors
  ${GetOptions} $CMDLINE "/NOFIREWALL" $R0
  IfErrors 0 morvaNoFirewallRule
  StrCmp $MultiUser.Privileges "Admin" +2
  StrCmp $MultiUser.Privileges "Power" 0 morvaNoFirewallRule
  MessageBox MB_YESNO|MB_ICONQUESTION \
    "Let the replies of morva devices through Windows Firewall?$\n$\nThis adds an inbound rule for morva-finder and morva-find: UDP from port 9959. Without it, replies that come later than about 3 seconds after a broadcast are blocked." \
    /SD IDYES IDNO morvaNoFirewallRule
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" ${MORVA_FIREWALL_RULE} program="$INSTDIR\bin\morva-finder.exe"'
  Pop $R0
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" ${MORVA_FIREWALL_RULE} program="$INSTDIR\bin\morva-find.exe"'
  Pop $R0
  morvaNoFirewallRule:
!macroend

!macro MorvaRemoveFirewallRule
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule ${MORVA_FIREWALL_RULE_NAME}'
  Pop $R0
!macroend

; The size "Apps & features" shows, which CPack's template does not write: the folder's
; size in KB.
!macro MorvaWriteEstimatedSize KEY
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  IntFmt $R0 "0x%08X" $R0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}" "EstimatedSize" "$R0"
!macroend

; A running finder holds the mutex Global\morva-finder-running (platform/os/RunningMarker.h):
; Windows cannot replace or delete a running program. The user is asked to close it and
; try again; a silent install or uninstall ends with status 2 and changes nothing. WHAT
; keeps the labels of the installer's and the uninstaller's copies apart.
!macro MorvaRefuseWhileRunning WHAT
  morvaCheckRunning_${WHAT}:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\morva-finder-running") p .r0'
  IntPtrCmp $0 0 morvaNotRunning_${WHAT}
  System::Call 'kernel32::CloseHandle(p r0)'
  IfSilent 0 +3
    SetErrorLevel 2
    Quit
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "morva-finder is running.$\n$\nClose every morva-finder and morva-find window, then choose Retry." \
    IDRETRY morvaCheckRunning_${WHAT}
  SetErrorLevel 2
  Quit
  morvaNotRunning_${WHAT}:
!macroend

; An upgrade: the older version's uninstaller, from the machine's uninstall entry or the
; user's, is found when the installer starts and run when the install starts, so that
; cancelling on a page leaves the older version as it was. Replacing a version installed
; for all users takes an administrator: a user without those rights is asked to elevate
; (the installer starts again through UAC, once). A failed removal stops the install with
; status 2 and a message, and nothing is installed.
Var MorvaOlderUninstaller
Var MorvaOlderPerMachine

!macro MorvaFindOlderVersion KEY
  StrCpy $MorvaOlderPerMachine 1
  ReadRegStr $MorvaOlderUninstaller HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}" "UninstallString"
  StrCmp $MorvaOlderUninstaller "" 0 morvaOlderFound
  StrCpy $MorvaOlderPerMachine 0
  ReadRegStr $MorvaOlderUninstaller HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}" "UninstallString"
  morvaOlderFound:
  StrCmp $MorvaOlderUninstaller "" morvaOlderDone
  StrCmp $MorvaOlderPerMachine 1 0 morvaOlderDone
  StrCmp $MultiUser.Privileges "Admin" morvaOlderDone
  StrCmp $MultiUser.Privileges "Power" morvaOlderDone
  ${GetParameters} $R1
  ClearErrors
  ${GetOptions} $R1 "/MORVAELEVATED" $R2
  IfErrors 0 morvaOlderNoAdministrator
  ExecShell "runas" "$EXEPATH" "$R1 /MORVAELEVATED"
  Quit
  morvaOlderNoAdministrator:
  MessageBox MB_OK|MB_ICONSTOP \
    "An older version of morva-finder is installed for all users of this computer. Only an administrator can replace it." \
    /SD IDOK
  SetErrorLevel 2
  Quit
  morvaOlderDone:
!macroend

!macro MorvaRemoveOlderVersion
  StrCmp $MorvaOlderUninstaller "" morvaNoOlderVersion
  ; The entry's command is the uninstaller's path in quotes.
  StrCpy $R0 $MorvaOlderUninstaller
  StrCpy $R1 $R0 1
  StrCmp $R1 "$\"" 0 +2
    StrCpy $R0 $R0 "" 1
  StrCpy $R1 $R0 1 -1
  StrCmp $R1 "$\"" 0 +2
    StrCpy $R0 $R0 -1
  ${GetParent} $R0 $R2
  ; Run in place (_?=), so that its status is its own.
  ClearErrors
  StrCpy $R3 "none"
  ExecWait '"$R0" /S _?=$R2' $R3
  IfErrors morvaOlderVersionFailed
  StrCmp $R3 0 morvaOlderVersionRemoved
  morvaOlderVersionFailed:
  MessageBox MB_OK|MB_ICONSTOP \
    "The older version of morva-finder could not be removed (status $R3). Nothing was installed." \
    /SD IDOK
  SetErrorLevel 2
  Abort
  morvaOlderVersionRemoved:
  ; Run in place, the uninstaller leaves itself and so its folder.
  Delete "$R0"
  RMDir "$R2"
  morvaNoOlderVersion:
!macroend
