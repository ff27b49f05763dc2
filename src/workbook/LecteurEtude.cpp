#include "workbook/LecteurEtude.h"
#include "workbook/EcritureEtude.h"
#include "workbook/ChoixFeuille.h"
#include "workbook/PhotosClasseur.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include "workbook/ColonnesConservees.h"
#include "model/Regles.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "refdb/Journal.h"
#include "classeur/OuvreExcel.h"
#include "calc/Recherche.h"
#include "calc/ZORCalc.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QElapsedTimer>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace lecteur {

namespace {

const QString kBases = QStringLiteral("Bases");
const QString kPhotos = QStringLiteral("Photos");
const QString kCalageRaster = QStringLiteral("Calage Raster");
const QString kMarqueurHauteur = QStringLiteral("Demande hauteur supérieure cause:");
constexpr int kPremiereLigne = 9;
constexpr int kDerniereLigne = 10000;
// A distance of the study (the transition's): any number a double holds.
constexpr double kDistanceMaxi = std::numeric_limits<double>::max();

// Columns of the study sheet.
enum Colonne {
    A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    AA, AB, AC, AD, AE, AF, AG, AH, AI, AJ, AK, AL, AM, AN, AO, AP
};

QString ligneTexte(int r) { return QString::number(r); }

// Blanks (spaces only) removed at both ends, as the workbook's users type them.
QString sansBlancs(const QString& s)
{
    qsizetype debut = 0, fin = s.size();
    while (debut < fin && s[debut] == QLatin1Char(' '))
        ++debut;
    while (fin > debut && s[fin - 1] == QLatin1Char(' '))
        --fin;
    return s.mid(debut, fin - debut);
}

// The text of a cell (classeur::Range::Text), read by what the cell holds:
// a number gives its digits with a point, whatever the machine's language
// (12.5, never 12,5: a workbook reads the same on every machine), and so does
// a number shown as a date or a time (a coordinate 47.3912, a pole named 12);
// only where a date is read (enDate) does a date give its day first
// (15/03/2024). A text cell whose text the workbook lacks (its table of
// shared texts missing or too short) fails with the cell named rather than
// reading as an empty cell.
QString texteDe(const classeur::Range& cellule, const classeur::Valeur& v, bool enDate = false)
{
    if (v.type() == classeur::Valeur::Type::Nombre || (v.type() == classeur::Valeur::Type::Date && !enDate))
        return Texte::CStr(v.enNombre(), QLatin1Char('.'));
    if (v.type() == classeur::Valeur::Type::Texte && !v.estTexteManquant())
        return v.chaine();
    QString t = cellule.Text();
    if (t.isEmpty() && v.estTexteManquant())
        throw ErreurZor(ErreurZor::TypeIncompatible,
                        QStringLiteral("la cellule %1 de la feuille « %2 » renvoie à un texte que le classeur ne contient "
                                       "pas : sa table des textes partagés (xl/sharedStrings.xml) manque ou est "
                                       "incomplète, les textes du classeur manquent.")
                            .arg(cellule.Address().remove(QLatin1Char('$')), cellule.Worksheet().Name()));
    return t;
}

QString texteDe(const classeur::Range& cellule) { return texteDe(cellule, cellule.Value()); }

Durees g_durees;
Bilan g_bilan;
QStringList g_masquees;

// How far a reading went, for the end of one that failed: the workbook
// opened, the calibration sheet read (or tried).
struct Avancement {
    classeur::Application xl;
    bool classeurOuvert = false;
    bool calageTente = false;
    std::future<QByteArray> somme; // the digest of the file read, computed meanwhile
};

void journal(const QString& texte) { Utile::EcritLog(QStringLiteral("import liste appuis, ") + texte); }

// Reading ends at once, with the poles appended so far (a message was shown).
struct Arret {};

[[noreturn]] void arrete(const QString& message)
{
    ihm::ui().message(message);
    g_bilan = {Issue::Arret, message};
    throw Arret{};
}

// The results window's flag, written only when the window is loaded.
void drapeauInitAngle(bool valeur)
{
    if (zorSupportEnveloppeChargee())
        zorSupportEnveloppe().gInitAngle = valeur;
}

// One reading of a study sheet into a study.
class Lecture {
public:
    Lecture(clsZORCol& etude, const classeur::Worksheet& feuille);

    void entete();
    void lignes();
    const QString& adressesManquantes() const { return m_adressesManquantes; }
    // The cables of replaced poles whose level before the replacement is not
    // known, one line each; empty when every one is.
    const QStringList& placesInconnues() const { return m_placesInconnues; }
    // What the reading took otherwise than the cells say: one message, empty
    // when none.
    QString temperaturesDites() const;

private:
    QString texte(int r, int c) const { return texteDe(m_f.Cells(r, c)); }
    QString texteSansBlancs(int r, int c) const { return sansBlancs(texte(r, c)); }
    int ouiNon(int r, int c) const { return Utile::CodeOuiNon(texte(r, c)); }
    // "Non" when the cell is empty once trimmed, the cell text otherwise.
    QString texteOuNon(int r, int c) const
    {
        const QString t = texte(r, c);
        return sansBlancs(t).isEmpty() ? QStringLiteral("Non") : t;
    }

    // What a number cell must hold: its bounds, and how the refusal says it.
    struct NombreAttendu {
        double mini;
        double maxi;
        QString libelle;
    };
    // The number of the cell, read by what the cell holds: a number (or a
    // date) by its value whatever its format shows; a text when it is a
    // number whole, a comma or a point as its separator (Texte::Nombre);
    // an empty cell, or one of blanks, 0. The cell's text in *texteLu. A cell
    // that holds no number (a text that is no number or only begins with one,
    // a boolean, an error value, a text the workbook lacks) or a number beyond
    // the bounds ends the reading with the cell named.
    double nombreCellule(int r, int c, const NombreAttendu& attendu, QString* texteLu = nullptr) const;
    [[noreturn]] void refuseNombre(int r, int c, const QString& texte, const QString& attendu) const;
    // An empty cell where a direction needs a value ends the reading with
    // the cell named.
    [[noreturn]] void refuseVide(int r, int c, const QString& attendu) const;
    // The reading ended at row r, past the row limit or on a row without
    // cable or lump sum: when rows after it hold data (a pole name, a cable,
    // a span, an angle or an adjacent pole), says which poles are left out.
    void ditNonLus(int r, bool limite);
    // The first row from r on, up to the sheet's last, that holds data; 0
    // when none does.
    int ligneDeDonnees(int r) const;
    bool cellulePleine(int r, int c) const;
    // The pole whose rows are being read goes into the study once they are:
    // the one that the row limit cuts is left out.
    void ajoutePoleLu();

    void ligneAppui(int r, const QString& nom, int forfaitTV, int forfaitFO);
    void direction(int r, const QString& nom);
    // A row without pole name that holds a pole's own data (its type, its
    // address, its coordinates): what it holds, empty when none.
    QString donneesAppuiSansNom(int r) const;
    // The attachment heights an export kept on the pole row.
    void hauteursConservees(int r, clsZOR& z) const;
    // The level before a replacement an export kept on the row (column AP),
    // into the direction; none when the cell holds none that can be read.
    void placeAvant(int r, int niveau, clsDirTV& dir);
    // Once a pole's rows are read: the cables of a replaced pole whose former
    // level is not known (a row inserted, a cable added, a level changed by
    // hand) are noted, and a former level its cable cannot have had is
    // forgotten.
    void verifiePlacesAvant(clsZOR& z);
    // The default sag an export kept for the row, when it did.
    std::optional<double> flecheParDefautEcrite(int r) const;
    // Sets the orientation of the pole whose rows have all been read.
    void termineOrientation();

    clsZORCol& m_etude;
    classeur::Worksheet m_f;
    // The columns an export keeps past the printed part, each read where its
    // title stands in row 7 (workbook/ColonnesConservees.h); 0 on a sheet
    // without them.
    int m_colNappeAvant = 0;
    int m_colFlecheParDefaut = 0;
    std::array<int, clsZOR::NbNappes> m_colHauteurs{};
    // The column that says whose each row of a pole is, and what it says on
    // the pole row being read; empty on rows typed in.
    int m_colAppuiDeLaLigne = 0;
    QString m_marquePole;
    QString marque(int r) const;
    int colonneMarque(int r) const;
    // A direction row that says it is another pole's than the pole row above
    // it ends the reading, naming the row and where its pole row is.
    void verifieAppuiDeLaLigne(int r, const QString& cable);
    // Where the reader takes each column of the model (A = 1, up to the kept
    // columns) and each header cell (in the order of colonnes::CellulesEntete):
    // on a sheet that carries the export's marks, where each mark now stands;
    // the model's own place otherwise.
    std::array<int, colonnes::LigneDecrite + 1> m_colonnes{};
    std::array<std::pair<int, int>, colonnes::CellulesEntete.size()> m_entete{};
    bool m_marquee = false;
    int col(int c) const { return m_colonnes[size_t(c)]; }
    classeur::Range entete(int r, int c) const;
    // The marks of the sheet: every one where it stands, or a refusal naming
    // the columns and cells whose mark is gone or broken.
    void litMarques();
    // On a marked sheet, each row's kept cells against its printed part: a
    // sort or a move of the printed part alone is refused naming the rows.
    void verifieLignesGardees() const;
    // The titles the program writes in row 7: where each stands. A sheet that
    // has them has its columns where the reader takes them, or is refused
    // naming the titles moved or missing; a sheet whose title or data rows
    // moved up or down is refused naming the row.
    void litTitres();
    // The text a title or data row shows in a cell, never failing.
    QString texteVu(int r, int c) const;
    bool estNombreVu(int r, int c) const;
    // The directions of the pole being read and their rows.
    std::vector<std::pair<const clsDirTV*, int>> m_lignesDirections;
    QStringList m_placesInconnues;
    // Cells of X: a measured sag's temperature left empty, a temperature
    // typed beside a default sag.
    QStringList m_sansTemperature, m_temperaturesIgnorees;
    std::array<QString, 4> m_hypotheses;
    QString m_commune, m_insee, m_operateur, m_refCommande, m_dateCommande, m_sousTraitant, m_centre;
    // Adds the directions of the poles appended since the last call to the
    // index of the first direction that points to each name.
    void indexeVoisins();

