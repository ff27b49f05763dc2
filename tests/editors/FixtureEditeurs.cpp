/*
 * A test fixture for the reference data editors. SetUp saves the user's default locale and
 * switches to French. It then resets the shared state, installs the scripted seam and a database
 * filled from kSql, and makes that database's folder the application folder, with a drawn picture
 * under BMP. It ends by loading the settings and both sag tables. TearDown closes any editor still
 * open and undoes the rest in reverse. rouvre reloads the same data the way a restart would, and
 * poleCalcule runs one pole calculation through the global study slot.
 */
#include "FixtureEditeurs.h"
#include "calc/CalculSupport.h"
#include "editors/EditerBranchements.h"
#include "editors/EditerCable.h"
#include "editors/EditerFleches.h"
#include "editors/EditerHypo.h"
#include "editors/EditerSupport.h"
#include "model/Globals.h"
#include "model/clsZOR.h"
#include "refdb/lectbd.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSqlQuery>

namespace {

// Rows picked for the editor tests: ERDF cable types "N" and "I" next to a lower-case "n", a
// hidden pole and a hidden hypothesis (Caché -1), poles with a Null description, and pole
// references of different lengths.
const char* const kSql = R"SQL(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","Description","ElementBase") VALUES
 ('TEST CU','Cuivre',50,10,0.1,10000,0.000017,500,'cuivre d''essai',-1),
 ('b fibre','Fibre',20,8,0.06,5000,0.00001,300,NULL,0),
 ('A coax','Coaxial',30,9,0.08,8000,0.000015,400,'coaxial',0),
 ('R reseau','N',50,10,0.1,10000,0.000017,500,'réseau',0),
 ('S minuscule','n',50,10,0.1,10000,0.000017,500,'type en minuscule',0),
 ('Q isole','I',40,9,0.09,9000,0.000017,450,NULL,0);
INSERT INTO "Hypothèse" ("Nom","Volt","Température","Pression de Vent conducteurs","Description","Complementaire","Caché") VALUES
 ('A1','BT ',15,480,'vent',0,0),
 ('B1','BT ',-10,180,'froid',0,0),
 ('DP1','BT ',-10,180,'déformation permanente',0,0),
 ('G1','BT ',15,0,'givre',1,0),
 ('A9','BT ',15,600,NULL,NULL,-1);
INSERT INTO "Config" ("Version","FichierCOMAC","ForfaitBranchementCuivreNX","ForfaitBranchementFibreNX","ForfaitBranchementCuivreNX_DP","ForfaitBranchementFibreNX_DP","ForfaitBranchementFibreERDF") VALUES
 ('1.17','',5,3,4,2,0);
INSERT INTO "Fleche" ("Numero","Portee","Fleche") VALUES (0,10,0.10),(1,20,0.20),(2,30,0.35),(3,40,0.50),(4,50,0.70),(5,60,0.90);
INSERT INTO "FlecheERDF" ("Numero","Portee","Fleche") VALUES (0,10,0.2),(1,20,0.4),(2,30,0.6),(3,40,0.8),(4,50,1.0),(5,60,1.2);
INSERT INTO "Support" ("RefMirald","Nom","Classe","Nature","Hauteur totale","Effort nominal","Tau","Effort transversal en DP","Tau en DP","Description","Caché","ElementBase","ElementRemplacement","Image") VALUES
 ('NX8A','Bois 8','NX','NX',8,2.5,0,1.25,0.5,'Bois huit',0,-1,-1,'bois.png'),
 ('NX6B','Bois 6','NX','NX',6,3,0,1.5,0,'Bois six',0,-1,0,NULL),
 ('NX6-REFERENCE-LONGUE','Bois 6 long','NX','NX',6,4,0,2,0,'Bois long',0,0,0,NULL),
 ('NX6SANSDESC','Bois 6 nu','NX','NX',6,4.5,0,2,0,NULL,0,0,0,NULL),
 ('NX55NUL','Bois 5,5 nu','NX','NX',5.5,1,0,0.5,0,NULL,0,0,0,NULL),
 ('NX7-TEST','Bois 7','NX','NX',7,2.0,0,1.0,0,'Bois',0,-1,1,NULL),
 ('NX4CACHE','Bois caché','NX','NX',4,1,0,0.5,0,'Bois caché',-1,0,0,NULL),
 ('NX9E','Bois ERDF 9','NX','NX',9,5,0,2.5,0,'Bois ERDF',0,-1,0,NULL),
 ('BE10E','Béton ERDF 10','B','BE',10,8,0,0,0,'Béton ERDF',0,-1,0,NULL),
 ('BE12','Béton 12','B','BE',12,10,0,0,0,'Béton',0,-1,0,NULL),
 ('FM7','Métal 7','NXMX','FM',7,3.5,2,0,0,'Métal sept',0,-1,1,NULL);
)SQL";

}

