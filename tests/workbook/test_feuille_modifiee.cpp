// An exported annex edited in a spreadsheet program as its users do: columns
// inserted or deleted, title rows deleted, a pole's rows sorted or its row
// deleted or emptied, kept columns typed over, numbers shown as dates,
// temperatures typed or cleared, a sheet of the user's named like an export.
// Each is read as the user sees it, or refused naming what moved and what to
// do; never read as another study.
#include "AideLecteur.h"
#include "OutilsEcriture.h"
#include "Programme.h"
#include "Tableur.h"
#include "model/Globals.h"
#include "workbook/LecteurEtude.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// P1 to P4 in a line. Export 1 holds P1 on row 9 (default sag), P2 on rows
// 10 (to P1) and 11 (to P3, a sag of 0.4 m measured at 20 °C), P3 on rows 12
// (high level, to P4) and 13 (standard level, back to P2), P4 on row 14.
const char* const kLigne =
    "f = c6.entete(c6.Feuille('Etude'), C1='ligne')\n"
    "c6.appui(f, 9, 'P1', 'NX8-0', '1 rue')\n"
    "c6.direction(f, 9, 'CU 7/10', '30', '0', 'Standard', 'P2')\n"
    "c6.appui(f, 10, 'P2', 'NX8-0', '2 rue')\n"
    "c6.direction(f, 10, 'CU 7/10', '30', '200', 'Standard', 'P1')\n"
    "c6.direction(f, 11, 'CU 7/10', '30', '0', 'Standard', 'P3', W='0,4', X='20')\n"
    "c6.appui(f, 12, 'P3', 'NX8-0', '3 rue')\n"
    "c6.direction(f, 12, 'CU 7/10', '30', '0', 'Haute', 'P4')\n"
    "c6.direction(f, 13, 'CU 7/10', '30', '200', 'Standard', 'P2')\n"
    "c6.appui(f, 14, 'P4', 'NX8-0', '4 rue')\n"
    "c6.direction(f, 14, 'CU 7/10', '30', '200', 'Standard', 'P3')\n"
    "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n";

QJsonObject edit(std::initializer_list<std::pair<const char*, QJsonValue>> champs)
{
    QJsonObject o{{"feuille", "Export 1"}};
    for (const auto& [cle, valeur] : champs)
        o.insert(QString::fromLatin1(cle), valeur);
    return o;
}

class FeuilleModifiee : public TestLecteur {
protected:
    // The line read and exported once: its annex, with the sheet "Export 1".
    QString annexe()
    {
        const QString source = m_dossier.filePath("ligne.xlsx");
        QString erreur;
        EXPECT_TRUE(python(QString::fromLatin1(kLigne), {source}, &erreur)) << erreur.toStdString();
        litFichier(source);
        EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P3", "P4"}));
        completePourLAnnexe("ligne");
        ggFichierListeAppuis = source;
        const QString sortie = m_dossier.filePath("ligne_C6.xlsx");
        EXPECT_TRUE(ggZORCol()->ExportResultatsC6(source, sortie));
        return sortie;
    }
    // The sheet "Export 1" of a workbook read, the messages of the reading.
    std::vector<QString> litExport(const QString& chemin)
    {
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
        ui().messages.clear();
        litFichier(chemin);
        return ui().messages;
    }
    // The study read saved as the program saves it: the description of the
    // workbook written.
    QJsonObject enregistre(const QString& nom)
    {
        const QString sortie = m_dossier.filePath(nom);
        ui().messages.clear();
        EXPECT_TRUE(ggZORCol()->ExportResultatsC6(ggFichierListeAppuis, sortie));
        return decrit(sortie);
    }
    clsDirTV& dir(int pole, int d, int niveau) { return *ggZORCol()->Item(pole)->DirTV(d, niveau); }

    QTemporaryDir m_dossier;
};

QString texteDe(const std::vector<QString>& messages)
{
    QStringList l;
    for (const QString& m : messages)
        l << m;
    return l.join(QStringLiteral("\n---\n"));
}

}

