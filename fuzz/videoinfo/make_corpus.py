#!/usr/bin/python3
"""Writes the seed corpora of the video and document information fuzz
targets: small containers and documents built byte for byte."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


def le32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def vint(n):
    return bytes([0x80 | n]) if n < 127 else b'\x01' + n.to_bytes(7, 'big')


def el(i, d):
    return i + vint(len(d)) + d


def media():
    avih = b'avih' + le32(56) + le32(40000) + le32(0) * 3 + le32(250) + le32(0) + le32(1) + le32(0) + \
        le32(640) + le32(480) + le32(0) * 4
    odml = b'LIST' + le32(16) + b'odml' + b'dmlh' + le32(4) + le32(500)
    hdrl = b'hdrl' + avih + odml
    avi = b'RIFF' + le32(0) + b'AVI ' + b'LIST' + le32(len(hdrl)) + hdrl
    put('corpus', 'avi', avi + bytes(120))

    def prop(n, v):
        return struct.pack('>H', len(n)) + n + b'\x00' + struct.pack('>d', v)
    meta = b'\x02\x00\x0aonMetaData\x08' + le32(4) + prop(b'duration', 12.5) + prop(b'width', 320.0) + \
        prop(b'height', 240.0) + prop(b'framerate', 25.0) + b'\x00\x00\x09'
    flv = b'FLV\x01\x05' + struct.pack('>II', 9, 0) + b'\x12' + len(meta).to_bytes(3, 'big') + bytes(7) + meta
    put('corpus', 'flv', flv + bytes(60))

    mpg = b'\x00\x00\x01\xba' + bytes(8) + b'\x00\x00\x01\xbb' + struct.pack('>H', 4) + bytes(4) + \
        b'\x00\x00\x01\xe0' + bytes(12) + b'\x00\x00\x01\xb3\x2d\x02\x40\x13\xff\xff' + bytes(40)
    put('corpus', 'mpg', mpg)

    info = el(b'\x15\x49\xa9\x66', el(b'\x2a\xd7\xb1', (1000000).to_bytes(3, 'big')) +
              el(b'\x44\x89', struct.pack('>d', 5000.0)))
    video = el(b'\xe0', el(b'\xb0', b'\x05\x00') + el(b'\xba', b'\x02\xd0'))
    audio = el(b'\xe1', el(b'\x9f', b'\x02') + el(b'\xb5', struct.pack('>d', 48000.0)))
    tracks = el(b'\x16\x54\xae\x6b', el(b'\xae', el(b'\x83', b'\x01') + video) +
                el(b'\xae', el(b'\x83', b'\x02') + audio))
    tags = el(b'\x12\x54\xc3\x67', el(b'\x73\x73', el(b'\x63\xc0', el(b'\x68\xca', b'\x32')) +
                                      el(b'\x67\xc8', el(b'\x45\xa3', b'TITLE') + el(b'\x44\x87', b'Album'))))
    cluster = el(b'\x1f\x43\xb6\x75', el(b'\xe7', b'\x00') + el(b'\xa3', b'abcd') + el(b'\xa0', b'xy'))
    seek = el(b'\x11\x4d\x9b\x74', el(b'\x4d\xbb', el(b'\x53\xab', b'\x15\x49\xa9\x66') + el(b'\x53\xac', b'\x00')))
    header = el(b'\x1a\x45\xdf\xa3', el(b'\x42\x82', b'webm'))
    put('corpus', 'mkv', header + el(b'\x18\x53\x80\x67', seek + info + tracks + tags + cluster) + bytes(16))

    hdr = bytes.fromhex('3026b2758e66cf11a6d900aa0062ce6c')
    fp = bytes.fromhex('a1dcab8c47a9cf118ee400c00c205365')
    sp = bytes.fromhex('9107dcb7b7a9cf118ee600c00c205365')
    au = bytes.fromhex('409e69f84d5bcf11a8fd00805f5c442b')
    ext = bytes.fromhex('40a4d0d207e3d21197f000a0c95ea850')

    def obj(g, body):
        return g + struct.pack('<Q', 24 + len(body)) + body
    fprops = obj(fp, bytes(40) + struct.pack('<QQQ', 600000000, 0, 3000) + bytes(24))
    sprops = obj(sp, au + bytes(16) + bytes(8) + le32(18) + le32(0) + b'\x01\x00' + le32(0) +
                 struct.pack('<HHII', 0x161, 2, 44100, 16000) + bytes(6))
    name = 'WM/TrackNumber'.encode('utf-16-le') + b'\x00\x00'
    val = '7'.encode('utf-16-le') + b'\x00\x00'
    eobj = obj(ext, struct.pack('<H', 1) + struct.pack('<H', len(name)) + name + struct.pack('<HH', 0, len(val)) + val)
    objs = fprops + sprops + eobj
    put('corpus', 'asf', hdr + struct.pack('<Q', 30 + len(objs)) + le32(3) + b'\x01\x02' + objs)

    propc = b'PROP' + struct.pack('>IH', 50, 0) + struct.pack('>IIIIIIIIIHH', 0, 96500, 0, 0, 0, 183500, 0, 0, 0, 1, 0)
    mime = b'video/x-pn-realvideo'
    vdata = b'VIDORV40' + bytes(4) + struct.pack('>HHHHHH', 320, 240, 24, 0, 0, 25) + bytes(6)
    body = bytes(30) + b'\x04Name' + bytes([len(mime)]) + mime + struct.pack('>I', len(vdata)) + vdata
    mdpr = b'MDPR' + struct.pack('>IH', 10 + len(body), 0) + body
    cbody = struct.pack('>H', 5) + b'Title' + struct.pack('>H', 2) + b'Me' + struct.pack('>H', 0) + struct.pack('>H', 0)
    cont = b'CONT' + struct.pack('>IH', 10 + len(cbody), 0) + cbody
    put('corpus', 'rm', b'.RMF' + struct.pack('>IHII', 18, 0, 0, 3) + propc + mdpr + cont + bytes(16))


def documents():
    objs = [b'<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>',
            b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
            b'<< /Type /Page /Parent 2 0 R >>',
            b'<< /Type /Metadata /Length 60 >>\nstream\n<x:xmpmeta><dc:creator>X</dc:creator></x:xmpmeta>\nendstream',
            b'<< /Title (Seed) /Author <FEFF0041> /CreationDate (D:20200101000000Z) >>']
    data = b'%PDF-1.4\n'
    offs = []
    for i, o in enumerate(objs, 1):
        offs.append(len(data))
        data += b'%d 0 obj\n' % i + o + b'\nendobj\n'
    xref = len(data)
    data += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objs) + 1)
    for o in offs:
        data += b'%010d 00000 n \n' % o
    data += b'trailer\n<< /Size 6 /Root 1 0 R /Info 5 0 R >>\nstartxref\n%d\n%%%%EOF\n' % xref
    put('corpus_doc', 'pdf_classic', data)

    data = b'%PDF-1.5\n'
    offs = {}
    for i, o in enumerate(objs, 1):
        offs[i] = len(data)
        data += b'%d 0 obj\n' % i + o + b'\nendobj\n'
    offs[6] = len(data)
    raw = [bytes([1 if k in offs else 0]) + offs.get(k, 0).to_bytes(2, 'big') + b'\x00' for k in range(7)]
    rows = b''
    prev = bytes(4)
    for r in raw:
        rows += b'\x02' + bytes((a - b) & 0xFF for a, b in zip(r, prev))
        prev = r
    packed = zlib.compress(rows)
    data += (b'6 0 obj\n<< /Type /XRef /Size 7 /W [1 2 1] /Index [0 7] /Root 1 0 R /Info 5 0 R /Length %d '
             b'/DecodeParms << /Columns 4 /Predictor 12 >> /Filter /FlateDecode >>\nstream\r\n' % len(packed))
    data += packed + b'\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n' % offs[6]
    put('corpus_doc', 'pdf_xrefstream', data)

    put('corpus_doc', 'rtf', b'{\\rtf1{\\info{\\title T}{\\author A}{\\creatim\\yr2024\\mo1}{\\nofpages3}{\\edmins7}}}x}')
    put('corpus_doc', 'html', b'<html lang="en"><head><title>T</title><meta name="author" content="A">'
        b'<meta name="dc.creator" content="B"></head></html>')
    put('corpus_doc', 'text', b'one two.\r\nthree\r\n\xc3\xa9\n')


media()
documents()


def hostile():
    """Shapes the readers once took as they stood: clusters of unknown size,
    an MPEG stream under a Windows Media name's reader, an ASF whose audio
    stream fails the test beside a video stream, escaped RTF info values and
    PDF strings without a byte-order mark."""
    unknown = b'\x01\xff\xff\xff\xff\xff\xff\xff'
    header = el(b'\x1a\x45\xdf\xa3', el(b'\x42\x82', b'webm'))
    info = el(b'\x15\x49\xa9\x66', el(b'\x2a\xd7\xb1', b'\x0f\x42\x40') + el(b'\x44\x89', struct.pack('>d', 10000.0)))
    tracks = el(b'\x16\x54\xae\x6b', el(b'\xae', el(b'\xd7', b'\x01') + el(b'\x83', b'\x01') +
                                      el(b'\xe0', el(b'\xb0', b'\x01\x40') + el(b'\xba', b'\xf0'))))
    clusters = b''.join(b'\x1f\x43\xb6\x75' + unknown + el(b'\xe7', bytes([c])) + el(b'\xa3', b'\x81\0\0\x80x') * 4
                        for c in range(3))
    put('corpus', 'mkv_live_unknown_sizes', header + b'\x18\x53\x80\x67' + unknown + info + tracks + clusters)
    hdr = bytes.fromhex('3026b2758e66cf11a6d900aa0062ce6c')
    sp = bytes.fromhex('9107dcb7b7a9cf118ee600c00c205365')
    au = bytes.fromhex('409e69f84d5bcf11a8fd00805f5c442b')
    vi = bytes.fromhex('c0ef19bc4d5bcf11a8fd00805f5c442b')

    def obj(g, body):
        return g + struct.pack('<Q', 24 + len(body)) + body
    video = obj(sp, vi + bytes(16) + bytes(8) + le32(11) + le32(0) + b'\x02\x00' + le32(0) + le32(640) + le32(480) + bytes(3))
    audio4 = obj(sp, au + bytes(16) + bytes(8) + le32(18) + le32(0) + b'\x01\x00' + le32(0) +
                 struct.pack('<HHII', 0x161, 4, 44100, 16000) + bytes(6))
    objs = video + audio4
    put('corpus', 'asf_video_audio_4ch', hdr + struct.pack('<Q', 30 + len(objs)) + le32(2) + b'\x01\x02' + objs)
    put('corpus_doc', 'rtf_escapes', b'{\\rtf1\\ansi\\ansicpg1251{\\info{\\title Der Titel \\u233\\\'e9}'
        b'{\\subject \\uc0 \\u55357\\uc1 \\u56832\\\'3f}{\\doccomm \\{brace\\} back\\\\slash}{\\author \\\'cf\\\'f0}}}x}')
    put('corpus_doc', 'pdf_hex_no_mark', b'%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n'
        b'2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n3 0 obj\n<< /Title <8020976361A0E918> '
        b'/Author (Caf\\351 \\200) >>\nendobj\ntrailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\n%%EOF\n')


hostile()
