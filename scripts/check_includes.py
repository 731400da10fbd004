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
    runs without a window;
  - in a library of the model chain (competition to web) or of the common levels below it
    (base to services), an include of one of the platform's window headers (forms, grids,
    menus, dialogs, controls: PLATFORM_WINDOWS), except for the files listed in
    STILL_IN_MODEL with the headers they still include until their window moves out; a
    listed header that the file no longer includes is reported too, so that the list only
    shrinks.

It also checks the order of the includes at the top of every source file of src/, tests/,
bench/ and apps/ (the house style): blocks separated by a blank line, in this order, each
block of one kind only:
  1. the file's own header (src/a/x.cpp: "a/x.h");
  2. the project's headers ("..."), by folder then file name;
  3. Qt, GoogleTest and Google Benchmark (<Q...>, <gtest/...>, <gmock/...>, <benchmark/...>);
  4. the standard library and the system (<string>, <unistd.h>).
Only the first run of include lines is read (an include under #if, or further down, is left
alone). --fix-order rewrites that run in this order, changing nothing else.

Usage: check_includes.py LAYERS.TXT SOURCE_ROOT     (exit 1 and a line a slip when any)
       check_includes.py --fix-order SOURCE_ROOT     (puts the includes in order)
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


# The platform's window headers: a model file uses none of them (the plain data classes of
# the platform, the clock, the settings, the canvas, the OS, stay open to it).
PLATFORM_WINDOWS = {f"platform/{n}.h" for n in (
    "form", "string_grid", "menu", "dialogs", "control", "simple_controls", "combo_box",
    "command_buttons", "memo", "radio_group", "check_box", "edit_box", "list_box",
    "scroll_bar", "track_bar", "focus", "screen")}

# The model files that still hold a window, or the container that is a window, with the
# platform window headers they include until they move to their windows/ library. Empty: every
# model file is free of the platform's window headers, and the list only shrinks.
STILL_IN_MODEL = {}

# The model chain, and the common levels it stands on (base to services), which the rule of the
# platform's window headers holds for.
MODEL_CHAIN = {"competition", "entities", "pools", "tables", "documents", "referees_pistes",
               "network", "web"}
COMMON_LEVELS = {"base", "lang", "dictionary", "formats", "services"}

# The libraries of the windows' side; every other library is of the model.
WINDOW_SIDE = {"ui", "shell", "platform_qt", "printer_qt", "serial_qt", "piste_display", "display_selector"}


def window_side(name):
    return name in WINDOW_SIDE or name.endswith("_windows")


def check(libs, root, still_in_model=None):
    still_in_model = STILL_IN_MODEL if still_in_model is None else still_in_model
    slips = []
    seen = set()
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
                elif (lib in MODEL_CHAIN or lib in COMMON_LEVELS) and target in PLATFORM_WINDOWS:
                    if target in still_in_model.get(f"src/{rel}", set()):
                        seen.add((f"src/{rel}", target))
                    else:
                        slips.append(f"src/{rel}:{line}: model library {lib} includes the "
                                     f"platform's window header \"{target}\"")
    for path, headers in sorted(still_in_model.items()):
        for h in sorted(headers):
            if (path, h) not in seen and os.path.exists(os.path.join(root, path)):
                slips.append(f"{path}: no longer includes \"{h}\": take it off STILL_IN_MODEL")
            elif not os.path.exists(os.path.join(root, path)):
                slips.append(f"{path}: is gone: take it off STILL_IN_MODEL")
    return slips


# ---------------------------------------------------------------------------------------
# The order of the includes

ORDER_FOLDERS = ("src", "tests", "bench", "apps")
KIND_NAMES = {1: "own header", 2: "project headers", 3: "Qt/GoogleTest/Benchmark",
              4: "standard library and system"}


def own_header(rel):
    """src/a/x.cpp -> a/x.h, tests/support/x.cpp -> support/x.h (the include roots of the
    sources and of the tests' helpers); none for the other files."""
    for root in ("src/", "tests/"):
        if rel.startswith(root) and rel.endswith(".cpp"):
            return rel[len(root):-len(".cpp")] + ".h"
    return None


