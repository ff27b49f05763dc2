// Annex C4 pole records: the ticks of each kind of pole, and the export of the
// chosen poles (paths, log, earlier records, failures, the final warning).
#include "workbook/EcritureEtude.h"
#include "AideExports.h"
#include "exports/ChoixPlusieursSupport.h"
#include "exports/Commandes.h"
#include "exports/FicheMIRALD.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "classeur/OuvreExcel.h"
#include "UiScriptee.h"
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstring>

using aide::choisit;
using aide::pole;

namespace {

// Template file name; each test joins it to aide::dossierModeles() to open a fresh record or to
// copy one into place.
const QString kModele = QStringLiteral("Annexe C4-Fiche MIRALD.xlsx");

// Every cell of the layout that a tick may go into.
QStringList casesACocher()
{
    // Twenty-three fixed cells plus T22..T36 and ten J cells, 48 in all with no repeat, so every
    // cell the fill may tick is checked for a stray value.
    QStringList c = {"G5", "G6", "N5", "N6", "T18", "Q19", "T19", "Q20", "T20", "E18", "H18", "K18", "N18",
                     "E19", "H19", "K19", "N19", "E20", "H20", "K20", "N20", "J22", "T38"};
    for (int l = 22; l <= 36; ++l)
        c << QStringLiteral("T%1").arg(l);
    for (int l : {29, 30, 31, 32, 33, 37, 38, 39, 40, 41})
        c << QStringLiteral("J%1").arg(l);
    return c;
}

// Collects the cells holding "X" and fails the test on any other non-empty text, so a wrong mark
// such as "x" is reported rather than read as unticked; the result is sorted so it can be compared
// with a sorted expectation.
QStringList cochees(const classeur::Worksheet& f)
{
    QStringList r;
    for (const QString& c : casesACocher()) {
        const QString v = f.Range(c).Text();
        if (v == "X")
            r << c;
        else
            EXPECT_EQ(v, "") << c.toStdString();
    }
    r.sort();
    return r;
}

// One fill case: quoi is printed when the case fails, appui builds a new pole each time it is
// called, and attendu lists the expected ticks in any order.
struct Cas {
    const char* quoi;
    std::function<ZORPtr()> appui;
    QStringList attendu;
};

// Applies f to the pole and returns the same pointer, so a case can adjust support fields inside a
// single return expression.
ZORPtr avec(ZORPtr z, const std::function<void(clsZOR&)>& f)
{
    f(*z);
    return z;
}

// Each case fills sheet 1 of a new workbook made from the template, so no tick left by an earlier
// case can be counted for the next one.
TEST(FicheC4, CasesCocheesSelonLAppuiDecrit)
{
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    // Cases differ by reference, nature, class and height; some pairs differ only in case or
    // spacing: "FC7 ANC MAX" ticks J22 but "FC7 anc" does not, and the lowercase "ms1"/"fm" pole
    // keeps only G5 and T19.
    const Cas cas[] = {
        {"conservé, verticalité Non",
         [] { return avec(pole("A", "XX", "BE", "P", 7), [](clsZOR& z) { z.Support->o_ControleVerticalite = 2; }); },
         {"G5", "N6", "Q19"}},
        {"remplacé : type et hauteur du remplaçant", [] {
             auto z = pole("A", "B3-8", "NX", "NX", 8);
             choisit(*z, 0, "FL-10", "F", "F", 10);
             z->Support->o_ControleVerticalite = 2;
             return z;
         },
         {"E20", "G6", "H20", "Q20"}},
        {"renforcé", [] {
             auto z = pole("A", "B3-8", "NX", "NX", 8);
             choisit(*z, 1, "MC-12", "FM", "NXMZ", 12);
             return z;
         },
         {"E19", "N18", "N20", "N5", "T20"}},
        {"bois HNX de 8 m", [] { return pole("A", "XX", "NX", "HNX", 8); }, {"E18", "G5", "N19", "T19"}},
        {"bois B3, jumelé", [] { return pole("A", "B3-7", "NX", " JNX ", 6.25); }, {"E18", "G5", "K19", "N18", "T18"}},
        {"bois NXY de 6 m", [] { return pole("A", "XX", "NX", "NXY", 6); }, {"E18", "G5", "N20", "T18"}},
        {"métal ME : H20 et N20", [] { return pole("A", "ME7", "FM", "NX", 9); }, {"E19", "G5", "H20", "N20"}},
        {"métal MS, MI, MF, MH, M3", [] { return pole("A", "MS1", "FM", "JNXM", 6.2500001); }, {"E19", "G5", "H18", "K19"}},
        {"métal MI", [] { return pole("A", "MI1", "FM", "NX", 7); }, {"E19", "G5", "H19", "Q19"}},
        {"métal M4", [] { return pole("A", "M41", "FM", "NX", 7); }, {"E19", "G5", "K20", "Q19"}},
        {"métal MH", [] { return pole("A", "MH1", "FM", "NX", 7); }, {"E19", "G5", "N19", "Q19"}},
        {"métal M3", [] { return pole("A", "M31", "FM", "NX", 7); }, {"E19", "G5", "N18", "Q19"}},
        {"composite FS, FR, FC, FH", [] { return pole("A", "FS1", "F", "F", 7); }, {"E20", "G5", "H18", "Q19"}},
        {"composite FR", [] { return pole("A", "FR1", "F", "F", 7); }, {"E20", "G5", "K20", "Q19"}},
        {"composite FC", [] { return pole("A", "FC1", "F", "F", 7); }, {"E20", "G5", "N20", "Q19"}},
        {"composite FH", [] { return pole("A", "FH1", "F", "F", 7); }, {"E20", "G5", "N19", "Q19"}},
        {"béton 197, classe H…Z", [] { return pole("A", "197", "BE", "HZ", 9); }, {"E19", "G5", "N18", "N19"}},
        {"nature et préfixe en minuscules, classe avec blanc",
         [] { return pole("A", "ms1", "fm", " HNXZ ", 8); }, {"G5", "T19"}},
        {"référence vide ou courte", [] { return pole("A", "M", "FM", "", 8); }, {"E19", "G5", "T19"}},
        {"ancrage", [] { return pole("A", "FC7 ANC MAX", "F", "FY", 7); }, {"E20", "G5", "J22", "N20", "Q19"}},
        {"ancrage en minuscules", [] { return pole("A", "FC7 anc", "F", "FY", 7); }, {"E20", "G5", "N20", "Q19"}},
        {"codes de terrain", [] {
             return avec(pole("A", "XX", "BE", "P", 9), [](clsZOR& z) {
                 z.Support->Milieu = " TER ";
                 z.Support->VoisinageElec = "HBP";
                 z.Support->Vehicule = "IN8 ";
                 z.Support->Strategique = "PCE";
             });
         },
         {"G5", "T23", "T33", "T35", "T38"}},
        {"autres codes", [] {
             return avec(pole("A", "XX", "BE", "P", 9), [](clsZOR& z) {
                 z.Support->Milieu = "BMP";
                 z.Support->VoisinageElec = "bnc";
                 z.Support->Vehicule = "INV";
                 z.Support->Strategique = "VID";
             });
         },
         {"G5", "J41", "T22", "T34"}},
    };
    for (const Cas& c : cas) {
        // Closing each workbook after its check keeps the Application from piling up one open
        // workbook per case.
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/" + kModele);
        QString noms;
        // noms is an out parameter that the fill appends to; this loop does not check it.
        ficheC4::Remplit(wb.Sheets(1), *c.appui(), noms);
        QStringList attendu = c.attendu;
        attendu.sort();
        EXPECT_EQ(cochees(wb.Sheets(1)), attendu) << c.quoi;
        wb.Close();
    }
    // Each code of its group ticks its own cell and clears the others.
    const char* codes[][2] = {{"BMP", "T22"}, {"TER", "T23"}, {"ROC", "T24"}, {"SOC", "T25"}, {"BNC", "T26"},
                              {"BNP", "T27"}, {"BGC", "T28"}, {"BGP", "T29"}, {"HAC", "T30"}, {"HAP", "T31"},
                              {"HBC", "T32"}, {"HBP", "T33"}, {"INV", "T34"}, {"IN8", "T35"}, {"IN9", "T36"},
                              {"SPB", "J29"}, {"SPC", "J30"}, {"PCG", "J31"}, {"PCP", "J32"}, {"PCH", "J33"},
                              {"TCR", "J37"}, {"TDL", "J38"}, {"TRM", "J39"}, {"TRN", "J40"}, {"VID", "J41"},
                              {"PCE", "T38"}};
    // All four fields get the same code, so whichever field knows it must tick exactly that code's
    // cell and no other field may tick anything; G5 comes with this base pole, as in the cases
    // above that call no choisit.
    for (const auto& [code, cellule] : codes) {
        auto z = pole("A", "XX", "BE", "P", 9);
        z->Support->Milieu = z->Support->VoisinageElec = z->Support->Vehicule = z->Support->Strategique = code;
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/" + kModele);
        QString noms;
        ficheC4::Remplit(wb.Sheets(1), *z, noms);
        EXPECT_EQ(cochees(wb.Sheets(1)), (QStringList{"G5", cellule})) << code;
        // noms is "A" only for cells T26..T33: BNC gives T26, so "A"; BMP gives T22, so empty; SPC
        // gives J30, which fails the "T" test, so empty.
        EXPECT_EQ(noms, QString(cellule).startsWith("T") && QString(cellule).mid(1).toInt() >= 26
                                && QString(cellule).mid(1).toInt() <= 33
                            ? "A" : "")
            << code;
        wb.Close();
    }
}

TEST(FicheC4, IdentificationDeLAppuiEtudie)
{
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    // A name beginning with "=" and holding "/" checks that D8 keeps it as text rather than a
    // formula and that the sheet name is not changed to it.
    auto z = pole("=A/1", "B3-8", "NX", "NX", 8);
    choisit(*z, 0, "FL-10", "F", "F", 10);
    z->SousTraitant = "ST";
    z->RefCommande = "0042";
    z->Commune = "Ville";
    z->Insee = "01234";
    z->Centre = "C1";
    z->Support->Adresse = "1 rue Haute";
    z->Support->posx = "651234,5";
    z->Support->posy = "6862000";
    // Set so that J8 is shown to take the studied support's address rather than the replacement's.
    z->SupportRemplacement->Adresse = "pas celle-ci";
    const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/" + kModele);
    QString noms;
    ficheC4::Remplit(wb.Sheets(1), *z, noms);
    const auto f = wb.Sheets(1);
    EXPECT_EQ(f.Name(), "Fiche MIRALD");   // "/" refused in a sheet name
    const std::pair<const char*, QString> attendus[] = {
        {"I3", "ST"}, {"I4", "0042"}, {"R2", QDate::currentDate().toString("dd/MM/yyyy")}, {"D8", "=A/1"},
        {"J8", "1 rue Haute"}, {"D9", "Ville"}, {"K9", "01234"}, {"S9", "C1"}, {"C11", "651234,5"}, {"M11", "6862000"}};
    for (const auto& [c, v] : attendus) {
        // A coordinate held as a number (as the reader gives one: its digits
        // with a point) stays a number; the texts stay texts.
        const bool nombre = std::strcmp(c, "M11") == 0;
        // Only M11 is expected as a number: "6862000" is all digits, while "651234,5" in C11 has a
        // comma and stays text.
        EXPECT_EQ(f.Range(c).Value().type(), nombre ? classeur::Valeur::Type::Nombre : classeur::Valeur::Type::Texte) << c;
        EXPECT_EQ(f.Range(c).Text(), v) << c;
    }
    // The number read back is exactly 6862000, not a rounded or reformatted value.
    EXPECT_DOUBLE_EQ(f.Range("M11").Value().enNombre(), 6862000);
}

// A cell the record cannot take is named with its cause; the others filled.
TEST(FicheC4, ChampNonRempliNomme)
{
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    auto z = pole("A1", "B3-8", "NX", "NX", 8);
    z->Commune = "Ville";
    // 40000 characters is more than a spreadsheet cell can hold, so this field alone must fail.
    z->Support->Adresse = QString(40000, QLatin1Char('a'));
    const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/" + kModele);
    QString noms;
    const QStringList manquants = ficheC4::Remplit(wb.Sheets(1), *z, noms);
    // Exactly one missing field is reported, and D9 below proves the fill went on after the
    // failure instead of stopping.
    ASSERT_EQ(manquants.size(), 1) << manquants.join(" | ").toStdString();
    EXPECT_TRUE(manquants[0].startsWith("adresse (")) << manquants[0].toStdString();
    EXPECT_EQ(wb.Sheets(1).Range("D9").Text(), "Ville");
    z->Support->Adresse = "1 rue Haute";
    // Filling the same, already filled sheet again with a short address reports nothing, so
    // Remplit can be rerun on its own output.
    EXPECT_TRUE(ficheC4::Remplit(wb.Sheets(1), *z, noms).isEmpty());
}

// ---- Export ------------------------------------------------------------------

class ExportC4 : public aide::TestExports {
protected:
    // Scripted UI that records messages and confirmations and answers them from
    // reponsesConfirmation and the queued modales handlers.
    AvecUiScriptee ui;
    QTemporaryDir dossier;

