// The results reports of the network poles and of the current pole, read
// back with qpdf and poppler.
#include "CatalogueEssai.h"
#include "EtudeReelle.h"
#include "OutilsPdf.h"
#include "UiScriptee.h"
#include "model/Globals.h"
#include "model/Texte.h"
#include "pdf/Pdf.h"
#include "pdf/Polices.h"
#include "plan/RapportsResultats.h"
#include <QWidget>
#include "pdf/Graphique.h"
#include "shell/MenuPrincipal.h"
#include <QAction>
#include <QFileInfo>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

namespace {

class Rapports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        ReinitialiseEtatPartage();
    }
    // A pole calculation of the study with its last calculated efforts.
    ZORPtr appui(const QString& nom, const char* ref, double effortMaxi, double effortAComparer,
                 const QString& nomComplet = QString())
    {
        auto z = std::make_shared<clsZOR>();
        z->Support->Nom = nom;
        z->Support->RefMirald = QString::fromLatin1(ref);
        z->Support->Description = QStringLiteral("Desc ") + nom;
        z->Support->NomComplet = nomComplet;
        z->Support->EffortMaxi = effortMaxi;
        z->Support->EffortAComparer = effortAComparer;
        z->Commune = QStringLiteral("  Vaulx ");
        const char* hypos[4] = {"A1", "B1", "DP1", "    "};
        for (int i = 0; i < 4; ++i)
            z->Hypotheses(i)->Nom = QString::fromLatin1(hypos[i]);
        ggZORCol()->AddObj(z);
        ggZOR() = z;
        return z;
    }
    // The report written, checked by the outside readers, kept for a person
    // to look at; its text.
    QString verifie(const QString& chemin, int pages, const QString& copie)
    {
        EXPECT_TRUE(QFileInfo::exists(chemin)) << chemin.toStdString();
        EXPECT_EQ(problemesPdf(chemin, pages), QString()) << copie.toStdString();
        QFile::remove(sortiePdf(copie));
        QFile::copy(chemin, sortiePdf(copie));
        return texteExtrait(chemin);
    }
    // The pole's first direction of the high level: the copper cable, 30 m at
    // 50 grades to the adjacent pole named.
    static void directionVers(const ZORPtr& z, const QString& adjacent)
    {
        const DirTVPtr& D = z->DirTV(0, 1);
        D->Cable = CatalogueEssai::Cuivre;
        D->Portee = 30;
        D->Angle = 50;
        D->SupportAdjacent = adjacent;
        z->nbDirTV(1, 1);
    }
    // The three documents that print a pole's names: the results of all the
    // poles, those of z (made current) and its plan, each checked and kept as
    // "resultats-<nom>.pdf", "resultats-appui-<nom>.pdf" and
    // "plan-appui-<nom>.pdf"; the study file is "<nom>.zor". Their texts.
    struct TroisDocuments {
        QString tous, un, plan;
    };
    void imprimeLesTrois(const ZORPtr& z, const QString& nom, TroisDocuments& textes)
    {
        ASSERT_TRUE(rapports::ResultatsTousSupports());
        textes.tous = verifie(ggFichierListeAppuis + ".resultats.pdf", 1, "resultats-" + nom + ".pdf");
        ggZOR() = z;
        ASSERT_TRUE(rapports::ResultatsSupportEnCours());
        textes.un = verifie(rapports::FichierResultatsAppui(z->Support->Nom), 1, "resultats-appui-" + nom + ".pdf");
        ggFichierEtude = dossier.filePath(nom + ".zor");
        QWidget surface;
        surface.resize(400, 400);
        Graphique::CalculeFenetre(surface);
        Graphique::DessinePlanPdf();
        textes.plan = verifie(Graphique::FichierPlanPdf(), 1, "plan-appui-" + nom + ".pdf");
    }
    static bool contient(const QString& texte, const QString& motif)
    {
        return texte.contains(QRegularExpression(motif));
    }
    AvecUiScriptee ui;
    BaseDeTest base{CatalogueEssai::Sql()};
    QTemporaryDir dossier;
};

} // namespace