    ZORPtr m_zor;
    ZORPtr m_poleLu;
    int m_lignePoleLu = 0;
    std::array<int, clsZOR::NbNappes> m_compteurs{};
    QString m_adressesManquantes;
    // In the order of the search: poles of the study in order, levels 0 to 3,
    // directions in order; the first one for each adjacent name.
    struct Voisine {
        const clsSupport* pole;
        const clsDirTV* direction;
    };
    QHash<QString, Voisine> m_premiereVers;
    int m_polesIndexes = 0;
    // The pole being read: the earlier direction that points to it, and the
    // adjacent pole and the angle of each of its rows, in row order.
    struct LigneDirection {
        int ligne;
        QString adjacent;
        double angle;
    };
    std::optional<Voisine> m_voisine;
    std::vector<LigneDirection> m_lignesPole;
};

Lecture::Lecture(clsZORCol& etude, const classeur::Worksheet& feuille) : m_etude(etude), m_f(feuille)
{
    litMarques();
    litTitres();
}

QString Lecture::texteVu(int r, int c) const
{
    const classeur::Valeur v = m_f.Cells(r, c).Value();
    switch (v.type()) {
    case classeur::Valeur::Type::Texte: return sansBlancs(v.chaine());
    case classeur::Valeur::Type::Nombre:
    case classeur::Valeur::Type::Date: return Texte::CStr(v.enNombre(), QLatin1Char('.'));
    default: return {};
    }
}

bool Lecture::estNombreVu(int r, int c) const
{
    const classeur::Valeur v = m_f.Cells(r, c).Value();
    double x = 0;
    return v.type() == classeur::Valeur::Type::Nombre ||
           (v.type() == classeur::Valeur::Type::Texte && Texte::Nombre(v.chaine(), &x));
}

namespace {
QString lettresColonne(const classeur::Worksheet& f, int c)
{
    QString a = f.Cells(1, c).Address();
    a.remove(QLatin1Char('$'));
    while (!a.isEmpty() && a.back().isDigit())
        a.chop(1);
    return a;
}
}

classeur::Range Lecture::entete(int r, int c) const
{
    for (size_t i = 0; i < colonnes::CellulesEntete.size(); ++i)
        if (colonnes::CellulesEntete[i].ligne == r && colonnes::CellulesEntete[i].colonne == c)
            return m_f.Cells(m_entete[i].first, m_entete[i].second);
    return m_f.Cells(r, c);
}

int Lecture::colonneMarque(int r) const
{
    // On a marked sheet, the row as the export wrote it, which neither a
    // title typed over nor a column filled down changes; a row copied
    // without it says whose it was in AV.
    if (m_marquee && !texteVu(r, col(colonnes::LigneDecrite)).isEmpty())
        return col(colonnes::LigneDecrite);
    return m_colAppuiDeLaLigne;
}

QString Lecture::marque(int r) const
{
    const int c = colonneMarque(r);
    if (c == 0)
        return QString();
    const QString t = texteVu(r, c);
    return c == m_colAppuiDeLaLigne ? t : colonnes::AppuiDeLaCle(t);
}

void Lecture::litMarques()
{
    for (size_t c = 0; c < m_colonnes.size(); ++c)
        m_colonnes[c] = int(c);
    for (size_t i = 0; i < m_entete.size(); ++i)
        m_entete[i] = {colonnes::CellulesEntete[i].ligne, colonnes::CellulesEntete[i].colonne};
    // Where a mark stands: absent, broken (what it designated deleted, or
    // made to designate something else), or its area.
    enum class Etat { Absente, Cassee, Presente };
    struct Marque {
        Etat etat = Etat::Absente;
        int ligne = 0, colonne = 0, lignes = 0, colonnes = 0;
    };
    QString feuille = m_f.Name();
    feuille.replace(QLatin1Char('\''), QStringLiteral("''"));
    auto lit = [&](const QString& nom) {
        Marque m;
        const QString formule = m_f.NomLocal(nom).trimmed();
        if (formule.isEmpty())
            return m;
        m.etat = Etat::Cassee;
        const qsizetype point = formule.lastIndexOf(QLatin1Char('!'));
        if (point < 0 || formule.contains(QLatin1Char('#')))
            return m;
        QString nomFeuille = formule.left(point);
        if (nomFeuille.startsWith(QLatin1Char('\'')) && nomFeuille.endsWith(QLatin1Char('\'')) && nomFeuille.size() >= 2)
            nomFeuille = nomFeuille.mid(1, nomFeuille.size() - 2);
        if (nomFeuille.compare(feuille, Qt::CaseInsensitive) != 0)
            return m;
        try {
            const classeur::Range zone = m_f.Range(formule.mid(point + 1));
            m = {Etat::Presente, zone.Row(), zone.Column(), zone.RowsCount(), zone.ColumnsCount()};
        } catch (const std::exception&) {
        }
        return m;
    };
    std::vector<std::pair<int, Marque>> marquesColonnes;
    std::vector<Marque> marquesCellules;
    bool une = false;
    const std::vector<colonnes::ColonneLue> marquees = colonnes::ColonnesMarquees();
    for (const colonnes::ColonneLue& c : marquees) {
        marquesColonnes.emplace_back(c.colonne, lit(colonnes::MarqueColonne(c.colonne)));
        une = une || marquesColonnes.back().second.etat != Etat::Absente;
    }
    for (const colonnes::CelluleLue& c : colonnes::CellulesEntete) {
        marquesCellules.push_back(lit(colonnes::MarqueCellule(c.ligne, c.colonne)));
        une = une || marquesCellules.back().etat != Etat::Absente;
    }
    // A sheet without any mark: the operator's model filled by hand, or an
    // export written before the marks, read by the model's columns.
    if (!une)
        return;
    m_marquee = true;
    auto contenu = [&](int colonne) {
        for (const colonnes::ColonneLue& c : marquees)
            if (c.colonne == colonne)
                return QString::fromUtf8(c.contenu);
        return QString();
    };
    QStringList fautes;
    QHash<int, int> prises;   // the column found, and the model's column it is read as
    for (const auto& [colonne, m] : marquesColonnes) {
        const QString quoi = QStringLiteral("la colonne %1 (%2)").arg(colonnes::Lettres(colonne), contenu(colonne));
        if (m.etat == Etat::Absente)
            fautes << QStringLiteral("%1 : son nom défini « %2 » a été supprimé").arg(quoi, colonnes::MarqueColonne(colonne));
        else if (m.etat == Etat::Cassee || m.colonnes != 1)
            fautes << QStringLiteral("%1 a été supprimée (ou son nom défini « %2 » ne désigne plus une colonne)")
                          .arg(quoi, colonnes::MarqueColonne(colonne));
        else if (prises.contains(m.colonne))
            fautes << QStringLiteral("%1 et la colonne %2 sont lues toutes deux en colonne %3")
                          .arg(quoi, colonnes::Lettres(prises.value(m.colonne)), lettresColonne(m_f, m.colonne));
        else {
            prises.insert(m.colonne, colonne);
            m_colonnes[size_t(colonne)] = m.colonne;
        }
    }
    for (size_t i = 0; i < marquesCellules.size(); ++i) {
        const colonnes::CelluleLue& c = colonnes::CellulesEntete[i];
        const Marque& m = marquesCellules[i];
        const QString nom = colonnes::MarqueCellule(c.ligne, c.colonne);
        const QString quoi =
            QStringLiteral("la cellule %1%2 (%3)").arg(colonnes::Lettres(c.colonne)).arg(c.ligne).arg(QString::fromUtf8(c.contenu));
        if (m.etat == Etat::Absente)
            fautes << QStringLiteral("%1 : son nom défini « %2 » a été supprimé").arg(quoi, nom);
        else if (m.etat == Etat::Cassee || m.lignes != 1 || m.colonnes != 1)
            fautes << QStringLiteral("%1 a été supprimée (ou son nom défini « %2 » ne désigne plus une cellule)").arg(quoi, nom);
        else
            m_entete[i] = {m.ligne, m.colonne};
    }
    if (!fautes.isEmpty())
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("la feuille « %1 » a été écrite par ZOR NX, qui a nommé chaque colonne et chaque "
                                       "cellule qu'il lit pour les retrouver où qu'elles aillent ; or %2. ZOR NX ne sait "
                                       "plus où lire ce qu'elles tenaient. Veuillez annuler la suppression dans le "
                                       "tableur (ou reprendre la feuille d'export précédente) SVP.")
                            .arg(m_f.Name(), fautes.join(QStringLiteral(" ; "))));
    m_colNappeAvant = col(colonnes::NappeAvant);
    m_colFlecheParDefaut = col(colonnes::FlecheParDefaut);
    for (int k = 0; k < clsZOR::NbNappes; ++k)
        m_colHauteurs[size_t(k)] = col(colonnes::PremiereHauteur + k);
    m_colAppuiDeLaLigne = col(colonnes::AppuiDeLaLigne);
}

