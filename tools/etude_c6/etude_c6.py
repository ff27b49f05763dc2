#!/usr/bin/python3
"""Study workbooks in the annex C6 layout, written with the standard library
only (zipfile and hand-written XML): a writer independent of the program's own
workbook layer, for the tests, the benchmarks and the drivers.

Usage:
  etude_c6.py liste                          names of the edge-case workbooks
  etude_c6.py cas NOM FICHIER.xlsx           one edge-case workbook
  etude_c6.py cas --tous DOSSIER             every edge case, as DOSSIER/NOM.xlsx
  etude_c6.py etude-difficile FICHIER.xlsx   the awkward study (long names and texts, 26
        directions, an artery running north to south) on the shipped catalogue
  etude_c6.py etude FICHIER.xlsx [--appuis N] [--directions D] [--calage] [--catalogue-banc]
        a generated study of N poles (500) with D directions each (8): wood poles
        of 7, 8 or 10 m and five cables drawn as tools/bench_calc draws them;
        adjacent poles are poles of the study, spans join neighbours along the
        artery; --calage adds a calibration sheet.
        By default the study is written on the catalogue shipped with the program
        (data/sql), every pole with its latitude and longitude, so that the
        program imports it and exports it as shipped. --catalogue-banc writes it
        on the catalogue of tools/bench_calc instead, without coordinates, as the
        benchmarks use it.

The benchmark catalogue's database: build/bin/bench_calc --ecris DIR writes DIR/ZOR nx.db.
The edge cases use that catalogue: pole types "<class><height>-<k>" (NX8-0,
NXX10-1, R18-0 metal, ...), cables "CU 7/10", "CU 14/10", "COAX 11", "FO 12",
"FO 72", hypotheses A1, B1, DP1, G1.

As a module: ecrit_classeur(chemin, feuilles) writes any workbook from a list
of sheets (see Feuille); CAS maps each edge-case name to its builder.
"""
import os
import struct
import sys
import zipfile
from xml.sax.saxutils import escape

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
CT = "application/vnd.openxmlformats-officedocument.spreadsheetml."

# Cell styles: 0 plain, 1 bold, 2 short date, 3 text format.
STYLES = DECL + """<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="4">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>"""


class Gras(str):
    """A text in a bold cell."""


class Date(float):
    """A date cell: its day count since 30/12/1899, shown as a short date."""


class Erreur(str):
    """An error value ("#N/A")."""


class Riche(list):
    """A text of runs [(text, bold), ...]."""


class Formule(str):
    """A formula without its calculated value, as programs that do not
    calculate write it."""


class Feuille:
    """A sheet: name, cells {(row, column): value} (columns from 1; a value is
    a str, an int or float, or Gras, Date, Erreur, Riche); graphique makes a
    chart sheet without cells."""

    def __init__(self, nom, cellules=None, graphique=False):
        self.nom = nom
        self.cellules = dict(cellules or {})
        self.graphique = graphique
        self.fin = ""  # XML written after the cells (extensions)

    def __setitem__(self, ref, valeur):
        self.cellules[ref if isinstance(ref, tuple) else adresse(ref)] = valeur


def colonne(lettres):
    n = 0
    for c in lettres:
        n = n * 26 + ord(c) - 64
    return n


