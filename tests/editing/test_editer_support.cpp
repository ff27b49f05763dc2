// The pole editor on the shipped catalogue: load and store, the nature,
// height and type cascade, the type choice, the pairs and their rules, the
// downgrade comment, validation with the rename through the study, the ways
// out and the chain to the direction editor.
#include "model/Collections.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "model/Texte.h"
#include "pdf/Graphique.h"
#include "editing/ZOREditerSupport.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Collects the texts of the four attachment-height boxes, from index 0 (top level) to 3, so that
// one list comparison checks every level at once.
QStringList hauteurs(const ZOREditerSupport& f)
{
    return {f.HAccro[0]->text(), f.HAccro[1]->text(), f.HAccro[2]->text(), f.HAccro[3]->text()};
}

// Collects the four level captions in the same order as the height boxes. This lets a test see
// which level each height belongs to, such as the extra "Armement ERDF" row.
QStringList nappes(const ZOREditerSupport& f)
{
    return {f.lblNappe[0]->text(), f.lblNappe[1]->text(), f.lblNappe[2]->text(), f.lblNappe[3]->text()};
}

// The global pole is set before Affiche because the window reads ggZOR() when it is shown.
// zorEditerSupport() hands back one shared window, so a reference from an earlier opening still
// works after a later call to ouvre.
ZOREditerSupport& ouvre(const ZORPtr& z)
{
    ggZOR() = z;
    ZOREditerSupport& f = zorEditerSupport();
    f.Affiche();
    return f;
}