void Editeurs::SetUp()
{
    // A French user: numbers shown with a decimal comma.
    m_locale = QLocale();
    // Only the default locale changes here; TearDown sets back the value saved just above, so
    // other tests keep the machine's formatting.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ReinitialiseEtatPartage();
    m_ui = std::make_unique<AvecUiScriptee>();
    m_base = std::make_unique<BaseDeTest>(QString::fromUtf8(kSql));
    // The application folder must be set before the picture is written, since the picture goes
    // under its BMP folder; NX8A's Image column names bois.png.
    ggRepInitial = m_base->dossier();
    QDir(ggRepInitial).mkpath(QStringLiteral("BMP"));
    // An 80 by 160 white picture with a brown vertical bar, so a loaded image shows as a non-null
    // pixmap.
    QImage image(80, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(35, 5, 10, 150, QColor(120, 80, 40));
    p.end();
    image.save(ggRepInitial + QStringLiteral("/BMP/bois.png"));
    // These loads read the database just opened, so they must come after BaseDeTest is built.
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    lectbd::ChargeFlechesERDF();
}

void Editeurs::TearDown()
{
    // Editors are closed before the shared state and the database go, so no window is left holding
    // them.
    EditerSupport* s = EditerSupport::SiChargee();
    if (s)
        s->BtnFermer_Click();
    if (EditerCable* c = EditerCable::SiChargee())
        c->BtnFermer_Click();
    if (EditerFleches* f = EditerFleches::SiChargee())
        f->BtnFermer_Click();
    if (EditerFlechesERDF* f = EditerFlechesERDF::SiChargee())
        f->BtnFermer_Click();
    if (EditerHypo* h = EditerHypo::SiChargee())
        h->BtnFermer_Click();
    if (EditerBranchements* b = EditerBranchements::SiChargee())
        b->BtnFermer_Click();
    // Runs the deferred deletions posted while the windows closed, so each SiChargee finds nothing
    // in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReinitialiseEtatPartage();
    m_base.reset();
    m_ui.reset();
    QLocale::setDefault(m_locale);
}

QVariant Editeurs::valeur(const QString& sql)
{
    QSqlQuery q = lectbd::Requete(sql);
    // With no row, an invalid QVariant is returned, which reads as 0 or an empty string.
    return q.next() ? q.value(0) : QVariant();
}

void Editeurs::rouvre()
{
    m_base->ferme();
    // The shared state is reset between closing and opening, so only what was written to the
    // database survives the restart.
    ReinitialiseEtatPartage();
    m_base->ouvre();
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    lectbd::ChargeFlechesERDF();
}

clsSupport poleCalcule(const QString& reference, const QString& cable)
{
    auto zor = std::make_shared<clsZOR>();
    zor->Support->RefMirald = reference;
    zor->Support->ForfaitBranchementsTV = 2;
    // One direction holding one span: DirTV(0, 0) is that span, 40 m of the given cable.
    zor->nbDirTV(0, 1);
    zor->DirTV(0, 0)->Cable = cable;
    zor->DirTV(0, 0)->Portee = 40;
    // The global slot is given the same study that the calculation receives.
    ggZOR() = zor;
    Global::CalculSupport(*zor, *zor->Support);
    return *zor->Support;
}
