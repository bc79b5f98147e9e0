#!/usr/bin/python3
"""Keeps clocks out of the verdicts of the tests.

Lists every place under tests/ where a test reads a clock, and fails when the
value of such a read reaches a check (an EXPECT_/ASSERT_ macro's condition, a
checker such as c.Expect(...)) or a returned result. A test on a loaded
machine takes any time: a verdict that depends on how long something took
fails by chance sooner or later. Speed is measured in bench/; "never waits"
is shown by an order of events.

The rule, on the code without comments and string literals:
  - a clock read is a call such as steady_clock::now(), clock_gettime(),
    time(), gettimeofday(), wxGetLocalTimeMillis(), a wxStopWatch, ...;
  - a name assigned (or initialised, or appended to) from an expression that
    holds a clock read or a timed name is timed too; a name declared there
    is timed in its block, a name assigned (a member, a name declared
    elsewhere) in the whole file;
  - a check's condition or a return statement that holds a clock read or a
    timed name is a fault.
A wait for an effect reads the clock only to give up: its deadline decides
when the loop ends, never a verdict, and passes by itself. The few places
listed in ALLOWED read a clock for another sound reason, given beside each.

Usage: check_test_clocks.py [<tests folder>] [-v]   (-v lists every read)
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cpp_source  # noqa: E402

# (path under tests/, a regular expression the fault's text matches): why a
# clock's value may decide there.
ALLOWED = {
    ("controls/gui_typed_edits.cpp", r"\b(before|after)\b"):
        "the edit shows the time it was made: it is bracketed between two readings of the same wall "
        "clock taken before and after its creation, whatever the creation takes; no duration is compared",
}

CLOCK_READ = re.compile(
    r"::now\s*\("                                    # std::chrono clocks, their aliases
    r"|\bclock_gettime\s*\(|\bgettimeofday\s*\(|\bftime\s*\(|\btimes\s*\("
    r"|(?<![\w.>])(?:std::|::)?time\s*\(|(?<![\w.>])(?:std::)?clock\s*\(\s*\)"
    r"|\bru_utime\b|\bru_stime\b"                     # CPU time of getrusage
    r"|\bwxGetLocalTime(?:Millis)?\s*\(|\bwxGetUTCTime(?:Millis|USec)?\s*\(|\bwxGetCurrentTime\s*\("
    r"|\bwxStopWatch\b|\bwxDateTime::(?:U?Now|Today)\s*\(|\bwxMilliClock\b|\bwxGetLocalTimeUSec\b"
    r"|\bDateTimeNow\s*\(|(?<![\w.>])Now\s*\(\s*\)|\bGetTickCount\w*\s*\(")
CHECK = re.compile(r"\b(?:EXPECT_\w+|ASSERT_\w+|\w*Expect\w*|\w*Assert\w*)\s*\(")
RETURN = re.compile(r"\breturn\b")
IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {"if", "for", "while", "return", "switch", "case", "else", "do", "auto", "const", "static", "std",
            "chrono", "constexpr", "using", "new", "delete", "sizeof", "true", "false", "this"}


def blocks(code):
    """For every '{' its matching '}' (as pairs of positions)."""
    stack, pairs = [], []
    for i, c in enumerate(code):
        if c == "{":
            stack.append(i)
        elif c == "}" and stack:
            pairs.append((stack.pop(), i))
    for s in stack:
        pairs.append((s, len(code)))
    return pairs


def enclosing(pairs, pos):
    best = (0, None)
    for a, b in pairs:
        if a < pos < b and a >= best[0]:
            best = (a, b)
    return best if best[1] is not None else (0, None)


def balanced(code, open_at):
    """The text between the parenthesis at open_at and its partner."""
    return code[open_at + 1:cpp_source.closing(code, open_at)]


def pieces(code):
    """Statements and statement heads: the code split at ; { and }."""
    start = 0
    for i, c in enumerate(code):
        if c in ";{}":
            if code[start:i].strip():
                yield start, code[start:i]
            start = i + 1
    if code[start:].strip():
        yield start, code[start:]


def declaration_scope(code, pairs, name, pos):
    """Where a name assigned at pos lives: the innermost block around pos
    that declares it (its parameters count), else the whole file (a member,
    a name of another file)."""
    decl = re.compile(r"(?:\w|\w>|[\w>][&*])\s+[&*]?" + re.escape(name) + r"\s*[=;({,)\[]")
    around = sorted(((a, b) for a, b in pairs if a < pos < b), reverse=True)
    for a, b in around:
        head = max(code.rfind(";", 0, a), code.rfind("}", 0, a), code.rfind("{", 0, a)) + 1
        for m in decl.finditer(code, head, pos):
            # Only the block's own names and its head's (the parameters),
            # not those of a block inside it (a struct's member).
            if m.start() > a and enclosing(pairs, m.start())[0] != a:
                continue
            if not re.search(r"\b(return|else|case)\s*$", code[head:m.start() + 1]):
                # A member lives wherever its object goes.
                if re.search(r"\b(struct|class|union)\b", code[head:a]):
                    return (0, len(code))
                return (head, b)
    return (0, len(code))


ASSIGN = re.compile(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?(?:=(?!=)|\+=|-=)")
INIT = re.compile(r"([A-Za-z_]\w*)\s*[({]")


def check_file(path, rel, verbose):
    code = cpp_source.strip(cpp_source.read(path))
    line_of = lambda pos: code.count("\n", 0, pos) + 1
    pairs = blocks(code)
    reads = [m.start() for m in CLOCK_READ.finditer(code)]
    if not reads:
        return [], []
    # name -> list of (from, to) ranges where it is timed
    timed = {}

    def is_timed(text, pos):
        if CLOCK_READ.search(text):
            return True
        for m in IDENT.finditer(text):
            for a, b in timed.get(m.group(0), ()):
                if a <= pos <= b:
                    return True
        return False

    changed = True
    while changed:
        changed = False
        for start, text in pieces(code):
            if not is_timed(text, start):
                continue
            targets = []
            m = ASSIGN.search(text)
            if m and is_timed(text[m.end():], start):
                targets.append((m.group(1), text[:m.start()]))
            elif not m:
                # Member initialisers and declarations with parentheses:
                # `: FStart(clock::now())`, `auto t0(clock::now())`.
                for im in INIT.finditer(text):
                    before = text[:im.start()].rstrip()
                    if im.group(1) in KEYWORDS:
                        continue
                    member = re.search(r"\)\s*(?<!:):(?!:)", text[:im.start()]) and re.search(r"(?<!:)[:,]$", before)
                    declaration = re.search(r"[\w>&*]$", before) and \
                        not re.search(r"\b(return|else|case|throw|co_return)$", before)
                    if (member or declaration) and \
                            is_timed(balanced(text, im.end() - 1) if text[im.end() - 1] == "(" else text[im.end():],
                                     start):
                        targets.append((im.group(1), before))
            for name, before in targets:
                if name in KEYWORDS:
                    continue
                declared = re.search(r"[\w>&*]\s*$", before) and not re.search(r"(\.|->)\s*$", before) and \
                    not re.search(r"\b(return|if|else|case)\s*$", before)
                if declared:
                    a, b = enclosing(pairs, start)
                    rng = (start, len(code) if b is None else b)
                else:
                    rng = declaration_scope(code, pairs, name, start)
                if rng not in timed.setdefault(name, []):
                    timed[name].append(rng)
                    changed = True

    faults = []
    for m in CHECK.finditer(code):
        args = balanced(code, m.end() - 1)
        if is_timed(args, m.start()):
            faults.append((line_of(m.start()), "a check's condition", " ".join(code[m.start():m.end()] .split()) +
                           " ".join(args.split())[:160] + ")"))
    for m in RETURN.finditer(code):
        end = code.find(";", m.end())
        stmt = code[m.start():end if end >= 0 else len(code)]
        if is_timed(stmt, m.start()):
            faults.append((line_of(m.start()), "a returned result", " ".join(stmt.split())[:160]))
    kept = []
    for line, where, text in faults:
        why = next((r for (p, rx), r in ALLOWED.items() if p == rel and re.search(rx, text)), None)
        if why:
            if verbose:
                print(f"{rel}:{line}: allowed: {text}\n    ({why})")
        else:
            kept.append((line, where, text))
    listed = [(line_of(p), code.splitlines()[line_of(p) - 1].strip()) for p in reads]
    return listed, kept


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv[1:]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    total_reads, total_faults = 0, 0
    for path, rel in cpp_source.source_files(root, [""], (".cpp", ".h", ".hpp", ".cc")):
        listed, faults = check_file(path, rel, verbose)
        seen = set()
        for line, text in listed:
            if line in seen:
                continue
            seen.add(line)
            total_reads += 1
            if verbose:
                print(f"{rel}:{line}: reads a clock: {text}")
        for line, where, text in faults:
            total_faults += 1
            print(f"{rel}:{line}: a clock's value reaches {where}: {text}")
    print(f"{total_reads} lines read a clock under {root}; {total_faults} of their values reach a verdict")
    if total_faults:
        print("A test's verdict must not depend on a measured time: show \"never waits\" by an order of events "
              "(a worker held at a gate the test controls), and measure speed in bench/.")
    return 1 if total_faults else 0


if __name__ == "__main__":
    sys.exit(main())