// A pole whose every value is offered by the lists.
ZORPtr appuiComplet()
{
    // The heights 6.6, 6.4 and 6.2 match the B38 defaults shown when that type is chosen. Level 3
    // is set to 0, so the fourth box shows "0".
    ZORPtr z = appui(QStringLiteral("P12"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    clsSupport& S = *z->Support;
    S.Adresse = QStringLiteral("2 chemin du Moulin");
    S.Commentaire = QStringLiteral("Fissure en pied\nà surveiller");
    S.posx = QStringLiteral("47,65");
    S.posy = QStringLiteral("-2,75");
    S.TypeBoitier = QStringLiteral("PB");
    S.NbBoitiers = QStringLiteral("2");
    S.TransitionDistance = 2.5;
    S.optTransitionAS = QStringLiteral("Création");
    S.TypeBranchementElec = 0;
    S.optUtilisable = 1;
    S.o_Visuel = 2;
    S.Declassement = QStringLiteral("PIV");
    S.o_ControleVerticalite = 1;
    S.o_ControleFlambement = 2;
    S.o_VoisinageERDF = 0;
    S.o_PointeCarree = 1;
    S.o_Secousses = 2;
    S.o_Percussion = 1;
    S.o_EtiquetteJaune = 1;
    S.optLovage = 2;
    S.optPoseRehausse = 1;
    S.Milieu = QStringLiteral("SOC");
    S.VoisinageElec = QStringLiteral("BGC");
    S.Vehicule = QStringLiteral("IN8");
    S.Strategique = QStringLiteral("TRM");
    z->HAccro(0, 6.6);
    z->HAccro(1, 6.4);
    z->HAccro(2, 6.2);
    z->HAccro(3, 0);
    return z;
}

using EditerSupport = Edition;

}

// Round trip: a pole whose every value is offered by the lists is shown, then validated unchanged.
// Every stored field must come back equal, with no message, and the window unloaded.
TEST_F(EditerSupport, PoleLoadedThenStoredKeepsItsFields)
{
    const ZORPtr z = appuiComplet();
    const clsSupport avant = *z->Support;
    ZOREditerSupport& f = ouvre(z);
    // A load that succeeds clears the loading flag. The failed load further down leaves it set.
    EXPECT_FALSE(f.mChargement);
    EXPECT_EQ(f.Nature->currentText(), "Bois");
    EXPECT_EQ(f.Hauteur->currentText(), "8");
    EXPECT_EQ(f.TypeSupport->currentText(), "B38");
    // 2.5 is shown as "2,5", written with the machine's decimal separator.
    EXPECT_EQ(f.TransitionDistance->text(), "2,5");
    EXPECT_TRUE(f.TransitionDistance->isVisibleTo(&f));
    // The stored code "PIV" selects the list entry that carries its label.
    EXPECT_EQ(f.cbDeclassement->currentText(), "PIV : Pivert");
    EXPECT_TRUE(f.cbDeclassement->isVisibleTo(&f));
    EXPECT_EQ(hauteurs(f), QStringList({"6,6", "6,4", "6,2", "0"}));
    // A "Non" test loaded with the pole usable leaves the box ticked.
    EXPECT_TRUE(f.optUtilisable->Value());
    EXPECT_TRUE(f.lblRemplacement->isHidden());
    // photographie records a picture of the window as it is shown here.
    photographie(f, QStringLiteral("editer_support_ordinaire"));

    f.BtnValider->click();
    const clsSupport& S = *z->Support;
    EXPECT_EQ(S.Nom, avant.Nom);
    EXPECT_EQ(S.Adresse, avant.Adresse);
    EXPECT_EQ(S.Commentaire, avant.Commentaire);
    EXPECT_EQ(S.posx, avant.posx);
    EXPECT_EQ(S.posy, avant.posy);
    EXPECT_EQ(S.Nature, avant.Nature);
    EXPECT_EQ(S.Hauteur, avant.Hauteur);
    EXPECT_EQ(S.RefMirald, avant.RefMirald);
    EXPECT_EQ(S.Classe, avant.Classe);
    EXPECT_EQ(S.TypeBoitier, avant.TypeBoitier);
    EXPECT_EQ(S.NbBoitiers, avant.NbBoitiers);
    EXPECT_EQ(S.TransitionDistance, avant.TransitionDistance);
    EXPECT_EQ(S.optTransitionAS, avant.optTransitionAS);
    EXPECT_EQ(S.TypeBranchementElec, avant.TypeBranchementElec);
    EXPECT_EQ(S.optUtilisable, avant.optUtilisable);
    EXPECT_EQ(S.Declassement, avant.Declassement);
    EXPECT_EQ(S.o_Visuel, avant.o_Visuel);
    EXPECT_EQ(S.o_ControleVerticalite, avant.o_ControleVerticalite);
    EXPECT_EQ(S.o_ControleFlambement, avant.o_ControleFlambement);
    EXPECT_EQ(S.o_VoisinageERDF, avant.o_VoisinageERDF);
    EXPECT_EQ(S.o_PointeCarree, avant.o_PointeCarree);
    EXPECT_EQ(S.o_Secousses, avant.o_Secousses);
    EXPECT_EQ(S.o_Percussion, avant.o_Percussion);
    EXPECT_EQ(S.o_EtiquetteJaune, avant.o_EtiquetteJaune);
    EXPECT_EQ(S.optLovage, avant.optLovage);
    EXPECT_EQ(S.optPoseRehausse, avant.optPoseRehausse);
    EXPECT_EQ(S.Milieu, avant.Milieu);
    EXPECT_EQ(S.VoisinageElec, avant.VoisinageElec);
    EXPECT_EQ(S.Vehicule, avant.Vehicule);
    EXPECT_EQ(S.Strategique, avant.Strategique);
    EXPECT_EQ(z->HAccro(0), 6.6);
    EXPECT_EQ(z->HAccro(1), 6.4);
    EXPECT_EQ(z->HAccro(2), 6.2);
    EXPECT_TRUE(ui().messages.empty());
    // Validating unloads the window, so Charge() reports false afterwards.
    EXPECT_FALSE(f.Charge());
}

TEST_F(EditerSupport, StoreMapping)
{
    // Wood coded BO is shown as "Bois" and stored as NX; blanks become "Non"
    // where the list has that fallback; Yes/No at 0 stays 0.
    {
        // Wood coded BO has no extras set, so the lists that have a "Non" fallback show it, and
        // those without one stay at index -1.
        ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("BO8"), QStringLiteral("BO"), 8);
        ZOREditerSupport& f = ouvre(z);
        EXPECT_EQ(f.Nature->currentText(), "Bois");
        EXPECT_EQ(f.TypeSupport->currentText(), "BO8");
        EXPECT_EQ(f.cbBoitier->currentText(), "Non");
        EXPECT_EQ(f.ListeVoisinageElec->currentText(), "Non");
        EXPECT_EQ(f.ListeVehicule->currentText(), "Non");
        EXPECT_EQ(f.ListeStrategique->currentText(), "Non");
        EXPECT_EQ(f.ListeMilieu->currentIndex(), -1);
        EXPECT_EQ(f.cbNbBoitiers->currentIndex(), -1);
        // Neither button of the visual pair is set, which is stored as 0.
        EXPECT_FALSE(f.optVisuel[0]->Value() || f.optVisuel[1]->Value());
        // Clicking the second button of a pair stores 2. This field test also unticks the
        // usability box, which is then stored as 2.
        f.optSecousses[1]->click();
        f.BtnValider->click();
        const clsSupport& S = *z->Support;
        EXPECT_EQ(S.Nature, "NX");
        EXPECT_EQ(S.TypeBoitier, "Non");
        EXPECT_EQ(S.VoisinageElec, "Non");
        EXPECT_EQ(S.Vehicule, "Non");
        EXPECT_EQ(S.Strategique, "Non");
        // Milieu and NbBoitiers have no "Non" fallback, so their unselected lists store an empty
        // string.
        EXPECT_EQ(S.Milieu, "");
        EXPECT_EQ(S.NbBoitiers, "");
        EXPECT_EQ(S.optTransitionAS, "Non");
        EXPECT_EQ(S.o_Visuel, 0);
        EXPECT_EQ(S.o_Secousses, 2);
        EXPECT_EQ(S.optUtilisable, 2);
    }
    // A nature without a label selects nothing: empty nature, height 0, no type.
    {
        // A nature with no label leaves the nature list unselected. The cascade then offers no
        // heights and no types, so validating stores "", 0 and "".
        ZORPtr z = appui(QStringLiteral("P2"), QStringLiteral("B38"), QStringLiteral("XX"), 8);
        z->Support->Nature = QStringLiteral("XX");
        ZOREditerSupport& f = ouvre(z);
        EXPECT_EQ(f.Nature->currentIndex(), -1);
        EXPECT_EQ(f.Hauteur->count(), 0);
        f.BtnValider->click();
        EXPECT_EQ(z->Support->Nature, "");
        EXPECT_EQ(z->Support->Hauteur, 0);
        EXPECT_EQ(z->Support->RefMirald, "");
    }
    // Downgrade: the empty entry stores an empty code; the connections box
    // only shows its value.
    {
        ZORPtr z = appuiComplet();
        z->Support->ForfaitBranchementsFO = 2;
        ZOREditerSupport& f = ouvre(z);
        EXPECT_TRUE(f.optBranchementsTel->Value());
        f.optBranchementsTel->click();
        // choix with an empty string picks the list's empty entry.
        choix(f.cbDeclassement, QString());
        f.BtnValider->click();
        EXPECT_EQ(z->Support->Declassement, "");
        // Unticking the connections box changed only the display: the stored value 2 is kept.
        EXPECT_EQ(z->Support->ForfaitBranchementsFO, 2);
    }
}

