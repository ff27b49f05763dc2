// Input the reader takes as it comes but a strict reader refuses (a shared
// strings part in UTF-16, a reference to a character XML forbids, bytes that
// are not UTF-8, a cell number that is no number, format indexes that
// designate nothing): the workbook written from it, unchanged or edited, is
// read by openpyxl and by LibreOffice, every part well-formed in the encoding
// it declares.
#include "Impression.h"
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace classeur;
using aide::cellule;

namespace {

struct Cas {
    const char* fichier;
    const char* ref;          // a cell of the sheet Etude that the flaw touches
    QString texteLu;          // its text as the layer reads it
    QJsonValue valeurStricte; // its value as openpyxl reads it
};

class EntreesTolerees : public aide::TestClasseur {};

// Converts the workbooks with LibreOffice into CSV (first sheet), in one run
// with a profile of its own; the text of each, empty when it failed.
std::vector<QString> parLibreOffice(const QStringList& classeurs)
{
    QTemporaryDir dossier;
    const std::vector<QStringList> faits =
        essai::convertitParLibreOffice(classeurs, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), dossier.path());
    std::vector<QString> textes;
    for (const QStringList& f : faits) {
        QFile csv(f.value(0));
        textes.push_back(f.size() == 1 && csv.open(QIODevice::ReadOnly) ? QString::fromUtf8(csv.readAll()) : QString());
    }
    return textes;
}

TEST_F(EntreesTolerees, CeQuiEstEcritUnLecteurStrictLeLit)
{
    const Cas cas[] = {
        {"chaines_utf16", "E2", "FO-144", "FO-144"},
        {"reference_controle", "E2", QString::fromUtf8("FO\x01" "144"), QJsonValue()},
        {"utf8_invalide", "A1", QString::fromUtf8("Ba\xEF\xBF\xBDses"), QString::fromUtf8("Ba\xEF\xBF\xBDses")},
        {"valeur_nan", "B1", "NaN", "NaN"},
        {"style_hors", "B4", "3", 3},
        {"sans_styles", "B4", "3", 3},
    };
    QStringList ecrits;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        // Copied as read, then with a text added (its parts written anew).
        for (const bool edite : {false, true}) {
            Workbook wb = xl.Workbooks().Add(aide::fixture(QString::fromLatin1(c.fichier) + ".xlsx"));
            Worksheet ws = wb.Sheets(1);
            EXPECT_EQ(ws.Range(c.ref).Text(), c.texteLu);
            if (edite)
                ws.Cells(20, 1).Value(QString::fromUtf8("ajouté é"));
            const QString chemin = aide::sortie(QStringLiteral("tolere_%1%2.xlsx").arg(c.fichier, edite ? "_edite" : ""));
            wb.SaveAs(chemin);
            wb.Close(false);
            ecrits << chemin;

            QJsonArray cellules{cellule("Etude", "A1", {{"valeur", c.fichier == QByteArrayLiteral("utf8_invalide")
                                                                       ? c.valeurStricte
                                                                       : QJsonValue("Bases")}})};
            if (!c.valeurStricte.isNull())
                cellules.append(cellule("Etude", c.ref, {{"valeur", c.valeurStricte}}));
            if (edite)
                cellules.append(cellule("Etude", "A20", {{"valeur", QString::fromUtf8("ajouté é")}}));
            aide::verifierAvecOpenpyxl(chemin, {{"parties_bien_formees", true},
                                                {"formules_permises", true},
                                                {"cellules", cellules}});
            // Read again by the layer: the same texts.
            Workbook relu = xl.Workbooks().Add(chemin);
            EXPECT_EQ(relu.Sheets(1).Range(c.ref).Text(), c.texteLu);
            relu.Close(false);
        }
    }
    // LibreOffice shows the texts: the first cell of each is there.
    const std::vector<QString> textes = parLibreOffice(ecrits);
    for (int i = 0; i < ecrits.size(); ++i) {
        const QString premiere = textes[size_t(i)].section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(','), 0, 0);
        EXPECT_TRUE(premiere == "Bases" || premiere == QString::fromUtf8("Ba\xEF\xBF\xBDses"))
            << ecrits[i].toStdString() << " : " << textes[size_t(i)].left(200).toStdString();
    }
}

}
