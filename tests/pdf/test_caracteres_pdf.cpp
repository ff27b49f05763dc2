// Characters beyond Windows-1252 in the PDF writer: every text printed as it
// was typed, from the installed faces embedded in the file, measured with the
// widths that print it, broken between whole characters; and what happens
// when no installed face has a character. Checked with qpdf, pdffonts,
// pdftotext and pictures of the pages.
#include "OutilsPdf.h"
#include "UiScriptee.h"
#include "pdf/Pdf.h"
#include "pdf/Polices.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// French typography as a word processor types it: non-breaking hyphen,
// narrow no-break spaces inside the quotes and before the colon.
const QString kTypographie = QStringLiteral("Saint\u2011Étienne\u202F: quartier «\u202FNord\u202F»");

// The picture of page k (from 1) at 100 dpi.
QImage image(const QString& chemin, int k, const QString& nom)
{
    const QString base = sortiePdf(nom);
    executeOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                              QStringLiteral("-f"), QString::number(k), QStringLiteral("-l"),
                                              QString::number(k), QStringLiteral("-singlefile"), chemin, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

int pixelsSombres(const QImage& i)
{
    int n = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            n += qGray(i.pixel(x, y)) < 128;
    return n;
}

// A text as pdftotext gives it: every blank a space.
QString commeLu(QString t) { return t.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' ')); }

} // namespace

// Each text prints as it was typed: the extracted text gives it back, nothing
// is replaced by "?", every font is embedded with its Unicode map.
TEST(CaracteresPdf, ChaqueTexteImprimeTelQuel)
{
    AvecUiScriptee ui;
    struct Cas {
        QString ecrit, lu;
    };
    const std::vector<Cas> cas = {
        {QStringLiteral("北京-01"), QStringLiteral("北京-01")},
        {QStringLiteral("上海-01"), QStringLiteral("上海-01")},
        {kTypographie, kTypographie},
        {QStringLiteral("Pe\u0301rigord"), QStringLiteral("Périgord")},
        {QStringLiteral("Cha\u0302teau-q\u0303"), QStringLiteral("Château-q\u0303")},
        {QStringLiteral("Repère \U0001D400\U0001D401"), QStringLiteral("Repère \U0001D400\U0001D401")},
        {QStringLiteral("Ωμέγα Москва"), QStringLiteral("Ωμέγα Москва")},
        {QStringLiteral("Cœur d’appui à 5 € – «\u00A0oui\u00A0»"), QStringLiteral("Cœur d’appui à 5 € – «\u00A0oui\u00A0»")},
        {QStringLiteral("joint\u200Dure"), QStringLiteral("jointure")},
    };
    Pdf p;
    const QString f = ecritPdf(p, "caracteres-tel-quel.pdf", [&](Pdf& p) {
        for (size_t i = 0; i < cas.size(); ++i) {
            p.SetFontBold(i % 2 == 1);
            p.Imprime(cas[i].ecrit, 5, 5 + 6 * double(i), 0, 0, 0);
        }
    });
    EXPECT_EQ(problemesPdf(f, 1), QString());
    // pdftotext gives every blank as a space: the no-break ones are read in
    // the fonts' Unicode maps.
    const QString t = texteExtrait(f);
    for (const Cas& c : cas) {
        const QString lu = commeLu(c.lu);
        EXPECT_TRUE(t.contains(lu)) << lu.toStdString() << "\n--\n" << t.toStdString();
    }
    const QString unicodes = caracteresDesPolices(f);
    for (char16_t c : {0x2011, 0x202F, 0xA0, 0x0303, 0xD835, 0x4EAC})
        EXPECT_TRUE(unicodes.contains(QChar(c))) << std::hex << int(c);
    for (char16_t c : {0x200D, 0x0301})
        EXPECT_FALSE(unicodes.contains(QChar(c))) << std::hex << int(c);
    EXPECT_FALSE(t.contains(QLatin1Char('?'))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("<U+"))) << t.toStdString();
    EXPECT_TRUE(p.CaracteresNonImprimes().isEmpty());
    EXPECT_TRUE(ui->messages.empty());
    imagesPdf(f, "caracteres-tel-quel");
}

