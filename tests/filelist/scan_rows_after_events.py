#!/usr/bin/python3
"""Rows and indexes used after a host's handler ran.

A host's handler (an On... std::function member of a list control or box)
may sort, add or remove rows. A row number or an item index taken before it
then names another item: a value stored there, a box toggled, an editor
opened, a row selected, scrolled to or deleted reaches the wrong item.

The scan lists every place in lib/ where a function (or a lambda) calls an
On... event, or one of the functions of the same source file that call one
directly (the commit of a cell edit, for instance), and after that call uses
a row or an index: a name holding Row, Index, ListItem or Pos (APos), or one
of row, rows, index, item, items, sel, pos. Such a place is a member, named
by file, function and the event (or the calling function) - no line numbers.

A call deferred until the toolkit has handled the input in hand (CallAfter,
RunLater) runs after every handler of the host that this handling fires (a
click selects its row and the host hears of it first): a deferred call that
takes a row or an index with it, or uses one, is a member too, named by the
function and "deferred".

Every member needs an entry in rows_after_events.txt beside this script:
    <file> | <function> | <event> | case: <test file> :: <text of the case>
    <file> | <function> | <event> | reason: <why the row or index is sound>
A case's text must occur in the test file named (the test that runs the
member with a handler that sorts, adds or removes rows). The check fails
for a member without an entry, for an entry whose case is not found, and for
an entry that names no member any more.

Usage: scan_rows_after_events.py <source root> [-l]   (-l lists the members)
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

# Every folder of lib/, each scanned on its own (the functions that fire an
# event are found by name within one folder).
def folders(root):
    lib = os.path.join(root, "lib")
    return sorted("lib/" + d for d in os.listdir(lib) if os.path.isdir(os.path.join(lib, d)))


CONTROL = re.compile(r"\b(if|for|while|switch|catch|do|else|try|return)\s*$")
LAMBDA = re.compile(r"\]\s*(\([^()]*(\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[\w:<>,\s*&]+)?$")


def loop_head(code, p):
    """True when the block at p is the body of a for or while loop (its
    head may hold semicolons, so it is found back from the brace)."""
    j = p - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    if j < 0 or code[j] != ")":
        return False
    depth = 0
    while j >= 0:
        if code[j] == ")":
            depth += 1
        elif code[j] == "(":
            depth -= 1
            if depth == 0:
                break
        j -= 1
    return re.search(r"\b(for|while)\s*$", code[:max(j, 0)]) is not None


def bodies(code):
    """(name, start, end, kind) of every function body and lambda body, and
    of every loop body (kind "loop"). A lambda handed straight to a call
    (GuardedCall([&] { ... }), kind "inline") runs where it is written."""
    stack, result, last = [], [], 0
    for m in re.finditer(r"[{};]", code):
        ch, p = m.group(), m.start()
        if ch == ";":
            last = p + 1
            continue
        if ch == "{":
            # The preprocessor's lines before a head (the includes before
            # the first namespace, an #if before a function) are no part of it.
            head = cpp_source.without_preprocessor(code[last:p]).strip()
            outer = next((s for s in reversed(stack) if s[0] == "func"), None)
            if outer and LAMBDA.search(head):
                before = head[:head.rfind("[")].rstrip() if "[" in head else ""
                inline = before.endswith("(") or before.endswith(",")
                kind, name = "func", outer[2] + ("/inline" if inline else "/lambda")
            elif outer and (re.match(r"(for|while)\s*\(", head) or head == "do" or loop_head(code, p)):
                kind, name = "loop", outer[2]
            elif outer:
                kind, name = "block", ""
            elif re.search(r"\b(namespace|extern|class|struct|union|enum)\b[^()]*$", head):
                kind, name = "scope", ""
            elif re.search(r"\)\s*(const|override|noexcept|final|\s|->[\w:<>,\s*&]+)*(:.*)?$", head, re.S) and \
                    not CONTROL.search(head.split("(")[0]):
                kind = "func"
                q = re.search(r"([\w~]+(?:::[\w~]+)+)\s*\(", head) or re.search(r"([\w:~]+)\s*\(", head)
                name = q.group(1) if q else head[:40]
            else:
                kind, name = "block", ""
            stack.append((kind, p, name))
            last = p + 1
        else:
            if stack:
                kind, start, name = stack.pop()
                if kind == "func":
                    result.append((name, start, p, "inline" if name.endswith("/inline") else "func"))
                elif kind == "loop":
                    result.append((name, start, p, "loop"))
            last = p + 1
    return result


EVENT = re.compile(r"(?<![\w.])(On[A-Z]\w*)\s*\(|\bFire\w*\s*\(\s*(On[A-Z]\w*)")
CALL = re.compile(r"(?<![\w.>:])(?:this->)?([A-Z]\w*)\s*\(")
USE = re.compile(r"\b\w*(?:Row|Index|ListItem)\w*\b|\bA?Pos\b|\b(?:row|rows|index|item|items|sel|pos)\b")
# A call that runs later, once the toolkit has handled the input in hand.
DEFERRED = re.compile(r"(?<![\w])(?:CallAfter|RunLater)\s*\(")


FUNCTION_ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*std::function\s*<")


def callback_types(root):
    """std::function and every alias of it in lib/ (TNotifyEvent, ...Proc)."""
    names = set()
    for path, _ in cpp_source.source_files(root, ["lib"]):
        names.update(FUNCTION_ALIAS.findall(cpp_source.read(path)))
    return names


def callback_params(code, start, types):
    """The parameters of the function (or lambda) whose body opens at start
    that are callbacks: a std::function or an alias of it, by value or by
    reference. A host's handler handed in as a parameter is called as such."""
    j = start - 1
    while j >= 0 and code[j] != ")":
        if code[j] in ";}{":
            return set()
        j -= 1
    depth, k = 0, j
    while k >= 0:
        if code[k] == ")":
            depth += 1
        elif code[k] == "(":
            depth -= 1
            if depth == 0:
                break
        k -= 1
    params, depth, cur = [], 0, ""
    for ch in code[k + 1:j]:
        if ch in "<([":
            depth += 1
        elif ch in ">)]":
            depth -= 1
        if ch == "," and depth == 0:
            params.append(cur)
            cur = ""
        else:
            cur += ch
    params.append(cur)
    names = set()
    for prm in params:
        prm = prm.split("=")[0].strip()
        m = re.match(r"(?:const\s+)?(?:std::)?(\w+)\s*(<.*>)?\s*(?:const\s*)?[&*]*\s*(\w+)$", prm, re.S)
        if m and (m.group(1) == "function" and (m.group(2) or "") or m.group(1) in types):
            names.add(m.group(3))
    return names


