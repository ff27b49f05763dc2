/*
 * Helpers for the study-writing tests. EnvEcriture opens a test database with extra pole types and
 * creates an application folder holding a copy of the Appui-ZORNX workbook, a studies folder and a
 * log file. It resets shared state when it starts and when it ends. poleEcrit and etudeDe build
 * fully filled poles and install them as the current global study, and fabriqueClasseurEtude and
 * fabriqueJpeg make input files. decrit, cell and fond read a written workbook back through a
 * Python description in JSON, entrees reads its raw zip members, garde keeps a copy of a result,
 * and DossierFige makes a folder unwritable while it lives.
 */
#include "OutilsEcriture.h"
#include "workbook/EcritureEtude.h"
#include "classeur/Classeur.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "refdb/lectbd.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

namespace {
// Pole types of the export's classes, beside the calculation tests' catalogue.
const char* sqlEnPlus = R"SQL(
INSERT INTO "Support" ("RefMirald","Nom","Classe","Nature","Hauteur totale","Effort nominal","Tau","Effort transversal en DP","Tau en DP","Description","Caché","ElementBase","ElementRemplacement") VALUES
 ('POT','Potelet','PO','PO',3,2.0,0,0,0,'Potelet',0,-1,0),
 ('POT12','Potelet 12','PO','PO',3,2.0,0,0,0,'Potelet',0,-1,0),
 ('ORT5','Ortho 5','NX','NX',7,2.0,0,1.0,0,'Bois',0,-1,0);
)SQL";
}

EnvEcriture::EnvEcriture() : m_base(QString::fromUtf8(sqlEnPlus))
{
    // Shared state is cleared before the new empty study starts, so nothing from a previous test
    // leaks in.
    ReinitialiseEtatPartage();
    // No file is the study's yet: those of an earlier test are not.
    ecriture::NouvelleEtude(QString());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The application folder sits inside the test database folder; appli() returns this global.
    ggRepInitial = m_base.dossier() + QStringLiteral("/appli");
    QDir().mkpath(ggRepInitial);
    QFile::copy(QStringLiteral(ZOR_APPDIR "/Appui-ZORNX.xlsx"), ggRepInitial + QStringLiteral("/Appui-ZORNX.xlsx"));
    m_etudes = m_base.dossier() + QStringLiteral("/etudes");
    QDir().mkpath(m_etudes);
    ggFichierLog = m_base.dossier() + QStringLiteral("/Zornx.log");
    ggLogActif = true;
}

EnvEcriture::~EnvEcriture()
{
    // Logging is switched off and its path cleared before the reset, so no later write goes to
    // this test's folder.
    ggLogActif = false;
    ggFichierLog.clear();
    ReinitialiseEtatPartage();
}

QString EnvEcriture::appli() const { return ggRepInitial; }

QStringList EnvEcriture::journal() const
{
    QFile f(ggFichierLog);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lignes;
    for (const QByteArray& l : f.readAll().split('\n')) {
        // Decoding is Latin-1, one character per byte, so the index p found in the trimmed string
        // also points into the trimmed bytes. Unlike TestLecteur::journal, lines without " - " are
        // skipped.
        const QString t = QString::fromLatin1(l).trimmed();
        const int p = t.indexOf(QStringLiteral(" - "));
        if (p >= 0)
            lignes << QString::fromLatin1(l.trimmed().mid(p + 3));
    }
    return lignes;
}

