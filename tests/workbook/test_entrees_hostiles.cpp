// Study workbooks and catalogues as they arrive from elsewhere: numbers no
// study holds, rows past the reader's limit, catalogue values that are no
// numbers. Nothing is read or calculated in silence.
#include "AideLecteur.h"
#include "Programme.h"
#include "calc/ZORCalc.h"
#include "model/Globals.h"
#include "refdb/lectbd.h"
#include "workbook/LecteurEtude.h"
#include <QTemporaryDir>

// A number of a direction that no study holds, or a cell that holds no number
// where one belongs (letters, "NaN", a boolean, a text the workbook lacks),
// is refused with the cell named, as an error value is; P1, read before,
// stays and is calculated. The numbers real studies hold still read, and an
// empty cell reads as before. The headless driver exports nothing.
TEST_F(TestLecteur, NombresImpossiblesRefusesAvecLaCellule)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("etude.xlsx");
    // Row 10 is P2's pole row and its first direction (span 30); each cell
    // given is a text unless given as a number or a boolean; "manquant" makes
    // it a text whose index the table of shared texts does not reach.
    const QString script = QStringLiteral(
        "import re, zipfile\n"
        "f = c6.etude_simple('Etude', 2)\n"
        "a = sys.argv[3:]\n"
        "manquants = []\n"
        "for i in range(0, len(a), 3):\n"
        "    c, v, forme = a[i:i + 3]\n"
        "    f[c] = float(v) if forme == 'nombre' else (v == 'vrai') if forme == 'booleen' else v\n"
        "    if forme == 'manquant':\n"
        "        manquants.append(c)\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n"
        "with zipfile.ZipFile(sys.argv[2]) as z:\n"
        "    parties = {n: z.read(n) for n in z.namelist()}\n"
        "for c in manquants:\n"
        "    parties['xl/worksheets/sheet1.xml'] = re.sub(('(<c r=\"%s\" t=\"s\"><v>)[0-9]+' % c).encode(),\n"
        "        lambda m: m.group(1) + b'99999', parties['xl/worksheets/sheet1.xml'])\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for n, d in parties.items():\n"
        "        z.writestr(n, d)\n");
    struct Cas {
        std::vector<const char*> cellules;   // cell, value, form
        const char* refusee;                 // the cell refused; nullptr: read
        QString refus;
    };
    const QString portee = QStringLiteral("doit contenir une portée de 0 à 10000 m");
    const QString angle = QStringLiteral("doit contenir un angle de -4000 à 4000 grades");
    const QString fleche = QStringLiteral("doit contenir une flèche de 0 à 30 m (la portée)");
    const QString temperature = QStringLiteral("doit contenir une température de -100 à 100 °C");
    const Cas cas[] = {
        {{"T10", "-30", "texte"}, "T10", portee + " : « -30 » ne convient pas."},
        {{"T10", "-0,5", "texte"}, "T10", portee + " : « -0,5 » ne convient pas."},
        {{"T10", "25000", "nombre"}, "T10", portee + " : « 25000 » ne convient pas."},
        {{"T10", "1e400", "texte"}, "T10", portee + " : « 1e400 » ne convient pas."},
        {{"U10", "1e300", "nombre"}, "U10", angle + " : « 1E+300 » ne convient pas."},
        {{"U10", "-4000,5", "texte"}, "U10", angle + " : « -4000,5 » ne convient pas."},
        {{"W10", "9e999", "texte"}, "W10", fleche + " : « 9e999 » ne convient pas."},
        // No number where one belongs: a text is a number only whole, never
        // by its head (a letter O for a zero, an exponent d, a hexadecimal
        // prefix, a unit), and its own cell is named.
        {{"T10", "abc", "texte"}, "T10", portee + " : « abc » ne convient pas."},
        {{"T10", "4O", "texte"}, "T10", portee + " : « 4O » ne convient pas."},
        {{"T10", "12d1", "texte"}, "T10", portee + " : « 12d1 » ne convient pas."},
        {{"T10", "0x10", "texte"}, "T10", portee + " : « 0x10 » ne convient pas."},
        {{"T10", " 30 m", "texte"}, "T10", portee + " : «  30 m » ne convient pas."},
        {{"U10", "1 2", "texte"}, "U10", angle + " : « 1 2 » ne convient pas."},
        {{"W10", "0,5", "texte", "X10", "12,5°", "texte"}, "X10", temperature + " : « 12,5° » ne convient pas."},
        {{"T10", "lettres", "texte"}, "T10", portee + " : « lettres » ne convient pas."},
        {{"T10", "NaN", "texte"}, "T10", portee + " : « NaN » ne convient pas."},
        {{"T10", "nan", "nombre"}, "T10", portee + " : « nan » ne convient pas."},
        {{"U10", "vrai", "booleen"}, "U10", angle + " : « Vrai » ne convient pas."},
        {{"W10", "abc", "texte"}, "W10", fleche + " : « abc » ne convient pas."},
        {{"W10", "0,5", "texte", "X10", "chaud", "texte"}, "X10", temperature + " : « chaud » ne convient pas."},
        {{"T10", "30", "manquant"}, "T10",
         "renvoie à un texte que le classeur ne contient pas : sa table des textes partagés (xl/sharedStrings.xml) "
         "manque ou est incomplète, les textes du classeur manquent."},
        // A sag or a temperature no line has.
        {{"W10", "0,95", "texte", "X10", "1e300", "nombre"}, "X10", temperature + " : « 1E+300 » ne convient pas."},
        {{"W10", "0,5", "texte", "X10", "-150", "texte"}, "X10", temperature + " : « -150 » ne convient pas."},
        {{"W10", "-0,5", "texte"}, "W10", fleche + " : « -0,5 » ne convient pas."},
        {{"W10", "31", "nombre"}, "W10", fleche + " : « 31 » ne convient pas."},
        // Read.
        {{"T10", "0", "texte"}, nullptr, {}},
        {{"T10", "", "texte"}, nullptr, {}},
        {{"T10", "10000", "nombre"}, nullptr, {}},
        {{"U10", "-399,5", "texte"}, nullptr, {}},
        {{"U10", "4000", "texte"}, nullptr, {}},
        {{"U10", "-,5", "texte"}, nullptr, {}},
        {{"W10", "1e-400", "texte"}, nullptr, {}},
        {{"W10", "0", "nombre"}, nullptr, {}},
        {{"W10", "30", "nombre", "X10", "-40", "texte"}, nullptr, {}},
        {{"W10", "0,95", "texte", "X10", "45", "nombre"}, nullptr, {}},
        {{"T10", " 30,5 ", "texte"}, nullptr, {}},
        {{"W10", "0.5", "texte", "X10", "12,5", "texte"}, nullptr, {}},
    };
    for (const Cas& c : cas) {
        QStringList arguments{chemin};
        for (const char* a : c.cellules)
            arguments << QString::fromUtf8(a);
        SCOPED_TRACE(arguments.mid(1).join(' ').toStdString());
        QString erreur;
        ASSERT_TRUE(python(script, arguments, &erreur)) << erreur.toStdString();
        ui().messages.clear();
        litFichier(chemin);
        if (!c.refusee) {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
            EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2"}));
            EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
            continue;
        }
        const QString message = QStringLiteral("Erreur import liste appuis : la cellule ") + c.refusee +
                                QStringLiteral(" de la feuille « Etude » ") + c.refus;
        EXPECT_EQ(ui().messages, std::vector<QString>{message});
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Echec);
        EXPECT_TRUE(journal().contains("import liste appuis, erreur " + message.mid(29)));
        EXPECT_EQ(nomsPoles(), QStringList{"P1"});
        EXPECT_GT(ggZORCol()->Item(0)->Support->EffortMaxi, 0);
    }

    // The headless driver says the refusal and exports nothing.
    ASSERT_TRUE(python(script, {chemin, "T10", "abc", "texte"}));
    const QString sortie = dossier.filePath("sortie.xlsx");
    const essai::Execution e = essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), chemin, "--export", sortie});
    const QString dit = QString::fromUtf8(e.sortie + e.erreur);
    EXPECT_NE(e.statut, 0) << dit.toStdString();
    EXPECT_TRUE(dit.contains("la cellule T10 de la feuille « Etude » doit contenir une portée")) << dit.toStdString();
    EXPECT_FALSE(dit.contains("Export terminé")) << dit.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