// Two different names never print alike; a zero-width joiner prints nothing
// visible.
TEST(CaracteresPdf, DeuxNomsDifferentsNeSImprimentPasPareil)
{
    AvecUiScriptee ui;
    const QStringList pages = {QStringLiteral("北京-01"), QStringLiteral("上海-01"), QStringLiteral("ab"),
                               QStringLiteral("a\u200Db"), QStringLiteral("Nord\u202F»"),
                               QStringLiteral("Nord\u00A0»")};
    Pdf p;
    const QString f = ecritPdf(p, "caracteres-distincts.pdf", [&](Pdf& p) {
        p.SetFontSize(24);
        for (int k = 0; k < pages.size(); ++k) {
            if (k > 0)
                p.newPage();
            p.Imprime(pages[k], 10, 10, 0, 0, 0);
        }
    });
    ASSERT_EQ(problemesPdf(f, int(pages.size())), QString());
    std::vector<QImage> images;
    for (int k = 1; k <= pages.size(); ++k) {
        images.push_back(image(f, k, QStringLiteral("caracteres-distincts-%1").arg(k)));
        ASSERT_FALSE(images.back().isNull());
        EXPECT_GT(pixelsSombres(images.back()), 50) << k;
    }
    EXPECT_NE(images[0], images[1]) << "北京-01 et 上海-01 imprimés pareil";
    EXPECT_EQ(images[2], images[3]) << "le liant sans chasse se voit";
    // The narrow space is narrower than the no-break space.
    EXPECT_NE(images[4], images[5]);
    EXPECT_LT(Pdf::LargeurPoints(pages[4], 24, false), Pdf::LargeurPoints(pages[5], 24, false));
}

// The widths used to lay texts out are those the viewer prints with: a
// word's box, as pdftotext reads it from the file's widths, is the width the
// writer gives; a text ending in "_LIGNE" is followed right after its end.
TEST(CaracteresPdf, LargeursDeLaPoliceQuiImprime)
{
    AvecUiScriptee ui;
    const QStringList textes = {QStringLiteral("WWWWW"),       QStringLiteral("Saint\u2011Étienne"),
                                QStringLiteral("北京-01"),      QStringLiteral("Ωμέγα"),
                                QStringLiteral("\U0001D400\U0001D401"), QStringLiteral("Pe\u0301rigord")};
    Pdf p;
    const QString f = ecritPdf(p, "caracteres-largeurs.pdf", [&](Pdf& p) {
        p.SetScale(0, 0, Pdf::Width() / 0.97, Pdf::Height() / 0.97); // user units are points
        p.SetFontSize(20);
        for (int i = 0; i < textes.size(); ++i) {
            p.SetFontBold(i % 2 == 0);
            p.Imprime(textes[i], 100, 40 + 40 * i, 0, 0, 0);
        }
        p.SetFontBold(false);
        p.SetFontSize(10);
        for (const char* t : {"WWWWW", "北京", "Saint‑Étienne : "}) {
            p.newPage();
            p.Imprime(QString::fromUtf8(t) + QStringLiteral("_LIGNE"), 100, 400, 0, 0, 0);
            p.Imprime(QStringLiteral("x"), -1, -1, 0, 0, 0);
        }
    });
    ASSERT_EQ(problemesPdf(f, 4), QString());
    const std::vector<MotPdf> mots = motsPdf(f);
    const auto mot = [&](const QString& t) {
        for (const MotPdf& m : mots)
            if (m.texte == t)
                return m;
        ADD_FAILURE() << "absent : " << t.toStdString();
        return MotPdf{};
    };
    for (int i = 0; i < textes.size(); ++i) {
        const QString lu = textes[i].normalized(QString::NormalizationForm_C);
        const MotPdf m = mot(lu);
        EXPECT_NEAR(m.x1 - m.x0, Pdf::LargeurPoints(textes[i], 20, i % 2 == 0), 0.05) << lu.toStdString();
    }
    // The next text of the line starts where the text before ends.
    int k = 2;
    for (const char* avant : {"WWWWW", "北京", "Saint‑Étienne : "}) {
        QStringList td = lignesFlux(fluxObjet(f, 2 * k + 4)).filter(QStringLiteral(" Td"));
        ASSERT_EQ(td.size(), 2) << avant;
        const double x0 = td[0].section(QLatin1Char(' '), 0, 0).toDouble();
        const double x1 = td[1].section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_NEAR(x1 - x0, Pdf::LargeurPoints(QString::fromUtf8(avant), 10, false), 0.5) << avant;
        ++k;
    }
}

