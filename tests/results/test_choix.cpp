// Choice of a replacement or reinforcement pole and the other actions of the
// results window, on fixture poles through the real calculation.
#include "calc/Crochets.h"
#include "FixtureResultats.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "results/Photos.h"
#include "model/Texte.h"
#include "results/ZORSupportEnveloppe.h"
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Overloaded wood pole of 7 m with fibre and copper on the standard level and
// copper on the upper level.
ZORPtr appuiMixte()
{
    return appuiTest(QStringLiteral("P5"), QStringLiteral("B37"),
                     {{1, 0, 40, "FO 48 ADSS"}, {1, 130, 30, "CU 112P 4/10"}, {0, 250, 45, "CU 56P 6/10"}});
}

// Cable, angle and span of every direction of the four levels.
QStringList niveaux(const clsZOR& z)
{
    QStringList l;
    clsZOR& zor = const_cast<clsZOR&>(z);
    for (int n = 0; n < 4; ++n) {
        QStringList d;
        for (int i = 0; i < zor.nbDirTV(n); ++i) {
            const DirTVPtr& D = zor.DirTV(i, n);
            d << QStringLiteral("%1@%2/%3").arg(D->Cable).arg(D->Angle).arg(D->Portee);
        }
        l << d.join(QLatin1Char(','));
    }
    return l;
}

int ligne(Grille* g, const QString& ref)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == ref)
            return r;
    return -1;
}

int cochees(Grille* g)
{
    int n = 0;
    for (int r = 1; r < g->Rows(); ++r)
        if (ModMain::ValeurTexte(g->TextMatrix(r, 5)) != 0)
            ++n;
    return n;
}

const QString Isolateur = QStringLiteral(
    "L'installation d'isolateur de ligne électrique fils nus est obligatoire pour un remplacement à moins de 5 m, "
    "avec un poteau métal R0 10 m.");
const QString Approvisionnement = QStringLiteral(
    "Le poteau métal ligne 7 et 8 m n'est plus en approvisionnement en 2022. Merci de choisir un poteau R0 en "
    "remplacement.");

}

TEST(Choix, UneSeuleCocheALaFois)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    Grille* g = f.ListeSupportsProposes;
    ASSERT_GT(g->Rows(), 3);
    // Only the tick column can be edited.
    EXPECT_FALSE(g->EditeCellule(1, 0, "X"));
    EXPECT_NE(g->TextMatrix(1, 0), "X");

    EXPECT_TRUE(g->BasculeCase(1, 5));
    ASSERT_TRUE(zor->SupportRetenu);
    EXPECT_EQ(zor->SupportRetenu->RefMirald, g->TextMatrix(1, 0));
    EXPECT_GT(zor->SupportRetenu->EffortN, 0) << "read from the catalogue";
    g->BasculeCase(2, 5);
    EXPECT_EQ(g->TextMatrix(1, 5), "0");
    EXPECT_EQ(cochees(g), 1);
    EXPECT_EQ(zor->SupportRetenu->RefMirald, g->TextMatrix(2, 0));
    // Reinforcement mode: a tick retains the pole, nothing is confirmed.
    EXPECT_FALSE(zor->SupportRemplacement);
    g->BasculeCase(2, 5);
    EXPECT_EQ(cochees(g), 0);
    EXPECT_FALSE(zor->SupportRetenu);

    // "&Remplacer appui" with nothing retained.
    f.BtnValiderchoix_Click();
    ASSERT_EQ(e.ui().messages.size(), 1u);
    EXPECT_EQ(e.ui().messages[0], "Veuillez d'abord confirmer l'appui choisi en remplacement.");
    EXPECT_EQ(f.optRemplacement->Value(), 0);
    EXPECT_FALSE(zor->SupportRemplacement);
}

