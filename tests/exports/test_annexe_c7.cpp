// Annex C7: where each pole is counted, and the export of a study into the
// template (rows, counters, header, messages, the file handed to the viewer).
#include "AideExports.h"
#include "exports/CategoriesC7.h"
#include "exports/Commandes.h"
#include "model/Globals.h"
#include "UiScriptee.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using aide::choisit;
using aide::pole;
using annexeC7::Compte;

namespace {

// One table row: a label printed on failure, then the reference, nature, class and height given to
// aide::support, then the (column, value) counts expected. An empty vector means the pole is
// counted in no column.
struct Cas {
    const char* quoi;
    const char* nature;
    const char* classe;
    const char* ref;
    double hauteur;
    std::vector<Compte> attendu;
};

// The order-sheet cases require exact matching on nature and reference prefix: "fm", "FM " and "
// M2-7" give nothing, while the class " NXMY " still counts, so blanks around the class are
// tolerated. The twinned metal classes (NXMX, NXMY, NXMZ, JNXM) double the value: M2-7 at 7 m
// gives (5,1) with NX but (5,2) with NXMX. Heights of 6 and 12 m land in no column.
const Cas kCommande[] = {
    {"métal M2 7 m", "FM", "NX", "M2-7", 7, {{5, 1}}},
    {"métal ME 8 m", "FM", "NX", "ME-8", 8, {{6, 1}}},
    {"métal M2 10 m", "FM", "NX", "M2-10", 10, {{7, 1}}},
    {"métal ME 10 m : rien", "FM", "NX", "ME-10", 10, {}},
    {"métal M4 7 m", "FM", "NX", "M4-7", 7, {{8, 1}}},
    {"métal M4 8 m", "FM", "NX", "M4-8", 8, {{9, 1}}},
    {"métal M4 10 m : rien", "FM", "NX", "M4-10", 10, {}},
    {"métal jumelé NXMX 7 m", "FM", "NXMX", "M2-7", 7, {{5, 2}}},
    {"métal jumelé NXMY", "FM", " NXMY ", "M4-8", 8, {{9, 2}}},
    {"métal jumelé NXMZ", "FM", "NXMZ", "ME-7", 7, {{5, 2}}},
    {"métal jumelé JNXM", "FM", "JNXM", "M2-8", 8, {{6, 2}}},
    {"métal autre préfixe", "FM", "NX", "MX-7", 7, {}},
    {"métal 6 m", "FM", "NX", "M2-6", 6, {}},
    {"composite FL 7/8/10", "F", "F", "FL-7", 7, {{10, 1}}},
    {"composite FL 8", "F", "F", "FL-8", 8, {{11, 1}}},
    {"composite FL 10", "F", "F", "FL-10", 10, {{12, 1}}},
    {"composite FR 7", "F", "F", "FR-7", 7, {{13, 1}}},
    {"composite FR 8", "F", "F", "FR-8", 8, {{14, 1}}},
    {"composite FR 10", "F", "F", "FR-10", 10, {{15, 1}}},
    {"composite FC 7", "F", "F", "FC-7", 7, {{10, 2}}},
    {"composite FC 8", "F", "F", "FC-8", 8, {{11, 2}}},
    {"composite FC 10", "F", "F", "FC-10", 10, {{12, 2}}},
    {"composite 12 m", "F", "F", "FC-12", 12, {}},
    {"bois", "NX", "NX", "B3-8", 8, {}},
    {"nature en minuscules", "fm", "NX", "M2-7", 7, {}},
    {"préfixe en minuscules", "FM", "NX", "m2-7", 7, {}},
    {"nature avec blanc", "FM ", "NX", "M2-7", 7, {}},
    {"préfixe précédé d'un blanc", "FM", "NX", " M2-7", 7, {}},
    {"référence d'un caractère", "F", "F", "F", 7, {}},
    {"référence vide", "FM", "NX", "", 7, {}},
};

// On the restitution sheet the height must match exactly: 6.25 m counts, but 6, 9 and 6.2500001 m
// count nowhere. A JNX wooden pole at 7 m is split as (2,1) and (3,1), where NXY at 7 m puts 2 in
// column 3. BO rows with an empty reference still count. For metal, references outside MX, MT, M2,
// ME and M4, including an empty one, fall into columns 8 to 10.
const Cas kRestitution[] = {
    {"bois NX 6,25 m", "NX", "NX", "B3", 6.25, {{2, 1}}},
    {"bois NX 7 m", "NX", "NX", "B3", 7, {{3, 1}}},
    {"bois NX 8 m", "NX", "NX", "B3", 8, {{4, 1}}},
    {"bois NX 10 m", "NX", "NX", "B3", 10, {{7, 1}}},
    {"bois HNX avec blancs", "NX", "  HNX ", "B3", 8, {{4, 1}}},
    {"bois JNX 6,25 m", "NX", "JNX", "B3", 6.25, {{2, 2}}},
    {"bois JNX 7 m", "NX", "JNX", "B3", 7, {{2, 1}, {3, 1}}},
    {"bois JNX 8 m", "NX", "JNX", "B3", 8, {{3, 1}, {4, 1}}},
    {"bois JNX 10 m", "NX", "JNX", "B3", 10, {{7, 2}}},
    {"bois NXX 6,25 m", "NX", "NXX", "B3", 6.25, {{2, 2}}},
    {"bois NXY 7 m", "NX", "NXY", "B3", 7, {{3, 2}}},
    {"bois NXZ 8 m", "NX", "NXZ", "B3", 8, {{4, 2}}},
    {"bois NXX 10 m", "NX", "NXX", "B3", 10, {{7, 2}}},
    {"bois d'une autre classe", "NX", "P", "B3", 8, {}},
    {"bois de 6 m", "NX", "NX", "B3", 6, {}},
    {"bois de 9 m", "NX", "NX", "B3", 9, {}},
    {"bois d'un cheveu au-dessus de 6,25 m", "NX", "NX", "B3", 6.2500001, {}},
    {"bois classe en minuscules", "NX", "nx", "B3", 8, {}},
    {"bois BO 7 m", "BO", "NX", "B3", 7, {{5, 1}}},
    {"bois BO 8 m", "BO", "JNX", "", 8, {{6, 1}}},
    {"bois BO 10 m", "BO", "NX", "B3", 10, {}},
    {"métal MX 6/7/8", "FM", "NX", "MX1", 6, {{11, 1}}},
    {"métal MX 7", "FM", "NX", "MX1", 7, {{12, 1}}},
    {"métal MX 8", "FM", "NX", "MX1", 8, {{13, 1}}},
    {"métal MX 10", "FM", "NX", "MX1", 10, {}},
    {"métal MT 6", "FM", "NX", "MT1", 6, {{14, 1}}},
    {"métal MT 7", "FM", "NX", "MT1", 7, {{15, 1}}},
    {"métal MT 8", "FM", "NX", "MT1", 8, {{16, 1}}},
    {"métal M2 6", "FM", "NX", "M21", 6, {{8, 1}}},
    {"métal M2 7", "FM", "NX", "M21", 7, {{17, 1}}},
    {"métal M2 8", "FM", "NX", "M21", 8, {{18, 1}}},
    {"métal M2 10", "FM", "NX", "M21", 10, {{19, 1}}},
    {"métal ME 6", "FM", "NX", "ME1", 6, {{8, 1}}},
    {"métal ME 7", "FM", "NX", "ME1", 7, {{17, 1}}},
    {"métal ME 8", "FM", "NX", "ME1", 8, {{18, 1}}},
    {"métal ME 10", "FM", "NX", "ME1", 10, {}},
    {"métal M4 6", "FM", "NX", "M41", 6, {{8, 1}}},
    {"métal M4 7", "FM", "NX", "M41", 7, {{20, 1}}},
    {"métal M4 8 jumelé", "FM", "NXMX", "M41", 8, {{21, 2}}},
    {"métal autre 6", "FM", "NX", "MC1", 6, {{8, 1}}},
    {"métal autre 7", "FM", "NX", "MC1", 7, {{9, 1}}},
    {"métal autre 8 jumelé JNXM", "FM", "JNXM", "", 8, {{10, 2}}},
    {"métal autre 10", "FM", "NX", "MC1", 10, {}},
    {"composite FL 7", "F", "F", "FL1", 7, {{22, 1}}},
    {"composite FL 8", "F", "F", "FL1", 8, {{23, 1}}},
    {"composite FL 10", "F", "F", "FL1", 10, {{24, 1}}},
    {"composite FR 7", "F", "F", "FR1", 7, {{25, 1}}},
    {"composite FR 8", "F", "F", "FR1", 8, {{26, 1}}},
    {"composite FR 10", "F", "F", "FR1", 10, {{27, 1}}},
    {"composite FC 8", "F", "F", "FC1", 8, {{23, 2}}},
    {"composite FC 10", "F", "F", "FC1", 10, {{24, 2}}},
    {"composite autre préfixe", "F", "F", "FS1", 8, {}},
    {"béton", "BE", "NX", "B3", 8, {}},
    {"nature en minuscules", "nx", "NX", "B3", 8, {}},
};

// Joins the pairs in order as "(col,val)". A single string comparison then checks order,
// duplicates and emptiness together, and a failure prints readably: {{5,2}} gives "(5,2)" and an
// empty vector gives "".
std::string texte(const std::vector<Compte>& c)
{
    std::string s;
    for (const auto& x : c)
        s += "(" + std::to_string(x.colonne) + "," + std::to_string(x.valeur) + ")";
    return s;
}

// Every kCommande row goes through ComptesCommande. c.quoi names the failing row, since every row
// runs in this one test.
TEST(CategoriesC7, LigneDeCommande)
{
    for (const Cas& c : kCommande)
        EXPECT_EQ(texte(annexeC7::ComptesCommande(aide::support(c.ref, c.nature, c.classe, c.hauteur))),
                  texte(c.attendu))
            << c.quoi;
}

TEST(CategoriesC7, LigneDeRestitution)
{
    for (const Cas& c : kRestitution)
        EXPECT_EQ(texte(annexeC7::ComptesRestitution(aide::support(c.ref, c.nature, c.classe, c.hauteur))),
                  texte(c.attendu))
            << c.quoi;
}

// The expectations make EstExclu true only for option 0 whose chosen nature is NX or FM and whose
// class is H followed by that same nature, with blanks around the class allowed. Option 1, crossed
// pairs such as NX/HFM, lower case and BO are not excluded.
TEST(CategoriesC7, ExclusionsDuRemplacementSeulement)
{
    struct E {
        const char* nature;
        const char* classe;
        int option;
        bool exclu;
    } cas[] = {
        {"NX", "HNX", 0, true},  {"NX", " HNX ", 0, true}, {"FM", "HFM", 0, true}, {"FM", "HFM ", 0, true},
        {"NX", "HNX", 1, false}, {"FM", "HFM", 1, false},  {"NX", "HFM", 0, false}, {"FM", "HNX", 0, false},
        {"nx", "HNX", 0, false}, {"NX", "hnx", 0, false},  {"BO", "HNX", 0, false},
    };
    for (const E& e : cas) {
        auto zor = pole("P");
        // Only the choice varies between rows; the pole itself is the bare pole("P") each time, so
        // the result rests on option, nature and class alone.
        choisit(*zor, e.option, "X", e.nature, e.classe, 8);
        EXPECT_EQ(annexeC7::EstExclu(*zor), e.exclu) << e.nature << "/" << e.classe << "/" << e.option;
    }
    // This pole carries NX/HNX as its own data but has no choice, and it is not excluded: the rule
    // looks at the choice, not at the pole.
    EXPECT_FALSE(annexeC7::EstExclu(*pole("sans choix", "X", "NX", "HNX", 8)));
}

// ---- Export ------------------------------------------------------------------

class ExportC7 : public aide::TestExports {
protected:
    // Records the messages shown and the documents handed to the viewer. The export tests compare
    // both after each call.
    AvecUiScriptee ui;
    // Poles are exported in the order ajoute added them, and that order is the row order the
    // checks expect.
    clsZORCol etude;

