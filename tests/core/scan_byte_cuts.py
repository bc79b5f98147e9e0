#!/usr/bin/env python3
"""Lists every function of lib/ and app/ that cuts, pads or measures a text
by a byte count (a cut to a fixed length, a length compared with a limit, a
printf width, padding up to a width) or cuts it at a computed position (a
substr, erase or resize, or an index, at a position computed from a length,
a count or a search), and checks each against the table
byte_cuts.txt beside this script: the test that feeds the function ä, €,
😀, 选 and a no-break space ("case Suite.Test", which must exist in tests/),
or the reason the count is right in bytes ("reason ..."). The check fails
for a member without a line, for a case that does not exist and for a line
whose member is gone. The regular-expression engines are left out (they
work on bytes or UTF-16 units by design).

A cut at a position that a search for an ASCII character or text returned
(plus a constant) falls on a character boundary whatever the text holds, so
such a cut is no member; any other computed position is (a position one
before a found delimiter, a common prefix counted in bytes, a length minus a
count).

Usage: scan_byte_cuts.py <source root> [--list]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import cpp_source  # noqa: E402
from scan_file_writers import run_scan  # noqa: E402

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


FINDS = r'\.(?:r?find|find_first_of|find_last_of|find_first_not_of|find_last_not_of)\('
# A search whose result (and that plus a constant or plus the searched text's
# length) is a character boundary: a whole text found (it starts with a lead
# byte), or an ASCII character or set found. LastFolderSep looks for "/\\".
SEARCH = (r'(?:\.r?find\(|\.find_(?:first|last)_of\(\s*(?:\' \'|"[ -~]*")|'
          r'\.find_first_not_of\(\s*(?:\' \'|"[ -~]*")|\bLastFolderSep\()')


def argument(body, start):
    """The text of the call's first argument, from start (just after the
    opening parenthesis) up to the first top-level comma or the closing
    parenthesis, and whether it was the only argument."""
    depth, i = 0, start
    while i < len(body):
        c = body[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                return body[start:i].strip(), True
            depth -= 1
        elif c == ',' and depth == 0:
            return body[start:i].strip(), False
        elif c == ';':
            break
        i += 1
    return body[start:i].strip(), False


def found_positions(body):
    """Names assigned the result of a search for an ASCII character or text
    (optionally plus a constant): every cut there falls on a boundary."""
    return set(re.findall(r'\b(\w+)\s*=\s*(?:\([^;]*\)\s*\?\s*)?[\w.\->\[\]()]*?' + SEARCH + r'[^;]*?\)\s*(?:\+\s*\d+\s*)?[;,):]',
                          body))


def computed_cuts(body):
    """(label, position text, match start) of each cut at a computed
    position that is not a found ASCII delimiter (see above)."""
    safe = found_positions(body)
    lengths = set(re.findall(r'\b(\w+)\s*=\s*[^;=]*?(?:\.size\(\)|\.length\(\)|\bstrlen\(|' + FINDS + r')', body))
    out = []

    def is_computed(pos):
        if re.fullmatch(r'\d+|\w+::npos', pos):
            return False
        m = re.fullmatch(r'(?:static_cast<\w+>\()?(\w+)\)?(?:\s*\+\s*(?:\d+|\w+\.size\(\)))?', pos)
        if m and m.group(1) in safe:
            return False
        if re.fullmatch(r'[\w.\->]+' + SEARCH + r'[^;]*\)', pos):
            return False
        return True

    for m in re.finditer(r'\.substr\(\s*0\s*,', body):
        pos, _ = argument(body, m.end())
        if is_computed(pos):
            out.append(('cut at a computed position', m.start()))
    for m in re.finditer(r'\.(erase|resize)\(', body):
        pos, only = argument(body, m.end())
        if not only or 'begin()' in pos or 'end()' in pos:
            continue
        if re.fullmatch(r'\w+', pos) and re.search(r'\bauto\s*&?\s*' + pos + r'\s*=', body):
            continue  # an iterator or a key, not a position
        names = set(re.findall(r'\w+', pos))
        if ('size' in names or 'length' in names or 'find' in pos or names & lengths or names & safe) and is_computed(pos):
            out.append(('cut at a computed position', m.start()))
    for m in re.finditer(r'\b\w+\[', body):
        pos, only = argument(body, m.end())
        if only and re.search(r'size\(\)|length\(\)|\bfind', pos) and is_computed(pos):
            out.append(('index at a computed position', m.start()))
    return out


def members(root):
    out = {}
    for path, rel in cpp_source.source_files(root, ['lib', 'app']):
        if os.path.basename(path).startswith('QNKRegExpr'):
            continue
        for name, line, body in cpp_source.functions(path):
            hits = []
            for pattern, label in PATTERNS:
                for m in re.finditer(pattern, body):
                    text = body[max(0, body.rfind('\n', 0, m.start()) + 1):body.find('\n', m.end())].strip()
                    hits.append((label, text))
            for label, start in computed_cuts(body):
                text = body[max(0, body.rfind('\n', 0, start) + 1):body.find('\n', start)].strip()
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
