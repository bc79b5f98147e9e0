#!/usr/bin/python3
"""Writes the small seed corpus of the audio parser fuzz target.

The first byte of every seed chooses the file extension the fuzz target uses
(0 mp3, 1 flac, 2 ogg, 3 wav, 4 wv, 5 ape, 6 aac, 7 ac3, 8 mid, 9 other)."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(out, exist_ok=True)


def syncsafe(v):
    return bytes([(v >> 21) & 0x7F, (v >> 14) & 0x7F, (v >> 7) & 0x7F, v & 0x7F])


def ogg_page(payload, granule, seq, kind=0):
    segs = [255] * (len(payload) // 255) + [len(payload) % 255]
    return (b"OggS\0" + bytes([kind]) + struct.pack("<qIII", granule, 1, seq, 0) + bytes([len(segs)]) +
            bytes(segs) + payload)


def comments(fields):
    s = struct.pack("<I", 4) + b"seed" + struct.pack("<I", len(fields))
    for f in fields:
        s += struct.pack("<I", len(f)) + f
    return s


def ape(items):
    body = b"".join(struct.pack("<II", len(v), 0) + k + b"\0" + v for k, v in items)
    return body + b"APETAGEX" + struct.pack("<IIII", 2000, len(body) + 32, len(items), 0) + bytes(8)


frame = b"\xFF\xFB\x90\x00" + bytes(413)
frames = b"TIT2" + struct.pack(">I", 6) + b"\0\0\0Title" + b"COMM" + struct.pack(">I", 9) + b"\0\0\0eng\0hi!"
id3 = b"ID3\x03\0\0" + syncsafe(len(frames) + 20) + frames + bytes(20)
v1 = b"TAG" + b"t".ljust(30, b"\0") + b"a".ljust(30, b"\0") + b"b".ljust(30, b"\0") + b"2000" + bytes(28) + b"\0\x05\x11"
seeds = {"mp3": b"\0" + id3 + frame * 4 + v1}

info = bytes([0x0A, 0xC4, 0x42, 0xF0]) + struct.pack(">I", 441000)
si = struct.pack(">HH", 4096, 4096) + bytes(6) + info + bytes(16)
vc = comments([b"TITLE=Seed", b"ARTIST=Fuzz"])
seeds["flac"] = (b"\1fLaC" + b"\0" + struct.pack(">I", 34)[1:] + si + b"\x04" + struct.pack(">I", len(vc))[1:] + vc +
                 b"\x81" + struct.pack(">I", 16)[1:] + bytes(16) + bytes(64))

ident = b"\x01vorbis" + struct.pack("<IBIiiiBB", 0, 2, 44100, 0, 128000, 0, 0xB8, 1)
seeds["ogg"] = (b"\2" + ogg_page(ident, 0, 0, 2) + ogg_page(b"\x03vorbis" + vc + b"\x01", 0, 1) +
                ogg_page(bytes(300), 44100, 2, 4))
opus = b"OpusHead\x01\x02" + struct.pack("<HIhB", 312, 48000, 0, 0)
seeds["opus"] = b"\2" + ogg_page(opus, 0, 0, 2) + ogg_page(b"OpusTags" + vc, 0, 1) + ogg_page(bytes(100), 48000, 2, 4)

lst = b"INFO" + b"INAM" + struct.pack("<I", 4) + b"Seed"
chunks = (b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 8000, 32000, 4, 16) + b"LIST" + struct.pack("<I", len(lst)) + lst +
          b"data" + struct.pack("<I", 64) + bytes(64))
seeds["wav"] = b"\3RIFF" + struct.pack("<I", len(chunks) + 4) + b"WAVE" + chunks

flags = 1 | 4 | (9 << 23)
wv = b"wvpk" + struct.pack("<IHHIIII I", 24 + 40, 0x410, 0, 1000, 0, 1000, flags, 0) + bytes(40)
seeds["wv"] = b"\4" + wv + ape([(b"Title", b"Seed"), (b"Track", b"1")])
mac = (b"MAC " + struct.pack("<HHII", 3990, 0, 52, 24) + bytes(36) +
       struct.pack("<HHIIIHHI", 2000, 0, 73728, 100, 2, 16, 2, 44100))
seeds["ape"] = b"\5" + mac + bytes(50) + ape([(b"Album", b"Seed")])
adts = bytes([0xFF, 0xF1, 0x50, 0x80, 0x19, 0xFF, 0xFC]) + bytes(193)
seeds["aac"] = b"\6" + adts * 3
seeds["ac3"] = b"\7\x0B\x77\0\0\x14\0\xE0" + bytes(100)
seeds["mid"] = b"\x08MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", 4) + b"\0\xFF\x2F\0"

for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

# Hostile shapes: a version 2.4 frame size written as a plain number (00 00 00
# C8), free-format frames (bit rate index 0), a WAV whose sizes were left at
# 0xFFFFFFFF, a Vorbis comment with a malformed UTF-8 byte, and an MP3 under
# another format's name (the last extension, read by content).
comm = b"COMM\0\0\0\xC8\0\0" + b"\0eng\0" + b"c" * 195
tit2 = b"TIT2" + syncsafe(6) + b"\0\0\x03Titel"
hostile = {"mp3_id3v24_plain_size": b"\0" + b"ID3\x04\0\0" + syncsafe(len(comm) + len(tit2)) + comm + tit2 + frame * 3,
           "mp3_free_format": b"\0" + (b"\xFF\xFB\x02\x00" + bytes(60)) * 4,
           "wav_streamed": b"\3RIFF\xff\xff\xff\xffWAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 8000, 32000, 4, 16) +
                           b"data\xff\xff\xff\xff" + bytes(256),
           "ogg_malformed_utf8": b"\2" + ogg_page(ident, 0, 0, 2) +
                                 ogg_page(b"\x03vorbis" + comments([b"TITLE=Caf\xC3\xA9 \xE9\x80"]) + b"\x01", 0, 1) +
                                 ogg_page(bytes(300), 44100, 2, 4),
           "mp3_as_other": b"\x09" + frame * 4}
for name, data in hostile.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
