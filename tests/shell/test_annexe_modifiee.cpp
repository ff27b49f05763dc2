// The annex C6 as engineers use it: changed in the program (attachment
// heights, a replacement pole, a neighbour new to the study), saved, opened
// and changed in a spreadsheet program, read again. What the user did is
// kept, what the program wrote is read back as it was written.
#include "CopiePrivee.h"
#include "FixtureMenu.h"
#include "Programme.h"
#include "Tableur.h"
#include "calc/Recherche.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "pdf/Graphique.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "results/ZORSupportEnveloppe.h"
#include "workbook/LecteurEtude.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fixture(const char* nom) { return essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/") + QString::fromUtf8(nom)); }

// Each direction of the study: where it is, what the user gave it, its sag
// and whether that sag was measured.
QString directions(const clsZOR& zor)
{
    clsZOR& z = const_cast<clsZOR&>(zor);
    QStringList l;
    for (int n = 0; n < clsZOR::NbNappes; ++n)
        for (int d = 0; d < z.nbDirTV(n); ++d) {
            const clsDirTV& D = *z.DirTV(d, n);
            l << QStringLiteral("%1 %2/%3 %4 %5 m vers %6 : %7 m%8")
                     .arg(z.Support->Nom)
                     .arg(n)
                     .arg(d)
                     .arg(D.Cable)
                     .arg(D.Portee)
                     .arg(D.SupportAdjacent)
                     .arg(ModMain::Arrondi(D.Fleche, 2))
                     .arg(D.ReleveFleche ? QStringLiteral(" relevée") : QString());
        }
    return l.join(QLatin1Char('\n'));
}

QString directions()
{
    QStringList l;
    for (const ZORPtr& z : *ggZORCol())
        l << directions(*z);
    return l.join(QLatin1Char('\n'));
}

// The cells of the last export sheet of a workbook, as openpyxl reads them:
// value and whether the font is italic, by reference.
QJsonObject cellules(const QString& classeur)
{
    const char* script = R"(
import json, sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
f = [x for x in c.worksheets if x.title.startswith("Export")][-1]
print(json.dumps({x.coordinate: [x.value, bool(x.font and x.font.i)] for l in f.iter_rows() for x in l
                  if x.value is not None or (x.font and x.font.i)}, default=str))
)";
    const essai::Execution e =
        essai::lance(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), classeur});
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    return QJsonDocument::fromJson(e.sortie).object();
}

QJsonValue valeur(const QJsonObject& c, const char* ref) { return c.value(QString::fromLatin1(ref)).toArray().at(0); }
bool italique(const QJsonObject& c, const char* ref) { return c.value(QString::fromLatin1(ref)).toArray().at(1).toBool(); }

