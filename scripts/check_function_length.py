#!/usr/bin/env python3
"""The check of long functions.

No function of logic in src/ runs over 150 lines (from the line of its name to its closing
brace): a longer one is cut into named steps. Tables of data written as a function (a
function that only returns a table) may stand on the allow-list, one "path:name" a line
(path from the source root, name as the check prints it; "#" starts a comment).

The scan needs no outside tool: comments, strings, character literals and preprocessor lines
are blanked, then braces are matched. A brace opened at namespace or class level after a
closing parenthesis (and its qualifiers or a constructor's initialisers) opens a function
body; namespace, class, struct, union and enum braces open scopes; any other brace
(initialisers, tables of data) is no function.

Usage: check_function_length.py SOURCE_ROOT [ALLOW_LIST]  (exit 1 and a line a function when any)
       check_function_length.py --list SOURCE_ROOT N      (every function over N lines, longest first)
       check_function_length.py --self-test              (the check finds a planted long function)
"""
import os
import re
import sys
import tempfile

LIMITE = 150


BRUT = re.compile(r'"([^()\\\s]{0,16})\(')
NOMBRE = re.compile(r"(?<![\w'])\d[\w']*$")


def fin_litteral(texte, i):
    """The end of the string or character literal opened at i (its quote), escapes passed
    over; the end of the line when it is not closed."""
    guillemet, n = texte[i], len(texte)
    fin = i + 1
    while fin < n and texte[fin] != guillemet and texte[fin] != "\n":
        fin += 2 if texte[fin] == "\\" else 1
    return min(fin + 1, n)


