#!/usr/bin/env python3
"""Lists every function of lib/ and app/ that cuts, pads or measures a text
by a byte count, as the compiler reads it, and checks each against
byte_cuts.txt beside this script: the case that feeds the function ä, €,
😀, 选 and a no-break space, or the reason bytes are right there with the
case that shows it.

A text is a std::string, a std::string_view or a char array, whatever alias
names it. A member is a function whose code
- cuts a text at a position or to a length that is not a character
  boundary by construction: substr, erase, resize, replace, assign or
  append of a part, the string constructors that take a part (a text with
  a position and a count, a pointer and a count, two pointers or
  iterators), and a byte read at such a position (an index);
- compares a text's byte count (size, length, strlen) with a limit (a
  constant of 2 or more, or a name that says it is a limit or a width);
- formats a text into a width or a buffer (a printf width or precision for
  %s, %s into a buffer of fixed size, std::setw);
- pads a text to a width (a string of n blanks, append or insert of n
  characters, resize with a fill character).
Macros and helpers are read as what they expand to or call.

A position is a character boundary by construction when it is 0 or the end
(npos); a search's result for an ASCII character, a set of ASCII
characters or a whole text (plus at most the length of what was searched
for); the start of a character that a function which knows characters
gives (CHAR_BOUNDARIES below); a name every value of which is one of
these; or a function (of the same source) that returns only these. No
other position is: a computed length, a count of bytes, a parameter.

The regular-expression engines are left out (they work on bytes or UTF-16
units by design).

Usage: scan_byte_cuts.py <source root> [--build <folder>] [--list]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "byte_cuts"
K = cs.K
# The functions that give the start of a character (a byte offset that is
# never inside a character): the one place where a count of characters
# becomes a count of bytes.
CHAR_BOUNDARIES = {"UTF8CharToByteIndex", "LastCharStart", "CharStarts", "Utf8CharStart", "NextCharStart"}
SEARCHES = {"find", "rfind", "find_first_of", "find_last_of", "find_first_not_of", "find_last_not_of"}
CUTS = {"substr", "erase", "resize", "replace", "assign", "append", "insert", "copy", "remove_prefix",
        "remove_suffix"}
SIZES = {"size", "length"}
PRINTF = re.compile(r"%[-+ #0]*(\d+|\*)?(\.(\d*|\*))?[sS]")
WIDTH = re.compile(r"%[-+ #0]*(\d+|\*)(\.(\d*|\*))?[sS]|%[-+ #0]*(\d+|\*)?\.(\d*|\*)[sS]")
SKIP_FILES = re.compile(r"(^|/)QNKRegExpr")


def _text(cursor):
    return " ".join(cs.tokens_of(cursor))[:160]


class Boundaries:
    """Decides whether a position expression is a character boundary by
    construction, within one function."""

    def __init__(self, func_nodes):
        # Every value given to each local name: its initializer and the
        # right side of each assignment.
        self.values = {}
        for n in func_nodes:
            c = n.cursor
            if n.kind == K.VAR_DECL:
                kids = list(c.get_children())
                init = [k for k in kids if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF, K.TEMPLATE_REF)]
                self.values.setdefault(c.hash, []).extend(init[-1:] if init else [])
            elif n.kind in (K.BINARY_OPERATOR, K.COMPOUND_ASSIGNMENT_OPERATOR):
                op = cs.binary_operator(c)
                if op and op.endswith("=") and op not in ("==", "!=", "<=", ">="):
                    kids = list(c.get_children())
                    d = cs.decl_of(kids[0]) if kids else None
                    if d is not None:
                        # "p += 1" keeps no boundary; "p = x" keeps x's.
                        self.values.setdefault(d.hash, []).append(kids[1] if op == "=" else None)
            elif n.kind == K.UNARY_OPERATOR:
                toks = cs.tokens_of(c)
                if "++" in toks or "--" in toks:
                    kids = list(c.get_children())
                    d = cs.decl_of(kids[0]) if kids else None
                    if d is not None:
                        self.values.setdefault(d.hash, []).append(None)
            elif n.kind == K.CXX_FOR_RANGE_STMT:
                # for (size_t p : CharStarts(s)): each p is a boundary when
                # the range is a list of boundaries.
                kids = list(c.get_children())
                if len(kids) >= 2 and kids[0].kind == K.VAR_DECL:
                    self.values.setdefault(kids[0].hash, []).append(kids[1])

    def searched_length(self, call):
        """The length of the ASCII text a search looks for, or None when it
        is no ASCII character, set or whole text."""
        name = call.spelling
        args = [a for a in cs.call_args(call) if a.extent.start.line]
        if not args:
            return None
        what = cs.strip_implicit(args[0])
        if name in ("find", "rfind"):
            # A whole text found starts with a character's first byte; an
            # ASCII character is one.
            if what.kind == K.CHARACTER_LITERAL:
                v = cs.evaluate(what)
                return 1 if isinstance(v, int) and 0 <= v < 128 else None
            if cs.is_text_type(what.type):
                v = cs.evaluate(what)
                return len(v.encode()) if isinstance(v, str) else 0
            return None
        # A set of characters: ASCII only (a byte of a longer character is
        # never one of them).
        v = cs.evaluate(what)
        if isinstance(v, str) and all(ord(ch) < 128 for ch in v):
            return 1
        if isinstance(v, int) and 0 <= v < 128:
            return 1
        return None

    def safe(self, expr, seen=None, depth=0):
        seen = set() if seen is None else seen
        e = cs.strip_implicit(expr)
        if e is None or depth > 12:
            return False
        v = cs.int_value(e)
        if v is not None:
            return v == 0 or v == -1 or v >= (1 << 63)
        if e.kind == K.DECL_REF_EXPR:
            d = e.referenced
            if d is not None and d.spelling == "npos":
                return True
            if d is None or d.hash in seen:
                return d is not None
            vals = self.values.get(d.hash)
            if not vals:
                return False
            seen.add(d.hash)
            return all(x is not None and self.safe(x, seen, depth + 1) for x in vals)
        if e.kind == K.CALL_EXPR:
            name = e.spelling
            if name in SEARCHES and cs.is_string_class(cs.object_of(e).type if cs.object_of(e) else e.type):
                return self.searched_length(e) is not None
            if name in CHAR_BOUNDARIES:
                return True
            if name == "operator[]":
                # An element of a list of boundaries (CharStarts(s)[i]).
                obj = list(e.get_children())
                return bool(obj) and self.safe(obj[0], seen, depth + 1)
            if name in SIZES:
                return False
            return self._returns_safe(e, seen, depth)
        if e.kind in (K.BINARY_OPERATOR,):
            op = cs.binary_operator(e)
            kids = list(e.get_children())
            if op == "+" and len(kids) == 2:
                # A found ASCII text plus at most its length, or a found
                # whole text plus its size.
                for a, b in ((kids[0], kids[1]), (kids[1], kids[0])):
                    s = cs.strip_implicit(a)
                    n = cs.int_value(b)
                    if n is None and self._size_of_searched(s, b, seen):
                        return True
                    if s.kind == K.CALL_EXPR and s.spelling in SEARCHES:
                        m = self.searched_length(s)
                        if m is not None and n is not None and 0 <= n <= max(m, 1):
                            return True
                    if s.kind == K.DECL_REF_EXPR and n is not None and 0 <= n <= 1 and self._found_ascii(s, seen):
                        return True
                return False
            if op == "-" and len(kids) == 2:
                # The distance of two boundaries (a count that ends on one).
                return self.safe(kids[0], set(seen), depth + 1) and self.safe(kids[1], set(seen), depth + 1)
            return False
        if e.kind == K.CONDITIONAL_OPERATOR:
            kids = list(e.get_children())
            return len(kids) == 3 and self.safe(kids[1], seen, depth + 1) and self.safe(kids[2], seen, depth + 1)
        if e.kind == K.CXX_FUNCTIONAL_CAST_EXPR or e.kind == K.CSTYLE_CAST_EXPR or e.kind == K.CXX_STATIC_CAST_EXPR:
            kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            return bool(kids) and self.safe(kids[-1], seen, depth + 1)
        return False

    def _size_of_searched(self, found, size, seen):
        """found + size, where found is a search's result for a text and
        size that text's size: the end of the text found."""
        size = cs.strip_implicit(size)
        if size.kind != K.CALL_EXPR or size.spelling not in SIZES or cs.object_of(size) is None:
            return False
        what = cs.decl_of(cs.object_of(size))
        calls = []
        if found.kind == K.CALL_EXPR:
            calls = [found]
        elif found.kind == K.DECL_REF_EXPR and found.referenced is not None:
            vals = self.values.get(found.referenced.hash) or []
            calls = [cs.strip_implicit(x) if x is not None else None for x in vals]
            if not calls:
                return False
        for c in calls:
            if c is None or c.kind != K.CALL_EXPR or c.spelling not in ("find", "rfind"):
                return False
            args = _present(cs.call_args(c))
            if not args or what is None or cs.decl_of(args[0]) is None or cs.decl_of(args[0]).hash != what.hash:
                return False
        return True

    def _found_ascii(self, ref, seen):
        """A name whose every value is a search's result for one ASCII
        character (so that one more is the next character's start)."""
        d = ref.referenced
        vals = self.values.get(d.hash) if d is not None else None
        if not vals:
            return False
        for x in vals:
            s = cs.strip_implicit(x) if x is not None else None
            if s is None or s.kind != K.CALL_EXPR or s.spelling not in SEARCHES or self.searched_length(s) is None:
                return False
        return True

    def _returns_safe(self, call, seen, depth):
        """A call of a function of the project (defined in this source)
        whose every return is a boundary."""
        d = call.referenced
        if d is None:
            return False
        d = d.get_definition()
        if d is None or d.hash in seen or depth > 3:
            return False
        seen = seen | {d.hash}
        nodes = [cs.Node(c, c.kind, d, None) for c in cs.walk(d)]
        inner = Boundaries(nodes)
        rets = [c for c in cs.walk(d) if c.kind == K.RETURN_STMT]
        if not rets:
            return False
        for r in rets:
            kids = list(r.get_children())
            if not kids or not inner.safe(kids[0], seen, depth + 1):
                return False
        return True


