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

; A running finder holds the mutex Global\morva-finder-running (platform/RunningMarker.h):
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