TEST_F(FeuilleModifiee, EditionsDUnTableurLuesOuRefusees)
{
    const QString source = annexe();
    struct Cas {
        const char* nom;
        QJsonArray edits;
        // The poles read, and what the reading says (a part of its message);
        // no message when empty.
        QStringList poles;
        QString message;
    };
    // A direction row whose column AV names another pole than the pole row
    // above it.
    auto dAutrui = [](int ligne, const char* appui, const char* dessus, int ligneDessus, const QString& ou,
                      const char* colonne = "AW") {
        return QStringLiteral("Attention ligne %1 : cette direction (câble CU 7/10) est une direction de l'appui %2 "
                              "(colonne %6), or une ligne sans nom d'appui est lue comme une direction de l'appui "
                              "nommé au-dessus d'elle (%3, ligne %4) ; %5. Veuillez remettre chaque direction sous la "
                              "ligne de son appui SVP ; si cette ligne a été copiée exprès pour l'appui %3, videz la "
                              "cellule %6.")
            .arg(ligne)
            .arg(QString::fromLatin1(appui), QString::fromLatin1(dessus))
            .arg(ligneDessus)
            .arg(ou, QString::fromLatin1(colonne) + QString::number(ligne));
    };
    // A column of the export deleted: its mark is broken.
    auto marqueCassee = [](const char* quoi) {
        return QStringLiteral("Erreur import liste appuis : la feuille « Export 1 » a été écrite par ZOR NX, qui a "
                              "nommé chaque colonne et chaque cellule qu'il lit pour les retrouver où qu'elles aillent ; "
                              "or %1 a été supprimée")
            .arg(QString::fromUtf8(quoi));
    };
    const QString plusBas = QStringLiteral("la ligne de cet appui est plus bas, ligne %1 : les lignes ont été triées ou "
                                           "déplacées et cette direction se trouve au-dessus de la ligne de son appui");
    const QString supprimee = QStringLiteral("aucune ligne d'appui de la feuille n'est celle de cet appui : sa ligne a "
                                             "été supprimée ou vidée");
    const QString titres = QStringLiteral(
        "Erreur import liste appuis : la ligne %1 de la feuille « Export 1 » porte les données de l'appui P1 (câble CU "
        "7/10), or ZOR NX lit les titres en lignes 7 et 8 et les données à partir de la ligne 9 : une ligne de titres "
        "a été supprimée. Veuillez insérer %2 au-dessus de la ligne %1");
    const std::vector<Cas> cas = {
        // A column inserted before W, or among the kept columns, a title
        // cleared: every column read where its mark went. X deleted: what
        // it held is not read elsewhere.
        {"colonne_inseree", {edit({{"insere_colonnes", "W"}})}, {"P1", "P2", "P3", "P4"}, {}},
        {"colonne_supprimee", {edit({{"supprime_colonnes", "X"}})}, {},
         marqueCassee("la colonne X (la température de la flèche)")},
        {"colonne_gardee", {edit({{"insere_colonnes", "AQ"}})}, {"P1", "P2", "P3", "P4"}, {}},
        {"titre_efface", {edit({{"efface", "AQ7"}})}, {"P1", "P2", "P3", "P4"}, {}},
        // The kept columns deleted: what they kept is named.
        {"gardees_supprimees", {edit({{"supprime_colonnes", "AP"}, {"nombre", 8}})}, {},
         marqueCassee("la colonne AP (les nappes d'avant remplacement (« Retour appui initial »))")},
        // Title rows deleted: P1 would not be read.
        {"ligne_8", {edit({{"supprime_lignes", 8}})}, {}, titres.arg("8", "une ligne vide")},
        {"ligne_7", {edit({{"supprime_lignes", 7}})}, {}, titres.arg("8", "une ligne vide")},
        {"lignes_7_8", {edit({{"supprime_lignes", 7}, {"nombre", 2}})}, {}, titres.arg("7", "deux lignes vides")},
        // A pole's rows sorted (its direction rows above its pole row), its
        // pole row deleted: each direction row says whose it is, whether it
        // goes back to the pole above (P3's to P2) or elsewhere (P2's to P3
        // under P1).
        {"tri", {edit({{"trie", "12:13"}, {"colonne", "Y"}})}, {"P1", "P2"}, dAutrui(12, "P3", "P2", 10, plusBas.arg(13))},
        {"appui_supprime", {edit({{"supprime_lignes", 12}})}, {"P1", "P2"}, dAutrui(12, "P3", "P2", 10, supprimee)},
        {"tri_ailleurs", {edit({{"trie", "10:11"}, {"colonne", "Y"}, {"decroissant", true}})}, {"P1"},
         dAutrui(10, "P2", "P1", 9, plusBas.arg(11))},
        {"appui_supprime_ailleurs", {edit({{"supprime_lignes", 10}})}, {"P1"}, dAutrui(10, "P2", "P1", 9, supprimee)},
        // Column AV deleted, filled down with one name, its title typed over:
        // the sort is still caught.
        {"tri_sans_av", {edit({{"supprime_colonnes", "AV"}}), edit({{"trie", "12:13"}, {"colonne", "Y"}})}, {},
         marqueCassee("la colonne AV (l'appui de chaque ligne)")},
        {"tri_av_recopiee",
         {edit({{"saisit", "AV7"}, {"valeur", "Appui de ligne"}}), edit({{"saisit", "AV10"}, {"valeur", "P1"}}),
          edit({{"saisit", "AV11"}, {"valeur", "P1"}}), edit({{"saisit", "AV12"}, {"valeur", "P1"}}),
          edit({{"saisit", "AV13"}, {"valeur", "P1"}}), edit({{"saisit", "AV14"}, {"valeur", "P1"}}),
          edit({{"trie", "12:13"}, {"colonne", "Y"}})},
         {"P1", "P2"}, dAutrui(12, "P3", "P2", 10, plusBas.arg(13))},
        // The printed part alone sorted: the kept cells are no longer on
        // their rows.
        {"tri_imprime", {edit({{"trie", "9:14"}, {"colonne", "Y"}, {"colonnes", "A:AO"}})}, {},
         "Erreur import liste appuis : dans la feuille « Export 1 », les cellules que ZOR NX garde à droite de "
         "l'annexe (colonnes AP à AW) ne sont plus sur la ligne qu'elles décrivent : en colonne AW, la ligne 9 décrit "
         "la ligne "},
        {"cellules_inserees", {edit({{"insere_cellules", "A10:AO10"}})}, {},
         "Erreur import liste appuis : dans la feuille « Export 1 », les cellules que ZOR NX garde à droite de "
         "l'annexe (colonnes AP à AW) ne sont plus sur la ligne qu'elles décrivent : en colonne AW, la ligne 10 "
         "décrit la ligne 11 (P2 | CU 7/10 | Standard | P1)"},
        // A span, an angle, a cable emptied on a direction row.
        {"portee_videe", {edit({{"efface", "T11"}})}, {"P1", "P2"},
         "Erreur import liste appuis : la cellule T11 de la feuille « Export 1 » est vide, or elle doit contenir la "
         "portée de cette direction (en mètres)."},
        {"angle_vide", {edit({{"efface", "U13"}})}, {"P1", "P2", "P3"},
         "Erreur import liste appuis : la cellule U13 de la feuille « Export 1 » est vide, or elle doit contenir "
         "l'angle de cette direction"},
        {"cable_vide", {edit({{"efface", "S10"}})}, {"P1"},
         "Erreur import liste appuis : la cellule S10 de la feuille « Export 1 » est vide, or elle doit contenir le "
         "câble de la direction que porte cette ligne (colonne T remplie)."},
        // Rows copied: P3's whole block as a new pole P5 is read; P3's row to
        // P2 pasted under P4 is refused until its AV cell is cleared.
        {"bloc_copie", {edit({{"copie", "A12:AV13"}, {"vers", "A15"}}), edit({{"saisit", "A15"}, {"valeur", "P5"}})},
         {"P1", "P2", "P3", "P4", "P5"}, {}},
        {"ligne_copiee", {edit({{"copie", "A13:AV13"}, {"vers", "A15"}})}, {"P1", "P2", "P3", "P4"},
         dAutrui(15, "P3", "P4", 14,
                 QStringLiteral("la ligne de cet appui est plus haut, ligne 12 : cette ligne a été déplacée ou copiée "
                                "sous un autre appui"),
                 "AV")},
        {"ligne_copiee_av_videe", {edit({{"copie", "A13:AV13"}, {"vers", "A15"}}), edit({{"efface", "AV15"}})},
         {"P1", "P2", "P3", "P4"}, {}},
        // The whole row copied: its kept row says whose it was.
        {"ligne_entiere_copiee", {edit({{"copie", "A13:AW13"}, {"vers", "A15"}})}, {"P1", "P2", "P3", "P4"},
         dAutrui(15, "P3", "P4", 14,
                 QStringLiteral("la ligne de cet appui est plus haut, ligne 12 : cette ligne a été déplacée ou copiée "
                                "sous un autre appui"))},
        // P3's row emptied from A to R: its directions are not P2's.
        {"appui_vide", {edit({{"efface", "A12:R12"}})}, {"P1", "P2"},
         "Attention ligne 12 : cette ligne porte les données d'un appui (colonnes Z, AA, AI, AN) mais pas son nom en "
         "colonne A"},
        // The default sag kept in AQ typed over with a text.
        {"aq_texte", {edit({{"saisit", "AQ9"}, {"valeur", "abc"}})}, {},
         "Erreur import liste appuis : la cellule AQ9 de la feuille « Export 1 » doit contenir une flèche en mètres : « "
         "abc » ne convient pas."},
    };
    QMap<QString, QJsonArray> edits;
    for (const Cas& c : cas)
        edits.insert(m_dossier.filePath(QString::fromLatin1(c.nom) + ".xlsx"), c.edits);
    QString erreur;
    ASSERT_TRUE(essai::EditeAvecTableur(source, edits, &erreur)) << erreur.toStdString();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<QString> messages = litExport(m_dossier.filePath(QString::fromLatin1(c.nom) + ".xlsx"));
        EXPECT_EQ(nomsPoles(), c.poles);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << texteDe(messages).toStdString();
            continue;
        }
        if (messages.size() != 1u) {
            ADD_FAILURE() << texteDe(messages).toStdString();
            continue;
        }
        EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString() << "\n" << c.message.toStdString();
    }

    // The kept column past an inserted one still says which sag is the
    // table's: P1's stays a default sag, P2's to P3 measured.
    litExport(m_dossier.filePath("colonne_gardee.xlsx"));
    EXPECT_FALSE(dir(0, 0, 1).ReleveFleche);
    EXPECT_TRUE(dir(1, 1, 1).ReleveFleche);
    EXPECT_DOUBLE_EQ(dir(1, 1, 1).teta0, 20);
}

