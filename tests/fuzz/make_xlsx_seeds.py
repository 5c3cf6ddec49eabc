#!/usr/bin/env python3
"""Writes the hand-made .xlsx seeds of the xlsx fuzz target into tests/fuzz/corpus/xlsx:
packages whose members are stored, not deflated, so that mutations land in the XML
itself, each showing a way a sheet may place and type its cells. The strings seed and
the value forms are also the reader tests' fixtures (hand_*.xlsx).

    python3 tests/fuzz/make_xlsx_seeds.py
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "xlsx")
FIXTURES = os.path.join(HERE, "..", "data", "fixtures", "excel")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""

ROOT_RELS = f"""<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

WORKBOOK_RELS = f"""<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="{PKG}">
<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId3" Type="{REL}/styles" Target="styles.xml"/>
</Relationships>"""

# Styles: 0 General, 1 a built-in date, 2 a time code, 3 an elapsed time, 4 a date and
# time code, 5 a code whose quoted text holds date letters but shows a number.
STYLES = f"""<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="{MAIN}"><numFmts count="4">
<numFmt numFmtId="164" formatCode="hh:mm"/><numFmt numFmtId="165" formatCode="[h]:mm:ss"/>
<numFmt numFmtId="166" formatCode="yyyy\\-mm\\-dd hh:mm"/><numFmt numFmtId="167" formatCode="0.00&quot; days&quot;"/>
</numFmts><cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>
<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/></cellXfs></styleSheet>"""

STRINGS = f"""<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="{MAIN}" count="5" uniqueCount="5">
<si><t>Time</t></si>
<si><r><t>Vol</t></r><r><rPr><b/></rPr><t>tage</t></r><rPh sb="0" eb="1"><t>ignored</t></rPh></si>
<si><t xml:space="preserve">  </t></si>
<si><t>line_x000D_break and _x005F_x0041_</t></si>
<si><t>smile _xD83D__xDE00_ end</t></si>
</sst>"""


def workbook(extra_pr=""):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="{MAIN}" xmlns:r="{REL}"><workbookPr{extra_pr}/>
<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>"""


def sheet(rows):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData></worksheet>"""


SEEDS = {
    # Shared, rich, inline and escaped strings; cells and rows without references.
    "seed_hand_strings.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>'
        '<row><c t="s"><v>3</v></c><c r="C2" t="s"><v>4</v></c></row>'
        '<row r="4"><c r="B4" t="inlineStr"><is><t>inline</t></is></c>'
        '<c t="inlineStr"><is><r><t>ri</t></r><r><t>ch</t></r></is></c></row>')),
    # Each value type, and a styled cell without a value past the data.
    "seed_hand_types.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1"><v>1.5E3</v></c><c r="B1"><v> -0 </v></c><c r="C1" t="n"><v>.25</v></c>'
        '<c r="D1" t="b"><v>1</v></c><c r="E1" t="b"><v>0</v></c><c r="F1" t="e"><v>#DIV/0!</v></c></row>'
        '<row r="2"><c r="A2" t="str"><f>A1&amp;""</f><v>1500</v></c><c r="B2"><f>1/0</f></c>'
        '<c r="C2" t="d"><v>2024-02-29T13:45:00</v></c><c r="D2" t="d"><v>2024-03-01T00:00:00</v></c></row>'
        '<row r="3"><c r="A3"><v></v></c><c r="H9" s="1"/></row>')),
    # Numbers under date, time, elapsed and text-decorated number formats.
    "seed_hand_dates.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1" s="1"><v>45000</v></c><c r="B1" s="1"><v>45000.5</v></c>'
        '<c r="C1" s="2"><v>0.75</v></c><c r="D1" s="3"><v>2.5</v></c><c r="E1" s="4"><v>60</v></c>'
        '<c r="F1" s="5"><v>3.25</v></c><c r="G1" s="1"><v>0</v></c><c r="H1" s="1"><v>-1</v></c></row>')),
    "seed_hand_1904.xlsx": (workbook(' date1904="1"'), sheet(
        '<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="4"><v>1461.25</v></c></row>')),
    # Rows out of order, a cell reference in lower case, wide columns, the last row.
    "seed_hand_places.xlsx": (workbook(), sheet(
        '<row r="5"><c r="AB5"><v>5</v></c></row><row r="2"><c r="b2"><v>2</v></c></row>'
        '<row r="65535"><c r="A65535"><v>9</v></c></row>')),
    # The markup a sheet's scanner reads as pugixml does: prefixes, quotes of both kinds,
    # a '>' inside a value, references, an element inside a value, a second <v> or
    # sheetData, the <v> beside an inline string, self-closing cells and rows.
    "seed_hand_markup.xlsx": (workbook(), f"""<?xml version='1.0' encoding='utf-8'?>
<x:worksheet xmlns:x="{MAIN}"><x:dimension ref="A1:E3"/><x:sheetData>
<x:row r='1' spans="1:5" note=">"><x:c r="A1" t="str"><x:v>a&lt;b&amp;c&#65;&#x42;&quot;&apos;&gt;</x:v></x:c>
<x:c r="B1"><x:v>1<x:i/>2</x:v></x:c><x:c r="C1"><x:v>3</x:v><x:v>4</x:v></x:c >
<x:c r="D1" t="inlineStr"><x:is><x:t>a</x:t><x:r><x:t>b</x:t></x:r><x:t> d</x:t></x:is></x:c><x:c r="E1"/></x:row>
<x:row r="2"><x:c r="A2" t="inlineStr"><x:v>7</x:v><x:is><x:t>x</x:t></x:is></x:c><x:c r="B2"><x:is><x:t>5</x:t></x:is><x:v>6</x:v></x:c></x:row>
<x:row r="3"/></x:sheetData><x:sheetData><x:row r="4"><x:c r="A4"><x:v>9</x:v></x:c></x:row></x:sheetData></x:worksheet>"""),
    # Markup the scanner leaves to pugixml: a comment, CDATA, an entity it does not know.
    "seed_hand_markup_whole.xlsx": (workbook(), sheet(
        '<!-- a comment --><row r="1"><c r="A1" t="str"><v><![CDATA[a<b]]>&unknown;</v></c>'
        '<c r="B1"><v>2</v></c></row>')),
}


