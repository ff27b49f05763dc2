// The annex C4 pole records: one workbook "MIRALD_<name>.xlsx" per chosen
// pole beside the study workbook, made from the earlier record of that pole
// when there is one, else from the template. The main thread checks each
// pole and copies it, the workers fill and save the records; what they report
// is told in the poles' order at the end.
#include "exports/Atelier.h"
#include "exports/Chemins.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Collections.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "exports/FicheAppui.h"
#include "exports/FicheMIRALD.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "refdb/Journal.h"
#include "workbook/EcritureEtude.h"
#include "classeur/OuvreExcel.h"
#include "results/Photos.h"
#include <QFile>
#include <deque>

namespace {

const QString NomModeleC4 = QStringLiteral("Annexe C4-Fiche MIRALD.xlsx");

QString cheminFiche(const QString& nom) { return exports::CheminPresDeLEtude(photos::NomFicheC4(nom)); }

// One pole's record: what the main thread gives, what the worker gives back.
struct Fiche {
    QString nom;
    QString chemin;
    QString lue;   // the earlier record it is made from (the file asked for)
    QString echec; // the cause told for this pole, when not written
    bool anterieure = false;
    std::shared_ptr<clsZOR> zor;
    QString voisinageElec; // its name, when the record asks for the distance
    QStringList nonRemplis; // the fields a failed step left empty
    // Asked before the record is replaced, noted and locked once written.
    std::unique_ptr<ecriture::GardeEcriture> garde;
};

// The records written are noted and locked, the folder let go: at the end
// of the export, or when it stops early, after the workers have ended.
void noteEcrites(std::deque<Fiche>& fiches)
{
    for (Fiche& f : fiches) {
        if (f.echec.isEmpty() && f.garde)
            f.garde->ecrit();
        f.garde.reset();
    }
}

void ecritFiche(Fiche& fiche, const QByteArray& modele, const QString& nomModele)
{
    classeur::Application xl;
    classeur::Workbook wb;
    try {
        lectbd::OuvreExcel(xl);
        wb = fiche.anterieure ? xl.Workbooks().Add(fiche.lue) : xl.Workbooks().AjouterDepuisOctets(modele, nomModele);
    } catch (const std::exception& e) {
        fiche.echec = descriptionErreur(e);
        return;
    }
    // A workbook without a sheet to fill: saved as it is.
    QString voisinage;
    try {
        fiche.nonRemplis = ficheC4::Remplit(wb.Sheets(1), *fiche.zor, voisinage);
    } catch (const std::exception& e) {
        fiche.nonRemplis << QStringLiteral("feuille à remplir (") + descriptionErreur(e) + QLatin1Char(')');
    }
    try {
        wb.SaveAs(fiche.chemin, classeur::xlOpenXMLWorkbook, enregistrement::Liens::Refuses);
        fiche.voisinageElec = voisinage;
    } catch (const std::exception& e) {
        // No record to complete by hand: the warning does not name it.
        fiche.echec = descriptionErreur(e);
    }
}

}