void Lecture::litTitres()
{
    constexpr int kTitres = 2 + clsZOR::NbNappes;
    std::array<QString, kTitres> titres{colonnes::TitreNappeAvant(), colonnes::TitreFlecheParDefaut()};
    std::array<int, kTitres> attendues{colonnes::NappeAvant, colonnes::FlecheParDefaut};
    for (int k = 0; k < clsZOR::NbNappes; ++k) {
        titres[size_t(2 + k)] = colonnes::TitreHauteur(k);
        attendues[size_t(2 + k)] = colonnes::PremiereHauteur + k;
    }
    const classeur::Range utilisee = m_f.UsedRange();
    const int derniere = std::min(utilisee.Column() + utilisee.ColumnsCount() - 1, 16384);
    // Where each title stands in row r; 0 for a title not there.
    auto cherche = [&](int r) {
        std::array<int, kTitres> ou{};
        for (int c = 1; c <= derniere; ++c) {
            const classeur::Valeur v = m_f.Cells(r, c).Value();
            if (v.type() != classeur::Valeur::Type::Texte)
                continue;
            const QString t = sansBlancs(v.chaine());
            for (size_t i = 0; i < titres.size(); ++i)
                if (ou[i] == 0 && t == titres[i])
                    ou[i] = c;
        }
        return ou;
    };
    auto aucun = [](const std::array<int, kTitres>& ou) { return std::all_of(ou.begin(), ou.end(), [](int c) { return c == 0; }); };
    const auto ou = cherche(colonnes::LigneTitres);
    if (aucun(ou)) {
        // Titles of the program's on another row: rows inserted or deleted
        // above the data, whose rows the reader would take one off.
        for (int r = 1; r <= colonnes::LigneTitres + 5; ++r) {
            if (r == colonnes::LigneTitres || aucun(cherche(r)))
                continue;
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("dans la feuille « %1 », les titres que ZOR NX écrit en ligne 7 (« %2 », « %3 "
                                           "»...) sont en ligne %4 : une ligne a été %5 au-dessus d'eux, et les lignes de "
                                           "l'étude ne sont plus où ZOR NX les lit (les titres en lignes 7 et 8, les "
                                           "données à partir de la ligne 9). Veuillez %6 pour que ces titres reviennent "
                                           "en ligne 7 SVP.")
                                .arg(m_f.Name(), titres[0], titres[1], ligneTexte(r),
                                     r < colonnes::LigneTitres ? QStringLiteral("supprimée") : QStringLiteral("insérée"),
                                     r < colonnes::LigneTitres ? QStringLiteral("insérer une ligne au-dessus de la ligne %1")
                                                                     .arg(ligneTexte(r))
                                                               : QStringLiteral("supprimer la ligne insérée")));
        }
        // An export sheet (its name, and the print area the export gives it)
        // that lost every kept column, or their titles, would be read as a
        // sheet filled by hand: said, with what it loses.
        static const QRegularExpression nomExport(QStringLiteral("^Export \\d+"));
        if (!m_marquee && nomExport.match(m_f.Name()).hasMatch() && !m_f.PageSetup().PrintArea().isEmpty()) {
            ihm::ui().message(
                QStringLiteral("Attention : la feuille « %1 » porte le nom d'un export de ZOR NX, mais n'a plus les "
                               "colonnes que l'export garde à droite de l'annexe (AP à AV) ni leurs titres en ligne 7 : "
                               "elle est lue comme une feuille remplie à la main, et ce que ces colonnes gardaient est "
                               "perdu : %2. Si ces colonnes ont été supprimées, annulez la suppression dans le tableur "
                               "(ou lisez la feuille d'export précédente) avant d'enregistrer l'étude.")
                    .arg(m_f.Name(), QStringLiteral("les flèches par défaut (elles seront lues comme relevées), les "
                                                    "nappes d'avant remplacement, les hauteurs d'accrochage tapées, "
                                                    "l'appui de chaque ligne (le contrôle des lignes triées)")));
        }
    } else if (!m_marquee) {
        // The printed columns (A to AO) are where the reader takes them when
        // the first title past them is in its place; the kept columns are
        // read where their titles stand.
        QStringList ecarts;
        const bool decalees = ou[0] != attendues[0];
        for (size_t i = 0; i < titres.size(); ++i) {
            if (ou[i] == 0)
                ecarts << QStringLiteral("« %1 » manque (colonne %2)").arg(titres[i], lettresColonne(m_f, attendues[i]));
            else if (decalees && ou[i] != attendues[i])
                ecarts << QStringLiteral("« %1 » est en colonne %2 au lieu de %3")
                              .arg(titres[i], lettresColonne(m_f, ou[i]), lettresColonne(m_f, attendues[i]));
        }
        if (decalees)
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("les colonnes de la feuille « %1 » ne sont plus à leur place : en ligne 7, %2. "
                                           "Une colonne a été insérée ou supprimée avant la colonne %3, et ZOR NX lirait "
                                           "les valeurs de l'étude (colonnes A à AO) dans d'autres colonnes que celles de "
                                           "leurs titres. Veuillez supprimer la colonne insérée ou rétablir la colonne "
                                           "supprimée (ou annuler la modification dans le tableur) SVP.")
                                .arg(m_f.Name(), ecarts.join(QStringLiteral(", ")), lettresColonne(m_f, attendues[0])));
        if (!ecarts.isEmpty())
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("dans la feuille « %1 », en ligne 7, %2 : ZOR NX ne saurait plus où lire ce "
                                           "que l'export a gardé dans cette colonne (les flèches par défaut, la nappe "
                                           "d'avant un remplacement, les hauteurs d'accrochage). Veuillez rétablir la "
                                           "colonne ou son titre (ou annuler la modification dans le tableur) SVP.")
                                .arg(m_f.Name(), ecarts.join(QStringLiteral(", "))));
        m_colNappeAvant = ou[0];
        m_colFlecheParDefaut = ou[1];
        for (int k = 0; k < clsZOR::NbNappes; ++k)
            m_colHauteurs[size_t(k)] = ou[size_t(2 + k)];
        // Whose each row is: a sheet written before this column has none.
        for (int c = 1; c <= derniere && !m_colAppuiDeLaLigne; ++c)
            if (texteVu(colonnes::LigneTitres, c) == colonnes::TitreAppuiDeLaLigne())
                m_colAppuiDeLaLigne = c;
    }
    // Rows 7 and 8 hold the titles: a pole or a direction on them is data
    // the reader would leave out, a title row deleted above it.
    for (int r = colonnes::LigneTitres; r < kPremiereLigne; ++r) {
        const QString nom = texteVu(r, col(A));
        const QString cable = texteVu(r, col(S));
        const bool direction = !cable.isEmpty() && estNombreVu(r, col(T)) && estNombreVu(r, col(U));
        const bool forfait = !nom.isEmpty() && (texteVu(r, col(Z)).toUpper() == QLatin1String("OUI") ||
                                                texteVu(r, col(AA)).toUpper() == QLatin1String("OUI"));
        if (!direction && !forfait)
            continue;
        const QString donnees = nom.isEmpty() ? QStringLiteral("d'une direction (câble %1)").arg(cable)
                                : cable.isEmpty() ? QStringLiteral("de l'appui %1").arg(nom)
                                                  : QStringLiteral("de l'appui %1 (câble %2)").arg(nom, cable);
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("la ligne %1 de la feuille « %2 » porte les données %3, or ZOR NX lit les titres "
                                       "en lignes 7 et 8 et les données à partir de la ligne 9 : une ligne de titres a "
                                       "été supprimée. Veuillez insérer %4 au-dessus de la ligne %1 pour que ces "
                                       "données commencent en ligne 9 SVP.")
                            .arg(ligneTexte(r), m_f.Name(), donnees,
                                 r == kPremiereLigne - 1 ? QStringLiteral("une ligne vide") : QStringLiteral("deux lignes vides")));
    }
}

void Lecture::indexeVoisins()
{
    for (; m_polesIndexes < m_etude.Count(); ++m_polesIndexes) {
        const ZORPtr& autre = m_etude.Item(m_polesIndexes);
        PourChaqueDirection(*autre, [&](int, int, const DirTVPtr& dir) {
            const clsDirTV& voisine = *dir;
            if (!m_premiereVers.contains(voisine.SupportAdjacent))
                m_premiereVers.insert(voisine.SupportAdjacent, {autre->Support.get(), &voisine});
        });
    }
}

void Lecture::entete()
{
    // Each header cell where the reader takes it (on a marked sheet, where
    // its mark stands).
    auto texteEntete = [&](int r, int c) { return texteDe(entete(r, c)); };
    auto sansBlancsEntete = [&](int r, int c) { return sansBlancs(texteEntete(r, c)); };
    QString vent = sansBlancsEntete(6, D).toUpper();
    if (vent == QLatin1String("A1-360"))
        vent = QStringLiteral("A1");
    const QString froid = sansBlancsEntete(6, E).toUpper();
    m_hypotheses = {vent, froid, QStringLiteral("DP") + froid.right(1), sansBlancsEntete(6, F).toUpper()};
    m_commune = sansBlancsEntete(3, C);
    m_insee = sansBlancsEntete(3, G);
    m_operateur = sansBlancsEntete(2, C);
    m_refCommande = texteEntete(1, C);
    const classeur::Range date = entete(1, F);
    m_dateCommande = texteDe(date, date.Value(), true);
    m_sousTraitant = texteEntete(2, F);
    m_centre = texteEntete(3, E);
    journal(QStringLiteral("généralités OK"));
    m_etude.Cuivre = Utile::CodeOuiNon(texteEntete(5, G));
    m_etude.FTTxMutualise = Utile::CodeOuiNon(texteEntete(4, D));
    m_etude.FTTxAmont = Utile::CodeOuiNon(texteEntete(5, E));
    m_etude.FTTxBranchement = Utile::CodeOuiNon(texteEntete(4, G));
}

void Lecture::ajoutePoleLu()
{
    if (m_poleLu) {
        verifiePlacesAvant(*m_poleLu);
        m_etude.AddObj(std::exchange(m_poleLu, nullptr));
    }
}

void Lecture::verifieLignesGardees() const
{
    if (!m_marquee)
        return;
    const classeur::Range utilisee = m_f.UsedRange();
    const int derniere = std::min(utilisee.Row() + utilisee.RowsCount() - 1, 2 * kDerniereLigne);
    const int cCle = col(colonnes::LigneDecrite);
    // Each row's printed part (its pole name, cable, level and adjacent
    // pole), and the row its kept cells describe.
    struct Ligne {
        QString nom, suite, cle;
    };
    std::vector<Ligne> lignes;
    QHash<QString, std::vector<int>> parSuite;
    for (int r = kPremiereLigne; r <= derniere; ++r) {
        Ligne l{texteVu(r, col(A)),
                colonnes::CleDeLigne({QString(), texteVu(r, col(S)), texteVu(r, col(V)), texteVu(r, col(Y))}),
                texteVu(r, cCle)};
        parSuite[l.suite].push_back(r);
        lignes.push_back(std::move(l));
    }
    auto ligne = [&](int r) -> const Ligne& { return lignes[size_t(r - kPremiereLigne)]; };
    // The printed part of row r is the one the key describes: its cable,
    // level and adjacent pole, and its pole name when the row has one.
    auto decrit = [&](const QString& cle, int r) {
        const Ligne& l = ligne(r);
        const QString appui = colonnes::AppuiDeLaCle(cle);
        return cle.mid(appui.size()) == l.suite && (l.nom.isEmpty() || l.nom == appui);
    };
    QStringList separees;
    for (int r = kPremiereLigne; r <= derniere && separees.size() < 5; ++r) {
        const Ligne& l = ligne(r);
        // Kept cells without a key (a row typed in), or that describe their
        // row, or a row edited since (a cable changed, a pole renamed).
        if (l.cle.isEmpty() || decrit(l.cle, r))
            continue;
        const QString appui = colonnes::AppuiDeLaCle(l.cle);
        const auto autres = parSuite.constFind(l.cle.mid(appui.size()));
        if (autres == parSuite.constEnd())
            continue;
        // The printed part they describe stands on another row, whose own
        // kept cells describe another: the printed part alone was moved.
        for (int autre : *autres)
            if (autre != r && decrit(l.cle, autre) && !ligne(autre).cle.isEmpty() && !decrit(ligne(autre).cle, autre)) {
                separees << QStringLiteral("la ligne %1 décrit la ligne %2 (%3)").arg(ligneTexte(r), ligneTexte(autre), l.cle);
                break;
            }
    }
    if (separees.isEmpty())
        return;
    const QString gardees = QStringLiteral("%1 à %2").arg(lettresColonne(m_f, col(colonnes::NappeAvant)),
                                                           lettresColonne(m_f, cCle));
    throw ErreurZor(ErreurZor::ErreurApplication,
                    QStringLiteral("dans la feuille « %1 », les cellules que ZOR NX garde à droite de l'annexe "
                                   "(colonnes %2) ne sont plus sur la ligne qu'elles décrivent : en colonne %3, %4. Les "
                                   "colonnes de l'annexe ont été triées ou déplacées sans les colonnes %2, et ZOR NX "
                                   "lirait les flèches par défaut et les nappes d'avant remplacement d'autres lignes. "
                                   "Veuillez annuler ce tri ou ce déplacement dans le tableur, puis trier les lignes "
                                   "entières (toutes les colonnes ensemble) SVP.")
                        .arg(m_f.Name(), gardees, lettresColonne(m_f, cCle), separees.join(QStringLiteral(", "))));
}