def include_kind(kind, target, own):
    if kind == '"':
        return 1 if target == own else 2
    if re.match(r"(Q[A-Za-z]|gtest/|gmock/|benchmark/)", target):
        return 3
    return 4


def by_folder_then_file(target):
    # The path as it is written, compared byte by byte: folder by folder, then the file name,
    # which is also the order clang-format sorts a block in (so the two checks agree).
    return target


def include_run(lines):
    """The first run of include lines, blank lines between them allowed: (first, last) or None."""
    first = last = None
    for i, line in enumerate(lines):
        if re.match(r"^\s*#\s*include\s*[<\"]", line):
            if first is None:
                first = i
            last = i
        elif first is not None and line.strip():
            break
    return None if first is None else (first, last)


def order_slips(rel, text):
    lines = text.split("\n")
    run = include_run(lines)
    if not run:
        return []
    own = own_header(rel)
    blocks, block = [], []
    for i in range(run[0], run[1] + 1):
        m = INCLUDE.match(lines[i])
        if not m:
            if block:
                blocks.append(block)
            block = []
            continue
        block.append((include_kind(m.group(1), m.group(2), own), m.group(2), i + 1))
    if block:
        blocks.append(block)
    slips, previous = [], 0
    for b in blocks:
        kinds = sorted({k for k, _, _ in b})
        line = b[0][2]
        if len(kinds) > 1:
            slips.append(f"{rel}:{line}: one block holds " + " and ".join(KIND_NAMES[k] for k in kinds))
        if b[0][0] <= previous:
            slips.append(f"{rel}:{line}: {KIND_NAMES[b[0][0]]} after {KIND_NAMES[previous]}")
        previous = max(previous, b[-1][0], b[0][0])
        names = [t for k, t, _ in b if k == 2]
        if names != sorted(names, key=by_folder_then_file):
            slips.append(f"{rel}:{line}: project headers not by folder then file name")
    return slips


def put_in_order(rel, text):
    lines = text.split("\n")
    run = include_run(lines)
    if not run:
        return text
    own = own_header(rel)
    kinds = {1: [], 2: [], 3: [], 4: []}
    for i in range(run[0], run[1] + 1):
        m = INCLUDE.match(lines[i])
        if m and lines[i] not in kinds[include_kind(m.group(1), m.group(2), own)]:
            kinds[include_kind(m.group(1), m.group(2), own)].append(lines[i])
    kinds[2].sort(key=lambda line: by_folder_then_file(INCLUDE.match(line).group(2)))
    out = []
    for k in (1, 2, 3, 4):
        if kinds[k]:
            if out:
                out.append("")
            out.extend(kinds[k])
    return "\n".join(lines[:run[0]] + out + lines[run[1] + 1:])


def order_files(root):
    for top in ORDER_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for fn in sorted(files):
                if fn.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, fn)
                    yield path, os.path.relpath(path, root).replace(os.sep, "/")


def check_order(root):
    slips = []
    for path, rel in order_files(root):
        with open(path, encoding="latin-1") as f:
            slips.extend(order_slips(rel, f.read()))
    return slips


def fix_order(root):
    changed = 0
    for path, rel in order_files(root):
        with open(path, encoding="latin-1", newline="") as f:
            text = f.read()
        fixed = put_in_order(rel, text)
        if fixed != text:
            with open(path, "w", encoding="latin-1", newline="") as f:
                f.write(fixed)
            changed += 1
    return changed


