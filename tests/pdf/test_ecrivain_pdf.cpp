// The PDF writer: file structure, text and drawing operators, running
// position, fonts, colours, failures; checked with qpdf and poppler.
#include "DisquePlein.h"
#include "DocumentLong.h"
#include "model/Erreur.h"
#include "OutilsPdf.h"
#include "pdf/Pdf.h"
#include "UiScriptee.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every cross-reference entry points at the header line of its object, and
// startxref at the table.
void verifieXref(const QByteArray& pdf, int taille)
{
    const int fin = pdf.lastIndexOf("startxref\r\n");
    ASSERT_GT(fin, 0);
    const int debutXref = pdf.mid(fin + 11).split('\r').first().toInt();
    ASSERT_EQ(pdf.mid(debutXref, 6), QByteArray("xref\r\n"));
    const QByteArray entete = QByteArray("0 ") + QByteArray::number(taille) + "\r\n";
    ASSERT_EQ(pdf.mid(debutXref + 6, entete.size()), entete);
    const int table = debutXref + 6 + int(entete.size());
    EXPECT_EQ(pdf.mid(table, 20), QByteArray("0000000000 65535 f\r\n"));
    for (int n = 1; n < taille; ++n) {
        const QByteArray e = pdf.mid(table + 20 * n, 20);
        ASSERT_TRUE(e.endsWith(" 00000 n\r\n")) << e.constData();
        const int pos = e.left(10).toInt();
        EXPECT_TRUE(pdf.mid(pos).startsWith(QByteArray::number(n) + " 0 obj\r\n")) << "objet " << n;
    }
}

// Lines of the content stream of page k.
QStringList page(const QString& chemin, int k = 1) { return lignesFlux(fluxObjet(chemin, 2 * k + 4)); }

} // namespace

TEST(DocumentPdf, PageVide)
{
    AvecUiScriptee ui;
    Pdf p;
    const QString f = ecritPdf(p, "page-vide.pdf", [](Pdf&) {});
    EXPECT_EQ(problemesPdf(f, 1), QString());
    const QByteArray pdf = lit(f);
    // The binary marker, the page (its fonts are the page tree's), the
    // catalog, the page tree with no font (nothing is printed), the two
    // font objects left empty.
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n5 0 obj\r\n<< /Type /Page\r\n/Parent 2 0 R\r\n"
                               "/MediaBox [ 0 0 610 790]\r\n/Contents 6 0 R\r\n>>\r\nendobj\r\n"
                               "6 0 obj\r\n<< /Length 0 >>\r\nstream\r\nendstream\r\nendobj\r\n"
                               "1 0 obj\r\n<< /Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n"
                               "2 0 obj\r\n<< /Type /Pages\r\n/Kids [ \r\n5 0 R\r\n]\r\n/Count 1\r\n"
                               "/Resources << /Font << >> >>\r\n>>\r\nendobj\r\n"
                               "3 0 obj\r\nnull\r\nendobj\r\n4 0 obj\r\nnull\r\nendobj\r\nxref\r\n0 7\r\n"))
        << pdf.left(600).constData();
    EXPECT_TRUE(pdf.contains("trailer\r\n<< /Size 7\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\r\n"));
    verifieXref(pdf, 7);
    EXPECT_EQ(p.nbPages, 1);
    EXPECT_TRUE(ui->messages.empty());
}

