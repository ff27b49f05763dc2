// The printed reports and plans of a study with the content engineers meet,
// read back with qpdf and poppler: every value whole, nothing printed over
// anything else, every row of a report told from the others. Pictures of
// each page are left in test-output.
#include "EtudeGeneree.h"
#include "EtudeLue.h"
#include "EtudeReelle.h"
#include "calc/Recherche.h"
#include "model/Collections.h"
#include "model/Helpers.h"
#include "refdb/lectbd.h"
#include "FenetreArtere.h"
#include "OutilsPdf.h"
#include "UiScriptee.h"
#include "controls/Canevas.h"
#include "model/Texte.h"
#include "pdf/Graphique.h"
#include "pdf/Pdf.h"
#include "plan/Plan.h"
#include "plan/RapportsResultats.h"
#include "plan/VisuZOR.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include "plan/DessinArterePdf.h"
#include <gtest/gtest.h>

// Lists of texts shown whole when a check fails.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

namespace {

// Left and right margins of the writer's running lines, in points.
constexpr double kMarge = 30;

// Words in reading order (page, line, left to right) joined without blanks.
QString colle(std::vector<MotPdf> mots)
{
    std::sort(mots.begin(), mots.end(), [](const MotPdf& a, const MotPdf& b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (std::abs(a.y0 - b.y0) > 2)
            return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    QString r;
    for (const MotPdf& m : mots)
        r += m.texte;
    return r;
}

QString sansBlancs(QString t) { return t.remove(QLatin1Char(' ')); }

// Words printed over one another, named; the small circles that mark the
// ends of the directions (a letter O about 2 points high) left aside.
QStringList superposes(const std::vector<MotPdf>& mots)
{
    QStringList r;
    for (size_t i = 0; i < mots.size(); ++i)
        for (size_t j = i + 1; j < mots.size(); ++j)
            if (mots[i].y1 - mots[i].y0 > 4 && mots[j].y1 - mots[j].y0 > 4 && chevauchent(mots[i], mots[j]))
                r << mots[i].texte + QStringLiteral(" / ") + mots[j].texte;
    return r;
}

// Words running off the page.
QStringList horsPage(const std::vector<MotPdf>& mots)
{
    QStringList r;
    for (const MotPdf& m : mots)
        if (m.x0 < 0 || m.x1 > Pdf::Width() || m.y0 < 0 || m.y1 > Pdf::Height())
            r << m.texte;
    return r;
}

int pages(const std::vector<MotPdf>& mots)
{
    int n = 0;
    for (const MotPdf& m : mots)
        n = std::max(n, m.page);
    return n;
}

// The first word of a page with this text.
const MotPdf* mot(const std::vector<MotPdf>& mots, const QString& texte, int page = 1)
{
    for (const MotPdf& m : mots)
        if (m.page == page && m.texte == texte)
            return &m;
    return nullptr;
}

// The study path of a header whole, over as many lines as it takes within
// the page: the lines from the one beginning with "Etude" to the one before
// the word `apres`.
void cheminEntier(const std::vector<MotPdf>& mots, const QString& attendu, const QString& apres)
{
    const MotPdf* debut = mot(mots, QStringLiteral("Etude"));
    const MotPdf* fin = mot(mots, apres);
    ASSERT_TRUE(debut && fin);
    std::vector<MotPdf> lignes;
    for (const MotPdf& m : mots)
        if (m.page == 1 && m.y0 >= debut->y0 - 1 && m.y0 < fin->y0 - 1) {
            EXPECT_LE(m.x1, Pdf::Width() - kMarge + 1) << m.texte.toStdString();
            lignes.push_back(m);
        }
    EXPECT_EQ(colle(lignes), sansBlancs(QStringLiteral("Etude") + attendu));
}

class FormesReelles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void TearDown() override { ReinitialiseEtatPartage(); }
    // The document checked by the outside readers, kept with pictures of
    // its pages; its words.
    std::vector<MotPdf> lit(const QString& f, const QString& nom)
    {
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        const std::vector<MotPdf> mots = motsPdf(f);
        EXPECT_EQ(problemesPdf(f, pages(mots)), QString()) << nom.toStdString();
        QFile::remove(sortiePdf(nom + QStringLiteral(".pdf")));
        QFile::copy(f, sortiePdf(nom + QStringLiteral(".pdf")));
        imagesPdf(f, nom);
        return mots;
    }
    AvecUiScriptee ui;
    BaseDeTest base{reel::Sql()};
    QTemporaryDir dossier;
};

} // namespace

TEST_F(FormesReelles, RapportDeTousLesAppuis)
{
    ggFichierListeAppuis = reel::CheminEtude(dossier.path());
    const std::vector<ZORPtr> reseau = reel::poteauxReseau();
    ggZOR() = reseau.front();
    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const std::vector<MotPdf> mots = lit(ggFichierListeAppuis + QStringLiteral(".resultats.pdf"),
                                         QStringLiteral("formes-resultats-tous"));
    ASSERT_GE(pages(mots), 3);
    EXPECT_EQ(horsPage(mots), QStringList());
    EXPECT_EQ(superposes(mots), QStringList());
    cheminEntier(mots, ggFichierListeAppuis, QStringLiteral("Ville,"));
    EXPECT_TRUE(texteExtrait(ggFichierListeAppuis + QStringLiteral(".resultats.pdf"))
                    .contains(QStringLiteral("Ville, lieu-dit : ") + reel::Commune));

    // The column titles of every page on one line.
    for (int page = 1; page <= pages(mots); ++page) {
        const MotPdf* appui = mot(mots, QStringLiteral("Appui"), page);
        ASSERT_TRUE(appui) << page;
        for (const char* titre : {"Description", "Nom", "Eff", "Conclusion", "Distances"}) {
            const MotPdf* m = mot(mots, QString::fromUtf8(titre), page);
            ASSERT_TRUE(m) << titre;
            EXPECT_NEAR(m->y0, appui->y0, 0.5) << titre << " page " << page;
        }
    }

    // The first row of page 1 below the rule under the titles: the second
    // rule across the table from the top of the page, in the page's strokes.
    std::vector<int> regles;
    const QStringList traits = lignesFlux(fluxObjet(ggFichierListeAppuis + QStringLiteral(".resultats.pdf"), 6));
    for (int i = 0; i + 1 < traits.size(); ++i) {
        const QStringList a = traits[i].split(' '), b = traits[i + 1].split(' ');
        if (a.size() == 3 && a[2] == QLatin1String("m") && b.size() == 3 && b[2] == QLatin1String("l") &&
            a[1] == b[1] && b[0].toInt() - a[0].toInt() > 500)
            regles.push_back(a[1].toInt());
    }
    std::sort(regles.rbegin(), regles.rend());
    regles.erase(std::unique(regles.begin(), regles.end()), regles.end());
    ASSERT_GE(regles.size(), 2u);
    double premier = Pdf::Height();
    for (const MotPdf& m : mots)
        if (m.page == 1 && m.y0 > Pdf::Height() - regles[0] && m.x1 < 75 && m.texte != QLatin1String("Appui"))
            premier = std::min(premier, m.y0);
    EXPECT_GT(premier, Pdf::Height() - regles[1]);

    // Names, descriptions and full names whole, in their columns, in the
    // order of the study: no two rows read alike.
    QStringList noms, descriptions, complets;
    for (const ZORPtr& z : reseau) {
        noms << z->Support->Nom;
        descriptions << z->Support->Description;
        complets << z->Support->NomComplet;
    }
    const double gauches[4] = {500, 1200, 2700, 3900};
    const QStringList* valeurs[3] = {&noms, &descriptions, &complets};
    for (int k = 0; k < 3; ++k) {
        // The rules on either side of the column, in points.
        const double regleG = (gauches[k] / 95 - 1) * Pdf::Width() / 97;
        const double regleD = (gauches[k + 1] / 95 - 1) * Pdf::Width() / 97;
        std::vector<MotPdf> colonne;
        for (const MotPdf& m : mots) {
            const MotPdf* titre = mot(mots, QStringLiteral("Appui"), m.page);
            if (titre && m.y0 > titre->y1 + 2 && m.x0 > regleG && m.x0 < regleD) {
                EXPECT_LT(m.x1, regleD) << m.texte.toStdString();
                colonne.push_back(m);
            }
        }
        EXPECT_EQ(colle(colonne), sansBlancs(valeurs[k]->join(QString()))) << "colonne " << k;
    }
    int verdicts = 0;
    for (const MotPdf& m : mots)
        verdicts += m.texte == QLatin1String("Satisfaisant") || m.texte == QLatin1String("INSUFFISANT");
    EXPECT_EQ(verdicts, int(reseau.size()));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(FormesReelles, RapportDUnAppuiApresUnChoix)
{
    // The studied pole's own figures, then the chosen pole's under the title
    // of the option chosen with it.
    struct Cas {
        int option;
        const char* titre;
        const char* autre;
    };
    for (const Cas& c : {Cas{0, "Remplacé par", "Renforcé par"}, Cas{1, "Renforcé par", "Remplacé par"}}) {
        ReinitialiseEtatPartage();
        ggFichierListeAppuis = reel::CheminEtude(dossier.path());
        const ZORPtr z = reel::appui(QStringLiteral("PLACE-DE-L'ÉGLISE-SAINT-RÉMY-SUD-0000017"),
                                     QStringLiteral("APPUI COMMUN"),
                                     QStringLiteral("Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel, "
                                                    "en bordure de la route départementale 99 vers Maillane"),
                                     QStringLiteral("Bois 8 m classe C"), 4670, 2);
        z->Support->EffortDP = 3;
        reel::choisit(*z, c.option,
                      QStringLiteral("Poteau composite 8 m renforcé pour traversée de chaussée départementale"), 4210);
        ggZOR() = z;
        ASSERT_TRUE(rapports::ResultatsSupportEnCours());
        const QString f = ggFichierListeAppuis + QStringLiteral(".resultats") + z->Support->Nom + QStringLiteral(".pdf");
        const std::vector<MotPdf> mots = lit(f, QStringLiteral("formes-resultats-appui-") + QString::number(c.option));
        EXPECT_EQ(pages(mots), 1);
        EXPECT_EQ(horsPage(mots), QStringList());
        for (const MotPdf& m : mots)
            EXPECT_LE(m.x1, Pdf::Width() - kMarge + 1) << m.texte.toStdString();
        EXPECT_EQ(superposes(mots), QStringList());
        cheminEntier(mots, ggFichierListeAppuis, QStringLiteral("Ville,"));

        const QString t = texteExtrait(f);
        int depuis = 0;
        for (const QString& attendu :
             {QStringLiteral("Appui : PLACE-DE-L'ÉGLISE-SAINT-RÉMY-SUD-0000017\n"),
              QStringLiteral("Description : Appui commun électrique"), QStringLiteral("vers Maillane\n"),
              QStringLiteral("Nom complet : Bois 8 m classe C\n"), QStringLiteral("Effort théorique : 4,67 kN\n"),
              QStringLiteral("Effort nominal : 2 kN\n"), QStringLiteral("Taux de travail : 233,5 %\n"),
              QStringLiteral("Conclusion : INSUFFISANT\n"),
              QString::fromUtf8(c.titre) + QStringLiteral(" : NX8-6 - Poteau composite 8 m"),
              QStringLiteral("chaussée départementale\n"), QStringLiteral("Nom complet : NX 8 m 600 daN\n"),
              QStringLiteral("Effort théorique : 4,21 kN\n"), QStringLiteral("Effort nominal : 6 kN\n"),
              QStringLiteral("Taux de travail : 70,17 %\n"), QStringLiteral("Conclusion : SATISFAISANT\n")}) {
            const int i = t.indexOf(attendu, depuis);
            EXPECT_GE(i, 0) << attendu.toStdString() << "\n" << t.toStdString();
            depuis = std::max(depuis, i);
        }
        EXPECT_FALSE(t.contains(QString::fromUtf8(c.autre)));
        EXPECT_FALSE(t.contains(QStringLiteral("Remplace l'appui")));
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(FormesReelles, PlanDUnAppui)
{
    // The pole of 12 and the pole of 30 directions, on the screen and in the
    // file: names, spans and the ring's values each on their own.
    for (const auto& [nom, nb] : {std::pair{reel::AppuiDouze, 12}, std::pair{reel::AppuiTrente, 30}}) {
        ReinitialiseEtatPartage();
        ggFichierEtude = reel::CheminEtude(dossier.path()) + QStringLiteral(".") + QString::number(nb);
        ggZOR() = reel::appuiDirections(nom, nb);
        const QString image = QStringLiteral("formes-plan-appui-%1").arg(nb);

        // The plan view as the main window opens it, then its print button.
        plan::Installe();
        VisuZOR& v = VisuZOR::Instance();
        v.BtnVisuglobale_click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(v.exterieur()->grab().save(sortiePdf(image + QStringLiteral("-ecran.png"))));
        Canevas& dessin = *v.Dessin;
        // The level's legend: a cable name too long for its box cut there,
        // its end marked, the angle kept after it.
        bool coupe = false;
        for (const auto& t : v.LegendeTV[1]->TextesImprimes()) {
            EXPECT_LE(v.LegendeTV[1]->TextWidth(t.texte) + t.x, 100 + 1e-9) << t.texte.toStdString();
            coupe = coupe || (t.texte.startsWith(QStringLiteral("L1092")) && t.texte.contains(QChar(0x2026)) &&
                              t.texte.endsWith(QStringLiteral(" gr.")));
        }
        EXPECT_TRUE(coupe);
        struct Boite {
            QString texte;
            double x0, x1, y0, y1;
        };
        std::vector<Boite> boites;
        for (const auto& t : dessin.TextesImprimes()) {
            const double w = std::fabs(dessin.TextWidth(t.texte)), h = std::fabs(dessin.TextHeight(t.texte));
            boites.push_back({t.texte, t.x, t.x + w, t.y - h, t.y});
        }
        for (size_t i = 0; i < boites.size(); ++i)
            for (size_t j = i + 1; j < boites.size(); ++j) {
                const Boite &a = boites[i], &b = boites[j];
                if (a.texte == b.texte && a.x0 == b.x0 && a.y1 == b.y1)
                    continue; // one text drawn for two directions
                const bool dessus = std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 1e-6 &&
                                    std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1e-6;
                EXPECT_FALSE(dessus) << nb << ": " << a.texte.toStdString() << " / " << b.texte.toStdString();
            }

        v.BtnImprimer_Click();
        VisuZOR::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString f = Graphique::FichierPlanPdf();
        ASSERT_FALSE(ui->documentsOuverts.empty());
        EXPECT_EQ(ui->documentsOuverts.back(), f);
        const std::vector<MotPdf> mots = lit(f, image);
        EXPECT_EQ(pages(mots), 1);
        EXPECT_EQ(horsPage(mots), QStringList()) << nb;
        EXPECT_EQ(superposes(mots), QStringList()) << nb;
        cheminEntier(mots, ggFichierEtude + QStringLiteral(","), QStringLiteral("Appui"));
        const QString t = texteExtrait(f);
        // The header names the pole; the names whole on the plan; a cable
        // name too long for its column cut there, its end marked.
        EXPECT_TRUE(t.contains(QStringLiteral("Appui : ") + nom)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("ÉCOLE-MATERNELLE-DES-TILLEULS-NORD-00007")));
        EXPECT_TRUE(t.contains(QStringLiteral("L1092-13-P")));
        EXPECT_TRUE(t.contains(QChar(0x2026)));
        for (const MotPdf& m : mots)
            EXPECT_FALSE(m.texte.contains(QStringLiteral("ÉCLAIRAGE"))) << m.texte.toStdString();
    }
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();
}

namespace {

class ArtereReelle : public FenetreArtere {
protected:
    QTemporaryDir dossier;
};

}

TEST_F(ArtereReelle, PlanImprime)
{
    // Four poles in a row with long names, every span carrying a long cable
    // and an added fibre of its own: five added cables in their column.
    base.execute(reel::SqlCablesLongs());
    ggFichierListeAppuis = reel::CheminEtude(dossier.path());
    const char* noms[] = {"PLACE-DE-L'ÉGLISE-SAINT-RÉMY-NORD-000030", "CHEMIN-DE-LA-CHAPELLE-NOTRE-DAME-00046",
                          "ÉCOLE-MATERNELLE-DES-TILLEULS-NORD-00007", "MAIRIE-ANNEXE-DU-HAMEAU-DES-BÉRARDS-0008"};
    std::vector<ZORPtr> appuis;
    for (const char* n : noms)
        appuis.push_back(essai::appui(n, "BOIS 8", 0xC000, 0xFF, 0x80FF));
    int ajoute = 0;
    for (size_t i = 0; i + 1 < appuis.size(); ++i) {
        essai::direction(appuis[i], 0, noms[i + 1], 0, 60, CatalogueEssai::Cuivre);
        essai::direction(appuis[i], 1, noms[i + 1], 0, 60, reel::CableLong);
        essai::direction(appuis[i], 2, noms[i + 1], 0, 60, reel::CablesAjoutes[size_t(ajoute++)], true);
        essai::direction(appuis[i + 1], 0, noms[i], 200, 60, CatalogueEssai::Cuivre);
        essai::direction(appuis[i + 1], 3, noms[i], 200, 60, reel::CablesAjoutes[size_t(ajoute++ % 5)], true);
    }
    for (size_t s = 0; s < appuis.size(); ++s)
        ggNomsAppuis[s] = QString::fromUtf8(noms[s]);
    ggNbNomsAppuis = int(appuis.size());
    VisuZORPlus& v = ouvre();
    v.BtnImprimer_Click();
    const QString f = plan::FichierPlanArtere();
    const std::vector<MotPdf> mots = motsPdf(f);
    EXPECT_EQ(problemesPdf(f, 1), QString());
    QFile::remove(sortiePdf("formes-plan-artere.pdf"));
    QFile::copy(f, sortiePdf("formes-plan-artere.pdf"));
    imagesPdf(f, QStringLiteral("formes-plan-artere"));
    EXPECT_EQ(horsPage(mots), QStringList());
    // The legend's words, the names and the spans apart, each within the
    // page; the hypotheses' line of the header too, its pieces each after
    // the width the one before prints at.
    ASSERT_TRUE(mot(mots, QStringLiteral("Hypothèses")));
    EXPECT_EQ(superposes(mots), QStringList());
    cheminEntier(mots, ggFichierListeAppuis + QStringLiteral(","), QStringLiteral("C6"));
    const QString t = texteExtrait(f);
    for (const QString& c : reel::CablesAjoutes)
        EXPECT_TRUE(t.contains(c.left(8))) << c.toStdString();
    for (const char* n : noms)
        EXPECT_TRUE(t.contains(QString::fromUtf8(n))) << n;
}

// Names in any script and French typography on the artery's plan: each
// printed as typed, whole, clear of the others.
TEST_F(ArtereReelle, NomsDeToutesLesEcritures)
{
    ggFichierListeAppuis = reel::CheminEtude(dossier.path());
    const QStringList noms = {QStringLiteral("北京-01"), QStringLiteral("上海-01"),
                              QStringLiteral("Saint\u2011Étienne\u202F«\u202FNord\u202F»"),
                              QStringLiteral("joint\u200Dure-Pe\u0301rigord")};
    std::vector<ZORPtr> appuis;
    for (const QString& n : noms)
        appuis.push_back(essai::appui(n.toUtf8().constData(), "BOIS 8", 0xC000, 0xFF, 0x80FF));
    for (int i = 0; i + 1 < noms.size(); ++i) {
        essai::direction(appuis[size_t(i)], 0, noms[i + 1].toUtf8().constData(), 0, 60, CatalogueEssai::Cuivre);
        essai::direction(appuis[size_t(i) + 1], 0, noms[i].toUtf8().constData(), 200, 60, CatalogueEssai::Cuivre);
    }
    for (int s = 0; s < noms.size(); ++s)
        ggNomsAppuis[size_t(s)] = noms[s];
    ggNbNomsAppuis = int(noms.size());
    VisuZORPlus& v = ouvre();
    v.BtnImprimer_Click();
    const QString f = plan::FichierPlanArtere();
    const std::vector<MotPdf> mots = motsPdf(f);
    EXPECT_EQ(problemesPdf(f, 1), QString());
    QFile::remove(sortiePdf("formes-plan-artere-ecritures.pdf"));
    QFile::copy(f, sortiePdf("formes-plan-artere-ecritures.pdf"));
    imagesPdf(f, QStringLiteral("formes-plan-artere-ecritures"));
    EXPECT_EQ(horsPage(mots), QStringList());
    EXPECT_EQ(superposes(mots), QStringList());
    const QString t = texteExtrait(f);
    for (const char* n : {"北京-01", "上海-01", "Saint\u2011Étienne « Nord »", "jointure-Périgord"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(n))) << n << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1Char('?'))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("<U+"))) << t.toStdString();
    EXPECT_TRUE(ui->messages.empty());
}

