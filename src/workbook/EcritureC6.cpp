// The annex C6 export of a study and its pre-export check.
#include "calc/Catalogue.h"
#include "calc/Crochets.h"
#include "workbook/EcritureEtude.h"
#include "model/FichiersPartages.h"
#include "workbook/EcritureInterne.h"
#include "workbook/ColonnesConservees.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "model/Texte.h"
#include "refdb/Journal.h"
#include "classeur/OuvreExcel.h"
#include "classeur/Mesure.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include "results/ZORSupportEnveloppe.h"
#include "calc/Recherche.h"
#include "calc/ZORCalc.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <numeric>
#include <vector>

using namespace ecriture;

namespace {

const QString AttentionC6 = QStringLiteral("Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des ");
// Where the user gives what a refused export names of its poles.
const QString AideDonneesAppui =
    QStringLiteral("\r\nRenseignez ce qui manque dans les données de chaque appui nommé : choisissez-le dans la liste "
                   "des appuis, puis menu « Etude d'appui », « Saisie des données », « Appui ».");
// Column AM, the last one of a pole's block (AO, the comment's, is the last
// one written and printed).
constexpr int DerniereColonne = 39;
// A column wide enough for a date "dd/mm/yyyy" in the workbook's font.
constexpr double LargeurDate = 10.71;
// The comment's column, and its width (characters) when a pole has one.
constexpr int ColonneCommentaire = 41;
constexpr double LargeurCommentaire = 60;

// The comment of a pole printed whole: over its row, or, when one row is not
// enough, over the pole's rows made one box, raised as far as they need (a
// row at most 409 points high). A comment longer than that box can hold
// shows, at its top, that its end is not printed (by its cell's number
// format: the cell holds the comment as it is, for the study's reader).
void CommentaireEnEntier(const classeur::Worksheet& feuille, int premiere, int derniere, int colonne)
{
    const classeur::Range cellule = feuille.Cells(premiere, colonne);
    const QString texte = cellule.Text();
    if (texte.isEmpty())
        return;
    constexpr double HauteurMax = 409;
    const double taille = cellule.Font().Size();
    const double largeur = feuille.Columns(colonne).Width();
    const double besoin =
        classeur::HauteurLignes(classeur::LignesRenvoyees(texte, largeur, taille), taille, classeur::Interligne(texte));
    const int lignes = derniere - premiere + 1;
    double hauteur = 0;
    for (int r = premiere; r <= derniere; ++r)
        hauteur += feuille.Rows(r).RowHeight();
    cellule.WrapText(true);
    if (besoin <= hauteur)
        return;
    if (lignes > 1)
        feuille.Range(cellule, feuille.Cells(derniere, colonne)).Merge();
    // Each row raised by the same height, none beyond the most a row may be.
    double manque = besoin - hauteur;
    for (int passe = 0; passe < lignes && manque > 0.01; ++passe) {
        int libres = 0;
        for (int r = premiere; r <= derniere; ++r)
            libres += feuille.Rows(r).RowHeight() < HauteurMax ? 1 : 0;
        if (libres == 0)
            break;
        const double part = manque / libres;
        for (int r = premiere; r <= derniere; ++r) {
            const double h = feuille.Rows(r).RowHeight();
            const double nouvelle = std::min(HauteurMax, std::ceil((h + part) * 4) / 4);
            if (nouvelle > h) {
                feuille.Rows(r).RowHeight(nouvelle);
                manque -= nouvelle - h;
            }
        }
    }
    if (manque > 0.01)
        cellule.NumberFormat(QStringLiteral("\"[Commentaire trop long pour sa case : fin non imprimée] \"@"));
}

// Pages that each begin at a pole's first row, where a pole fits on a page:
// a page break above each pole that would run on to the next page. The
// sheet is printed across, as many pages wide as it is fitted to, the rows
// titres on every page; its scale is the one LibreOffice takes to fit the
// columns to the pages' width.
void PagesParAppui(const classeur::Worksheet& feuille, const std::vector<std::pair<int, int>>& poles,
                   int derniereColonne, int colonnesTitres, int premiereTitre, int derniereTitre)
{
    const auto page = feuille.PageSetup();
    const bool paysage = page.Orientation() == classeur::xlLandscape;
    const double largeurPapier = paysage ? 842 : 595, hauteurPapier = paysage ? 595 : 842;
    const double largeurUtile = largeurPapier - page.LeftMargin() - page.RightMargin();
    const double hauteurUtile = hauteurPapier - page.TopMargin() - page.BottomMargin();
    const int pagesLarge = std::max(1, page.FitToPagesWide());
    std::vector<double> colonnes;
    for (int c = 1; c <= derniereColonne; ++c)
        colonnes.push_back(classeur::LargeurLibreOffice(feuille.Columns(c).Width()));
    double titres = 0;
    for (int c = 0; c < colonnesTitres; ++c)
        titres += colonnes[size_t(c)];
    // The widest page at best: the columns cut into pagesLarge pages, the
    // title columns again on each page after the first (pages of two: the
    // best of the cuts).
    double plusLarge = std::accumulate(colonnes.begin(), colonnes.end(), 0.0);
    if (pagesLarge >= 2) {
        double gauche = 0;
        const double total = plusLarge;
        for (size_t k = 0; k + 1 < colonnes.size(); ++k) {
            gauche += colonnes[k];
            if (int(k) + 1 < colonnesTitres)
                continue;
            plusLarge = std::min(plusLarge, std::max(gauche, titres + total - gauche));
        }
    }
    const double echelle = std::min(1.0, largeurUtile / plusLarge);
    // A little room kept: LibreOffice's scale is a whole percentage, at most
    // this one.
    const double hauteurPage = 0.98 * hauteurUtile / echelle;
    double hauteurTitres = 0;
    for (int r = premiereTitre; r <= derniereTitre; ++r)
        hauteurTitres += feuille.Rows(r).RowHeight();
    double remplie = 0;
    for (int r = 1; r <= derniereTitre; ++r)
        remplie += feuille.Rows(r).RowHeight();
    for (const auto& [premiere, derniere] : poles) {
        double bloc = 0;
        for (int r = premiere; r <= derniere; ++r)
            bloc += feuille.Rows(r).RowHeight();
        if (remplie + bloc > hauteurPage && remplie > hauteurTitres + 0.01) {
            feuille.HPageBreaks().Add(feuille.Cells(premiere, 1));
            remplie = hauteurTitres;
        }
        if (remplie + bloc <= hauteurPage) {
            remplie += bloc;
            continue;
        }
        // A pole longer than a page runs on over pages of its own, each
        // begun by a row that names it in the title column: a blank there
        // (the study's reader sees no pole in it), shown by its number
        // format as "(suite de <pole>)".
        const QString nom = feuille.Cells(premiere, 1).Text().trimmed().replace(QLatin1Char('"'), QLatin1Char('\''));
        for (int r = premiere; r <= derniere; ++r) {
            double h = feuille.Rows(r).RowHeight();
            if (remplie + h > hauteurPage && r > premiere) {
                feuille.HPageBreaks().Add(feuille.Cells(r, 1));
                remplie = hauteurTitres;
                const classeur::Range a = feuille.Cells(r, 1);
                if (a.Text().trimmed().isEmpty()) {
                    const QString suite = QStringLiteral("(suite de %1)").arg(nom);
                    a.Value(QStringLiteral(" "));
                    a.NumberFormat(QLatin1Char('"') + suite + QStringLiteral("\"@"));
                    classeur::MontreEnEntier(a, suite);
                    h = feuille.Rows(r).RowHeight();
                }
            }
            remplie += h;
        }
    }
}

bool PosVide(const QString& p) { return p.isEmpty() || p == QLatin1String("0") || p == QLatin1String("0.0"); }

// The attachment height of a level as the reader gives it to a pole of this
// height above ground: a height that differs from it is kept in the annex.
double HauteurParDefaut(const clsSupport& S, int niveau) { return S.HSol + 0.1 - 0.2 * niveau; }
bool MemeNombre(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The directions whose numbers the annex could not read back (the rule of
// model/Regles.h), one "pole (level, direction n: what)" each.
QStringList DirectionsHorsRegle(const clsZORCol& Col)
{
    QStringList liste;
    for (const ZORPtr& p : Col)
        for (int r = 0; r < clsZOR::NbNappes; ++r)
            for (int d = 0; d < std::clamp(p->nbDirTV(r), 0, clsZOR::NbDirMax); ++d) {
                const regles::Faute f = regles::FauteDirection(*p->DirTV(d, r));
                if (f.estFaute())
                    liste << QStringLiteral("%1 (%2, direction %3 : %4 de %5, attendue %6)")
                                 .arg(p->Support->Nom, ggNomsNappes[size_t(r)])
                                 .arg(d + 1)
                                 .arg(f.quoi, Texte::CStr(f.valeur), f.bornes);
            }
    return liste;
}

// The poles whose attachment heights the annex could not read back, one
// "pole (level: height, expected bounds)" each.
QStringList HauteursHorsRegle(const clsZORCol& Col)
{
    QStringList liste;
    for (const ZORPtr& p : Col)
        if (const regles::Faute f = regles::FauteHauteurs(*p); f.estFaute())
            liste << QStringLiteral("%1 (%2 : %3 de %4 m, attendue %5)")
                         .arg(p->Support->Nom, ggNomsNappes[size_t(f.niveau)], f.quoi, Texte::CStr(f.valeur), f.bornes);
    return liste;
}

// The comment cell: its parts one blank apart, an empty part taking no blank.
// A part that ends with a blank already (a comment read back from this cell
// before its height request) gets no second one, so that the cell read back
// and written again is the same text.
QString joinsCommentaire(std::initializer_list<QString> parties)
{
    QString texte;
    for (const QString& partie : parties) {
        if (partie.isEmpty())
            continue;
        if (!texte.isEmpty() && !texte.endsWith(QLatin1Char(' ')))
            texte += QLatin1Char(' ');
        texte += partie;
    }
    return texte;
}

// Puts the current pole calculation back and hides the wait frame, however
// the export ends.
class Restauration {
public:
    Restauration() : m_zor(ggZOR()) {}
    ~Restauration() { restaure(); }
    void restaure() const
    {
        if (calc::crochets().attenteVisible)
            calc::crochets().attenteVisible(false);
        ggZOR() = m_zor;
    }
    Restauration(const Restauration&) = delete;
    Restauration& operator=(const Restauration&) = delete;

private:
    ZORPtr m_zor;
};

// Sag rule of one direction: amber, then red, when the sag differs from the
// default sag of its span by more than 10 %, then 20 %, and more than 5 cm.
// A span without a default sag (0 or less) is not coloured.
// The cable kinds are read once per cable name: the catalogue does not change
// during an export, and a study repeats the same few cables.
void CouleurFleche(const classeur::Range& W, clsDirTV& D, QHash<QString, bool>& erdf)
{
    auto it = erdf.constFind(D.Cable);
    if (it == erdf.constEnd())
        it = erdf.insert(D.Cable, Utile::EstCableERDF(D.Cable));
    const QString type = it.value() ? QStringLiteral("I") : QStringLiteral("NX");
    const double defaut = ModMain::Arrondi(lecture::FlecheInitiale(D.Portee, type), 2);
    if (!(defaut > 0))
        return;
    const double difference = std::fabs(defaut - D.Fleche);
    const double ecart = difference * 100 / defaut;
    if (ecart > 10 && difference > 0.05)
        W.Interior().Color(CouleursVerdict::OrangeExcel);
    if (ecart > 20 && difference > 0.05)
        W.Interior().Color(CouleursVerdict::RougeExcel);
}

// The key of a row, kept past the printed part, as text.
void EcritCle(const classeur::Range& cellule, const QStringList& parties)
{
    cellule.NumberFormat(QStringLiteral("@"));
    EcritTexte(cellule, colonnes::CleDeLigne(parties));
}

// Every column and header cell the reader takes, the kept columns too, named
// on the sheet: a spreadsheet moves the names with the cells, the reader
// finds them where they went.
void MarqueFeuille(const classeur::Worksheet& feuille)
{
    auto colonne = [&](int c) {
        const QString l = colonnes::Lettres(c);
        feuille.NomLocal(colonnes::MarqueColonne(c), QStringLiteral("$%1:$%1").arg(l));
    };
    for (const colonnes::ColonneLue& c : colonnes::ColonnesMarquees())
        colonne(c.colonne);
    for (const colonnes::CelluleLue& c : colonnes::CellulesEntete)
        feuille.NomLocal(colonnes::MarqueCellule(c.ligne, c.colonne),
                         QStringLiteral("$%1$%2").arg(colonnes::Lettres(c.colonne)).arg(c.ligne));
}

// Writes the study; the workbook is saved by the caller. A photo that
// cannot be placed is left out, its cause added to photosEcartees.
void EcritEtude(classeur::Application& xl, const classeur::Workbook& wb, clsZORCol& Col, QStringList& photosEcartees,
                QString& nomFeuille)
{
    // Photos sheet, found by name from the last sheet, or added last.
    int iPhotos = 0;
    for (int i = wb.Sheets().Count(); i >= 1; --i)
        if (wb.Sheets(i).Name().toUpper() == QLatin1String("PHOTOS")) {
            iPhotos = i;
            break;
        }
    if (iPhotos == 0) {
        auto f = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
        f.Select();
        f.Name(QStringLiteral("Photos"));
        iPhotos = f.Index();
    }
    Utile::EcritLog(QStringLiteral("ExportResultatsC6, ifeuillePhoto=") + QString::number(iPhotos));
    const classeur::Worksheet photos = wb.Sheets(iPhotos);
    for (const auto& forme : photos.Shapes().liste())
        forme.Delete();
    // Their captions go with them: the sheet names only the pictures this
    // export places.
    {
        static const QRegularExpression legende(QStringLiteral("^.+_[1-4]\\.jpg$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const classeur::Range tenu = photos.UsedRange();
        const int derniere = tenu.Row() + tenu.RowsCount() - 1;
        for (int r = std::max(tenu.Row(), 1); r <= derniere; ++r)
            for (int k = 1; k <= 4; ++k)
                saute([&] {
                    if (legende.match(photos.Cells(r, k).Text().trimmed()).hasMatch())
                        photos.Cells(r, k).ClearContents();
                });
    }

    int numero = 0;
    const classeur::Worksheet feuille = AjouteFeuilleExport(wb, &numero);
    nomFeuille = feuille.Name();
    Utile::EcritLog(QStringLiteral("ExportResultatsC6, Crée feuille ") + QString::number(numero));
    CopieEntete(xl, wb, feuille, 8);
    // The titles of the columns kept past the printed part: the reader takes
    // them for the mark of a sheet written here.
    feuille.Cells(colonnes::LigneTitres, colonnes::NappeAvant).Value(colonnes::TitreNappeAvant());
    feuille.Cells(colonnes::LigneTitres, colonnes::FlecheParDefaut).Value(colonnes::TitreFlecheParDefaut());
    for (int k = 0; k < clsZOR::NbNappes; ++k)
        feuille.Cells(colonnes::LigneTitres, colonnes::PremiereHauteur + k).Value(colonnes::TitreHauteur(k));
    feuille.Cells(colonnes::LigneTitres, colonnes::AppuiDeLaLigne).Value(colonnes::TitreAppuiDeLaLigne());
    feuille.Cells(colonnes::LigneTitres, colonnes::LigneDecrite).Value(colonnes::TitreLigneDecrite());
    // Printed across, two pages wide so that its texts stay legible, the
    // column titles over every page and the poles' names at the left of
    // each.
    const auto page = feuille.PageSetup();
    page.PaperSize(classeur::xlPaperA4);
    page.Orientation(classeur::xlLandscape);
    page.FitToPagesWide(2);
    page.FitToPagesTall(0);
    page.PrintTitleRows(QStringLiteral("$7:$8"));
    page.PrintTitleColumns(QStringLiteral("$A:$A"));
    // The order date shown whole, whatever width the study sheet gives its column.
    if (feuille.Columns(6).ColumnWidth() < LargeurDate)
        feuille.Columns(6).ColumnWidth(LargeurDate);

    // Heading.
    const clsZOR& g = *ggZOR();
    const clsZORCol& options = *ggZORCol();
    auto cellule = [&](int r, int c) { return feuille.Cells(r, c); };
    EcritTexte(cellule(1, 3), g.RefCommande);
    EcritDate(cellule(1, 6), g.DateCommande);
    EcritTexte(cellule(2, 3), g.Operateur);
    EcritTexte(cellule(2, 6), g.SousTraitant);
    EcritTexte(cellule(3, 3), g.Commune);
    EcritTexte(cellule(3, 5), g.Centre);
    EcritTexte(cellule(3, 7), g.Insee);
    cellule(4, 4).Value(Utile::OuiNon(options.FTTxMutualise));
    cellule(4, 7).Value(Utile::OuiNon(options.FTTxBranchement));
    // The upstream flag goes where the reader takes it (E5); D5, where
    // earlier exports put it, still carries it for whoever looks there.
    cellule(5, 4).Value(Utile::OuiNon(options.FTTxAmont));
    cellule(5, 5).Value(Utile::OuiNon(options.FTTxAmont));
    cellule(5, 7).Value(Utile::OuiNon(options.Cuivre));
    EcritTexte(cellule(6, 4), g.Hypotheses(0)->Nom);
    EcritTexte(cellule(6, 5), g.Hypotheses(1)->Nom);
    EcritTexte(cellule(6, 6), g.Hypotheses(3)->Nom);
    Utile::EcritLog(QStringLiteral("ExportResultatsC6, généralités"));

    calc::SessionCatalogue session;
    int ligne = 8;
    int c = 0;
    int derniereAlignee = 7;
    QHash<QString, bool> cablesERDF;
    std::vector<std::pair<int, int>> blocs;   // each pole's first and last rows
    // The list may change under the recalculation's pending events: walk a copy.
    const std::vector<ZORPtr> poles(Col.begin(), Col.end());
    for (const ZORPtr& p : poles) {
        clsSupport& S = *p->Support;
        Utile::EcritLog(QStringLiteral("ExportResultatsC6, support n°") + S.Nom);
        ++c;
        ggZOR() = p;
        // A replaced pole whose cables were moved down for its replacement
        // is calculated as it stands, its cables on their levels of before
        // the move: its results are those the results window gave it.
        if (!p->SupportRemplacement ||
            !ZORSupportEnveloppe::SurNiveauxAvantDecalage(p, [] { Utile::ChercheSupportsProposes(); }))
            Utile::ChercheSupportsProposes();
        if (calc::crochets().attenteTexte)
            calc::crochets().attenteTexte(QStringLiteral("'") + S.Nom);
        if (calc::crochets().attenteVisible)
            calc::crochets().attenteVisible(true);
        ++ligne;
        const int premiere = ligne;

        // Pole columns.
        cellule(ligne, 1).Value(QStringLiteral("'") + S.Nom);
        EcritTexte(cellule(ligne, 2), S.RefMirald);
        EcritTexte(cellule(ligne, 3), S.Adresse);
        EcritCoordonnee(cellule(ligne, 4), S.posx);
        EcritCoordonnee(cellule(ligne, 5), S.posy);
        EcritTexte(cellule(ligne, 6), S.o_Visuel == CodesOuiNon::Non ? S.Declassement : Utile::OuiNon(S.o_Visuel));
        cellule(ligne, 7).Value(Utile::OuiNon(S.o_ControleVerticalite));
        cellule(ligne, 8).Value(Utile::OuiNon(S.o_ControleFlambement));
        cellule(ligne, 9).Value(Utile::OuiNon(S.o_VoisinageERDF));
        cellule(ligne, 10).Value(Utile::OuiNon(S.o_PointeCarree));
        cellule(ligne, 11).Value(Utile::OuiNon(S.o_Secousses));
        cellule(ligne, 12).Value(Utile::OuiNon(S.o_Percussion));
        cellule(ligne, 13).Value(Utile::OuiNon(S.o_EtiquetteJaune));
        cellule(ligne, 14).Value(Utile::OuiNon(S.optUtilisable));
        EcritTexte(cellule(ligne, 15), S.Milieu);
        EcritTexte(cellule(ligne, 16), S.VoisinageElec);
        EcritTexte(cellule(ligne, 17), S.Strategique);
        EcritTexte(cellule(ligne, 18), S.Vehicule);
        cellule(ligne, 26).Value(Utile::OuiNon(S.ForfaitBranchementsTV));
        cellule(ligne, 27).Value(Utile::OuiNon(S.ForfaitBranchementsFO));
        cellule(ligne, 35).Value(Utile::OuiNon(S.optPoseRehausse));
        EcritTexte(cellule(ligne, 36), S.TypeBoitier);
        EcritTexte(cellule(ligne, 37), S.NbBoitiers);
        EcritTexte(cellule(ligne, 38), S.optTransitionAS);
        EcritNombre(cellule(ligne, 39), S.TransitionDistance);
        cellule(ligne, 40).Value(Utile::OuiNon(S.optLovage));
        // The attachment heights typed for the pole, past the printed part.
        for (int k = 0; k < clsZOR::NbNappes; ++k)
            if (!MemeNombre(p->HAccro(k), HauteurParDefaut(S, k)))
                EcritNombre(cellule(ligne, colonnes::PremiereHauteur + k), p->HAccro(k));
        S.CommentaireHauteur = S.DemandeHauteur != 0
                                   ? QStringLiteral("Demande hauteur supérieure cause:") + S.CauseDemandeHauteur
                                   : QString();
        EcritTexte(cellule(ligne, 41), joinsCommentaire(
            {S.Commentaire, S.CommentaireHauteur,
             S.ProposeMetalSimpleRemplacementMoiseBois ? QStringLiteral("Sur-enfouissement 15 cm") : QString()}));

        // Field tests: failed in amber (F to L) or yellow (M, N), passed in green.
        for (int col = 6; col <= 14; ++col) {
            const bool echoue = cellule(ligne, col).Text() == QLatin1String("Non");
            const int echec = col <= 12 ? CouleursVerdict::OrangeExcel : 0xFFFF;
            cellule(ligne, col).Interior().Color(echoue ? echec : CouleursVerdict::VertExcel);
        }

        // Photos, in rows 2c (pictures) and 2c + 1 (their file names): those
        // the pole holds, saved or not.
        for (int k = 1; k <= 4; ++k) {
            // The file as it is now; one that cannot be read whole (a copy
            // still going on) is left out and named.
            const QString fichier = photos::Photo(*p, k);
            if (fichier.isEmpty())
                continue;
            if (const photos::Lue lue = photos::LitPhoto(fichier); lue.erreur != 0 || lue.change) {
                photosEcartees << (lue.change ? QStringLiteral("La photo « %1 » %2 : elle n'est pas reprise.")
                                              : QStringLiteral("La photo « %1 » ne peut pas être lue (%2)."))
                                      .arg(QDir::toNativeSeparators(fichier), lue.cause);
                continue;
            }
            const classeur::Range place = photos.Cells(2 * c, k);
            const double gauche = place.Left();
            const double haut = place.Top();
            classeur::Shape image;
            try {
                image = photos.Shapes().AddPicture(fichier, false, true, gauche, haut, 240, 300);
            } catch (const ErreurZor& e) {
                photosEcartees << e.description();
                continue;
            }
            image.Top(haut);
            image.Left(gauche);
            image.Width(240);
            image.Height(300);
            photos.Cells(2 * c + 1, k).Value(S.Nom.trimmed() + QLatin1Char('_') + QString::number(k) + QStringLiteral(".jpg"));
            ihm::ui().evenementsEnAttente();
        }
        photos.Cells(2, 1).Value(QStringLiteral(" "));

        // Results.
        const SupportPtr SR = p->SupportRemplacement;
        const bool resultats = AvecResultats(S);
        if (resultats) {
            EcritNombre(cellule(ligne, 28), EffortRestant(S.EffortAComparerSansFibre, S.EffortMaxiSansFibre));
            if (S.EffortMaxi != S.EffortMaxiSansFibre)
                EcritNombre(cellule(ligne, 29), EffortRestant(S.EffortAComparer, S.EffortMaxi));
            if (SR) {
                EcritNombre(cellule(ligne, 30), EffortRestant(SR->EffortAComparer, SR->EffortMaxi));
                EcritTexte(cellule(ligne, 31), S.RefMirald);
                cellule(ligne, 32).Value(clsSupport::OptionRemplacementStr(p->OptionRemplacement));
                EcritTexte(cellule(ligne, 33), SR->RefMirald);
                cellule(ligne, 34).Value(1.0);
            }
        }
        if (S.o_ControleVerticalite == CodesOuiNon::Non && S.RefMirald != QLatin1String("ORT") && !SR)
            cellule(ligne, 32).Value(QStringLiteral("Recalage"));

        // Directions, level by level, the first one on the pole's row.
        Utile::EcritLog(QStringLiteral("ExportResultatsC6, directions"));
        bool premiereDirection = true;
        for (int r = 0; r < clsZOR::NbNappes; ++r) {
            const int nb = std::clamp(p->nbDirTV(r), 0, clsZOR::NbDirMax);
            for (int d = 0; d < nb; ++d) {
                clsDirTV& D = *p->DirTV(d, r);
                if (!premiereDirection)
                    ++ligne;
                premiereDirection = false;
                Utile::EcritLog(QStringLiteral("ExportResultatsC6, câble ") + D.Cable);
                cellule(ligne, 19).NumberFormat(QStringLiteral("@"));
                EcritTexte(cellule(ligne, 19), D.Cable);
                EcritNombre(cellule(ligne, 20), D.Portee);
                EcritNombre(cellule(ligne, 21), D.Angle);
                cellule(ligne, 25).NumberFormat(QStringLiteral("@"));
                EcritTexte(cellule(ligne, 25), D.SupportAdjacent);
                EcritNombre(cellule(ligne, 23), D.Fleche);
                EcritNombre(cellule(ligne, 24), D.teta0);
                // A default sag is written as the others, in italics, and
                // kept past the printed part: read again, a W that still
                // holds it is a default sag that follows the sag table; a W
                // typed over is the user's measured sag.
                if (!D.ReleveFleche) {
                    cellule(ligne, 23).Font().Italic(true);
                    EcritNombre(cellule(ligne, colonnes::FlecheParDefaut), D.Fleche);
                }
                CouleurFleche(cellule(ligne, 23), D, cablesERDF);
                const QString nappe = QString(ggNomsNappes[size_t(r)]).remove(QStringLiteral("Nappe "));
                cellule(ligne, 22).Value(nappe);
                Utile::EcritLog(QStringLiteral("ExportResultatsC6, nappe ") + nappe);
                if (D.EstDirectionAjoutee)
                    cellule(ligne, 19).Font().Bold(true);
                EcritCle(cellule(ligne, colonnes::LigneDecrite), {S.Nom, D.Cable, nappe, D.SupportAdjacent});
                // The level a cable moved down for the replacement had before.
                if (SR && r < 3 && D.APlaceAvant() && D.NappeAvant < 3) {
                    const QString ancienne = QString(ggNomsNappes[size_t(D.NappeAvant)]).remove(QStringLiteral("Nappe "));
                    cellule(ligne, colonnes::NappeAvant).Value(ancienne + QLatin1Char(' ') + QString::number(D.RangAvant + 1));
                }
                feuille.Rows(ligne).RowHeight(60);
                // Rows 8 to this one are top-aligned and wrapped; those done
                // for an earlier direction already are.
                const classeur::Range bloc = feuille.Range(cellule(std::max(8, derniereAlignee + 1), 1), cellule(ligne, DerniereColonne));
                bloc.VerticalAlignment(classeur::xlTop);
                bloc.WrapText(true);
                derniereAlignee = ligne;
                feuille.Rows(ligne).RowHeight(15.75);
                Utile::EcritLog(QStringLiteral("ExportResultatsC6, hauteur ligne "));
            }
        }

        if (premiereDirection)
            EcritCle(cellule(ligne, colonnes::LigneDecrite), {S.Nom, QString(), QString(), QString()});
        blocs.emplace_back(premiere, ligne);
        // Each row of the pole says whose it is, past the printed part: rows
        // sorted or a pole row deleted are then told from rows typed in.
        for (int r = premiere; r <= ligne; ++r) {
            cellule(r, colonnes::AppuiDeLaLigne).NumberFormat(QStringLiteral("@"));
            EcritTexte(cellule(r, colonnes::AppuiDeLaLigne), S.Nom);
        }

        // The pole's block: borders, and column A shaded for every other pole.
        const classeur::Range bloc = feuille.Range(cellule(premiere, 1), cellule(ligne, DerniereColonne));
        bloc.Borders(classeur::xlInsideHorizontal).LineStyle(classeur::xlLineStyleNone);
        for (int index : {classeur::xlInsideVertical, classeur::xlEdgeBottom, classeur::xlEdgeLeft, 1, classeur::xlEdgeTop})
            bloc.Borders(index).LineStyle(classeur::xlContinuous);
        if (c % 2 == 1)
            feuille.Range(cellule(premiere, 1), cellule(ligne, 1)).Interior().ColorIndex(40);

        // Verdict colours.
        if (resultats) {
            const int avec = CouleurVerdictExcel(S, true);
            cellule(premiere, 29).Interior().Color(avec);
            photos.Cells(2 * c + 1, 1).Interior().Color(avec);
            photos.Cells(2 * c + 1, 2).Interior().Color(avec);
            Utile::EcritLog(QStringLiteral("ExportResultatsC6, fin couleur"));
            cellule(premiere, 28).Interior().Color(CouleurVerdictExcel(S, false));
            if (SR) {
                const int remplacement = CouleurVerdictExcel(*SR, true);
                cellule(premiere, 30).Interior().Color(remplacement);
                photos.Cells(2 * c + 1, 3).Interior().Color(remplacement);
                photos.Cells(2 * c + 1, 4).Interior().Color(remplacement);
                Utile::EcritLog(QStringLiteral("ExportResultatsC6, fin remplacement"));
            }
        }
    }

    if (calc::crochets().attenteVisible)
        calc::crochets().attenteVisible(false);
    Utile::EcritLog(QStringLiteral("ExportResultatsC6, fin génération données"));
    if (ligne >= 9)
        feuille.Rows(QStringLiteral("9:%1").arg(ligne)).RowHeight(15.75);
    // The comments, in the last column, printed whole over lines in a column
    // wide enough for them, rather than running on past the printed part.
    bool commentaires = false;
    for (int r = 9; r <= ligne && !commentaires; ++r)
        commentaires = !cellule(r, ColonneCommentaire).Text().isEmpty();
    if (commentaires) {
        if (feuille.Columns(ColonneCommentaire).ColumnWidth() < LargeurCommentaire)
            feuille.Columns(ColonneCommentaire).ColumnWidth(LargeurCommentaire);
        feuille.Range(cellule(9, ColonneCommentaire), cellule(ligne, ColonneCommentaire)).VerticalAlignment(classeur::xlTop);
    }
    // Every text of the wrapped block (names, address, references, cables,
    // levels) and the comments shown whole over lines, their rows raised to
    // the tallest as the cell's own font prints it.
    for (int r = 9; r <= ligne; ++r)
        for (int col = 1; col <= DerniereColonne; ++col) {
            const classeur::Range texte = cellule(r, col);
            if (texte.Value().type() == classeur::Valeur::Type::Texte)
                classeur::MontreEnEntier(texte, texte.Text());
        }
    for (const auto& [premiere, derniere] : blocs)
        CommentaireEnEntier(feuille, premiere, derniere, ColonneCommentaire);
    // Printed up to the comment's column: a long comment running on to the
    // right makes no page wider.
    page.PrintArea(QStringLiteral("$A$1:$AO$%1").arg(std::max(ligne, 8)));
    // Each page begins with a pole's first row, its name in the title
    // column: no page starts inside a pole that fits on a page.
    PagesParAppui(feuille, blocs, ColonneCommentaire, 1, 7, 8);
    MarqueFeuille(feuille);
}

QString ListeAppuis(const clsZORCol& Col, const std::function<bool(clsZOR&)>& retenu)
{
    QString liste;
    for (const ZORPtr& p : Col)
        if (retenu(*p))
            liste += p->Support->Nom + QStringLiteral(", ");
    return liste;
}

// The calibration sheet the study workbook brings (the last one of that exact
// name, the one the reader takes) names the poles of its points by their
// names of now: a calibration pole renamed since keeps its point.
void NommeAppuisCalage(const classeur::Workbook& wb)
{
    for (int i = wb.Sheets().Count(); i >= 1; --i) {
        const classeur::Worksheet f = wb.Sheets(i);
        if (f.Name() != QLatin1String("Calage Raster"))
            continue;
        for (int k = 0; k < 3; ++k) {
            const QString nom = ggCalageNoms[size_t(k)];
            const classeur::Range cellule = f.Cells(6 + k, 1);
            if (!nom.isEmpty() && cellule.Text() != nom)
                cellule.Value(nom);
        }
        return;
    }
}

bool ExportC6(clsZORCol& Col, const QString& NomFichier, const QString* FichierSortie)
{
    // Poles that must carry an address, and an environment.
    const QString adresses = ListeAppuis(Col, [](clsZOR& z) {
        const clsSupport& S = *z.Support;
        return !S.RefMirald.toUpper().startsWith(QLatin1String("POT")) && !S.EstERDF() && S.Adresse.trimmed().isEmpty();
    });
    if (!adresses.isEmpty()) {
        ihm::ui().message(AttentionC6 + QStringLiteral("adresses manquantes : ") + adresses + AideDonneesAppui);
        return false;
    }
    const QString milieux = ListeAppuis(Col, [](clsZOR& z) { return z.Support->Milieu.isEmpty(); });
    if (!milieux.isEmpty()) {
        ihm::ui().message(AttentionC6 + QStringLiteral("milieux non renseignés : ") + milieux + AideDonneesAppui);
        return false;
    }
    // An annex that could not be read again is not written.
    const QStringList hauteurs = HauteursHorsRegle(Col);
    if (!hauteurs.isEmpty()) {
        ihm::ui().message(AttentionC6 + QStringLiteral("appuis dont l'annexe ne pourrait pas relire les hauteurs d'accrochage :\r\n") +
                          Texte::Lignes(hauteurs, 10) +
                          QStringLiteral("\r\nCorrigez-les dans les données de chaque appui nommé : choisissez-le dans la "
                                         "liste des appuis, puis menu « Etude d'appui », « Saisie des données »."));
        return false;
    }
    const QStringList horsRegle = DirectionsHorsRegle(Col);
    if (!horsRegle.isEmpty()) {
        ihm::ui().message(AttentionC6 + QStringLiteral("directions dont l'annexe ne pourrait pas relire les valeurs :\r\n") +
                          Texte::Lignes(horsRegle, 10) +
                          QStringLiteral("\r\nCorrigez-les dans les données des portées de chaque appui nommé : "
                                         "choisissez-le dans la liste des appuis, puis menu « Etude d'appui », « Saisie "
                                         "des données », « Directions »."));
        return false;
    }

    const QString cible = FichierSortie ? *FichierSortie : FichierExportC6();
    // A study read in part, saved as the annex's newest export, would be
    // taken for the whole study at the next opening.
    if (const QString enPartie = LectureEnPartie(); !enPartie.isEmpty()) {
        if (!ihm::ui().confirmer(
                QStringLiteral("Attention : %1\r\n\r\nL'enregistrer écrirait dans « %2 » une nouvelle feuille « Export » "
                               "qui ne tient que les appuis lus : la prochaine ouverture de l'annexe la proposerait "
                               "comme l'étude entière.\r\n\r\n"
                               "OK : enregistrer quand même ce qui a été lu dans « %2 ».\r\n"
                               "Annuler : ne rien enregistrer ; corrigez la feuille dans le tableur puis relisez-la "
                               "(menu « Etude d'appui », « Importer fichier Excel »).")
                    .arg(enPartie, QDir::toNativeSeparators(cible)))) {
            return false;
        }
    }
    // A file there that the study was not read from nor saved to: another
    // study's annex, which the save replaces (the user has said so).
    const bool remplaceAutre = QFileInfo::exists(cible) && !Utile::MemeFichier(cible, ggFichierListeAppuis) &&
                               !EstFichierDeLEtude(cible);
    const std::vector<ZORPtr> poles(Col.begin(), Col.end());
    // The photos of a workbook read, kept aside until needed, are needed now.
    photos::FichiersDesPhotos(poles);

    calc::MessagesUniques messagesUniques;
    // The log stays open for the thousands of lines of the export.
    Utile::JournalOuvert journalOuvert;
    const Restauration restauration;
    classeur::Application xl;
    classeur::Workbook wb;
    QStringList photosEcartees;
    QString nomFeuille;
    try {
        lectbd::OuvreExcel(xl);
        wb = xl.Workbooks().Add(NomFichier);
        Utile::EcritLog(QStringLiteral("ExportResultatsC6, ouvre ") + NomFichier);
        ggAvecRemplacement = false;
        EcritEtude(xl, wb, Col, photosEcartees, nomFeuille);
        NommeAppuisCalage(wb);
    } catch (const std::exception& e) {
        restauration.restaure();
        MessageErreurExport(e);
        return false;
    }
    restauration.restaure();
    saute([&] { xl.Visible(true); });

    try {
        if (EstFichierDuProgramme(cible))
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("le fichier %1 est un fichier du programme : il n'est pas remplacé.")
                                .arg(QFileInfo(cible).fileName()));
        // A file named after the order reference is not written through a
        // link of that name, wherever it leads.
        const bool nomConstruit = !FichierSortie && cible != ggFichierListeAppuis;
        if (nomConstruit) {
            const QString lien = enregistrement::LienRefuse(cible);
            if (!lien.isEmpty())
                throw ErreurZor(ErreurZor::AccesChemin, lien);
        }
        wb.SaveAs(cible, classeur::xlOpenXMLWorkbook,
                  nomConstruit ? enregistrement::Liens::Refuses : enregistrement::Liens::Suivis);
    } catch (const std::exception& e) {
        MessageErreurExport(e);
        return false;
    }
    NoteEnregistre(cible);
    // What was read is now the study saved.
    NoteLectureEnPartie(QString());
    // The files of the poles follow the study saved: the per-pole workbooks
    // of the renamed poles take their names, then the annex's photo folder
    // holds the photos of the study, each file changed in place.
    QStringList lignes;
    const QString fiches = photos::FichesSuiventLeurAppui(poles, QFileInfo(ggFichierListeAppuis).absolutePath());
    const QString photosEnregistrees = photos::Enregistre(poles, cible, nomFeuille, remplaceAutre);
    photos::SignalePhotosEcartees(photosEcartees);
    QString termine = MessageExportTermine(QStringLiteral("Annexe C6"), cible);
    for (const QString& l : {photosEnregistrees, fiches})
        if (!l.isEmpty())
            termine += QStringLiteral("\r\n") + l;
    // Written: another window's save may go on while the user reads this.
    partage::FinEcriture();
    ihm::ui().message(termine);
    return true;
}

}

QString ecriture::MessageExportTermine(const QString& annexe, const QString& chemin)
{
    return QStringLiteral("Export terminé\r\n%1 enregistrée : %2").arg(annexe, QDir::toNativeSeparators(chemin));
}

QString ecriture::FichierExportC6()
{
    if (!fichierChoisi().isEmpty() && !ggFichierListeAppuis.isEmpty())
        return fichierChoisi();
    if (ggZOR()->RefCommande.isEmpty())
        return ggFichierListeAppuis;
    return Utile::RepertoireFichier(ggFichierListeAppuis) + Utile::NomFichierValide(ggZOR()->RefCommande) +
           QStringLiteral("_C6.xlsx");
}

bool clsZORCol::ExportResultatsC6OK() const
{
    const clsZORCol& Col = *this;
    try {
        // An export of no pole would replace the annex with an empty one.
        if (Col.Count() == 0) {
            ihm::ui().message(QStringLiteral("L'export de l'annexe C6 ne peut pas se faire : l'étude ne contient "
                                             "aucun appui."));
            return false;
        }
        QString liste, aide;
        if (ggZOR()->Commune.isEmpty())
            liste = QStringLiteral("Commune, ");
        if (ggZOR()->Insee.isEmpty())
            liste += QStringLiteral("Insee, ");
        if (!liste.isEmpty())
            aide = QStringLiteral("\r\nRenseignez la commune et le code Insee dans les données générales de l'étude "
                                  "(menu « Etude d'appui », « Saisie des données », « Générales »).");
        bool positions = false;
        for (const ZORPtr& p : Col)
            if (PosVide(p->Support->posx) || PosVide(p->Support->posy)) {
                liste += QStringLiteral("Latitude et longitude ") + p->Support->Nom + QStringLiteral(", ");
                positions = true;
            }
        if (positions)
            aide += AideDonneesAppui;
        if (!liste.isEmpty()) {
            ihm::ui().message(QStringLiteral("L'export de l'annexe C6 ne peut pas se faire car les informations "
                                             "suivantes ne sont pas renseignées : \r\n") +
                              liste + aide);
            return false;
        }
        // A pole without its type (one created on the plan) would end the
        // reading of the annex at its row: the poles below it would be lost.
        const QString sansType = ListeAppuis(Col, [](clsZOR& z) { return z.Support->RefMirald.trimmed().isEmpty(); });
        if (!sansType.isEmpty()) {
            ihm::ui().message(AttentionC6 + QStringLiteral("appuis sans type d'appui : ") + sansType +
                              AideDonneesAppui);
            return false;
        }
        // The annex cannot hold a direction without a cable, nor a pole with
        // neither a direction nor a connection lump sum: read again, such a
        // row would end the data and every pole below it would be lost.
        const QString sansCable = ListeAppuis(Col, [](clsZOR& z) {
            for (int r = 0; r < clsZOR::NbNappes; ++r)
                for (int d = 0; d < std::clamp(z.nbDirTV(r), 0, clsZOR::NbDirMax); ++d)
                    if (z.DirTV(d, r)->Cable.trimmed().isEmpty())
                        return true;
            return false;
        });
        if (!sansCable.isEmpty()) {
            ihm::ui().message(AttentionC6 + QStringLiteral("directions sans câble : ") + sansCable);
            return false;
        }
        const QString nus = ListeAppuis(Col, [](clsZOR& z) {
            for (int r = 0; r < clsZOR::NbNappes; ++r)
                if (z.nbDirTV(r) > 0)
                    return false;
            return z.Support->ForfaitBranchementsTV != 1 && z.Support->ForfaitBranchementsFO != 1;
        });
        if (!nus.isEmpty()) {
            ihm::ui().message(AttentionC6 + QStringLiteral("appuis sans direction ni forfait de branchement : ") + nus);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur ExportResultatsC6OK : "), e);
        return false;
    }
}

bool clsZORCol::ExportResultatsC6(const QString& NomFichier) { return ExportC6(*this, NomFichier, nullptr); }

bool clsZORCol::ExportResultatsC6(const QString& NomFichier, const QString& FichierSortie)
{
    return ExportC6(*this, NomFichier, &FichierSortie);
}