void Lecture::lignes()
{
    verifieLignesGardees();
    try {
        for (int r = kPremiereLigne; r <= kDerniereLigne + 1; ++r) {
            if (r > kDerniereLigne) {
                ditNonLus(r, true);
                break;
            }
            const QString cable = texteSansBlancs(r, col(S)).toUpper();
            const int forfaitTV = texteSansBlancs(r, col(Z)).toUpper() == QLatin1String("OUI") ? 1 : 0;
            const int forfaitFO = texteSansBlancs(r, col(AA)).toUpper() == QLatin1String("OUI") ? 1 : 0;
            // A row of the export's with a direction's data but no cable:
            // its cable was emptied, the direction would be lost, and the
            // rows after it.
            if (m_marquee && cable.isEmpty())
                for (int c : {T, U, Y})
                    if (cellulePleine(r, col(c)))
                        refuseVide(r, col(S), QStringLiteral("le câble de la direction que porte cette ligne (colonne "
                                                             "%1 remplie)").arg(lettresColonne(m_f, col(c))));
            if (cable.isEmpty() && forfaitTV == 0 && forfaitFO == 0) {
                ditNonLus(r, false);
                break;
            }
            const QString nom = texteSansBlancs(r, col(A));
            try {
                // A pole's data without its name is never taken for one more
                // direction of the pole above.
                if (nom.isEmpty()) {
                    const QString donnees = donneesAppuiSansNom(r);
                    if (!donnees.isEmpty())
                        arrete(QStringLiteral("Attention ligne ") + ligneTexte(r) +
                               QStringLiteral(" : cette ligne porte les données d'un appui (") + donnees +
                               QStringLiteral(") mais pas son nom en colonne A, veuillez nommer l'appui ou vider ces "
                                              "cellules SVP"));
                }
                if (!nom.isEmpty()) {
                    ajoutePoleLu();
                    ligneAppui(r, nom, forfaitTV, forfaitFO);
                    m_marquePole = marque(r);
                } else if (!cable.isEmpty()) {
                    verifieAppuiDeLaLigne(r, texteSansBlancs(r, col(S)));
                }
                if (!cable.isEmpty())
                    direction(r, nom);
            } catch (const Arret&) {
                termineOrientation();
                ajoutePoleLu();
                return;
            }
            if (!nom.isEmpty()) {
                m_poleLu = m_zor;
                m_lignePoleLu = r;
            }
            ihm::ui().evenementsEnAttente();
        }
        termineOrientation();
    } catch (...) {
        // A failure keeps the poles read so far, the one it stopped in too.
        ajoutePoleLu();
        throw;
    }
    ajoutePoleLu();
}

bool Lecture::cellulePleine(int r, int c) const
{
    const classeur::Valeur v = m_f.Cells(r, c).Value();
    if (v.type() == classeur::Valeur::Type::Texte)
        return v.estTexteManquant() || !sansBlancs(v.chaine()).isEmpty();
    return !v.estVide();
}

int Lecture::ligneDeDonnees(int r) const
{
    const classeur::Range utilisee = m_f.UsedRange();
    // Rows formatted to the bottom of the sheet are not all looked at: as
    // many rows again as the reader reads.
    const int derniere = std::min(utilisee.Row() + utilisee.RowsCount() - 1, 2 * kDerniereLigne);
    for (; r <= derniere; ++r)
        for (int c : {A, S, T, U, Y})
            if (cellulePleine(r, col(c)))
                return r;
    return 0;
}

void Lecture::ditNonLus(int r, bool limite)
{
    const int suite = ligneDeDonnees(r);
    if (suite == 0)
        return;
    const classeur::Valeur valeurNom = m_f.Cells(suite, col(A)).Value();
    const QString nom = sansBlancs(valeurNom.estErreur() ? valeurNom.chaine() : valeurNom.enTexte());
    // A direction row after the end belongs to the pole being read: it is
    // not calculated without it, but left out with the poles after it.
    const bool poleCoupe = nom.isEmpty() && m_poleLu;
    const QString premier = poleCoupe ? m_poleLu->Support->Nom : nom;
    const int lignePremier = poleCoupe ? m_lignePoleLu : suite;
    if (poleCoupe)
        m_poleLu = nullptr;
    const QString nonLus =
        premier.isEmpty()
            ? QStringLiteral("Les lignes qui suivent, à partir de la ligne %1, ne sont pas lues").arg(ligneTexte(suite))
            : QStringLiteral("L'appui %1 (ligne %2)%3 et les appuis qui le suivent ne sont pas lus")
                  .arg(premier, ligneTexte(lignePremier),
                       !poleCoupe ? QString()
                       : limite   ? QStringLiteral(", coupé par cette limite,")
                                  : QStringLiteral(", coupé par cette ligne,"));
    const QString message =
        limite ? QStringLiteral("Attention : la feuille « %1 » a des données au-delà de la ligne %2, la dernière que ZOR NX "
                                "lit : la lecture s'arrête à la ligne %3. %4 : veuillez partager l'étude en plusieurs "
                                "classeurs SVP.")
                     .arg(m_f.Name(), ligneTexte(kDerniereLigne), ligneTexte(std::min(lignePremier - 1, kDerniereLigne)), nonLus)
               : QStringLiteral("Attention : la ligne %1 de la feuille « %2 » n'a ni câble ni forfait de branchement : ZOR "
                                "NX y voit la fin des données et la lecture s'arrête à la ligne %3. %4 : veuillez "
                                "supprimer ou compléter cette ligne SVP.")
                     .arg(ligneTexte(r), m_f.Name(), ligneTexte(std::min(r, lignePremier) - 1), nonLus);
    ihm::ui().message(message);
    g_bilan = {Issue::Arret, message};
}

void Lecture::refuseVide(int r, int c, const QString& attendu) const
{
    throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                    QStringLiteral("la cellule %1 de la feuille « %2 » est vide, or elle doit contenir %3. Veuillez la "
                                   "remplir (ou annuler son effacement dans le tableur) SVP.")
                        .arg(m_f.Cells(r, c).Address().remove(QLatin1Char('$')), m_f.Name(), attendu));
}

void Lecture::refuseNombre(int r, int c, const QString& texte, const QString& attendu) const
{
    throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                    QStringLiteral("la cellule %1 de la feuille « %2 » doit contenir %3 : « %4 » ne convient pas.")
                        .arg(m_f.Cells(r, c).Address().remove(QLatin1Char('$')), m_f.Name(), attendu, texte));
}

double Lecture::nombreCellule(int r, int c, const NombreAttendu& attendu, QString* texteLu) const
{
    const classeur::Range cellule = m_f.Cells(r, c);
    const classeur::Valeur v = cellule.Value();
    const QString t = texteDe(cellule, v);
    if (texteLu)
        *texteLu = t;
    double x = 0;
    switch (v.type()) {
    case classeur::Valeur::Type::Nombre:
    case classeur::Valeur::Type::Date:
        x = v.enNombre();
        break;
    case classeur::Valeur::Type::Texte:
        if (!sansBlancs(t).isEmpty() && !Texte::Nombre(t, &x))
            refuseNombre(r, c, t, attendu.libelle);
        break;
    case classeur::Valeur::Type::Vide:
        break;
    default:
        refuseNombre(r, c, t, attendu.libelle);
    }
    if (!(x >= attendu.mini && x <= attendu.maxi))
        refuseNombre(r, c, t, attendu.libelle);
    return x;
}