def lettres(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def adresse(ref):
    i = 0
    while ref[i].isalpha():
        i += 1
    return int(ref[i:]), colonne(ref[:i])


def _cellule(r, c, v, chaines):
    ref = "%s%d" % (lettres(c), r)
    if isinstance(v, Erreur):
        return '<c r="%s" t="e"><v>%s</v></c>' % (ref, escape(v))
    if isinstance(v, Formule):
        return '<c r="%s"><f>%s</f></c>' % (ref, escape(v))
    if isinstance(v, Date):
        return '<c r="%s" s="2"><v>%r</v></c>' % (ref, float(v))
    if isinstance(v, bool):
        return '<c r="%s" t="b"><v>%d</v></c>' % (ref, v)
    if isinstance(v, (int, float)):
        return '<c r="%s"><v>%r</v></c>' % (ref, v)
    if isinstance(v, Riche):
        xml = "".join('<r>%s<t xml:space="preserve">%s</t></r>' % ("<rPr><b/></rPr>" if b else "", escape(t))
                      for t, b in v)
    else:
        xml = '<t xml:space="preserve">%s</t>' % escape(v)
    if xml not in chaines:
        chaines[xml] = len(chaines)
    style = ' s="1"' if isinstance(v, Gras) else ""
    return '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, style, chaines[xml])


def _feuille_xml(f, chaines):
    lignes = {}
    for (r, c), v in f.cellules.items():
        if v is None or v == "" and not isinstance(v, Gras):
            continue
        lignes.setdefault(r, []).append((c, v))
    corps = []
    for r in sorted(lignes):
        corps.append('<row r="%d">%s</row>' % (r, "".join(_cellule(r, c, v, chaines) for c, v in sorted(lignes[r]))))
    return DECL + "<worksheet %s><sheetData>%s</sheetData>%s</worksheet>" % (NS, "".join(corps), f.fin)


class Classeur1904(list):
    """The sheets of a workbook whose dates count from 1/1/1904 (a workbook
    made on a Mac): a Date in it holds the day count of that system."""


def ecrit_classeur(chemin, feuilles):
    """Writes the workbook of these sheets (Feuille objects, in order; a
    Classeur1904 of them for the 1904 date system)."""
    chaines = {}
    parties = []
    for i, f in enumerate(feuilles, 1):
        if f.graphique:
            parties.append(("xl/chartsheets/sheet%d.xml" % i, CT + "chartsheet+xml", "chartsheet",
                            DECL + '<chartsheet %s><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
                                   '</chartsheet>' % NS))
        else:
            parties.append(("xl/worksheets/sheet%d.xml" % i, CT + "worksheet+xml", "worksheet", _feuille_xml(f, chaines)))
    sst = DECL + '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">' \
        % (len(chaines), len(chaines)) + "".join("<si>%s</si>" % x for x in sorted(chaines, key=chaines.get)) + "</sst>"
    classeur = DECL + "<workbook %s>%s<bookViews><workbookView/></bookViews><sheets>%s</sheets></workbook>" % (
        NS, '<workbookPr date1904="1"/>' if isinstance(feuilles, Classeur1904) else "", "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(f.nom, {'"': "&quot;"}), i, i)
                    for i, f in enumerate(feuilles, 1)))
    relations = [(p[0][3:], p[2]) for p in parties] + [("styles.xml", "styles"), ("sharedStrings.xml", "sharedStrings")]
    types = "".join('<Override PartName="/%s" ContentType="%s"/>' % (p[0], p[1]) for p in parties)
    with zipfile.ZipFile(chemin, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", DECL +
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
                   '<Override PartName="/xl/styles.xml" ContentType="%sstyles+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="%ssharedStrings+xml"/>%s</Types>'
                   % (CT, CT, CT, types))
        z.writestr("_rels/.rels", _rels([("rId1", "officeDocument", "xl/workbook.xml")]))
        z.writestr("xl/workbook.xml", classeur)
        z.writestr("xl/_rels/workbook.xml.rels",
                   _rels([("rId%d" % i, t, cible) for i, (cible, t) in enumerate(relations, 1)]))
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/sharedStrings.xml", sst)
        for nom, _, genre, xml in parties:
            z.writestr(nom, xml)
            if genre == "chartsheet":
                dossier, fichier = nom.rsplit("/", 1)
                z.writestr("%s/_rels/%s.rels" % (dossier, fichier), _rels([]))


def _rels(items):
    return DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + \
        "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (i, REL, t, c) for i, t, c in items) + \
        "</Relationships>"


# ---- The annex C6 layout ----------------------------------------------------

def bases(tampon="ZORNX 2.13"):
    return Feuille("Bases", {(1, 19): tampon})


def photos():
    return Feuille("Photos")


def entete(f, **v):
    """Header of a study sheet; keyword arguments override the defaults."""
    d = dict(C1="CMD-001", F1="15/03/2024", C2="Opérateur", F2="Sous-traitant", C3="Commune", E3="CTR",
             G3="75001", D4="Oui", G4="Non", E5="Oui", G5="Oui", D6="A1", E6="B1", F6="G1")
    d.update(v)
    f["A1"] = "Annexe C6"
    f["A7"] = "Appui"
    f["S7"] = "Câble"
    for ref, val in d.items():
        f[ref] = val
    return f


def appui(f, r, nom, ref="NX8-0", adresse_="1 rue des Essais", **colonnes):
    """A pole row: name, type, address and any other column by its letters
    (F="Oui", S="CU 7/10", ...). Field tests default to "Oui"."""
    d = dict(A=nom, B=ref, C=adresse_, F="Oui", G="Oui", H="Oui", I="Oui", J="Oui", K="Oui", L="Oui", M="Oui",
             N="Oui", O="TER")
    d.update(colonnes)
    for c, v in d.items():
        f[(r, colonne(c))] = v


def direction(f, r, cable, portee, angle, nappe="", adjacent="", **colonnes):
    """A direction on row r (a direction row, or the pole row it completes)."""
    d = dict(S=cable, T=portee, U=angle, V=nappe, Y=adjacent)
    d.update(colonnes)
    for c, v in d.items():
        f[(r, colonne(c))] = v