TEST_F(Rapports, TousLesAppuisDuReseau)
{
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    appui("E1", "EDF BT", 12345, 20);
    appui("O1", "NX8-0", 5000, 3);
    appui("E2", "EDF EP", 2000.5, 2);
    appui("F1", "EDF BT", 100, 1, QStringLiteral("Façade"));
    appui("E3", "EDF BT", 2000, 2);
    appui("O2", "NX8-0", 1, 1);
    const ZORPtr courant = ggZORCol()->Item(0);
    ggZOR() = courant;

    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const QString f = dossier.filePath("etude.xlsx.resultats.pdf");
    const QString t = verifie(f, 1, "resultats-tous.pdf");
    // Heading.
    EXPECT_TRUE(contient(t, "ZOR-NX +Page 1")) << t.toStdString();
    EXPECT_TRUE(t.contains("Le " + Texte::DateRapport(QDate::currentDate())));
    EXPECT_TRUE(t.contains("Etude " + ggFichierListeAppuis));
    EXPECT_TRUE(t.contains("Ville, lieu-dit : Vaulx"));
    EXPECT_TRUE(contient(t, "Hypothèses de calcul : A1, +B1, +DP1, *\\n"));
    EXPECT_TRUE(t.contains("Calcul des supports"));
    // Column titles and one row per network pole, numbers in the general
    // form, an exact half kept low.
    for (const char* titre : {"Appui", "Description", "Nom complet", "Eff th\\.", "\\(kN\\)", "Eff nom\\.",
                              "Conclusion", "Distances de sécurité \\(m\\)", "à Temp : +mini / réelle / conclusion"})
        EXPECT_TRUE(contient(t, QString::fromUtf8(titre))) << titre;
    EXPECT_TRUE(contient(t, "E1 +Desc E1 +12\\.34 +20 +Satisfaisant"));
    EXPECT_TRUE(contient(t, "E2 +Desc E2 +2 +2 +INSUFFISANT"));
    EXPECT_TRUE(contient(t, "E3 +Desc E3 +2 +2 +Satisfaisant"));
    for (const char* absent : {"O1", "O2", "F1"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(absent))) << absent;
    // The pole current before is current again (the pole list names it, the
    // editors edit it); arrow pointer; the viewer shows the file.
    EXPECT_EQ(ggZOR(), courant);
    ASSERT_FALSE(ui->pointeurs.empty());
    EXPECT_EQ(ui->pointeurs.front(), ihm::Pointeur::Sablier);
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);
    ASSERT_EQ(ui->documentsOuverts.size(), 1u);
    EXPECT_EQ(ui->documentsOuverts[0], f);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(Rapports, PagesSuivantes)
{
    // 20 rows hold on page 1, the 20th row's rule filling it: no page of
    // titles alone follows; the 21st row and on go on page 2, under the same
    // heading as page 1.
    struct Cas {
        int appuis, pages;
    };
    for (const Cas& c : {Cas{19, 1}, Cas{20, 1}, Cas{21, 2}, Cas{25, 2}}) {
        ReinitialiseEtatPartage();
        ui->documentsOuverts.clear();
        ggFichierListeAppuis = dossier.filePath(QStringLiteral("long%1.xlsx").arg(c.appuis));
        for (int i = 0; i < c.appuis; ++i)
            appui(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), "EDF BT", 1000, 2);
        ASSERT_TRUE(rapports::ResultatsTousSupports());
        const QString t = verifie(ggFichierListeAppuis + ".resultats.pdf", c.pages,
                                  QStringLiteral("resultats-%1-appuis.pdf").arg(c.appuis));
        EXPECT_EQ(t.count(QStringLiteral("Satisfaisant")), c.appuis);
        EXPECT_EQ(t.count(QStringLiteral("Eff nom.")), c.pages);
        EXPECT_EQ(t.count(QStringLiteral("Version")), 0);
        EXPECT_EQ(t.count(QStringLiteral("ZOR-NX")), c.pages);
        if (c.pages == 2) {
            EXPECT_TRUE(contient(t, "ZOR-NX +Page 2"));
        }
    }
}