class AnnexeModifiee : public FenetrePrincipaleTest {
protected:
    // A copy of "Ligne des Tilleuls" opened through the menu.
    void ouvreLigne()
    {
        const QString ligne = m_dossier.filePath(QStringLiteral("Ligne des Tilleuls.xlsx"));
        ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), ligne));
        ui().fichiers.push_back(ligne);
        m().mnuFichierImport->trigger();
        ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    }
    void choisitAppui(int i)
    {
        m().ListeSup->setCurrentIndex(i);
        m().ListeSup_Click();
    }
    // "&Exporter résultats sous Excel": the annex, kept under nom.
    QString exporte(const QString& nom)
    {
        for (const ZORPtr& z : *ggZORCol())
            z->Support->Milieu = QStringLiteral("Urbain");
        ui().messages.clear();
        const QString annexe = m_dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
        // Each export a new annex: no question about the one before.
        QFile::remove(annexe);
        m().mnuFichierExport->trigger();
        EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
        const QString copie = m_dossier.filePath(nom);
        QFile::remove(copie);
        EXPECT_TRUE(QFile::copy(annexe, copie));
        return copie;
    }
    // The annex read through the menu, its last export sheet chosen; the
    // messages of the reading.
    std::vector<QString> lit(const QString& annexe)
    {
        lecteur::choixFeuille() = [](const QStringList& feuilles) {
            int derniere = 0, offerte = 0;
            for (const QString& f : feuilles) {
                if (f == QLatin1String("Bases") || f == QLatin1String("Photos"))
                    continue;
                ++offerte;
                if (f.startsWith(QLatin1String("Export")))
                    derniere = offerte;
            }
            return QString::number(derniere);
        };
        ui().messages.clear();
        ui().fichiers.push_back(annexe);
        m().mnuFichierImport->trigger();
        return ui().messages;
    }
    // Replacement mode in the results window of the current pole, its first
    // proposal ticked and confirmed.
    void remplace()
    {
        m().ZORCalculer->trigger();
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        f.OptionRemplacement[0]->setValue(true);
        Grille* g = f.ListeSupportsProposes;
        int r = 1;
        while (r < g->Rows() && g->RowHidden(r))
            ++r;
        ASSERT_LT(r, g->Rows());
        g->BasculeCase(r, 5);
        f.BtnValiderchoix->click();
        ASSERT_TRUE(ggZOR()->SupportRemplacement);
    }
    QTemporaryDir m_dossier;
};

}

// Heights typed in the pole editor: saved, read again, saved again, the two
// annexes give the same figures; before, the reading put the defaults back
// and the second save rewrote the efforts.
TEST_F(AnnexeModifiee, HauteursDAccrochageTapeesGardees)
{
    ouvreLigne();
    choisitAppui(1);
    ASSERT_EQ(ggZOR()->Support->Nom, QStringLiteral("T02"));
    m().ZOREditSupport->trigger();
    ZOREditerSupport& s = zorEditerSupport();
    const QStringList tapees{QStringLiteral("6"), QStringLiteral("5,5"), QStringLiteral("5")};
    for (int k = 0; k < 3; ++k)
        s.HAccro[size_t(k)]->setText(tapees[k]);
    s.BtnValider->click();
    const std::array<double, 4> hauteurs{6, 5.5, 5, ggZOR()->HAccro(3)};
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(ggZOR()->HAccro(k), hauteurs[size_t(k)]);
    Utile::RecalculeEtude();
    const double effort = ggZORCol()->Item(1)->Support->EffortMaxi;

    const QString premiere = exporte(QStringLiteral("premiere.xlsx"));
    const QJsonObject c1 = cellules(premiere);
    // On T02's row, past the printed part; the other poles keep their defaults.
    EXPECT_EQ(valeur(c1, "AR10").toDouble(), 6);
    EXPECT_EQ(valeur(c1, "AS10").toDouble(), 5.5);
    EXPECT_EQ(valeur(c1, "AT10").toDouble(), 5);
    for (const char* ref : {"AR9", "AR14", "AU10"})
        EXPECT_TRUE(valeur(c1, ref).isUndefined()) << ref;

    ASSERT_TRUE(lit(premiere).empty());
    const ZORPtr t02 = ggZORCol()->Item(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t02->HAccro(k), hauteurs[size_t(k)]) << k;
    EXPECT_NEAR(t02->Support->EffortMaxi, effort, 1e-9 * effort);

    const QJsonObject c2 = cellules(exporte(QStringLiteral("seconde.xlsx")));
    for (const char* ref : {"AB10", "AC10", "AR10", "AS10", "AT10", "AB14", "AC14"})
        EXPECT_EQ(valeur(c2, ref), valeur(c1, ref)) << ref;
    std::printf("T02 aux hauteurs 6 / 5,5 / 5 : AB %s, AC %s ; avant et après relecture\n",
                qPrintable(valeur(c1, "AB10").toVariant().toString()), qPrintable(valeur(c1, "AC10").toVariant().toString()));
}