bool clsZORCol::GenereFichesMIRALDC4() const
{
    ggAvecRemplacement = false;
    Utile::EcritLog(QStringLiteral("ExportResultatsC4, début "));
    const QString modele = ggRepInitial + QLatin1Char('/') + NomModeleC4;
    QByteArray octetsModele;
    QString nomModele;
    exports::FichiersParAppui fichiers;
    // The poles whose record could not be written: the others are written
    // meanwhile, these named at the end.
    std::deque<Fiche> fiches;
    QString demarrage; // the workers that could not start
    {
        exports::Atelier atelier;
        for (const ZORPtr& zor : *this) {
            if (!EstAppuiChoisi(zor->Support->Nom))
                continue;
            // A facade fixing would be marked by this name; kept as a guard.
            if (zor->Support->NomComplet == QLatin1String("Façade"))
                continue;
            Fiche& fiche = fiches.emplace_back();
            fiche.nom = zor->Support->Nom;
            // A record is made from the earlier record of its pole: not while its
            // files bear a name that is not the pole's, or that of another pole.
            fiche.echec = photos::FichesEnAttente(*zor, *this);
            if (!fiche.echec.isEmpty())
                continue;
            fiche.chemin = cheminFiche(zor->Support->Nom);
            if (!fichiers.prend(fiche.chemin, zor->Support->Nom))
                continue;
            fiche.echec = enregistrement::LienRefuse(fiche.chemin);
            if (!fiche.echec.isEmpty())
                continue;
            Utile::EcritLog(QStringLiteral("ExportResultatsC4, ") + fiche.chemin);
            // The record is made from the earlier one of this pole when it exists,
            // else from the template: read in place rather than copied first, so
            // that a failure leaves no bare template behind.
            fiche.anterieure = Utile::FichierExiste(fiche.chemin);
            if (!fiche.anterieure) {
                Utile::EcritLog(QStringLiteral("ExportResultatsC4, avant copie ") + modele + QStringLiteral(" vers ")
                                + fiche.chemin);
                if (!Utile::FichierExiste(modele)) {
                    atelier.attend();
                    noteEcrites(fiches);
                    ihm::ui().message(QStringLiteral("Erreur : vérifier la présence du fichier modèle ") + ggRepInitial
                                      + QStringLiteral("/Annexe C4-Fiche MIRALD.xls"));
                    return false;
                }
                // The template read once and tried as a workbook here: the
                // template or the application missing stops every record.
                if (nomModele.isEmpty()) {
                    try {
                        classeur::Application xl;
                        lectbd::OuvreExcel(xl);
                        nomModele = xl.Workbooks().Add(modele).Name();
                        QFile f(modele);
                        if (!f.open(QIODevice::ReadOnly))
                            throw ErreurZor(ErreurZor::FichierIntrouvable, f.errorString());
                        octetsModele = f.readAll();
                    } catch (const std::exception& e) {
                        atelier.attend();
                        noteEcrites(fiches);
                        signaleErreur(QStringLiteral("Erreur export liste appuis : "), e);
                        return false;
                    }
                }
            }
            // A record changed by hand since the study wrote it, or open in
            // another program, is asked about here, before any worker writes.
            fiche.garde = std::make_unique<ecriture::GardeEcriture>(
                fiche.chemin, QStringLiteral("la fiche MIRALD de ") + zor->Support->Nom);
            if (!fiche.garde->permis()) {
                fiche.garde.reset();
                fiche.echec = QStringLiteral("laissée telle quelle à votre demande");
                continue;
            }
            fiche.lue = fiche.chemin;
            fiche.chemin = fiche.garde->chemin();
            ggZOR() = zor;
            fiche.zor = ficheAppui::CopiePourFiche(*zor);
            Fiche* f = &fiche;
            atelier.lance([f, &octetsModele, &nomModele] {
                try {
                    ecritFiche(*f, octetsModele, nomModele);
                } catch (const std::exception& e) {
                    f->echec = descriptionErreur(e);
                } catch (...) {
                    f->echec = QStringLiteral("Erreur inattendue");
                }
            });
        }
        atelier.attend();
        demarrage = atelier.demarrage();
    }
    QString nomsVoisinageElec;
    QStringList incompletes;
    exports::EchecsParAppui echecs;
    noteEcrites(fiches);
    for (const Fiche& f : fiches) {
        nomsVoisinageElec += f.voisinageElec;
        if (f.echec.isEmpty() && !f.nonRemplis.isEmpty())
            incompletes << f.nom + QStringLiteral(" : ") + f.nonRemplis.join(QStringLiteral(", "));
        if (!f.echec.isEmpty())
            echecs.ajoute(f.nom, f.echec);
    }
    fichiers.signaleSautes();
    if (!demarrage.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : ") + demarrage);
    if (!incompletes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : fiches MIRALD incomplètes, non remplis :\r\n")
                          + incompletes.join(QStringLiteral("\r\n")));
    if (!nomsVoisinageElec.isEmpty())
        ihm::ui().message(QStringLiteral("Le champ distance électrique doit être saisi avec une valeur à 3 chiffres (en "
                                         "cm) en présence d'un code environnement électrique dans la fiche MIRALD")
                          + QStringLiteral("\r\nSupports : ") + nomsVoisinageElec);
    echecs.signale(QStringLiteral("Attention : fiches MIRALD non écrites"));
    return echecs.vide() && incompletes.isEmpty();
}
