#include "shell/CommandesFichier.h"
#include "workbook/EcritureEtude.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Enregistrement.h"
#include "model/Ihm.h"
#include "model/Erreur.h"
#include "classeur/Classeur.h"
#include "shell/QuestionsEnregistrement.h"
#include "results/ZORSupportEnveloppe.h"
#include "shell/MenuPrincipal.h"
#include "model/FichiersPartages.h"
#include <memory>
#include <optional>
#include <vector>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace commandesFichier {

namespace {

bool appuiNomme() { return ggZOR()->Support && !ggZOR()->Support->Nom.isEmpty(); }

// A study read from a workbook is saved by the annex C6 export into it.
bool etudeDeClasseur() { return !ggFichierListeAppuis.isEmpty(); }

// An earlier annex is replaced only when the user says so.
bool remplacementConfirme(const QString& annexe)
{
    return ihm::ui().confirmer(QStringLiteral("Attention : le fichier « ") + QDir::toNativeSeparators(annexe) +
                               QStringLiteral(" » existe déjà. Ce n'est pas le classeur de l'étude ouverte : c'est une "
                                              "annexe enregistrée auparavant, avec son propre contenu.\r\n\r\n"
                                              "OK : le remplacer par l'export de l'étude en cours.\r\n"
                                              "Annuler : ne rien enregistrer."));
}

// Why the annex cannot be written where it goes (its folder, or the file
// itself, without the write right: a share open for reading only); empty
// when it can. *fichier tells whether the file is the cause.
QString nonEcrit(const QString& cible, bool* fichier)
{
    const QFileInfo fi(cible);
    *fichier = false;
    const QString dossier = enregistrement::DossierNonEcrit(fi.absolutePath());
    if (!dossier.isEmpty())
        return dossier;
    *fichier = true;
    if (fi.exists() && ::faccessat(AT_FDCWD, QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return enregistrement::Cause(errno);
    return QString();
}

// After a save refused by its folder or its file: the user may save the
// annex in another file. The file chosen, empty when he does not.
QString autreFichier(const QString& cible)
{
    bool fichier = false;
    const QString cause = nonEcrit(cible, &fichier);
    if (cause.isEmpty())
        return QString();
    const QString quoi = fichier ? QStringLiteral("Le fichier « ") + QDir::toNativeSeparators(cible) +
                                       QStringLiteral(" » ne peut pas être remplacé (")
                                 : QStringLiteral("Le dossier « ") +
                                       QDir::toNativeSeparators(QFileInfo(cible).absolutePath()) +
                                       QStringLiteral(" » ne peut pas être écrit (");
    if (!ihm::ui().confirmer(quoi + cause +
                             QStringLiteral(") : l'annexe n'y est pas enregistrée.\r\n\r\n"
                                            "OK : enregistrer l'annexe sous un autre nom.\r\n"
                                            "Annuler : ne rien enregistrer.")))
        return QString();
    QString nom = ihm::ui().fichierEnregistrer(QStringLiteral("Enregistrer l'annexe C6 dans un autre dossier"),
                                               QStringLiteral("Annexe C6 (*.xlsx)"),
                                               QDir(QDir::homePath()).filePath(QFileInfo(cible).fileName()));
    if (!nom.isEmpty() && QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".xlsx");
    return nom;
}

// The workbook a save builds its annex on: the file it writes, as it is now
// (its earlier sheets and another program's edits kept), unless the user
// chose to replace it; otherwise the workbook the study was read from, as it
// is now; otherwise, both gone, what the study last read or saved.
QString depart(const QString& cible, bool remplace)
{
    if (!remplace && QFileInfo(cible).isFile())
        return cible;
    if (QFileInfo(ggFichierListeAppuis).isFile())
        return ggFichierListeAppuis;
    const QString copie = ecriture::CopieDuContenu();
    return copie.isEmpty() ? ggFichierListeAppuis : copie;
}

QString ailleursDit()
{
    return QStringLiteral("Enregistrer ailleurs : l'annexe est enregistrée sous un autre nom, ce fichier laissé tel "
                          "qu'il est ; les enregistrements suivants de l'étude y vont aussi.");
}

// Up to this many cells are named; the others are counted.
constexpr int kCasesNommees = 5;

// What the workbook fichier holds that the workbook source does not: its
// sheets that source has not, and the cells of their common sheets whose
// text differs, each named. Empty when it holds nothing more; a file that
// cannot be read as a workbook is said so.
QStringList ceQueLEtudeNAPas(const QString& fichier, const QString& source)
{
    QStringList r;
    try {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook a = xl.Workbooks().Add(fichier);
        std::optional<classeur::Workbook> b;
        if (QFileInfo(source).isFile())
            b = xl.Workbooks().Add(source);
        QStringList cases;
        int autres = 0;
        for (int i = 1; i <= a.Sheets().Count(); ++i) {
            const classeur::Worksheet f = a.Sheets(i);
            std::optional<classeur::Worksheet> g;
            if (b)
                for (int j = 1; j <= b->Sheets().Count() && !g; ++j)
                    if (b->Sheets(j).Name() == f.Name())
                        g = b->Sheets(j);
            if (!g) {
                r << QStringLiteral("la feuille « %1 »").arg(f.Name());
                continue;
            }
            for (const auto& [ligne, colonne] : f.CellulesPresentes()) {
                const QString texte = f.Cells(ligne, colonne).Text();
                if (texte.isEmpty() || texte == g->Cells(ligne, colonne).Text())
                    continue;
                if (cases.size() < kCasesNommees)
                    cases << QStringLiteral("%1 de la feuille « %2 » (« %3 »)")
                                 .arg(f.Cells(ligne, colonne).Address().remove(QLatin1Char('$')), f.Name(),
                                      texte.left(40));
                else
                    ++autres;
            }
        }
        if (!cases.isEmpty())
            r << (cases.size() == 1 ? QStringLiteral("la case ") : QStringLiteral("les cases ")) +
                     cases.join(QStringLiteral(", ")) +
                     (autres ? QStringLiteral(" et %1 autre(s)").arg(autres) : QString());
    } catch (const std::exception&) {
        r << QStringLiteral("un contenu que le programme ne sait pas lire comme un classeur");
    }
    return r;
}

QString date(const QDateTime& d) { return d.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss")); }

// A file of the study that changed since the study read or saved it.
struct Change {
    QString chemin;
    partage::Empreinte avant, maintenant;
};

// The files a save of the study reads or writes that changed since: the
// annex it writes and the workbook it builds it from, when that is another.
std::vector<Change> changes(const QString& cible, const QString& source)
{
    std::vector<Change> r;
    QStringList fichiers{cible};
    if (!source.isEmpty() && !Utile::MemeFichier(source, cible))
        fichiers << source;
    for (const QString& f : fichiers) {
        Change c{f, {}, {}};
        if (ecriture::ChangeDepuisLEtude(f, &c.avant, &c.maintenant))
            r.push_back(c);
    }
    return r;
}

// What the user has been told of: the files as they are now and the
// programs that have the annex open.
QByteArray constat(const std::vector<Change>& c, const QString& ouvert)
{
    QByteArray k = ouvert.toUtf8();
    for (const Change& x : c)
        k += '\n' + x.chemin.toUtf8() + ' ' + QByteArray::number(x.maintenant.existe) + ' ' +
             QByteArray::number(x.maintenant.taille) + ' ' + x.maintenant.somme.toHex();
    return k;
}

// What "Enregistrer quand même" does to the file cible as it is now, the
// annex built on the workbook source.
QString quandMeme(const QString& cible, const QString& source)
{
    if (Utile::MemeFichier(cible, source))
        return QStringLiteral("Enregistrer quand même : la nouvelle feuille s'ajoute au fichier tel qu'il est.");
    if (QFileInfo::exists(cible))
        return QStringLiteral("Enregistrer quand même : le fichier « %1 » est remplacé par le classeur « %2 » tel qu'il "
                              "est, plus la nouvelle feuille ; ce que le fichier remplacé contient d'autre est perdu.")
            .arg(QDir::toNativeSeparators(cible), QDir::toNativeSeparators(source));
    return QStringLiteral("Enregistrer quand même : le fichier « %1 » est fait du classeur « %2 » tel qu'il est, plus "
                          "la nouvelle feuille.")
        .arg(QDir::toNativeSeparators(cible), QDir::toNativeSeparators(source));
}

// What the save question says: the files changed since the study read or
// saved them, the programs that have the annex open, and what each choice
// offered does.
QString situation(const std::vector<Change>& changes, const QString& ouvert, const QString& quandMemeDit, bool relire)
{
    QStringList l;
    for (const Change& c : changes) {
        if (!c.maintenant.existe)
            l << QStringLiteral("Attention : le fichier « %1 » n'est plus là : il a été déplacé ou supprimé depuis que "
                                "l'étude l'a lu ou enregistré.")
                     .arg(QDir::toNativeSeparators(c.chemin));
        else if (QFileInfo(c.chemin).isDir())
            l << QStringLiteral("Attention : à la place du fichier « %1 », que l'étude a lu ou enregistré, il y a "
                                "maintenant un dossier : l'annexe ne peut pas y être enregistrée (« Enregistrer "
                                "ailleurs » l'enregistre sous un autre nom).")
                     .arg(QDir::toNativeSeparators(c.chemin));
        else if (!c.maintenant.ordinaire || c.maintenant.somme.isEmpty())
            l << QStringLiteral("Attention : le fichier « %1 » ne peut plus être lu comme l'étude l'a lu ou enregistré "
                                "(ce n'est plus un fichier ordinaire, ou ses droits ont changé).")
                     .arg(QDir::toNativeSeparators(c.chemin));
        else
            l << QStringLiteral("Attention : le fichier « %1 » a été modifié par un autre programme (ou une autre fenêtre "
                                "de ZOR NX) depuis que l'étude l'a lu ou enregistré (le %2, %3 octets) : il compte maintenant %4 octets, modifié le "
                                "%5. L'enregistrer y ajouterait une feuille faite de l'étude ouverte, qui n'a pas "
                                "ces changements (ils restent dans leurs feuilles).")
                     .arg(QDir::toNativeSeparators(c.chemin), date(c.avant.date()), QString::number(c.avant.taille),
                          QString::number(c.maintenant.taille), date(c.maintenant.date()));
    }
    if (!ouvert.isEmpty())
        l << ouvert + QStringLiteral(" L'enregistrement qu'y ferait cet autre programme remplacerait celui-ci.");
    l << QString();
    if (relire)
        l << QStringLiteral("Lire le fichier tel qu'il est : l'étude ouverte est laissée sans être enregistrée.");
    if (!quandMemeDit.isEmpty())
        l << quandMemeDit;
    l << ailleursDit() << QStringLiteral("Annuler : ne rien enregistrer.");
    return l.join(QStringLiteral("\r\n"));
}

// An earlier annex there, which the study did not read nor save: what it
// holds that the study does not, whether it is open elsewhere, and what
// each choice does to it.
QString situationAnnexe(const QString& annexe, const QStringList& manque, const QString& ouvert)
{
    QStringList l;
    l << QStringLiteral("Attention : le fichier « %1 » existe déjà. Ce n'est pas le classeur de l'étude ouverte : "
                        "c'est une annexe enregistrée auparavant, avec son propre contenu.")
             .arg(QDir::toNativeSeparators(annexe));
    if (!manque.isEmpty())
        l << QStringLiteral("Il contient ce que l'étude ouverte n'a pas : ") + manque.join(QStringLiteral(" ; ")) +
                 QLatin1Char('.');
    if (!ouvert.isEmpty())
        l << ouvert + QStringLiteral(" L'enregistrement qu'y ferait cet autre programme remplacerait celui-ci.");
    l << QString();
    if (!manque.isEmpty())
        l << ailleursDit();
    l << QStringLiteral("Lire le fichier tel qu'il est : l'étude ouverte est laissée sans être enregistrée.")
      << QStringLiteral("Enregistrer quand même : la nouvelle feuille s'ajoute au fichier tel qu'il est, ses feuilles "
                        "et ses cases gardées.")
      << (manque.isEmpty() ? QStringLiteral("Remplacer le fichier : il est remplacé par le classeur de l'étude, plus "
                                            "la nouvelle feuille.")
                           : QStringLiteral("Remplacer le fichier : il est remplacé par le classeur de l'étude, plus "
                                            "la nouvelle feuille ; ce qu'il contient que l'étude n'a pas (ci-dessus) "
                                            "est perdu."));
    if (manque.isEmpty())
        l << ailleursDit();
    l << QStringLiteral("Annuler : ne rien enregistrer.");
    return l.join(QStringLiteral("\r\n"));
}

// Saves the study into the file autre (chosen by the user), built on that
// file when it is one of the study's, otherwise on what the save of cible
// would build on (replacing it, with surLEtude); the later saves go there too.
bool enregistreSous(const QString& cible, const QString& autre, bool surLEtude = false)
{
    partage::AttenteEnregistrement attente(autre);
    if (attente.abandonne())
        return false;
    const bool sienne = ecriture::EstFichierDeLEtude(autre) && QFileInfo(autre).isFile();
    if (!ggZORCol()->ExportResultatsC6(sienne ? autre : depart(cible, surLEtude), autre))
        return false;
    ecriture::ChoisitFichierExportC6(autre);
    return true;
}

// Saves the study under another name the user chooses; surLEtude: built on
// the study's workbook, not on cible (an earlier annex it did not read).
bool enregistreAilleurs(const QString& cible, bool surLEtude = false)
{
    QString autre = ihm::ui().fichierEnregistrer(QStringLiteral("Enregistrer l'annexe C6 sous un autre nom"),
                                                 QStringLiteral("Annexe C6 (*.xlsx)"), cible);
    if (autre.isEmpty())
        return false;
    if (QFileInfo(autre).suffix().isEmpty())
        autre += QStringLiteral(".xlsx");
    return enregistreSous(cible, autre, surLEtude);
}

// "Lire le fichier tel qu'il est" drops the study's unsaved changes: said
// first, the user may go back to the question.
bool relectureAcceptee(const QString& fichier)
{
    if (ggEtatEtude != 1)
        return true;
    return ihm::ui().confirmer(
        QStringLiteral("Lire le fichier « %1 » tel qu'il est remplace l'étude ouverte : ses changements faits depuis "
                       "qu'elle a été lue ou enregistrée (données, appuis, directions, câbles posés, photos, calage) "
                       "n'ont pas été enregistrés et seront perdus.\r\n\r\n"
                       "OK : les abandonner et lire le fichier.\r\nAnnuler : revenir à la question.")
            .arg(QDir::toNativeSeparators(fichier)));
}

// What the user chose for an earlier annex there, and the annex as he was
// told of it: asked again when it changed since.
struct DecisionAnnexe {
    QString annexe;
    partage::Empreinte empreinte;
    QString ouvert;
    AnnexeModifiee::Choix choix = AnnexeModifiee::Annuler;

    bool vaut(const QString& a, const QString& o) const
    {
        return !annexe.isEmpty() && Utile::MemeFichier(annexe, a) && ouvert == o && empreinte.memeContenuQue(a);
    }
};

bool exportC6(const QString& remplacementAnnonce)
{
    if (!ggZORCol()->ExportResultatsC6OK())
        return false;
    // What the user has agreed to save over, as he was told of it.
    QByteArray accepte;
    DecisionAnnexe decision;
    for (;;) {
        const QString cible = ecriture::FichierExportC6();
        // One save at a time: another window's save of this folder ends
        // first, and what it wrote is seen below.
        partage::AttenteEnregistrement attente(cible);
        if (attente.abandonne())
            return false;
        // A file there that the study never read nor saved (another study's
        // annex, an earlier annex a colleague keeps, or another window's
        // first save of this one, made while this one waited): written only
        // as the user says, told what it holds that the study does not and
        // who has it open.
        const QString annexe = AnnexeRemplacee();
        if (!annexe.isEmpty()) {
            const QString ouvertAnnexe = partage::VerrousEnCours(annexe);
            if (!decision.vaut(annexe, ouvertAnnexe)) {
                attente.libere();
                const partage::Empreinte vue = partage::Empreinte::De(annexe);
                const QStringList manque = ceQueLEtudeNAPas(annexe, depart(cible, true));
                AnnexeModifiee::Choix choix = AnnexeModifiee::Remplacer;
                if (manque.isEmpty() && ouvertAnnexe.isEmpty()) {
                    // Nothing of anyone lost: the plain question, unless the
                    // save question has said so already.
                    if (!Utile::MemeFichier(annexe, remplacementAnnonce) && !remplacementConfirme(annexe))
                        return false;
                } else {
                    AnnexeModifiee question(situationAnnexe(annexe, manque, ouvertAnnexe),
                                            {true, true, true, !manque.isEmpty()});
                    ihm::ui().executer(question);
                    choix = question.choix();
                    switch (choix) {
                    case AnnexeModifiee::Annuler:
                        return false;
                    case AnnexeModifiee::Relire:
                        if (!relectureAcceptee(annexe))
                            continue;  // back to the question
                        menuPrincipal().ChargeEtudeExcel(annexe);
                        return false;
                    case AnnexeModifiee::Ailleurs:
                        if (!enregistreAilleurs(cible, true))
                            return false;
                        ggEtapeSaisie = 2;
                        return true;
                    case AnnexeModifiee::QuandMeme:
                    case AnnexeModifiee::Remplacer:
                        break;
                    }
                }
                decision = {annexe, vue, ouvertAnnexe, choix};
                continue;  // waits again, then looks again
            }
            // Added to as it is: the save builds on it, its photo folder
            // kept as any folder of the study's own annex.
            // Counted as the study's own only once the save has written it.
            if (decision.choix == AnnexeModifiee::QuandMeme)
                ecriture::NoteFichierLu(annexe);
        }
        const bool remplace = !annexe.isEmpty() && decision.choix == AnnexeModifiee::Remplacer;
        const QString source = depart(cible, remplace);
        const std::vector<Change> changeants = changes(cible, source);
        // The earlier annex's locks were told above.
        const QString ouvert = annexe.isEmpty() ? partage::VerrousEnCours(cible) : QString();
        if ((!changeants.empty() || !ouvert.isEmpty()) && constat(changeants, ouvert) != accepte) {
            attente.libere();
            // The file read as it is: offered only when there is one.
            const QString lu = changeants.empty() ? cible : changeants.front().chemin;
            const bool lisible = QFileInfo(lu).isFile();
            AnnexeModifiee question(situation(changeants, ouvert, quandMeme(cible, source), lisible), {lisible, true, false, false});
            ihm::ui().executer(question);
            switch (question.choix()) {
            case AnnexeModifiee::Annuler:
            case AnnexeModifiee::Remplacer:
                return false;
            case AnnexeModifiee::Relire:
                // The study open goes when the reading succeeds, and stays,
                // unsaved, when it does not.
                if (!relectureAcceptee(lu))
                    continue;
                menuPrincipal().ChargeEtudeExcel(lu);
                return false;
            case AnnexeModifiee::Ailleurs:
                if (!enregistreAilleurs(cible))
                    return false;
                ggEtapeSaisie = 2;
                return true;
            case AnnexeModifiee::QuandMeme:
                accepte = constat(changeants, ouvert);
                continue;  // waits again, then looks again
            }
        }
        if (!ggZORCol()->ExportResultatsC6(source)) {
            attente.libere();
            const QString autre = autreFichier(ecriture::FichierExportC6());
            // The photos go with the annex: the study holds them all, those of
            // its folder and those its workbook embeds.
            if (autre.isEmpty() || !enregistreSous(cible, autre))
                return false;
        }
        ggEtapeSaisie = 2;
        return true;
    }
}

}

QString FichierPourEcrire(const QString& fichier, const QString& feuille)
{
    for (;;) {
        std::vector<Change> changeants;
        Change c{fichier, {}, {}};
        if (ecriture::ChangeDepuisLEtude(fichier, &c.avant, &c.maintenant))
            changeants.push_back(c);
        const QString ouvert = partage::VerrousEnCours(fichier);
        if (changeants.empty() && ouvert.isEmpty())
            return fichier;
        const bool lisible = QFileInfo(fichier).isFile();
        const QString quandMemeDit =
            lisible ? QStringLiteral("Enregistrer quand même : la feuille « %1 » est écrite dans le fichier tel qu'il "
                                     "est, ses autres feuilles gardées.")
                          .arg(feuille)
                    : QString();
        AnnexeModifiee question(situation(changeants, ouvert, quandMemeDit, lisible), {lisible, lisible, false, false});
        ihm::ui().executer(question);
        switch (question.choix()) {
        case AnnexeModifiee::Annuler:
        case AnnexeModifiee::Remplacer:
            return {};
        case AnnexeModifiee::Relire:
            if (!relectureAcceptee(fichier))
                continue;
            menuPrincipal().ChargeEtudeExcel(fichier);
            return {};
        case AnnexeModifiee::Ailleurs:
            // The study saved under another name, which then takes the
            // sheet as the study's own annex.
            if (!ggZORCol()->ExportResultatsC6OK() || !enregistreAilleurs(fichier))
                return {};
            ggEtapeSaisie = 2;
            ggEtatEtude = 0;
            TientVerrous();
            return ecriture::FichierExportC6();
        case AnnexeModifiee::QuandMeme:
            return fichier;
        }
    }
}

QString QuestionEcriture(const QString& chemin, const QString& situation, const QString& quandMemeDit)
{
    const bool lisible = QFileInfo(chemin).isFile();
    QStringList l{situation, QString()};
    if (lisible)
        l << quandMemeDit;
    l << QStringLiteral("Enregistrer ailleurs : il est enregistré sous un autre nom, ce fichier laissé tel qu'il est.")
      << QStringLiteral("Annuler : ne pas l'enregistrer.");
    AnnexeModifiee question(l.join(QStringLiteral("\r\n")), {false, lisible, false, false});
    ihm::ui().executer(question);
    switch (question.choix()) {
    case AnnexeModifiee::QuandMeme:
        return chemin;
    case AnnexeModifiee::Ailleurs: {
        QString autre = ihm::ui().fichierEnregistrer(QStringLiteral("Enregistrer sous un autre nom"),
                                                     QStringLiteral("Classeur (*.xlsx)"), chemin);
        if (!autre.isEmpty() && QFileInfo(autre).suffix().isEmpty())
            autre += QStringLiteral(".xlsx");
        // Another file asked about in turn: never the same one again.
        if (Utile::MemeFichier(autre, chemin))
            return QuestionEcriture(chemin, situation, quandMemeDit);
        return autre;
    }
    default:
        return {};
    }
}

void TientVerrous()
{
    // The workbooks of the study itself: the one it was read from and the
    // annex its saves write; the other files it wrote (annexes C7 and C4)
    // are locked by their writers.
    if (ggFichierListeAppuis.isEmpty())
        return;
    for (const QString& f : {ggFichierListeAppuis, ecriture::FichierExportC6()})
        if (ecriture::EstFichierDeLEtude(f))
            partage::TientVerrou(f);
}

void LacheVerrous() { partage::LacheVerrous(); }

QString FichiersChangesDepuisLEnregistrement()
{
    // A file only read loses nothing of the study, nor one it moved away
    // from (saved elsewhere since), nor the annexes C7 and C4, which it
    // writes anew each time: the file its saves write may have lost its
    // sheet.
    const QString fichier = etudeDeClasseur() ? ecriture::FichierExportC6() : ggFichierEtude;
    partage::Empreinte avant, maintenant;
    if (fichier.isEmpty() || !ecriture::EcritParLEtude(fichier) ||
        !ecriture::ChangeDepuisLEtude(fichier, &avant, &maintenant))
        return {};
    return QStringLiteral("Attention : le fichier « %1 » a été modifié par un autre programme depuis que l'étude "
                          "l'a enregistré le %2 : l'étude ouverte n'y est peut-être plus.")
        .arg(QDir::toNativeSeparators(fichier), date(avant.date()));
}

void mnuFichierExport_Click()
{
    if (etudeDeClasseur() || appuiNomme())
        EnregistreEtude();
}

bool ExportExcelfichierSeul()
{
    QString nom;
    if (ggFichierEtude.isEmpty()) {
        // No file yet: the user names one, never in the application folder.
        const QString propose = Utile::NomFichierValide(ggZOR()->Support->Nom).trimmed();
        nom = ihm::ui().fichierEnregistrer(QStringLiteral("Enregistrement de l'étude d'appui"),
                                           QStringLiteral("Etude d'appui (*.xlsx)"),
                                           QDir(QDir::homePath()).filePath(propose + QStringLiteral(".xlsx")));
        if (nom.isEmpty())
            return false;
        if (QFileInfo(nom).suffix().isEmpty())
            nom += QStringLiteral(".xlsx");
    }
    return ggZOR()->ExportResultatsC6(nom);
}

bool EnregistreEtude(const QString& remplacementAnnonce)
{
    const partage::EcritureEnCours enCours;
    bool enregistre = false;
    if (etudeDeClasseur()) {
        enregistre = exportC6(remplacementAnnonce);
    } else if (appuiNomme()) {
        enregistre = ExportExcelfichierSeul();
    } else {
        ihm::ui().message(QStringLiteral("Veuillez renseigner le nom de l'appui avant d'enregistrer l'étude SVP."));
    }
    if (enregistre) {
        ggEtatEtude = 0;
        // The file saved is the study's: it is locked as the file read is.
        TientVerrous();
        // The photos shown are now the files of the photo folder.
        if (zorSupportEnveloppeChargee())
            zorSupportEnveloppe().RafraichitPhotos();
    }
    return enregistre;
}

QString DescriptionEnregistrement()
{
    const QString fichier = etudeDeClasseur() ? ecriture::FichierExportC6() : ggFichierEtude;
    if (!fichier.isEmpty())
        return QDir::toNativeSeparators(fichier);
    const QString nom = ggZOR()->Support ? ggZOR()->Support->Nom.trimmed() : QString();
    return (nom.isEmpty() ? QStringLiteral("l'appui en cours") : QStringLiteral("l'appui ") + nom) +
           QStringLiteral(" (le fichier sera choisi à l'enregistrement)");
}

QString AnnexeRemplacee()
{
    if (!etudeDeClasseur())
        return {};
    const QString cible = ecriture::FichierExportC6();
    if (!QFileInfo::exists(cible) || Utile::MemeFichier(cible, ggFichierListeAppuis) || ecriture::EstFichierDeLEtude(cible))
        return {};
    return cible;
}

QString AvertissementRemplacement(const QString& annexe)
{
    return QStringLiteral("Ce fichier existe déjà et n'est pas celui de l'étude ouverte : l'enregistrer remplacera "
                          "l'annexe « ") +
           QFileInfo(annexe).fileName() + QStringLiteral(" » enregistrée auparavant.");
}

void AfficheContinuer()
{
    if (ggEtatEtude != 1)
        return;
    Continuer fenetre;
    fenetre.Form_Load();
    ihm::ui().executer(fenetre);
}

bool QuitterAccepte()
{
    ggAnnulation = 0;
    if (ggEtatEtude == 1) {
        Quitter fenetre;
        fenetre.Form_Load();
        ihm::ui().executer(fenetre);
    } else {
        // Saved, but changed since by another program: the study may no
        // longer be in the file.
        const QString changes = FichiersChangesDepuisLEnregistrement();
        if (!changes.isEmpty() &&
            !ihm::ui().confirmer(changes + QStringLiteral("\r\n\r\nOK : quitter.\r\nAnnuler : rester dans le programme "
                                                           "(pour enregistrer l'étude de nouveau).")))
            ggAnnulation = -1;
    }
    // Quitting without saving leaves every file as the study was last saved:
    // its changes, photos and renames included, were never written.
    return ggAnnulation != -1;
}

}
