// The fibre laid by clicks on the artery view.
#include "model/Texte.h"
#include "FenetreArtere.h"
#include "calc/ZORCalc.h"
#include "controls/Canevas.h"
#include "model/Helpers.h"
#include "pdf/Graphique.h"
#include "plan/DessinArterePdf.h"
#include "plan/MesureFibre.h"
#include "refdb/lectbd.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FibreArtere : public FenetreArtere {
protected:
    void SetUp() override
    {
        FenetreArtere::SetUp();
        essai::etudeArtere();
        // A sag table of six rows.
        ggPortees = {20, 30, 40, 50, 60, 80};
        ggFleches = {0.2, 0.35, 0.5, 0.7, 0.9, 1.4};
        ggFlechesERDF = ggFleches;
    }
    VisuZORPlus& demarre(VisuZORPlus& v, const QString& cable = CatalogueEssai::Fibre, int nappe = 0)
    {
        v.cbFibre->setCurrentIndex(v.cbFibre->findText(cable));
        v.cbNappe->setCurrentIndex(nappe);
        QTest::mouseClick(v.BtnAjoutFibre, Qt::LeftButton);
        EXPECT_EQ(v.ModeSouris, 6);
        EXPECT_EQ(v.BtnAjoutFibre->text(), QStringLiteral("Fin ajout Fibre"));
        return v;
    }
    // Drawing-area pixel of a plan slot as drawn now.
    static QPoint ecran(VisuZORPlus& v, int s)
    {
        const auto& g = v.geometrie;
        return QPoint(qRound((ggXPixels[size_t(s)] - g.XMinPixels) * v.Dessin->width() / (g.XMaxPixels - g.XMinPixels)),
                      qRound((ggYPixels[size_t(s)] - g.YMinPixels) * v.Dessin->height() /
                             (g.YMaxPixels - g.YMinPixels)));
    }
    // The move that finds the pole under the mouse, then the click. The move
    // is handed to the view directly: the offscreen platform does not always
    // deliver a move without a button.
    static void survole(VisuZORPlus& v, QPoint p) { v.Dessin_MouseMove(0, 0, p.x(), p.y()); }
    static void clic(VisuZORPlus& v, QPoint p)
    {
        survole(v, p);
        QTest::mouseClick(v.Dessin, Qt::LeftButton, {}, p);
    }
    static void clicAppui(VisuZORPlus& v, const char* nom) { clic(v, ecran(v, Graphique::IndiceSupport(nom))); }
    static DirTVPtr derniere(const char* nom, int r)
    {
        const ZORPtr z = ggZORCol()->Item(QString::fromUtf8(nom), true);
        return z ? z->DirTV(z->nbDirTV(r) - 1, r) : nullptr;
    }
    static void zoomRectangle(VisuZORPlus& v)
    {
        v.BtnZoomPlus_Click();
        QTest::mousePress(v.Dessin, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(v.Dessin, QPoint(300, 220), 0);
        QTest::mouseRelease(v.Dessin, Qt::LeftButton, {}, QPoint(300, 220));
    }
};

} // namespace

