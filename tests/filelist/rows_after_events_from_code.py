#!/usr/bin/python3
"""Rows and indexes used after a host's handler ran, as the compiler reads
the code of lib/ and app/.

A host's handler (a std::function that a control or an object holds, or
that a function is handed) may sort, add or remove rows. A row number or an
item index taken before it then names another item: a value stored there, a
box toggled, an editor opened, a row selected, scrolled to or deleted
reaches the wrong item.

A call may run a host's handler when it
- calls a std::function (whatever alias names it) held in a field, handed
  in as a parameter or copied into a local,
- hands such a std::function to another function (FireEvent(OnChange, ...)),
- or calls a function of lib/ or app/ that does one of these, directly or
  through other such functions (followed by the callee's declaration, in
  every source).
A row index is an integer parameter or local (any integer type, whatever its
name) whose value was taken before such a call and that is used after it as
a row: an argument of a method of a class that shows rows (a class of lib/
or app/ that derives from or holds a toolkit control with rows, see
scan_row_controls.py, or such a toolkit control), or the index of an array
or a container. In a loop, the next round comes after the call too.

Such a place is a member, named by file, function and the handler (or the
function that runs one, with "()") - no line numbers, the names of
rows_after_events.txt.

This scan is to take the place of scan_rows_after_events.py, which finds
the places by the names of events and rows in lib/files, lib/filelist and
lib/controls. Until its members and that table agree (every member of the
text scan found here or shown to be none), the text scan keeps checking the
table, and this one is checked against its fixture: --compare prints the
members each finds that the other does not.

Usage: rows_after_events_from_code.py <source root> --fixture
       rows_after_events_from_code.py <source root> -l | --compare [--build <folder>]
  --fixture  checks that the scan finds every member of its fixture
             (scan_fixtures/rows_after_events) and nothing of its clean code
  -l         lists the members and the use that makes each one
  --compare  the members found here without a line in rows_after_events.txt,
             and the lines of the table this scan does not find
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402

KIND = "rows_after_events"
K = cs.K
TI = cs.ci.TypeKind
INTEGERS = (TI.INT, TI.UINT, TI.LONG, TI.ULONG, TI.LONGLONG, TI.ULONGLONG, TI.SHORT, TI.USHORT)
LOOPS = (K.FOR_STMT, K.WHILE_STMT, K.DO_STMT, K.CXX_FOR_RANGE_STMT)
CONTAINERS = ("std::vector<", "std::deque<", "std::array<", "std::map<", "std::unordered_map<", "std::basic_string<",
              "std::__cxx11::basic_string<", "std::span<")
sys.path.insert(0, os.path.join(HERE, "..", "controls"))


def _is_callback(t):
    return cs.canonical(t).startswith(("std::function<", "std::move_only_function<"))


def _is_integer(t):
    return t.get_canonical().kind in INTEGERS


def _handler_name(e):
    """The name of the std::function an expression names (a field, a
    parameter or a local), or None."""
    d = cs.decl_of(e)
    if d is None or d.kind not in (K.FIELD_DECL, K.PARM_DECL, K.VAR_DECL):
        return None
    return d.spelling if _is_callback(d.type) else None


def _end(c):
    return c.extent.end.offset


def collect(unit):
    """[key, USR, file, handler calls, project calls, row uses, loops] of
    every function definition: handler calls and project calls as
    [name or USR, offset where the call ends], row uses as [variable,
    offset of the use, offset of its declaration (-1 for a parameter),
    what takes it], loops as [start, start of the body, end]."""
    out = []
    for func, nodes in cs.functions_of(unit).values():
        handlers, calls, uses, loops = [], [], [], []
        local = set()
        decl_at = {}
        for n in nodes:
            c = n.cursor
            if n.kind == K.PARM_DECL:
                local.add(c.hash)
                decl_at[c.hash] = -1
            elif n.kind == K.VAR_DECL:  # a local of the function (or of a lambda in it)
                local.add(c.hash)
                decl_at[c.hash] = c.extent.start.offset
            elif n.kind in LOOPS:
                kids = list(c.get_children())
                body = kids[-1] if n.kind != K.DO_STMT else kids[0]
                loops.append([c.extent.start.offset, body.extent.start.offset, _end(c)])
        for n in nodes:
            c = n.cursor
            if n.kind == K.CALL_EXPR:
                r = c.referenced
                kids = list(c.get_children())
                if r is not None and r.spelling == "operator()" and cs.callee_class(c).startswith(
                        ("std::function<", "std::move_only_function<")):
                    obj = cs.strip_implicit(kids[0]) if kids else None
                    # h(args): the object is the first child (a member call
                    # or the operator's left side).
                    name = None
                    if obj is not None and obj.kind == K.MEMBER_REF_EXPR and obj.spelling == "operator()":
                        inner = list(obj.get_children())
                        name = _handler_name(inner[0]) if inner else None
                    elif obj is not None:
                        name = _handler_name(obj)
                    if name is None:
                        for k in kids:
                            name = _handler_name(k)
                            if name:
                                break
                    if name:
                        handlers.append([name, _end(c)])
                    continue
                if r is None:
                    continue
                if r.kind in (K.CONSTRUCTOR, K.CONVERSION_FUNCTION) or r.spelling.startswith("operator"):
                    continue
                # A handler handed to another function, which may run it.
                for a in cs.call_args(c):
                    name = _handler_name(a)
                    if name:
                        handlers.append([name, _end(c)])
                        break
                if cs.is_project_decl(unit, r):
                    calls.append([cs.usr(r), r.spelling, _end(c)])
            elif n.kind == K.DECL_REF_EXPR:
                d = c.referenced
                if d is None or d.hash not in local or not _is_integer(d.type):
                    continue
                taker = _row_taker(n, nodes)
                if taker:
                    uses.append([d.spelling, c.extent.start.offset, decl_at.get(d.hash, -1), taker])
        if handlers or calls:
            out.append([unit.key(func), cs.usr(func), unit.rel(func), unit.qualified(func), handlers, calls, uses,
                        loops])
    return out


def _row_taker(ref_node, nodes):
    """What takes a variable's value as a row: "index" for the index of an
    array or a container, "Class::Method" for an argument of a method, or
    "" for neither."""
    c = ref_node.cursor
    parent = _parents(nodes).get(c.hash)
    # Up through implicit conversions and casts to what uses the value.
    hops = 0
    while parent is not None and parent.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CSTYLE_CAST_EXPR,
                                                 K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR) and hops < 4:
        c, parent = parent, _parents(nodes).get(parent.hash)
        hops += 1
    if parent is None:
        return ""
    if parent.kind == K.ARRAY_SUBSCRIPT_EXPR:
        kids = list(parent.get_children())
        return "index" if len(kids) == 2 and kids[1].hash == c.hash else ""
    if parent.kind == K.CALL_EXPR:
        r = parent.referenced
        if r is None:
            return ""
        args = cs.call_args(parent)
        if not any(a.hash == c.hash for a in args):
            return ""
        cls = cs.callee_class(parent)
        if r.spelling in ("operator[]", "at") and cls.startswith(CONTAINERS):
            return "index"
        if r.spelling == "operator[]" and len(args) == 2 and args[1].hash == c.hash and \
                cs.canonical(args[0].type).startswith(CONTAINERS):
            return "index"
        p = r.semantic_parent
        if p is not None and p.kind in cs.RECORD_KINDS and r.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE):
            return "method " + p.spelling
    return ""


_PARENTS = {}


def _parents(nodes):
    key = id(nodes)
    if key not in _PARENTS:
        _PARENTS.clear()
        m = {}
        for n in nodes:
            for k in n.cursor.get_children():
                m[k.hash] = n.cursor
        _PARENTS[key] = m
    return _PARENTS[key]


def row_classes(root=None, facts=None):
    """The names of the classes whose methods take rows: every class of lib/
    and app/ that shows rows, and the toolkit's controls with rows."""
    import scan_row_controls as rc  # noqa: E402
    found = rc.members(facts)
    return {n for n, (_, rows) in found.items() if rows} | rc.ROW_ROOTS | \
        {"wxListCtrlBase", "wxItemContainer", "wxItemContainerImmutable", "wxVListBox", "wxVScrolledWindow"}