TEST_F(EditerSupport, StoredHeightsShownAsStoredTheirOrderCheckedAtValider)
{
    // A top level stored below the standard one is shown as it is; a box
    // left as shown keeps the stored height, unrounded.
    ZORPtr z = appuiComplet();
    // The top level, 5, is below the standard one, 5.5. It is still shown and accepted because its
    // box is left as shown.
    z->HAccro(0, 5);
    z->HAccro(1, 5.5);
    z->HAccro(2, 5.126);
    ZOREditerSupport& f = ouvre(z);
    // 5.126 is shown rounded to two decimals, "5,13". Its box was not edited, so the unrounded
    // 5.126 is what is stored back.
    EXPECT_EQ(hauteurs(f), QStringList({"5", "5,5", "5,13", "0"}));
    f.Adresse->setText(QStringLiteral("changée"));
    f.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(z->Support->Adresse, "changée");
    EXPECT_EQ(z->HAccro(0), 5);
    EXPECT_EQ(z->HAccro(2), 5.126);

    // A level typed above the one over it is refused, both boxes named.
    const std::vector<std::tuple<int, QString, QString>> refus{
        {0, "4,9", "La hauteur de la case « Nappe haute » (4,9 m) doit être au moins celle de la case « Nappe "
                   "standard » (5,5 m)."},
        {2, "6", "La hauteur de la case « Nappe standard » (5,5 m) doit être au moins celle de la case « Nappe "
                 "basse » (6 m)."},
    };
    // Each case types one level out of order on a fresh opening. The one message must name both
    // boxes and end with " Veuillez rectifier SVP.", the window must stay loaded, and cancelling
    // must leave the stored height as it was: 5 for level 0, 5.126 for level 2.
    for (const auto& [niveau, texte, message] : refus) {
        ZOREditerSupport& g = ouvre(z);
        g.HAccro[size_t(niveau)]->setText(texte);
        ui().messages.clear();
        g.BtnValider->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], message + QStringLiteral(" Veuillez rectifier SVP."));
        EXPECT_TRUE(g.Charge());
        g.BtnAnnuler->click();
        EXPECT_EQ(z->HAccro(size_t(niveau)), niveau == 0 ? 5 : 5.126);
    }
    ZOREditerSupport& g = ouvre(z);
    // A top level of 6.6 is at least the standard 5.5, so it is accepted and stored.
    g.HAccro[0]->setText(QStringLiteral("6,6"));
    g.BtnValider->click();
    EXPECT_FALSE(g.Charge());
    EXPECT_EQ(z->HAccro(0), 6.6);
}

TEST_F(EditerSupport, ReplacementCaption)
{
    ZORPtr z = appuiComplet();
    // A replacement pole is attached with option 0. The caption names its type and is no longer
    // hidden.
    z->SupportRemplacement = std::make_shared<clsSupport>();
    z->SupportRemplacement->RefMirald = QStringLiteral("B48");
    z->OptionRemplacement = 0;
    ZOREditerSupport& f = ouvre(z);
    EXPECT_FALSE(f.lblRemplacement->isHidden());
    EXPECT_EQ(f.lblRemplacement->Caption(), "Remplacement en B48");
}

TEST_F(EditerSupport, NewPoleKeepsTypeDefaultsAndNeedsAName)
{
    // A new clsZOR comes with level 0 at 4.5. The window shows the B38 type defaults 6,6 / 6,4 /
    // 6,2 without writing them until validation succeeds.
    ZORPtr z = std::make_shared<clsZOR>();
    z->Support->RefMirald = QStringLiteral("B38");
    z->Support->Hauteur = 8;
    ZOREditerSupport& f = ouvre(z);
    EXPECT_EQ(hauteurs(f).mid(0, 3), QStringList({"6,6", "6,4", "6,2"}));
    f.mValide = false; // the window's flag outlives its earlier openings
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    // The missing name is refused with a single message. The window stays loaded, mValide stays
    // false, the study state stays 0, and neither the name nor the heights are stored.
    EXPECT_EQ(ui().messages[0], "Veuillez renseigner le nom de l'appui SVP, il est obligatoire.");
    EXPECT_TRUE(f.Charge());
    EXPECT_FALSE(f.mValide);
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(z->HAccro(0), 4.5);
    EXPECT_EQ(z->Support->Nom, "");

    // The name is trimmed before it is stored, so "  N1 " becomes "N1".
    f.Nom->setText(QStringLiteral("  N1 "));
    f.BtnValider->click();
    EXPECT_TRUE(f.mValide);
    EXPECT_EQ(z->Support->Nom, "N1");
    EXPECT_DOUBLE_EQ(z->HAccro(0), 6.6);
    // A successful validation appends the new name to the menu list, selects index 0 and clicks
    // the list once.
    EXPECT_EQ(menu.liste, QStringList({"N1"}));
    EXPECT_EQ(menu.index, 0);
    EXPECT_EQ(menu.clicsListe, 1);
}

