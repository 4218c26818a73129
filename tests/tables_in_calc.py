#!/usr/bin/python3
"""Holds the CSV tables, as LibreOffice Calc reads them in a locale, against their own text.

Usage: tables_in_calc.py STEM SEPARATOR DECIMAL_CHAR XLSX_FOLDER [--not-numbers]

STEM is the tables' name without number and extension (".../Messung" for Messung000.CSV ...),
written with SEPARATOR and DECIMAL_CHAR. XLSX_FOLDER holds what `soffice --convert-to xlsx`
made of each table when Calc opened it in a locale, its field separator SEPARATOR (as a user of
that locale opens a CSV file). Every value of a device or diagnosis table must be a number
cell there, the table's number: a cell that Calc took for a text or a date, or a row left in
one cell, fails. With --not-numbers the check is turned round: at least one value must fail,
as tables that the locale does not read as numbers do. Prints what it compared; exits 1 on
failure.
"""
import glob
import os
import sys

import openpyxl


def table_rows(path, separator):
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines[1], [line.split(separator) for line in lines[2:]]


def main():
    stem, separator, decimal_char, folder = sys.argv[1:5]
    turned = "--not-numbers" in sys.argv[5:]
    tables = sorted(glob.glob(stem + "[0-9][0-9][0-9].CSV"))
    if not tables:
        print(f"no tables {stem}NNN.CSV")
        return 1
    compared = failed = 0
    first_failure = None
    for table in tables:
        number = table[len(stem):len(stem) + 3]
        caption, rows = table_rows(table, separator)
        if caption.startswith(("Gerät", "device", "appareil")):
            continue  # an unknown record holds no rows of numbers
        book = os.path.join(folder, os.path.basename(table)[:-4] + ".xlsx")
        if not os.path.exists(book):
            print(f"record {number}: Calc made no {book}")
            return 1
        sheet = openpyxl.load_workbook(book).worksheets[0]
        shown = [list(row) for row in sheet.iter_rows(values_only=True)]
        for r, fields in enumerate(rows):
            cells = shown[2 + r] if 2 + r < len(shown) else []
            for j, text in enumerate(fields[1:]):
                if not text:
                    continue
                cell = cells[1 + j] if 1 + j < len(cells) else None
                expected = float(text.replace(decimal_char[:1], ".")) if decimal_char else float(text)
                compared += 1
                if isinstance(cell, bool) or not isinstance(cell, (int, float)) or abs(cell - expected) > 1e-9:
                    failed += 1
                    if first_failure is None:
                        first_failure = (f"record {number} row {r + 1} column {j + 1}: Calc holds {cell!r}, "
                                         f"the table {text!r}")
    if turned:
        if failed == 0:
            print(f"all {compared} values read as numbers, where none of them should")
            return 1
        print(f"{failed} of {compared} values not read as numbers, as expected (e.g. {first_failure})")
        return 0
    if failed:
        print(first_failure)
        return 1
    print(f"{compared} values in {len(tables)} tables read as the tables' numbers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