// Rows past the reader's last row: the reading says where it stopped and
// which pole is the first left out. A pole whose rows go on past the limit is
// left out with the others rather than calculated without its last spans; the
// headless driver exports nothing. Cut between two poles, the poles above are
// all read; a row past the limit that adds nothing to a pole (a lump sum
// without pole name) cuts none.
TEST_F(TestLecteur, LignesAuDelaDeLaLimiteDites)
{
    QTemporaryDir dossier;
    // 400 poles of 25 directions: A0399's rows are 9984 to 10008.
    const QString coupe = dossier.filePath("coupe.xlsx");
    ASSERT_TRUE(generateur({"etude", coupe, "--appuis", "400", "--directions", "25", "--catalogue-banc"}));
    // 392 poles of 25 rows and 8 of 24 fill rows 9 to 10000; Q400 is on
    // 10001, or row 10001 holds nothing but a lump sum, with or without Q400
    // on 10002.
    const QString script = QStringLiteral(
        "mode = sys.argv[3]\n"
        "f = c6.entete(c6.Feuille('Etude'))\n"
        "r = 9\n"
        "for i in range(400):\n"
        "    c6.appui(f, r, 'Q%d' % i)\n"
        "    for d in range(25 if i < 392 else 24):\n"
        "        c6.direction(f, r, 'CU 7/10', '30', str(d * 10))\n"
        "        r += 1\n"
        "if mode != 'appui':\n"
        "    f[(r, c6.colonne('Z'))] = 'Oui'\n"
        "    r += 1\n"
        "if mode != 'forfait':\n"
        "    c6.appui(f, r, 'Q400')\n"
        "    c6.direction(f, r, 'CU 7/10', '30', '0')\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n");
    QStringList chemins;
    for (const char* mode : {"appui", "forfait", "forfait_appui"}) {
        chemins << dossier.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(mode)));
        QString erreur;
        ASSERT_TRUE(python(script, {chemins.back(), QString::fromLatin1(mode)}, &erreur)) << erreur.toStdString();
    }

    struct Cas {
        QString chemin;
        int poles;
        QString dernier;
        QString message;   // empty: the reading is whole
    };
    const Cas cas[] = {
        {coupe, 399, "A0398",
         "Attention : la feuille « Etude » a des données au-delà de la ligne 10000, la dernière que ZOR NX lit : la "
         "lecture s'arrête à la ligne 9983. L'appui A0399 (ligne 9984), coupé par cette limite, et les appuis qui le "
         "suivent ne sont pas lus : veuillez partager l'étude en plusieurs classeurs SVP."},
        {chemins[0], 400, "Q399",
         "Attention : la feuille « Etude » a des données au-delà de la ligne 10000, la dernière que ZOR NX lit : la "
         "lecture s'arrête à la ligne 10000. L'appui Q400 (ligne 10001) et les appuis qui le suivent ne sont pas "
         "lus : veuillez partager l'étude en plusieurs classeurs SVP."},
        // A lump sum without pole on row 10001 adds nothing to Q399.
        {chemins[1], 400, "Q399", {}},
        {chemins[2], 400, "Q399",
         "Attention : la feuille « Etude » a des données au-delà de la ligne 10000, la dernière que ZOR NX lit : la "
         "lecture s'arrête à la ligne 10000. L'appui Q400 (ligne 10002) et les appuis qui le suivent ne sont pas "
         "lus : veuillez partager l'étude en plusieurs classeurs SVP."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin.toStdString());
        ui().messages.clear();
        litFichier(c.chemin);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
            EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
        } else {
            EXPECT_EQ(ui().messages, std::vector<QString>{c.message});
            EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Arret);
            EXPECT_EQ(lecteur::dernierBilan().message, c.message);
        }
        ASSERT_EQ(ggZORCol()->Count(), c.poles);
        const clsZOR& dernier = *ggZORCol()->Item(c.poles - 1);
        EXPECT_EQ(dernier.Support->Nom, c.dernier);
        int directions = 0;
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            directions += dernier.nbDirTV(n);
        EXPECT_EQ(directions, c.dernier == "Q399" ? 24 : 25);
        for (const ZORPtr& z : *ggZORCol())
            ASSERT_GT(z->NbHypo, 0) << z->Support->Nom.toStdString();
    }

    const QString sortie = dossier.filePath("sortie.xlsx");
    const essai::Execution e =
        essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), coupe, "--export", sortie});
    EXPECT_EQ(e.statut, 1) << e.erreur.toStdString();
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("A0399")) << e.erreur.toStdString();
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("rien n'est exporté")) << e.erreur.toStdString();
    // Its last word, the refusal, says which rows were not read.
    const QString refus = QString::fromUtf8(e.erreur).section(QStringLiteral("zorcalc : "), -1);
    EXPECT_TRUE(refus.startsWith(QStringLiteral("l'étude n'a été lue qu'en partie"))) << refus.toStdString();
    EXPECT_TRUE(refus.contains(QStringLiteral("A0399"))) << refus.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