void Lecture::ligneAppui(int r, const QString& nom, int forfaitTV, int forfaitFO)
{
    termineOrientation();
    journal(QStringLiteral("support n°") + nom);
    m_zor = std::make_shared<clsZOR>();
    clsZOR& z = *m_zor;
    for (int i = 0; i < 4; ++i) {
        const QString h = sansBlancs(m_hypotheses[size_t(i)]);
        if (!h.isEmpty() && h != QLatin1String("DP"))
            z.Hypotheses(i)->Nom = m_hypotheses[size_t(i)];
    }
    z.Commune = m_commune;
    z.Insee = m_insee;
    z.Operateur = m_operateur;
    z.RefCommande = m_refCommande;
    z.DateCommande = m_dateCommande;
    z.SousTraitant = m_sousTraitant;
    z.Centre = m_centre;

    clsSupport& s = *z.Support;
    s.Nom = nom;
    s.RefMirald = texte(r, col(B));
    if (!lectbd::LitSupport(s)) {
        arrete(QStringLiteral("Attention ligne ") + ligneTexte(r) + QStringLiteral(" : type d'appui ") + s.RefMirald +
               QStringLiteral(" non reconnu, veuillez revoir vos données SVP"));
    }

    s.Vehicule = texteOuNon(r, col(R));
    s.Strategique = texteOuNon(r, col(Q));
    s.optUtilisable = ouiNon(r, col(N));
    s.optPoseRehausse = ouiNon(r, col(AI));
    s.optLovage = ouiNon(r, col(AN));
    s.optTransitionAS = texte(r, col(AL));
    s.TransitionDistance = nombreCellule(r, col(AM), {-kDistanceMaxi, kDistanceMaxi, QStringLiteral("une distance en mètres")});
    s.Adresse = texte(r, col(C));
    if (sansBlancs(s.Adresse).isEmpty())
        m_adressesManquantes += nom + QStringLiteral(", ");
    // A higher-pole request follows its marker at the end of the comment.
    const QString commentaire = texte(r, col(AO));
    const qsizetype marque = commentaire.indexOf(kMarqueurHauteur);
    if (marque >= 0) {
        s.Commentaire = commentaire.left(marque);
        s.CommentaireHauteur = commentaire.mid(marque);
        s.CauseDemandeHauteur = commentaire.mid(marque + kMarqueurHauteur.size());
        // The request stands as the results window records it, so that the
        // next export writes it again.
        s.DemandeHauteur = 1;
    } else {
        s.Commentaire = commentaire;
        s.CommentaireHauteur.clear();
    }
    s.posx = texte(r, col(D));
    s.posy = texte(r, col(E));
    s.HSol = calcom::HauteurHorsSol(s.Hauteur);
    s.ForfaitBranchementsTV = forfaitTV;
    s.ForfaitBranchementsFO = forfaitFO;
    s.TypeBoitier = texte(r, col(AJ));
    s.NbBoitiers = texte(r, col(AK));

    s.o_Visuel = ouiNon(r, col(F));
    if (s.o_Visuel == CodesOuiNon::Non)
        s.Declassement = texteSansBlancs(r, col(F));
    s.o_ControleVerticalite = ouiNon(r, col(G));
    if (s.EstBois()) {
        s.o_ControleFlambement = ouiNon(r, col(H));
        s.o_Percussion = ouiNon(r, col(L));
    } else {
        s.o_ControleFlambement = CodesOuiNon::Oui;
        s.o_Percussion = CodesOuiNon::Oui;
    }
    s.o_VoisinageERDF = ouiNon(r, col(I));
    s.o_Secousses = ouiNon(r, col(K));
    s.o_EtiquetteJaune = ouiNon(r, col(M));
    s.o_PointeCarree = ouiNon(r, col(J));

    s.Milieu = texte(r, col(O));
    s.VoisinageElec = texteOuNon(r, col(P));
    if (sansBlancs(s.VoisinageElec) == QLatin1String("HBT")) {
        s.VoisinageElec = QStringLiteral("BTC");
        ihm::ui().message(QStringLiteral("Attention, appui ") + nom +
                          QStringLiteral(" : le voisinage électrique HTB ne doit plus être utilisé, merci de préciser"));
    }
    if (s.o_EtiquetteJaune == CodesOuiNon::Non)
        s.optUtilisable = CodesOuiNon::Non;

    m_compteurs.fill(-1);
    for (int k = 0; k < clsZOR::NbNappes; ++k)
        z.HAccro(k, s.HSol + 0.1 - 0.2 * k);
    hauteursConservees(r, z);
    m_lignesDirections.clear();
}

QString Lecture::donneesAppuiSansNom(int r) const
{
    QStringList donnees;
    const QString type = texteSansBlancs(r, col(B));
    if (!type.isEmpty())
        donnees << QStringLiteral("type d'appui ") + type;
    const QString adresse = texteSansBlancs(r, col(C));
    if (!adresse.isEmpty())
        donnees << QStringLiteral("adresse ") + adresse;
    if (!texteSansBlancs(r, col(D)).isEmpty() || !texteSansBlancs(r, col(E)).isEmpty())
        donnees << QStringLiteral("coordonnées");
    // The answers an export writes on a pole's row only: its row emptied
    // from A to R still holds them.
    QStringList reponses;
    for (int c : {Z, AA, AI, AN})
        if (!texteSansBlancs(r, col(c)).isEmpty())
            reponses << lettresColonne(m_f, col(c));
    if (!reponses.isEmpty())
        donnees << QStringLiteral("colonne%1 ").arg(reponses.size() > 1 ? QStringLiteral("s") : QString()) +
                       reponses.join(QStringLiteral(", "));
    return donnees.join(QStringLiteral(", "));
}

void Lecture::hauteursConservees(int r, clsZOR& z) const
{
    for (int k = 0; k < clsZOR::NbNappes; ++k) {
        const int c = m_colHauteurs[size_t(k)];
        if (c == 0)
            continue;
        QString texteLu;
        // Under the pole's own height, as the pole editor and the writer hold.
        const double hauteurAppui = regles::HauteurBornante(z.Support->Nature, z.Support->Hauteur);
        const double maxi = hauteurAppui > 0 ? std::min(hauteurAppui, regles::kHauteurMaxi) : regles::kHauteurMaxi;
        const double h = nombreCellule(
            r, c, {0, maxi, QStringLiteral("une hauteur d'accrochage ") + regles::BornesHauteurAccrochage(hauteurAppui)},
            &texteLu);
        // A height of 0 is a level whose height was never given: kept so.
        if (!sansBlancs(texteLu).isEmpty())
            z.HAccro(k, h);
    }
}

std::optional<double> Lecture::flecheParDefautEcrite(int r) const
{
    if (m_colFlecheParDefaut == 0)
        return std::nullopt;
    // Read by the rule of every number of the sheet: a cell that holds no
    // number is named, never taken for a sag typed over.
    QString texteLu;
    const double fleche = nombreCellule(r, m_colFlecheParDefaut,
                                        {0, std::numeric_limits<double>::max(), QStringLiteral("une flèche en mètres")},
                                        &texteLu);
    if (sansBlancs(texteLu).isEmpty())
        return std::nullopt;
    return fleche;
}

void Lecture::placeAvant(int r, int niveau, clsDirTV& dir)
{
    dir.OubliePlaceAvant();
    if (!m_colNappeAvant || niveau >= 3)
        return;
    // "Standard 2": the level's name, a blank, the rank from 1.
    const QString avant = texteSansBlancs(r, m_colNappeAvant);
    const qsizetype blanc = avant.lastIndexOf(QLatin1Char(' '));
    if (blanc <= 0)
        return;
    bool ok = false;
    const int numero = avant.mid(blanc + 1).toInt(&ok);
    if (!ok || numero < 1 || numero > clsZOR::NbDirMax)
        return;
    const QString nappe = avant.left(blanc).trimmed().toUpper();
    for (int k = 0; k < 3; ++k)
        if (QString(ggNomsNappes[size_t(k)]).remove(QStringLiteral("Nappe ")).toUpper() == nappe ||
            ggNomsNappes[size_t(k)].toUpper() == nappe) {
            dir.NappeAvant = k;
            dir.RangAvant = numero - 1;
        }
}

QString Lecture::temperaturesDites() const
{
    QStringList l;
    auto cellules = [](const QStringList& c) {
        constexpr int kMax = 20;
        QString t = QStringList(c.mid(0, kMax)).join(QStringLiteral(", "));
        if (c.size() > kMax)
            t += QStringLiteral(", ... et %1 autres").arg(c.size() - kMax);
        return t;
    };
    if (!m_sansTemperature.isEmpty())
        l << QStringLiteral("Attention : ces flèches relevées n'ont pas de température en colonne X, ZOR NX les prend à "
                            "15 °C : ") + cellules(m_sansTemperature);
    if (!m_temperaturesIgnorees.isEmpty())
        l << QStringLiteral("Attention : la flèche de ces lignes est la flèche par défaut du tableau des flèches, à "
                            "15 °C ; la température tapée en colonne X n'est pas lue (tapez en W la flèche relevée à "
                            "cette température) : ") + cellules(m_temperaturesIgnorees);
    return l.join(QStringLiteral("\r\n"));
}

void Lecture::verifiePlacesAvant(clsZOR& z)
{
    // The level before a replacement is that of a replaced pole only: on a
    // pole that no longer has one (its replacement cleared, its rows copied
    // from a replaced pole) it says nothing.
    if (!z.SupportRemplacement) {
        PourChaqueDirection(z, [](int, int, const DirTVPtr& dir) { dir->OubliePlaceAvant(); });
        return;
    }
    bool deplace = false;
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < z.nbDirTV(n); ++d)
            deplace = deplace || z.DirTV(d, n)->APlaceAvant();
    if (!deplace)
        return;
    auto ligneDe = [&](const clsDirTV* dir) {
        for (const auto& [d, ligne] : m_lignesDirections)
            if (d == dir)
                return ligne;
        return 0;
    };
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < z.nbDirTV(n); ++d) {
            clsDirTV& dir = *z.DirTV(d, n);
            // The move down takes the fibre cables of the standard level and
            // the cables of the high level to the standard level, the other
            // cables of the standard level to the low level.
            const bool fibre = Utile::EstFibre(dir.Cable);
            const bool possible = dir.APlaceAvant() &&
                                  ((n == 1 && (dir.NappeAvant == 0 || (dir.NappeAvant == 1 && fibre))) ||
                                   (n == 2 && (dir.NappeAvant == 2 || (dir.NappeAvant == 1 && !fibre))));
            if (possible)
                continue;
            dir.OubliePlaceAvant();
            m_placesInconnues << QStringLiteral("%1, ligne %2 : %3 vers %4 (nappe %5)")
                                     .arg(z.Support->Nom)
                                     .arg(ligneDe(&dir))
                                     .arg(dir.Cable, dir.SupportAdjacent, ggNomsNappes[size_t(n)]);
        }
}