# The reader tests' fixtures of value forms: the ones a reader takes, and broken ones.
FIXTURE_SHEETS = {
    "hand_value_forms.xlsx": sheet(
        '<row r="1"><c r="A1"><v>+1.5</v></c><c r="B1"><v>1e-400</v></c><c r="C1" t="b"><v> 1 </v></c>'
        '<c r="D1" t="s"><v> 1 </v></c><c r="E1" s="0001"><v>2</v></c></row>'
        '<row r=" 2 "><c r="A2"><v>\n3\n</v></c></row>'),
    "hand_bad_boolean.xlsx": sheet('<row r="1"><c r="A1" t="b"><v>2</v></c></row>'),
    "hand_bad_type.xlsx": sheet('<row r="1"><c r="A1" t="x"><v>1</v></c></row>'),
    "hand_bad_infinity.xlsx": sheet('<row r="1"><c r="A1"><v>INF</v></c></row>'),
    "hand_bad_row.xlsx": sheet('<row r="2x"><c r="A2"><v>1</v></c></row>'),
}

# Parts that declare UTF-8 but hold other bytes (\udcb4 stands for the byte 0xB4): in an
# inline string, a date, a shared string and a sheet's name; and a character reference
# to half a surrogate pair. Each is (workbook, sheet, shared strings).
BAD_UTF8 = {
    "hand_bad_utf8_inline.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1" t="inlineStr"><is><t>Time</t></is></c>'
        '<c r="B1" t="inlineStr"><is><t>T\udcb4x</t></is></c></row>'), STRINGS),
    "hand_bad_utf8_date.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1"><v>1</v></c></row>'
        '<row r="2"><c r="C2" t="d"><v>2024-02-29T13:\udcb45:00</v></c></row>'), STRINGS),
    "hand_bad_utf8_string.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'),
        STRINGS.replace("<t>tage</t>", "<t>ta\udcb4ge</t>")),
    "hand_bad_utf8_name.xlsx": (workbook().replace('name="Data"', 'name="D\udcb4ta"'), sheet(
        '<row r="1"><c r="A1"><v>1</v></c></row>'), STRINGS),
    "hand_bad_utf8_reference.xlsx": (workbook(), sheet(
        '<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="inlineStr"><is><t>&#xD800;</t></is></c>'
        '</row>'), STRINGS),
}


def put(z, name, data):
    # A fixed time stamp: the same seeds on every run.
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    z.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data)


def write(path, wb, ws, strings=STRINGS):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        put(z, "[Content_Types].xml", CONTENT_TYPES)
        put(z, "_rels/.rels", ROOT_RELS)
        put(z, "xl/workbook.xml", wb)
        put(z, "xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        put(z, "xl/sharedStrings.xml", strings)
        put(z, "xl/styles.xml", STYLES)
        put(z, "xl/worksheets/sheet1.xml", ws)


def main():
    for name, (wb, ws) in SEEDS.items():
        write(os.path.join(OUT, name), wb, ws)
    write(os.path.join(FIXTURES, "hand_strings.xlsx"), *SEEDS["seed_hand_strings.xlsx"])
    for name, ws in FIXTURE_SHEETS.items():
        write(os.path.join(FIXTURES, name), workbook(), ws)
        write(os.path.join(OUT, "seed_" + name), workbook(), ws)
    for name, parts in BAD_UTF8.items():
        write(os.path.join(FIXTURES, name), *parts)
        write(os.path.join(OUT, "seed_" + name), *parts)
    # Books of other writers, their members stored instead of deflated.
    for book in ("xw_values.xlsx", "lo_values.xlsx", "xw_sheets_reversed.xlsx"):
        with zipfile.ZipFile(os.path.join(FIXTURES, book)) as src, \
                zipfile.ZipFile(os.path.join(OUT, "seed_stored_" + book), "w",
                                zipfile.ZIP_STORED) as dst:
            for info in src.infolist():
                put(dst, info.filename, src.read(info))


if __name__ == "__main__":
    main()
