// The printed forms as users hand them over: a pole sheet, an annex C7 and an
// annex C4 record filled by the exports with long values, turned into PDF by
// LibreOffice (one call for the three), then read back: pages, every value
// whole in the text, and every written cell free or the top-left cell of its
// merged range. The pages are left as pictures beside the workbooks.
#include "AideExports.h"
#include "exports/ChoixPlusieursSupport.h"
#include "exports/FicheAppui.h"
#include "classeur/Mesure.h"
#include "classeur/OuvreExcel.h"
#include "model/Globals.h"
#include "Impression.h"
#include "UiScriptee.h"
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

using aide::choisit;
using aide::pole;

namespace {

const QString kDate = QStringLiteral("12/12/2026");
const QString kCommande = QStringLiteral("CMD-2026-00042");
const QString kCommune = QStringLiteral("Saint-Rémy-de-Provence-les-Bains");
const QString kCentre = QStringLiteral("Lyon Centre");
const QString kOperateur = QStringLiteral("Vantel Réseaux Grand Sud-Est");
const QString kSousTraitant = QStringLiteral("ACME Réseaux");
const QString kAdresse = QStringLiteral("7 rue Gambetta prolongée, lieu-dit Les Grands Champs");
const QString kCommentaire = QStringLiteral(
    "Appui penché de 5 gr côté chaussée, fissure au pied sur 40 cm, terre meuble autour du massif ; "
    "accès par le chemin communal, prévoir la nacelle. ");
const QString kHauteur = QStringLiteral("Demande d'appui plus haut : 10 m pour dégager le passage des poids lourds.");

struct Direction {
    const char* cable;
    double portee, angle, fleche;
    bool releve, ajoutee;
    const char* adjacent;
};
const Direction kDirections[] = {
    {"CU 1P BRANCHEMENT", 60, 0, 0.69, false, false, "A-10453"},
    {"CU 56P 6/10", 55.5, 200, 0.8, true, false, "A-10451"},
    {"FO 12 BRANCHEMENT", 25, 100, 0.35, false, false, "B-20447"},
    {"TORS 4x25 BT", 42, 300, 1.15, false, false, "B-20448"},
    {"FO 144 AERIEN", 38.25, 50, 0.62, false, true, "C-3101"},
    {"CU 28P 6/10", 71, 250, 1.4, true, false, "C-3102"},
};

// A cell "A1" of a range "A1:B2" other than its top-left cell.
bool dansUneFusion(const QString& cellule, const QStringList& fusions, QString& laquelle)
{
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    auto colonne = [](const QString& lettres) {
        int c = 0;
        for (QChar l : lettres)
            c = c * 26 + (l.unicode() - 'A' + 1);
        return c;
    };
    const auto m = ref.match(cellule);
    const int c = colonne(m.captured(1)), l = m.captured(2).toInt();
    for (const QString& f : fusions) {
        const QStringList coins = f.split(QLatin1Char(':'));
        const auto a = ref.match(coins.value(0)), b = ref.match(coins.value(1));
        const int c1 = colonne(a.captured(1)), l1 = a.captured(2).toInt();
        const int c2 = colonne(b.captured(1)), l2 = b.captured(2).toInt();
        if (c >= c1 && c <= c2 && l >= l1 && l <= l2 && !(c == c1 && l == l1)) {
            laquelle = f;
            return true;
        }
    }
    return false;
}

class Formulaires : public aide::TestExports {
protected:
    AvecUiScriptee ui;
    QTemporaryDir dossier;

    void SetUp() override
    {
        aide::TestExports::SetUp();
        ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    }

