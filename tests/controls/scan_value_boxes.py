#!/usr/bin/python3
"""Every control of the library (lib/) and the program (app/) that shows a
value has a case in the box-values check (gui_box_values.cpp), which gives it
values through its setters, values no row names included, and across a
language switch where its rows have one, and checks that it shows what it
holds; or a stated reason why it needs none, with the case that shows the
reason.

The members are found as the compiler reads the code: every class that
derives, directly or through other classes (whatever alias or template names
a base), from a toolkit control that shows a value - a text entry (an edit,
a combo box), a list of rows with a selection (a choice, a list box), a
slider, a spin control, a gauge, a scroll bar, a picker, a check box, a radio
button or a toggle button - and every class named as a combo box or an edit.
A class has a case when the check makes one ("new <Class>(") or
value_boxes.txt gives a reason, one class a line (see tests/scan_tables.py).
The check fails for a member without a case, a reason for a class that is no
member (any more), a reason without a case, and a class that has both.

Usage: scan_value_boxes.py <source root> [--build <folder>] [--list]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "value_boxes"
CHECK = os.path.join(HERE, "gui_box_values.cpp")
REASONS = os.path.join(HERE, "value_boxes.txt")
VALUE_ROOTS = {"wxTextEntryBase", "wxItemContainerImmutable", "wxSliderBase", "wxSpinCtrlBase", "wxSpinButtonBase",
               "wxGaugeBase", "wxScrollBarBase", "wxPickerBase", "wxDatePickerCtrlBase", "wxTimePickerCtrlBase",
               "wxCheckBoxBase", "wxRadioButtonBase", "wxToggleButtonBase", "wxSpinCtrlDouble"}
NAMED = re.compile(r"(ComboBox|Edit)(Spr|With\w*)?$")


def collect(unit):
    return cs.class_facts(unit)


def members(facts):
    """name -> file of every class that shows a value."""
    out = {}
    for name, rel, line, direct, anc, fields in facts:
        if set(anc) & VALUE_ROOTS or NAMED.search(name) and {"wxWindow", "wxWindowBase"} & set(anc):
            out.setdefault(name, rel)
    # A class derived from a box or an edit of the library is one too.
    grown = True
    while grown:
        grown = False
        for name, rel, line, direct, anc, fields in facts:
            if name not in out and set(anc) & set(out):
                out[name] = rel
                grown = True
    return out


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "value_boxes")
    found = members(cs.fixture_facts(os.path.abspath(__file__), folder))
    return cs.check_fixture(found, folder, "value boxes")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    boxes = members(cs.project_facts(root, cs.build_arg(argv))[KIND])
    with open(CHECK, encoding="utf-8") as f:
        check = f.read()
    cased = {c for c in boxes if re.search(r"\bnew\s+" + c + r"\s*\(", check)}
    table = scan_tables.read_table(REASONS)
    if "--list" in argv:
        for c in sorted(boxes):
            print("  %s (%s) | %s" % (c, boxes[c], "case" if c in cased else (table[c][3] if c in table else "-")))
        return 0
    problems = fixture_problems()
    for c in sorted(cased & set(table)):
        problems.append("%s has a case in gui_box_values.cpp and a line in value_boxes.txt" % c)
    for p in problems:
        print("FAIL: " + p)
    rest = {c: boxes[c] for c in boxes if c not in cased}
    code = scan_tables.check(root, rest, REASONS, lambda c, rel: "(%s) shows a value" % rel, "box or edit",
                             "controls that show a value without a case in gui_box_values.cpp")
    print("%d controls show a value, %d of them made by gui_box_values.cpp" % (len(boxes), len(cased)))
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
