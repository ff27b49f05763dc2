#!/usr/bin/python3
"""Demonstration study workbooks on the shipped catalogue (data/sql), written
by the independent writer of tools/etude_c6; the main window's scenario test
opens them too.

Usage: etude_demo.py DOSSIER
  DOSSIER/Ligne des Tilleuls.xlsx  six poles along one artery: a light wood
        pole (green), a loaded one (amber), an overloaded one (red), a "POT1"
        type, a "POT" type and a pole of the electricity network
  DOSSIER/Un appui.xlsx            one pole
  DOSSIER/Sans appui.xlsx          the header only
  DOSSIER/Demande hauteur.xlsx     three poles with their field data: a
        strategic "TRM" pole whose higher-pole request gives another reason,
        a request on a "TDL" pole, a "TRM" pole without request
  DOSSIER/Ligne relevée.xlsx       the six poles of the line as an annex the
        program saved after the user's edits: attachment heights typed on T02,
        sags measured on site beside default sags, T03 replaced with its
        copper cables moved down one level (what it kept past the printed
        columns, AP to AU)
  DOSSIER/Chemin des Peupliers.xlsx  four poles with a decimal in every
        numeric column, most held as numbers, some typed as texts with a
        decimal comma: spans, angles, sags measured at 12.5 degrees,
        coordinates, transition distances (a study read the same under
        every language)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "etude_c6"))
import etude_c6 as c6  # noqa: E402

LEGER = "FO 12 ADSS"
MOYEN = "CU 56P 6/10"
LOURD = "CU 224P 4/10"

# name, type, cables of each way (cable, span), angle of the line's turn at
# the pole in grades (a turn leaves the spans' pulls unbalanced)
APPUIS = [
    ("T01", "B38", [(LEGER, "30")], 0),
    ("T02", "B38", [(MOYEN, "45"), (LEGER, "40")], 60),
    ("T03", "B37", [(LOURD, "60"), (MOYEN, "55")], 100),
    ("T04", "POT1", [(LEGER, "25")], 0),
    ("T05", "POT", [(LEGER, "25")], 0),
    ("T06", "EDF BT", [(LEGER, "30")], 0),
]


def entete(nom):
    return c6.entete(c6.Feuille(nom), C1="CMD-TILLEULS", C3="Tilleuls-sur-Loire", D6="A1", E6="B1", F6="")


def ligne():
    f = entete("Etude")
    r = 9
    n = len(APPUIS)
    for i, (nom, ref, cables, virage) in enumerate(APPUIS):
        # Positions along the street, about 35 m apart: the annex exports
        # refuse a pole without its latitude and longitude.
        c6.appui(f, r, nom, ref, "%d rue des Tilleuls" % (i + 1), N="Non", D="%.5f" % (47.39120 + 0.00020 * i),
                 E="%.5f" % (0.68850 + 0.00030 * i))
        premiere = True
        for cable, portee in cables:
            # Towards the next pole, then back towards the previous one.
            for sens, voisin in ((0, i + 1), (200 - virage, i - 1)):
                if not 0 <= voisin < n:
                    continue
                c6.direction(f, r if premiere else r + 1, cable, portee, str(sens + (3 if cable == LEGER else 0)),
                             "Standard", APPUIS[voisin][0])
                if not premiere:
                    r += 1
                premiere = False
        r += 1
    return c6.trois(f)


def un_appui():
    f = entete("Etude")
    c6.appui(f, 9, "SEUL", "B38", "1 place du Marché", N="Non", D="47.39300", E="0.69010")
    c6.direction(f, 9, LEGER, "35", "0", "Standard", "VOISIN")
    return c6.trois(f)


def sans_appui():
    return c6.trois(entete("Etude"))


def demande_hauteur():
    f = entete("Etude")
    poles = [("H01", "TRM", "Poteau penché Demande hauteur supérieure cause: gabarit"),
             ("H02", "TDL", "Demande hauteur supérieure cause: élagage"),
             ("H03", "TRM", "Fixation à reprendre")]
    r = 9
    for i, (nom, strategique, commentaire) in enumerate(poles):
        c6.appui(f, r, nom, "B38", "%d allée des Chênes" % (2 * i + 2), D="%.5f" % (47.39500 + 0.00025 * i),
                 E="%.5f" % (0.69100 + 0.00025 * i), N="Oui", O="BMP", P="BGC", Q=strategique, R="INV", AI="Non",
                 AJ="PB", AK="1", AL="Existante", AN="Oui", AO=commentaire)
        voisins = [v for v in (i - 1, i + 1) if 0 <= v < len(poles)]
        for k, v in enumerate(voisins):
            c6.direction(f, r + k, MOYEN, "40", "0" if v > i else "200", "Standard", poles[v][0])
        r += len(voisins)
    return c6.trois(f)


# The columns an export keeps past the printed part (titles in row 7).
TITRES_CONSERVES = {"AP": "Nappe avant remplacement", "AQ": "Flèche par défaut écrite en W (m)",
                    "AR": "Hauteur d'accrochage Haute (m)", "AS": "Hauteur d'accrochage Standard (m)",
                    "AT": "Hauteur d'accrochage Basse (m)", "AU": "Hauteur d'accrochage Armement ERDF (m)"}


def ligne_relevee():
    """The line as saved after the user's edits. A default sag holds in W the
    value kept in AQ (whatever the sag table says now: read again, it follows
    the table); a measured one stands alone, with its temperature."""
    f = entete("Etude")
    for col, titre in TITRES_CONSERVES.items():
        f[col + "7"] = titre
    r = 9
    n = len(APPUIS)
    for i, (nom, ref, cables, virage) in enumerate(APPUIS):
        colonnes = dict(N="Non", D="%.5f" % (47.39120 + 0.00020 * i), E="%.5f" % (0.68850 + 0.00030 * i))
        if nom == "T02":
            colonnes.update(AR=6.0, AS=5.5, AT=5.0)
        c6.appui(f, r, nom, ref, "%d rue des Tilleuls" % (i + 1), **colonnes)
        premiere = True
        rang = 0
        for cable, portee in cables:
            for sens, voisin in ((0, i + 1), (200 - virage, i - 1)):
                if not 0 <= voisin < n:
                    continue
                ligne_ = r if premiere else r + 1
                if not premiere:
                    r += 1
                premiere = False
                autres = {}
                if nom == "T03":
                    # Replaced: its copper cables went down from "Standard" to "Basse".
                    nappe = "Basse"
                    autres.update(AP="Standard %d" % (rang + 1), AF="Remplacement", AG="B37 MOI")
                else:
                    nappe = "Standard"
                if (nom, voisin) in (("T01", 1), ("T02", 2)):
                    autres.update(W=0.8, X=20)        # measured on site
                else:
                    autres.update(W=0.9, AQ=0.9)      # the default sag written by the program
                c6.direction(f, ligne_, cable, portee, str(sens + (3 if cable == LEGER else 0)), nappe,
                             APPUIS[voisin][0], **autres)
                rang += 1
        r += 1
    return c6.trois(f)


def peupliers():
    f = c6.entete(c6.Feuille("Etude"), C1="CMD-PEUPLIERS", C3="Peupliers-sur-Cher", D6="A1", E6="B1", F6="")
    # name, type, latitude, longitude, transition distance, then each
    # direction: cable, span, angle, measured sag (at 12.5 degrees, "" for the
    # default sag), adjacent pole. The third pole's numbers are texts typed
    # with a comma, the others numbers.
    poles = [
        ("D01", "B38", 47.40012, 0.69531, 2.5, [(LEGER, 32.5, 3.25, 0.45, "D02")]),
        ("D02", "B38", 47.40041, 0.69559, 0.0, [(LEGER, 32.5, 196.75, 0.45, "D01"), (MOYEN, 41.75, 7.5, "", "D03")]),
        ("D03", "B37", "47,40078", "0,69597", "3,75", [(MOYEN, "41,75", "203,5", "", "D02"),
                                                       (LEGER, "28,4", "0,5", "0,35", "D04")]),
        ("D04", "B38", 47.40103, 0.69622, 1.25, [(LEGER, 28.4, 199.5, 0.35, "D03")]),
    ]
    r = 9
    for i, (nom, ref, lat, lon, distance, directions) in enumerate(poles):
        c6.appui(f, r, nom, ref, "%d chemin des Peupliers" % (i + 1), N="Non", D=lat, E=lon, AL="Existante", AM=distance)
        for k, (cable, portee, angle, fleche, voisin) in enumerate(directions):
            mesure = fleche != ""
            c6.direction(f, r + k, cable, portee, angle, "Standard", voisin, W=fleche,
                         X=(12.5 if isinstance(fleche, float) else "12,5") if mesure else "")
        r += len(directions)
    return c6.trois(f)


def main(dossier):
    os.makedirs(dossier, exist_ok=True)
    for nom, feuilles, quoi in (("Ligne des Tilleuls.xlsx", ligne(), "%d appuis le long d'une artère" % len(APPUIS)),
                                ("Un appui.xlsx", un_appui(), "un appui"),
                                ("Sans appui.xlsx", sans_appui(), "l'en-tête seul, sans appui"),
                                ("Demande hauteur.xlsx", demande_hauteur(), "demandes de hauteur supérieure"),
                                ("Ligne relevée.xlsx", ligne_relevee(),
                                 "la ligne enregistrée après des modifications de l'utilisateur"),
                                ("Chemin des Peupliers.xlsx", peupliers(), "des décimales dans chaque colonne de nombres")):
        chemin = os.path.join(dossier, nom)
        c6.ecrit_classeur(chemin, feuilles)
        print("%s : %s" % (chemin, quoi))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