def etude_simple(nom="Etude", poles=2):
    """A study sheet of a few wood poles in a line, one direction each way."""
    f = entete(Feuille(nom))
    r = 9
    for i in range(poles):
        n = "%s%d" % ("P" if nom == "Etude" else nom[0], i + 1)
        appui(f, r, n)
        direction(f, r, "CU 7/10", "30", "0", adjacent="%s%d" % (n[0], i + 2) if i + 1 < poles else "")
        if i:
            direction(f, r + 1, "CU 7/10", "30", "200", adjacent="%s%d" % (n[0], i))
            r += 1
        r += 1
    return f


def trois(etude):
    return [etude, bases(), photos()]


# ---- Edge cases --------------------------------------------------------------

def cas_normal():
    """Every column of the layout on three poles: the study of the main tests."""
    f = entete(Feuille("Etude"), C1=" CMD-42 ", F1=Date(45366), C2="  Opérateur Télécom ", F2=" Sous-traitant ",
               C3=" Saint-Étienne ", E3=" CTR1 ", G3=" 42218 ", D4="Oui", G4="Non", E5="oui", G5="Oui ",
               D6=" a1-360 ", E6=" b1", F6=" g1 ")
    # P1: wood pole, every field filled, three directions on three levels.
    appui(f, 9, " P1 ", "NX8-0", " 1 place de l'Église ", D="45,123", E=12.5, F="Oui", G="Oui ", H="Non", I="oui",
          J="OUI", K="Non", L="Non", M="Oui", N="Non", O=" BMP ", P="", Q="TRM", R="  ", Z=" oui ", AA="Non",
          AI="Oui", AJ="PB", AK="2", AL="Existante", AM="12,5", AN="Oui",
          AO="Texte libre Demande hauteur supérieure cause: trop bas")
    direction(f, 9, Gras(" FO 12 "), "30,5", "100", "", "P2", W="0,8", X="20")
    direction(f, 10, "CU 7/10", "12,5", "250,5", "haute", "P9", W="", X="30", AF="Remplacement", AG="NX10-1")
    direction(f, 11, "COAX 11", "", "-50", "BASSE", "", W="0")
    # P2: metal pole turned by the span from P1; visual check "Non" with a
    # downgrade reason, yellow label failed.
    appui(f, 12, "P2", "R18-0", "2 rue Haute", F=" CAS : Cassé ", H="Non", L="Non", M="Non", N="Oui", P="BGC",
          Q="", R="INV", AA="oui")
    direction(f, 12, "CU 14/10", "40", "50", "Standard", "P1", W=0.35, X=12.5)
    direction(f, 13, "FO 72", "25", "150", "standard", "P3", AF="renforcement", AG="R110-2")
    direction(f, 14, "FO 72", "25", "170", "Standard", "P3", AF="Remplacement", AG="R112-3")
    # P3: a pole without direction, held by its copper flag.
    appui(f, 15, "P3", "NX7-1", "3 chemin Bas", Z="OUI")
    return trois(f)


def cas_orientation():
    """Orientations: P2 gets 0 + 200 + 100 - 50 = 250, P3 from P2's direction
    (250 + 200 + 30 - 350,5 -> 129.5 -> 130), P4 -50 kept negative."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", "NX8-0")
    direction(f, 9, "CU 7/10", "30", "100", adjacent="P2")
    direction(f, 10, "CU 7/10", "30", "0", adjacent="P4")
    appui(f, 11, "P2", "NX8-0")
    direction(f, 11, "CU 7/10", "30", "50", adjacent="P1")
    direction(f, 12, "CU 7/10", "30", "30", "Haute", "P3")
    appui(f, 13, "P3", "NX8-0")
    direction(f, 13, "CU 7/10", "30", "350,5", adjacent="P2")
    appui(f, 14, "P4", "NX8-0")
    direction(f, 14, "CU 7/10", "30", "350", adjacent="P1")
    return trois(f)


def cas_orientation_retour():
    """Orientations taken from the pole's own direction back to the neighbour:
    P2's row carries its "Haute" direction to P3, its second row the one back
    to P1 (50): 0 + 200 + 100 - 50 = 250; P3 130 as above; no row of P4 points
    back to P1: its pole row's angle gives -150."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", "NX8-0")
    direction(f, 9, "CU 7/10", "30", "100", adjacent="P2")
    direction(f, 10, "CU 7/10", "30", "0", adjacent="P4")
    appui(f, 11, "P2", "NX8-0")
    direction(f, 11, "CU 7/10", "30", "30", "Haute", "P3")
    direction(f, 12, "CU 7/10", "30", "50", adjacent="P1")
    appui(f, 13, "P3", "NX8-0")
    direction(f, 13, "CU 7/10", "30", "350,5", adjacent="P2")
    appui(f, 14, "P4", "NX8-0")
    direction(f, 14, "CU 7/10", "30", "350", adjacent="P9")
    return trois(f)