TEST_F(Rapports, TexteLongEntierDansSaColonne)
{
    // A long description and a long full name are printed whole, on more
    // lines of their row: no word of the row runs across the next column's
    // rule, which stands one unit (6 points) left of the next column's text.
    ggFichierListeAppuis = dossier.filePath("longs.xlsx");
    const QString description = QStringLiteral("Appui commun électrique Bois/Béton/Métal rétrocédé à la commune");
    const QString complet = QStringLiteral("Poteau d'éclairage public de la rue de la République prolongée");
    appui("E1", "EDF BT", 12345, 20, complet)->Support->Description = description;
    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const QString f = dossier.filePath("longs.xlsx.resultats.pdf");
    const QString t = verifie(f, 1, "resultats-textes-longs.pdf");
    EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString();
    const std::vector<MotPdf> mots = motsPdf(f);
    // The first word of that text from the height y down.
    const auto mot = [&](const QString& texte, double y) {
        for (const MotPdf& m : mots)
            if (m.texte == texte && m.y0 >= y)
                return m;
        ADD_FAILURE() << "mot absent : " << texte.toStdString();
        return MotPdf{};
    };
    const MotPdf nom = mot("E1", 0);
    const auto dansLaLigne = [&](const char* texte) { return mot(QString::fromUtf8(texte), nom.y0 - 1); };
    const MotPdf premiereDesc = dansLaLigne("Appui"), premierComplet = dansLaLigne("Poteau"),
                 effort = dansLaLigne("12.34");
    QString desc, comp;
    for (const MotPdf& m : mots) {
        if (m.y0 < nom.y0 - 1)
            continue;
        if (m.x0 >= premiereDesc.x0 - 1 && m.x0 < premierComplet.x0 - 1) {
            EXPECT_LT(m.x1, premierComplet.x0 - 6) << m.texte.toStdString();
            desc += m.texte;
        }
        if (m.x0 >= premierComplet.x0 - 1 && m.x0 < effort.x0 - 1) {
            EXPECT_LT(m.x1, effort.x0 - 6) << m.texte.toStdString();
            comp += m.texte;
        }
    }
    EXPECT_EQ(desc, QString(description).remove(' '));
    EXPECT_EQ(comp, QString(complet).remove(' '));
}

TEST_F(Rapports, LigneHauteEnBasDePage)
{
    // A row whose name needs many lines, coming near the foot of a page,
    // starts the next page when it would not end on this one: no text and no
    // rule near the paper's edge, the name whole on one page.
    for (const int longueur : {90, 120})
        for (const int avant : {16, 17, 18}) {
            ReinitialiseEtatPartage();
            ggFichierListeAppuis = dossier.filePath(QStringLiteral("bas-%1-%2.xlsx").arg(longueur).arg(avant));
            for (int i = 0; i < avant; ++i)
                appui(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), "EDF BT", 1000, 2);
            QString nom;
            while (nom.size() < longueur)
                nom += QStringLiteral("Poteau de la rue Longue ");
            nom = nom.left(longueur - 1) + QLatin1Char('Z');
            appui(nom, "EDF BT", 1000, 2);
            appui(QStringLiteral("DERNIER"), "EDF BT", 1000, 2);
            ASSERT_TRUE(rapports::ResultatsTousSupports());
            const QString f = ggFichierListeAppuis + ".resultats.pdf";
            const std::vector<MotPdf> mots = motsPdf(f);
            int pages = 0;
            for (const MotPdf& m : mots)
                pages = std::max(pages, m.page);
            const QString cas = QStringLiteral("resultats-bas-%1-%2.pdf").arg(longueur).arg(avant);
            verifie(f, pages, cas);
            const std::string ici = cas.toStdString();
            constexpr double marge = 50; // points above the paper's foot
            const MotPdf* debut = nullptr;
            for (const MotPdf& m : mots) {
                EXPECT_LT(m.y1, Pdf::Height() - marge) << ici << " " << m.texte.toStdString() << " " << m.y1;
                if (!debut && m.texte == QLatin1String("Poteau") && m.x0 < 75)
                    debut = &m;
            }
            ASSERT_TRUE(debut) << ici;
            QString lu;
            for (const MotPdf& m : mots)
                if (m.page == debut->page && m.y0 > debut->y0 - 1 && m.x0 < 75 &&
                    m.texte != QLatin1String("DERNIER"))
                    lu += m.texte;
            EXPECT_EQ(lu, QString(nom).remove(QLatin1Char(' '))) << ici;
            for (int p = 1; p <= pages; ++p)
                for (const QString& l : lignesFlux(fluxObjet(f, 2 * p + 4))) {
                    const QStringList e = l.split(QLatin1Char(' '));
                    if (e.size() == 3 && (e[2] == QLatin1String("m") || e[2] == QLatin1String("l")))
                        EXPECT_GT(e[1].toDouble(), marge) << ici << " page " << p << " : " << l.toStdString();
                }
        }
}

