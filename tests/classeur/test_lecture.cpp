// Reading workbooks written by another writer (fabrique_classeurs.py), the way
// the study reader does: sheets by position and name, one cell at a time.
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include <QLocale>
#include <gtest/gtest.h>

using namespace classeur;

namespace {

class Lecture : public aide::TestClasseur {
protected:
    void SetUp() override
    {
        TestClasseur::SetUp();
        xl.Workbooks().Add(aide::fixture("lecture.xlsx"));
        wb = xl.ActiveWorkbook();
    }
    Workbook wb;
};

TEST_F(Lecture, FeuillesParPositionEtParNom)
{
    ASSERT_EQ(wb.Sheets().Count(), 3);
    EXPECT_EQ(wb.Sheets(1).Name(), "Etude");
    EXPECT_EQ(wb.Sheets(2).Name(), "Bases");
    EXPECT_EQ(wb.Sheets(3).Name(), "Photos");
    // By name as the spreadsheet does: case is not counted.
    EXPECT_EQ(wb.Sheets("bases").Index(), 2);
    EXPECT_EQ(aide::erreurDe([&] { wb.Sheets(4); }).numero(), 9);
    const ErreurZor e = aide::erreurDe([&] { wb.Sheets("Calage Raster"); });
    EXPECT_EQ(e.numero(), 9);
    EXPECT_TRUE(e.description().contains("Calage Raster"));
    EXPECT_EQ(xl.ActiveSheet().Name(), "Etude");
}

TEST_F(Lecture, TextesDesCellulesCommeUneVariableTexte)
{
    Worksheet ws = wb.Sheets(1);
    struct Cas {
        int r, c;
        const char* texte;
    } cas[] = {
        {1, 1, "Bases"},                      // shared text
        {1, 2, "12,5"},                       // number in the user's regional form
        {1, 3, "15/03/2024"},                 // date cell: its date text
        {1, 4, "15/03/2024 10:30:00"},        // date and time
        {1, 5, "12:00:00"},                   // time only
        {1, 6, "Vrai"},                       // boolean
        {2, 1, "en ligne"},                   // inline text
        {2, 3, "ABC"},                        // formula: its last computed text
        {2, 4, "25"},                         // formula: its last computed number
        {2, 5, "FO-144"},                     // text-formatted cell
        {3, 1, "tout gras"},                  // formatted runs, cell reference missing
        {3, 2, "moitié grasse"},
        {3, 5, "1E-07"},
        {4, 1, "ligne\r\nsuite"},             // escaped carriage return
        {4, 2, "3"},                          // custom format: the value, not the shown text
        {4, 3, "Oui"},                        // phonetic runs are not text
        {4, 4, "Crème brûlée & <œufs>"},
        {6, 1, "-0,5"},
        {6, 2, "28/02/1900"},                 // before the spreadsheet's 1900 leap day
        {6, 3, "01/03/1900"},
        {5, 1, ""},                           // empty row
        {1, 26, ""},                          // empty cell in a row
        {1048576, 16384, ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ws.Cells(c.r, c.c).Text(), QString::fromUtf8(c.texte)) << c.r << "," << c.c;
    EXPECT_EQ(wb.Sheets("Bases").Cells(1, 19).Text().trimmed(), "ZORNX 2.13");
    EXPECT_EQ(ws.Cells(1, 2).Value().type(), Valeur::Type::Nombre);
    EXPECT_EQ(ws.Cells(1, 3).Value().type(), Valeur::Type::Date);
    EXPECT_EQ(ws.Cells(1, 3).Value().enDate(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(ws.Cells(1, 2).Value().enNombre(), 12.5);
}

// A date cell reads day first, as a French system writes it, whatever the
// machine's language.
TEST_F(Lecture, DatesLuesJourMoisAnneeQuelleQueSoitLaLangue)
{
    const QLocale avant;
    Worksheet ws = wb.Sheets(1);
    for (const QLocale& langue : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(langue);
        EXPECT_EQ(ws.Cells(1, 3).Text(), "15/03/2024") << langue.name().toStdString();
        EXPECT_EQ(ws.Cells(1, 4).Text(), "15/03/2024 10:30:00") << langue.name().toStdString();
        EXPECT_EQ(ws.Cells(1, 5).Text(), "12:00:00") << langue.name().toStdString();
    }
    QLocale::setDefault(avant);
}

// Row 3 of the file gives its first cells no reference: they take the place
// after the previous one, and keep it when a cell is replaced.
TEST_F(Lecture, PositionsImplicitesGardeesApresUnCollage)
{
    Worksheet ws = wb.Sheets(1);
    ws.Range("A5").Copy(ws.Range("A3"));   // an empty cell pasted: A3 goes
    Workbook relu = xl.Workbooks().AjouterDepuisOctets(wb.EnregistrerEnOctets(), "relu");
    EXPECT_EQ(relu.Sheets(1).Cells(3, 1).Text(), "");
    EXPECT_EQ(relu.Sheets(1).Cells(3, 2).Text(), QString::fromUtf8("moitié grasse"));
    EXPECT_EQ(relu.Sheets(1).Cells(3, 3).Text(), "FO-144");
    EXPECT_EQ(relu.Sheets(1).Cells(3, 5).Text(), "1E-07");
}

TEST_F(Lecture, UneValeurDErreurNeDevientPasUnTexte)
{
    const ErreurZor e = aide::erreurDe([&] { wb.Sheets(1).Cells(2, 2).Text(); });
    EXPECT_EQ(e.numero(), 13);
    EXPECT_TRUE(e.description().contains("B2")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains("#N/A"));
    EXPECT_EQ(wb.Sheets(1).Cells(2, 2).Value().type(), Valeur::Type::Erreur);
}

TEST_F(Lecture, NombresDesTextes)
{
    EXPECT_DOUBLE_EQ(Valeur::texte(" 12,5 ").enNombre(), 12.5);
    EXPECT_DOUBLE_EQ(Valeur::texte("3.25").enNombre(), 3.25);
    EXPECT_DOUBLE_EQ(Valeur().enNombre(), 0);
    EXPECT_EQ(aide::erreurDe([] { Valeur::texte("12 m").enNombre(); }).numero(), 13);
    EXPECT_EQ(aide::erreurDe([] { Valeur::texte("").enNombre(); }).numero(), 13);
}

TEST_F(Lecture, GrasDUneCelluleEtDeSesCaracteres)
{
    Worksheet ws = wb.Sheets(1);
    // The reader's statements: select S of the row, read the selection's bold.
    ws.Range("C3:C3").Select();
    EXPECT_TRUE(xl.Selection().Font().Bold());
    EXPECT_FALSE(ws.Cells(2, 5).Font().Bold());
    EXPECT_FALSE(ws.Cells(7, 7).Font().Bold());
    EXPECT_TRUE(ws.Cells(3, 1).Font().Bold());   // every run bold
    const ErreurZor e = aide::erreurDe([&] { ws.Range("B3:B3").Font().Bold(); });
    EXPECT_EQ(e.numero(), 94);                    // mixed: no single value
    EXPECT_EQ(aide::erreurDe([&] { ws.Range("A3:C3").Font().Bold(); }).numero(), 94);
}

TEST_F(Lecture, FormatsFondsBorduresEtPositions)
{
    Worksheet ws = wb.Sheets(1);
    EXPECT_EQ(ws.Cells(2, 5).NumberFormat(), "@");
    EXPECT_EQ(ws.Cells(1, 3).NumberFormat(), "m/d/yyyy");
    EXPECT_EQ(ws.Cells(4, 2).NumberFormat(), "0.00\" m\"");
    EXPECT_EQ(ws.Cells(1, 1).NumberFormat(), "General");
    EXPECT_EQ(ws.Cells(4, 1).Interior().Color(), 0x46AAFA);
    EXPECT_EQ(ws.Cells(1, 1).Interior().Color(), 0xFFFFFF);
    EXPECT_EQ(ws.Cells(1, 1).Interior().ColorIndex(), xlNone);
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlEdgeLeft).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlEdgeLeft).Weight(), xlMedium);
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlEdgeBottom).LineStyle(), xlDash);
    EXPECT_EQ(ws.Cells(4, 1).Borders(xlEdgeRight).LineStyle(), xlNone);
    // Widths: A is 20 characters (145 pixels), B the default 64 pixels.
    EXPECT_DOUBLE_EQ(ws.Cells(1, 2).Left(), 145 * 0.75);
    EXPECT_DOUBLE_EQ(ws.Cells(1, 3).Left(), (145 + 64) * 0.75);
    EXPECT_DOUBLE_EQ(ws.Cells(2, 1).Top(), 24);
    EXPECT_DOUBLE_EQ(ws.Cells(3, 1).Top(), 39);
    EXPECT_DOUBLE_EQ(ws.Cells(1, 1).RowHeight(), 24);
    EXPECT_DOUBLE_EQ(ws.Cells(1, 1).ColumnWidth(), 20);
    EXPECT_DOUBLE_EQ(ws.Cells(1, 3).ColumnWidth(), 4);
}