TEST(MesureFibre, AnglesEtReste)
{
    struct Cas {
        double dx, dy, omega, angle;
    };
    const Cas cas[] = {
        {1, 0, 0, 0},      {0, 1, 0, 100},  {0, -1, 0, -100}, {-1, 0, 0, 200},     {0, 0, 0, 0},
        {-1, -1, 0, 250},  {1, 1, -400, 50}, {-1, 0, -250, 50}, {-1, 0, 650, -50}, {1, 0, 150, -150},
        {1, 1, 49.6, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plan::AngleDirection(plan::AngleGradesSegment(c.dx, c.dy), c.omega), c.angle)
            << c.dx << " " << c.dy << " " << c.omega;
}

TEST_F(FibreArtere, CasLimitesDuTrace)
{
    VisuZORPlus& v = ouvre();
    const int nb = ggZORCol()->Count();
    // No cable chosen.
    v.cbFibre->setCurrentIndex(-1);
    v.BtnAjoutFibre_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Veuillez choisir d'abord la fibre à ajouter dans la liste."));
    EXPECT_FALSE(v.AjoutFibreEnCours);
    // Undo with nothing, then abandon.
    demarre(v);
    EXPECT_TRUE(v.BtnUndo->isVisible());
    QTest::mouseClick(v.BtnUndo, Qt::LeftButton);
    EXPECT_EQ(ui->messages.back(), QStringLiteral("Tout a déjà été annulé..."));
    clic(v, QPoint(30, 40));
    clicAppui(v, "A");
    EXPECT_EQ(v.PointsFibre.size(), 2u);
    // Undo inverts the last marks and goes back to the previous point.
    const QImage avant = v.Dessin->Image().copy();
    v.BtnUndo_Click();
    EXPECT_EQ(v.PointsFibre.size(), 1u);
    EXPECT_NE(v.Dessin->Image(), avant);
    EXPECT_NEAR(v.DernierClicX, 30, 0.6);
    v.BtnAnnulerAjout_Click();
    EXPECT_FALSE(v.AjoutFibreEnCours);
    EXPECT_EQ(v.ModeSouris, 0);
    EXPECT_FALSE(v.BtnUndo->isVisible());
    EXPECT_EQ(ggZORCol()->Count(), nb);

    // Three points: Compo (free space), Compo, A; the abandoned adding left
    // no name taken: the numbering starts again at Compo 1.
    demarre(v, CatalogueEssai::Fibre, 1);
    ggZORCol()->Item("A", true)->HAccro(1, 0);
    ggZORCol()->Item("A", true)->Support->HSol = 2;
    const int dirA = ggZORCol()->Item("A", true)->nbDirTV(1);
    clic(v, QPoint(60, 200));
    clic(v, QPoint(60, 260));
    clicAppui(v, "A");
    v.BtnAjoutFibre_Click();
    EXPECT_EQ(ggZORCol()->Count(), nb + 2);
    const ZORPtr c1 = ggZORCol()->Item("Compo 1", true);
    const ZORPtr c2 = ggZORCol()->Item("Compo 2", true);
    ASSERT_TRUE(c1 && c2);
    EXPECT_FALSE(ggZORCol()->Item("Compo 3", true));
    EXPECT_EQ(c1->Support->Hauteur, 7);
    EXPECT_EQ(c1->Support->Classe, QStringLiteral("F"));
    ASSERT_EQ(c1->nbDirTV(1), 1);
    ASSERT_EQ(c2->nbDirTV(1), 2);
    EXPECT_EQ(c1->DirTV(0, 1)->SupportAdjacent, QStringLiteral("Compo 2"));
    EXPECT_EQ(c2->DirTV(0, 1)->SupportAdjacent, QStringLiteral("Compo 1"));
    EXPECT_EQ(c2->DirTV(1, 1)->SupportAdjacent, QStringLiteral("A"));
    EXPECT_FALSE(c2->DirTV(1, 1)->EstDirectionAjoutee);
    // The same vertical line of the screen: straight down, then straight up.
    EXPECT_EQ(c1->DirTV(0, 1)->Angle, -100);
    EXPECT_EQ(c2->DirTV(0, 1)->Angle, 100);
    const ZORPtr A = ggZORCol()->Item("A", true);
    ASSERT_EQ(A->nbDirTV(1), dirA + 1);
    EXPECT_EQ(A->DirTV(dirA, 1)->SupportAdjacent, QStringLiteral("Compo 2"));
    EXPECT_EQ(A->DirTV(dirA, 1)->Cable, CatalogueEssai::Fibre);
    EXPECT_DOUBLE_EQ(A->HAccro(1), 1.9);
    EXPECT_EQ(c1->HAccro(1), 4.7);
    EXPECT_EQ(ggEtatEtude, 1) << "a fibre added is a change to save";
    EXPECT_FALSE(v.AjoutFibreEnCours);

    // The same pole twice, finished by a double-click: two directions to
    // itself, span 0, angle 0; the results window is refreshed only when loaded.
    int selections = 0;
    plan::crochets().ListeSup_Click = [&] { ++selections; };
    demarre(v);
    const int dirB = ggZORCol()->Item("B", true)->nbDirTV(0);
    clicAppui(v, "B");
    const QPoint b = ecran(v, Graphique::IndiceSupport("B"));
    survole(v, b);
    // Apart from the click before it, which it would otherwise complete.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    // A double-click: the release of its first click collects a point, then
    // the double-click finishes.
    QTest::mouseClick(v.Dessin, Qt::LeftButton, {}, b);
    QTest::mouseDClick(v.Dessin, Qt::LeftButton, {}, b);
    EXPECT_FALSE(v.AjoutFibreEnCours);
    const ZORPtr B = ggZORCol()->Item("B", true);
    ASSERT_EQ(B->nbDirTV(0), dirB + 2);
    for (int d : {dirB, dirB + 1}) {
        EXPECT_EQ(B->DirTV(d, 0)->SupportAdjacent, QStringLiteral("B"));
        EXPECT_EQ(B->DirTV(d, 0)->Portee, 0);
        EXPECT_EQ(B->DirTV(d, 0)->Angle, 0);
    }
    EXPECT_EQ(selections, 0);
    ggEnveloppeOuverte = true;
    demarre(v);
    v.BtnAjoutFibre_Click();
    EXPECT_EQ(selections, 1);
    ggEnveloppeOuverte = false;
    plan::crochets().ListeSup_Click = nullptr;
}

TEST_F(FibreArtere, LimitesRefusees)
{
    VisuZORPlus& v = ouvre();
    const int nb = ggZORCol()->Count();
    demarre(v);
    const QPoint a = ecran(v, Graphique::IndiceSupport("A"));
    survole(v, a);
    for (int i = 0; i < 502; ++i)
        QTest::mouseClick(v.Dessin, Qt::LeftButton, {}, a);
    EXPECT_EQ(v.PointsFibre.size(), 501u);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("501 points")));
    const int dirA = ggZORCol()->Item("A", true)->nbDirTV(0);
    v.BtnAjoutFibre_Click();
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(ui->messages[1].contains(QStringLiteral("41 directions"))) << ui->messages[1].toStdString();
    EXPECT_EQ(ggZORCol()->Item("A", true)->nbDirTV(0), dirA);

    // A free-space click with a full plan table.
    for (auto& n : ggNomsAppuis)
        if (n.isEmpty())
            n = QStringLiteral("plein");
    demarre(v);
    clic(v, QPoint(15, 15));
    EXPECT_TRUE(v.PointsFibre.empty());
    ASSERT_EQ(ui->messages.size(), 3u);
    EXPECT_TRUE(ui->messages[2].startsWith(QStringLiteral("Le plan est complet")));
    v.BtnAjoutFibre_Click();
    EXPECT_EQ(ggZORCol()->Count(), nb);
}

