#!/bin/bash
# Decimal commas in a real window, under the users' language (LC_ALL=fr_FR.UTF-8),
# driven by key and mouse events: the study with a decimal in every numeric
# column ("Chemin des Peupliers", tools/etude_demo) opened, its first
# direction given, in the direction editor, an angle typed with the numeric
# keypad's comma (12,25), a span typed with a comma (45,5: its default sag
# follows, that of 45.5 m), a sag (0,6) and a temperature (13,5) typed with a
# comma, then the annex C6 saved. The annex's export sheet must hold those
# numbers as numbers, and the coordinates held as numbers must stay numbers.
#
# Usage: tools/session_fenetre/session_virgule.sh BUILD_DIR DISPLAY_NUMBER
# Needs Xvfb, openbox, xdotool, ImageMagick's import and python3 with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-virgule/; the
# program runs from a copy of BUILD_DIR/app, so its database is left as it was.
set -u
. "$(dirname "$0")/commun.sh"
session virgule 2 "$@"
TRAVAIL=$(dossier_temporaire virgule)
mkdir -p "$TRAVAIL/etude"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Chemin des Peupliers.xlsx" "$TRAVAIL/etude/"

fin_locale() { rm -rf "$TRAVAIL"; }
ecran
# A box of the direction editor (placed at 88,40 by the window manager):
# clicked, its text selected, the keys typed.
tape() {
    clic "$1" "$2" 0.4
    xdotool key ctrl+a
    shift 2
    for k in "$@"; do
        case "$k" in
            KP_*) xdotool key "$k" ;;
            *) xdotool type --delay 40 "$k" ;;
        esac
    done
    sleep 0.5
}

# A French keyboard whose numeric keypad types a comma (the keypad's
# decimal key gives KP_Separator).
setxkbmap -layout fr -option kpdl:comma
demarre
importe "$TRAVAIL/etude/Chemin des Peupliers.xlsx"
image etude-ouverte

# Toolbar "Portée", on D01 (again when the first click came too early).
for _ in 1 2 3; do
    clic 282 63 2
    [ -n "$(fenetre "Données des portées")" ] && break
done
attend "Données des portées" || exit 1
image directions
tape 371 104 12 KP_Separator 25   # angle, the comma of the numeric keypad
tape 371 132 45,5                 # span
image portee-tapee         # the default sag of 45.5 m, not of 455 m
tape 371 208 0,6                  # sag
tape 491 208 13,5                 # temperature
image fleche-temperature-tapees
xdotool key alt+v
sleep 2
clic 540 63 6              # toolbar "A&nnexe C6"
image annexe-enregistree
xdotool key Return
sleep 1

"$PY" - "$TRAVAIL/etude/CMD-PEUPLIERS_C6.xlsx" >"$SORTIE/annexe.txt" <<'PYEOF'
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Export 1"]
attendu = {"A9": "D01", "T9": 45.5, "U9": 12.25, "W9": 0.6, "X9": 13.5, "D9": 47.40012, "E9": 0.69531, "AM9": 2.5,
           "T10": 32.5, "X10": 12.5, "D12": "47,40078", "E12": "0,69597", "AM12": 3.75}
fautes = []
for ref, v in attendu.items():
    lu = ws[ref].value
    print(f"{ref} : {lu!r}" + ("" if lu == v and type(lu) == type(v) else f"  ATTENDU {v!r}"))
    if lu != v or type(lu) != type(v):
        fautes.append(ref)
print("FAUTES :", fautes if fautes else "aucune")
sys.exit(1 if fautes else 0)
PYEOF
[ $? -eq 0 ] || ECHEC=1
cat "$SORTIE/annexe.txt"
kill "$PROGRAMME" 2>/dev/null
PROGRAMME=
exit $ECHEC
