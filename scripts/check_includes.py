#!/usr/bin/env python3
"""The include check of the layers.

Every folder of src/ is one library that names the libraries it stands on (the top
CMakeLists.txt, written out by CMake as layers.txt in the build folder: one line a library,
"name dir : dependency ..."). Since one include root lets any file include anything, this
check reads every source file of src/ and refuses:
  - an include of a project header whose folder belongs to a library that the file's own
    library does not stand on, directly or through others (an include upwards or sideways);
  - a Qt header (<Q...>) in a library that does not itself name a Qt library;
  - in a model library (any library but ui, the windows/ libraries, the shell, the Qt
    binding and the two small programs), an include of a header of ui/ or of any windows/
    folder, and a declared dependency on one of those libraries: the model asks the user
    through the interaction port and reaches a window through a seam, so that it builds and
    runs without a window.

Usage: check_includes.py LAYERS.TXT SOURCE_ROOT     (exit 1 and a line a slip when any)
       check_includes.py --self-test                 (the check finds a planted slip)
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def read_layers(path):
    libs = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            head, _, deps = line.partition(":")
            name, folder = head.split()
            libs[name] = (folder.rstrip("/"), deps.split())
    return libs


def closure(libs, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen or n not in libs:
            continue
        seen.add(n)
        todo.extend(d for d in libs[n][1] if d in libs)
    return seen


def owner(libs, rel_path):
    """The library whose folder holds the path (the longest folder wins: platform/qt)."""
    best = None
    for name, (folder, _) in libs.items():
        prefix = folder[len("src/"):] + "/" if folder.startswith("src/") else folder + "/"
        if rel_path.startswith(prefix) and (best is None or len(prefix) > len(best[1])):
            best = (name, prefix)
    return best[0] if best else None


# The libraries of the windows' side; every other library is of the model.
WINDOW_SIDE = {"ui", "shell", "platform_qt", "piste_display", "display_selector"}


def window_side(name):
    return name in WINDOW_SIDE or name.endswith("_windows")


def check(libs, root):
    slips = []
    for name, (folder, deps) in sorted(libs.items()):
        if window_side(name):
            continue
        for d in deps:
            if d in libs and window_side(d):
                slips.append(f"{folder}: model library {name} is declared on the window library {d}")
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for fn in sorted(files):
            if not fn.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, fn)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            lib = owner(libs, rel)
            if lib is None:
                slips.append(f"src/{rel}: in no library's folder")
                continue
            allowed = closure(libs, lib)
            qt = any(d.startswith("Qt6") for d in libs[lib][1])
            with open(path, encoding="latin-1") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                kind, target = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                if kind == "<":
                    if re.match(r"Q[A-Za-z]", target) and not qt:
                        slips.append(f"src/{rel}:{line}: Qt header <{target}> in library {lib}")
                    continue
                other = owner(libs, target)
                if other is None:
                    if "/" in target:
                        slips.append(f"src/{rel}:{line}: \"{target}\" is in no library")
                    continue
                if other not in allowed:
                    slips.append(f"src/{rel}:{line}: {lib} includes \"{target}\" of {other}, "
                                 f"which it does not stand on")
                elif not window_side(lib) and window_side(other):
                    slips.append(f"src/{rel}:{line}: model library {lib} includes the window "
                                 f"header \"{target}\" of {other}")
    return slips


def self_test():
    layers = ("base src/base : platform\nplatform src/platform : Qt6\nlang src/lang : base\n"
              "ui src/ui : lang\nentities src/entities : lang\n"
              "entities_windows src/entities/windows : entities ui\n")
    with tempfile.TemporaryDirectory() as d:
        for sub in ("src/base", "src/platform", "src/lang", "src/ui", "src/entities",
                    "src/entities/windows"):
            os.makedirs(os.path.join(d, sub))
        with open(os.path.join(d, "layers.txt"), "w") as f:
            f.write(layers)
        files = {
            "src/lang/values.h": '#include "base/console.h"\n',
            "src/platform/os.h": "#include <QDir>\n",
            "src/base/console.h": '#include "platform/os.h"\n#include <string>\n',
            "src/ui/help_window.h": '#include "lang/values.h"\n',
            "src/entities/entity_table.h": '#include "lang/values.h"\n',
            "src/entities/windows/entry_form.h":
                '#include "entities/entity_table.h"\n#include "ui/help_window.h"\n',
        }
        for p, t in files.items():
            with open(os.path.join(d, p), "w") as f:
                f.write(t)
        libs = read_layers(os.path.join(d, "layers.txt"))
        if check(libs, d):
            print("self-test: a clean tree was refused")
            return 1
        # Planted slips: an include upwards and a Qt header below the binding.
        with open(os.path.join(d, "src/base/texts.cpp"), "w") as f:
            f.write('#include "lang/values.h"\n#include <QString>\n')
        slips = check(libs, d)
        if len(slips) != 2:
            print("self-test: the planted slips were not both found:", slips)
            return 1
        os.remove(os.path.join(d, "src/base/texts.cpp"))
        # A model library declared on ui, one of its files including the help window, another
        # a header of the entities' windows: all three refused, although the declaration
        # lets the includes through the first rule.
        libs = read_layers(os.path.join(d, "layers.txt"))
        libs["entities"] = ("src/entities", ["lang", "ui", "entities_windows"])
        with open(os.path.join(d, "src/entities/entity_editing.cpp"), "w") as f:
            f.write('#include "ui/help_window.h"\n#include "entities/windows/entry_form.h"\n')
        slips = check(libs, d)
        if len(slips) != 4 or not all("model library entities" in s for s in slips):
            print("self-test: the model's slips towards the windows were not all found:", slips)
            return 1
    print("self-test: the check finds planted slips, the model's includes of windows among "
          "them, and passes a clean tree")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 3:
        print(__doc__)
        return 2
    libs = read_layers(argv[1])
    slips = check(libs, argv[2])
    for s in slips:
        print(s)
    if slips:
        print(f"include check: {len(slips)} include(s) against the layers")
        return 1
    print("include check: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
