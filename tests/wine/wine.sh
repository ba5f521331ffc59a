# Wine for the Windows tests. Source it after tests/lab/lab.sh (for lab_skip).
#
# Safety: under Wine a socket is made by the wineserver, in the wineserver's network
# namespace, whatever namespace the program runs in, and one wineserver serves a prefix.
# So every run stops the prefix's server first (a stray one from anywhere is replaced),
# checks the addresses of the namespace it is in, and only then starts the first Wine
# process there, which starts a new server beside it; the run stops that server at its
# end. The prefix is booted in a namespace with loopback alone.

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# No Mono or Gecko installer dialogs: the tests need neither.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

wine_require() {
  [[ -x $WINE64 && -x $WINESERVER ]] || lab_skip "the Windows tests need Wine (Debian package wine64)"
  # The dialogs draw with Wine's own Tahoma, the same on every machine, instead of what
  # fontconfig happens to offer.
  [[ -f /usr/share/wine/fonts/tahoma.ttf ]] ||
    lab_skip "the Windows tests need Wine's own fonts (Debian package fonts-wine)"
  command -v unshare >/dev/null || lab_skip "the Windows tests need unshare (util-linux)"
  unshare -n true 2>/dev/null || lab_skip "the Windows tests need the right to make network namespaces"
}

# wine_prefix FOLDER: the prefix in FOLDER, booted once (about 10 s), its server stopped.
# The boot's processes do not get the lock's descriptor: one of Wine's services that
# outlived its server (seen: winedevice.exe) would hold the lock, and every later test
# would wait for it for ever.
wine_prefix() {
  export WINEPREFIX=$1
  (
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      echo "Booting a Wine prefix in $WINEPREFIX"
      unshare -n bash -c "ip link set lo up && '$WINE64' wineboot -i >/dev/null 2>&1;
                          '$WINESERVER' -k 2>/dev/null; '$WINESERVER' -w" 9>&-
    fi
  ) 9>"$1.lock"
  [[ -f $WINEPREFIX/system.reg ]] || { echo "FAIL: the Wine prefix did not boot" >&2; exit 1; }
  # Debian's Wine does not load the fonts of its own data folder: without them in the
  # prefix, "MS Shell Dlg" (Tahoma) falls to whatever fontconfig offers, and the frames'
  # buttons, drawn with Marlett, show letters.
  cp -n /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# wine_locale FOLDER NAME: the locale NAME.UTF-8 (de_DE, ru_RU ...) made in FOLDER, for
# LOCPATH: Wine takes the user's language and code page from the C library's locale.
wine_locale() {
  mkdir -p "$1"
  localedef -i "$2" -f UTF-8 "$1/$2.UTF-8" >/dev/null 2>&1 ||
    lab_skip "localedef could not make the $2.UTF-8 locale (package locales)"
}

# wine_finder_lab SCREEN: the lab for morva-finder.exe: the default route (Wine hands the
# limited broadcast to Linux, which needs it), a device on each network (A1 named
# alpha.lab.example, B2 named beta) and an Xvfb display of that size. Needs SIM and WORK.
wine_finder_lab() {
  lab_up --route
  lab_add_host 1 10
  lab_add_host 2 10
  lab_spawn h1-10 "$WORK/a.log" "$SIM" --exit-after 600 --device "serial=A1 host=alpha.lab.example"
  lab_spawn h2-10 "$WORK/b.log" "$SIM" --exit-after 600 --device "serial=B2 host=beta"
  lab_wait_for "$WORK/a.log" "listening on" && lab_wait_for "$WORK/b.log" "listening on" &&
    lab_xvfb xvfb "$1"
}

# Stops the prefix's server, wherever it was started, and waits until it is gone.
wine_stop_server() {
  "$WINESERVER" -k 2>/dev/null
  "$WINESERVER" -w 2>/dev/null
  true
}

# Refuses to go on unless every IPv4 address of the namespace it runs in lies in the
# lab's ranges.
wine_check_isolated() {
  local address
  for address in $(ip -4 -o addr show | awk '{print $4}'); do
    case $address in
      10.77.*|127.*) ;;
      *) echo "REFUSED: address $address: this is not a lab namespace" >&2; exit 1 ;;
    esac
  done
}
