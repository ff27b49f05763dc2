// The printed artery plan of arteries that are not laid out west to east:
// running north or south, under a header of many lines, of a single pole,
// with a direction that reaches no pole. Read back by poppler: where each
// word is printed, and where each stroke goes.
#include "FenetreArtere.h"
#include "controls/Canevas.h"
#include "OutilsPdf.h"
#include "model/Globals.h"
#include "pdf/Pdf.h"
#include "pdf/Polices.h"
#include "plan/VisuZORPlus.h"
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include "plan/DessinArterePdf.h"
#include <gtest/gtest.h>

namespace {

class ImpressionArtere : public FenetreArtere {
protected:
    QTemporaryDir dossier;

    void SetUp() override
    {
        FenetreArtere::SetUp();
        ggFichierListeAppuis = dossier.filePath(QStringLiteral("artere.xlsx"));
    }

    // A pole of the study drawn as a circle (a letter O in the file).
    static ZORPtr poteau(const QString& nom)
    {
        const ZORPtr z = essai::appui(nom.toUtf8().constData(), "BOIS 8", 0xC000, 0xC000, 0xC000);
        z->Support->Classe = QStringLiteral("NX");
        return z;
    }

    // The names in the plan table in the order given, the poles placed.
    static void table(const QStringList& noms)
    {
        int s = 0;
        for (const QString& n : noms)
            ggNomsAppuis[size_t(s++)] = n;
        ggNbNomsAppuis = s;
    }

    // n poles in a line, each span of `portee` metres at `angle` grades from
    // the one before; the names given.
    static void ligne(const QStringList& noms, double angle, double portee)
    {
        std::vector<ZORPtr> z;
        for (const QString& n : noms)
            z.push_back(poteau(n));
        for (size_t i = 0; i < z.size(); ++i) {
            if (i > 0)
                essai::direction(z[i], 1, noms[int(i) - 1].toUtf8().constData(), angle + 200, portee,
                                 CatalogueEssai::Cuivre);
            if (i + 1 < z.size())
                essai::direction(z[i], 1, noms[int(i) + 1].toUtf8().constData(), angle, portee,
                                 CatalogueEssai::Cuivre);
        }
    }

    // Prints the current artery; the file, also left in test-output with
    // its picture.
    QString imprime(VisuZORPlus& v, const QString& nom)
    {
        v.BtnImprimer_Click();
        const QString pdf = plan::FichierPlanArtere();
        EXPECT_TRUE(QFile::exists(pdf));
        QFile::remove(sortiePdf(nom + QStringLiteral(".pdf")));
        QFile::copy(pdf, sortiePdf(nom + QStringLiteral(".pdf")));
        imagesPdf(pdf, nom);
        EXPECT_EQ(problemesPdf(pdf, 1), QString());
        return pdf;
    }

    // The poles named in a line (see ligne), the plan opened, printed as
    // `nom` and closed: the words of the page, and the poles' symbols among them.
    struct PlanImprime {
        QString pdf;
        std::vector<MotPdf> mots;
        std::vector<MotPdf> poteaux;
    };
    PlanImprime imprimeLigne(const QStringList& noms, double angle, double portee, const QString& nom)
    {
        ligne(noms, angle, portee);
        table(noms);
        PlanImprime r;
        r.pdf = imprime(ouvre(), nom);
        VisuZORPlus::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        r.mots = motsPdf(r.pdf);
        for (const MotPdf& m : r.mots)
            if (m.texte == QLatin1String("O"))
                r.poteaux.push_back(m);
        return r;
    }

    static double cx(const MotPdf& m) { return (m.x0 + m.x1) / 2; }
    static double cy(const MotPdf& m) { return (m.y0 + m.y1) / 2; }
    static double distance(const MotPdf& a, const MotPdf& b) { return std::hypot(cx(a) - cx(b), cy(a) - cy(b)); }

    // The strokes of the page: each segment's ends in points.
    static std::vector<std::array<double, 4>> traits(const QString& pdf)
    {
        std::vector<std::array<double, 4>> r;
        const QStringList l = lignesFlux(fluxObjet(pdf, 6));
        static const QRegularExpression m(QStringLiteral("^(-?[0-9.]+) (-?[0-9.]+) m$"));
        static const QRegularExpression t(QStringLiteral("^(-?[0-9.]+) (-?[0-9.]+) l$"));
        for (int i = 0; i + 1 < l.size(); ++i) {
            const auto a = m.match(l[i]), b = t.match(l[i + 1]);
            if (a.hasMatch() && b.hasMatch())
                r.push_back({a.captured(1).toDouble(), a.captured(2).toDouble(), b.captured(1).toDouble(),
                             b.captured(2).toDouble()});
        }
        return r;
    }
};

} // namespace

