// The About window from the menu and the user guide.
#include "shell/APropos.h"
#include "FixtureMenu.h"
#include "model/Globals.h"
#include "Programme.h"
#include "refdb/Journal.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kGuide = QStringLiteral("Mode opératoire ZORNX V2.pdf");
const QString kMessageGuide =
    QStringLiteral("Fichier Mode opératoire ZORNX V2.pdf ou Reader Acrobat non trouvé.\nLa visualisation de fichiers "
                   "pdf n'a pas été possible, veuillez installer Acrobat Reader en vous connectant sur le site "
                   "https://get.adobe.com/fr/reader/.");

// What the program wrote (its output, then its errors), and its exit status.
QString sortie(const QString& programme, const QStringList& args, int* code = nullptr)
{
    const essai::Execution e = essai::lance(programme, args, 30000);
    if (code)
        *code = e.statut;
    return QString::fromUtf8(e.sortie + e.erreur);
}
}

TEST(Aide, AProposModalFermeParEchapOuFermer)
{
    MenuTest t;
    QTemporaryDir dossier;
    ggFichierLog = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    Utile::CreeLog(QStringLiteral("x"));
    bool montre = false;
    // First time: the window is shown modally, its picture kept, Escape closes it.
    t.ui().modales.push_back([&](QDialog& d) {
        montre = d.objectName() == QStringLiteral("APropos");
        d.show();
        d.grab().save(dossierSortieTests() + QStringLiteral("/a_propos.png"));
        QTest::keyClick(&d, Qt::Key_Escape);
        return 0;
    });
    t.m().FichierAPropos->trigger();
    EXPECT_TRUE(montre);
    detruitFenetresFermees();
    EXPECT_FALSE(aProposCharge());
    // Second time: "&FERMER".
    t.ui().modales.push_back([&](QDialog& d) {
        static_cast<APropos&>(d).BtnFermer->click();
        return 0;
    });
    t.m().FichierAPropos->trigger();
    detruitFenetresFermees();
    EXPECT_FALSE(aProposCharge());
    ggLogActif = false;
    QFile log(ggFichierLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("APropos:Form_Load"), 2);
    EXPECT_TRUE(t.ui().messages.empty());
}

TEST(Aide, ModeOperatoireDuDossierDeLApplication)
{
    MenuTest t;
    QTemporaryDir appli;
    ggRepInitial = appli.path();
    // Absent: the two-line message and nothing opened.
    t.m().FichierModeOperatoire->trigger();
    EXPECT_TRUE(t.ui().documentsOuverts.empty());
    EXPECT_EQ(t.ui().messages, std::vector<QString>{kMessageGuide});
    // Present in the application folder, whatever the current folder.
    t.ui().messages.clear();
    QFile::copy(QDir(QStringLiteral(ZOR_APPDIR)).filePath(kGuide), QDir(appli.path()).filePath(kGuide));
    t.m().FichierModeOperatoire->trigger();
    EXPECT_TRUE(t.ui().messages.empty());
    EXPECT_EQ(t.ui().documentsOuverts, std::vector<QString>{QDir(appli.path()).filePath(kGuide)});
    ggRepInitial.clear();
}

// The guide the build puts in the application folder is a sound PDF whose
// French text reads back.
TEST(Aide, GuideConstruit)
{
    const QString guide = QDir(QStringLiteral(ZOR_APPDIR)).filePath(kGuide);
    ASSERT_TRUE(QFile::exists(guide));
    int code = -1;
    const QString controle = sortie(QStringLiteral("qpdf"), {QStringLiteral("--check"), guide}, &code);
    EXPECT_EQ(code, 0) << controle.toStdString();
    const QString texte = sortie(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               guide, QStringLiteral("-")});
    for (const char* extrait : {"Mode opératoire ZOR NX", "Ouvrir une étude", "« Appui en cours : »",
                                "Calcul en cours, veuillez patienter SVP", "Tensions dans les câbles",
                                "« Enregistrer ailleurs »"})
        EXPECT_TRUE(texte.simplified().contains(QString::fromUtf8(extrait))) << extrait;
    // The import asks what the opening asks.
    EXPECT_FALSE(texte.simplified().contains(QStringLiteral("sans question préalable")));
}

// The guide's generator prints any script and French typography as typed,
// its lines broken within the page by the widths they print at.
TEST(Aide, GuideDeToutesLesEcritures)
{
    QTemporaryDir dossier;
    const QString texte = dossier.filePath(QStringLiteral("guide.txt"));
    const QString pdf = QDir(dossierSortieTests()).filePath(QStringLiteral("guide-ecritures.pdf"));
    QString paragraphe;
    for (int i = 0; i < 12; ++i)
        paragraphe += QStringLiteral("Appui 北京-%1 de Saint\u2011Étienne\u202F: «\u202FNord\u202F» ").arg(i);
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("# Guide 上海\n## Pe\u0301rigord joint\u200Dure\n- WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW "
                           "WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW\n%1\n")
                .arg(paragraphe)
                .toUtf8());
    f.close();
    QFile::remove(pdf);
    int code = -1;
    const QString sortieGuide = sortie(QStringLiteral(ZOR_GENERE_GUIDE), {texte, pdf}, &code);
    ASSERT_EQ(code, 0) << sortieGuide.toStdString();
    const QString controle = sortie(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0) << controle.toStdString();
    const QString lu = sortie(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                            QStringLiteral("-")})
                           .simplified();
    for (const char* extrait : {"Guide 上海", "Périgord jointure", "Appui 北京-11 de Saint\u2011Étienne : « Nord »"})
        EXPECT_TRUE(lu.contains(QString::fromUtf8(extrait))) << extrait << "\n" << lu.toStdString();
    EXPECT_FALSE(lu.contains(QLatin1Char('?'))) << lu.toStdString();
    // No word beyond the right margin, whatever its letters: the generator's
    // 550 on a scale of 610 that the writer maps onto 97 % of the page.
    const QString boites = sortie(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression fin(QStringLiteral("xMax=\"([0-9.]+)\""));
    int mots = 0;
    for (auto m = fin.globalMatch(boites); m.hasNext(); ++mots)
        EXPECT_LE(m.next().captured(1).toDouble(), 550 / 0.97 + 1);
    EXPECT_GT(mots, 100);
    sortie(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                                        QDir(dossierSortieTests()).filePath(QStringLiteral("guide-ecritures"))});
}
