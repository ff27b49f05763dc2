#!/usr/bin/env python3
"""Fails when a source file of src/ includes a header of a library above its own.

Libraries from the bottom up (a library may include its own layer and those
below it): model; the workbook layer, refdb and controls; pdf and calc;
the window libraries; shell; app. An include is resolved to its library by
its layer prefix ("calc/ZORCalc.h") or, in the flat form ("ZORCalc.h"), by the
file name: the including file's own folder first, then the library that holds
a header of that name (the lowest one when several do).
"""
import os
import re
import sys

COUCHES = {
    "model": 0,
    "classeur": 1, "refdb": 1, "controls": 1,
    "pdf": 2, "calc": 2,
    "results": 3, "plan": 3, "workbook": 3, "editing": 3, "exports": 3, "editors": 3,
    "shell": 4,
    "app": 5,
}
INCLUSION = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(racine):
    racine = os.path.abspath(racine)
    fichiers = []
    par_nom = {}
    for dossier, _, noms in os.walk(racine):
        relatif = os.path.relpath(dossier, racine)
        lib = relatif.split(os.sep)[0]
        if lib not in COUCHES:
            continue
        for nom in noms:
            if nom.endswith((".h", ".cpp")):
                fichiers.append((os.path.join(dossier, nom), lib))
            if nom.endswith(".h"):
                par_nom.setdefault(nom, set()).add(lib)

    fautes = []
    for chemin, lib in fichiers:
        with open(chemin, encoding="utf-8", errors="replace") as f:
            texte = f.read()
        for m in INCLUSION.finditer(texte):
            inclus = m.group(1)
            premier = inclus.split("/")[0]
            if "/" in inclus and premier in COUCHES:
                cible = premier
            elif os.path.exists(os.path.join(os.path.dirname(chemin), inclus)):
                cible = lib
            elif os.path.basename(inclus) in par_nom:
                cible = min(par_nom[os.path.basename(inclus)], key=COUCHES.get)
            else:
                continue  # not a header of the program (generated, third party)
            if COUCHES[cible] > COUCHES[lib]:
                ligne = texte.count("\n", 0, m.start()) + 1
                fautes.append(f"{os.path.relpath(chemin, racine)}:{ligne}: {lib} includes \"{inclus}\" of {cible}, "
                              f"a layer above it")
    for faute in fautes:
        print(faute)
    if fautes:
        print(f"{len(fautes)} include(s) pointing up a layer")
        return 1
    print("every include points to its own layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")))