// A row without cable or lump sum inside the data (left blank, or whose cable
// cell is merged with the row above) ends the reading as always, and the
// reading says which row and which pole is the first left out; a pole whose
// directions go on past that row is left out with the others. The headless
// driver exports nothing. Rows after the data that hold nothing are no loss.
TEST_F(TestLecteur, LigneSansCableDansLesDonneesDite)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("etude.xlsx");
    // Six poles; P1 on row 9, then two rows per pole from row 10.
    const QString script = QStringLiteral(
        "mode = sys.argv[3]\n"
        "f = c6.entete(c6.Feuille('Etude'))\n"
        "r = 9\n"
        "for i in range(6):\n"
        "    n = 'P%d' % (i + 1)\n"
        "    c6.appui(f, r, n)\n"
        "    c6.direction(f, r, 'CU 7/10', '30', '0', adjacent='P%d' % (i + 2) if i < 5 else '')\n"
        "    if i:\n"
        "        c6.direction(f, r + 1, 'CU 7/10', '30', '200', adjacent='P%d' % i)\n"
        "        r += 1\n"
        "    r += 1\n"
        "    if i == 1 and mode == 'vide':\n"
        "        r += 1\n"
        "if mode == 'fusion':\n"
        "    f['S11'] = None\n"
        "    f.fin = '<mergeCells count=\"1\"><mergeCell ref=\"S10:S11\"/></mergeCells>'\n"
        "if mode == 'apres':\n"
        "    f['B25'] = 'remarque'\n"
        "    f['Z26'] = 'Non'\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n");
    struct Cas {
        const char* mode;
        QStringList poles;
        QString message;   // empty: none
    };
    const Cas cas[] = {
        {"vide", {"P1", "P2"},
         "Attention : la ligne 12 de la feuille « Etude » n'a ni câble ni forfait de branchement : ZOR NX y voit la fin "
         "des données et la lecture s'arrête à la ligne 11. L'appui P3 (ligne 13) et les appuis qui le suivent ne sont "
         "pas lus : veuillez supprimer ou compléter cette ligne SVP."},
        {"fusion", {"P1"},
         "Attention : la ligne 11 de la feuille « Etude » n'a ni câble ni forfait de branchement : ZOR NX y voit la fin "
         "des données et la lecture s'arrête à la ligne 9. L'appui P2 (ligne 10), coupé par cette ligne, et les appuis "
         "qui le suivent ne sont pas lus : veuillez supprimer ou compléter cette ligne SVP."},
        {"apres", {"P1", "P2", "P3", "P4", "P5", "P6"}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode);
        QString erreur;
        ASSERT_TRUE(python(script, {chemin, QString::fromLatin1(c.mode)}, &erreur)) << erreur.toStdString();
        ui().messages.clear();
        litFichier(chemin);
        EXPECT_EQ(nomsPoles(), c.poles);
        for (const ZORPtr& z : *ggZORCol())
            EXPECT_GT(z->NbHypo, 0) << z->Support->Nom.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
            EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
            continue;
        }
        EXPECT_EQ(ui().messages, std::vector<QString>{c.message});
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Arret);

        const QString sortie = dossier.filePath("sortie.xlsx");
        const essai::Execution e =
            essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), chemin, "--export", sortie});
        const QString dit = QString::fromUtf8(e.sortie + e.erreur);
        EXPECT_EQ(e.statut, 1) << dit.toStdString();
        EXPECT_TRUE(dit.contains(c.message)) << dit.toStdString();
        EXPECT_TRUE(dit.contains("rien n'est exporté")) << dit.toStdString();
        EXPECT_FALSE(dit.contains("Export terminé")) << dit.toStdString();
        EXPECT_FALSE(QFileInfo::exists(sortie));
    }
}

