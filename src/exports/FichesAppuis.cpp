// The pole sheets: one workbook "FicheAppui_<name>.xlsx" per chosen pole
// beside the study workbook, each pole searched and displayed again first so
// that its efforts, verdicts and diagram are fresh. The main thread searches,
// keeps in each pole what the display gives it (the window itself filled for
// the first pole and the last) and gathers what each sheet needs, in the
// poles' order; the workers draw, fill and save the sheets; what they report
// is told in the poles' order at the end, as a one-worker export tells it.
#include "exports/Atelier.h"
#include "exports/Chemins.h"
#include "exports/ChoixPlusieursSupport.h"
#include "calc/Catalogue.h"
#include "calc/Crochets.h"
#include "model/Collections.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "exports/FicheAppui.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "classeur/OuvreExcel.h"
#include "calc/Recherche.h"
#include "results/AfficheResultats.h"
#include "results/Photos.h"
#include "results/ZORSupportEnveloppe.h"
#include <QFile>
#include <QFileInfo>
#include <deque>

namespace {

const QString NomModeleFiche = QStringLiteral("Fiche appui.xlsx");

void attente(bool visible, const QString& nom = QString())
{
    if (visible && calc::crochets().attenteTexte)
        calc::crochets().attenteTexte(nom);
    if (calc::crochets().attenteVisible)
        calc::crochets().attenteVisible(visible);
}

// One pole's sheet: what the main thread gives, what the worker gives back.
struct Fiche {
    QString nom;
    QString chemin;
    QString echec;          // the cause told for this pole, when not written
    bool anterieure = false; // made from the pole's earlier sheet
    ficheAppui::Donnees donnees; // let go by the worker once the sheet is saved
    QStringList incompletes;
    QStringList nonRemplis;
    QStringList photosEcartees;
};

// The template's bytes, read once, and the name its workbooks take.
struct Modele {
    QString chemin;
    QByteArray octets;
    QString nom;
};

void ecritFiche(Fiche& fiche, const Modele& modele)
{
    classeur::Application xl;
    classeur::Workbook wb;
    try {
        lectbd::OuvreExcel(xl);
        wb = fiche.anterieure ? xl.Workbooks().Add(fiche.chemin)
                              : xl.Workbooks().AjouterDepuisOctets(modele.octets, modele.nom);
    } catch (const std::exception& e) {
        fiche.echec = descriptionErreur(e);
        return;
    }
    // The diagram and its legend drawn on images of this worker's own.
    Toile dessin, legende;
    if (fiche.donnees.avecDessin)
        ficheAppui::PrepareSurfaces(dessin, legende, fiche.donnees.taille);
    const ficheAppui::Images images = ficheAppui::ImagesDuPole(fiche.donnees, dessin, legende);
    fiche.photosEcartees = images.photosEcartees;
    // A workbook without a sheet to fill: saved as it is.
    saute([&] {
        const ficheAppui::NonImprime oublis = ficheAppui::Remplit(wb.Sheets(1), fiche.donnees, images);
        if (!oublis.vide())
            fiche.incompletes << oublis.texte(fiche.nom);
        if (!oublis.nonRemplis.isEmpty())
            fiche.nonRemplis << oublis.texteNonRemplis(fiche.nom);
    });
    try {
        wb.SaveAs(fiche.chemin, classeur::xlOpenXMLWorkbook, enregistrement::Liens::Refuses);
    } catch (const std::exception& e) {
        fiche.echec = descriptionErreur(e);
    }
    wb.Close();
}

}

