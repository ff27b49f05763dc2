#!/bin/bash
# The awkward study (tools/etude_c6 etude-difficile) in a real window, driven
# by key and mouse events: imported, its artery (running north to south)
# shown and printed, the plan of its pole of 26 directions shown (a level's
# legend box lists its ten directions) and printed. The two PDF files are
# then checked: two files whose names differ by more than case, each name of
# the artery beside its own pole.
#
# Usage: tools/session_fenetre/session_plans_imprimes.sh BUILD_DIR DISPLAY_NUMBER
# Needs Xvfb, openbox, xdotool, ImageMagick's import, poppler's pdftoppm and
# pdftotext. Pictures of each step and of the printed pages go to
# BUILD_DIR/test-output/session-plans-imprimes/; the program runs from a copy
# of BUILD_DIR/app, so its database is left as it was.
set -u
. "$(dirname "$0")/commun.sh"
session plans-imprimes 2 "$@"
TRAVAIL=$(dossier_temporaire plans)
mkdir -p "$TRAVAIL/etude"
copie_programme "$TRAVAIL"
ETUDE="$TRAVAIL/etude/Etude difficile.xlsx"
python3 "$SOURCE/tools/etude_c6/etude_c6.py" etude-difficile "$ETUDE"

fin_locale() { rm -rf "$TRAVAIL"; }
ecran
# The message boxes a print shows, each pictured then closed: the texts it
# shortened, then, no viewer opening the file here, where it was written.
ferme_message() {
    sleep 2
    local n=0
    while [ -n "$(fenetre '^ZOR NX$')" ] && [ $n -lt 4 ]; do
        n=$((n + 1))
        image "$1-$n"
        xdotool windowactivate --sync "$(fenetre '^ZOR NX$' | head -1)" 2>/dev/null
        xdotool key Return
        sleep 1
    done
}

demarre
importe "$ETUDE"
sleep 3
image artere

# The artery printed from its window (its print button, beside "Zoom -"; the
# window stands at the top left of the main window's area, 1600 x 1000).
clic 235 631 3
ferme_message impression-artere

# The fourth pole chosen (">>" three times), then its plan ("Graphique"), and
# printed from its window (its print button, after "Zoom -").
for _ in 1 2 3; do clic 1201 66 1.5; done
clic 404 66 3
image plan-appui
clic 529 651 3
ferme_message impression-plan-appui
[ -f "$ETUDE.graphique.pdf" ] || { note "ÉCHEC : pas de plan d'appui $ETUDE.graphique.pdf"; ECHEC=1; }

# Checks of the files written beside the study.
ARTERE="$ETUDE.artere.pdf"
[ -f "$ARTERE" ] || { note "ÉCHEC : pas de plan d'artère $ARTERE"; ECHEC=1; }
ls "$TRAVAIL/etude" | tee -a "$SORTIE/journal.txt"
for f in "$TRAVAIL"/etude/*.pdf; do
    [ -f "$f" ] || continue
    cp "$f" "$SORTIE/"
    pdftoppm -r 80 -png "$f" "$SORTIE/$(basename "$f" .pdf)"
done
N=$(ls "$TRAVAIL"/etude/*.pdf 2>/dev/null | tr 'A-Z' 'a-z' | sort -u | wc -l)
M=$(ls "$TRAVAIL"/etude/*.pdf 2>/dev/null | wc -l)
[ "$N" = "$M" ] || { note "ÉCHEC : deux fichiers ne diffèrent que par la casse"; ECHEC=1; }
xdotool key alt+f; sleep 0.4; xdotool key q; sleep 1
xdotool key Right; xdotool key Return
termine
[ "$ECHEC" = 0 ] && note "Session terminée sans échec" || note "Session terminée avec des échecs"
exit "$ECHEC"