def blanchir(texte):
    """The text with comments, strings, character literals and preprocessor lines replaced by
    blanks, newlines kept, so that line numbers stand."""
    out = []
    i, n = 0, len(texte)
    debut_ligne = True
    while i < n:
        c = texte[i]
        if debut_ligne and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and texte[i] != "\n":
                if texte[i] == "\\" and i + 1 < n and texte[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "/" and i + 1 < n and texte[i + 1] == "/":
            while i < n and texte[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and i + 1 < n and texte[i + 1] == "*":
            fin = texte.find("*/", i + 2)
            fin = n if fin < 0 else fin + 2
            out.append(re.sub(r"[^\n]", " ", texte[i:fin]))
            i = fin
            continue
        if c == '"':
            # A raw string R"delim( ... )delim" (with an optional u8, u, U or L prefix).
            m = BRUT.match(texte, i)
            if i > 0 and texte[i - 1] == "R" and m:
                fin = texte.find(")" + m.group(1) + '"', i)
                fin = n if fin < 0 else fin + len(m.group(1)) + 2
            else:
                fin = fin_litteral(texte, i)
            out.append(re.sub(r"[^\n]", " ", texte[i:fin]))
            i = fin
            continue
        if c == "'":
            # A digit separator (1'000) stands inside a number; anything else opens a
            # character literal.
            if i + 1 < n and texte[i + 1].isalnum() and NOMBRE.search(texte, max(0, i - 40), i):
                out.append(" ")
                i += 1
                continue
            fin = fin_litteral(texte, i)
            out.append(re.sub(r"[^\n]", " ", texte[i:fin]))
            i = fin
            continue
        out.append(c)
        if c == "\n":
            debut_ligne = True
        elif not c.isspace():
            debut_ligne = False
        i += 1
    return "".join(out)


PORTEE = re.compile(r"\b(namespace|extern)\b[^()]*$")
CLASSE = re.compile(r"\b(class|struct|union|enum)\b[^()]*$")
# What may follow the parameter list before the body: qualifiers, a trailing return type.
QUALIFS = re.compile(r"\)\s*((const|volatile|noexcept|override|final|mutable|&&|&|->[^{;=]*|"
                     r"noexcept\s*\([^()]*\)|requires[^{;]*)\s*)*$")
# A constructor's initialisers under way: "...) : a(1), b".
INITIALISEURS = re.compile(r"\)\s*(noexcept\s*)?:\s*[^;:]")


def nom_de(tete):
    """The (qualified) name before the first parenthesis of the head at depth 0 (template
    arguments aside)."""
    profondeur = 0
    for i, c in enumerate(tete):
        if c == "<":
            profondeur += 1
        elif c == ">" and profondeur > 0:
            profondeur -= 1
        elif c == "(" and profondeur == 0:
            m = re.search(r"((?:[A-Za-z_~]\w*\s*(?:<[^()]*>)?\s*::\s*)*(?:operator\s*\S+?|~?[A-Za-z_]\w*))\s*$",
                          tete[:i])
            if m:
                return re.sub(r"\s+", "", m.group(1))
            return "?"
    return "?"


def fonctions(texte):
    """(name, first line, last line) of every function body at namespace or class level."""
    t = blanchir(texte)
    trouvees = []
    pile = []  # kinds of the open braces: "portee", "classe", "fonction", "autre"
    tete = []  # the text since the last ";", "{" or "}" at namespace or class level
    ligne = 1
    lignes_tete = []  # the line of each character of the head
    fonction_ouverte = None  # (name, line, depth) of the function whose body is open
    i = 0
    accolade = re.compile(r"[{}]")
    dans_corps = 0  # the open braces that are neither namespace nor class
    while i < len(t):
        if dans_corps:
            # Inside a body or an initialiser only the braces count: straight to the next one.
            m = accolade.search(t, i)
            if not m:
                break
            ligne += t.count("\n", i, m.start())
            i = m.start()
            if t[i] == "{":
                pile.append("autre")
                dans_corps += 1
            else:
                pile.pop()
                dans_corps -= 1
                if fonction_ouverte and len(pile) == fonction_ouverte[2]:
                    trouvees.append((fonction_ouverte[0], fonction_ouverte[1], ligne))
                    fonction_ouverte = None
                    tete, lignes_tete = [], []
            i += 1
            continue
        c = t[i]
        if c == "\n":
            ligne += 1
        if c == "{":
            h = "".join(tete)
            if PORTEE.search(h):
                pile.append("portee")
                tete, lignes_tete = [], []
            elif CLASSE.search(h) and not re.search(r"=\s*[^=]*$", h.split("{")[-1]):
                pile.append("classe")
                tete, lignes_tete = [], []
            elif INITIALISEURS.search(h) and re.search(r"[\w>]\s*$", h) and not QUALIFS.search(h):
                # A brace initialiser of a member in a constructor's list: skipped whole.
                profondeur = 1
                j = i + 1
                while j < len(t) and profondeur:
                    if t[j] == "{":
                        profondeur += 1
                    elif t[j] == "}":
                        profondeur -= 1
                    elif t[j] == "\n":
                        ligne += 1
                    j += 1
                tete.append("{}")
                lignes_tete.extend([ligne, ligne])
                i = j
                continue
            elif "(" in h and (QUALIFS.search(h) or (INITIALISEURS.search(h) and re.search(r"[)}]\s*$", h))):
                nom = nom_de(h)
                m = re.search(re.escape(nom.split("::")[-1]) + r"\s*\(", h) if nom != "?" else None
                premiere = lignes_tete[m.start()] if m and lignes_tete else ligne
                fonction_ouverte = (nom, premiere, len(pile))
                pile.append("fonction")
                dans_corps += 1
            else:
                pile.append("autre")
                dans_corps += 1
            i += 1
            continue
        if c == "}":
            if pile:
                pile.pop()
            tete, lignes_tete = [], []
            i += 1
            continue
        if c == ";":
            tete, lignes_tete = [], []
            i += 1
            continue
        if c == ":" and re.search(r"\b(public|private|protected)\s*$", "".join(tete)):
            tete, lignes_tete = [], []
            i += 1
            continue
        tete.append(c)
        lignes_tete.append(ligne)
        i += 1
    return trouvees


def longues(root, limite):
    """(path, name, first, last, length) of every function of src/ longer than limite."""
    r = []
    for dirpath, dirs, files in os.walk(os.path.join(root, "src")):
        dirs.sort()
        for fn in sorted(files):
            if not fn.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, fn)
            with open(path, encoding="latin-1") as f:
                texte = f.read()
            rel = os.path.relpath(path, root)
            for nom, debut, fin in fonctions(texte):
                if fin - debut > limite:
                    r.append((rel, nom, debut, fin, fin - debut))
    return r


def lire_permis(chemin):
    permis = set()
    if chemin and os.path.exists(chemin):
        with open(chemin, encoding="utf-8") as f:
            for l in f:
                l = l.split("#", 1)[0].strip()
                if l:
                    permis.add(l)
    return permis


def check(root, permis_chemin=None):
    permis = lire_permis(permis_chemin)
    return [f"{p}:{d}: {nom} runs {n} lines (over {LIMITE}): cut it into named steps"
            for p, nom, d, fin, n in longues(root, LIMITE) if f"{p}:{nom}" not in permis]


LONGUE = "void longue() {\n" + "".join(f"  appel({i});\n" for i in range(160)) + "}\n"


def self_test():
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "src", "base"))
        p = os.path.join(d, "src", "base", "a.cpp")
        propre = (
            "#include <string>\n"
            "namespace valdore {\n"
            "namespace {\n"
            "// A table of data: braces of an initialiser, no function.\n"
            "const int TABLE[] = {\n" + "".join(f"  {i},\n" for i in range(200)) + "};\n"
            "}  // namespace\n"
            "struct A {\n"
            "  int b_;\n"
            "  A() : b_{1} { texte(\"}}}{ \"); }\n"
            "  int f() const { return '}'; }\n"
            "};\n"
            "/* void commentee() {\n" + "x\n" * 200 + "} */\n"
            "const char* brut = R\"(\n" + "{\n" * 200 + ")\";\n"
            "}  // namespace valdore\n")
        with open(p, "w") as f:
            f.write(propre)
        if check(d):
            print("self-test: a clean tree was refused:", check(d))
            return 1
        # A long function, a long member defined in its class and a long constructor with
        # a braced initialiser: all three found, with their names and first lines.
        with open(p, "a") as f:
            f.write("namespace valdore {\n" + LONGUE +
                    "class B {\n public:\n  int membre(int x) const {\n" + "    x += 1;\n" * 160 + "    return x;\n  }\n};\n"
                    "C::C(int a) : Base(a), d_{a, 2} {\n" + "  d_.x += a;\n" * 160 + "}\n"
                    "}  // namespace valdore\n")
        trouves = longues(d, LIMITE)
        noms = sorted(nom for _, nom, _, _, _ in trouves)
        if noms != ["B::membre", "C::C", "longue"] and noms != ["C::C", "longue", "membre"]:
            print("self-test: the planted long functions were not all found:", trouves)
            return 1
        if len(check(d)) != 3:
            print("self-test: the check passed a tree with long functions")
            return 1
        premiere = [debut for _, nom, debut, _, _ in trouves if nom == "longue"][0]
        attendue = open(p).read().split("\n").index("void longue() {") + 1
        if premiere != attendue:
            print("self-test: the long function's first line is wrong:", premiere, attendue)
            return 1
        permis = os.path.join(d, "permis.txt")
        with open(permis, "w") as f:
            f.write("# tables of data\n" + "\n".join(f"src/base/a.cpp:{n}" for n in noms) + "\n")
        if check(d, permis):
            print("self-test: the allow-list was not followed")
            return 1
    print("self-test: the check finds planted long functions, passes a clean tree and follows the allow-list")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) == 4 and argv[1] == "--list":
        for p, nom, d, fin, n in sorted(longues(argv[2], int(argv[3])), key=lambda x: -x[4]):
            print(n, p, nom, d, fin)
        return 0
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    trouves = check(argv[1], argv[2] if len(argv) == 3 else None)
    for t in trouves:
        print(t)
    return 1 if trouves else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