TEST_F(Lecture, FormesEtMiseEnPage)
{
    Shapes formes = wb.Sheets("Photos").Shapes();
    ASSERT_EQ(formes.Count(), 1);
    EXPECT_EQ(formes(1).Name(), "Logo");
    EXPECT_EQ(formes(1).Type(), msoPicture);
    EXPECT_DOUBLE_EQ(formes(1).Left(), 48);        // column B of default width
    EXPECT_DOUBLE_EQ(formes(1).Top(), 15);
    EXPECT_DOUBLE_EQ(formes(1).Width(), 96);       // B to D
    EXPECT_DOUBLE_EQ(formes(1).Height(), 60);      // rows 2 to 5
    EXPECT_EQ(aide::erreurDe([&] { formes(2); }).numero(), 9);
    EXPECT_EQ(wb.Sheets(1).PageSetup().Zoom(), 85);
    EXPECT_DOUBLE_EQ(wb.Sheets(1).PageSetup().LeftMargin(), 18);
    EXPECT_DOUBLE_EQ(wb.Sheets(1).PageSetup().TopMargin(), 54);
    EXPECT_DOUBLE_EQ(wb.Sheets(2).PageSetup().HeaderMargin(), 0.3 * 72);
}

TEST_F(Lecture, EspaceDeNomsPrefixe)
{
    Workbook p = xl.Workbooks().Add(aide::fixture("prefixe.xlsx"));
    EXPECT_EQ(p.Sheets(1).Name(), "Préfixe");
    EXPECT_EQ(p.Sheets(1).Cells(2, 2).Text(), "préfixé");
    EXPECT_TRUE(p.Sheets(1).Cells(2, 2).Font().Bold());
    EXPECT_EQ(p.Sheets(1).Cells(2, 3).Text(), "7,25");
    // Written back in the same namespace and read again.
    p.Sheets(1).Cells(3, 1).Value("ajouté");
    p.Sheets(1).Cells(3, 1).Font().Bold(true);
    p.Sheets(1).Cells(2, 2).Interior().Color(0xFF);
    Workbook relu = xl.Workbooks().AjouterDepuisOctets(p.EnregistrerEnOctets(), "prefixe relu");
    EXPECT_EQ(relu.Sheets(1).Cells(3, 1).Text(), "ajouté");
    EXPECT_TRUE(relu.Sheets(1).Cells(3, 1).Font().Bold());
    EXPECT_EQ(relu.Sheets(1).Cells(2, 2).Interior().Color(), 0xFF);
    EXPECT_EQ(relu.Sheets(1).Cells(2, 2).Text(), "préfixé");
}