TEST(Choix, RenforcementConfirme)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    Grille* g = f.ListeSupportsProposes;
    const int r = ligne(g, "B37 S30");
    ASSERT_GT(r, 0);
    EXPECT_FALSE(g->RowHidden(r));
    g->BasculeCase(r, 5);
    f.BtnValiderchoix_Click();
    ASSERT_TRUE(zor->SupportRemplacement);
    const clsSupport& SR = *zor->SupportRemplacement;
    EXPECT_EQ(SR.RefMirald, "B37 S30");
    EXPECT_TRUE(ggAvecRemplacement);
    EXPECT_TRUE(zor->optSupportRemplacement);
    EXPECT_EQ(zor->OptionRemplacement, 1);
    EXPECT_EQ(f.optRemplacement->Value(), 1);
    // The replacement pole was calculated and is shown.
    EXPECT_GT(SR.EffortMaxi, 0);
    EXPECT_EQ(f.NomSupport->Caption(), "B37 remplacé par B37 S30");
    EXPECT_EQ(f.lblDescription->Caption(), SR.Description);
    EXPECT_EQ(f.EffortDisponibleRemplacement->Caption(),
              Texte::CStr(ModMain::Arrondi((SR.EffortAComparer - SR.EffortMaxi / 1000) * 100, 0)));
    EXPECT_EQ(f.NumSup->BackColor(), zor->Support->CouleurRemplacement);
    EXPECT_EQ(f.EffortDisponibleRemplacement->BackColor(), zor->Support->CouleurRemplacement);
    EXPECT_EQ(g->TextMatrix(ligne(g, "B37 S30"), 5), "1");
    EXPECT_EQ(cochees(g), 1);
    ASSERT_TRUE(zor->SupportInitial);
    EXPECT_EQ(zor->SupportInitial->RefMirald, "B37");
    EXPECT_TRUE(e.ui().messages.empty());
    EXPECT_EQ(ggEtatEtude, 1) << "a reinforcement chosen is a change to save";

    // Back to the studied pole: a fresh proposal list, the proposal retained.
    ggEtatEtude = 0;
    f.BtnSupportInitial_Click();
    EXPECT_EQ(ggEtatEtude, 1) << "and so is its undoing";
    EXPECT_FALSE(zor->SupportRemplacement);
    EXPECT_FALSE(ggAvecRemplacement);
    EXPECT_EQ(f.NomSupport->Caption(), "B37");
    EXPECT_EQ(cochees(g), 0);
    ASSERT_TRUE(zor->SupportRetenu);
    f.BtnValiderchoix_Click();
    ASSERT_TRUE(zor->SupportRemplacement);
    EXPECT_EQ(zor->SupportRemplacement->RefMirald, "B37 S30");
}

TEST(Choix, RemplacementDecaleLesNappesUneFoisEtLesRetablit)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    const clsSupport& S = *zor->Support;
    const QStringList origine = niveaux(*zor);
    const double effortMaxi = S.EffortMaxi;
    const std::array<double, 3> hypos = {S.EffortMaxiHypo(0), S.EffortMaxiHypo(1), S.EffortMaxiHypo(2)};
    const double dispo = S.EffortDisponible;

    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.OptionRemplacement[0]->setValue(true);
    Grille* g = f.ListeSupportsProposes;
    std::vector<int> visibles;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->RowHidden(r))
            visibles.push_back(r);
    ASSERT_GE(visibles.size(), 2u);
    const QString premier = g->TextMatrix(visibles[0], 0);
    const QString second = g->TextMatrix(visibles[1], 0);

    // A tick in replacement mode moves the cables down and confirms at once:
    // the fibre stays on the standard level, the former upper cable joins it,
    // the copper goes down.
    g->BasculeCase(visibles[0], 5);
    const QStringList decale = {"", "FO 48 ADSS@0/40,CU 56P 6/10@250/45", "CU 112P 4/10@130/30", ""};
    EXPECT_EQ(niveaux(*zor), decale);
    ASSERT_TRUE(zor->SupportRemplacement);
    EXPECT_EQ(zor->SupportRemplacement->RefMirald, premier);
    EXPECT_EQ(zor->OptionRemplacement, 0);
    EXPECT_EQ(S.optPoseRehausse, CodesOuiNon::Non);
    EXPECT_EQ(f.NomSupport->Caption(), "B37 remplacé par " + premier);
    EXPECT_TRUE(f.OptionRemplacement[0]->Value());

    // A second tick confirms the other pole without moving the cables again.
    const int r2 = ligne(g, second);
    ASSERT_GT(r2, 0);
    g->BasculeCase(r2, 5);
    EXPECT_EQ(niveaux(*zor), decale);
    EXPECT_EQ(zor->SupportRemplacement->RefMirald, second);
    EXPECT_EQ(cochees(g), 1);

    // Back to the studied pole: its levels and its efforts as before.
    f.BtnSupportInitial_Click();
    EXPECT_EQ(niveaux(*zor), origine);
    EXPECT_FALSE(ggAvecRemplacement);
    EXPECT_DOUBLE_EQ(S.EffortMaxi, effortMaxi);
    for (int h = 0; h < 3; ++h)
        EXPECT_DOUBLE_EQ(S.EffortMaxiHypo(h), hypos[h]);
    EXPECT_EQ(S.EffortDisponible, dispo);
    // A new tick moves them once more.
    f.OptionRemplacement[0]->setValue(true);
    g->BasculeCase(ligne(g, premier), 5);
    EXPECT_EQ(niveaux(*zor), decale);
    EXPECT_TRUE(e.ui().messages.empty());
}

