#!/usr/bin/python3
"""Edits a workbook as a user does in a spreadsheet program: LibreOffice, run
headless and driven through its UNO interface, makes each edit with the same
engine its window uses, then saves the workbook as .xlsx.

Usage: tableur.py SOURCE DESTINATION EDITS.json
       tableur.py SOURCE CAS.json

EDITS.json is a list of edits; CAS.json an object that maps each workbook to
write to its list of edits, each made on the source as read (one LibreOffice
for them all). An edit is an object:
  {"saisit": "W10", "feuille": "Export 1", "valeur": 0.8}
      a value typed into a cell (a number, or a text): the cell keeps its
      formats, as when a user types over it
  {"insere_lignes": 11, "feuille": ..., "nombre": 1}
      rows inserted above row 11 (that is, under row 10): they take the
      formats of the row above, as the "Insert rows below" command gives them
  {"supprime_lignes": 11, "feuille": ..., "nombre": 1}
  {"insere_colonnes": "W", "feuille": ..., "nombre": 1}
      columns inserted before column W
  {"supprime_colonnes": "X", "feuille": ..., "nombre": 1}
  {"deplace_colonne": "X", "avant": "W", "feuille": ...}
      column X cut and pasted before column W ("Insert cut cells"): its
      cells, formats and the references to them go with it; two adjacent
      columns are swapped so
  {"insere_cellules": "A10:AO10", "feuille": ...}
      cells inserted there, those below moved down ("Insert cells", "Shift
      cells down"): the columns right of them stay
  {"efface": "A12:R12", "feuille": ...}
      the contents of a range deleted (the Delete key): values, texts,
      formulas; the formats stay
  {"format": "D9", "feuille": ..., "code": "DD/MM/YYYY"}
      a number format given to a range, as the cell format dialog does
  {"ajoute_feuille": "Export final"}
      a sheet added after the last one
  {"trie": "11:13", "feuille": ..., "colonne": "Y", "decroissant": false}
      whole rows 11 to 13 sorted by the text of one column, as the user who
      selects the rows and sorts them by that column; with "colonnes":
      "A:AO", only those columns of the rows are sorted (the user selected
      them alone)
  {"copie": "A12:AV13", "vers": "A15", "feuille": ...}
      a range copied and pasted at a cell: values, formulas and formats
  {"efface_formats": "W9:W40", "feuille": ...}
      "Clear direct formatting" on a range
  {"masque_feuille": "Export 1", "tres": true}
      a sheet hidden (very hidden when "tres")
"feuille" is a sheet name; without it, the first sheet.
Needs LibreOffice and python3-uno (run with /usr/bin/python3).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.sheet.CellFlags import DATETIME, FORMULA, HARDATTR, STRING, VALUE
from com.sun.star.sheet.CellInsertMode import DOWN as CellInsertModeDown
from com.sun.star.table import TableSortField


def propriete(nom, valeur):
    p = PropertyValue()
    p.Name = nom
    p.Value = valeur
    return p


def colonne_index(lettres):
    n = 0
    for c in lettres.upper():
        n = n * 26 + (ord(c) - ord("A") + 1)
    return n - 1


def connecte(profil, tube):
    # LibreOffice takes file names through the system's locale: one whose data
    # the machine lacks would keep it from opening an accented name.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    proc = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profil), "--headless", "--invisible",
         "--nologo", "--norestore", "--nodefault", "--accept=pipe,name=%s;urp;" % tube],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    local = uno.getComponentContext()
    resolveur = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    fin = time.time() + 120
    while True:
        try:
            ctx = resolveur.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tube)
            break
        except NoConnectException:
            if proc.poll() is not None or time.time() > fin:
                proc.kill()
                sys.exit("tableur: LibreOffice ne démarre pas")
            time.sleep(0.3)
    bureau = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    return proc, bureau


def feuille(doc, edit):
    nom = edit.get("feuille")
    feuilles = doc.Sheets
    return feuilles.getByName(nom) if nom else feuilles.getByIndex(0)


def applique(doc, edit):
    if "saisit" in edit:
        cellule = feuille(doc, edit).getCellRangeByName(edit["saisit"])
        v = edit["valeur"]
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            cellule.setValue(v)
        else:
            cellule.setString(str(v))
    elif "insere_lignes" in edit:
        feuille(doc, edit).Rows.insertByIndex(int(edit["insere_lignes"]) - 1, int(edit.get("nombre", 1)))
    elif "supprime_lignes" in edit:
        feuille(doc, edit).Rows.removeByIndex(int(edit["supprime_lignes"]) - 1, int(edit.get("nombre", 1)))
    elif "insere_colonnes" in edit:
        feuille(doc, edit).Columns.insertByIndex(colonne_index(edit["insere_colonnes"]), int(edit.get("nombre", 1)))
    elif "supprime_colonnes" in edit:
        feuille(doc, edit).Columns.removeByIndex(colonne_index(edit["supprime_colonnes"]), int(edit.get("nombre", 1)))
    elif "deplace_colonne" in edit:
        f = feuille(doc, edit)
        source = colonne_index(edit["deplace_colonne"])
        avant = colonne_index(edit["avant"])
        # An empty column made at the place, the cut column's cells moved
        # into it (references follow them), the column they left removed.
        f.Columns.insertByIndex(avant, 1)
        if source >= avant:
            source += 1
        lignes = f.Rows.Count
        plage = f.getCellRangeByPosition(source, 0, source, lignes - 1).RangeAddress
        vers = f.getCellByPosition(avant, 0).CellAddress
        f.moveRange(vers, plage)
        f.Columns.removeByIndex(source, 1)
    elif "insere_cellules" in edit:
        f = feuille(doc, edit)
        f.insertCells(f.getCellRangeByName(edit["insere_cellules"]).RangeAddress, CellInsertModeDown)
    elif "efface" in edit:
        feuille(doc, edit).getCellRangeByName(edit["efface"]).clearContents(VALUE | DATETIME | STRING | FORMULA)
    elif "format" in edit:
        plage = feuille(doc, edit).getCellRangeByName(edit["format"])
        formats = doc.NumberFormats
        langue = uno.createUnoStruct("com.sun.star.lang.Locale")
        cle = formats.queryKey(edit["code"], langue, False)
        if cle == -1:
            cle = formats.addNew(edit["code"], langue)
        plage.NumberFormat = cle
    elif "ajoute_feuille" in edit:
        feuilles = doc.Sheets
        feuilles.insertNewByName(edit["ajoute_feuille"], feuilles.Count)
    elif "trie" in edit:
        f = feuille(doc, edit)
        premiere, derniere = (int(x) for x in edit["trie"].split(":"))
        gauche, droite = 0, f.Columns.Count - 1
        if "colonnes" in edit:
            gauche, droite = (colonne_index(x) for x in edit["colonnes"].split(":"))
        plage = f.getCellRangeByPosition(gauche, premiere - 1, droite, derniere - 1)
        champ = TableSortField()
        champ.Field = colonne_index(edit["colonne"]) - gauche
        champ.IsAscending = not edit.get("decroissant", False)
        champ.IsCaseSensitive = False
        descripteur = plage.createSortDescriptor()
        for p in descripteur:
            if p.Name == "SortFields":
                p.Value = uno.Any("[]com.sun.star.table.TableSortField", (champ,))
            elif p.Name == "ContainsHeader":
                p.Value = False
            elif p.Name == "IsSortColumns":
                p.Value = False
        plage.sort(descripteur)
    elif "copie" in edit:
        # Rows or cells copied and pasted: values, formulas and formats.
        f = feuille(doc, edit)
        source = f.getCellRangeByName(edit["copie"]).RangeAddress
        vers = f.getCellRangeByName(edit["vers"]).CellAddress
        f.copyRange(vers, source)
    elif "efface_formats" in edit:
        feuille(doc, edit).getCellRangeByName(edit["efface_formats"]).clearContents(HARDATTR)
    elif "masque_feuille" in edit:
        f = doc.Sheets.getByName(edit["masque_feuille"])
        f.IsVisible = False
        if edit.get("tres"):
            # The property LibreOffice keeps for a sheet that no menu shows.
            try:
                f.setPropertyValue("IsVeryHidden", True)
            except Exception:
                pass
    else:
        sys.exit("tableur: modification inconnue %r" % (edit,))


def main():
    if len(sys.argv) == 4:
        source, destination = (os.path.abspath(p) for p in sys.argv[1:3])
        with open(sys.argv[3], encoding="utf-8") as f:
            cas = {destination: json.load(f)}
    elif len(sys.argv) == 3:
        source = os.path.abspath(sys.argv[1])
        with open(sys.argv[2], encoding="utf-8") as f:
            cas = {os.path.abspath(d): e for d, e in json.load(f).items()}
    else:
        sys.exit(__doc__)
    profil = tempfile.mkdtemp(prefix="tableur-profil-")
    tube = "tableur%d" % os.getpid()
    proc, bureau = connecte(profil, tube)
    try:
        for destination, edits in cas.items():
            # A workbook another program keeps locked (the study open in
            # ZOR NX), which LibreOffice would ask about, is read from a copy
            # of its bytes.
            lu = source
            if os.path.exists(os.path.join(os.path.dirname(source), ".~lock.%s#" % os.path.basename(source))):
                lu = os.path.join(profil, "copie-" + os.path.basename(source))
                shutil.copyfile(source, lu)
            doc = bureau.loadComponentFromURL(uno.systemPathToFileUrl(lu), "_blank", 0,
                                              (propriete("Hidden", True),))
            if doc is None:
                sys.exit("tableur: LibreOffice ne lit pas %s" % source)
            for edit in edits:
                applique(doc, edit)
            doc.storeToURL(uno.systemPathToFileUrl(destination),
                           (propriete("FilterName", "Calc MS Excel 2007 XML"),))
            doc.close(True)
    finally:
        try:
            bureau.terminate()
        except Exception:
            pass
        try:
            proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(profil, ignore_errors=True)


if __name__ == "__main__":
    main()
