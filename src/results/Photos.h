#pragma once
// The photo folder of a study and the photo files of a pole.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace photos {

// The study file's folder, then its file name upper-cased less the last five
// characters of the path, then "_Photos"; the folder part keeps its case.
// Empty for a path of fewer than five characters.
QString RepertoirePhotos(const QString& fichierEtude);
// Photo k (1 to 4) of a pole: "<name>_<k>.jpg" in the photo folder. The name is
// cleaned of the characters a file name cannot hold, so that no pole name can
// lead out of the photo folder. Empty when there is no photo folder.
QString FichierPhoto(const QString& fichierEtude, const QString& nomAppui, int k);
// The message refusing to write or delete anything in the study's photo
// folder when that folder is a link (it may lead anywhere, to the user's own
// files); empty otherwise, and when the folder does not exist yet.
QString RefusDossierPhotos(const QString& fichierEtude);
// Removes photo file cible. Raises ErreurZor naming the link when the photo
// folder (or cible) is a link: nothing is removed where it leads.
bool SupprimePhoto(const QString& cible);
// Shows, when there are some, the photos left out of a workbook: one line
// each, the cause naming the file.
void SignalePhotosEcartees(const QStringList& causes);
// Copies a photo over the file cible in one step: the copy takes the place of
// the earlier file only once whole on the disk. Raises ErreurZor naming the
// file and the cause on failure, the earlier file untouched. Neither the
// photo file nor its folder is written through a link.
void CopiePhoto(const QString& source, const QString& cible);
// The photo folder belongs to the workbook file it is named after. When the
// annex cible has just been written from a study whose photo folder is
// another one, the photos in the folder of cible are those of what the file
// held before: they are set aside, the folder renamed beside itself
// ("<folder> remplacées <date>"), never deleted, so that the annex read again
// gets back the photos it embeds. The line telling where they went (or why
// they stay), empty when there was nothing to set aside.
QString MetDeCotePhotosRemplacees(const QString& cible, const QString& fichierEtude);
// The photo files a pole rename carried to the pole's new name since the
// study was last saved: a study left without saving gives them back their
// earlier names (newest first, never over a file), so that the pole read
// again shows them and no pole later given the new name takes them.
void NoteRenommee(const QString& de, const QString& vers);
void OublieRenommees();
// Gives back the earlier names; the renames undone, for RefaitRenommees
// when the study stays after all (its replacement cancelled).
std::vector<std::pair<QString, QString>> AnnuleRenommees();
void RefaitRenommees(const std::vector<std::pair<QString, QString>>& renommees);

}
