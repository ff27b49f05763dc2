#!/bin/bash
# Attachment heights typed in a real window, driven by key and mouse events:
# "Ligne des Tilleuls" opened, T02's heights of the high, standard and low
# levels typed as 6, 5,5 and 5 in the pole editor, the annex saved, opened
# again (its newest sheet offered) and saved again. The two export sheets are
# then compared: every figure of the second is the first's, and the heights
# are on T02's row past the printed columns.
#
# Usage: tools/session_fenetre/session_hauteurs.sh BUILD_DIR DISPLAY_NUMBER [reperage]
#   reperage: only the first windows, in pictures, to place the clicks.
# Needs Xvfb, openbox, xdotool, ImageMagick's import and python3 with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-hauteurs/; the
# program runs from a copy of BUILD_DIR/app, so its database is left as it was.
set -u
. "$(dirname "$0")/commun.sh"
session hauteurs 3 "$@"
REPERAGE=${3:-}
TRAVAIL=$(dossier_temporaire hauteurs)
mkdir -p "$TRAVAIL/ligne"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Ligne des Tilleuls.xlsx" "$TRAVAIL/ligne/"

fin_locale() { [ -n "${GARDE:-}" ] && echo "gardé : $TRAVAIL" || rm -rf "$TRAVAIL"; }
ecran
# A box at a place of the screen, emptied and typed into.
tape_dans() {
    clic "$1" "$2" 0.3
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
}

demarre
importe "$TRAVAIL/ligne/Ligne des Tilleuls.xlsx"
clic 1202 66 2             # pole list ">>": T02
image etude-ouverte-T02

# "Appui": the pole editor of T02.
xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key a
attend "es de l.appui"
image editeur-appui
[ -n "$REPERAGE" ] && exit 0
# The three attachment height boxes, "Hauteur d'accrochage des réseaux / sol",
# as the window manager places the editor (top left of the screen).
tape_dans 226 272 "6"
tape_dans 226 300 "5,5"
tape_dans 226 328 "5"
image hauteurs-tapees
xdotool key alt+v
sleep 3
image hauteurs-validees
annexe_c6
image annexe-enregistree

# The annex opened again (its newest sheet offered), then saved again.
rouvre_annexe "$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx"
clic 1202 66 2             # ">>": T02
xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key a
attend "es de l.appui" && image editeur-appui-relu
xdotool key Escape
sleep 1
annexe_c6
image annexe-enregistree-2

# The two export sheets compared, every cell of the printed columns and of
# the kept ones.
"$PY" - "$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx" >"$SORTIE/comparaison.txt" <<'PYEOF'
import sys, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
un, deux = wb["Export 1"], wb["Export 2"]
print("feuilles :", wb.sheetnames)
fautes = []
for r in range(9, max(un.max_row, deux.max_row) + 1):
    a = un.cell(r, 1).value
    if a == "T02":
        print("T02, ligne %d : hauteurs AR AS AT AU = %s ; reste AB = %s, AC = %s" % (
            r, [un.cell(r, c).value for c in range(44, 48)], un[f"AB{r}"].value, un[f"AC{r}"].value))
        if [un.cell(r, c).value for c in range(44, 47)] != [6, 5.5, 5]:
            fautes.append("hauteurs de T02")
    for c in range(1, 48):
        x, y = un.cell(r, c).value, deux.cell(r, c).value
        if x != y:
            fautes.append(f"{get_column_letter(c)}{r} : {x} -> {y}")
for f in fautes:
    print("DIFFÉRENCE", f)
print("INATTENDU :", fautes if fautes else "rien")
sys.exit(1 if fautes else 0)
PYEOF
[ $? -eq 0 ] || ECHEC=1
cat "$SORTIE/comparaison.txt"
kill "$PROGRAMME" 2>/dev/null
PROGRAMME=
exit $ECHEC
