// Round trip: a study read from a workbook, exported, and read again from its
// export sheet is the same study with the same results, but for what the
// export is known to change; its first sheet still reads as before.
#include "model/Texte.h"
#include "AideLecteur.h"
#include "classeur/Classeur.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "OutilsEcriture.h"
#include "calc/Recherche.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every field the reader fills, and the results of the calculation.
QJsonObject instantane(const clsZORCol& col)
{
    QJsonObject e;
    e["Cuivre"] = col.Cuivre;
    e["FTTxMutualise"] = col.FTTxMutualise;
    e["FTTxAmont"] = col.FTTxAmont;
    e["FTTxBranchement"] = col.FTTxBranchement;
    QJsonArray poles;
    for (const ZORPtr& z : col) {
        const clsSupport& S = *z->Support;
        QJsonObject p;
        for (auto [cle, val] : std::initializer_list<std::pair<const char*, QString>>{
                 {"Commune", z->Commune}, {"Insee", z->Insee}, {"Operateur", z->Operateur}, {"Centre", z->Centre},
                 {"SousTraitant", z->SousTraitant}, {"RefCommande", z->RefCommande}, {"DateCommande", z->DateCommande},
                 {"Nom", S.Nom}, {"RefMirald", S.RefMirald}, {"Adresse", S.Adresse}, {"posx", S.posx}, {"posy", S.posy},
                 {"Declassement", S.Declassement}, {"Milieu", S.Milieu}, {"VoisinageElec", S.VoisinageElec},
                 {"Strategique", S.Strategique}, {"Vehicule", S.Vehicule}, {"TypeBoitier", S.TypeBoitier},
                 {"NbBoitiers", S.NbBoitiers}, {"optTransitionAS", S.optTransitionAS}, {"Commentaire", S.Commentaire},
                 {"CommentaireHauteur", S.CommentaireHauteur}, {"CauseDemandeHauteur", S.CauseDemandeHauteur}})
            p[cle] = val;
        for (int h = 0; h < 4; ++h)
            p[QStringLiteral("Hypothese%1").arg(h)] = z->Hypotheses(h)->Nom;
        for (int h = 0; h < 4; ++h)
            p[QStringLiteral("HAccro%1").arg(h)] = z->HAccro(h);
        for (auto [cle, val] : std::initializer_list<std::pair<const char*, double>>{
                 {"o_Visuel", S.o_Visuel}, {"o_ControleVerticalite", S.o_ControleVerticalite},
                 {"o_ControleFlambement", S.o_ControleFlambement}, {"o_VoisinageERDF", S.o_VoisinageERDF},
                 {"o_PointeCarree", S.o_PointeCarree}, {"o_Secousses", S.o_Secousses}, {"o_Percussion", S.o_Percussion},
                 {"o_EtiquetteJaune", S.o_EtiquetteJaune}, {"optUtilisable", S.optUtilisable},
                 {"ForfaitBranchementsTV", S.ForfaitBranchementsTV}, {"ForfaitBranchementsFO", S.ForfaitBranchementsFO},
                 {"optPoseRehausse", S.optPoseRehausse}, {"TransitionDistance", S.TransitionDistance},
                 {"optLovage", S.optLovage}, {"Omega", S.Omega}, {"NbHypo", z->NbHypo},
                 {"DemandeHauteur", S.DemandeHauteur},
                 {"OptionRemplacement", z->SupportRemplacement ? z->OptionRemplacement : -1},
                 // Results.
                 {"EffortMaxi", S.EffortMaxi}, {"EffortMaxiSansFibre", S.EffortMaxiSansFibre},
                 {"EffortAComparer", S.EffortAComparer}, {"EffortAComparerSansFibre", S.EffortAComparerSansFibre},
                 {"EffortMaxiHypo0", S.EffortMaxiHypo(0)}, {"EffortMaxiHypo1", S.EffortMaxiHypo(1)},
                 {"EffortMaxiHypo2", S.EffortMaxiHypo(2)}, {"EffortMaxiHypo3", S.EffortMaxiHypo(3)},
                 {"Propositions", z->SupportsProposes ? z->SupportsProposes->Count() : -1}})
            p[cle] = val;
        p["Remplacement"] = z->SupportRemplacement ? z->SupportRemplacement->RefMirald : QStringLiteral("(aucun)");
        QJsonArray directions;
        for (int r = 0; r < 4; ++r)
            for (int d = 0; d < z->nbDirTV(r); ++d) {
                const clsDirTV& D = *z->DirTV(d, r);
                directions.append(QJsonObject{{"nappe", r}, {"Cable", D.Cable}, {"Portee", D.Portee}, {"Angle", D.Angle},
                                              {"Fleche", D.Fleche}, {"ReleveFleche", D.ReleveFleche}, {"teta0", D.teta0},
                                              {"SupportAdjacent", D.SupportAdjacent},
                                              {"EstDirectionAjoutee", D.EstDirectionAjoutee}});
            }
        p["directions"] = directions;
        poles.append(p);
    }
    e["poles"] = poles;
    return e;
}