// A line break falls between two whole characters: never inside a character
// written with two UTF-16 units, nor between a letter and its accent; never
// at a no-break space, nor after a non-breaking hyphen.
TEST(CaracteresPdf, CoupeEntreDeuxCaracteresEntiers)
{
    const auto unites = [](const QString& t) { return 10.0 * double(t.size()); };
    struct Cas {
        QString texte;
        double largeur;
        QStringList lignes;
    };
    const std::vector<Cas> cas = {
        {QStringLiteral("\U0001D400\U0001D401\U0001D402"), 30,
         {QStringLiteral("\U0001D400"), QStringLiteral("\U0001D401"), QStringLiteral("\U0001D402")}},
        {QStringLiteral("q\u0303q\u0303q\u0303"), 30,
         {QStringLiteral("q\u0303"), QStringLiteral("q\u0303"), QStringLiteral("q\u0303")}},
        {QStringLiteral("Nord cd\u00A0»"), 70, {QStringLiteral("Nord"), QStringLiteral("cd\u00A0»")}},
        {QStringLiteral("Nord cd\u202F»"), 70, {QStringLiteral("Nord"), QStringLiteral("cd\u202F»")}},
        {QStringLiteral("rue de Saint\u2011Étienne"), 160, {QStringLiteral("rue de"), QStringLiteral("Saint\u2011Étienne")}},
        {QStringLiteral("Saint-Étienne"), 100, {QStringLiteral("Saint-"), QStringLiteral("Étienne")}},
    };
    for (const Cas& c : cas) {
        const QStringList l = Pdf::CoupeEnLignes(c.texte, c.largeur, c.largeur, unites);
        EXPECT_EQ(l, c.lignes) << c.texte.toStdString() << " -> " << l.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(l.join(QString()).remove(QLatin1Char(' ')), QString(c.texte).remove(QLatin1Char(' ')));
    }
}

