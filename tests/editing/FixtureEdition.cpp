/*
 * Prepares and cleans up the editors' test fixture: a French default locale, a scripted UI, a test
 * database with one extra pole type and one extra cable, the loaded sag tables, a fresh shared
 * state and a small picture for the new pole type. SetUp also routes the editors' hooks into the
 * `MenuFactice` counters, so tests can read what the editors asked of the main window. TearDown
 * undoes all of this in reverse: it unloads the created editors, empties the hooks, restores the
 * saved direction-editor setting, resets the shared state, then releases the base before the UI.
 * The `appui` and `choix` helpers build a catalogue pole and play a user's list choice.
 */
#include "FixtureEdition.h"
#include "editing/Crochets.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZORAjoutCable.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include "refdb/lectbd.h"
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>

void Edition::SetUp()
{
    // The French default makes the editors write numbers with a comma, which the tests compare
    // against.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_ui = std::make_unique<AvecUiScriptee>();
    // A visible pole type with a picture in the application folder.
    m_base = std::make_unique<BaseDeTest>(
        BaseDeTest::AvecCatalogue{},
        QStringLiteral("INSERT INTO \"Support\" (\"RefMirald\",\"Nom\",\"Classe\",\"Nature\",\"Hauteur totale\","
                       "\"Effort nominal\",\"Tau\",\"Effort transversal en DP\",\"Tau en DP\",\"Description\","
                       "\"Caché\",\"ElementBase\",\"ElementRemplacement\",\"Image\") VALUES "
                       "('B375 IMG','Poteau bois illustré','NXI','NX',7.5,1.8,0,0.9,0,'Poteau bois illustré',0,0,0,"
                       "'b375.bmp');"
                       "INSERT INTO \"Câble\" (\"Nom\",\"Type\",\"Section réelle\",\"Diamètre\",\"Masse linéique\","
                       "\"Module d'Young\",\"Coef de dilatation\",\"Charge de rupture nominale\",\"Description\") "
                       "VALUES ('TEST 05','Cuivre',20,10,0.5,10000,0.000017,500,'Câble d''essai');"));
    lectbd::ChargeFleches();
    lectbd::ChargeFlechesERDF();
    // Saved here so TearDown can restore it, since tests may replace the direction-editor setting.
    m_directions = edition::editeurDirectionsModal();
    // Runs before ggRepInitial is assigned, so the reset cannot clear the folder the picture is
    // written into.
    ReinitialiseEtatPartage();
    ggRepInitial = m_base->dossier();
    QDir(ggRepInitial).mkpath(QStringLiteral("BMP"));
    // A 60 by 120 picture with a vertical bar, saved under the name the inserted pole's Image
    // column gives.
    QImage image(60, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(25, 5, 10, 110, QColor(120, 80, 40));
    p.end();
    image.save(ggRepInitial + QStringLiteral("/BMP/b375.bmp"));
    // Every plan slot starts empty, with no name and both coordinates at kNonPlace, so the poles a
    // test places fill the slots from 0.
    for (auto& n : ggNomsAppuis)
        n.clear();
    ggXAppuis.fill(kNonPlace);
    ggYAppuis.fill(kNonPlace);

    edition::Crochets& c = edition::crochets();
    // Emptied first so no hook from an earlier test survives; each lambda captures this, which is
    // why TearDown empties the hooks again before the fixture goes.
    c = {};
    c.ZORCalculer_Click = [this] { ++menu.calculs; menu.journal << QStringLiteral("calcul"); };
    c.ListeSup_Click = [this] { ++menu.clicsListe; menu.journal << QStringLiteral("ListeSup_Click"); };
    c.frameListeSupVisible = [this](bool v) { menu.frameVisible = v; };
    c.barreOutilsActive = [this](bool v) { menu.barreActive = v; };
    c.listeSupNombre = [this] { return int(menu.liste.size()); };
    c.listeSupIndex = [this] { return menu.index; };
    c.listeSupRemplace = [this](int i, const QString& t) { menu.liste[i] = t; };
    c.listeSupAjoute = [this](const QString& t) { menu.liste << t; };
    c.listeSupSelectionne = [this](int i) { menu.index = i; };
    c.initcbArteres = [this] { ++menu.arteres; };
}

void Edition::TearDown()
{
    // Each editor is unloaded only if it was created, so TearDown never builds a window just to
    // unload it.
    if (zorEditerSupportCree())
        zorEditerSupport().Decharge();
    if (zorAjoutCableCree())
        zorAjoutCable().Decharge();
    if (zorEditerDirTVCree())
        zorEditerDirTV().Decharge();
    if (zorDonneesGeneralesCreee())
        zorDonneesGenerales().Decharge();
    edition::crochets() = {};
    edition::editeurDirectionsModal() = m_directions;
    ReinitialiseEtatPartage();
    m_base.reset();
    m_ui.reset();
}

ZORPtr appui(const QString& nom, const QString& ref, const QString& nature, double hauteur)
{
    auto z = std::make_shared<clsZOR>();
    clsSupport& S = *z->Support;
    S.Nom = nom;
    S.RefMirald = ref;
    S.Nature = nature;
    S.Hauteur = hauteur;
    lectbd::LitSupport(S);
    return z;
}

void choix(QComboBox* c, const QString& texte)
{
    // Exact text match; ASSERT_GE ends the calling test at once when the entry is not listed.
    const int i = c->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    c->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, so it is emitted by hand to run the handlers
    // a user's choice would run.
    emit c->activated(i);
}