    // The pole of every form: replaced by a metal pole, six directions, one
    // of them an added fibre, every field long.
    ZORPtr etude()
    {
        auto z = pole("A-10452", "B3-8NX", "NX", "NX", 8);
        clsSupport& s = *z->Support;
        s.Adresse = kAdresse;
        s.posx = "845123.45";
        s.posy = "6412345.67";
        s.Commentaire = kCommentaire;
        s.CommentaireHauteur = kHauteur;
        s.TypeBoitier = "PB 12 FO";
        s.NbBoitiers = "2";
        s.optTransitionAS = "Oui";
        s.Milieu = "TER";
        s.VoisinageElec = "BNC";
        s.Strategique = "SPB";
        s.Vehicule = "INV";
        s.EffortAComparer = s.EffortAComparerSansFibre = s.EffortN = 3.5;
        s.EffortMaxi = 2820;
        s.EffortMaxiSansFibre = 2100;
        const SupportPtr r = choisit(*z, 0, "M2-8", "FM", "NX", 8);
        r->EffortAComparer = 6;
        r->EffortMaxi = 2820;
        z->Operateur = kOperateur;
        z->SousTraitant = kSousTraitant;
        z->Commune = kCommune;
        z->Centre = kCentre;
        z->Insee = "13210";
        z->RefCommande = kCommande;
        z->DateCommande = kDate;
        for (const Direction& d : kDirections) {
            const int niveau = d.ajoutee ? 2 : 0;
            const int k = z->nbDirTV(niveau);
            const DirTVPtr& D = z->DirTV(k, niveau);
            D->Cable = QString::fromUtf8(d.cable);
            D->Portee = d.portee;
            D->Angle = d.angle;
            D->Fleche = d.fleche;
            D->teta0 = d.releve ? 20 : 15;
            D->ReleveFleche = d.releve;
            D->EstDirectionAjoutee = d.ajoutee;
            D->SupportAdjacent = QString::fromUtf8(d.adjacent);
            z->nbDirTV(niveau, k + 1);
        }
        ggZORCol()->AddObj(z);
        return z;
    }