    // Returns the pole so a test can still edit it. The export test sets fields after adding and
    // expects them in the file.
    ZORPtr ajoute(ZORPtr zor)
    {
        etude.AddObj(zor);
        return zor;
    }
};

TEST_F(ExportC7, CompteursEnteteEtTexteDeColonneA)
{
    // A pole without a choice, an excluded replacement, then: replacement,
    // reinforcement, replacement. The header comes from the first listed pole.
    ajoute(pole("P0"));
    auto exclu = ajoute(pole("P1"));
    choisit(*exclu, 0, "HNX-8", "NX", "HNX", 8);
    // P1 is an excluded pair (option 0, NX/HNX), so it gives no row. Its reference must not reach
    // D3, which has to come from a, the first pole listed.
    exclu->RefCommande = QStringLiteral("pas celle-ci");
    // A name starting with '=' must come back as the text "=1+1" in a string cell with its "p"
    // flag set, as the A18 checks require.
    auto a = ajoute(pole("=1+1", "B3-8", "NX", "JNX", 7));
    // M2-7 under NXMX at 7 m counts (5,2) in kCommande. Column 5 is E, hence "2" in E18.
    choisit(*a, 0, "M2-7", "FM", "NXMX", 7);
    a->RefCommande = QStringLiteral("CMD-0042");
    a->DateCommande = QStringLiteral("01/02/2026");
    a->Commune = QStringLiteral("Saint-Éloi");
    a->Operateur = QStringLiteral("Opérateur Un");
    // The K7 check requires a string cell, so "00123" keeps its leading zeros.
    a->SousTraitant = QStringLiteral("00123");
    auto b = ajoute(pole("P3", "B3-8", "NX", "HNX", 8));
    choisit(*b, 1, "HNX-8", "NX", "HNX", 8);
    auto c = ajoute(pole("007", "MC-8", "FM", "NX", 8));
    // FC-8 at 8 m counts (11,2). Column 11 is K, hence "2" in K20.
    choisit(*c, 0, "FC-8", "F", "F", 8);

    // Any file left by an earlier run is deleted first, so it cannot satisfy the checks.
    const QString nom = aide::sortie(QStringLiteral("c7-compteurs.xlsx"));
    QFile::remove(nom);
    ASSERT_TRUE(etude.ExportAnnexeC7(nom));
    // A successful export shows exactly one message naming the file and opens that file once.
    EXPECT_EQ(ui->messages, std::vector<QString>{"Export terminé\r\nAnnexe C7 enregistrée : " + nom});
    EXPECT_EQ(ui->documentsOuverts, std::vector<QString>{nom});

    const aide::Lu lu = aide::lire(nom);
    // Sheet 0 is the order sheet and sheet 1 the restitution sheet.
    ASSERT_EQ(lu.feuilles.size(), 2);
    EXPECT_EQ(lu.valeur(0, "D3"), "CMD-0042");
    // The order date, a date shown dd/mm/yyyy whatever the machine's language.
    EXPECT_EQ(lu.valeur(0, "H3"), "2026-02-01T00:00:00");
    EXPECT_EQ(lu.cellule(0, "H3").value("f").toString(), "dd/mm/yyyy");
    EXPECT_EQ(lu.valeur(0, "B4"), "Saint-Éloi");
    EXPECT_EQ(lu.valeur(0, "K5"), "Opérateur Un");
    EXPECT_EQ(lu.valeur(0, "K7"), "00123");
    EXPECT_EQ(lu.cellule(0, "K7").value("t").toString(), "s");
    // Order rows 18, 19, 20.
    EXPECT_EQ(lu.valeur(0, "A18"), "=1+1");
    EXPECT_EQ(lu.cellule(0, "A18").value("t").toString(), "s");
    EXPECT_TRUE(lu.cellule(0, "A18").value("p").toBool());
    EXPECT_EQ(lu.valeur(0, "B18"), "B3-8");
    EXPECT_EQ(lu.valeur(0, "C18"), "Remplacement");
    EXPECT_EQ(lu.valeur(0, "D18"), "M2-7");
    EXPECT_EQ(lu.valeur(0, "E18"), "2");
    EXPECT_EQ(lu.valeur(0, "A19"), "P3");
    EXPECT_EQ(lu.valeur(0, "C19"), "Renforcement");
    EXPECT_EQ(lu.valeur(0, "D19"), "HNX-8");
    EXPECT_EQ(lu.valeur(0, "A20"), "007");
    EXPECT_TRUE(lu.cellule(0, "A20").value("p").toBool());
    EXPECT_EQ(lu.valeur(0, "K20"), "2");
    // Only three order rows exist: P0 has no choice and P1 is excluded.
    EXPECT_EQ(lu.valeur(0, "A21"), "");
    // Restitution rows 18 and 19: the reinforcement has none.
    EXPECT_EQ(lu.valeur(1, "A18"), "=1+1/B3-8");
    // a's own pole is B3-8, NX/JNX at 7 m. That gives (2,1),(3,1), hence "1" in B18 and C18.
    EXPECT_EQ(lu.valeur(1, "B18"), "1");
    EXPECT_EQ(lu.valeur(1, "C18"), "1");
    EXPECT_EQ(lu.valeur(1, "A19"), "007/MC-8");
    // 007 is MC-8, FM/NX at 8 m. That lands in column 10 (J) with value 1. The reinforced P3 has
    // no restitution row, so 007 takes row 19.
    EXPECT_EQ(lu.valeur(1, "J19"), "1");
    EXPECT_EQ(lu.valeur(1, "A20"), "");
    // Nothing else written beside the template's own labels.
    const aide::Lu modele = aide::lire(aide::dossierModeles()
                                       + "/Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx");
    // 5 header cells (D3, H3, B4, K5, K7), plus 3 rows with A to D filled, plus E18 and K20, gives
    // 5 + 12 + 2.
    EXPECT_EQ(lu.remplies(0).size(), modele.remplies(0).size() + 5 + 4 * 3 + 2);
    // 2 names in column A plus the 3 counts in B18, C18 and J19.
    EXPECT_EQ(lu.remplies(1).size(), modele.remplies(1).size() + 2 + 3);

    const auto csv = aide::enCsv({nom}, {2});
    ASSERT_EQ(csv.size(), 1u);
    // The content checks run only when the conversion returns both sheets.
    if (csv[0].size() == 2) {
        // Quotes are stripped so fields compare as bare comma-separated text: name, reference,
        // kind, choice, count.
        const QString commande = QString(csv[0][0]).remove(QLatin1Char('"'));
        EXPECT_TRUE(commande.contains("=1+1,B3-8,Remplacement,M2-7,2")) << commande.toStdString();
        EXPECT_TRUE(commande.contains("CMD-0042")) << commande.toStdString();
        EXPECT_TRUE(csv[0][1].contains("007/MC-8")) << csv[0][1].toStdString();
    }
}

TEST_F(ExportC7, RienAChoisirDonneLEnteteSansLigne)
{
    // A single-pole study (empty collection, the current pole calculation's
    // general data) and a study without any choice: no row, but the header
    // names the order, the commune, the date, the operator and the
    // subcontractor the study has; every other cell is the template's.
    const QString modele = aide::dossierModeles()
                         + "/Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx";
    const aide::Lu nu = aide::lire(modele);
    // The five header fields are set on the current pole and on each pole of the two-pole study.
    // With n = 0 the header can therefore only come from ggZOR.
    const auto generales = [](clsZOR& z) {
        z.RefCommande = QStringLiteral("CMD-0099");
        z.DateCommande = QStringLiteral("03/04/2026");
        z.Commune = QStringLiteral("Saint-Éloi");
        z.Operateur = QStringLiteral("Opérateur Un");
        z.SousTraitant = QStringLiteral("ACME");
    };
    generales(*ggZOR());
    // n = 0 is an empty collection, and n = 2 is two poles with no choice. Neither may produce a
    // row.
    for (int n : {0, 2}) {
        clsZORCol e;
        for (int i = 0; i < n; ++i) {
            auto z = pole(QStringLiteral("P%1").arg(i));
            generales(*z);
            e.AddObj(z);
        }
        const QString nom = aide::sortie(QStringLiteral("c7-vide-%1.xlsx").arg(n));
        QFile::remove(nom);
        // Messages are cleared on each pass, so the equality sees only this export's message.
        ui->messages.clear();
        ASSERT_TRUE(e.ExportAnnexeC7(nom));
        EXPECT_EQ(ui->messages, std::vector<QString>{"Export terminé\r\nAnnexe C7 enregistrée : " + nom});
        const aide::Lu lu = aide::lire(nom);
        EXPECT_EQ(lu.feuilles, nu.feuilles);
        EXPECT_EQ(lu.valeur(0, "D3"), "CMD-0099") << n;
        EXPECT_EQ(lu.valeur(0, "H3"), "2026-04-03T00:00:00") << n;
        EXPECT_EQ(lu.valeur(0, "B4"), "Saint-Éloi") << n;
        EXPECT_EQ(lu.valeur(0, "K5"), "Opérateur Un") << n;
        EXPECT_EQ(lu.valeur(0, "K7"), "ACME") << n;
        // Exactly the five header cells are added on the order sheet, and the restitution sheet is
        // left as in the template.
        EXPECT_EQ(lu.remplies(0).size(), nu.remplies(0).size() + 5) << n;
        EXPECT_EQ(lu.remplies(1), nu.remplies(1)) << n;
        EXPECT_EQ(lu.valeur(0, "A18"), "") << n;
    }
    aide::enCsv({aide::sortie("c7-vide-0.xlsx"), aide::sortie("c7-vide-2.xlsx")}, {2, 2});
}

TEST_F(ExportC7, ModeleAbsentOuDossierAbsent)
{
    auto a = ajoute(pole("P1"));
    choisit(*a, 0, "M2-7", "FM", "NX", 7);
    QTemporaryDir vide;
    const QString nom = vide.filePath("c7.xlsx");

    // With ggRepInitial pointing at an empty folder, the template cannot be found there. The
    // export must then return false, show one error message, write nothing and open nothing.
    ggRepInitial = vide.path();
    EXPECT_FALSE(etude.ExportAnnexeC7(nom));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur export annexe C7 : ")) << ui->messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(nom));
    EXPECT_TRUE(ui->documentsOuverts.empty());

    // A folder that does not exist: the save fails and says so.
    ggRepInitial = aide::dossierModeles();
    ui->messages.clear();
    // The parent folder of this path does not exist.
    const QString ailleurs = vide.filePath("absent/c7.xlsx");
    EXPECT_FALSE(etude.ExportAnnexeC7(ailleurs));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur export annexe C7 : ")) << ui->messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(ailleurs));
    EXPECT_TRUE(ui->documentsOuverts.empty());
    // Nothing at all may appear in the temporary folder, not even the missing subfolder.
    EXPECT_EQ(QDir(vide.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// The expectations require these rules. With a reference, '/' and ':' are dropped, so "CMD/12:3"
// gives "CMD123_C7.xlsx". Without one, commune and address are joined by a blank, trailing blanks
// kept, so "Ville " gives "Ville  1 rue Haute". Slashes and backslashes vanish ("../../etc" gives
// "....etc"). An all-blank commune becomes "NomCommune", and '*' and '?' are dropped.
TEST_F(ExportC7, NomDuFichierSelonLaCommande)
{
    struct N {
        const char* ref;
        const char* commune;
        const char* adresse;
        const char* attendu;
    } cas[] = {
        {"CMD/12:3", "Ville", "Rue", "CMD123_C7.xlsx"},
        {"", "Ville ", "1 rue Haute", "Ville  1 rue Haute_Annexe C7.xlsx"},
        {"", "../../etc", "a/b\\c", "....etc abc_Annexe C7.xlsx"},
        {"", "   ", "rue*?", "NomCommune rue_Annexe C7.xlsx"},
    };
    // The folder is taken from the study workbook's path.
    ggFichierListeAppuis = QStringLiteral("/tmp/etudes/etude.xlsx");
    for (const N& n : cas) {
        clsZOR zor;
        zor.RefCommande = QString::fromUtf8(n.ref);
        zor.Commune = QString::fromUtf8(n.commune);
        zor.Support->Adresse = QString::fromUtf8(n.adresse);
        EXPECT_EQ(exports::NomFichierAnnexeC7(zor), QStringLiteral("/tmp/etudes/") + QString::fromUtf8(n.attendu));
        // zor.Adresse must hold the address exactly as given, with none of the dropped characters
        // removed.
        EXPECT_EQ(zor.Adresse, QString::fromUtf8(n.adresse));
    }
    // Without a study workbook: the application folder.
    ggFichierListeAppuis.clear();
    clsZOR zor;
    zor.RefCommande = QStringLiteral("R1");
    EXPECT_EQ(exports::NomFichierAnnexeC7(zor), ggRepInitial + QStringLiteral("/R1_C7.xlsx"));
}

TEST_F(ExportC7, CommandeDeLaFenetrePrincipale)
{
    QTemporaryDir dossier;
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    auto a = pole("P1");
    choisit(*a, 1, "FL-7", "F", "F", 7);
    a->RefCommande = QStringLiteral("R7");
    ggZORCol()->AddObj(a);
    ggZOR() = a;
    // The window command exports the global collection. It names the file from the current pole's
    // reference R7 in the workbook's folder.
    exports::ExportExcelfichierAnnexeC7();
    EXPECT_EQ(ui->messages, std::vector<QString>{"Export terminé\r\nAnnexe C7 enregistrée : " + dossier.filePath("R7_C7.xlsx")});
    EXPECT_TRUE(QFile::exists(dossier.filePath("R7_C7.xlsx")));
}

// The annex's name comes from the study: a link of that name to the study
// workbook itself is not written through; the window names it and never
// says "Export terminé".
TEST_F(ExportC7, LaCommandeNEcritPasAuTraversDUnLienVersLEtude)
{
    QTemporaryDir dossier;
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    {
        QFile f(ggFichierListeAppuis);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("le classeur de l'étude");
    }
    const QString lien = dossier.filePath("R7_C7.xlsx");
    // The link's target is relative, so it points at etude.xlsx in the same folder.
    ASSERT_TRUE(QFile::link("etude.xlsx", lien));
    auto a = pole("P1");
    choisit(*a, 1, "FL-7", "F", "F", 7);
    a->RefCommande = QStringLiteral("R7");
    ggZORCol()->AddObj(a);
    ggZOR() = a;
    exports::ExportExcelfichierAnnexeC7();
    // One error message, and no "Export terminé": it names the link and the canonical path of its
    // target. The study's content and the link itself must stay as they were.
    EXPECT_EQ(ui->messages, std::vector<QString>{"Erreur export annexe C7 : Le fichier « " + lien + " » est un lien vers « "
                                                 + QFileInfo(ggFichierListeAppuis).canonicalFilePath()
                                                 + " » : il n'est pas remplacé."});
    QFile f(ggFichierListeAppuis);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("le classeur de l'étude"));
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
}

}

// A study with more replaced poles than one page holds: the rows below the
// template's frame are framed as the rows above, on both sheets.
TEST_F(ExportC7, LesLignesAuDelaDuCadreDuModeleSontEncadrees)
{
    // Sixty twinned replacements, each with a restitution, fill rows 18 to 77 on both sheets.
    for (int i = 0; i < 60; ++i) {
        auto zor = ajoute(pole(QStringLiteral("P%1").arg(i), "B3-8", "NX", "JNX", 7));
        choisit(*zor, 0, "M2-7", "FM", "NXMX", 7);
    }
    const QString nom = aide::sortie(QStringLiteral("c7-long.xlsx"));
    QFile::remove(nom);
    ASSERT_TRUE(etude.ExportAnnexeC7(nom));
    const aide::Lu lu = aide::lire(nom);
    ASSERT_EQ(lu.feuilles.size(), 2);
    for (int feuille : {0, 1}) {
        // The last framed column is O on the order sheet and AA on the restitution sheet.
        const QString derniere = feuille == 0 ? QStringLiteral("O") : QStringLiteral("AA");
        for (int ligne : {18, 60, 77}) {
            EXPECT_EQ(lu.valeur(feuille, QStringLiteral("A%1").arg(ligne)).isEmpty(), false) << feuille << " " << ligne;
            for (const QString& col : {QStringLiteral("A"), derniere}) {
                const QJsonObject c = lu.cellule(feuille, col + QString::number(ligne));
                EXPECT_EQ(c.value("l").toString(), "thin") << feuille << " " << col.toStdString() << ligne;
                EXPECT_EQ(c.value("bb").toString(), "thin") << feuille << " " << col.toStdString() << ligne;
                EXPECT_EQ(c.value("rb").toString(), "thin") << feuille << " " << col.toStdString() << ligne;
            }
        }
        // Row 78 has no left border, so the framing stops at the last written row.
        EXPECT_TRUE(lu.cellule(feuille, QStringLiteral("A78")).value("l").toString().isEmpty()) << feuille;
    }
}
