// The single-pole study workbook: the current pole calculation alone, into a
// workbook made from the template or as a new sheet of its study file.
#include "workbook/EcritureEtude.h"
#include "workbook/EcritureInterne.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "classeur/OuvreExcel.h"
#include "calc/Recherche.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include <QFileInfo>

using namespace ecriture;

// Builds the workbook for the current pole, saves it and then its photo folder, and returns false
// when the workbook cannot be opened, the write guard refuses or the save throws; photo trouble is
// only reported, and true is still returned.
bool clsZOR::ExportResultatsC6(const QString& NomFichier)
{
    clsZOR& zor = *this;
    // Support may be empty; then only the hypothesis names of row 2 are written and saved.
    clsSupport* S0 = zor.Support.get();
    classeur::Application xl;
    classeur::Workbook wb;
    classeur::Worksheet feuille;
    // A study without a file yet gets the file its caller chose; a study with
    // one gains a sheet in it.
    const bool depuisModele = ggFichierEtude.isEmpty();
    QString cible = depuisModele ? NomFichier : ggFichierEtude;
    try {
        lectbd::OuvreExcel(xl);
        // A name made only of spaces counts as no choice.
        if (cible.trimmed().isEmpty())
            throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("aucun fichier n'a été choisi."));
        // The application folder holds the program's own files, never a study.
        if (DansDossierDuProgramme(cible))
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("le fichier %1 est dans le dossier du programme : aucune étude n'y est "
                                           "enregistrée.")
                                .arg(QFileInfo(cible).fileName()));
        if (depuisModele) {
            // In this layout the pole takes row 6 and its directions the rows below it.
            wb = xl.Workbooks().Add(Utile::Chemin(ggRepInitial, QString::fromLatin1(ModeleAppui)));
            feuille = wb.Sheets(1);
        } else {
            wb = xl.Workbooks().Add(ggFichierEtude);
            // A study workbook of several poles keeps its own layout: a pole
            // sheet in another layout would stand among its export sheets.
            if (wb.Sheets().Count() >= 2 && wb.Sheets(2).Name() == QLatin1String("Bases"))
                throw ErreurZor(ErreurZor::ErreurApplication,
                                QStringLiteral("le fichier %1 est une annexe C6 : l'appui seul n'y est pas ajouté.")
                                    .arg(QFileInfo(cible).fileName()));
            feuille = AjouteFeuilleExport(wb);
            CopieEntete(xl, wb, feuille, 5);
        }
    } catch (const std::exception& e) {
        MessageErreurExport(e);
        return false;
    }

    auto cellule = [&](int r, int c) { return feuille.Cells(r, c); };
    // Hypothesis names as they stand before the recalculation.
    const int nbHypoAvant = zor.NbHypo;
    for (int h = 0; h < std::min(nbHypoAvant, 4); ++h)
        saute([&] { EcritTexte(cellule(2, 3 + h), zor.Hypotheses(h)->Nom); });

    Utile::ChercheSupportsProposes();

    if (S0) {
        clsSupport& S = *S0;
        saute([&] { EcritTexte(cellule(6, 1), S.Nom); });
        saute([&] { EcritTexte(cellule(6, 2), S.NomComplet); });
        saute([&] { cellule(6, 8).Value(QStringLiteral("'") + QString::number(S.ForfaitBranchementsTV)); });
        saute([&] { cellule(6, 9).Value(QStringLiteral("'") + QString::number(S.ForfaitBranchementsFO)); });
        saute([&] { EcritTexte(cellule(6, 19), S.TypeBoitier); });
        saute([&] { cellule(6, 18).Value(S.optPoseRehausse == 1 ? QStringLiteral("Oui") : QStringLiteral("Non")); });
        saute([&] { cellule(6, 21).Value(S.optLovage == 1 ? QStringLiteral("Oui") : QStringLiteral("Non")); });
        saute([&] { EcritTexte(cellule(6, 20), S.optTransitionAS); });
        const int ligneAppui = 6;
        // The remaining-effort columns J and K are written only for a pole with results.
        const bool resultats = AvecResultats(S);
        if (resultats) {
            saute([&] {
                EcritNombre(cellule(ligneAppui, 10), EffortRestant(S.EffortAComparerSansFibre, S.EffortMaxiSansFibre));
            });
            // Column K is filled only when the maximum with fibre differs from the one without, so
            // an equal pair leaves it blank, though it is still coloured further down.
            if (S.EffortMaxi != S.EffortMaxiSansFibre)
                saute([&] { EcritNombre(cellule(ligneAppui, 11), EffortRestant(S.EffortAComparer, S.EffortMaxi)); });
        }
        // Columns L to O take one hypothesis each; a pole that is not wood gets only the first
        // two.
        for (int h = 0; h < std::min(zor.NbHypo, 4); ++h)
            if (S.EstBois() || h < 2)
                saute([&] { EcritNombre(cellule(ligneAppui, 12 + h), ModMain::Arrondi(S.EffortMaxiHypo(h) / 10, 0)); });

        // Directions, level by level, from the pole's row down.
        int ligne = ligneAppui;
        bool premiere = true;
        // The first direction shares row 6 with the pole, and each later one goes one row down:
        // three directions over any levels fill rows 6, 7 and 8. With none, ligne stays 6 and the
        // block is one row.
        for (int r = 0; r < clsZOR::NbNappes; ++r) {
            // The clamp keeps a negative or oversized count inside the table's bounds.
            const int nb = std::clamp(zor.nbDirTV(r), 0, clsZOR::NbDirMax);
            for (int d = 0; d < nb; ++d) {
                const clsDirTV& D = *zor.DirTV(d, r);
                if (!premiere)
                    ++ligne;
                premiere = false;
                saute([&] {
                    // Text format keeps a cable name that looks like a number from being
                    // converted.
                    cellule(ligne, 3).NumberFormat(QStringLiteral("@"));
                    EcritTexte(cellule(ligne, 3), D.Cable);
                });
                saute([&] { EcritNombre(cellule(ligne, 4), D.Portee); });
                saute([&] { EcritNombre(cellule(ligne, 5), D.Angle); });
                saute([&] { EcritTexte(cellule(ligne, 6), D.SupportAdjacent); });
                // Only the level's label goes in: "Nappe 2" becomes "2".
                saute([&] { cellule(ligne, 7).Value(QString(ggNomsNappes[size_t(r)]).remove(QStringLiteral("Nappe "))); });
                // Directions added by the user are set bold from C to G.
                if (D.EstDirectionAjoutee)
                    saute([&] { feuille.Range(QStringLiteral("C%1:G%1").arg(ligne)).Font().Bold(true); });
            }
        }

        saute([&] {
            // The pole's rows from A to N form one framed block: inner horizontal lines are
            // removed and the other edges drawn.
            const classeur::Range bloc = feuille.Range(QStringLiteral("A%1:N%2").arg(ligneAppui).arg(ligne));
            bloc.Borders(classeur::xlInsideHorizontal).LineStyle(classeur::xlLineStyleNone);
            for (int index : {classeur::xlInsideVertical, classeur::xlEdgeBottom, classeur::xlEdgeLeft, 1, classeur::xlEdgeTop})
                bloc.Borders(index).LineStyle(classeur::xlContinuous);
            bloc.Interior().ColorIndex(40);
        });
        if (resultats) {
            saute([&] { cellule(ligneAppui, 11).Interior().Color(CouleurVerdictExcel(S, true)); });
            saute([&] { cellule(ligneAppui, 10).Interior().Color(CouleurVerdictExcel(S, false)); });
        }
    }

    saute([&] { xl.Visible(true); });
    // The guard decides whether the target may be written and gives the path to save under, which
    // may differ from cible.
    GardeEcriture garde(cible, QStringLiteral("l'enregistrement y ajoute sa feuille, ces changements gardés"), true);
    if (!garde.permis())
        return false;
    cible = garde.chemin();
    try {
        wb.SaveAs(cible);
    } catch (const std::exception& e) {
        MessageErreurExport(e);
        return false;
    }
    // Called only after SaveAs has succeeded.
    garde.ecrit();
    // Only a workbook made from the template becomes the study file; an existing study file keeps
    // its path.
    if (depuisModele)
        ggFichierEtude = cible;
    // The pole's photos go to the photo folder of the file saved, each file changed in place.
    const ZORPtr moi = ggZOR().get() == this ? ggZOR() : ZORPtr(ZORPtr(), this);
    QString nomFeuille;
    // If the sheet name cannot be read, nomFeuille stays empty.
    saute([&] { nomFeuille = feuille.Name(); });
    // The photo file names are worked out before Enregistre changes the folder.
    photos::FichiersDesPhotos({moi});
    // With false, files of the folder may be deleted, since the save did not replace another
    // study's workbook.
    const QString photosEnregistrees = photos::Enregistre({moi}, cible, nomFeuille, false);
    // The workbook is already saved, so a photo message does not change the result.
    if (!photosEnregistrees.isEmpty())
        ihm::ui().message(photosEnregistrees);
    return true;
}