ZORPtr poleEcrit(const QString& nom, const QString& ref, const std::vector<Dir>& directions)
{
    auto zor = std::make_shared<clsZOR>();
    clsSupport& S = *zor->Support;
    S.Nom = nom;
    S.RefMirald = ref;
    // Every yes/no check is set to Oui.
    S.o_Visuel = S.o_ControleVerticalite = S.o_ControleFlambement = S.o_VoisinageERDF = CodesOuiNon::Oui;
    S.o_PointeCarree = S.o_Secousses = S.o_Percussion = S.o_EtiquetteJaune = CodesOuiNon::Oui;
    S.optUtilisable = CodesOuiNon::Oui;
    S.Vehicule = QStringLiteral("Non");
    S.Strategique = QStringLiteral("Non");
    S.VoisinageElec = QStringLiteral("Non");
    S.Milieu = QStringLiteral("Urbain");
    S.Adresse = QStringLiteral("1 rue des Tilleuls");
    S.posx = QStringLiteral("45.10");
    S.posy = QStringLiteral("4.25");
    lectbd::LitSupport(S);
    zor->Commune = QStringLiteral("Saint-Omer");
    zor->Insee = QStringLiteral("62765");
    zor->Operateur = QStringLiteral("Opérateur");
    zor->RefCommande = QStringLiteral("CMD-1");
    zor->DateCommande = QStringLiteral("12/03/2026");
    zor->Centre = QStringLiteral("C12");
    zor->SousTraitant = QStringLiteral("Sous-traitant");
    // Counts directions per level; niveau must be 0 to 3 to stay inside the array.
    std::array<int, 4> n{};
    for (const Dir& d : directions) {
        // Each direction takes the next free index of its own level.
        const DirTVPtr& D = zor->DirTV(n[size_t(d.niveau)], d.niveau);
        D->Angle = d.angle;
        D->Portee = d.portee;
        D->Cable = d.cable;
        D->Fleche = d.fleche;
        D->ReleveFleche = d.fleche > 0;
        D->EstDirectionAjoutee = d.ajoutee;
        // The default neighbour name is the pole name plus the 1-based index within the level: the
        // second level-0 direction of "P1" gives "P1-2".
        D->SupportAdjacent = d.adjacent.isEmpty() ? nom + QStringLiteral("-") + QString::number(n[size_t(d.niveau)] + 1)
                                                  : d.adjacent;
        ++n[size_t(d.niveau)];
    }
    // Every level is given its count, including 0 for levels with no direction.
    for (int r = 0; r < 4; ++r)
        zor->nbDirTV(r, n[size_t(r)]);
    // Names the first three hypotheses A1, B1 and DP1.
    zor->Hypotheses(0)->Nom = QStringLiteral("A1");
    zor->Hypotheses(1)->Nom = QStringLiteral("B1");
    zor->Hypotheses(2)->Nom = QStringLiteral("DP1");
    return zor;
}

ZORColPtr etudeDe(const std::vector<ZORPtr>& poles)
{
    auto col = std::make_shared<clsZORCol>();
    for (const ZORPtr& p : poles)
        col->AddObj(p);
    ggZORCol() = col;
    // With an empty list the current pole stays as it was; otherwise the first pole becomes
    // current.
    if (!poles.empty())
        ggZOR() = poles.front();
    return col;
}

// Builds an existing study workbook: sheet Etude holds headers, formatting and earlier values in
// rows 1 to 9, then come Bases with a version string in S1, an optional Photos sheet and the extra
// sheets of plus. Each sheet is added after the previous one, so they keep this order.
void fabriqueClasseurEtude(const QString& chemin, const QStringList& plus, bool avecPhotos)
{
    auto xl = classeur::Application::Nouvelle();
    auto wb = xl.Workbooks().Add();
    auto etude = wb.Sheets(1);
    etude.Name(QStringLiteral("Etude"));
    etude.Cells(1, 1).Value(QStringLiteral("Référence commande"));
    etude.Cells(1, 3).Value(QStringLiteral("ancienne référence"));
    etude.Cells(2, 3).Value(QStringLiteral("ancien opérateur"));
    etude.Cells(4, 1).Value(QStringLiteral("FTTx mutualisé"));
    etude.Cells(5, 5).Value(QStringLiteral("Non"));
    etude.Cells(7, 1).Value(QStringLiteral("Appui"));
    etude.Cells(7, 19).Value(QStringLiteral("Câble"));
    etude.Cells(8, 1).Value(QStringLiteral("Nom"));
    etude.Range(QStringLiteral("A7:AO8")).Font().Bold(true);
    etude.Rows(7).RowHeight(30);
    etude.Columns(3).ColumnWidth(25);
    etude.Cells(9, 1).Value(QStringLiteral("ancienne donnée"));
    auto bases = wb.Sheets().Add(std::nullopt, etude);
    bases.Name(QStringLiteral("Bases"));
    bases.Cells(1, 19).Value(QStringLiteral("ZORNX 2.13"));
    classeur::Worksheet derniere = bases;
    if (avecPhotos) {
        derniere = wb.Sheets().Add(std::nullopt, bases);
        derniere.Name(QStringLiteral("Photos"));
    }
    for (const QString& nom : plus) {
        derniere = wb.Sheets().Add(std::nullopt, derniere);
        derniere.Name(nom);
    }
    wb.SaveAs(chemin);
}

