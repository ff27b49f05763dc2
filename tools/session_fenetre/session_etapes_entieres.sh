#!/bin/bash
# The editors as whole steps in a real window, under the users' language
# (LC_ALL=fr_FR.UTF-8) on a French keyboard, driven by key and mouse events.
# The study "Chemin des Peupliers" (tools/etude_demo), its first pole D01 read
# with the electrical neighbourhood "BTC", which the pole editor's list does
# not offer. In the direction editor of D01: a span pasted from the clipboard
# with a no-break space ("1 234,5") refused at Valider; a span of 45 and an
# angle of 4000,01 refused, then 40 and 50,5 typed back and validated; the
# editor opened again, a span of 99 typed, "Annuler". The pole editor of D01
# validated untouched. D01 turned by "Tourner appui": 12,5 typed, "+", the
# tick. The annex C6 saved must hold D01's span 40 and angle 50.5 - 13.5 = 37
# as numbers and its neighbourhood "BTC"; each refusal must have been said
# (the window pictures show the messages).
#
# Usage: tools/session_fenetre/session_etapes_entieres.sh BUILD_DIR DISPLAY_NUMBER
# Needs Xvfb, openbox, xdotool, xclip, ImageMagick's import and python3 with
# openpyxl. Pictures of each step go to BUILD_DIR/test-output/session-etapes/;
# the program runs from a copy of BUILD_DIR/app, so its database is left as
# it was.
set -u
. "$(dirname "$0")/commun.sh"
session etapes 2 "$@"
TRAVAIL=$(dossier_temporaire etapes)
mkdir -p "$TRAVAIL/etude"
copie_programme "$TRAVAIL"
etudes_demo "$TRAVAIL/demo"
cp "$TRAVAIL/demo/Chemin des Peupliers.xlsx" "$TRAVAIL/etude/"
"$PY" - "$TRAVAIL/etude/Chemin des Peupliers.xlsx" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Etude"] if "Etude" in wb.sheetnames else wb.worksheets[0]
ws["P9"] = "BTC"
wb.save(sys.argv[1])
PYEOF

fin_locale() { rm -rf "$TRAVAIL"; }
ecran
# A box of the direction editor (placed at 88,40 by the window manager):
# clicked, its text selected, the text typed.
tape() {
    clic "$1" "$2" 0.4
    xdotool key ctrl+a
    xdotool type --delay 40 "$3"
    sleep 0.5
}
# "&Valider" of the window in front; a message box it shows, pictured and
# closed: 0 when there was one.
valide() {
    xdotool key alt+v
    sleep 2
    if [ -n "$(fenetre "^ZOR NX$")" ] || xdotool search --name "^ZOR NX$" >/dev/null 2>&1; then
        image "$1"
        xdotool key Return
        sleep 1
        return 0
    fi
    image "$1-sans-message"
    return 1
}
directions() {
    for _ in 1 2 3; do
        clic 282 63 2      # toolbar "Portée", on D01
        [ -n "$(fenetre "Données des portées")" ] && break
    done
    attend "Données des portées"
}

setxkbmap -layout fr -option kpdl:comma
demarre
importe "$TRAVAIL/etude/Chemin des Peupliers.xlsx"
xdotool key Return          # "merci de préciser" of the reader, if said
sleep 1
image etude-ouverte

directions || exit 1
image directions
# A span pasted with a no-break space between its thousands.
printf '1\xc2\xa0234,5' | xclip -selection clipboard
clic 371 132 0.4
xdotool key ctrl+a ctrl+v
sleep 0.5
image portee-collee
valide refus-espace-insecable || { note "ÉCHEC : « 1 234,5 » collé n'est pas refusé"; ECHEC=1; }
tape 371 132 45
tape 371 104 4000,01
valide refus-angle || { note "ÉCHEC : l'angle 4000,01 n'est pas refusé"; ECHEC=1; }
tape 371 132 40
tape 371 104 50,5
image retapees
valide valide-apres-refus && { note "ÉCHEC : 40 et 50,5 refusés"; ECHEC=1; }

# Opened again, a span typed, "Annuler".
directions || exit 1
tape 371 132 99
xdotool key alt+a
sleep 1
image annule

# The pole editor of D01, validated untouched.
xdotool key alt+e; sleep 0.4; xdotool key s; sleep 0.4; xdotool key a
attend "es de l.appui" && image editeur-appui
xdotool key alt+v
sleep 2
image appui-valide
# "Calcul", then "Tourner appui" of the results window: 12,5 typed, "+"
# (13,5), the tick: D01's directions turn by 13.5 grades.
clic 338 66 4
image resultats
tape_resultats() { clic 1326 270 0.4; xdotool key ctrl+a; xdotool type --delay 40 "$1"; sleep 0.4; }
tape_resultats 12,5
clic 1378 270 1.5
image tourner-plus
clic 1433 270 4
image tourne
annexe_c6
image annexe-enregistree

"$PY" - "$TRAVAIL/etude/CMD-PEUPLIERS_C6.xlsx" >"$SORTIE/annexe.txt" <<'PYEOF'
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Export 1"]
attendu = {"A9": "D01", "T9": 40, "U9": 37, "P9": "BTC"}
fautes = []
for ref, v in attendu.items():
    lu = ws[ref].value
    egal = lu == v and (isinstance(v, str) == isinstance(lu, str))
    print(f"{ref} : {lu!r}" + ("" if egal else f"  ATTENDU {v!r}"))
    if not egal:
        fautes.append(ref)
print("FAUTES :", fautes if fautes else "aucune")
sys.exit(1 if fautes else 0)
PYEOF
[ $? -eq 0 ] || ECHEC=1
cat "$SORTIE/annexe.txt"
kill "$PROGRAMME" 2>/dev/null
PROGRAMME=
exit $ECHEC