TEST(Choix, MessagesDuPoteauRetenu)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    Grille* g = f.ListeSupportsProposes;
    f.OptionRemplacement[0]->setValue(true);
    struct Cas {
        const char* ref;
        std::vector<QString> messages;
    } cas[] = {
        {"M20", {Isolateur}},
        {"MI8", {Approvisionnement}},
        {"B38 X",
         {QStringLiteral("Attention : vérifiez la possibilité d'implantation sur le terrain avec la bonne orientation "
                         "du renforcement sur le support en fonction des efforts les plus contraignants dus aux "
                         "câbles, pour optimiser le calcul.")}},
    };
    for (const Cas& c : cas) {
        e.ui().messages.clear();
        g->setTextMatrix(1, 0, c.ref);
        g->BasculeCase(1, 5);
        ASSERT_TRUE(zor->SupportRemplacement);
        EXPECT_EQ(zor->SupportRemplacement->RefMirald, c.ref);
        EXPECT_EQ(e.ui().messages, c.messages) << c.ref;
        EXPECT_EQ(f.NomSupport->Caption(), QStringLiteral("B37 remplacé par ") + c.ref);
    }
    // "&Remplacer appui" shows neither warning.
    e.ui().messages.clear();
    g->setTextMatrix(1, 0, "M20");
    g->BasculeCase(1, 5);
    e.ui().messages.clear();
    f.BtnValiderchoix_Click();
    EXPECT_TRUE(e.ui().messages.empty());
    // In reinforcement mode a tick warns about the pole confirmed earlier.
    f.OptionRemplacement[1]->setValue(true);
    g->setTextMatrix(2, 0, "B37 S30");
    g->BasculeCase(2, 5);
    EXPECT_EQ(zor->SupportRemplacement->RefMirald, "M20");
    EXPECT_EQ(e.ui().messages, std::vector<QString>{Isolateur});
}

