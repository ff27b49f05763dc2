#pragma once
// The reference database: catalogue readers of cables, climatic hypotheses
// and pole types, the catalogue list queries and writers, the settings, the
// version upgrade and the sag tables, and the program's start-up.
#include "refdb/Base.h"
#include "model/Records.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// Version of the database as read at start-up ("1.16" when it has none).
extern QString ggVersionBD;

namespace lectbd {

// ---- Catalogue readers -------------------------------------------------

// Fills the cable named cable.Nom; false (with a message) when the catalogue
// does not know it, false without a message for a blank name.
bool LitCable(clsCable& cable);
// Fills the hypothesis named hypo.Nom for the voltage class hypo.Volt among the
// visible rows; a message when there is none. Failures go to the caller.
bool LitHypothese(clsHypo& hypo); // false when the hypothesis is not found
// Fills the pole type support.RefMirald (same nature first, then any nature);
// false when the catalogue does not know it.
bool LitSupport(clsSupport& support);
// Class of the first visible row of that reference, trimmed; also gives its
// Description and RefMirald. Empty when there is none.
QString TrouveClasse(const QString& reference, QString& description, QString& refMirald);
// A catalogue value the calculation cannot use, described with its table,
// row and column for the message "Erreur : " + this text: "catalogue, table
// « T », ligne « L », colonne « C » : " + raison + " ; le calcul des appuis
// qui l'utilisent est incomplet".
QString DefautCatalogue(const QString& table, const QString& ligne, const QString& colonne, const QString& raison);

// ---- Settings, version upgrade, sag tables (run once at start-up) -------

// ggVersionBD from Config.Version; "1.16" when it cannot be read.
void LectureVersionBD();
// Upgrades a version 1.16 database to 1.17 (adds Version and FichierCOMAC).
void MajBD();
// COMAC path and the four connection lump sums from the Config row.
void LectureConfig();
// ggPortees and ggFleches from table Fleche (six shortest spans).
void ChargeFleches();
// ggFlechesERDF from table FlecheERDF, row for row with the standard table.
void ChargeFlechesERDF();

// What the program needs of the open database's tables and columns: empty
// when all is there, else one French message naming the file and every table
// and column missing (also written to the log). *configAbsente tells whether
// the settings table itself is missing.
QString VerifieSchema(bool* configAbsente = nullptr);
// LectureConfig, its failure given as one French message (also logged).
QString LitReglages();
// The opening sequence of the reference database, as start-up runs it: the
// database, its three tables, its version and upgrade, the check of its
// tables and columns, the settings and both sag tables, each step on its own
// (a failing step is skipped) and logged.
struct EtatReference {
    bool ouverte = false;   // the database opened
    QString raison;         // why it did not (may be empty)
    QStringList problemes;  // what is missing from it, in order (empty texts for none)
};
EtatReference ChargeReglages(const QString& chemin);
// The settings and both sag tables of the database already open (test
// fixtures); failures go to the caller.
void ChargeReglages();
// The opening sequence for the programs without the main window: empty when
// the database can be used, else the first message of what is wrong with it.
QString OuvreReference(const QString& chemin);

// ---- Saves of the settings editors ---------------------------------------

// A typed number and nothing else (blanks around it allowed), a comma or a
// point as its decimal separator whatever the machine's language
// (Texte::Nombre), never inf or NaN. Throws ErreurZor (type mismatch)
// otherwise.
double NombreStrict(const QString& saisie);

// Row k (0 to 5) of a sag table: writes the span (the number its text begins
// with, 0 when none) and the sag (its text must be a number; comma or point)
// into table Fleche, or FlecheERDF when erdf, then sets ggPortees(k) and
// ggFleches(k) or ggFlechesERDF(k) once the row is committed. Throws
// ErreurZor naming the row (nothing written, memory unchanged) when the sag is
// not a number, the table has no row k or the database refuses.
void EnregistreLigneFleche(bool erdf, int k, const QString& textePortee, const QString& texteFleche);
// The six rows in order; stops at the first row that fails (throws), the
// rows before it staying saved.
void EnregistreFleches(bool erdf, const std::array<QString, 6>& portees, const std::array<QString, 6>& fleches);
// The four connection lump sums (daN, comma or point): written into the Config
// columns that start-up reads (and 30 into ForfaitBranchementFibreERDF), then
// into ggForfaitCuivre, ggForfaitFibre, ggForfaitCuivreDP, ggForfaitFibreDP.
// Each box is written in a transaction of its own and its global set once it
// is committed. Throws ErreurZor naming the first box that is not a number or
// cannot be written (or an empty Config table): the boxes before it stay
// written, with their globals, so that memory matches the database.
void EnregistreForfaits(const QString& cuivre, const QString& fibre, const QString& cuivreDP,
                        const QString& fibreDP);

// ---- Catalogue list queries ---------------------------------------------
// Each takes the function that adds one item, in order; a failure ends it
// with the items added so far and passes to the caller. The Remplit...
// templates clear a list control (QComboBox, QListWidget) and fill it.

using AjoutItem = std::function<void(const QString&)>;

// Visible hypothesis names of a zone (0: wind, names beginning with "A";
// 1: cold, "B"), each once, in the order of the hypothesis index.
void ListeHypotheses(int zone, const AjoutItem& ajoute);
// Cable names of a type (every type when empty) containing the keyword in any
// case (every name when empty); electricity-network cables (types "N", "I")
// only when the studied pole of ggZOR is an electricity-network pole.
void ListeCables(const QString& type, const QString& motCle, const AjoutItem& ajoute);
// References of pole types of that total height and nature ("NX" also takes
// "BO"), visible or hidden ones as asked, by class, nominal effort, reference.
void ListeSupportsHauteur(double hauteur, const QString& nature, bool cache, const AjoutItem& ajoute);
// The pole catalogue editor's items of that height and nature: a visible row
// gives its reference in 12 characters, four blanks and its description; a
// hidden row (when cache) its reference, "|" and its description.
void ListeSupportsEdition(double hauteur, const QString& nature, bool cache, const AjoutItem& ajoute);
// The same, each item handed with the whole reference of its row.
using AjoutItemReference = std::function<void(const QString& item, const QString& reference)>;
void ListeSupportsEdition(double hauteur, const QString& nature, bool cache, const AjoutItemReference& ajoute);

// The same, collected (tests and callers that want a list of texts).
QStringList ListeHypotheses(int zone);
QStringList ListeCables(const QString& type, const QString& motCle);
QStringList ListeSupportsHauteur(double hauteur, const QString& nature, bool cache);
QStringList ListeSupportsEdition(double hauteur, const QString& nature, bool cache);

// Clears the list, adds the items and leaves no item selected (a combo box
// selects its first item by itself), also when the filling fails half-way.
template <class Liste> void RemplitListe(Liste& liste, const std::function<void(const AjoutItem&)>& remplit)
{
    struct SansChoix {
        Liste& l;
        ~SansChoix()
        {
            if constexpr (requires { l.setCurrentIndex(-1); })
                l.setCurrentIndex(-1);
        }
    } sansChoix{liste};
    liste.clear();
    remplit([&](const QString& s) { liste.addItem(s); });
}
template <class Liste> void RemplitListeHypotheses(Liste& liste, int zone)
{
    RemplitListe(liste, [&](const AjoutItem& a) { ListeHypotheses(zone, a); });
}
template <class Liste>
void RemplitListeCables(Liste& liste, const QString& /*inutilise*/, const QString& type, const QString& motCle)
{
    RemplitListe(liste, [&](const AjoutItem& a) { ListeCables(type, motCle, a); });
}
template <class Liste> void RemplitListeSupportsHauteur(Liste& liste, double hauteur, const QString& nature, bool cache)
{
    RemplitListe(liste, [&](const AjoutItem& a) { ListeSupportsHauteur(hauteur, nature, cache, a); });
}
template <class Liste> void RemplitListeSupportsEdition(Liste& liste, double hauteur, const QString& nature, bool cache)
{
    RemplitListe(liste, [&](const AjoutItem& a) { ListeSupportsEdition(hauteur, nature, cache, a); });
}

// ---- Catalogue writers --------------------------------------------------

// Mode 1 deletes the cable row of cable.Nom (a message when there is none);
// any other mode adds or updates it with the record's values, in the table's
// units, in one transaction. Failures go to the caller; the row is then not
// saved and the rows the readers keep in memory are dropped.
void EcritCable(clsCable& cable, int mode);
// Mode 1 deletes the pole-type row of support.RefMirald (a message when there
// is none); any other mode adds or updates it (nature label turned into its
// code, the row made visible). An existing row keeps its class unless
// ecritClasse is true; a new row takes support.Classe. The picture name
// (Image) is written, for a new row as for an existing one, only when
// ecritImage is true; otherwise an existing row keeps its own and a new row
// has none. One transaction; failures, the save's own included, go to the
// caller, nothing of the row is then written and the rows the readers keep
// in memory are dropped.
void EcritSupport(clsSupport& support, int mode, bool ecritClasse = false, bool ecritImage = false);
// Code written for a nature label ("Bois" "NX", ... any other text "PO").
QString CodeNatureEcrite(const QString& libelle);

// ---- Start-up -------------------------------------------------------------

// The windows start-up shows, set by the application before Main (the
// windows live in a library above this one). An unset hook is skipped.
struct FenetresDemarrage {
    std::function<void()> afficheAPropos;        // load and show the About window, modeless
    std::function<void()> dechargeAPropos;       // unload it
    std::function<void()> afficheMenuPrincipal;  // load and show the main window, modeless
};
FenetresDemarrage& fenetresDemarrage();

// The program's start-up in the application folder (the program's own folder).
void Main();
// The same in a given folder (tests).
void Demarre(const QString& dossier);

}
