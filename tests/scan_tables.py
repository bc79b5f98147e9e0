"""The members tables beside the checks under tests/: one member a line,

    member | case Suite.Name[, Suite.Name]
    member | reason <why the member is sound> | case Suite.Name[, Suite.Name]

A case is a GoogleTest case (TEST, TEST_F, TEST_P) of tests/ that runs the
member as the kind asks; a reason is a claim, and the case named with it is
the test that shows it. A check fails for a member without a line, for a
line whose member is gone, for a reason without a case and for a case that
does not exist. A member listed in reasons_without_case.txt waits for its
case: the check lists it and passes on it, and fails once the entry is stale
(its member is gone, or its table line names a case now), so that list can
only shrink.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpp_source  # noqa: E402


def parse_line(text):
    """(cases, reason) of a table line's text after the member: the cases
    named (a list) and the reason ("" for a plain case)."""
    parts = [p.strip() for p in text.split("|")]
    reason = ""
    cases = []
    for p in parts:
        if p.startswith("reason "):
            reason = p[len("reason "):].strip()
        elif p.startswith("case "):
            cases += [c.strip() for c in p[len("case "):].split(",") if c.strip()]
    return cases, reason


def read_table(path):
    """member -> (line number, cases, reason, raw text)."""
    out = {}
    for n, key, text in cpp_source.table_lines(path):
        cases, reason = parse_line(text)
        out[key] = (n, cases, reason, text)
    return out


PENDING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reasons_without_case.txt")


def pending(table_name, path=None):
    """The members of a table that wait for their case
    (reasons_without_case.txt: "table | member"): a reason stated before a
    reason had to name its case, or a member the compiler's reading of the
    code found first, not classified yet. A waiting member is listed by its
    check and does not fail it; a member is taken out once its line names a
    case."""
    out = set()
    path = path or PENDING
    if os.path.exists(path):
        for n, key, text in cpp_source.table_lines(path):
            if key == table_name:
                out.add(text)
    return out


def check(root, found, table_path, describe, kind, summary, table=None, pending_path=None):
    """Compares the members a check found (key -> anything describe takes)
    with its table (or the part of it given); prints the problems and the
    members that wait for their case, and returns the exit code."""
    table = read_table(table_path) if table is None else table
    tests = cpp_source.test_names(root)
    problems = []
    waits = []
    name = os.path.basename(table_path)
    waiting = pending(name, pending_path)
    for key in sorted(found):
        entry = table.get(key)
        if entry is None and key in waiting:
            waits.append(f"{key}: {describe(key, found[key])}, and {name} has no line for it yet")
            continue
        if entry is None:
            problems.append(f"{key}: {describe(key, found[key])}, and {name} has no line for it")
            continue
        n, cases, reason, text = entry
        if not cases and reason and key in waiting:
            waits.append(f"{name}:{n}: {key}: the reason names no case that shows it yet")
        elif not cases:
            problems.append(f"{name}:{n}: {key}: " + ("the reason names no case that shows it" if reason else
                                                      f'"{text}" names neither a case nor a reason'))
        elif key in waiting:
            problems.append(f"{name}:{n}: {key}: its line names a case; take it out of reasons_without_case.txt")
        if reason and len(reason) < 6:
            problems.append(f"{name}:{n}: {key}: \"{reason}\" states no reason")
        for c in cases:
            if not re.fullmatch(r"\w+\.\w+", c):
                problems.append(f"{name}:{n}: {key}: \"{c}\" is no test case (Suite.Name)")
            elif c not in tests:
                problems.append(f"{name}:{n}: {key}: the case {c} does not exist in tests/")
    for key in sorted(set(table) - set(found)):
        problems.append(f"{name}:{table[key][0]}: {key}: listed, but the check finds no such {kind}")
    for key in sorted(waiting - set(found)):
        problems.append(f"reasons_without_case.txt: {name} | {key}: no such member any more; take it out")
    print(f"{len(found)} {summary}; {len(problems)} problems")
    for p in problems:
        print("  " + p)
    print(f"{len(waits)} members wait for a case (reasons_without_case.txt)")
    for w in waits:
        print("  " + w)
    return 1 if problems else 0
