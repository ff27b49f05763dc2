// Texts in scripts whose letters join, reorder or stack: printed as the face
// shapes them (HarfBuzz's own rendering of the same text in the same face is
// the reference), right-to-left scripts in their visual order, and the text
// read back in its logical order. And the faces the writer cannot or may not
// use: damaged, licensed against embedding, CFF outlines.
#include "OutilsPdf.h"
#include "UiScriptee.h"
#include "pdf/Pdf.h"
#include "pdf/Polices.h"
#include "refdb/Journal.h"
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTextLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The dark pixels of a picture cut to the box of its ink.
QImage encre(const QImage& source)
{
    const QImage i = source.convertToFormat(QImage::Format_RGB32);
    int x0 = i.width(), y0 = i.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (qGray(i.pixel(x, y)) < 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    QImage r(x1 - x0 + 1, y1 - y0 + 1, QImage::Format_Mono);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            r.setPixel(x - x0, y - y0, qGray(i.pixel(x, y)) < 128 ? 1 : 0);
    return r;
}

// Share of the ink of either picture that the other one lacks within a
// pixel, both cut to their ink and laid top left on top left.
double ecart(const QImage& a, const QImage& b)
{
    const auto noir = [](const QImage& i, int x, int y) {
        return x >= 0 && y >= 0 && x < i.width() && y < i.height() && i.pixelIndex(x, y);
    };
    const auto pres = [&](const QImage& i, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (noir(i, x + dx, y + dy))
                    return true;
        return false;
    };
    int encres = 0, seules = 0;
    for (const auto& [i, autre] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (int y = 0; y < i->height(); ++y)
            for (int x = 0; x < i->width(); ++x)
                if (noir(*i, x, y)) {
                    ++encres;
                    seules += !pres(*autre, x, y);
                }
    return encres ? double(seules) / encres : 1;
}

} // namespace

// Hebrew, Arabic, Devanagari and Thai, and a cable's legend mixing scripts:
// each page shows what HarfBuzz draws of the text in the face that prints
// it (joined letters, conjuncts, vowel signs before their consonant, tone
// marks over the vowels), right to left where the script is, and pdftotext
// reads each word back as it was typed.
TEST(FaconnagePdf, ChaqueEcritureImprimeeCommeLaFaceLaDessine)
{
    AvecUiScriptee ui;
    struct Cas {
        QString texte;
        QStringList mots; // in the order they print from left to right
        QString mot;      // drawn by HarfBuzz beside the writer's print
    };
    const std::vector<Cas> cas = {
        {QStringLiteral("עמוד הרצל 7"), {QStringLiteral("7"), QStringLiteral("הרצל"), QStringLiteral("עמוד")},
         QStringLiteral("הרצל")},
        {QStringLiteral("عمود الملك فيصل"), {QStringLiteral("فيصل"), QStringLiteral("الملك"), QStringLiteral("عمود")},
         QStringLiteral("فيصل")},
        {QStringLiteral("खंभा क्षेत्र किताब"), {QStringLiteral("खंभा"), QStringLiteral("क्षेत्र"), QStringLiteral("किताब")},
         QStringLiteral("क्षेत्रकिताब")},
        {QStringLiteral("เสาที่นี่ ปี่ น้ำ"), {}, QStringLiteral("เสาที่นี่")},
        // Digits after Arabic are Arabic numbers: they go with it.
        {QStringLiteral("FO ألياف 9"), {QStringLiteral("FO"), QStringLiteral("9"), QStringLiteral("ألياف")}, {}},
    };
    // Page 2i + 1 the line, page 2i + 2 its word alone.
    Pdf p;
    const QString f = ecritPdf(p, "faconnage-ecritures.pdf", [&](Pdf& p) {
        p.SetFontSize(48);
        for (size_t i = 0; i < cas.size(); ++i) {
            if (i > 0)
                p.newPage();
            p.Imprime(cas[i].texte, 10, 20, 0, 0, 0);
            p.newPage();
            p.Imprime(cas[i].mot, 10, 20, 0, 0, 0);
        }
    });
    EXPECT_EQ(problemesPdf(f, 2 * int(cas.size())).toStdString(), "");
    const std::vector<MotPdf> mots = motsPdf(f);
    // The text read in logical order, without the marks of direction pdftotext adds.
    QString lu = texteExtrait(f);
    lu.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
    for (size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].texte.toStdString());
        // Read back word by word, placed from left to right as the reader sees them.
        std::vector<MotPdf> page;
        for (const MotPdf& m : mots)
            if (m.page == 2 * int(i) + 1)
                page.push_back(m);
        std::sort(page.begin(), page.end(), [](const MotPdf& a, const MotPdf& b) { return a.x0 < b.x0; });
        // pdftotext -bbox gives a right-to-left word's characters as they
        // stand from left to right.
        QStringList lus, attendus;
        for (const MotPdf& m : page)
            lus << m.texte;
        for (const QString& m : cas[i].mots) {
            std::u32string u = m.toStdU32String();
            if (std::any_of(u.begin(), u.end(), [](char32_t c) { return c >= 0x590 && c < 0x900; }))
                std::reverse(u.begin(), u.end());
            attendus << QString::fromStdU32String(u);
        }
        if (!cas[i].mots.isEmpty())
            EXPECT_EQ(lus.join(QLatin1Char('|')).toStdString(), attendus.join(QLatin1Char('|')).toStdString());
        // And read as a whole, each word as it was typed.
        for (const QString& m : cas[i].texte.split(QLatin1Char(' ')))
            EXPECT_TRUE(lu.contains(m)) << m.toStdString() << "\n--\n" << lu.toStdString();

        // The page beside HarfBuzz's own drawing, at 48 pixels an em both.
        const QString nom = QStringLiteral("faconnage-%1").arg(i);
        executeOutil(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-f"),
                      QString::number(2 * i + 2), QStringLiteral("-l"), QString::number(2 * i + 2),
                      QStringLiteral("-singlefile"), f, sortiePdf(nom)});
        if (cas[i].mot.isEmpty())
            continue;
        const std::u32string u = cas[i].mot.toStdU32String();
        const polices::Glyphe g = polices::famille(false).glyphe(u[0]);
        ASSERT_GE(g.face, 0);
        const polices::Face& face = polices::face(g.face);
        const QString reference = sortiePdf(nom + QStringLiteral("-harfbuzz.png"));
        // The text in a file: hb-view reads its arguments in the locale's encoding.
        const QString texte = sortiePdf(nom + QStringLiteral(".txt"));
        {
            QFile t(texte);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write(cas[i].mot.toUtf8());
        }
        const ResultatOutil r = executeOutil(
            QStringLiteral("hb-view"), {QStringLiteral("--font-file=") + face.chemin(),
                                        QStringLiteral("--face-index=%1").arg(face.index()), QStringLiteral("--font-size=48"),
                                        QStringLiteral("--margin=4"), QStringLiteral("-O"), QStringLiteral("png"),
                                        QStringLiteral("-o"), reference, QStringLiteral("--text-file=") + texte});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString() << r.sortie.toStdString();
        const QImage imprime = encre(QImage(sortiePdf(nom + QStringLiteral(".png"))));
        const QImage dessine = encre(QImage(reference));
        ASSERT_FALSE(imprime.isNull());
        EXPECT_NEAR(imprime.width(), dessine.width(), 3);
        EXPECT_NEAR(imprime.height(), dessine.height(), 3);
        EXPECT_LT(ecart(imprime, dessine), 0.05);
    }
}

