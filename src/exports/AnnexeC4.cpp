// The annex C4 pole records: one workbook "MIRALD_<name>.xlsx" per chosen
// pole beside the study workbook, made from the earlier record of that pole
// when there is one, else from the template.
#include "exports/Chemins.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Collections.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "exports/FicheMIRALD.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "refdb/Journal.h"
#include "workbook/EcritureEtude.h"
#include "classeur/OuvreExcel.h"
#include "results/Photos.h"

namespace {

const QString NomModeleC4 = QStringLiteral("Annexe C4-Fiche MIRALD.xlsx");

QString cheminFiche(const QString& nom) { return exports::CheminPresDeLEtude(photos::NomFicheC4(nom)); }

}

bool clsZORCol::GenereFichesMIRALDC4() const
{
    ggAvecRemplacement = false;
    Utile::EcritLog(QStringLiteral("ExportResultatsC4, début "));
    const QString modele = ggRepInitial + QLatin1Char('/') + NomModeleC4;
    QString nomsVoisinageElec;
    exports::FichiersParAppui fichiers;
    // The poles whose record could not be written: the others are written
    // meanwhile, these named at the end.
    exports::EchecsParAppui echecs;
    for (const ZORPtr& zor : *this) {
        if (!EstAppuiChoisi(zor->Support->Nom))
            continue;
        // A facade fixing would be marked by this name; kept as a guard.
        if (zor->Support->NomComplet == QLatin1String("Façade"))
            continue;
        // A record is made from the earlier record of its pole: not while its
        // files bear a name that is not the pole's, or that of another pole.
        const QString enAttente = photos::FichesEnAttente(*zor, *this);
        if (!enAttente.isEmpty()) {
            echecs.ajoute(zor->Support->Nom, enAttente);
            continue;
        }
        const QString chemin = cheminFiche(zor->Support->Nom);
        if (!fichiers.prend(chemin, zor->Support->Nom))
            continue;
        const QString lien = enregistrement::LienRefuse(chemin);
        if (!lien.isEmpty()) {
            echecs.ajoute(zor->Support->Nom, lien);
            continue;
        }
        Utile::EcritLog(QStringLiteral("ExportResultatsC4, ") + chemin);
        // The record is made from the earlier one of this pole when it exists,
        // else from the template: read in place rather than copied first, so
        // that a failure leaves no bare template behind.
        QString depart = chemin;
        if (!Utile::FichierExiste(chemin)) {
            Utile::EcritLog(QStringLiteral("ExportResultatsC4, avant copie ") + modele + QStringLiteral(" vers ")
                            + chemin);
            if (!Utile::FichierExiste(modele)) {
                ihm::ui().message(QStringLiteral("Erreur : vérifier la présence du fichier modèle ") + ggRepInitial
                                  + QStringLiteral("/Annexe C4-Fiche MIRALD.xls"));
                return false;
            }
            depart = modele;
        }
        classeur::Application xl;
        classeur::Workbook wb;
        try {
            lectbd::OuvreExcel(xl);
            wb = xl.Workbooks().Add(depart);
        } catch (const std::exception& e) {
            // The template or the application missing stops every record;
            // an earlier record that cannot be read concerns its pole alone.
            if (depart == modele) {
                signaleErreur(QStringLiteral("Erreur export liste appuis : "), e);
                return false;
            }
            echecs.ajoute(zor->Support->Nom, descriptionErreur(e));
            continue;
        }
        ggZOR() = zor;
        // A workbook without a sheet to fill: saved as it is.
        const QString voisinageAvant = nomsVoisinageElec;
        saute([&] { ficheC4::Remplit(wb.Sheets(1), *zor, nomsVoisinageElec); });
        ecriture::GardeEcriture garde(chemin, QStringLiteral("la fiche MIRALD de ") + zor->Support->Nom +
                                                 QStringLiteral(" y serait écrite de nouveau (ce que le programme y remplit est remplacé, le reste gardé)"));
        if (!garde.permis()) {
            nomsVoisinageElec = voisinageAvant;
            echecs.ajoute(zor->Support->Nom, QStringLiteral("laissée telle quelle à votre demande"));
            continue;
        }
        try {
            wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook, enregistrement::Liens::Refuses);
            garde.ecrit();
        } catch (const std::exception& e) {
            // No record to complete by hand: the warning does not name it.
            nomsVoisinageElec = voisinageAvant;
            echecs.ajoute(zor->Support->Nom, descriptionErreur(e));
        }
    }
    fichiers.signaleSautes();
    if (!nomsVoisinageElec.isEmpty())
        ihm::ui().message(QStringLiteral("Le champ distance électrique doit être saisi avec une valeur à 3 chiffres (en "
                                         "cm) en présence d'un code environnement électrique dans la fiche MIRALD")
                          + QStringLiteral("\r\nSupports : ") + nomsVoisinageElec);
    echecs.signale(QStringLiteral("Attention : fiches MIRALD non écrites"));
    return echecs.vide();
}