TEST_F(EditerSupport, TypeChoiceOrdinaryNetworkAndPictured)
{
    ZORPtr z = std::make_shared<clsZOR>();
    z->Support->Nature = QStringLiteral("NX");
    ZOREditerSupport& f = ouvre(z);
    // Each choice narrows the next list: the nature gives the heights, and nature with height
    // gives the types. Choosing the type writes its catalogue class into the pole right away.
    choix(f.Nature, QStringLiteral("Bois"));
    choix(f.Hauteur, QStringLiteral("8"));
    choix(f.TypeSupport, QStringLiteral("B38"));
    EXPECT_EQ(z->Support->Classe, "NX");
    // For the 8 m type, the catalogue gives 6,5 m above ground.
    EXPECT_EQ(f.lblHorsSol->Caption(), "soit 6,5 hors sol");
    EXPECT_EQ(f.lblDescription->Caption(), "Poteau bois 8 m");
    EXPECT_EQ(f.RefMirald->Caption(), "(B38)");
    EXPECT_EQ(nappes(f).mid(0, 3), QStringList({"Nappe haute", "Nappe standard", "Nappe basse"}));
    EXPECT_EQ(hauteurs(f).mid(0, 3), QStringList({"6,6", "6,4", "6,2"}));
    EXPECT_FALSE(f.Frame1->isHidden());
    EXPECT_TRUE(f.FrameERDF->isHidden());
    EXPECT_TRUE(f.FrameBranchement->isHidden());
    // An ordinary type uses three levels, so the fourth height box is hidden along with the ERDF
    // and connection frames.
    EXPECT_TRUE(f.HAccro[3]->isHidden());
    // The delivered catalogue has no pictures: both stay empty.
    EXPECT_TRUE(f.ImageClasse->pixmap().isNull());
    EXPECT_TRUE(f.ImageSupport->pixmap().isNull());

    // The connections box is ticked before the ERDF type is chosen. That choice resets it to
    // unticked and sets the connections list to "Aucun".
    f.optBranchementsTel->setValue(1);
    choix(f.TypeSupport, QStringLiteral("BOIS8 ERDF"));
    // The ERDF type adds an "Armement ERDF" level ahead of the three layers. All four boxes show
    // its catalogue heights: 6,25, 4,9, 4,7 and 4,5.
    EXPECT_EQ(nappes(f), QStringList({"Armement ERDF", "Nappe haute", "Nappe standard", "Nappe basse"}));
    EXPECT_EQ(hauteurs(f), QStringList({"6,25", "4,9", "4,7", "4,5"}));
    EXPECT_TRUE(f.Frame1->isHidden());
    EXPECT_FALSE(f.FrameERDF->isHidden());
    EXPECT_FALSE(f.FrameBranchement->isHidden());
    EXPECT_FALSE(f.HAccro[3]->isHidden());
    EXPECT_EQ(f.Branchements->currentText(), "Aucun");
    EXPECT_FALSE(f.optBranchementsTel->Value());
    f.Nom->setText(QStringLiteral("E1"));
    photographie(f, QStringLiteral("editer_support_erdf"));

    // A sum with a binary tail shows short; the picture gives the thumbnail its size.
    // The heights are written as every number of the window, with the
    // machine's separator.
    EXPECT_TRUE(edition::items(f.Hauteur).contains(QStringLiteral("7,5")));
    // With a height of 7,5, the above-ground value is shown as "6,05", short, even if the sum
    // carries a binary tail.
    choix(f.Hauteur, QStringLiteral("7,5"));
    choix(f.TypeSupport, QStringLiteral("B375 IMG"));
    EXPECT_EQ(f.lblHorsSol->Caption(), "soit 6,05 hors sol");
    EXPECT_EQ(hauteurs(f).mid(0, 3), QStringList({"6,15", "5,95", "5,75"}));
    EXPECT_EQ(nappes(f).mid(0, 3), QStringList({"Nappe haute", "Nappe standard", "Nappe basse"}));
    // This type has a picture. Its thumbnail frame is sized to the picture, 60 by 120, and the
    // image frame is titled with the type name.
    EXPECT_FALSE(f.ImageClasse->pixmap().isNull());
    EXPECT_EQ(f.FrameTypeAppui->size(), QSize(60, 120));
    EXPECT_EQ(f.FrameImage->title(), "B375 IMG");
    EXPECT_TRUE(f.FrameTypeAppui->isHidden());
    // Clicking the class label toggles the thumbnail frame: the first click shows it and the
    // second hides it again.
    QTest::mouseClick(f.lblClasse, Qt::LeftButton);
    EXPECT_FALSE(f.FrameTypeAppui->isHidden());
    QTest::mouseClick(f.lblClasse, Qt::LeftButton);
    EXPECT_TRUE(f.FrameTypeAppui->isHidden());
    // Clicking the description opens the image frame, and the close button hides it.
    QTest::mouseClick(f.lblDescription, Qt::LeftButton);
    EXPECT_FALSE(f.FrameImage->isHidden());
    f.BtnFermerImage->click();
    EXPECT_TRUE(f.FrameImage->isHidden());

    // A nature whose heights no longer offer the kept height clears the list.
    choix(f.Nature, QStringLiteral("Potelet"));
    // The heights offered for "Potelet" do not include the 7,5 kept from before, so the height
    // list is left unselected.
    EXPECT_EQ(f.Hauteur->currentIndex(), -1);
}

