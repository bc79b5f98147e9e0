#!/usr/bin/python3
"""The table check every scan shares (tests/scan_tables.py), on small tables
made here: a member that waits for its case passes and is listed; a member
that is neither in its table nor waiting, a reason without a case that is
not waiting, and a waiting entry that is stale (its member is gone, or its
line names a case now) fail. Prints "N passed, N failed"; exits 1 on a
failure."""
import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import scan_tables  # noqa: E402

TEST_SOURCE = "TEST(Cuts, Shown) {}\n"


def run(root, found, table_lines, waiting_lines):
    table = os.path.join(root, "cuts.txt")
    with open(table, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in table_lines))
    waiting = os.path.join(root, "waiting.txt")
    with open(waiting, "w", encoding="utf-8") as f:
        f.write("# waiting\n" + "".join("cuts.txt | " + m + "\n" for m in waiting_lines))
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        code = scan_tables.check(root, {m: "" for m in found}, table, lambda k, v: "cuts a text", "cut", "cuts",
                                 pending_path=waiting)
    return code, out.getvalue()


def main():
    passed = failed = 0
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tests"))
        with open(os.path.join(root, "tests", "cuts_test.cpp"), "w", encoding="utf-8") as f:
            f.write(TEST_SOURCE)
        # (what, members found, table lines, waiting members, exit code, text the output holds)
        cases = [
            ("a member with its case", ["a"], ["a | case Cuts.Shown"], [], 0, "0 members wait"),
            ("a member without a line, waiting", ["a"], [], ["a"], 0, "1 members wait for a case"),
            ("a reason without a case, waiting", ["a"], ["a | reason bytes are right here"], ["a"], 0,
             "1 members wait for a case"),
            ("a new member, not waiting", ["a", "b"], ["a | case Cuts.Shown"], [], 1, "b: cuts a text"),
            ("a reason without a case, not waiting", ["a"], ["a | reason bytes are right here"], [], 1,
             "the reason names no case"),
            ("a stale waiting entry: its member is gone", ["a"], ["a | case Cuts.Shown"], ["gone"], 1,
             "no such member any more"),
            ("a stale waiting entry: its line names a case", ["a"], ["a | case Cuts.Shown"], ["a"], 1,
             "take it out of reasons_without_case.txt"),
            ("a case that does not exist", ["a"], ["a | case Cuts.Missing"], [], 1, "does not exist"),
            ("a waiting member beside a new one", ["a", "b"], [], ["a"], 1, "b: cuts a text"),
        ]
        for what, found, table, waiting, code, text in cases:
            got, out = run(root, found, table, waiting)
            if got == code and text in out:
                passed += 1
            else:
                failed += 1
                print(f"FAIL: {what}: exit {got} (wanted {code}), output:\n{out}")
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


sys.exit(main())
