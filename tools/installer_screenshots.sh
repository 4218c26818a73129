#!/usr/bin/env bash
# Takes PNGs of the installer's pages as a German user sees them: the welcome page, the choice
# between all users and one user, and the finish page. Goes through the installation with the
# keyboard (Enter on each page), then removes it again silently.
# Usage: installer_screenshots.sh SETUP_EXE OUTPUT_DIR (DISPLAY and WINEPREFIX set).
set -euo pipefail

setup="$1"
out="$2"
: "${DISPLAY:?installer_screenshots.sh needs DISPLAY}"
: "${WINEPREFIX:?installer_screenshots.sh needs WINEPREFIX}"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$out"

# The installer speaks the language of the system: German, as the manual is. Wine takes it
# from the C library's locale; where de_DE.UTF-8 is not installed, it is made into a folder
# of the build's own (LOCPATH), so the machine's locales stay as they are.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\{0,1\}8'; then
  export LOCPATH="$(dirname "$WINEPREFIX")/locale"
  if [ ! -f "$LOCPATH/de_DE.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    # localedef's status is 1 for mere warnings; the made locale is what counts.
    localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" || [ -f "$LOCPATH/de_DE.UTF-8/LC_CTYPE" ]
  fi
fi

# Wine draws the frame itself (no window manager on the virtual display), with the Marlett
# font for the title-bar buttons, as in screenshot.sh.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

# A folder of its own, so that no installation of the tests is touched.
folder='C:\vazorevuviz-screenshot'
unix_folder="$WINEPREFIX/drive_c/vazorevuviz-screenshot"
rm -rf "$unix_folder"

# As an administrator starts it (wine's user is one): the choice of users is offered, "all
# users" chosen. /D= gives the folder, which the folder page then shows.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine "$setup" "/D=$folder" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 300); do
  window="$(xdotool search --name 'Vazorevuviz OV [0-9]' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "installer_screenshots.sh: the installer ended early" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "installer_screenshots.sh: no installer window appeared" >&2; exit 1; }

shot() {  # NAME: the window as it is now, after it has painted
  sleep 1.5
  import -window "$window" "$out/$1.png"
  echo "$out/$1.png"
}
next() {  # the page's default button: Weiter, Annehmen, Installieren
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers Return
}

shot installer-willkommen
next                       # to the licence
sleep 1
next                       # accept it; to the choice of users
shot installer-benutzer
next                       # to the folder
sleep 1
next                       # install
for _ in $(seq 1 600); do
  [ -f "$unix_folder/Uninstall.exe" ] && break
  sleep 0.1
done
[ -f "$unix_folder/Uninstall.exe" ] || { echo "installer_screenshots.sh: the installation did not finish" >&2; exit 1; }
# Past the list of installed files, the finish page.
sleep 2
shot installer-fertig

# Leave without starting the program, then remove the installation again.
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
trap - EXIT
wine "$unix_folder/Uninstall.exe" /S >/dev/null 2>&1 || true
for _ in $(seq 1 300); do
  [ -e "$unix_folder" ] || break
  sleep 0.1
done
