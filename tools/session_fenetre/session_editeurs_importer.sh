#!/bin/bash
# "Importer" with editors open, in a real window, driven by key and mouse
# events: "Ligne des Tilleuls" opened, the pole editor on T02 and the general
# data editor opened, a change typed in each and not validated, then
# "Importer…" asked for "Chemin des Peupliers":
#   1. the question about the open editors, answered "Annuler": the study,
#      its pole and both editors stay as they were; the pole editor's Valider
#      then writes into "Ligne des Tilleuls" (its annex saved and read);
#   2. the pole editor opened again and changed, "Importer…" again, the
#      question answered "OK": the editors close, "Chemin des Peupliers" is on
#      display with its own first pole and order reference, and its annex
#      holds its own four poles and header, nothing of the other study.
#
# Usage: tools/session_fenetre/session_editeurs_importer.sh BUILD_DIR DISPLAY_NUMBER [reperage]
#   reperage: only the first windows, in pictures, to place the clicks.
# Needs Xvfb, openbox, xdotool, xclip, ImageMagick's import and python3 with
# openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-editeurs-importer/;
# the program runs from a copy of BUILD_DIR/app, so its database is left as
# it was.
set -u
. "$(dirname "$0")/commun.sh"
session editeurs-importer 3 "$@"
REPERAGE=${3:-}
TRAVAIL=$(dossier_temporaire editeurs)
mkdir -p "$TRAVAIL/ligne" "$TRAVAIL/peupliers"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Ligne des Tilleuls.xlsx" "$TRAVAIL/ligne/"
cp "$TRAVAIL/demo/Chemin des Peupliers.xlsx" "$TRAVAIL/peupliers/"

fin_locale() { [ -n "${GARDE:-}" ] && echo "gardé : $TRAVAIL" || rm -rf "$TRAVAIL"; }
ecran
# A box at a place of a window (from the window's corner, wherever the window
# manager put it: the pole editor comes lower at its second opening), emptied
# and typed into.
tape_dans() {
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$(visible "$1" | head -1)")"
    clic $((X + $2)) $((Y + $3)) 0.3
    shift 3
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}
# A window brought to the front (the first whose title contains the text).
active() { xdotool windowactivate --sync "$(fenetre "$1" | head -1)" 2>/dev/null; sleep 0.5; }
# Fails the session with the message unless the condition holds.
verifie() {
    local message=$1
    shift
    if "$@"; then note "ok : $message"; else note "ÉCHEC : $message"; ECHEC=1; fi
}
# A window shown (a closed editor stays, hidden, for its next opening).
visible() {
    xdotool search --onlyvisible --name "$(printf '%s' "$1" | LC_ALL=C.UTF-8 sed 's/[^ -~]/.*/g')" 2>/dev/null
}
ouverte() { [ -n "$(visible "$1")" ]; }
fermee() { [ -z "$(visible "$1")" ]; }
titre_principal() { xdotool getwindowname "$(fenetre "ZOR NX Version" | head -1)"; }
titre_contient() { titre_principal | grep -q "$1"; }
EDITEUR_APPUI="es de l.appui"
GENERALES="Données générales de l'étude"
# "Appui" and "Générales" of the menu "Saisie" (the study's menu first).
editeur_appui() {
    active "ZOR NX Version"
    xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key a
    attend "$EDITEUR_APPUI"
}
editeur_generales() {
    active "ZOR NX Version"
    xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key g
    attend "$GENERALES"
}
# "Importer…" of the main window, up to its question about the open editors.
importer_question() {
    active "ZOR NX Version"
    xdotool key alt+e; sleep 0.4; xdotool key i; sleep 1.5
    attend "ZOR NX" && xdotool search --name "^ZOR NX$" >/dev/null 2>&1
}

demarre
importe "$TRAVAIL/ligne/Ligne des Tilleuls.xlsx"
clic 1202 66 2             # pole list ">>": T02
image tilleuls-T02
verifie "« Ligne des Tilleuls » à l'écran" titre_contient "Ligne des Tilleuls"

editeur_appui
image editeur-appui
editeur_generales
image editeur-generales
[ -n "$REPERAGE" ] && exit 0

# A change typed in each editor, not validated: T02's address and high level
# in the pole editor, the order reference in the general data editor.
active "$EDITEUR_APPUI"
tape_dans "$EDITEUR_APPUI" 299 52 "99 rue Changee"   # "Adresse"
tape_dans "$EDITEUR_APPUI" 145 232 "6,5"            # "Nappe haute"
active "$GENERALES"
tape_dans "$GENERALES" 179 85 "CMD-CHANGEE"        # "Réf. commande"
image changements-tapes

# 1. "Importer…", the question answered "Annuler": nothing changes.
verifie "question sur les fenêtres ouvertes" importer_question
image question-editeurs
xdotool key Escape; sleep 1.5
image question-annulee
verifie "pas de fenêtre d'ouverture après « Annuler »" fermee "Ouverture liste d'appuis"
verifie "« Ligne des Tilleuls » toujours à l'écran" titre_contient "Ligne des Tilleuls"
verifie "éditeur d'appui toujours ouvert" ouverte "$EDITEUR_APPUI"
verifie "données générales toujours ouvertes" ouverte "$GENERALES"
# The pole editor's Valider writes into the study it was opened on; the
# general data editor closed by its Annuler; the annex of the study saved.
active "$EDITEUR_APPUI"
xdotool key alt+v; sleep 3
image appui-valide
verifie "éditeur d'appui fermé par « Valider »" fermee "$EDITEUR_APPUI"
active "$GENERALES"
xdotool key Escape; sleep 1
verifie "données générales fermées par « Annuler »" fermee "$GENERALES"
active "ZOR NX Version"
annexe_c6
image annexe-tilleuls