namespace {

// The widths of the words of a picture of ink (cut to its ink) from left to
// right: the picture cut at its n - 1 widest runs of columns without ink.
std::vector<int> largeursDesMots(const QImage& encre, int n)
{
    std::vector<std::pair<int, int>> blancs; // width, first column
    for (int x = 0; x < encre.width();) {
        bool vide = true;
        for (int y = 0; y < encre.height() && vide; ++y)
            vide = !encre.pixelIndex(x, y);
        if (!vide) {
            ++x;
            continue;
        }
        const int debut = x;
        while (x < encre.width()) {
            bool v = true;
            for (int y = 0; y < encre.height() && v; ++y)
                v = !encre.pixelIndex(x, y);
            if (!v)
                break;
            ++x;
        }
        blancs.push_back({x - debut, debut});
    }
    std::sort(blancs.begin(), blancs.end(), std::greater<>());
    blancs.resize(std::min(blancs.size(), size_t(std::max(0, n - 1))));
    std::sort(blancs.begin(), blancs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<int> largeurs;
    int x = 0;
    for (const auto& [l, debut] : blancs) {
        largeurs.push_back(debut - x);
        x = debut + l;
    }
    largeurs.push_back(encre.width() - x);
    return largeurs;
}

} // namespace

// Hebrew, Arabic and Devanagari lines as the screen draws them (Qt's own
// text layout, its direction found from the text, in the faces the writer
// printed each character from) and as the page prints them: the same words
// in the same order from left to right, each as wide, the line as wide and
// as high, within a few pixels at 48 pixels an em.
TEST(FaconnagePdf, EcrituresImprimeesCommeLEcranLesDessine)
{
    AvecUiScriptee ui;
    const QStringList lignes = {QStringLiteral("עמוד הרצל 7"), QStringLiteral("عمود الملك فيصل"),
                                QStringLiteral("खंभा क्षेत्र किताब")};
    Pdf p;
    const QString f = ecritPdf(p, "ecritures-page-et-ecran.pdf", [&](Pdf& p) {
        p.SetFontSize(48);
        for (int i = 0; i < lignes.size(); ++i) {
            if (i > 0)
                p.newPage();
            p.Imprime(lignes[i], 10, 20, 0, 0, 0);
        }
    });
    EXPECT_EQ(problemesPdf(f, int(lignes.size())).toStdString(), "");
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes[i];
        SCOPED_TRACE(ligne.toStdString());
        const QString nom = sortiePdf(QStringLiteral("ecritures-page-et-ecran-%1").arg(i));
        executeOutil(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-f"),
                      QString::number(i + 1), QStringLiteral("-l"), QString::number(i + 1),
                      QStringLiteral("-singlefile"), f, nom + QStringLiteral("-page")});

