// Catalogue readers: conversions, Null rules, messages, bound references.
#include "BaseDeTest.h"
#include "UiScriptee.h"
#include "refdb/lectbd.h"
#include <gtest/gtest.h>

namespace {

// Rows covering the reader rules: Null fields, names with an apostrophe doubled in SQL, a voltage
// class with a trailing blank, a hidden hypothesis and a hidden pole, two poles sharing a
// reference, and classes with blanks or Null.
const char* kCatalogue = R"sql(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young",
  "Coef de dilatation","Charge de rupture nominale","Description","ElementBase")
VALUES ('FO 12','Fibre',50,10,0.1,900,0.000017,450,'Câble optique 12 fibres',-1),
       ('SANS DIAMETRE','Cuivre',NULL,NULL,NULL,NULL,NULL,NULL,NULL,0),
       ('L''ARMOR','Coaxial',1,2,0.2,3,0.4,5,'apostrophe',-1);
INSERT INTO "Hypothèse" VALUES ('A1','BT ',15,480,'A1 : Zone à vent normal',0,0),
  ('B1','BT ',-10,180,'B1 caché',0,-1),
  ('A2','BT ',15,570,NULL,NULL,0),
  ('A3','BT ',NULL,900,'sans température',0,0),
  ('G1','BT ',-5,180,'G1 : Givre',1,0);
INSERT INTO "Support" ("RefMirald","Classe","Nature","Hauteur totale","Effort nominal","Tau",
  "Effort transversal en DP","Tau en DP","Description","Caché","ElementBase","ElementRemplacement","Image")
VALUES ('B38','NX','NX',8,1.6,0,0.8,0,'Bois 8 m',0,-1,-1,'nx.bmp'),
       ('FR8','F','F',8,3,0,0,0,'Composite',0,-1,NULL,NULL),
       ('DOUBLE','NX ','NX',8,2,0,1,0,'premier',0,-1,1,NULL),
       ('DOUBLE','NXM','NX',9,4,0,2,0,'second',0,-1,1,NULL),
       ('CACHE','NX','NX',7,1,0,0.5,0,'masqué',-1,-1,0,NULL),
       ('D''ARC',' HNX ','NX',10,5,2,2.5,0,'apostrophe',0,-1,1,NULL),
       ('SANS CLASSE',NULL,'NX',10,5,2,2.5,0,'classe vide',0,-1,1,NULL);
)sql";

class Lecteurs : public ::testing::Test {
protected:
    // Members are built in declaration order, so the database exists before ui starts collecting
    // messages.
    BaseDeTest base{QString::fromUtf8(kCatalogue)};
    AvecUiScriptee ui;
};

TEST_F(Lecteurs, CableConvertiEnUnitesSI)
{
    clsCable c;
    // The name is in lower case: the look-up ignores case, and the record takes the stored
    // spelling "FO 12".
    c.Nom = QStringLiteral("fo 12");
    ASSERT_TRUE(lectbd::LitCable(c));
    EXPECT_EQ(c.Nom, QStringLiteral("FO 12"));
    EXPECT_EQ(c.TypeCable, QStringLiteral("Fibre"));
    // Stored values are converted: section 50 becomes 5e-5 (×1e-6), diameter 10 becomes 0.01
    // (÷1000), Young's modulus 900 becomes 9e9 (×1e7) and breaking load 450 becomes 4500 (×10);
    // mass and expansion are unchanged.
    EXPECT_DOUBLE_EQ(c.Sec, 5e-5);
    EXPECT_DOUBLE_EQ(c.Diac, 0.01);
    EXPECT_DOUBLE_EQ(c.MCond, 0.1);
    EXPECT_DOUBLE_EQ(c.E, 9e9);
    EXPECT_DOUBLE_EQ(c.Alpha, 0.000017);
    EXPECT_DOUBLE_EQ(c.Rupt, 4500);
    EXPECT_EQ(c.Description, QStringLiteral("Câble optique 12 fibres"));
    EXPECT_EQ(c.ElementBase, -1);
    EXPECT_GT(c.Id, 0);
    EXPECT_TRUE(ui->messages.empty());

    // The apostrophe in the name must not break the look-up; Rupt 5 becomes 50 by the same ×10.
    c.Nom = QStringLiteral("L'ARMOR");
    ASSERT_TRUE(lectbd::LitCable(c));
    EXPECT_DOUBLE_EQ(c.Rupt, 50);
}

