#!/usr/bin/python3
"""Lists the links between objects that the library and the program can
make, as the compiler reads the code.

Without arguments: every public member function that is handed a pointer to
an object of another class and may keep it: setters, registrations and links
(a name beginning with Set, Register, Add, Link, Attach, Bind or Assign, or
holding "Link"), and free functions of those names. Prints one line per
member: "Class::Member<TAB>file:line".

With --members: every member that holds another object, found by its
canonical type whatever alias, qualifier or line break spells it: each data
member of a class that is a pointer, a reference, a pointer to a member, a
std::reference_wrapper, a view (std::string_view, std::span) or a
std::optional, a container, a pair or a tuple of one of these (weak
references, which read nullptr once their object went, are listed as
"weak"; an owning pointer, std::unique_ptr or std::shared_ptr, and a pointer
to a function hold no other object), and each stored callback given a
lambda that captures something (this, a pointer, a reference, everything),
also as a member's default. Prints "Class::member<TAB>kind<TAB>file:line"
(a class nested in another named Outer::Inner), kind being "pointer",
"reference", "callback" or "weak"; "pointer made-with-self" when the class's
code makes the object with itself (this) as its parent or owner, so that it
goes with the class's object; "pointer static-text" for a pointer to
constant characters that the code only ever gives string literals (or
nullptr), text of static storage; "callback
on-self" when a class stores a lambda capturing only this in a callback
member of its own. A callback is named "Class::<target>.<callback>" after
the class whose code stores it; a handler bound on another object's events
(a lambda that captures something, or a member function with this) is named
"Class::<target>.Bind(<event>)", "callback on-self" when it captures only the
object it is bound on.

The links check (gui_links.cpp) runs a case for every member listed, or names
why a member keeps no link it could outlive; a new member that is neither
fails the check.

Usage: links_from_code.py <source root> [--members] [--build <folder>]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import clang_scan as cs  # noqa: E402

KIND = "links"
K = cs.K
TI = cs.ci.TypeKind
NAME = re.compile(r"^(?:Set|Register|Add|Link|Attach|Bind|Assign)[A-Z]?\w*$|Link")
OWNING = ("std::unique_ptr<", "std::shared_ptr<", "std::__shared_ptr<")
WEAK = ("wxWeakRef<", "wxWeakRefDynamic<", "std::weak_ptr<")
VIEWS = ("std::basic_string_view<", "std::span<", "std::reference_wrapper<")
HOLDERS = ("std::optional<", "std::vector<", "std::map<", "std::set<", "std::unordered_map<", "std::unordered_set<",
           "std::deque<", "std::list<", "std::array<", "std::pair<", "std::tuple<", "std::multimap<",
           "std::__cxx11::list<", "std::variant<")


def link_kind(t, depth=0):
    """What a field's type holds of another object: "pointer", "reference",
    "weak", "callback" or "" (nothing)."""
    t = t.get_canonical()
    s = cs.canonical_raw(t)
    if t.kind == TI.LVALUEREFERENCE or t.kind == TI.RVALUEREFERENCE:
        return "reference"
    if t.kind == TI.MEMBERPOINTER:
        return "pointer"
    if t.kind == TI.POINTER:
        p = t.get_pointee().get_canonical()
        if p.kind in (TI.FUNCTIONPROTO, TI.FUNCTIONNOPROTO):
            return ""  # a function, no object
        return "pointer"
    if t.kind in (TI.CONSTANTARRAY, TI.INCOMPLETEARRAY):
        return link_kind(t.element_type, depth + 1)
    bare = s.replace("const ", "").replace("volatile ", "")
    if bare.startswith(WEAK):
        return "weak"
    if bare.startswith(OWNING):
        return ""
    if bare.startswith(VIEWS):
        return "reference" if bare.startswith("std::reference_wrapper<") else "pointer"
    if bare.startswith(HOLDERS) and depth < 4:
        for i in range(t.get_num_template_arguments()):
            a = t.get_template_argument_type(i)
            if a.kind != TI.INVALID:
                k = link_kind(a, depth + 1)
                if k and k != "weak":
                    return k
    return ""


def is_callback(t):
    s = cs.canonical(t)
    return s.startswith(("std::function<", "std::move_only_function<"))


def captures(lam):
    """The capture list of a lambda, from its tokens ([] when it captures
    nothing)."""
    toks = cs.tokens_of(lam)
    if not toks or toks[0] != "[":
        return []
    depth, out, cur = 0, [], ""
    for t in toks[1:]:
        if t == "[":
            depth += 1
        elif t == "]":
            if depth == 0:
                break
            depth -= 1
        if t == "," and depth == 0:
            out.append(cur)
            cur = ""
        else:
            cur += t
    if cur:
        out.append(cur)
    return [c.strip() for c in out if c.strip()]


def find_lambda(e):
    for c in cs.walk(e):
        if c.kind == K.LAMBDA_EXPR:
            return c
        if c.kind in (K.CALL_EXPR,) and c is not e and c.referenced is not None and \
                c.referenced.kind not in (K.CONSTRUCTOR, K.CONVERSION_FUNCTION):
            return None  # a lambda handed to some other call, not stored
    return None


def target_text(e):
    """The object a callback is stored on, as the members table names it:
    "b", "FBar", "AHeader.Bar", "" for the class's own."""
    toks = cs.tokens_of(e)
    text = "".join(toks).replace("->", ".").replace("(*this).", "").replace("this.", "")
    text = re.sub(r"\[[^\]]*\]", "[]", text)
    # A smart pointer's or a weak reference's operator-> reaches the object
    # itself: "FForm->Bind" is "FForm.Bind" as for a plain pointer.
    text = text.rstrip(".")
    return "" if text in ("this", "*this", "(*this)") else text


