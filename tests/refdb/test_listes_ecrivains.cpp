// Catalogue list queries and writers.
#include "BaseDeTest.h"
#include "Globals.h"
#include "UiScriptee.h"
#include "lectbd.h"
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Hypotheses of two voltage classes, including a hidden one and a complementary one. Cables of
// several types, including a Null type and a name containing '%'. Poles of height 9 in classes NX,
// NXX and F, with hidden rows and Null descriptions.
const char* kListes = R"sql(
INSERT INTO "Hypothèse" VALUES ('B1','BT ',-10,180,'froid',0,0), ('A1','HTA',15,480,'vent HTA',0,0),
  ('A1','BT ',15,480,'vent',0,0), ('A9','BT ',15,480,'caché',0,-1), ('DP1','BT ',-10,180,'dp',0,0),
  ('G1','BT ',-5,180,'givre',1,0), ('A2','BT ',15,570,'vent fort',0,0), ('B2','BT ',-20,180,'très froid',0,0);
INSERT INTO "Câble" ("Nom","Type") VALUES ('FO 12 ADSS','Fibre'), ('CU 7P','Cuivre'), ('TORSADE 3X70','I'),
  ('ALMELEC 54','N'), ('SANS TYPE',NULL), ('FO 50% ECO','Fibre');
INSERT INTO Support (RefMirald, Classe, Nature, "Hauteur totale", "Effort nominal", Description, "Caché") VALUES
  ('B9 FORT','NX','NX',9,3,'fort',0), ('B9','NX','NX',9,2,'normal',0), ('BO9','NX','BO',9,2,'ancien',0),
  ('B9 X','NXX','NX',9,4,'couplé',0), ('B9 CACHE','NX','NX',9,1,'caché',-1), ('F9','F','F',9,3,'composite',0),
  ('B75','NX','NX',7.5,1.8,'sept et demi',0), ('REFERENCE LONGUE','NX','NX',9,5,' longue ',0),
  ('SANS DESC','NX','NX',9,6,NULL,0), ('CACHE NUL','NX','NX',9,7,NULL,-1);
)sql";

class Listes : public ::testing::Test {
protected:
    BaseDeTest base{QString::fromUtf8(kListes)};
    AvecUiScriptee ui;
    // Tests here change ggZOR()->Support, so the shared state is reset after each test.
    void TearDown() override { ReinitialiseEtatPartage(); }
};

TEST_F(Listes, HypothesesParZone)
{
    // Only visible BT rows are listed. A1 appears once even though it also exists for HTA, and A9
    // (hidden), G1 and DP1 appear in neither list.
    EXPECT_EQ(lectbd::ListeHypotheses(0), (QStringList{"A1", "A2"}));
    EXPECT_EQ(lectbd::ListeHypotheses(1), (QStringList{"B1", "B2"}));
    QComboBox combo;
    // The existing item shows that filling replaces the combo's content rather than appending to
    // it.
    combo.addItem(QStringLiteral("ancien"));
    lectbd::RemplitListeHypotheses(combo, 1);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("B1"));
    // Filling selects nothing.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());

    base.execute(QStringLiteral("DELETE FROM \"Hypothèse\""));
    QStringList l;
    // With no hypothesis left, the callback form throws before calling the callback even once.
    EXPECT_THROW(lectbd::ListeHypotheses(0, [&](const QString& s) { l << s; }), ErreurZor);
    EXPECT_TRUE(l.isEmpty());
}

