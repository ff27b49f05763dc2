#pragma once
// Writing a study back to workbooks: the annex C6 export of a study of
// several poles (a new "Export n" sheet with the study and its fresh results,
// and the pole photos) with its pre-export check, and the save of the current
// pole calculation alone (single-pole study workbook). Both save in one step
// at the end, beside the target then renamed over it: a failure leaves every
// file as it was.
#include "model/Collections.h"
#include "model/FichiersPartages.h"
#include <functional>
#include <memory>
#include <vector>
#include <QString>

namespace classeur {
class Range;
}

// The writers themselves are the study's and the pole calculation's methods
// (clsZORCol::ExportResultatsC6OK, clsZORCol::ExportResultatsC6,
// clsZOR::ExportResultatsC6), defined here. What they share:

namespace ecriture {

// File name of the single-pole template in the application folder.
inline constexpr const char* ModeleAppui = "Appui-ZORNX.xlsx";

// A pole whose remaining efforts and verdict colours are written: its type is
// exactly "POT" (blanks around it allowed), or begins neither with "POT" nor
// with "ORT" (any case) and it is not a pole of the electricity network.
bool AvecResultats(const clsSupport& S);

// Verdict colour of a calculated pole as the workbooks show it (green, amber
// or red, &HBBGGRR), with or without the added fibre. A pole whose last
// calculation is incomplete is red; an amber pole of the electricity network
// is red unless reseauEnRouge is false (a replacement pole on a pole sheet).
int CouleurVerdictExcel(const clsSupport& S, bool avecFibre, bool reseauEnRouge = true);

// Remaining effort in daN: (capacity in kN - load in N / 1000) x 100 rounded
// to a whole number, a half going down.
double EffortRestant(double capacite, double charge);

// The closing message of an export that wrote one file: "Export terminé",
// then on a second line the annex named and its file, as
// "Annexe C7 enregistrée : /x/CMD_C7.xlsx".
QString MessageExportTermine(const QString& annexe, const QString& chemin);

// True for a file the program ships in its application folder (templates,
// database, guide): no workbook is ever saved over one.
bool EstFichierDuProgramme(const QString& chemin);

// The file the annex C6 export of the study writes: the study workbook, or
// "<order reference>_C6.xlsx" beside it when the study has an order reference;
// the file chosen elsewhere (ChoisitFichierExportC6) once the study's folder
// could not be written.
QString FichierExportC6();
// The file the later saves of the study open write, chosen by the user when
// its own folder could not be written; forgotten when a study is read.
void ChoisitFichierExportC6(const QString& chemin);

// The files of the study open: the one it was read from and those it has been
// saved to since, each with what it held then (size, time, digest). A save
// asks before replacing any other file, never one of these; and before
// writing into one of these that changed since (another program, another
// window of this one). Reading a study starts the list again with its file
// and what it held when read.
void NoteFichierDeLEtude(const QString& chemin);
// chemin known to the study with what it holds now, without being counted
// as saved to by it (a file the user chose to add to, before the save).
void NoteFichierLu(const QString& chemin);
bool EstFichierDeLEtude(const QString& chemin);
// The copy the reading made, when given, is kept as what the file held.
void NouvelleEtude(const QString& fichierLu, const partage::Empreinte& lu = {},
                   const std::shared_ptr<const partage::CopiePrivee>& copie = {});
// A study read in part (its reading stopped on a row, or ended by a failure
// after some poles): what it lacks, as the reading said it; empty for a study
// read whole. NouvelleEtude forgets it, and so does a save the user chose to
// make of what was read. Until then the annex export writes nothing without
// asking: the export would pass the poles read for the whole study.
void NoteLectureEnPartie(const QString& message);
const QString& LectureEnPartie();
// True when chemin is a file of the study whose content changed since the
// study read or saved it; *avant and *maintenant receive what it held then
// and holds now.
bool ChangeDepuisLEtude(const QString& chemin, partage::Empreinte* avant = nullptr,
                        partage::Empreinte* maintenant = nullptr);
std::vector<QString> FichiersDeLEtude();
// True for a file of the study it has saved to (not only read).
bool EcritParLEtude(const QString& chemin);
// What the study workbook held when the study last read or saved it (the
// workbook read, then each annex saved), kept so that a save can still be
// made when that file and the workbook read are gone: NoteEnregistre, once
// the study saved chemin, notes it as the study's own with what it holds
// now and keeps that content as a private copy (removed when the program
// ends), from one reading of the file; CopieDuContenu gives that copy's
// name, empty when nothing is kept.
void NoteEnregistre(const QString& chemin);
QString CopieDuContenu();

// A file the program writes for the user beside the study (an annex C7, a
// record C4, a single-pole study), saved through one of these: it waits for
// another save of its folder, then, when the study wrote the file and it
// changed since (a line typed by hand, an address corrected), or when
// another program has it open, asks whether to replace it. After the save,
// ecrit() notes what the file holds now and locks it while the study is
// open.
// The question is the window's (questionEcriture, when set): write all the
// same, write under another name, or not at all.
class GardeEcriture {
public:
    // consequence: what the save does to those changes; ajoute: the save
    // adds a sheet to the file as it is (otherwise it replaces the file).
    GardeEcriture(const QString& chemin, const QString& consequence, bool ajoute = false);
    bool permis() const { return m_permis; }
    // The file to write: the one asked for, or the one the user chose instead.
    const QString& chemin() const { return m_chemin; }
    void ecrit();

private:
    QString m_chemin;
    std::unique_ptr<partage::AttenteEnregistrement> m_attente;
    bool m_permis = true;
};

// The window's question for a file written through GardeEcriture: given the
// file, what is said of it and what "Enregistrer quand même" does, the file
// to write (that one, or another the user chose), empty for none.
std::function<QString(const QString& chemin, const QString& situation, const QString& quandMeme)>&
questionEcriture();

// True for a path in the application folder, which holds no study.
bool DansDossierDuProgramme(const QString& chemin);

// A date typed into a form ("15/03/2024", the machine's own short or long
// form, "2024-03-15"): written as a date shown dd/mm/yyyy whatever the
// language of the machine that prints it; a date and time as the reader
// gives a date-time cell ("15/03/2024 10:30:00") as a date and time; a number
// as the reader gives a number cell (a day count: 45366) as that number; any
// other text as it is. Each keeps the kind of cell it was read from.
void EcritDate(const classeur::Range& cellule, const QString& texte);
// A coordinate (a pole's latitude or longitude): as a number when its text is
// a number as the reader gives a number cell (47.3912, its digits with a
// point), so that a coordinate held as a number stays one on every machine;
// any other text as it is.
void EcritCoordonnee(const classeur::Range& cellule, const QString& texte);

// Export number of a workbook's sheet name less its first seven characters:
// the number the text begins with, to the nearest integer (halves to even).
int NumeroExport(const QString& reste);

}
