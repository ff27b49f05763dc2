#!/bin/bash
# A session of the program in a real window, driven by key and mouse events,
# on an annex that other programs work on too.
#
# The study imported from its workbook; the raster calibration validated in
# the artery plan (its sheet written into that workbook): the save of the
# annex asks nothing. Another program (openpyxl) types a comment on T06 of
# the annex; the program renames T06 and saves: asked, "Enregistrer quand
# même": the annex keeps the comment and its earlier sheet, and gains the new
# one.
#
# LibreOffice: the annex saved by the program, which keeps its lock beside it;
# a LibreOffice user opens it (read-only: the program's lock) and cannot save
# over it. The program killed, its lock left: the next one opens the annex
# with no question and takes the lock again. The program ended; LibreOffice
# opens the annex first: the program says so at its opening (who, where,
# since when); the LibreOffice user types a comment on T01 and saves; the
# program's save asks (changed, open in LibreOffice): "Annuler" leaves the
# file as LibreOffice saved it; "Lire le fichier tel qu'il est" reads it, the
# comment with it; LibreOffice closed, the next save asks nothing and its
# sheet carries the comment.
#
# Two windows of the program on the annex: the second is told at its opening
# that the first has it open. One after the other: the first renames T02 and
# saves; the second renames T03 and saves: asked (changed, open in the other
# window), it reads the file, renames T03 again and saves anyway: the newest
# sheet has both names. At the same moment: the first renames T04, the second
# T05, both saves asked within a fraction of a second: the second waits for
# the first, then asks; cancelled, the newest sheet is the first window's.
# Then a logout (SIGTERM) with a change unsaved: the save question, then the
# program ends and its lock goes. Last, a colleague's annex the study never
# read, open in his LibreOffice: the save and the calibration ask, naming his
# sheet and cell; "quand même" keeps them.
#
# Usage: tools/session_fenetre/session_annexe_partagee.sh BUILD_DIR DISPLAY_NUMBER
# LibreOffice's profile: $PROFIL_LIBREOFFICE, else a folder of the session.
# Needs Xvfb, openbox, xdotool, ImageMagick's import, LibreOffice with
# python3-uno, and python3 with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-annexe-partagee/;
# the program runs from a copy of BUILD_DIR/app, so its database is left as
# it was. The mouse positions are those of the program's windows on the
# 1600x1000 screen (the main window opens maximized).
set -u
. "$(dirname "$0")/commun.sh"
session annexe-partagee 2 "$@"
ETUDES=$(dossier_temporaire annexe-partagee)
mkdir -p "$ETUDES/annexe"
copie_programme "$ETUDES"
etudes_demo "$ETUDES/demo"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/annexe/"
PROFIL=${PROFIL_LIBREOFFICE:-$ETUDES/profil-libreoffice}
ANNEXE="$ETUDES/annexe/CMD-TILLEULS_C6.xlsx"
VERROU="$ETUDES/annexe/.~lock.CMD-TILLEULS_C6.xlsx#"

LIBRE=
AUTRE=
fin_locale() {
    [ -n "$AUTRE" ] && kill "$AUTRE" 2>/dev/null
    [ -n "$LIBRE" ] && { exec 7>&-; kill "$LIBRE" 2>/dev/null; }
    rm -rf "$ETUDES"
}
ecran