def order_self_test():
    good = ('#include "entities/entity_merge.h"\n\n#include "base/texts.h"\n'
            '#include "entities/entity_table.h"\n#include "entities/windows/entry_form.h"\n\n'
            '#include <QString>\n\n#include <string>\n#include <unistd.h>\n\nnamespace x {}\n')
    if order_slips("src/entities/entity_merge.cpp", good):
        print("self-test: a file in order was refused:", order_slips("src/entities/entity_merge.cpp", good))
        return 1
    planted = {
        # the standard library before the project's headers
        '#include "a/x.h"\n\n#include <string>\n\n#include "base/texts.h"\n': 1,
        # two kinds in one block
        '#include "base/texts.h"\n#include <string>\n': 1,
        # a file of a sub-folder before the folder's own files
        '#include "entities/windows/entry_form.h"\n#include "entities/entity_table.h"\n': 1,
        # the own header after the others
        '#include "base/texts.h"\n\n#include "a/x.h"\n': 1,
    }
    for text, n in planted.items():
        slips = order_slips("src/a/x.cpp", text)
        if len(slips) < n:
            print("self-test: a planted slip of order was not found:", repr(text))
            return 1
        fixed = put_in_order("src/a/x.cpp", text)
        if order_slips("src/a/x.cpp", fixed):
            print("self-test: the fix left slips:", repr(fixed), order_slips("src/a/x.cpp", fixed))
            return 1
        if sorted(l for l in fixed.split("\n") if l) != sorted(l for l in text.split("\n") if l):
            print("self-test: the fix changed the includes themselves:", repr(fixed))
            return 1
    return 0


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
        if check(libs, d, {}):
            print("self-test: a clean tree was refused")
            return 1
        # A model file that includes the platform's form: refused, unless it is listed as
        # still holding its window; a listed file that no longer needs it is reported.
        with open(os.path.join(d, "src/platform/form.h"), "w") as f:
            f.write("")
        with open(os.path.join(d, "src/entities/planted_window.h"), "w") as f:
            f.write('#include "platform/form.h"\n')
        slips = check(libs, d, {})
        if len(slips) != 1 or "platform's window header" not in slips[0]:
            print("self-test: a model file including the platform's form was not refused:", slips)
            return 1
        if check(libs, d, {"src/entities/planted_window.h": {"platform/form.h"}}):
            print("self-test: a file listed as still holding its window was refused")
            return 1
        slips = check(libs, d, {"src/entities/planted_window.h": {"platform/form.h", "platform/menu.h"}})
        if len(slips) != 1 or "no longer includes" not in slips[0]:
            print("self-test: a listed header no longer included was not reported:", slips)
            return 1
        os.remove(os.path.join(d, "src/entities/planted_window.h"))
        # The levels below the model are held to the same rule: a base file with the form.
        with open(os.path.join(d, "src/base/prompts.cpp"), "w") as f:
            f.write('#include "platform/form.h"\n')
        slips = check(libs, d, {})
        if len(slips) != 1 or "model library base includes the platform's window" not in slips[0]:
            print("self-test: a base file including the platform's form was not refused:", slips)
            return 1
        os.remove(os.path.join(d, "src/base/prompts.cpp"))
        # Planted slips: an include upwards and a Qt header below the binding.
        with open(os.path.join(d, "src/base/texts.cpp"), "w") as f:
            f.write('#include "lang/values.h"\n#include <QString>\n')
        slips = check(libs, d, {})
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
        slips = check(libs, d, {})
        if len(slips) != 4 or not all("model library entities" in s for s in slips):
            print("self-test: the model's slips towards the windows were not all found:", slips)
            return 1
    if order_self_test():
        return 1
    print("self-test: the check finds planted slips, the model's includes of windows and the "
          "includes out of order among them, and passes a clean tree")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) == 3 and argv[1] == "--fix-order":
        print(f"include order: {fix_order(argv[2])} file(s) put in order")
        return 0
    if len(argv) != 3:
        print(__doc__)
        return 2
    libs = read_layers(argv[1])
    slips = check(libs, argv[2]) + check_order(argv[2])
    for s in slips:
        print(s)
    if slips:
        print(f"include check: {len(slips)} include(s) against the layers or out of order "
              "(scripts/check_includes.py --fix-order puts the order right)")
        return 1
    print("include check: every include follows the layers and the house order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
