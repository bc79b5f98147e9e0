#!/usr/bin/python3
"""The hiding scan (hiding_controls_from_code.py) and the link scan
(links_from_code.py --members) read the code of a namespace as code at file
level: a member function defined inside a namespace that follows the
includes belongs to its class, and a free function after it belongs to no
class. Both scans run on a small tree made here; what they list is checked.
Prints "N passed, N failed"; exits 1 on a failure."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)

SOURCE = """#include "widgets.h"

#include <string>

namespace vx {
namespace {
int counter = 0;
}  // namespace

void TFoldingPanel::Fold() {
  if (FFolded) return;
  Hide();
}

void TOwner::Build() {
  FButton->OnClick = [this](TComponent*) { Go(); };
}

void MakeRow(TButton* b, int* count) {
  b->OnClick = [count](TComponent*) { ++*count; };
}

}  // namespace vx
"""


def scan(script, root, *args):
    r = subprocess.run([sys.executable, os.path.join(TESTS, script), *args, root], capture_output=True, text=True,
                       check=False)
    if r.returncode != 0:
        print(script + " failed: " + r.stderr)
    return [line.split("\t") for line in r.stdout.splitlines()]


def main():
    passed = failed = 0

    def check(ok, what):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAIL: " + what)

    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "lib"))
        os.makedirs(os.path.join(root, "app"))
        with open(os.path.join(root, "lib", "widgets.cpp"), "w", encoding="utf-8") as f:
            f.write(SOURCE)
        hiding = scan("controls/hiding_controls_from_code.py", root)
        check(["TFoldingPanel", "hides itself", "lib/widgets.cpp:12"] in hiding,
              "the hiding scan does not list TFoldingPanel::Fold in a namespace: " + repr(hiding))
        links = scan("app/links_from_code.py", root, "--members")
        names = [row[0] for row in links]
        check("TOwner::FButton.OnClick" in names,
              "the link scan does not credit TOwner's handler in a namespace to TOwner: " + repr(names))
        check([n for n in names if n.endswith("b.OnClick")] == ["::b.OnClick"],
              "the link scan does not list the free function's handler without a class: " + repr(names))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


sys.exit(main())