    // Photos and the two pictures of the results display, as the export gets them.
    ficheAppui::Images images()
    {
        ficheAppui::Images im;
        const QColor couleurs[4] = {Qt::darkGreen, Qt::darkBlue, Qt::darkRed, Qt::darkCyan};
        for (int k = 0; k < 4; ++k) {
            QImage photo(640, 480, QImage::Format_RGB32);
            photo.fill(couleurs[k]);
            im.photos[k] = dossier.filePath(QStringLiteral("photo%1.jpg").arg(k + 1));
            photo.save(im.photos[k], "JPG");
        }
        auto png = [](int l, int h, QColor c) {
            QImage i(l, h, QImage::Format_RGB32);
            i.fill(c);
            QByteArray o;
            QBuffer b(&o);
            b.open(QIODevice::WriteOnly);
            i.save(&b, "PNG");
            return o;
        };
        im.dessin = png(400, 400, Qt::lightGray);
        im.legende = png(180, 300, Qt::yellow);
        return im;
    }
};

TEST_F(Formulaires, ImprimesParLibreOffice)
{
    const ZORPtr z = etude();
    const clsSupport& s = *z->Support;

    // The pole sheet, filled as the export fills it.
    const QString fiche = aide::sortie("formulaire-fiche.xlsx");
    {
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/Fiche appui.xlsx");
        EXPECT_TRUE(ficheAppui::Remplit(wb.Sheets(1), *z, images()).vide());
        QFile::remove(fiche);
        wb.SaveAs(fiche);
        wb.Close();
    }
    // The annex C7 and the C4 record through their exports.
    const QString c7 = aide::sortie("formulaire-c7.xlsx");
    QFile::remove(c7);
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    RetientAppuisChoisis({s.Nom});
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    const QString c4 = aide::sortie("formulaire-c4.xlsx");
    QFile::remove(c4);
    ASSERT_TRUE(QFile::copy(dossier.filePath("MIRALD_A-10452.xlsx"), c4));

    // Every written cell is free or the top-left cell of its merged range.
    QStringList ecritesFiche{"T1", "J2", "D3", "J3", "T3", "D4", "P4", "V4", "D5", "P5", "P6", "E7", "Q7",
                             "W7", "J9", "J10", "J11", "J12", "U9", "U10", "U11", "U12", "W12", "F18", "N18",
                             "W18", "H19", "P19", "W19", "H24", "J24", "L24", "A26", "C26", "O26", "Q26", "S26",
                             "U26", "W26", "M52", "M53", "W52", "W53", "O54", "W54", "A55", "R106", "R107", "R108",
                             "D15", "J15", "U15", "X15"};
    for (int l = 26; l < 26 + 6; ++l)
        for (const char* c : {"E", "G", "I", "K", "M"})
            ecritesFiche << QString::fromLatin1(c) + QString::number(l);
    const QStringList ecritesC7{"D3", "H3", "B4", "K5", "K7", "A18", "B18", "C18", "D18", "F18"};
    const QStringList ecritesC7Restitution{"A18", "D18"};
    const QStringList ecritesC4{"G5", "G6", "N5", "N6", "I3", "I4", "R2", "D8", "J8", "D9", "K9", "S9", "C11",
                                "M11", "T18", "Q19", "T19", "Q20", "T20", "E18", "H18", "K18", "N18", "E19", "H19",
                                "K19", "N19", "E20", "H20", "K20", "N20", "J22", "T22", "T23", "T24", "T25", "T26",
                                "T27", "T28", "T29", "T30", "T31", "T32", "T33", "T34", "T35", "T36", "J29", "J30",
                                "J31", "J32", "J33", "J37", "J38", "J39", "J40", "J41", "T38"};
    struct Verif {
        QString classeur;
        int feuille;
        QStringList cellules;
    };
    for (const Verif& v : {Verif{fiche, 0, ecritesFiche}, Verif{c7, 0, ecritesC7},
                           Verif{c7, 1, ecritesC7Restitution}, Verif{c4, 0, ecritesC4}}) {
        const aide::Lu lu = aide::lire(v.classeur);
        ASSERT_GT(int(lu.fusions.size()), v.feuille);
        EXPECT_FALSE(lu.fusions[size_t(v.feuille)].isEmpty()) << v.classeur.toStdString();
        for (const QString& c : v.cellules) {
            QString fusion;
            EXPECT_FALSE(dansUneFusion(c, lu.fusions[size_t(v.feuille)], fusion))
                << v.classeur.toStdString() << " " << c.toStdString() << " dans " << fusion.toStdString();
        }
    }

    // The three workbooks in PDF, by one LibreOffice, their pages left as
    // pictures for a person to look at.
    const QStringList pdfs = essai::imprimeClasseurs({fiche, c7, c4}, aide::sortie(""));
    ASSERT_EQ(pdfs.size(), 3);
    const QString pdfFiche = pdfs[0], pdfC7 = pdfs[1], pdfC4 = pdfs[2];
    const auto pages = [](const QString& pdf) { return essai::pagesPdf(pdf); };
    const auto texte = [](const QString& pdf, int page = 0) { return essai::textePdf(pdf, page); };

    // The pole sheet: one page wide (the last column's heading on the page of
    // the title), the data on the first page, the photos on the second.
    EXPECT_EQ(pages(pdfFiche), 2);
    const QString page1 = texte(pdfFiche, 1);
    for (const char* t : {"FICHE APPUI", "Reste rpl.", "g/m", "Branch. FTTx", "Véhicule"})
        EXPECT_TRUE(page1.contains(QString::fromUtf8(t))) << t << "\n" << page1.toStdString();
    EXPECT_TRUE(texte(pdfFiche, 2).contains("Photos"));
    // The coordinates are numbers: printed with the decimal separator of the
    // language LibreOffice prints in (the run's).
    const QString sep(QLocale::system().decimalPoint());
    const QString x = QString(s.posx).replace('.', sep), y = QString(s.posy).replace('.', sep);
    QStringList valeurs{QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                        s.Nom, s.RefMirald, kOperateur, kSousTraitant, kCommune, kCentre, "13210", kAdresse,
                        x, y, kCommentaire + kHauteur, "M2-8", "Remplacement", "PB 12 FO"};
    for (const Direction& d : kDirections)
        valeurs << QString::fromUtf8(d.cable) << QString::fromUtf8(d.adjacent)
                << ficheAppui::TexteFleche(d.fleche, d.releve ? 20 : 15, d.releve);
    for (const QString& v : valeurs)
        EXPECT_TRUE(page1.contains(QString(v).simplified())) << v.toStdString() << "\n" << page1.toStdString();

    // The annex C7: the order sheet, then the restitution sheet, one page each.
    EXPECT_EQ(pages(pdfC7), 2);
    const QString commande = texte(pdfC7, 1), restitution = texte(pdfC7, 2);
    EXPECT_TRUE(commande.contains("ANNEXE C7"));
    for (const QString& v : {kCommande, kDate, kCommune, kOperateur, kSousTraitant, s.Nom, s.RefMirald,
                             QStringLiteral("Remplacement"), QStringLiteral("M2-8"), QStringLiteral("Poteaux métal"),
                             QStringLiteral("Poteaux composite")})
        EXPECT_TRUE(commande.contains(v)) << v.toStdString() << "\n" << commande.toStdString();
    // The headings wrap within their narrow columns.
    EXPECT_TRUE(essai::textePdfSansBlancs(pdfC7, 1).contains("FR10m"));
    EXPECT_TRUE(essai::textePdfSansBlancs(pdfC7, 2).contains("FR10m"));
    for (const QString& v : {QStringLiteral("RESTITUTIONS POTEAUX"), s.Nom + "/" + s.RefMirald,
                             QStringLiteral("Composite")})
        EXPECT_TRUE(restitution.contains(v)) << v.toStdString() << "\n" << restitution.toStdString();

    // The C4 record on one page, its entry boxes whole.
    EXPECT_EQ(pages(pdfC4), 1);
    const QString mirald = texte(pdfC4);
    for (const QString& v : {QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), kSousTraitant, kCommande,
                             s.Nom, kAdresse, kCommune, QStringLiteral("13210"), kCentre, x, y})
        EXPECT_TRUE(mirald.contains(v)) << v.toStdString() << "\n" << mirald.toStdString();
}

}