def cas_cinq_feuilles():
    """Five sheets: lines offered "Etude", "Export 1", "Export 2"."""
    return [etude_simple("Etude", 1), bases(), photos(), etude_simple("Export 1", 2), etude_simple("Export 2", 3)]


def cas_calage():
    """The study with a calibration sheet (four sheets: the choice is offered)."""
    c = Feuille("Calage Raster", {(1, 1): "Calage Raster :", (3, 1): "Fichier :", (3, 2): "/plans/fond.jpg",
                                  (5, 1): "Points :", (5, 2): "X=", (5, 3): "Y="})
    for k, (nom, x, y) in enumerate([("P2", 120.5, 80), ("Inconnu", 300, 40.25), ("", None, None)]):
        c[(6 + k, 1)] = nom
        c[(6 + k, 2)] = x
        c[(6 + k, 3)] = y
    return trois(etude_simple("Etude", 2)) + [c]


def cas_calage_texte():
    """A calibration coordinate that is not a number."""
    feuilles = cas_calage()
    feuilles[3][(7, 3)] = "douze"
    return feuilles


def cas_format_inverse():
    return [etude_simple(), photos(), bases()]


def cas_format_casse():
    b = bases()
    b.nom = "bases"
    return [etude_simple(), b, photos()]


def cas_deux_feuilles():
    return [etude_simple(), bases()]


def cas_tampon_blancs():
    return [etude_simple(), bases("  ZORNX 2.13  "), photos()]


def cas_tampon_minuscules():
    return [etude_simple(), bases("zornx 2.13"), photos()]


def cas_type_appui_inconnu():
    """The third pole's type is unknown: two poles read."""
    f = etude_simple("Etude", 4)
    f[(12, 2)] = "INCONNU-9"
    return trois(f)


def cas_nappe_inconnue():
    """The second pole's second direction names "Haute " (trailing blank)."""
    f = etude_simple("Etude", 3)
    f[(11, colonne("V"))] = "Haute "
    return trois(f)


def cas_cable_inconnu_appui():
    """The cable of the second pole's own row is unknown: that pole is dropped."""
    f = etude_simple("Etude", 3)
    f[(10, colonne("S"))] = "CU 99"
    return trois(f)


def cas_cable_inconnu_direction():
    """The cable of the second pole's direction row is unknown: the pole stays."""
    f = etude_simple("Etude", 3)
    f[(11, colonne("S"))] = "CU 99"
    return trois(f)


def cas_hbt():
    f = etude_simple("Etude", 2)
    f[(9, colonne("P"))] = " HBT "
    f[(10, colonne("P"))] = "HTB"
    return trois(f)


def cas_direction_orpheline():
    """A direction row above the first pole row."""
    f = entete(Feuille("Etude"))
    direction(f, 9, "CU 7/10", "30", "0")
    appui(f, 10, "P1")
    direction(f, 10, "CU 7/10", "30", "0")
    return trois(f)


def cas_quarante_deux():
    """A second pole with 42 directions on the standard level."""
    f = etude_simple("Etude", 1)
    appui(f, 10, "P2")
    for d in range(42):
        direction(f, 10 + d, "CU 7/10", "20", str(d * 9), adjacent="P1")
    return trois(f)


def cas_plan_plein():
    """Thirteen poles of 40 spans to poles of their own: 533 names."""
    f = entete(Feuille("Etude"))
    r = 9
    for p in range(13):
        appui(f, r, "Q%d" % p)
        for d in range(40):
            direction(f, r, "CU 7/10", "20", str(d * 10), adjacent="Q%d-%d" % (p, d))
            r += 1
    return trois(f)


def cas_valeur_erreur():
    """An error value in the address of the second pole."""
    f = etude_simple("Etude", 2)
    f[(10, colonne("C"))] = Erreur("#N/A")
    return trois(f)


def cas_gras_mixte():
    """The second pole's cable name is partly bold."""
    f = etude_simple("Etude", 2)
    f[(10, colonne("S"))] = Riche([("CU ", True), ("7/10", False)])
    return trois(f)


def cas_feuille_graphique():
    """A chart sheet after "Photos": offered, and refused when chosen."""
    return trois(etude_simple()) + [Feuille("Graphique", graphique=True)]