def _is_size_call(e):
    e = cs.strip_implicit(e)
    if e is None or e.kind != K.CALL_EXPR:
        return False
    if e.spelling in SIZES and cs.object_of(e) is not None and cs.is_text_type(cs.object_of(e).type):
        return True
    return e.spelling in ("strlen", "wcslen")


def _limit(e):
    """Whether an expression is a limit a byte count is compared with: a
    constant of 2 or more, or a name that says it is a limit or a width."""
    v = cs.int_value(e)
    if v is not None:
        return v >= 2
    d = cs.decl_of(e)
    if d is not None and re.search(r"max|limit|width|len", d.spelling, re.I):
        return True
    return False


def _present(args):
    # Default arguments have no place in the source.
    return [a for a in args if a.extent.start.line and a.extent.start.offset != a.extent.end.offset]


def hits_of_call(c, b):
    """(label, cursor) of every byte cut a call makes."""
    name = c.spelling
    ref = c.referenced
    out = []
    if ref is None:
        return out
    args = _present(cs.call_args(c))
    if ref.kind == K.CONSTRUCTOR and cs.is_string_class(ref.semantic_parent.type if ref.semantic_parent else c.type):
        params = [cs.canonical(a.type) for a in ref.get_arguments()]
        n = len(args)
        # (text, pos[, count]), (pointer, count), (first, last), (count, char)
        if n >= 2 and params and cs.is_string_class(ref.get_arguments().__iter__().__next__().type) \
                and params[1].startswith("unsigned long"):
            if not b.safe(args[1]) or (n >= 3 and not b.safe(args[2])):
                out.append(("cut by the string constructor", c))
        elif n >= 2 and params[0] in ("const char *", "char *") and params[1].startswith("unsigned long"):
            if not b.safe(args[1]):
                out.append(("cut to a count by the string constructor", c))
        elif n >= 2 and params[0].startswith("unsigned long") and params[1] == "char":
            if cs.int_value(args[0]) is None:
                out.append(("pad to a width", c))
        elif n >= 2 and len(params) >= 2 and params[0] == params[1] and "*" in params[0] or \
                (n >= 2 and len(params) >= 2 and params[0] == params[1] and not params[0].startswith(("std::", "unsigned"))):
            # Two pointers or iterators: a part between them.
            for a in args[:2]:
                e = cs.strip_implicit(a)
                if e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) in ("+", "-"):
                    kids = list(e.get_children())
                    if len(kids) == 2 and not (b.safe(kids[1]) or b.safe(kids[0])):
                        out.append(("cut between two places by the string constructor", c))
                        break
        return out
    obj = cs.object_of(c)
    on_text = obj is not None and cs.is_string_class(obj.type)
    if on_text and name in CUTS:
        ints = [a for a in args if cs.canonical(a.type) in ("unsigned long", "long", "int", "unsigned int",
                                                            "long long", "unsigned long long")]
        chars = [a for a in args if cs.canonical(a.type) == "char"]
        if name in ("append", "insert") and len(args) >= 2 and chars and ints:
            if cs.int_value(ints[-1]) is None:
                out.append(("pad to a width", c))
            return out
        if name == "resize" and len(args) == 2:
            out.append(("pad to a width", c))
            return out
        if name in ("append", "assign", "insert") and len(args) < 3:
            return out  # a whole text
        if name in ("insert", "replace") and args and ints and ints[0] is args[0] and name == "insert":
            return out
        if name == "erase" and args and not ints:
            return out  # iterators
        check = ints if name not in ("append", "assign", "insert") else ints[-2:]
        for a in check:
            if not b.safe(a):
                out.append(("cut at a computed place (%s)" % name, c))
                break
        return out
    if name == "operator[]" and len(args) == 2 and cs.is_string_class(args[0].type):
        on_text = True
    if name == "operator[]" and on_text and args:
        e = cs.strip_implicit(args[-1])
        if any(x.kind == K.CALL_EXPR and (x.spelling in SIZES or x.spelling in SEARCHES) for x in cs.walk(e)) \
                and not b.safe(e):
            out.append(("a byte at a computed place", c))
        return out
    if name in ("setw",):
        out.append(("a width in bytes (setw)", c))
        return out
    # printf and its kind: any variadic function given a format.
    if ref.type.kind == cs.ci.TypeKind.FUNCTIONPROTO and ref.type.is_function_variadic():
        for i, a in enumerate(args):
            v = cs.evaluate(cs.strip_implicit(a)) if cs.canonical(a.type) in ("const char *", "char *") or \
                cs.strip_implicit(a).kind == K.STRING_LITERAL else None
            if isinstance(v, str) and PRINTF.search(v):
                if WIDTH.search(v):
                    out.append(("a printf width", c))
                elif name in ("snprintf", "vsnprintf") or (i >= 2 and name != "printf" and name != "fprintf" and
                                                           cs.int_value(args[1]) is not None):
                    out.append(("%s into a buffer of fixed size", c))
                break
    return out


