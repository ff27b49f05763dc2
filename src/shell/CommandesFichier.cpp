#include "shell/CommandesFichier.h"
#include "workbook/EcritureEtude.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Enregistrement.h"
#include "model/Ihm.h"
#include "model/Erreur.h"
#include "classeur/Classeur.h"
#include "results/Photos.h"
#include "workbook/PhotosClasseur.h"
#include "shell/QuestionsEnregistrement.h"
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

// One file under two paths (through links) or one path.
bool memeFichier(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// An earlier annex is replaced only when the user says so.
bool remplacementAccepte(const QString& remplacementAnnonce)
{
    const QString annexe = AnnexeRemplacee();
    if (annexe.isEmpty() || memeFichier(annexe, remplacementAnnonce))
        return true;
    return ihm::ui().confirmer(QStringLiteral("Attention : le fichier « ") + QDir::toNativeSeparators(annexe) +
                               QStringLiteral(" » existe déjà. Ce n'est pas le classeur de l'étude ouverte : c'est une "
                                              "annexe enregistrée auparavant, avec son propre contenu.\r\n\r\n"
                                              "OK : le remplacer par l'export de l'étude en cours.\r\n"
                                              "Annuler : ne rien enregistrer."));
}

// Why the annex cannot be written where it goes (its folder, or the file
// itself, without the write right: a share open for reading only); empty
// when it can.
QString dossierNonEcrit(const QString& cible)
{
    const QFileInfo fi(cible);
    const QByteArray dossier = QFile::encodeName(fi.absolutePath());
    if (::faccessat(AT_FDCWD, dossier.constData(), W_OK | X_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return enregistrement::Cause(errno);
    if (fi.exists() && ::faccessat(AT_FDCWD, QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return enregistrement::Cause(errno);
    return QString();
}

// After a save refused by its folder: the user may save the annex in another
// one. The file chosen, empty when he does not.
QString autreFichier(const QString& cible)
{
    const QString cause = dossierNonEcrit(cible);
    if (cause.isEmpty())
        return QString();
    if (!ihm::ui().confirmer(QStringLiteral("Le dossier « ") + QDir::toNativeSeparators(QFileInfo(cible).absolutePath()) +
                             QStringLiteral(" » ne peut pas être écrit (") + cause +
                             QStringLiteral(") : l'annexe n'y est pas enregistrée.\r\n\r\n"
                                            "OK : enregistrer l'annexe dans un autre dossier.\r\n"
                                            "Annuler : ne rien enregistrer.")))
        return QString();
    QString nom = ihm::ui().fichierEnregistrer(QStringLiteral("Enregistrer l'annexe C6 dans un autre dossier"),
                                               QStringLiteral("Annexe C6 (*.xlsx)"),
                                               QDir(QDir::homePath()).filePath(QFileInfo(cible).fileName()));
    if (!nom.isEmpty() && QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".xlsx");
    return nom;
}

// The photos of the study, ahead of its save as autre: the photo folder
// goes with the file. Those of the study's folder are copied into the
// folder of autre, and so are the pictures the study workbook embeds that
// its own folder, which cannot be written, could not take (the earlier
// photos of that folder set aside first).
void photosVers(const QString& autre)
{
    const QString aPart = photos::MetDeCotePhotosRemplacees(autre, ggFichierEtude);
    if (!aPart.isEmpty())
        ihm::ui().message(aPart);
    QStringList echecs;
    for (const ZORPtr& z : *ggZORCol()) {
        if (!z->Support)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString source = photos::FichierPhoto(ggFichierEtude, z->Support->Nom, k);
            const QString cible = photos::FichierPhoto(autre, z->Support->Nom, k);
            if (source.isEmpty() || cible.isEmpty() || !QFileInfo(source).isFile() || QFileInfo::exists(cible))
                continue;
            try {
                QDir().mkpath(QFileInfo(cible).absolutePath());
                photos::CopiePhoto(source, cible);
            } catch (const std::exception& e) {
                echecs << descriptionErreur(e);
            }
        }
    }
    photos::SignalePhotosEcartees(echecs);
    saute([&] {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(ggFichierListeAppuis);
        lecteur::RecuperePhotos(wb, *ggZORCol(), autre);
    });
}

bool exportC6(const QString& remplacementAnnonce)
{
    if (!ggZORCol()->ExportResultatsC6OK() || !remplacementAccepte(remplacementAnnonce))
        return false;
    if (!ggZORCol()->ExportResultatsC6(ggFichierListeAppuis)) {
        const QString autre = autreFichier(ecriture::FichierExportC6());
        if (autre.isEmpty())
            return false;
        photosVers(autre);
        const QString fichierEtude = ggFichierEtude;
        ggFichierEtude = autre;
        if (!ggZORCol()->ExportResultatsC6(ggFichierListeAppuis, autre)) {
            ggFichierEtude = fichierEtude;
            return false;
        }
        // The later saves of this study go there too.
        ecriture::ChoisitFichierExportC6(autre);
    }
    ggEtapeSaisie = 2;
    return true;
}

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
        photos::OublieRenommees();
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
    if (!QFileInfo::exists(cible) || memeFichier(cible, ggFichierListeAppuis) || ecriture::EstFichierDeLEtude(cible))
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
    }
    if (ggAnnulation == -1)
        return false;
    // Quitting without saving: the photos renamed since the last save get
    // back the names the study was saved with.
    photos::AnnuleRenommees();
    return true;
}

}