TEST_F(FibreArtere, MesureEnMetresDuPlanSurRasterCale)
{
    QTemporaryDir dossier;
    QImage im(900, 700, QImage::Format_RGB32);
    im.fill(qRgb(230, 235, 210));
    for (int x = 0; x < 900; x += 50)
        for (int y = 0; y < 700; ++y)
            im.setPixel(x, y, qRgb(150, 160, 200));
    ASSERT_TRUE(im.save(dossier.filePath("fond.jpg"), "JPG"));
    ggFichierRaster = dossier.filePath("fond.jpg");
    // A turned and scaled calibration: A and C on raster points.
    const int a = Graphique::IndiceSupport("A"), c = Graphique::IndiceSupport("C");
    ggCalageAppui = {a, c, -1};
    ggCalageX = {200, 520, kCalageNonDefini};
    ggCalageY = {500, 260, kCalageNonDefini};
    VisuZORPlus& v = ouvre();
    EXPECT_NEAR(ggXPixels[size_t(a)], 200, 1e-6);
    EXPECT_NEAR(ggYPixels[size_t(c)], 260, 1e-6);

    // A to B: their plan span 50 and angle 0 (A) and 200 (B), whatever
    // happens between the clicks and the finish.
    struct Cas {
        const char* nom;
        std::function<void()> entre;
    };
    const Cas cas[] = {
        {"directement", [] {}},
        {"après un zoom rectangle", [&] { zoomRectangle(v); }},
        {"après un zoom arrière", [&] { v.BtnZoomMoins_Click(); }},
    };
    for (const Cas& k : cas) {
        const int dA = ggZORCol()->Item("A", true)->nbDirTV(0);
        demarre(v);
        clicAppui(v, "A");
        clicAppui(v, "B");
        if (std::string(k.nom) == "directement")
            image(v, "artere-fibre-raster.png");
        k.entre();
        v.BtnAjoutFibre_Click();
        const ZORPtr A = ggZORCol()->Item("A", true);
        ASSERT_EQ(A->nbDirTV(0), dA + 1) << k.nom;
        EXPECT_EQ(A->DirTV(dA, 0)->Portee, 50) << k.nom;
        EXPECT_EQ(A->DirTV(dA, 0)->Angle, 0) << k.nom;
        const DirTVPtr b = derniere("B", 0);
        EXPECT_EQ(b->Portee, 50) << k.nom;
        EXPECT_EQ(b->Angle, 200) << k.nom;
        EXPECT_EQ(b->SupportAdjacent, QStringLiteral("A"));
        clsCable fo;
        fo.Nom = CatalogueEssai::Fibre;
        lectbd::LitCable(fo);
        EXPECT_EQ(b->Fleche, ModMain::Arrondi(lecture::FlecheInitiale(50, fo.TypeCable), 2));
    }
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();

    // A calibration of scale 0 cannot be measured: refused, nothing added.
    ggCalageX[1] = ggCalageX[0];
    ggCalageY[1] = ggCalageY[0];
    v.BtnVisuglobale_click();
    const int nb = ggZORCol()->Count();
    const int dA = ggZORCol()->Item("A", true)->nbDirTV(0);
    demarre(v);
    clicAppui(v, "A");
    clic(v, QPoint(300, 100));
    v.BtnAjoutFibre_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("échelle nulle")));
    EXPECT_EQ(ggZORCol()->Count(), nb);
    EXPECT_EQ(ggZORCol()->Item("A", true)->nbDirTV(0), dA);
}