// What the annex needs and a study lacks, entered as the editors would.
void completePourLAnnexe(clsZORCol& etude)
{
    for (const ZORPtr& z : etude) {
        clsSupport& S = *z->Support;
        if (S.Milieu.isEmpty())
            S.Milieu = QStringLiteral("Urbain");
        if (S.posx.isEmpty())
            S.posx = QStringLiteral("45.2");
        if (S.posy.isEmpty())
            S.posy = QStringLiteral("4,5");
    }
}

// Points out the first differences field by field.
void compare(const QJsonObject& attendu, const QJsonObject& obtenu, const std::string& quoi)
{
    if (attendu == obtenu)
        return;
    const QJsonArray a = attendu["poles"].toArray(), b = obtenu["poles"].toArray();
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (auto cle : {"Cuivre", "FTTxMutualise", "FTTxAmont", "FTTxBranchement"})
        EXPECT_EQ(attendu[cle], obtenu[cle]) << quoi << " " << cle;
    for (int i = 0; i < a.size(); ++i) {
        const QJsonObject p = a[i].toObject(), q = b[i].toObject();
        for (const QString& cle : p.keys())
            EXPECT_EQ(p[cle], q[cle]) << quoi << " pole " << i << " " << cle.toStdString() << "\n attendu "
                                      << QJsonDocument(QJsonArray{p[cle]}).toJson(QJsonDocument::Compact).toStdString()
                                      << "\n obtenu  "
                                      << QJsonDocument(QJsonArray{q[cle]}).toJson(QJsonDocument::Compact).toStdString();
    }
}

// The reader tests' setting (benchmark catalogue, scripted user, log), with
// the sheet choice answered as asked.
class AllerRetour : public TestLecteur {
protected:
    void SetUp() override
    {
        TestLecteur::SetUp();
        lecteur::choixFeuille() = [this](const QStringList& noms) {
            m_offertes = noms;
            return m_reponse;
        };
    }
    // Reads a workbook into a new current study, answering the sheet choice.
    void lit(const QString& chemin, const QString& reponse = QStringLiteral("-1"))
    {
        m_reponse = reponse;
        litFichier(chemin);
    }
    QString copie(const QString& nom)
    {
        const QString c = m_dossier.path() + QLatin1Char('/') + nom + QStringLiteral(".xlsx");
        QFile::copy(fixtureEtude(nom), c);
        return c;
    }

    QTemporaryDir m_dossier;
    QString m_reponse;
    QStringList m_offertes;
};

TEST_F(AllerRetour, LaFeuilleDExportRelueDonneLaMemeEtude)
{
    const QString source = copie(QStringLiteral("normal"));
    lit(source);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    completePourLAnnexe(*ggZORCol());
    const ZORPtr p1 = ggZORCol()->Item(0), p2 = ggZORCol()->Item(1), p3 = ggZORCol()->Item(2);
    EXPECT_EQ(p2->DirTV(0, 1)->teta0, 12.5);
    Utile::ConfirmeSupportRemplacement(*p3, QStringLiteral("NX8-0"));
    const int amontLu = ggZORCol()->FTTxAmont;
    ggZORCol()->FTTxAmont = amontLu == 1 ? 2 : 1;
    ggFichierEtude = source;
    ggFichierListeAppuis = source;
    ggZOR() = p2;
    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6OK()) << (ui().messages.empty() ? "" : ui().messages[0].toStdString());
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source));
    const QJsonObject avant = instantane(*ggZORCol());
    const QString sortie = m_dossier.path() + QStringLiteral("/ CMD-42 _C6.xlsx");
    ASSERT_TRUE(QFile::exists(sortie));
    garde(sortie, QStringLiteral("aller-retour.xlsx"));

    // The export sheet read again.
    lit(sortie, QStringLiteral("2"));
    EXPECT_EQ(m_offertes, (QStringList{"Etude", "Bases", "Photos", "Export 1"}));
    ASSERT_EQ(ggZORCol()->Count(), 3) << (ui().messages.empty() ? "" : ui().messages.back().toStdString());
    // The upstream flag as the study had it; every sag as it was, a default
    // sag still a default one.
    QJsonObject attendu = avant;
    EXPECT_NE(attendu["FTTxAmont"].toInt(), amontLu);
    QJsonArray poles = attendu["poles"].toArray();
    // A pole without directions carries its replacement on no row.
    QJsonObject p3a = poles[2].toObject();
    p3a["Remplacement"] = QStringLiteral("(aucun)");
    p3a["OptionRemplacement"] = -1;
    poles[2] = p3a;
    attendu["poles"] = poles;
    // The temperature of a measured sag, 12.5, read back as written: the
    // efforts are the same to the last digit.
    const QJsonObject relu = instantane(*ggZORCol());
    compare(attendu, relu, "export sheet");

    // The first sheet of the saved workbook reads as the source does.
    lit(source);
    const QJsonObject source1 = instantane(*ggZORCol());
    lit(sortie, QStringLiteral("1"));
    compare(source1, instantane(*ggZORCol()), "first sheet");
}

