/*
 * Builds the fixtures for benchmarks and tests: SQL that fills a reference catalogue, a
 * deterministic study in JSON, and a temporary SQLite base holding both. The classes and heights
 * tables feed both the catalogue rows and the study's pole types, so every reference a study draws
 * exists in the catalogue. ouvreBaseTemporaire chains the steps: it creates the file with the
 * schema plus the catalogue SQL, then opens it, its tables and its settings, in that order.
 */
#include "EtudeGeneree.h"
#include "refdb/lectbd.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

namespace bench {

namespace {

// code prefixes each reference and fills the class column; tau fills both Tau columns, and a
// nonzero tau also keeps the k == 3 row replaceable.
struct Classe {
    const char* code;
    const char* nature;
    double tau;
};

// Ten classes of every height, four nominal efforts each: forty candidates.
const Classe kClasses[] = {
    {"NX", "NX", 0},   {"NXX", "NX", 0}, {"NXM", "BO", 0}, {"JNX", "NX", 0}, {"S", "F", 1.5},
    {"F", "F", 0},     {"A", "BE", 0},   {"B", "BE", 0},   {"D", "BE", 0},   {"R1", "FM", 2.0},
};
// etudeJson draws only the first three heights, so 12 m types appear only in the catalogue.
const double kHauteurs[] = {7, 8, 10, 12};

// Example: code "NX", height 10, k 2 gives "NX10-2".
QString reference(const Classe& c, double hauteur, int k)
{
    return QStringLiteral("%1%2-%3").arg(QLatin1String(c.code)).arg(hauteur).arg(k);
}

}

QString sqlCatalogue()
{
    QString sql = QStringLiteral(R"SQL(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","ElementBase") VALUES
 ('CU 7/10','Cuivre',50,10,0.1,10000,0.000017,500,-1),
 ('CU 14/10','Cuivre',80,14,0.18,10000,0.000017,800,-1),
 ('COAX 11','Coaxial',30,11,0.12,6000,0.000015,400,-1),
 ('FO 12','Fibre',20,8,0.06,5000,0.00001,300,-1),
 ('FO 72','Fibre',30,12,0.11,5000,0.00001,450,-1);
INSERT INTO "Hypothèse" ("Nom","Volt","Température","Pression de Vent conducteurs","Description","Complementaire","Caché") VALUES
 ('A1','BT ',15,480,'vent',0,0),
 ('B1','BT ',-10,180,'froid',0,0),
 ('DP1','BT ',-10,180,'déformation permanente',0,0),
 ('G1','BT ',15,0,'givre',1,0);
INSERT INTO "Config" ("Version","FichierCOMAC","ForfaitBranchementCuivreNX","ForfaitBranchementFibreNX","ForfaitBranchementCuivreNX_DP","ForfaitBranchementFibreNX_DP") VALUES
 ('1.17','',5,3,4,2);
INSERT INTO "Fleche" ("Numero","Portee","Fleche") VALUES (0,10,0.10),(1,20,0.20),(2,30,0.35),(3,40,0.50),(4,50,0.70),(5,60,0.90);
)SQL");
    QStringList lignes;
    for (double h : kHauteurs) {
        for (const Classe& c : kClasses) {
            for (int k = 0; k < 4; ++k) {
                // Example: k = 0 on an NX class gives 1.5; k = 3 on a BE class gives 1.5 + 4.5 + 3
                // = 9. The DP effort is half this, and the replacement column is -1 only for k ==
                // 3 with tau 0.
                const double effort = 1.5 + 1.5 * k + (c.nature == QLatin1String("BE") ? 3 : 0);
                // RefMirald, class, nature, height, nominal, Tau, DP, Tau DP, hidden, base, replacement.
                lignes << QStringLiteral("('%1','%2','%3',%4,%5,%6,%7,%8,0,-1,%9)")
                              .arg(reference(c, h, k), QLatin1String(c.code), QLatin1String(c.nature))
                              .arg(h)
                              .arg(effort)
                              .arg(c.tau)
                              .arg(effort / 2)
                              .arg(c.tau)
                              .arg(k == 3 && c.tau == 0 ? -1 : 1);
            }
        }
        // Never proposed: a hidden type, masts and posts.
        lignes << QStringLiteral("('CACHE%1','NX','NX',%1,50,0,25,0,-1,-1,1)").arg(h)
               << QStringLiteral("('ML%1','ML','ML',%1,50,0,0,0,0,-1,1)").arg(h)
               << QStringLiteral("('PO%1','PO','PO',%1,50,0,0,0,0,-1,1)").arg(h);
    }
    // One multi-row INSERT of 4 × (40 + 3) = 172 support rows.
    sql += QStringLiteral("INSERT INTO \"Support\" (\"RefMirald\",\"Classe\",\"Nature\",\"Hauteur totale\","
                          "\"Effort nominal\",\"Tau\",\"Effort transversal en DP\",\"Tau en DP\",\"Caché\","
                          "\"ElementBase\",\"ElementRemplacement\") VALUES\n ") +
           lignes.join(QStringLiteral(",\n ")) + QStringLiteral(";\n");
    return sql;
}

