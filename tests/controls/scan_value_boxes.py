#!/usr/bin/python3
"""Every box and edit of the library (lib/) and the program (app/) has a case
in the box-values check (gui_box_values.cpp), which gives it values through
its setters, values no row names included, and across a language switch
where its rows have one, and checks that it shows what it holds; or a stated
reason why it needs none.

The members are found from the sources, not listed by hand: every class that
derives, directly or through other classes, from a toolkit or library box or
edit (the bases below), and every class named as a combo box or an edit. A
class has a case when the check makes one ("new <Class>(") or value_boxes.txt
gives a reason, one class a line:
    <Class> | reason <why no case of its own is needed>
The check fails for a member without a case, a reason for a class that is no
member (any more), and a class that has both.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "gui_box_values.cpp")
REASONS = os.path.join(HERE, "value_boxes.txt")
# The boxes and edits of the toolkit and of the platform layer.
BASES = {"wxComboBox", "wxBitmapComboBox", "wxOwnerDrawnComboBox", "wxChoice", "wxTextCtrl", "wxSpinCtrl",
         "wxSpinCtrlDouble", "TComboBox", "TDropDownList", "TEdit", "TSwitchableComboBox", "TIDComboBoxWithEdit",
         "TEditWithButton"}
NAMED = re.compile(r"(ComboBox|Edit)(Spr|With\w*)?$")

def classes():
    return {name: (rel, set(bases)) for name, (rel, bases, _) in cpp_source.classes(ROOT).items()}


def members(found):
    def derives(c, seen):
        if c in seen:
            return False
        return any(p in BASES or derives(p, seen | {c}) for p in found.get(c, ("", ()))[1])
    return {c for c in found if derives(c, frozenset()) or NAMED.search(c)}


def main():
    found = classes()
    boxes = members(found)
    check = open(CHECK, encoding="utf-8").read()
    cased = {c for c in boxes if re.search(r"\bnew\s+" + c + r"\s*\(", check)}
    reasons = {}
    problems = []
    for n, cls, rest in cpp_source.table_lines(REASONS):
        kind, _, what = rest.partition(" ")
        if kind != "reason" or not what.strip():
            problems.append("value_boxes.txt:%d: expected '<Class> | reason <text>'" % n)
        reasons[cls] = what.strip()
    for c in sorted(boxes):
        if c not in cased and c not in reasons:
            problems.append("no case for the box %s (%s)" % (c, found[c][0]))
        if c in cased and c in reasons:
            problems.append("%s has a case in gui_box_values.cpp and a reason in value_boxes.txt" % c)
    for c in sorted(set(reasons) - boxes):
        problems.append("value_boxes.txt names %s, which is no box or edit (any more)" % c)
    print("%d boxes and edits found:" % len(boxes))
    for c in sorted(boxes):
        print("  %s (%s) | %s" % (c, found[c][0], "case" if c in cased else "reason " + reasons.get(c, "-")))
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