bool clsZORCol::ExportFicheAppui() const
{
    // The study is held for the whole export, whatever the events let run meanwhile.
    const ZORColPtr garde = ggZORCol().get() == this ? ggZORCol() : ZORColPtr();
    const std::vector<ZORPtr> poles(begin(), end());
    calc::MessagesUniques commande; // each message once for the whole command
    // The catalogue does not change while the sheets are made: each row and
    // each list of candidates read once for every pole's search and display.
    calc::SessionCatalogue catalogue;
    ggAvecRemplacement = false;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    exports::FichiersParAppui fichiers;
    std::deque<Fiche> fiches;
    // The results window shows the first pole searched and the last; the
    // poles between keep what the display gives them without filling it.
    bool affiche = false;
    ZORPtr nonAffiche; // the last pole searched, when not displayed
    auto afficheDernier = [&] {
        if (nonAffiche) {
            ggZOR() = nonAffiche;
            ZORCalc::AfficheResultats();
        }
    };
    Modele modele;
    modele.chemin = ggRepInitial + QLatin1Char('/') + NomModeleFiche;
    bool modeleLu = false;
    QString demarrage; // the workers that could not start
    {
        exports::Atelier atelier;
        // What stops every sheet (the template or the workbook application
        // missing) ends the export once the sheets under way are written;
        // what concerns one pole is told at the end, the other poles written
        // meanwhile.
        auto echec = [&](const QString& description, const QString& chemin) {
            afficheDernier();
            atelier.attend();
            if (!atelier.demarrage().isEmpty())
                ihm::ui().message(QStringLiteral("Attention : ") + atelier.demarrage());
            ihm::ui().message(QStringLiteral("Erreur export liste appuis : ") + description + QStringLiteral("\r\n")
                              + chemin);
            attente(false);
            ihm::ui().pointeur(ihm::Pointeur::Defaut);
            return false;
        };
        for (const ZORPtr& zor : poles) {
            const QString nom = zor->Support->Nom;
            if (!EstAppuiChoisi(nom))
                continue;
            // A facade fixing would be marked by this name; kept as a guard.
            if (zor->Support->NomComplet == QLatin1String("Façade"))
                continue;
            Fiche& fiche = fiches.emplace_back();
            fiche.nom = nom;
            // A sheet is made from the earlier sheet of its pole: not while its
            // files bear a name that is not the pole's, or that of another pole.
            fiche.echec = photos::FichesEnAttente(*zor, *this);
            if (!fiche.echec.isEmpty())
                continue;
            // The file is named after the pole cleaned as the C4 records are.
            fiche.chemin = exports::CheminPresDeLEtude(photos::NomFicheAppui(nom));
            if (!fichiers.prend(fiche.chemin, nom))
                continue;
            fiche.echec = enregistrement::LienRefuse(fiche.chemin);
            if (!fiche.echec.isEmpty())
                continue;
            attente(true, nom);
            // Made from the pole's earlier sheet, else from the template: the
            // save writes the file whole, so no copy is made beforehand.
            fiche.anterieure = Utile::FichierExiste(fiche.chemin);
            if (!fiche.anterieure && !modeleLu) {
                // The template read once, and tried as a workbook here: a
                // template that cannot be used stops the export at the first
                // sheet that needs it.
                try {
                    classeur::Application xl;
                    lectbd::OuvreExcel(xl);
                    modele.nom = xl.Workbooks().Add(modele.chemin).Name();
                    QFile f(modele.chemin);
                    if (!f.open(QIODevice::ReadOnly))
                        throw ErreurZor(ErreurZor::FichierIntrouvable, f.errorString());
                    modele.octets = f.readAll();
                } catch (const std::exception& e) {
                    return echec(descriptionErreur(e), fiche.chemin);
                }
                modeleLu = true;
            }
            ggZOR() = zor;
            Utile::ChercheSupportsProposes();
            if (!affiche || !zorSupportEnveloppeChargee()) {
                ZORCalc::AfficheResultats();
                affiche = true;
                nonAffiche.reset();
            } else {
                ZORCalc::ValeursResultats();
                nonAffiche = zor;
            }

            fiche.donnees = ficheAppui::Rassemble(*zor, *this);
            Fiche* f = &fiche;
            atelier.lance([f, &modele] {
                try {
                    ecritFiche(*f, modele);
                } catch (const std::exception& e) {
                    f->echec = descriptionErreur(e);
                } catch (...) {
                    f->echec = QStringLiteral("Erreur inattendue");
                }
                f->donnees = {};
            });
        }
        afficheDernier();
        atelier.attend();
        demarrage = atelier.demarrage();
    }
    attente(false);
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
    // Told in the poles' order, as they were found.
    QStringList incompletes;
    QStringList nonRemplis;
    QStringList photosEcartees;
    exports::EchecsParAppui echecs;
    for (const Fiche& f : fiches) {
        incompletes << f.incompletes;
        if (f.echec.isEmpty())
            nonRemplis << f.nonRemplis;
        photosEcartees << f.photosEcartees;
        if (!f.echec.isEmpty())
            echecs.ajoute(f.nom, f.echec);
    }
    fichiers.signaleSautes();
    if (!demarrage.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : ") + demarrage);
    if (!nonRemplis.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : fiches appuis incomplètes, non remplis :\r\n")
                          + nonRemplis.join(QStringLiteral("\r\n")));
    if (!incompletes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : fiches appuis incomplètes, la fiche n'a pas de place pour :\r\n")
                          + incompletes.join(QStringLiteral("\r\n")));
    photos::SignalePhotosEcartees(photosEcartees);
    echecs.signale(QStringLiteral("Attention : fiches appuis non écrites"));
    return echecs.vide() && nonRemplis.isEmpty();
}
