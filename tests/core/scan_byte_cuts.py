#!/usr/bin/env python3
"""Lists every function of lib/ and app/ that cuts, pads or measures a text
by a byte count (a cut to a fixed length, a length compared with a limit, a
printf width, padding up to a width), and checks each against the table
byte_cuts.txt beside this script: the test that feeds the function ä, €,
😀, 选 and a no-break space ("case Suite.Test", which must exist in tests/),
or the reason the count is right in bytes ("reason ..."). The check fails
for a member without a line, for a case that does not exist and for a line
whose member is gone. The regular-expression engines are left out (they
work on bytes or UTF-16 units by design).

Usage: scan_byte_cuts.py <source root> [--list]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import cpp_source  # noqa: E402
from scan_file_writers import functions, run_scan  # noqa: E402

LIMIT = r'(?:\d+|k\w+|A\w*(?:Max|Len|Width|Count|Limit)\w*|\w*(?:max|Max|limit|Limit|width|Width)\w*)'
PATTERNS = [
    (r'\.substr\(\s*0\s*,\s*' + LIMIT + r'\s*\)', 'cut to a length'),
    (r'\.resize\(\s*' + LIMIT + r'\s*\)', 'cut to a length'),
    (r'\.(?:size|length)\(\)\s*(?:>|>=|<|<=)\s*(?:[2-9]|\d{2,}|k\w+|A\w*(?:Max|Len|Width|Limit)\w*|'
     r'\w*(?:max|Max|limit|Limit|width|Width)\w*)\b', 'length compared with a limit'),
    (r'\bsetw\s*\(|%-?\d+s|%\.\d+s|%-?\*s|%\.\*s', 'printf width'),
    (r'std::string\(\s*[^,()]*(?:size|length|[Ww]idth|Pad|pad)[^,]*,\s*\' \'\)|'
     r'\.append\([^,()]*(?:size|length|[Ww]idth|pad)[^,]*,\s*\' \'\)|\.insert\(\s*0\s*,\s*[^,]+,\s*\' \'\)|'
     r'while\s*\(\s*\w+\.size\(\)\s*<', 'pad to a width'),
]


def members(root):
    out = {}
    for path, rel in cpp_source.source_files(root, ['lib', 'app']):
        if os.path.basename(path).startswith('QNKRegExpr'):
            continue
        for name, line, body in functions(path):
            hits = []
            for pattern, label in PATTERNS:
                for m in re.finditer(pattern, body):
                    text = body[max(0, body.rfind('\n', 0, m.start()) + 1):body.find('\n', m.end())].strip()
                    hits.append((label, text))
            if hits:
                key = rel + ':' + name
                out.setdefault(key, (line, []))[1].extend(hits)
    return out


def listing(key, line, hits):
    return f'{key}  (line {line})' + ''.join(f'\n    {label}: {text}' for label, text in hits)


def main():
    return run_scan(members, listing, 'byte_cuts.txt',
                    lambda key, line, hits: f'{key} (line {line}) {hits[0][0]} ({hits[0][1]}) and has neither a case nor a reason',
                    'cut', 'functions cut, pad or measure by bytes')


if __name__ == '__main__':
    sys.exit(main())