echec() { echo "ÉCHEC : $*" >&2; note "ÉCHEC : $*"; ECHEC=1; }
# The LibreOffice user: started on the annex, given orders one a line, each
# answered on a line of its journal.
libreoffice() {
    mkfifo "$ETUDES/ordres"
    "$PY" "$SOURCE/tools/session_fenetre/libreoffice_utilisateur.py" "$PROFIL" "$ANNEXE" \
        <"$ETUDES/ordres" >"$ETUDES/libreoffice.txt" 2>&1 &
    LIBRE=$!
    exec 7>"$ETUDES/ordres"
    reponse 1
}
# Waits for the n-th line of LibreOffice's answers (120 s at most) and prints it.
reponse() {
    for _ in $(seq 1 240); do
        [ "$(wc -l <"$ETUDES/libreoffice.txt")" -ge "$1" ] && { sed -n "$1p" "$ETUDES/libreoffice.txt"; return; }
        kill -0 "$LIBRE" 2>/dev/null || break
        sleep 0.5
    done
    echec "LibreOffice ne répond pas : $(cat "$ETUDES/libreoffice.txt")"
}
libreoffice_ferme() {
    echo ferme >&7
    exec 7>&-
    wait "$LIBRE"
    LIBRE=
    rm -f "$ETUDES/ordres" "$ETUDES/libreoffice.txt"
}
# The window of a program (by its process) brought to the front; the keys
# and clicks that follow go to it. (xdotool's search takes a window that
# meets any of its conditions unless told --all.)
active() {
    local w
    w=$(xdotool search --all --onlyvisible --pid "$1" --name 'ZOR NX Version' 2>/dev/null | head -1)
    [ -n "$w" ] || { echec "pas de fenêtre du programme $1"; return 1; }
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool windowraise "$w"
    sleep 0.5
}
A=
B=
# "Importer" on the annex: the question of a lock answered OK when it comes,
# the newest sheet chosen.
ouvre_annexe() {
    importe "$ANNEXE"
    if xdotool search --name "Choix feuille" >/dev/null 2>&1; then :; else
        image "${1:-ouverture}"
        xdotool key Return
        sleep 3
    fi
    attend "Choix feuille" || return
    xdotool key alt+v
    sleep 5
}
enregistre_annexe() { clic 540 63 6; }                           # toolbar "A&nnexe C6"
termine_export() { attend "^ZOR NX$" && xdotool key Return; sleep 1; }   # "Export terminé"
# The save's question, in the program of that process (any when none given).
question() {
    if [ $# -eq 1 ]; then
        xdotool search --all --pid "$1" --name "enregistrement de l'annexe" >/dev/null 2>&1
    else
        xdotool search --name "enregistrement de l'annexe" >/dev/null 2>&1
    fi
}
# A key pressed in a window of a program (its process, its title's pattern).
touche_dans() {
    local w
    active "$1"
    w=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1)
    [ -n "$w" ] || { echec "pas de fenêtre « $2 » du programme $1"; return 1; }
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool windowfocus --sync "$w"
    sleep 0.3
    xdotool key "$3"
    sleep 1
}
EDITEUR=
renomme() {   # a pole chosen in the list by its name, renamed
    clic 1052 66 1
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 1
    clic 228 63 2
    attend "Données de l'appui" || return
    EDITEUR=$(xdotool search --onlyvisible --name "Donn.*es de l'appui" | head -1)
    xdotool mousemove --window "$EDITEUR" 299 43 click 1
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key alt+v
    sleep 4
}
md5() { md5sum <"$ANNEXE" | cut -c1-12; }
# The sheets of a workbook, by name.
feuilles() {
    "$PY" -c 'import sys, openpyxl; print(", ".join(openpyxl.load_workbook(sys.argv[1]).sheetnames))' "$1"
}
# The newest "Export" sheet of the annex (or the one named): its name, then
# each pole's name and comment.
derniere_feuille() { feuille_nommee ""; }
feuille_nommee() {
    "$PY" - "$ANNEXE" "$1" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
nom = sys.argv[2] or [n for n in wb.sheetnames if n.startswith("Export ")][-1]
ws = wb[nom]
poles = ["%s%s" % (r[0].value, " (%s)" % r[40].value.strip() if r[40].value and r[40].value.strip() else "")
         for r in ws.iter_rows(min_row=9) if r[0].value]
print(nom + " : " + ", ".join(poles))
PYEOF
}

# --- LibreOffice ---------------------------------------------------------
demarre
PREMIER=$PROGRAMME
importe "$ETUDES/annexe/Ligne des Tilleuls.xlsx"
# The raster calibration validated in the artery plan (toolbar "Ar&tère"):
# its sheet written into the workbook read.
clic 478 63 2
clic 313 632 1             # the plan's "&Caler fond de plan"
xdotool key alt+v          # "&Valider"
attend "^ZOR NX$" && { image calage-valide; xdotool key Return; }
sleep 1
calage=$(feuilles "$ETUDES/annexe/Ligne des Tilleuls.xlsx")
case "$calage" in *"Calage Raster"*) ;; *) echec "le calage n'est pas écrit dans le classeur de l'étude : $calage" ;; esac
enregistre_annexe
question && { echec "après le calage, l'enregistrement dit qu'un autre programme a changé le classeur"
              image question-apres-calage; xdotool key alt+q; sleep 6; }