// Numbers shown as dates where a text is read, a level before a replacement
// on a pole that has none, temperatures typed beside a default sag or
// cleared beside a measured one, a user's sheet "Export final": read as the
// user sees them and saved so.
TEST_F(FeuilleModifiee, ValeursLuesCommeLUtilisateurLesVoit)
{
    const QString source = annexe();
    const QString chemin = m_dossier.filePath("modifiee.xlsx");
    QString erreur;
    ASSERT_TRUE(essai::EditeAvecTableur(
        source,
        {{chemin,
          {edit({{"saisit", "D9"}, {"valeur", 47.3912}}), edit({{"format", "D9"}, {"code", "DD/MM/YYYY HH:MM:SS"}}),
           edit({{"saisit", "Y14"}, {"valeur", 12}}), edit({{"format", "Y14"}, {"code", "DD/MM/YYYY"}}),
           edit({{"saisit", "AP9"}, {"valeur", "Haute 1"}}), edit({{"saisit", "X9"}, {"valeur", 30}}),
           edit({{"efface", "X11"}}), QJsonObject{{"ajoute_feuille", "Export final"}}}}},
        &erreur))
        << erreur.toStdString();
    const std::vector<QString> messages = litExport(chemin);
    ASSERT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(messages,
              (std::vector<QString>{
                  "Attention : ces flèches relevées n'ont pas de température en colonne X, ZOR NX les prend à 15 °C : "
                  "X11\r\nAttention : la flèche de ces lignes est la flèche par défaut du tableau des flèches, à 15 °C ; "
                  "la température tapée en colonne X n'est pas lue (tapez en W la flèche relevée à cette température) "
                  ": X9"}));
    EXPECT_EQ(ggZORCol()->Item(0)->Support->posx, "47.3912");
    EXPECT_EQ(dir(3, 0, 1).SupportAdjacent, "12");
    EXPECT_FALSE(dir(0, 0, 1).APlaceAvant()) << "P1 is not replaced";
    EXPECT_FALSE(dir(0, 0, 1).ReleveFleche);
    EXPECT_DOUBLE_EQ(dir(0, 0, 1).teta0, 15);
    EXPECT_TRUE(dir(1, 1, 1).ReleveFleche);
    EXPECT_DOUBLE_EQ(dir(1, 1, 1).teta0, 15);

    // Saved: the next export sheet is numbered past the user's sheet.
    const QJsonObject d = enregistre("enregistree.xlsx");
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Etude", "Bases", "Photos", "Export 1", "Export final", "Export 2"}));
    EXPECT_DOUBLE_EQ(cell(d, "Export 2", "D9")["valeur"].toDouble(), 47.3912);
    EXPECT_EQ(cell(d, "Export 2", "Y14")["valeur"].toString(), "12");
    EXPECT_TRUE(cell(d, "Export 2", "AP9")["valeur"].toString().isEmpty());
    EXPECT_DOUBLE_EQ(cell(d, "Export 2", "X9")["valeur"].toDouble(), 15);
    EXPECT_DOUBLE_EQ(cell(d, "Export 2", "X11")["valeur"].toDouble(), 15);
    // Each row of a pole says whose it is.
    const std::pair<const char*, const char*> appuis[] = {{"AV12", "P3"}, {"AV13", "P3"}, {"AV14", "P4"}};
    for (const auto& [ref, appui] : appuis)
        EXPECT_EQ(cell(d, "Export 2", ref)["valeur"].toString(), appui) << ref;
}

