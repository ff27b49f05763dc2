#pragma once
// The photo folder of a study workbook on the disk: read with the study, and
// made to hold the study's photos when the study is saved (results/Photos.h
// gives its name and the names of its files).
#include "model/Collections.h"
#include <QString>
#include <vector>

namespace photos {

// The photos the poles of etude, read from the sheet feuille of the workbook
// fichier, have in that workbook's photo folder: each pole's Photos,
// NomFichiers and Alias. A pole found in the inventory under that sheet and
// name takes the photos of that entry; a folder without inventory, or a file
// it does not list, is read by the pole's name; an entry giving a pole the
// files another pole of the sheet reads is not followed. Nothing is written,
// but what a save that stopped left beside the folder is put right. A folder
// that is a link is not read.
void LitDossier(clsZORCol& etude, const QString& fichier, const QString& feuille);

// Makes the photo folder of the workbook annexe, just saved with the new
// sheet feuille, hold the photos of poles (each under its name of now): a new
// folder is built beside it, takes its name, and the earlier one goes once
// the new one holds all that stays. Only the photos the study has seen and no
// longer holds under that name leave the folder: every other file stays, and
// a file the study has not seen under the name of a photo the study holds is
// kept under another name (the user is told). With remplaceAutre (the save
// replaced another study's workbook) the earlier folder is set aside whole,
// renamed "<folder> remplacées <date>", never deleted. A photo whose file
// name the disk refuses stays the pole's, out of the folder, and is named.
// Each pole's Photos then name the files of the folder, its NomFichiers its
// name, its Alias the new sheet. On a disk that cannot exchange two names, a
// save stopped or failing between its two renames leaves the earlier folder
// aside, put back by the next save or reading. What the user is told, empty
// when all went well. Nothing is done when no pole has a photo and there is
// no folder.
QString Enregistre(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille,
                   bool remplaceAutre);

// Before the annex is written: each photo file of the annex's photo folder
// that bears a pole's photo name, is not the study's, and was not there as it
// is now when the study last read or saved the folder (put there by hand, or
// by another window's save), becomes that pole's photo when the pole has none
// there, so that the annex embeds it. The number of photos taken.
int ReprendDuDossier(const std::vector<ZORPtr>& poles, const QString& annexe);

// At a save of the study: the pole sheet and C4 record of each pole renamed
// since the study was read or last saved take its new name (a swap of two
// names included), so that they stay with their pole; dossier is the study
// workbook's folder. Done before Enregistre, which makes the poles' names of
// now those of their files. A file whose new name another file holds keeps
// its name. What the user is told, empty when all followed.
QString FichesSuiventLeurAppui(const std::vector<ZORPtr>& poles, const QString& dossier);

namespace essai {
// For the tests: the disk of the photo folder refusing what a network share
// refuses, and a save stopping dead before one of its changes of the disk,
// as a killed program does (Arret is thrown there).
struct Disque {
    bool sansEchange = false;  // no exchange of two names, no rename without replacing
    bool sansLiens = false;    // no hard link
    int renommageEnEchec = 0;  // the n-th rename of the save fails (from 1; 0: none)
    int arretAvant = 0;        // the save stops before its n-th change (from 1; 0: never)
    int changements = 0;       // the changes the last save made, counted
    int renommages = 0;
};
Disque& disque();
struct Arret {};
}

}
