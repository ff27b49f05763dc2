#!/bin/bash
# A session of the program in a real window, driven by key and mouse events:
# studies read one after the other, changed, saved through the save questions.
# It checks that each save goes to the file the question names (the study's
# own annex C6 workbook) and that nothing else is written anywhere: not into
# the program's folder, not into another study's file. A last session follows
# an annex through two saves: a photo added, the annex saved, opened again
# (its newest sheet offered), an address changed, saved again: the annex keeps
# the photo and the address; then the study opened from its own file again
# cannot replace that annex without the question.
#
# Usage: tools/session_fenetre/session_enregistrement.sh BUILD_DIR DISPLAY_NUMBER
#   BUILD_DIR       the build tree (BUILD_DIR/app/zornx, BUILD_DIR/test-output)
#   DISPLAY_NUMBER  a free X display number: the script starts Xvfb and openbox
#                   on it and stops them at the end
# Needs Xvfb, openbox, xdotool, ImageMagick's import and convert and python3
# with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-enregistrement/.
# The mouse positions are those of the program's windows on the 1600x1000
# screen the script makes (the main window opens maximized, its dialogs are
# centred).
set -u
. "$(dirname "$0")/commun.sh"
session enregistrement 2 "$@"
ETUDES=$(dossier_temporaire enregistrement)
APPLI="$BUILD/app"
mkdir -p "$ETUDES/ligne" "$ETUDES/deux" "$ETUDES/un" "$ETUDES/photos"

etudes_demo "$ETUDES/demo"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/ligne/"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/deux/Ligne bis.xlsx"
cp "$ETUDES/demo/Un appui.xlsx" "$ETUDES/un/"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/photos/"
rm -rf "$ETUDES/demo"
PHOTO=$(dossier_temporaire photo)/poteau.jpg
convert -size 320x240 gradient:darkgreen-yellow -pointsize 40 -fill white -annotate +60+130 'Poteau T01' "$PHOTO"

ecran
# "&Ajouter câble": every pole ticked, the level of the first copied to all,
# cable FO 24 ADSS, validated.
ajoute_cable() {
    xdotool key alt+e
    sleep 0.4
    xdotool key a Return
    attend "Ajout d'un câble" || return
    clic 522 388           # tick every pole
    clic 429 446           # first row: the current row
    clic 618 389           # copy its level to the ticked rows
    clic 625 274 1         # the cable list
    xdotool type --delay 30 "FO 24"
    xdotool key Return
    sleep 0.5
    image ajout-cable
    xdotool key alt+v
    sleep 5
}
# The save question now shown, in a picture: the file it names is read there.
question() {
    attend "$1" || return
    image "$2"
}

# The files of the study folders and of the program's folder, with their
# fingerprints; the program's log is its own.
etat() {
    (cd "$ETUDES" && find . -type f -exec md5sum {} + | sort -k2)
    (cd "$APPLI" && find . -type f ! -name Zornx.log -exec md5sum {} + | sed 's|  \./|  APPLI/|' | sort -k2)
}
feuilles() { "$PY" -c "import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1]).sheetnames)" "$1"; }

etat >"$SORTIE/avant.txt"

# ---- Session 1: a study imported, a cable added, a replacement chosen, quit.
demarre
image demarrage
importe "$ETUDES/ligne/Ligne des Tilleuls.xlsx"
image etude-importee
ajoute_cable
image cable-ajoute
clic 1202 66 2             # pole list ">>": T02
clic 338 66 4              # "C&alcul": the results window
clic 879 394 1             # tab "Appuis proposés en remplacement"
image propositions
clic 1092 490 2            # tick MC8 MAX
clic 1311 630 3            # "&Remplacer appui"
image remplacement
clic 32 66 1               # toolbar "&Quitter"
question "Quitter COMAC" question-quitter
xdotool key alt+e          # "&Enregistrer et quitter"
attend "^ZOR NX$" && sleep 3
image export-termine
xdotool key Return
termine
etat >"$SORTIE/apres-1.txt"
note "Session 1 : fichiers changés ou créés :"
diff "$SORTIE/avant.txt" "$SORTIE/apres-1.txt" | grep '^>' | tee -a "$SORTIE/journal.txt"
note "  feuilles de ligne/CMD-TILLEULS_C6.xlsx : $(feuilles "$ETUDES/ligne/CMD-TILLEULS_C6.xlsx")"

