#!/usr/bin/python3
"""Rows and indexes used after a host's handler ran, as the compiler reads
the code of lib/ and app/.

A host's handler (a std::function that a control or an object holds, or
that a function is handed) may sort, add or remove rows. A row number or an
item index taken before it then names another item: a value stored there, a
box toggled, an editor opened, a row selected, scrolled to or deleted
reaches the wrong item.

A call may run a host's handler when it
- calls a std::function (whatever alias names it, also where a template
  leaves its type dependent) held in a field, handed in as a parameter or
  copied into a local,
- hands such a std::function to another function (FireEvent(OnChange, ...)),
- or calls a function of lib/ or app/ that does one of these, directly or
  through other such functions (followed by the callee's declaration, in
  every source; a member of a class template by the template's code), an
  event object of the code among them (a class whose operator() runs the
  handlers it holds).
A row is an integer parameter or local (any integer type, whatever its
name) that the function uses as one: the index of an array or a container,
an argument of a method of a toolkit control with rows, a number told to a
host's handler, or an argument of a function of the code that takes a row
there (its parameter used so, or given rows by its callers; followed to a
fixed point). Such a row is a member's use when it was taken before such a
call and is used after it as a row, compared or told to a handler. In a
loop, the next round comes after the call too. A lambda's body is read
apart from the function it stands in (named ".../lambda"): it runs when its
caller runs it.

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


def _usr(decl):
    """The USR of a function, that of its template where it is a
    specialisation of one (a member of a class template made for its
    arguments is the template's member, whose code the facts hold)."""
    t = cs._specialized(decl)
    return cs.usr(t if t is not None else decl)


def _is_callback_decl(d):
    """A field, parameter or local that holds a std::function, also where a
    template leaves its type dependent."""
    if _is_callback(d.type):
        return True
    t = d.type.get_canonical().spelling + " " + d.type.spelling
    if "function<" in t:
        return True
    # A member type of the template (THandler = std::function<...>).
    decl = d.type.get_declaration()
    if decl is not None and decl.kind in (K.TYPE_ALIAS_DECL, K.TYPEDEF_DECL):
        under = decl.underlying_typedef_type
        return "function<" in under.spelling or "function<" in under.get_canonical().spelling
    return False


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


def _groups(func, nodes):
    """The nodes of a function split by the lambdas in it: a lambda's body
    runs when its caller runs it, not where it stands ("" for the function
    itself, "/lambda" for each lambda, as rows_after_events.txt names
    them)."""
    lambdas = [n.cursor for n in nodes if n.kind == K.LAMBDA_EXPR]
    if not lambdas:
        return [("", nodes)]
    spans = sorted(((c.extent.start.offset, _end(c)) for c in lambdas), key=lambda x: x[0])
    out = {("", None): []}
    for n in nodes:
        o = n.cursor.extent.start.offset
        inner = None
        for a, b in spans:
            if a <= o < b and (n.kind != K.LAMBDA_EXPR or a != o):
                inner = (a, b)  # the innermost one (spans sorted by start)
        out.setdefault(("/lambda", inner) if inner else ("", None), []).append(n)
    return [(suffix, ns) for (suffix, _), ns in out.items() if ns]


def collect(unit):
    """[key, USR, file, name, handler calls, project calls, uses, loops,
    parameters] of every function definition (and of each lambda in one):
    handler calls and project calls as [name or USR, offset where the call
    ends], uses of integer parameters and locals as [variable, offset of the
    use, offset of its declaration (-1 for a parameter), what takes it (see
    _taker)], loops as [start, start of the body, end], and the names of the
    function's parameters in order."""
    out = []
    for func, all_nodes in cs.functions_of(unit).values():
        for suffix, nodes in _groups(func, all_nodes):
            out += _collect_group(unit, func, suffix, nodes, all_nodes)
    return out


def _collect_group(unit, func, suffix, nodes, all_nodes):
    handlers, calls, uses, loops = [], [], [], []
    local = set()
    decl_at = {}
    params = [a.spelling for a in func.get_arguments()] if not suffix else []
    for n in all_nodes:
        c = n.cursor
        if n.kind == K.PARM_DECL:
            local.add(c.hash)
            decl_at[c.hash] = -1
        elif n.kind == K.VAR_DECL:  # a local of the function (or of a lambda in it)
            local.add(c.hash)
            decl_at[c.hash] = c.extent.start.offset
    for n in nodes:
        c = n.cursor
        if n.kind in LOOPS:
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
            if r.kind in (K.FIELD_DECL, K.VAR_DECL, K.PARM_DECL) and _is_callback_decl(r):
                # A call of a handler in a template, left unresolved there.
                handlers.append([r.spelling, _end(c)])
                continue
            if r.spelling == "operator()" and cs.is_project_decl(unit, r):
                # An event object of the code (a hook that runs handlers):
                # named after the field or local that holds it.
                obj = cs.object_of(c) or (cs.strip_implicit(kids[0]) if kids else None)
                d = cs.decl_of(obj) if obj is not None else None
                calls.append([_usr(r), d.spelling if d is not None else "operator()", _end(c)])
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
                calls.append([_usr(r), r.spelling + "()", _end(c)])
        elif n.kind == K.DECL_REF_EXPR:
            d = c.referenced
            if d is None or d.hash not in local or not _is_integer(d.type):
                continue
            taker = _taker(unit, n, all_nodes)
            if taker:
                uses.append([d.spelling, c.extent.start.offset, decl_at.get(d.hash, -1), taker])
    if handlers or calls or uses:
        return [[unit.key(func) + suffix, cs.usr(func) + suffix, unit.rel(func), unit.qualified(func) + suffix,
                 handlers, calls, uses, loops, params]]
    return []


def _taker(unit, ref_node, nodes):
    """What takes a variable's value where it is used: ["index"] for the
    index of an array or a container, ["toolkit", class] for an argument of
    a method of a toolkit control, ["call", callee USR, place] for an
    argument of a function of lib/ or app/ (a row when that function uses
    its parameter as one), ["compare"] for a side of a comparison,
    ["handler"] for an argument of a handler; [] for anything else."""
    c = ref_node.cursor
    parents = _parents(nodes)
    parent = parents.get(c.hash)
    # Up through implicit conversions and casts to what uses the value.
    hops = 0
    while parent is not None and parent.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CSTYLE_CAST_EXPR,
                                                 K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR) and hops < 4:
        c, parent = parent, parents.get(parent.hash)
        hops += 1
    if parent is None:
        return []
    if parent.kind == K.ARRAY_SUBSCRIPT_EXPR:
        kids = list(parent.get_children())
        return ["index"] if len(kids) == 2 and kids[1].hash == c.hash else []
    if parent.kind == K.BINARY_OPERATOR and cs.binary_operator(parent) in ("==", "!=", "<", ">", "<=", ">="):
        return ["compare"]
    if parent.kind == K.CALL_EXPR:
        r = parent.referenced
        if r is None:
            return []
        args = cs.call_args(parent)
        at = [i for i, a in enumerate(args) if a.hash == c.hash]
        if not at:
            return []
        cls = cs.callee_class(parent)
        if r.spelling == "operator()" and cls.startswith(("std::function<", "std::move_only_function<")):
            return ["handler"]
        # Handed with a handler to a function that runs it (FireEvent).
        if any(_handler_name(a) for a in args):
            return ["handler"]
        if r.spelling in ("operator[]", "at") and cls.startswith(CONTAINERS):
            return ["index"]
        if r.spelling == "operator[]" and len(args) == 2 and args[1].hash == c.hash and \
                cs.canonical(args[0].type).startswith(CONTAINERS):
            return ["index"]
        if r.spelling.startswith("operator"):
            return []
        if cs.is_project_decl(unit, r):
            # A member call's arguments do not hold the object.
            return ["call", _usr(r), at[0]]
        p = r.semantic_parent
        if p is not None and p.kind in cs.RECORD_KINDS and r.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE):
            return ["toolkit", p.spelling]
    return []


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