TEST(Actions, Orientation)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    const QStringList origine = niveaux(*zor);
    std::vector<double> angles;
    for (int n = 0; n < 4; ++n)
        for (int d = 0; d < zor->nbDirTV(n); ++d)
            angles.push_back(zor->DirTV(d, n)->Angle);

    // The steps only turn the plan shown.
    for (int i = 0; i < 3; ++i)
        f.BtnOrienterMoins->click();
    EXPECT_EQ(f.Orientation->Text(), "-3");
    EXPECT_EQ(niveaux(*zor), origine);
    EXPECT_EQ(zor->Support->Omega, 0);
    f.BtnOrienterPlus->click();
    EXPECT_EQ(f.Orientation->Text(), "-2");

    // The validation turns the pole once and searches again.
    const long recherches = calc::statistiques().recherches;
    f.BtnValiderOrientation_Click();
    EXPECT_EQ(zor->Support->Omega, -2);
    int k = 0;
    for (int n = 0; n < 4; ++n)
        for (int d = 0; d < zor->nbDirTV(n); ++d)
            EXPECT_EQ(zor->DirTV(d, n)->Angle, angles[k++] + 2);
    EXPECT_EQ(f.Orientation->Text(), "0");
    EXPECT_EQ(calc::statistiques().recherches, recherches + 1);

    // The box reads as every number box: a text that is no whole number is
    // refused naming the box, nothing turned, nothing searched; a comma is
    // the decimal separator; "+" reads what it wrote.
    for (const char* t : {"abc", "12 gr", "1\u00a0234"}) {
        e.ui().messages.clear();
        f.Orientation->setTexte(QString::fromUtf8(t));
        f.BtnValiderOrientation_Click();
        f.BtnOrienterPlus->click();
        ASSERT_EQ(e.ui().messages.size(), 2u) << t;
        EXPECT_EQ(e.ui().messages[0], QStringLiteral("La case « Tourner appui » doit contenir un nombre : « ") +
                                          QString::fromUtf8(t) + QStringLiteral(" » n'en est pas un."));
        EXPECT_EQ(zor->Support->Omega, -2);
        EXPECT_EQ(calc::statistiques().recherches, recherches + 1);
    }
    f.Orientation->setTexte("12,5");
    f.BtnValiderOrientation_Click();
    EXPECT_EQ(zor->Support->Omega, 10.5);
    EXPECT_EQ(zor->DirTV(0, 1)->Angle, angles[1] + 2 - 12.5);
    f.Orientation->setTexte("0,5");
    f.BtnOrienterPlus->click();
    EXPECT_EQ(f.Orientation->Text(), Texte::CStr(1.5));
    f.BtnOrienterPlus->click();
    EXPECT_EQ(f.Orientation->Text(), Texte::CStr(2.5));
    f.BtnValiderOrientation_Click();
    EXPECT_EQ(zor->Support->Omega, 13);

    // A turn is an angle: out of the rule it is refused naming the box, and
    // nothing turns; a direction turned out of the rule comes back within
    // it by whole turns, its value otherwise kept.
    const double angle = zor->DirTV(0, 1)->Angle;
    for (const char* t : {"-5000", "1e16", "-1e16"}) {
        e.ui().messages.clear();
        f.Orientation->setTexte(QString::fromUtf8(t));
        f.BtnValiderOrientation_Click();
        ASSERT_EQ(e.ui().messages.size(), 1u) << t;
        EXPECT_EQ(e.ui().messages[0], QStringLiteral("La case « Tourner appui » doit être de -4000 à 4000 grades : ") +
                                          QString::fromUtf8(t) + QStringLiteral(" ne convient pas. Veuillez rectifier SVP."));
        EXPECT_EQ(zor->Support->Omega, 13);
        EXPECT_EQ(zor->DirTV(0, 1)->Angle, angle);
    }
    e.ui().messages.clear();
    for (int i = 0; i < 2; ++i) {
        f.Orientation->setTexte("-3999");
        f.BtnValiderOrientation_Click();
    }
    EXPECT_TRUE(e.ui().messages.empty());
    const double tourne = zor->DirTV(0, 1)->Angle;
    EXPECT_LE(std::abs(tourne), 4000);
    EXPECT_NEAR(std::remainder(tourne - (angle + 2 * 3999), 400), 0, 1e-9);
    EXPECT_LE(std::abs(zor->Support->Omega), 4000);
}

