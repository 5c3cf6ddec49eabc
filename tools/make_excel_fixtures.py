#!/usr/bin/python3
"""Makes the workbook fixtures of the workbook-import tests with third-party writers:
python3-xlsxwriter and python3-xlwt write workbooks directly, LibreOffice (headless)
converts some of them to its own .xlsx and .xls, and so does Gnumeric's ssconvert
(whose .xls keeps the text results of formulas, which LibreOffice's does not). The results are committed, so the tests
need none of these programs. Run from anywhere:

    /usr/bin/python3 tools/make_excel_fixtures.py

Needs python3-xlsxwriter, python3-xlwt, libreoffice-calc-nogui and gnumeric.
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import xlsxwriter
import xlwt

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                   "fixtures", "excel")


def path(name):
    return os.path.join(OUT, name)


def d20():
    # Titles and 19 rows of values, last used cell D20; below and beside the data,
    # cells that carry only a fill (Excel's own used range would count them).
    wb = xlsxwriter.Workbook(path("xw_d20.xlsx"))
    ws = wb.add_worksheet("Data")
    fill = wb.add_format({"bg_color": "#FFFF00"})
    for c, t in enumerate(["Time", "U", "I", "P"]):
        ws.write(0, c, t)
    for r in range(1, 20):
        ws.write_number(r, 0, r - 1)
        ws.write_number(r, 1, r * 0.5)
        ws.write_number(r, 2, -r * 1.25)
        ws.write_number(r, 3, r * r)
    for r in range(0, 40):
        for c in range(4, 10):
            ws.write_blank(r, c, None, fill)
    for r in range(20, 40):
        for c in range(0, 4):
            ws.write_blank(r, c, None, fill)
    ws.set_row(45, 30, fill)
    wb.close()


def b3():
    wb = xlsxwriter.Workbook(path("xw_b3.xlsx"))
    ws = wb.add_worksheet()
    ws.write("B3", "X")
    ws.write("C3", "Y")
    ws.write("B4", 1)
    ws.write("C4", 2)
    ws.write("B5", 3)
    ws.write("C5", 4)
    wb.close()


def sheets():
    wb = xlsxwriter.Workbook(path("xw_sheets.xlsx"))
    for name, rows in [("First", 2), ("Second", 5), ("Third", 7)]:
        ws = wb.add_worksheet(name)
        ws.write(0, 0, name)
        for r in range(1, rows):
            ws.write(r, 0, r)
            ws.write(r, 1, name + str(r))
    wb.close()
    # The same package with its files stored in the opposite order: the first file of
    # the archive is then the last sheet.
    with zipfile.ZipFile(path("xw_sheets.xlsx")) as src, \
            zipfile.ZipFile(path("xw_sheets_reversed.xlsx"), "w", zipfile.ZIP_DEFLATED) as dst:
        for info in reversed(src.infolist()):
            dst.writestr(info.filename, src.read(info.filename))


def chart_first():
    wb = xlsxwriter.Workbook(path("xw_chart_first.xlsx"))
    cs = wb.add_chartsheet("Chart")
    ws = wb.add_worksheet("Data")
    ws.write(0, 0, "Level")
    for r in range(1, 4):
        ws.write(r, 0, r * 10)
    chart = wb.add_chart({"type": "line"})
    chart.add_series({"values": "=Data!$A$2:$A$4"})
    cs.set_chart(chart)
    wb.close()


def values():
    wb = xlsxwriter.Workbook(path("xw_values.xlsx"))
    ws = wb.add_worksheet("Измерения")
    date = wb.add_format({"num_format": "yyyy-mm-dd"})
    dt = wb.add_format({"num_format": "dd.mm.yyyy hh:mm:ss"})
    tm = wb.add_format({"num_format": "hh:mm:ss"})
    dur = wb.add_format({"num_format": "[h]:mm:ss"})
    fixed = wb.add_format({"num_format": "0.00"})
    titles = ["Время", "Напряжение", "Формула", "Логика", "Ошибка", "Дата", "Объединено"]
    for c, t in enumerate(titles):
        ws.write(0, c, t)
    numbers = [1.5, -0.001, 1e300, 1e-300, 123456789012345678, 0.1 + 0.2, 2 / 3]
    for r, v in enumerate(numbers, 1):
        ws.write_number(r, 0, r)
        ws.write_number(r, 1, v, fixed if r == 1 else None)
        ws.write_formula(r, 2, "=A%d*2" % (r + 1), None, r * 2)
    ws.write_formula(8, 2, '="a"&"b"', None, "ab")
    ws.write_boolean(1, 3, True)
    ws.write_boolean(2, 3, False)
    ws.write_formula(3, 3, "=1>2", None, False)
    ws.write_formula(1, 4, "=1/0", None, "#DIV/0!")
    ws.write_formula(2, 4, "=NA()", None, "#N/A")
    ws.write_datetime(1, 5, datetime.datetime(2024, 3, 1), date)
    ws.write_datetime(2, 5, datetime.datetime(2024, 3, 1, 13, 45, 30), dt)
    ws.write_datetime(3, 5, datetime.datetime(2024, 3, 1, 6, 7, 8), date)
    ws.write_number(4, 5, 59, date)
    ws.write_number(5, 5, 60, date)
    ws.write_number(6, 5, 61, date)
    ws.write_number(7, 5, 0.75, tm)
    ws.write_number(8, 5, 1.5, dur)
    ws.merge_range("G2:H3", "Слитно")
    wb.close()


def long_text():
    # A formula whose text result is longer than one record holds.
    wb = xlsxwriter.Workbook(path("xw_long_text.xlsx"))
    ws = wb.add_worksheet()
    ws.write(0, 0, "Long")
    ws.write_formula(1, 0, '=REPT("ж",6000)', None, "ж" * 6000)
    ws.write_formula(2, 0, '=REPT("ab",3000)&"ю"', None, "ab" * 3000 + "ю")
    wb.close()


def gnumeric():
    for src, dst in [("xw_values.xlsx", "gn_values.xls"), ("xw_long_text.xlsx", "gn_long_text.xls")]:
        subprocess.run(["ssconvert", "--recalc", path(src), path(dst)], check=True,
                       capture_output=True)


def dates_1904():
    wb = xlsxwriter.Workbook(path("xw_1904.xlsx"), {"date_1904": True})
    ws = wb.add_worksheet()
    date = wb.add_format({"num_format": "yyyy-mm-dd"})
    ws.write(0, 0, "Day")
    ws.write_datetime(1, 0, datetime.datetime(2024, 3, 1), date)
    ws.write_number(2, 0, 0, date)
    wb.close()


def edges():
    wb = xlsxwriter.Workbook(path("xw_empty.xlsx"))
    wb.add_worksheet("Empty")
    wb.add_worksheet("Full").write(0, 0, "not read")
    wb.close()
    wb = xlsxwriter.Workbook(path("xw_one.xlsx"))
    wb.add_worksheet().write(0, 0, "Alone")
    wb.close()
    # One value below the last row a table can count, one well past it.
    for name, row in [("xw_row65536.xlsx", 65535), ("xw_row70000.xlsx", 69999)]:
        wb = xlsxwriter.Workbook(path(name))
        ws = wb.add_worksheet()
        ws.write(0, 0, "Title")
        ws.write(row, 0, 1)
        wb.close()
    wb = xlsxwriter.Workbook(path("xw_row65535.xlsx"))
    ws = wb.add_worksheet()
    ws.write(0, 0, "Title")
    ws.write(65534, 0, 7)
    wb.close()


def xlwt_books():
    # Enough long strings, Latin and Cyrillic mixed, that the shared string table runs
    # over several CONTINUE records and some strings are cut by a record boundary.
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Strings")
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    ws.write(0, 0, "Index")
    ws.write(0, 1, "Text")
    ws.write(0, 2, "Number")
    ws.write(0, 3, "Flag")
    for r in range(1, 201):
        ws.write(r, 0, r)
        text = ("Строка %d " % r) * (r % 7 + 1) + ("latin %d " % r) * (r % 5 + 1)
        ws.write(r, 1, text)
        ws.write(r, 2, r / 8)
        ws.write(r, 3, r % 2 == 0)
    ws.write(1, 4, datetime.date(2024, 3, 1), date)
    ws.write(2, 4, xlwt.Formula("A2+A3"))
    wb.add_sheet("Second").write(0, 0, "not read")
    wb.save(path("xlwt_strings.xls"))

    wb = xlwt.Workbook()
    wb.set_dates_1904(True)
    ws = wb.add_sheet("Days")
    ws.write(0, 0, "Day")
    ws.write(1, 0, datetime.date(2024, 3, 1), date)
    wb.save(path("xlwt_1904.xls"))

    wb = xlwt.Workbook()
    ws = wb.add_sheet("Tall")
    ws.write(0, 0, "Title")
    ws.write(65535, 0, 1)
    wb.save(path("xlwt_row65536.xls"))


PASSWORD_MACRO = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub SaveWithPassword(src As String, dst As String, filt As String)
  Dim args(0) As New com.sun.star.beans.PropertyValue
  args(0).Name = &quot;Hidden&quot;
  args(0).Value = True
  doc = StarDesktop.loadComponentFromURL(ConvertToURL(src), &quot;_blank&quot;, 0, args())
  Dim props(1) As New com.sun.star.beans.PropertyValue
  props(0).Name = &quot;FilterName&quot;
  props(0).Value = filt
  props(1).Name = &quot;Password&quot;
  props(1).Value = &quot;secret&quot;
  doc.storeToURL(ConvertToURL(dst), props())
  doc.close(True)
End Sub
</script:module>
"""