def collect(unit):
    by_func = {}
    for n in unit.nodes:
        if n.func is not None:
            by_func.setdefault(n.func.hash, (n.func, []))[1].append(n)
    out = []
    for func, nodes in by_func.values():
        rel = unit.rel(func)
        if SKIP_FILES.search(rel):
            continue
        b = None
        for n in nodes:
            hits = []
            if n.kind == K.CALL_EXPR:
                if b is None:
                    b = Boundaries(nodes)
                hits = hits_of_call(n.cursor, b)
            elif n.kind == K.BINARY_OPERATOR:
                op = cs.binary_operator(n.cursor)
                if op in ("<", ">", "<=", ">="):
                    kids = list(n.cursor.get_children())
                    if len(kids) == 2 and ((_is_size_call(kids[0]) and _limit(kids[1])) or
                                           (_is_size_call(kids[1]) and _limit(kids[0]))):
                        hits = [("a byte count compared with a limit", n.cursor)]
            for label, c in hits:
                out.append([unit.key(func), unit.rel(c), c.location.line, label])
    return out


def members(facts):
    out = {}
    for key, rel, line, label in facts:
        out.setdefault(key, []).append((rel, line, label))
    for v in out.values():
        v.sort()
    return out


def _line(root, rel, line, cache={}):
    if rel not in cache:
        try:
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                cache[rel] = f.read().splitlines()
        except OSError:
            cache[rel] = []
    lines = cache[rel]
    return lines[line - 1].strip() if 0 < line <= len(lines) else ""


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "byte_cuts")
    found = members(cs.fixture_facts(os.path.abspath(__file__), folder))
    return cs.check_fixture(found, folder, "byte cuts")


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    build = cs.build_arg(argv)
    found = members(cs.project_facts(root, build)[KIND])
    if "--list" in argv:
        for key, hits in sorted(found.items()):
            print(key)
            for rel, line, label in hits:
                print(f"    {rel}:{line}: {label}: {_line(root, rel, line)}")
        return 0
    problems = fixture_problems()
    for p in problems:
        print(p)
    code = scan_tables.check(root, found, os.path.join(HERE, "byte_cuts.txt"),
                             lambda key, hits: "%s (%s:%d: %s)" % (hits[0][2], hits[0][0], hits[0][1],
                                                                    _line(root, hits[0][0], hits[0][1])),
                             "byte cut", "functions cut, pad or measure a text by bytes")
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
