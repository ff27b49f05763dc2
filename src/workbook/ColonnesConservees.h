#pragma once
// The columns of an annex's export sheet past its printed part (A to AO) in
// which the study writer keeps what the annex's own columns cannot say, so
// that the study read again is the study saved:
//   AP  on each row of a cable moved down one level for a replacement pole,
//       the level and rank it had before ("Standard 2"), which "Retour appui
//       initial" gives back;
//   AQ  on each row of a default sag, the sag written in W: a W that holds
//       another value was typed by someone and is a measured sag;
//   AR to AU  on a pole's first row, the attachment heights of its levels
//       "Haute", "Standard", "Basse" and "Armement ERDF" that are not the
//       defaults of its type (typed in the pole editor);
//   AV  on each row of a pole, its first and its directions' rows, the name
//       the pole had when the export wrote them: a direction row that a sort
//       or a deletion took from under its pole row says whose it is.
//   AW  on each row, the row as the export wrote it: the pole's name, the
//       cable, the level and the adjacent pole ("P2 | L1027 | Standard |
//       P3"): kept cells that a sort of the printed part alone took away
//       from their row are told from a row edited.
// On a sheet without marks (below), each column is read only where row 7
// holds its title, as the writer leaves it: a sheet filled by hand has none,
// whatever its columns past the model's hold. AV came after the others: a
// sheet written before it has the others' titles and not its own.
//
// The export marks what it writes with names local to its sheet, which
// spreadsheet programs move with the cells they designate (a column cut and
// pasted elsewhere, columns inserted or deleted before it) and break
// ("#REF!") when those are deleted: "ZORNX_COL_W" for each column the reader
// takes, the kept ones too, "ZORNX_C1" for each header cell. A sheet that
// carries them is read where they stand, whatever its titles say.
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace colonnes {

constexpr int NappeAvant = 42;          // AP
constexpr int FlecheParDefaut = 43;     // AQ
constexpr int PremiereHauteur = 44;     // AR, then AS, AT, AU
constexpr int AppuiDeLaLigne = 48;     // AV
constexpr int LigneDecrite = 49;       // AW
constexpr int LigneTitres = 7;

inline QString TitreNappeAvant() { return QStringLiteral("Nappe avant remplacement"); }
inline QString TitreFlecheParDefaut() { return QStringLiteral("Flèche par défaut écrite en W (m)"); }
inline QString TitreAppuiDeLaLigne() { return QStringLiteral("Appui de la ligne"); }
inline QString TitreLigneDecrite() { return QStringLiteral("Ligne écrite (appui | câble | nappe | appui adjacent)"); }
inline QString TitreHauteur(int niveau)
{
    static const std::array<const char*, 4> noms{"Haute", "Standard", "Basse", "Armement ERDF"};
    return QStringLiteral("Hauteur d'accrochage %1 (m)").arg(QString::fromUtf8(noms[size_t(niveau & 3)]));
}


// The key of a row kept in AW: its parts, each without the blanks at its ends.
inline QString CleDeLigne(QStringList parties)
{
    for (QString& p : parties) {
        qsizetype debut = 0, fin = p.size();
        while (debut < fin && p[debut] == QLatin1Char(' '))
            ++debut;
        while (fin > debut && p[fin - 1] == QLatin1Char(' '))
            --fin;
        p = p.mid(debut, fin - debut);
    }
    return parties.join(QStringLiteral(" | "));
}
// The pole a key names.
inline QString AppuiDeLaCle(const QString& cle) { return cle.section(QStringLiteral(" | "), 0, 0); }

// The columns of the printed part the reader takes (A = 1), each with what
// it holds, as the refusals name it.
struct ColonneLue {
    int colonne;
    const char* contenu;
};
inline constexpr std::array<ColonneLue, 36> ColonnesLues{{
    {1, "le nom de l'appui"}, {2, "le type d'appui"}, {3, "l'adresse"}, {4, "la latitude"}, {5, "la longitude"},
    {6, "le contrôle visuel"}, {7, "le contrôle de verticalité"}, {8, "le contrôle de flambement"},
    {9, "le voisinage ERDF"}, {10, "la pointe carrée"}, {11, "le contrôle aux secousses"},
    {12, "le contrôle à la percussion"}, {13, "l'étiquette jaune"}, {14, "l'appui utilisable"}, {15, "le milieu"},
    {16, "le voisinage électrique"}, {17, "l'appui stratégique"}, {18, "l'accès véhicule"}, {19, "le câble"},
    {20, "la portée"}, {21, "l'angle"}, {22, "la nappe"}, {23, "la flèche"}, {24, "la température de la flèche"},
    {25, "l'appui adjacent"}, {26, "le forfait de branchements cuivre"}, {27, "le forfait de branchements fibre"},
    {32, "l'option de remplacement"}, {33, "l'appui de remplacement"}, {35, "la pose de rehausse"},
    {36, "le type de boîtier"}, {37, "le nombre de boîtiers"}, {38, "la transition aéro-souterraine"},
    {39, "la distance de la transition"}, {40, "le lovage"}, {41, "le commentaire"},
}};
// The header cells the reader takes (row, column), each with what it holds.
struct CelluleLue {
    int ligne;
    int colonne;
    const char* contenu;
};
inline constexpr std::array<CelluleLue, 14> CellulesEntete{{
    {1, 3, "la référence de commande"}, {1, 6, "la date de commande"}, {2, 3, "l'opérateur"},
    {2, 6, "le sous-traitant"}, {3, 3, "la commune"}, {3, 5, "le centre"}, {3, 7, "le code Insee"},
    {4, 4, "FTTx mutualisé"}, {4, 7, "FTTx branchement"}, {5, 5, "FTTx amont"}, {5, 7, "le cuivre"},
    {6, 4, "l'hypothèse de vent"}, {6, 5, "l'hypothèse de froid"}, {6, 6, "la troisième hypothèse"},
}};
// The kept columns, marked as the printed ones are, with what their loss loses.
inline constexpr std::array<ColonneLue, 8> ColonnesGardees{{
    {NappeAvant, "les nappes d'avant remplacement (« Retour appui initial »)"},
    {FlecheParDefaut, "les flèches par défaut (toutes seraient lues comme relevées)"},
    {PremiereHauteur, "les hauteurs d'accrochage tapées (nappe haute)"},
    {PremiereHauteur + 1, "les hauteurs d'accrochage tapées (nappe standard)"},
    {PremiereHauteur + 2, "les hauteurs d'accrochage tapées (nappe basse)"},
    {PremiereHauteur + 3, "les hauteurs d'accrochage tapées (armement ERDF)"},
    {AppuiDeLaLigne, "l'appui de chaque ligne"},
    {LigneDecrite, "la ligne écrite par l'export (le contrôle des tris)"},
}};

// Every column the export marks: those the reader takes, then the kept ones.
inline std::vector<ColonneLue> ColonnesMarquees()
{
    std::vector<ColonneLue> toutes(ColonnesLues.begin(), ColonnesLues.end());
    toutes.insert(toutes.end(), ColonnesGardees.begin(), ColonnesGardees.end());
    return toutes;
}

// Column letters from a column number (1 = A).
inline QString Lettres(int colonne)
{
    QString l;
    for (int n = colonne; n > 0; n = (n - 1) / 26)
        l.prepend(QChar(u'A' + (n - 1) % 26));
    return l;
}
inline QString MarqueColonne(int colonne) { return QStringLiteral("ZORNX_COL_") + Lettres(colonne); }
inline QString MarqueCellule(int ligne, int colonne)
{
    return QStringLiteral("ZORNX_") + Lettres(colonne) + QString::number(ligne);
}

}
