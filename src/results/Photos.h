#pragma once
// The photos of a study's poles.
//
// A pole holds its photos (clsZOR::Photos): photo k is the picture of a file,
// one of the photo folder of the study's workbook or a copy the program keeps
// aside. The editor adds, replaces and removes them there at once; the photo
// folder on the disk changes only when the study is saved, in place, one file
// at a time (workbook/DossierPhotos.h). Leaving the study without saving, or
// a crash, leaves the folder as it was last saved.
//
// The folder keeps a hidden inventory (".zornx-photos") of the workbook it
// belongs to and, for each pole, its photos there and the names a renamed
// pole bore in earlier sheets of that workbook: a sheet read after a rename
// finds each pole's own photos, never those now named as it.
#include "model/Collections.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace photos {

// The rule of the photo folder of a study file: its folder, then its file
// name upper-cased less the last five characters of the path, then
// "_Photos"; the folder part keeps its case. Empty for a path of fewer than
// five characters.
QString RepertoirePhotos(const QString& fichierEtude);
// The file name of photo k (1 to 4) of a pole: "<name>_<k>.jpg", the name
// trimmed and cleaned of the characters a file name cannot hold, so that no
// pole name can lead out of the photo folder. Empty when nothing is left.
QString NomPhoto(const QString& nomAppui, int k);
// Photo k of a pole in the folder the rule gives for fichierEtude; empty when
// there is no photo folder.
QString FichierPhoto(const QString& fichierEtude, const QString& nomAppui, int k);

// The photo folder that belongs to the workbook fichier: the rule's, unless
// that folder belongs to another file of the same folder whose name differs
// from this one's only by case (two workbooks, one folder name), in which case
// "<rule's folder> (<file name>)". A folder saved by this program names its
// workbook; an older one is taken as this file's unless another file of the
// folder would take it too. Empty when the rule gives none.
QString DossierPhotos(const QString& fichier);

// The message refusing to write or delete anything in the photo folder of
// fichier when that folder is a link (it may lead anywhere, to the user's own
// files); empty otherwise, and when the folder does not exist yet.
QString RefusDossierPhotos(const QString& fichier);
// Shows, when there are some, the photos left out of a workbook: one line
// each, the cause naming the file.
void SignalePhotosEcartees(const QStringList& causes);

// A copy of a picture kept aside by the program (a private folder removed
// when the program ends) until the study is saved; its path. The copy is
// made at once, so that the file chosen may change or go meanwhile. Raises
// ErreurZor naming the file and the cause.
QString GardeDeCote(const QString& source);
// A picture read from a workbook: when the temporary folder is full, the
// user's session folder, then the user's cache folder take the copy.
QString GardeDeCote(const QByteArray& octets);
// Removes a copy kept aside by this program (nothing else), once saved.
void LibereCopie(const QString& chemin);

// A picture of a workbook kept aside only when it is first needed: lecture
// then gives its bytes (from the program's own copy of the workbook, which
// it holds). The photo's name, which Fichier turns into its file.
QString GardeDeCoteDifferee(std::function<QByteArray()> lecture);
// The file of a photo: itself, or for a photo kept aside later, its copy,
// made now the first time (GardeDeCote). Raises ErreurZor naming the cause
// when that copy cannot be made. Any thread.
QString Fichier(const QString& photo);
// Whether photo is a picture kept aside later whose copy is not made yet.
bool EnAttente(const QString& photo);
// The same, empty when that copy cannot be made (a photo not shown).
QString FichierOuRien(const QString& photo);
// The poles' photos kept aside later made files now, each photo then naming
// its file; those that cannot be are shown in one message and left.
void FichiersDesPhotos(const std::vector<ZORPtr>& poles);

namespace essai {
// For the tests: the first n places of the copies kept aside taken as full.
inline int pleinAvant = 0;
}


// The per-pole workbooks the exports write beside the study workbook, by
// the pole's name cleaned as a file name: "FicheAppui_<name>.xlsx" (pole
// sheet) and "MIRALD_<name>.xlsx" (C4 record). Each is rewritten from its
// earlier self, keeping what the user typed into it.
QString NomFicheAppui(const QString& nomAppui);
QString NomFicheC4(const QString& nomAppui);
// Why the per-pole workbooks of z cannot be written now: z was renamed since
// the study was last saved (its files still bear its earlier name), or its
// name is still that of another pole's files (a pole renamed since). Empty
// when they can. The user saves the study first.
QString FichesEnAttente(const clsZOR& z, const clsZORCol& etude);

}