    void SetUp() override
    {
        aide::TestExports::SetUp();
        // Records are written beside the study file, so the study path is placed inside the
        // temporary folder that fiche() and fichiers() look at.
        ggFichierListeAppuis = dossier.filePath("etude.xlsx");
        ggLogActif = true;
        // The log goes into the same folder so journal() can read what each export wrote.
        ggFichierLog = dossier.filePath("Zornx.log");
    }
    void TearDown() override
    {
        // Turns the log off again so tests that run later do not write to a file in a deleted
        // folder.
        ggLogActif = false;
        aide::TestExports::TearDown();
    }

    // Adds the pole to the global study collection and hands back the same pointer so a field can
    // be set on the same line.
    ZORPtr ajoute(ZORPtr z)
    {
        ggZORCol()->AddObj(z);
        return z;
    }
    QString fiche(const QString& nom) const { return dossier.filePath("MIRALD_" + nom + ".xlsx"); }
    // An absent log gives an empty list, which the test with a cancelled export relies on; each
    // line keeps only the text after its first " - ".
    QStringList journal() const
    {
        QFile f(ggFichierLog);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lignes;
        // Windows-1252 lines ending in CRLF.
        for (const QString& l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lignes << l.section(" - ", 1);
        return lignes;
    }
    // Lists only regular files named MIRALD_*, by name, so a folder occupying a record's name is
    // not counted.
    QStringList fichiers() const { return QDir(dossier.path()).entryList({"MIRALD_*"}, QDir::Files, QDir::Name); }
};

TEST_F(ExportC4, CheminsJournalAvertissementEtHomonymes)
{
    ajoute(pole("P1"))->Support->VoisinageElec = "BNC";
    ajoute(pole("P2"));
    auto p1bis = ajoute(pole("P1"));
    choisit(*p1bis, 0, "M2-8", "FM", "NX", 8);
    ajoute(pole("a/b:c*"))->Support->VoisinageElec = " HBP";
    ajoute(pole("Q"))->Support->VoisinageElec = "HBP";
    // "Q " with a trailing space matches no pole, so Q, though it has an electric code, is neither
    // written nor named in the warning.
    RetientAppuisChoisis({"P1", "a/b:c*", "Q "});

    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    // The name "a/b:c*" loses its "/", ":" and "*" to give MIRALD_abc.xlsx; the second P1 maps to
    // the same file and is left out.
    EXPECT_EQ(fichiers(), (QStringList{"MIRALD_P1.xlsx", "MIRALD_abc.xlsx"}));
    const QString copie = "ExportResultatsC4, avant copie " + aide::dossierModeles() + "/" + kModele + " vers ";
    // One "avant copie" line per record: each record is made by copying the template into place
    // before it is filled.
    EXPECT_EQ(journal(), (QStringList{"ExportResultatsC4, début ", "ExportResultatsC4, " + fiche("P1"),
                                      copie + fiche("P1"), "ExportResultatsC4, " + fiche("abc"), copie + fiche("abc")}));
    // Names run together in study order; the second P1 is not written over the
    // first one's record, and is named.
    EXPECT_EQ(ui->messages, (std::vector<QString>{
                                "Attention : appuis non exportés, leur fichier est celui d'un appui déjà exporté "
                                "(appuis de même nom) : P1 (MIRALD_P1.xlsx)",
                                "Le champ distance électrique doit être saisi avec une valeur à 3 chiffres (en cm) en "
                                "présence d'un code environnement électrique dans la fiche MIRALD\r\nSupports : "
                                "P1a/b:c*"}));
    // State left behind by the export: no replacement flag and the last exported pole as the
    // current one.
    EXPECT_FALSE(ggAvecRemplacement);
    EXPECT_EQ(ggZOR()->Support->Nom, "a/b:c*");

    const aide::Lu p1 = aide::lire(fiche("P1"));
    // The first P1's sheet takes the pole's name; the abc record keeps the template sheet name
    // because its name holds "/".
    EXPECT_EQ(p1.feuilles[0], "P1");
    // The first P1's record: no replacement pole chosen.
    EXPECT_EQ(p1.valeur(0, "G6"), "");
    EXPECT_EQ(p1.valeur(0, "G5"), "X");
    EXPECT_EQ(p1.valeur(0, "T26"), "X");
    EXPECT_EQ(p1.valeur(0, "T19"), "");
    // lire exposes the attributes of each cell; D8 must carry "p" set to true.
    EXPECT_TRUE(p1.cellule(0, "D8").value("p").toBool());
    const aide::Lu abc = aide::lire(fiche("abc"));
    EXPECT_EQ(abc.feuilles[0], "Fiche MIRALD");
    EXPECT_EQ(abc.valeur(0, "D8"), "a/b:c*");
    EXPECT_EQ(abc.valeur(0, "T33"), "X");
    // Left for a person to look at, and read by LibreOffice.
    QFile::remove(aide::sortie("c4-P1.xlsx"));
    QFile::copy(fiche("P1"), aide::sortie("c4-P1.xlsx"));
    // Converts sheet 1 of both records to CSV, a read check through LibreOffice as the comment
    // above says.
    aide::enCsv({fiche("P1"), fiche("abc")}, {1, 1});
}

TEST_F(ExportC4, ReexportSurLaFicheDuPremierExport)
{
    auto p = ajoute(pole("P1"));
    choisit(*p, 0, "M2-8", "FM", "NX", 8);
    // SPB ticks J29 in the first record; the second run uses PCG, which ticks J31.
    p->Support->Strategique = "SPB";
    RetientAppuisChoisis({"P1"});
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    {
        // The user completes the record by hand.
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(fiche("P1"));
        wb.Sheets(1).Range("E43").Value(QStringLiteral("125"));
        wb.Sheets(1).Range("J30").Value(QStringLiteral("X"));
        // Saved in place so the file differs from what the study wrote, which triggers the
        // confirmation on the next export.
        wb.SaveAs(fiche("P1"));
    }
    // Now a reinforcement, on another strategic code.
    choisit(*p, 1, "FL-7", "F", "F", 7);
    p->Support->Strategique = "PCG";
    // Changed by hand since the study wrote it: asked first.
    ui->confirmations.clear();
    // One positive answer is queued; exactly one confirmation must be asked for the single changed
    // record.
    ui->reponsesConfirmation = {true};
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    ASSERT_EQ(ui->confirmations.size(), 1u);
    EXPECT_TRUE(ui->confirmations[0].contains("a été modifié par un autre programme"));
    const aide::Lu lu = aide::lire(fiche("P1"));
    EXPECT_EQ(lu.valeur(0, "G6"), "");
    EXPECT_EQ(lu.valeur(0, "N5"), "X");
    EXPECT_EQ(lu.valeur(0, "T19"), "");
    EXPECT_EQ(lu.valeur(0, "Q19"), "X");
    // E43 and J30 typed by hand survive, and J29 from the first run stays next to the new J31, so
    // the second run fills the existing record instead of a new template copy.
    EXPECT_EQ(lu.valeur(0, "E43"), "125");
    EXPECT_EQ(lu.valeur(0, "J29"), "X");
    EXPECT_EQ(lu.valeur(0, "J30"), "X");
    EXPECT_EQ(lu.valeur(0, "J31"), "X");
    // The second run did not copy the template.
    EXPECT_EQ(journal().filter("avant copie").size(), 1);
}

TEST_F(ExportC4, ModeleAbsentEtEnregistrementRefuse)
{
    ajoute(pole("P1"))->Support->VoisinageElec = "BNC";
    ajoute(pole("P2"))->Support->VoisinageElec = "BNC";
    ajoute(pole("P3"));
    RetientAppuisChoisis({"P1", "P2", "P3"});
    // P1's record exists already: rewritten before the missing template stops at P2.
    ASSERT_TRUE(QFile::copy(aide::dossierModeles() + "/" + kModele, fiche("P1")));
    QTemporaryDir sansModele;
    ggRepInitial = sansModele.path();
    // The export fails on P2, and P3 after it is never written: fichiers() shows only P1.
    EXPECT_FALSE(ggZORCol()->GenereFichesMIRALDC4());
    EXPECT_EQ(ui->messages, (std::vector<QString>{"Erreur : vérifier la présence du fichier modèle "
                                                  + sansModele.path() + "/Annexe C4-Fiche MIRALD.xls"}));
    EXPECT_EQ(fichiers(), QStringList{"MIRALD_P1.xlsx"});
    EXPECT_EQ(aide::lire(fiche("P1")).feuilles[0], "P1");
    // Written before the export stopped: noted as the study's, so that a later
    // change by hand is asked about.
    EXPECT_TRUE(ecriture::EcritParLEtude(fiche("P1")));

    // A save refused (a folder holds the name): that pole is named with the
    // cause at the end, the other records are written.
    ggRepInitial = aide::dossierModeles();
    ui->messages.clear();
    QFile::remove(fiche("P1"));
    // A folder named like P2's record makes its save fail; the export continues with P3 and
    // reports P2 at the end.
    ASSERT_TRUE(QDir().mkdir(fiche("P2")));
    EXPECT_FALSE(ggZORCol()->GenereFichesMIRALDC4());
    ASSERT_EQ(ui->messages.size(), 2u);
    // The electric-code warning comes first and names only P1, because P2, though it has BNC, was
    // not written.
    EXPECT_TRUE(ui->messages[0].endsWith("\r\nSupports : P1")) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[1].startsWith("Attention : fiches MIRALD non écrites :\r\nP2 : Impossible d'enregistrer le "
                                           "classeur"))
        << ui->messages[1].toStdString();
    // The failure text quotes the full path of the record that could not be saved.
    EXPECT_TRUE(ui->messages[1].contains("« " + fiche("P2") + " »")) << ui->messages[1].toStdString();
    EXPECT_EQ(fichiers(), (QStringList{"MIRALD_P1.xlsx", "MIRALD_P3.xlsx"}));
    EXPECT_TRUE(QFileInfo(fiche("P2")).isDir());