// The name of a pole created in free space is printed in the colour of the
// names of poles without a calculation, whatever colour was used last.
TEST_F(FibreArtere, NomCompoEnNoir)
{
    VisuZORPlus& v = ouvre();
    demarre(v);
    v.Dessin->ForeColor = 0x00C000; // a verdict green, the last colour used
    const QPoint p(60, 200);
    const QImage avant = v.Dessin->Image().copy();
    clic(v, p);
    const QImage apres = v.Dessin->Image();
    int encre = 0;
    for (int y = p.y() + 2; y < std::min(apres.height(), p.y() + 14); ++y)
        for (int x = std::max(0, p.x() - 20); x < std::min(apres.width(), p.x() + 40); ++x) {
            if (apres.pixel(x, y) == avant.pixel(x, y))
                continue;
            const QColor c = apres.pixelColor(x, y);
            ++encre;
            EXPECT_LT(c.green() - std::min(c.red(), c.blue()), 40) << x << "," << y;
        }
    EXPECT_GT(encre, 10); // the name was printed there
}

// The view maximized or enlarged keeps its controls in sight after a fibre
// is added (the loading runs again), and after it is restored.
TEST_F(FibreArtere, ControlesVisiblesApresAjoutFenetreAgrandie)
{
    VisuZORPlus& v = ouvre();
    auto* sw = qobject_cast<QMdiSubWindow*>(v.exterieur());
    ASSERT_NE(sw, nullptr);
    menuPrincipal().resize(1300, 950);
    QCoreApplication::processEvents();
    const auto enVue = [&](const char* etat) {
        QCoreApplication::processEvents();
        const QRect fenetre = v.rect();
        for (const QWidget* w : std::initializer_list<const QWidget*>{v.cbArteres, v.BtnFermer, v.BtnAjoutFibre,
                                                                      v.OptVisu[0], v.HScroll, v.VScroll, v.Dessin})
            EXPECT_TRUE(fenetre.contains(QRect(w->mapTo(&v, QPoint(0, 0)), w->size())))
                << etat << " " << w->metaObject()->className() << " " << w->mapTo(&v, QPoint(0, 0)).x() << ","
                << w->mapTo(&v, QPoint(0, 0)).y() << " in " << fenetre.width() << "x" << fenetre.height();
        // The drawing fills the window beside its legends, down to the buttons.
        EXPECT_GT(v.Dessin->width(), fenetre.width() / 2) << etat;
        EXPECT_LE(v.Dessin->y() + v.Dessin->height(), v.ConteneurBtn->y()) << etat;
        EXPECT_GE(v.ConteneurBtn->y() + v.ConteneurBtn->height() + 40, fenetre.height()) << etat;
    };
    const auto ajoute = [&] {
        demarre(v);
        clicAppui(v, "A");
        clic(v, QPoint(60, 200));
        v.BtnAjoutFibre_Click();
        EXPECT_FALSE(v.AjoutFibreEnCours);
    };
    sw->showMaximized();
    enVue("agrandie au maximum");
    ajoute();
    EXPECT_TRUE(sw->isMaximized());
    enVue("au maximum, fibre ajoutée");
    photographie(menuPrincipal(), QStringLiteral("artere-maximum-apres-fibre"));
    sw->showNormal();
    enVue("rétablie");
    // Enlarged by the user: the loading gives it its own size again, laid out.
    sw->resize(sw->width() + 200, sw->height() + 150);
    enVue("élargie");
    ajoute();
    enVue("élargie, fibre ajoutée");
}