namespace {

// Names of every length printed on each form: up to 20 characters at 6 points
// or more, longer ones over lines at the same size rather than made smaller
// (a 14-character name printed at 5.8 points in the pole sheet's direction
// table, a 28-character one at 2.8, the annex records' names at 3 to 4).
TEST_F(Formulaires, NomsLisiblesQuelleQueSoitLeurLongueur)
{
    const QString noms[] = {
        QStringLiteral("AB-CDE-FGH-001"),                   // 14
        QStringLiteral("RUE-DES-LILAS-000020"),             // 20
        QStringLiteral("CHEMIN-DES-GRANDS-PRES-00028"),     // 28
        QStringLiteral("Poteau «Cœur-de-Bœuf» – carrefour de l’Œuvre, lot 12 € ANGLERUEDESFRÈRESMONTGOLFIER"),
    };
    const QString adjacent = QStringLiteral("IMPASSE-DES-ÉCLUSES-SUD-000000032");   // 32
    const QString centre = QStringLiteral("Centre d’intervention Arles–Camargue Nord «Grand Delta» – unité Œ");
    std::vector<ZORPtr> poles;
    for (const QString& nom : noms) {
        auto z = pole(nom, "B3-8NX", "NX", "NX", 8);
        choisit(*z, 0, "M2-8", "FM", "NX", 8);
        z->Centre = centre;
        z->Commune = kCommune;
        const DirTVPtr& d = z->DirTV(0, 0);
        d->Cable = QStringLiteral("FO 12 ADSS");
        d->Portee = 30;
        d->SupportAdjacent = adjacent;
        z->nbDirTV(0, 1);
        ggZORCol()->AddObj(z);
        poles.push_back(z);
    }

    QStringList classeurs;
    for (size_t i = 0; i < poles.size(); ++i) {
        const QString fiche = aide::sortie(QStringLiteral("noms-fiche-%1.xlsx").arg(i));
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/Fiche appui.xlsx");
        ficheAppui::Remplit(wb.Sheets(1), *poles[i], {});
        QFile::remove(fiche);
        wb.SaveAs(fiche);
        wb.Close();
        classeurs << fiche;
    }
    const QString c7 = aide::sortie("noms-c7.xlsx");
    QFile::remove(c7);
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    classeurs << c7;
    RetientAppuisChoisis({noms[0], noms[3]});
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    for (int i : {0, 3}) {
        const QString c4 = aide::sortie(QStringLiteral("noms-c4-%1.xlsx").arg(i));
        QFile::remove(c4);
        ASSERT_TRUE(QFile::copy(dossier.filePath("MIRALD_" + noms[i] + ".xlsx"), c4));
        classeurs << c4;
    }

    const QStringList pdfs = essai::imprimeClasseurs(classeurs, aide::sortie(""));
    ASSERT_EQ(pdfs.size(), classeurs.size());
    struct Attendu {
        int pdf;
        QString texte;
    };
    std::vector<Attendu> attendus;
    for (int i = 0; i < 4; ++i)
        attendus.push_back({i, noms[i]});
    attendus.push_back({0, adjacent});
    attendus.push_back({3, centre});
    for (int i = 0; i < 4; ++i)
        attendus.push_back({4, noms[i]});
    attendus.push_back({4, noms[3] + "/B3-8NX"});
    for (int p : {5, 6}) {
        attendus.push_back({p, noms[p == 5 ? 0 : 3]});
        attendus.push_back({p, centre});
    }
    std::vector<QList<essai::MotImprime>> mots;
    for (const QString& pdf : pdfs)
        mots.push_back(essai::motsImprimes(pdf));
    for (const Attendu& a : attendus) {
        const double taille = essai::tailleImprimee(mots[size_t(a.pdf)], a.texte);
        EXPECT_GE(taille, 6.0) << QFileInfo(pdfs[a.pdf]).fileName().toStdString() << " : « " << a.texte.toStdString()
                               << " » imprimé en " << taille << " pt";
    }
    // Still two pages each, one page wide.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(essai::pagesPdf(pdfs[i]), 2) << i;
    EXPECT_EQ(essai::pagesPdf(pdfs[5]), 1);
    EXPECT_EQ(essai::pagesPdf(pdfs[6]), 1);
}

}

