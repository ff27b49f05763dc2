// The single-pole study workbook: from the template, as a new sheet of the
// study file, and what a refused or failed save leaves.
#include "workbook/EcritureEtude.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "AideLecteur.h"
#include "OutilsEcriture.h"
#include "classeur/Classeur.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// A single-pole study workbook: its pole sheet "Appui" with titles in rows 1
// to 5 and a column width, then the sheets named in plus.
void fabriqueClasseurAppui(const QString& chemin, const QStringList& plus)
{
    // Builds the workbook through the classeur layer. Titles go on rows 1 and 2 and a heading on
    // row 7, with column C at width 25. A leftover value goes on row 9 of the Appui sheet.
    // NouvelleFeuilleDuFichierDEtude checks what is copied from this sheet and what is left as it
    // was.
    auto xl = classeur::Application::Nouvelle();
    auto wb = xl.Workbooks().Add();
    auto appui = wb.Sheets(1);
    appui.Name(QStringLiteral("Appui"));
    appui.Cells(1, 1).Value(QStringLiteral("Référence commande"));
    appui.Cells(2, 3).Value(QStringLiteral("ancien opérateur"));
    appui.Cells(7, 1).Value(QStringLiteral("Appui"));
    appui.Columns(3).ColumnWidth(25);
    appui.Cells(9, 1).Value(QStringLiteral("ancienne donnée"));
    classeur::Worksheet derniere = appui;
    for (const QString& nom : plus) {
        // Each added sheet goes after the previous one, so the sheets follow the order of plus
        // after Appui.
        derniere = wb.Sheets().Add(std::nullopt, derniere);
        derniere.Name(nom);
    }
    wb.SaveAs(chemin);
}

// Gives one pole the fields the single-pole layout writes in its row 6 (R6 to U6, B6), and names
// hypothesis 3. It then replaces the global collection with an empty one, so ExportResultatsC6 is
// tested on this pole alone.
ZORPtr poleSeul(const QString& nom, const QString& ref)
{
    auto p = poleEcrit(nom, ref,
                       {{1, 0, 30, "TEST CU"}, {1, 120, 35.5, "TEST FO", 0, "P9", true}, {2, 250, 20, "TEST CU"}});
    p->Support->NomComplet = "Appui du carrefour";
    p->Support->ForfaitBranchementsFO = 1;
    p->Support->optPoseRehausse = 1;
    p->Support->optLovage = 2;
    p->Support->TypeBoitier = "PB";
    p->Support->optTransitionAS = "Oui";
    p->Hypotheses(3)->Nom = "G1";
    etudeDe({p});
    ggZORCol() = std::make_shared<clsZORCol>();
    return p;
}

