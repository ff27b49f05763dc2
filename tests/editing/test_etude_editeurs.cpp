// The editors and the study they were opened on: another study opened or
// imported meanwhile gets nothing of them, their cancel brings back nothing of
// the study gone, the study's editors are closed before another is opened, and
// a validation that changes nothing leaves the study unchanged.
#include "model/Collections.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "editing/Commandes.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

using EtudeDesEditeurs = Edition;

// A study of one pole, on display.
ZORPtr etudeOuverte(const QString& nom)
{
    ZORPtr z = appui(nom, QStringLiteral("B38"), QStringLiteral("NX"), 8);
    z->HAccro(0, 6.6);
    z->HAccro(1, 6.4);
    z->HAccro(2, 6.2);
    z->Support->Adresse = QStringLiteral("adresse de ") + nom;
    z->RefCommande = QStringLiteral("commande de ") + nom;
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->AddObj(z);
    ggZOR() = z;
    ggEtatEtude = 0;
    return z;
}

}

TEST_F(EtudeDesEditeurs, AnotherStudyGetsNothingOfTheEditorsOpenBefore)
{
    const ZORPtr a = etudeOuverte(QStringLiteral("A0000"));
    ZOREditerSupport& appui = zorEditerSupport();
    appui.Affiche();
    appui.Adresse->setText(QStringLiteral("tapée"));
    appui.HAccro[0]->setText(QStringLiteral("6,5"));
    ZORDonneesGenerales& generales = zorDonneesGenerales();
    generales.Affiche();
    generales.RefCommande->setText(QStringLiteral("tapée"));

    // "Importer" reads another study while both stay open.
    const ZORPtr d = etudeOuverte(QStringLiteral("D01"));
    appui.BtnValider->click();
    generales.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0], "L'étude sur laquelle la fenêtre « Données de l'appui » a été ouverte n'est plus "
                                "l'étude ouverte : rien de ce qui y est saisi n'est enregistré.");
    EXPECT_TRUE(ui().messages[1].contains("« Données générales de l'étude »"));
    EXPECT_FALSE(appui.Charge());
    EXPECT_FALSE(generales.Charge());
    for (const ZORPtr& z : {a, d}) {
        EXPECT_EQ(z->Support->Adresse, "adresse de " + z->Support->Nom);
        EXPECT_EQ(z->RefCommande, "commande de " + z->Support->Nom);
        EXPECT_EQ(z->HAccro(0), 6.6);
    }
    EXPECT_EQ(ggZOR(), d);
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(menu.calculs, 0);

    // Cancel gives the closed study's pole back to no one.
    etudeOuverte(QStringLiteral("A0000"));
    appui.Affiche();
    const ZORPtr e = etudeOuverte(QStringLiteral("E01"));
    appui.BtnAnnuler->click();
    EXPECT_EQ(ggZOR(), e);

    // The direction editor: neither Valider nor Annuler reach the new study.
    etudeOuverte(QStringLiteral("B0000"));
    ZOREditerDirTV& directions = zorEditerDirTV();
    directions.Affiche();
    const ZORPtr f = etudeOuverte(QStringLiteral("F01"));
    ggEtatEtude = 1;
    directions.BtnAnnuler->click();
    EXPECT_EQ(ggZOR(), f);
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_FALSE(directions.Charge());

    // A pole taken out of its study is refused as well.
    etudeOuverte(QStringLiteral("G01"));
    appui.Affiche();
    ggZORCol() = std::make_shared<clsZORCol>();
    ui().messages.clear();
    appui.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].contains("n'est plus l'étude ouverte"));
}

TEST_F(EtudeDesEditeurs, OpeningAnotherStudyClosesTheEditorsOnceTheUserAgrees)
{
    EXPECT_TRUE(edition::FermeEditeursEtude()) << "nothing open, nothing asked";
    EXPECT_TRUE(ui().confirmations.empty());

    const ZORPtr a = etudeOuverte(QStringLiteral("A0000"));
    ZOREditerSupport& appui = zorEditerSupport();
    appui.Affiche();
    ZORDonneesGenerales& generales = zorDonneesGenerales();
    generales.Affiche();
    ui().reponsesConfirmation = {false};
    EXPECT_FALSE(edition::FermeEditeursEtude());
    ASSERT_EQ(ui().confirmations.size(), 1u);
    EXPECT_TRUE(ui().confirmations[0].startsWith("Les fenêtres « Données de l'appui », « Données générales de l'étude » "
                                                 "sont ouvertes sur l'étude en cours"))
        << ui().confirmations[0].toStdString();
    EXPECT_TRUE(appui.Charge());
    EXPECT_TRUE(generales.Charge());

    ui().reponsesConfirmation = {true};
    EXPECT_TRUE(edition::FermeEditeursEtude());
    EXPECT_FALSE(appui.Charge());
    EXPECT_FALSE(generales.Charge());
    EXPECT_EQ(ggZOR(), a);
}

TEST_F(EtudeDesEditeurs, ValidationThatChangesNothingLeavesTheStudyUnchanged)
{
    const ZORPtr a = etudeOuverte(QStringLiteral("A0000"));
    ZOREditerSupport& appui = zorEditerSupport();
    appui.Affiche();
    appui.BtnValider->click();
    EXPECT_FALSE(appui.Charge());
    EXPECT_EQ(ggEtatEtude, 0);
    appui.Affiche();
    appui.Adresse->setText(QStringLiteral("autre"));
    appui.BtnValider->click();
    EXPECT_EQ(ggEtatEtude, 1);

    ggEtatEtude = 0;
    ZORDonneesGenerales& generales = zorDonneesGenerales();
    generales.Affiche();
    generales.BtnValider->click(); // the study's options given once
    ggEtatEtude = 0;
    generales.Affiche();
    generales.BtnValider->click();
    EXPECT_EQ(ggEtatEtude, 0);
    generales.Affiche();
    generales.Commune->setText(QStringLiteral("Lannion"));
    generales.BtnValider->click();
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(a->Commune, "Lannion");
}