TEST_F(Lecteurs, CableNullsEtDiametreConserve)
{
    clsCable c;
    c.Nom = QStringLiteral("SANS DIAMETRE");
    // Values set beforehand show which Null columns overwrite a field and which leave it as it
    // was.
    c.Diac = 0.123;
    c.Sec = c.MCond = c.E = c.Alpha = c.Rupt = 7;
    c.Description = QStringLiteral("ancienne");
    ASSERT_TRUE(lectbd::LitCable(c));
    // A Null diameter keeps the previous value, while the other Null numbers become 0 and a Null
    // description keeps the old text.
    EXPECT_DOUBLE_EQ(c.Diac, 0.123);
    EXPECT_EQ(c.Sec, 0);
    EXPECT_EQ(c.MCond, 0);
    EXPECT_EQ(c.E, 0);
    EXPECT_EQ(c.Alpha, 0);
    EXPECT_EQ(c.Rupt, 0);
    EXPECT_EQ(c.Description, QStringLiteral("ancienne"));
    EXPECT_EQ(c.ElementBase, 0);
    EXPECT_EQ(c.TypeCable, QStringLiteral("Cuivre"));
}

TEST_F(Lecteurs, CableBlancOuInconnu)
{
    clsCable c;
    // A blank name returns false with no message.
    c.Nom = QStringLiteral("   ");
    c.Diac = 3;
    EXPECT_FALSE(lectbd::LitCable(c));
    EXPECT_TRUE(ui->messages.empty());

    // The look-up keeps the trailing blank: no row of that name.
    c.Nom = QStringLiteral("FO 12 ");
    EXPECT_FALSE(lectbd::LitCable(c));
    EXPECT_EQ(c.Diac, 3);
    ASSERT_EQ(ui->messages.size(), 1u);
    // The name is shown as given, trailing blank included, hence the two spaces before "non".
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur : cable FO 12  non trouvé en BD"));
}

TEST_F(Lecteurs, HypotheseVisibleAvecSaClasseDeTension)
{
    clsHypo h;
    h.Nom = QStringLiteral("A1");
    // The voltage class must match as stored, trailing blank included.
    h.Volt = QStringLiteral("BT ");
    lectbd::LitHypothese(h);
    EXPECT_EQ(h.Teta, 15);
    EXPECT_EQ(h.Prcond, 480);
    EXPECT_EQ(h.Description, QStringLiteral("A1 : Zone à vent normal"));
    EXPECT_EQ(h.Complementaire, 0);

    clsHypo g;
    g.Nom = QStringLiteral("G1");
    g.Volt = QStringLiteral("BT ");
    lectbd::LitHypothese(g);
    // Complementaire is read from the row, where G1 stores 1.
    EXPECT_EQ(g.Complementaire, 1);
    EXPECT_TRUE(ui->messages.empty());

    // Without the trailing blank, or only hidden: not found, record unchanged.
    for (const auto& [nom, volt] : {std::pair{"A1", "BT"}, std::pair{"B1", "BT "}}) {
        // Each not-found case leaves Prcond at 11 and adds one message.
        clsHypo x;
        x.Nom = QString::fromLatin1(nom);
        x.Volt = QString::fromLatin1(volt);
        x.Prcond = 11;
        lectbd::LitHypothese(x);
        EXPECT_EQ(x.Prcond, 11);
    }
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur : hypothèse A1 non trouvé en BD"));
    EXPECT_EQ(ui->messages[1], QStringLiteral("Erreur : hypothèse B1 non trouvé en BD"));
}

TEST_F(Lecteurs, HypotheseDescriptionNulleLitQuandMemeLaPression)
{
    clsHypo h;
    h.Nom = QStringLiteral("A2");
    h.Volt = QStringLiteral("BT ");
    h.Complementaire = 5;
    h.Description = QStringLiteral("x");
    lectbd::LitHypothese(h);
    EXPECT_EQ(h.Prcond, 570);
    // A Null description empties the field, yet the pressure is still read and a Null
    // Complementaire leaves 5 in place.
    EXPECT_EQ(h.Description, QString());
    EXPECT_EQ(h.Complementaire, 5);
}

TEST_F(Lecteurs, HypotheseTemperatureNulleRemonteALAppelant)
{
    clsHypo h;
    h.Nom = QStringLiteral("A3");
    h.Volt = QStringLiteral("BT ");
    h.Prcond = 1;
    // A Null temperature throws ErreurZor to the caller; Volt and Prcond show the record was left
    // unchanged.
    EXPECT_THROW(lectbd::LitHypothese(h), ErreurZor);
    EXPECT_EQ(h.Volt, QStringLiteral("BT "));
    EXPECT_EQ(h.Prcond, 1);
}

