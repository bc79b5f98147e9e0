#!/usr/bin/env python3
"""Lists every window class of lib/ and app/, as the compiler reads the code,
and checks each against row_controls.txt beside this script: "case" when
bench_rows fills it with N and 4N rows (bench/rows, bench_rows.cpp or row_fills.h, then holds
its fill, `c["Name"]`), or the reason it has no rows of its own to fill (a
button, a form of other controls, a box of a fixed list) with the case that
shows it.

A window class is a class that derives from wxWindow, directly or through
other classes, whatever alias or template names a base. It shows rows when
a class it derives from is a toolkit control that shows rows (a list, a
virtual list box, a tree, a grid, a data view, a combo box, a choice, a list
box, a text control, a scrolled window that draws its rows) or when it holds
such a control (a field whose type is, or points to, one) and hands its
rows on.

Usage: scan_row_controls.py <source root> [--build <folder>] [--list | --cases]
  --list   every window class, with its file and whether it shows rows
  --cases  the classes whose line is "case" (bench_rows reads them), from
           the table alone
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "row_controls"
ROW_ROOTS = {"wxListCtrl", "wxListView", "wxVListBox", "wxHtmlListBox", "wxSimpleHtmlListBox", "wxTreeCtrl",
             "wxGenericTreeCtrl", "wxTreeListCtrl", "wxBitmapComboBox", "wxComboBox", "wxOwnerDrawnComboBox",
             "wxComboCtrl", "wxChoice", "wxListBox", "wxCheckListBox", "wxRearrangeList", "wxEditableListBox",
             "wxDataViewCtrl", "wxDataViewListCtrl", "wxDataViewTreeCtrl", "wxGrid", "wxTextCtrl",
             "wxStyledTextCtrl", "wxRichTextCtrl", "wxVScrolledWindow", "wxHVScrolledWindow", "wxListBoxBase",
             "wxChoiceBase", "wxComboBoxBase", "wxTreeCtrlBase", "wxTextCtrlBase", "wxVarVScrollHelper"}


def collect(unit):
    return cs.class_facts(unit)


def members(facts):
    """name -> (file, shows rows) for every window class."""
    classes = {}
    for name, rel, line, direct, anc, fields in facts:
        classes.setdefault(name, (rel, direct, anc, fields))
    window = {n for n, (_, _, anc, _) in classes.items() if "wxWindow" in anc or "wxWindowBase" in anc}
    rows = {n for n in window if set(classes[n][2]) & ROW_ROOTS}
    grew = True
    while grew:
        grew = False
        for n in sorted(window - rows):
            rel, direct, anc, fields = classes[n]
            if set(anc) & rows or any(f[1] in rows or (set(f[2]) | {f[1]}) & ROW_ROOTS for f in fields):
                rows.add(n)
                grew = True
    return {n: (classes[n][0], n in rows) for n in window}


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


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "row_controls")
    found = members(cs.fixture_facts(os.path.abspath(__file__), folder))
    return cs.check_fixture([n for n, (_, rows) in found.items() if rows], folder, "row controls")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    table_path = os.path.join(HERE, "row_controls.txt")
    table = scan_tables.read_table(table_path)
    if "--cases" in argv:
        # From the table alone, without reading the sources (bench_rows asks
        # for them as it starts): the check itself fails for a "case" line
        # whose class the compiler no longer finds.
        for name in sorted(table):
            if table[name][3] == "case":
                print(name)
        return 0
    found = members(cs.project_facts(root, cs.build_arg(argv))[KIND])
    if "--list" in argv:
        for name, (path, rows) in sorted(found.items()):
            line = table.get(name)
            print(f'{name:36} {"rows " if rows else "     "} {path}  | {line[3] if line else "(no line)"}')
        return 0
    problems = fixture_problems()
    fills = bench_fills(root)
    # "case" alone: bench_rows fills the class; otherwise a reason and its case.
    bench = {n for n, (_, cases, reason, text) in table.items() if text == "case"}
    for name in sorted(bench):
        if name not in found:
            problems.append(f'{name}: marked "case", but the check finds no such window class')
        elif name not in fills:
            problems.append(f'{name}: marked "case", but bench/rows has no fill c["{name}"]')
    for name in sorted(fills - bench):
        problems.append(f'{name}: bench_rows fills it, but its line is not "case"')
    rest = {n: v for n, v in found.items() if n not in bench}
    listed = {n: v for n, v in table.items() if n not in bench}
    for p in problems:
        print(p)
    code = scan_tables.check(root, rest, table_path,
                             lambda key, v: "(%s) %s" % (v[0], "shows rows" if v[1] else "is a window"),
                             "window class", "window classes without a fill in bench_rows",
                             table=listed)
    rows = sum(1 for _, r in found.values() if r)
    print(f"{len(found)} window classes, {rows} show rows; {len(bench & set(found))} filled by bench_rows")
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
