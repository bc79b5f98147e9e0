#!/usr/bin/env python3
"""Lists every place of lib/controls, lib/settings, lib/files/view,
lib/filelist/view, lib/filelist/dialogs, lib/frame, lib/platform and app
(every folder that holds controls) that gives a layout a
number of pixels written in the code without scaling
it from the 96-ppi design to the screen (ScaleDesign), and checks each
against the table raw_pixels.txt beside this script: the test that measures
it at 96 and at 144 pixels per inch ("case Suite.Test", which must exist in
tests/), or the reason the number is no design size ("reason ..."). The
check fails for a member without a line, for a case that does not exist and
for a line whose member is gone.

Members:
- a layout call (a size, a least or greatest size, a place, a spacer, a
  column width, a border spacing, a sizer border) with an integer literal of 2 or more
  outside ScaleDesign(...), in a function ("file:function");
- a setter of a pixel property (a spacing, padding, width, height, size,
  margin, indent, gap, border, area, offset, thickness) called with such a literal
  ("file:function");
- a pixel field's default or a pixel constant given such a literal
  ("file:name"); a field its class scales where it uses it
  (ScaleDesign(Name)) holds design pixels and is left out;
- such a literal added to or taken from a size: a call that measures one
  (a size, an extent, a width or height, a character's height, a text's
  width) or a name whose last part names one (cell.width, ext.x, AHeight,
  w, h), as "cell.width - 8", "GetCharHeight() + 4", "4 + h" or "w += 2"
  ("file:function (sum)").
A file's own short name for ScaleDesign (a function whose body is just
"return ScaleDesign(its argument);") scales as ScaleDesign does.
0 and 1 are left out (no room, or a line's width, the same at every density),
and so are divisors and factors ("/ 2", "2 * h"): they share out or repeat
a size that is scaled already.

Usage: scan_raw_pixels.py <source root> [--list]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from cpp_source import functions, source_files, strip  # noqa: E402
from scan_file_writers import check_table  # noqa: E402

FOLDERS = ('lib/controls', 'lib/settings', 'lib/files/view', 'lib/filelist/view', 'lib/filelist/dialogs', 'lib/frame',
           'lib/platform', 'app')
PIXEL = r'(?:Spacing|Padding|Width|Height|Size|Margin|Indent|Gap|Border|Area|Offset|Space|Thickness)'
LAYOUT_CALLS = re.compile(
    r'\b(?:SetSize|SetMinSize|SetMaxSize|SetClientSize|SetMinClientSize|SetMaxClientSize|SetInitialSize|'
    r'SetSizeHints|AddSpacer|SetColumnWidth|SetBounds|SetBorderSpacing|wxSize|AppendColumn|InsertColumn)\s*\(|'
    r'\bAdd\s*\((?=[^;]*\bwx(?:ALL|LEFT|RIGHT|TOP|BOTTOM)\b)')
FIELDS = re.compile(r'(?:\.|->)\s*(?:Around|Left|Top|Right|Bottom|\w*' + PIXEL + r'\w*)\s*=(?!=)')
SETTER = re.compile(r'\bSet(?!Font|Design|Size\b|MinSize\b|MaxSize\b|ClientSize\b|MinClientSize\b|MaxClientSize\b|'
                    r'InitialSize\b|SizeHints\b|BorderSpacing\b)\w*' + PIXEL + r'\w*\s*\(')
DECLARATION = re.compile(r'^\s*(?:static\s+)?(?:constexpr\s+|const\s+)?(?:int|int32_t|long)\s+(\w*' + PIXEL +
                         r'\w*)\s*(?:=\s*|\{\s*)(\d+)\s*[;},]', re.M)
# A size: a call that measures one (a size, an extent, a width or height, a
# character's height, a text's width), with its .x or .y, or a name whose
# last part names one (cell.width, ext.x, AHeight, w).
SIZE_NAME = r'(?:\w*(?:[Ww]idth|[Hh]eight|Size|Extent|Margin|Spacing|Padding|Indent)\w*|ext|x|y|w|h|W|H|cx|cy)'
SIZE_CALL = (r'\b(?:\w*(?:Width|Height|Size|Extent))\s*\([^;()]*(?:\([^;()]*\)[^;()]*)*\)'
             r'(?:\s*\.\s*(?:x|y|GetWidth\(\)|GetHeight\(\)))?')
SIZE_OPERAND = r'(?:' + SIZE_CALL + r'|(?<![\w.>])(?:[A-Za-z_]\w*\s*(?:\.|->)\s*)*' + SIZE_NAME + r'\b(?!\s*\())'
# A literal added to or subtracted from a size ("cell.width - 8",
# "GetCharHeight() + 4", "4 + h", "w += 2"); not a factor or a divisor.
SUM_AFTER = re.compile(SIZE_OPERAND + r'\s*([-+]=?)\s*(\d+)\b(?![\w.])(?!\s*[*/])')
SUM_BEFORE = re.compile(r'(?<![\w.*/])(?<!/\s)(\d+)\s*\+\s*' + SIZE_OPERAND)
# Calls that scale their arguments from the design: ScaleDesign itself,
# SetDesignBorderSpacing, and the font dialog's Spacing.
SCALED = re.compile(r'\b(?:ScaleDesign|SetDesignBorderSpacing|Spacing)\s*\(')


def call_text(body, start):
    """The call from start (its name) to its closing parenthesis."""
    depth, i = 0, body.find('(', start)
    while 0 <= i < len(body):
        c = body[i]
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return body[start:i + 1]
        elif c == ';':
            break
        i += 1
    return body[start:i]


def unscaled_literals(text, scaled=SCALED):
    """Integer literals of 2 or more outside the scaling calls (scaled) and
    outside string literals."""
    out, i = [], 0
    t = re.sub(r'"(?:[^"\\]|\\.)*"', '""', text)
    while True:
        m = scaled.search(t, i)
        if not m:
            break
        depth, j = 0, m.end() - 1
        while j < len(t):
            depth += {'(': 1, ')': -1}.get(t[j], 0)
            if depth == 0:
                break
            j += 1
        t = t[:m.start()] + 'S' + t[j + 1:]
        i = m.start() + 1
    # A divisor or a factor ("/ 2", "2 * h") shares out or repeats a size
    # and is no number of pixels.
    for m in re.finditer(r'(?<![\w.])(?<!/\s)(?<!/)(\d+)(?![\w.])(?!\s*\*)', t):
        if int(m.group(1)) > 1:
            out.append(m.group(1))
    return out


def scaled_where_used(path, text, decl):
    """True when a declared pixel number never reaches a layout unscaled:
    the constructor replaces the default with the same number scaled (the
    name is assigned or initialised from ScaleDesign(number) in the file or
    its header or source), or every use of the name there is ScaleDesign's
    argument."""
    name = decl.group(1)
    stem = os.path.splitext(path)[0]
    texts = [text] + [strip(open(stem + ext, encoding='utf-8', errors='replace').read())
                      for ext in ('.h', '.cpp') if stem + ext != path and os.path.exists(stem + ext)]
    assigned = re.compile(r'\b' + name + r'\s*(?:=|\(|\{)\s*ScaleDesign\s*\(\s*' + decl.group(2) + r'\s*\)')
    if any(assigned.search(t) for t in texts):
        return True
    # A name after "." or "->" is another object's field of the same name.
    uses = [(t, m.start()) for t in texts for m in re.finditer(r'(?<!\.)(?<!->)\b' + name + r'\b', t)
            if not (t is text and m.start() == decl.start(1))]
    return bool(uses) and all(re.search(r'ScaleDesign\s*\(\s*[\w.\->]*$', t[:i]) for t, i in uses)


def scaling_functions(root):
    """The short names under which a file of the folders scales (a function
    whose whole body is "return ScaleDesign(its argument);", as S(10))."""
    names = set()
    for top in FOLDERS:
        for path, _ in source_files(root, [top]):
            for name, _, body in functions(path):
                if re.fullmatch(r'\{\s*return\s+ScaleDesign\s*\(\s*\w+\s*\)\s*;\s*\}', body):
                    names.add(name.split('::')[-1])
    return names


def design_fields(root):
    """The fields that hold design pixels: a property (a capitalised name,
    not a parameter "AName") that its class scales where it uses it
    (ScaleDesign(Name)). A literal given to one is a design size already."""
    names = set()
    for top in FOLDERS:
        for path, _ in source_files(root, [top]):
            for m in re.finditer(r'\bScaleDesign\s*\(\s*([A-Z]\w*)\s*\)', strip(open(path, encoding='utf-8',
                                                                                     errors='replace').read())):
                if not re.match(r'A[A-Z]', m.group(1)):
                    names.add(m.group(1))
    return names


def members(root):
    out = {}
    design = design_fields(root)
    scaled = SCALED
    extra = scaling_functions(root)
    if extra:
        scaled = re.compile(SCALED.pattern[:-len(r')\s*\(')] + '|' + '|'.join(sorted(extra)) + r')\s*\(')
    for top in FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, f)
                rel = os.path.relpath(path, root)
                for name, line, body in functions(path, with_head=True):
                    hits = []
                    for m in list(LAYOUT_CALLS.finditer(body)) + list(SETTER.finditer(body)):
                        text = call_text(body, m.start())
                        if unscaled_literals(text[text.find('('):], scaled):
                            hits.append(' '.join(text.split()))
                    for m in FIELDS.finditer(body):
                        if re.sub(r'^(?:\.|->)\s*|\s*=$', '', m.group(0)) in design:
                            continue
                        text = body[m.start():body.find(';', m.end())]
                        if unscaled_literals(text[text.find('=') + 1:], scaled):
                            hits.append(' '.join(text.split()))
                    if hits:
                        out.setdefault(rel + ':' + name, (line, []))[1].extend(hits)
                    sums = [m.group(0) for m in SUM_AFTER.finditer(body) if int(m.group(2)) > 1] + \
                           [m.group(0) for m in SUM_BEFORE.finditer(body) if int(m.group(1)) > 1]
                    if sums:
                        out.setdefault(rel + ':' + name + ' (sum)', (line, []))[1].extend(' '.join(t.split()) for t in sums)
                text = strip(open(path, encoding='utf-8', errors='replace').read())
                for m in DECLARATION.finditer(text):
                    if int(m.group(2)) > 1 and not scaled_where_used(path, text, m):
                        line = text.count('\n', 0, m.start()) + 1
                        out.setdefault(rel + ':' + m.group(1), (line, []))[1].append(' '.join(m.group(0).split()))
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    found = members(root)
    if '--list' in sys.argv:
        for key, (line, hits) in sorted(found.items()):
            print(f'{key}  (line {line})')
            for text in hits:
                print(f'    {text}')
        return 0
    return check_table(root, found, 'raw_pixels.txt',
                       lambda key, line, hits: f'{key} (line {line}) gives unscaled pixels ({hits[0]}) '
                                               'and has neither a case nor a reason',
                       'unscaled pixel number', 'places give a layout unscaled pixels')


if __name__ == '__main__':
    sys.exit(main())