TEST_F(EditerSupport, PictureNamesStayInTheirFolder)
{
    // A plain file name is resolved under the BMP folder. An empty name, a parent reference, or a
    // name with either kind of path separator gives "".
    EXPECT_TRUE(edition::CheminImageType(QStringLiteral("b375.bmp")).endsWith("/BMP/b375.bmp"));
    for (const char* nom : {"", "../b.bmp", "a/b.bmp", "a\\b.bmp", ".."})
        EXPECT_EQ(edition::CheminImageType(QString::fromLatin1(nom)), "") << nom;
}

TEST_F(EditerSupport, ClassOfTheLastTypeStaysAfterCancel)
{
    ZORPtr z = appuiComplet();
    // "ZZ" differs from the catalogue class, which shows that opening overwrites the stored class.
    z->Support->Classe = QStringLiteral("ZZ");
    const ZORPtr autre = appuiComplet();
    ZOREditerSupport& f = ouvre(z);
    // Opening alone writes the catalogue class of the pole's type.
    EXPECT_EQ(z->Support->Classe, "NX");
    choix(f.TypeSupport, QStringLiteral("B38 MOI"));
    EXPECT_EQ(z->Support->Classe, "NXM");
    f.Adresse->setText(QStringLiteral("ailleurs"));
    // The global pole is switched before Escape. Cancelling puts back the pole being edited, z,
    // and does not store the address or the type.
    ggZOR() = autre;
    QTest::keyClick(f.Adresse, Qt::Key_Escape);
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggZOR(), z);
    // The class written by the type choice is not undone by cancelling, so it stays "NXM" while
    // the type stays "B38".
    EXPECT_EQ(z->Support->Classe, "NXM");
    EXPECT_EQ(z->Support->RefMirald, "B38");
    EXPECT_EQ(z->Support->Adresse, "2 chemin du Moulin");
    // Cancelling shows the menu frame again, reactivates the bar, and leaves the study state at 0.
    EXPECT_TRUE(menu.frameVisible);
    EXPECT_TRUE(menu.barreActive);
    EXPECT_EQ(ggEtatEtude, 0);
}

TEST_F(EditerSupport, CloseBoxNeitherStoresNorRestores)
{
    ZORPtr z = appuiComplet();
    ZOREditerSupport& f = ouvre(z);
    // Opening the editor hides the menu frame and deactivates its bar.
    EXPECT_FALSE(menu.frameVisible);
    EXPECT_FALSE(menu.barreActive);
    const ZORPtr autre = appuiComplet();
    ggZOR() = autre;
    f.Adresse->setText(QStringLiteral("ailleurs"));
    // The close box unloads the window and restores the menu. It leaves the global pole as it was
    // set, autre, and stores nothing.
    f.close();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggZOR(), autre);
    EXPECT_EQ(z->Support->Adresse, "2 chemin du Moulin");
    EXPECT_TRUE(menu.frameVisible);
    EXPECT_TRUE(menu.barreActive);
    // Unloading an unloaded window does nothing.
    menu.frameVisible = false;
    // The window is already unloaded here, so Decharge must leave the menu frame hidden.
    f.Decharge();
    EXPECT_FALSE(menu.frameVisible);
}

TEST_F(EditerSupport, PairsAndTheUsabilityRule)
{
    ZORPtr z = appuiComplet();
    z->Support->o_Visuel = 0;
    z->Support->o_ControleVerticalite = 0;
    ZOREditerSupport& f = ouvre(z);
    EXPECT_TRUE(f.cbDeclassement->isHidden());

    // The two buttons of a pair exclude each other. The second visual button shows the downgrade
    // list and its label, and unticks usability.
    f.optVisuel[1]->click();
    EXPECT_FALSE(f.optVisuel[0]->Value());
    EXPECT_FALSE(f.cbDeclassement->isHidden());
    EXPECT_FALSE(f.lblDeclassement->isHidden());
    EXPECT_FALSE(f.optUtilisable->Value());
    // Going back to the first visual button hides the downgrade list, but it does not tick
    // usability again.
    f.optVisuel[0]->click();
    EXPECT_FALSE(f.optVisuel[1]->Value());
    EXPECT_TRUE(f.cbDeclassement->isHidden());
    EXPECT_FALSE(f.optUtilisable->Value());

    // The six field tests untick the verdict; the other four pairs do not.
    const std::vector<std::pair<edition::Paire*, bool>> paires{
        {&f.optPercussion, true},          {&f.optSecousses, true},     {&f.optPointeCarree, true},
        {&f.optEtiquetteJaune, true},      {&f.optControleFlambement, true},
        {&f.optControleVerticalite, false}, {&f.optVoisinageERDF, false}, {&f.optPoseRehausse, false},
        {&f.optLovage, false}};
    // For each pair: make sure the first button is set, tick usability, then click the second
    // button. The pair must switch over, and usability must be cleared exactly when the pair is
    // marked true.
    for (const auto& [p, regle] : paires) {
        if (!(*p)[0]->Value())
            (*p)[0]->click();
        f.optUtilisable->setValue(1);
        (*p)[1]->click();
        EXPECT_TRUE((*p)[1]->Value() && !(*p)[0]->Value());
        EXPECT_EQ(f.optUtilisable->Value() == 0, regle);
    }
}