// A workbook whose table of shared texts is missing: its texts are said to be
// missing, rather than the version stamp being wrong and no pole read.
TEST_F(TestLecteur, ClasseurSansSesTextes)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("etude.xlsx");
    QString erreur;
    ASSERT_TRUE(python(QStringLiteral(
                           "import zipfile\n"
                           "c6.ecrit_classeur(sys.argv[2], c6.trois(c6.etude_simple('Etude', 2)))\n"
                           "with zipfile.ZipFile(sys.argv[2]) as z:\n"
                           "    parties = {n: z.read(n) for n in z.namelist() if n != 'xl/sharedStrings.xml'}\n"
                           "for n in ('[Content_Types].xml', 'xl/_rels/workbook.xml.rels'):\n"
                           "    t = parties[n].decode()\n"
                           "    i = t.index('sharedStrings')\n"
                           "    debut, fin = t.rindex('<', 0, i), t.index('/>', i) + 2\n"
                           "    parties[n] = (t[:debut] + t[fin:]).encode()\n"
                           "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    for n, d in parties.items():\n"
                           "        z.writestr(n, d)\n"),
                       {chemin}, &erreur))
        << erreur.toStdString();
    litFichier(chemin);
    const QString message = QStringLiteral(
        "Erreur import liste appuis : la cellule S1 de la feuille « Bases » renvoie à un texte que le classeur ne "
        "contient pas : sa table des textes partagés (xl/sharedStrings.xml) manque ou est incomplète, les textes du "
        "classeur manquent.");
    EXPECT_EQ(ui().messages, std::vector<QString>{message});
    EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Echec);
    EXPECT_EQ(ggZORCol()->Count(), 0);

    const QString sortie = dossier.filePath("sortie.xlsx");
    const essai::Execution e = essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), chemin, "--export", sortie});
    const QString dit = QString::fromUtf8(e.sortie + e.erreur);
    EXPECT_NE(e.statut, 0) << dit.toStdString();
    EXPECT_TRUE(dit.contains("les textes du classeur manquent")) << dit.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