        // The faces that printed the line, the program's own first, as one
        // font of several families for Qt.
        QStringList familles;
        const auto ajoute = [&](int face) {
            ASSERT_GE(face, 0);
            const QStringList f = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(polices::face(face).chemin()));
            ASSERT_FALSE(f.isEmpty()) << polices::face(face).chemin().toStdString();
            if (!familles.contains(f.first()))
                familles << f.first();
        };
        ajoute(polices::famille(false).principale());
        for (const char32_t c : ligne.toStdU32String())
            ajoute(polices::famille(false).glyphe(c).face);
        QFont police;
        police.setFamilies(familles);
        police.setPixelSize(48);
        police.setHintingPreference(QFont::PreferNoHinting);
        QTextLayout mise(ligne, police);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(ligne.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        mise.setTextOption(option);
        mise.beginLayout();
        QTextLine l = mise.createLine();
        l.setLineWidth(2000);
        mise.endLayout();
        QImage ecran(int(l.naturalTextWidth()) + 40, int(l.height()) + 40, QImage::Format_RGB32);
        ecran.fill(Qt::white);
        {
            QPainter peintre(&ecran);
            peintre.setPen(Qt::black);
            mise.draw(&peintre, QPointF(20, 20));
        }
        ASSERT_TRUE(ecran.save(nom + QStringLiteral("-ecran.png")));

        const QImage imprime = encre(QImage(nom + QStringLiteral("-page.png"))), dessine = encre(ecran);
        ASSERT_FALSE(imprime.isNull());
        ASSERT_FALSE(dessine.isNull());
        EXPECT_NEAR(imprime.width(), dessine.width(), 4 + 0.03 * dessine.width());
        EXPECT_NEAR(imprime.height(), dessine.height(), 4);
        const int mots = int(ligne.count(QLatin1Char(' '))) + 1;
        const std::vector<int> page = largeursDesMots(imprime, mots), vu = largeursDesMots(dessine, mots);
        ASSERT_EQ(page.size(), size_t(mots));
        ASSERT_EQ(vu.size(), size_t(mots));
        const auto pareilles = [](const std::vector<int>& a, const std::vector<int>& b) {
            for (size_t k = 0; k < a.size(); ++k)
                if (std::abs(a[k] - b[k]) > 4 + 0.05 * b[k])
                    return false;
            return true;
        };
        const auto texte = [](const std::vector<int>& v) {
            QStringList t;
            for (int x : v)
                t << QString::number(x);
            return t.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_TRUE(pareilles(page, vu)) << "page " << texte(page) << ", écran " << texte(vu);
        // The words told apart by their widths: the other order would not pass.
        const std::vector<int> inverse(vu.rbegin(), vu.rend());
        EXPECT_FALSE(pareilles(inverse, vu)) << texte(vu);
    }
}