TEST_F(Rapports, AccentsDecomposesDansChaquePdf)
{
    // Names typed or received with their accents as separate marks print as
    // the accented letters in every document, never as "?".
    const QString decompose = QStringLiteral("EDF-Pe\u0301rigord-0003");
    const QString compose = QStringLiteral("EDF-P\u00e9rigord-0003");
    ASSERT_NE(decompose, compose);
    ggFichierListeAppuis = dossier.filePath("accents.xlsx");
    const ZORPtr z = appui(decompose, "EDF BT", 1000, 2);
    z->Commune = QStringLiteral("Ve\u0301zac");
    directionVers(z, QStringLiteral("Voisin-Cha\u0302teau"));

    TroisDocuments t;
    ASSERT_NO_FATAL_FAILURE(imprimeLesTrois(z, "accents", t));
    for (const auto& [texte, attendus] :
         {std::pair{t.tous, QStringList{"Périgord", "Vézac"}},
          std::pair{t.un, QStringList{compose, "Vézac"}},
          std::pair{t.plan, QStringList{compose, "Vézac", "Voisin-Château"}}}) {
        for (const QString& a : attendus)
            EXPECT_TRUE(texte.contains(a)) << a.toStdString() << "\n" << texte.toStdString();
        EXPECT_FALSE(texte.contains(QLatin1Char('?'))) << texte.toStdString();
    }
}

// Names in any script and French typography as a word processor types it
// print as they were typed in every document: the results of all poles, of
// one pole and the pole's plan; nothing replaced by "?", two names never
// alike.
TEST_F(Rapports, EcrituresEtTypographieDansChaquePdf)
{
    const QString typo = QStringLiteral("Saint\u2011Étienne\u202F: quartier «\u202FNord\u202F»");
    ggFichierListeAppuis = dossier.filePath("ecritures.xlsx");
    const ZORPtr pekin = appui(QStringLiteral("北京-01"), "EDF BT", 1000, 2, typo);
    pekin->Support->Description = QStringLiteral("Pe\u0301rigord joint\u200Dure \U0001D400");
    pekin->Commune = typo;
    const ZORPtr shanghai = appui(QStringLiteral("上海-01"), "EDF BT", 1000, 2, QStringLiteral("Ωμέγα"));
    directionVers(pekin, QStringLiteral("上海-01"));

    TroisDocuments t;
    ASSERT_NO_FATAL_FAILURE(imprimeLesTrois(pekin, "ecritures", t));
    imagesPdf(sortiePdf("plan-appui-ecritures.pdf"), "plan-appui-ecritures");
    imagesPdf(sortiePdf("resultats-appui-ecritures.pdf"), "resultats-appui-ecritures");
    // pdftotext gives every blank as a space.
    const auto lu = [](QString t) { return t.replace(QChar(0x202F), QLatin1Char(' ')); };
    const QString typoLue = lu(typo);
    for (const auto& [texte, attendus] :
         {std::pair{t.tous, QStringList{"北京-01", "上海-01", "Périgord", "Ωμέγα", typoLue.left(15)}},
          std::pair{t.un, QStringList{"北京-01", "Périgord jointure 𝐀", typoLue}},
          std::pair{t.plan, QStringList{"北京-01", "上海-01", typoLue}}}) {
        for (const QString& a : attendus)
            EXPECT_TRUE(texte.contains(a)) << a.toStdString() << "\n" << texte.toStdString();
        EXPECT_FALSE(texte.contains(QLatin1Char('?'))) << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("<U+"))) << texte.toStdString();
    }
    EXPECT_TRUE(ui->messages.empty());
}

