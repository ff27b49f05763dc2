// The annexes of a study read from a C6 workbook by the program's reader: the
// library calls, and the driver on the same workbook.
#include "AideExports.h"
#include "BaseDeTest.h"
#include "ChoixPlusieursSupport.h"
#include "EtudeGeneree.h"
#include "Globals.h"
#include "LecteurEtude.h"
#include "UiScriptee.h"
#include "ZORSupportEnveloppe.h"
#include "lectbd.h"
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString fixture(const QString& nom) { return QStringLiteral(ZOR_FIXTURES_ETUDE "/") + nom + QStringLiteral(".xlsx"); }

class ParLecteur : public aide::TestExports {
protected:
    std::unique_ptr<BaseDeTest> base;
    AvecUiScriptee ui;
    QTemporaryDir dossier;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        base = std::make_unique<BaseDeTest>(bench::sqlCatalogue());
        lectbd::LectureConfig();
        lectbd::ChargeFleches();
        lectbd::ChargeFlechesERDF();
        aide::TestExports::SetUp();
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
        // The study read from a copy, so that the records go beside it.
        const QString etude = dossier.filePath("normal.xlsx");
        QFile::copy(fixture("normal"), etude);
        ggZORCol()->CreationCollection(etude);
        ui->messages.clear();
    }
    void TearDown() override
    {
        lecteur::choixFeuille() = nullptr;
        dechargeZORSupportEnveloppe();
        aide::TestExports::TearDown();
        base.reset();
    }

    std::vector<ZORPtr> choisis() const
    {
        std::vector<ZORPtr> r;
        for (const ZORPtr& z : *ggZORCol())
            if (z->SupportRemplacement)
                r.push_back(z);
        return r;
    }
};

TEST_F(ParLecteur, AnnexeC7EtFichesC4)
{
    ASSERT_GE(ggZORCol()->Count(), 3);
    const auto liste = choisis();
    ASSERT_FALSE(liste.empty());
    const clsZOR& premier = *liste.front();

    const QString c7 = aide::sortie(QStringLiteral("c7-lecteur.xlsx"));
    QFile::remove(c7);
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    const aide::Lu lu = aide::lire(c7);
    EXPECT_EQ(lu.valeur(0, "D3"), premier.RefCommande);
    EXPECT_EQ(lu.valeur(0, "B4"), premier.Commune);
    EXPECT_EQ(lu.valeur(0, "K7"), premier.SousTraitant);
    for (size_t i = 0; i < liste.size(); ++i) {
        const QString ligne = QString::number(18 + int(i));
        EXPECT_EQ(lu.valeur(0, "A" + ligne), liste[i]->Support->Nom);
        EXPECT_EQ(lu.valeur(0, "D" + ligne), liste[i]->SupportRemplacement->RefMirald);
        EXPECT_EQ(lu.valeur(0, "C" + ligne), clsSupport::OptionRemplacementStr(liste[i]->OptionRemplacement));
    }

    // The records of the preselected poles, beside the study workbook.
    QStringList noms;
    for (const auto& z : liste)
        noms << z->Support->Nom;
    RetientAppuisChoisis(noms);
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    for (const auto& z : liste) {
        const QString fiche = dossier.filePath("MIRALD_" + z->Support->Nom + ".xlsx");
        const aide::Lu r = aide::lire(fiche);
        ASSERT_FALSE(r.feuilles.isEmpty()) << fiche.toStdString();
        EXPECT_EQ(r.valeur(0, "D8"), z->Support->Nom);
        EXPECT_EQ(r.valeur(0, z->OptionRemplacement == 0 ? "G6" : "N5"), "X");
        QFile::remove(aide::sortie("c4-lecteur-" + z->Support->Nom.trimmed() + ".xlsx"));
        QFile::copy(fiche, aide::sortie("c4-lecteur-" + z->Support->Nom.trimmed() + ".xlsx"));
    }
    aide::enCsv({c7}, {2});
}

TEST_F(ParLecteur, PiloteSurLeClasseur)
{
    const QString c7 = dossier.filePath("pilote-c7.xlsx");
    QProcess p;
    p.start(QStringLiteral(ZORCALC), {"--db", base->chemin(), dossier.filePath("normal.xlsx"), "--modeles",
                                      aide::dossierModeles(), "--annexe-c7", c7, "--fiches-c4", "--journal",
                                      dossier.filePath("journal.log")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const aide::Lu lu = aide::lire(c7);
    const auto liste = choisis();
    ASSERT_FALSE(liste.empty());
    EXPECT_EQ(lu.valeur(0, "A18"), liste.front()->Support->Nom);
    EXPECT_EQ(lu.valeur(0, "D18"), liste.front()->SupportRemplacement->RefMirald);
    for (const auto& z : liste)
        EXPECT_TRUE(QFile::exists(dossier.filePath("MIRALD_" + z->Support->Nom + ".xlsx")));
    QFile j(dossier.filePath("journal.log"));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QByteArray journal = j.readAll();
    EXPECT_TRUE(journal.contains("ExportResultatsC4, d")) << journal.toStdString();
}

}