TEST_F(FibreArtere, PlanImprime)
{
    QTemporaryDir dossier;
    ggFichierListeAppuis = dossier.filePath("rue.xlsx");
    VisuZORPlus& v = ouvre();
    const ZORPtr courant = ggZOR();
    QTest::mouseClick(v.BtnImprimer, Qt::LeftButton);
    const QString pdf = dossier.filePath("rue.xlsx.artere.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(ggZOR(), courant);
    ASSERT_EQ(ui->documentsOuverts.size(), 1u);
    EXPECT_EQ(ui->documentsOuverts[0], pdf);
    QFile::copy(pdf, QDir(dossierSortieTests()).filePath("rue.xlsx.artere.pdf"));
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(QRegularExpression("Pages:\\s+1\\n")));
    const auto texte = [&] {
        QProcess t;
        t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        t.waitForFinished();
        return QString::fromUtf8(t.readAllStandardOutput());
    };
    const QString t = texte();
    for (const char* s : {"* : PB Fibre", "Appui en rouge : utilisation interdite", "Haute", "Standard", "Basse",
                          "Câbles ajoutés", "50 m"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains(QStringLiteral("40") + Texte::SeparateurDecimal() + QStringLiteral("5 m")));
    EXPECT_EQ(t.count(QStringLiteral("*")), 2);
    for (const char* n : {"EXT1", "EXT2", "FO 72", "TORS 25"})
        EXPECT_EQ(t.count(QString::fromUtf8(n)), 1) << n;
    // A second print writes the same page and asks the viewer again.
    v.BtnImprimer_Click();
    EXPECT_EQ(texte(), t);
    EXPECT_EQ(ui->documentsOuverts.size(), 2u);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();
    // With no viewer the user learns where the plan was written.
    ui->visionneuse = false;
    v.BtnImprimer_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(QDir::toNativeSeparators(pdf))) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("Aucun lecteur de PDF n'a pu l'ouvrir")));
}

TEST_F(FibreArtere, PlanImprimeSansDossierNOuvrePasDeFichier)
{
    ggFichierListeAppuis = QStringLiteral("/dossier/qui/n/existe/pas/rue.xlsx");
    VisuZORPlus& v = ouvre();
    v.BtnImprimer_Click();
    EXPECT_TRUE(ui->documentsOuverts.empty());
    EXPECT_FALSE(ui->messages.empty());
    EXPECT_FALSE(QFile::exists(plan::FichierPlanArtere()));
}

// A fibre drawn apart from the poles of the study is an artery of its own,
// listed and drawn as soon as it is finished.
TEST_F(FibreArtere, FibreIsoleeListeeEtDessinee)
{
    VisuZORPlus& v = ouvre();
    const int arteres = v.cbArteres->count();
    demarre(v);
    const QPoint p1(40, 300), p2(260, 300);
    clic(v, p1);
    clic(v, p2);
    v.BtnAjoutFibre_Click();
    ASSERT_TRUE(ggZORCol()->Item("Compo 1", true) && ggZORCol()->Item("Compo 2", true));
    ASSERT_EQ(v.cbArteres->count(), arteres + 1);
    EXPECT_EQ(v.cbArteres->itemText(arteres), QString::number(arteres + 1) + " : Compo 1 à Compo 2");
    EXPECT_EQ(v.cbArteres->currentIndex(), arteres);
    // Both poles placed in the artery shown, the span between them drawn.
    const int s1 = Graphique::IndiceSupport("Compo 1"), s2 = Graphique::IndiceSupport("Compo 2");
    for (int s : {s1, s2}) {
        EXPECT_TRUE(Graphique::EstPlace(s));
        EXPECT_GE(s, ggPremierAppuiArtere[size_t(ggArtereCourante)]);
        EXPECT_LE(s, ggDernierAppuiArtere[size_t(ggArtereCourante)]);
    }
    const QPoint e1 = ecran(v, s1), e2 = ecran(v, s2);
    const QImage dessin = v.Dessin->Image();
    const QPoint milieu = (e1 + e2) / 2;
    int encre = 0;
    for (int y = milieu.y() - 2; y <= milieu.y() + 2; ++y)
        for (int x = milieu.x() - 2; x <= milieu.x() + 2; ++x)
            if (dessin.rect().contains(x, y) && dessin.pixel(x, y) != dessin.pixel(0, 0))
                ++encre;
    EXPECT_GT(encre, 0) << "no span drawn between " << e1.x() << "," << e1.y() << " and " << e2.x() << "," << e2.y();
    image(v, "fibre-isolee.png");

    // The view closed on that artery, then opened on a study of one artery:
    // it shows it, without a message.
    VisuZORPlus::Decharge();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReinitialiseEtatPartage();
    ggNomsAppuis.fill(QString());
    essai::etudeArtere();
    ui->messages.clear();
    VisuZORPlus& w = ouvre();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();
    EXPECT_EQ(w.cbArteres->count(), 1);
    EXPECT_EQ(ggArtereCourante, 0);
}