// A formula whose value the file does not hold, as a program that does not
// calculate writes it (openpyxl: <f>20+0</f><v></v>): refused naming the
// cell, never read as an empty cell.
TEST_F(FeuilleModifiee, FormuleSansValeurRefusee)
{
    const QString source = annexe();
    for (const char* ref : {"X11", "Y9", "C1"}) {
        SCOPED_TRACE(ref);
        const QString chemin = m_dossier.filePath(QStringLiteral("formule_%1.xlsx").arg(ref));
        const essai::Execution e = essai::lance(
            QStringLiteral("/usr/bin/python3"),
            {"-c",
             "import sys, openpyxl\nc = openpyxl.load_workbook(sys.argv[1])\nc['Export 1'][sys.argv[3]] = '=20+0'\n"
             "c.save(sys.argv[2])\n",
             source, chemin, QString::fromLatin1(ref)});
        ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
        const std::vector<QString> messages = litExport(chemin);
        if (messages.size() != 1u) {
            ADD_FAILURE() << texteDe(messages).toStdString();
            continue;
        }
        EXPECT_TRUE(messages[0].contains(QStringLiteral("la cellule %1 de la feuille « Export 1 » contient une formule "
                                                        "sans valeur calculée")
                                             .arg(ref)))
            << messages[0].toStdString();
    }
}