TEST(DocumentPdf, TroisPages)
{
    AvecUiScriptee ui;
    Pdf p;
    const QString f = ecritPdf(p, "trois-pages.pdf", [](Pdf& p) {
        for (int k = 1; k <= 3; ++k) {
            if (k > 1)
                p.newPage();
            p.Imprime(QStringLiteral("Page numéro %1").arg(k), 10, 10, 0, 0, 0);
            p.ImprimeNoPage();
        }
    });
    EXPECT_EQ(problemesPdf(f, 3), QString());
    const QByteArray pdf = lit(f);
    EXPECT_TRUE(pdf.contains("/Kids [ \r\n5 0 R\r\n7 0 R\r\n9 0 R\r\n]\r\n/Count 3\r\n"));
    // The regular face as /F1, object 3, with its five parts after the pages.
    EXPECT_TRUE(pdf.contains("/Resources << /Font << /F1 3 0 R >> >>\r\n"));
    EXPECT_TRUE(pdf.contains("<< /Size 16\r\n"));
    EXPECT_TRUE(pdf.contains("9 0 obj\r\n<< /Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [ 0 0 610 790]\r\n"
                             "/Contents 10 0 R\r\n"));
    verifieXref(pdf, 16);
    const QString texte = texteExtrait(f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(texte.contains(QStringLiteral("Page numéro %1").arg(k))) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral("Page %1").arg(k)));
    }
    EXPECT_EQ(page(f, 3).filter(" Tj").size(), 2);
}

// One small document's content stream, byte for byte: each text in its
// font, its glyphs by their codes in the font's order of first use ("Titre"
// 1 to 5, "X" 6, "Page 1" 7 8 9 5 10 11 in /F1; the bold text has its own
// codes in /F2), each text of a line after the width of the one before.
TEST(DocumentPdf, OperateursDuFlux)
{
    AvecUiScriptee ui;
    Pdf p;
    const QString f = ecritPdf(p, "operateurs.pdf", [](Pdf& p) {
        p.Imprime(QStringLiteral("Titre_LIGNE"), 4, 4, 0, 0, 0);
        p.Imprime(QStringLiteral("X"), -1, -1, 255, 0, 0);
        p.ImprimeNoPage();
        p.SetFontBold(true);
        p.SetFontSize(10.5f);
        p.Imprime(QStringLiteral("É(a)\\b"), -1, -1, 0, 0, 0);
        p.SetFontSize(10);
        p.SetFontBold(false);
        p.Imprime(QString(), -1, -1, 0, 0, 0);
        p.SetStyle(3);
        p.ligne(10, 20, 50, 20, 4);
        p.SetStyle(0);
        p.DessineRectangle(10, 30, 20, 40, 8454143);
        p.DessineCercle(50, 50, 0.5);
        p.SetColor(9);
        p.Imprime(QStringLiteral("fin"), 0, 97, 0, 128, 0);
    });
    EXPECT_EQ(problemesPdf(f, 1), QString());
    // "Titre" at 12 points is 23.3 points wide.
    ASSERT_NEAR(Pdf::LargeurPoints(QStringLiteral("Titre"), 12, false), 23.3, 0.05);
    const QByteArray attendu =
        "0 0 0 rg\r\nBT\r\n/F1  12 Tf\r\n25 757 Td\r\n<00010002000300040005> Tj\r\nET\r\n"
        "1 0 0 rg\r\nBT\r\n/F1  12 Tf\r\n48 757 Td\r\n<0006> Tj\r\nET\r\n"
        "0 0 0 rg\r\nBT\r\n/F1  12 Tf\r\n503 745 Td\r\n<0007000800090005000A000B> Tj\r\nET\r\n"
        "0 0 0 rg\r\nBT\r\n/F2  10.5 Tf\r\n30 734 Td\r\n<000100020003000400050006> Tj\r\nET\r\n"
        "[3] 0 d\r\n"
        "/DeviceRGB CS\r\n1 0 0 SC\r\n62 627 m\r\n314 627 l\r\nS\r\n"
        "[] 0 d\r\n"
        "/DeviceRGB CS\r\n0 0 0 SC\r\n62 545 m\r\n125 545 l\r\nS\r\n"
        "/DeviceRGB CS\r\n0 0 0 SC\r\n125 545 m\r\n125 464 l\r\nS\r\n"
        "/DeviceRGB CS\r\n0 0 0 SC\r\n125 464 m\r\n62 464 l\r\nS\r\n"
        "/DeviceRGB CS\r\n0 0 0 SC\r\n62 464 m\r\n62 545 l\r\nS\r\n"
        "0 0 0 rg\r\nBT\r\n/F1  6 Tf\r\n312 372 Td\r\n<000C> Tj\r\nET\r\n"
        "/DeviceRGB CS\r\n0.502 0.502 1 SC\r\n"
        "0 0.502 0 rg\r\nBT\r\n/F1  10 Tf\r\n0 0 Td\r\n<000D0002000E> Tj\r\nET\r\n";
    EXPECT_EQ(fluxObjet(f, 6), attendu);
    EXPECT_FLOAT_EQ(p.FontSize(), 10);
    // The texts read back as written.
    const QString t = texteExtrait(f);
    for (const char* lu : {"TitreX", "Page 1", "É(a)\\b", "O", "fin"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(lu))) << lu << "\n" << t.toStdString();
}

