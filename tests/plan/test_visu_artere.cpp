// The artery plan view in the main window: loading, drawing, mouse modes.
#include "model/Texte.h"
#include "controls/Canevas.h"
#include "EtudeArtere.h"
#include "FenetreArtere.h"
#include "OutilsPdf.h"
#include "UiScriptee.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include "pdf/VuesPlan.h"
#include "plan/DessinArtere.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "shell/MenuPrincipal.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include "plan/DessinArterePdf.h"
#include <gtest/gtest.h>

namespace {

using Trace = Canevas::Trace;

class VisuArtere : public FenetreArtere {
protected:
    static std::vector<Canevas::TexteImprime> textes(const Canevas& c, const QString& texte)
    {
        std::vector<Canevas::TexteImprime> r;
        for (const auto& t : c.TextesImprimes())
            if (t.texte == texte)
                r.push_back(t);
        return r;
    }
};

} // namespace

TEST_F(VisuArtere, ChargementDansLaFenetrePrincipale)
{
    essai::etudeArtere();
    const ZORPtr courant = ggZOR();
    VisuZORPlus& v = ouvre();
    auto* sous = qobject_cast<QMdiSubWindow*>(v.exterieur());
    ASSERT_NE(sous, nullptr);
    EXPECT_EQ(sous->mdiArea(), menuPrincipal().zoneMdi());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualisation d'une artère "));
    EXPECT_EQ(sous->size(), QSize(657, 576));
    EXPECT_TRUE(ggVisuPlusOuverte);
    EXPECT_FALSE(ggChargementEnCours);
    EXPECT_FALSE(v.EnChargement);
    ASSERT_EQ(v.cbArteres->count(), 1);
    EXPECT_EQ(v.cbArteres->itemText(0), QStringLiteral("1 : A à EXT2"));
    EXPECT_EQ(v.cbArteres->currentIndex(), 0);
    EXPECT_TRUE(v.OptVisu[0]->isChecked());
    EXPECT_EQ(v.Alpha->text(), QStringLiteral("0"));
    EXPECT_TRUE(v.Alpha->isHidden());
    EXPECT_TRUE(v.lblAngleRef->isHidden());
    EXPECT_EQ(v.ModeSouris, 0);
    EXPECT_EQ(v.cbNappe->count(), 3);
    EXPECT_EQ(v.ListeSupports[2]->count(), 4);
    EXPECT_DOUBLE_EQ(ggCalageX[1], 999999);
    EXPECT_EQ(v.HScroll->minimum(), -50);
    EXPECT_EQ(v.VScroll->maximum(), 150);
    EXPECT_EQ(v.BtnZoomPlus->toolTip(),
              QStringLiteral("Définissez un rectangle avec la souris pour agrandir la zone voulue"));
    // The first artery is drawn whole, inside the drawing area.
    EXPECT_EQ(textes(*v.Dessin, "A").size(), 1u);
    for (int s = 0; s < 4; ++s) {
        EXPECT_GT(ggXPixels[size_t(s)], 0) << s;
        EXPECT_LT(ggXPixels[size_t(s)], v.Dessin->width()) << s;
    }
    EXPECT_EQ(ggZOR(), courant);
    // The legends sit left of the drawing, the bars along it, the buttons below.
    // The legends share the height down to the angle's label (the layout
    // rule lets the last one reach 5 pixels past its top).
    EXPECT_EQ(v.LegendeTV[3]->y() + v.LegendeTV[3]->height(), v.lblAngleRef->y() + 5);
    EXPECT_LT(v.HScroll->geometry().bottom(), v.ConteneurBtn->y());
    EXPECT_LE(v.VScroll->geometry().right(), v.width());
    image(v, "artere-vue-globale.png");

    // The loading runs again on the open view and gives the same view.
    const auto nbTextes = v.Dessin->TextesImprimes().size();
    v.cbArteres->setCurrentIndex(-1);
    v.Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.cbArteres->count(), 1);
    EXPECT_EQ(v.cbArteres->currentIndex(), 0);
    EXPECT_EQ(v.Dessin->TextesImprimes().size(), nbTextes);
    EXPECT_FALSE(v.EnChargement);
    EXPECT_EQ(&VisuZORPlus::Instance(), &v);

    // The lower layers reach the view through their hooks.
    ggXAppuis[2] = 5;
    VuesPlan::RafraichitVisuZORPlus();
    EXPECT_DOUBLE_EQ(ggXAppuis[2], 90.5);

    // Escape from a child closes the view.
    QTest::keyClick(v.cbNappe, Qt::Key_Escape);
    EXPECT_FALSE(ggVisuPlusOuverte);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VisuZORPlus::SiChargee(), nullptr);
    EXPECT_TRUE(menuPrincipal().zoneMdi()->subWindowList().isEmpty());
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();
}