namespace {

// What a study read holds that an edit of the sheet could change: the
// header's values, each pole's and each direction's.
QString resume()
{
    QStringList l;
    const clsZORCol& e = *ggZORCol();
    l << QStringLiteral("cuivre %1, mutualisé %2, amont %3, branchement %4")
             .arg(e.Cuivre)
             .arg(e.FTTxMutualise)
             .arg(e.FTTxAmont)
             .arg(e.FTTxBranchement);
    for (const ZORPtr& z : e) {
        const clsSupport& s = *z->Support;
        QStringList h;
        for (int i = 0; i < 4; ++i)
            h << z->Hypotheses(i)->Nom;
        l << QStringList{s.Nom, s.RefMirald, s.Adresse, s.posx, s.posy, s.Commentaire, s.Milieu, s.TypeBoitier,
                         QString::number(s.ForfaitBranchementsTV), QString::number(s.ForfaitBranchementsFO),
                         QString::number(s.optLovage), z->Commune, z->Insee, z->RefCommande, z->DateCommande,
                         z->Operateur, z->Centre, h.join(QLatin1Char('/'))}
                 .join(QStringLiteral(", "));
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < z->nbDirTV(n); ++d) {
                const clsDirTV& dir = *z->DirTV(d, n);
                l << QStringLiteral("  %1 %2 : %3 m, %4 gr, flèche %5 %6 à %7, vers %8")
                         .arg(n)
                         .arg(dir.Cable)
                         .arg(dir.Portee)
                         .arg(dir.Angle)
                         .arg(dir.Fleche)
                         .arg(dir.ReleveFleche ? "relevée" : "par défaut")
                         .arg(dir.teta0)
                         .arg(dir.SupportAdjacent);
            }
    }
    return l.join(QLatin1Char('\n'));
}

}