TEST(DocumentPdf, TextesRendusExactement)
{
    AvecUiScriptee ui;
    Pdf p;
    const QStringList textes = {
        QStringLiteral("Hypothèses de calcul : Bézu-la-Forêt, Cœur d’appui à 5 €"),
        QStringLiteral("Parenthèses (ouvrante et fermante) et \\ barre \\\\ double"),
        QStringLiteral("Déséquilibré ( seule"),
        QStringLiteral("texte avec endstream au milieu et endobj"),
        QStringLiteral("Ligne après le mot"),
    };
    const QString f = ecritPdf(p, "textes-accents.pdf", [&](Pdf& p) {
        for (const QString& t : textes)
            p.Imprime(t, 10, 10 + 5 * textes.indexOf(t), 0, 0, 0);
        p.Imprime(QStringLiteral("Ω hors page de code"), 10, 60, 0, 0, 0);
    });
    EXPECT_EQ(problemesPdf(f, 1), QString());
    const QString extrait = texteExtrait(f);
    for (const QString& t : textes)
        EXPECT_TRUE(extrait.contains(t)) << t.toStdString() << "\n--\n" << extrait.toStdString();
    EXPECT_TRUE(extrait.contains(QStringLiteral("Ω hors page de code")));
}

// Running position and the line state, through the Td lines written.
TEST(TextePdf, PositionCourante)
{
    AvecUiScriptee ui;
    Pdf p;
    p.NomFichier = sortiePdf("position-courante.pdf");
    p.CreeFichier();
    // Each case prints on its own page so the operators can be read back.
    struct Cas {
        const char* nom;
        std::function<void()> action;
        const char* td;
    };
    const std::vector<Cas> cas = {
        // "ABCDE" at 12 points is 40.7 points wide.
        {"suite de ligne",
         [&] {
             p.Imprime(QStringLiteral("ABCDE_LIGNE"), 10, 20, 0, 0, 0);
             p.Imprime(QStringLiteral("F"), -1, -1, 0, 0, 0);
         },
         "103 627 Td"},
        {"X nul pris tel quel",
         [&] { p.Imprime(QStringLiteral("a"), 0, 20, 0, 0, 0); },
         "0 627 Td"},
        {"suffixe seul: texte vide, la ligne continue",
         [&] {
             p.Imprime(QStringLiteral("_LIGNE"), 10, 20, 0, 0, 0);
             p.Imprime(QStringLiteral("b"), -1, -1, 0, 0, 0);
         },
         "62 627 Td"},
        {"deux lignes vides",
         [&] {
             p.Imprime(QStringLiteral("c"), 10, 20, 0, 0, 0);
             p.Imprime(QString(), -1, -1, 0, 0, 0);
             p.Imprime(QString(), -1, -1, 0, 0, 0);
             p.Imprime(QStringLiteral("d"), -1, -1, 0, 0, 0);
         },
         "30 591 Td"},
        {"X courant, Y donné après _LIGNE",
         [&] {
             p.Imprime(QStringLiteral("ABCDE_LIGNE"), 10, 20, 0, 0, 0);
             p.Imprime(QStringLiteral("e"), -1, 30, 0, 0, 0);
         },
         "62 545 Td"},
        {"SetCurrentX fixe la suite de ligne",
         [&] {
             p.Imprime(QStringLiteral("ABCDE_LIGNE"), 10, 20, 0, 0, 0);
             p.SetCurrentX(40);
             p.Imprime(QStringLiteral("f"), -1, -1, 0, 0, 0);
         },
         "251 627 Td"},
        {"SetCurrentY puis texte courant: une taille plus bas",
         [&] {
             p.Imprime(QStringLiteral("g"), 10, 20, 0, 0, 0);
             p.SetCurrentY(50);
             p.Imprime(QStringLiteral("h"), -1, -1, 0, 0, 0);
         },
         "30 370 Td"},
        {"suffixe en minuscules: coupé, mais la ligne finit",
         [&] {
             p.Imprime(QStringLiteral("rue_ligne"), 10, 20, 0, 0, 0);
             p.Imprime(QStringLiteral("i"), -1, -1, 0, 0, 0);
         },
         "30 615 Td"},
        // "  a\b  ": four blanks of 3 points, 5.3, 3.3 and 6 points.
        {"largeur du texte entier, blancs compris",
         [&] {
             p.Imprime(QStringLiteral("  a\\b  _LIGNE"), 10, 20, 0, 0, 0);
             p.Imprime(QStringLiteral("j"), -1, -1, 0, 0, 0);
         },
         "89 627 Td"},
        {"cercle: ligne suivante ensuite",
         [&] {
             p.Imprime(QStringLiteral("ABCDE_LIGNE"), 10, 20, 0, 0, 0);
             p.DessineCercle(50, 50, 1);
             p.Imprime(QStringLiteral("k"), -1, -1, 0, 0, 0);
         },
         "30 362 Td"},
    };
    for (size_t i = 0; i < cas.size(); ++i) {
        if (i > 0)
            p.newPage();
        cas[i].action();
    }
    p.EndDoc();
    ASSERT_EQ(problemesPdf(p.NomFichier, int(cas.size())), QString());
    for (size_t i = 0; i < cas.size(); ++i) {
        const QStringList l = page(p.NomFichier, int(i) + 1);
        QStringList td;
        for (const QString& s : l)
            if (s.endsWith(" Td"))
                td << s;
        ASSERT_FALSE(td.isEmpty()) << cas[i].nom;
        EXPECT_EQ(td.last(), QString::fromLatin1(cas[i].td)) << cas[i].nom;
    }
}