namespace {

// Order references and pole references of any length printed whole at 6
// points or more, over lines, never made smaller to fit: the annex C7's
// "Réf. commande" (40 characters printed at 4.5 points, 204 at 0.9), its
// table's references, the C4 record's order number (at 3.3 points).
TEST_F(Formulaires, ReferencesLisiblesQuelleQueSoitLeurLongueur)
{
    QString longue;
    while (longue.size() < 204)
        longue += QStringLiteral("CMD-2026-PROVENCE-LOT-%1 ").arg(longue.size(), 3, 10, QLatin1Char('0'));
    longue = longue.left(204).trimmed();
    const QString references[] = {QStringLiteral("CMD-2026-PROVENCE-ALPILLES-LOT-B-0000142"), longue};
    const QString reference = QStringLiteral("M2-8-SPÉCIAL-RENFORCÉ-GALVANISÉ-À-CHAUD-2026");
    QStringList classeurs;
    for (int i = 0; i < 2; ++i) {
        ggZORCol() = std::make_shared<clsZORCol>();
        const QString nom = QStringLiteral("REF-%1").arg(i);
        auto z = pole(nom, "B3-8NX", "NX", "NX", 8);
        choisit(*z, 0, reference.toUtf8().constData(), "FM", "NX", 8);
        z->RefCommande = references[i];
        z->Commune = kCommune;
        ggZORCol()->AddObj(z);
        const QString c7 = aide::sortie(QStringLiteral("references-c7-%1.xlsx").arg(i));
        QFile::remove(c7);
        ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
        RetientAppuisChoisis({nom});
        ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
        const QString c4 = aide::sortie(QStringLiteral("references-c4-%1.xlsx").arg(i));
        QFile::remove(c4);
        ASSERT_TRUE(QFile::copy(dossier.filePath("MIRALD_" + nom + ".xlsx"), c4));
        classeurs << c7 << c4;
    }
    const QStringList pdfs = essai::imprimeClasseurs(classeurs, aide::sortie(""));
    ASSERT_EQ(pdfs.size(), classeurs.size());
    for (int i = 0; i < 2; ++i) {
        const QList<essai::MotImprime> c7 = essai::motsImprimes(pdfs[2 * i]), c4 = essai::motsImprimes(pdfs[2 * i + 1]);
        for (const auto& [mots, texte] : {std::pair{&c7, references[i]}, std::pair{&c7, reference},
                                          std::pair{&c4, references[i]}}) {
            const double taille = essai::tailleImprimee(*mots, texte);
            EXPECT_GE(taille, 6.0) << (mots == &c7 ? "C7" : "C4") << " : « " << texte.toStdString() << " » imprimé en "
                                   << taille << " pt";
        }
        // The order table on its page, the restitutions on theirs; the record on one.
        EXPECT_EQ(essai::pagesPdf(pdfs[2 * i]), 2);
        EXPECT_EQ(essai::pagesPdf(pdfs[2 * i + 1]), 1);
    }
}

}