// Columns of the export cut and pasted elsewhere by LibreOffice (two
// columns swapped), columns inserted before them: each column and header
// cell is read where its mark went, the study read is the one exported.
// The marks survive a workbook saved again by LibreOffice or by openpyxl.
TEST_F(FeuilleModifiee, ColonnesDeplaceesLuesOuEllesSont)
{
    const QString exporte = annexe();
    // A comment, a lump sum and a measured sag of P1 that the swaps below
    // would lose or exchange.
    const QString source = m_dossier.filePath("commentee.xlsx");
    QString erreur;
    ASSERT_TRUE(essai::EditeAvecTableur(
        exporte,
        {{source,
          {edit({{"saisit", "AO9"}, {"valeur", "Poteau penché"}}), edit({{"saisit", "Z9"}, {"valeur", "Oui"}})}}},
        &erreur))
        << erreur.toStdString();
    litExport(source);
    const QString attendu = resume();
    ASSERT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P3", "P4"}));
    ASSERT_TRUE(attendu.contains("Poteau penché")) << attendu.toStdString();

    // Saved again by openpyxl, as a script of the user's would.
    const QString parOpenpyxl = m_dossier.filePath("openpyxl.xlsx");
    const essai::Execution e = essai::lance(
        QStringLiteral("/usr/bin/python3"),
        {"-c", "import sys, openpyxl\nc = openpyxl.load_workbook(sys.argv[1])\nc.save(sys.argv[2])\n", source,
         parOpenpyxl});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();

    auto deplace = [](const char* colonne, const char* avant) {
        return edit({{"deplace_colonne", colonne}, {"avant", avant}});
    };
    const std::vector<std::pair<const char*, QJsonArray>> cas = {
        {"tel_quel", {}},
        {"w_x", {deplace("X", "W")}},
        {"t_u", {deplace("U", "T")}},
        {"d_e", {deplace("E", "D")}},
        {"c_d", {deplace("D", "C")}},
        {"z_aa", {deplace("AA", "Z")}},
        {"an_ao", {deplace("AO", "AN")}},
        {"w_loin", {deplace("W", "AE")}},
        {"a_apres", {deplace("A", "AX")}},
        {"inseree_c", {edit({{"insere_colonnes", "C"}, {"nombre", 2}})}},
        {"supprimee_ab", {edit({{"supprime_colonnes", "AB"}})}},
    };
    for (const QString& depart : {source, parOpenpyxl}) {
        QMap<QString, QJsonArray> edits;
        for (const auto& [nom, e] : cas)
            edits.insert(m_dossier.filePath(QString::fromLatin1(nom) + ".xlsx"), e);
        ASSERT_TRUE(essai::EditeAvecTableur(depart, edits, &erreur)) << erreur.toStdString();
        for (const auto& [nom, e] : cas) {
            SCOPED_TRACE(depart.toStdString() + " " + nom);
            const std::vector<QString> messages = litExport(m_dossier.filePath(QString::fromLatin1(nom) + ".xlsx"));
            EXPECT_TRUE(messages.empty()) << texteDe(messages).toStdString();
            EXPECT_EQ(resume(), attendu);
        }
    }

    // Saved after the swap of W and X, the next export is the study read.
    litExport(m_dossier.filePath("w_x.xlsx"));
    const QJsonObject d = enregistre("w_x_enregistree.xlsx");
    EXPECT_DOUBLE_EQ(cell(d, "Export 2", "W11")["valeur"].toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(cell(d, "Export 2", "X11")["valeur"].toDouble(), 20);
    EXPECT_EQ(cell(d, "Export 2", "AO9")["valeur"].toString(), "Poteau penché");
}

// An export sheet without marks (written before them) that lost its kept
// columns is read as filled by hand, and says what it loses.
TEST_F(FeuilleModifiee, ExportSansSesColonnesGardeesDit)
{
    const QString source = annexe();
    const QString chemin = m_dossier.filePath("sans_marques.xlsx");
    const essai::Execution e = essai::lance(
        QStringLiteral("/usr/bin/python3"),
        {"-c",
         "import sys, openpyxl\nc = openpyxl.load_workbook(sys.argv[1])\n"
         "for n in [d for d in c.defined_names.definedName if d.name.startswith('ZORNX_')]:\n"
         "    c.defined_names.definedName.remove(n)\n"
         "c['Export 1'].delete_cols(42, 8)\nc.save(sys.argv[2])\n",
         source, chemin});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    const std::vector<QString> messages = litExport(chemin);
    EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P3", "P4"}));
    ASSERT_EQ(messages.size(), 1u) << texteDe(messages).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral(
        "Attention : la feuille « Export 1 » porte le nom d'un export de ZOR NX, mais n'a plus les colonnes que "
        "l'export garde à droite de l'annexe (AP à AV) ni leurs titres en ligne 7 : elle est lue comme une feuille "
        "remplie à la main, et ce que ces colonnes gardaient est perdu : les flèches par défaut")))
        << messages[0].toStdString();
}