def cas_fin_donnees():
    """Row 9 ends the data: the rows below are never read."""
    f = etude_simple("Etude", 2)
    for c in ("S", "Z", "AA"):
        f[(9, colonne(c))] = ""
    f[(9, colonne("Z"))] = "Non"
    return trois(f)


def cas_sans_adresse():
    """Two poles without address and one pole with nothing but "oui " in AA."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", adresse_="  ", AA="oui ")
    appui(f, 10, "P2", adresse_="")
    direction(f, 10, "CU 7/10", "30", "0", adjacent="P1")
    appui(f, 11, "P3", adresse_="ici")
    return trois(f)


def cas_nombres():
    """Numbers held as numbers: span 30.5, angle 12.25, measured sag 0.6 at
    12.5 degrees, coordinates 47.3912 and -1.5573, a transition 3.5 m away,
    two boxes: each read by its value whatever the machine's language."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", D=47.3912, E=-1.5573, AM=3.5, AK=2)
    direction(f, 9, "CU 7/10", 30.5, 12.25, W=0.6, X=12.5)
    return trois(f)


def cas_formats_nombres():
    """Numbers shown as dates: a span of 45, an angle of 140, a measured sag
    of 0.35 at 12.5 degrees and a transition of 2.5 m, each in a cell of a date
    format (shown 14/02/1900, 19/05/1900, 00/01/1900 08:24, ...); P2's angle a
    number as text with a comma and blanks ("  140,6 "), its temperature the
    text 12,5. Each reads as the number the cell holds."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", AM=Date(2.5))
    direction(f, 9, "CU 7/10", Date(45), Date(140), adjacent="P2", W=Date(0.35), X=Date(12.5))
    appui(f, 10, "P2")
    direction(f, 10, "CU 7/10", "45", "  140,6 ", adjacent="P1", W="0,35", X="12,5")
    return trois(f)


def cas_orientation_decimale():
    """P2's first row points back to P1 with an angle of 140.6 held as a
    number: its orientation is 0 + 200 + 100 - 140.6 = 159.4, that is 159
    (140,6 read up to its comma would give 160); P3 follows P2."""
    f = entete(Feuille("Etude"))
    appui(f, 9, "P1", "NX8-0")
    direction(f, 9, "CU 7/10", 30, 100, adjacent="P2")
    appui(f, 10, "P2", "NX8-0")
    direction(f, 10, "CU 7/10", 30, 140.6, adjacent="P1")
    direction(f, 11, "CU 7/10", 35.5, 0.5, adjacent="P3")
    appui(f, 12, "P3", "NX8-0")
    direction(f, 12, "CU 7/10", 35.5, 200.25, adjacent="P2")
    return trois(f)


def cas_date_1904():
    """A workbook of the 1904 date system: the order date 15/03/2024 (day
    43904 of that system) and a span of 45 in a cell of a date format."""
    f = entete(Feuille("Etude"), F1=Date(45366 - 1462))
    appui(f, 9, "P1", D=47.3912, E=-1.5573)
    direction(f, 9, "CU 7/10", Date(45), "0", W=0.6, X=12.5)
    return Classeur1904(trois(f))


def cas_un_appui():
    return trois(etude_simple("Etude", 1))


def cas_trois_appuis():
    return trois(etude_simple("Etude", 3))


def cas_profond():
    """A study sheet whose extension holds elements nested 150 deep."""
    feuilles = cas_un_appui()
    feuilles[0].fin = '<extLst><ext uri="{00000000-0000-0000-0000-000000000000}">' + "<x>" * 150 + \
        "</x>" * 150 + "</ext></extLst>"
    return feuilles


def ole(chemin, noms):
    """An OLE compound file: its signature and a directory of these stream names."""
    tete = bytes.fromhex("d0cf11e0a1b11ae1") + bytes(16) + struct.pack("<HHH", 0x3E, 3, 0xFFFE) + bytes(470)
    repertoire = b"".join((n.encode("utf-16-le") + b"\0\0").ljust(128, b"\0") for n in ["Root Entry"] + noms)
    with open(chemin, "wb") as f:
        f.write(tete + repertoire + bytes(1024))


def fichier_texte(chemin):
    with open(chemin, "w") as f:
        f.write("Appui;Type\nP1;NX8-0\n")


def fichier_tronque(chemin):
    ecrit_classeur(chemin, cas_un_appui())
    data = open(chemin, "rb").read()
    open(chemin, "wb").write(data[: len(data) // 2])


def fichier_xlsb(chemin):
    with zipfile.ZipFile(chemin, "w") as z:
        z.writestr("[Content_Types].xml", DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'content-types"><Override PartName="/xl/workbook.bin" ContentType="application/'
                   'vnd.ms-excel.sheet.binary.macroEnabled.main"/></Types>')
        z.writestr("_rels/.rels", _rels([("rId1", "officeDocument", "xl/workbook.bin")]))
        z.writestr("xl/workbook.bin", b"\x83\x01\x00")


CAS = {
    "normal": cas_normal,
    "orientation": cas_orientation,
    "orientation_retour": cas_orientation_retour,
    "cinq_feuilles": cas_cinq_feuilles,
    "calage": cas_calage,
    "calage_texte": cas_calage_texte,
    "format_inverse": cas_format_inverse,
    "format_casse": cas_format_casse,
    "deux_feuilles": cas_deux_feuilles,
    "tampon_blancs": cas_tampon_blancs,
    "tampon_minuscules": cas_tampon_minuscules,
    "type_appui_inconnu": cas_type_appui_inconnu,
    "nappe_inconnue": cas_nappe_inconnue,
    "cable_inconnu_appui": cas_cable_inconnu_appui,
    "cable_inconnu_direction": cas_cable_inconnu_direction,
    "hbt": cas_hbt,
    "direction_orpheline": cas_direction_orpheline,
    "quarante_deux": cas_quarante_deux,
    "plan_plein": cas_plan_plein,
    "valeur_erreur": cas_valeur_erreur,
    "gras_mixte": cas_gras_mixte,
    "feuille_graphique": cas_feuille_graphique,
    "fin_donnees": cas_fin_donnees,
    "sans_adresse": cas_sans_adresse,
    "nombres": cas_nombres,
    "formats_nombres": cas_formats_nombres,
    "orientation_decimale": cas_orientation_decimale,
    "date_1904": cas_date_1904,
    "un_appui": cas_un_appui,
    "trois_appuis": cas_trois_appuis,
    "profond": cas_profond,
}

def cas_noms_doubles():
    """Three poles, the third one named P1 as the first."""
    f = etude_simple("Etude", 3)
    f[(12, 1)] = "P1"
    return trois(f)


def cas_formule_sans_valeur():
    """The second pole's type is a formula without its calculated value."""
    f = etude_simple("Etude", 2)
    f[(10, 2)] = Formule('"NX8"&"-0"')
    return trois(f)