termine_export
note "1. Calage validé (feuilles du classeur : $calage), annexe enregistrée sans question : $(derniere_feuille) ; verrou du programme : $(cat "$VERROU")"

# Another program (openpyxl, which takes no lock) types a comment on T06 of
# the annex; the program renames T06 and saves: asked, "Enregistrer quand
# même": the new sheet is added to the file as it is now.
"$PY" - "$ANNEXE" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[[n for n in wb.sheetnames if n.startswith("Export ")][-1]]
for r in ws.iter_rows(min_row=9):
    if r[0].value == "T06":
        r[40].value = "Poteau fendu, noté hors du programme"
wb.save(sys.argv[1])
PYEOF
renomme T06 T06a
enregistre_annexe
if question; then
    image question-commentaire-dehors
    xdotool key alt+q      # "Enregistrer &quand même"
    sleep 6
else
    echec "l'enregistrement ne dit rien du commentaire tapé dehors"
fi
termine_export
sur_disque=$(feuilles "$ANNEXE") ; premiere=$(feuille_nommee "Export 1") ; feuille=$(derniere_feuille)
note "1b. Commentaire tapé dehors sur T06, T06 renommé T06a, enregistré quand même : feuilles $sur_disque ; $premiere ; $feuille"
case "$premiere" in *"T06 (Poteau fendu, noté hors du programme)"*) ;; *) echec "le commentaire tapé dehors est perdu" ;; esac
case "$feuille" in "Export 1 "*) echec "pas de nouvelle feuille" ;; *T06a*) ;; *) echec "la nouvelle feuille n'a pas T06a" ;; esac
libreoffice
note "2. LibreOffice ouvre l'annexe : $(sed -n 1p "$ETUDES/libreoffice.txt")"
avant=$(md5)
echo "modifie T01 tapé dans LibreOffice malgré le verrou" >&7
note "   LibreOffice enregistre : $(reponse 2)"
[ "$(md5)" = "$avant" ] || echec "LibreOffice a écrit l'annexe que le programme tient"
libreoffice_ferme

kill -9 "$PREMIER"
wait "$PREMIER" 2>/dev/null
PROGRAMME=
sleep 1
note "3. Programme arrêté net : verrou laissé : $(cat "$VERROU" 2>/dev/null)"
demarre
ouvre_annexe ouverture-verrou-perime
grep -q "zornx:$PROGRAMME;" "$VERROU" 2>/dev/null || echec "le verrou périmé n'est pas remplacé"
note "   Programme relancé, annexe ouverte sans question : verrou : $(cat "$VERROU")"
clic 32 66 2               # toolbar "&Quitter": nothing to save
termine
[ -e "$VERROU" ] && echec "verrou laissé après Quitter"

libreoffice
note "4. LibreOffice ouvre l'annexe d'abord : $(sed -n 1p "$ETUDES/libreoffice.txt") ; son verrou : $(cat "$VERROU")"
demarre
importe "$ANNEXE"
image ouverture-libreoffice
if xdotool search --name "Choix feuille" >/dev/null 2>&1; then
    echec "l'ouverture ne dit pas que LibreOffice a l'annexe"
else
    xdotool key Return     # OK: opened all the same
    sleep 3
fi
attend "Choix feuille" && xdotool key alt+v
sleep 5
echo "modifie T01 Flèche relevée 0,45 m, tapée dans LibreOffice" >&7
note "5. LibreOffice : commentaire tapé sur T01, enregistré : $(reponse 2)"
dehors=$(md5)
enregistre_annexe
if question; then
    image question-changee-libreoffice
    xdotool key Escape     # "&Annuler"
    sleep 2
else
    echec "l'enregistrement ne dit rien du changement fait dans LibreOffice"
    termine_export
