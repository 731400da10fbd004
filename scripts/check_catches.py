#!/usr/bin/env python3
"""The check of swallowed failures.

A catch (...) block never stays empty (comments alone count as empty): it names what it
swallows and logs it (noter_exception_avalee or noter_exception_stderr of base/errors.h,
or its own report where the log is out of reach). This check reads every source file
under src/ and apps/ and refuses an empty one.

Usage: check_catches.py SOURCE_ROOT     (exit 1 and a line a block when any)
       check_catches.py --self-test      (the check finds a planted block)
"""
import os
import re
import sys
import tempfile

VIDE = re.compile(r"catch\s*\(\s*\.\.\.\s*\)\s*\{(?:\s|//[^\n]*)*\}")


def check(root):
    trouves = []
    for top in ("src", "apps"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for fn in sorted(files):
                if not fn.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, fn)
                with open(path, encoding="latin-1") as f:
                    text = f.read()
                for m in VIDE.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    trouves.append(f"{os.path.relpath(path, root)}:{line}: empty catch (...)")
    return trouves


def self_test():
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "src", "base"))
        p = os.path.join(d, "src", "base", "a.cpp")
        with open(p, "w") as f:
            f.write("void f() {\n  try {\n  } catch (...) {\n    noter_exception_avalee(\"f\");\n  }\n}\n")
        if check(d):
            print("self-test: a named catch was refused")
            return 1
        with open(p, "a") as f:
            f.write("void g() {\n  try {\n  } catch (...) {\n    // nothing\n  }\n}\n")
        if len(check(d)) != 1:
            print("self-test: the planted empty catch was not found")
            return 1
    print("self-test: the check finds a planted empty catch and passes a clean tree")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    trouves = check(argv[1])
    for t in trouves:
        print(t)
    if trouves:
        print(f"catch check: {len(trouves)} empty catch (...) block(s)")
        return 1
    print("catch check: no empty catch (...) block")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