namespace {

// A pole of 26 directions printed by LibreOffice: with neighbours' names of
// 20 characters (each on one line, as LibreOffice sets them) the data keep
// to the first page; with a comment of 14 lines and an address of 200
// characters they are whole, their rows raised; with names of 40
// characters (two lines each) the table runs on to a second page, its titles
// printed again there. Every name at 6 points or more.
TEST_F(Formulaires, FicheDeVingtSixDirectionsEtLongsTextes)
{
    struct Cas {
        const char* nom;
        int longueurNoms;
        bool longsTextes;
        int pages;
        bool titresRepetes;
    };
    const Cas cas[] = {
        {"fiche-26-directions", 20, false, 2, false},
        {"fiche-26-directions-longs-textes", 20, true, 3, false},
        {"fiche-26-directions-noms-longs", 40, false, 3, true},
    };
    QString adresse;
    for (int i = 1; adresse.size() < 200; ++i)
        adresse += QStringLiteral("Lieu-dit %1 du Grand Chemin de la Chapelle Saint-Roch, ").arg(i);
    adresse = adresse.left(200);
    QStringList lignes;
    for (int i = 1; i <= 14; ++i)
        lignes << QStringLiteral("Observation %1 : appui penché côté chaussée, fissure au pied, nacelle.").arg(i);
    const QString commentaire = lignes.join(QLatin1Char('\n'));

    QStringList classeurs;
    std::vector<QStringList> voisins;
    for (const Cas& c : cas) {
        ggZORCol() = std::make_shared<clsZORCol>();
        auto z = etude();
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            z->nbDirTV(n, 0);
        if (c.longsTextes) {
            z->Support->Adresse = adresse;
            z->Support->Commentaire = commentaire;
            z->Support->CommentaireHauteur.clear();
        }
        QStringList noms;
        for (int i = 0; i < 26; ++i) {
            const char* rues[] = {"BD-GAMBETTA-NORD-", "RUE-DES-LILAS-BIS-", "AV-JEAN-JAURES-SUD-", "CHEMIN-DU-MOULIN-"};
            const char* longues[] = {"AVENUE-DU-GÉNÉRAL-DE-GAULLE-PROLONGÉE-", "CHEMIN-DE-LA-CHAPELLE-NOTRE-DAME-HAUT-"};
            const QString rue = QString::fromUtf8(c.longueurNoms > 20 ? longues[i % 2] : rues[i % 4]);
            const QString nom = rue + QString::number(i).rightJustified(c.longueurNoms - int(rue.size()), QLatin1Char('0'), true);
            noms << nom;
            const int niveau = i % 3;
            const int k = z->nbDirTV(niveau);
            const DirTVPtr& D = z->DirTV(k, niveau);
            D->Cable = QStringLiteral("CU 28P 6/10");
            D->Portee = 30 + i;
            D->Angle = i * 15;
            D->Fleche = 0.5;
            D->teta0 = 15;
            D->SupportAdjacent = nom;
            z->nbDirTV(niveau, k + 1);
        }
        voisins.push_back(noms);
        ggZORCol()->AddObj(z);
        const QString fiche = aide::sortie(QString::fromLatin1(c.nom) + QStringLiteral(".xlsx"));
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/Fiche appui.xlsx");
        const auto f = wb.Sheets(1);
        ficheAppui::Remplit(f, *z, {});
        if (c.longsTextes) {
            // The address's field and the comment's box as high as their
            // lines need at least.
            const double adresseBesoin = classeur::HauteurLignes(
                classeur::LignesRenvoyees(adresse, f.Range("D5:M6").Width(), 10), 10);
            EXPECT_GE(f.Rows(5).RowHeight() + f.Rows(6).RowHeight(), adresseBesoin);
            double boite = 0;
            for (int l = 55; l <= 59; ++l)
                boite += f.Rows(l).RowHeight();
            EXPECT_GE(boite, classeur::HauteurLignes(classeur::LignesRenvoyees(commentaire, f.Range("A55:X59").Width(), 10), 10));
        }
        QFile::remove(fiche);
        wb.SaveAs(fiche);
        wb.Close();
        classeurs << fiche;
    }
    const QStringList pdfs = essai::imprimeClasseurs(classeurs, aide::sortie(""));
    ASSERT_EQ(pdfs.size(), classeurs.size());
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nom);
        const QList<essai::MotImprime> mots = essai::motsImprimes(pdfs[int(i)]);
        for (const QString& v : voisins[i])
            EXPECT_GE(essai::tailleImprimee(mots, v), 6.0) << v.toStdString();
        EXPECT_EQ(essai::pagesPdf(pdfs[int(i)]), cas[i].pages);
        const QString donnees = essai::textePdfSansBlancs(pdfs[int(i)]);
        if (cas[i].longsTextes) {
            for (const QString& l : lignes)
                EXPECT_TRUE(donnees.contains(QString(l).remove(QLatin1Char(' ')))) << l.toStdString();
            EXPECT_TRUE(donnees.contains(QString(adresse).remove(QLatin1Char(' '))));
        }
        // The direction table's titles at the top of the page it runs on to.
        const QString page2 = essai::textePdfSansBlancs(pdfs[int(i)], 2);
        EXPECT_EQ(page2.contains(QStringLiteral("Appuiadjacent")), cas[i].titresRepetes) << page2.toStdString();
    }
}

}

