/*
 * Sets up a results study on the catalogue test base and builds test poles. The fixture's
 * constructor resets the shared state, loads the settings and installs the results. Its destructor
 * unloads the results window, runs pending deletions and resets the state again. appuiTest fills a
 * pole and its directions level by level. calculeEtAffiche makes the pole current, searches
 * proposals, calculates it and shows it, in that order.
 */
#include "calc/Crochets.h"
#include "FixtureResultats.h"
#include "results/AfficheResultats.h"
#include "calc/CalculSupport.h"
#include "model/Globals.h"
#include "calc/Recherche.h"
#include "results/Resultats.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

EtudeTest::EtudeTest() : m_base(BaseDeTest::AvecCatalogue{})
{
    ReinitialiseEtatPartage();
    lectbd::ChargeReglages();
    resultats::Installe();
}

EtudeTest::~EtudeTest()
{
    dechargeZORSupportEnveloppe();
    detruitFenetresFermees();
    ReinitialiseEtatPartage();
}

void detruitFenetresFermees()
{
    QEventLoop boucle;
    // The zero-delay timer ends the loop after one pass over the pending events. DeferredDelete
    // events are then sent explicitly, so deleteLater requests are carried out.
    QTimer::singleShot(0, &boucle, &QEventLoop::quit);
    boucle.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZORPtr appuiTest(const QString& nom, const QString& ref, const std::vector<DirectionTest>& directions)
{
    auto zor = std::make_shared<clsZOR>();
    clsSupport& S = *zor->Support;
    S.Nom = nom;
    S.RefMirald = ref;
    S.o_EtiquetteJaune = CodesOuiNon::Non;
    S.optUtilisable = CodesOuiNon::Oui;
    S.Vehicule = QStringLiteral("Non");
    S.Strategique = QStringLiteral("Non");
    S.VoisinageElec = QStringLiteral("Non");
    S.Milieu = QStringLiteral("TER");
    S.Adresse = QStringLiteral("1 rue des Tilleuls");
    lectbd::LitSupport(S);
    // n counts directions per level and gives each new one its index. A direction without an
    // adjacent name gets, for example, "P5-1", then "P5-2" on the same level. The counts are
    // stored after the loop.
    std::array<int, 4> n{};
    for (const DirectionTest& d : directions) {
        const DirTVPtr& D = zor->DirTV(n[d.niveau], d.niveau);
        D->Angle = d.angle;
        D->Portee = d.portee;
        D->Cable = d.cable;
        D->Fleche = d.fleche;
        D->SupportAdjacent = d.adjacent.isEmpty() ? nom + QStringLiteral("-") + QString::number(n[d.niveau] + 1)
                                                  : d.adjacent;
        ++n[d.niveau];
    }
    for (int r = 0; r < 4; ++r)
        zor->nbDirTV(r, n[r]);
    return zor;
}

void calculeEtAffiche(const ZORPtr& zor)
{
    calc::MessagesUniques commande;
    ggZOR() = zor;
    ggAvecRemplacement = bool(zor->SupportRemplacement);
    Utile::ChercheSupportsProposes();
    Global::CalculSupport(*zor, *zor->Support);
    ZORCalc::AfficheResultats();
}