// The comment column written, read back and written again gives the same
// texts: the higher-pole request is kept, no blank is added.
TEST_F(AllerRetour, LaColonneDesCommentairesRelueEtReecriteEstLaMeme)
{
    const QString source = copie(QStringLiteral("normal"));
    lit(source);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    const ZORPtr p1 = ggZORCol()->Item(0), p2 = ggZORCol()->Item(1), p3 = ggZORCol()->Item(2);
    // As read from the study: the request and its cause split off the comment.
    EXPECT_EQ(p1->Support->DemandeHauteur, 1);
    EXPECT_EQ(p1->Support->CauseDemandeHauteur, " trop bas");
    // A request without a comment, a comment without a request.
    p2->Support->Commentaire.clear();
    p2->Support->DemandeHauteur = 1;
    p2->Support->CauseDemandeHauteur = QStringLiteral("TRM");
    p3->Support->Commentaire = QStringLiteral("Appui penché");
    p3->Support->DemandeHauteur = 0;
    completePourLAnnexe(*ggZORCol());
    auto exporte = [&] {
        ggFichierListeAppuis = source;
        ggZOR()->RefCommande.clear(); // saved over the study workbook
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6OK()) << (ui().messages.empty() ? "" : ui().messages[0].toStdString());
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source));
    };
    exporte();
    lit(source, QStringLiteral("2"));
    ASSERT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(ggZORCol()->Item(1)->Support->DemandeHauteur, 1);
    EXPECT_EQ(ggZORCol()->Item(2)->Support->DemandeHauteur, 0);
    exporte();
    garde(source, QStringLiteral("aller-retour-commentaires.xlsx"));

    const QJsonObject d = decrit(source);
    ASSERT_EQ(d["feuilles"].toArray().size(), 5);
    auto colonneAO = [&](const QString& feuille) {
        QStringList textes;
        const QJsonObject cellules = d["contenu"][feuille]["cellules"].toObject();
        for (auto it = cellules.begin(); it != cellules.end(); ++it)
            if (it.key().startsWith(QLatin1String("AO")))
                textes << it.key() + QLatin1Char('=') + it.value().toObject()["valeur"].toString();
        return textes;
    };
    const QStringList premier = colonneAO(QStringLiteral("Export 1"));
    EXPECT_EQ(colonneAO(QStringLiteral("Export 2")), premier);
    const QString texte = premier.join(QLatin1Char('|')) + QLatin1Char('|');
    EXPECT_TRUE(texte.contains(QStringLiteral("=Texte libre Demande hauteur supérieure cause: trop bas|"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("=Demande hauteur supérieure cause:TRM|"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("=Appui penché|"))) << texte.toStdString();
}

TEST_F(AllerRetour, ChiffresEtPoteauxSansResultats)
{
    // Numbers held as numbers in the source, shown as dates, or as texts with
    // a comma; one pole, three poles, orientations (the export writes P2's
    // "Haute" direction on its pole row: the orientation still comes from its
    // direction back to P1), one from an angle of 140.6; a workbook of the
    // 1904 date system; saved over the study workbook.
    for (const char* nom : {"nombres", "un_appui", "trois_appuis", "orientation", "formats_nombres", "orientation_decimale",
                            "date_1904"}) {
        const QString source = copie(QString::fromLatin1(nom));
        lit(source);
        for (const ZORPtr& z : *ggZORCol()) {
            clsSupport& S = *z->Support;
            if (S.Milieu.isEmpty())
                S.Milieu = QStringLiteral("Rural");
            if (S.posx.isEmpty() || S.posx == QLatin1String("0"))
                S.posx = QStringLiteral("1");
            if (S.posy.isEmpty() || S.posy == QLatin1String("0"))
                S.posy = QStringLiteral("2");
            if (S.Adresse.trimmed().isEmpty())
                S.Adresse = QStringLiteral("rue");
        }
        ggFichierListeAppuis = source;
        ggZOR()->RefCommande.clear(); // saved over the study workbook
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6OK()) << nom << " " << (ui().messages.empty() ? "" : ui().messages[0].toStdString());
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source)) << nom;
        QJsonObject attendu = instantane(*ggZORCol());
        lit(source, QStringLiteral("2"));
        QJsonArray poles = attendu["poles"].toArray();
        for (int i = 0; i < poles.size(); ++i) {
            QJsonObject p = poles[i].toObject();
            p["RefCommande"] = QString();
            poles[i] = p;
        }
        attendu["poles"] = poles;
        QJsonObject relu = instantane(*ggZORCol());
        compare(attendu, relu, nom);
    }
}

}

