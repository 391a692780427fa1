"""Checks a zip archive with Python's own reader.

Arguments: the archive, then pairs of entry name and source file. Prints one line per
entry of the archive: name, method, flag bits, "same" or "differs" against its source
file, then "testzip" with the first bad entry or "none".
"""
import sys
import zipfile

path = sys.argv[1]
sources = dict(zip(sys.argv[2::2], sys.argv[3::2]))
with zipfile.ZipFile(path) as archive:
    for info in archive.infolist():
        data = archive.read(info.filename)
        same = "-"
        if info.filename in sources:
            with open(sources[info.filename], "rb") as f:
                same = "same" if f.read() == data else "differs"
        print(info.filename, info.compress_type, info.flag_bits, same)
    bad = archive.testzip()
    print("testzip", bad if bad else "none")