TEST_F(ImpressionArtere, NomsAuxCotesDeLeursAppuisSurUneArtereNordSud)
{
    // Twelve poles running south (300 gr), then north (100 gr): each name
    // printed once, beside its own pole, nearer it than any other pole.
    for (const double angle : {300.0, 100.0}) {
        SCOPED_TRACE(angle);
        ReinitialiseEtatPartage();
        ggNomsAppuis.fill(QString());
        ggArtereCourante = 0;
        QStringList noms;
        for (int i = 1; i <= 12; ++i)
            noms << QStringLiteral("RUE-DU-MOULIN-%1").arg(i, 2, 10, QLatin1Char('0'));
        auto [pdf, mots, poteaux] = imprimeLigne(noms, angle, 35, QStringLiteral("artere-nord-sud-%1").arg(int(angle)));
        ASSERT_EQ(poteaux.size(), 12u);
        // The first pole at the top going south, at the bottom going north.
        std::sort(poteaux.begin(), poteaux.end(), [&](const MotPdf& a, const MotPdf& b) {
            return angle == 300 ? a.y0 < b.y0 : a.y0 > b.y0;
        });
        for (int i = 0; i < 12; ++i) {
            std::vector<MotPdf> nom;
            for (const MotPdf& m : mots)
                if (m.texte == noms[i])
                    nom.push_back(m);
            ASSERT_EQ(nom.size(), 1u) << noms[i].toStdString();
            const double propre = distance(nom[0], poteaux[size_t(i)]);
            for (int j = 0; j < 12; ++j) {
                if (j != i) {
                    EXPECT_LT(propre, distance(nom[0], poteaux[size_t(j)]))
                        << noms[i].toStdString() << " nearer pole " << j + 1;
                }
            }
            // Beside it: within two lines of its symbol.
            EXPECT_LT(std::fabs(cy(nom[0]) - cy(poteaux[size_t(i)])), 2 * (nom[0].y1 - nom[0].y0))
                << noms[i].toStdString();
            for (const MotPdf& m : mots) {
                if (m.texte != noms[i] && m.texte != QLatin1String("O")) {
                    EXPECT_FALSE(chevauchent(nom[0], m)) << noms[i].toStdString() << " / " << m.texte.toStdString();
                }
            }
        }
    }
}

TEST_F(ImpressionArtere, PlanSousLaLegendeDUnLongEnTete)
{
    // A file name of many "_" parts takes many header lines: the legend
    // comes under them, and the plan (its poles, names and spans) under the
    // legend, whichever way the artery runs.
    QStringList noms;
    for (int i = 1; i <= 6; ++i)
        noms << QStringLiteral("P%1").arg(i);
    ligne(noms, 300, 40);
    table(noms);
    ggFichierListeAppuis =
        dossier.filePath(QStringLiteral("Etude_C6_Commune_de_Vaulx_rue_des_Lilas_tranche_2_lot_B_indice_C_v3.xlsx"));
    VisuZORPlus& v = ouvre();
    const QString pdf = imprime(v, QStringLiteral("artere-en-tete-long"));
    const std::vector<MotPdf> mots = motsPdf(pdf);
    double basLegende = 0;
    for (const MotPdf& m : mots)
        if (m.texte == QLatin1String("Haute") || m.texte == QLatin1String("Standard") ||
            m.texte == QLatin1String("Basse") || m.texte == CatalogueEssai::Cuivre.section(' ', 0, 0) ||
            m.texte == QLatin1String("ajoutés") || m.texte == QLatin1String("v3"))
            basLegende = std::max(basLegende, m.y1);
    ASSERT_GT(basLegende, 100);
    int plan = 0;
    for (const MotPdf& m : mots)
        if (m.texte == QLatin1String("O") || noms.contains(m.texte) || m.texte == QLatin1String("40")) {
            ++plan;
            EXPECT_GT(m.y0, basLegende) << m.texte.toStdString() << " over the legend";
        }
    EXPECT_GE(plan, 6 + 6 + 5);
    // The spans too: every stroke under the legend, but the titles' lines.
    for (const auto& t : traits(pdf)) {
        if (t[1] != t[3]) {
            EXPECT_LT(std::max(t[1], t[3]), 790 - basLegende) << t[0] << " " << t[1] << " " << t[2] << " " << t[3];
        }
    }
}

