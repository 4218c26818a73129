#!/bin/sh
# Builds VazorevuvizOV.pdf from manual.ms: the pictures as PDF, a first groff run that
# collects the headings with their numbers and pages, and a second that prints them as the
# contents and fills in the section numbers that the text refers to.
# Usage: build_manual.sh SOURCE_DIR WORK_DIR OUTPUT_PDF
set -eu
src="$1"
work="$2"
out="$3"
mkdir -p "$work"

# The pictures (every PNG beside the source, each NAME.png becoming NAME.pdf): 96 screen pixels
# to the inch, kept lossless (no JPEG) so the text stays sharp.
for png in "$src"/*.png; do
  name="$(basename "$png" .png)"
  pngtopnm "$png" | pnmtops -quiet -noturn -equalpixels -dpi 96 > "$work/$name.eps"
  gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pdfwrite \
     -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dDownsampleColorImages=false \
     -dCompatibilityLevel=1.4 -sOutputFile="$work/$name.pdf" "$work/$name.eps"
done

# -U: the picture macro asks pdfinfo for the picture's size.
groff_manual() {
  groff -k -t -U -ms -mden -Tpdf -dpaper=a4 -P-pa4 -dPICDIR="$work" "$@" "$src/manual.ms"
}

: > "$work/toc.ms"
groff_manual -z -dTOCFILE="$work/toc.ms" 2> "$work/pass1.log" || { cat "$work/pass1.log" >&2; exit 1; }
grep '^TOC|' "$work/pass1.log" |
  awk -F'|' '{ printf(".TOCLINE %s \"%s\" \"%s\" \"%s\"\n.ds REF-%s %s\n", $2, $3, $4, $5, $6, $3) }' \
  > "$work/toc.ms"
grep -v '^TOC|' "$work/pass1.log" >&2 || true
groff_manual -dTOCFILE="$work/toc.ms" > "$out.part" 2> "$work/pass2.log" || { cat "$work/pass2.log" >&2; exit 1; }
grep -v '^TOC|' "$work/pass2.log" >&2 || true
mv "$out.part" "$out"
