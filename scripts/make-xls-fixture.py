#!/usr/bin/env python3
"""Writes the old-format (.xls, BIFF8) workbook the import tests read.

No .xls writer is packaged for Debian 12's Python, so this script writes the
file itself: a compound document (version 3, 512-byte sectors, one FAT
sector chain, no mini stream) holding one "Workbook" stream of BIFF8
records. The workbook has two sheets: "Clients" with a caption row and
client rows (text, whole and fractional numbers, a date cell), and a
"Notes" sheet the import does not read (it makes the workbook report two
sheets). The stream is padded with a comment-free filler record so that it
is at least 4096 bytes long and lives in ordinary sectors.

    python3 scripts/make-xls-fixture.py clients/tests/data/clients.xls

The committed fixture was made with exactly that command; run it again after
changing the rows below and commit both.
"""
import struct
import sys

CLIENTS = [
    ["Last", "First", "SSN", "Zip", "Salary", "DOB"],
    ["Abbott", "Ann", "123-45-6789", 2134, 52000.5, ("date", 1961, 4, 15)],
    ["Baker", "Bill", "234-56-7890", 30301, 61000, ("date", 1958, 11, 2)],
    ["O'Neil; DROP TABLE", "Cé", "345-67-8901", 94110, 48250.25, ("date", 1970, 1, 31)],
]
NOTES = [["Made for the import tests"]]

ENDOFCHAIN = 0xFFFFFFFE
FREESECT = 0xFFFFFFFF
FATSECT = 0xFFFFFFFD
NOSTREAM = 0xFFFFFFFF
SECTOR = 512


def record(rtype, data=b""):
    return struct.pack("<HH", rtype, len(data)) + data


def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))


def day_number(y, m, d):
    """Days since 1899-12-30 (the 1900 date system's serial numbers)."""
    import datetime
    return (datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days


def xf(font, fmt, style):
    # ifnt, ifmt, type/protection (style XF: 0xFFF5, cell XF: parent 0), then
    # alignment, rotation, indent, used attributes, borders and pattern.
    kind = 0xFFF5 if style else 0x0000
    return record(0x00E0, struct.pack("<HHHBBBBIIH", font, fmt, kind, 0x20, 0, 0, 0 if style else 0xF8,
                                      0, 0, 0x20C0))


def unicode_string(text, length_bytes):
    try:
        body, flag = text.encode("latin-1"), 0
    except UnicodeEncodeError:
        body, flag = text.encode("utf-16-le"), 1
    head = struct.pack("<B" if length_bytes == 1 else "<H", len(text)) + bytes([flag])
    return head + body


def sheet_stream(rows, sst):
    out = bof(0x0010)
    ncols = max(len(r) for r in rows)
    out += record(0x0200, struct.pack("<IIHHH", 0, len(rows), 0, ncols, 0))
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, str):
                if value not in sst:
                    sst.append(value)
                out += record(0x00FD, struct.pack("<HHHI", r, c, 15, sst.index(value)))
            elif isinstance(value, tuple):
                out += record(0x0203, struct.pack("<HHHd", r, c, 16, float(day_number(*value[1:]))))
            else:
                out += record(0x0203, struct.pack("<HHHd", r, c, 15, float(value)))
    return out + record(0x000A)


def workbook():
    sst = []
    sheets = [("Clients", CLIENTS), ("Notes", NOTES)]
    bodies = [sheet_stream(rows, sst) for _, rows in sheets]

    def globals_part(offsets, padding):
        g = bof(0x0005)
        g += record(0x0042, struct.pack("<H", 0x04B0))            # code page: UTF-16
        g += record(0x0022, struct.pack("<H", 0))                 # 1900 date system
        font = struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + unicode_string("Arial", 1)
        for _ in range(4):                                        # fonts 0-3 (index 4 is never used)
            g += record(0x0031, font)
        for _ in range(15):
            g += xf(0, 0, True)                                   # the style XFs 0-14
        g += xf(0, 0, False)                                      # 15: the general cell format
        g += xf(0, 14, False)                                     # 16: a date cell (built-in m/d/yyyy)
        for (name, _), offset in zip(sheets, offsets):
            g += record(0x0085, struct.pack("<IBB", offset, 0, 0) + unicode_string(name, 1))
        strings = b"".join(unicode_string(s, 2) for s in sst)
        g += record(0x00FC, struct.pack("<II", len(sst), len(sst)) + strings)
        if padding:
            g += record(0x00EF, bytes(padding))                   # filler, skipped by readers
        return g + record(0x000A)

    plain = len(globals_part([0] * len(sheets), 0)) + sum(len(b) for b in bodies)
    padding = max(0, 4096 - plain - 4) + 2 if plain < 4096 else 0
    size_globals = len(globals_part([0] * len(sheets), padding))
    offsets, at = [], size_globals
    for b in bodies:
        offsets.append(at)
        at += len(b)
    return globals_part(offsets, padding) + b"".join(bodies)


def directory_entry(name, kind, child, start, size):
    raw = name.encode("utf-16-le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1) +
            struct.pack("<III", NOSTREAM, NOSTREAM, child) + bytes(16) + struct.pack("<I", 0) + bytes(16) +
            struct.pack("<IQ", start, size))


def compound_file(stream):
    stream_sectors = (len(stream) + SECTOR - 1) // SECTOR
    fat_sectors = 1
    while fat_sectors * (SECTOR // 4) < fat_sectors + stream_sectors + 1:
        fat_sectors += 1
    assert fat_sectors <= 109, "the fixture is far larger than this writer is meant for"
    first_stream = fat_sectors
    dir_sector = first_stream + stream_sectors
    fat = [FATSECT] * fat_sectors
    fat += [first_stream + i + 1 for i in range(stream_sectors - 1)] + [ENDOFCHAIN]
    fat += [ENDOFCHAIN]
    fat += [FREESECT] * (fat_sectors * (SECTOR // 4) - len(fat))
    difat = list(range(fat_sectors)) + [FREESECT] * (109 - fat_sectors)
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(16) +
              struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + bytes(6) +
              struct.pack("<IIIIIIIII", 0, fat_sectors, dir_sector, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0) +
              struct.pack("<109I", *difat))
    directory = (directory_entry("Root Entry", 5, 1, ENDOFCHAIN, 0) +
                 directory_entry("Workbook", 2, NOSTREAM, first_stream, len(stream)))
    directory += (bytes(64) + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM) +
                  bytes(48)) * 2
    body = struct.pack("<%dI" % len(fat), *fat) + stream.ljust(stream_sectors * SECTOR, b"\0") + directory
    return header + body


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-xls-fixture.py OUTPUT.xls")
    with open(sys.argv[1], "wb") as f:
        f.write(compound_file(workbook()))


if __name__ == "__main__":
    main()
