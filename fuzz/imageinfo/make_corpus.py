#!/usr/bin/python3
"""Writes the seed corpus of fuzz_imageinfo: small headers of each format,
built byte by byte. The first byte of each seed selects the file extension
(index into the fuzzer's extension table)."""
import os
import struct

EXT = ["jpg", "png", "mng", "jng", "bmp", "gif", "tif", "ico", "cur", "psd", "pnm", "webp", "icns",
       "tga", "jp2", "jpm", "jxl", "xbm", "xpm", "heic", "avif", "cr3", "dib", "bin"]
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)


def box(t, c):
    return struct.pack(">I", len(c) + 8) + t + c


def seed(name, ext, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([EXT.index(ext)]) + data)


png = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0) + b"\0" * 4
png += struct.pack(">I", 9) + b"pHYs" + struct.pack(">IIB", 2835, 2835, 1) + b"\0" * 4
seed("png", "png", png)
tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", 3)
tiff += struct.pack("<HHII", 256, 3, 1, 7) + struct.pack("<HHII", 257, 4, 1, 5)
tiff += struct.pack("<HHII", 282, 5, 1, 50) + struct.pack("<I", 0) + struct.pack("<II", 72, 1)
exif = b"Exif\0\0" + tiff
seed("exif_jpg", "jpg", b"\xff\xd8\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif +
     b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, 2, 3, 3) + b"\0" * 9 + b"\xff\xd9" + b"\0" * 8)
seed("tiff", "tif", tiff)
seed("bmp", "bmp", b"BM" + b"\0" * 12 + struct.pack("<IiiHHIIiiII", 124, 4, -4, 1, 24, 0, 0, 2835, 2835, 0, 0)
     + b"\0" * 16 + b"BGRs" + b"\0" * 68)
seed("gif", "gif", b"GIF89a" + struct.pack("<HHBBB", 2, 2, 0x80, 0, 0) + b"\0" * 6 + b",\0\0\0\0\2\0\2\0\0;")
seed("webp", "webp", b"RIFF" + struct.pack("<I", 30) + b"WEBPVP8X" + struct.pack("<I", 10) + b"\0" * 4 + b"\x0f\0\0\x0f\0\0" + b"\0" * 4)
seed("pam", "pnm", b"P7\nWIDTH 4\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nENDHDR\n")
seed("ico", "ico", b"\0\0\1\0\1\0" + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, 40, 22) + struct.pack("<IiiHH", 40, 16, 32, 1, 32) + b"\0" * 28)
seed("icns", "icns", b"icns\0\0\0\0" + b"is32" + struct.pack(">I", 12) + b"\0" * 4 + b"ic08" + struct.pack(">I", 8 + len(png)) + png)
seed("jp2", "jp2", b"\0\0\0\x0cjP  \r\n\x87\n" + box(b"ftyp", b"jp2 " + b"\0" * 8) +
     box(b"jp2h", box(b"ihdr", struct.pack(">IIHBBBB", 2, 3, 3, 7, 7, 0, 0)) +
         box(b"res ", box(b"resc", struct.pack(">HHHHBB", 11811, 1, 11811, 1, 0, 0)))))
seed("jxl", "jxl", b"\xff\x0a\x4f\x00" + b"\0" * 12)
ftyp = box(b"ftyp", b"heic\0\0\0\0heic")
seed("heic", "heic", ftyp + box(b"meta", b"\0" * 4 + box(b"iprp", box(b"ipco", box(b"ispe", b"\0" * 4 + struct.pack(">II", 40, 30)) +
                                                                      box(b"pixi", b"\0" * 4 + b"\3\x08\x08\x08")))) + box(b"mdat", b"x" * 16))
mvhd = box(b"mvhd", b"\0" * 12 + struct.pack(">II", 1000, 61500) + b"\0" * 80)
item = box(b"\xa9nam", box(b"data", struct.pack(">I", 1) + b"\0" * 4 + b"Song"))
meta = box(b"meta", b"\0" * 4 + box(b"hdlr", b"\0" * 25) + box(b"ilst", item))
seed("m4a", "bin", box(b"ftyp", b"M4A \0\0\0\0M4A ") + box(b"moov", mvhd + box(b"udta", meta)) + box(b"mdat", b"x" * 32))
seed("xpm", "xpm", b'/* XPM */\nstatic char *x[] = {\n"2 1 2 1",\n"a c #FF0000",\n"b c None",\n"ab"};\n')
seed("xbm", "xbm", b"#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {\n0x00, 0x00 };\n")

# Hostile shapes: boxes of length 1 to 7 in the JPEG 2000 and JPEG XL walks,
# a zero resolution denominator, and ISO base media boxes with 64-bit sizes.
seed("jp2_short_boxes", "jp2", b"\0\0\0\x0cjP  \r\n\x87\n" + box(b"ftyp", b"jp2 " + b"\0" * 8) + b"\0\0\0\x04" +
     box(b"jp2h", b"\0\0\0\x05X" + box(b"ihdr", struct.pack(">IIHBBBB", 2, 3, 3, 7, 7, 0, 0)) +
         box(b"res ", box(b"resc", struct.pack(">HHHHBB", 11811, 0, 11811, 0, 0, 0)))))
seed("jxl_short_boxes", "jxl", b"\0\0\0\x0cJXL \r\n\x87\n" + box(b"ftyp", b"jxl " + b"\0" * 8) + b"\0\0\0\x04" +
     box(b"jxlc", b"\xff\x0a\x4f\x00" + b"\0" * 12))


def box64(t, c):
    return struct.pack(">I", 1) + t + struct.pack(">Q", len(c) + 16) + c


mvhd64 = box(b"mvhd", b"\0" * 12 + struct.pack(">II", 1000, 61500) + b"\0" * 80)
seed("m4a_box64", "bin", box(b"ftyp", b"M4A \0\0\0\0M4A ") + box64(b"moov", mvhd64) + box64(b"mdat", b"x" * 32))