fi
[ "$(md5)" = "$dehors" ] || echec "l'annexe de LibreOffice a été écrite après Annuler"
note "6. Enregistrer, question, Annuler : annexe comme LibreOffice l'a enregistrée : $(derniere_feuille)"
enregistre_annexe
if question; then
    xdotool key alt+l      # "&Lire le fichier tel qu'il est"
    sleep 3
    xdotool search --name "Choix feuille" >/dev/null 2>&1 || { image relecture-libreoffice; xdotool key Return; sleep 3; }
    attend "Choix feuille" && xdotool key alt+v
    sleep 5
else
    echec "la deuxième sauvegarde ne demande rien"
fi
libreoffice_ferme
note "7. « Lire le fichier tel qu'il est », LibreOffice fermé (verrou : $(cat "$VERROU" 2>/dev/null))"
enregistre_annexe
question && { echec "question sans changement"; image question-de-trop; xdotool key Escape; }
termine_export
feuille=$(derniere_feuille)
note "8. Enregistré sans question : $feuille"
case "$feuille" in *"T01 (Flèche relevée 0,45 m, tapée dans LibreOffice)"*) ;; *) echec "le commentaire de LibreOffice n'est pas dans la feuille enregistrée" ;; esac

# --- Two windows ---------------------------------------------------------
A=$PROGRAMME
(cd "$APPLI" && exec env LC_ALL="$LANGUE_PROGRAMME" LANG="$LANGUE_PROGRAMME" ./zornx >/dev/null 2>&1) &
AUTRE=$!
B=$AUTRE
for _ in $(seq 1 30); do
    xdotool search --all --pid "$B" --name 'ZOR NX Version' >/dev/null 2>&1 && break
    sleep 0.5
done
active "$B"
importe "$ANNEXE"
image ouverture-autre-fenetre
if xdotool search --name "Choix feuille" >/dev/null 2>&1; then
    echec "la deuxième fenêtre n'est pas prévenue"
else
    xdotool key Return
    sleep 3
fi
attend "Choix feuille" && xdotool key alt+v
sleep 5
note "9. Deuxième fenêtre ouverte sur l'annexe (verrou de la première : $(cat "$VERROU"))"

active "$A"
renomme T02 T02a
enregistre_annexe
question && { echec "la première fenêtre demande"; xdotool key alt+q; sleep 6; }
termine_export
note "10. Fenêtre 1 : T02 renommé T02a, enregistré : $(derniere_feuille)"
active "$B"
renomme T03 T03b
enregistre_annexe
if question; then
    image question-autre-fenetre
    xdotool key alt+l
    sleep 3
    # OK to dropping the unsaved rename, then to the other window's lock.
    for _ in 1 2; do
        xdotool search --name "Choix feuille" >/dev/null 2>&1 || { xdotool key Return; sleep 3; }
    done
    attend "Choix feuille" && xdotool key alt+v
    sleep 5
    renomme T03 T03b
    enregistre_annexe
    if question; then
        image question-verrou-seul
        xdotool key alt+q  # "Enregistrer &quand même"
        sleep 6
    else
        echec "la fenêtre 2 ne dit pas que la fenêtre 1 a l'annexe"
    fi
    termine_export
else
    echec "la fenêtre 2 enregistre sans rien dire"
    termine_export
fi
feuille=$(derniere_feuille)
note "11. Fenêtre 2 : T03 renommé T03b, question, relu, renommé, enregistré quand même : $feuille"
case "$feuille" in *T02a*T03b*) ;; *) echec "il manque un changement dans la feuille la plus récente" ;; esac

active "$A"
ouvre_annexe                # the first window reads what the second saved
renomme T04 T04a
active "$B"
renomme T05 T05b
active "$A"
xdotool mousemove 540 63 click 1
active "$B"
xdotool mousemove 540 63 click 1
sleep 8
image deux-enregistrements-question-en-meme-temps
touche_dans "$A" "^ZOR NX$" Return      # "Export terminé" of the first
sleep 2
if question "$B"; then
    touche_dans "$B" "enregistrement de l'annexe" Escape
    sleep 1
    image question-annulee
else
    echec "la fenêtre 2 a enregistré en même temps sans rien dire"
    touche_dans "$B" "^ZOR NX$" Return