TEST(Actions, DemandeHauteurSuperieure)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    zor->Support->Strategique = "TRM";
    zor->Support->CauseDemandeHauteur = "ancienne";
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    EXPECT_EQ(f.CauseDemandeHauteur->Text(), "ancienne");
    ggAvecRemplacement = true;
    f.optDemandeHauteur->click();
    EXPECT_EQ(zor->Support->DemandeHauteur, 1);
    EXPECT_FALSE(ggAvecRemplacement);
    ASSERT_GT(zor->SupportsProposes->Count(), 0);
    for (const SupportPtr& P : *zor->SupportsProposes)
        EXPECT_EQ(P->Hauteur, 8) << P->RefMirald.toStdString();
    EXPECT_EQ(f.CauseDemandeHauteur->Text(), "TRM");
    EXPECT_EQ(zor->Support->CauseDemandeHauteur, "TRM");
    // The reason follows what is typed.
    f.CauseDemandeHauteur->setFocus();
    QTest::keyClicks(f.CauseDemandeHauteur, "X");
    EXPECT_EQ(zor->Support->CauseDemandeHauteur, "TRMX");
    // Unticked: the proposals of the pole's own height again.
    f.optDemandeHauteur->click();
    EXPECT_EQ(zor->Support->DemandeHauteur, 0);
    for (const SupportPtr& P : *zor->SupportsProposes)
        EXPECT_EQ(P->Hauteur, 7);
    // Another strategic code leaves the reason as it is.
    zor->Support->Strategique = "TDL";
    f.optDemandeHauteur->click();
    EXPECT_EQ(zor->Support->CauseDemandeHauteur, "TRMX");
}

TEST(Actions, ReseauxADeployer)
{
    EtudeTest e;
    calculeEtAffiche(appuiMixte());
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    const clsZORCol& etude = *ggZORCol();
    ggEtatEtude = 0;
    // Options not set yet: neither box, and they stay not set.
    for (auto* paire : {&f.optCuivre, &f.optFTTxMutualise, &f.optFTTxAmont, &f.optFTTxBranchement})
        EXPECT_EQ((*paire)[0]->Value() + (*paire)[1]->Value(), 0);
    EXPECT_EQ(etude.Cuivre, 0);

    f.optCuivre[1]->click();
    EXPECT_EQ(f.optCuivre[0]->Value(), 0);
    EXPECT_EQ(f.optCuivre[1]->Value(), 1);
    EXPECT_EQ(etude.Cuivre, CodesOuiNon::Non);
    f.optCuivre[1]->click();
    EXPECT_EQ(f.optCuivre[0]->Value(), 1);
    EXPECT_EQ(f.optCuivre[1]->Value(), 0);
    EXPECT_EQ(etude.Cuivre, CodesOuiNon::Oui);

    // The upstream option warns once on the user's "Oui".
    const QString avertissement = QStringLiteral(
        "Attention : en déploiement FTTH amont PM/NRA-SR/RCA/Liaison de collecte on applique un calcul 1+1");
    f.optFTTxAmont[0]->click();
    EXPECT_EQ(e.ui().messages, std::vector<QString>{avertissement});
    f.optFTTxAmont[1]->click();
    EXPECT_EQ(etude.FTTxAmont, CodesOuiNon::Non);
    EXPECT_EQ(e.ui().messages.size(), 1u);
    f.optFTTxAmont[0]->click();
    EXPECT_EQ(e.ui().messages.size(), 2u);
    EXPECT_EQ(f.optFTTxAmont[1]->Value(), 0);
    // Unticking "Non" ticks "Oui": warned once as well.
    f.optFTTxAmont[1]->click();
    f.optFTTxAmont[1]->click();
    EXPECT_EQ(f.optFTTxAmont[0]->Value(), 1);
    EXPECT_EQ(e.ui().messages.size(), 3u);
    // The user's changes are changes to save.
    EXPECT_EQ(ggEtatEtude, 1);
    // Shown by the program: no warning, no change.
    f.optFTTxAmont[1]->click();
    ggEtatEtude = 0;
    ggZORCol()->FTTxAmont = CodesOuiNon::Oui;
    ggZORCol()->FTTxBranchement = CodesOuiNon::Non;
    e.ui().messages.clear();
    f.AfficheFTTH();
    EXPECT_TRUE(e.ui().messages.empty());
    EXPECT_EQ(f.optFTTxAmont[0]->Value(), 1);
    EXPECT_EQ(f.optFTTxAmont[1]->Value(), 0);
    EXPECT_EQ(f.optFTTxBranchement[1]->Value(), 1);
    EXPECT_EQ(etude.FTTxAmont, CodesOuiNon::Oui);
    EXPECT_FALSE(ggAffichageEnCours);
    ggZORCol()->Cuivre = CodesOuiNon::NonRenseigne;
    f.AfficheFTTH();
    EXPECT_EQ(f.optCuivre[0]->Value() + f.optCuivre[1]->Value(), 0);
    EXPECT_EQ(etude.Cuivre, 0);
    EXPECT_EQ(ggEtatEtude, 0);
}

