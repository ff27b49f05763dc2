#pragma once
// Reading a study workbook (annex C6 layout), in two steps: the workbook is
// read aside, into a new study, touching nothing of the study open (its
// files, plan table, calibration, photos and choices); then, when the reading
// succeeded, the study read takes the place of the open one:
//
//     lecteur::EtudeLue lue = lecteur::LitAPart(chemin);   // messages through ihm::ui()
//     if (lue.remplaceLEtudeOuverte())
//         lecteur::Adopte(lue);
//
// or in one call, whatever the outcome, ggZORCol()->CreationCollection(chemin).
// The reader checks the sheets, asks for the study sheet when the workbook
// has more than three (lecteur::choixFeuille), reads the header, the poles
// and their directions, their photos (those of the workbook's photo folder,
// and those it embeds, kept aside: nothing is written beside the workbook),
// the plan table and the calibration sheet "Calage Raster"; the adoption
// installs them and calculates every pole. The workbook file is only read. Every
// failure ends with "Erreur import liste appuis : " and its description; the
// poles appended so far stay, placed in the plan table with the calibration
// of the sheet when it can be read, and are calculated, so that none shows a
// verdict it was not calculated for. However a reading ends, nothing of the
// study read before stays in the plan table or the calibration. Poles sharing
// a name bring one warning. A span, angle, sag or temperature cell that holds
// no number, or one no line can have, and a text cell whose text the workbook
// lacks, are failures that name the cell. When the reading ends (a row without
// cable or lump sum, or the row limit) before rows that still hold data, it
// says so, naming the first pole left out; a pole whose rows go on past that
// end is left out rather than calculated without them.
#include "classeur/Classeur.h"
#include "model/Collections.h"
#include "model/FichiersPartages.h"
#include <array>
#include <QString>
#include <QStringList>
#include <functional>

namespace lecteur {

// Asks which sheet to read. Given the names of all the sheets in order, gives
// the position of the chosen line among those offered (every sheet but
// "Bases" and "Photos"), counted from 1, as text; "-1" when cancelled. By
// default the window ChoixFeuille, shown modally through the seam; a driver
// or a test puts its own answer in its place.
using ChoixFeuilleFn = std::function<QString(const QStringList& nomsFeuilles)>;
ChoixFeuilleFn& choixFeuille();
// The default answer: the window ChoixFeuille, which says which sheets the
// workbook hides (FeuillesMasquees).
QString ChoixParFenetre(const QStringList& nomsFeuilles);
// The sheets of the workbook being read that a spreadsheet does not show
// (hidden or very hidden), by name.
const QStringList& FeuillesMasquees();

// The raster calibration sheet, "Calage Raster": it holds no study, and
// choosing it reads nothing but this message.
QString FeuilleCalage();
QString MessageFeuilleCalage();

// Reads the sheet "Calage Raster" of the active workbook of xl (searched by
// its exact name from the last sheet) into ggFichierRaster, ggCalageAppui,
// ggCalageX and ggCalageY; without that sheet only ggFichierRaster is emptied.
// A pole name not in the plan table, or empty, gives slot -1; an empty
// coordinate gives 0. Failures (a coordinate that is not a number) go to the
// caller, with every global as it was.
void LitCalageRaster(const classeur::Application& xl);

// Orientation of a pole from the direction of an earlier pole that points to
// it: omegaVoisin + 200 + angleVoisin - angleLigne, to the nearest integer
// (halves to even), then the remainder of its division by 400 with the sign
// of the dividend (-150 stays -150, 430 gives 30).
double OrientationDepuisVoisin(double omegaVoisin, double angleVoisin, double angleLigne);

// Durations of the last reading, in nanoseconds: the workbook read into the
// study (opening, rows, plan table, calibration), then the recalculation.
struct Durees {
    qint64 lecture = 0;
    qint64 calcul = 0;
};
const Durees& dernieresDurees();

// How the last reading ended, for a caller that acts on the study read
// (zorcalc): read whole; stopped on a row (the poles above it kept); refused
// before any row (not a study workbook of the model); no sheet chosen;
// ended by a failure. The message is the one the reader showed.
enum class Issue { Complete, Arret, Refus, Annulee, Echec };
struct Bilan {
    Issue issue = Issue::Complete;
    QString message;
};
const Bilan& dernierBilan();
// Forgets the last reading's outcome (before a reading whose reader may be
// another than this one).
void oublieBilan();

// A study read aside: the poles (with their photos), and what the adoption
// installs of the reading.
struct EtudeLue {
    ZORColPtr etude;
    QString chemin;   // the workbook, its path made absolute
    QString feuille;  // the sheet read
    Issue issue = Issue::Complete;
    bool classeurOuvert = false;  // the file was opened as a workbook
    bool lignesLues = false;      // every row of the sheet was read (what failed came after)
    partage::Empreinte empreinte; // what the file held when it was read
    // The program's copy of those bytes, made by the same reading: the
    // workbook is read from it, and so are its photos when needed.
    std::shared_ptr<const partage::CopiePrivee> copie;
    // The sheet "Calage Raster", when the workbook has one.
    struct Calage {
        bool lue = false;
        QString raster;
        std::array<QString, 3> noms;
        std::array<double, 3> x{}, y{};
    } calage;
    QString adressesManquantes;

    // A workbook read whole, up to a row that stopped it, or up to a failure
    // after some poles (the poles read kept, the message saying what was
    // left): the study read may take the place of the open one. A workbook
    // refused, a sheet not chosen, or a reading that failed before any pole
    // leaves the open study as it is.
    bool remplaceLEtudeOuverte() const;
};
// Reads the workbook into a new study; the messages are shown as the
// reading goes. Nothing of the study open changes.
EtudeLue LitAPart(const QString& chemin);
// The study read becomes the current one: ggZORCol, the study workbook
// (ggFichierListeAppuis, once the file was opened as a workbook; the files of
// the study), the plan table, the calibration; then every pole is calculated
// (the first made current) and the missing addresses are said. A workbook
// refused or of which no sheet was chosen gives an empty study, calculated
// nothing.
void Adopte(EtudeLue& lue);

}