TEST_F(EditerSupport, DowngradeReasonAppendedToTheComment)
{
    // Each case gives the stored comment, the downgrade entry picked and the expected comment.
    // Trailing spaces are trimmed, then "\r\n" separates the comment from the entry. An empty
    // comment takes the entry alone, and an empty entry still adds the separator.
    const std::vector<std::tuple<QString, QString, QString>> cas{
        {"", "CHO : Choc", "CHO : Choc"},
        {"Penche ", "CHO : Choc", "Penche\r\nCHO : Choc"},
        {"Penche", "", "Penche\r\n"},
    };
    for (const auto& [commentaire, entree, attendu] : cas) {
        ZORPtr z = appuiComplet();
        z->Support->Commentaire = commentaire;
        z->Support->Declassement.clear();
        ZOREditerSupport& f = ouvre(z);
        // The comment box changes as soon as the entry is picked, and validating stores the same
        // text.
        EXPECT_EQ(f.Commentaire->Text(), commentaire);
        choix(f.cbDeclassement, entree);
        EXPECT_EQ(f.Commentaire->Text(), attendu);
        f.BtnValider->click();
        EXPECT_EQ(z->Support->Commentaire, attendu);
    }
}

TEST_F(EditerSupport, FailedLoadReportsAndStaysLoading)
{
    ZORPtr z = appuiComplet();
    // A connection type of 5 makes loading fail. The error message starts with "Erreur Charge
    // valeurs : " and the loading flag stays set.
    z->Support->TypeBranchementElec = 5;
    ZOREditerSupport& f = ouvre(z);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur Charge valeurs : "));
    EXPECT_TRUE(f.mChargement);
    // The usability rule stays off until the window closes.
    f.optUtilisable->setValue(1);
    f.optPercussion[1]->click();
    EXPECT_TRUE(f.optUtilisable->Value());
}

TEST_F(EditerSupport, RenameThroughTheFirstPlanSlotsAndAdjacentPoles)
{
    for (const char* nom : {"P11", "P12", "P13"}) {
        ZORPtr z = appui(QString::fromLatin1(nom), QStringLiteral("B38"), QStringLiteral("NX"), 8);
        ggZORCol()->AddObj(z);
    }
    // lie appends one direction at the given level, pointing to a neighbour 40 m away, and raises
    // that level's count by one.
    auto lie = [](const ZORPtr& z, int niveau, const QString& voisin) {
        const int n = z->nbDirTV(niveau);
        z->DirTV(n, niveau)->SupportAdjacent = voisin;
        z->DirTV(n, niveau)->Portee = 40;
        z->nbDirTV(niveau, n + 1);
    };
    lie(ggZORCol()->Item(0), 1, QStringLiteral("P12"));
    lie(ggZORCol()->Item(2), 0, QStringLiteral("P12"));
    lie(ggZORCol()->Item(2), 1, QStringLiteral("P14"));
    // Slot 5 lies beyond the level's count of 1, so a rename must not reach it.
    ggZORCol()->Item(2)->DirTV(5, 1)->SupportAdjacent = QStringLiteral("P12"); // beyond the count: untouched
    ggNomsAppuis[0] = QStringLiteral("P11");
    ggNomsAppuis[1] = QStringLiteral("P12");
    ggNomsAppuis[2] = QStringLiteral("P13");
    // Slot 3 holds the same name as slot 1 but must keep it. Only slot 1, the renamed pole's
    // position, is rewritten.
    ggNomsAppuis[3] = QStringLiteral("P12");
    ggVisuPlusOuverte = true;
    menu.liste = QStringList({"P11", "P12", "P13"});
    menu.index = 1;

    ZOREditerSupport& f = ouvre(ggZORCol()->Item(1));
    f.Nom->setText(QStringLiteral("P12B"));
    f.BtnValider->click();
    // Renaming P12 rewrites only the adjacent references inside the direction counts that hold the
    // old name; P14 is kept. The menu arteries are refreshed once, list entry 1 is replaced and
    // clicked, and the study is marked as changed (1).
    EXPECT_EQ(ggNomsAppuis[1], "P12B");
    EXPECT_EQ(ggNomsAppuis[3], "P12");
    EXPECT_EQ(ggZORCol()->Item(0)->DirTV(0, 1)->SupportAdjacent, "P12B");
    EXPECT_EQ(ggZORCol()->Item(2)->DirTV(0, 0)->SupportAdjacent, "P12B");
    EXPECT_EQ(ggZORCol()->Item(2)->DirTV(0, 1)->SupportAdjacent, "P14");
    EXPECT_EQ(ggZORCol()->Item(2)->DirTV(5, 1)->SupportAdjacent, "P12");
    EXPECT_EQ(menu.arteres, 1);
    EXPECT_EQ(menu.liste, QStringList({"P11", "P12B", "P13"}));
    EXPECT_EQ(menu.clicsListe, 1);
    EXPECT_EQ(ggEtatEtude, 1);

    // A filtered list without a selection rewrites no entry.
    menu.index = -1;
    ouvre(ggZORCol()->Item(0));
    f.Nom->setText(QStringLiteral("P11B"));
    f.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(menu.liste, QStringList({"P11", "P12B", "P13"}));
    EXPECT_EQ(ggNomsAppuis[0], "P11B");
}

TEST_F(EditerSupport, EntryStageZeroChainsToTheDirectionEditor)
{
    int directions = 0;
    edition::editeurDirectionsModal() = [&] {
        ++directions;
        menu.journal << QStringLiteral("directions");
        EXPECT_FALSE(zorEditerSupport().Charge());
        return false;
    };
    // At entry stage 0, validating clicks the pole list first and then opens the direction editor,
    // in that order.
    ouvre(appuiComplet()).BtnValider->click();
    EXPECT_EQ(directions, 1);
    EXPECT_EQ(menu.journal, QStringList({"ListeSup_Click", "directions"}));

    // At stage 2, validating does not chain, so the count stays at 1.
    ggEtapeSaisie = 2;
    ouvre(appuiComplet()).BtnValider->click();
    EXPECT_EQ(directions, 1);
}