TEST_F(ImpressionArtere, AppuiSeulEtDirectionVersAucunAppui)
{
    // Two arteries: A-B, B with a long direction that names no pole, then
    // C alone. Every stroke of A-B stays on the page; the single pole
    // prints its name.
    ligne({QStringLiteral("A"), QStringLiteral("B")}, 0, 30);
    essai::direction(ggZORCol()->Item(1), 1, "", 50, 150, CatalogueEssai::Cuivre);
    poteau(QStringLiteral("C-SEUL"));
    table({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C-SEUL")});
    VisuZORPlus& v = ouvre();
    ASSERT_GE(ggNbArteres, 2);
    const QString pdf = imprime(v, QStringLiteral("artere-direction-sans-appui"));
    const auto segments = traits(pdf);
    EXPECT_GE(segments.size(), 3u);
    for (const auto& t : segments)
        for (int k : {0, 2})
            EXPECT_TRUE(t[size_t(k)] >= 0 && t[size_t(k)] <= 610 && t[size_t(k) + 1] >= 0 && t[size_t(k) + 1] <= 790)
                << t[0] << " " << t[1] << " " << t[2] << " " << t[3];

    v.cbArteres->setCurrentIndex(1);
    v.cbArteres_Click();
    // On the screen as on the page.
    const auto& ecran = v.Dessin->TextesImprimes();
    EXPECT_TRUE(std::any_of(ecran.begin(), ecran.end(), [](const auto& t) { return t.texte == QLatin1String("C-SEUL"); }));
    const QString seul = imprime(v, QStringLiteral("artere-appui-seul"));
    const QString texte = texteExtrait(seul);
    EXPECT_TRUE(texte.contains(QStringLiteral("C-SEUL"))) << texte.toStdString();
}

TEST_F(ImpressionArtere, PlansDeLArtereEtDeLAppuiEnDeuxFichiers)
{
    // The artery plan and the pole plan of a study written beside its
    // workbook: two files whose names differ by more than the case of their
    // letters, so that neither replaces the other on a disk that ignores it.
    ligne({QStringLiteral("A"), QStringLiteral("B")}, 0, 30);
    table({QStringLiteral("A"), QStringLiteral("B")});
    ggFichierEtude = ggFichierListeAppuis;
    VisuZORPlus& v = ouvre();
    v.BtnImprimer_Click();
    ggZOR() = ggZORCol()->Item(0);
    Graphique::CalculeFenetre(*v.Dessin);
    Graphique::DessinePlanPdf();
    ASSERT_EQ(ui->documentsOuverts.size(), 2u);
    const QString artere = ui->documentsOuverts[0], appui = ui->documentsOuverts[1];
    EXPECT_EQ(artere, dossier.filePath(QStringLiteral("artere.xlsx.artere.pdf")));
    EXPECT_EQ(appui, dossier.filePath(QStringLiteral("artere.xlsx.graphique.pdf")));
    EXPECT_NE(artere.toLower(), appui.toLower());
    EXPECT_TRUE(QFile::exists(artere));
    EXPECT_TRUE(QFile::exists(appui));
}

TEST_F(ImpressionArtere, NomsLongsOuEnCodesDansLaPageSansSeCouvrir)
{
    // Only Latin faces: Chinese names print as their codes, each many times
    // as wide as typed. Twelve poles west to east, then south to north, 25 m
    // apart: ten such names, a Latin name of 80 characters, a Chinese one of
    // 80. Every word within the page and clear of the others; a name with no
    // room whole is shortened, its end marked, and named in a message.
    const QStringList latines = dossiersPolicesLatines();
    if (const QString d = dossierAbsent(latines); !d.isEmpty())
        GTEST_SKIP() << d.toStdString() << " absent";
    PolicesDuSysteme retour;
    polices::limiteAuxDossiers(latines);
    const QString etude = ggFichierListeAppuis;
    for (const double angle : {0.0, 100.0}) {
        SCOPED_TRACE(angle);
        ReinitialiseEtatPartage();
        ggNomsAppuis.fill(QString());
        ggArtereCourante = 0;
        ggFichierListeAppuis = etude;
        ui->messages.clear();
        QStringList noms;
        for (int i = 1; i <= 10; ++i)
            noms << QStringLiteral("北京市东城区-%1").arg(i, 2, 10, QLatin1Char('0'));
        QString latin = QStringLiteral("POTEAU-RUE-DU-GENERAL-DE-GAULLE");
        while (latin.size() < 80)
            latin += QStringLiteral("-NORD");
        noms.insert(4, latin.left(80));
        noms << QString(80, QChar(0x5317));
        ligne(noms, angle, 25);
        table(noms);
        VisuZORPlus& v = ouvre();
        const QString pdf = imprime(v, QStringLiteral("artere-noms-longs-codes-%1").arg(int(angle)));
        const std::vector<MotPdf> mots = motsPdf(pdf);
        for (const MotPdf& m : mots)
            EXPECT_TRUE(m.x0 >= 0 && m.x1 <= Pdf::Width() && m.y0 >= 0 && m.y1 <= Pdf::Height()) << m.texte.toStdString();
        // The symbols' small rings left aside.
        for (size_t i = 0; i < mots.size(); ++i)
            for (size_t j = i + 1; j < mots.size(); ++j)
                if (mots[i].y1 - mots[i].y0 > 4 && mots[j].y1 - mots[j].y0 > 4) {
                    EXPECT_FALSE(chevauchent(mots[i], mots[j]))
                        << mots[i].texte.toStdString() << " / " << mots[j].texte.toStdString();
                }

        // Each name printed once: whole, or a start of its codes marked.
        const auto enCodes = [](const QString& t) {
            QString r;
            for (const char32_t c : t.toUcs4())
                r += c < 0x80 ? QString(QChar(c))
                              : QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            return r;
        };
        QStringList raccourcis;
        for (const QString& n : noms) {
            const QString imprime = enCodes(n);
            int trouves = 0;
            for (const MotPdf& m : mots) {
                if (m.texte == imprime) {
                    ++trouves;
                } else if (m.texte.endsWith(QChar(0x2026)) && m.texte.size() > 1 &&
                           imprime.startsWith(m.texte.chopped(1))) {
                    ++trouves;
                    raccourcis << n;
                }
            }
            EXPECT_EQ(trouves, 1) << imprime.toStdString();
        }
        EXPECT_TRUE(raccourcis.contains(noms.last()));
        QString message;
        for (const QString& m : ui->messages)
            if (m.contains(QStringLiteral("raccourcis")))
                message = m;
        for (const QString& n : raccourcis)
            EXPECT_TRUE(message.contains(QStringLiteral("« %1 » (appui « %1 », Nom)").arg(n))) << n.toStdString();
        VisuZORPlus::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ImpressionArtere, NomsSerresChacunPresDeSonAppui)
{
    // Ten poles 2 m apart, long names: each name printed at most once, whole
    // or shortened, nearer its own pole than any other and over no other
    // pole; those printed shortened or not at all are told.
    ReinitialiseEtatPartage();
    ggNomsAppuis.fill(QString());
    ggArtereCourante = 0;
    ui->messages.clear();
    QStringList noms;
    for (int i = 1; i <= 10; ++i)
        noms << QStringLiteral("%1-POTEAU-RUE-DES-LILAS").arg(i, 2, 10, QLatin1Char('0'));
    auto [pdf, mots, poteaux] = imprimeLigne(noms, 0, 2, QStringLiteral("artere-serree"));
    ASSERT_EQ(poteaux.size(), 10u);
    std::sort(poteaux.begin(), poteaux.end(), [](const MotPdf& a, const MotPdf& b) { return a.x0 < b.x0; });
    int entiers = 0;
    for (const MotPdf& m : mots) {
        // The names this word may be printed for.
        std::vector<int> pour;
        for (int i = 0; i < 10; ++i)
            if (m.texte == noms[i] || (m.texte.endsWith(QChar(0x2026)) && m.texte.size() > 1 &&
                                       noms[i].startsWith(m.texte.chopped(1))))
                pour.push_back(i);
        if (pour.empty())
            continue;
        entiers += m.texte == noms[pour[0]];
        size_t proche = 0;
        for (size_t j = 1; j < poteaux.size(); ++j)
            if (distance(m, poteaux[j]) < distance(m, poteaux[proche]))
                proche = j;
        EXPECT_TRUE(std::find(pour.begin(), pour.end(), int(proche)) != pour.end())
            << m.texte.toStdString() << " nearest pole " << proche + 1;
        for (size_t j = 0; j < poteaux.size(); ++j)
            if (std::find(pour.begin(), pour.end(), int(j)) == pour.end()) {
                EXPECT_FALSE(chevauchent(m, poteaux[j])) << m.texte.toStdString() << " over pole " << j + 1;
            }
    }
    if (entiers < 10) {
        QString message;
        for (const QString& m : ui->messages)
            if (m.contains(QStringLiteral("raccourcis")))
                message = m;
        EXPECT_FALSE(message.isEmpty());
    }
}
