#pragma once
// The photos a study workbook embeds: the annex C6 export embeds each pole's
// photos in its sheet "Photos", each picture above its file name
// ("<pole>_<k>.jpg"). A study read from such a workbook takes each picture
// for the photo of its pole that the photo folder lacks, as a copy kept
// aside: the photo folder gets it at the next save.
#include "classeur/Classeur.h"
#include "model/Collections.h"
#include "model/FichiersPartages.h"
#include <QString>
#include <memory>

namespace lecteur {

// For each picture of the sheet "Photos" of wb whose file name names a pole
// of etude and a photo that pole lacks, the picture becomes that photo (a
// copy kept aside, results/Photos.h). Pictures of no pole of the study,
// without a file name below them, or of a photo the pole has already (a
// workbook may hold many pictures under one name: the first is taken) are
// left, unread. The names come from the workbook and are compared with the
// poles' names only. A picture that cannot be taken is named in one message
// at the end; nothing stops the reading. The number of photos taken.
//
// With copie, the program's own copy of the workbook wb was read from (named
// fichier in the messages), a picture is only checked to be a JPEG or a PNG
// at once and read from that copy when it is first needed
// (photos::GardeDeCoteDifferee): the copy stays while such a photo needs it.
int PhotosDuClasseur(const classeur::Workbook& wb, clsZORCol& etude,
                     const std::shared_ptr<const partage::CopiePrivee>& copie = {}, const QString& fichier = {});

}
