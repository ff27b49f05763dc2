#!/usr/bin/python3
"""Reads a workbook written by the workbook layer with openpyxl, an outside
reader, and checks it against the expectations the test wrote in a JSON file.
Any warning while loading counts as a failure.

Usage: verifie_classeur.py <workbook.xlsx> <expectations.json>
Prints every difference; exit status 1 when there is one.
"""
import json
import sys
import warnings
import zipfile


def main(chemin, attentes_json):
    attentes = json.load(open(attentes_json, encoding="utf-8"))
    erreurs = []

    def verifier(quoi, obtenu, attendu):
        if isinstance(attendu, float) and isinstance(obtenu, (int, float)) and not isinstance(obtenu, bool):
            if abs(obtenu - attendu) > 1e-9 * max(1.0, abs(attendu)):
                erreurs.append("%s : %r au lieu de %r" % (quoi, obtenu, attendu))
        elif obtenu != attendu:
            erreurs.append("%s : %r au lieu de %r" % (quoi, obtenu, attendu))

    with warnings.catch_warnings():
        warnings.simplefilter("error")
        import openpyxl
        wb = openpyxl.load_workbook(chemin)

    if "feuilles" in attentes:
        verifier("feuilles", wb.sheetnames, attentes["feuilles"])
    for c in attentes.get("cellules", []):
        ws = wb[c["feuille"]]
        cell = ws[c["ref"]]
        lieu = "%s!%s" % (c["feuille"], c["ref"])
        if "valeur" in c:
            v = cell.value
            if hasattr(v, "isoformat"):
                v = v.isoformat()
            verifier(lieu + " valeur", v, c["valeur"])
        if "type" in c:
            verifier(lieu + " type", cell.data_type, c["type"])
        if "format" in c:
            verifier(lieu + " format", cell.number_format, c["format"])
        if "gras" in c:
            verifier(lieu + " gras", bool(cell.font.b), c["gras"])
        if "fond" in c:
            fond = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
            verifier(lieu + " fond", fond, c["fond"])
        if "prefixe" in c:
            verifier(lieu + " prefixe", bool(cell.quotePrefix), c["prefixe"])
        for cote, style in c.get("bordures", {}).items():
            verifier(lieu + " bordure " + cote, getattr(cell.border, cote).style, style)
        if "vertical" in c:
            verifier(lieu + " alignement vertical", cell.alignment.vertical, c["vertical"])
        if "retour" in c:
            verifier(lieu + " retour à la ligne", bool(cell.alignment.wrap_text), c["retour"])
    for f in wb.worksheets:
        for ligne in f.iter_rows():
            for cell in ligne:
                if cell.data_type == "f" and not attentes.get("formules_permises", False):
                    erreurs.append("%s!%s contient une formule : %r" % (f.title, cell.coordinate, cell.value))
    for l in attentes.get("lignes", []):
        verifier("%s ligne %d hauteur" % (l["feuille"], l["ligne"]), wb[l["feuille"]].row_dimensions[l["ligne"]].height, l["hauteur"])
    def largeur(feuille, lettre):
        # A column definition may cover several columns (min to max).
        from openpyxl.utils import column_index_from_string
        i = column_index_from_string(lettre)
        for d in feuille.column_dimensions.values():
            if d.min is not None and d.max is not None and d.min <= i <= d.max:
                return d.width
        return feuille.column_dimensions[lettre].width

    for l in attentes.get("colonnes", []):
        verifier("%s colonne %s largeur" % (l["feuille"], l["colonne"]),
                 largeur(wb[l["feuille"]], l["colonne"]), l["largeur"])
    for l in attentes.get("fusions", []):
        verifier("%s fusions" % l["feuille"], sorted(str(r) for r in wb[l["feuille"]].merged_cells.ranges), sorted(l["plages"]))
    for l in attentes.get("validations", []):
        obtenues = sorted(str(v.sqref) for v in wb[l["feuille"]].data_validations.dataValidation)
        verifier("%s validations" % l["feuille"], obtenues, sorted(l["plages"]))
    for p in attentes.get("mise_en_page", []):
        ws = wb[p["feuille"]]
        if "zoom" in p:
            verifier(p["feuille"] + " zoom", ws.page_setup.scale, p["zoom"])
        if "ajuste" in p:
            verifier(p["feuille"] + " ajusté à la page", bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage), p["ajuste"])
        if "orientation" in p:
            verifier(p["feuille"] + " orientation", ws.page_setup.orientation, p["orientation"])
        if "papier" in p:
            verifier(p["feuille"] + " papier", int(ws.page_setup.paperSize), p["papier"])
        if "sauts" in p:
            verifier(p["feuille"] + " sauts de page", [b.id for b in ws.row_breaks.brk], p["sauts"])
        if "tailles" in p:
            for adresse, taille in p["tailles"].items():
                verifier(p["feuille"] + " taille " + adresse, ws[adresse].font.sz, taille)
        for cote, pouces in p.get("marges", {}).items():
            verifier(p["feuille"] + " marge " + cote, getattr(ws.page_margins, cote), pouces)
    for nom, n in attentes.get("nombre_images", {}).items():
        verifier(nom + " images", len(wb[nom]._images), n)
    for i in attentes.get("images", []):
        images = wb[i["feuille"]]._images
        trouvees = [im for im in images if im.anchor._from.col == i["col"] and im.anchor._from.row == i["ligne"]]
        if len(trouvees) != 1:
            erreurs.append("%s : %d image(s) ancrée(s) en colonne %d, ligne %d" % (i["feuille"], len(trouvees), i["col"], i["ligne"]))
            continue
        im = trouvees[0]
        verifier("image %s ancre" % i["feuille"], type(im.anchor).__name__, "OneCellAnchor")
        verifier("image %s décalage" % i["feuille"], (im.anchor._from.colOff, im.anchor._from.rowOff), (0, 0))
        verifier("image %s taille" % i["feuille"], (im.anchor.ext.width, im.anchor.ext.height), (i["largeur"], i["hauteur"]))
        verifier("image %s format" % i["feuille"], im.format.lower(), i["format"])
    if "calcul_au_chargement" in attentes:
        # Read as written: openpyxl takes a missing attribute for true.
        import xml.etree.ElementTree as ET
        with zipfile.ZipFile(chemin) as z:
            calc = ET.fromstring(z.read("xl/workbook.xml")).find(
                "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}calcPr")
        ecrit = calc is not None and calc.get("fullCalcOnLoad") in ("1", "true")
        verifier("calcul au chargement", ecrit, attentes["calcul_au_chargement"])
    if "noms" in attentes:
        # The defined names as written, local ones prefixed by their sheet's name.
        import xml.etree.ElementTree as ET
        ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
        with zipfile.ZipFile(chemin) as z:
            racine = ET.fromstring(z.read("xl/workbook.xml"))
        obtenus = {}
        for d in racine.findall("m:definedNames/m:definedName", ns):
            local = d.get("localSheetId")
            cle = d.get("name") if local is None else wb.sheetnames[int(local)] + "/" + d.get("name")
            obtenus[cle] = d.text
        for nom, texte in attentes["noms"].items():
            verifier("nom " + nom, obtenus.get(nom), texte)

    with zipfile.ZipFile(chemin) as z:
        noms = set(z.namelist())
        if attentes.get("parties_bien_formees", False):
            # Every XML part well-formed in the encoding it declares, for a strict parser.
            import xml.etree.ElementTree as ET
            for partie in sorted(noms):
                if partie.endswith(".xml") or partie.endswith(".rels"):
                    try:
                        ET.fromstring(z.read(partie))
                    except ET.ParseError as e:
                        erreurs.append("la partie %s n'est pas un XML bien formé : %s" % (partie, e))
        for partie in attentes.get("parties_absentes", []):
            if partie in noms:
                erreurs.append("la partie %s est encore là" % partie)
        for partie in attentes.get("parties_presentes", []):
            if partie not in noms:
                erreurs.append("la partie %s manque" % partie)
        if "medias" in attentes:
            verifier("médias", sorted(n for n in noms if n.startswith("xl/media/")), sorted(attentes["medias"]))
        if "identiques" in attentes:
            modele = attentes["identiques"]["modele"]
            sauf = set(attentes["identiques"].get("sauf", []))
            with zipfile.ZipFile(modele) as m:
                for partie in m.namelist():
                    if partie in sauf:
                        continue
                    if partie not in noms:
                        erreurs.append("la partie %s du modèle manque" % partie)
                    elif z.read(partie) != m.read(partie):
                        erreurs.append("la partie %s diffère du modèle" % partie)

    for e in erreurs:
        print(e)
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
