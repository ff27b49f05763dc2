/*
 * Runs zorcalc on a study workbook: principalClasseur parses its options, opens the reference
 * database, installs an answer for the reader's sheet choice, reads the workbook into a fresh
 * ggZORCol and builds one JSON object from the results array, what the reader set on each pole and
 * the study's global state. The file-scope flag g_classeurLu records that a workbook reading was
 * reached, so lectureIncomplete and choixAnnule, called afterwards, look at lecteur::dernierBilan
 * only then. etudeDesArguments and estClasseur find the study argument and are also used by the
 * export and report drivers.
 */
#include "EntreeClasseur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "Zorcalc.h"
#include "refdb/lectbd.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <optional>

namespace zorcalc {

namespace {

const QString kUsage = QStringLiteral(
    "usage : zorcalc --db BASE ETUDE.xlsx [--feuille N] [--journal FICHIER] [--temps]");

// Calls f with 0, 1, 2 and 3 in order, one value for each of the four levels or hypotheses.
template <class F> QJsonArray quatre(F f)
{
    QJsonArray t;
    for (int i = 0; i < 4; ++i)
        t.append(f(i));
    return t;
}

// The JSON keys are the clsSupport member names, so the output reads as the reader's own fields.
QJsonObject support(const clsSupport& s)
{
    return QJsonObject{
        {"Nom", s.Nom}, {"RefMirald", s.RefMirald}, {"Classe", s.Classe}, {"Nature", s.Nature},
        {"Hauteur", s.Hauteur}, {"HSol", s.HSol}, {"EffortN", s.EffortN}, {"EffortDP", s.EffortDP},
        {"Tau", s.Tau}, {"TauDP", s.TauDP}, {"Description", s.Description}, {"Image", s.Image},
        {"ElementBase", s.ElementBase}, {"ElementRemplacement", s.ElementRemplacement}, {"Adresse", s.Adresse},
        {"posx", s.posx}, {"posy", s.posy}, {"Commentaire", s.Commentaire},
        {"CommentaireHauteur", s.CommentaireHauteur}, {"CauseDemandeHauteur", s.CauseDemandeHauteur},
        {"Declassement", s.Declassement}, {"Milieu", s.Milieu}, {"VoisinageElec", s.VoisinageElec},
        {"Strategique", s.Strategique}, {"Vehicule", s.Vehicule}, {"TypeBoitier", s.TypeBoitier},
        {"NbBoitiers", s.NbBoitiers}, {"optTransitionAS", s.optTransitionAS},
        {"TransitionDistance", s.TransitionDistance}, {"Omega", s.Omega},
        {"ForfaitBranchementsTV", s.ForfaitBranchementsTV}, {"ForfaitBranchementsFO", s.ForfaitBranchementsFO},
        {"nb59", s.nb59}, {"TypeBranchementElec", s.TypeBranchementElec}, {"optUtilisable", s.optUtilisable},
        {"optPoseRehausse", s.optPoseRehausse}, {"optLovage", s.optLovage}, {"o_Visuel", s.o_Visuel},
        {"o_ControleVerticalite", s.o_ControleVerticalite}, {"o_ControleFlambement", s.o_ControleFlambement},
        {"o_VoisinageERDF", s.o_VoisinageERDF}, {"o_PointeCarree", s.o_PointeCarree},
        {"o_Secousses", s.o_Secousses}, {"o_Percussion", s.o_Percussion}, {"o_EtiquetteJaune", s.o_EtiquetteJaune},
    };
}

}

// Directions are listed level by level, for each slot d below nbDirTV(n), each tagged with its
// level and slot; "SupportRemplacement" is null when the pole has no replacement pole.
QJsonObject lecturePole(clsZOR& z)
{
    QJsonArray directions;
    for (int n = 0; n < clsZOR::NbNappes; ++n)
        for (int d = 0; d < z.nbDirTV(n); ++d) {
            const clsDirTV& D = *z.DirTV(d, n);
            directions.append(QJsonObject{
                {"level", n}, {"NumDir", d}, {"Cable", D.Cable}, {"Portee", D.Portee}, {"Angle", D.Angle},
                {"Fleche", D.Fleche}, {"ReleveFleche", D.ReleveFleche}, {"teta0", D.teta0},
                {"SupportAdjacent", D.SupportAdjacent}, {"EstDirectionAjoutee", D.EstDirectionAjoutee},
                {"NappeAvant", D.NappeAvant}, {"RangAvant", D.RangAvant}});
        }
    const QJsonObject zor{
        {"RefCommande", z.RefCommande}, {"DateCommande", z.DateCommande}, {"Operateur", z.Operateur},
        {"SousTraitant", z.SousTraitant}, {"Commune", z.Commune}, {"Centre", z.Centre}, {"Insee", z.Insee},
        {"Hypotheses", quatre([&](int i) { return z.Hypotheses(i)->Nom; })},
        {"HAccro", quatre([&](int i) { return z.HAccro(i); })},
        {"nbDirTV", quatre([&](int i) { return z.nbDirTV(i); })},
        {"optSupportRemplacement", z.optSupportRemplacement}, {"OptionRemplacement", z.OptionRemplacement}};
    return QJsonObject{{"clsZOR", zor},
                       {"clsSupport", support(*z.Support)},
                       {"clsDirTV", directions},
                       {"SupportRemplacement", z.SupportRemplacement ? QJsonValue(support(*z.SupportRemplacement))
                                                                     : QJsonValue(QJsonValue::Null)}};
}

namespace {

// Each pole object of the results array receives the members of its reading.
QByteArray polesAvecLecture(const Etude& etude)
{
    // Relies on ecritResultats writing each pole on a line of its own ending with '}', while the
    // "[" and "]" lines do not; the i-th such line gets its closing brace removed and the
    // reading's members added after a comma, mid(1) dropping their opening '{'. For example
    // `{"Nom":"A",...}` becomes `{"Nom":"A",...,"clsZOR":{...},...}`.
    const QList<QByteArray> lignes = ecritResultats(etude).split('\n');
    QByteArray sortie;
    int i = 0;
    for (QByteArray ligne : lignes) {
        if (ligne.endsWith('}') && i < etude.poles->Count()) {
            const QByteArray membres = QJsonDocument(lecturePole(*etude.poles->Item(i++))).toJson(QJsonDocument::Compact);
            ligne.chop(1);
            ligne += ',' + membres.mid(1);
        }
        if (!sortie.isEmpty())
            sortie += '\n';
        sortie += ligne;
    }
    // The writer's last line is empty after its final newline; trimmed removes the newline added
    // before it.
    return sortie.trimmed();
}

QJsonObject etatEtude(const clsZORCol& etude, const std::optional<int>& feuille)
{
    // Names are written up to the last filled slot: with slots 0 and 2 filled, three names go out,
    // the middle one empty.
    int dernier = -1;
    for (int i = 0; i < kNbSlotsPlan; ++i)
        if (!ggNomsAppuis[size_t(i)].isEmpty())
            dernier = i;
    QJsonArray noms;
    for (int i = 0; i <= dernier; ++i)
        noms.append(ggNomsAppuis[size_t(i)]);
    QJsonArray appuis, x, y;
    for (int k = 0; k < 3; ++k) {
        appuis.append(ggCalageAppui[size_t(k)]);
        x.append(ggCalageX[size_t(k)]);
        y.append(ggCalageY[size_t(k)]);
    }
    // "Feuille" is null when the sheet choice was never asked, since reponse is set only inside
    // the callback.
    return QJsonObject{{"Cuivre", etude.Cuivre},
                       {"FTTxMutualise", etude.FTTxMutualise},
                       {"FTTxAmont", etude.FTTxAmont},
                       {"FTTxBranchement", etude.FTTxBranchement},
                       {"Feuille", feuille ? QJsonValue(*feuille) : QJsonValue(QJsonValue::Null)},
                       {"ggFichierListeAppuis", ggFichierListeAppuis},
                       {"ggFichierRaster", ggFichierRaster},
                       {"ggCalageAppui", appuis},
                       {"ggCalageX", x},
                       {"ggCalageY", y},
                       {"ggNomsAppuis", noms},
                       {"ggNbNomsAppuis", ggNbNomsAppuis},
                       {"ggZOR", ggZOR()->Support ? ggZOR()->Support->Nom : QString()}};
}

// Set only once principalClasseur reaches the reading; before that lectureIncomplete returns empty
// and choixAnnule false.
bool g_classeurLu = false;

bool nomClasseur(const QString& a)
{
    // Compared without case, so "ETUDE.XLSX" counts as a workbook.
    for (const char* ext : {".xlsx", ".xlsm", ".xls", ".xlsb"})
        if (a.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

}

// Only --db, --feuille and --journal have their value skipped: "--db b.db etude.xlsx" gives
// etude.xlsx, not b.db.
QString etudeDesArguments(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--db") || a == QLatin1String("--feuille") || a == QLatin1String("--journal"))
            ++i;
        else if (!a.startsWith(QLatin1String("--")))
            return a;
    }
    return {};
}

bool estClasseur(const QStringList& arguments)
{
    const QString etude = etudeDesArguments(arguments);
    return !etude.isEmpty() && nomClasseur(etude);
}

int principalClasseur(const QStringList& arguments, QByteArray& sortie, QString& erreur)
{
    QString base, fichier, journal;
    std::optional<int> feuille;
    bool temps = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Whether a value follows; an option needing one given last falls to the usage error.
        const bool suivant = i + 1 < arguments.size();
        bool ok = true;
        if (a == QLatin1String("--db") && suivant)
            base = arguments[++i];
        else if (a == QLatin1String("--journal") && suivant)
            journal = arguments[++i];
        else if (a == QLatin1String("--feuille") && suivant)
            feuille = arguments[++i].toInt(&ok);
        else if (a == QLatin1String("--temps"))
            temps = true;
        else if (!a.startsWith(QLatin1String("--")) && fichier.isEmpty())
            fichier = a;
        else
            ok = false;
        if (!ok) {
            erreur = kUsage;
            return 2;
        }
    }
    if (base.isEmpty() || fichier.isEmpty()) {
        erreur = kUsage;
        return 2;
    }
    // The database opened, checked and read as the program's start-up does.
    const QString probleme = lectbd::OuvreReference(base);
    if (!probleme.isEmpty()) {
        erreur = QStringLiteral("base de données inutilisable : ") + probleme;
        return 2;
    }
    // The journal is opened with truncation before reading, so an unwritable path stops the run
    // before anything is read; the globals then send the reader's log lines there.
    if (!journal.isEmpty()) {
        QFile f(journal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            erreur = QStringLiteral("journal impossible à écrire : ") + journal;
            return 2;
        }
        ggFichierLog = journal;
        ggLogActif = true;
    }

