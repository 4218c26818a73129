#!/usr/bin/python3
"""Holds the sheets of a workbook, as LibreOffice Calc shows them in a locale, against the tables.

Usage: workbook_in_calc.py STEM SEPARATOR DECIMAL_CHAR CSV_FOLDER LOCALE_DECIMAL

STEM is the tables' name without number and extension (".../Messung" for Messung000.TXT ...),
written with SEPARATOR and DECIMAL_CHAR. CSV_FOLDER holds what `soffice --convert-to csv`
made of every sheet of the workbook (one file per sheet, "NAME-SHEET.csv", ";" between fields,
each cell as shown), under a locale whose decimal separator is LOCALE_DECIMAL. Every row of a
device or diagnosis table must show in its sheet with the same label and the same numbers,
each shown with the table's decimal places in the locale's own way: a spreadsheet that took
"23.4" for a date or a text, or that put a row into one cell, fails here. Prints how many
numbers it compared and exits 1 on the first sheet that differs.
"""
import csv
import glob
import os
import sys


def table_rows(path, separator):
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines[1], [line.split(separator) for line in lines[2:]]


def main():
    stem, separator, decimal_char, folder, locale_decimal = sys.argv[1:6]
    compared = 0
    tables = sorted(glob.glob(stem + "[0-9][0-9][0-9].TXT"))
    if not tables:
        print(f"no tables {stem}NNN.TXT")
        return 1
    for table in tables:
        number = table[len(stem):len(stem) + 3]
        caption, rows = table_rows(table, separator)
        sheets = glob.glob(os.path.join(folder, f"*-{number} *.csv"))
        if len(sheets) != 1:
            print(f"record {number}: {len(sheets)} sheets as CSV in {folder}")
            return 1
        with open(sheets[0], encoding="utf-8", newline="") as f:
            shown = list(csv.reader(f, delimiter=";"))
        if caption.startswith(("Gerät", "device", "appareil")):
            continue  # an unknown record holds no rows of numbers
        for r, fields in enumerate(rows):
            cells = shown[3 + r] if 3 + r < len(shown) else []
            if len(cells) < 2 or cells[1] != fields[0]:
                print(f"record {number} row {r + 1}: label {cells[1:2]} where the table has {fields[0]!r}")
                return 1
            for j, text in enumerate(fields[1:]):
                cell = cells[2 + j] if 2 + j < len(cells) else ""
                expected = text.replace(decimal_char[:1], locale_decimal) if decimal_char else text
                if cell != expected:
                    print(f"record {number} row {r + 1} column {j + 1}: Calc shows {cell!r}, the table {text!r} "
                          f"(expected {expected!r} with the decimal separator {locale_decimal!r})")
                    return 1
                if text:
                    compared += 1
    print(f"{compared} numbers in {len(tables)} sheets as the tables have them, decimal separator {locale_decimal!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