TEST(Actions, Photos)
{
    EtudeTest e;
    ggFichierEtude = QDir(e.base().dossier()).filePath("etude-a.xlsx");
    const QString dossier = photos::RepertoirePhotos(ggFichierEtude);
    ASSERT_EQ(dossier, QDir(e.base().dossier()).filePath("ETUDE-A_Photos"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dossier + "/P5_1.jpg", "JPG"));
    ASSERT_TRUE(image.save(dossier + "/P5_3.jpg", "JPG"));

    // The photos the pole holds (those of the folder, as the reading gives them).
    const ZORPtr zor = appuiMixte();
    zor->Photos[0] = dossier + "/P5_1.jpg";
    zor->Photos[2] = dossier + "/P5_3.jpg";
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.BtnPhoto1[0]->click();
    EXPECT_FALSE(f.FramePhotos->isHidden());
    EXPECT_EQ(f.FramePhotos->title(), "Photos de l'appui P5");
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    EXPECT_TRUE(f.Photo[1]->pixmap().isNull());
    EXPECT_FALSE(f.Photo[2]->pixmap().isNull());
    f.show();
    QTest::mouseDClick(f.Photo[2], Qt::LeftButton);
    f.Photo_DblClick(1);
    EXPECT_EQ(e.ui().documentsOuverts, std::vector<QString>{dossier + "/P5_3.jpg"});
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(f.FramePhotos->isHidden());
    // Without a study file the frame shows the photos the pole holds.
    ggFichierEtude.clear();
    f.BtnPhoto1[0]->click();
    EXPECT_FALSE(f.FramePhotos->isHidden());
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    f.BtnFermerPhotos->click();
    EXPECT_TRUE(f.FramePhotos->isHidden());
}

