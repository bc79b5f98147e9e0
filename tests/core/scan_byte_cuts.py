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
        self.func = func_nodes[0].func if func_nodes else None
        self._parents = None
        self.text = None  # the key of the text being cut (text_key)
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
                        # "p = x" keeps x's boundary; "p += n" and "p -= n"
                        # are steps (see step_safe).
                        if op == "=":
                            self.values.setdefault(d.hash, []).append(kids[1])
                        elif op in ("+=", "-="):
                            self.values.setdefault(d.hash, []).append(Step(c, op, kids[1]))
                        else:
                            self.values.setdefault(d.hash, []).append(None)
            elif n.kind == K.UNARY_OPERATOR:
                toks = cs.tokens_of(c)
                if "++" in toks or "--" in toks:
                    kids = list(c.get_children())
                    d = cs.decl_of(kids[0]) if kids else None
                    if d is not None:
                        self.values.setdefault(d.hash, []).append(Step(c, "+=" if "++" in toks else "-=", None))
            elif n.kind == K.CALL_EXPR and n.cursor.spelling in CHAR_LENGTH_OUT:
                # UTF8CodepointAt(s, pos, len): len receives the length of
                # the character at pos.
                args = cs.call_args(n.cursor)
                d = cs.decl_of(args[2]) if len(args) > 2 else None
                if d is not None:
                    self.values.setdefault(d.hash, []).append(CHAR_LENGTH_MARK)
            elif n.kind == K.CXX_FOR_RANGE_STMT:
                # for (size_t p : CharStarts(s)): each p is a boundary when
                # the range is a list of boundaries.
                kids = list(c.get_children())
                if len(kids) >= 2 and kids[0].kind == K.VAR_DECL:
                    self.values.setdefault(kids[0].hash, []).append(kids[1])

    # -- what the code knows at a place, and the steps it takes --------------

    def parents(self):
        if self._parents is None:
            self._parents = {}
            if self.func is not None:
                for c in cs.walk(self.func):
                    for k in c.get_children():
                        self._parents[k.hash] = c
            # Where each local name is changed (to drop what was known of
            # it before).
            self.mods = {}
            for h, vals in self.values.items():
                for x in vals:
                    if isinstance(x, Step):
                        self.mods.setdefault(h, []).append(x.node.extent.start.offset)
            if self.func is not None:
                for c in cs.walk(self.func):
                    if c.kind == K.BINARY_OPERATOR and cs.binary_operator(c) == "=":
                        kids = list(c.get_children())
                        d = cs.decl_of(kids[0]) if kids else None
                        if d is not None:
                            self.mods.setdefault(d.hash, []).append(c.extent.start.offset)
        return self._parents

    @staticmethod
    def _header(stmt):
        """(offset of the closing parenthesis of an if, while or for, the
        offsets of the for's two semicolons)."""
        depth, semis = 0, []
        for t in stmt.get_tokens():
            s = t.spelling
            if s == "(":
                depth += 1
            elif s == ")":
                depth -= 1
                if depth == 0:
                    return t.extent.start.offset, semis
            elif s == ";" and depth == 1:
                semis.append(t.extent.start.offset)
        return None, semis

    def _if_parts(self, stmt):
        """(condition, then, else) of an if statement."""
        close, _ = self._header(stmt)
        if close is None:
            return None, None, None
        kids = list(stmt.get_children())
        before = [k for k in kids if k.extent.end.offset <= close]
        after = [k for k in kids if k.extent.start.offset > close]
        cond = before[-1] if before else None
        return cond, (after[0] if after else None), (after[1] if len(after) > 1 else None)

    def _loop_parts(self, stmt):
        """(condition, body, step) of a while or for loop."""
        kids = list(stmt.get_children())
        close, semis = self._header(stmt)
        if close is None or not kids:
            return None, None, None
        body = kids[-1] if kids[-1].extent.start.offset > close else None
        if stmt.kind == K.WHILE_STMT:
            inside = [k for k in kids if k.extent.end.offset <= close]
            return (inside[-1] if inside else None), body, None
        if len(semis) != 2:
            return None, body, None
        cond = [k for k in kids if semis[0] < k.extent.start.offset and k.extent.end.offset <= semis[1]]
        step = [k for k in kids if semis[1] < k.extent.start.offset and k.extent.end.offset <= close]
        return (cond[0] if cond else None), body, (step[0] if step else None)

    def facts_at(self, node):
        """What the conditions around a place make known there (facts_of):
        the ifs, loops, && and ?: it stands in, and the earlier statements
        of its blocks that leave when a condition holds."""
        parents = self.parents()
        out = []
        here = node.extent.start.offset
        child, p = node, parents.get(node.hash)
        hops = 0
        while p is not None and hops < 60:
            hops += 1
            got, since = [], None
            if p.kind == K.IF_STMT:
                cond, then, other = self._if_parts(p)
                if cond is not None and then is not None and child.hash == then.hash:
                    got, since = facts_of(cond, True), cond.extent.start.offset
                elif cond is not None and other is not None and child.hash == other.hash:
                    got, since = facts_of(cond, False), cond.extent.start.offset
            elif p.kind == K.CONDITIONAL_OPERATOR:
                kids = list(p.get_children())
                if len(kids) == 3 and child.hash in (kids[1].hash, kids[2].hash):
                    got, since = facts_of(kids[0], child.hash == kids[1].hash), kids[0].extent.start.offset
            elif p.kind == K.BINARY_OPERATOR and cs.binary_operator(p) in ("&&", "||"):
                kids = list(p.get_children())
                if len(kids) == 2 and child.hash == kids[1].hash:
                    got, since = facts_of(kids[0], cs.binary_operator(p) == "&&"), kids[0].extent.start.offset
            elif p.kind in (K.WHILE_STMT, K.FOR_STMT):
                cond, body, _ = self._loop_parts(p)
                if cond is not None and body is not None and child.hash == body.hash:
                    got, since = facts_of(cond, True), body.extent.start.offset
            elif p.kind == K.COMPOUND_STMT:
                for s in p.get_children():
                    if s.hash == child.hash:
                        break
                    if s.kind == K.IF_STMT:
                        cond, then, other = self._if_parts(s)
                        if cond is not None and other is None and _exits(then):
                            for f in facts_of(cond, False):
                                out.append((f, s.extent.end.offset))
            out += [(f, since) for f in got]
            child, p = p, parents.get(p.hash)
        # A fact about a position named by a local holds only while that
        # local keeps its value.
        kept = []
        for f, since in out:
            if f[0] == "byte":
                names = [k[1] for k, _ in f[2][0] if k[0] == "var"]
                if any(since is not None and since <= o < here for h in names for o in self.mods.get(h, [])):
                    continue
            kept.append(f)
        return kept

    def guards_a_test(self, compare, size):
        """Whether a comparison of a text's byte count only guards the reads
        beside it: it is a part of an && chain whose other parts test that
        text's bytes against ASCII, or its start or end against a text
        (s.size() >= 2 && s.front() == '<' ...). It measures nothing."""
        s = cs.strip_implicit(size)
        obj = cs.object_of(s) if s is not None and s.kind == K.CALL_EXPR else None
        t = text_key(obj) if obj is not None else None
        if t is None:
            return False
        parents = self.parents()
        top = compare
        p = parents.get(top.hash)
        while p is not None and (p.kind in (K.PAREN_EXPR, K.UNEXPOSED_EXPR) or
                                 p.kind == K.BINARY_OPERATOR and cs.binary_operator(p) == "&&"):
            top, p = p, parents.get(p.hash)
        for part in _parts(top, "&&"):
            if part.hash == compare.hash:
                continue
            if any(f[1] == t and f[0] in ("byte", "prefix", "suffix", "prefix-text", "suffix-text")
                   for f in facts_of(part, True)):
                return True
        return False

    def by_facts(self, e):
        p = lin(e)
        if p is None:
            return False
        return boundary_by_facts(p, self.text, self.facts_at(e))

    def char_length(self, e, depth=0):
        """Whether a count is the length of one character (CHAR_LENGTHS, a
        decoder's Len, a name that only ever holds one; one byte when the
        decoder found none)."""
        e = cs.strip_implicit(e)
        if e is None or depth > 6:
            return False
        if e.kind in (K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
            kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            return bool(kids) and self.char_length(kids[-1], depth + 1)
        if e.kind == K.CALL_EXPR:
            if e.spelling in CHAR_LENGTHS:
                return True
            args = cs.call_args(e)
            if e.spelling == "max" and len(args) == 2:
                return any(self.char_length(a, depth + 1) for a in args) and \
                    all(self.char_length(a, depth + 1) or cs.int_value(a) == 1 for a in args)
            return False
        if e.kind == K.MEMBER_REF_EXPR and e.spelling == "Len":
            obj = list(e.get_children())
            o = cs.strip_implicit(obj[0]) if obj else None
            if o is not None and o.kind == K.CALL_EXPR and o.spelling in CHAR_DECODERS:
                return True
            d = cs.decl_of(o) if o is not None else None
            vals = self.values.get(d.hash) if d is not None else None
            return bool(vals) and all(x is not None and not isinstance(x, Step) and x is not CHAR_LENGTH_MARK and
                                      cs.strip_implicit(x).kind == K.CALL_EXPR and
                                      cs.strip_implicit(x).spelling in CHAR_DECODERS for x in vals)
        if e.kind == K.CONDITIONAL_OPERATOR:
            kids = list(e.get_children())
            return len(kids) == 3 and any(self.char_length(k, depth + 1) for k in kids[1:]) and \
                all(self.char_length(k, depth + 1) or cs.int_value(k) == 1 for k in kids[1:])
        if e.kind == K.DECL_REF_EXPR and e.referenced is not None:
            vals = self.values.get(e.referenced.hash)
            if not vals:
                return False
            real = False
            for x in vals:
                if x is CHAR_LENGTH_MARK:
                    real = True
                elif x is None or isinstance(x, Step):
                    return False
                elif self.char_length(x, depth + 1):
                    real = True
                elif cs.int_value(x) != 1:
                    return False
            return real
        return False

    def count_safe(self, pos, count):
        """Whether the end of a part (pos, count) is a boundary: pos is one
        and count the length of the character there, or what is known there
        makes pos + count one."""
        if self.char_length(count) and self.safe(pos):
            return True
        if self.safe(pos) and self._count_of_found(pos, count):
            return True
        a, b = lin(pos), lin(count)
        if a is None or b is None:
            return False
        end = a.plus(b)
        if end.key() == Lin({("size", self.text): 1}).key():
            return True
        return boundary_by_facts(end, self.text, self.facts_at(count))

    def _stepping_loop(self, node):
        """The while or for loop whose whole work is this step (its body, or
        its step with an empty body), or None."""
        parents = self.parents()
        p = parents.get(node.hash)
        child = node
        if p is not None and p.kind == K.COMPOUND_STMT and len(list(p.get_children())) == 1:
            child, p = p, parents.get(p.hash)
        if p is None or p.kind not in (K.WHILE_STMT, K.FOR_STMT):
            return None
        cond, body, step = self._loop_parts(p)
        if body is not None and body.hash == child.hash:
            return p if step is None or p.kind == K.WHILE_STMT else None
        if step is not None and step.hash == node.hash and body is not None and \
                (body.kind == K.NULL_STMT or body.kind == K.COMPOUND_STMT and not list(body.get_children())):
            return p
        return None

    def step_safe(self, st, d, seen, depth):
        """Whether a step keeps a position on boundaries: it adds the length
        of the character there, or it passes one byte that is known to be
        ASCII, or it is the whole work of a loop that steps over ASCII bytes
        only or until an ASCII byte (and otherwise stops at a boundary)."""
        if st.amount is not None:
            if st.op == "+=" and self.char_length(st.amount):
                return True
            if cs.int_value(st.amount) != 1:
                return False
        me = Lin({("var", d.hash): 1})
        byte_at = me if st.op == "+=" else me.plus(Lin({}, -1))
        for f in self.facts_at(st.node):
            if f[0] == "byte" and (self.text is None or f[1] == self.text) and f[2] == byte_at.key():
                return True
        loop = self._stepping_loop(st.node)
        if loop is None:
            return False
        cond = self._loop_parts(loop)[0]
        if cond is None:
            return False
        test, others = None, []
        for part in _parts(cond, "&&"):
            bt = byte_test(part) if test is None else None
            if bt is not None and bt[1].key() == byte_at.key() and (self.text is None or bt[0] == self.text):
                test = bt
            else:
                others.append(part)
        if test is None:
            return False
        if test[2] == "ascii":
            return True  # every byte passed is ASCII
        # It stops at an ASCII byte, or where a bound stops it.
        for o in others:
            o = cs.strip_implicit(o)
            if o.kind != K.BINARY_OPERATOR or cs.binary_operator(o) not in ("<", ">", "<=", ">=", "!="):
                return False
            kids = list(o.get_children())
            sides = [cs.decl_of(k) for k in kids]
            if len(kids) != 2 or not any(x is not None and x.hash == d.hash for x in sides):
                return False
            bound = kids[1] if sides[0] is not None and sides[0].hash == d.hash else kids[0]
            if cs.binary_operator(o) in ("<=", ">=") or not self.safe(bound, set(seen) | {d.hash}, depth + 1):
                return False
        return True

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

    @staticmethod
    def _searched_ascii(call):
        """Whether what a search looks for is known to be ASCII (a literal,
        a character or a set of them)."""
        args = [a for a in cs.call_args(call) if a.extent.start.line]
        v = cs.evaluate(cs.strip_implicit(args[0])) if args else None
        if isinstance(v, int):
            return 0 <= v < 128
        return isinstance(v, str) and all(ord(ch) < 128 for ch in v)

    def safe(self, expr, seen=None, depth=0):
        seen = set() if seen is None else seen
        e = cs.strip_implicit(expr)
        if e is None or depth > 12:
            return False
        v = cs.int_value(e)
        if v is not None:
            return v == 0 or v == -1 or v >= (1 << 63) or self.by_facts(e)
        if e.kind == K.DECL_REF_EXPR:
            d = e.referenced
            if d is not None and d.spelling == "npos":
                return True
            if d is None or d.hash in seen:
                return d is not None
            if self.by_facts(e):
                return True
            vals = self.values.get(d.hash)
            if not vals:
                return False
            seen.add(d.hash)
            return all(x is not None and x is not CHAR_LENGTH_MARK and
                       (self.step_safe(x, d, seen, depth) if isinstance(x, Step) else self.safe(x, seen, depth + 1))
                       for x in vals)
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
                # The end of the text cut is a boundary; another text's
                # size is none there.
                obj = cs.object_of(e)
                if self.text is not None and obj is not None and text_key(obj) == self.text:
                    return True
                return self.by_facts(e)
            return self._returns_safe(e, seen, depth) or self.by_facts(e)
        if e.kind in (K.BINARY_OPERATOR,):
            op = cs.binary_operator(e)
            kids = list(e.get_children())
            if op == "+" and len(kids) == 2:
                # A boundary plus the length of the character there.
                for a, b in ((kids[0], kids[1]), (kids[1], kids[0])):
                    if self.char_length(b) and self.safe(a, set(seen), depth + 1):
                        return True
                if self.by_facts(e):
                    return True
                # A found ASCII text plus at most its length, or a found
                # whole text plus its size.
                for a, b in ((kids[0], kids[1]), (kids[1], kids[0])):
                    s = cs.strip_implicit(a)
                    n = cs.int_value(b)
                    if n is None and self._size_of_searched(s, b, seen):
                        return True
                    if s.kind == K.CALL_EXPR and s.spelling in SEARCHES:
                        m = self.searched_length(s)
                        # Inside a found ASCII text every byte starts a
                        # character; inside another one only its ends do.
                        if m is not None and n is not None and self._past_found(s, m, n):
                            return True
                    if s.kind == K.DECL_REF_EXPR and n is not None and self._found_with(s, n):
                        return True
                return False
            if op == "-" and len(kids) == 2:
                # The distance of two boundaries (a count that ends on one).
                return self.safe(kids[0], set(seen), depth + 1) and self.safe(kids[1], set(seen), depth + 1) or \
                    self.by_facts(e)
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
            calls = [cs.strip_implicit(x) if _is_cursor(x) else None for x in vals]
            if not calls:
                return False
        for c in calls:
            if c is None or c.kind != K.CALL_EXPR or c.spelling not in ("find", "rfind"):
                return False
            args = _present(cs.call_args(c))
            if not args or what is None or cs.decl_of(args[0]) is None or cs.decl_of(args[0]).hash != what.hash:
                return False
        return True

    def _count_of_found(self, pos, count):
        """Whether a part (pos, count) is the very text a search found at
        pos: count is the size of the text searched for, or, for a literal,
        its length in bytes (at most that for an ASCII literal). Replacing
        or erasing such a part cuts at the found text's two ends."""
        p = cs.strip_implicit(pos)
        if p is None:
            return False
        if self._size_of_searched(p, count, set()):
            return True
        n = cs.int_value(count)
        if n is None or n < 0:
            return False
        calls = [p] if p.kind == K.CALL_EXPR else []
        if p.kind == K.DECL_REF_EXPR and p.referenced is not None:
            vals = self.values.get(p.referenced.hash) or []
            calls = [cs.strip_implicit(x) if _is_cursor(x) else None for x in vals]
        if not calls:
            return False
        for c in calls:
            if c is None or c.kind != K.CALL_EXPR or c.spelling not in ("find", "rfind"):
                return False
            args = _present(cs.call_args(c))
            v = cs.evaluate(cs.strip_implicit(args[0])) if args else None
            if isinstance(v, int) and 0 <= v < 128:
                v = chr(v)
            if not isinstance(v, str) or not v:
                return False
            data = v.encode()
            if not (n == len(data) or n <= len(data) and all(x < 128 for x in data)):
                return False
        return True

    def _found_with(self, ref, n):
        """Whether a name whose every value is a search's result plus n is
        a character boundary: n is at most the length of each ASCII text
        searched for (or 1 past an ASCII character), or 0 or the whole
        length of any other literal text."""
        d = ref.referenced
        vals = self.values.get(d.hash) if d is not None else None
        if not vals:
            return False
        for x in vals:
            s = cs.strip_implicit(x) if _is_cursor(x) else None
            if s is None or s.kind != K.CALL_EXPR or s.spelling not in SEARCHES:
                return False
            m = self.searched_length(s)
            if m is None or not self._past_found(s, m, n):
                return False
        return True

    def _past_found(self, call, m, n):
        """Whether n bytes past what a search found (m bytes long) is a
        boundary: within a found ASCII text or just past an ASCII character
        of a set; only its ends within any other text. A search for a byte
        that is not of a set finds any character, of which only the start
        is known."""
        if call.spelling.endswith("_not_of"):
            return n == 0
        if self._searched_ascii(call):
            return 0 <= n <= max(m, 1)
        return n in (0, m)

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



# ---------------------------------------------------------------------------
# Characters a code walks by, bytes it tests, and what it knows at a place.

# The functions that give the byte length of the character at a position (a
# lead byte with its continuation bytes, or one byte that starts no
# character): a boundary plus such a length is the next boundary.
CHAR_LENGTHS = {"UTF8CharLenAt", "CharLenAt", "CharLen", "UTF8WellFormedLen", "WellFormedLen", "DecodeUTF8"}
# ... and those that hand the length back through their third argument.
CHAR_LENGTH_OUT = {"UTF8CodepointAt"}
# A decoder whose result holds the length taken (a field "Len").
CHAR_DECODERS = {"Decode"}
CHAR_LENGTH_MARK = object()
CTYPE = {
    "isspace": lambda c: c in " \t\n\v\f\r", "isdigit": lambda c: c.isdigit(),
    "isalpha": lambda c: c.isalpha(), "isalnum": lambda c: c.isalnum(),
    "isxdigit": lambda c: c in "0123456789abcdefABCDEF", "isupper": lambda c: c.isupper(),
    "islower": lambda c: c.islower(), "isblank": lambda c: c in " \t",
    "ispunct": lambda c: 33 <= ord(c) <= 126 and not c.isalnum(), "iscntrl": lambda c: ord(c) < 32 or ord(c) == 127,
    "isprint": lambda c: 32 <= ord(c) <= 126, "isgraph": lambda c: 33 <= ord(c) <= 126,
}
PREFIX_TESTS = {"starts_with", "StartsWith"}
SUFFIX_TESTS = {"ends_with", "EndsWith"}


def _is_cursor(x):
    """A value of a name that is an expression (not a step or a mark)."""
    return x is not None and not isinstance(x, Step) and x is not CHAR_LENGTH_MARK


class Step:
    """A change of a position by a step: ++p, p++, --p, p += n, p -= n."""
    __slots__ = ("node", "op", "amount")

    def __init__(self, node, op, amount):
        self.node, self.op, self.amount = node, op, amount


class Unknown(Exception):
    pass


_INT_TYPES = {"char": (8, True), "signed char": (8, True), "unsigned char": (8, False), "bool": (1, False),
              "short": (16, True), "unsigned short": (16, False), "int": (32, True), "unsigned int": (32, False),
              "long": (64, True), "unsigned long": (64, False), "long long": (64, True),
              "unsigned long long": (64, False), "char8_t": (8, False), "wchar_t": (32, True)}


def _convert(v, t):
    """v as a value of the integer type t (the wrap of C++)."""
    s = cs.canonical(t)
    if s not in _INT_TYPES:
        raise Unknown()
    bits, signed = _INT_TYPES[s]
    if bits == 1:
        return int(v != 0)
    v &= (1 << bits) - 1
    if signed and v >= 1 << (bits - 1):
        v -= 1 << bits
    return v


def _single_return(func):
    """The expression a function (or a lambda) returns when its body is one
    return statement, and its parameters."""
    body = [k for k in func.get_children() if k.kind == K.COMPOUND_STMT]
    if len(body) != 1:
        return None, []
    stmts = list(body[0].get_children())
    if len(stmts) != 1 or stmts[0].kind != K.RETURN_STMT:
        return None, []
    kids = list(stmts[0].get_children())
    params = [k for k in func.get_children() if k.kind == K.PARM_DECL]
    return (kids[0] if kids else None), params


def _evaluate(e, env, depth=0):
    """The value of an integer expression, each node in env (by hash) given
    its value: the byte read, a parameter. Raises Unknown for anything
    else."""
    if depth > 40:
        raise Unknown()
    if e.hash in env:
        return env[e.hash]
    k = e.kind
    if k in (K.UNEXPOSED_EXPR, K.PAREN_EXPR):
        kids = list(e.get_children())
        if len(kids) != 1:
            raise Unknown()
        v = _evaluate(kids[0], env, depth + 1)
        return _convert(v, e.type) if k == K.UNEXPOSED_EXPR and cs.canonical(e.type) in _INT_TYPES else v
    if k in (K.INTEGER_LITERAL, K.CHARACTER_LITERAL, K.CXX_BOOL_LITERAL_EXPR):
        if k == K.CXX_BOOL_LITERAL_EXPR:
            return int(cs.tokens_of(e)[:1] == ["true"])
        v = cs.int_value(e) if k == K.INTEGER_LITERAL else cs.literal_value(e)
        if v is None:
            raise Unknown()
        return _convert(v, e.type)
    if k in (K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
        kids = [x for x in e.get_children() if x.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        if not kids:
            raise Unknown()
        return _convert(_evaluate(kids[-1], env, depth + 1), e.type)
    if k == K.DECL_REF_EXPR:
        d = e.referenced
        if d is not None and d.hash in env:
            return env[d.hash]
        v = cs.int_value(e)
        if v is None:
            raise Unknown()
        return v
    if k == K.UNARY_OPERATOR:
        kids = list(e.get_children())
        op = cs.unary_operator(e)
        if len(kids) != 1 or op not in ("!", "-", "~", "+"):
            raise Unknown()
        v = _evaluate(kids[0], env, depth + 1)
        return int(not v) if op == "!" else -v if op == "-" else ~v if op == "~" else v
    if k == K.BINARY_OPERATOR:
        kids = list(e.get_children())
        op = cs.binary_operator(e)
        if len(kids) != 2:
            raise Unknown()
        a = _evaluate(kids[0], env, depth + 1)
        if op == "&&":
            return int(bool(a) and bool(_evaluate(kids[1], env, depth + 1)))
        if op == "||":
            return int(bool(a) or bool(_evaluate(kids[1], env, depth + 1)))
        b = _evaluate(kids[1], env, depth + 1)
        ops = {"==": lambda: int(a == b), "!=": lambda: int(a != b), "<": lambda: int(a < b),
               "<=": lambda: int(a <= b), ">": lambda: int(a > b), ">=": lambda: int(a >= b),
               "&": lambda: a & b, "|": lambda: a | b, "^": lambda: a ^ b, "+": lambda: a + b,
               "-": lambda: a - b, "*": lambda: a * b}
        if op not in ops:
            raise Unknown()
        return _convert(ops[op](), e.type)
    if k == K.CONDITIONAL_OPERATOR:
        kids = list(e.get_children())
        if len(kids) != 3:
            raise Unknown()
        return _evaluate(kids[1] if _evaluate(kids[0], env, depth + 1) else kids[2], env, depth + 1)
    if k == K.CALL_EXPR:
        r = e.referenced
        args = cs.call_args(e)
        name = r.spelling if r is not None else ""
        if name in CTYPE and len(args) == 1:
            v = _evaluate(args[0], env, depth + 1)
            # Outside ASCII the classes of the C library hold no byte of
            # UTF-8 (the C locale, and any UTF-8 locale).
            return int(0 <= v < 128 and CTYPE[name](chr(v)))
        func = None
        if name == "operator()":
            # A lambda kept in a local: its body.
            kids = list(e.get_children())
            d = cs.decl_of(kids[0]) if kids else None
            if d is not None and d.kind == K.VAR_DECL:
                lam = [x for x in cs.walk(d) if x.kind == K.LAMBDA_EXPR]
                func = lam[0] if lam else None
            args = args[1:] if len(args) > len([x for x in (func.get_children() if func else [])
                                                 if x.kind == K.PARM_DECL]) else args
        elif r is not None and r.kind in (K.FUNCTION_DECL, K.CXX_METHOD):
            func = r.get_definition()
        if func is None:
            raise Unknown()
        body, params = _single_return(func)
        if body is None or len(params) != len(args):
            raise Unknown()
        inner = dict(env)
        for prm, a in zip(params, args):
            inner[prm.hash] = _convert(_evaluate(a, env, depth + 1), prm.type)
        return _convert(_evaluate(body, inner, depth + 1), e.type) if cs.canonical(e.type) in _INT_TYPES else \
            _evaluate(body, inner, depth + 1)
    raise Unknown()


def text_key(e, depth=0):
    """Who a text is: the variable, parameter or field that holds it (a view
    made of it, its data() or c_str(), and a local pointer set to those, are
    the same text); None when unknown."""
    e = cs.strip_implicit(e)
    if e is None or depth > 6:
        return None
    if e.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
        d = e.referenced
        if d is None:
            return None
        if d.kind == K.VAR_DECL and cs.canonical(d.type).endswith("*"):
            init = [k for k in d.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            if init:
                inner = text_key(init[-1], depth + 1)
                if inner is not None:
                    return inner
        return ("d", d.hash)
    if e.kind in (K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_REINTERPRET_CAST_EXPR, K.CXX_CONST_CAST_EXPR):
        kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        return text_key(kids[-1], depth + 1) if kids else None
    if e.kind == K.CALL_EXPR:
        r = e.referenced
        if r is not None and r.kind == K.CONSTRUCTOR and len(cs.call_args(e)) == 1:
            return text_key(cs.call_args(e)[0], depth + 1)
        if (e.spelling in ("data", "c_str") or r is not None and r.kind == K.CONVERSION_FUNCTION) and \
                cs.object_of(e) is not None:
            return text_key(cs.object_of(e), depth + 1)
        kids = list(e.get_children())
        if len(kids) == 1 and r is not None and r.kind == K.CONSTRUCTOR:
            return text_key(kids[0], depth + 1)
    return None


class Lin:
    """A position as a sum: terms (("size", text) or ("var", decl)) times
    whole numbers, plus a constant."""
    __slots__ = ("terms", "const")

    def __init__(self, terms=None, const=0):
        self.terms = {k: v for k, v in (terms or {}).items() if v}
        self.const = const

    def plus(self, other, sign=1):
        t = dict(self.terms)
        for k, v in other.terms.items():
            t[k] = t.get(k, 0) + sign * v
        return Lin(t, self.const + sign * other.const)

    def key(self):
        return (tuple(sorted(self.terms.items())), self.const)


def lin(e, depth=0):
    """The Lin of a position expression, or None."""
    e = cs.strip_implicit(e)
    if e is None or depth > 8:
        return None
    v = cs.int_value(e)
    if v is not None:
        return Lin({}, v)
    if e.kind in (K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
        kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        return lin(kids[-1], depth + 1) if kids else None
    if e.kind == K.DECL_REF_EXPR and e.referenced is not None:
        return Lin({("var", e.referenced.hash): 1})
    if e.kind == K.CALL_EXPR and e.spelling in SIZES and cs.object_of(e) is not None:
        t = text_key(cs.object_of(e))
        return Lin({("size", t): 1}) if t is not None else None
    if e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) in ("+", "-"):
        kids = list(e.get_children())
        if len(kids) != 2:
            return None
        a, b = lin(kids[0], depth + 1), lin(kids[1], depth + 1)
        if a is None or b is None:
            return None
        return a.plus(b, 1 if cs.binary_operator(e) == "+" else -1)
    return None


def byte_read(e):
    """(text, position) of an expression that reads one byte of a text:
    s[i], s.at(i), s.front(), s.back(), p[i] of a character pointer."""
    e = cs.strip_implicit(e)
    if e is None:
        return None
    if e.kind == K.ARRAY_SUBSCRIPT_EXPR:
        kids = list(e.get_children())
        if len(kids) == 2 and cs.canonical(kids[0].type).endswith("char *"):
            t, p = text_key(kids[0]), lin(kids[1])
            return (t, p) if t is not None and p is not None else None
        return None
    if e.kind != K.CALL_EXPR:
        return None
    name = e.spelling
    args = cs.call_args(e)
    if name == "operator[]" and len(args) == 2 and cs.is_string_class(args[0].type):
        t, p = text_key(args[0]), lin(args[1])
    elif name in ("at", "front", "back") and cs.object_of(e) is not None and \
            cs.is_string_class(cs.object_of(e).type):
        t = text_key(cs.object_of(e))
        p = lin(args[0]) if name == "at" and args else Lin({}, 0) if name == "front" else \
            Lin({("size", t): 1}, -1) if name == "back" and t is not None else None
    else:
        return None
    return (t, p) if t is not None and p is not None else None


def byte_test(cond):
    """(text, position, kind) when a condition tests one byte of a text:
    kind "ascii" when it holds only for ASCII bytes, "not-ascii" when it
    holds for every byte above ASCII (so that where it fails the byte is
    ASCII); None otherwise. The condition is run for each of the 256 bytes."""
    reads = []
    for x in cs.walk(cond):
        r = byte_read(x) if x.kind in (K.CALL_EXPR, K.ARRAY_SUBSCRIPT_EXPR) else None
        if r is not None:
            reads.append((x, r))
    if not reads:
        return None
    node, (t, p) = reads[0]
    if any(r[0] != t or r[1].key() != p.key() for _, r in reads[1:]):
        return None
    try:
        results = []
        for b in range(256):
            env = {n.hash: _convert(b, n.type) for n, _ in reads}
            results.append(bool(_evaluate(cond, env)))
    except Unknown:
        return None
    high = results[128:]
    if not any(high):
        return (t, p, "ascii")
    if all(high):
        return (t, p, "not-ascii")
    return None


def _parts(e, op):
    """The operands of a chain of && (or ||)."""
    e = cs.strip_implicit(e)
    if e is not None and e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) == op:
        kids = list(e.get_children())
        return _parts(kids[0], op) + _parts(kids[1], op)
    return [e] if e is not None else []


def _exits(stmt):
    """Whether a statement always leaves (return, continue, break, throw)."""
    if stmt is None:
        return False
    if stmt.kind in (K.RETURN_STMT, K.CONTINUE_STMT, K.BREAK_STMT):
        return True
    if stmt.kind == K.UNEXPOSED_EXPR and cs.tokens_of(stmt)[:1] == ["throw"]:
        return True
    if stmt.kind == K.COMPOUND_STMT:
        kids = list(stmt.get_children())
        return bool(kids) and _exits(kids[-1])
    return False


def facts_of(cond, truth):
    """What a condition known to be true (or false) says of the bytes of
    texts: ("byte", text, position) for an ASCII byte at a position,
    ("prefix", text, n, ascii) for a text that starts with n known bytes,
    ("suffix", ...) likewise at its end, ("prefix-text"/"suffix-text", text,
    other text) for a text that starts or ends with another whole text."""
    out = []
    e = cs.strip_implicit(cond)
    if e is None:
        return out
    if e.kind == K.UNARY_OPERATOR and cs.unary_operator(e) == "!":
        kids = list(e.get_children())
        return facts_of(kids[0], not truth) if kids else out
    parts = _parts(e, "&&" if truth else "||")
    if len(parts) > 1:
        for p in parts:
            out += facts_of(p, truth)
        return out
    bt = byte_test(e)
    if bt is not None:
        t, p, kind = bt
        if (kind == "ascii") == truth:
            out.append(("byte", t, p.key()))
        return out
    # A text compared at its start or end with a literal or another text.
    call, holds = None, truth
    if e.kind == K.CALL_EXPR:
        call = e
    elif e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) in ("==", "!="):
        kids = [cs.strip_implicit(k) for k in e.get_children()]
        if len(kids) == 2:
            zero = [k for k in kids if cs.int_value(k) == 0]
            other = [k for k in kids if cs.int_value(k) != 0]
            if zero and other and other[0].kind == K.CALL_EXPR:
                call = other[0]
                holds = truth if cs.binary_operator(e) == "==" else not truth
    if call is None or not holds:
        return out
    name = call.spelling
    args = [a for a in cs.call_args(call) if a.extent.start.offset != a.extent.end.offset]
    obj = cs.object_of(call)
    if name in PREFIX_TESTS | SUFFIX_TESTS and e is call:
        if obj is not None and len(args) == 1:
            t, what = text_key(obj), args[0]
        elif obj is None and len(args) == 2:
            t, what = text_key(args[0]), args[1]
        else:
            return out
        out += _with(t, what, "prefix" if name in PREFIX_TESTS else "suffix")
    elif name == "rfind" and obj is not None and len(args) == 2 and cs.int_value(args[1]) == 0 and e is not call:
        out += _with(text_key(obj), args[0], "prefix")
    elif name == "compare" and obj is not None and len(args) == 3 and e is not call:
        t = text_key(obj)
        at, n = lin(args[0]), lin(args[1])
        if at is not None and at.key() == ((), 0):
            out += _with(t, args[2], "prefix")
        elif at is not None and n is not None and t is not None and \
                at.plus(n).key() == Lin({("size", t): 1}).key():
            out += _with(t, args[2], "suffix")
    return out


def _with(t, what, side):
    if t is None:
        return []
    v = cs.evaluate(what)
    if isinstance(v, str):
        data = v.encode("utf-8", "surrogateescape") if all(ord(ch) < 256 for ch in v) else v.encode()
        return [(side, t, len(data), all(b < 128 for b in data))]
    other = text_key(what)
    return [(side + "-text", t, other)] if other is not None else []


def boundary_by_facts(p, t, facts):
    """Whether the facts make position p (a Lin) of text t a character
    boundary."""
    key = p.key()
    for f in facts:
        if t is not None and f[1] is not None and f[1] != t and f[0] != "byte":
            continue
        if f[0] == "byte":
            if t is not None and f[1] != t:
                continue
            # An ASCII byte starts a character and ends one.
            fk = Lin(dict(f[2][0]), f[2][1])
            if key == fk.key() or key == fk.plus(Lin({}, 1)).key():
                return True
        elif f[0] == "prefix":
            if not p.terms and (p.const == f[2] or f[3] and 0 <= p.const <= f[2]):
                return True
        elif f[0] == "suffix":
            end = Lin({("size", f[1]): 1})
            rest = p.plus(end, -1)
            if not rest.terms and (rest.const == -f[2] or f[3] and -f[2] <= rest.const <= 0):
                return True
        elif f[0] == "prefix-text":
            if key == Lin({("size", f[2]): 1}).key():
                return True
        elif f[0] == "suffix-text":
            if key == Lin({("size", f[1]): 1, ("size", f[2]): -1}).key():
                return True
    return False


# The calls that give the count of bytes they wrote into a buffer: the
# whole text written, never more.
WRITTEN_COUNTS = {"strftime", "strftime_l", "wcsftime", "readlink", "readlinkat"}


def _literal_bytes(e):
    """The bytes of a string literal, or None."""
    e = cs.strip_implicit(e)
    if e is None or e.kind != K.STRING_LITERAL:
        return None
    v = cs.literal_value(e)
    if v is None:
        return None
    try:
        return v.encode("latin-1") if any(0x80 <= ord(ch) < 0x100 for ch in v) and \
            all(ord(ch) < 0x100 for ch in v) and "\\x" in "".join(cs.tokens_of(e)) else v.encode()
    except UnicodeEncodeError:
        return v.encode()


def ascii_text(e, depth=0):
    """Whether a text (or a pointer into one) is a constant of ASCII
    characters only: a literal, or a constant initialized with one, also
    with an offset added. No cut of it can fall inside a character."""
    e = cs.strip_implicit(e)
    if e is None or depth > 4:
        return False
    data = _literal_bytes(e)
    if data is not None:
        return all(x < 128 for x in data)
    if e.kind == K.BINARY_OPERATOR and cs.binary_operator(e) in ("+", "-"):
        kids = list(e.get_children())
        return len(kids) == 2 and ascii_text(kids[0], depth + 1)
    d = cs.decl_of(e)
    if d is not None and d.kind == K.VAR_DECL and "const" in cs.canonical_raw(d.type):
        init = [k for k in d.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        return bool(init) and ascii_text(init[-1], depth + 1)
    return False


def _byte_pointer(e):
    """Whether a pointer to characters is a pointer to bytes made one: a
    cast of a pointer to unsigned char (uint8_t) or to void."""
    e = cs.strip_implicit(e)
    if e is None or e.kind not in (K.CXX_REINTERPRET_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR):
        return False
    kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
    if not kids:
        return False
    t = cs.canonical(cs.strip_implicit(kids[-1]).type if cs.strip_implicit(kids[-1]) is not None else kids[-1].type)
    return t in ("unsigned char *", "const unsigned char *", "void *", "const void *")


def whole_or_bytes(pointer, count, b):
    """Whether a text made of a pointer and a count is no cut of a text:
    all of a literal (a byte signature holding zeros), a part of an ASCII
    constant, the bytes a call wrote into the buffer (its count of them), or
    a field of a binary record held as unsigned bytes, whose format counts
    it in bytes."""
    data = _literal_bytes(pointer)
    n = cs.int_value(count)
    if data is not None and n is not None and (n == len(data) or n <= len(data) and all(x < 128 for x in data)):
        return True
    if ascii_text(pointer):
        return True
    if _byte_pointer(pointer):
        return True
    c = cs.strip_implicit(count)
    while c is not None and c.kind in (K.CXX_STATIC_CAST_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
        kids = [k for k in c.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
        c = cs.strip_implicit(kids[-1]) if kids else None
    d = cs.decl_of(c) if c is not None else None
    buf = cs.decl_of(pointer)
    vals = b.values.get(d.hash) if d is not None else None
    if vals and buf is not None and all(
            _is_cursor(x) and cs.strip_implicit(x).kind == K.CALL_EXPR and
            cs.strip_implicit(x).spelling in WRITTEN_COUNTS and
            any(cs.decl_of(a) is not None and cs.decl_of(a).hash == buf.hash for a in cs.call_args(cs.strip_implicit(x)))
            for x in vals):
        return True
    return False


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
        b.text = text_key(args[0]) if args else None
        if n >= 2 and params and cs.is_string_class(ref.get_arguments().__iter__().__next__().type) \
                and params[1].startswith("unsigned long"):
            if not b.safe(args[1]) or (n >= 3 and not (b.safe(args[2]) or b.count_safe(args[1], args[2]))):
                out.append(("cut by the string constructor", c))
        elif n >= 2 and params[0] in ("const char *", "char *") and params[1].startswith("unsigned long"):
            if not b.safe(args[1]) and not whole_or_bytes(args[0], args[1], b):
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
    if on_text and name in CUTS and ascii_text(obj):
        return out  # a constant of ASCII characters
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
        texts = [a for a in args if cs.is_string_class(a.type)]
        b.text = text_key(texts[0] if name in ("append", "assign", "insert") and texts else obj)
        for i, a in enumerate(check):
            # The place, then the count of bytes from there.
            if not b.safe(a) and not (i == 1 and b.count_safe(check[0], a)):
                out.append(("cut at a computed place (%s)" % name, c))
                break
        return out
    if name == "operator[]" and len(args) == 2 and cs.is_string_class(args[0].type):
        on_text = True
    if name == "operator[]" and on_text and args:
        b.text = text_key(args[0] if len(args) == 2 else obj)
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
                        if b is None:
                            b = Boundaries(nodes)
                        size = kids[0] if _is_size_call(kids[0]) else kids[1]
                        if not b.guards_a_test(n.cursor, size):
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