TEST_F(Lecteurs, SupportNatureRemplaceeEtDerniereLigneGagne)
{
    clsSupport s;
    s.RefMirald = QStringLiteral("FR8");
    s.Nature = QStringLiteral("NX");
    // ElementRemplacement and Image are set first, so the Null columns can be seen resetting them
    // to 0 and to an empty string.
    s.ElementRemplacement = 4;
    s.Image = QStringLiteral("x");
    ASSERT_TRUE(lectbd::LitSupport(s));
    // The record's Nature NX is replaced by the row's F.
    EXPECT_EQ(s.Nature, QStringLiteral("F"));
    EXPECT_EQ(s.Classe, QStringLiteral("F"));
    EXPECT_EQ(s.EffortN, 3);
    EXPECT_EQ(s.ElementRemplacement, 0);
    EXPECT_EQ(s.Image, QString());

    clsSupport d;
    d.RefMirald = QStringLiteral("DOUBLE");
    // Two rows share the name DOUBLE, and the values come from the second one: class NXM, height
    // 9, description "second".
    ASSERT_TRUE(lectbd::LitSupport(d));
    EXPECT_EQ(d.Classe, QStringLiteral("NXM"));
    EXPECT_EQ(d.Hauteur, 9);
    EXPECT_EQ(d.EffortDP, 2);
    EXPECT_EQ(d.Description, QStringLiteral("second"));

    clsSupport b;
    b.RefMirald = QStringLiteral("B38");
    ASSERT_TRUE(lectbd::LitSupport(b));
    EXPECT_EQ(b.Hauteur, 8);
    EXPECT_EQ(b.EffortN, 1.6);
    EXPECT_EQ(b.EffortDP, 0.8);
    EXPECT_EQ(b.ElementBase, -1);
    EXPECT_EQ(b.ElementRemplacement, -1);
    EXPECT_EQ(b.Image, QStringLiteral("nx.bmp"));
}

TEST_F(Lecteurs, SupportCacheApostropheEtInconnu)
{
    clsSupport c;
    c.RefMirald = QStringLiteral("CACHE");
    // LitSupport still reads hidden poles, unlike LitHypothese with hidden hypotheses.
    ASSERT_TRUE(lectbd::LitSupport(c));
    EXPECT_EQ(c.Hauteur, 7);

    clsSupport a;
    a.RefMirald = QStringLiteral("D'ARC");
    ASSERT_TRUE(lectbd::LitSupport(a));
    EXPECT_EQ(a.Tau, 2);

    clsSupport i;
    i.RefMirald = QStringLiteral("INCONNU");
    i.Hauteur = 12;
    // An unknown reference returns false silently and keeps the record's values.
    EXPECT_FALSE(lectbd::LitSupport(i));
    EXPECT_EQ(i.Hauteur, 12);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(Lecteurs, TrouveClasse)
{
    QString desc = QStringLiteral("d"), ref = QStringLiteral("r");
    // The class ' HNX ' is returned trimmed, and desc and ref receive the row's description and
    // reference.
    EXPECT_EQ(lectbd::TrouveClasse(QStringLiteral("D'ARC"), desc, ref), QStringLiteral("HNX"));
    EXPECT_EQ(desc, QStringLiteral("apostrophe"));
    EXPECT_EQ(ref, QStringLiteral("D'ARC"));

    // Two visible rows: the first class in order.
    EXPECT_EQ(lectbd::TrouveClasse(QStringLiteral("DOUBLE"), desc, ref), QStringLiteral("NX"));

    desc = QStringLiteral("d");
    ref = QStringLiteral("r");
    // A hidden pole gives an empty class, leaves desc and ref untouched and adds no message.
    EXPECT_EQ(lectbd::TrouveClasse(QStringLiteral("CACHE"), desc, ref), QString());
    EXPECT_EQ(desc, QStringLiteral("d"));
    EXPECT_EQ(ref, QStringLiteral("r"));
    EXPECT_TRUE(ui->messages.empty());

    // A Null class gives an empty result and one "Erreur TrouveClasse" message, but the
    // description is still copied.
    EXPECT_EQ(lectbd::TrouveClasse(QStringLiteral("SANS CLASSE"), desc, ref), QString());
    EXPECT_EQ(desc, QStringLiteral("classe vide"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith(QStringLiteral("Erreur TrouveClasse : ")));
}

TEST(LecteursSansBase, ChaqueLecteurSelonSaRegle)
{
    // Closes the shared connection so that every reader below runs without a database.
    lectbd::FermeBase();
    AvecUiScriptee ui;
    clsCable c;
    c.Nom = QStringLiteral("FO 12");
    EXPECT_FALSE(lectbd::LitCable(c));
    clsSupport s;
    s.RefMirald = QStringLiteral("B38");
    EXPECT_FALSE(lectbd::LitSupport(s));
    clsHypo h;
    h.Nom = QStringLiteral("A1");
    EXPECT_THROW(lectbd::LitHypothese(h), ErreurZor);
    QString d, r;
    EXPECT_EQ(lectbd::TrouveClasse(QStringLiteral("B38"), d, r), QString());
    // Two messages, from LitCable and TrouveClasse; LitSupport stays silent, and LitHypothese
    // throws instead of adding a message.
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur : cable FO 12 non trouvé en BD"));
    EXPECT_TRUE(ui->messages[1].startsWith(QStringLiteral("Erreur TrouveClasse : ")));
}

}
