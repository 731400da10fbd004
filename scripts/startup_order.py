#!/usr/bin/env python3
"""Writes cmake/startup_order.txt: the functions of the manager's own code that its start-up
runs, for the linker to place side by side (CMakeLists.txt).

Every function is compiled into a section of its own, and the linker would otherwise lay them
out in the order of the libraries: the start-up then runs code spread over the whole program,
and each 64 KB of it that it reaches costs the kernel a page fault (several microseconds on a
virtual machine). Placed together, the same code takes a tenth of those faults.

The list comes from one start-up to the first paint (the start-up benchmark's program, which
runs apps/valdore's steps), run under callgrind with names left mangled. A function missing
from the list, or named in it but gone from the code, only costs a fault; run this again after
a change to what the start-up runs. Usage, after scripts/build.sh bench:

    scripts/startup_order.py [build-bench]
"""
import os
import re
import subprocess
import sys
import tempfile

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fonctions_executees(sortie_callgrind, programme):
    """The mangled names of the functions of `programme` that the run reached."""
    objets, noms, objet_de = {}, {}, {}
    objet = objet_appele = None
    motif_objet = re.compile(r"^(c?ob)=\((\d+)\)(?: (.*))?$")
    motif_fonction = re.compile(r"^(c?fn)=\((\d+)\)(?: (.*))?$")
    with open(sortie_callgrind, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            ligne = ligne.rstrip("\n")
            m = motif_objet.match(ligne)
            if m:
                if m.group(3):
                    objets[m.group(2)] = m.group(3)
                if m.group(1) == "ob":
                    objet = objets.get(m.group(2))
                else:
                    objet_appele = objets.get(m.group(2))
                continue
            m = motif_fonction.match(ligne)
            if m:
                if m.group(3):
                    noms[m.group(2)] = m.group(3)
                if m.group(1) == "fn":
                    objet_de[m.group(2)] = objet
                else:
                    objet_de.setdefault(m.group(2), objet_appele)
    reel = os.path.realpath(programme)
    r = set()
    for i, o in objet_de.items():
        if not o or os.path.realpath(o) != reel or i not in noms:
            continue
        # callgrind marks the levels of a recursion with 'N; addresses are code without a name.
        nom = re.sub(r"'\d+$", "", noms[i])
        if nom.startswith("_Z"):
            r.add(nom)
    return r


def avec_variantes(noms):
    """Constructors and destructors: a body is emitted under one of its variants' names (C1 or
    C2, D1 or D2), the other an alias; callgrind may show either."""
    r = set(noms)
    for nom in noms:
        for a, b in (("C1E", "C2E"), ("C2E", "C1E"), ("D1E", "D2E"), ("D2E", "D1E")):
            for m in re.finditer(a, nom):
                r.add(nom[: m.start()] + b + nom[m.end():])
    return r


def main():
    construction = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RACINE, "build-bench")
    programme = os.path.join(construction, "bench", "startup_manager_first_paint")
    if not os.access(programme, os.X_OK):
        sys.exit(f"{programme} is missing: run scripts/build.sh bench first")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as d:
        dossier = os.path.join(d, "utilisateur")
        # The first start makes the user folders; the one measured is an ordinary start.
        subprocess.run([programme, dossier], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        sortie = os.path.join(d, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        f"--callgrind-out-file={sortie}", programme, dossier],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        noms = avec_variantes(fonctions_executees(sortie, programme))
    cible = os.path.join(RACINE, "cmake", "startup_order.txt")
    with open(cible, "w", encoding="utf-8") as f:
        f.write("# The functions that the manager's start-up runs, placed side by side by the\n")
        f.write("# linker (CMakeLists.txt). Written by scripts/startup_order.py.\n")
        for nom in sorted(noms):
            f.write(nom + "\n")
    print(f"{len(noms)} functions written to {cible}")


if __name__ == "__main__":
    main()