// Without a face for some characters, a report still prints, each such
// character as its code, and says which pole's which field it could not
// print.
TEST_F(Rapports, CaracteresSansPoliceNommes)
{
    const QStringList latines = dossiersPolicesLatines();
    if (const QString d = dossierAbsent(latines); !d.isEmpty())
        GTEST_SKIP() << d.toStdString() << " absent";
    PolicesDuSysteme retour;
    polices::limiteAuxDossiers(latines);
    ggFichierListeAppuis = dossier.filePath("sans-cjk.xlsx");
    appui(QStringLiteral("北京-01"), "EDF BT", 1000, 2);
    const ZORPtr z = appui(QStringLiteral("上海-01"), "EDF BT", 1000, 2, QStringLiteral("Poteau 京"));
    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const QString f = ggFichierListeAppuis + ".resultats.pdf";
    const QString t = texteExtrait(f);
    EXPECT_TRUE(t.contains("<U+5317><U+4EAC>-01")) << t.toStdString();
    EXPECT_TRUE(t.contains("<U+4E0A><U+6D77>-01")) << t.toStdString();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0],
              QStringLiteral("Le fichier PDF « %1 » est écrit, mais aucune police installée ne contient certains "
                             "caractères : ils y sont imprimés sous la forme <U+code>.\n\n"
                             "appui « 北京-01 », Nom : 北 (U+5317), 京 (U+4EAC)\r\n"
                             "appui « 北京-01 », Description : 北 (U+5317), 京 (U+4EAC)\r\n"
                             "appui « 上海-01 », Nom : 上 (U+4E0A), 海 (U+6D77)\r\n"
                             "appui « 上海-01 », Description : 上 (U+4E0A), 海 (U+6D77)\r\n"
                             "appui « 上海-01 », Nom complet : 京 (U+4EAC)")
                  .arg(f));
    // The report of one pole names the same fields.
    ui->messages.clear();
    ggZOR() = z;
    ASSERT_TRUE(rapports::ResultatsSupportEnCours());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].endsWith(QStringLiteral("appui « 上海-01 », Nom : 上 (U+4E0A), 海 (U+6D77)\r\n"
                                                        "appui « 上海-01 », Description : 上 (U+4E0A), 海 (U+6D77)\r\n"
                                                        "appui « 上海-01 », Nom complet : 京 (U+4EAC)")))
        << ui->messages[0].toStdString();
    EXPECT_EQ(ui->documentsOuverts.size(), 2u);
}

// A name of clusters no face has prints as their codes, broken over lines
// inside its column; the message cites the first characters of a long such
// name and says how many there are.
TEST_F(Rapports, GroupesSansPoliceDansLeurColonne)
{
    const QStringList latines = dossiersPolicesLatines();
    if (const QString d = dossierAbsent(latines); !d.isEmpty())
        GTEST_SKIP() << d.toStdString() << " absent";
    PolicesDuSysteme retour;
    polices::limiteAuxDossiers(latines);
    ggFichierListeAppuis = dossier.filePath("sans-hangul.xlsx");
    // Two syllables of conjoining jamo with a final that composes with
    // nothing: two clusters of two characters.
    const QString jamos = QStringLiteral("\u1100\u1161\u11F0\u1102\u1165\u11F0-12");
    appui(jamos, "EDF BT", 1000, 2);
    QString long_;
    for (char16_t c = 0xAC00; c < 0xAC00 + 12 * 28; c += 28)
        long_ += QChar(c);
    appui(long_, "EDF BT", 1000, 2);
    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const QString f = ggFichierListeAppuis + ".resultats.pdf";
    verifie(f, 1, "resultats-sans-police.pdf");
    const std::vector<MotPdf> mots = motsPdf(f);
    double description = 0;
    for (const MotPdf& m : mots)
        if (m.texte == QLatin1String("Description"))
            description = m.x0;
    ASSERT_GT(description, 0);
    QString nom;
    for (const MotPdf& m : mots)
        if (m.texte.contains(QLatin1String("<U+")) && m.x0 < description) {
            EXPECT_LT(m.x1, description - 6) << m.texte.toStdString();
            nom += m.texte;
        }
    EXPECT_TRUE(nom.startsWith(QStringLiteral("<U+AC00><U+11F0><U+B108><U+11F0>-"))) << nom.toStdString();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(
        QStringLiteral("appui « %1 », Nom : \uAC00 (U+AC00), \u11F0 (U+11F0), \uB108 (U+B108)")
            .arg(jamos)))
        << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("appui « %1 », Nom : 가 (U+AC00), ").arg(long_)));
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral(", … (12 caractères en tout)")));
    EXPECT_LT(ui->messages[0].size(), 1000);
}