// Texts that begin with an apostrophe (an address, a comment, an environment
// and a pole name): the export writes them so that they read back as they
// are, through the outside reader and the program's own, export after export.
TEST_F(AllerRetour, UneApostropheEnTeteDeTexteRelueTelleQuelle)
{
    const QString source = copie(QStringLiteral("apostrophes"));
    lit(source);
    ASSERT_EQ(ggZORCol()->Count(), 2);
    ggZORCol()->Item(1)->Support->Nom = QStringLiteral("'P2");
    ggZORCol()->Item(0)->DirTV(0, 1)->SupportAdjacent = QStringLiteral("'P2");
    ggZORCol()->Item(1)->Support->Commentaire = QStringLiteral("''deux");
    auto verifie = [&](const char* quoi) {
        SCOPED_TRACE(quoi);
        ASSERT_EQ(ggZORCol()->Count(), 2);
        const clsSupport& p1 = *ggZORCol()->Item(0)->Support;
        const clsSupport& p2 = *ggZORCol()->Item(1)->Support;
        EXPECT_EQ(p1.Adresse, "'quoted");
        EXPECT_EQ(p1.Commentaire, "'entre apostrophes'");
        EXPECT_EQ(p2.Milieu, "'Urbain");
        EXPECT_EQ(p2.Nom, "'P2");
        EXPECT_EQ(p2.Commentaire, "''deux");
        EXPECT_EQ(ggZORCol()->Item(0)->DirTV(0, 1)->SupportAdjacent, "'P2");
    };
    verifie("lu");
    completePourLAnnexe(*ggZORCol());
    for (int fois = 1; fois <= 2; ++fois) {
        ggFichierListeAppuis = source;
        ggZOR()->RefCommande.clear(); // saved over the study workbook
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6OK()) << (ui().messages.empty() ? "" : ui().messages[0].toStdString());
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source));
        lit(source, QString::number(fois + 1));
        verifie(fois == 1 ? "relu" : "relu après un deuxième export");
    }
    garde(source, QStringLiteral("aller-retour-apostrophes.xlsx"));
    const QJsonObject d = decrit(source);
    for (const char* feuille : {"Export 1", "Export 2"}) {
        const QJsonObject cellules = d["contenu"][QString::fromLatin1(feuille)]["cellules"].toObject();
        EXPECT_EQ(cellules["C9"]["valeur"].toString(), "'quoted") << feuille;
        EXPECT_EQ(cellules["AO9"]["valeur"].toString(), "'entre apostrophes'") << feuille;
        EXPECT_EQ(cellules["A10"]["valeur"].toString(), "'P2") << feuille;
        EXPECT_EQ(cellules["O10"]["valeur"].toString(), "'Urbain") << feuille;
        EXPECT_EQ(cellules["Y9"]["valeur"].toString(), "'P2") << feuille;
    }
}

// Italics on the study sheet the user filled mean nothing: only an export
// sheet marks its default sags so; a sag typed there stays measured.
TEST_F(AllerRetour, FlecheEnItaliqueDeLaFeuilleDeLUtilisateurResteRelevee)
{
    const QString source = copie(QStringLiteral("normal"));
    lit(source);
    const QJsonObject attendu = instantane(*ggZORCol());
    int relevees = 0;
    for (const ZORPtr& z : *ggZORCol())
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < z->nbDirTV(n); ++d)
                relevees += z->DirTV(d, n)->ReleveFleche;
    ASSERT_GT(relevees, 0);
    const QString italique = m_dossier.path() + QStringLiteral("/italique.xlsx");
    {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(source);
        wb.Sheets(1).Range(QStringLiteral("W9:W60")).Font().Italic(true);
        ASSERT_TRUE(wb.Sheets(1).Range(QStringLiteral("W9")).Font().Italic());
        wb.SaveAs(italique);
    }
    lit(italique);
    QJsonObject relu = instantane(*ggZORCol());
    EXPECT_EQ(relu["poles"], attendu["poles"]);
}

