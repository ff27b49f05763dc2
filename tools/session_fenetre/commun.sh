# What the real-window sessions share: their arguments and folders, the
# screen (Xvfb and openbox on $DISPLAY, stopped at the end), pictures of each
# step, waiting for a window, clicks, the program started and awaited, its
# file dialogs, "Importer" and the annex.
# A session script sources this file first, calls `session` with its name and
# arguments, prepares its studies and sets APPLI (the application folder),
# then starts the screen with `ecran`. A script that has more to clean up at
# the end defines fin_locale. The program runs in its users' language,
# LANGUE_PROGRAMME (fr_FR.UTF-8 unless set: a decimal comma, which Qt takes
# from LC_ALL even where the machine lacks the French locale data); the
# script's own tools keep the machine's.

SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PY=/usr/bin/python3

# The session NAME's arguments: BUILD_DIR DISPLAY_NUMBER, at most MAX of them
# in all (else the script's heading is its usage). Sets BUILD and DISPLAY, and
# SORTIE (pictures and journal: BUILD_DIR/test-output/session-NAME), emptied.
session() {
    local nom=$1 plus=$2
    shift 2
    if [ $# -lt 2 ] || [ $# -gt "$plus" ]; then
        sed -n '2,/^[^#]/{/^#/p}' "$0" >&2
        exit 2
    fi
    BUILD=$(cd "$1" && pwd)
    export DISPLAY=":$2"
    SORTIE="$BUILD/test-output/session-$nom"
    rm -rf "$SORTIE"
    mkdir -p "$SORTIE"
}
# A new folder of the session's own (under $TMPDIR, /tmp unless set): its path.
dossier_temporaire() { mktemp -d "${TMPDIR:-/tmp}/session-$1.XXXXXX"; }
# The program run from a copy of BUILD_DIR/app made in the folder, so that
# its database is left as it was: APPLI.
copie_programme() {
    APPLI="$1/appli"
    cp -r "$BUILD/app" "$APPLI"
}
# The demonstration studies (tools/etude_demo) written into the folder.
etudes_demo() { "$PY" "$SOURCE/tools/etude_demo/etude_demo.py" "$1" >/dev/null; }

# The screen started; at the script's end, the program if it still runs, the
# window manager and the screen stopped, then fin_locale.
ecran() {
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
    XVFB=$!
    sleep 1
    openbox >/dev/null 2>&1 &
    OPENBOX=$!
    sleep 1
    trap fin EXIT
}
PROGRAMME=
fin() {
    [ -n "$PROGRAMME" ] && kill "$PROGRAMME" 2>/dev/null
    kill "$OPENBOX" "$XVFB" 2>/dev/null
    if declare -F fin_locale >/dev/null; then fin_locale; fi
}

ECHEC=0
etape=0
image() {
    etape=$((etape + 1))
    import -window root "$SORTIE/$(printf '%02d' $etape)-$1.png"
}
# The windows whose title contains the text, one id a line. A program whose
# language the machine lacks the locale data of (fr_FR.UTF-8 here) puts its
# title's UTF-8 bytes in the title property that xdotool reads as Latin-1: an
# accented letter of the text matches any characters.
fenetre() {
    xdotool search --name "$(printf '%s' "$1" | LC_ALL=C.UTF-8 sed 's/[^ -~]/.*/g')" 2>/dev/null
}
# Waits for a window whose title contains the text (15 s at most).
attend() {
    for _ in $(seq 1 30); do
        [ -n "$(fenetre "$1")" ] && { sleep 0.5; return 0; }
        sleep 0.5
    done
    echo "ÉCHEC : pas de fenêtre « $1 »" >&2
    ECHEC=1
    return 1
}
clic() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }
note() { echo "$*" | tee -a "$SORTIE/journal.txt"; }
LANGUE_PROGRAMME=${LANGUE_PROGRAMME:-fr_FR.UTF-8}
demarre() {
    (cd "$APPLI" && exec env LC_ALL="$LANGUE_PROGRAMME" LANG="$LANGUE_PROGRAMME" ./zornx >/dev/null 2>&1) &
    PROGRAMME=$!
    attend "ZOR NX Version"
    xdotool windowactivate --sync "$(xdotool search --name 'ZOR NX Version' | head -1)"
}
termine() {
    for _ in $(seq 1 20); do
        kill -0 "$PROGRAMME" 2>/dev/null || { PROGRAMME=; return 0; }
        sleep 0.5
    done
    echo "ÉCHEC : le programme ne s'est pas terminé" >&2
    ECHEC=1
}
# A file dialog of the program: the path typed in its file name box.
choisit() {
    attend "$1" || return
    xdotool type --delay 8 "$2"
    xdotool key Return
    sleep 5
}
importe() {
    xdotool key alt+e
    sleep 0.4
    xdotool key i
    choisit "Ouverture liste d'appuis" "$1"
}
# Toolbar "A&nnexe C6", then "Export terminé" closed.
annexe_c6() { clic 540 63 6; xdotool key Return; sleep 1; }
# The annex at the path opened again through "Importer" (after "&Continuer
# sans enregistrer" when the program asks first), its newest sheet, which the
# choice offers, taken.
rouvre_annexe() {
    xdotool key alt+e; sleep 0.4; xdotool key i; sleep 1.5
    if xdotool search --name "^ZOR NX$" >/dev/null 2>&1; then
        image question-continuer
        xdotool key alt+c      # "&Continuer sans enregistrer"
    fi
    choisit "Ouverture liste d'appuis" "$1"
    attend "Choix feuille" && image choix-feuille
    xdotool key alt+v
    sleep 5
    image annexe-relue
}