def owner_name(unit, n):
    """The class whose code a node stands in: the innermost class, or the
    class of the member function around it ("" in a free function)."""
    if n.cls is not None and (n.func is None or n.func.semantic_parent is None or
                              n.func.semantic_parent.kind not in cs.RECORD_KINDS or
                              _inside(n.cls, n.func)):
        return cs.class_path(n.cls)
    f = n.func
    p = f.semantic_parent if f is not None else None
    return cs.class_path(p) if p is not None and p.kind in cs.RECORD_KINDS else ""


def _inside(inner, outer):
    return outer.extent.start.offset <= inner.extent.start.offset and \
        inner.extent.end.offset <= outer.extent.end.offset and inner.location.file.name == outer.location.file.name


def is_static_text(t):
    """A pointer to constant characters (the type of a field that may hold
    a string literal)."""
    t = t.get_canonical()
    if t.kind == TI.CONSTANTARRAY:
        return is_static_text(t.element_type)
    return t.kind == TI.POINTER and t.get_pointee().get_canonical().kind in (TI.CHAR_S, TI.CHAR_U) and \
        t.get_pointee().is_const_qualified()


def _literal(e):
    """Whether a value is a string literal (static storage) or nullptr."""
    e = cs.strip_implicit(e)
    if e is not None and e.kind == K.INIT_LIST_EXPR:  # an array of them
        return all(_literal(k) for k in e.get_children())
    return e is not None and e.kind in (K.STRING_LITERAL, K.CXX_NULL_PTR_LITERAL_EXPR, K.GNU_NULL_EXPR)


def text_values(unit):
    """["value", field USR, whether a literal] of every value the unit's
    code gives a field that points to constant characters: an aggregate's
    element (by place or by name), an assignment, a constructor's member
    initializer and a member's default."""
    out = []
    for n in unit.nodes:
        c = n.cursor
        if n.kind == K.INIT_LIST_EXPR:
            d = c.type.get_canonical().get_declaration()
            if d is None or d.kind not in cs.RECORD_KINDS:
                continue
            fields = [f for f in d.get_children() if f.kind == K.FIELD_DECL]
            kids = list(c.get_children())
            for i, e in enumerate(kids):
                inner = list(e.get_children()) if e.kind == K.UNEXPOSED_EXPR else []
                if len(inner) == 2 and inner[0].kind == K.MEMBER_REF:  # .Name = value
                    f, v = inner[0].referenced, inner[1]
                elif i < len(fields):
                    f, v = fields[i], e
                else:
                    continue
                if f is not None and is_static_text(f.type):
                    out.append(["value", cs.usr(f), _literal(v)])
        elif n.kind == K.BINARY_OPERATOR and cs.binary_operator(c) == "=":
            kids = list(c.get_children())
            f = cs.decl_of(kids[0]) if len(kids) == 2 else None
            if f is not None and f.kind == K.FIELD_DECL and is_static_text(f.type):
                out.append(["value", cs.usr(f), _literal(kids[1])])
        elif n.kind == K.CONSTRUCTOR and c.is_definition():
            last = None
            for k in c.get_children():
                if k.kind == K.MEMBER_REF:
                    last = k.referenced
                elif last is not None:
                    if is_static_text(last.type):
                        out.append(["value", cs.usr(last), _literal(k)])
                    last = None
        elif n.kind == K.FIELD_DECL and is_static_text(c.type):
            # A default ("= x" or "{x}"); an array's size is no value.
            toks = cs.tokens_of(c)
            init = [k for k in c.get_children() if k.kind not in (K.TYPE_REF, K.NAMESPACE_REF)]
            if init and ("=" in toks or "{" in toks):
                out.append(["value", cs.usr(c), _literal(init[-1])])
    return out