TEST_F(Listes, CablesFiltresERDFTypeEtMotCle)
{
    // The current pole's reference decides which cable types are offered. With B38, only the Fibre
    // and Cuivre cables appear, sorted by name.
    ggZOR()->Support->RefMirald = QStringLiteral("B38");
    EXPECT_EQ(lectbd::ListeCables(QString(), QString()), (QStringList{"CU 7P", "FO 12 ADSS", "FO 50% ECO"}));
    // With "EDF BT", every cable is listed, including the one with a Null type.
    ggZOR()->Support->RefMirald = QStringLiteral("EDF BT");
    EXPECT_EQ(lectbd::ListeCables(QString(), QString()),
              (QStringList{"ALMELEC 54", "CU 7P", "FO 12 ADSS", "FO 50% ECO", "SANS TYPE", "TORSADE 3X70"}));
    // The keyword matches regardless of case, here finding both FO cables.
    EXPECT_EQ(lectbd::ListeCables(QString(), QStringLiteral("fo")), (QStringList{"FO 12 ADSS", "FO 50% ECO"}));
    EXPECT_EQ(lectbd::ListeCables(QStringLiteral("Fibre"), QStringLiteral("adss")), (QStringList{"FO 12 ADSS"}));
    EXPECT_EQ(lectbd::ListeCables(QStringLiteral("I"), QString()), (QStringList{"TORSADE 3X70"}));
    // The keyword is taken literally: no wildcard, no quote trouble.
    EXPECT_EQ(lectbd::ListeCables(QString(), QStringLiteral("50%")), (QStringList{"FO 50% ECO"}));
    EXPECT_EQ(lectbd::ListeCables(QString(), QStringLiteral("%")), (QStringList{"FO 50% ECO"}));
    // A type value containing quotes and OR matches nothing and gives an empty list.
    EXPECT_TRUE(lectbd::ListeCables(QStringLiteral("x' OR '1'='1"), QString()).isEmpty());
}

TEST_F(Listes, SupportsDUneHauteur)
{
    // Rows follow class, then nominal effort. First the NX rows: B9 (2), BO9 (2), B9 FORT (3),
    // REFERENCE LONGUE (5) and SANS DESC (6). Then the NXX row B9 X (4). Hidden rows are left out.
    EXPECT_EQ(lectbd::ListeSupportsHauteur(9, QStringLiteral("NX"), false),
              (QStringList{"B9", "BO9", "B9 FORT", "REFERENCE LONGUE", "SANS DESC", "B9 X"}));
    // With the flag set, only the hidden rows are returned.
    EXPECT_EQ(lectbd::ListeSupportsHauteur(9, QStringLiteral("NX"), true), (QStringList{"B9 CACHE", "CACHE NUL"}));
    EXPECT_EQ(lectbd::ListeSupportsHauteur(9, QStringLiteral("F"), false), (QStringList{"F9"}));
    // A fractional height is found whatever the user's decimal separator.
    EXPECT_EQ(lectbd::ListeSupportsHauteur(7.5, QStringLiteral("NX"), false), (QStringList{"B75"}));
}

TEST_F(Listes, SupportsDeLEditeur)
{
    QListWidget liste;
    // Unlike ListeSupportsHauteur, this list leaves out BO9 and puts the rows in reference order.
    lectbd::RemplitListeSupportsEdition(liste, 9, QStringLiteral("NX"), false);
    QStringList items;
    for (int i = 0; i < liste.count(); ++i)
        items << liste.item(i)->text();
    EXPECT_EQ(liste.currentRow(), -1);
    // Each item is the reference padded or cut to 12 characters, then four spaces, then the
    // trimmed description. "REFERENCE LONGUE" becomes "REFERENCE LO" and ' longue ' becomes
    // "longue". A Null description leaves only the padded reference: "SANS DESC" plus three
    // spaces.
    EXPECT_EQ(items, (QStringList{"B9              normal", "B9 FORT         fort", "B9 X            couplé",
                                  "REFERENCE LO    longue", "SANS DESC   "}));
    EXPECT_EQ(lectbd::ListeSupportsEdition(7.5, QStringLiteral("NX"), false), (QStringList{"B75             sept et demi"}));

    // Hidden rows: "reference|description"; a hidden row without description fails.
    QStringList caches;
    EXPECT_THROW(lectbd::ListeSupportsEdition(9, QStringLiteral("NX"), true, [&](const QString& s) { caches << s; }),
                 ErreurZor);
    // The callback got the first hidden row before CACHE NUL, whose description is Null, made the
    // call throw.
    EXPECT_EQ(caches, (QStringList{"B9 CACHE|caché"}));
}

