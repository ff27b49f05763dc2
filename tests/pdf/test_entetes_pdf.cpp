// Report headers printed through the shared writer.
#include "pdf/Entetes.h"
#include "model/Globals.h"
#include "OutilsPdf.h"
#include "pdf/Pdf.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class EntetesPdf : public ::testing::Test {
protected:
    void SetUp() override { ReinitialiseEtatPartage(); }
    void TearDown() override { ReinitialiseEtatPartage(); }

    // Writes a document: the header, then one running text "Corps".
    QString document(const QString& nom, void (*entete)())
    {
        Pdf& p = ggPdf();
        p.NomFichier = sortiePdf(nom);
        p.CreeFichier();
        entete();
        EXPECT_FLOAT_EQ(p.FontSize(), 10);
        p.Imprime(QStringLiteral("Corps"), -1, -1, 0, 0, 0);
        p.EndDoc();
        EXPECT_EQ(problemesPdf(p.NomFichier, 1), QString());
        return p.NomFichier;
    }

    // The texts of the first page, in order, and the font and position
    // lines before each.
    static std::vector<std::pair<QString, QString>> textes(const QString& f)
    {
        std::vector<std::pair<QString, QString>> r;
        for (const TexteFlux& t : textesFlux(f))
            r.emplace_back(t.texte, t.police + QLatin1Char('|') + t.position);
        return r;
    }

    AvecUiScriptee ui;
    const QString date = Texte::DateRapport(QDate::currentDate());
};

} // namespace

TEST_F(EntetesPdf, Version)
{
    const QString f = document("entete-version.pdf", ModMain::ImprimeEnteteVersion);
    const auto t = textes(f);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], std::make_pair(QStringLiteral("ZOR-NX Version 2.13"), QStringLiteral("/F2  12 Tf|25 757 Td")));
    EXPECT_EQ(t[1], std::make_pair(QStringLiteral("Page 1"), QStringLiteral("/F2  12 Tf|503 757 Td")));
    EXPECT_EQ(t[2], std::make_pair("Le " + date, QStringLiteral("/F2  12 Tf|30 745 Td")));
    // The empty line (12 points), then the body one size-10 line below it.
    EXPECT_EQ(t[3], std::make_pair(QStringLiteral("Corps"), QStringLiteral("/F1  10 Tf|30 723 Td")));
    EXPECT_TRUE(texteExtrait(f).contains("ZOR-NX Version 2.13"));
}

TEST_F(EntetesPdf, Etude)
{
    ggFichierEtude = QStringLiteral("/études/Bézu/appui 12.zor");
    ggZOR()->Commune = QStringLiteral("  Bézu-la-Forêt  ");
    ggZOR()->Hypotheses(0)->Nom = QStringLiteral("A1  ");
    ggZOR()->Hypotheses(1)->Nom = QStringLiteral("B1  ");
    ggZOR()->Hypotheses(2)->Nom = QStringLiteral("DP1 ");
    ggZOR()->Hypotheses(3)->Nom = QStringLiteral("    ");
    ggZOR()->Support->Nom = QStringLiteral(" P12 ");
    const QString f = document("entete-etude.pdf", ModMain::ImprimeEnteteEtude);
    const auto t = textes(f);
    QStringList seuls;
    for (const auto& [texte, pos] : t)
        seuls << texte;
    // The pole the page shows is named.
    EXPECT_EQ(seuls, (QStringList{"ZOR-NX", "Page 1", "Le " + date, "Etude /études/Bézu/appui 12.zor, ",
                                  "     Appui : P12", "     Ville, lieu-dit : Bézu-la-Forêt",
                                  "     Hypothèses de calcul : ", "A1  ", ",  ", "B1  ", ",  ", "DP1 ", ",  ", "    ",
                                  "Corps"}));
    // Hypotheses on one line; each piece right after the previous one, as
    // wide as it prints, its blanks included.
    const int x7 = 30 + int(std::nearbyint(Pdf::LargeurPoints(QStringLiteral("     Hypothèses de calcul : "), 10, false)));
    const int x8 = x7 + int(std::nearbyint(Pdf::LargeurPoints(QStringLiteral("A1  "), 10, false)));
    EXPECT_EQ(x7, 135);
    EXPECT_EQ(t[6].second, "/F1  10 Tf|30 683 Td");
    EXPECT_EQ(t[7].second, QStringLiteral("/F1  10 Tf|%1 683 Td").arg(x7));
    EXPECT_EQ(t[8].second, QStringLiteral("/F1  10 Tf|%1 683 Td").arg(x8));
    // Two line feeds after the hypotheses: the body two lines lower.
    EXPECT_EQ(t.back().second, "/F1  10 Tf|30 653 Td");
    const QString extrait = texteExtrait(f);
    EXPECT_TRUE(extrait.contains("Ville, lieu-dit : Bézu-la-Forêt")) << extrait.toStdString();
    EXPECT_TRUE(extrait.contains("Hypothèses de calcul :"));

    // No study file: "Etude , ".
    ggFichierEtude.clear();
    const auto t2 = textes(document("entete-etude-sans-fichier.pdf", ModMain::ImprimeEnteteEtude));
    EXPECT_EQ(t2[3].first, "Etude , ");

    // A pole without a name: no "Appui" line, the town right after the study.
    for (const char* sansNom : {"", "   "}) {
        ggZOR()->Support->Nom = QString::fromLatin1(sansNom);
        const auto t3 = textes(document("entete-etude-sans-nom.pdf", ModMain::ImprimeEnteteEtude));
        for (const auto& [texte, pos] : t3)
            EXPECT_FALSE(texte.contains("Appui")) << texte.toStdString();
        ASSERT_GT(t3.size(), 4u);
        EXPECT_EQ(t3[4].first, "     Ville, lieu-dit : Bézu-la-Forêt");
    }
}

TEST_F(EntetesPdf, Plan)
{
    struct Cas {
        QString fichier;
        QStringList parties;
    };
    const Cas cas[] = {
        {QStringLiteral("/études/C6_Commune de Bézu_rue des Lilas.xlsx"),
         {"     C6", "     Commune de Bézu", "     rue des Lilas"}},
        {QStringLiteral("/études/Artère sud.xls"), {"     Artère sud"}},
        {QString(), {}},
    };
    for (const Cas& c : cas) {
        ggFichierListeAppuis = c.fichier;
        const QString f = document("entete-plan.pdf", Utile::ImprimeEntetePlan);
        const auto t = textes(f);
        QStringList seuls;
        for (const auto& [texte, pos] : t)
            seuls << texte;
        QStringList attendu = {"ZOR-NX ", "Page 1", "     Le " + date, "     Etude " + c.fichier + ", "};
        attendu << c.parties;
        attendu << QStringList{"Hypothèses de calcul : ", "A1  ", ",  ", "B1  ", ",  ", "DP1 ", ",  ", "    ", "Corps"};
        EXPECT_EQ(seuls, attendu);
        // Blank line after the title; the date line in bold size 10.
        EXPECT_EQ(t[2].second, "/F2  10 Tf|30 735 Td");
        EXPECT_TRUE(t[4 + c.parties.size()].second.startsWith("/F1  10 Tf"));
    }
}
