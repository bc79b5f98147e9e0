#!/usr/bin/python3
"""Checks the reasons of links_members.txt against the code.

links_from_code.py --members lists every member that holds another object.
A member with a case in gui_links.cpp is run there; every other member names
a reason code in links_members.txt, and the code states something the
sources must show. This script reads the sources and fails for a reason the
code does not bear out:

  owned            the class frees it (delete, reset, Destroy, PopEventHandler)
                   or makes it with itself as owner
  child, form-child, own-window
                   the class makes it itself (M = new ..., or a maker call)
  modal            the class makes it and runs a modal call (ShowModal)
  on-child         the callback is put on an object made in the same source
                   file (new, or a local made there), on a parameter's
                   control made with the same form, or on a child of the
                   window it captures
  on-owned, main-window-handler
                   the callback is put on a member the capturing class holds
                   by value, by unique pointer, or makes with new
  scoped, stream, caller-call
                   nothing makes the holding class on the heap (no new,
                   make_unique or make_shared of it): it lives within a call;
                   a callback on a parameter or local of the function
  alias            a reference bound to a field of another object the class
                   holds (M(X.F) or M(X->F))
  parts            the object pointed to is of a class of the same folder
                   (one document's nodes, sections, styles)
  owner            some code makes the holding class with itself (this) as
                   its owner or container, or hands it the owner it is made by
  member-ptr       a pointer to a member (::*)
  os-handle        the class closes the handle (closedir, g_object_unref)
  main-window      the main window's class, a component looked up from its
                   form or made with the window as owner
  prog-window      the holding class is made with the program's window
  settings-window  the settings code clears the member (M = nullptr) when the
                   window goes
  weak-capture     the callback's lambda captures only weak references
                   (declared in its file as wxWeakRef<...> or a ...Ref class)
  host, host-owner the member is set only through its own setter or
                   constructor, and no code of lib/ or app/ outside the
                   class's files calls that setter

Usage: links_reasons.py <source root>
"""
import os
import re
import subprocess
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
HERE = os.path.dirname(os.path.abspath(__file__))

SOURCES = {}
for folder in ("lib", "app"):
    for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    SOURCES[os.path.relpath(path, ROOT)] = f.read()


def stem_files(where):
    stem = os.path.splitext(where.split(":")[0])[0]
    return {rel: t for rel, t in SOURCES.items() if os.path.splitext(rel)[0] == stem}


def class_files(cls, where):
    """The files of the declaration's stem and every file defining Class::."""
    files = stem_files(where)
    if cls:
        pat = re.compile(r"\b" + re.escape(cls) + r"::")
        files.update({rel: t for rel, t in SOURCES.items() if pat.search(t)})
    return files


def any_match(pattern, files):
    pat = re.compile(pattern)
    return any(pat.search(t) for t in files.values())


def made_on_heap(cls):
    c = re.escape(cls)
    pat = re.compile(r"\bnew\s+" + c + r"\b|make_(?:unique|shared)\s*<\s*" + c + r"\s*>")
    return any(pat.search(t) for t in SOURCES.values())


def nested_holder(where):
    """The struct or class around a member declared inside a source file."""
    rel, line = where.split(":")
    if not rel.endswith(".cpp"):
        return None
    lines = SOURCES[rel].splitlines()[:int(line)]
    for text in reversed(lines):
        m = re.match(r"^\s*(?:struct|class)\s+(?:\w+::)*(\w+)\b[^;]*$", text)
        if m:
            return m.group(1)
    return None


def split_member(member):
    cls, _, name = member.partition("::")
    return cls, name


def makes(name, files):
    n = re.escape(name)
    # new, a maker (of the class or of a helper building its form), or a
    # local of the function that made it.
    return any_match(r"\b" + n + r"\s*(?:=|\(|\{)\s*(?:new\b|std::make_unique|New\w*\(|Make\w*\(|Create\w*\(|Add\w*\()", files) \
        or any_match(r"\b" + n + r"\s*=\s*(?:[A-Z]\w*\s*\(|\w+\s*(?:->|\.)\s*[A-Z]\w*\s*\(|[a-z]\w*\s*;|[a-z]\w*\.\w+\s*;|[a-z]\w*\s*\()", files) \
        or any_match(r"\b(?:make|new|build|Make|New|Create|Add|Build)\w*\s*\([^;]*\b" + n + r"\b", files) \
        or any_match(r"\b" + n + r"\s*\[[^\]]*\]\s*=\s*(?:new\b|[A-Za-z]\w*\s*\(|\w+\s*;)", files) \
        or any_match(r"\b" + n + r"\s*\.\s*(?:push_back|emplace_back|insert|push)\s*\(", files)


