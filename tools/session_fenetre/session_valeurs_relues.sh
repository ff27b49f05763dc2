#!/bin/bash
# A study through its annex in a real window, driven by key and mouse events:
# the upstream FTTx flag set to "Non" in the general data, every pole passed
# through the direction editor without a change, the annex saved, the 30 m
# row of the sag table changed, the annex opened again and saved again. The
# two export sheets are then compared: the flag is "Non", and no sag and no
# remaining effort changed but the default sags that follow the table.
#
# Usage: tools/session_fenetre/session_valeurs_relues.sh BUILD_DIR DISPLAY_NUMBER [reperage]
#   reperage: only the first windows, in pictures, to place the clicks.
# Needs Xvfb, openbox, xdotool, ImageMagick's import and python3 with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-valeurs-relues/;
# the program runs from a copy of BUILD_DIR/app, so its database is left as
# it was.
set -u
. "$(dirname "$0")/commun.sh"
session valeurs-relues 3 "$@"
REPERAGE=${3:-}
TRAVAIL=$(dossier_temporaire valeurs)
mkdir -p "$TRAVAIL/ligne"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Ligne des Tilleuls.xlsx" "$TRAVAIL/ligne/"

fin_locale() { rm -rf "$TRAVAIL"; }
ecran
# A click at a place of a window, whatever place the window manager gave it.
dans() {
    local w
    w=$(fenetre "$1" | head -1)
    xdotool mousemove --window "$w" "$2" "$3" click 1
    sleep "${4:-0.6}"
}

demarre
importe "$TRAVAIL/ligne/Ligne des Tilleuls.xlsx"
image etude-ouverte

# "Générales": the upstream FTTx flag set to "Non".
xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key g
attend "Données générales de l'étude"
image generales
if [ -n "$REPERAGE" ]; then
    xdotool key Escape; sleep 0.5
    xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key d
    attend "Données des portées"; image directions
    xdotool key Escape; sleep 0.5
    xdotool key alt+f; sleep 0.4; xdotool key f; sleep 0.3; xdotool key Return
    attend "Tableau des fl"; image fleches
    exit 0
fi
clic 972 313               # "Déploiements ponctuels, NRA-SR, liaison de Collecte": "Non"
image generales-non
xdotool key alt+v
sleep 1

# Every pole: "Portée", ">" through its directions, "&Valider", then ">>".
for i in 1 2 3 4 5 6; do
    clic 282 63 2          # toolbar "Portée"
    attend "Données des portées" || break
    for _ in 1 2 3 4; do clic 521 61 0.3; done
    [ $i = 2 ] && image directions-T02
    xdotool key alt+v
    sleep 2
    clic 1202 66 2         # pole list ">>"
done
image poles-parcourus
annexe_c6
image annexe-enregistree

# "BD &Flèches": the sag of the 30 m row, 0.55 m, becomes 0.65 m.
xdotool key alt+f; sleep 0.4; xdotool key f; sleep 0.3; xdotool key Return
sleep 2                    # a window inside the main window: the keyboard reaches it
xdotool key Tab Tab Tab    # from the first span to the sag of the second row (30 m)
xdotool key ctrl+a
xdotool type --delay 20 "0,65"
image table-changee
clic 52 948 2              # "&Enregistrer" (the window placed at the bottom left)
image table-enregistree
clic 488 948 1             # "&Fermer"

# The annex opened again (its newest sheet offered), then saved again.
rouvre_annexe "$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx"
xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key g
attend "Données générales de l'étude" && image generales-relues
xdotool key alt+a
sleep 1
annexe_c6
image annexe-enregistree-2

# The two export sheets compared.
"$PY" - "$TRAVAIL/ligne/CMD-TILLEULS_C6.xlsx" >"$SORTIE/comparaison.txt" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
un, deux = wb["Export 1"], wb["Export 2"]
print("feuilles :", wb.sheetnames)
print("E5 :", un["E5"].value, "->", deux["E5"].value)
fautes = []
if deux["E5"].value != "Non" or un["E5"].value != "Non":
    fautes.append("E5")
for r in range(9, un.max_row + 1):
    for col in "ASTUVWXYABACAD" and ("A", "S", "T", "U", "V", "W", "X", "Y", "AB", "AC", "AD"):
        a, b = un[f"{col}{r}"].value, deux[f"{col}{r}"].value
        if a != b:
            defaut = un[f"W{r}"].font.i
            suit = col == "W" and defaut and un[f"T{r}"].value in (25, 30)
            effort = col in ("AB", "AC") and un[f"A{r}"].value in ("T01", "T04", "T05", "T06")
            print(f"{col}{r} : {a} -> {b}" + (" (flèche par défaut de la table)" if suit else " (pole with 25 or 30 m defaults)" if effort else " INATTENDU"))
            if not (suit or effort):
                fautes.append(f"{col}{r}")
print("INATTENDU :", fautes if fautes else "rien")
sys.exit(1 if fautes else 0)
PYEOF
[ $? -eq 0 ] || ECHEC=1
cat "$SORTIE/comparaison.txt"
kill "$PROGRAMME" 2>/dev/null
PROGRAMME=
exit $ECHEC