// A catalogue value the calculation needs that is no number (edited with
// sqlite3: Null, letters, a decimal comma, a binary value), or a number it
// cannot use (a section, modulus, mass, diameter or pole height of 0 or
// less, a sag of the sag table of 0 or longer than its span), makes the
// calculation of every pole that uses it incomplete, red, with one message
// naming the table, the row and the column, shown whole. A column the
// calculation does not use changes nothing; one only shown or filtered on
// (breaking load, replacement flag) says it reads 0 when it is no number.
TEST_F(TestLecteur, ValeurDuCatalogueQuiNEstPasUnNombre)
{
    // P2 and P3 are green, P1 (pulled one way only) amber.
    lit(QStringLiteral("trois_appuis"));
    ASSERT_EQ(ggZORCol()->Count(), 3);
    std::vector<int> verdicts;
    for (const ZORPtr& z : *ggZORCol())
        verdicts.push_back(ZORCalc::Verdict(*z->Support, true));
    ASSERT_EQ(verdicts, (std::vector<int>{CouleursVerdict::Orange, CouleursVerdict::Vert, CouleursVerdict::Vert}));
    ASSERT_TRUE(ui().messages.empty());

    struct Cas {
        const char* table;
        const char* cle;
        const char* ligne;
        const char* colonne;
        const char* valeur;   // SQL
        QString raison;       // empty: the column changes nothing
        bool incomplet = true;
    };
    const QString inutilisable = QStringLiteral(" ne peut servir au calcul : la valeur doit être plus grande que 0");
    const Cas cas[] = {
        {"Câble", "Nom", "CU 7/10", "Masse linéique", "NULL", "la valeur est vide"},
        {"Câble", "Nom", "CU 7/10", "Diamètre", "'abc'", "« abc » n'est pas un nombre"},
        {"Câble", "Nom", "CU 7/10", "Module d'Young", "'2,0'", "« 2,0 » n'est pas un nombre"},
        {"Support", "RefMirald", "NX8-0", "Effort nominal", "'2,0'", "« 2,0 » n'est pas un nombre"},
        {"Support", "RefMirald", "NX8-0", "Tau en DP", "NULL", "la valeur est vide"},
        {"Hypothèse", "Nom", "A1", "Pression de Vent conducteurs", "'abc'", "« abc » n'est pas un nombre"},
        {"Hypothèse", "Nom", "B1", "Température", "NULL", "la valeur est vide"},
        {"Câble", "Nom", "CU 7/10", "Diamètre", "X'41004243'", "une valeur binaire de 4 octets n'est pas un nombre"},
        {"Câble", "Nom", "CU 7/10", "Module d'Young", "CAST(X'320043' AS TEXT)", "« 2\\x00C » n'est pas un nombre"},
        {"Câble", "Nom", "CU 7/10", "Section réelle", "0", "« 0 »" + inutilisable},
        {"Câble", "Nom", "CU 7/10", "Module d'Young", "0", "« 0 »" + inutilisable},
        {"Câble", "Nom", "CU 7/10", "Masse linéique", "0", "« 0 »" + inutilisable},
        {"Câble", "Nom", "CU 7/10", "Diamètre", "-12", "« -12 »" + inutilisable},
        {"Support", "RefMirald", "NX8-0", "Hauteur totale", "0", "« 0 »" + inutilisable},
        // Spans of 30 m take rows 1 (20 m) and 2 (30 m) of the sag table.
        {"Fleche", "Numero", "2", "Fleche", "0", "la flèche « 0 » de la portée de 30 m ne peut servir au calcul"},
        // A sag too large to round is loaded as 0.
        {"Fleche", "Numero", "1", "Fleche", "1e308", "la flèche « 0 » de la portée de 20 m ne peut servir au calcul"},
        {"Fleche", "Numero", "2", "Fleche", "45", "la flèche « 45 » de la portée de 30 m ne peut servir au calcul"},
        {"Câble", "Nom", "CU 7/10", "Charge de rupture nominale", "'abc'", "« abc » n'est pas un nombre", false},
        {"Support", "RefMirald", "NX8-0", "ElementRemplacement", "'oui'", "« oui » n'est pas un nombre", false},
        {"Fleche", "Numero", "4", "Fleche", "0", {}},
        {"Câble", "Nom", "CU 7/10", "Charge de rupture nominale", "NULL", {}},
        {"Support", "RefMirald", "NX8-0", "Nom", "NULL", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.table) + " " + c.colonne + " = " + c.valeur);
        // Edited while the program is not running, as the catalogue is.
        auto sqlite = [&](const QString& sql) {
            m_base->ferme();
            const essai::Execution e = essai::lance(QStringLiteral("sqlite3"), {m_base->chemin(), sql});
            m_base->ouvre();
            lectbd::ChargeReglages();
            ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
        };
        const QString ou = QStringLiteral(" WHERE \"%1\" = '%2'").arg(QString::fromUtf8(c.cle), QString::fromUtf8(c.ligne));
        const QString table = QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.table));
        const QString colonne = QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.colonne));
        sqlite(QStringLiteral("CREATE TABLE sauve AS SELECT rowid AS r, %1 AS v FROM %2%3; UPDATE %2 SET %1 = %4%3;")
                   .arg(colonne, table, ou, QString::fromUtf8(c.valeur)));
        ui().messages.clear();
        lit(QStringLiteral("trois_appuis"));
        ASSERT_EQ(ggZORCol()->Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const clsSupport& s = *ggZORCol()->Item(i)->Support;
            const bool incomplet = !c.raison.isEmpty() && c.incomplet;
            EXPECT_EQ(s.CalculIncomplet, incomplet) << s.Nom.toStdString();
            EXPECT_EQ(ZORCalc::Verdict(s, true), incomplet ? CouleursVerdict::Rouge : verdicts[size_t(i)])
                << s.Nom.toStdString();
        }
        if (c.raison.isEmpty())
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
        else if (!c.incomplet)
            EXPECT_EQ(ui().messages, std::vector<QString>{QStringLiteral("Erreur : catalogue, table « %1 », ligne « %2 », "
                                                                         "colonne « %3 » : %4 ; la valeur est lue 0")
                                                              .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.ligne),
                                                                   QString::fromUtf8(c.colonne), c.raison)});
        else
            EXPECT_EQ(ui().messages, std::vector<QString>{QStringLiteral("Erreur : catalogue, table « %1 », ligne « %2 », "
                                                                         "colonne « %3 » : %4 ; le calcul des appuis qui "
                                                                         "l'utilisent est incomplet")
                                                              .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.ligne),
                                                                   QString::fromUtf8(c.colonne), c.raison)});
        sqlite(QStringLiteral("UPDATE %2 SET %1 = (SELECT v FROM sauve WHERE r = %2.rowid)%3; DROP TABLE sauve;")
                   .arg(colonne, table, ou));
    }
}