# The toolkit's controls that hold rows, whose methods take rows and
# columns (their base classes too).
TOOLKIT_ROWS = {"wxListCtrlBase", "wxItemContainer", "wxItemContainerImmutable", "wxVListBox", "wxVScrolledWindow",
                "wxVarVScrollHelper", "wxVarHScrollHelper"}


def row_classes(root=None, facts=None):
    """The toolkit's classes whose methods take rows."""
    import scan_row_controls as rc  # noqa: E402
    return {n for n in rc.ROW_ROOTS if n.startswith("wx")} | TOOLKIT_ROWS


def row_params(facts, rows):
    """(function USR, place) of every parameter that holds a row: one the
    function uses as a row (an index, a row of a toolkit control, the row
    parameter of another function it hands it to), or one its callers hand
    a row to; followed to a fixed point."""
    found = set()
    grown = True
    while grown:
        grown = False
        for f in facts:
            u, uses, params = f[1], f[6], f[8]
            for i, p in enumerate(params):
                if (u, i) in found:
                    continue
                if any(var == p and decl == -1 and _is_row(t, rows, found) for var, _, decl, t in uses):
                    found.add((u, i))
                    grown = True
            # A row handed on makes the parameter that takes it one.
            rv = _row_vars(f, rows, found)
            for var, _, decl, t in uses:
                if t and t[0] == "call" and (var, decl) in rv and (t[1], t[2]) not in found:
                    found.add((t[1], t[2]))
                    grown = True
    return found