// The annex with T02 replaced (its copper cables moved down one level), then
// edited in LibreOffice as users edit it: each edit is kept, and only it.
TEST_F(AnnexeModifiee, ModificationsDUnTableurGardees)
{
    ouvreLigne();
    choisitAppui(1);
    const ZORPtr t02 = ggZOR();
    ASSERT_EQ(t02->Support->Nom, QStringLiteral("T02"));
    const QString avant = directions(*t02);
    remplace();
    ASSERT_NE(directions(*t02), avant) << "the copper cables moved down";
    const QString decalees = directions();
    const QString annexe = exporte(QStringLiteral("annexe.xlsx"));
    // The annex as the program reads it back: the figures each edit is
    // compared with.
    ASSERT_TRUE(lit(annexe).empty());
    ASSERT_EQ(directions().toStdString(), decalees.toStdString());
    std::vector<double> efforts;
    for (const ZORPtr& z : *ggZORCol())
        efforts.push_back(z->Support->EffortMaxi);
    const QJsonObject c = cellules(annexe);
    // T01 row 9; T02 rows 10 to 13, its fibre cables on "Standard" and its
    // copper ones on "Basse", each with its former place; T03 rows 14 to 17;
    // T04 rows 18 and 19.
    ASSERT_EQ(valeur(c, "A10").toString(), "T02");
    ASSERT_EQ(valeur(c, "A14").toString(), "T03");
    ASSERT_EQ(valeur(c, "A18").toString(), "T04");
    ASSERT_EQ(valeur(c, "V12").toString(), "Basse");
    EXPECT_EQ(valeur(c, "AP12").toString(), "Standard 1");
    ASSERT_TRUE(italique(c, "W14"));
    EXPECT_EQ(valeur(c, "AQ14"), valeur(c, "W14"));
    const QString t02Avant = valeur(c, "AB10").toVariant().toString();

    // Each edit on the annex as read, saved by LibreOffice.
    auto ligneCable = [](int r, const char* cable, double portee, double angle, const char* nappe, double fleche,
                         const char* adjacent) {
        QJsonArray e{QJsonObject{{"insere_lignes", r}, {"feuille", "Export 1"}}};
        const std::vector<std::pair<const char*, QJsonValue>> v{
            {"S", cable}, {"T", portee}, {"U", angle}, {"V", nappe}, {"W", fleche}, {"X", 15.0}, {"Y", adjacent}};
        for (const auto& [col, x] : v)
            e.append(QJsonObject{{"saisit", QStringLiteral("%1%2").arg(col).arg(r)}, {"feuille", "Export 1"}, {"valeur", x}});
        return e;
    };
    const QMap<QString, QJsonArray> cas{
        {m_dossier.filePath("reenregistree.xlsx"), {}},
        // A sag typed over T03's default sag to T04 (the cell stays in italics).
        {m_dossier.filePath("tapee.xlsx"), {QJsonObject{{"saisit", "W14"}, {"feuille", "Export 1"}, {"valeur", 1.2}}}},
        // A cable added to T04 on a row inserted under its first one (italics
        // inherited from the default sag above).
        {m_dossier.filePath("inseree.xlsx"), ligneCable(19, "FO 12 ADSS", 25, 100, "Standard", 0.7, "T07")},
        // "Clear direct formatting" on column W.
        {m_dossier.filePath("sans-formats.xlsx"), {QJsonObject{{"efface_formats", "W9:W22"}, {"feuille", "Export 1"}}}},
        // T02's cable rows under its pole row sorted by adjacent pole.
        {m_dossier.filePath("triee.xlsx"), {QJsonObject{{"trie", "11:13"}, {"feuille", "Export 1"}, {"colonne", "Y"}}}},
        // A copper cable added to the replaced T02, in its block.
        {m_dossier.filePath("ajout-remplace.xlsx"), ligneCable(12, "CU 56P 6/10", 30, 50, "Basse", 0.6, "T09")},
    };
    QString erreur;
    ASSERT_TRUE(essai::EditeAvecTableur(annexe, cas, &erreur)) << erreur.toStdString();
    // The premise: LibreOffice keeps the style of a cell typed over and gives
    // an inserted row the style of the row above.
    EXPECT_TRUE(italique(cellules(m_dossier.filePath("tapee.xlsx")), "W14"));
    EXPECT_TRUE(italique(cellules(m_dossier.filePath("inseree.xlsx")), "W19"));
    EXPECT_FALSE(italique(cellules(m_dossier.filePath("sans-formats.xlsx")), "W14"));

    auto effortsLus = [] {
        std::vector<double> e;
        for (const ZORPtr& z : *ggZORCol())
            e.push_back(z->Support->EffortMaxi);
        return e;
    };
    auto memesEfforts = [](const std::vector<double>& a, const std::vector<double>& b) {
        EXPECT_EQ(a.size(), b.size());
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-9 * std::max(1.0, std::abs(b[i]))) << i;
    };
    // "Retour appui initial" on T02 as read; the messages it gives.
    auto retourT02 = [&]() {
        choisitAppui(1);
        m().ZORCalculer->trigger();
        EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T02"));
        EXPECT_TRUE(ggZOR()->SupportRemplacement);
        ui().messages.clear();
        zorSupportEnveloppe().BtnSupportInitial->click();
        return ui().messages;
    };

    {
        SCOPED_TRACE("re-saved");
        EXPECT_TRUE(lit(m_dossier.filePath("reenregistree.xlsx")).empty());
        EXPECT_EQ(directions().toStdString(), decalees.toStdString());
        memesEfforts(effortsLus(), efforts);
        EXPECT_TRUE(retourT02().empty());
        EXPECT_EQ(directions(*ggZORCol()->Item(1)).toStdString(), avant.toStdString());
    }
    {
        SCOPED_TRACE("sag typed over a default one");
        EXPECT_TRUE(lit(m_dossier.filePath("tapee.xlsx")).empty());
        QStringList lignes = decalees.split(QLatin1Char('\n'));
        for (QString& l : lignes)
            if (l.startsWith(QLatin1String("T03 1/0 ")))
                l = QStringLiteral("T03 1/0 CU 224P 4/10 60 m vers T04 : 1.2 m relevée");
        EXPECT_EQ(directions().toStdString(), lignes.join(QLatin1Char('\n')).toStdString());
        EXPECT_NE(ggZORCol()->Item(2)->Support->EffortMaxi, efforts[2]);
    }
    {
        SCOPED_TRACE("cable added on an inserted row");
        EXPECT_TRUE(lit(m_dossier.filePath("inseree.xlsx")).empty());
        const DirTVPtr ajoute = ggZORCol()->Item(3)->DirTV(1, 1);
        EXPECT_EQ(ajoute->SupportAdjacent, QStringLiteral("T07"));
        EXPECT_TRUE(ajoute->ReleveFleche);
        EXPECT_DOUBLE_EQ(ajoute->Fleche, 0.7);
        EXPECT_FALSE(ggZORCol()->Item(3)->DirTV(0, 1)->ReleveFleche) << "the default sag above stays one";
    }
    {
        SCOPED_TRACE("direct formatting cleared on W");
        EXPECT_TRUE(lit(m_dossier.filePath("sans-formats.xlsx")).empty());
        EXPECT_EQ(directions().toStdString(), decalees.toStdString());
        memesEfforts(effortsLus(), efforts);
    }
    {
        SCOPED_TRACE("rows sorted within the replaced pole");
        EXPECT_TRUE(lit(m_dossier.filePath("triee.xlsx")).empty());
        // The pole in place keeps its figure before the replacement.
        const QJsonObject relue = cellules(exporte(QStringLiteral("triee-reexportee.xlsx")));
        EXPECT_EQ(valeur(relue, "AB10").toVariant().toString(), t02Avant);
        EXPECT_TRUE(lit(m_dossier.filePath("triee.xlsx")).empty());
        EXPECT_TRUE(retourT02().empty());
        EXPECT_EQ(directions(*ggZORCol()->Item(1)).toStdString(), avant.toStdString());
    }
    {
        SCOPED_TRACE("cable added to the replaced pole");
        const std::vector<QString> dits = lit(m_dossier.filePath("ajout-remplace.xlsx"));
        ASSERT_EQ(dits.size(), 1u);
        EXPECT_TRUE(dits[0].contains(QStringLiteral("T02, ligne 12 : CU 56P 6/10 vers T09 (nappe Basse)")))
            << dits[0].toStdString();
        const std::vector<QString> retour = retourT02();
        ASSERT_EQ(retour.size(), 1u);
        EXPECT_TRUE(retour[0].contains(QStringLiteral("CU 56P 6/10 vers T09 (nappe Basse)"))) << retour[0].toStdString();
        // The others back where they were, the new one where it was put.
        EXPECT_EQ(directions(*ggZORCol()->Item(1)).toStdString(),
                  (avant + QStringLiteral("\nT02 2/0 CU 56P 6/10 30 m vers T09 : 0.6 m relevée")).toStdString());
    }
}

