// The pole sheets: one workbook "FicheAppui_<name>.xlsx" per chosen pole
// beside the study workbook, each pole searched and displayed again first so
// that its efforts, verdicts and diagram are fresh.
#include "exports/Chemins.h"
#include "exports/ChoixPlusieursSupport.h"
#include "calc/Crochets.h"
#include "model/Collections.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "exports/FicheAppui.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "classeur/OuvreExcel.h"
#include "calc/Recherche.h"
#include "results/AfficheResultats.h"
#include "results/Photos.h"

namespace {

const QString NomModeleFiche = QStringLiteral("Fiche appui.xlsx");

void attente(bool visible, const QString& nom = QString())
{
    if (visible && calc::crochets().attenteTexte)
        calc::crochets().attenteTexte(nom);
    if (calc::crochets().attenteVisible)
        calc::crochets().attenteVisible(visible);
}

}

bool clsZORCol::ExportFicheAppui() const
{
    // The study is held for the whole export, whatever the events let run meanwhile.
    const ZORColPtr garde = ggZORCol().get() == this ? ggZORCol() : ZORColPtr();
    const std::vector<ZORPtr> poles(begin(), end());
    calc::MessagesUniques commande; // each message once for the whole command
    ggAvecRemplacement = false;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    QStringList incompletes;
    QStringList photosEcartees;
    // What stops every sheet (the template or the workbook application
    // missing) ends the export; what concerns one pole is told at the end,
    // the other poles written meanwhile.
    auto echec = [&](const QString& description, const QString& chemin) {
        ihm::ui().message(QStringLiteral("Erreur export liste appuis : ") + description + QStringLiteral("\r\n")
                          + chemin);
        attente(false);
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
        return false;
    };
    exports::FichiersParAppui fichiers;
    exports::EchecsParAppui echecs;
    const QString modele = ggRepInitial + QLatin1Char('/') + NomModeleFiche;
    for (const ZORPtr& zor : poles) {
        const QString nom = zor->Support->Nom;
        if (!EstAppuiChoisi(nom))
            continue;
        // A facade fixing would be marked by this name; kept as a guard.
        if (zor->Support->NomComplet == QLatin1String("Façade"))
            continue;
        // A sheet is made from the earlier sheet of its pole: not while its
        // files bear a name that is not the pole's, or that of another pole.
        const QString enAttente = photos::FichesEnAttente(*zor, *this);
        if (!enAttente.isEmpty()) {
            echecs.ajoute(nom, enAttente);
            continue;
        }
        // The file is named after the pole cleaned as the C4 records are.
        const QString chemin = exports::CheminPresDeLEtude(photos::NomFicheAppui(nom));
        if (!fichiers.prend(chemin, nom))
            continue;
        const QString lien = enregistrement::LienRefuse(chemin);
        if (!lien.isEmpty()) {
            echecs.ajoute(nom, lien);
            continue;
        }
        attente(true, nom);
        // Made from the pole's earlier sheet, else from the template: the
        // save writes the file whole, so no copy is made beforehand.
        const bool anterieure = Utile::FichierExiste(chemin);
        classeur::Application xl;
        classeur::Workbook wb;
        try {
            lectbd::OuvreExcel(xl);
            wb = xl.Workbooks().Add(anterieure ? chemin : modele);
        } catch (const std::exception& e) {
            if (!anterieure)
                return echec(descriptionErreur(e), chemin);
            echecs.ajoute(nom, descriptionErreur(e));
            continue;
        }
        ggZOR() = zor;
        Utile::ChercheSupportsProposes();
        ZORCalc::AfficheResultats();

        const ficheAppui::Images images = ficheAppui::ImagesDuPole(*zor);
        photosEcartees << images.photosEcartees;
        // A workbook without a sheet to fill: saved as it is.
        saute([&] {
            const ficheAppui::NonImprime oublis = ficheAppui::Remplit(wb.Sheets(1), *zor, images);
            if (!oublis.vide())
                incompletes << oublis.texte(nom);
        });
        try {
            wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook, enregistrement::Liens::Refuses);
        } catch (const std::exception& e) {
            echecs.ajoute(nom, descriptionErreur(e));
        }
        wb.Close();
    }
    attente(false);
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
    fichiers.signaleSautes();
    if (!incompletes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : fiches appuis incomplètes, la fiche n'a pas de place pour :\r\n")
                          + incompletes.join(QStringLiteral("\r\n")));
    photos::SignalePhotosEcartees(photosEcartees);
    echecs.signale(QStringLiteral("Attention : fiches appuis non écrites"));
    return echecs.vide();
}