TEST(TextePdf, EchelleEtConversions)
{
    AvecUiScriptee ui;
    Pdf p;
    p.NomFichier = sortiePdf("echelle.pdf");
    p.CreeFichier();
    EXPECT_DOUBLE_EQ(p.ScaleWidth, 97);
    EXPECT_DOUBLE_EQ(p.ScaleHeight, 97);
    p.SetCurrentX(4);
    p.SetCurrentY(4);
    EXPECT_DOUBLE_EQ(p.CurrentX, 4);
    EXPECT_DOUBLE_EQ(p.ConversionCurrentXPdfEnUtilisateur(), 25 * 97.0 / 610);
    EXPECT_DOUBLE_EQ(p.ConversionCurrentYPdfEnUtilisateur(), 97 - 97.0 * 757 / 790);
    p.SetFontSize(10);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("12345")), 3.975, 0.001);
    EXPECT_DOUBLE_EQ(p.TextHeight(QString()), 10 * 97.0 / 790);

    p.SetScale(-50, 0, 50, 100);
    EXPECT_DOUBLE_EQ(p.XMin, -51.5);
    EXPECT_DOUBLE_EQ(p.XMax, 48.5);

    // y upwards: y = 0 at the bottom, y = 103 at the top.
    p.SetScale(0, 100, 100, 0);
    EXPECT_DOUBLE_EQ(p.YMin, 103);
    EXPECT_DOUBLE_EQ(p.YMax, 0);
    p.ligne(0, 0, 0, 103, 0);
    // A negative page coordinate goes to the integer below.
    p.SetScale(0, 0, 100, 100);
    p.ligne(-0.5 * 97 / 610, 0, 1, 1, 0);
    p.EndDoc();
    const QStringList l = page(p.NomFichier);
    EXPECT_TRUE(l.contains("0 0 m") && l.contains("0 790 l")) << l.join('|').toStdString();
    EXPECT_TRUE(l.contains("-1 790 m")) << l.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Pdf::Height() / Pdf::Width(), 790.0 / 610);
}

