// The sag table twins, the connection lump sums and the hypotheses viewer.
#include "editors/OuvertureEditeurs.h"
#include "editors/EditerBranchements.h"
#include "editors/EditerFleches.h"
#include "editors/EditerHypo.h"
#include "FixtureEditeurs.h"
#include "model/Globals.h"
#include "controls/Grille.h"
#include "refdb/lectbd.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

std::array<double, 6> colonneBD(const char* table, const char* colonne)
{
    std::array<double, 6> v{};
    // The SQL text is built by substitution: %1 receives the column and %2 the table, in the order
    // the arguments are given to arg.
    QSqlQuery q = lectbd::Requete(QStringLiteral("SELECT %1 FROM %2 ORDER BY Numero").arg(colonne, table));
    // Rows are read in Numero order into at most six slots. Rows past the sixth are ignored, and
    // missing rows leave 0.0 in their slots, so a five-row table ends in a trailing zero.
    for (size_t k = 0; k < 6 && q.next(); ++k)
        v[k] = q.value(0).toDouble();
    return v;
}

}

using Reglages = Editeurs;

// Both sag editors are single instances opened through their menu handlers. The two windows share
// span values in memory, but each keeps its own span column in the database. A saved sag reaches
// the next pole calculation and is still there after the database is reopened.
TEST_F(Reglages, FlechesJumellesPartagentLesPortees)
{
    editeurs::FichierEditerFleches_Click();
    editeurs::FichierEditerFlechesERDF_Click();
    EditerFleches& f = EditerFleches::Instance();
    EditerFlechesERDF& e = EditerFlechesERDF::Instance();
    EXPECT_EQ(f.windowTitle(), "Tableau des flèches-types");
    EXPECT_EQ(e.windowTitle(), "Tableau des flèches-types pour les conducteurs ERDF");
    // The network's table is loaded at start-up: saving it unchanged keeps it.
    EXPECT_EQ(e.Fleche[0]->text(), "0,2");
    EXPECT_EQ(f.Fleche[2]->text(), "0,35");
    photographie(*f.exterieur(), "editeur_fleches");
    // Saving with no edits first checks the round trip: the six values shown are written back as
    // 0.2 to 1.2, and no message is raised.
    e.BtnSauver->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(colonneBD("FlecheERDF", "Fleche"), (std::array<double, 6>{0.2, 0.4, 0.6, 0.8, 1.0, 1.2}));

    // Spans typed in the network's window are the spans of both sag columns
    // in memory; table Fleche keeps its own.
    // A span that is no whole number ("25 m") is refused naming its row,
    // as a sag is.
    e.Portee[0]->setText("12,5");
    e.Portee[1]->setText("25 m");
    // A dot separator is accepted as well as the comma, since ggFlechesERDF[0] becomes 0.35 after
    // the save.
    e.Fleche[0]->setText("0.35");
    // Messages are cleared before each click, so the size check counts only what that save
    // produced.
    ui().messages.clear();
    e.BtnSauver->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].contains(QStringLiteral("portée n° 2 : Type incompatible : « 25 m » n'est pas un nombre")))
        << ui().messages[0].toStdString();
    ui().messages.clear();
    e.Portee[1]->setText("25");
    e.BtnSauver->click();
    EXPECT_TRUE(ui().messages.empty());
    // "12,5" is read as 12.5: the comma counts as the decimal separator.
    EXPECT_EQ(ggPortees[0], 12.5);
    EXPECT_EQ(ggPortees[1], 25);
    EXPECT_EQ(ggFlechesERDF[0], 0.35);
    // Table Fleche keeps its stored first span of 10, while the network table and the shared
    // ggPortees both hold 12.5.
    EXPECT_EQ(colonneBD("Fleche", "Portee")[0], 10);
    EXPECT_EQ(colonneBD("FlecheERDF", "Portee")[0], 12.5);

    // The sag of a copper cable follows the ordinary table at the next calculation.
    const double avant = poleCalcule("NX7-TEST").EffortMaxi;
    f.Portee[0]->setText("10");
    f.Portee[1]->setText("20");
    f.Fleche[3]->setText("0,8");
    f.BtnSauver->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ggFleches[3], 0.8);
    const double apres = poleCalcule("NX7-TEST").EffortMaxi;
    EXPECT_NE(apres, avant);
    // After rouvre() the values come back from the database, so equal results show the sag and the
    // effort rest on what was saved.
    rouvre();
    EXPECT_EQ(ggFleches[3], 0.8);
    EXPECT_EQ(poleCalcule("NX7-TEST").EffortMaxi, apres);
}

