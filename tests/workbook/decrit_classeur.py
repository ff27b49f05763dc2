#!/usr/bin/python3
"""Describes a workbook as JSON on standard output, as openpyxl (an outside
reader) sees it: sheet order, every cell that holds a value or a fill, with
its value, type, number format, bold, fill and borders; row heights; pictures
with their anchor, size and format; the page setup (orientation, fitting to
pages, print titles). A warning while loading is a failure
(exit status 1).

Usage: decrit_classeur.py <workbook.xlsx>
"""
import json
import sys
import warnings


def couleur(c):
    if c is None:
        return None
    if c.type == "rgb":
        return {"rgb": c.rgb}
    if c.type == "indexed":
        return {"indexe": c.indexed}
    if c.type == "theme":
        return {"theme": c.theme}
    return None


def main(chemin):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        import openpyxl
        wb = openpyxl.load_workbook(chemin)
    sortie = {"feuilles": wb.sheetnames, "contenu": {}}
    for ws in wb.worksheets:
        cellules = {}
        for ligne in ws.iter_rows():
            for cell in ligne:
                fond = None
                if cell.fill is not None and cell.fill.fill_type == "solid":
                    fond = couleur(cell.fill.fgColor)
                if cell.value is None and fond is None and not cell.border.left.style and not cell.border.top.style:
                    continue
                v = cell.value
                if hasattr(v, "isoformat"):
                    v = v.isoformat()
                cellules[cell.coordinate] = {
                    "valeur": v,
                    "type": cell.data_type,
                    "format": cell.number_format,
                    "gras": bool(cell.font.b),
                    "italique": bool(cell.font.i),
                    "fond": fond,
                    "bordures": {c: getattr(cell.border, c).style for c in ("left", "right", "top", "bottom")},
                    "vertical": cell.alignment.vertical,
                    "retour": bool(cell.alignment.wrap_text),
                }
        hauteurs = {str(i): d.height for i, d in ws.row_dimensions.items() if d.height is not None}
        images = []
        for im in ws._images:
            a = im.anchor
            images.append({
                "ancre": type(a).__name__,
                "col": a._from.col, "ligne": a._from.row,
                "decalage": [a._from.colOff, a._from.rowOff],
                "taille": [a.ext.width, a.ext.height] if hasattr(a, "ext") and a.ext is not None else None,
                "format": im.format.lower(),
            })
        largeurs = {}
        for lettre, d in ws.column_dimensions.items():
            if d.width is not None and d.customWidth:
                largeurs[lettre] = d.width
        pr = ws.sheet_properties.pageSetUpPr
        page = {"orientation": ws.page_setup.orientation or "", "ajuste": bool(pr is not None and pr.fitToPage),
                "large": ws.page_setup.fitToWidth, "haut": ws.page_setup.fitToHeight,
                "titres": ws.print_title_rows or "", "colonnes_titres": ws.print_title_cols or ""}
        sortie["contenu"][ws.title] = {"cellules": cellules, "hauteurs": hauteurs, "images": images,
                                       "largeurs": largeurs, "page": page}
    json.dump(sortie, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
