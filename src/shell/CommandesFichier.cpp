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
bool remplacementAccepte(const QString& remplacementAnnonce)
{
    const QString annexe = AnnexeRemplacee();
    if (annexe.isEmpty() || Utile::MemeFichier(annexe, remplacementAnnonce))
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
    const QString dossier = enregistrement::DossierNonEcrit(fi.absolutePath());
    if (!dossier.isEmpty())
        return dossier;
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

bool exportC6(const QString& remplacementAnnonce)
{
    if (!ggZORCol()->ExportResultatsC6OK() || !remplacementAccepte(remplacementAnnonce))
        return false;
    if (!ggZORCol()->ExportResultatsC6(ggFichierListeAppuis)) {
        const QString autre = autreFichier(ecriture::FichierExportC6());
        if (autre.isEmpty())
            return false;
        // The photos go with the annex: the study holds them all, those of
        // its folder and those its workbook embeds.
        if (!ggZORCol()->ExportResultatsC6(ggFichierListeAppuis, autre))
            return false;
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
    }
    // Quitting without saving leaves every file as the study was last saved:
    // its changes, photos and renames included, were never written.
    return ggAnnulation != -1;
}

}
