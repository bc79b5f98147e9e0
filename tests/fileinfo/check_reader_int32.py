#!/usr/bin/python3
"""Every unsigned 32-bit field of a file that a reader turns into a signed
32-bit result goes through MediaFitInt32, which gives 0 for a value that does
not fit (as a missing value does): cast as it stands, a sample rate of
0xFFFFFFFF showed as -1.

The scan lists, in the reader sources, each cast to int32_t whose argument is
an unsigned 32-bit read (GetDWordLE/BE, ReadDWordLE/BE, a reader's DWord(),
W32, Read32, or a cast to uint32_t) and each int32_t variable initialised
from one. A cast that is right as it stands is listed below with its reason;
any other one fails the check, and so does an entry below that no longer
matches (the list stays the sources' own).

Usage: check_reader_int32.py SOURCE_DIR [-v]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

UNSIGNED = r"(?:GetDWord(?:LE|BE)|ReadDWord(?:LE|BE)|[\w.>-]*\bDWord\(\)|[\w.>-]*\bW32|[\w.>-]*\bRead32|static_cast<uint32_t>)"
PATTERNS = [
    re.compile(r"(?:static_cast<int32_t>|\bint32_t)\(\s*" + UNSIGNED),
    re.compile(r"\bint32_t\s+\w+\s*=\s*" + UNSIGNED + r"\s*\("),
]

# (file, text on the line, why the cast is right as it stands)
ALLOWED = [
    ("QNKAudioInfoAPE.cpp", "Version = static_cast<int32_t>(GetDWordLE(f));", "tag header field, compared with 1000 and 2000, never shown"),
    ("QNKAudioInfoAPE.cpp", "Size = static_cast<int32_t>(GetDWordLE(f + 4));", "tag size, checked against the file before use, never shown"),
    ("QNKAudioInfoAPE.cpp", "Flags = static_cast<int32_t>(GetDWordLE(f + 12));", "a bit field"),
    ("QNKAudioInfoMP3.cpp", "f.Size = static_cast<int32_t>(GetDWordBE(h + 4));", "frame size, checked against the tag before use, never shown"),
    ("QNKMediaInfoASF.cpp", "const int32_t count = static_cast<int32_t>(r.DWord());", "the object count is signed in the reader's definition"),
    ("QNKMediaInfoASF.cpp", "const int64_t z = static_cast<int32_t>(r.DWord());", "object sizes are held as signed 32-bit values by definition"),
    ("QNKMediaInfoASF.cpp", "FileSize = static_cast<int32_t>(static_cast<uint32_t>(data.FileSize));", "the low 32 bits of the file size, by definition"),
    ("QNKMediaInfoOGG.cpp", "int32_t nominal = static_cast<int32_t>(GetDWordLE(VorbisHeader + 20));", "signed in the format (Vorbis bit rates)"),
    ("QNKImageInfo.cpp", "const int32_t w = static_cast<int32_t>(GetDWordLE(ih + 4));", "signed in the format (BMP)"),
    ("QNKImageInfo.cpp", "const int64_t h = static_cast<int32_t>(GetDWordLE(ih + 8));", "signed in the format (BMP: a negative height is a top-down picture)"),
    ("QNKImageInfo.cpp", "const int32_t xppm = static_cast<int32_t>(GetDWordLE(ih + 24));", "signed in the format (BMP), used only when above 0"),
    ("QNKImageInfo.cpp", "const int32_t yppm = static_cast<int32_t>(GetDWordLE(ih + 28));", "signed in the format (BMP), used only when above 0"),
    ("QNKImageInfo.cpp", "Height = static_cast<int32_t>(static_cast<uint32_t>(h < 0 ? -h : h));", "the magnitude of a signed 32-bit value, which fits"),
    ("QNKVideoInfo.cpp", "int32_t GetIntLE(const uint8_t* p) { return static_cast<int32_t>(GetDWordLE(p)); }", "AVI sizes and counts, each used only when above 0"),
]


def main():
    root = os.path.join(sys.argv[1], "lib", "fileinfo")
    verbose = "-v" in sys.argv
    found, bad = [], []
    used = set()
    for path, name in cpp_source.source_files(root, [""], (".cpp",)):
        for no, line in enumerate(cpp_source.read(path).splitlines(), 1):
            code = cpp_source.strip_line_comment(line)
            if not any(p.search(code) for p in PATTERNS):
                continue
            found.append((name, no, line.strip()))
            reason = next((i for i, (f, t, _) in enumerate(ALLOWED) if f == name and t in line), None)
            if reason is None:
                bad.append(f"{name}:{no}: {line.strip()}")
            else:
                used.add(reason)
    stale = [f"{f}: {t}" for i, (f, t, _) in enumerate(ALLOWED) if i not in used]
    if verbose or bad or stale:
        print(f"{len(found)} casts of an unsigned 32-bit read to a signed result in {root}:")
        for f, no, text in found:
            print(f"  {f}:{no}: {text}")
    for b in bad:
        print(f"NOT THROUGH MediaFitInt32: {b}")
    for s in stale:
        print(f"LISTED BUT NOT FOUND (remove it from the list): {s}")
    if not found:
        print("no cast found: the scan reads nothing")
        return 1
    print(f"{len(found)} found, {len(bad)} not through MediaFitInt32, {len(stale)} stale entries")
    return 1 if bad or stale else 0


if __name__ == "__main__":
    sys.exit(main())