class Ecrivains : public ::testing::Test {
protected:
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    AvecUiScriptee ui;

    // Runs a bound query through lectbd::Requete and moves to its first row, failing the test if
    // there is none.
    QSqlQuery ligne(const QString& sql, const QVariantList& v)
    {
        QSqlQuery q = lectbd::Requete(sql, v);
        EXPECT_TRUE(q.next()) << sql.toStdString();
        return q;
    }
};

TEST_F(Ecrivains, CableAjouteModifieSupprime)
{
    clsCable c;
    c.Nom = QStringLiteral("FO D'ESSAI");
    c.TypeCable = QStringLiteral("Fibre");
    c.Sec = 5;
    c.Diac = 9;
    c.MCond = 0.07;
    c.E = 7000;
    c.Alpha = 0.0000015;
    c.Rupt = 250;
    // Mode 2 adds the cable, since no row has this name yet.
    lectbd::EcritCable(c, 2);
    QSqlQuery q = ligne(QStringLiteral("SELECT Id, ElementBase, Description FROM \"Câble\" WHERE Nom = ?"), {c.Nom});
    const int id = q.value(0).toInt();
    EXPECT_GT(id, 0);
    // A new row gets ElementBase 0 and an empty, non-Null description.
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_FALSE(q.value(2).isNull());
    EXPECT_EQ(q.value(2).toString(), QString());

    // The reader sees the new row at once, in SI units.
    clsCable lu;
    lu.Nom = QStringLiteral("fo d'essai");
    ASSERT_TRUE(lectbd::LitCable(lu));
    // E is stored as the given 7000 and read back ×1e7 as 7e10.
    EXPECT_DOUBLE_EQ(lu.E, 7e10);
    c.E = 8000;
    c.Description = QStringLiteral("modifié");
    // A second write in mode 2 updates the same row, which keeps its id.
    lectbd::EcritCable(c, 2);
    ASSERT_TRUE(lectbd::LitCable(lu));
    EXPECT_DOUBLE_EQ(lu.E, 8e10);
    EXPECT_EQ(lu.Id, id);
    EXPECT_EQ(lu.Description, QStringLiteral("modifié"));

    // An existing delivered row keeps its name, id and base flag.
    clsCable b;
    b.Nom = QStringLiteral("fo 12 adss");
    b.TypeCable = QStringLiteral("Fibre");
    b.Diac = 9.1;
    // The lower-case name finds the delivered row. Its stored name and ElementBase -1 stay, while
    // the diameter 9.1 is written as given.
    lectbd::EcritCable(b, 2);
    q = ligne(QStringLiteral("SELECT Nom, ElementBase, \"Diamètre\" FROM \"Câble\" WHERE Nom = 'FO 12 ADSS'"), {});
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("FO 12 ADSS"));
    EXPECT_EQ(q.value(1).toInt(), -1);
    EXPECT_EQ(q.value(2).toDouble(), 9.1);

    // Mode 1 removes the row, so the reader no longer finds it.
    lectbd::EcritCable(c, 1);
    EXPECT_FALSE(lectbd::LitCable(lu));
    ui->messages.clear();
    // A second removal finds no row and reports it using the name in upper case.
    lectbd::EcritCable(c, 1);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur : cable FO D'ESSAI non trouvé en BD"));
}

