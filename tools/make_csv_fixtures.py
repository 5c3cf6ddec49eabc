#!/usr/bin/python3
"""Makes the delimited text fixtures of the import tests with the programs users export
from: pandas' DataFrame.to_csv (its defaults, a decimal comma with a semicolon or a
comma, a tab-separated export) and LibreOffice Calc (headless), saving a sheet whose
numbers are formatted in a comma locale (German) as shown, with a semicolon and with a
comma between the fields. The results are committed, so the tests need neither
program. Run from anywhere:

    /usr/bin/python3 tools/make_csv_fixtures.py

Needs python3-pandas and libreoffice-calc-nogui.
"""
import os
import shutil
import subprocess
import tempfile

import pandas

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "fixtures", "csv")

TIME = [0.0, 0.5, 1.0, 1.5]
VOLTS = [1.25, -2.5, 3.75, 1e-05]
CURRENT = [10, 20, 30, 40]


def pandas_files():
    df = pandas.DataFrame({"Time": TIME, "U, V": VOLTS, "I": CURRENT})
    # The defaults write the index as a first column with an empty title.
    df.to_csv(os.path.join(OUT, "pandas_default.csv"))
    df.to_csv(os.path.join(OUT, "pandas_semicolon_comma.csv"), sep=";", decimal=",", index=False)
    df.to_csv(os.path.join(OUT, "pandas_comma_comma.csv"), decimal=",", index=False)
    df.to_csv(os.path.join(OUT, "pandas_tab.tsv"), sep="\t", index=False)


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:number-style style:name="N1" number:language="de" number:country="DE">
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
  </number:number-style>
  <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Messung">
{rows}
 </table:table></office:spreadsheet></office:body>
</office:document>
"""


def text_cell(t):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % t


def number_cell(v):
    return ('<table:table-cell table:style-name="ce1" office:value-type="float" '
            'office:value="%r"><text:p>%r</text:p></table:table-cell>' % (v, v))


def libreoffice_files():
    soffice = shutil.which("soffice")
    if not soffice:
        raise SystemExit("soffice not found: install libreoffice-calc-nogui")
    rows = ["<table:table-row>%s</table:table-row>" % "".join(map(text_cell, ["Zeit", "U; V", "I"]))]
    for t, u, i in zip(TIME, [1.25, -2.5, 3.75, 1234.5], CURRENT):
        rows.append("<table:table-row>%s</table:table-row>" % "".join(map(number_cell, [t, u, i])))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "messung.fods")
        with open(src, "w", encoding="utf-8") as f:
            f.write(FODS.replace("{rows}", "\n".join(rows)))
        # Field separator, text quote, UTF-8, first line; the ninth token saves the cells as
        # shown, so the numbers carry their format's decimal comma.
        for name, sep in (("lo_comma_locale_semicolon.csv", 59), ("lo_comma_locale_comma.csv", 44)):
            subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"),
                            "--headless", "--convert-to",
                            "csv:Text - txt - csv (StarCalc):%d,34,76,1,,0,false,true,true" % sep,
                            "--outdir", tmp, src], check=True, stdout=subprocess.DEVNULL)
            shutil.move(os.path.join(tmp, "messung.csv"), os.path.join(OUT, name))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    pandas_files()
    libreoffice_files()
