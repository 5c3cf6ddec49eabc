#!/usr/bin/python3
"""Makes the hand-built .xls fixtures: BIFF8 record layouts that no writer at hand
produces but the format allows or a damaged file shows, each in a minimal compound file
of one "Workbook" stream. The results are committed; run from anywhere:

    /usr/bin/python3 tools/make_biff_fixtures.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                   "fixtures", "excel")

BOF, EOF, XF, BOUNDSHEET = 0x0809, 0x000A, 0x00E0, 0x0085
NUMBER, STRING, FORMULA, LABEL = 0x0203, 0x0207, 0x0006, 0x0204


def record(rid, data=b""):
    return struct.pack("<HH", rid, len(data)) + data


def bof(kind):  # kind 0x0005 workbook globals, 0x0010 worksheet, 0x0020 chart
    return record(BOF, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x0206))


def number(row, col, value):
    return record(NUMBER, struct.pack("<HHHd", row, col, 0, value))


def label(row, col, text):
    return record(LABEL, struct.pack("<HHHHB", row, col, 0, len(text), 0) + text.encode("latin-1"))


def text_formula(row, col):
    # A formula whose result is text: the value's last two bytes 0xFFFF, its type 0.
    value = struct.pack("<BBBBBBH", 0, 0, 0, 0, 0, 0, 0xFFFF)
    return record(FORMULA, struct.pack("<HHH", row, col, 0) + value + struct.pack("<HI", 0, 0) +
                  struct.pack("<H", 0))


def string(text):
    return record(STRING, struct.pack("<HB", len(text), 0) + text.encode("latin-1"))


def workbook_stream(sheet_records):
    """Globals (one XF, one worksheet), then the sheet's records."""
    xf = record(XF, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    def globals_(sheet_at):
        name = b"Data"
        sheet = record(BOUNDSHEET, struct.pack("<IBBBB", sheet_at, 0, 0, len(name), 0) + name)
        return bof(0x0005) + xf + sheet + record(EOF)
    head = globals_(0)
    body = globals_(len(head)) + sheet_records
    return body + b"\0" * max(0, 4096 - len(body))  # a regular stream, not a mini one


def compound_file(stream):
    """A version 3 compound file: sector 0 the FAT, 1 the directory, then the stream."""
    sector = 512
    stream += b"\0" * (-len(stream) % sector)
    n = len(stream) // sector
    fat = [0xFFFFFFFD, 0xFFFFFFFE] + [3 + k for k in range(n - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (sector // 4 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1) +
                struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child) + b"\0" * 16 +
                struct.pack("<I", 0) + b"\0" * 16 + struct.pack("<IQ", start, size))

    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 2,
                                                                 len(stream))
    directory += entry("", 0, 0xFFFFFFFF, 0, 0) * 2
    return header + struct.pack("<%dI" % (sector // 4), *fat) + directory + stream


FIXTURES = {
    # An embedded chart's substream inside the sheet: its cached series values are NUMBER
    # records of the chart, not cells; the sheet's cells go on after its end.
    "hand_embedded_chart.xls": bof(0x0010) + label(0, 0, "Time") + number(1, 0, 1.5) +
    bof(0x0020) + number(0, 0, 111.0) + number(7, 5, 222.0) + record(EOF) + number(2, 0, 2.5) +
    record(EOF),
    # A formula's text must follow it: here a cell record stands between, which the format
    # does not allow (a reader that skipped to the text would lose that cell).
    "hand_formula_text_late.xls": bof(0x0010) + label(0, 0, "Name") + text_formula(1, 0) +
    number(2, 0, 5.0) + string("late") + record(EOF),
    # A cell given twice: the later record is its value, an empty text too.
    "hand_cell_twice.xls": bof(0x0010) + label(0, 0, "first") + label(0, 0, "") +
    label(1, 0, "kept") + number(2, 0, 1.0) + number(2, 0, 2.0) + record(EOF),
}


def main():
    for name, sheet in FIXTURES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(compound_file(workbook_stream(sheet)))


if __name__ == "__main__":
    main()