TEST_F(Ecrivains, SupportNatureVisibiliteImageEtClasse)
{
    // Hiding B38 and giving it an image lets the last block check what a later write keeps.
    base.execute(QStringLiteral("UPDATE Support SET \"Caché\" = -1, Image = 'b38.bmp' WHERE RefMirald = 'B38'"));
    clsSupport s;  // as the pole editor fills it: no class field, a fresh record's class
    s.RefMirald = QStringLiteral("B38 X");
    s.Nature = QStringLiteral("Bois");
    s.Hauteur = 8;
    s.EffortN = 4.5;
    s.EffortDP = 2.2;
    s.Tau = 2;
    s.TauDP = 2;
    s.ElementRemplacement = -1;
    s.Description = QStringLiteral("modifié");
    // Written without the third argument, the row stores class NXX and stores "Bois" as the nature
    // NX.
    lectbd::EcritSupport(s, 2);
    QSqlQuery q = ligne(QStringLiteral("SELECT Classe, Nature, \"Effort nominal\", ElementBase FROM Support "
                                       "WHERE RefMirald = ?"),
                        {s.RefMirald});
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("NXX"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("NX"));
    EXPECT_EQ(q.value(2).toDouble(), 4.5);
    EXPECT_EQ(q.value(3).toInt(), -1);
    clsSupport lu;
    lu.RefMirald = s.RefMirald;
    ASSERT_TRUE(lectbd::LitSupport(lu));
    EXPECT_EQ(lu.EffortN, 4.5);

    s.Classe = QStringLiteral("NXY");
    // With the third argument true, the record's own Classe, NXY, is written.
    lectbd::EcritSupport(s, 2, true);
    EXPECT_EQ(ligne(QStringLiteral("SELECT Classe FROM Support WHERE RefMirald = ?"), {s.RefMirald}).value(0).toString(),
              QStringLiteral("NXY"));

    clsSupport h;
    h.RefMirald = QStringLiteral("B38");
    h.Nature = QStringLiteral("BOIS");
    // Rewriting the existing B38 stores "BOIS" as PO, makes the row visible again and keeps its
    // image.
    lectbd::EcritSupport(h, 2);
    q = ligne(QStringLiteral("SELECT Nature, \"Caché\", Image FROM Support WHERE RefMirald = 'B38'"), {});
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("PO"));
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("b38.bmp"));
}

TEST_F(Ecrivains, SupportNouveauApostropheEtSuppression)
{
    clsSupport s;
    s.RefMirald = QStringLiteral("B'38 NEUF");
    s.Nature = QStringLiteral("Métal");
    s.Hauteur = 8;
    s.EffortN = 3;
    // A new pole is stored with class NX, nature FM for "Métal", ElementBase 0, a Null image and
    // visible, with the apostrophe in its reference kept.
    lectbd::EcritSupport(s, 2);
    QSqlQuery q = ligne(QStringLiteral("SELECT Classe, Nature, ElementBase, Image, \"Caché\" FROM Support WHERE RefMirald = ?"),
                        {s.RefMirald});
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("NX"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("FM"));
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toInt(), 0);
    QString d, r;
    // TrouveClasse finds the new row straight after the write.
    EXPECT_EQ(lectbd::TrouveClasse(s.RefMirald, d, r), QStringLiteral("NX"));

    lectbd::EcritSupport(s, 1);
    clsSupport lu;
    lu.RefMirald = s.RefMirald;
    EXPECT_FALSE(lectbd::LitSupport(lu));
    // The second removal finds no row and reports it as an "appui".
    lectbd::EcritSupport(s, 1);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur : appui B'38 NEUF non trouvé en BD"));
}

TEST_F(Ecrivains, UnEnregistrementRefuseRemonteALEditeur)
{
    // query_only makes every write on this database fail.
    base.execute(QStringLiteral("PRAGMA query_only = 1"));
    clsSupport s;
    s.RefMirald = QStringLiteral("B38");
    s.Nature = QStringLiteral("Bois");
    // A write that failed drops the catalogue rows the readers keep in memory.
    const lectbd::EtatBase avant = lectbd::Etat();
    EXPECT_THROW(lectbd::EcritSupport(s, 2), ErreurZor);
    EXPECT_FALSE(lectbd::Etat() == avant);
    clsCable c;
    c.Nom = QStringLiteral("FO 12 ADSS");
    EXPECT_THROW(lectbd::EcritCable(c, 2), ErreurZor);
    base.execute(QStringLiteral("PRAGMA query_only = 0"));
    lectbd::FermeBase();
    EXPECT_THROW(lectbd::EcritSupport(s, 2), ErreurZor);
    // Failed writes reach the caller as exceptions, and none of them is shown to the user.
    EXPECT_TRUE(ui->messages.empty());
}

}
