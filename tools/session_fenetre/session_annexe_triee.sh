#!/bin/bash
# A study whose annex a spreadsheet user reordered, in a real window driven by
# key and mouse events. The study imported, its annex saved; in LibreOffice
# (the engine of its window, through tests/common/tableur.py) a copy of the
# annex has the pole row of the third pole deleted, another copy the rows of
# that pole sorted by their neighbour, backwards, so that one direction row
# stands above its pole row. Each copy opened through "Importer": the
# program's message names the direction row and says where its pole row is
# (deleted, below); the pictures "annexe-relue" show it. A third copy has
# columns W and X swapped (X cut and pasted before W): it is read without a
# word, each column where it went. A fourth, in a folder of its own, has the
# third pole's rows emptied: the reading stops there, and "Annexe C6" then
# asks before saving the poles read; cancelled, nothing is written.
#
# Usage: tools/session_fenetre/session_annexe_triee.sh BUILD_DIR DISPLAY_NUMBER
# Needs Xvfb, openbox, xdotool, ImageMagick's import, LibreOffice with
# python3-uno, and python3 with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-annexe-triee/;
# the program runs from a copy of BUILD_DIR/app, so its database is left as
# it was.
set -u
. "$(dirname "$0")/commun.sh"
session annexe-triee 2 "$@"
TRAVAIL=$(dossier_temporaire annexe-triee)
mkdir -p "$TRAVAIL/ligne" "$TRAVAIL/arret"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Ligne des Tilleuls.xlsx" "$TRAVAIL/ligne/"
ANNEXE="$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx"
fin_locale() { rm -rf "$TRAVAIL"; }
ecran
echec() { echo "ÉCHEC : $*" >&2; note "ÉCHEC : $*"; ECHEC=1; }

demarre
importe "$TRAVAIL/ligne/Ligne des Tilleuls.xlsx"
annexe_c6
image annexe-enregistree
[ -f "$ANNEXE" ] || { echec "pas d'annexe $ANNEXE"; exit 1; }

# The third pole of "Export 1": its name, its pole row, its last row, the
# name of the pole above, and the order of the sort that takes one of its
# direction rows above its pole row.
read -r NOM PREMIERE DERNIERE DESSUS DECROISSANT < <("$PY" - "$ANNEXE" <<'EOF'
import sys, openpyxl
f = openpyxl.load_workbook(sys.argv[1])["Export 1"]
poles = [r for r in range(9, f.max_row + 1) if f.cell(r, 1).value]
r = poles[2]
fin = (poles[3] if len(poles) > 3 else f.max_row + 1) - 1
y = {l: str(f.cell(l, 25).value or "").upper() for l in range(r, fin + 1)}
decroissant = max(y, key=lambda l: (y[l], -l)) != r
print(f.cell(r, 1).value, r, fin, f.cell(poles[1], 1).value, "true" if decroissant else "false")
EOF
)
note "Appui $NOM, lignes $PREMIERE à $DERNIERE, sous $DESSUS"
[ "$DERNIERE" -gt "$PREMIERE" ] || { echec "l'appui $NOM n'a qu'une ligne"; exit 1; }
cat >"$TRAVAIL/cas.json" <<EOF
{"$TRAVAIL/ligne/supprime.xlsx": [{"feuille": "Export 1", "supprime_lignes": $PREMIERE}],
 "$TRAVAIL/ligne/trie.xlsx": [{"feuille": "Export 1", "trie": "$PREMIERE:$DERNIERE", "colonne": "Y", "decroissant": $DECROISSANT}],
 "$TRAVAIL/ligne/echange.xlsx": [{"feuille": "Export 1", "deplace_colonne": "X", "avant": "W"}],
 "$TRAVAIL/arret/arretee.xlsx": [{"feuille": "Export 1", "efface": "A$PREMIERE:AW$DERNIERE"}]}
EOF
"$PY" "$SOURCE/tests/common/tableur.py" "$ANNEXE" "$TRAVAIL/cas.json" || { echec "LibreOffice"; exit 1; }

# Each copy opened: the program's message box, in a picture (its text names
# the row and where its pole row is), closed.
lit_copie() {
    rouvre_annexe "$TRAVAIL/ligne/$1.xlsx"
    if [ -n "$(fenetre "^ZOR NX$")" ]; then
        note "$1 : message de lecture, image $(printf '%02d' $etape)"
    else
        echec "$1 : aucun message à la lecture"
    fi
    xdotool key Return
    sleep 1
    image "$1-lu"
}
lit_copie supprime
lit_copie trie

# W and X swapped: read as the sheet shows it, no message.
rouvre_annexe "$TRAVAIL/ligne/echange.xlsx"
if [ -n "$(fenetre "^ZOR NX$")" ]; then
    image echange-message
    echec "echange : message à la lecture"
    xdotool key Return
    sleep 1
fi
image echange-lu

# A reading stopped at the third pole, then "Annexe C6": a question names the
# rows not read and where the save would go; cancelled, no annex is written.
rouvre_annexe "$TRAVAIL/arret/arretee.xlsx"
if [ -n "$(fenetre "^ZOR NX$")" ]; then
    note "arretee : message de lecture, image $(printf '%02d' $etape)"
else
    echec "arretee : aucun message à la lecture"
fi
xdotool key Return
sleep 1
clic 540 63 6
if [ -n "$(fenetre "^ZOR NX$")" ]; then
    image question-lue-en-partie
    note "arretee : question avant d'enregistrer, image $(printf '%02d' $etape)"
    xdotool key Escape
    sleep 2
else
    echec "arretee : « Annexe C6 » n'a rien demandé"
fi
image arretee-apres-annexe
if ls "$TRAVAIL/arret/"*_C6.xlsx >/dev/null 2>&1; then
    echec "arretee : une annexe a été écrite"
fi

# Ended as a logout ends it (SIGTERM): nothing to save, it asks nothing.
kill "$PROGRAMME" 2>/dev/null
termine
note "Images et journal dans $SORTIE"
exit $ECHEC