TEST(TextePdf, PolicesEtCouleurs)
{
    AvecUiScriptee ui;
    Pdf p;
    const QString f = ecritPdf(p, "polices-couleurs.pdf", [](Pdf& p) {
        p.SetFontName(QStringLiteral("Arial"));
        p.SetFontBold(true);
        p.Imprime(QStringLiteral("gras en Arial"), 10, 10, 0, 0, 0); // F2: Times-Bold all the same
        p.SetFontBold(true);
        p.SetFontBold(false);
        p.SetFontBold(true);
        p.SetFontName(QStringLiteral("times new roman"));
        p.Imprime(QStringLiteral("re-derive"), 10, 15, 0, 0, 0);
        p.SetFontSize(float(0.7 * 3 * 12));
        p.Imprime(QStringLiteral("taille"), 10, 20, 0, 0, 0);
        for (int c : {20, -1, 0})
            p.SetColor(c);
        p.SetColor(4);
        p.ligne(10, 30, 20, 30, 0);
        p.newPage();
        p.ligne(10, 30, 20, 30, 0); // new page: black, no colour line
    });
    EXPECT_EQ(problemesPdf(f, 2), QString());
    const QStringList l = page(f);
    EXPECT_EQ(l.filter("Tf"), (QStringList{"/F2  12 Tf", "/F2  12 Tf", "/F2  25.2 Tf"}));
    EXPECT_EQ(l.filter(" SC"), (QStringList{"0 0 0 SC", "0 0 0 SC", "0 0 0 SC", "1 0 0 SC"}));
    EXPECT_TRUE(page(f, 2).filter(" SC").isEmpty());
    EXPECT_EQ(page(f, 2).size(), 3);
}

TEST(DocumentPdf, Echecs)
{
    AvecUiScriptee ui;
    Pdf p;
    p.NomFichier = sortiePdf("dossier-absent/x.pdf");
    EXPECT_THROW(p.CreeFichier(), ErreurZor);
    EXPECT_THROW(p.Imprime(QStringLiteral("a"), 1, 1, 0, 0, 0), ErreurZor);
    EXPECT_THROW(p.ligne(1, 1, 2, 2, 0), ErreurZor);
    EXPECT_THROW(p.newPage(), ErreurZor);
    p.EndDoc();
    ASSERT_EQ(ui->messages.size(), 1u);
    // The closing message, then which file could not be made and why.
    EXPECT_EQ(ui->messages[0],
              QStringLiteral("Erreur à la fermeture du fichier .pdf, veuillez réessayer SVP ou contacter l'assistance"
                             "\n\nLe fichier « %1 » n'a pas pu être enregistré : dossier introuvable.")
                  .arg(p.NomFichier));
    EXPECT_FALSE(QFile::exists(p.NomFichier));
    // Told once: a later closing without a document says nothing more.
    p.EndDoc();
    EXPECT_EQ(ui->messages[1],
              "Erreur à la fermeture du fichier .pdf, veuillez réessayer SVP ou contacter l'assistance");

    // A second document of the same name replaces the first.
    ecritPdf(p, "remplace.pdf", [](Pdf& p) { p.Imprime(QStringLiteral("premier"), 10, 10, 0, 0, 0); });
    const QString f = ecritPdf(p, "remplace.pdf", [](Pdf& p) { p.Imprime(QStringLiteral("second"), 10, 10, 0, 0, 0); });
    EXPECT_FALSE(texteExtrait(f).contains("premier"));
    EXPECT_TRUE(texteExtrait(f).contains("second"));

    // A zero-width scale cannot map a point.
    p.CreeFichier();
    p.SetScale(0, 0, 0, 100);
    EXPECT_THROW(p.SetCurrentX(1), ErreurZor);
    p.EndDoc();
    EXPECT_EQ(problemesPdf(f, 1), QString());
}

