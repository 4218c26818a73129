#!/usr/bin/python3
"""Holds the sheets of a workbook, as LibreOffice Calc shows them in a locale, against the tables.

Usage: workbook_in_calc.py STEM SEPARATOR DECIMAL_CHAR CSV_FOLDER LOCALE_DECIMAL [CALC_XLSX]

STEM is the tables' name without number and extension (".../Messung" for Messung000.TXT ...),
written with SEPARATOR and DECIMAL_CHAR. CSV_FOLDER holds what `soffice --convert-to csv`
made of every sheet of the workbook (one file per sheet, "NAME-SHEET.csv", ";" between fields,
each cell as shown), under a locale whose decimal separator is LOCALE_DECIMAL. Every row of a
device or diagnosis table must show in its sheet with the same label and the same numbers,
each shown with the table's decimal places in the locale's own way: a spreadsheet that took
"23.4" for a date or a text, or that put a row into one cell, fails here. The label shows as
the table's time of day, and where the record's heading names its start (dd.mm.yyyy or
yyyy-mm-dd, hh:mm behind it where given) the first column shows each row's date and time,
"2024-05-14 08:00", worked out here from the heading and the labels. CALC_XLSX is the workbook
as Calc saved it again in that locale: there the date-time and time cells must be typed as
dates and times, cell by cell, not texts that look like them. Prints how many numbers, dates and
times it compared and exits 1 on the first sheet that differs.
"""
import datetime
import re
import csv
import glob
import os
import sys


def table_rows(path, separator):
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines[1], [line.split(separator) for line in lines[2:]], lines[0]


def heading_start(heading):
    """The first date of a heading as (datetime of its day, minutes of its time or None)."""
    m = re.search(r"(?<!\d)(?:(\d{1,2})\.(\d{1,2})\.(\d{4})|(\d{4})-(\d{2})-(\d{2}))(?!\d)"
                  r"(?:[ \t]+(\d{1,2}):(\d{2})(?!\d))?", heading)
    if not m:
        return None
    if m.group(1):
        day, month, year = int(m.group(1)), int(m.group(2)), int(m.group(3))
    else:
        year, month, day = int(m.group(4)), int(m.group(5)), int(m.group(6))
    time = int(m.group(7)) * 60 + int(m.group(8)) if m.group(7) else None
    return datetime.datetime(year, month, day), time


def moments(start, labels):
    """Each row's moment: from the start's day, one day on for every label smaller than the
    one before, and one for a first label earlier than the start's time."""
    day0, time = start
    minutes = [int(a) * 60 + int(b) for a, b in (label.split(":") for label in labels)]
    offset = 1440 if time is not None and minutes and minutes[0] < time else 0
    result, previous = [], None
    for minute in minutes:
        if previous is not None and minute < previous:
            offset += 1440
        previous = minute
        result.append(day0 + datetime.timedelta(minutes=offset + minute))
    return result


def typed_cells(book, sheet_number, rows, dated):
    """Faults of the date-time and time cells of a sheet as Calc saved them: typed, not text."""
    import openpyxl
    for ws in openpyxl.load_workbook(book).worksheets:
        if ws.title.startswith(sheet_number + " "):
            break
    else:
        return f"no sheet {sheet_number} in {book}", 0
    count = 0
    for r, (moment, label) in enumerate(rows):
        first, second = (int(n) for n in label.split(":"))
        if dated:
            cell = ws.cell(4 + r, 1)
            if not cell.is_date or cell.value != moment:
                return f"row {r + 1}: Calc holds {cell.value!r} ({cell.number_format!r}), not the date {moment}", count
            count += 1
        if second < 60:
            cell = ws.cell(4 + r, 2)
            value = cell.value
            minutes = (value.total_seconds() / 60 if isinstance(value, datetime.timedelta) else
                       value.hour * 60 + value.minute if isinstance(value, (datetime.time, datetime.datetime)) else None)
            if not cell.is_date or minutes != first * 60 + second:
                return f"row {r + 1}: Calc holds {value!r} ({cell.number_format!r}), not the time {label}", count
            count += 1
    return None, count


def main():
    stem, separator, decimal_char, folder, locale_decimal = sys.argv[1:6]
    calc_xlsx = sys.argv[6] if len(sys.argv) > 6 else None
    compared = dates = typed = 0
    tables = sorted(glob.glob(stem + "[0-9][0-9][0-9].TXT"))
    if not tables:
        print(f"no tables {stem}NNN.TXT")
        return 1
    for table in tables:
        number = table[len(stem):len(stem) + 3]
        caption, rows, heading = table_rows(table, separator)
        sheets = glob.glob(os.path.join(folder, f"*-{number} *.csv"))
        if len(sheets) != 1:
            print(f"record {number}: {len(sheets)} sheets as CSV in {folder}")
            return 1
        with open(sheets[0], encoding="utf-8", newline="") as f:
            shown = list(csv.reader(f, delimiter=";"))
        if caption.startswith(("Gerät", "device", "appareil")):
            continue  # an unknown record holds no rows of numbers
        # The heading went through the decimal character's pass: its points are back as points.
        start = heading_start(heading.replace(decimal_char[:1], ".") if decimal_char else heading)
        labels = [fields[0] for fields in rows]
        expected_moments = moments(start, labels) if start else [None] * len(rows)
        for r, fields in enumerate(rows):
            cells = shown[3 + r] if 3 + r < len(shown) else []
            if len(cells) < 2 or cells[1] != fields[0]:
                print(f"record {number} row {r + 1}: label {cells[1:2]} where the table has {fields[0]!r}")
                return 1
            if start:
                wanted = expected_moments[r].strftime("%Y-%m-%d %H:%M")
                if cells[0] != wanted:
                    print(f"record {number} row {r + 1}: Calc shows {cells[0]!r} where the row's moment is {wanted!r}")
                    return 1
                dates += 1
            for j, text in enumerate(fields[1:]):
                cell = cells[2 + j] if 2 + j < len(cells) else ""
                expected = text.replace(decimal_char[:1], locale_decimal) if decimal_char else text
                if cell != expected:
                    print(f"record {number} row {r + 1} column {j + 1}: Calc shows {cell!r}, the table {text!r} "
                          f"(expected {expected!r} with the decimal separator {locale_decimal!r})")
                    return 1
                if text:
                    compared += 1
        if calc_xlsx:
            problem, count = typed_cells(calc_xlsx, number, list(zip(expected_moments, labels)), bool(start))
            if problem:
                print(f"record {number}: {problem}")
                return 1
            typed += count
    print(f"{compared} numbers and {dates} date-times in {len(tables)} sheets as the tables have them, decimal "
          f"separator {locale_decimal!r}" + (f"; {typed} date-time and time cells typed as such" if calc_xlsx else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
