#!/bin/bash
# A session of the program in a real window, driven by key and mouse events:
# the photos of a renamed pole. T01 of "Ligne des Tilleuls" is given two
# photos, the annex saved and opened again; T01 renamed T01bis, saved, opened
# again; T02 renamed T01 (the old name of the first), saved, opened again.
# Each photo must show on the pole it was taken for and on no other: T01bis
# shows the two photos of 1 rue, the new T01 none; the annex embeds the two
# photos under T01bis, and the photo folder holds only T01bis_1.jpg and
# T01bis_2.jpg. Then, each time ended by quitting without saving, the photo
# folder and the annex staying exactly as saved: T01bis renamed T01ter;
# "Photo 1" of T01bis replaced by another picture; T01bis renamed T09 and its
# old name given to T03. Last, T01bis renamed T01z, then "&Ouvrir" on the
# annex cancelled in its sheet choice (Escape), then saved: the annex and
# the folder hold the two photos under T01z, the earlier files gone. Then a
# photo of T03, a camera's "T03_2.JPG" and a survey picture are put into the
# folder by hand while the study is open: before any save, T03's editor shows
# both photos in its frames (their colours read from the screen) and T03's
# pole sheet, exported, embeds both files byte for byte; then the study is
# saved: all three stay, the annex embeds T03's two photos.
#
# Usage: tools/session_fenetre/session_photos_renommees.sh BUILD_DIR DISPLAY_NUMBER
#   BUILD_DIR       the build tree (BUILD_DIR/app/zornx, BUILD_DIR/test-output)
#   DISPLAY_NUMBER  a free X display number: the script starts Xvfb and openbox
#                   on it and stops them at the end
# Needs Xvfb, openbox, xdotool, ImageMagick's import and convert and python3
# with openpyxl.
# Pictures of each step go to BUILD_DIR/test-output/session-photos-renommees/.
# The mouse positions are those of the program's windows on the 1600x1000
# screen the script makes (the main window opens maximized).
set -u
. "$(dirname "$0")/commun.sh"
session photos-renommees 2 "$@"
ETUDES=$(dossier_temporaire photos-renommees)
APPLI="$BUILD/app"
mkdir -p "$ETUDES/photos"

etudes_demo "$ETUDES/demo"
cp "$ETUDES/demo/Ligne des Tilleuls.xlsx" "$ETUDES/photos/"
rm -rf "$ETUDES/demo"
PHOTO1="$ETUDES/T01-face.jpg"
PHOTO2="$ETUDES/T01-pied.jpg"
PHOTO3="$ETUDES/autre.jpg"
PHOTO4="$ETUDES/appareil.jpg"
convert -size 320x240 gradient:darkgreen-yellow -pointsize 34 -fill white -annotate +30+110 'une autre' \
    -annotate +30+160 'photo' "$PHOTO3"
convert -size 320x240 gradient:darkred-orange -pointsize 34 -fill white -annotate +30+110 '1 rue : face' \
    -annotate +30+160 'photo 1' "$PHOTO1"
convert -size 320x240 gradient:navy-skyblue -pointsize 34 -fill white -annotate +30+110 '1 rue : pied' \
    -annotate +30+160 'photo 2' "$PHOTO2"
convert -size 320x240 gradient:darkred-pink -pointsize 34 -fill white -annotate +30+110 'appareil' \
    -annotate +30+160 'T03_2.JPG' "$PHOTO4"

