#!/usr/bin/python3
"""Lists the links between objects that the library and the program can make.

Without arguments: every public member function that is handed a pointer to
an object of another class and may keep it: setters, registrations and links
(a name beginning with Set, Register, Add, Link, Attach, Bind or Assign, or
holding "Link"), and free functions of those names. Prints one line per
member: "Class::Member<TAB>file:line".

With --members: every member that holds another object, found by its type
in the headers and sources: each data member of a class that is a raw
pointer or a reference (public ones included; arrays and containers of
pointers too; weak references, which read nullptr once their object went,
are listed as "weak": wxWeakRef and classes that hold a std::weak_ptr), and each stored callback assigned a lambda that captures
something (this, a pointer, a reference). Prints
"Class::member<TAB>kind<TAB>file:line", kind being "pointer", "reference"
or "callback"; "pointer made-with-self" when the class's code makes the
object with itself (this) as its parent or owner, so that it goes with the
class's object; "callback on-self" when a class stores a lambda capturing
only this in a callback member of its own. A callback is named
"Class::<target>.<callback>" after the class whose code stores it; a handler
bound on another object's events (a lambda that captures something, or a
member function with this) is named "Class::<target>.Bind(<event>)", "callback
on-self" when it captures only the object it is bound on.

The links check (gui_links.cpp) runs a case for every member listed, or names
why a member keeps no link it could outlive; a new member that is neither
fails the check.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
MEMBERS = "--members" in sys.argv[1:]
ROOT = ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), "..", "..")
FOLDERS = ["lib", "app"]
OBJECT = r"(?:T[A-Z]\w*|wx[A-Z]\w*|I[A-Z]\w*)"
NAME = re.compile(r"^(?:Set|Register|Add|Link|Attach|Bind|Assign)[A-Z]?\w*$|Link")
CLASS = re.compile(r"^\s*(class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)(?:<[^{;]*?>)?(?:\s+final)?\s*(?::[^{;]*)?\{")
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:")
POINTER = r"(?:" + OBJECT + r"\s*\*|unique_ptr<\s*" + OBJECT + r"\s*>)"
METHOD = re.compile(r"^\s*(?:virtual\s+|static\s+|inline\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*\(([^)]*)\)?")


def scan(path, rel, out):
    stack = []  # (class name, brace depth at open, access)
    depth = 0
    lines = cpp_source.code_lines(path)
    for i, (line, level) in enumerate(zip(lines, cpp_source.namespace_depths(lines)), 1):
        m = CLASS.match(line)
        if m:
            stack.append([m.group(2), depth + 1, "public" if m.group(1) == "struct" else "private"])
        elif not stack and depth == level:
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


BYTE_TYPE = re.compile(r"(const\s+)?(unsigned\s+)?(char|uint8_t|int8_t|wchar_t|char16_t|char32_t)(\s+const)?")
MEMBER = re.compile(r"^\s*(?:mutable\s+|inline\s+|const\s+)*(?P<type>[\w:<>,\s\*&]+?)\s*(?P<ptr>[\*&]+)\s*(?P<name>\w+)"
                    r"\s*(?P<rest>(\[[^\]]*\])?\s*(=[^;]*|\{[^;]*\})?\s*(,[^;]*)?);\s*$")
CONTAINER = re.compile(r"^\s*(?:mutable\s+)?(?:std::)?(?:vector|map|set|unordered_map|unordered_set|deque|list|array|pair)"
                       r"<(?P<args>.*)>\s*(?P<name>\w+)\s*(=[^;]*|\{[^;]*\})?;\s*$")
DEFINITION = re.compile(r"^(?:[\w:<>,\*&~]+\s+)*?[\*&]?(\w+)(?:<[^>]*>)?::~?\w+\s*\(")
# A handler bound on another object's events (the toolkit keeps it with that
# object): a lambda that captures something, or a member function with this.
BIND = re.compile(r"(?P<lhs>(?:[\w\]\[]+(?:->|\.))+)\s*Bind\s*\(\s*(?P<evt>[\w:]+)\s*,\s*"
                  r"(?:\[(?P<cap>[^\]]+)\]\s*\(|&[\w:]+\s*,\s*(?P<self>this)\s*\))")
# A lambda with a parameter list or without one ("[list] { ... }").
CALLBACK = re.compile(r"(?P<lhs>(?:[\w\]\[]+(?:->|\.))*On\w+|(?:[\w\]\[]+(?:->|\.))*\w+)\s*=\s*\[(?P<cap>[^\]]+)\]\s*"
                      r"(?:\(|(?:mutable\s*)?\{)")


WEAK = re.compile(r"^\s*(?:mutable\s+)?(?P<type>wxWeakRef<[^;=]*>|\w+)\s+(?P<name>\w+)\s*(=[^;]*|\{[^;]*\})?;\s*$")
weak_aliases = set()


def member_lines(path, rel, out):
    """Data members holding a pointer or a reference, by their type."""
    stack = []
    depth = 0
    paren = 0
    for i, line in enumerate(cpp_source.code_lines(path), 1):
        m = CLASS.match(line)
        if m:
            stack.append([m.group(2), depth + 1])
        elif stack and depth == stack[-1][1] and paren == 0:
            stripped = line.strip()
            if not stripped.startswith(("return", "using", "typedef", "friend", "static", "template", "#")) \
                    and "operator" not in line and "(" not in line.split("=")[0]:
                d = MEMBER.match(line)
                if d and not BYTE_TYPE.fullmatch(d.group("type").strip()) and "weakref" not in line.lower():
                    kind = "reference" if "&" in d.group("ptr") else "pointer"
                    names = [d.group("name")]
                    # More names in one declaration: "A* a = nullptr, *b;".
                    rest = d.group("rest") or ""
                    names += re.findall(r",\s*\*\s*(\w+)", rest)
                    for n in names:
                        out.append((stack[-1][0], n, kind, rel + ":" + str(i)))
                w = WEAK.match(line)
                if w and (w.group("type").startswith("wxWeakRef") or w.group("type") in weak_aliases):
                    out.append((stack[-1][0], w.group("name"), "weak", rel + ":" + str(i)))
                c = CONTAINER.match(line)
                if c and re.search(r"\*|&", c.group("args")) and "WeakRef" not in c.group("args") \
                        and not BYTE_TYPE.search(c.group("args").replace("*", "")):
                    out.append((stack[-1][0], c.group("name"), "pointer", rel + ":" + str(i)))
        depth += line.count("{") - line.count("}")
        paren = max(0, paren + line.count("(") - line.count(")"))
        while stack and depth < stack[-1][1]:
            stack.pop()


def callback_lines(path, rel, out):
    """Lambdas that capture something, stored in a callback member."""
    stack = []  # classes whose bodies are open (inline code in headers)
    depth = 0
    current = None  # the class of the member function being read
    lines = cpp_source.code_lines(path)
    for i, (line, level) in enumerate(zip(lines, cpp_source.namespace_depths(lines)), 1):
        m = CLASS.match(line)
        if m:
            stack.append([m.group(2), depth + 1])
        if depth == level and not stack:
            d = DEFINITION.match(line)
            if d:
                current = d.group(1)
            elif re.match(r"^\S", line) and not line.startswith(("}", "#")) and "(" in line:
                current = None  # a free function
        owner = stack[-1][0] if stack else current
        for b in BIND.finditer(line):
            target = re.sub(r"\[[^\]]*\]", "[]", b.group("lhs")).replace("->", ".").rstrip(".")
            if target in ("this", "*this") or target.startswith("this."):
                continue  # bound on the object itself
            cap = [c.strip() for c in (b.group("cap") or "this").split(",")]
            kind = "callback"
            if cap == [target.split(".")[-1]]:
                kind = "callback on-self"  # a handler on the object that captures only that object
            out.append((owner or "", target + ".Bind(" + b.group("evt") + ")", kind, rel + ":" + str(i)))
        for c in CALLBACK.finditer(line):
            lhs, cap = c.group("lhs"), c.group("cap").strip()
            # A plain name is a callback member of the class when it is
            # written as members are (On..., F..., or any CamelCase name: the
            # seams a class fills in its own constructor); a lowerCamel name
            # is a local.
            if not cap or lhs.startswith(("auto", "const")) or re.match(r"^\w+$", lhs) and not lhs[0].isupper():
                continue
            prefix = line[:c.start()].rstrip()
            if re.search(r"\b(auto|auto&|auto\*|const auto|static auto|std::function<[^>]*>|\w+Event|\w+Proc)\s*$", prefix):
                continue
            if prefix.endswith(("(", ",")):
                continue
            target = re.sub(r"\[[^\]]*\]", "[]", lhs)
            kind = "callback"
            if "." not in target and "->" not in target and cap == "this":
                kind = "callback on-self"
            out.append((owner or "", target.replace("->", "."), kind, rel + ":" + str(i)))
        depth += line.count("{") - line.count("}")
        while stack and depth < stack[-1][1]:
            stack.pop()


def made_with_self(name, where, sources):
    """The object a member points to is made with the class's own object
    (this) as its parent or owner, in the file that declares the member or a
    file of the same name (its header or its source)."""
    stem = os.path.splitext(where.split(":")[0])[0]
    texts = [t for rel, t in sources.items() if os.path.splitext(rel)[0] == stem]
    pat = re.compile(r"\b" + re.escape(name) + r"\s*(?:=|\()\s*new\s+[\w:<>]+\s*[\({]\s*(?:nullptr\s*,\s*)?(?:this|\*this)\b")
    return any(pat.search(text) for text in texts)


def list_members():
    out = []
    sources = {}
    for path, rel in cpp_source.source_files(ROOT, FOLDERS):
        sources[rel] = cpp_source.read(path)
    texts = list(sources.values())
    for text in texts:
        weak_aliases.update(re.findall(r"using\s+(\w+)\s*=\s*wxWeakRef<", text))
        # A class that holds its object by a std::weak_ptr (a weak reference
        # of its own kind, TFileListViewModelRef) reads nullptr once it went.
        for m in re.finditer(r"^class\s+(\w+Ref)\s*\{", text, re.M):
            end = text.find("\n};", m.end())
            if end > 0 and "std::weak_ptr<" in text[m.end():end]:
                weak_aliases.add(m.group(1))
    out = []
    for rel in sorted(sources):
        member_lines(os.path.join(ROOT, rel), rel, out)
        callback_lines(os.path.join(ROOT, rel), rel, out)
    seen = {}
    for cls, name, kind, where in out:
        key = cls + "::" + name
        if kind == "pointer" and made_with_self(name, where, sources):
            kind = "pointer made-with-self"
        if key not in seen:
            seen[key] = (kind, where)
    for key, (kind, where) in sorted(seen.items()):
        print(key + "\t" + kind + "\t" + where)


def main():
    if MEMBERS:
        return list_members()
    out = set()
    for path, rel in cpp_source.source_files(ROOT, FOLDERS, (".h",)):
        scan(path, rel, out)
    seen = {}
    for member, where in sorted(out):
        seen.setdefault(member, where)
    for member, where in sorted(seen.items()):
        print(member + "\t" + where)


main()
