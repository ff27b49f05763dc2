/*
 * Helpers shared by the export tests. They build poles in memory, read written workbooks back
 * through a Python openpyxl script, and convert workbooks to CSV through LibreOffice. The script's
 * JSON output is unpacked sheet by sheet into a Lu, where the same index means the same sheet in
 * every vector. Files written by the tests go under the tests' output folder. TestExports resets
 * the shared state around each test and points ggRepInitial at the build's template folder.
 */
#include "AideExports.h"
#include "model/Globals.h"
#include "Impression.h"
#include "UiScriptee.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

// googletest calls this to print a QString in failure messages, as quoted UTF-8 text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace aide {

clsSupport support(const QString& ref, const QString& nature, const QString& classe, double hauteur)
{
    clsSupport s;
    s.RefMirald = ref;
    s.Nature = nature;
    s.Classe = classe;
    s.Hauteur = hauteur;
    return s;
}

ZORPtr pole(const QString& nom, const QString& ref, const QString& nature, const QString& classe, double hauteur)
{
    // The support is assigned into the object zor->Support already points to, so the clsZOR
    // constructor must have created one. Nom is set afterwards because support() leaves it alone.
    auto zor = std::make_shared<clsZOR>();
    *zor->Support = support(ref, nature, classe, hauteur);
    zor->Support->Nom = nom;
    return zor;
}

SupportPtr choisit(clsZOR& zor, int option, const QString& ref, const QString& nature, const QString& classe,
                   double hauteur)
{
    // A new shared support is created on each call, so a second call replaces the earlier choice
    // rather than editing it. The pointer is returned so callers can set its efforts.
    zor.SupportRemplacement = std::make_shared<clsSupport>(support(ref, nature, classe, hauteur));
    zor.OptionRemplacement = option;
    return zor.SupportRemplacement;
}

QJsonObject Lu::cellule(int feuille, const QString& adresse) const
{
    // at() throws for a sheet index that was not read; an unknown address gives an empty object.
    return cellules.at(size_t(feuille)).value(adresse).toObject();
}

QString Lu::valeur(int feuille, const QString& adresse) const
{
    // Numbers are written in 'g' form with 15 significant digits, so 12.5 gives "12.5" and 3 gives
    // "3". A missing or null "v" gives "".
    const QJsonValue v = cellule(feuille, adresse).value(QStringLiteral("v"));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QStringList Lu::remplies(int feuille) const
{
    QStringList r;
    const QJsonObject& c = cellules.at(size_t(feuille));
    // QJsonObject iterates its keys in sorted text order, so "A10" comes before "A2".
    for (auto it = c.begin(); it != c.end(); ++it)
        if (it.value().toObject().contains(QStringLiteral("v")))
            r << it.key();
    return r;
}

Lu lire(const QString& chemin)
{
    Lu lu;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ZOR_SOURCE_DIR "/tests/exports/lit_classeur.py"), chemin});
    // The wait lasts up to 60 seconds. On timeout a failure is recorded and an empty Lu is
    // returned, so callers find no sheets.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "openpyxl ne répond pas";
        return lu;
    }
    const QByteArray sortie = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << "openpyxl sur " << chemin.toStdString() << " : "
                               << p.readAllStandardError().toStdString();
    // Even after a non-zero exit, whatever JSON was printed is unpacked. Output that does not
    // parse gives an empty array, so no sheets.
    const QJsonArray feuilles = QJsonDocument::fromJson(sortie).object().value(QStringLiteral("feuilles")).toArray();
    // Every per-sheet vector gets exactly one entry for each sheet, which keeps the indices
    // aligned across all of them.
    for (const QJsonValue& f : feuilles) {
        const QJsonObject o = f.toObject();
        lu.feuilles << o.value(QStringLiteral("nom")).toString();
        lu.images.push_back(o.value(QStringLiteral("images")).toInt());
        lu.cellules.push_back(o.value(QStringLiteral("cellules")).toObject());
        lu.zooms.push_back(o.value(QStringLiteral("zoom")).toInt());
        std::vector<double> m;
        for (const QJsonValue& v : o.value(QStringLiteral("marges")).toArray())
            m.push_back(v.toDouble());
        lu.marges.push_back(m);
        QStringList fusions;
        for (const QJsonValue& v : o.value(QStringLiteral("fusions")).toArray())
            fusions << v.toString();
        lu.fusions.push_back(fusions);
        lu.pages.push_back(o.value(QStringLiteral("page")).toObject());
        // Each picture's size arrives as a two-element array, width first, then height.
        std::vector<std::pair<double, double>> tailles;
        for (const QJsonValue& v : o.value(QStringLiteral("tailles")).toArray())
            tailles.emplace_back(v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble());
        lu.tailles.push_back(tailles);
    }
    return lu;
}

std::vector<QStringList> enCsv(const QStringList& classeurs, const std::vector<int>& nbFeuilles)
{
    // One list per workbook, in the order given, even for a workbook that produced no file.
    std::vector<QStringList> textes(size_t(classeurs.size()));
    QTemporaryDir dossier;
    // One file per sheet: "<name>-<sheet>.csv".
    const std::vector<QStringList> faits = essai::convertitParLibreOffice(
        classeurs, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
        dossier.path());
    // nbFeuilles needs one entry per workbook. A count mismatch is recorded as a failure, but the
    // files that do exist are still read.
    for (int i = 0; i < classeurs.size(); ++i) {
        const QStringList& siens = faits[size_t(i)];
        EXPECT_EQ(siens.size(), nbFeuilles[size_t(i)]) << classeurs[i].toStdString() << " : " << siens.join(QLatin1Char(' ')).toStdString();
        for (const QString& f : siens) {
            QFile csv(f);
            csv.open(QIODevice::ReadOnly);
            textes[size_t(i)] << QString::fromUtf8(csv.readAll());
        }
    }
    return textes;
}

QString sortie(const QString& nom)
{
    // The folder is made on each call; mkpath also succeeds when the folder already exists.
    const QString d = dossierSortieTests() + QStringLiteral("/exports");
    QDir().mkpath(d);
    return d + QLatin1Char('/') + nom;
}

QString dossierModeles() { return QStringLiteral(ZOR_APPDIR); }

void TestExports::SetUp()
{
    ReinitialiseEtatPartage();
    // ggRepInitial is set after the reset, which would otherwise clear it.
    ggRepInitial = dossierModeles();
}

void TestExports::TearDown() { ReinitialiseEtatPartage(); }

}