# ---- Session 2: a second study imported and changed, then a one-pole study
# opened through "&Ouvrir" (saved first), changed, then the close box.
demarre
importe "$ETUDES/deux/Ligne bis.xlsx"
ajoute_cable
clic 90 66 1               # toolbar "&Ouvrir"
question "^ZOR NX$" question-continuer
xdotool key alt+e          # "&Enregistrer et continuer"
sleep 5
image export-termine-2
xdotool key Return
choisit "Ouverture étude" "$ETUDES/un/Un appui.xlsx"
image un-appui
clic 338 66 4              # "C&alcul"
clic 879 394 1             # proposals tab, then "Retour appui initial": a change
clic 1311 672 2
image un-appui-change
xdotool key alt+F4         # the main window's close box
question "Quitter COMAC" question-case-fermeture
xdotool key alt+a          # "&Annuler": the program stays
sleep 1
image annule
xdotool key alt+F4
attend "Quitter COMAC"
xdotool key alt+e          # "&Enregistrer et quitter"
sleep 5
image export-termine-3
xdotool key Return
termine
etat >"$SORTIE/apres-2.txt"
note "Session 2 : fichiers changés ou créés :"
diff "$SORTIE/apres-1.txt" "$SORTIE/apres-2.txt" | grep '^>' | tee -a "$SORTIE/journal.txt"
for f in deux/CMD-TILLEULS_C6.xlsx un/CMD-TILLEULS_C6.xlsx; do
    [ -f "$ETUDES/$f" ] && note "  feuilles de $f : $(feuilles "$ETUDES/$f")"
done

# What must hold: only the annexes named by the questions were written.
attendus=$'deux/CMD-TILLEULS_C6.xlsx\nligne/CMD-TILLEULS_C6.xlsx\nun/CMD-TILLEULS_C6.xlsx'
ecrits=$(diff "$SORTIE/avant.txt" "$SORTIE/apres-2.txt" | grep '^>' | awk '{print $3}' | sed 's|^\./||' | sort)
if [ "$ecrits" != "$attendus" ]; then
    echo "ÉCHEC : fichiers écrits : $ecrits" >&2
    ECHEC=1
fi

# ---- Session 3: a photo added to T01, the annex saved, opened again, an
# address changed, saved again; then the study's own file read again and
# changed: its export would replace that annex, and asks first.
ANNEXE="$ETUDES/photos/CMD-TILLEULS_C6.xlsx"
# The pole editor of the current pole (toolbar "&Appui"); the window manager
# places it anew each time: its address box and "Photo 1" are clicked at
# their places in the window.
EDITEUR=
editeur() {
    clic 228 63 2
    attend "Données de l'appui" && EDITEUR=$(fenetre "Données de l'appui" | head -1)
}
dans_editeur() { xdotool mousemove --window "$EDITEUR" "$1" "$2" click 1; sleep "${3:-0.6}"; }
adresse() { dans_editeur 299 73 0.3; xdotool key ctrl+a; xdotool type --delay 10 "$1"; sleep 0.3; }
lance_annexe_c6() { clic 540 63 6; }   # toolbar "A&nnexe C6", what follows answered here
demarre
importe "$ETUDES/photos/Ligne des Tilleuls.xlsx"
editeur
dans_editeur 545 749 1     # "Photo 1"
choisit "Charge photo" "$PHOTO"
image photo-ajoutee
xdotool key alt+a          # "&Annuler": the photo stays, the pole is unchanged
sleep 1
lance_annexe_c6
attend "^ZOR NX$" && image annexe-enregistree
xdotool key Return
importe "$ANNEXE"
attend "Choix feuille" && image choix-feuille-proposee
xdotool key alt+v          # the sheet offered: the newest "Export"
sleep 5
editeur
image photo-de-l-annexe-relue
adresse "8 place de la Mairie"
xdotool key alt+v          # "&Valider"
sleep 4
lance_annexe_c6
xdotool key Return
sleep 1
relu=$("$PY" - "$ANNEXE" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames[-1], "|", wb[wb.sheetnames[-1]]["C9"].value, "|", len(wb["Photos"]._images), "|", wb["Photos"]["A3"].value)
PYEOF
)
note "Session 3 : annexe enregistrée deux fois : $relu"
if [ "$relu" != "Export 2 | 8 place de la Mairie | 1 | T01_1.jpg" ]; then
    echo "ÉCHEC : l'annexe relue puis enregistrée ne garde pas la photo et l'adresse : $relu" >&2
    ECHEC=1
fi
empreinte=$(md5sum <"$ANNEXE")
importe "$ETUDES/photos/Ligne des Tilleuls.xlsx"
editeur
adresse "3 rue des Ecoles"
xdotool key alt+v
sleep 4
lance_annexe_c6
# The earlier annex holds what this study has not (its photo, its sheets):
# the question names it, "Enregistrer ailleurs" first.
question "^ZOR NX : enregistrement de l'annexe$" question-remplacer-annexe
xdotool key Escape         # "Annuler": nothing written
sleep 1
clic 32 66 2               # toolbar "&Quitter"
question "Quitter COMAC" question-quitter-remplacement
xdotool key alt+q          # "&Quitter sans enregistrer"
termine
if [ "$(md5sum <"$ANNEXE")" != "$empreinte" ]; then
    echo "ÉCHEC : l'annexe enregistrée auparavant a été remplacée sans la question" >&2
    ECHEC=1
fi
note "  l'annexe enregistrée auparavant est restée telle quelle : $([ "$(md5sum <"$ANNEXE")" = "$empreinte" ] && echo oui || echo non)"
note "  dossiers de photos : $(cd "$ETUDES/photos" && find . -name '*.jpg' | sort | tr '\n' ' ')"
rm -rf "$(dirname "$PHOTO")"
note "Images et journal dans $SORTIE"
rm -rf "$ETUDES"
exit $ECHEC
