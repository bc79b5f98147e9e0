#!/usr/bin/env python3
"""Lists every place of lib/controls, lib/settings, lib/files/view,
lib/filelist/view, lib/filelist/dialogs, lib/frame, lib/platform and app
(every folder that holds controls) that gives a layout a number of pixels
written in the code without scaling it from the 96-ppi design to the screen,
as the compiler reads the code, and checks each against raw_pixels.txt
beside this script: the test that measures it at 96 and at 144 pixels per
inch, or the reason the number is no design size with the case that shows
it.

The rule: a design size reaches a layout only through the one scaling
function, ScaleDesign (or a function whose code scales its value with it,
as SetDesignBorderSpacing and a file's short name for ScaleDesign do).

Members:
- a call of the toolkit's or the library's layout (a size, a least or
  greatest size, a place, a spacer, a sizer's border or gap, a column
  width, a border spacing, a setter of a pixel property) given, for a
  parameter that holds pixels, a constant of 2 or more that no scaling
  function took: a literal, a named constant (constexpr or const), an
  enum value, a macro, or a helper that returns a constant
  ("file:function");
- a pixel field's default or a pixel constant given such a value that is
  used somewhere outside the scaling function ("file:name");
- such a constant added to or taken from a size (a measured width, height,
  extent or a name that says it is one) ("file:function (sum)").
0 and 1 are left out (no room, or a line's width, the same at every
density), and so are divisors and factors ("/ 2", "2 * h"): they share out
or repeat a size that is scaled already.

Usage: scan_raw_pixels.py <source root> [--build <folder>] [--list]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402
import scan_tables  # noqa: E402

KIND = "raw_pixels"
K = cs.K
FOLDERS = ("lib/controls", "lib/settings", "lib/files/view", "lib/filelist/view", "lib/filelist/dialogs", "lib/frame",
           "lib/platform", "app")
PIXEL = r"(?:Spacing|Padding|Width|Height|Size|Margin|Indent|Gap|Border|Area|Offset|Space|Thickness)"
# Parameters of the toolkit's layout that hold pixels, by their names in its
# headers.
PIXEL_PARAM = re.compile(r"^(?:border\w*|width|height|w|h|x|y|xx|yy|sz|size|vgap|hgap|gap|margin\w*|minW|minH|maxW|"
                         r"maxH|incW|incH|indent|spacing|pad\w*|\w*[Ww]idth|\w*[Hh]eight|[A-Z]?(?:Left|Top|Right|"
                         r"Bottom|Around|Size|Width|Height|Spacing|Gap|Margin|Padding|Indent))$")
LAYOUT_CLASSES = re.compile(r"^(?:wx\w*(?:Window|Sizer|SizerFlags|Ctrl|Panel|Frame|Dialog|Control|ListView|Size|"
                            r"Rect|Point|ToolBar|StatusBar|Book|ScrollHelper\w*|Scrolled\w*)(?:Base)?|T\w+)$")
LAYOUT_NAMES = re.compile(r"^(?:SetSize|SetMinSize|SetMaxSize|SetClientSize|SetMinClientSize|SetMaxClientSize|"
                          r"SetInitialSize|SetSizeHints|AddSpacer|PrependSpacer|InsertSpacer|SetColumnWidth|SetBounds|"
                          r"SetBorderSpacing|Add|Insert|Prepend|Border|DoubleBorder|TripleBorder|SetItemMinSize|"
                          r"SetVGap|SetHGap|SetMargins|SetIndent|SetDimension|Move|SetPosition|InsertColumn|"
                          r"AppendColumn|SetScrollbars|SetScrollRate|wxSize|wxRect|wxFlexGridSizer|wxGridSizer|"
                          r"wxGridBagSizer|Set\w*" + PIXEL + r"\w*)$")
SCALERS = {"ScaleDesign", "SetDesignBorderSpacing"}
FLAGS_PARAM = re.compile(r"[Ff]lags?$")
SIZE_NAME = re.compile(r"(?:[Ww]idth|[Hh]eight|Size|Extent|Margin|Spacing|Padding|Indent)|^(?:ext|x|y|w|h|W|H|cx|cy)$")
SIZE_CALL = re.compile(r"(?:Width|Height|Size|Extent)$")


def in_scope(rel):
    return rel.startswith(FOLDERS)


class Reader:
    """Finds the unscaled constants of an expression."""

    def __init__(self):
        self.helpers = {}

    def scaler(self, call):
        r = call.referenced
        if r is None:
            return False
        if r.spelling in SCALERS:
            return True
        d = r.get_definition()
        if d is None or r.spelling in ("GetSize", "GetClientSize"):
            return False
        key = cs.usr(d)
        if key not in self.helpers:
            self.helpers[key] = None
            self.helpers[key] = any(c.kind == K.CALL_EXPR and c.referenced is not None and
                                    c.referenced.spelling in SCALERS for c in cs.walk(d))
        return bool(self.helpers[key])

    def scales_param(self, call, index, depth=0):
        """Whether the function a call reaches scales its parameter at
        index before any layout sees it: the parameter is handed to the
        scaling function (or to a function that scales that parameter in
        turn), as SetDesignBorderSpacing does with each of its four."""
        r = call.referenced
        if r is None or depth > 3:
            return False
        if r.spelling == "ScaleDesign":
            return True
        d = r.get_definition()
        if d is None:
            return False
        return self.scales_param_of(d, index, depth)

    def scales_param_of(self, d, index, depth=0):
        """Whether a function definition scales its parameter at index (see
        scales_param)."""
        params = [k for k in d.get_children() if k.kind == K.PARM_DECL]
        if index >= len(params):
            return False
        target = params[index]
        uses, scaled = 0, 0
        for c in cs.walk(d):
            if c.kind == K.DECL_REF_EXPR and c.referenced is not None and c.referenced == target:
                uses += 1
            if c.kind == K.CALL_EXPR and c.referenced is not None:
                for i, a in enumerate(cs.call_args(c)):
                    x = cs.decl_of(a)
                    if x is not None and x == target and self.scales_param(c, i, depth + 1):
                        scaled += 1
        # Every use of it is such a hand-over: a parameter also used as it
        # came reaches a layout unscaled there.
        return uses > 0 and scaled == uses

    def helper_constant(self, call, depth=0):
        """The constant a helper function returns on every path (Gap()
        returning 6), or None."""
        r = call.referenced
        d = r.get_definition() if r is not None else None
        if d is None or depth > 2 or r.spelling in SCALERS:
            return None
        values = set()
        for c in cs.walk(d):
            if c.kind == K.RETURN_STMT:
                kids = list(c.get_children())
                if not kids:
                    return None
                v = self.constant(kids[0], depth + 1)
                if v is None:
                    return None
                values.add(v)
        return values.pop() if len(values) == 1 else None

    def constant(self, e, depth=0):
        e = cs.strip_implicit(e)
        if e is None:
            return None
        v = cs.int_value(e)
        if v is not None:
            return v
        if e.kind == K.CALL_EXPR and not self.scaler(e):
            kids = list(e.get_children())
            if e.referenced is not None and e.referenced.kind == K.CONSTRUCTOR and len(kids) == 1:
                return self.constant(kids[0], depth)
            return self.helper_constant(e, depth)
        return None

    def unscaled(self, e, out):
        """Appends every unscaled constant of 2 or more in e (not a factor
        or a divisor) to out."""
        e = cs.strip_implicit(e)
        if e is None:
            return
        if e.kind == K.CALL_EXPR and self.scaler(e):
            return
        v = self.constant(e)
        if v is not None:
            if abs(v) >= 2:
                out.append(v)
            return
        if e.kind == K.BINARY_OPERATOR:
            op = cs.binary_operator(e)
            kids = list(e.get_children())
            if op in ("*", "/", "%", "<<", ">>") and len(kids) == 2:
                # A factor or a divisor shares out or repeats a size.
                if self.constant(kids[1]) is not None:
                    self.unscaled(kids[0], out)
                elif self.constant(kids[0]) is not None and op == "*":
                    self.unscaled(kids[1], out)
                return
            if op in ("+", "-"):
                for k in kids:
                    self.unscaled(k, out)
            return
        if e.kind == K.CONDITIONAL_OPERATOR:
            kids = list(e.get_children())
            for k in kids[1:]:
                self.unscaled(k, out)
            return
        if e.kind in (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR):
            kids = [k for k in e.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            if kids:
                self.unscaled(kids[-1], out)
            return
        if e.kind == K.CALL_EXPR and e.referenced is not None and e.referenced.spelling in ("max", "min"):
            for k in cs.call_args(e):
                self.unscaled(k, out)


def _present(args):
    return [a for a in args if a.extent.start.line and a.extent.start.offset != a.extent.end.offset]


def layout_args(call):
    """The arguments of a layout call that hold pixels."""
    r = call.referenced
    if r is None:
        return []
    name = r.spelling
    cls = cs.callee_class(call).split("<")[0].split("::")[-1]
    if r.kind == K.CONSTRUCTOR:
        name = cls
    if not LAYOUT_NAMES.match(name):
        return []
    if cls and not LAYOUT_CLASSES.match(cls):
        return []
    params = list(r.get_arguments())
    args = _present(cs.call_args(call))
    out = []
    for i, a in enumerate(args):
        p = params[i] if i < len(params) else None
        if p is None:
            continue
        t = cs.canonical(p.type)
        if t not in ("int", "long", "unsigned int", "short", "double", "float"):
            continue
        # A parameter of flags (SetSize's sizeFlags) holds no pixels.
        if FLAGS_PARAM.search(p.spelling or ""):
            continue
        if PIXEL_PARAM.match(p.spelling or "") or re.match(r"Set\w*" + PIXEL, name) or not p.spelling:
            out.append((i, a))
    return out


def _is_size(e):
    e = cs.strip_implicit(e)
    if e is None:
        return False
    if e.kind == K.CALL_EXPR:
        if e.spelling in ("GetWidth", "GetHeight", "GetX", "GetY", "x", "y") or SIZE_CALL.search(e.spelling or ""):
            return True
        return False
    if e.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR):
        return bool(SIZE_NAME.search(e.spelling or ""))
    return False


def collect(unit):
    out = []
    rd = Reader()
    scaled_refs = set()
    refs = {}
    decls = []
    for n in unit.nodes:
        c = n.cursor
        rel = unit.rel(c)
        if not (unit.root_is_fixture or in_scope(rel)):
            continue
        if n.kind == K.CALL_EXPR and n.func is not None:
            raw = []
            for i, a in layout_args(c):
                # A function that takes design sizes scales them itself
                # (read here when it is defined in this source, else where
                # it is: see members()).
                if rd.scales_param(c, i):
                    continue
                vals = []
                rd.unscaled(a, vals)
                if vals:
                    raw.append(i)
            if raw:
                r = c.referenced
                defined_here = r is not None and r.get_definition() is not None
                out.append(["call", unit.key(n.func), rel, c.location.line,
                            "" if defined_here else cs.usr(r), raw])
        elif n.kind == K.BINARY_OPERATOR and n.func is not None:
            op = cs.binary_operator(c)
            kids = list(c.get_children())
            if op in ("+", "-", "+=", "-=") and len(kids) == 2:
                for s, k in ((kids[0], kids[1]), (kids[1], kids[0])):
                    v = rd.constant(k)
                    if v is not None and abs(v) >= 2 and _is_size(s) and not (op in ("-", "-=") and s is kids[1]):
                        out.append(["sum", unit.key(n.func) + " (sum)", rel, c.location.line])
                        break
        elif n.kind in (K.VAR_DECL, K.FIELD_DECL) and re.search(PIXEL, c.spelling or "") and \
                cs.canonical(c.type) in ("int", "long", "int32_t", "short", "unsigned int"):
            kids = [k for k in c.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            if kids:
                v = rd.constant(kids[-1])
                if v is not None and v >= 2 and not (n.kind == K.VAR_DECL and n.func is not None and
                                                     c.semantic_parent is not None and
                                                     c.semantic_parent.kind in cs.FUNCTION_KINDS):
                    owner = c.semantic_parent if n.kind == K.FIELD_DECL else None
                    decls.append((cs.usr(c), rel + ":" + c.spelling, rel, c.location.line,
                                  cs.usr(owner) if owner is not None else ""))
        if n.kind == K.CONSTRUCTOR and c.semantic_parent is not None and c.semantic_parent.kind in cs.RECORD_KINDS:
            out.append(["ctor_decl", cs.usr(c.semantic_parent), cs.usr(c), _copies(c), "default" in cs.tokens_of(c)])
            if c.is_definition():
                out.append(["ctor_sets", cs.usr(c), _fields_set(c)])
        if n.kind in cs.FUNCTION_KINDS and c.is_definition():
            # The parameters a function scales before any layout sees them.
            params = [k for k in c.get_children() if k.kind == K.PARM_DECL]
            scaled = [i for i in range(len(params)) if rd.scales_param_of(c, i)]
            if scaled:
                out.append(["scales", cs.usr(c), scaled])
        if n.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR) and c.referenced is not None:
            u = cs.usr(c.referenced)
            refs[u] = refs.get(u, 0) + 1
    # A declared pixel number is scaled where it is used when every use is
    # the scaling function's argument.
    for n in unit.nodes:
        if n.kind == K.CALL_EXPR and n.cursor.referenced is not None and rd.scaler(n.cursor):
            for a in cs.call_args(n.cursor):
                d = cs.decl_of(a)
                if d is not None:
                    u = cs.usr(d)
                    scaled_refs.add(u)
                    refs[u] = refs.get(u, 0) - 1
    for u, key, rel, line, owner in decls:
        out.append(["decl", key, rel, line, u, refs.get(u, 0) > 0 or u not in scaled_refs, owner])
    return out


def _copies(ctor):
    """Whether a constructor copies or moves another object of its class
    (which holds a value set already)."""
    params = [k for k in ctor.get_children() if k.kind == K.PARM_DECL]
    cls = ctor.semantic_parent
    return len(params) == 1 and cls is not None and cs.canonical(params[0].type) == cs.canonical(cls.type)


def _fields_set(ctor):
    """The fields a constructor's definition gives a value of its own: in
    its initializer list, or by an assignment that is a statement of its
    body itself (not inside a condition or a loop)."""
    out = set()
    for k in ctor.get_children():
        if k.kind == K.MEMBER_REF and k.referenced is not None:
            out.add(cs.usr(k.referenced))
        if k.kind == K.COMPOUND_STMT:
            for st in k.get_children():
                st = cs.strip_implicit(st)
                if st.kind == K.BINARY_OPERATOR and cs.binary_operator(st) == "=":
                    lhs = cs.strip_implicit(list(st.get_children())[0])
                    if lhs.kind == K.MEMBER_REF_EXPR and lhs.referenced is not None and \
                            not [x for x in lhs.get_children() if x.kind != K.UNEXPOSED_EXPR or list(x.get_children())]:
                        out.add(cs.usr(lhs.referenced))
    return sorted(out)


def members(facts):
    out = {}
    used_unscaled = {}
    scales = {}
    ctors, sets = {}, {}
    for f in facts:
        if f[0] == "decl":
            used_unscaled[f[4]] = used_unscaled.get(f[4], False) or f[5]
        elif f[0] == "scales":
            scales.setdefault(f[1], set()).update(f[2])
        elif f[0] == "ctor_decl":
            ctors.setdefault(f[1], {})[f[2]] = (f[3], f[4])
        elif f[0] == "ctor_sets":
            sets.setdefault(f[1], set()).update(f[2])

    def replaced(field, owner):
        """A field's default that every constructor of its class replaces
        by a value of its own never reaches anything (a copy takes the value
        of an object made already; a defaulted constructor keeps the
        default)."""
        own = [(u, d) for u, (copies, d) in ctors.get(owner, {}).items() if not copies]
        return bool(own) and all(not d and field in sets.get(u, set()) for u, d in own)

    for f in facts:
        if f[0] in ("scales", "ctor_decl", "ctor_sets"):
            continue
        if f[0] == "decl" and not used_unscaled[f[4]]:
            continue
        if f[0] == "decl" and len(f) > 6 and f[6] and replaced(f[4], f[6]):
            continue
        if f[0] == "call" and f[4] and set(f[5]) <= scales.get(f[4], set()):
            continue  # every raw number goes to a parameter the callee scales
        out.setdefault(f[1], []).append((f[2], f[3]))
    return {k: sorted(set(v)) for k, v in out.items()}


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "raw_pixels")
    facts = cs.fixture_facts(os.path.abspath(__file__), folder)
    return cs.check_fixture(members(facts), folder, "raw pixels")


def _line(root, rel, line, cache={}):
    if rel not in cache:
        try:
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                cache[rel] = f.read().splitlines()
        except OSError:
            cache[rel] = []
    lines = cache[rel]
    return lines[line - 1].strip() if 0 < line <= len(lines) else ""


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    found = members(cs.project_facts(root, cs.build_arg(argv))[KIND])
    if "--list" in argv:
        for key, where in sorted(found.items()):
            print(key)
            for rel, line in where:
                print(f"    {rel}:{line}: {_line(root, rel, line)}")
        return 0
    problems = fixture_problems()
    for p in problems:
        print(p)
    code = scan_tables.check(root, found, os.path.join(HERE, "raw_pixels.txt"),
                             lambda key, where: "gives a layout unscaled pixels (%s:%d: %s)" % (
                                 where[0][0], where[0][1], _line(root, where[0][0], where[0][1])),
                             "unscaled pixel number", "places give a layout unscaled pixels")
    return 1 if problems or code else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