// Writes a small file whole.
static void ecritOctets(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size()) << chemin.toStdString();
}

// A document named after the study is never written through a link, wherever
// it leads (another folder, a file of the study's folder): nothing is made,
// the closing names the link without asking to try again (it would fail the
// same way), and the file the link points at stays as it was.
TEST(DocumentPdf, JamaisEcritAuTraversDUnLien)
{
    AvecUiScriptee ui;
    QTemporaryDir racine;
    ASSERT_TRUE(QDir(racine.path()).mkpath("etude") && QDir(racine.path()).mkpath("autre"));
    const QString dehors = racine.filePath("autre/Budget 2024.pdf");
    const QString etude = racine.filePath("etude/Ligne.xlsx");
    ASSERT_NO_FATAL_FAILURE(ecritOctets(dehors, "budget"));
    ASSERT_NO_FATAL_FAILURE(ecritOctets(etude, "etude"));
    struct Cas {
        const char* lien;
        const char* cible;
        QString fichier;
    };
    const Cas cas[] = {
        {"etude/Ligne.xlsx.resultatsT02.pdf", "../autre/Budget 2024.pdf", dehors},
        {"etude/Ligne.xlsx.resultatsT03.pdf", "Ligne.xlsx", etude},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lien);
        const QString lien = racine.filePath(c.lien);
        ASSERT_TRUE(QFile::link(c.cible, lien));
        ui->messages.clear();
        Pdf p;
        p.NomFichier = lien;
        EXPECT_THROW(p.CreeFichier(), ErreurZor);
        p.EndDoc();
        EXPECT_FALSE(p.DocumentEcrit());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0], "Le fichier .pdf n'est pas écrit.\n\nLe fichier « " + lien + " » est un lien vers « " +
                                       QFileInfo(c.fichier).canonicalFilePath() + " » : il n'est pas remplacé.");
        EXPECT_TRUE(QFileInfo(lien).isSymLink());
    }
    QFile lu(dehors);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    EXPECT_EQ(lu.readAll(), QByteArray("budget"));
    QFile luEtude(etude);
    ASSERT_TRUE(luEtude.open(QIODevice::ReadOnly));
    EXPECT_EQ(luEtude.readAll(), QByteArray("etude"));
}

TEST(DocumentPdf, Afficher)
{
    AvecUiScriptee ui;
    Pdf p;
    p.NomFichier = QStringLiteral("/tmp/etude.pdf");
    p.Afficher();
    EXPECT_EQ(ui->documentsOuverts, std::vector<QString>{"/tmp/etude.pdf"});
    EXPECT_TRUE(ui->messages.empty());
    // No viewer: the message says where the file was written.
    ui->visionneuse = false;
    p.Afficher(true);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Le fichier PDF a été écrit :\n/tmp/etude.pdf\nAucun lecteur de PDF n'a "
                                              "pu l'ouvrir : ouvrez-le avec le lecteur de PDF de votre choix."));
}