// A study read in part is not saved as the annex's newest export without
// the user's say, told which rows were not read and where it would go.
TEST_F(FeuilleModifiee, EtudeLueEnPartieNonEnregistreeSansLeDire)
{
    const QString source = annexe();
    const QString chemin = m_dossier.filePath("arretee.xlsx");
    QString erreur;
    ASSERT_TRUE(essai::EditeAvecTableur(source, {{chemin, {edit({{"efface", "A12:AW13"}})}}}, &erreur))
        << erreur.toStdString();
    litExport(chemin);
    ASSERT_EQ(nomsPoles(), (QStringList{"P1", "P2"}));
    ASSERT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Arret);
    ggFichierListeAppuis = chemin;
    const QString sortie = m_dossier.filePath("arretee_C6.xlsx");
    ui().confirmations.clear();
    ui().reponsesConfirmation = {false};
    EXPECT_FALSE(ggZORCol()->ExportResultatsC6(chemin, sortie));
    EXPECT_FALSE(QFileInfo::exists(sortie));
    ASSERT_EQ(ui().confirmations.size(), 1u);
    const QString question = ui().confirmations[0];
    EXPECT_TRUE(question.contains(QStringLiteral("n'a été lue qu'en partie (2 appuis)"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("L'appui P4 (ligne 14) et les appuis qui le suivent ne sont pas lus"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(sortie))) << question.toStdString();
    // Asked again each time, until the user says to save what was read.
    ui().reponsesConfirmation = {true};
    EXPECT_TRUE(ggZORCol()->ExportResultatsC6(chemin, sortie));
    EXPECT_EQ(ui().confirmations.size(), 2u);
    EXPECT_TRUE(ggZORCol()->ExportResultatsC6(sortie, sortie));
    EXPECT_EQ(ui().confirmations.size(), 2u);
}