// "Tout annuler" and the points undone leave no name of a new pole taken: the
// next new pole is Compo 1 again, and the plan lists no pole that is not made.
TEST_F(FibreArtere, NomsDesAppuisAbandonnesRendus)
{
    VisuZORPlus& v = ouvre();
    const auto nomsCompo = [] {
        QStringList l;
        for (const QString& n : ggNomsAppuis)
            if (n.startsWith("Compo"))
                l << n;
        return l;
    };
    demarre(v);
    for (int x : {40, 120, 200})
        clic(v, QPoint(x, 300));
    EXPECT_EQ(nomsCompo(), (QStringList{"Compo 1", "Compo 2", "Compo 3"}));
    QTest::mouseClick(v.BtnAnnulerAjout, Qt::LeftButton);
    EXPECT_TRUE(nomsCompo().isEmpty());

    // Undone during an adding: the number is not given again meanwhile, and
    // the name is given back at the end.
    demarre(v);
    clic(v, QPoint(40, 300));
    v.BtnUndo_Click();
    clic(v, QPoint(120, 300));
    clic(v, QPoint(200, 300));
    v.BtnAjoutFibre_Click();
    EXPECT_FALSE(ggZORCol()->Item("Compo 1", true));
    ASSERT_TRUE(ggZORCol()->Item("Compo 2", true) && ggZORCol()->Item("Compo 3", true));
    EXPECT_EQ(nomsCompo(), (QStringList{"Compo 2", "Compo 3"}));
    for (int a = 0; a < v.cbArteres->count(); ++a)
        EXPECT_FALSE(v.cbArteres->itemText(a).contains("Compo 1")) << v.cbArteres->itemText(a).toStdString();
}

// The instruction shown while a fibre is added hides no part of the drawing
// (where the poles are) nor any control, and shows its whole text; the view
// enlarged keeps it so.
TEST_F(FibreArtere, ConsigneHorsDuDessin)
{
    VisuZORPlus& v = ouvre();
    auto* sw = qobject_cast<QMdiSubWindow*>(v.exterieur());
    ASSERT_NE(sw, nullptr);
    const auto verifie = [&](const char* etat) {
        SCOPED_TRACE(etat);
        QCoreApplication::processEvents();
        QLabel* l = v.lblCreation;
        ASSERT_TRUE(l->isVisible());
        EXPECT_EQ(l->text(), QStringLiteral(" Ajout de fibre : cliquez sur les emplacements des supports sur la vue "
                                            "graphique, double-click pour terminer "));
        const auto rect = [&](const QWidget* w) { return QRect(w->mapTo(&v, QPoint(0, 0)), w->size()); };
        const QRect r = rect(l);
        EXPECT_FALSE(r.intersects(rect(v.Dessin)));
        EXPECT_TRUE(v.rect().contains(r)) << r.right() << " " << v.width();
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << "text cut";
        for (const QWidget* w : v.findChildren<QWidget*>())
            if (w != l && w->isVisible() && w->parentWidget() == l->parentWidget())
                EXPECT_FALSE(r.intersects(rect(w))) << w->metaObject()->className() << " "
                                                   << w->objectName().toStdString();
        EXPECT_FALSE(r.intersects(rect(v.lblRedimensionner)) && v.lblRedimensionner->isVisible());
    };
    demarre(v);
    verifie("taille d'origine");
    image(v, "consigne-ajout-fibre.png");
    v.BtnAnnulerAjout_Click();
    EXPECT_FALSE(v.lblCreation->isVisible());
    EXPECT_TRUE(v.lblRedimensionner->isVisible());
    menuPrincipal().resize(1300, 950);
    sw->showMaximized();
    demarre(v);
    verifie("agrandie");
    v.BtnAnnulerAjout_Click();
}