TEST_F(Rapports, SansEtude)
{
    // No study: the heading and an empty table, in the current folder.
    const QString f = QDir::current().absoluteFilePath(".resultats.pdf");
    QFile::remove(f);
    ASSERT_TRUE(rapports::ResultatsTousSupports());
    const QString t = verifie(f, 1, "resultats-sans-etude.pdf");
    EXPECT_TRUE(contient(t, "Etude *\\n"));
    EXPECT_TRUE(t.contains("Appui"));
    QFile::remove(f);

    // The current pole of no study: ".resultats.pdf" too, ended after the
    // nominal effort.
    ASSERT_TRUE(rapports::ResultatsSupportEnCours());
    const QString u = verifie(f, 1, "resultats-appui-sans-etude.pdf");
    EXPECT_TRUE(u.contains("Effort nominal : 0 kN"));
    EXPECT_FALSE(u.contains("Taux"));
    QFile::remove(f);
}

TEST_F(Rapports, UnAppui)
{
    struct Cas {
        const char* nom;
        double maxi, aComparer, dp;
        QLocale::Language langue;
        std::vector<const char*> presents, absents;
        bool incomplet = false;
    };
    const std::vector<Cas> cas = {
        {"S1", 1500, 2, 3, QLocale::French,
         {"Effort théorique : 1,5 kN\\n", "Effort nominal : 2 kN", "Taux de travail : 75 %", "Conclusion : SATISFAISANT"},
         {"en DP"}},
        {"S2", 2500, 2, 3, QLocale::C,
         {"Effort théorique : 2.5 kN", "Taux de travail : 125 %", "Conclusion : INSUFFISANT"}, {}},
        {"S3", 2000, 2, 2, QLocale::French,
         {"Effort théorique : 2 kN +\\(en DP\\)", "Taux de travail : 100 %", "Conclusion : SATISFAISANT"}, {}},
        {"S4", 0, 2, 3, QLocale::French, {"Taux de travail : 0 %"}, {"Conclusion"}},
        // Never calculated: the two efforts equal (0), the report stops after
        // the nominal effort, and is closed and shown.
        {"S5", 0, 0, 0, QLocale::C, {"Effort théorique : 0 kN +\\(en DP\\)", "Effort nominal : 0 kN"},
         {"Taux", "Conclusion"}},
        // A calculation that failed somewhere: no rate, no verdict drawn from
        // its figures.
        {"S6", 1500, 2, 3, QLocale::French, {"Effort nominal : 2 kN", "Conclusion : CALCUL INCOMPLET"},
         {"Taux", "SATISFAISANT"}, true},
    };
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    for (const Cas& c : cas) {
        QLocale::setDefault(QLocale(c.langue));
        const ZORPtr z = appui(QString::fromLatin1(c.nom), "NX8-0", c.maxi, c.aComparer);
        z->Support->EffortDP = c.dp;
        z->Support->NomComplet = QStringLiteral("Complet");
        z->Support->CalculIncomplet = c.incomplet;
        ui->documentsOuverts.clear();
        ASSERT_TRUE(rapports::ResultatsSupportEnCours()) << c.nom;
        const QString f = dossier.filePath(QStringLiteral("etude.xlsx.resultats%1.pdf").arg(c.nom));
        const QString t = verifie(f, 1, QStringLiteral("resultats-appui-%1.pdf").arg(c.nom));
        EXPECT_TRUE(t.contains("Calcul du support")) << c.nom;
        EXPECT_TRUE(t.contains(QStringLiteral("Appui : ") + c.nom)) << c.nom;
        EXPECT_TRUE(t.contains("Description : Desc")) << c.nom;
        EXPECT_TRUE(t.contains("Nom complet : Complet")) << c.nom;
        for (const char* p : c.presents)
            EXPECT_TRUE(contient(t, QString::fromUtf8(p))) << c.nom << " " << p << "\n" << t.toStdString();
        for (const char* a : c.absents)
            EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << c.nom << " " << a;
        ASSERT_EQ(ui->documentsOuverts.size(), 1u);
        EXPECT_EQ(ui->documentsOuverts[0], f);
        EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);
        EXPECT_EQ(ggZOR(), z);
    }
    EXPECT_TRUE(ui->messages.empty());
}