void Lecture::verifieAppuiDeLaLigne(int r, const QString& cable)
{
    // A row without its mark was typed in, under a pole row typed in or not:
    // it is the pole above's, as the sheet shows it.
    const QString sienne = marque(r);
    if (sienne.isEmpty() || m_marquePole.isEmpty() || sienne == m_marquePole || !m_zor)
        return;
    // Where the pole row that carries the same mark stands: after this row
    // (a sort took it below its directions), before it (the row was moved or
    // copied from there), nowhere (deleted).
    const classeur::Range utilisee = m_f.UsedRange();
    const int derniere = std::min(utilisee.Row() + utilisee.RowsCount() - 1, 2 * kDerniereLigne);
    int apres = 0, avant = 0;
    for (int l = kPremiereLigne; l <= derniere && apres == 0; ++l)
        if (l != r && !texteVu(l, col(A)).isEmpty() && marque(l) == sienne)
            (l < r ? avant : apres) = l;
    const QString colonne = QStringLiteral("%1%2").arg(lettresColonne(m_f, colonneMarque(r)), ligneTexte(r));
    QString ou;
    if (apres)
        ou = QStringLiteral("la ligne de cet appui est plus bas, ligne %1 : les lignes ont été triées ou déplacées et "
                            "cette direction se trouve au-dessus de la ligne de son appui")
                 .arg(ligneTexte(apres));
    else if (avant)
        ou = QStringLiteral("la ligne de cet appui est plus haut, ligne %1 : cette ligne a été déplacée ou copiée sous un "
                            "autre appui")
                 .arg(ligneTexte(avant));
    else
        ou = QStringLiteral("aucune ligne d'appui de la feuille n'est celle de cet appui : sa ligne a été supprimée ou "
                            "vidée");
    arrete(QStringLiteral("Attention ligne %1 : cette direction (câble %2) est une direction de l'appui %3 (colonne %4), "
                          "or une ligne sans nom d'appui est lue comme une direction de l'appui nommé au-dessus d'elle "
                          "(%5, ligne %6) ; %7. Veuillez remettre chaque direction sous la ligne de son appui SVP ; si "
                          "cette ligne a été copiée exprès pour l'appui %5, videz la cellule %4.")
               .arg(ligneTexte(r), cable, sienne, colonne, m_zor->Support->Nom, ligneTexte(m_lignePoleLu), ou));
}

void Lecture::direction(int r, const QString& nom)
{
    QString nappe = texte(r, col(V));
    if (nappe.isEmpty())
        nappe = QStringLiteral("standard");
    int niveau = -1;
    for (int k = 0; k < clsZOR::NbNappes && niveau < 0; ++k)
        if (ggNomsNappes[size_t(k)].toUpper() == nappe.toUpper())
            niveau = k;
    if (niveau < 0) {
        arrete(QStringLiteral("Attention ligne ") + ligneTexte(r) + QStringLiteral(" : type de nappe ") + nappe +
               QStringLiteral(" non reconnue, veuillez revoir vos données SVP"));
    }
    if (!m_zor)
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("la ligne %1 porte une direction mais aucune ligne d'appui ne la précède").arg(r));
    clsZOR& z = *m_zor;
    const int d = ++m_compteurs[size_t(niveau)];
    if (d >= clsZOR::NbDirMax)
        throw ErreurZor(ErreurZor::IndiceHorsLimites,
                        QStringLiteral("la ligne %1 donne à l'appui %2 une %3e direction sur la nappe %4 (41 au plus)")
                            .arg(r)
                            .arg(z.Support->Nom)
                            .arg(d + 1)
                            .arg(ggNomsNappes[size_t(niveau)]));
    z.nbDirTV(niveau, d + 1);

    clsDirTV& dir = *z.DirTV(d, niveau);
    QString texteAngle, textePortee;
    dir.Angle = nombreCellule(r, col(U), {-regles::kAngleMaxi, regles::kAngleMaxi, QStringLiteral("un angle ") + regles::BornesAngle()},
                              &texteAngle);
    dir.Portee = nombreCellule(r, col(T), {0, regles::kPorteeMaxi, QStringLiteral("une portée ") + regles::BornesPortee()},
                               &textePortee);
    // The export writes every span and angle: on its sheet an empty one was
    // emptied, and is no 0 (the direction would change in silence). A sheet
    // filled by hand reads an empty cell as 0.
    if (m_marquee && sansBlancs(textePortee).isEmpty())
        refuseVide(r, col(T), QStringLiteral("la portée de cette direction (en mètres)"));
    if (m_marquee && sansBlancs(texteAngle).isEmpty())
        refuseVide(r, col(U), QStringLiteral("l'angle de cette direction (en grades, 0 compris)"));
    dir.SupportAdjacent = texteSansBlancs(r, col(Y));
    dir.Cable = texteSansBlancs(r, col(S));
    // A direction row belongs to the pole row above it: one that goes to
    // that very pole came from another pole's rows (sorted with its pole
    // row, its pole row deleted or emptied).
    if (!dir.SupportAdjacent.isEmpty() && dir.SupportAdjacent == z.Support->Nom)
        arrete(QStringLiteral("Attention ligne %1 : la direction de cette ligne (câble %2) irait de l'appui %3 à lui-même. "
                              "Une ligne sans nom d'appui est une direction de l'appui nommé au-dessus d'elle (%3, ligne "
                              "%4) : cette ligne appartient à un autre appui, dont la ligne a été déplacée (un tri), "
                              "supprimée ou vidée. Veuillez remettre chaque direction sous la ligne de son appui SVP")
                   .arg(ligneTexte(r), dir.Cable, z.Support->Nom, ligneTexte(nom.isEmpty() ? m_lignePoleLu : r)));

    journal(QStringLiteral("Câble ") + dir.Cable);
    clsCable cable;
    cable.Nom = dir.Cable;
    if (!lectbd::LitCable(cable)) {
        arrete(QStringLiteral("Attention ligne ") + ligneTexte(r) + QStringLiteral(" : type de câble ") + dir.Cable +
               QStringLiteral(" non reconnu, veuillez revoir vos données SVP"));
    }

    dir.EstDirectionAjoutee = m_f.Cells(r, col(S)).Font().Bold();

    // A measured sag lies between 0 and its span, at a temperature some
    // climate has. The default sag an export wrote, and kept past the printed
    // part, is the span's default again, from the sag table as it is now,
    // whatever the span: a W that holds another value was typed by someone.
    const QString flecheAttendue = QStringLiteral("une flèche ") + regles::BornesFleche(dir.Portee);
    QString texteFleche;
    const double fleche =
        nombreCellule(r, col(W), {0, std::numeric_limits<double>::max(), flecheAttendue}, &texteFleche);
    const std::optional<double> ecrite = flecheParDefautEcrite(r);
    const bool parDefaut =
        ecrite && std::fabs(fleche - *ecrite) <= 1e-9 * std::max(1.0, std::fabs(*ecrite));
    QString texteTemperature;
    auto temperature = [&] {
        return nombreCellule(r, col(X), {-regles::kTemperatureMaxi, regles::kTemperatureMaxi,
                                    QStringLiteral("une température ") + regles::BornesTemperature()},
                             &texteTemperature);
    };
    const QString celluleX = lettresColonne(m_f, col(X)) + ligneTexte(r);
    if (fleche > 0 && !parDefaut) {
        if (!regles::FlecheAdmise(fleche, dir.Portee))
            refuseNombre(r, col(W), texteFleche, flecheAttendue);
        dir.ReleveFleche = true;
        dir.Fleche = fleche;
        dir.teta0 = temperature();
        // A measured sag without its temperature is taken at 15 °C, the
        // temperature of a sag that comes with none, and said.
        if (sansBlancs(texteTemperature).isEmpty()) {
            dir.teta0 = 15;
            m_sansTemperature << celluleX;
        }
    } else {
        dir.ReleveFleche = false;
        dir.Fleche = ModMain::Arrondi(lecture::FlecheInitiale(dir.Portee, cable.TypeCable), 2);
        // The sag of the table is at 15 °C: a temperature typed beside the
        // default sag an export wrote is not read, and said.
        dir.teta0 = 15;
        if (parDefaut && !sansBlancs(texte(r, col(X))).isEmpty() && temperature() != 15)
            m_temperaturesIgnorees << celluleX;
    }

    // The level and rank the direction had before a move down.
    placeAvant(r, niveau, dir);
    m_lignesDirections.emplace_back(&dir, r);

    const QString remplacement = texte(r, col(AG));
    if (!remplacement.isEmpty()) {
        const clsSupport& s = *z.Support;
        // The replacement takes the pole's connections and options, then its
        // own catalogue row; whether the catalogue knows it is not checked.
        const SupportPtr nouveau = Utile::ConfirmeSupportRemplacement(z, remplacement);
        nouveau->NbBoitiers = s.NbBoitiers;
        z.OptionRemplacement = texte(r, col(AF)).toLower() == QLatin1String("remplacement") ? 0 : 1;
    }

    journal(QStringLiteral("retrouve portées"));

    m_lignesPole.push_back({r, dir.SupportAdjacent, dir.Angle});
    if (nom.isEmpty())
        return;
    // The first earlier direction that points to this pole is one end of a
    // span; the poles before this one are complete: their directions are all
    // known. The other end is found once the pole's rows are all read.
    indexeVoisins();
    const auto trouvee = m_premiereVers.constFind(nom);
    if (trouvee != m_premiereVers.constEnd())
        m_voisine = *trouvee;
}

void Lecture::termineOrientation()
{
    const std::vector<LigneDirection> lignes = std::exchange(m_lignesPole, {});
    const std::optional<Voisine> voisine = std::exchange(m_voisine, std::nullopt);
    if (!voisine || lignes.empty() || !m_zor)
        return;
    // The other end of the span is the pole's own direction back to that
    // neighbour: the pole row's direction when it points there, else the first
    // of its rows that does. Without one, the pole row's direction is taken.
    const LigneDirection* retour = &lignes.front();
    for (const LigneDirection& l : lignes)
        if (l.adjacent == voisine->pole->Nom) {
            retour = &l;
            break;
        }
    clsSupport& s = *m_zor->Support;
    // The angle as read, by the cell's value: the text a number cell shows
    // on one machine (140,5 where the separator is a comma) is not read.
    const double omega = OrientationDepuisVoisin(voisine->pole->Omega, voisine->direction->Angle, retour->angle);
    if (!std::isfinite(omega))
        throw ErreurZor(ErreurZor::DepassementCapacite, QStringLiteral("l'orientation de l'appui %1 (ligne %2) dépasse les nombres permis")
                                                            .arg(s.Nom)
                                                            .arg(retour->ligne));
    s.Omega = omega;
}