TEST(Choix, NappeTropPleinePourLeDecalage)
{
    EtudeTest e;
    // 41 copper directions on the standard level and one on the lower level:
    // the lower level would receive 42; nothing moves.
    std::vector<DirectionTest> directions;
    for (int i = 0; i < 41; ++i)
        directions.push_back({1, double(i * 9), 20, "CU 7P 6/10"});
    directions.push_back({2, 0, 20, "CU 7P 6/10"});
    const ZORPtr zor = appuiTest("P7", "B37", directions);
    ggZOR() = zor;
    const QStringList avant = niveaux(*zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    e.ui().messages.clear();
    f.DecaleDirections(zor);
    EXPECT_EQ(niveaux(*zor), avant);
    ASSERT_EQ(e.ui().messages.size(), 1u);
    EXPECT_TRUE(e.ui().messages[0].startsWith("Attention : "));
    EXPECT_FALSE(f.RetablitDirections(zor));
}

TEST(Choix, RetourGardeCeQuiAChangeDepuisLeDecalage)
{
    EtudeTest e;
    const ZORPtr zor = appuiMixte();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.OptionRemplacement[0]->setValue(true);
    Grille* g = f.ListeSupportsProposes;
    auto premiereVisible = [&] {
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->RowHidden(r))
                return r;
        return -1;
    };
    ASSERT_GT(premiereVisible(), 0);
    g->BasculeCase(premiereVisible(), 5);
    ASSERT_EQ(niveaux(*zor), QStringList({"", "FO 48 ADSS@0/40,CU 56P 6/10@250/45", "CU 112P 4/10@130/30", ""}));

    // While replaced, the pole is turned by 10 grades and a span is corrected:
    // back on its levels, each cable keeps its turn and its span.
    f.Orientation->setTexte("10");
    f.BtnValiderOrientation_Click();
    zor->DirTV(0, 2)->Portee = 33;
    f.BtnSupportInitial_Click();
    EXPECT_EQ(zor->Support->Omega, 10);
    EXPECT_EQ(niveaux(*zor), QStringList({"CU 56P 6/10@240/45", "FO 48 ADSS@-10/40,CU 112P 4/10@120/33", "", ""}));

    // A direction added while replaced, as the direction editor adds one: it
    // stays where it is, the others go back, and the user is told; a removed
    // one takes nothing of the others' places.
    f.OptionRemplacement[0]->setValue(true);
    g->BasculeCase(premiereVisible(), 5);
    ASSERT_EQ(niveaux(*zor), QStringList({"", "FO 48 ADSS@-10/40,CU 56P 6/10@240/45", "CU 112P 4/10@120/33", ""}));
    const auto ajoutee = std::make_shared<clsDirTV>();
    ajoutee->Cable = "CU 7P 6/10";
    ajoutee->Angle = 300;
    ajoutee->Portee = 20;
    ajoutee->SupportAdjacent = "P9";
    zor->DirTV(2, 1, ajoutee);
    zor->nbDirTV(1, 3);
    e.ui().messages.clear();
    f.BtnSupportInitial_Click();
    EXPECT_EQ(niveaux(*zor),
              QStringList({"CU 56P 6/10@240/45", "FO 48 ADSS@-10/40,CU 112P 4/10@120/33,CU 7P 6/10@300/20", "", ""}));
    ASSERT_EQ(e.ui().messages.size(), 1u);
    EXPECT_TRUE(e.ui().messages[0].contains("CU 7P 6/10 vers P9 (nappe Standard)")) << e.ui().messages[0].toStdString();
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < zor->nbDirTV(n); ++d)
            EXPECT_FALSE(zor->DirTV(d, n)->APlaceAvant());

    // Moved again, the high level's cable removed: the others go back.
    g->BasculeCase(premiereVisible(), 5);
    ASSERT_EQ(niveaux(*zor),
              QStringList({"", "FO 48 ADSS@-10/40,CU 56P 6/10@240/45", "CU 112P 4/10@120/33,CU 7P 6/10@300/20", ""}));
    zor->DirTV(1, 1, std::make_shared<clsDirTV>());
    zor->nbDirTV(1, 1);
    e.ui().messages.clear();
    f.BtnSupportInitial_Click();
    EXPECT_EQ(niveaux(*zor), QStringList({"", "FO 48 ADSS@-10/40,CU 112P 4/10@120/33,CU 7P 6/10@300/20", "", ""}));
    EXPECT_TRUE(e.ui().messages.empty());
}

namespace {

struct LignesParCable {
    std::vector<std::vector<double>> directions;  // per level shown, the efforts of its rows
    std::vector<double> sousTotaux, cuivre;
    double total = 0, tauxTotal = 0;
    std::vector<std::pair<double, double>> effortEtTaux;  // every row with a rate
};

LignesParCable lignesParCable(Grille* g)
{
    LignesParCable l;
    std::vector<double> niveau;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString etiquette = g->TextMatrix(r, 0);
        const double effort = ModMain::ValeurTexte(g->TextMatrix(r, 4));
        const double taux = ModMain::ValeurTexte(g->TextMatrix(r, 5));
        l.effortEtTaux.emplace_back(effort, taux);
        if (etiquette == "Sous-Total") {
            l.directions.push_back(niveau);
            l.sousTotaux.push_back(effort);
            niveau.clear();
        } else if (etiquette.startsWith("Branchements")) {
            l.cuivre.push_back(effort);
        } else if (etiquette == "TOTAL") {
            l.total = effort;
            l.tauxTotal = taux;
        } else {
            niveau.push_back(effort);
        }
    }
    return l;
}

}

