#!/usr/bin/env python3
"""Lists every window class of lib/ and app/ (headers and sources) and checks
each against row_controls.txt beside this script: "case" when bench_rows
fills it with N and 4N rows (bench/rows/bench_rows.cpp then holds its fill,
`c["Name"]`), or "reason ..." why it has no rows of its own to fill (a
button, a form of other controls, a box of a fixed list). A class derived
from a toolkit control that shows rows (list, virtual list box, tree, grid,
data view, drop-down list, combo box, list box, text control) or from
another such class is marked as showing rows in the list; a window class
that draws its rows itself (a view of a large text, a font list) is found
among the window classes. The check fails for a window class without a
line, for a line whose class is gone, for a "case" without its fill in
bench_rows.cpp and for a fill there without a "case" line.

Usage: scan_row_controls.py <source root> [--list | --cases]
  --list   every window class, with its file and whether it shows rows
  --cases  the classes whose line is "case" (bench_rows reads them)
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

# Classes of the toolkit that are no windows; any other toolkit class a
# class derives from counts as a window (an unknown one needs a line too).
NOT_WINDOWS = re.compile(
    r'wx(App|AppConsole|EvtHandler|Object|Timer|Thread|ImageList|TaskBarIcon|ClientData\w*|\w*Event|\w*Data|'
    r'\w*Sizer|\w*DropTarget|\w*DataObject\w*|Log\w*|ArtProvider|Printout|TextEntry|ItemContainer\w*|Trackable|'
    r'Validator|\w*Renderer|\w*Helper\w*|\w*Model\w*|Variant\w*|String|Array\w*|Bitmap|Image|Icon|Font|Colour|'
    r'Point|Size|Rect)$')
# Toolkit controls that show rows.
ROW_ROOTS = re.compile(
    r'wx(ListCtrl|ListView|VListBox|HtmlListBox|SimpleHtmlListBox|TreeCtrl|GenericTreeCtrl|TreeListCtrl|'
    r'BitmapComboBox|ComboBox|OwnerDrawnComboBox|ComboCtrl|Choice|ListBox|CheckListBox|RearrangeList|'
    r'EditableListBox|DataViewCtrl|DataViewListCtrl|DataViewTreeCtrl|Grid|TextCtrl|StyledTextCtrl|RichTextCtrl|'
    r'VScrolledWindow|HVScrolledWindow)$')
ROW_ROOT_NAMES = {'wx' + n for n in ROW_ROOTS.pattern[len('wx('):-len(')$')].split('|')}


# A data member of a type: "Type* FName;", "Type FName{...}", "Type& FName =".
def holds(body, type_name):
    return re.search(r'\b' + re.escape(type_name) + r'\b\s*[*&]?\s*\w+\s*(?:;|=|\{)', body) is not None


def classes(root):
    """name -> (file, base tokens, body) for every class and struct with bases."""
    return cpp_source.classes(root)


def members(root):
    """name -> (file, shows rows) for every window class."""
    found = classes(root)
    window, rows = set(), set()
    grew = True
    while grew:
        grew = False
        for name, (_, tokens, body) in found.items():
            is_window = name in window or any(
                (t.startswith('wx') and t[2:3].isupper() and not NOT_WINDOWS.match(t)) or t in window for t in tokens)
            # Derived from a control that shows rows, or a frame around one
            # (a data member of such a type) that hands its rows on.
            shows_rows = name in rows or any(ROW_ROOTS.match(t) or t in rows for t in tokens) or (
                is_window and any(holds(body, r) for r in ROW_ROOT_NAMES | rows))
            if is_window and name not in window:
                window.add(name)
                grew = True
            if shows_rows and name not in rows:
                rows.add(name)
                grew = True
    return {name: (found[name][0], name in rows) for name in window}


def table(here):
    return {key: what for _, key, what in cpp_source.table_lines(os.path.join(here, 'row_controls.txt'))}


def bench_fills(root):
    # The fills live beside bench_rows.cpp (row_fills.h), shared with the
    # work counts of tests/work.
    folder = os.path.join(root, 'bench', 'rows')
    fills = set()
    for name in sorted(os.listdir(folder)):
        if name.endswith(('.cpp', '.h')):
            with open(os.path.join(folder, name), encoding='utf-8') as fh:
                fills |= set(re.findall(r'\bc\["(\w+)"\]\s*=', fh.read()))
    return fills


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    here = os.path.dirname(os.path.abspath(__file__))
    found = members(root)
    lines = table(here)
    if '--list' in sys.argv:
        for name, (path, rows) in sorted(found.items()):
            print(f'{name:36} {"rows " if rows else "     "} {path}  | {lines.get(name, "(no line)")}')
        return 0
    if '--cases' in sys.argv:
        for name in sorted(found):
            if lines.get(name) == 'case':
                print(name)
        return 0
    fills = bench_fills(root)
    problems = []
    for name, (path, rows) in sorted(found.items()):
        what = lines.get(name)
        kind = 'shows rows' if rows else 'is a window'
        if what is None:
            problems.append(f'{name} ({path}) {kind} and has neither a case in bench_rows nor a reason')
        elif what == 'case':
            if name not in fills:
                problems.append(f'{name}: marked "case", but bench/rows/bench_rows.cpp has no fill c["{name}"]')
        elif not what.startswith('reason ') or len(what) < len('reason ') + 6:
            problems.append(f'{name}: "{what}" is neither "case" nor a stated reason')
    for name in sorted(set(lines) - set(found)):
        problems.append(f'{name}: listed, but the scan finds no such window class')
    for name in sorted(fills - {n for n, w in lines.items() if w == 'case'}):
        problems.append(f'{name}: bench_rows fills it, but its line is not "case"')
    rows = sum(1 for _, r in found.values() if r)
    cases = sum(1 for n in found if lines.get(n) == 'case')
    print(f'{len(found)} window classes, {rows} derived from a control that shows rows; {cases} filled by bench_rows; '
          f'{len(problems)} problems')
    for p in problems:
        print('  ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