namespace {

// A copy of a face with some bytes changed: patch gets the file's bytes and
// the offset of a table by its tag (0 when absent).
QString copieModifiee(const QString& source, const QString& dossier,
                      const std::function<void(QByteArray&, const std::function<uint32_t(const char*)>&)>& patch)
{
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray d = f.readAll();
    const auto table = [&d](const char* etiquette) -> uint32_t {
        const int n = qFromBigEndian<quint16>(d.constData() + 4);
        for (int i = 0; i < n; ++i) {
            const char* e = d.constData() + 12 + 16 * i;
            if (memcmp(e, etiquette, 4) == 0)
                return qFromBigEndian<quint32>(e + 8);
        }
        return 0;
    };
    patch(d, table);
    const QString chemin = QDir(dossier).filePath(QFileInfo(source).fileName());
    QFile s(chemin);
    if (!s.open(QIODevice::WriteOnly) || s.write(d) != d.size())
        return {};
    return chemin;
}

const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf");

} // namespace

// A face whose character map points one sub-table past the end of its table
// (fontconfig still lists it: it reads the other one) is skipped with a word
// in the log; the document prints from the next face. The fonts are given
// through FONTCONFIG_FILE, to a program of its own that prints a document.
TEST(FaconnagePdf, PoliceEndommageeIgnoreeEtJournalisee)
{
    if (qEnvironmentVariableIsSet("ZOR_ESSAI_POLICE_ENDOMMAGEE")) {
        // The program of its own: prints, then says what the log holds.
        AvecUiScriptee ui;
        const QString dossier = qEnvironmentVariable("ZOR_ESSAI_POLICE_ENDOMMAGEE");
        ggFichierLog = QDir(dossier).filePath(QStringLiteral("Zornx.log"));
        ggLogActif = true;
        Pdf p;
        p.NomFichier = QDir(dossier).filePath(QStringLiteral("endommagee.pdf"));
        p.CreeFichier();
        p.Imprime(QStringLiteral("Appui P12 Ωμέγα"), 5, 5, 0, 0, 0);
        p.EndDoc();
        ggLogActif = false;
        return;
    }
    if (!QFile::exists(kLiberation))
        GTEST_SKIP() << "Liberation Serif absente";
    QTemporaryDir dossier;
    const QString polices = QDir(dossier.path()).filePath(QStringLiteral("polices"));
    QDir().mkpath(polices);
    const QString copie = copieModifiee(kLiberation, polices, [](QByteArray& d, const auto& table) {
        // The first Unicode sub-table's offset: as far as it goes.
        const uint32_t cmap = table("cmap");
        const int n = qFromBigEndian<quint16>(d.constData() + cmap + 2);
        for (int i = 0; i < n; ++i) {
            char* e = d.data() + cmap + 4 + 8 * i;
            if (qFromBigEndian<quint16>(e) == 0) {
                qToBigEndian<quint32>(0xFFFFFFFFu - cmap, e + 4);
                return;
            }
        }
    });
    ASSERT_FALSE(copie.isEmpty());
    const QString conf = QDir(dossier.path()).filePath(QStringLiteral("fonts.conf"));
    QFile c(conf);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><dir>/usr/share/fonts/truetype/dejavu</dir>"
                           "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                           "<cachedir>%2</cachedir></fontconfig>")
                .arg(polices, QDir(dossier.path()).filePath(QStringLiteral("cache")))
                .toUtf8());
    c.close();
    // fontconfig lists the damaged face first for the program's family.
    QProcess liste;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    liste.setProcessEnvironment(env);
    liste.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("Times New Roman")});
    ASSERT_TRUE(liste.waitForFinished(30000));
    ASSERT_EQ(QString::fromUtf8(liste.readAllStandardOutput()), copie);

    QProcess programme;
    env.insert(QStringLiteral("ZOR_ESSAI_POLICE_ENDOMMAGEE"), dossier.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programme.setProcessEnvironment(env);
    programme.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FaconnagePdf.PoliceEndommageeIgnoreeEtJournalisee")});
    ASSERT_TRUE(programme.waitForFinished(60000));
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programme.exitCode(), 0) << programme.readAll().toStdString();
    const QString pdf = QDir(dossier.path()).filePath(QStringLiteral("endommagee.pdf"));
    EXPECT_EQ(problemesPdf(pdf, 1), QString());
    EXPECT_TRUE(texteExtrait(pdf).contains(QStringLiteral("Appui P12 Ωμέγα")));
    QFile log(QDir(dossier.path()).filePath(QStringLiteral("Zornx.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString journal = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(journal.contains(QStringLiteral("Police ignorée")) && journal.contains(copie)) << journal.toStdString();
}

// A face the writer cannot draw from, or may not cut down to the glyphs a
// document prints, is passed over with a word in the log: the next face
// prints the text, and the face is not embedded.
TEST(FaconnagePdf, PoliceInutilisableRemplaceeParLaSuivante)
{
    AvecUiScriptee ui;
    PolicesDuSysteme retour;
    if (!QFile::exists(kLiberation))
        GTEST_SKIP() << "Liberation Serif absente";
    using Retouche = std::function<void(QByteArray&, const std::function<uint32_t(const char*)>&)>;
    // The length of a table, from the file's table directory.
    const auto longueur = [](const QByteArray& d, const char* etiquette) -> uint32_t {
        const int n = qFromBigEndian<quint16>(d.constData() + 4);
        for (int i = 0; i < n; ++i)
            if (memcmp(d.constData() + 12 + 16 * i, etiquette, 4) == 0)
                return qFromBigEndian<quint32>(d.constData() + 12 + 16 * i + 12);
        return 0;
    };
    const auto fsType = [](quint16 v) -> Retouche {
        return [v](QByteArray& d, const auto& table) { qToBigEndian<quint16>(v, d.data() + table("OS/2") + 8); };
    };
    const std::vector<std::pair<const char*, Retouche>> cas = {
        {"licence restreinte", fsType(0x0002)},
        {"sans decoupage", fsType(0x0100)},
        {"images seulement", fsType(0x0200)},
        {"index hors de glyf",
         [&](QByteArray& d, const auto& table) {
             // Liberation Serif's index is of long offsets: each one past the outlines.
             const uint32_t loca = table("loca"), fin = longueur(d, "glyf");
             for (uint32_t i = 1; 4 * i + 4 <= longueur(d, "loca"); ++i)
                 qToBigEndian<quint32>(fin + 4 * i, d.data() + loca + 4 * i);
         }},
        {"forme d'index 7", [](QByteArray& d, const auto& table) { qToBigEndian<qint16>(7, d.data() + table("head") + 50); }},
        {"contours mis a zero",
         [&](QByteArray& d, const auto& table) { memset(d.data() + table("glyf"), 0, longueur(d, "glyf")); }},
    };
    for (const auto& [nom, retouche] : cas) {
        SCOPED_TRACE(nom);
        QTemporaryDir dossier;
        const QString copie = copieModifiee(kLiberation, dossier.path(), retouche);
        ASSERT_FALSE(copie.isEmpty());
        polices::limiteAuxDossiers({dossier.path(), QStringLiteral("/usr/share/fonts/truetype/dejavu")});
        const QString journalAvant = ggFichierLog;
        const QString journal = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
        ggFichierLog = journal;
        ggLogActif = true;
        Pdf p;
        const QString f = ecritPdf(p, QStringLiteral("inutilisable %1.pdf").arg(QLatin1String(nom)),
                                   [](Pdf& p) { p.Imprime(QStringLiteral("Appui P12"), 5, 5, 0, 0, 0); });
        ggLogActif = false;
        ggFichierLog = journalAvant;
        EXPECT_EQ(problemesPdf(f, 1), QString());
        const QString listees = QString::fromUtf8(executeOutil(QStringLiteral("pdffonts"), {f}).sortie);
        EXPECT_FALSE(listees.contains(QStringLiteral("LiberationSerif"))) << listees.toStdString();
        EXPECT_TRUE(listees.contains(QStringLiteral("DejaVu"))) << listees.toStdString();
        EXPECT_TRUE(texteExtrait(f).contains(QStringLiteral("Appui P12")));
        QFile log(journal);
        const QString lignes = log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString(); // Windows-1252
        EXPECT_TRUE(lignes.contains(QStringLiteral("Police ignorée pour les PDF : ") + copie)) << lignes.toStdString();
    }
}

// Faces with CFF outlines print, embedded as OpenType; font programs are
// compressed at zlib's default level, the pages at its quickest.
TEST(FaconnagePdf, PoliceCffIntegreeEtProgrammesComprimes)
{
    AvecUiScriptee ui;
    PolicesDuSysteme retour;
    const QString urw = QStringLiteral("/usr/share/fonts/opentype/urw-base35");
    if (!QDir(urw).exists())
        GTEST_SKIP() << urw.toStdString() << " absent";
    polices::limiteAuxDossiers({urw});
    Pdf p;
    const QString f = ecritPdf(p, "police-cff.pdf", [](Pdf& p) { p.Imprime(QStringLiteral("Appui P12 Œuvre"), 5, 5, 0, 0, 0); });
    EXPECT_EQ(problemesPdf(f, 1).toStdString(), "");
    const QString listees = QString::fromUtf8(executeOutil(QStringLiteral("pdffonts"), {f}).sortie);
    EXPECT_TRUE(listees.contains(QStringLiteral("CID Type 0C (OT)"))) << listees.toStdString();
    EXPECT_TRUE(texteExtrait(f).contains(QStringLiteral("Appui P12 Œuvre")));

    // zlib's second byte says the level: 0x01 quickest, 0x9C default.
    const auto premiers = [&](int n) {
        return executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(n),
                                                    QStringLiteral("--raw-stream-data"), f})
            .sortie.left(2);
    };
    EXPECT_EQ(premiers(6), QByteArray("\x78\x01", 2)); // the page
    int programme = 0;
    for (int n = 7; n < 20 && !programme; ++n) {
        const auto m = QRegularExpression(QStringLiteral("/FontFile3 (\\d+) 0 R")).match(QString::fromLatin1(objet(f, n)));
        if (m.hasMatch())
            programme = m.captured(1).toInt();
    }
    ASSERT_GT(programme, 0);
    EXPECT_EQ(premiers(programme), QByteArray("\x78\x9C", 2));
}