QByteArray etudeJson(int nbAppuis, int nbDirections)
{
    static const char* cables[] = {"CU 7/10", "CU 14/10", "COAX 11", "FO 12", "FO 72"};
    // A fixed seed makes every call with the same counts return the same bytes; hasard steps a
    // 64-bit linear congruential generator and keeps the upper bits modulo n.
    quint64 graine = 12345;
    auto hasard = [&](int n) {
        graine = graine * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((graine >> 33) % quint64(n));
    };
    QJsonArray poles;
    for (int i = 0; i < nbAppuis; ++i) {
        // With only k 0 or 1 drawn below, study poles have nominal efforts of 1.5 or 3.
        const Classe& c = kClasses[hasard(4)];  // wood classes
        const double h = kHauteurs[hasard(3)];
        QJsonObject p;
        // Zero-padded to four digits: i = 7 gives "A0007".
        p["Nom"] = QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
        p["RefMirald"] = reference(c, h, hasard(2));
        p["Hauteur"] = h;
        p["optUtilisable"] = 2;  // every pole is searched
        p["ForfaitBranchementsTV"] = hasard(2);
        p["ForfaitBranchementsFO"] = hasard(2);
        p["TypeBoitier"] = hasard(3) == 0 ? QStringLiteral("PB") : QString();
        QJsonArray dirs;
        for (int d = 0; d < nbDirections; ++d) {
            QJsonObject dir;
            const int cable = hasard(5);
            // Indices 3 and 4 are the fibre cables, always on level 1; the others take a level
            // from 0 to 2.
            dir["level"] = cable >= 3 ? 1 : hasard(3);
            // Directions spread over 400 grades: with 8 directions, d = 3 gives 150 plus a jitter
            // from -20 to 19.
            dir["Angle"] = double(d * 400 / nbDirections + hasard(40) - 20);
            dir["Portee"] = 20.0 + hasard(50);
            dir["Cable"] = QLatin1String(cables[cable]);
            // About half the spans have no sag; the rest range from 0.2 to 0.65.
            dir["Fleche"] = hasard(2) ? 0.0 : 0.2 + 0.05 * hasard(10);
            dir["NbFils"] = 1;
            // Only the last direction can be marked as added, and only when it carries fibre.
            dir["EstDirectionAjoutee"] = cable >= 3 && d == nbDirections - 1;
            dirs.append(dir);
        }
        p["DirTV"] = dirs;
        poles.append(p);
    }
    QJsonObject e;
    e["Hypotheses"] = QJsonArray{"A1", "B1", "DP1", "G1"};
    e["poles"] = poles;
    return QJsonDocument(e).toJson(QJsonDocument::Compact);
}

bool creeBase(const QString& chemin, QString& raison)
{
    QFile schema(QStringLiteral(ZOR_SOURCE_DIR "/data/sql/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        raison = QStringLiteral("schéma introuvable");
        return false;
    }
    // A named connection keeps the default one untouched; db lives in the inner scope so its
    // handle is gone before removeDatabase, which Qt requires.
    const QString connexion = QStringLiteral("bench-creation");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
        db.setDatabaseName(chemin);
        if (!db.open()) {
            raison = QStringLiteral("création impossible : ") + chemin;
            ok = false;
        } else {
            // Script failures arrive as ErreurZor, whose description becomes the reason.
            try {
                lectbd::ExecuteScript(db, QString::fromUtf8(schema.readAll()) + sqlCatalogue());
            } catch (const ErreurZor& e) {
                raison = e.description();
                ok = false;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connexion);
    return ok;
}

bool ouvreBaseTemporaire(QString& raison)
{
    // The static holder keeps the directory, and the base in it, alive after return; a second call
    // replaces it and deletes the previous one.
    static std::unique_ptr<QTemporaryDir> dossier;
    dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = lectbd::CheminBase(dossier->path());
    // OuvreBase runs only if creation succeeded; raison carries whichever step failed.
    if (!creeBase(chemin, raison) || !lectbd::OuvreBase(chemin, &raison))
        return false;
    // Tables and settings load only once the base is open.
    lectbd::OuvreTables();
    lectbd::ChargeReglages();
    return true;
}

}