TEST_F(EditerSupport, ModalChainReopensTheEditorWhileItsHandlerRuns)
{
    // The direction editor's cancel at stage 0 shows this editor again,
    // modally, from inside the first validation.
    int tours = 0;
    // On its first call, the direction editor reopens the pole window from inside the running
    // validation. AfficherFeuille returns false because the queued second dialog cancels.
    edition::editeurDirectionsModal() = [&] {
        ++tours;
        if (tours == 1) {
            EXPECT_FALSE(zorEditerSupport().AfficherFeuille());
        }
        return false;
    };
    // The queued dialog handlers run in order. The first one names the pole "M1" and validates,
    // which starts the chain. The second one sees the window again with "M1" still in it, and
    // cancels.
    ui().modales.push_back([](QDialog& d) {
        auto& f = static_cast<ZOREditerSupport&>(d);
        f.Nom->setText(QStringLiteral("M1"));
        f.BtnValider->click();
        return 1;
    });
    ui().modales.push_back([](QDialog& d) {
        auto& f = static_cast<ZOREditerSupport&>(d);
        EXPECT_EQ(f.Nom->text(), "M1");
        f.BtnAnnuler->click();
        return 0;
    });
    ggZOR() = std::make_shared<clsZOR>();
    zorEditerSupport().AfficherFeuille();
    // The reopened window was cancelled, so it does not chain again. The name from the first
    // validation stays stored, and the menu frame ends visible.
    EXPECT_EQ(tours, 1);
    EXPECT_FALSE(zorEditerSupport().Charge());
    EXPECT_EQ(ggZOR()->Support->Nom, "M1");
    EXPECT_TRUE(menu.frameVisible);
}

// A study read with two poles of one key (P1 and p1): each is validated with
// its name untouched; a rename into the key of another pole is refused, the
// name left to correct.
TEST_F(EditerSupport, RenameIntoAnotherPolesNameRefusedNameUntouchedAccepted)
{
    // P1 and p1 share one key. Each is validated with its own name untouched, and both are
    // accepted.
    for (const char* nom : {"P1", "p1", "T02"})
        ggZORCol()->AddObj(appui(QString::fromLatin1(nom), QStringLiteral("B38"), QStringLiteral("NX"), 8));
    for (int i : {0, 1}) {
        ZOREditerSupport& f = ouvre(ggZORCol()->Item(i));
        f.Adresse->setText(QStringLiteral("3 rue des Ormes"));
        f.BtnValider->click();
        EXPECT_TRUE(ui().messages.empty()) << i;
        EXPECT_FALSE(f.Charge());
        EXPECT_EQ(ggZORCol()->Item(i)->Support->Adresse, "3 rue des Ormes");
    }
    ggEtatEtude = 0;
    ZOREditerSupport& f = ouvre(ggZORCol()->Item(1));
    // Each spelling reaches the key of another pole: case, a colon, a trailing non-breaking space
    // and a left-to-right mark are all ignored. The message quotes the trimmed text. The name
    // stays "p1", the study state stays 0, and the window stays loaded for correction.
    for (const QString& pris : {QStringLiteral("P1"), QStringLiteral("T:02"), QStringLiteral("t02\u00a0"),
                                QStringLiteral("T\u200e02")}) {
        SCOPED_TRACE(pris.toStdString());
        f.Nom->setText(pris);
        f.BtnValider->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith("Le nom " + pris.trimmed() + " est déjà celui de l'appui "));
        ui().messages.clear();
        EXPECT_TRUE(f.Charge());
        EXPECT_EQ(ggZORCol()->Item(1)->Support->Nom, "p1");
        EXPECT_EQ(ggEtatEtude, 0);
    }
    // A pole's own name, with surrounding spaces, is accepted and stored trimmed.
    f.Nom->setText(QStringLiteral(" p1 "));
    f.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggZORCol()->Item(1)->Support->Nom, "p1");
}

// Values read that a list does not offer ("BTC", codes typed in a
// spreadsheet) are shown and kept unless the user picks another; the next
// pole's lists do not offer them.
TEST_F(EditerSupport, ValeursLuesHorsDesListesMontreesEtGardees)
{
    ZORPtr z = appuiComplet();
    clsSupport& S = *z->Support;
    S.VoisinageElec = QStringLiteral("BTC");
    S.Vehicule = QStringLiteral("V9");
    S.Strategique = QStringLiteral("S77");
    S.Milieu = QStringLiteral("RUR2");
    ZOREditerSupport& f = ouvre(z);
    // Values absent from the lists are shown as read, and validating stores them back unchanged.
    EXPECT_EQ(f.ListeVoisinageElec->currentText(), "BTC");
    EXPECT_EQ(f.ListeVehicule->currentText(), "V9");
    EXPECT_EQ(f.ListeStrategique->currentText(), "S77");
    EXPECT_EQ(f.ListeMilieu->currentText(), "RUR2");
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(S.VoisinageElec, "BTC");
    EXPECT_EQ(S.Vehicule, "V9");
    EXPECT_EQ(S.Strategique, "S77");
    EXPECT_EQ(S.Milieu, "RUR2");

    // Another pole: the lists as the program has them.
    ZOREditerSupport& g = ouvre(appuiComplet());
    // The next pole's lists do not contain the values shown for the previous one.
    for (QComboBox* c : {g.ListeVoisinageElec, g.ListeVehicule, g.ListeStrategique, g.ListeMilieu})
        for (const char* v : {"BTC", "V9", "S77", "RUR2"})
            EXPECT_EQ(c->findText(QString::fromUtf8(v)), -1) << v;
    g.BtnAnnuler->click();

    // Picked another: stored.
    ZOREditerSupport& h = ouvre(z);
    // Picking a listed entry replaces only that field; the other out-of-list values are kept.
    choix(h.ListeVoisinageElec, QStringLiteral("Non"));
    h.BtnValider->click();
    EXPECT_EQ(S.VoisinageElec, "Non");
    EXPECT_EQ(S.Vehicule, "V9");
}

