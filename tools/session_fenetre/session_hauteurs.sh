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
if [ $# -lt 2 ]; then
    sed -n '2,13p' "$0" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
export DISPLAY=":$2"
REPERAGE=${3:-}
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
SORTIE="$BUILD/test-output/session-hauteurs"
TRAVAIL=$(mktemp -d /tmp/session-hauteurs.XXXXXX)
APPLI="$TRAVAIL/appli"
PY=/usr/bin/python3
rm -rf "$SORTIE"
mkdir -p "$SORTIE" "$TRAVAIL/ligne"
cp -r "$BUILD/app" "$APPLI"
"$PY" "$SOURCE/tools/etude_demo/etude_demo.py" "$TRAVAIL/demo" >/dev/null
cp "$TRAVAIL/demo/Ligne des Tilleuls.xlsx" "$TRAVAIL/ligne/"

fin_locale() { [ -n "${GARDE:-}" ] && echo "gardé : $TRAVAIL" || rm -rf "$TRAVAIL"; }
. "$SOURCE/tools/session_fenetre/commun.sh"
annexe_c6() { clic 540 63 6; xdotool key Return; sleep 1; }   # toolbar "A&nnexe C6", then "Export terminé"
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
xdotool key alt+e; sleep 0.4; xdotool key i; sleep 1.5
if xdotool search --name "^ZOR NX$" >/dev/null 2>&1; then
    image question-continuer
    xdotool key alt+c      # "&Continuer sans enregistrer"
fi
choisit "Ouverture liste d'appuis" "$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx"
attend "Choix feuille" && image choix-feuille
xdotool key alt+v
sleep 5
image annexe-relue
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