TEST(FormesLues, RapportDUnAppuiRenforceDUneEtudeLue)
{
    // A study read from its workbook and calculated, a reinforcement chosen
    // for a pole and calculated as the results window does: the report gives
    // the studied pole's figures as its calculation left them, then the
    // reinforcement's own.
    ReinitialiseEtatPartage();
    AvecUiScriptee ui;
    BaseDeTest base(bench::sqlCatalogue());
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("etude.xlsx");
    ASSERT_EQ(essai::LitEtudeGeneree(classeur, 3, 4), QString());
    ASSERT_EQ(ggZORCol()->Count(), 3);
    const ZORPtr z = ggZORCol()->Item(1);
    ggZOR() = z;
    const clsSupport etudie = *z->Support;
    ASSERT_GT(etudie.EffortMaxi, 0);

    // The first pole proposed for it, or a metal pole.
    const QString reference = z->SupportsProposes && z->SupportsProposes->Count() > 0
                                  ? z->SupportsProposes->Item(0)->RefMirald
                                  : QStringLiteral("R18-0");
    Utile::ConfirmeSupportRemplacement(*z, reference);
    z->OptionRemplacement = 1;
    ggAvecRemplacement = true;
    Utile::ChercheSupportsProposes();
    ggAvecRemplacement = false;
    const clsSupport& renfort = *z->SupportRemplacement;
    ASSERT_GT(renfort.EffortMaxi, 0);
    ASSERT_NE(renfort.EffortAComparer, etudie.EffortAComparer);

    ASSERT_TRUE(rapports::ResultatsSupportEnCours());
    const QString f = classeur + QStringLiteral(".resultats") + etudie.Nom + QStringLiteral(".pdf");
    EXPECT_EQ(problemesPdf(f, 1), QString());
    QFile::remove(sortiePdf("formes-resultats-appui-lu.pdf"));
    QFile::copy(f, sortiePdf("formes-resultats-appui-lu.pdf"));
    const QString t = texteExtrait(f);
    const auto nombre = [](double x) { return Texte::CStr(ModMain::Arrondi(x, 2)); };
    const auto chiffres = [&](const clsSupport& s) {
        return QStringList{QStringLiteral("Effort théorique : ") + nombre(s.EffortMaxi / 1000) + QStringLiteral(" kN"),
                           QStringLiteral("Effort nominal : ") + nombre(s.EffortAComparer) + QStringLiteral(" kN"),
                           QStringLiteral("Taux de travail : ") + nombre(s.EffortMaxi / s.EffortAComparer / 10) +
                               QStringLiteral(" %")};
    };
    QStringList attendus = QStringList{QStringLiteral("Appui : ") + etudie.Nom} + chiffres(etudie);
    attendus << QStringLiteral("Renforcé par : ") + reference;
    attendus << chiffres(renfort);
    int depuis = 0;
    for (const QString& a : attendus) {
        const int i = t.indexOf(a, depuis);
        EXPECT_GE(i, 0) << a.toStdString() << "\n" << t.toStdString();
        depuis = std::max(depuis, i);
    }
    EXPECT_EQ(z->Support->EffortMaxi, etudie.EffortMaxi);
    ReinitialiseEtatPartage();
}