# 2. Both editors opened again and changed, "Importer…", the question
# answered "OK": the editors close, the other study is read.
editeur_appui
tape_dans "$EDITEUR_APPUI" 299 52 "98 rue Changee"
tape_dans "$EDITEUR_APPUI" 145 232 "6,45"
editeur_generales
tape_dans "$GENERALES" 179 85 "CMD-CHANGEE"
image changements-tapes-2
verifie "question sur les fenêtres ouvertes (2)" importer_question
image question-editeurs-2
xdotool key Return; sleep 1.5
# A study changed is asked about first: it was saved, so nothing is.
if xdotool search --name "^ZOR NX$" >/dev/null 2>&1; then
    image question-inattendue
    note "ÉCHEC : une autre question après « OK »"
    ECHEC=1
    xdotool key alt+c
fi
choisit "Ouverture liste d'appuis" "$TRAVAIL/peupliers/Chemin des Peupliers.xlsx"
image peupliers-ouvert
verifie "éditeur d'appui fermé par « OK »" fermee "$EDITEUR_APPUI"
verifie "données générales fermées par « OK »" fermee "$GENERALES"
verifie "« Chemin des Peupliers » à l'écran" titre_contient "Chemin des Peupliers"
# What the editors show now is the study read: its first pole, its order
# reference.
# A box's text, through the clipboard: the box at the place of the window
# given, else the one that has the focus.
copie() {
    local X Y
    if [ $# -eq 3 ]; then
        eval "$(xdotool getwindowgeometry --shell "$(visible "$1" | head -1)")"
        clic $((X + $2)) $((Y + $3)) 0.3
    fi
    xdotool key ctrl+a ctrl+c; sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
}
editeur_appui && image editeur-appui-peupliers
APPUI_B=$(copie "$EDITEUR_APPUI" 299 24)   # "Nom de l'appui"
verifie "l'éditeur d'appui montre D01 (« $APPUI_B »)" test "$APPUI_B" = D01
xdotool key Escape; sleep 1
editeur_generales && image editeur-generales-peupliers
REF_B=$(copie "$GENERALES" 179 85)
verifie "les données générales montrent CMD-PEUPLIERS (« $REF_B »)" test "$REF_B" = CMD-PEUPLIERS
xdotool key Escape; sleep 1
active "ZOR NX Version"
annexe_c6
image annexe-peupliers

# The two annexes read: the first study's with T02's validated address and
# height and its own header; the second's with its own four poles and
# header, nothing of the first study.
"$PY" - "$TRAVAIL" >"$SORTIE/annexes.txt" <<'PYEOF'
import os, sys, openpyxl
travail = sys.argv[1]
fautes = []
def poles(etude, chemin, entete):
    """The annex's poles by name, its header checked and all printed."""
    wb = openpyxl.load_workbook(chemin)
    f = wb[wb.sheetnames[-1]]
    lignes = {}
    for r in range(9, f.max_row + 1):
        nom = f.cell(r, 1).value
        if nom:
            lignes[nom] = {c: f[f"{c}{r}"].value for c in ("B", "C", "AR", "AS", "AT")}
    c1, c3 = f["C1"].value, f["C3"].value
    print(etude, wb.sheetnames, c1, c3)
    for nom, v in lignes.items():
        print("  ", nom, v)
    if (c1, c3) != entete:
        fautes.append("en-tête de %s : %s %s" % (etude, c1, c3))
    return lignes
print("dossier ligne :", sorted(os.listdir(os.path.join(travail, "ligne"))))
print("dossier peupliers :", sorted(os.listdir(os.path.join(travail, "peupliers"))))
a = os.path.join(travail, "ligne", "CMD-TILLEULS_C6.xlsx")
b = os.path.join(travail, "peupliers", "CMD-PEUPLIERS_C6.xlsx")
for chemin in (a, b):
    if not os.path.exists(chemin):
        fautes.append("absente : " + chemin)
if not fautes:
    la = poles("Tilleuls", a, ("CMD-TILLEULS", "Tilleuls-sur-Loire"))
    t02 = la.get("T02", {})
    if t02.get("C") != "99 rue Changee" or t02.get("AR") != 6.5:
        fautes.append("T02 validé : %s" % t02)
    lb = poles("Peupliers", b, ("CMD-PEUPLIERS", "Peupliers-sur-Cher"))
    attendus = {"D%02d" % i: "%d chemin des Peupliers" % i for i in range(1, 5)}
    if {n: v["C"] for n, v in lb.items()} != attendus:
        fautes.append("appuis de Peupliers : %s" % sorted(lb))
    for nom, v in lb.items():
        if 6.45 in (v["AR"], v["AS"], v["AT"]) or "Changee" in str(v["C"]):
            fautes.append("%s porte la saisie faite sur Tilleuls : %s" % (nom, v))
print("INATTENDU :", fautes if fautes else "rien")
sys.exit(1 if fautes else 0)
PYEOF
[ $? -eq 0 ] || ECHEC=1
cat "$SORTIE/annexes.txt"
kill "$PROGRAMME" 2>/dev/null
PROGRAMME=
exit $ECHEC