TEST_F(VisuArtere, LibellesDesTraveesParallelesEmpilesACoteDeLaTravee)
{
    // A and B joined by three cables with different spans, drawn from both
    // ends; B to C on a slant.
    using namespace CatalogueEssai;
    QTemporaryDir dossier;
    ggFichierListeAppuis = dossier.filePath("paralleles.xlsx");
    const ZORPtr A = essai::appui("A", "BOIS 8", 0xC000, 0xC000, 0xC000);
    const ZORPtr B = essai::appui("B", "BOIS 8", 0xC000, 0xC000, 0xC000);
    const ZORPtr C = essai::appui("C", "BOIS 8", 0xC000, 0xC000, 0xC000);
    essai::direction(A, 0, "B", 0, 60, Cuivre);
    essai::direction(A, 1, "B", 0, 55, Cuivre);
    essai::direction(A, 2, "B", 0, 25, Fibre, true);
    essai::direction(B, 0, "A", 200, 60, Cuivre);
    essai::direction(B, 1, "A", 200, 55, Cuivre);
    essai::direction(B, 2, "A", 200, 25, Fibre, true);
    essai::direction(B, 1, "C", 50, 40, Cuivre);
    essai::direction(C, 1, "B", 250, 40, Cuivre);
    int s = 0;
    for (const char* n : {"A", "B", "C"})
        ggNomsAppuis[size_t(s++)] = QString::fromUtf8(n);
    ggNbNomsAppuis = s;
    VisuZORPlus& v = ouvre();
    image(v, "artere-travees-paralleles.png");

    // Sizes at the drawing's scale.
    const plan::GeometrieArtere& g = v.geometrie;
    Canevas& d = *v.Dessin;
    d.Scale(g.XMinPixels, g.YMinPixels, g.XMaxPixels, g.YMaxPixels);
    const double h = std::fabs(d.TextHeight(QStringLiteral("12345")));
    struct Boite {
        double x0, y0, x1, y1;
    };
    auto boite = [&](const Canevas::TexteImprime& t) {
        return Boite{t.x, t.y, t.x + std::fabs(d.TextWidth(t.texte)), t.y + h};
    };
    d.ScalePixels();
    // A label's box is clear of the line of its span (and of the level offsets).
    auto touche = [](const Boite& b, int s1, int s2) {
        for (int k = 0; k <= 400; ++k) {
            const double x = ggXPixels[size_t(s1)] + (ggXPixels[size_t(s2)] - ggXPixels[size_t(s1)]) * k / 400;
            const double y = ggYPixels[size_t(s1)] + (ggYPixels[size_t(s2)] - ggYPixels[size_t(s1)]) * k / 400;
            for (double o : {-1.0, 0.0, 0.5})
                if (x + o >= b.x0 && x + o <= b.x1 && y + o >= b.y0 && y + o <= b.y1)
                    return true;
        }
        return false;
    };
    namespace ct = plan::couleursTravee;
    struct Attendu {
        const char* texte;
        int couleur;
    };
    std::vector<Boite> pile;
    for (const Attendu& a : {Attendu{" 60 m", ct::Haute}, Attendu{" 55 m", ct::Standard}, Attendu{" 25 m", ct::Ajoutee}}) {
        const auto t = textes(d, QString::fromUtf8(a.texte));
        ASSERT_EQ(t.size(), 2u) << a.texte;   // drawn from both poles, at one place
        EXPECT_EQ(t[0].x, t[1].x);
        EXPECT_EQ(t[0].y, t[1].y);
        EXPECT_EQ(t[0].couleur, a.couleur) << a.texte;
        const Boite b = boite(t[0]);
        EXPECT_FALSE(touche(b, 0, 1)) << a.texte;
        pile.push_back(b);
    }
    // One under the other, without overlapping.
    for (size_t i = 1; i < pile.size(); ++i) {
        EXPECT_NEAR(pile[i].y0 - pile[i - 1].y0, h, 1e-9);
        EXPECT_LT(pile[i].x0, pile[i - 1].x1);
        EXPECT_GT(pile[i].x1, pile[i - 1].x0);
    }
    const auto biais = textes(d, QStringLiteral(" 40 m"));
    ASSERT_EQ(biais.size(), 2u);
    EXPECT_FALSE(touche(boite(biais[0]), 1, 2));

    // The printed plan: the three spans' labels apart.
    v.BtnImprimer_Click();
    const QString pdf = plan::FichierPlanArtere();
    ASSERT_TRUE(QFile::exists(pdf));
    executeOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, sortiePdf("artere-travees-paralleles-pdf")});
    const QString boites =
        QString::fromUtf8(executeOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).sortie);
    std::vector<Boite> mots;
    for (const char* n : {"60", "55", "25"}) {
        const QRegularExpression motif(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                      "yMax=\"([0-9.]+)\">%1</word>").arg(QString::fromLatin1(n)));
        const auto m = motif.match(boites);
        ASSERT_TRUE(m.hasMatch()) << n << boites.toStdString();
        mots.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
    }
    for (size_t i = 0; i < mots.size(); ++i)
        for (size_t j = i + 1; j < mots.size(); ++j)
            EXPECT_TRUE(mots[i].y1 <= mots[j].y0 || mots[j].y1 <= mots[i].y0) << i << " " << j;
}