def libreoffice():
    # LibreOffice's own .xlsx and .xls of some of the books above.
    work = tempfile.mkdtemp()
    try:
        for src, stem in [("xw_d20.xlsx", "lo_d20"), ("xw_b3.xlsx", "lo_b3"),
                          ("xw_sheets.xlsx", "lo_sheets"), ("xw_values.xlsx", "lo_values"),
                          ("xw_1904.xlsx", "lo_1904")]:
            shutil.copy(path(src), os.path.join(work, stem + ".xlsx"))
            for fmt, ext in [('xls:MS Excel 97', "xls"),
                             ('xlsx:Calc MS Excel 2007 XML', "xlsx")]:
                out = os.path.join(work, ext)
                subprocess.run(["soffice", "--headless", "--norestore",
                                "-env:UserInstallation=file://" + work + "/profile",
                                "--convert-to", fmt, "--outdir", out,
                                os.path.join(work, stem + ".xlsx")],
                               check=True, capture_output=True)
                shutil.copy(os.path.join(out, stem + "." + ext), path(stem + "." + ext))
        # A password-protected .xls, saved by a LibreOffice Basic macro (the command
        # line cannot give a password). LibreOffice writes no encrypted .xlsx here.
        module = os.path.join(work, "profile", "user", "basic", "Standard", "Module1.xba")
        with open(module, "w") as f:
            f.write(PASSWORD_MACRO)
        subprocess.run(["soffice", "--headless", "--norestore",
                        "-env:UserInstallation=file://" + work + "/profile",
                        'macro:///Standard.Module1.SaveWithPassword("%s","%s","MS Excel 97")'
                        % (os.path.join(work, "lo_d20.xlsx"), path("lo_password.xls"))],
                       check=True, capture_output=True)
    finally:
        shutil.rmtree(work)