def callback_target(name):
    return re.split(r"\.", name)[0]


def rule(code, member, kind, where):
    cls, name = split_member(member)
    files = class_files(cls, where)
    n = re.escape(name)
    line_file = {where.split(":")[0]: SOURCES.get(where.split(":")[0], "")}
    if code == "owned":
        return any_match(r"\bdelete\s+(?:this->)?" + n + r"\b|\b" + n + r"\s*(?:\.|->)\s*(?:reset|Destroy)\s*\("
                         r"|\b" + n + r"\s*=\s*new\s+[\w:<>]+\s*[({]\s*(?:this\b|\*this\b|F\w+\s*(?:\.get\(\))?\s*[,)])"
                         r"|PopEventHandler\s*\(\s*true|=\s*" + n + r"\s*\.\s*(?:back|front)\s*\(\s*\)\s*;[^}]*\bdelete\b", files)
    if code in ("child", "form-child", "own-window"):
        return makes(name, files)
    if code == "modal":
        return makes(name, files) and any_match(r"ShowModal|RunModal|Modal\w*\(", files)
    if code in ("on-child",):
        t = re.escape(callback_target(name))
        return any_match(r"\b" + t + r"\s*(?:=|\{|\()\s*(?:new\b|[A-Z]\w*\s*\()|[\*&]\s*" + t + r"\s*[,)=]"
                         r"|\b" + t + r"\s*=\s*\w+\s*(?:->|\.)|\*\s*" + t + r"\s*:\s*\w+\s*->\s*GetChildren\s*\(",
                         line_file) or makes(callback_target(name), files)
    if code in ("on-owned", "main-window-handler"):
        t = re.escape(callback_target(name))
        return any_match(r"(?:unique_ptr\s*<[^;]*>|\b(?:[A-Z]|wx)\w*(?:<[^;*&]*>)?)\s+" + t + r"\s*(?:[;{=]|$)", files) \
            or makes(callback_target(name), files) or any_match(r"\b" + t + r"\s*=\s*\w*Named\w*|FindComponent", files)
    if code in ("scoped", "stream", "caller-call"):
        if kind.startswith("callback"):
            t = re.escape(callback_target(name))
            # a parameter or a local of the function (not a member of the class)
            return callback_target(name).startswith("A") or not made_on_heap(cls) \
                or any_match(r"\b[A-Z]\w*(?:<[^;]*>)?\s+" + t + r"\s*[;({=]", line_file)
        holder = nested_holder(where) or cls
        if code == "stream" and any_match(r"\b" + n + r"\s*\(\s*A\w+\s*\)", files):
            return True  # bound to the stream the caller hands in for the read
        return bool(holder) and not made_on_heap(holder)
    if code == "alias":
        return any_match(r"\b" + n + r"\s*[({]\s*\*?\w+\s*(?:->|\.)\s*\w+|&\s*" + n + r"\s*=\s*\w+\s*(?:->|\.)\s*\w+", files)
    if code == "parts":
        decl = SOURCES.get(where.split(":")[0], "").splitlines()[int(where.split(":")[1]) - 1]
        m = re.search(r"\b(T\w+)\s*[\*&]", decl)
        if not m:
            return False
        folder = os.path.dirname(where.split(":")[0])
        pat = re.compile(r"\b(?:class|struct)\s+" + re.escape(m.group(1)) + r"\b")
        return any(pat.search(t) for rel, t in SOURCES.items() if os.path.dirname(rel) == folder)
    if code == "owner":
        c = re.escape(cls)
        return any(re.search(r"\bnew\s+" + c + r"\s*[({][^;]*\b(?:this|\*this|AOwner|AParent)\b"
                             r"|make_unique\s*<\s*" + c + r"\s*>\s*\([^;]*\b(?:this|\*this)\b"
                             r"|\b" + c + r"\s+\w+\s*[({][^;]*\b(?:this|\*this)\b"
                             r"|\b" + n + r"\s*[({]\s*A(?:Owner|Parent)\b"
                             r"|(?:Set|Push)\w*\s*\(\s*new\s+" + c + r"\b"
                             r"|TComponent\s*\(\s*(A\w+)\s*\)\s*,\s*" + n + r"\s*\(\s*\1\s*\)", t)
                   for t in SOURCES.values())
    if code == "member-ptr":
        decl = SOURCES.get(where.split(":")[0], "").splitlines()[int(where.split(":")[1]) - 1]
        return "::*" in decl
    if code == "os-handle":
        return any_match(r"(?:closedir|g_object_unref|Unref)\s*\(\s*(?:\w+(?:->|\.))?" + n + r"\b", files)
    if code == "main-window":
        return where.startswith("app/") and (makes(name, files) or any_match(r"\b" + n + r"\s*=\s*\w*(?:Named|Find)\w*", files)
                                             or any_match(r"&\w+::" + n + r"\b|\bfind\w*\s*\(\s*" + n + r"\s*,", files))
    if code == "prog-window":
        c = re.escape(cls)
        return any(re.search(r"(?:new\s+" + c + r"|make_unique\s*<\s*" + c + r"\s*>|\b" + c + r"\s+\w+)\s*[({][^;]*"
                             r"\b(?:this|Form|AForm|\*this)\b", t) for t in SOURCES.values()) \
            or any_match(r"\b" + n + r"\s*\(\s*A\w*Form\s*\)", files)
    if code == "settings-window":
        folder = os.path.dirname(where.split(":")[0]).split("/")[:2]
        scope = {rel: t for rel, t in SOURCES.items() if rel.split("/")[:2] == folder}
        return any_match(r"\b" + n + r"\s*=\s*nullptr|\b" + n + r"\s*(?:\.|->)\s*(?:reset|clear)\s*\(", scope) \
            or makes(name, files)
    if code in ("host", "host-owner") and any_match(r"\b" + n + r"\s*=\s*A\w+\s*;", files) \
            and not any_match(r"\b" + n + r"\s*=(?!=|\s*(?:A\w+\s*;|nullptr))[^;=]+;", files):
        return True  # only what the host hands in
    if code in ("host", "host-owner"):
        own = set(files)
        setters = set()
        for rel in own:
            for m in re.finditer(r"(\w+)\s*\([^;{)]*\)\s*(?:const\s*)?\{[^}]*\b" + n + r"\s*=\s*A\w+", SOURCES[rel]):
                setters.add(m.group(1))
        for m in re.finditer(r"void\s+(\w+)\s*\([^)]*\)\s*\{\s*" + n + r"\s*=", "".join(SOURCES[r] for r in own)):
            setters.add(m.group(1))
        if not setters and not any_match(r"\b" + n + r"\s*=\s*A\w+|\b" + n + r"\s*\(\s*A\w+", files):
            return False
        pat = re.compile(r"(?:->|\.)\s*(?:" + "|".join(map(re.escape, setters or {"$^"})) + r")\s*\(|(?:->|\.)" + n + r"\s*=")
        return not any(pat.search(t) for rel, t in SOURCES.items() if rel not in own)
    if code == "weak-capture":
        m = re.search(r"=\s*\[([^\]]*)\]", SOURCES[where.split(":")[0]].splitlines()[int(where.split(":")[1]) - 1])
        if not m:
            return False
        caps = [c.strip() for c in m.group(1).split(",") if c.strip()]
        text = line_file[where.split(":")[0]]
        return bool(caps) and all(
            re.search(r"\b(?:wxWeakRef\s*<[^;>]*>|\w+Ref|\w+FormRef)\s+" + re.escape(c) + r"\s*[=({;]", text)
            for c in caps)
    if code == "copies":
        m = re.search(r"=\s*\[([^\]]*)\]", SOURCES[where.split(":")[0]].splitlines()[int(where.split(":")[1]) - 1])
        if not m:
            return False
        caps = [c.strip() for c in m.group(1).split(",") if c.strip()]
        text = line_file[where.split(":")[0]]
        return all(c not in ("this", "&", "=") and not c.startswith("&")
                   and re.search(r"\b(?:const\s+)?[A-Z]\w*(?:<[^;*&]*>)?\s+" + re.escape(c) + r"\s*[=({]", text)
                   for c in caps)
    return None  # no rule


def main():
    members = {}
    out = subprocess.run([sys.executable, os.path.join(HERE, "links_from_code.py"), ROOT, "--members"],
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        f = line.split("\t")
        if len(f) == 3:
            members[f[0]] = (f[1], f[2])
    problems, counts = [], {}
    with open(os.path.join(HERE, "links_members.txt"), encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            member, _, code = line.partition("\t")
            if code.startswith("case:") or member not in members:
                continue  # cases run in gui_links.cpp, which also finds entries for no member
            kind, where = members[member]
            verdict = rule(code, member, kind, where)
            if verdict is None:
                problems.append(f"links_members.txt:{number}: {member}: the reason \"{code}\" has no check")
            elif not verdict:
                problems.append(f"links_members.txt:{number}: {member} ({kind}, {where}): "
                                f"the code does not bear out \"{code}\"")
            counts[code] = counts.get(code, 0) + 1
    for p in problems:
        print(p)
    for code in sorted(counts):
        print(f"  {counts[code]:4d} {code}")
    print(f"{sum(counts.values())} reasons checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
