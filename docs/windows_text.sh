#!/bin/sh
# Turns a UTF-8 text with LF line ends into a Windows-1252 text with CR LF line ends, as
# Notepad on every Windows version shows it. A character that Windows-1252 lacks fails the
# build instead of turning into a question mark. Usage: windows_text.sh INPUT OUTPUT
set -eu
iconv -f UTF-8 -t CP1252 "$1" > "$2.part"
LC_ALL=C awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' "$2.part" > "$2.crlf"
rm -f "$2.part"
mv "$2.crlf" "$2"