// A mixed-direction text wrapped over lines: its directions resolved over the
// whole paragraph (left to right, by its first letter), each line then
// reordered, so that a line beginning in Hebrew still reads left to right.
TEST(FaconnagePdf, TexteBidirectionnelCoupeParParagraphe)
{
    AvecUiScriptee ui;
    const QString entete = QStringLiteral("Appui : ");
    const QString valeur = QStringLiteral("P-12 עמוד-הרצל Main عمود ١٢ End");
    // The size at which a line begins with the Hebrew word after the hyphen.
    double taille = 0;
    for (double t = 10; t <= 80 && taille == 0; t += 0.5) {
        const auto mesure = [&](const QString& x) { return Pdf::LargeurPoints(x, t, false); };
        const double largeur = 610 - 2 * Pdf::Marge() - mesure(entete);
        for (const QString& l : Pdf::CoupeEnLignes(valeur, largeur, largeur, mesure))
            if (l.startsWith(QStringLiteral("הרצל Main")))
                taille = t;
    }
    ASSERT_GT(taille, 0);
    Pdf p;
    const QString f = ecritPdf(p, "bidi-paragraphe.pdf", [&](Pdf& p) {
        p.SetFontSize(float(taille));
        p.SetCurrentY(5);
        p.Imprime(QString(), -1, -1, 0, 0, 0);
        p.ImprimeCoupe(entete, valeur);
    });
    EXPECT_EQ(problemesPdf(f, 1).toStdString(), "");
    const std::vector<MotPdf> mots = motsPdf(f);
    const auto mot = [&](const std::function<bool(const QString&)>& est) {
        for (const MotPdf& m : mots)
            if (est(m.texte))
                return m;
        ADD_FAILURE();
        return MotPdf{};
    };
    const MotPdf main = mot([](const QString& t) { return t == QStringLiteral("Main"); });
    const MotPdf end = mot([](const QString& t) { return t == QStringLiteral("End"); });
    // The Hebrew word of Main's line (pdftotext gives its letters reversed).
    const MotPdf hebreu = mot([&](const QString& t) {
        return t.contains(QChar(0x05E6)) && !t.contains(QChar(0x05D3));
    });
    const MotPdf arabe = mot([](const QString& t) { return t.contains(QChar(0x0639)); });
    const auto milieu = [](const MotPdf& m) { return (m.y0 + m.y1) / 2; };
    EXPECT_NEAR(milieu(hebreu), milieu(main), taille / 4);
    EXPECT_LT(hebreu.x1, main.x0 + 1);
    EXPECT_NEAR(milieu(arabe), milieu(end), taille / 4);
    EXPECT_LT(arabe.x1, end.x0 + 1);
}