def calage_sur_trois_appuis(ligne, colonne_, valeur):
    """The calibration study on three poles, one cell of the third pole's row
    (row 12) replaced: P1 and P2 come before it."""
    feuilles = cas_calage()
    etude = etude_simple("Etude", 3)
    etude[(ligne, colonne(colonne_))] = valeur
    feuilles[0] = etude
    return feuilles


def cas_calage_apres_erreur():
    """An error value in the third pole's address, then a calibration sheet."""
    return calage_sur_trois_appuis(12, "C", Erreur("#N/A"))


def cas_calage_apres_arret():
    """An unknown type for the third pole, then a calibration sheet."""
    return calage_sur_trois_appuis(12, "B", "INCONNU-9")


CAS.update({"noms_doubles": cas_noms_doubles, "formule_sans_valeur": cas_formule_sans_valeur,
            "calage_apres_erreur": cas_calage_apres_erreur, "calage_apres_arret": cas_calage_apres_arret})


def cas_apostrophes():
    """Texts that begin with an apostrophe, as a database tool or a doubled
    apostrophe typed in a spreadsheet leaves them: an address, a comment, an
    environment."""
    f = etude_simple("Etude", 2)
    f["C9"] = "'quoted"
    f["AO9"] = "'entre apostrophes'"
    f["O10"] = "'Urbain"
    return trois(f)


CAS.update({"apostrophes": cas_apostrophes})

# Files the workbook layer refuses, by how they are made.
FICHIERS = {
    "ancien_xls": lambda p: ole(p, ["Workbook", "SummaryInformation"]),
    "protege": lambda p: ole(p, ["EncryptionInfo", "EncryptedPackage"]),
    "pas_un_classeur": fichier_texte,
    "tronque": fichier_tronque,
    "binaire_xlsb": fichier_xlsb,
}


def ecrit_cas(nom, chemin):
    if nom in FICHIERS:
        FICHIERS[nom](chemin)
    else:
        ecrit_classeur(chemin, CAS[nom]())


# ---- The generated study -------------------------------------------------------

class Hasard:
    """The 64-bit congruential generator of tools/bench_calc (same draws)."""

    def __init__(self, graine=12345):
        self.graine = graine

    def __call__(self, n):
        self.graine = (self.graine * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.graine >> 33) % n


CLASSES_BOIS = ["NX", "NXX", "NXM", "JNX"]
HAUTEURS = [7, 8, 10]
CABLES = ["CU 7/10", "CU 14/10", "COAX 11", "FO 12", "FO 72"]
NAPPES = ["Haute", "Standard", "Basse"]