// The table is written whole or not at all: a row that is no number, or a
// table the calculation could not use (a sag of 0 or less, spans that do not
// increase), leaves the database and memory as they were.
TEST_F(Reglages, TableDeFlechesEcriteEntiereOuPasDuTout)
{
    editeurs::FichierEditerFleches_Click();
    EditerFleches& f = EditerFleches::Instance();
    const auto flechesAvant = colonneBD("Fleche", "Fleche");
    const auto porteesAvant = colonneBD("Fleche", "Portee");
    // Each case gives a 0-based row, whether the span box or the sag box is changed, the text to
    // type, and the start of the expected message. Messages number rows from 1, so row index 2
    // appears as "portée n° 3".
    const struct {
        size_t ligne;
        bool portee;
        const char* texte;
        const char* message;
    } cas[] = {
        {2, false, "abc", "portée n° 3 : "},
        {2, false, "-0,5", "portée n° 3 : la flèche doit être plus grande que 0 et au plus la portée"},
        {3, true, "10", "portée n° 4 : la portée doit être plus grande que celle de la portée n° 3"},
        {0, true, "0", "portée n° 1 : la portée doit être plus grande que 0"},
    };
    // Every case starts from the stored spans and the sags 1,5 to 6,5, so the one changed box is
    // the only difference between cases.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        for (size_t k = 0; k < 6; ++k) {
            f.Portee[k]->setText(QString::number(porteesAvant[k]));
            f.Fleche[k]->setText(QString::number(k + 1) + ",5");
        }
        (c.portee ? f.Portee : f.Fleche)[c.ligne]->setText(QString::fromUtf8(c.texte));
        ui().messages.clear();
        f.BtnSauver->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(QStringLiteral("Erreur enregistrement : ") + QString::fromUtf8(c.message)))
            << ui().messages[0].toStdString();
        // After each refusal, both database columns and both arrays in memory must equal their
        // values from before the first save.
        EXPECT_EQ(colonneBD("Fleche", "Fleche"), flechesAvant);
        EXPECT_EQ(colonneBD("Fleche", "Portee"), porteesAvant);
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_DOUBLE_EQ(ggFleches[k], flechesAvant[k]) << k;
            EXPECT_DOUBLE_EQ(ggPortees[k], porteesAvant[k]) << k;
        }
    }

    // A table without row 5: nothing is written and it is said.
    ui().messages.clear();
    // Row Numero 4 is the fifth row, which the message names "portée n° 5". With it gone,
    // colonneBD returns five values and a trailing 0.
    base().execute("DELETE FROM Fleche WHERE Numero = 4");
    for (size_t k = 0; k < 6; ++k)
        f.Portee[k]->setText(QString::number(porteesAvant[k]));
    f.Fleche[2]->setText("3,5");
    f.BtnSauver->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur enregistrement : portée n° 5 : ")) << ui().messages[0].toStdString();
    // The edit to row index 2 is not kept either: the missing row refuses the whole table before
    // anything is written.
    EXPECT_DOUBLE_EQ(ggFleches[2], flechesAvant[2]);
    EXPECT_DOUBLE_EQ(colonneBD("Fleche", "Fleche")[2], flechesAvant[2]);
}

