/*
 * Moves the picture positions of the plan-table slots so that the poles of calibration points 0
 * and 1 land on their raster points, and writes the three calibration points into a sheet of the
 * study workbook. TransformationCoordonnees rewrites ggXPixels, ggYPixels and ggAngleCalage in
 * place. ExporteCalage reads ggCalageX, ggCalageY and ggFichierRaster, and stores the trimmed
 * names in ggCalageNoms only once the workbook has been saved. MessageCalageEnregistre turns
 * ExporteCalage's result into the text shown to the user.
 */
#include "plan/CalageRaster.h"
#include "plan/GeometrieArtere.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "classeur/OuvreExcel.h"
#include "model/FichiersPartages.h"
#include "plan/Plan.h"
#include <QDir>

namespace plan {

namespace {

const QString kFeuilleCalage = QStringLiteral("Calage Raster");

// Point k is set when both its raster coordinates differ from kCalageNonDefini, its pole's slot
// index lies inside the table, and that slot is placed.
bool pointPose(int k)
{
    const int a = ggCalageAppui[size_t(k)];
    return ggCalageX[size_t(k)] != kCalageNonDefini && ggCalageY[size_t(k)] != kCalageNonDefini && a >= 0 &&
           a < kNbSlotsPlan && ggXAppuis[size_t(a)] != kNonPlace;
}

}

CalageApplique TransformationCoordonnees()
{
    if (!pointPose(0) || !pointPose(1))
        return {};
    const size_t a0 = size_t(ggCalageAppui[0]), a1 = size_t(ggCalageAppui[1]);
    const double p0x = ggXPixels[a0], p0y = ggYPixels[a0];
    const double p1x = ggXPixels[a1], p1y = ggYPixels[a1];
    const double c0x = ggCalageX[0], c0y = ggCalageY[0];
    const double c1x = ggCalageX[1], c1y = ggCalageY[1];

    // Picture angle minus raster angle, so turning an offset by it turns it from the picture's
    // direction into the raster's.
    ggAngleCalage = Graphique::AngleSegment(p0x, p0y, p1x, p1y) - Graphique::AngleSegment(c0x, c0y, c1x, c1y);
    const double dp = Graphique::Distance(p0x, p0y, p1x, p1y);
    // Raster distance over picture distance: picture poles 100 apart and raster points 50 apart
    // give f = 0.5.
    const double f = dp == 0 ? 0 : Graphique::Distance(c0x, c0y, c1x, c1y) / dp;
    for (size_t i = 0; i < size_t(kNbSlotsPlan); ++i) {
        // Translation, then the turn and the scale about C0.
        const double dx = ggXPixels[i] + (c0x - p0x) - c0x;
        const double dy = ggYPixels[i] + (c0y - p0y) - c0y;
        double tx = 0, ty = 0;
        Graphique::TourneVecteur(dx, dy, ggAngleCalage, tx, ty);
        ggXPixels[i] = c0x + tx * f;
        ggYPixels[i] = c0y + ty * f;
    }
    // p0x and p0y were copied before the loop, so they keep the pre-move position of the pole of
    // point 0.
    return {true, p0x, p0y, c0x, c0y, ggAngleCalage, f};
}

std::optional<bool> ExporteCalage(const std::array<QString, 3>& noms, QString* chemin)
{
    const partage::EcritureEnCours enCours;
    QString cible = crochets().classeurCalage ? crochets().classeurCalage() : ggFichierListeAppuis;
    // Written as every file of the study is: the user asked first when the
    // file changed since, or another program has it open.
    if (crochets().ecriturePermise)
        cible = crochets().ecriturePermise(cible, kFeuilleCalage);
    if (chemin)
        *chemin = cible;
    if (cible.isEmpty())
        return std::nullopt;
    partage::AttenteEnregistrement attente(cible);
    // An abandoned wait raises before the workbook is opened, so nothing is written.
    if (attente.abandonne())
        throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("enregistrement abandonné."));
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    xl.Workbooks().Add(cible);
    const classeur::Workbook wb = xl.ActiveWorkbook();
    const int n = wb.Sheets().Count();
    classeur::Worksheet feuille;
    bool trouvee = false;
    // Scans from the last sheet down and stops at the first exact match. A name equal only when
    // letter case is ignored raises if the scan meets it before an exact match.
    for (int i = n; i >= 1 && !trouvee; --i) {
        const classeur::Worksheet f = wb.Sheets(i);
        if (f.Name() == kFeuilleCalage) {
            feuille = f;
            trouvee = true;
        } else if (f.Name().compare(kFeuilleCalage, Qt::CaseInsensitive) == 0) {
            // The workbook cannot hold both names.
            throw ErreurZor(1004, QStringLiteral("le classeur contient déjà une feuille nommée « ") + f.Name() +
                                      QStringLiteral(" »"));
        }
    }
    if (!trouvee) {
        // A missing sheet is added after the last sheet, n.
        feuille = wb.Sheets().Add(std::nullopt, wb.Sheets(n));
        feuille.Select();
        feuille.Name(kFeuilleCalage);
    }
    feuille.Cells(1, 1).Value(QStringLiteral("Calage Raster :"));
    feuille.Cells(3, 1).Value(QStringLiteral("Fichier :"));
    feuille.Cells(3, 2).Value(ggFichierRaster);
    feuille.Cells(5, 1).Value(QStringLiteral("Points :"));
    feuille.Cells(5, 2).Value(QStringLiteral("X="));
    feuille.Cells(5, 3).Value(QStringLiteral("Y="));
    // Rows 6 to 8 hold points 0 to 2: pole name in column 1, raster X in column 2, raster Y in
    // column 3.
    for (int k = 0; k < 3; ++k) {
        // A text cell: a name such as "0012" reads back as itself.
        feuille.Cells(6 + k, 1).Value(noms[size_t(k)].trimmed());
        feuille.Cells(6 + k, 2).Value(ggCalageX[size_t(k)]);
        feuille.Cells(6 + k, 3).Value(ggCalageY[size_t(k)]);
    }
    wb.SaveAs(cible);
    // Written by the study itself: no other program's change.
    if (crochets().classeurEcrit)
        crochets().classeurEcrit(cible);
    // Reached only once SaveAs has returned, so a failed save leaves the stored names as they
    // were.
    for (size_t k = 0; k < 3; ++k)
        ggCalageNoms[k] = noms[k].trimmed();
    return !trouvee;
}

QString MessageCalageEnregistre(const QString& chemin, bool ajoutee)
{
    return (ajoutee ? QStringLiteral("La feuille « %1 » a été ajoutée au classeur de l'étude :\r\n%2")
                    : QStringLiteral("La feuille « %1 » du classeur de l'étude a été mise à jour :\r\n%2"))
        .arg(kFeuilleCalage, QDir::toNativeSeparators(chemin));
}

}
