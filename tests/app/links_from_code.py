#!/usr/bin/python3
"""Lists every public member function of the library and the program that is
handed a pointer to an object of another class and may keep it: setters,
registrations and links (a name beginning with Set, Register, Add, Link,
Attach, Bind or Assign, or holding "Link"), and free functions of those names.
Public pointer members are left out: in this code they are the windows a form
makes and owns, not links a host sets.

Prints one line per member: "Class::Member<TAB>file:line". The links check
(gui_links.cpp) runs a case for every member listed, or names why a member
keeps no link; a new member that is neither fails the check.
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
FOLDERS = ["lib", "app"]
OBJECT = r"(?:T[A-Z]\w*|wx[A-Z]\w*|I[A-Z]\w*)"
NAME = re.compile(r"^(?:Set|Register|Add|Link|Attach|Bind|Assign)[A-Z]?\w*$|Link")
CLASS = re.compile(r"^\s*(class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)(?:<[^{;]*?>)?(?:\s+final)?\s*(?::[^{;]*)?\{")
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:")
POINTER = r"(?:" + OBJECT + r"\s*\*|unique_ptr<\s*" + OBJECT + r"\s*>)"
METHOD = re.compile(r"^\s*(?:virtual\s+|static\s+|inline\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*\(([^)]*)\)?")


def strip_comment(line):
    return line.split("//", 1)[0]


def scan(path, rel, out):
    stack = []  # (class name, brace depth at open, access)
    depth = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for i, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        m = CLASS.match(line)
        if m:
            stack.append([m.group(2), depth + 1, "public" if m.group(1) == "struct" else "private"])
        elif not stack and depth == 0:
            mm = METHOD.match(line)
            if mm and "operator" not in line and "using " not in line and "typedef" not in line:
                name, params = mm.group(1), mm.group(2)
                if NAME.search(name) and re.search(POINTER, params):
                    out.add(("::" + name, rel + ":" + str(i)))
        elif stack:
            a = ACCESS.match(line)
            if a:
                stack[-1][2] = a.group(1)
            elif stack[-1][1] == depth and stack[-1][2] == "public":
                cls = stack[-1][0]
                mm = METHOD.match(line)
                if mm and "operator" not in line and "using " not in line:
                    name, params = mm.group(1), mm.group(2)
                    if NAME.search(name) and re.search(POINTER, params) and name != cls:
                        # A raw byte or text pointer keeps nothing of the
                        # component kind.
                        out.add((cls + "::" + name, rel + ":" + str(i)))
        depth += line.count("{") - line.count("}")
        while stack and depth < stack[-1][1]:
            stack.pop()


def main():
    out = set()
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".h"):
                    path = os.path.join(base, name)
                    scan(path, os.path.relpath(path, ROOT), out)
    seen = {}
    for member, where in sorted(out):
        seen.setdefault(member, where)
    for member, where in sorted(seen.items()):
        print(member + "\t" + where)


main()
