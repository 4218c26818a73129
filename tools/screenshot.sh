#!/usr/bin/env bash
# Takes a PNG of the program's main window, or with "settings" of its settings dialog: starts
# the exe under wine, waits for its window (and opens the dialog from the file menu, as a user
# does with the keys Alt+D, E), captures it and closes the program.
# Usage: screenshot.sh EXE PNG [settings] (DISPLAY and WINEPREFIX set).
set -euo pipefail

exe="$1"
out="$2"
what="${3:-window}"
: "${DISPLAY:?screenshot.sh needs DISPLAY}"
: "${WINEPREFIX:?screenshot.sh needs WINEPREFIX}"
export WINEDEBUG="${WINEDEBUG:--all}"

# The window's caption depends on the stored language; both are looked for.
find_window() {
  xdotool search --onlyvisible --name '^(Vazorevuviz OV|Datalogger ZR)$' 2>/dev/null | head -n 1
}

# Without a window manager on the virtual display, wine is to draw the title bar and border
# itself, so the picture shows the window as a user sees it.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
# Wine draws the title-bar buttons with the Marlett font; a fresh prefix finds it only in its
# own Fonts folder.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

wine "$exe" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 300); do
  window="$(find_window || true)"
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "screenshot.sh: the program ended before its window appeared" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "screenshot.sh: no window appeared" >&2
  exit 1
fi

# Let the window paint itself completely before it is taken.
sleep 1
if [ "$what" = settings ]; then
  # The file menu's access key, then the settings command's (E, S or P by language).
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+d
  sleep 0.5
  for key in e s p; do
    xdotool key "$key"
    sleep 0.5
    dialog="$(xdotool search --onlyvisible --name '^(Einstellungen|Settings|Paramètres)$' 2>/dev/null | head -n 1 || true)"
    [ -n "$dialog" ] && break
  done
  if [ -z "${dialog:-}" ]; then
    echo "screenshot.sh: the settings dialog did not open" >&2
    exit 1
  fi
  window="$dialog"
  sleep 1
fi
mkdir -p "$(dirname "$out")"
# The frame that wine draws is part of the window; import takes the window with it.
import -window "$window" "$out"
# A dialog is left with Esc, so the program ends as after a plain start.
[ "$what" = settings ] && xdotool key --window "$window" Escape && sleep 0.5

# Closing the window as the close box does ends the program normally (the settings are saved):
# taskkill without /f sends the window WM_CLOSE.
wine taskkill /im "$(basename "$exe")" >/dev/null 2>&1 || true
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
trap - EXIT
