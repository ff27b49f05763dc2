#pragma once
// The main window's commands that save the study, and the save questions they
// and the study opening ask. Each is the whole body of its menu handler.
#include <QString>

namespace commandesFichier {

// "&Exporter résultats sous Excel": the annex C6 export when a study workbook
// was read (after its pre-export check), otherwise the single-pole workbook
// of a named current pole, otherwise nothing.
void mnuFichierExport_Click();
// The current pole calculation saved alone: into its single-pole workbook, or
// into the file the user chooses when it has none yet. True when saved.
bool ExportExcelfichierSeul();

// The save of the study on display, as the export command makes it; a save
// that succeeded clears the save state. False when nothing was saved (the
// save has shown why, or the user cancelled the choice of its file, or the
// replacing of an earlier annex). The annex C6 export asks before it replaces
// an existing file that is not the workbook the study was read from, unless
// that file is remplacementAnnonce (a save question has said so already).
bool EnregistreEtude(const QString& remplacementAnnonce = QString());
// What the save questions name: the file EnregistreEtude writes, or the pole
// whose file is still to be chosen.
QString DescriptionEnregistrement();
// The existing file that EnregistreEtude would replace although the study
// was not read from it (an annex saved earlier); empty when there is none.
QString AnnexeRemplacee();
// What the save questions add when the save replaces such a file.
QString AvertissementRemplacement(const QString& annexe);

// The save question asked before another study is opened or imported, when
// the study on display has unsaved changes; ggAnnulation is -1 afterwards
// when the opening must stop.
void AfficheContinuer();
// "&Quitter" and the close box up to the unloading: asks the save question
// when the study on display has unsaved changes, and, when it has none,
// whether to quit all the same when a file it was saved to changed since.
// True when the program may end.
bool QuitterAccepte();

// Before the study writes a sheet (feuille) into one of its files outside
// the save (the raster calibration): the save's rule, its questions when the
// file changed since the study read or saved it, or another program has it
// open. The file to write into (fichier, or the annex the study was just
// saved to under another name); empty when nothing is to be written.
QString FichierPourEcrire(const QString& fichier, const QString& feuille);

// The question for the other files the study writes (annexes C7 and C4, a
// single-pole workbook), changed since it wrote them or open in another
// program: write all the same, under another name, or not at all. The file
// to write, empty for none.
QString QuestionEcriture(const QString& chemin, const QString& situation, const QString& quandMeme);

// This program's locks on the workbooks of the study open (the one it was
// read from, the annex its saves write), in the form spreadsheet programs
// read: taken after a study is read and after each save, given up when the
// study goes.
void TientVerrous();
void LacheVerrous();
// What changed, among the files of the study, since the study read or
// saved them (a sentence each); empty when nothing did.
QString FichiersChangesDepuisLEnregistrement();

}
