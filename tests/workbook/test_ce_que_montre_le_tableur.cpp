// What a spreadsheet shows is what the program reads: a pole row whose name
// is blank is not merged into the pole above; a workbook holding two entries
// for one part is refused; a hidden sheet is said to be hidden.
#include "AideLecteur.h"
#include "Programme.h"
#include "model/Globals.h"
#include "workbook/ChoixFeuille.h"
#include "workbook/LecteurEtude.h"
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

// P1, then a row holding a pole's type, address, field tests and a cable
// with nothing (or blanks) for a name, then P3: the reading stops on that
// row and says why; P1 keeps its own two directions and its own verdict.
TEST_F(TestLecteur, LigneDAppuiSansNomRefusee)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("sans_nom.xlsx");
    const QString script = QStringLiteral(
        "f = c6.entete(c6.Feuille('Etude'))\n"
        "c6.appui(f, 9, 'P1', 'NX8-0', '1 rue')\n"
        "c6.direction(f, 9, 'CU 7/10', '30', '0', 'Standard', 'P2')\n"
        "c6.direction(f, 10, 'CU 7/10', '30', '200', 'Standard', 'P0')\n"
        "c6.appui(f, 11, sys.argv[3], 'NX10-1', '2 rue')\n"
        "c6.direction(f, 11, 'CU 14/10', '40', '200', 'Standard', 'P1')\n"
        "c6.appui(f, 12, 'P3', 'NX8-0', '3 rue')\n"
        "c6.direction(f, 12, 'CU 7/10', '30', '0', 'Standard', 'P2')\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n");
    double seul = 0;
    for (const char* nom : {"P2", "", "   "}) {
        SCOPED_TRACE(std::string("name «") + nom + "»");
        QString erreur;
        ASSERT_TRUE(python(script, {chemin, QString::fromLatin1(nom)}, &erreur)) << erreur.toStdString();
        ui().messages.clear();
        litFichier(chemin);
        if (!QString::fromLatin1(nom).trimmed().isEmpty()) {
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P3"}));
            seul = ggZORCol()->Item(0)->Support->EffortMaxi;
            continue;
        }
        EXPECT_EQ(ui().messages,
                  std::vector<QString>{"Attention ligne 11 : cette ligne porte les données d'un appui (type d'appui "
                                       "NX10-1, adresse 2 rue) mais pas son nom en colonne A, veuillez nommer l'appui "
                                       "ou vider ces cellules SVP"});
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Arret);
        ASSERT_EQ(nomsPoles(), QStringList{"P1"});
        EXPECT_EQ(ggZORCol()->Item(0)->nbDirTV(1), 2);
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(0)->Support->EffortMaxi, seul);
    }
}

// A workbook whose package holds two entries for the study sheet (the same
// name, a name in other capitals, a name with "\" for "/"), the second with
// another pole: a spreadsheet shows one of them, the reader cannot know
// which; the workbook is refused, nothing is read.
TEST_F(TestLecteur, PartiesEnDoubleRefusees)
{
    QTemporaryDir dossier;
    const QString script = QStringLiteral(
        "import zipfile, re\n"
        "f = c6.etude_simple('Etude', 2)\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n"
        "with zipfile.ZipFile(sys.argv[2]) as z:\n"
        "    parties = [(n, z.read(n)) for n in z.namelist()]\n"
        "feuille = dict(parties)['xl/worksheets/sheet1.xml']\n"
        "autre = feuille.replace(b'<row r=\"9\">', b'<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>X1</t></is></c>', 1)\n"
        "import warnings\n"
        "warnings.simplefilter('ignore')\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for n, d in parties:\n"
        "        z.writestr(n, d)\n"
        "    z.writestr(sys.argv[3], autre)\n");
    for (const char* seconde : {"xl/worksheets/sheet1.xml", "xl/worksheets/Sheet1.xml", "xl\\worksheets\\sheet1.xml"}) {
        SCOPED_TRACE(seconde);
        const QString chemin = dossier.filePath("double.xlsx");
        QString erreur;
        ASSERT_TRUE(python(script, {chemin, QString::fromLatin1(seconde)}, &erreur)) << erreur.toStdString();
        ui().messages.clear();
        litFichier(chemin);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(QStringLiteral("Erreur import liste appuis : Le classeur")))
            << ui().messages[0].toStdString();
        EXPECT_TRUE(ui().messages[0].contains(QStringLiteral("contient deux fois la partie « xl/worksheets/")))
            << ui().messages[0].toStdString();
        EXPECT_EQ(ggZORCol()->Count(), 0);
    }
}

// A sheet the workbook hides (hidden, or very hidden: no spreadsheet menu
// shows it) is offered as hidden and never offered selected; read all the
// same, the reading says so.
TEST_F(TestLecteur, FeuilleMasqueeDite)
{
    QTemporaryDir dossier;
    const QString script = QStringLiteral(
        "import zipfile\n"
        "c6.ecrit_classeur(sys.argv[2], [c6.etude_simple('Etude', 1), c6.bases(), c6.photos(),\n"
        "                                c6.etude_simple('Export 1', 2), c6.etude_simple('Export 2', 3)])\n"
        "with zipfile.ZipFile(sys.argv[2]) as z:\n"
        "    parties = [(n, z.read(n)) for n in z.namelist()]\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for n, d in parties:\n"
        "        if n == 'xl/workbook.xml':\n"
        "            d = d.replace(b'name=\"%s\"' % sys.argv[3].encode(), b'name=\"%s\" state=\"%s\"' % (sys.argv[3].encode(), sys.argv[4].encode()))\n"
        "        z.writestr(n, d)\n");
    const QString chemin = dossier.filePath("masquee.xlsx");
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    for (const char* etat : {"veryHidden", "hidden"}) {
        SCOPED_TRACE(etat);
        QString erreur;
        ASSERT_TRUE(python(script, {chemin, QStringLiteral("Export 2"), QString::fromLatin1(etat)}, &erreur))
            << erreur.toStdString();
        QStringList lignes;
        QString proposee;
        ui().modales.push_back([&](QDialog& d) {
            auto& c = dynamic_cast<ChoixFeuille&>(d);
            for (int i = 0; i < c.ListeFeuilles->count(); ++i)
                lignes << c.ListeFeuilles->item(i)->text();
            proposee = c.ListeFeuilles->currentItem()->text();
            c.BtnValider_Click();
            return c.result();
        });
        ui().messages.clear();
        litFichier(chemin);
        EXPECT_EQ(lignes, (QStringList{"Etude", "Export 1", "Export 2" + ChoixFeuille::MentionMasquee()}));
        EXPECT_EQ(proposee, QStringLiteral("Export 1"));
        EXPECT_EQ(nomsPoles(), (QStringList{"E1", "E2"}));
        EXPECT_TRUE(ui().messages.empty());

        // The hidden sheet chosen: read, and said.
        ui().modales.push_back([&](QDialog& d) {
            auto& c = dynamic_cast<ChoixFeuille&>(d);
            c.ListeFeuilles->setCurrentRow(2);
            c.BtnValider_Click();
            return c.result();
        });
        ui().messages.clear();
        litFichier(chemin);
        EXPECT_EQ(nomsPoles(), (QStringList{"E1", "E2", "E3"}));
        EXPECT_EQ(ui().messages,
                  std::vector<QString>{"Attention : la feuille « Export 2 » lue est masquée dans ce classeur, un tableur "
                                       "ne la montre pas. Vérifiez que c'est bien la feuille de l'étude."});
    }
}