// The attachment heights under the rule the annex is read with, up to the
// pole's own height; every number box by the whole-text rule; coordinates
// typed with a comma stored as numbers, as with a point.
TEST_F(EditerSupport, HauteursNombresEtCoordonneesParUneSeuleRegle)
{
    const ZORPtr z = appuiComplet();
    // boite is a member pointer to a number box. When it is null, the case targets height box
    // indice instead.
    struct Cas {
        QLineEdit* ZOREditerSupport::*boite;
        int indice;
        const char* texte;
        const char* message;
    };
    // The limit for the heights, 6,6, is the 6,5 m above ground plus 0,1. So 7,5, though below the
    // pole's total of 8, is refused. A second separator, or a non-breaking space inside the
    // digits, makes the whole text not a number.
    const Cas refus[] = {
        {nullptr, 1, "-2", "La hauteur d'accrochage (case « Nappe standard ») doit être de 0 à 6,6 m (la hauteur hors "
                           "sol de l'appui, 6,5 m, et 0,1 m) : -2 ne convient pas."},
        {nullptr, 1, "150", "La hauteur d'accrochage (case « Nappe standard ») doit être de 0 à 6,6 m (la hauteur hors "
                            "sol de l'appui, 6,5 m, et 0,1 m) : 150 ne convient pas."},
        // Below the pole's total height, above its height above ground.
        {nullptr, 0, "7,5", "La hauteur d'accrochage (case « Nappe haute ») doit être de 0 à 6,6 m (la hauteur hors "
                            "sol de l'appui, 6,5 m, et 0,1 m) : 7,5 ne convient pas."},
        {&ZOREditerSupport::TransitionDistance, 0, "-3",
         "La case « Transition existante à » doit être de 0 à 10000 m : -3 ne convient pas."},
        {&ZOREditerSupport::X, 0, "999", "La case « Latitude » doit être de -90 à 90 degrés : 999 ne convient pas."},
        {&ZOREditerSupport::Y, 0, "-180,5", "La case « Longitude » doit être de -180 à 180 degrés : -180,5 ne convient pas."},
        {nullptr, 1, "6,8,5", "La case « Nappe standard » doit contenir un nombre : « 6,8,5 » n'en est pas un."},
        {&ZOREditerSupport::TransitionDistance, 0, "2\u00a0500",
         "La case « Transition existante à » doit contenir un nombre : « 2\u00a0500 » n'en est pas un."},
    };
    // Each refused case also changes the address. After cancelling, the address, the heights and
    // the transition distance must be unchanged, so a refusal stores nothing.
    for (const Cas& c : refus) {
        SCOPED_TRACE(c.texte);
        ZOREditerSupport& f = ouvre(z);
        QLineEdit* b = c.boite ? f.*(c.boite) : f.HAccro[size_t(c.indice)];
        b->setText(QString::fromUtf8(c.texte));
        f.Adresse->setText(QStringLiteral("changée"));
        ui().messages.clear();
        f.BtnValider->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], QString::fromUtf8(c.message) + QStringLiteral(" Veuillez rectifier SVP."));
        EXPECT_TRUE(f.Charge());
        f.BtnAnnuler->click();
        EXPECT_EQ(z->Support->Adresse, "2 chemin du Moulin") << "nothing stored";
        EXPECT_EQ(z->HAccro(0), 6.6);
        EXPECT_EQ(z->HAccro(1), 6.4);
        EXPECT_EQ(z->Support->TransitionDistance, 2.5);
    }

    ZOREditerSupport& f = ouvre(z);
    // Standard 6,5 and top "6.6" keep the order 6.6 ≥ 6.5 ≥ 6.2. A comma and a point are read
    // alike.
    f.HAccro[1]->setText(QStringLiteral("6,5"));
    f.HAccro[0]->setText(QStringLiteral("6.6"));
    f.X->setText(QStringLiteral("47,5"));
    f.Y->setText(QStringLiteral(" -0.25 "));
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(z->HAccro(1), 6.5);
    EXPECT_EQ(z->HAccro(0), 6.6);
    // Coordinates are stored with a point. " -0.25 " is trimmed before it is stored.
    EXPECT_EQ(z->Support->posx, "47.5");
    EXPECT_EQ(z->Support->posy, "-0.25");
    ZOREditerSupport& g = ouvre(z);
    // On reopening, the stored coordinate is shown through Texte::CStr, and validating it
    // unchanged stores "47.5" again.
    EXPECT_EQ(g.X->text(), Texte::CStr(47.5));
    g.BtnValider->click();
    EXPECT_EQ(z->Support->posx, "47.5");
}