TEST_F(VisuArtere, LegendeSousUnLongEnTete)
{
    // A long study path takes several header lines: the legend's titles
    // stand below the header as printed, over none of its words. Its
    // accents, typed as separate marks, print as accented letters.
    // An artery running south from its first pole.
    using namespace CatalogueEssai;
    const ZORPtr n1 = essai::appui("N1", "BOIS 8", 0xC000, 0xC000, 0xC000);
    essai::direction(n1, 0, "N2", 300, 60, Cuivre);
    const ZORPtr n2 = essai::appui("N2", "BOIS 8", 0xC000, 0xC000, 0xC000);
    essai::direction(n2, 0, "N1", 100, 60, Cuivre);
    essai::direction(n2, 1, "N3", 300, 45, Cuivre);
    const ZORPtr n3 = essai::appui("N3", "BOIS 8", 0xC000, 0xC000, 0xC000);
    essai::direction(n3, 1, "N2", 100, 45, Cuivre);
    int slot = 0;
    for (const char* n : {"N1", "N2", "N3"})
        ggNomsAppuis[size_t(slot++)] = QString::fromUtf8(n);
    ggNbNomsAppuis = slot;
    QTemporaryDir dossier;
    QString chemin = dossier.path();
    for (int i = 0; chemin.size() < 180; ++i)
        chemin += QStringLiteral("/Dossier des e\u0301tudes d'appuis nume\u0301ro %1").arg(i);
    ASSERT_TRUE(QDir().mkpath(chemin));
    // The file name's parts between "_" each take a header line too.
    ggFichierListeAppuis = chemin + QStringLiteral("/Etude_C6_Commune_de_Vaulx_rue_des_Lilas_tranche_2_lot_B_v3.xlsx");
    ASSERT_GE(ggFichierListeAppuis.size(), 250);
    VisuZORPlus& v = ouvre();
    v.BtnImprimer_Click();
    const QString pdf = plan::FichierPlanArtere();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(problemesPdf(pdf, 1), QString());
    QFile::remove(sortiePdf("artere-long-en-tete.pdf"));
    QFile::copy(pdf, sortiePdf("artere-long-en-tete.pdf"));
    imagesPdf(pdf, "artere-long-en-tete");
    const std::vector<MotPdf> mots = motsPdf(pdf);
    double basEntete = 0;
    for (const MotPdf& m : mots)
        if (m.texte.startsWith(QLatin1String("calcul")) || m.texte.contains(QLatin1String("Dossier")) ||
            m.texte == QLatin1String("Etude"))
            basEntete = std::max(basEntete, m.y1);
    ASSERT_GT(basEntete, 0);
    int titres = 0;
    for (const MotPdf& t : mots) {
        if (t.texte != QLatin1String("Haute") && t.texte != QLatin1String("Standard") &&
            t.texte != QLatin1String("Basse"))
            continue;
        ++titres;
        EXPECT_GT(t.y0, basEntete - 0.5) << t.texte.toStdString();
        for (const MotPdf& m : mots)
            if (&m != &t)
                EXPECT_FALSE(chevauchent(m, t)) << t.texte.toStdString() << " / " << m.texte.toStdString();
    }
    EXPECT_EQ(titres, 3);
    const QString texte = texteExtrait(pdf);
    EXPECT_TRUE(texte.contains(QStringLiteral("études"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QLatin1Char('?'))) << texte.toStdString();
}

TEST_F(VisuArtere, LegendesTraveesEtNoms)
{
    essai::etudeArtere();
    const ZORPtr courant = ggZOR();
    VisuZORPlus& v = ouvre();

    // Legends: the level title, then each cable once per level with the
    // number and colour of its first span.
    struct Entree {
        int niveau;
        std::vector<std::pair<QString, int>> lignes;
    };
    namespace ce = CatalogueEssai;
    constexpr int Haute = plan::couleursTravee::Haute, Standard = plan::couleursTravee::Standard,
                  Reseau = plan::couleursTravee::Reseau, Ajoutee = plan::couleursTravee::Ajoutee;
    for (const Entree& e : {Entree{0, {{"Haute", 0}, {" 1", Haute}, {ce::Cuivre, Haute}, {" 2", Reseau}, {ce::Reseau, Reseau}}},
                            Entree{1, {{"Standard", 0}, {" 1", Standard}, {ce::Cuivre, Standard}}},
                            Entree{2, {{"Basse", 0}, {" 1", Ajoutee}, {ce::Fibre, Ajoutee}}},
                            Entree{3, {{"Armement ERDF", 0}, {" 1", Reseau}, {ce::Cuivre, Reseau}}}}) {
        const auto& t = v.LegendeTV[size_t(e.niveau)]->TextesImprimes();
        ASSERT_EQ(t.size(), e.lignes.size()) << e.niveau;
        for (size_t k = 0; k < t.size(); ++k) {
            EXPECT_EQ(t[k].texte, e.lignes[k].first) << e.niveau;
            EXPECT_EQ(t[k].couleur, e.lignes[k].second) << e.niveau << " " << t[k].texte.toStdString();
        }
    }

    // Span labels with the user's decimal separator, as the angles; the
    // added fibre span red and wide; the network cable of level 0 brown.
    const QString sep = Texte::SeparateurDecimal();
    EXPECT_EQ(textes(*v.Dessin, " 50 m").size(), 4u);
    EXPECT_EQ(textes(*v.Dessin, " 40" + sep + "5 m").size(), 4u);
    ASSERT_EQ(textes(*v.Dessin, " 0" + sep + "5 m").size(), 1u);
    EXPECT_EQ(textes(*v.Dessin, " 0" + sep + "5 m")[0].couleur, Standard);
    int rouges = 0, bruns = 0;
    for (const Trace& t : v.Dessin->Traces())
        if (t.genre == Trace::Ligne && t.couleur == Ajoutee) {
            ++rouges;
            EXPECT_EQ(t.largeur, 2);
        } else if (t.genre == Trace::Ligne && t.couleur == Reseau)
            ++bruns;
    EXPECT_EQ(rouges, 1);
    EXPECT_EQ(bruns, 3); // two level-0 network spans and the level-3 span

    // Outside poles: a small black circle at their place, a black name.
    for (int s : {4, 5}) {
        bool marque = false;
        for (const Trace& t : v.Dessin->Traces())
            marque |= t.genre == Trace::Cercle && t.x2 == 0.2 && t.couleur == 0 && t.x1 == ggXPixels[size_t(s)]
                    && t.y1 == ggYPixels[size_t(s)];
        EXPECT_TRUE(marque) << s;
    }
    // Names once, in bold: verdict colour, black for network and "POT" poles.
    for (const char* n : {"A", "B", "C", "D", "EXT1", "EXT2"}) {
        const auto t = textes(*v.Dessin, n);
        ASSERT_EQ(t.size(), 1u) << n;
        EXPECT_TRUE(t[0].gras);
    }
    for (const char* n : {"B", "D", "EXT1", "EXT2"})
        EXPECT_EQ(textes(*v.Dessin, n)[0].couleur, 0) << n;
    // A star above the pole with a box, none for "Non".
    const auto etoiles = textes(*v.Dessin, "*");
    ASSERT_FALSE(etoiles.empty());
    for (const auto& e : etoiles) {
        EXPECT_EQ(e.couleur, 0xFF);
        EXPECT_DOUBLE_EQ(e.x, ggXPixels[2]);
        EXPECT_LT(e.y, ggYPixels[2]);
    }

    // The verdict shown by each option.
    struct Verdict {
        int option, couleurA, couleurC;
    };
    for (const Verdict& c : {Verdict{1, 0xFF, 0xFF}, Verdict{2, 0x80FF, 0xC000}, Verdict{0, 0xC000, 0x80FF}}) {
        QTest::mouseClick(v.OptVisu[size_t(c.option)], Qt::LeftButton);
        EXPECT_EQ(ggChoixCouleur, c.option);
        EXPECT_EQ(textes(*v.Dessin, "A")[0].couleur, c.couleurA);
        EXPECT_EQ(textes(*v.Dessin, "C")[0].couleur, c.couleurC);
    }
    EXPECT_EQ(ggZOR(), courant);

    // Typing a reference angle turns the artery inside the window fitted for
    // it: at 100 grades the east-west artery runs up the drawing.
    v.Alpha->setText(QStringLiteral("100"));
    for (int s = 0; s < 4; ++s) {
        EXPECT_NEAR(ggXPixels[size_t(s)], ggXPixels[0], 1) << s;
        EXPECT_GT(ggYPixels[size_t(s)], v.geometrie.YMinPixels) << s;
        EXPECT_LT(ggYPixels[size_t(s)], v.geometrie.YMaxPixels) << s;
    }
    EXPECT_GT(ggYPixels[0], ggYPixels[3]); // turned counter-clockwise: D above A
    image(v, "artere-angle-100.png");
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(VisuArtere, PointsHorsDeToutEtEtudeVide)
{
    // A span to a pole that is not placed reaches far outside: it is cut
    // before painting, and the view stays usable.
    essai::etudeArtere();
    VisuZORPlus& v = ouvre();
    ggXPixels[4] = 1e9;
    ggYPixels[4] = -1e9;
    v.DessineArtere();
    bool longue = false;
    for (const Trace& t : v.Dessin->Traces())
        longue |= t.genre == Trace::Ligne && t.x1 > 1e8;
    EXPECT_TRUE(longue);
    // An artery that does not exist: the window of the view reports it and
    // the view stays usable.
    ggArtereCourante = 7;
    QTest::mouseClick(v.BtnVisuGlobale, Qt::LeftButton);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith(QStringLiteral("Erreur graphique : "))) << ui->messages[0].toStdString();
    ggArtereCourante = 0;
    QTest::mouseClick(v.BtnVisuGlobale, Qt::LeftButton);
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(textes(*v.Dessin, "A").size(), 1u);
    ui->messages.clear();
    v.Decharge();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An empty study: the legends' titles only, no message but none hidden.
    ReinitialiseEtatPartage();
    ggNomsAppuis.fill(QString());
    VisuZORPlus& w = ouvre();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.LegendeTV[size_t(i)]->TextesImprimes().size(), 1u);
    EXPECT_TRUE(w.Dessin->TextesImprimes().empty());
    // A window shrunk to nothing.
    w.exterieur()->resize(10, 10);
    QCoreApplication::processEvents();
    w.BtnZoomMoins_Click();
    for (int b : {w.geometrie.XMinPixels, w.geometrie.XMaxPixels, w.geometrie.YMinPixels, w.geometrie.YMaxPixels})
        EXPECT_LT(std::abs(b), 100000);
}