TEST(Choix, EffortsParCableDuPoteauDesLignes)
{
    EtudeTest e;
    // Spans all in the same direction: the rows of a level add up to its
    // sub-total and the sub-totals and connections to the total (to the
    // rounding, and to what the wind across the spans adds to the tensions).
    const ZORPtr zor = appuiTest(QStringLiteral("P7"), QStringLiteral("B37"),
                                 {{0, 0, 55, "FO 48 ADSS"}, {1, 0, 50, "CU 112P 4/10"}, {2, 0, 45, "CU 56P 6/10"}});
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    auto verifie = [&](const char* mode, const clsSupport& pole, Etiquette* tauxDisponible) {
        SCOPED_TRACE(mode);
        const LignesParCable l = lignesParCable(f.ListeResultats);
        ASSERT_GE(l.sousTotaux.size(), 2u);
        double somme = 0;
        for (size_t n = 0; n < l.sousTotaux.size(); ++n) {
            double lignes = 0;
            for (double x : l.directions[n])
                lignes += x;
            EXPECT_NEAR(lignes, l.sousTotaux[n], std::max(1.5, lignes * 0.03));
            somme += l.sousTotaux[n];
        }
        for (double c : l.cuivre)
            somme += c;
        EXPECT_NEAR(l.total, somme, std::max(3.0, somme * 0.03));
        // Each rate is its row over the nominal effort of that pole.
        for (const auto& [effort, taux] : l.effortEtTaux)
            EXPECT_NEAR(taux, effort / pole.EffortAComparer, 1.0) << effort;
        // ... the one whose remaining rate is shown.
        EXPECT_NEAR(l.tauxTotal + ModMain::ValeurTexte(tauxDisponible->Caption()), 100, 1.0);
    };
    verifie("appui étudié", *zor->Support, f.TauxDisponible);

    // A replacement whose nominal effort differs from the studied pole's.
    f.OptionRemplacement[0]->setValue(true);
    Grille* g = f.ListeSupportsProposes;
    int choisi = -1;
    for (int r = 1; r < g->Rows() && choisi < 0; ++r)
        if (!g->RowHidden(r) && g->RowSupport(r)->EffortAComparer != zor->Support->EffortAComparer)
            choisi = r;
    ASSERT_GT(choisi, 0);
    g->BasculeCase(choisi, 5);
    ASSERT_TRUE(zor->SupportRemplacement);
    verifie("remplacement", *zor->SupportRemplacement, f.TauxDisponibleRemplacement);

    f.BtnSupportInitial_Click();
    verifie("retour à l'appui initial", *zor->Support, f.TauxDisponible);
}

TEST(Choix, TauxDisponibleDuPoteauAfficheEnRemplacement)
{
    EtudeTest e;
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    // A second pole with a confirmed replacement.
    const ZORPtr t02 = appuiTest(QStringLiteral("T02"), QStringLiteral("B37"),
                                 {{0, 0, 55, "FO 48 ADSS"}, {1, 0, 50, "CU 112P 4/10"}, {2, 0, 45, "CU 56P 6/10"}});
    calculeEtAffiche(t02);
    f.OptionRemplacement[0]->setValue(true);
    f.ListeSupportsProposes->BasculeCase(1, 5);
    ASSERT_TRUE(t02->SupportRemplacement);
    // A first pole shown as studied, then the second in the replacement display.
    const ZORPtr t01 = appuiMixte();
    calculeEtAffiche(t01);
    const QString tauxT01 = f.TauxDisponible->Caption();
    ASSERT_FALSE(tauxT01.isEmpty());
    calculeEtAffiche(t02);
    ASSERT_TRUE(ggAvecRemplacement);
    const clsSupport& S = *t02->Support;
    const QString tauxT02 = Texte::CStr(ModMain::Arrondi(100 - S.EffortMaxi / 1000 / S.EffortAComparer * 100, 0));
    ASSERT_NE(tauxT02, tauxT01);
    EXPECT_EQ(f.NumSup->Caption(), "T02");
    EXPECT_EQ(f.EffortDisponible->Caption(), Texte::CStr(S.EffortDisponible));
    EXPECT_EQ(f.TauxDisponible->Caption(), tauxT02) << "the rate shown beside the effort is the pole's own";
    const clsSupport& SR = *t02->SupportRemplacement;
    EXPECT_EQ(f.TauxDisponibleRemplacement->Caption(),
              Texte::CStr(ModMain::Arrondi(100 - SR.EffortMaxi / 1000 / SR.EffortAComparer * 100, 0)));
}
