#include "Fixture.h"
#include "model/Globals.h"
#include "Zorcalc.h"
#include "refdb/lectbd.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <stdexcept>

QString sqlCatalogueCalcul()
{
    return QStringLiteral(R"SQL(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","ElementBase") VALUES
 ('TEST CU','Cuivre',50,10,0.1,10000,0.000017,500,0),
 ('TEST FO','Fibre',20,8,0.06,5000,0.00001,300,0),
 ('TEST N','N',50,10,0.1,10000,0.000017,500,0);
INSERT INTO "Hypothèse" ("Nom","Volt","Température","Pression de Vent conducteurs","Description","Complementaire","Caché") VALUES
 ('A1','BT ',15,480,'vent',0,0),
 ('B1','BT ',-10,180,'froid',0,0),
 ('DP1','BT ',-10,180,'déformation permanente',0,0),
 ('G1','BT ',15,0,'givre',1,0),
 ('A0','BT ',15,0,'sans vent',0,0),
 ('C40','BT ',40,0,'chaud',0,0),
 ('F5','BT ',-5,0,'froid',0,0),
 ('DPA','BT ',15,480,'déformation permanente au vent',0,0);
INSERT INTO "Config" ("Version","FichierCOMAC","ForfaitBranchementCuivreNX","ForfaitBranchementFibreNX","ForfaitBranchementCuivreNX_DP","ForfaitBranchementFibreNX_DP") VALUES
 ('1.17','',5,3,4,2);
INSERT INTO "Fleche" ("Numero","Portee","Fleche") VALUES (0,10,0.10),(1,20,0.20),(2,30,0.35),(3,40,0.50),(4,50,0.70),(5,60,0.90);
INSERT INTO "FlecheERDF" ("Numero","Portee","Fleche") VALUES (0,10,0.2),(1,20,0.4),(2,30,0.6),(3,40,0.8),(4,50,1.0),(5,60,1.2);
INSERT INTO "Support" ("RefMirald","Nom","Classe","Nature","Hauteur totale","Effort nominal","Tau","Effort transversal en DP","Tau en DP","Description","Caché","ElementBase","ElementRemplacement") VALUES
 ('NX7-TEST','Bois 7 m','NX','NX',7,2.0,0,1.0,0,'Bois',0,-1,1),
 ('NX7-FORT','Bois 7 m fort','NX','NX',7,6.0,0,3.0,0,'Bois',0,-1,1),
 ('NXX7-MINI','Bois 7 m faible','NXX','NX',7,1.5,0,0.8,0,'Bois',0,-1,1),
 ('NXX7-TEST','Bois 7 m moyen','NXX','NX',7,4.0,0,2.0,0,'Bois',0,-1,1),
 ('FM7-TEST','Métal 7 m','R1','FM',7,3.0,2.0,0,0,'Métal',0,-1,1),
 ('BE7-TEST','Béton 7 m','B','BE',7,8.0,0,0,0,'Béton',0,-1,-1),
 ('NX7-CACHE','Bois 7 m caché','NX','NX',7,9.0,0,4.0,0,'Bois',-1,-1,1),
 ('NX7-NONREMP','Bois 7 m non proposé','NX','NX',7,10.0,0,5.0,0,'Bois',0,-1,0),
 ('ML7-TEST','Mât 7 m','ML1','ML',7,20.0,0,0,0,'Mât',0,-1,1),
 ('NX5-TEST','Bois 5 m','NX','NX',5,5.0,0,2.5,0,'Bois',0,-1,1),
 ('NX6-TEST','Bois 6 m','NX','NX',6,5.0,0,2.5,0,'Bois',0,-1,1),
 ('NX75-TEST','Bois 7,5 m','NX','NX',7.5,5.0,0,2.5,0,'Bois',0,-1,1),
 ('NX8-TEST','Bois 8 m','NX','NX',8,5.0,0,2.5,0,'Bois',0,-1,1),
 ('NX10-TEST','Bois 10 m','NX','NX',10,5.0,0,2.5,0,'Bois',0,-1,1),
 ('NX12-TEST','Bois 12 m','NX','NX',12,5.0,0,2.5,0,'Bois',0,-1,1),
 ('EDF BT','Appui électrique','NX','NX',7,5.0,0,2.5,0,'Bois ERDF',0,-1,1);
)SQL");
}

void chargeReglages()
{
    lectbd::ChargeReglages();
}

BaseCalcul::BaseCalcul(const QString& sqlEnPlus) : BaseDeTest(sqlCatalogueCalcul() + sqlEnPlus) { chargeReglages(); }

Zorcalc::Zorcalc(const QString& sqlEnPlus) : m_base(sqlCatalogueCalcul() + sqlEnPlus) {}

QByteArray Zorcalc::calculeBrut(const QJsonObject& etude, bool litteral)
{
    const QString fichier = m_base.dossier() + QStringLiteral("/etude.json");
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the study");
    f.write(QJsonDocument(etude).toJson());
    f.close();
    QStringList args = {QStringLiteral("--db"), m_base.chemin(), fichier};
    if (litteral)
        args << QStringLiteral("--litteral");
    QByteArray sortie;
    QString erreur;
    if (zorcalc::principal(args, sortie, erreur) != 0)
        throw std::runtime_error(erreur.toStdString());
    return sortie;
}

QJsonArray Zorcalc::calcule(const QJsonObject& etude, bool litteral)
{
    const QJsonDocument d = QJsonDocument::fromJson(calculeBrut(etude, litteral));
    if (!d.isArray())
        throw std::runtime_error("zorcalc output is not a JSON array");
    return d.array();
}

QJsonObject etude(const QJsonArray& poles, const QStringList& hypotheses)
{
    return {{"Hypotheses", QJsonArray::fromStringList(hypotheses)}, {"poles", poles}};
}

QJsonObject direction(int niveau, double angle, double portee, const QString& cable, double fleche)
{
    return {{"level", niveau}, {"Angle", angle}, {"Portee", portee}, {"Cable", cable}, {"Fleche", fleche}};
}