TEST(ExportAppui, DepuisLeModeleDansLeFichierChoisi)
{
    EnvEcriture env;
    auto p = poleSeul("P 1", "NX7-TEST");
    p->NbHypo = 3; // as the last calculation left it: G1 is not named in row 2
    const QString cible = env.etudes() + "/P 1.xlsx";
    // A file name given: the export starts from the template, writes into the chosen file, and
    // makes that file the study file.
    ASSERT_TRUE(p->ExportResultatsC6(cible));
    EXPECT_TRUE(env.ui().messages.empty());
    EXPECT_EQ(ggFichierEtude, cible);
    garde(cible, "appui-modele.xlsx");
    const clsSupport& S = *p->Support;
    const QJsonObject d = decrit(cible);
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Appui"}));
    auto v = [&](const char* ref) { return cell(d, "Appui", ref)["valeur"].toVariant(); };
    EXPECT_EQ(v("A5").toString(), "Appui") << "the template's titles stay";
    EXPECT_EQ(v("C2").toString(), "A1");
    EXPECT_EQ(v("E2").toString(), "DP1");
    EXPECT_TRUE(v("F2").isNull()) << "four hypotheses only after the recalculation";
    // The export recalculated the pole: NbHypo went from 3 to 4, though the names in row 2 were
    // written with the earlier count.
    EXPECT_EQ(p->NbHypo, 4);
    EXPECT_EQ(v("A6").toString(), "P 1");
    EXPECT_EQ(v("B6").toString(), "Appui du carrefour");
    EXPECT_EQ(v("H6").toString(), "0");
    // H6 is stored as a text "0" (type "s"), not as a number.
    EXPECT_EQ(cell(d, "Appui", "H6")["type"].toString(), "s");
    EXPECT_EQ(v("I6").toString(), "1");
    // J6 and K6 hold the remaining capacity without and with fibre: (capacity − load / 1000) ×
    // 100, rounded. For example, a capacity of 2 against a load of 1500 gives (2 − 1.5) × 100 =
    // 50. Their fills are the verdict colours of the same two cases.
    EXPECT_EQ(v("J6").toDouble(), ModMain::Arrondi((S.EffortAComparerSansFibre - S.EffortMaxiSansFibre / 1000) * 100, 0));
    EXPECT_EQ(v("K6").toDouble(), ModMain::Arrondi((S.EffortAComparer - S.EffortMaxi / 1000) * 100, 0));
    EXPECT_EQ(fond(cell(d, "Appui", "J6")).right(6), rgb(ecriture::CouleurVerdictExcel(S, false)));
    EXPECT_EQ(fond(cell(d, "Appui", "K6")).right(6), rgb(ecriture::CouleurVerdictExcel(S, true)));
    // One column per hypothesis, starting at L: h = 0 goes in L6, h = 3 in O6. Each holds
    // EffortMaxiHypo(h) / 10, rounded.
    for (int h = 0; h < 4; ++h)
        EXPECT_EQ(cell(d, "Appui", QString(QChar('L' + h)) + "6")["valeur"].toDouble(),
                  ModMain::Arrondi(S.EffortMaxiHypo(h) / 10, 0))
            << h;
    EXPECT_EQ(v("R6").toString(), "Oui");
    EXPECT_EQ(v("S6").toString(), "PB");
    EXPECT_EQ(v("T6").toString(), "Oui");
    EXPECT_EQ(v("U6").toString(), "Non");
    EXPECT_EQ(v("C6").toString(), "TEST CU");
    EXPECT_EQ(cell(d, "Appui", "C6")["format"].toString(), "@");
    // The second direction given to poleEcrit, {1, 120, 35.5, "TEST FO", 0, "P9", true}, is
    // written on row 7: 35.5 in D, 120 in E, P9 in F. The third direction, on level 2, reads Basse
    // on row 8.
    EXPECT_EQ(v("D7").toDouble(), 35.5);
    EXPECT_EQ(v("E7").toDouble(), 120);
    EXPECT_EQ(v("F7").toString(), "P9");
    EXPECT_EQ(v("G7").toString(), "Standard");
    EXPECT_EQ(v("G8").toString(), "Basse");
    // The added cable's row is bold in C, D and G. The first direction's row is not.
    for (const char* c : {"C7", "D7", "G7"})
        EXPECT_TRUE(cell(d, "Appui", c)["gras"].toBool()) << c;
    EXPECT_FALSE(cell(d, "Appui", "C6")["gras"].toBool());
    // Shading on A8 and N7 but not on O6, and borders only on the block's top and bottom: no line
    // between rows 6 and 7.
    EXPECT_EQ(fond(cell(d, "Appui", "A8")), Palette40);
    EXPECT_EQ(fond(cell(d, "Appui", "N7")), Palette40);
    EXPECT_EQ(fond(cell(d, "Appui", "O6")), "");
    EXPECT_EQ(cell(d, "Appui", "A6")["bordures"][QStringLiteral("top")].toString(), "thin");
    EXPECT_EQ(cell(d, "Appui", "A8")["bordures"][QStringLiteral("bottom")].toString(), "thin");
    EXPECT_TRUE(cell(d, "Appui", "A7")["bordures"][QStringLiteral("top")].isNull());

    // Saved again: now the study file, with a new export sheet.
    ASSERT_TRUE(p->ExportResultatsC6({}));
    EXPECT_EQ(ggFichierEtude, cible);
    EXPECT_EQ(decrit(cible)["feuilles"].toArray(), QJsonArray({"Appui", "Export 1"}));
    // Beside the template, nothing is left in the application folder: no work copy, hidden files
    // included.
    EXPECT_EQ(QDir(env.appli()).entryList(QDir::Files | QDir::Hidden), QStringList({"Appui-ZORNX.xlsx"}));
}

TEST(ExportAppui, NouvelleFeuilleDuFichierDEtude)
{
    EnvEcriture env;
    auto p = poleSeul("P1", "FM7-TEST");
    p->NbHypo = 0; // never calculated: no names in row 2
    const QString etude = env.etudes() + "/etude.xlsx";
    // A study file that already has Export 2 gets Export 3, placed after it.
    fabriqueClasseurAppui(etude, {"Export 2"});
    ggFichierEtude = etude;
    ASSERT_TRUE(p->ExportResultatsC6({}));
    EXPECT_EQ(ggFichierEtude, etude);
    garde(etude, "appui-etude.xlsx");
    const QJsonObject d = decrit(etude);
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Appui", "Export 2", "Export 3"}));
    const QString X = "Export 3";
    // Rows 1 to 5 of the Appui sheet are copied into the new sheet; row 7 is not.
    EXPECT_EQ(cell(d, X, "A1")["valeur"].toString(), "Référence commande") << "rows 1 to 5 copied";
    EXPECT_EQ(cell(d, X, "C2")["valeur"].toString(), "ancien opérateur");
    EXPECT_TRUE(cell(d, X, "A7")["valeur"].isNull()) << "rows 7 and 8 are not";
    // Column widths are copied too: column C in the new sheet has Appui's width.
    EXPECT_EQ(d["contenu"][X][QStringLiteral("largeurs")]["C"].toDouble(),
              d["contenu"]["Appui"][QStringLiteral("largeurs")]["C"].toDouble());
    EXPECT_EQ(cell(d, X, "A6")["valeur"].toString(), "P1");
    EXPECT_TRUE(cell(d, X, "L6")["valeur"].isDouble());
    EXPECT_TRUE(cell(d, X, "M6")["valeur"].isDouble());
    EXPECT_TRUE(cell(d, X, "N6")["valeur"].isNull()) << "not wood: hypotheses 0 and 1 only";
    // The Appui sheet keeps its row 9: the export writes only into its new sheet.
    EXPECT_EQ(cell(d, "Appui", "A9")["valeur"].toString(), "ancienne donnée");
}