    // An earlier record that is not a workbook: the same.
    ui->messages.clear();
    QDir().rmdir(fiche("P2"));
    // P1's record is replaced by plain bytes, so its content no longer matches what the export
    // wrote.
    QFile f(fiche("P1"));
    f.open(QIODevice::WriteOnly);
    f.write("pas un classeur");
    f.close();
    // Changed since the export wrote it: asked first, replaced on OK, and
    // then found unreadable by the worker that fills it.
    ui->confirmations.clear();
    ui->reponsesConfirmation = {true};
    // After the user agrees to replace it, filling the unreadable file fails; P1 is then reported
    // while P2 and P3 are written with their names in D8.
    EXPECT_FALSE(ggZORCol()->GenereFichesMIRALDC4());
    ASSERT_EQ(ui->confirmations.size(), 1u);
    EXPECT_TRUE(ui->confirmations[0].contains("« " + fiche("P1") + " »")) << ui->confirmations[0].toStdString();
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(ui->messages[1].startsWith("Attention : fiches MIRALD non écrites :\r\nP1 : Le fichier « " + fiche("P1")))
        << ui->messages[1].toStdString();
    EXPECT_EQ(aide::lire(fiche("P2")).valeur(0, "D8"), "P2");
    EXPECT_EQ(aide::lire(fiche("P3")).valeur(0, "D8"), "P3");
}

TEST_F(ExportC4, UnLienVersUnClasseurHorsDeLEtudeNEstPasSuivi)
{
    // A received study folder holds, under a record's name, a link to a
    // workbook of another folder.
    QTemporaryDir autre;
    const QString budget = autre.filePath("Budget 2024.xlsx");
    ASSERT_TRUE(QFile::copy(aide::dossierModeles() + "/" + kModele, budget));
    const QByteArray avant = [&] {
        QFile f(budget);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A relative link in the study folder under T02's record name points to a workbook in another
    // folder.
    ASSERT_TRUE(QFile::link(QDir(dossier.path()).relativeFilePath(budget), fiche("T02")));
    for (const char* nom : {"T01", "T02", "T03"})
        ajoute(pole(nom));
    RetientAppuisChoisis({"T01", "T02", "T03"});

    EXPECT_FALSE(ggZORCol()->GenereFichesMIRALDC4());
    EXPECT_EQ(ui->messages, std::vector<QString>{"Attention : fiches MIRALD non écrites :\r\nT02 : Le fichier « "
                                                 + fiche("T02") + " » est un lien vers « " + QFileInfo(budget).canonicalFilePath()
                                                 + " » : il n'est pas remplacé."});
    QFile f(budget);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The outside workbook keeps every byte, and the link itself is still a link rather than a
    // replaced file.
    EXPECT_EQ(f.readAll(), avant) << "the outside workbook is untouched";
    EXPECT_TRUE(QFileInfo(fiche("T02")).isSymLink());
    EXPECT_EQ(aide::lire(fiche("T01")).valeur(0, "D8"), "T01");
    EXPECT_EQ(aide::lire(fiche("T03")).valeur(0, "D8"), "T03");
    // With hidden files listed, nothing but the original workbook appears beside it, so no
    // temporary or lock file was left there.
    EXPECT_EQ(QDir(autre.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Budget 2024.xlsx"});

    // From the main window: the same message, and no "Export terminé".
    ui->messages.clear();
    // Gives the command a current pole; the queued handler then selects every entry of the
    // dialog's list and validates.
    ggZOR() = ggZORCol()->Item(0);
    ui->modales.push_back([](QDialog& d) {
        auto& c = dynamic_cast<ChoixPlusieursSupport&>(d);
        c.NumSup->selectAll();
        c.BtnValider->click();
        return d.result();
    });
    exports::ExportFichesMIRALD();
    // Only the failure warning appears: a run with an unwritten record shows no "Export terminé"
    // message.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Attention : fiches MIRALD non écrites :\r\nT02 : ")) << ui->messages[0].toStdString();
}

TEST_F(ExportC4, CommandeDeLaFenetrePrincipale)
{
    auto p1 = ajoute(pole("P1"));
    auto p2 = ajoute(pole("P2"));
    choisit(*p2, 1, "FL-7", "F", "F", 7);
    auto propositions = std::make_shared<clsSupportCol>();
    // The current pole's proposals are set so the test can check they are the same object after
    // the export.
    p1->SupportsProposes = propositions;
    ggZOR() = p1;

    // Nothing chosen: no export, no file, no log line, no message.
    ui->modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixPlusieursSupport&>(d).BtnAnnuler->click();
        return d.result();
    });
    exports::ExportFichesMIRALD();
    // journal() is empty because the log file was never created.
    EXPECT_TRUE(fichiers().isEmpty());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(ui->messages.empty());

    // The preselected pole validated: its record, then P1 current again with its proposals.
    ui->modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixPlusieursSupport&>(d).BtnValider->click();
        return d.result();
    });
    // Validating without changing the selection exports only P2, the pole with a reinforcement
    // chosen.
    exports::ExportFichesMIRALD();
    EXPECT_EQ(fichiers(), QStringList{"MIRALD_P2.xlsx"});
    EXPECT_EQ(ui->messages, std::vector<QString>{"Export terminé\r\n1 fiche MIRALD (annexe C4) enregistrée dans le "
                                                 "dossier " + dossier.path()});
    // The command makes other poles current while exporting, then restores P1 and the same
    // proposals collection.
    EXPECT_EQ(ggZOR(), p1);
    EXPECT_EQ(p1->SupportsProposes, propositions);

    // A current pole without a name: nothing at all.
    ggZOR() = std::make_shared<clsZOR>();
    ui->messages.clear();
    exports::ExportFichesMIRALD();
    EXPECT_TRUE(ui->messages.empty());
}

}
