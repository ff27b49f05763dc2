#!/usr/bin/python3
"""A LibreOffice user working on an annex beside the program, for the
real-window sessions: LibreOffice runs without a window (driven through its
UNO interface, the same engine its window uses).

Usage: libreoffice_utilisateur.py PROFIL CLASSEUR
  opens the workbook as the user does (LibreOffice keeps its lock beside it
  while it is open), says "ouvert" or "ouvert en lecture seule" (a lock of
  another program was there), then reads its orders on its standard input,
  one a line, and says "fait" or what went wrong after each:
    modifie POLE TEXTE   TEXTE typed as the comment (column AO) of POLE's row
                         in the newest "Export" sheet, the workbook saved over
                         itself as .xlsx ("Keep current format")
    ferme                the workbook closed without saving, LibreOffice ended
PROFIL is LibreOffice's user profile folder.
"""
import os
import sys
import time

import uno
import unohelper
from com.sun.star.task import XInteractionHandler

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "common"))
import tableur  # noqa: E402


class Utilisateur(unohelper.Base, XInteractionHandler):
    """Answers LibreOffice's questions as its window's user: each one said,
    the first choice it offers taken."""

    def handle(self, demande):
        print("question : %s" % getattr(demande.getRequest(), "typeName", demande.getRequest()))
        suites = demande.getContinuations()
        if suites:
            suites[0].select()


def ouvre(bureau, classeur):
    doc = bureau.loadComponentFromURL(uno.systemPathToFileUrl(classeur), "_blank", 0,
                                      (tableur.propriete("Hidden", True),
                                       tableur.propriete("InteractionHandler", Utilisateur())))
    if doc is None:
        sys.exit("libreoffice: ne lit pas %s" % classeur)
    return doc


def modifie(doc, pole, texte):
    feuilles = [n for n in doc.Sheets.ElementNames if n.startswith("Export ")]
    f = doc.Sheets.getByName(feuilles[-1])
    for r in range(8, 400):
        if f.getCellByPosition(0, r).String == pole:
            f.getCellByPosition(tableur.colonne_index("AO"), r).String = texte
            break
    else:
        return "pas d'appui %s" % pole
    try:
        doc.store()
    except Exception as e:
        return "enregistrement refusé : %s" % getattr(e, "Message", e)
    return "fait"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    profil, classeur = sys.argv[1], os.path.abspath(sys.argv[2])
    proc, bureau = tableur.connecte(profil, "session%d" % os.getpid())
    try:
        doc = ouvre(bureau, classeur)
        print("ouvert en lecture seule" if doc.isReadonly() else "ouvert", flush=True)
        for ligne in sys.stdin:
            ordre = ligne.rstrip("\n").split(" ", 2)
            if ordre[0] == "modifie" and len(ordre) == 3:
                print(modifie(doc, ordre[1], ordre[2]), flush=True)
            elif ordre[0] == "ferme":
                break
        doc.close(True)
        print("fermé", flush=True)
    finally:
        try:
            bureau.terminate()
        except Exception:
            pass
        proc.wait(timeout=60)


if __name__ == "__main__":
    main()
