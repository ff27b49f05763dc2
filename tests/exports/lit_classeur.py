#!/usr/bin/python3
"""Reads a workbook with openpyxl, an outside reader, and prints what the
tests check as JSON: per sheet its name, its pictures and its cells (value,
type, text mark, number format when not General, bold, left border) and
its merged ranges. Every cell is reported as the file stores it, also inside
a merged range (where openpyxl would otherwise drop the cell and show the
borders of the range's top-left cell instead).
Any warning while loading is an error (exit status 1).

Usage: lit_classeur.py <workbook.xlsx>
"""
import json
import sys
import warnings


def page(ws):
    """Orientation, fitting to pages, print area and print titles."""
    pr = ws.sheet_properties.pageSetUpPr
    return {"orientation": ws.page_setup.orientation or "",
            "ajuste": bool(pr is not None and pr.fitToPage),
            "large": ws.page_setup.fitToWidth, "haut": ws.page_setup.fitToHeight,
            "zone": texte(ws.print_area), "titres": texte(ws.print_title_rows)}


def texte(zone):
    """A print range as openpyxl gives it (text or list of texts), as one text."""
    if isinstance(zone, (list, tuple)):
        return ",".join(zone)
    return zone or ""


def main(chemin):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        import openpyxl
        from openpyxl.worksheet.worksheet import Worksheet
        Worksheet._clean_merge_range = lambda self, plage: None
        wb = openpyxl.load_workbook(chemin)
    feuilles = []
    for ws in wb.worksheets:
        cellules = {}
        for ligne in ws.iter_rows():
            for c in ligne:
                d = {}
                if c.value is not None:
                    v = c.value
                    if hasattr(v, "isoformat"):
                        v = v.isoformat()
                    d["v"] = v
                    d["t"] = c.data_type
                if c.quotePrefix:
                    d["p"] = True
                if c.number_format != "General":
                    d["f"] = c.number_format
                if c.font is not None and c.font.b:
                    d["b"] = True
                if c.font is not None and c.font.sz:
                    d["s"] = float(c.font.sz)
                if c.alignment is not None and c.alignment.shrink_to_fit:
                    d["r"] = True
                if c.border is not None and c.border.left is not None and c.border.left.style:
                    d["l"] = c.border.left.style
                if c.alignment is not None and c.alignment.horizontal:
                    d["h"] = c.alignment.horizontal
                if c.fill is not None and c.fill.fill_type == "solid":
                    d["fond"] = c.fill.fgColor.rgb
                for cote in ("top", "bottom", "right"):
                    bord = getattr(c.border, cote, None) if c.border is not None else None
                    if bord is not None and bord.style:
                        d[cote[0] + "b"] = bord.style
                if d:
                    cellules[c.coordinate] = d
        feuilles.append({"nom": ws.title, "images": len(ws._images), "cellules": cellules,
                         "fusions": [str(r) for r in ws.merged_cells.ranges],
                         "zoom": ws.page_setup.scale, "marges": [ws.page_margins.left, ws.page_margins.right,
                                                                ws.page_margins.top, ws.page_margins.bottom,
                                                                ws.page_margins.header, ws.page_margins.footer],
                         "page": page(ws),
                         "tailles": [[im.anchor.ext.width / 12700, im.anchor.ext.height / 12700]
                                     for im in ws._images
                                     if getattr(im.anchor, "ext", None) is not None]})
    json.dump({"feuilles": feuilles}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as e:  # noqa: BLE001 - any failure of the outside reader
        print("%s: %s" % (type(e).__name__, e), file=sys.stderr)
        sys.exit(1)