// A user's own sheet named like an export, whose template puts measured sags
// in italics: they are the user's measured sags, read as such.
TEST_F(AllerRetour, FeuilleExportDeLUtilisateurAvecFlechesEnItalique)
{
    const QString source = copie(QStringLiteral("normal"));
    lit(source);
    const QJsonObject attendu = instantane(*ggZORCol());
    const QString chantier = m_dossier.path() + QStringLiteral("/chantier.xlsx");
    {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(source);
        wb.Sheets(1).Name(QStringLiteral("Export chantier"));
        wb.Sheets(1).Range(QStringLiteral("W9:W60")).Font().Italic(true);
        wb.SaveAs(chantier);
    }
    lit(chantier);
    EXPECT_EQ(instantane(*ggZORCol())["poles"], attendu["poles"]);
}

// What the program saves it reads back: heights typed for a pole, a span of
// 5 cm whose default sag (the sag table's first row) is longer than the span,
// a measured sag; a study holding what the annex could not read back is not
// written.
TEST_F(AllerRetour, CeQueLeProgrammeEnregistreIlLeRelit)
{
    const QString source = copie(QStringLiteral("normal"));
    lit(source);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    completePourLAnnexe(*ggZORCol());
    const ZORPtr p1 = ggZORCol()->Item(0), p2 = ggZORCol()->Item(1);
    for (int k = 0; k < 3; ++k)
        p2->HAccro(k, 6.0 - 0.5 * k);
    clsDirTV& courte = *p1->DirTV(0, 1);
    courte.Portee = 0.05;
    courte.ReleveFleche = false;
    courte.Fleche = 0;
    // A default sag is the table's, at 15 °C.
    courte.teta0 = 15;
    ggFichierEtude = source;
    ggFichierListeAppuis = source;
    Utile::RecalculeEtude();
    ASSERT_GT(courte.Fleche, courte.Portee);
    ggZOR() = p1;
    const QJsonObject avant = instantane(*ggZORCol());

    // A measured sag longer than its span, a span beyond 10 km: refused, no file.
    const QString sortie = m_dossier.path() + QStringLiteral("/ CMD-42 _C6.xlsx");
    {
        clsDirTV& d = *p2->DirTV(0, 1);
        const clsDirTV garde = d;
        d.ReleveFleche = true;
        d.Fleche = d.Portee + 10;
        p1->DirTV(0, 0)->Portee = 12000;
        ui().messages.clear();
        EXPECT_FALSE(ggZORCol()->ExportResultatsC6(source));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(
            QStringLiteral("Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des directions dont l'annexe "
                           "ne pourrait pas relire les valeurs :\r\nP1 (Haute, direction 1 : portée de 12000, attendue "
                           "de 0 à 10000 m)\r\nP2 (Standard, direction 1 : flèche de ")))
            << ui().messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(sortie));
        d = garde;
        p1->DirTV(0, 0)->Portee = avant["poles"].toArray()[0].toObject()["directions"].toArray()[0].toObject()["Portee"].toDouble();
    }

    // An attachment height above the pole's own or below the ground: the
    // reader would refuse it, the writer does.
    for (double h : {p2->Support->Hauteur + 1, -2.0}) {
        const double garde = p2->HAccro(1);
        p2->HAccro(1, h);
        ui().messages.clear();
        EXPECT_FALSE(ggZORCol()->ExportResultatsC6(source));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(
            QStringLiteral("Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des appuis dont l'annexe ne "
                           "pourrait pas relire les hauteurs d'accrochage :\r\nP2 (Standard : hauteur d'accrochage de ") +
            Texte::CStr(h) + QStringLiteral(" m, attendue de 0 à ")))
            << ui().messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(sortie));
        p2->HAccro(1, garde);
    }

    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source)) << ui().messages[0].toStdString();
    const QJsonObject ecrit = instantane(*ggZORCol());
    lit(sortie, QStringLiteral("2"));
    EXPECT_EQ(ggZORCol()->Count(), 3) << (ui().messages.empty() ? "" : ui().messages.back().toStdString());
    compare(ecrit, instantane(*ggZORCol()), "annex read again");
    EXPECT_EQ(ggZORCol()->Item(1)->HAccro(0), 6.0);
    EXPECT_FALSE(ggZORCol()->Item(0)->DirTV(0, 1)->ReleveFleche);
}
