// The delivered catalogue: every row the calculation, the proposal search and
// the filter rely on is there, complete and readable.
#include "BaseDeTest.h"
#include "model/Globals.h"
#include "UiScriptee.h"
#include "refdb/lectbd.h"
#include <gtest/gtest.h>

namespace {

class Catalogue : public ::testing::Test {
protected:
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    AvecUiScriptee ui;

    int compte(const QString& sql)
    {
        QSqlQuery q = lectbd::Requete(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(Catalogue, HypothesesDuCalcul)
{
    for (const char* nom : {"A1", "A2", "A3", "B1", "B2", "DP1", "DP2", "G1"}) {
        clsHypo h;
        h.Nom = QString::fromLatin1(nom);
        h.Volt = QStringLiteral("BT ");
        h.Prcond = -1;
        lectbd::LitHypothese(h);
        EXPECT_GT(h.Prcond, 0) << nom;
        EXPECT_FALSE(h.Description.isEmpty()) << nom;
        EXPECT_EQ(h.Complementaire, QLatin1String(nom) == QLatin1String("G1") ? 1 : 0) << nom;
    }
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(lectbd::ListeHypotheses(0), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(lectbd::ListeHypotheses(1), (QStringList{"B1", "B2"}));
}

TEST_F(Catalogue, CablesCompletsDeChaqueType)
{
    EXPECT_EQ(compte(QStringLiteral(
                  "SELECT count(*) FROM \"Câble\" WHERE \"Section réelle\" IS NULL OR \"Diamètre\" IS NULL "
                  "OR \"Masse linéique\" IS NULL OR \"Module d'Young\" IS NULL OR \"Coef de dilatation\" IS NULL "
                  "OR \"Charge de rupture nominale\" IS NULL OR \"Description\" IS NULL OR \"ElementBase\" <> -1")),
              0);
    for (const char* type : {"Cuivre", "Coaxial", "Fibre", "N", "I"})
        EXPECT_GE(compte(QStringLiteral("SELECT count(*) FROM \"Câble\" WHERE \"Type\" = '%1'").arg(QLatin1String(type))),
                  2)
            << type;
    clsCable c;
    c.Nom = QStringLiteral("FO 12 ADSS");
    ASSERT_TRUE(lectbd::LitCable(c));
    EXPECT_GT(c.Sec * c.E, 0);
    EXPECT_GT(c.Diac, 0);
}

TEST_F(Catalogue, SupportsQueLeProgrammeInterprete)
{
    for (const char* ref : {"INEXISTANT", "Façade", "POT", "POT1", "ORT", "EDF EP", "EDF BT", "B37", "B38", "BS0",
                            "FR7", "FR8", "M20", "M47", "M48", "FC7 MAX", "FC8 ANC MIN", "MC0 ANC MAX",
                            "ME0 ANC MIN"}) {
        clsSupport s;
        s.RefMirald = QString::fromUtf8(ref);
        EXPECT_TRUE(lectbd::LitSupport(s)) << ref;
    }
    // Wood types carry a DP effort; every row has a description; ERDF types are marked.
    EXPECT_EQ(compte(QStringLiteral("SELECT count(*) FROM Support WHERE Nature IN ('NX','BO') "
                                    "AND (\"Effort transversal en DP\" IS NULL OR \"Effort transversal en DP\" <= 0)")),
              0);
    EXPECT_EQ(compte(QStringLiteral("SELECT count(*) FROM Support WHERE Description IS NULL")), 0);
    EXPECT_GE(compte(QStringLiteral("SELECT count(*) FROM Support WHERE Description IN ('Bois ERDF','Béton ERDF')")), 4);
    // Replacement candidates at the heights the search asks for.
    for (const char* h : {"7", "7.5", "8", "10"})
        EXPECT_GE(compte(QStringLiteral("SELECT count(*) FROM Support WHERE \"Caché\"=0 AND "
                                        "(ElementRemplacement=-1 OR ElementRemplacement=1) AND \"Hauteur totale\"=%1")
                             .arg(QLatin1String(h))),
                  2)
            << h;
    EXPECT_GE(compte(QStringLiteral("SELECT count(*) FROM Support WHERE ElementRemplacement<>0 AND \"Hauteur totale\"<7")), 1);
    // Every class the filter and the symbols test is present.
    for (const char* classe : {"S", "NX", "NXM", "F", "NXX", "NXY", "NXMX", "NXMY", "MLX", "FX", "FY", "NXZ", "NXMZ",
                               "HNX", "HNXM", "HF", "JNX", "JNXM", "P", "ML", "E", "C", "ER", "MLS", "MLJ", "JE",
                               "JC", "A", "B", "D"})
        EXPECT_GE(compte(QStringLiteral("SELECT count(*) FROM Support WHERE Classe='%1'").arg(QLatin1String(classe))), 1)
            << classe;
}

TEST_F(Catalogue, ReglagesEtFleches)
{
    ggPortees = ggFleches = ggFlechesERDF = {};
    ggForfaitCuivre = ggForfaitFibre = ggForfaitCuivreDP = ggForfaitFibreDP = 0;
    lectbd::LectureVersionBD();
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.17"));
    lectbd::LectureConfig();
    EXPECT_GT(ggForfaitCuivre, 0);
    EXPECT_GT(ggForfaitFibre, 0);
    EXPECT_GT(ggForfaitCuivreDP, 0);
    EXPECT_GT(ggForfaitFibreDP, 0);
    lectbd::ChargeFleches();
    const auto portees = ggPortees;
    lectbd::ChargeFlechesERDF();
    EXPECT_EQ(ggPortees, portees);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_GT(ggFleches[i], 0);
        EXPECT_GT(ggFlechesERDF[i], 0);
        if (i > 0) {
            EXPECT_GT(ggPortees[i], ggPortees[i - 1]);
        }
    }
    // The same spans in both tables.
    EXPECT_EQ(compte(QStringLiteral("SELECT count(*) FROM Fleche f JOIN FlecheERDF e ON e.Numero=f.Numero "
                                    "AND e.Portee=f.Portee")),
              6);
}

}