// The annex C7's operator of 80 characters in the scripts engineers type,
// printed by LibreOffice: its lines within its row, none cut at the row's
// top or bottom (the row raised for the faces that print each script, wider
// and taller than the workbook's font).
TEST_F(Formulaires, OperateurC7DeToutesLesEcrituresDansSaLigne)
{
    const ZORPtr z = etude();
    const QStringList operateurs = {
        QStringLiteral("VANTEL RÉSEAUX TÉLÉCOMMUNICATIONS MÉDITERRANÉE SUD-EST AGENCE PROVENCE ALPES CÔTE"),
        QString(80, QChar(0x5317)), QString(80, QChar(0xAC00)),
        QStringLiteral("บริษัทแวนเทลเครือข่ายโทรคมนาคมเมดิเตอร์เรเนียนตะวันออกเฉียงใต้สาขาโพรวองซ์อัลป์"),
        QStringLiteral("वैनटेल नेटवर्क दूरसंचार भूमध्यसागरीय दक्षिण-पूर्व एजेंसी प्रोवेंस आल्प्स कोट डी अज़ूर"),
        QStringLiteral("شركة فانتيل لشبكات الاتصالات في منطقة البحر الأبيض المتوسط الجنوبية الشرقية وكالة")};
    QStringList c7s;
    std::vector<double> hauteurs;
    for (int i = 0; i < operateurs.size(); ++i) {
        z->Operateur = operateurs[i].left(80);
        c7s << aide::sortie(QStringLiteral("operateur-c7-%1.xlsx").arg(i));
        QFile::remove(c7s.back());
        ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7s.back()));
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(c7s.back());
        hauteurs.push_back(wb.Sheets(1).Rows(5).RowHeight());
        wb.Close();
    }
    const QStringList pdfs = essai::imprimeClasseurs(c7s, aide::sortie(""));
    ASSERT_EQ(pdfs.size(), operateurs.size());
    static const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (int i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(operateurs[i].toStdString());
        // The printed scale: the label's printed size over its 10 points.
        const double echelle = essai::tailleImprimee(essai::motsImprimes(pdfs[i]), QStringLiteral("Opérateur :")) / 10;
        ASSERT_GT(echelle, 0.5);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), pdfs[i], QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        struct Boite {
            double x0, y0, x1, y1;
            QString texte;
        };
        std::vector<Boite> boites;
        for (auto it = mot.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
            const auto m = it.next();
            boites.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble(), m.captured(5)});
        }
        const auto etiquette = [&](const QString& t) {
            const auto b = std::find_if(boites.begin(), boites.end(), [&](const Boite& x) { return x.texte == t; });
            return b == boites.end() ? Boite{} : *b;
        };
        const Boite operateur = etiquette(QStringLiteral("Opérateur")), sous = etiquette(QStringLiteral("Sous-traitant"));
        ASSERT_GT(sous.y0, operateur.y1);
        // The operator's lines: right of its label, above the subcontractor's.
        double haut = 1e9, bas = 0;
        for (const Boite& b : boites)
            if (b.x0 > operateur.x1 && b.y1 < sous.y0 && b.y0 > operateur.y0 - 100) {
                haut = std::min(haut, b.y0);
                bas = std::max(bas, b.y1);
            }
        ASSERT_LT(haut, bas);
        EXPECT_LE(bas - haut, hauteurs[size_t(i)] * echelle + 0.5) << "row " << hauteurs[size_t(i)];
    }
}