def collect(unit):
    out = text_values(unit)
    made = set()
    assigns = {}
    for n in unit.nodes:
        if n.kind == K.BINARY_OPERATOR and n.func is not None:
            assigns.setdefault(n.func.hash, []).append(n)
    unit.links_assigns = assigns
    for n in unit.nodes:
        c = n.cursor
        k = n.kind
        if k == K.FIELD_DECL and n.cls is not None and n.cls.spelling:
            kind = link_kind(c.type)
            if kind:
                out.append(["field", cs.class_path(n.cls) + "::" + c.spelling, kind,
                            unit.rel(c) + ":" + str(c.location.line), cs.usr(c)])
            elif is_callback(c.type):
                lam = find_lambda(c)
                if lam is not None and captures(lam):
                    caps = captures(lam)
                    out.append(["field", cs.class_path(n.cls) + "::" + c.spelling,
                                "callback on-self" if caps == ["this"] else "callback",
                                unit.rel(c) + ":" + str(c.location.line), cs.usr(c)])
        elif k == K.CXX_NEW_EXPR:
            # An object made with this as its parent or owner, stored in a field.
            if any(x.kind == K.CXX_THIS_EXPR for x in c.get_children() for x in cs.walk(x)):
                parent = _assigned_field(unit, n)
                if parent:
                    made.add(parent)
        elif k == K.CALL_EXPR and n.func is not None:
            r = c.referenced
            if r is None:
                if _dependent_bind(c):
                    _bind(unit, n, c, out)
                continue
            kids = list(c.get_children())
            if r.spelling == "operator=" and cs.callee_class(c).startswith(("std::function<",)) and kids:
                lhs = cs.strip_implicit(kids[0])
                if lhs.kind != K.MEMBER_REF_EXPR:
                    continue  # a local or a parameter
                lam = find_lambda(kids[-1])
                if lam is None:
                    continue
                caps = captures(lam)
                if not caps:
                    continue
                obj = list(lhs.get_children())
                target = target_text(obj[0]) if obj else ""
                name = (target + "." if target else "") + lhs.spelling
                kind = "callback on-self" if not target and caps == ["this"] else "callback"
                out.append(["callback", owner_name(unit, n) + "::" + name, kind,
                            unit.rel(c) + ":" + str(c.location.line), ""])
            elif r.spelling == "Bind" and cs.callee_class(c).startswith(("wxEvtHandler", "wxWindow", "wxObject")):
                _bind(unit, n, c, out)
        elif k in (K.CXX_METHOD, K.FUNCTION_DECL) and NAME.search(c.spelling or ""):
            if any(_object_pointer(a.type) for a in c.get_arguments()):
                if k == K.CXX_METHOD:
                    if n.cls is None or c.access_specifier != cs.ci.AccessSpecifier.PUBLIC or \
                            c.semantic_parent is None or c.semantic_parent.kind not in cs.RECORD_KINDS or \
                            c.spelling == c.semantic_parent.spelling or not _declared_in_class(c):
                        continue
                    out.append(["setter", c.semantic_parent.spelling + "::" + c.spelling,
                                unit.rel(c) + ":" + str(c.location.line)])
                elif c.semantic_parent is not None and c.semantic_parent.kind not in cs.RECORD_KINDS and \
                        unit.rel(c).endswith(".h") and n.func is None:
                    out.append(["setter", "::" + c.spelling, unit.rel(c) + ":" + str(c.location.line)])
    for u in made:
        out.append(["made", u])
    return out


def _dependent_bind(c):
    """A call of the toolkit's Bind that a template leaves unresolved (its
    arguments depend on the template's parameters): the callee is a set of
    overloads, every one the toolkit's Bind."""
    kids = list(c.get_children())
    if not kids or kids[0].kind != K.MEMBER_REF_EXPR:
        return False
    ref = kids[0].referenced
    if ref is None or ref.kind != K.OVERLOADED_DECL_REF or ref.spelling != "Bind":
        return False
    decls = cs.overloads(ref)
    return bool(decls) and all(d.semantic_parent is not None and d.semantic_parent.spelling in
                               ("wxEvtHandler", "wxWindow", "wxWindowBase", "wxObject") for d in decls)


def _bind(unit, n, c, out):
    """A handler bound on another object's events (a lambda that captures
    something, or a member function with this)."""
    obj = cs.object_of(c)
    if obj is not None and obj.kind == K.OVERLOADED_DECL_REF:
        obj = None  # a template's Bind(...) on itself, with no object before it
    target = target_text(obj) if obj is not None else ""
    if not target:
        return  # bound on the object itself
    args = [a for a in cs.call_args(c) if a.extent.start.line]
    if len(args) < 2:
        return
    evt = " ".join(cs.tokens_of(args[0]))
    lam = find_lambda(args[1])
    if lam is not None:
        caps = captures(lam)
        if not caps:
            return
    elif len(args) >= 3 and any(x.kind == K.CXX_THIS_EXPR for x in cs.walk(args[2])):
        caps = ["this"]
    else:
        return
    kind = "callback on-self" if caps == [target.split(".")[-1]] else "callback"
    out.append(["callback", owner_name(unit, n) + "::" + target + ".Bind(" + evt + ")", kind,
                unit.rel(c) + ":" + str(c.location.line), ""])