// The plan table a study gives: slots 0 to 499 emptied, then every pole and
// its adjacent poles in study order take the first free slot unless the
// table already holds them (an empty name always finds a free slot: it is
// never added); *premierLibre is the first free slot (-1 when none). The
// table fills from slot 0 up, so the names already in it and the first free
// slot are followed as it fills. When the names do not all fit, ErreurZor, or
// with auMieux the poles' own names first and as many adjacent names as fit
// after them: every pole kept has its place. Slot 500, never given out, is
// looked at as it stands.
void remplitTablePlan(const clsZORCol& etude, std::array<QString, kNbSlotsPlan>& table, int* premierLibre,
                      bool auMieux = false)
{
    constexpr int kDernier = kNbSlotsPlan - 1;
    QSet<QString> presents;
    int libre = 0;
    auto vide = [&] {
        for (int i = 0; i < kDernier; ++i)
            table[size_t(i)].clear();
        presents.clear();
        if (!table[kDernier].isEmpty())
            presents.insert(table[kDernier]);
        libre = 0;
    };
    struct Pleine {
        QString nom;
    };
    auto ajoute = [&](const QString& nom) {
        if (nom.isEmpty() || presents.contains(nom))
            return;
        if (libre >= kDernier)
            throw Pleine{nom};
        table[size_t(libre++)] = nom;
        presents.insert(nom);
    };
    vide();
    try {
        for (const ZORPtr& z : etude) {
            ajoute(z->Support->Nom);
            PourChaqueDirection(*z, [&](int, int, const DirTVPtr& dir) { ajoute(dir->SupportAdjacent); });
        }
    } catch (const Pleine& p) {
        if (!auMieux)
            throw ErreurZor(ErreurZor::IndiceHorsLimites,
                            QStringLiteral("la table des appuis du plan est pleine (500 noms) : pas de place pour l'appui %1")
                                .arg(p.nom));
        vide();
        try {
            for (const ZORPtr& z : etude)
                ajoute(z->Support->Nom);
            for (const ZORPtr& z : etude)
                PourChaqueDirection(*z, [&](int, int, const DirTVPtr& dir) { ajoute(dir->SupportAdjacent); });
        } catch (const Pleine&) {
        }
    }
    *premierLibre = libre < kDernier ? libre : -1;
}

// The study recalculation works on the current study: the one read is made
// current for its length when it is not already.
class EtudeCourante {
public:
    EtudeCourante(clsZORCol& etude, const ZORColPtr& garde)
    {
        if (ggZORCol().get() == &etude)
            return;
        m_ancienne = ggZORCol();
        // Without an owner, a pointer that does not own the study.
        ggZORCol() = garde ? garde : ZORColPtr(ZORColPtr(), &etude);
    }
    ~EtudeCourante()
    {
        if (m_ancienne)
            ggZORCol() = m_ancienne;
    }
    EtudeCourante(const EtudeCourante&) = delete;
    EtudeCourante& operator=(const EtudeCourante&) = delete;

private:
    ZORColPtr m_ancienne;
};

QString messageFormat()
{
    return QStringLiteral("Attention : le format de cette annexe C6 ne respecte pas le format ZOR NX %1.\r\n\r\n"
                          "Il faut que la deuxième feuille s'appelle 'Bases' au format %1 et que la troisième feuille "
                          "s'appelle 'Photos'. Veuillez vous conformer au modèle annexe C6 fourni")
        .arg(QLatin1String(ggVersion));
}

QString messageVersion()
{
    return QStringLiteral("Attention : le format de cette annexe C6 ne respecte pas les règles ZORNX %1.\r\n"
                          "Veuillez utiliser le modèle fourni : Annexe C6-Fichier des appuis avec câbles aériens.xlsx")
        .arg(QLatin1String(ggVersion));
}

// The names borne by more than one pole, each once, in study order.
QStringList nomsEnDouble(const clsZORCol& etude, bool* ecritsAutrement)
{
    // The poles grouped by the key of their name: two names of one key give
    // one file name, one photo and one place on the plan.
    QHash<QString, int> groupe;
    std::vector<QStringList> groupes;
    std::vector<int> nombres;
    for (const ZORPtr& z : etude) {
        const QString& nom = z->Support->Nom;
        const QString cle = Utile::CleNomAppui(nom);
        auto it = groupe.find(cle);
        if (it == groupe.end()) {
            it = groupe.insert(cle, int(groupes.size()));
            groupes.push_back({});
            nombres.push_back(0);
        }
        ++nombres[it.value()];
        if (!groupes[it.value()].contains(nom))
            groupes[it.value()] << nom;
    }
    QStringList noms;
    *ecritsAutrement = false;
    for (size_t i = 0; i < groupes.size(); ++i) {
        if (nombres[i] < 2)
            continue;
        if (groupes[i].size() == 1) {
            noms << groupes[i][0];
            continue;
        }
        *ecritsAutrement = true;
        QStringList cites;
        for (const QString& n : groupes[i])
            cites << QStringLiteral("« ") + n + QStringLiteral(" »");
        noms << cites.join(QStringLiteral(" et "));
    }
    return noms;
}

// Every pole of the study calculated, the results window told, the first pole
// made current: the end of a reading, whole or not.
void calculeEtude(clsZORCol& etude, const ZORColPtr& garde)
{
    QElapsedTimer chrono;
    chrono.start();
    drapeauInitAngle(true);
    {
        EtudeCourante courante(etude, garde);
        Utile::RecalculeEtude();
    }
    g_durees.calcul = chrono.nsecsElapsed();
    journal(QStringLiteral("calculs OK"));
    if (etude.Count() >= 2)
        ggZOR() = etude.Item(0);
    drapeauInitAngle(false);
}

// The sheet "Calage Raster" of the workbook (the last one of that exact
// name), read into calage; without that sheet, calage says so. Failures (a
// coordinate that is not a number) go to the caller, calage untouched.
void litCalage(const classeur::Workbook& wb, EtudeLue::Calage& calage);

// The sheet an export of the program wrote last (DerniereFeuilleExport).
QString derniereFeuilleExport(const QStringList& noms)
{
    const int i = DerniereFeuilleExport(noms);
    return i < 0 ? QString() : noms[i];
}

// The whole reading of the workbook into lue, nothing else touched; failures
// go to the caller's trap. The messages of the reading are shown as it goes.
void litClasseur(EtudeLue& lue, Avancement& avancement)
{
    clsZORCol& etude = *lue.etude;
    Utile::JournalOuvert journalOuvert;
    QElapsedTimer chrono;
    chrono.start();
    classeur::Application& xl = avancement.xl;
    lectbd::OuvreExcel(xl);
    xl.Visible(true);
    // What the file holds as it is read: a save finds out whether it changed since.
    // One reading of the file gives that and the copy the workbook is read
    // from (the file read as it is when no copy could be made).
    lue.empreinte = partage::EmpreinteEtCopie(lue.chemin, &lue.copie, &avancement.somme);
    xl.Workbooks().Add(lue.copie ? lue.copie->chemin() : lue.chemin, lue.chemin);
    avancement.classeurOuvert = true;
    lue.classeurOuvert = true;
    const classeur::Workbook wb = xl.ActiveWorkbook();
    const int n = wb.Sheets().Count();
    QStringList noms;
    g_masquees.clear();
    for (int i = 1; i <= n; ++i) {
        noms << wb.Sheets(i).Name();
        if (wb.Sheets(i).Visible() != classeur::xlSheetVisible)
            g_masquees << noms.back();
    }
    journal(QStringLiteral("ouvre ") + lue.chemin);

    if (n < 3 || noms[1] != kBases || noms[2] != kPhotos) {
        lue.issue = Issue::Refus;
        g_bilan = {Issue::Refus, messageFormat()};
        ihm::ui().message(messageFormat());
        return;
    }
    if (sansBlancs(texteDe(wb.Sheets(2).Cells(1, S))) != QStringLiteral("ZORNX ") + QLatin1String(ggVersion))
        ihm::ui().message(messageVersion());

    int k = 1;
    if (n > 3) {
        const ChoixFeuilleFn& choix = choixFeuille();
        const QString reponse = choix ? choix(noms) : ChoixParFenetre(noms);
        // A position as text; anything else is no choice.
        bool ok = false;
        const double v = sansBlancs(reponse).toDouble(&ok);
        k = ok && std::abs(v) <= 1e6 ? int(std::lround(v)) : -1;
    }
    journal(QStringLiteral("ifeuille=") + QString::number(k));
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    if (k <= 0) {
        lue.issue = Issue::Annulee;
        g_bilan = {Issue::Annulee, QString()};
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        return;
    }
    const int position = k == 1 ? 1 : k + 2;
    if (position <= n && noms[position - 1] == kCalageRaster) {
        lue.issue = Issue::Refus;
        g_bilan = {Issue::Refus, MessageFeuilleCalage()};
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        ihm::ui().message(MessageFeuilleCalage());
        return;
    }
    const classeur::Worksheet feuille = wb.Sheets(position);
    // What a spreadsheet user does not see is read only when it is said.
    if (feuille.Visible() != classeur::xlSheetVisible)
        ihm::ui().message(QStringLiteral("Attention : la feuille « %1 » lue est masquée dans ce classeur, un tableur ne "
                                         "la montre pas. Vérifiez que c'est bien la feuille de l'étude.")
                              .arg(feuille.Name()));
    feuille.Activate();
    lue.feuille = feuille.Name();

    Lecture lecture(etude, feuille);
    lecture.entete();
    lecture.lignes();
    lue.lignesLues = g_bilan.issue != Issue::Arret;
    if (const QString dites = lecture.temperaturesDites(); !dites.isEmpty())
        ihm::ui().message(dites);
    if (!lecture.placesInconnues().isEmpty())
        ihm::ui().message(QStringLiteral("Attention : la nappe d'avant le remplacement (colonne AP) n'est pas connue pour "
                                         "ces câbles d'appuis remplacés ; « Retour appui initial » les laissera sur leur "
                                         "nappe :\r\n") +
                          Texte::Lignes(lecture.placesInconnues()));
    // The pole's photos: those of the workbook's photo folder, then those the
    // workbook embeds, which belong to the sheet its newest export wrote.
    photos::LitDossier(etude, lue.chemin, lue.feuille);
    const QString derniere = derniereFeuilleExport(noms);
    if (derniere.isEmpty() || derniere == lue.feuille)
        PhotosDuClasseur(wb, etude, lue.copie, lue.chemin);
    bool ecritsAutrement = false;
    const QStringList doubles = nomsEnDouble(etude, &ecritsAutrement);
    if (!doubles.isEmpty()) {
        constexpr int kMax = 20;
        QString liste = QStringList(doubles.mid(0, kMax)).join(QStringLiteral(", "));
        if (doubles.size() > kMax)
            liste += QStringLiteral(", ... et %1 autres").arg(doubles.size() - kMax);
        QString message = QStringLiteral("Attention, plusieurs appuis portent le même nom : ") + liste +
                          QStringLiteral(" ; le plan et les exports par appui ne les distinguent pas, veuillez revoir vos "
                                         "données SVP");
        if (ecritsAutrement)
            message += QStringLiteral("\r\nDes noms qui ne diffèrent que par les majuscules, des blancs ou des caractères "
                                      "interdits dans les noms de fichiers (/ \\ : * ? \" < > |) désignent le même appui "
                                      "pour ses fichiers et ses photos.");
        ihm::ui().message(message);
    }

    // The plan table the study will fill: all its names must fit.
    {
        std::array<QString, kNbSlotsPlan> table = ggNomsAppuis;
        int libre = 0;
        remplitTablePlan(etude, table, &libre);
    }
    journal(QStringLiteral("stop 4"));
    avancement.calageTente = true;
    litCalage(wb, lue.calage);
    wb.Close(false);
    g_durees.lecture = chrono.nsecsElapsed();
    lue.adressesManquantes = lecture.adressesManquantes();
    if (lue.issue != Issue::Arret)
        lue.issue = Issue::Complete;
}

}