// The single-pole layout never goes into a workbook of several poles, nor
// anything into the application folder: refused with a message, every file
// as it was.
TEST(ExportAppui, NiAnnexeC6NiDossierDuProgramme)
{
    EnvEcriture env;
    auto p = poleSeul("P1", "NX7-TEST");
    const QString annexe = env.etudes() + "/CMD-001_C6.xlsx";
    // An annex C6 with an export sheet, whose bytes are kept to prove no case wrote to it.
    fabriqueClasseurEtude(annexe, {"Export 1"});
    const QByteArray avant = octetsFichier(annexe);
    struct Cas {
        const char* quoi;
        QString etude, choisi;
    };
    // Two of the cases name the template itself as the target, once as the chosen file and once as
    // the study file.
    const std::vector<Cas> cas = {
        {"the study file is an annex C6", annexe, {}},
        {"no file chosen", {}, {}},
        {"chosen in the application folder", {}, env.appli() + "/P1.xlsx"},
        {"the template itself", {}, env.appli() + "/Appui-ZORNX.xlsx"},
        {"a study file in the application folder", env.appli() + "/Appui-ZORNX.xlsx", {}},
    };
    // Each refusal shows exactly one error message and leaves the study file setting as it was.
    for (const Cas& k : cas) {
        env.ui().messages.clear();
        ggFichierEtude = k.etude;
        EXPECT_FALSE(p->ExportResultatsC6(k.choisi)) << k.quoi;
        ASSERT_EQ(env.ui().messages.size(), 1u) << k.quoi;
        EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : ")) << k.quoi;
        EXPECT_EQ(ggFichierEtude, k.etude) << k.quoi;
    }
    // After all five refusals, the annex is byte for byte what it was. Neither folder holds any
    // new file.
    EXPECT_EQ(octetsFichier(annexe), avant);
    EXPECT_EQ(QDir(env.etudes()).entryList(QDir::Files | QDir::Hidden), QStringList{"CMD-001_C6.xlsx"});
    EXPECT_EQ(QDir(env.appli()).entryList(QDir::Files | QDir::Hidden), QStringList{"Appui-ZORNX.xlsx"});
}

TEST(ExportAppui, SansResultatsPourLesPotelets)
{
    EnvEcriture env;
    // A pole of type POT12 gets its data row (C6), but J6 is left empty and K6 only shaded, with
    // no verdict colour.
    auto p = poleSeul("PT", "POT12");
    ASSERT_TRUE(p->ExportResultatsC6(env.etudes() + "/PT.xlsx"));
    const QJsonObject d = decrit(env.etudes() + "/PT.xlsx");
    EXPECT_TRUE(cell(d, "Appui", "J6")["valeur"].isNull());
    EXPECT_EQ(fond(cell(d, "Appui", "K6")), Palette40);
    EXPECT_EQ(cell(d, "Appui", "C6")["valeur"].toString(), "TEST CU");
}

TEST(ExportAppui, UnEnregistrementImpossibleEstSignale)
{
    EnvEcriture env;
    auto p = poleSeul("P1", "NX7-TEST");
    const QString cible = env.etudes() + "/P1.xlsx";
    {
        // The studies folder is made read-only while fige lives, if ok() says it could be. The
        // export into it must fail inside this block.
        DossierFige fige(env.etudes());
        if (!fige.ok())
            GTEST_SKIP() << "no way to make a folder read-only here";
        EXPECT_FALSE(p->ExportResultatsC6(cible));
    }
    ASSERT_EQ(env.ui().messages.size(), 1u);
    EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : "));
    // A failed save must not leave the study file pointing to a file that was never written.
    EXPECT_TRUE(ggFichierEtude.isEmpty()) << "not left on an unwritten file";
    // No partial or temporary file remains in the studies folder, hidden files included.
    EXPECT_TRUE(QDir(env.etudes()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A missing template.
    QFile::remove(env.appli() + "/Appui-ZORNX.xlsx");
    env.ui().messages.clear();
    EXPECT_FALSE(p->ExportResultatsC6(cible));
    ASSERT_EQ(env.ui().messages.size(), 1u);
    EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : "));
    EXPECT_TRUE(ggFichierEtude.isEmpty());
}

}