fi
feuille=$(derniere_feuille)
note "12. Enregistrés en même temps : fenêtre 1 écrit, fenêtre 2 a attendu puis demandé (annulé) : $feuille"
case "$feuille" in *T04a*) ;; *) echec "la feuille de la fenêtre 1 manque" ;; esac
case "$feuille" in *T05b*) echec "la fenêtre 2 a écrit sans question" ;; esac

active "$B"
xdotool key alt+f          # "&Fichier", "&Quitter"
sleep 0.5
xdotool key q
sleep 2
attend "Quitter COMAC" && xdotool key alt+q   # "&Quitter sans enregistrer"
sleep 2
kill -0 "$B" 2>/dev/null && echec "la fenêtre 2 ne s'est pas fermée"
AUTRE=
# --- A logout -------------------------------------------------------------
# SIGTERM (a logout, a shutdown) with an unsaved change: the save question,
# then the program ends and its lock goes.
active "$A"
renomme T04a T04c
kill -TERM "$A"
if attend "Quitter COMAC"; then
    image fin-de-session-question
    xdotool key alt+q      # "&Quitter sans enregistrer"
else
    echec "SIGTERM : rien n'est demandé de l'étude non enregistrée"
fi
termine
[ -e "$VERROU" ] && echec "verrou laissé à la fin"
note "13. SIGTERM, T04a renommé sans enregistrer : question « Quitter COMAC », quitté ; verrou enlevé"

# --- A colleague's annex, open in his LibreOffice --------------------------
# The study imported from its own workbook, beside a colleague's annex of the
# same order that it never read (his sheet "Notes Jean", his note in AO12 of
# the first sheet) and his LibreOffice lock: the save names what the annex
# holds that the study has not and who has it open, "Enregistrer ailleurs"
# first; "Enregistrer &quand même" adds the new sheet, his sheet and note
# kept. The calibration validated while his lock is still there: asked in
# turn; "quand même" writes its sheet, his kept.
mkdir -p "$ETUDES/collegue"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/collegue/"
ANNEXE="$ETUDES/collegue/CMD-TILLEULS_C6.xlsx"
"$PY" - "$ETUDES/collegue/Ligne des Tilleuls.xlsx" "$ANNEXE" <<'PYEOF'
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
wb.worksheets[0]["AO12"] = "note de Jean"
wb.create_sheet("Notes Jean")["A1"] = "à revoir avec Jean"
wb.save(sys.argv[2])
PYEOF
printf 'Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;' \
    >"$ETUDES/collegue/.~lock.CMD-TILLEULS_C6.xlsx#"
de_jean() {
    "$PY" -c 'import sys, openpyxl; wb = openpyxl.load_workbook(sys.argv[1]); print(wb.worksheets[0]["AO12"].value, "/", ", ".join(wb.sheetnames))' "$ANNEXE"
}
demarre
importe "$ETUDES/collegue/Ligne des Tilleuls.xlsx"
enregistre_annexe
if question; then
    image collegue-question
    xdotool key alt+q      # "Enregistrer &quand même"
    sleep 6
else
    echec "l'annexe du collègue est remplacée sans question"
fi
termine_export
jean=$(de_jean)
note "14. Annexe du collègue ouverte chez lui, enregistrée quand même : $jean"
case "$jean" in "note de Jean / "*"Notes Jean"*"Export "*) ;; *) echec "la feuille ou la note du collègue est perdue" ;; esac
clic 478 63 2              # toolbar "Ar&tère"
clic 313 632 1             # the plan's "&Caler fond de plan"
xdotool key alt+v          # "&Valider"
sleep 2
if question; then
    image calage-collegue-question
    xdotool key alt+q      # "Enregistrer &quand même"
    sleep 4
else
    echec "le calage est écrit sans question dans l'annexe que le collègue a ouverte"
fi
attend "^ZOR NX$" && { image calage-collegue; xdotool key Return; }
jean=$(de_jean)
note "15. Calage validé, verrou du collègue là, enregistré quand même : $jean"
case "$jean" in "note de Jean / "*"Notes Jean"*"Calage Raster"*) ;; *) echec "calage absent, ou feuille du collègue perdue" ;; esac
xdotool key alt+f; sleep 0.5; xdotool key q; sleep 2
termine
note "Images et journal dans $SORTIE"
exit $ECHEC