// 300 pages of texts and strokes, whole and readable. The time is a bound
// that catches a hang, not a speed figure: tools/bench_pdf gives those.
TEST(DocumentPdf, TroisCentsPages)
{
    AvecUiScriptee ui;
    Pdf p;
    QElapsedTimer t;
    t.start();
    const QString f = ecritPdf(p, "trois-cents-pages.pdf", [](Pdf& p) { ecritPagesDeTexteEtTraits(p, 300); });
    const qint64 ms = t.elapsed();
    std::printf("300 pages : %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 60000);
    EXPECT_EQ(problemesPdf(f, 300), QString());
}

TEST(DocumentPdf, DisquePleinGardeLeRapportPrecedent)
{
    AvecUiScriptee ui;
    Pdf p;
    const auto corps = [](int lignes) {
        return [lignes](Pdf& p) {
            for (int i = 0; i < lignes; ++i)
                p.Imprime(QStringLiteral("ligne %1 du rapport").arg(i), 10, 5 + (i % 80), 0, 0, 0);
        };
    };
    const QString f = ecritPdf(p, "disque-plein.pdf", corps(3));
    const QByteArray avant = [&] {
        QFile l(f);
        return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
    }();
    ASSERT_FALSE(avant.isEmpty());
    // A short document, held in buffers until the end, and a long one whose
    // writes fail on the way; room for the start of either only.
    for (const int lignes : {6, 2000}) {
        ui->messages.clear();
        {
            essai::DisquePlein plein(1000);
            ecritPdf(p, "disque-plein.pdf", corps(lignes));
        }
        QFile l(f);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        EXPECT_EQ(l.readAll(), avant) << lignes;
        EXPECT_EQ(problemesPdf(f, 1), QString());
        ASSERT_EQ(ui->messages.size(), 1u) << lignes;
        const QString& m = ui->messages[0];
        EXPECT_TRUE(m.startsWith("Erreur à la fermeture du fichier .pdf")) << m.toStdString();
        EXPECT_TRUE(m.contains(f) && m.contains("disque plein") && m.contains("Le fichier précédent est conservé."))
            << m.toStdString();
    }
    EXPECT_TRUE(QDir(QFileInfo(f).path()).entryList({".disque-plein.pdf*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A wrapped label and value go on over a new page at the bottom margin, every
// word at least 5 mm inside each edge; a running text that the caller sets
// into the edge is told when the document is ended.
TEST(TextePdf, CoupeSurPagesDansLaZoneImprimable)
{
    AvecUiScriptee ui;
    Pdf p;
    const QString f = ecritPdf(p, "coupe-sur-pages.pdf", [](Pdf& p) {
        p.SetFontSize(10);
        p.SetCurrentY(85);
        p.Imprime(QString(), -1, -1, 0, 0, 0);
        p.ImprimeCoupe(QStringLiteral("Description : "), QStringLiteral("télécommunication ").repeated(120));
        p.ImprimeCoupe(QStringLiteral("Un libellé bien plus long que la moitié d'une ligne ").repeated(3),
                       QStringLiteral("valeur"));
    });
    EXPECT_EQ(problemesPdf(f, 2), QString());
    EXPECT_TRUE(ui->messages.empty());
    const QString bbox = QString::fromUtf8(executeOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), f,
                                                                                        QStringLiteral("-")})
                                               .sortie);
    const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double bord = 5 / 25.4 * 72;
    int mots = 0;
    for (auto it = mot.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        EXPECT_GE(m.captured(1).toDouble(), bord) << m.captured(5).toStdString();
        EXPECT_GE(m.captured(2).toDouble(), bord) << m.captured(5).toStdString();
        EXPECT_LE(m.captured(3).toDouble(), 610 - bord) << m.captured(5).toStdString();
        EXPECT_LE(m.captured(4).toDouble(), 790 - bord) << m.captured(5).toStdString();
        mots += m.captured(5) == QStringLiteral("télécommunication");
    }
    EXPECT_EQ(mots, 120);
    // The label on lines of its own, its value under it.
    EXPECT_TRUE(texteExtrait(f).contains(QRegularExpression(QStringLiteral("ligne\\s*\\n\\s*valeur"))))
        << texteExtrait(f).toStdString();

    Pdf q;
    ecritPdf(q, "hors-zone.pdf", [](Pdf& p) {
        p.SetCurrentY(10);
        p.Imprime(QString(), -1, -1, 0, 0, 0);
        p.Imprime(QStringLiteral("début"), -1, -1, 0, 0, 0);
        p.SetCurrentX(95);
        const Pdf::Provenance champ(p, Pdf::Appui(QStringLiteral("P1")), QStringLiteral("Nom"));
        p.Imprime(QStringLiteral("texte qui passe le bord droit"), -1, -1, 0, 0, 0);
    });
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("5 mm"))) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("« texte qui passe le bord droit » (appui « P1 », Nom)")))
        << ui->messages[0].toStdString();
}