// With a replacement confirmed, the studied pole keeps its own figures; the
// replacement follows under "Remplacé par" with its own; the file keeps the
// pole's name.
TEST_F(Rapports, UnAppuiRemplace)
{
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    const ZORPtr z = appui(QStringLiteral("T02"), "APPUI COMMUN", 4670, 2, QStringLiteral("Bois 8 m"));
    z->Support->Description = QStringLiteral("Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel");
    z->Support->EffortDP = 3;
    reel::choisit(*z, 0, QStringLiteral("Poteau composite 8 m"), 4670);
    ASSERT_TRUE(rapports::ResultatsSupportEnCours());
    const QString f = dossier.filePath("etude.xlsx.resultatsT02.pdf");
    const QString t = verifie(f, 1, "resultats-appui-remplace.pdf");
    int depuis = 0;
    for (const char* p : {"Appui : T02\n", "Description : Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel\n",
                          "Nom complet : Bois 8 m\n", "Effort théorique : 4,67 kN\n", "Effort nominal : 2 kN\n",
                          "Taux de travail : 233,5 %\n", "Conclusion : INSUFFISANT\n",
                          "Remplacé par : NX8-6 - Poteau composite 8 m\n", "Nom complet : NX 8 m 600 daN\n",
                          "Effort théorique : 4,67 kN\n", "Effort nominal : 6 kN\n", "Taux de travail : 77,83 %\n",
                          "Conclusion : SATISFAISANT\n"}) {
        const int i = t.indexOf(QString::fromUtf8(p), depuis);
        EXPECT_GE(i, 0) << p << "\n" << t.toStdString();
        depuis = std::max(depuis, i);
    }
    for (const char* a : {"Remplace l'appui", "Renforcé par"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;

    // Undone: the studied pole alone.
    z->SupportRemplacement.reset();
    ASSERT_TRUE(rapports::ResultatsSupportEnCours());
    const QString u = verifie(f, 1, "resultats-appui-non-remplace.pdf");
    EXPECT_FALSE(u.contains("par :"));
    EXPECT_TRUE(u.contains("Description : Appui commun"));
    EXPECT_TRUE(u.contains("Taux de travail : 233,5 %"));
    EXPECT_TRUE(u.contains("Conclusion : INSUFFISANT"));
    EXPECT_FALSE(u.contains("NX8-6"));
}

TEST_F(Rapports, NomDAppuiQuiNePeutEtreUnNomDeFichier)
{
    ggFichierListeAppuis = dossier.filePath("etude.xlsx");
    // A bidirectional control would show the file's name reversed
    // ("…xslx.exe.jpg") in a file list.
    for (const char* nom : {"../A", "A/B", "C:D", "E*", "F\tG", "H\u202Egpj.exe", "I\u2066J"}) {
        ui->messages.clear();
        ui->documentsOuverts.clear();
        appui(QString::fromUtf8(nom), "NX8-0", 1000, 2);
        EXPECT_FALSE(rapports::ResultatsSupportEnCours()) << nom;
        ASSERT_EQ(ui->messages.size(), 1u) << nom;
        // The pole named, no retry asked: it would fail the same way.
        EXPECT_TRUE(ui->messages[0].startsWith(QStringLiteral("Le fichier .pdf n'est pas écrit.\n\nLe rapport de "
                                                              "l'appui « ") + QString::fromUtf8(nom) +
                                               QStringLiteral(" » n'est pas écrit : ce nom d'appui ne peut pas faire "
                                                              "un nom de fichier")))
            << ui->messages[0].toStdString();
        EXPECT_TRUE(ui->documentsOuverts.empty());
        EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);
    }
    // Nothing written anywhere.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dossier.path()).filePath("../A.pdf")));

    // A report file that cannot be created: the same closing, nothing shown.
    ui->messages.clear();
    ggFichierListeAppuis = dossier.filePath("absent/etude.xlsx");
    EXPECT_FALSE(rapports::ResultatsTousSupports());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->documentsOuverts.empty());
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);
}

TEST_F(Rapports, CommandesDuMenuEtude)
{
    // The study menu's two entries write their reports.
    ggFichierListeAppuis = dossier.filePath("menu.xlsx");
    appui("E1", "EDF BT", 1000, 2);
    menuPrincipal().mnuFichierExportComac->trigger();
    menuPrincipal().mnuFichierExportComac1Support->trigger();
    EXPECT_TRUE(QFileInfo::exists(dossier.filePath("menu.xlsx.resultats.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dossier.filePath("menu.xlsx.resultatsE1.pdf")));
    EXPECT_EQ(ui->documentsOuverts.size(), 2u);
}