ecran
ANNEXE="$ETUDES/photos/CMD-TILLEULS_C6.xlsx"
DOSSIER_PHOTOS="$ETUDES/photos/CMD-TILLEULS_C6_Photos"
# The annex opened again: its newest "Export" sheet, which the choice offers.
rouvre() {
    importe "$ANNEXE"
    attend "Choix feuille" || return
    xdotool key alt+v
    sleep 5
}
# The pole editor of the current pole (toolbar "&Appui"); the window manager
# places it anew each time: its boxes and buttons are clicked at their places
# in the window.
EDITEUR=
EDITEUR_X=0
EDITEUR_Y=0
editeur() {
    clic 228 63 2
    attend "Données de l'appui" && EDITEUR=$(fenetre "Données de l'appui" | head -1) \
        && eval "$(xdotool getwindowgeometry --shell "$EDITEUR" | sed -n 's/^X=/EDITEUR_X=/p; s/^Y=/EDITEUR_Y=/p')"
}
dans_editeur() { xdotool mousemove --window "$EDITEUR" "$1" "$2" click 1; sleep "${3:-0.6}"; }
nom() { dans_editeur 299 43 0.3; xdotool key ctrl+a; xdotool type --delay 10 "$1"; sleep 0.3; }
suivant() { clic 1202 66 2; }                                   # pole list ">>"
# The photos of the annex: each caption with the size of the picture above it.
photos_annexe() {
    "$PY" - "$ANNEXE" <<'PYEOF'
import sys, zipfile, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Photos"]
out = []
for im in ws._images:
    a = im.anchor._from
    out.append("%s=%d" % (ws.cell(row=a.row + 2, column=a.col + 1).value, len(im._data())))
print(" ".join(sorted(out)))
PYEOF
}
dossier_photos() { (cd "$DOSSIER_PHOTOS" 2>/dev/null && ls | tr '\n' ' '); }
# Each file of the photo folder with its size, and the annex's digest.
etat_photos() {
    (cd "$DOSSIER_PHOTOS" 2>/dev/null && for f in *; do printf '%s=%s ' "$f" "$(stat -c %s "$f")"; done)
    md5sum < "$ANNEXE" | cut -c1-8
}
# The photo folder of the study file itself, which the first photos go to.
dossier_etude() { (cd "$ETUDES/photos/LIGNE DES TILLEULS_Photos" 2>/dev/null && ls | tr '\n' ' '); }
# The annex's photos (first argument, as photos_annexe gives them) and the
# photo folder's files (second, as dossier_photos does) are the two photos
# under the name NAME_1.jpg and NAME_2.jpg (third) and nothing else; the
# failures say what they are, and when (fourth, after "des photos").
deux_photos_sous() {
    local final=$1 dossier=$2 appui=$3 quand=$4 taille1 taille2
    taille1=$(stat -c %s "$DOSSIER_PHOTOS/${appui}_1.jpg" 2>/dev/null)
    taille2=$(stat -c %s "$DOSSIER_PHOTOS/${appui}_2.jpg" 2>/dev/null)
    if [ "$dossier" != "${appui}_1.jpg ${appui}_2.jpg " ]; then
        echo "ÉCHEC : dossier des photos$quand : $dossier" >&2
        ECHEC=1
    fi
    if [ "$final" != "${appui}_1.jpg=$taille1 ${appui}_2.jpg=$taille2" ]; then
        echo "ÉCHEC : photos de l'annexe$quand : $final" >&2
        ECHEC=1
    fi
}
# Photo frame k (first argument) of the pole editor shows the picture made
# as the file (second): the frame's middle, taken from the screen, has the
# picture's colour there. The third argument: 1 for a picture whose green
# outweighs its blue (PHOTO3), 0 for one whose red outweighs its green (PHOTO4).
photo_montree() {
    local k=$1 x y couleurs
    x=$((EDITEUR_X + 536 + (k - 1) * 119))
    y=$((EDITEUR_Y + 659))
    import -window root -crop 40x30+$x+$y "$SORTIE/cadre-$k.png"
    couleurs=$(convert "$SORTIE/cadre-$k.png" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
    if ! echo "$couleurs" | awk -v vert="$3" '{ exit !(vert ? $2 - $3 > 0.15 : $1 - $2 > 0.15) }'; then
        echo "ÉCHEC : le cadre de la photo $k ne montre pas $(basename "$2") ($couleurs)" >&2
        ECHEC=1
    fi
}
# Toolbar "Fiche Appui", the poles it offers (all of them) taken ("&Valider"), then
# "Export terminé" closed.
fiche_appui() {
    clic 625 63 2
    attend "Choix appuis" && image choix-fiche && xdotool key alt+v
    sleep 6
    image fiche-exportee
    xdotool key Return
    sleep 1
}
# For each photo file given after the workbook: its name, "=oui" when the
# workbook embeds those very bytes, else "=non".
photos_fiche() {
    "$PY" - "$@" <<'PYEOF'
import sys, os, zipfile
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        medias = {z.read(n) for n in z.namelist() if n.startswith("xl/media/")}
except OSError:
    medias = set()
out = []
for f in sys.argv[2:]:
    with open(f, "rb") as h:
        out.append("%s=%s" % (os.path.basename(f), "oui" if h.read() in medias else "non"))
print(" ".join(out))
PYEOF
}
# "&Quitter", then "&Quitter sans enregistrer": the photo folder and the
# annex must be as saved (SAUVE); the failure says what happened before.
quitte_sans_enregistrer() {
    clic 32 66 2
    attend "Quitter COMAC" && xdotool key alt+q
    termine
    [ "$(etat_photos)" = "$SAUVE" ] || { echo "ÉCHEC : $1" >&2; ECHEC=1; }
}

demarre
importe "$ETUDES/photos/Ligne des Tilleuls.xlsx"
editeur
dans_editeur 545 749 1     # "Photo 1"
choisit "Charge photo" "$PHOTO1"
dans_editeur 705 749 1     # "Photo 2"
choisit "Charge photo" "$PHOTO2"
image t01-deux-photos
xdotool key alt+a          # "&Annuler": the photos stay
sleep 1
annexe_c6
note "1. T01 avec deux photos, annexe enregistrée : $(photos_annexe) ; dossier de l'étude : $(dossier_etude)"

rouvre
editeur
image t01-rouvert
nom "T01bis"
image t01-renomme
xdotool key alt+v          # "&Valider"
sleep 4
image t01bis-valide
annexe_c6
note "2. T01 renommé T01bis, annexe enregistrée : $(photos_annexe) ; dossier : $(dossier_photos)"

rouvre
editeur
image t01bis-rouvert
xdotool key alt+a
sleep 1
suivant
editeur
nom "T01"
xdotool key alt+v
sleep 4
image t02-renomme-t01
annexe_c6
note "3. T02 renommé T01, annexe enregistrée : $(photos_annexe) ; dossier : $(dossier_photos)"

rouvre
editeur
image t01bis-a-la-fin
xdotool key alt+a
sleep 1
suivant
editeur
image nouveau-t01-a-la-fin
xdotool key alt+a
sleep 1
clic 32 66 2               # toolbar "&Quitter": the study is saved, no question
xdotool search --name "Quitter COMAC" >/dev/null 2>&1 && xdotool key alt+q
termine

# T01bis renamed T01ter, then the program left without saving: nothing was
# ever written, the photos keep the name the annex was saved with.
SAUVE=$(etat_photos)
demarre
rouvre
editeur
nom "T01ter"
xdotool key alt+v          # "&Valider"
sleep 4
note "4. T01bis renommé T01ter, non enregistré : dossier : $(dossier_photos)"
[ "$(etat_photos)" = "$SAUVE" ] || { echo "ÉCHEC : le dossier ou l'annexe ont changé avant l'enregistrement" >&2; ECHEC=1; }
clic 32 66 2               # toolbar "&Quitter": the question
attend "Quitter COMAC" && image question-quitter && xdotool key alt+q   # "&Quitter sans enregistrer"
termine

final=$(photos_annexe)
dossier=$(dossier_photos)
note "5. à la fin : annexe : $final ; dossier : $dossier"
deux_photos_sous "$final" "$dossier" T01bis ""
[ "$(etat_photos)" = "$SAUVE" ] || { echo "ÉCHEC : le dossier ou l'annexe ont changé sans enregistrement" >&2; ECHEC=1; }

# "Photo 1" of T01bis replaced by another picture, shown at once, then the
# program left without saving: the folder and the annex as saved.
demarre
rouvre
editeur
dans_editeur 545 749 1     # "Photo 1"
choisit "Charge photo" "$PHOTO3"
image photo-remplacee
xdotool key alt+a          # "&Annuler": the replaced photo stays, unsaved
sleep 1
note "6. photo 1 de T01bis remplacée, non enregistrée : $(etat_photos)"
quitte_sans_enregistrer "une photo remplacée sans enregistrer a changé le dossier"

# T01bis renamed T09, T03 given the name T01bis, then left without saving:
# the folder and the annex as saved; opened again, T01bis (1 rue) shows its
# two photos and T03 none.
demarre
rouvre
editeur
nom "T09"
xdotool key alt+v
sleep 4
suivant
suivant
editeur
nom "T01bis"
xdotool key alt+v
sleep 4
editeur
image ancien-nom-repris
xdotool key alt+a
sleep 1
note "7. T01bis renommé T09, T03 renommé T01bis, non enregistré : $(etat_photos)"
quitte_sans_enregistrer "des renommages non enregistrés ont changé le dossier"
demarre
rouvre
editeur
image t01bis-apres-abandon
xdotool key alt+a
sleep 1

# T01bis renamed T01z; "&Ouvrir" on the annex, "Continuer sans
# enregistrer", Escape in the sheet choice: the study stays, renamed; saved:
# the annex and the folder hold the photos under T01z.
editeur
nom "T01z"
xdotool key alt+v
sleep 4
clic 90 66 1               # toolbar "&Ouvrir"
attend "^ZOR NX$" && xdotool key alt+c   # "&Continuer sans enregistrer"
choisit "Ouverture étude" "$ANNEXE"
attend "Choix feuille" && image ouverture-a-annuler && xdotool key Escape
sleep 2
image ouverture-annulee
annexe_c6
final=$(photos_annexe)
dossier=$(dossier_photos)
note "8. T01z, ouverture annulée, enregistré : annexe : $final ; dossier : $dossier"
deux_photos_sous "$final" "$dossier" T01z " après l'ouverture annulée"

# A photo of T03 and a survey picture put into the photo folder by hand
# while the study is open, then saved: both stay, T03's photos are embedded
# in the annex under their names, and T01z keeps its two photos.
cp "$PHOTO3" "$DOSSIER_PHOTOS/T03_1.jpg"
cp "$PHOTO3" "$DOSSIER_PHOTOS/releve-terrain.jpg"
# Before any save: a camera's "T03_2.JPG" dropped too; T03's editor shows
# both pictures in its photo frames, and T03's pole sheet, exported now,
# embeds both files byte for byte.
cp "$PHOTO4" "$DOSSIER_PHOTOS/T03_2.JPG"
suivant
suivant
editeur
image t03-photos-deposees
photo_montree 1 "$PHOTO3" 1
photo_montree 2 "$PHOTO4" 0
xdotool key alt+a
sleep 1
fiche_appui
fiche="$ETUDES/photos/FicheAppui_T03.xlsx"
note "9. photos de T03 déposées à la main, fiche appui sans enregistrer : $(photos_fiche "$fiche" \
    "$DOSSIER_PHOTOS/T03_1.jpg" "$DOSSIER_PHOTOS/T03_2.JPG")"
case "$(photos_fiche "$fiche" "$DOSSIER_PHOTOS/T03_1.jpg" "$DOSSIER_PHOTOS/T03_2.JPG")" in
"T03_1.jpg=oui T03_2.JPG=oui") ;;
*) echo "ÉCHEC : la fiche appui de T03 n'a pas les photos déposées à la main" >&2; ECHEC=1 ;;
esac
annexe_c6
final=$(photos_annexe)
dossier=$(dossier_photos)
note "10. photo de T03 et relevé déposés à la main, enregistré : annexe : $final ; dossier : $dossier"
for f in T01z_1.jpg T01z_2.jpg T03_1.jpg T03_2.JPG releve-terrain.jpg; do
    [ -f "$DOSSIER_PHOTOS/$f" ] || { echo "ÉCHEC : $f n'est plus dans le dossier des photos : $dossier" >&2; ECHEC=1; }
done
t03=$(stat -c %s "$DOSSIER_PHOTOS/T03_1.jpg" 2>/dev/null)
t03b=$(stat -c %s "$DOSSIER_PHOTOS/T03_2.JPG" 2>/dev/null)
case " $final " in
*" T03_1.jpg=$t03 T03_2.jpg=$t03b "*) ;;
*) echo "ÉCHEC : la photo déposée à la main n'est pas dans l'annexe : $final" >&2; ECHEC=1 ;;
esac
case " $final " in
*" T01z_1.jpg="*" T01z_2.jpg="*) ;;
*) echo "ÉCHEC : les photos de T01z ont quitté l'annexe : $final" >&2; ECHEC=1 ;;
esac
clic 32 66 2
xdotool search --name "Quitter COMAC" >/dev/null 2>&1 && xdotool key alt+q
termine
note "Images et journal dans $SORTIE"
rm -rf "$ETUDES"
exit $ECHEC