void fabriqueJpeg(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QImage im(40, 50, QImage::Format_RGB32);
    im.fill(QColor(30, 120, 200));
    // ASSERT_TRUE only leaves this void helper on failure; the caller keeps running unless it
    // checks for fatal failures.
    ASSERT_TRUE(im.save(chemin, "JPG"));
}

QJsonObject decrit(const QString& chemin)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ZOR_SOURCE_DIR "/tests/workbook/decrit_classeur.py"), chemin});
    // Waits up to 60 seconds. Failures are non-fatal expectations that include the script's error
    // output, and output that is not valid JSON yields an empty object.
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray erreur = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << "openpyxl sur " << chemin.toStdString() << " : " << erreur.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject cell(const QJsonObject& description, const QString& feuille, const QString& ref)
{
    // If any key along the chain is missing, the lookup yields an empty object rather than
    // failing.
    return description[QStringLiteral("contenu")][feuille][QStringLiteral("cellules")][ref].toObject();
}

QString fond(const QJsonObject& cellule)
{
    const QJsonObject f = cellule[QStringLiteral("fond")].toObject();
    // RGB is preferred; an indexed fill gives e.g. "indexe:64", and no fill gives an empty string.
    if (f.contains(QStringLiteral("rgb")))
        return f[QStringLiteral("rgb")].toString();
    if (f.contains(QStringLiteral("indexe")))
        return QStringLiteral("indexe:") + QString::number(f[QStringLiteral("indexe")].toInt());
    return QString();
}

void garde(const QString& chemin, const QString& nom)
{
    const QString d = dossierSortieTests() + QStringLiteral("/ecriture");
    QDir().mkpath(d);
    // QFile::copy does not overwrite, so an older copy is removed first.
    QFile::remove(d + QLatin1Char('/') + nom);
    QFile::copy(chemin, d + QLatin1Char('/') + nom);
}

// Maps each archive member name to its bytes. If the archive will not open, the map is empty; a
// member that cannot be opened keeps st.size zero bytes.
std::map<QString, QByteArray> entrees(const QString& chemin)
{
    std::map<QString, QByteArray> r;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &err);
    if (!z)
        return r;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray octets(qsizetype(st.size), 0);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, octets.data(), st.size);
            zip_fclose(f);
        }
        r[QString::fromUtf8(st.name)] = octets;
    }
    zip_close(z);
    return r;
}

DossierFige::DossierFige(const QString& dossier) : m_dossier(dossier)
{
    if (dossier.isEmpty())
        return;
    // Leaves the owner only read and traverse rights. Permission bits do not stop root, so as root
    // the folder is also made immutable, and m_immuable records whether that worked.
    QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0)
        m_immuable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dossier}) == 0;
    QFile essai(dossier + QStringLiteral("/.essai"));
    // m_ok is true only if a probe file cannot be created; a probe that was created is removed
    // again.
    m_ok = !essai.open(QIODevice::WriteOnly);
    if (!m_ok)
        essai.remove();
}

DossierFige::~DossierFige()
{
    if (m_dossier.isEmpty())
        return;
    // The immutable flag is cleared first, because an immutable folder's permissions cannot be
    // changed.
    if (m_immuable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_dossier});
    QFile::setPermissions(m_dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