TEST_F(Lecture, LeFichierLuNEstJamaisModifie)
{
    const QByteArray avant = aide::octets(aide::fixture("lecture.xlsx"));
    wb.Sheets(1).Cells(1, 1).Value("changé");
    wb.Close();
    EXPECT_EQ(aide::octets(aide::fixture("lecture.xlsx")), avant);
    EXPECT_EQ(aide::erreurDe([&] { wb.Sheets(1); }).description(), QString::fromUtf8("Le classeur « lecture1 » a été fermé."));
    EXPECT_FALSE(xl.ActiveWorkbook());
    EXPECT_EQ(aide::erreurDe([&] { xl.ActiveSheet(); }).numero(), 91);
}

TEST(OuvreExcel, DonneUneApplicationSansConfirmationsEtGardeCelleQuiEstOuverte)
{
    Application xl;
    EXPECT_EQ(aide::erreurDe([&] { xl.Workbooks(); }).numero(), 91);
    lectbd::OuvreExcel(xl);
    ASSERT_TRUE(xl);
    EXPECT_FALSE(xl.DisplayAlerts());
    EXPECT_FALSE(xl.Visible());
    xl.Workbooks().Add();
    lectbd::OuvreExcel(xl);   // already set: the open workbook stays
    EXPECT_EQ(xl.Workbooks().Count(), 1);
    xl.Workbooks().Add();
    EXPECT_EQ(xl.Workbooks().Count(), 2);
    EXPECT_EQ(xl.ActiveWorkbook().Sheets(1).Name(), "Feuil1");
}

}