def _declared_in_class(c):
    """A method's declaration inside its class (not a definition outside it)."""
    p = c.lexical_parent
    return p is not None and p.kind in cs.RECORD_KINDS


def _object_pointer(t):
    t = t.get_canonical()
    s = cs.canonical_raw(t)
    if t.kind == TI.POINTER:
        p = t.get_pointee().get_canonical()
        d = p.get_declaration()
        name = d.spelling if d is not None else ""
        return bool(re.match(r"^(?:T[A-Z]|wx[A-Z]|I[A-Z])", name))
    return s.replace("const ", "").startswith("std::unique_ptr<") and bool(
        re.search(r"<\s*(?:\w+::)*(?:T[A-Z]|wx[A-Z]|I[A-Z])", s))


def _assigned_field(unit, n):
    """The USR of the field a new-expression is stored in (F = new ...,
    or a member initializer F(new ...)), or None."""
    c = n.cursor
    # Walk the nodes of the same function for an assignment whose right
    # side holds this new-expression.
    for m in unit.links_assigns.get(n.func.hash if n.func is not None else None, []):
        kids = list(m.cursor.get_children())
        if len(kids) == 2 and _contains(kids[1], c):
            d = cs.decl_of(kids[0])
            if d is not None and d.kind == K.FIELD_DECL:
                return cs.usr(d)
    # A member initializer: the MEMBER_REF before the expression in a constructor.
    if n.func is not None and n.func.kind == K.CONSTRUCTOR:
        last = None
        for k in n.func.get_children():
            if k.kind == K.MEMBER_REF:
                last = k.referenced
            elif last is not None and _contains(k, c):
                return cs.usr(last)
    return None


def _contains(outer, inner):
    return outer.location.file is not None and inner.location.file is not None and \
        outer.location.file.name == inner.location.file.name and \
        outer.extent.start.offset <= inner.extent.start.offset and inner.extent.end.offset <= outer.extent.end.offset


def member_list(facts):
    made = {f[1] for f in facts if f[0] == "made"}
    # A field pointing to constant characters that is only ever given string
    # literals (or nullptr) holds text of static storage: nothing it points
    # to goes while the program runs.
    values = {}
    for f in facts:
        if f[0] == "value":
            values.setdefault(f[1], set()).add(f[2])
    literal = {u for u, v in values.items() if v == {True}}
    seen = {}
    for f in facts:
        if f[0] in ("field", "callback"):
            key, kind, where, u = f[1], f[2], f[3], f[4]
            if kind == "pointer" and u and u in made:
                kind = "pointer made-with-self"
            elif kind == "pointer" and u and u in literal:
                kind = "pointer static-text"
            if key not in seen or where < seen[key][1]:
                seen[key] = (kind, where)
    return seen


def setter_list(facts):
    seen = {}
    for f in facts:
        if f[0] == "setter":
            if f[1] not in seen or f[2] < seen[f[1]]:
                seen[f[1]] = f[2]
    return seen


def fixture_problems():
    folder = os.path.join(HERE, "scan_fixtures", "links")
    found = member_list(cs.fixture_facts(os.path.abspath(__file__), folder))
    keys = [k for k, (kind, _) in found.items() if kind in ("pointer", "reference", "callback")]
    problems = cs.check_fixture(keys, folder, "links")
    # The names the table uses: the nested class with its outer class, the
    # target of a smart pointer without the arrow's dot.
    for key in ("MemberOuter::TInner::MemberInnerFrame", "MemberSmart::Owned.OnClick",
                "TTemplateHolder::MemberFrame.Bind(wxEVT_SIZE)"):
        if key not in found:
            problems.append("links: the fixture's %s is not found under that name" % key)
    return problems


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.realpath(args[0] if args else os.path.join(HERE, "..", ".."))
    if "--fixture" in argv:
        problems = fixture_problems()
        for p in problems:
            print(p)
        print("%d problems with the fixture" % len(problems))
        return 1 if problems else 0
    facts = cs.project_facts(root, cs.build_arg(argv))[KIND]
    if "--members" in argv:
        for key, (kind, where) in sorted(member_list(facts).items()):
            print(key + "\t" + kind + "\t" + where)
        return 0
    for member, where in sorted(setter_list(facts).items()):
        print(member + "\t" + where)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