// "Ajouter" in the direction editor toward a neighbour the study does not
// hold yet: no error, the neighbour in the plan, the artery whole.
TEST_F(AnnexeModifiee, NouveauVoisinDansLaVueDArtere)
{
    plan::Installe();   // the views follow the pole shown, as the program wires them
    ouvreLigne();
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    choisitAppui(4);
    ASSERT_EQ(ggZOR()->Support->Nom, QStringLiteral("T05"));
    m().ZORCalculer->trigger();
    ASSERT_TRUE(ggEnveloppeOuverte);
    m().ZOREditReseauxTV->trigger();
    ZOREditerDirTV& e = zorEditerDirTV();
    e.BtnAjouter->click();
    for (auto [boite, texte] : {std::pair{e.Angle, "100"}, {e.Portee, "30"}, {e.SupportAdjacent, "T07"}}) {
        boite->setText(QString::fromLatin1(texte));
        emit boite->textEdited(boite->text());
    }
    e.Conducteur->setCurrentIndex(e.Conducteur->findText(QStringLiteral("FO 12 ADSS")));
    emit e.Conducteur->activated(e.Conducteur->currentIndex());
    ui().messages.clear();
    e.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
    EXPECT_FALSE(e.Charge());
    for (const char* nom : {"T01", "T02", "T03", "T04", "T05", "T06", "T07"}) {
        const int i = Graphique::IndiceSupport(QString::fromLatin1(nom));
        ASSERT_GE(i, 0) << nom;
        EXPECT_TRUE(Graphique::EstPlace(i)) << nom;
    }
}

// A span of 0.3 m: its default sag, the sag table's first row (0.35 m), is
// longer than the span; saved, the annex opens whole, the sag still a default
// one that follows the table.
TEST_F(AnnexeModifiee, PorteeDe30CmEnregistreeEtRelue)
{
    ouvreLigne();
    const DirTVPtr d = ggZORCol()->Item(0)->DirTV(0, 1);
    d->Portee = 0.3;
    d->Fleche = 0;
    d->ReleveFleche = false;
    Utile::RecalculeEtude();
    ASSERT_DOUBLE_EQ(d->Fleche, 0.35);
    const QString annexe = exporte(QStringLiteral("courte.xlsx"));
    EXPECT_TRUE(lit(annexe).empty());
    ASSERT_EQ(entrees(), QStringList({"T01", "T02", "T03", "T04", "T05", "T06"}));
    const DirTVPtr relue = ggZORCol()->Item(0)->DirTV(0, 1);
    EXPECT_EQ(relue->Portee, 0.3);
    EXPECT_DOUBLE_EQ(relue->Fleche, 0.35);
    EXPECT_FALSE(relue->ReleveFleche);
}