    std::optional<int> reponse;
    // The callback stores the answer given in reponse, so "Feuille" is written only when the
    // choice was asked, and hands it back as text; without --feuille the answer is -1.
    lecteur::choixFeuille() = [&](const QStringList&) {
        reponse = feuille.value_or(-1);
        return QString::number(*reponse);
    };
    // A new collection, so the poles of any earlier study do not mix in with the workbook's.
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(fichier);
    g_classeurLu = true;
    // A workbook that could not be read at all gives no study: nothing is
    // written, the reader's message is on the error output already.
    const lecteur::Bilan& bilan = lecteur::dernierBilan();
    // Only a failed or refused reading with no pole at all ends here; a reading that stopped after
    // some poles goes on and writes them, lectureIncomplete telling why no export follows.
    if ((bilan.issue == lecteur::Issue::Echec || bilan.issue == lecteur::Issue::Refus) && ggZORCol()->Count() == 0) {
        erreur = QStringLiteral("le classeur %1 n'a pas pu être lu : rien n'est écrit").arg(fichier);
        return 1;
    }

    Etude etude;
    etude.poles = ggZORCol();
    // One list per pole of its (level, slot) pairs in level order, as ecritPole lists DirTV: 2
    // directions on level 0 and 1 on level 2 give (0,0), (0,1), (2,0).
    for (const ZORPtr& z : *etude.poles) {
        etude.directions.emplace_back();
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < z->nbDirTV(n); ++d)
                etude.directions.back().emplace_back(n, d);
    }
    // Built as bytes around the results text, so the pole lines keep the writer's own number text
    // instead of going through a JSON round trip.
    sortie = "{\"poles\":" + polesAvecLecture(etude) + ",\n\"Etude\":" +
             QJsonDocument(etatEtude(*etude.poles, reponse)).toJson(QJsonDocument::Compact) + "}\n";
    if (temps) {
        const lecteur::Durees& d = lecteur::dernieresDurees();
        // The durations are divided by 1e9 to print seconds.
        std::fprintf(stderr, "zorcalc : %d appuis lus en %.3f s, calculés en %.3f s\n", etude.poles->Count(),
                     double(d.lecture) / 1e9, double(d.calcul) / 1e9);
    }
    return 0;
}

QString lectureIncomplete()
{
    // No workbook read, for example a JSON study: nothing to report.
    if (!g_classeurLu)
        return {};
    // Complete and Annulee have their own answers; Arret, Refus and Echec fall through to the
    // reader's message.
    switch (lecteur::dernierBilan().issue) {
    case lecteur::Issue::Complete: return {};
    case lecteur::Issue::Annulee:
        return QStringLiteral("aucune feuille choisie (--feuille N) : rien n'est exporté");
    case lecteur::Issue::Arret:
    case lecteur::Issue::Refus:
    case lecteur::Issue::Echec: break;
    }
    // What was not read, as the reader said it.
    QString dit = lecteur::dernierBilan().message;
    // Line breaks become spaces to keep the message on one line; trimmed drops the trailing space
    // when the reader said nothing.
    dit.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return QStringLiteral("l'étude n'a été lue qu'en partie (%1 appuis) : rien n'est exporté. %2")
        .arg(ggZORCol()->Count())
        .arg(dit)
        .trimmed();
}

// Cancelled only when a workbook reading was reached and the reader reported Annulee.
bool choixAnnule() { return g_classeurLu && lecteur::dernierBilan().issue == lecteur::Issue::Annulee; }

}
