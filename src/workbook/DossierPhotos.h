#pragma once
// The photo folder of a study workbook on the disk: read with the study, and
// changed in place, one file at a time, when the study is saved
// (results/Photos.h gives its name and the names of its files).
#include "model/Collections.h"
#include "results/FichiersPhotos.h"
#include <QString>
#include <vector>

namespace photos {

// The poles of etude, read from the sheet feuille of the workbook fichier,
// take the photo files of that workbook's photo folder: each pole's Photos
// name the files of its name there, whether they exist yet or not (what is
// in the folder when the photos are needed is what counts), its NomFichiers
// that name and its Alias the sheet. A pole the folder's inventory knows
// under another name in that sheet (a sheet written before a rename) reads
// the files of its name of then, unless another pole of the sheet reads them
// by its own name. Nothing is written. A folder that is a link is not read.
void LitDossier(clsZORCol& etude, const QString& fichier, const QString& feuille);

// Makes the photo folder of the workbook annexe, just saved with the new
// sheet feuille, hold the photos of poles, each under its name of now. The
// folder is changed in place, one file at a time: a new or changed photo is
// written under a temporary name beside its own, flushed, then renamed onto
// it; a photo the user removed, or one that followed its renamed pole, is
// deleted. A file is replaced or deleted only while it is byte for byte what
// the program last wrote or read there; any other file (put there by hand,
// changed since, growing, unreadable) is kept and named, and the study keeps
// its own photo. A stop at any moment leaves each file as it was or as the
// save makes it. With remplaceAutre (the save replaced another study's
// workbook) no file of the folder is deleted. Each pole's Photos then name
// the files of its name of now (but a photo the folder could not take, kept
// by the study), its NomFichiers that name, its Alias the new sheet. What
// the user is told, empty when all went well.
QString Enregistre(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille,
                   bool remplaceAutre);

// At a save of the study: the pole sheet and C4 record of each pole renamed
// since the study was read or last saved take its new name (a swap of two
// names included), so that they stay with their pole; dossier is the study
// workbook's folder. Done before Enregistre, which makes the poles' names of
// now those of their files. A file whose new name another file holds keeps
// its name. What the user is told (each file that kept its name, and why),
// empty when all followed.
QString FichesSuiventLeurAppui(const std::vector<ZORPtr>& poles, const QString& dossier);

}