def bad():
    # Cut copies of real books, a text file under a workbook name, and a package whose
    # shared strings would inflate to 300 MiB (about 300 KB on disk).
    for src, dst in [("xw_d20.xlsx", "cut_d20.xlsx"), ("lo_d20.xls", "cut_d20.xls")]:
        data = open(path(src), "rb").read()
        open(path(dst), "wb").write(data[: len(data) // 2])
    open(path("text_renamed.xlsx"), "w").write("Time\n1\n2\n3\n")
    with zipfile.ZipFile(path("xw_d20.xlsx")) as src, \
            zipfile.ZipFile(path("bomb_strings.xlsx"), "w", zipfile.ZIP_DEFLATED,
                            compresslevel=9) as dst:
        for info in src.infolist():
            if info.filename != "xl/sharedStrings.xml":
                dst.writestr(info.filename, src.read(info.filename))
        with dst.open("xl/sharedStrings.xml", "w", force_zip64=True) as f:
            f.write(b'<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/'
                    b'spreadsheetml/2006/main"><si><t>')
            block = b" " * (1 << 20)
            for _ in range(300):
                f.write(block)
            f.write(b"</t></si></sst>")


def memory():
    # Packages that are small on disk and inflate within the limit, but whose strings
    # would take much memory: two million shared strings, and one string of 1 MiB that
    # 2100 cells share.
    ns = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'

    def variant(name, strings, sheet=None):
        with zipfile.ZipFile(path("xw_d20.xlsx")) as src, \
                zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as dst:
            for info in src.infolist():
                if info.filename == "xl/sharedStrings.xml":
                    dst.writestr(info.filename, strings)
                elif info.filename == "xl/worksheets/sheet1.xml" and sheet is not None:
                    dst.writestr(info.filename, sheet)
                else:
                    dst.writestr(info.filename, src.read(info.filename))

    head = b'<?xml version="1.0"?><sst ' + ns + b'><si><t>Time</t></si><si><t>U</t></si>' \
        b'<si><t>I</t></si><si><t>P</t></si>'
    variant("many_strings.xlsx", head + b"<si/>" * 2000000 + b"</sst>")
    rows = b"".join(b'<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r)
                    for r in range(1, 2101))
    variant("shared_long_string.xlsx",
            b'<?xml version="1.0"?><sst ' + ns + b'><si><t>' + b"x" * (1 << 20) +
            b"</t></si></sst>",
            b'<?xml version="1.0"?><worksheet ' + ns + b"><sheetData>" + rows +
            b"</sheetData></worksheet>")


def main():
    os.makedirs(OUT, exist_ok=True)
    d20()
    b3()
    sheets()
    chart_first()
    values()
    long_text()
    dates_1904()
    edges()
    xlwt_books()
    libreoffice()
    gnumeric()
    bad()
    memory()


if __name__ == "__main__":
    main()