def members(facts, rows):
    """(file, function, handler) -> the first use that makes it one."""
    firing = {}
    by_usr = {}
    for f in facts:
        by_usr.setdefault(f[1], []).append(f)
        if f[4]:
            firing[f[1]] = f[4][0][0]
    grown = True
    while grown:
        grown = False
        for f in facts:
            if f[1] in firing:
                continue
            for u, name, _ in f[5]:
                if u in firing and u != f[1]:
                    firing[f[1]] = name + "()"
                    grown = True
                    break
    out = {}
    for key, u, rel, name, handlers, calls, uses, loops in facts:
        events = [(h, at) for h, at in handlers] + [(n + "()", at) for cu, n, at in calls
                                                     if cu in firing and cu != u]
        for event, at in events:
            for var, where, decl, taker in uses:
                if taker != "index" and taker.split(" ", 1)[-1] not in rows:
                    continue
                after = where > at and decl < at
                # In a loop around the call, the next round comes after it.
                # (A variable of the loop's head counts; one the body takes
                # anew each round does not.)
                again = any(s <= at <= e and s <= where <= e and decl < b for s, b, e in loops)
                if after or again:
                    out.setdefault((rel, name, event), "%s as %s" % (var, taker))
                    break
    return out


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "rows_after_events")
    import scan_row_controls as rc  # noqa: E402
    facts = cs.fixture_facts(os.path.abspath(__file__), folder)
    classes = cs.fixture_facts(os.path.join(HERE, "..", "controls", "scan_row_controls.py"), folder)
    found = members(facts, row_classes(facts=classes))
    return cs.check_fixture(["%s | %s | %s" % k for k in found], folder, "rows after events")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("-")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    if "--fixture" in argv:
        problems = fixture_problems()
        for p in problems:
            print(p)
        print("%d problems with the fixture" % len(problems))
        return 1 if problems else 0
    facts = cs.project_facts(root, cs.build_arg(argv))
    found = members(facts[KIND], row_classes(facts=facts["row_controls"]))
    if "-l" in argv:
        for (f, fn, ev), use in sorted(found.items()):
            print(f"{f} | {fn} | {ev} | uses {use}")
    if "--compare" in argv:
        table = set()
        with open(os.path.join(HERE, "rows_after_events.txt"), encoding="utf-8") as fh:
            for line in fh:
                parts = [p.strip() for p in line.split("|", 3)]
                if line.strip() and not line.startswith("#") and len(parts) == 4:
                    table.add(tuple(parts[:3]))
        for key in sorted(set(found) - table):
            print("new: " + " | ".join(key) + f" (uses {found[key]} after the call)")
        for key in sorted(table - set(found)):
            print("not found: " + " | ".join(key))
        print(f"{len(found)} members; {len(set(found) - table)} without a line, "
              f"{len(table - set(found))} lines not found")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