def _row_vars(f, rows, params):
    """The variables of a function that hold rows: each one it uses as a
    row, and its own row parameters."""
    u, uses, names = f[1], f[6], f[8]
    out = {(var, decl) for var, _, decl, t in uses if _is_row(t, rows, params)}
    return out | {(p, -1) for i, p in enumerate(names) if (u, i) in params}


def _is_row(taker, rows, found):
    if not taker:
        return False
    if taker[0] in ("index", "handler"):
        # A number a host's handler is told (of a row, a tab, an item) is
        # one its handler may change.
        return True
    if taker[0] == "toolkit":
        return taker[1] in rows
    if taker[0] == "call":
        return (taker[1], taker[2]) in found
    return False


def members(facts, rows):
    """(file, function, handler) -> the first use that makes it one: a row
    (a variable a function uses as a row: an index, a toolkit control's
    row, a row parameter of a function it calls; or the function's own row
    parameter) that was taken before a call that may run a host's handler
    and is used after it as a row, compared, or handed to a handler."""
    firing = {}
    for f in facts:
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
                    firing[f[1]] = name
                    grown = True
                    break
    params = row_params(facts, rows)
    out = {}
    for key, u, rel, name, handlers, calls, uses, loops, names in facts:
        row_vars = _row_vars((key, u, rel, name, handlers, calls, uses, loops, names), rows, params)
        events = [(h, at) for h, at in handlers] + [(n, at) for cu, n, at in calls if cu in firing and cu != u]
        for event, at in events:
            for var, where, decl, taker in uses:
                if (var, decl) not in row_vars:
                    continue
                if not (_is_row(taker, rows, params) or taker[0] in ("compare", "handler")):
                    continue
                after = where > at and decl < at
                # In a loop around the call, the next round comes after it.
                # (A variable of the loop's head counts; one the body takes
                # anew each round does not.)
                again = any(s <= at <= e and s <= where <= e and decl < b for s, b, e in loops)
                if after or again:
                    what = taker[0] if taker[0] != "call" else "a row of a call"
                    out.setdefault((rel, name, event), "%s as %s" % (var, what))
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