# The same draws on the shipped catalogue: for each drawn class and height, the
# shipped wood pole types of that kind (the draw k picks one of the two), and
# the shipped cable standing for each drawn cable.
TYPES_LIVRES = {
    ("NX", 7): ("B37", "B47"), ("NX", 8): ("B38", "B48"), ("NX", 10): ("BS0", "BS0 Z"),
    ("NXX", 7): ("B37 MOI", "B37"), ("NXX", 8): ("B38 X", "B38 Y"), ("NXX", 10): ("BS0 X", "BS0"),
    ("NXM", 7): ("B37 MOI", "B37 S30"), ("NXM", 8): ("B38 MOI", "B38 S30"), ("NXM", 10): ("BS0 MOI", "BS0"),
    ("JNX", 7): ("B37 S30", "B47"), ("JNX", 8): ("B38 J", "B38 MJ"), ("JNX", 10): ("BS0 Z", "BS0 H"),
}
CABLES_LIVRES = ["CU 7P 6/10", "CU 28P 6/10", "COAX 11 AUTOPORTE", "FO 12 ADSS", "FO 72 ADSS"]


def etude_generee(nb_appuis=500, nb_directions=8, calage=False, catalogue_banc=False):
    """The poles, their types and directions drawn as bench_calc draws them;
    direction d of pole i leads to pole i + 1, i - 1, i + 2, i - 2, ... (modulo
    the count), so every adjacent pole is a pole of the study. On the shipped
    catalogue (catalogue_banc false) the drawn types and cables are the shipped
    ones and each pole has coordinates, along a street going north-east."""
    h = Hasard()
    f = entete(Feuille("Etude"), C1="GEN-%d" % nb_appuis, D6="A1", E6="B1", F6="G1")
    cables = CABLES if catalogue_banc else CABLES_LIVRES
    r = 9

    def nom(i):
        return "A%04d" % (i % nb_appuis)

    for i in range(nb_appuis):
        classe = CLASSES_BOIS[h(4)]
        hauteur = HAUTEURS[h(3)]
        k = h(2)
        ref = "%s%d-%d" % (classe, hauteur, k) if catalogue_banc else TYPES_LIVRES[(classe, hauteur)][k]
        tv = h(2)
        fo = h(2)
        boitier = "PB" if h(3) == 0 else ""
        coordonnees = {} if catalogue_banc else dict(D="%.6f" % (47.380000 + 0.000250 * i),
                                                     E="%.6f" % (0.680000 + 0.000300 * i))
        appui(f, r, nom(i), ref, "%d avenue des Poteaux" % (i + 1), N="Non", Z="Oui" if tv else "Non",
              AA="Oui" if fo else "Non", AJ=boitier, **coordonnees)
        for d in range(nb_directions):
            cable = h(5)
            niveau = 1 if cable >= 3 else h(3)
            angle = d * 400 // nb_directions + h(40) - 20
            portee = 20 + h(50)
            fleche = 0.0 if h(2) else 0.2 + 0.05 * h(10)
            ajoutee = cable >= 3 and d == nb_directions - 1
            pas = d // 2 + 1
            voisin = nom(i + pas if d % 2 == 0 else i - pas)
            direction(f, r, Gras(cables[cable]) if ajoutee else cables[cable], str(portee), str(angle),
                      NAPPES[niveau], voisin, W=("%.2f" % fleche).replace(".", ",") if fleche else "",
                      X="15" if fleche else "")
            r += 1
        if nb_directions == 0:
            r += 1
    feuilles = trois(f)
    if calage:
        c = Feuille("Calage Raster", {(1, 1): "Calage Raster :", (3, 1): "Fichier :", (3, 2): "fond.jpg"})
        for k in range(3):
            c[(6 + k, 1)] = nom(k * (nb_appuis // 3))
            c[(6 + k, 2)] = 100.0 * (k + 1)
            c[(6 + k, 3)] = 50.0 * (k + 1)
        feuilles.append(c)
    return feuilles


# ---- The awkward study --------------------------------------------------------

def etude_difficile():
    """A study with the content that strains the printed forms, on the shipped
    catalogue: an artery of eight poles running north to south (300 grades one
    way, 100 back) whose names take 32 characters; its fourth pole, on which
    the artery branches out, has 26 directions, 24 of them to neighbours of 20
    characters outside the study; addresses of 200 characters, a comment of
    14 lines and one longer than a row of the export sheet holds; an order
    reference of 40 characters, long commune, operator, subcontractor and
    centre; fibres added on the artery."""
    f = entete(Feuille("Etude"), C1="CMD-2026-PROVENCE-ALPILLES-LOT-B-0000142", F1="15/03/2026",
               C2="Société Méditerranéenne de Télécommunications Sud-Est",
               F2="SOCIÉTÉ NOUVELLE DES TRAVAUX TÉLÉCOM ET RÉSEAUX SARL",
               C3="SAINT-RÉMY-DE-PROVENCE-LÈS-CHÂTEAUX-FORTS", E3="Centre d'intervention Arles-Camargue Nord",
               G3="13210", D6="A1", E6="B1", F6="G1")
    noms = ["POTEAU-RUE-DE-LA-RÉPUBLIQUE-%04d" % (i + 1) for i in range(8)]
    voisins = []
    for i in range(24):
        rue = ["BD-GAMBETTA-NORD-", "RUE-DES-LILAS-BIS-", "AV-JEAN-JAURES-SD-", "CHEMIN-DU-MOULIN-"][i % 4]
        voisins.append(rue + ("%d" % (i + 1)).rjust(20 - len(rue), "0"))
    lieu = "Lieu-dit des Grands Champs du Moulin de la Chapelle Saint-Roch, "
    adresse = (lieu * 4)[:200].strip()
    observations = "\n".join("Observation %d : appui penché côté chaussée, fissure au pied, prévoir la nacelle." % k
                              for k in range(1, 15))
    constats = " ".join("Constat %d : terre meuble autour du massif, accès par le chemin communal." % k
                        for k in range(1, 41))
    types = ["B38", "B48", "BS0", "B37", "B38 X", "BS0 Z", "B47", "B38"]
    r = 9
    for i, nom in enumerate(noms):
        colonnes = dict(D="%.6f" % (43.790000 - 0.000400 * i), E="4.830000")
        if i in (1, 3):
            colonnes["AO"] = observations if i == 3 else constats
        appui(f, r, nom, types[i], adresse if i != 1 else "%d route de Tarascon" % (i + 1),
              AJ="PB" if i == 5 else "", **colonnes)
        directions = []
        if i > 0:
            directions.append(("CU 28P 6/10", "38", "100", "Standard", noms[i - 1]))
        if i + 1 < len(noms):
            directions.append(("CU 28P 6/10", "38", "300", "Standard", noms[i + 1]))
            if i % 2 == 0:
                directions.append((Gras("FO 72 ADSS"), "38", "300", "Basse", noms[i + 1]))
        if i > 0 and i % 2 == 1 and i != 3:
            directions.append((Gras("FO 72 ADSS"), "38", "100", "Basse", noms[i - 1]))
        if i == 3:
            for k, v in enumerate(voisins):
                angle = 150 + 5 * k if k < 12 else 350 - 5 * (k - 12)
                directions.append((["CU 7P 6/10", "CU 28P 6/10", "COAX 11 AUTOPORTE"][k % 3], str(25 + k),
                                   str(angle % 400), NAPPES[k % 3], v))
        for k, (cable, portee, angle, nappe, adjacent) in enumerate(directions):
            direction(f, r, cable, portee, angle, nappe, adjacent)
            r += 1
    return trois(f)


def main(args):
    if args[:1] == ["liste"]:
        print("\n".join(list(CAS) + list(FICHIERS)))
        return 0
    if args[:2] == ["cas", "--tous"] and len(args) == 3:
        os.makedirs(args[2], exist_ok=True)
        for nom in list(CAS) + list(FICHIERS):
            ecrit_cas(nom, os.path.join(args[2], nom + ".xlsx"))
        return 0
    if args[:1] == ["cas"] and len(args) == 3 and (args[1] in CAS or args[1] in FICHIERS):
        ecrit_cas(args[1], args[2])
        return 0
    if args[:1] == ["etude-difficile"] and len(args) == 2:
        ecrit_classeur(args[1], etude_difficile())
        return 0
    if args[:1] == ["etude"] and len(args) >= 2:
        appuis, directions, calage, banc, reste = 500, 8, False, False, args[2:]
        while reste:
            if reste[0] == "--appuis" and len(reste) > 1:
                appuis, reste = int(reste[1]), reste[2:]
            elif reste[0] == "--directions" and len(reste) > 1:
                directions, reste = int(reste[1]), reste[2:]
            elif reste[0] == "--calage":
                calage, reste = True, reste[1:]
            elif reste[0] == "--catalogue-banc":
                banc, reste = True, reste[1:]
            else:
                break
        if not reste:
            ecrit_classeur(args[1], etude_generee(appuis, directions, calage, banc))
            print("%s : %d appuis de %d directions, sur le catalogue %s%s" % (
                args[1], appuis, directions, "de bench_calc" if banc else "livré (data/sql), avec coordonnées",
                ", feuille \"Calage Raster\"" if calage else ""))
            return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