// Without a face that has a character: its code prints in its place, so that
// two names never print alike, and the ending of the document names the pole
// and the field; with no usable face at all, the standard fonts print what
// Windows-1252 holds, the typographic characters by their equivalents.
TEST(CaracteresPdf, PoliceAbsente)
{
    PolicesDuSysteme retour;
    const QStringList latines = dossiersPolicesLatines();
    if (const QString d = dossierAbsent(latines); !d.isEmpty())
        GTEST_SKIP() << d.toStdString() << " absent";
    struct Cas {
        QStringList dossiers;
        const char* fichier;
        QStringList lus;
        bool standard;
    };
    const std::vector<Cas> cas = {
        {latines, "caracteres-sans-cjk.pdf",
         {QStringLiteral("<U+5317><U+4EAC>-01"), QStringLiteral("<U+4E0A><U+6D77>-01"), kTypographie}, false},
        {{}, "caracteres-sans-police.pdf",
         {QStringLiteral("<U+5317><U+4EAC>-01"), QStringLiteral("<U+4E0A><U+6D77>-01"),
          QStringLiteral("Saint-Étienne\u00A0: quartier «\u00A0Nord\u00A0»"), QStringLiteral("Cœur")},
         true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        AvecUiScriptee ui;
        polices::limiteAuxDossiers(c.dossiers);
        Pdf p;
        const QString f = ecritPdf(p, QString::fromLatin1(c.fichier), [&](Pdf& p) {
            {
                const Pdf::Provenance a(p, Pdf::Appui(QStringLiteral("北京-01")), QStringLiteral("Nom"));
                p.Imprime(QStringLiteral("北京-01"), 5, 5, 0, 0, 0);
            }
            p.SetProvenance(Pdf::Appui(QStringLiteral("上海-01")), QStringLiteral("Nom"));
            p.Imprime(QStringLiteral("上海-01"), 5, 10, 0, 0, 0);
            p.SetProvenance(QString(), QString());
            p.Imprime(kTypographie, 5, 15, 0, 0, 0);
            p.Imprime(QStringLiteral("Cœur"), 5, 20, 0, 0, 0);
        });
        ASSERT_TRUE(p.DocumentEcrit());
        const auto check = executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--check"), f});
        EXPECT_EQ(check.code, 0) << check.sortie.toStdString();
        const QString polices = QString::fromUtf8(executeOutil(QStringLiteral("pdffonts"), {f}).sortie);
        EXPECT_EQ(polices.contains(QStringLiteral("Times-Roman")), c.standard) << polices.toStdString();
        const QString t = texteExtrait(f);
        for (const QString& l : c.lus)
            EXPECT_TRUE(t.contains(commeLu(l))) << l.toStdString() << "\n--\n" << t.toStdString();
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0],
                  QStringLiteral("Le fichier PDF « %1 » est écrit, mais aucune police installée ne contient certains "
                                 "caractères : ils y sont imprimés sous la forme <U+code>.\n\n"
                                 "appui « 北京-01 », Nom : 北 (U+5317), 京 (U+4EAC)\r\n"
                                 "appui « 上海-01 », Nom : 上 (U+4E0A), 海 (U+6D77)")
                      .arg(f));
        // The widths are those of what prints.
        EXPECT_NEAR(Pdf::LargeurPoints(QStringLiteral("北"), 10, false),
                    Pdf::LargeurPoints(QStringLiteral("<U+5317>"), 10, false), 1e-9);
    }
}

// Names that differ only by what prints nothing or prints alike (a joiner,
// accents typed apart, a no-break space) print the same: the ending of the
// document says which, each character spelled out; program texts without a
// provenance are not compared.
TEST(CaracteresPdf, NomsQuiSImprimentPareilSontNommes)
{
    AvecUiScriptee ui;
    const QStringList noms = {QStringLiteral("ab"),       QStringLiteral("a\u200Db"), QStringLiteral("Périgord"),
                              QStringLiteral("Pe\u0301rigord"), QStringLiteral("北京-01"),  QStringLiteral("上海-01"),
                              QStringLiteral("ab")};
    Pdf p;
    const QString f = ecritPdf(p, "caracteres-semblables.pdf", [&](Pdf& p) {
        for (int i = 0; i < noms.size(); ++i) {
            const Pdf::Provenance provenance(p, Pdf::Appui(noms[i]), QStringLiteral("Nom"));
            p.Imprime(noms[i], 5, 5 + 5 * i, 0, 0, 0);
        }
        p.Imprime(QStringLiteral("a\u200Db"), 50, 5, 0, 0, 0);
        p.Imprime(QStringLiteral("ab"), 50, 10, 0, 0, 0);
    });
    EXPECT_EQ(problemesPdf(f, 1), QString());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0],
              QStringLiteral("Le fichier PDF « %1 » est écrit, mais ces textes, différents, s'y impriment de la même "
                             "façon :\n\n"
                             "« ab » (appui « ab », Nom) et « a<U+200D>b » (appui « a\u200Db », Nom)\r\n"
                             "« Périgord » (appui « Périgord », Nom) et « Pe<U+0301>rigord » (appui « Pe\u0301rigord », "
                             "Nom)")
                  .arg(f));
}