const Durees& dernieresDurees() { return g_durees; }

const Bilan& dernierBilan() { return g_bilan; }

void oublieBilan() { g_bilan = {}; }

bool EtudeLue::remplaceLEtudeOuverte() const
{
    switch (issue) {
    case Issue::Complete:
    case Issue::Arret:
        return true;
    case Issue::Echec:
        return etude && etude->Count() > 0;
    case Issue::Refus:
    case Issue::Annulee:
        break;
    }
    return false;
}

namespace {

// A reading or a calculation that failed: logged, said, and kept as the
// reading's outcome.
void signaleEchec(const std::exception& e)
{
    const QString description = descriptionErreur(e);
    Utile::EcritLog(QStringLiteral("import liste appuis, erreur ") + description);
    const QString message = QStringLiteral("Erreur import liste appuis : ") + description;
    ihm::ui().message(message);
    g_bilan = {Issue::Echec, message};
}

}

EtudeLue LitAPart(const QString& chemin)
{
    EtudeLue lue;
    lue.etude = std::make_shared<clsZORCol>();
    // The study's path whatever the working folder becomes: the exports put
    // their files beside it.
    lue.chemin = chemin.isEmpty() ? chemin : QFileInfo(chemin).absoluteFilePath();
    g_durees = {};
    g_bilan = {};
    Avancement avancement;
    try {
        litClasseur(lue, avancement);
        if (g_bilan.issue == Issue::Arret)
            lue.issue = Issue::Arret;
    } catch (const std::exception& e) {
        signaleEchec(e);
        lue.issue = Issue::Echec;
        // The calibration of the poles kept, when the reading stopped before it
        // (a calibration that cannot be read leaves none).
        if (avancement.classeurOuvert && !avancement.calageTente && lue.etude->Count() > 0) {
            try {
                litCalage(avancement.xl.ActiveWorkbook(), lue.calage);
            } catch (const std::exception& ec) {
                Utile::EcritLog(QStringLiteral("import liste appuis, erreur ") + descriptionErreur(ec));
            }
        }
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
    }
    if (avancement.somme.valid()) {
        try {
            lue.empreinte.somme = avancement.somme.get();
        } catch (const std::exception&) {
            // Not known: a save then takes the file for changed.
        }
    }
    // The hidden sheets are those of the workbook being read, while it is.
    g_masquees.clear();
    return lue;
}

void Adopte(EtudeLue& lue)
{
    clsZORCol& etude = *lue.etude;
    ggZORCol() = lue.etude;
    if (lue.classeurOuvert)
        ggFichierListeAppuis = lue.chemin;
    ggAvecRemplacement = false;
    ecriture::NouvelleEtude(lue.chemin, lue.empreinte, lue.copie);
    if ((lue.issue == Issue::Arret || (lue.issue == Issue::Echec && !lue.lignesLues)) && etude.Count() > 0) {
        QString dit = g_bilan.message;
        if (dit.startsWith(QStringLiteral("Attention : ")))
            dit.remove(0, 12);
        ecriture::NoteLectureEnPartie(QStringLiteral("la feuille « %1 » du classeur « %2 » n'a été lue qu'en partie "
                                                     "(%3 appuis) : %4")
                                          .arg(lue.feuille, QDir::toNativeSeparators(lue.chemin))
                                          .arg(etude.Count())
                                          .arg(dit));
    }
    remplitTablePlan(etude, ggNomsAppuis, &ggNbNomsAppuis, lue.issue == Issue::Echec);
    ggFichierRaster.clear();
    ggCalageAppui.fill(-1);
    ggCalageX.fill(kCalageNonDefini);
    ggCalageY.fill(kCalageNonDefini);
    ggCalageNoms.fill(QString());
    if (lue.calage.lue) {
        ggFichierRaster = lue.calage.raster;
        for (size_t k = 0; k < 3; ++k) {
            const QString& nom = lue.calage.noms[k];
            // An empty name is no pole (the lookup would give a free slot).
            ggCalageAppui[k] = nom.isEmpty() ? -1 : Graphique::IndiceSupport(nom);
            ggCalageX[k] = lue.calage.x[k];
            ggCalageY[k] = lue.calage.y[k];
        }
        ggCalageNoms = lue.calage.noms;
    }
    if (lue.issue == Issue::Refus || lue.issue == Issue::Annulee)
        return;
    if (lue.issue != Issue::Echec) {
        try {
            calculeEtude(etude, lue.etude);
        } catch (const std::exception& e) {
            signaleEchec(e);
            for (const ZORPtr& z : etude)
                if (z->NbHypo == 0)
                    z->Support->CalculIncomplet = true;
            drapeauInitAngle(false);
        }
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        if (!lue.adressesManquantes.isEmpty())
            ihm::ui().message(
                QStringLiteral("Attention, vous ne pourrez pas exporter l'annexe C6 car il y a des adresses manquantes : ") +
                lue.adressesManquantes);
        return;
    }
    // A reading that failed: the poles kept are calculated as at the end of a
    // whole reading, unless the failure came from that calculation.
    if (etude.Count() == 0)
        return;
    try {
        calculeEtude(etude, lue.etude);
    } catch (const std::exception& e) {
        Utile::EcritLog(QStringLiteral("import liste appuis, erreur ") + descriptionErreur(e));
        // A pole the calculation did not reach shows no verdict of its own.
        for (const ZORPtr& z : etude)
            if (z->NbHypo == 0)
                z->Support->CalculIncomplet = true;
        drapeauInitAngle(false);
    }
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}

QString ChoixParFenetre(const QStringList& nomsFeuilles)
{
    ChoixFeuille fenetre;
    return fenetre.AfficherFeuille(nomsFeuilles, g_masquees);
}

const QStringList& FeuillesMasquees() { return g_masquees; }

QString FeuilleCalage() { return kCalageRaster; }

QString MessageFeuilleCalage()
{
    return QStringLiteral("La feuille « Calage Raster » contient le calage du fond de plan, pas une étude : "
                          "veuillez choisir la feuille de l'étude ou sa dernière feuille « Export » SVP.");
}

ChoixFeuilleFn& choixFeuille()
{
    static ChoixFeuilleFn f = ChoixParFenetre;
    return f;
}

namespace {

// A coordinate of the calibration sheet: a number (an empty cell gives 0).
double coordonnee(const classeur::Worksheet& f, int ligne, int colonne)
{
    const classeur::Range cellule = f.Cells(ligne, colonne);
    try {
        return cellule.Value().enNombre();
    } catch (const ErreurZor& e) {
        throw ErreurZor(e.numero(), QStringLiteral("la cellule %1 de la feuille « %2 » doit contenir un nombre. %3")
                                        .arg(cellule.Address().remove(QLatin1Char('$')), kCalageRaster, e.description()));
    }
}

void litCalage(const classeur::Workbook& wb, EtudeLue::Calage& calage)
{
    const classeur::Sheets feuilles = wb.Sheets();
    for (int i = feuilles.Count(); i >= 1; --i) {
        const classeur::Worksheet f = feuilles.Item(i);
        if (f.Name() != kCalageRaster)
            continue;
        EtudeLue::Calage lu;
        lu.lue = true;
        lu.raster = texteDe(f.Cells(3, B));
        for (size_t k = 0; k < 3; ++k) {
            lu.noms[k] = texteDe(f.Cells(6 + int(k), A));
            lu.x[k] = coordonnee(f, 6 + int(k), B);
            lu.y[k] = coordonnee(f, 6 + int(k), C);
        }
        calage = lu;
        return;
    }
    calage = {};
}

}

void LitCalageRaster(const classeur::Application& xl)
{
    EtudeLue::Calage calage;
    litCalage(xl.ActiveWorkbook(), calage);
    if (!calage.lue) {
        ggFichierRaster.clear();
        ggCalageNoms.fill(QString());
        return;
    }
    std::array<int, 3> appuis{};
    for (size_t k = 0; k < 3; ++k)
        appuis[k] = calage.noms[k].isEmpty() ? -1 : Graphique::IndiceSupport(calage.noms[k]);
    ggFichierRaster = calage.raster;
    ggCalageAppui = appuis;
    ggCalageX = calage.x;
    ggCalageY = calage.y;
    ggCalageNoms = calage.noms;
}

double OrientationDepuisVoisin(double omegaVoisin, double angleVoisin, double angleLigne)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double entier = std::nearbyint(omegaVoisin + 200 + angleVoisin - angleLigne);
    return std::fmod(entier, 400.0) + 0.0;
}

}

void clsZORCol::CreationCollection(const QString& NomFichier)
{
    // Read aside into a new study, then this study takes its poles and the
    // reading's outcome: a caller that asked this study to read a workbook
    // gets what it read, whatever the outcome.
    lecteur::EtudeLue lue = lecteur::LitAPart(NomFichier);
    const std::shared_ptr<clsZORCol> moi = weak_from_this().lock();
    Cuivre = lue.etude->Cuivre;
    FTTxMutualise = lue.etude->FTTxMutualise;
    FTTxAmont = lue.etude->FTTxAmont;
    FTTxBranchement = lue.etude->FTTxBranchement;
    for (const ZORPtr& z : *lue.etude)
        AddObj(z);
    lue.etude = moi ? moi : std::shared_ptr<clsZORCol>(std::shared_ptr<clsZORCol>(), this);
    // A study that is not the current one is read without becoming it.
    if (ggZORCol().get() != this) {
        const ZORColPtr courante = ggZORCol();
        lecteur::Adopte(lue);
        ggZORCol() = courante;
        return;
    }
    lecteur::Adopte(lue);
}
