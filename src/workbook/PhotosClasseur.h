#pragma once
// The photos a study workbook embeds, put back beside the study read: the
// annex C6 export embeds each pole's photos in its sheet "Photos", each
// picture above its file name ("<pole>_<k>.jpg"). Reading such a workbook
// copies each of these pictures into the photo folder of the file read when
// that folder lacks the file, so that the pole editor shows it and every
// later export embeds it again. A file already there is never replaced.
#include "classeur/Classeur.h"
#include "model/Collections.h"
#include <QString>

namespace lecteur {

// Copies the pictures of the sheet "Photos" of wb whose file name names a
// pole of etude into the photo folder of fichierEtude. Pictures of no pole of
// the study, or without a file name below them, are left. The names come from
// the workbook: they become file names only through the photo file rule,
// which keeps them inside the photo folder. A picture that cannot be copied
// is named in one message at the end; nothing stops the reading. The number
// of files written.
int RecuperePhotos(const classeur::Workbook& wb, const clsZORCol& etude, const QString& fichierEtude);

}