// The connection lump sums are written to the Config row and the globals, and they change the next
// calculation. If any one box is refused, none of the boxes is written.
TEST_F(Reglages, ForfaitsDeBranchement)
{
    editeurs::FichierEditerBranchements_Click();
    EditerBranchements& f = EditerBranchements::Instance();
    EXPECT_EQ(f.ForfaitBranchement->text(), "5");
    EXPECT_EQ(f.ForfaitBranchementFibre_DP->text(), "2");
    photographie(*f.exterieur(), "editeur_branchements");
    const double avant = poleCalcule("NX7-TEST").EffortDispoMin;

    f.ForfaitBranchement->setText("12,5");
    // The DP box takes a dot separator and is read as 12.5, just as the comma form is in the first
    // box.
    f.ForfaitBranchement_DP->setText("12.5");
    f.BtnSauver->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ggForfaitCuivre, 12.5);
    // The concatenation shows stored real numbers with one decimal, so 12.5 reads "12.5" and the
    // untouched fibre sum reads "30.0".
    EXPECT_EQ(valeur("SELECT ForfaitBranchementCuivreNX || '/' || ForfaitBranchementFibreERDF FROM Config").toString(),
              "12.5/30.0");
    const double apres = poleCalcule("NX7-TEST").EffortDispoMin;
    EXPECT_NE(apres, avant);
    rouvre();
    EXPECT_EQ(ggForfaitCuivreDP, 12.5);
    EXPECT_EQ(poleCalcule("NX7-TEST").EffortDispoMin, apres);

    // An empty third box, or a value out of the rule: no box is written.
    const std::vector<std::pair<const char*, const char*>> refus{
        {"", "Erreur enregistrement : branchements monopaires en cuivre (en DP)"},
        {"-3", "Erreur enregistrement : branchements monopaires en cuivre (en DP) : la valeur doit être de 0 à 1000 daN : "
               "-3 ne convient pas"},
        {"1e308", "Erreur enregistrement : branchements monopaires en cuivre (en DP) : la valeur doit être de 0 à 1000 "
                  "daN : 1e308 ne convient pas"},
    };
    // Each pair gives the text for the DP box and the start of the expected message. "1e308"
    // parses as a number but lies above 1000, so it is refused like -3.
    for (const auto& [texte, message] : refus) {
        ui().messages.clear();
        // The first two boxes get valid new values (6 and 7). Seeing them unwritten afterwards
        // proves that the third box's refusal stops all three.
        f.ForfaitBranchement->setText("6");
        f.ForfaitBranchementFibre->setText("7");
        f.ForfaitBranchement_DP->setText(texte);
        f.BtnSauver->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(QString::fromUtf8(message))) << ui().messages[0].toStdString();
        EXPECT_EQ(ggForfaitCuivre, 12.5);
        EXPECT_EQ(ggForfaitCuivreDP, 12.5);
        // The fibre column is compared with ggForfaitFibre formatted to one decimal, the same form
        // the database query gives.
        EXPECT_EQ(valeur("SELECT ForfaitBranchementCuivreNX || '/' || ForfaitBranchementFibreNX FROM Config").toString(),
                  "12.5/" + QString::number(ggForfaitFibre, 'f', 1));
    }
    // Once the DP box is valid again, the pending 6 and 7 are saved together.
    f.ForfaitBranchement_DP->setText("12,5");
    f.BtnSauver->click();
    EXPECT_EQ(ggForfaitCuivre, 6);
    EXPECT_EQ(ggForfaitFibre, 7);

    // No settings row: nothing is written and nothing passes for saved.
    ui().messages.clear();
    // With no Config row the update has nothing to change. The save must report this and leave
    // ggForfaitCuivre at 6.
    base().execute("DELETE FROM Config");
    f.ForfaitBranchement_DP->setText("1");
    f.BtnSauver->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur enregistrement : branchements monopaires en cuivre (forfait)"));
    EXPECT_EQ(ggForfaitCuivre, 6);
}

// The hypotheses viewer shows table Hypothèse read-only in a Grille whose row 0 holds the headers.
// Escape closes and deletes the window, and a NULL temperature stops the listing with a message.
TEST_F(Reglages, HypothesesClimatiques)
{
    editeurs::FichierEditerHypos_Click();
    EditerHypo& f = EditerHypo::Instance();
    const Grille& g = *f.ListeHypos;
    EXPECT_EQ(f.windowTitle(), "HYPOTHESES CLIMATIQUES");
    // Six rows: the header row plus five hypotheses.
    ASSERT_EQ(g.Rows(), 6);
    // Index order, the hidden A9 included; Complementaire 0, 1 and Null.
    const QStringList attendu[] = {{"1", "A1", "vent", "15", "480", "Nominal"},
                                   {"2", "A9", "", "15", "600", ""},
                                   {"3", "B1", "froid", "-10", "180", "Nominal"},
                                   {"4", "DP1", "déformation permanente", "-10", "180", "Nominal"},
                                   {"5", "G1", "givre", "15", "0", "Lim. élastique"}};
    // r starts at 1 to skip the headers; attendu is 0-based, hence r - 1.
    for (int r = 1; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(g.TextMatrix(r, c), attendu[r - 1][c]) << r << " " << c;
    EXPECT_EQ(g.TextMatrix(0, 3), "Température\n(°C)");
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_FALSE(g.Editable());
    photographie(*f.exterieur(), "editeur_hypotheses");
    QTest::keyClick(f.BtnFermer, Qt::Key_Escape);
    // The window's deletion is posted as an event. Sending the posted DeferredDelete events now
    // carries it out, so SiChargee() can report nullptr.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditerHypo::SiChargee(), nullptr);

    // A row without temperature stops the listing at that row.
    base().execute("UPDATE \"Hypothèse\" SET \"Température\" = NULL WHERE Nom = 'B1'");
    // Reopening after the temperature of B1 is set to NULL must raise exactly one message.
    editeurs::FichierEditerHypos_Click();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Erreur InitListeHypos: Utilisation incorrecte de Null"});
    // Row 2 still shows A9, the row before B1: the rows listed before the error remain.
    EXPECT_EQ(EditerHypo::Instance().ListeHypos->TextMatrix(2, 1), "A9");
}