def scan(root):
    """The members: (file, function, event) -> the first use after the call."""
    members = {}
    types = callback_types(root)
    for folder in folders(root):
        sources = []
        for path, rel in cpp_source.source_files(root, [folder], (".cpp",)):
            code = cpp_source.strip(cpp_source.read(path))
            sources.append((rel, code, bodies(code)))
        # The functions of the folder that call an event, themselves or
        # through another such function (by name).
        firing = set()
        grown = True
        while grown:
            grown = False
            for rel, code, ranges in sources:
                for n, s, e, k in ranges:
                    short = n.split("/")[0].split("::")[-1]
                    if k != "func" or short in firing:
                        continue
                    body = code[s:e]
                    if EVENT.search(body) or any(m.group(1) in firing for m in CALL.finditer(body)):
                        firing.add(short)
                        grown = True
        for rel, code, ranges in sources:
            if True:
                calls = []
                for m in EVENT.finditer(code):
                    calls.append((m.start(), m.group(1) or m.group(2), code.find("(", m.start())))
                for m in CALL.finditer(code):
                    if m.group(1) in firing and not m.group(1).startswith("On"):
                        calls.append((m.start(), m.group(1) + "()", m.end() - 1))
                # A handler handed in as a parameter, called in the body.
                for n, s_, e_, k in ranges:
                    if k == "loop":
                        continue
                    for prm in callback_params(code, s_, types):
                        for m in re.finditer(r"(?<![\w.>:])" + prm + r"\s*\(", code[s_:e_]):
                            if m.group().startswith("On"):
                                continue  # already an event by its name
                            calls.append((s_ + m.start(), prm + "(param)", s_ + m.end() - 1))
                # A deferred call: what it takes with it and runs later.
                for m in DEFERRED.finditer(code):
                    inner = sorted((r for r in ranges if r[1] < m.start() < r[2] and r[3] != "loop"),
                                   key=lambda r: -r[1])
                    if not inner:
                        continue  # a declaration, not a call
                    paren = m.end() - 1
                    use = USE.search(code[paren:cpp_source.closing(code, paren) + 1])
                    if use:
                        members.setdefault((rel, inner[0][0], "deferred"), use.group())
                for pos, event, paren in calls:
                    inner = sorted((r for r in ranges if r[1] < pos < r[2]), key=lambda r: -r[1])
                    if not inner:
                        continue  # a declaration, not a call
                    # What runs after the call: the rest of the function (or
                    # lambda) it is in; through a lambda handed straight to a
                    # call, the rest of the function around it; in a loop,
                    # the whole loop body again (the next round).
                    after = code[cpp_source.closing(code, paren) + 1:inner[0][2]]
                    name = inner[0][0]
                    for r in inner:
                        if r[3] == "loop":
                            after += code[r[1]:r[2]]
                            continue
                        after += code[inner[0][2]:r[2]]
                        name = r[0]
                        if r[3] != "inline":
                            break
                    if event == name.split("/")[0].split("::")[-1] + "()":
                        continue  # a recursive call names no other handler
                    use = USE.search(after)
                    if use:
                        members.setdefault((rel, name, event), use.group())
    return members


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    here = os.path.dirname(os.path.abspath(__file__))
    members = scan(root)
    if "-l" in argv:
        for (f, fn, ev), use in sorted(members.items()):
            print(f"{f} | {fn} | {ev} | uses {use}")
    entries = {}
    problems = []
    with open(os.path.join(here, "rows_after_events.txt"), encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|", 3)]
            if len(parts) != 4:
                problems.append(f"rows_after_events.txt:{number}: not four fields")
                continue
            key = tuple(parts[:3])
            what = parts[3]
            entries[key] = what
            if what.startswith("case:"):
                target, _, text = what[5:].partition("::")
                target, text = target.strip(), text.strip()
                test = os.path.join(root, "tests", target)
                try:
                    with open(test, encoding="utf-8") as th:
                        found = text and text in th.read()
                except OSError:
                    found = False
                if not found:
                    problems.append(f"rows_after_events.txt:{number}: case \"{text}\" not found in tests/{target}")
            elif not what.startswith("reason:") or len(what) < 20:
                problems.append(f"rows_after_events.txt:{number}: neither a case nor a stated reason")
    for key in sorted(members):
        if key not in entries:
            problems.append("no case and no reason: " + " | ".join(key) + f" (uses {members[key]} after the call)")
    for key in sorted(entries):
        if key not in members:
            problems.append("entry for no member (gone or renamed): " + " | ".join(key))
    for p in problems:
        print(p)
    print(f"{len(members)} members, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