TEST_F(VisuArtere, ModesDeLaSouris)
{
    essai::etudeArtere();
    VisuZORPlus& v = ouvre();
    Canevas* d = v.Dessin;
    const auto fenetre = [&] {
        const auto& g = v.geometrie;
        return QRect(QPoint(g.XMinPixels, g.YMinPixels), QPoint(g.XMaxPixels, g.YMaxPixels));
    };
    const QRect globale = fenetre();

    // A click without moving: refused, the zoom stays armed.
    QTest::mouseClick(v.BtnZoomPlus, Qt::LeftButton);
    EXPECT_EQ(v.ModeSouris, 3);
    EXPECT_EQ(d->cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(v.ModeSouris, 4);
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Zoom maximum autorisé de 2 m de côté"));
    EXPECT_EQ(v.ModeSouris, 3);
    EXPECT_EQ(d->DrawMode, Canevas::ModeCopie);
    EXPECT_EQ(fenetre(), globale);

    // The right button does nothing in mode 3.
    QTest::mousePress(d, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(v.ModeSouris, 3);
    QTest::mouseRelease(d, Qt::RightButton, {}, QPoint(50, 50));

    // One pixel wide: refused; the band follows a move without any button.
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(50, 50));
    const auto textesAvant = d->TextesImprimes().size();
    QTest::mouseMove(d, QPoint(51, 150));
    EXPECT_DOUBLE_EQ(v.zoom.ZoomX2, 51);
    EXPECT_DOUBLE_EQ(v.zoom.ZoomY2, 150);
    EXPECT_EQ(d->TextesImprimes().size(), textesAvant); // the artery is not redrawn
    EXPECT_EQ(d->Traces().back().genre, Trace::Boite);
    EXPECT_EQ(d->Traces().back().mode, Canevas::ModeInverse);
    image(v, "artere-elastique.png");
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(51, 150));
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(v.ModeSouris, 3);

    // Two pixels wide, drawn from the bottom right, released with the right
    // button: accepted, fitted, scroll bars centred, pointer back.
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(252, 250));
    QTest::mouseMove(d, QPoint(250, 100));
    QTest::mouseRelease(d, Qt::RightButton, {}, QPoint(250, 100));
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(v.ModeSouris, 0);
    EXPECT_EQ(d->DrawMode, Canevas::ModeCopie);
    EXPECT_NE(d->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(v.HScroll->value(), 50);
    // The tall rectangle is cut to the drawing's proportions about its middle.
    const auto& g = v.geometrie;
    const double kx = double(globale.right() - globale.left()) / d->width();
    const double ky = double(globale.bottom() - globale.top()) / d->height();
    EXPECT_NEAR(g.XMinPixels, 250 * kx + globale.left(), 1);
    EXPECT_NEAR(g.XMaxPixels - g.XMinPixels, 2 * kx, 1);
    EXPECT_NEAR(g.YMaxPixels - g.YMinPixels, (g.XMaxPixels - g.XMinPixels) * g.RapportHL, 1);
    EXPECT_NEAR((g.YMaxPixels + g.YMinPixels) / 2.0, 175 * ky + globale.top(), 1);

    // A wider zoom for a picture; then the other modes do nothing to it.
    v.BtnVisuglobale_click();
    v.BtnZoomPlus_Click();
    const QPoint b(int(ggXPixels[1] * d->width() / globale.right()), int(ggYPixels[1] * d->height() / globale.bottom()));
    QTest::mousePress(d, Qt::LeftButton, {}, b + QPoint(-40, -60));
    QTest::mouseMove(d, b + QPoint(200, 60), 0);
    QTest::mouseRelease(d, Qt::LeftButton, {}, b + QPoint(200, 60));
    EXPECT_EQ(v.ModeSouris, 0);
    image(v, "artere-zoom.png");
    const QRect apres = fenetre();
    v.BtnPlacer_Click(1);
    EXPECT_EQ(v.ModeSouris, 7);
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(v.ModeSouris, 0);
    QTest::mouseDClick(d, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(fenetre(), apres);
    EXPECT_EQ(ui->messages.size(), 2u);
}

TEST_F(VisuArtere, DeuxInversionsRendentLImage)
{
    Canevas c;
    c.resize(120, 90);
    c.Cls();
    c.Line(0, 0, 119, 89, 0xFF);
    c.Circle(60, 45, 20, 0xC000);
    const QImage avant = c.Image().copy();
    c.DrawMode = Canevas::ModeInverse;
    for (const QRectF& r : {QRectF(10, 10, 50, 40), QRectF(30, 30, 0, 0), QRectF(70, 5, 2, 60)}) {
        c.Boite(r.left(), r.top(), r.right(), r.bottom(), ElastiqueZoom::Couleur);
        if (r.width() > 0) {
            EXPECT_NE(c.Image(), avant) << r.width();
        }
        c.Boite(r.left(), r.top(), r.right(), r.bottom(), ElastiqueZoom::Couleur);
        EXPECT_EQ(c.Image(), avant) << r.width();
    }
}