// The point without pole has no height of its own in the catalogue: a height
// of 0 there is no fault, whereas any other pole type of no height is one.
TEST_F(TestLecteur, HauteurNulleDuPointSansAppui)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("etude.xlsx");
    QString erreur;
    ASSERT_TRUE(python(QStringLiteral("f = c6.entete(c6.Feuille('Etude'))\n"
                                      "c6.appui(f, 9, 'P1', sys.argv[3])\n"
                                      "c6.direction(f, 9, 'CU 7/10', '30', '0')\n"
                                      "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n"),
                       {chemin, "INEXISTANT"}, &erreur))
        << erreur.toStdString();
    m_base->ferme();
    const essai::Execution e = essai::lance(
        QStringLiteral("sqlite3"),
        {m_base->chemin(), QStringLiteral("INSERT INTO \"Support\" (\"RefMirald\", \"Classe\", \"Nature\", \"Hauteur totale\", "
                                          "\"Effort nominal\", \"Tau\", \"Effort transversal en DP\", \"Tau en DP\") "
                                          "VALUES ('INEXISTANT', 'NX', 'AU', 0, 2, 0, 1, 0), ('AU0-0', 'NX', 'AU', 0, 2, 0, 1, 0)")});
    m_base->ouvre();
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();

    litFichier(chemin);
    ASSERT_EQ(ggZORCol()->Count(), 1);
    EXPECT_FALSE(ggZORCol()->Item(0)->Support->CalculIncomplet);
    for (const QString& m : ui().messages)
        EXPECT_FALSE(m.startsWith("Erreur : catalogue")) << m.toStdString();

    ASSERT_TRUE(python(QStringLiteral("f = c6.entete(c6.Feuille('Etude'))\n"
                                      "c6.appui(f, 9, 'P1', sys.argv[3])\n"
                                      "c6.direction(f, 9, 'CU 7/10', '30', '0')\n"
                                      "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n"),
                       {chemin, "AU0-0"}, &erreur))
        << erreur.toStdString();
    ui().messages.clear();
    litFichier(chemin);
    ASSERT_EQ(ggZORCol()->Count(), 1);
    EXPECT_TRUE(ggZORCol()->Item(0)->Support->CalculIncomplet);
    EXPECT_EQ(ui().messages, std::vector<QString>{"Erreur : catalogue, table « Support », ligne « AU0-0 », colonne « Hauteur "
                                                  "totale » : « 0 » ne peut servir au calcul : la valeur doit être plus "
                                                  "grande que 0 ; le calcul des appuis qui l'utilisent est incomplet"});
}
