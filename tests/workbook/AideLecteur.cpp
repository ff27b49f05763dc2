/*
 * Implements the fixture shared by the reader's tests and the free helpers they call. SetUp opens
 * a test database on the benchmark catalogue, loads the settings, clears shared state, scripts the
 * sheet choice and points the global log at a file in the database folder. TearDown undoes this
 * and restores the window chooser. lit and litFichier replace the global study, and nomsPoles and
 * completePourLAnnexe work on that study, so they need a read first.
 */
#include "AideLecteur.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "Programme.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "model/Texte.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QFile>
#include <QFileInfo>
#include <QLocale>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void TestLecteur::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_base = std::make_unique<BaseDeTest>(bench::sqlCatalogue());
    lectbd::ChargeReglages();
    ReinitialiseEtatPartage();
    // Every sheet choice gets the fixed answer "-1", replacing the window-based chooser that
    // TearDown puts back.
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    m_log = m_base->dossier() + QStringLiteral("/Zornx.log");
    ggFichierLog = m_log;
    ggLogActif = true;
}

void TestLecteur::TearDown()
{
    ggLogActif = false;
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    dechargeZORSupportEnveloppe();
    ReinitialiseEtatPartage();
    // The database goes last, after logging is switched off, because the log file lives in its
    // folder.
    m_base.reset();
}

void TestLecteur::lit(const QString& nom) { litFichier(fixtureEtude(nom)); }

void TestLecteur::litFichier(const QString& chemin)
{
    // A new collection for each read, so no pole from an earlier read stays in the current study.
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(chemin);
}

QStringList TestLecteur::journal() const
{
    QFile f(m_log);
    QStringList lignes;
    if (!f.open(QIODevice::ReadOnly))
        return lignes;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QString t = Texte::DeWindows1252(l).trimmed();
        if (!t.isEmpty())
            lignes << t.mid(t.indexOf(QLatin1String(" - ")) + 3);
    }
    return lignes;
}

QString fixtureEtude(const QString& nom) { return QStringLiteral(ZOR_FIXTURES_ETUDE "/") + nom + QStringLiteral(".xlsx"); }

QByteArray octetsFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool generateur(const QStringList& arguments)
{
    const QStringList tout = QStringList{QStringLiteral(ZOR_GENERATEUR_ETUDE)} + arguments;
    // Succeeds only when the interpreter exits with status 0.
    return essai::lance(QStringLiteral(ZOR_PYTHON), tout).statut == 0;
}

bool python(const QString& script, const QStringList& arguments, QString* erreur)
{
    const QString dossier = QFileInfo(QStringLiteral(ZOR_GENERATEUR_ETUDE)).absolutePath();
    const essai::Execution e =
        essai::lance(QStringLiteral(ZOR_PYTHON),
                     QStringList{QStringLiteral("-c"), QStringLiteral("import sys\nsys.path.insert(0, sys.argv[1])\n"
                                                                      "import etude_c6 as c6\n") + script, dossier} +
                         arguments);
    // Python's error output is copied even when the script succeeds.
    if (erreur)
        *erreur = QString::fromUtf8(e.erreur);
    return e.statut == 0;
}

QStringList nomsPoles()
{
    QStringList noms;
    for (const ZORPtr& z : *ggZORCol())
        noms << z->Support->Nom;
    return noms;
}

void completePourLAnnexe(const QString& refCommande)
{
    for (const ZORPtr& z : *ggZORCol()) {
        clsSupport& S = *z->Support;
        // Only empty fields are filled and existing values stay, but the order reference is
        // overwritten on every pole.
        if (S.Milieu.isEmpty())
            S.Milieu = "Urbain";
        if (S.posx.isEmpty())
            S.posx = "45.2";
        if (S.posy.isEmpty())
            S.posy = "4.5";
        z->RefCommande = refCommande;
    }
}
