/*
 * Fills the first sheet of one pole's C4 record from a pole calculation. Remplit opens a Manques,
 * names the sheet, then runs the situation, identification, height, type and field-code steps in
 * turn, each writing text or an "X" tick into fixed cells. Every cell write goes through ecrit,
 * which runs it under exports::essaie: a failed write leaves the cell as the file had it and is
 * noted under the field's name, and those notes become the returned list. Most tick groups are
 * emptied before they are ticked, so a sheet filled over an earlier record keeps no stale ticks.
 */
#include "exports/FicheMIRALD.h"
#include "model/Erreur.h"
#include "exports/Remplissage.h"
#include "model/clsZOR.h"
#include "workbook/EcritureEtude.h"
#include "classeur/Mesure.h"
#include <QDate>

namespace ficheC4 {

namespace {

// The tick written into a box.
const QString X = QStringLiteral("X");
// The height of the form's rows.
constexpr double HauteurLigne = 13.5;

// The field a cell holds, as the engineer knows it; else the cell.
QString champ(const char* adresse)
{
    // Failures are noted under these names: champ("D8") gives "nom", while an address not listed,
    // such as "G5", gives "cellule G5".
    const std::pair<const char*, const char*> noms[] = {
        {"I3", "sous-traitant"}, {"I4", "référence de commande"}, {"R2", "date"}, {"D8", "nom"},
        {"J8", "adresse"},       {"D9", "commune"},               {"K9", "code INSEE"}, {"S9", "centre"},
        {"C11", "coordonnée X"}, {"M11", "coordonnée Y"},
    };
    for (const auto& [a, nom] : noms)
        if (qstrcmp(a, adresse) == 0)
            return QString::fromUtf8(nom);
    return QStringLiteral("cellule ") + QString::fromLatin1(adresse);
}

// One write: a cell that cannot be written keeps what the file had, and is
// noted.
void ecrit(const classeur::Worksheet& f, const char* adresse, const QString& valeur)
{
    // The write runs inside essaie, so a thrown exception ends only this write and is noted, for
    // example as "nom (cause)".
    exports::essaie(champ(adresse), [&] { f.Range(QString::fromLatin1(adresse)).Value(valeur); });
}

// Clearing goes through ecrit too, so a box that cannot be emptied is noted like any failed write.
void vide(const classeur::Worksheet& f, std::initializer_list<const char*> cellules)
{
    for (const char* c : cellules)
        ecrit(f, c, QString());
}

// One field code and the cell its tick goes into.
struct Code {
    const char* code;
    const char* cellule;
};

// The cell of the code the trimmed text equals; nullptr when none.
template <size_t N>
const char* celluleDuCode(const QString& texte, const Code (&codes)[N])
{
    // Spaces around the code are ignored, but the match is exact and case-sensitive. The first
    // matching entry wins.
    const QString t = texte.trimmed();
    for (const Code& c : codes)
        if (t == QLatin1String(c.code))
            return c.cellule;
    return nullptr;
}

// True only when t equals one entry whole; no trimming here.
bool parmi(const QString& t, std::initializer_list<const char*> liste)
{
    for (const char* l : liste)
        if (t == QLatin1String(l))
            return true;
    return false;
}

void situation(const classeur::Worksheet& f, const clsZOR& zor)
{
    // Every situation box is cleared first, so that a record rewritten over
    // an earlier one never says both "replaced" and "reinforced".
    vide(f, {"G5", "G6", "N5", "N6"});
    // True whenever a replacement or reinforcement pole is set.
    const bool choisi = bool(zor.SupportRemplacement);
    if (!choisi)
        ecrit(f, "G5", X);
    if (choisi && zor.OptionRemplacement == 0)
        ecrit(f, "G6", X);
    if (choisi && zor.OptionRemplacement == 1)
        ecrit(f, "N5", X);
    // N6 can be ticked together with G5, but never when a replacement is chosen.
    if (zor.Support->o_ControleVerticalite == 2 && !choisi)
        ecrit(f, "N6", X);
}

void identification(const classeur::Worksheet& f, const clsZOR& zor)
{
    // zor.Support must be set; it is dereferenced here.
    const clsSupport& s = *zor.Support;
    ecrit(f, "I3", zor.SousTraitant);
    ecrit(f, "I4", zor.RefCommande);
    // The leading apostrophe makes the spreadsheet keep the value as text, not turn it into a
    // date. The date is the day of the export.
    ecrit(f, "R2", QStringLiteral("'") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The same apostrophe keeps a name made only of digits as text.
    ecrit(f, "D8", QStringLiteral("'") + s.Nom);
    ecrit(f, "J8", s.Adresse);
    ecrit(f, "D9", zor.Commune);
    ecrit(f, "K9", zor.Insee);
    ecrit(f, "S9", zor.Centre);
    // The coordinates, a number kept a number.
    exports::essaie(champ("C11"), [&] { ecriture::EcritCoordonnee(f.Range(QStringLiteral("C11")), s.posx); });
    exports::essaie(champ("M11"), [&] { ecriture::EcritCoordonnee(f.Range(QStringLiteral("M11")), s.posy); });

    // The names and long texts of the record shown whole at the form's size:
    // their rows at the form's height, raised where a text needs more lines.
    for (int l : {3, 4, 8, 9})
        saute([&] { f.Rows(l).RowHeight(HauteurLigne); });
    // Each range spans the cells of one field, and its text is given so MontreEnEntier can raise
    // the row. The rows were reset first, so a raise starts from HauteurLigne.
    const std::pair<const char*, QString> champs[] = {{"I3:P3", zor.SousTraitant}, {"I4:P4", zor.RefCommande},
                                                      {"D8:H8", s.Nom},            {"J8:U8", s.Adresse},
                                                      {"D9:H9", zor.Commune},      {"S9:U9", zor.Centre}};
    for (const auto& [champ, texte] : champs)
        saute([&] {
            // Wrapped over lines, never made smaller to fit.
            const auto r = f.Range(QString::fromLatin1(champ));
            // Shrinking is turned off so that wrapping, not a smaller font, makes the text fit.
            r.ShrinkToFit(false);
            r.WrapText(true);
            classeur::MontreEnEntier(r, texte);
        });
}

void hauteur(const classeur::Worksheet& f, const clsSupport& d)
{
    // All five height boxes are emptied before one is ticked.
    vide(f, {"T18", "T19", "T20", "Q19", "Q20"});
    const double h = d.Hauteur;
    // Exact comparisons: 6 and 6.25 share T18, and a height such as 9 or 6.5 leaves every box
    // empty.
    if (h == 6.25 || h == 6)
        ecrit(f, "T18", X);
    else if (h == 7)
        ecrit(f, "Q19", X);
    else if (h == 8)
        ecrit(f, "T19", X);
    else if (h == 10)
        ecrit(f, "Q20", X);
    else if (h == 12)
        ecrit(f, "T20", X);
}

void type(const classeur::Worksheet& f, const clsSupport& d)
{
    // All twelve type boxes are emptied first.
    vide(f, {"E18", "H18", "K18", "N18", "E19", "H19", "K19", "N19", "E20", "H20", "K20", "N20"});
    const QString& nature = d.Nature;
    const QString classe = d.Classe.trimmed();
    // The first two characters of the reference. A shorter reference gives a shorter prefix, which
    // matches none of the prefix tests.
    const QString prefixe = d.RefMirald.left(2);
    // The three natures are exact and exclusive. A pole of another nature can still tick N19, E19
    // or N18 through the class and reference tests.
    const bool bois = nature == QLatin1String("NX");
    const bool metal = nature == QLatin1String("FM");
    const bool composite = nature == QLatin1String("F");
    // Each test that holds ticks its cell; several may tick the same cell.
    const struct {
        bool test;
        const char* cellule;
    } tests[] = {
        {d.Classe.startsWith(QLatin1Char('H')), "N19"},
        {bois, "E18"},
        {bois && parmi(classe, {"NXX", "NXY", "NXZ"}), "N20"},
        {bois && classe == QLatin1String("JNX"), "K19"},
        {bois && prefixe == QLatin1String("B3"), "N18"},
        {metal, "E19"},
        {metal && parmi(classe, {"NXMX", "NXMY", "NXMZ"}), "N20"},
        {metal && classe == QLatin1String("JNXM"), "K19"},
        {metal && prefixe == QLatin1String("MS"), "H18"},
        {metal && prefixe == QLatin1String("MI"), "H19"},
        {metal && parmi(prefixe, {"M2", "M0", "ME"}), "H20"},
        {metal && parmi(prefixe, {"MF", "M4"}), "K20"},
        {metal && parmi(prefixe, {"MC", "ME"}), "N20"},
        {metal && prefixe == QLatin1String("MH"), "N19"},
        {metal && prefixe == QLatin1String("M3"), "N18"},
        {composite, "E20"},
        {composite && prefixe == QLatin1String("FS"), "H18"},
        {composite && prefixe == QLatin1String("FL"), "H20"},
        {composite && prefixe == QLatin1String("FR"), "K20"},
        {composite && prefixe == QLatin1String("FC"), "N20"},
        {composite && prefixe == QLatin1String("FH"), "N19"},
        {parmi(d.RefMirald, {"197", "198"}), "E19"},
        {d.Classe.endsWith(QLatin1Char('Z')), "N18"},
    };
    // Tests are applied in table order. A cell hit twice is simply written twice.
    for (const auto& t : tests)
        if (t.test)
            ecrit(f, t.cellule, X);
}

// Each code maps to exactly one cell.
const Code kMilieux[] = {{"BMP", "T22"}, {"TER", "T23"}, {"ROC", "T24"}, {"SOC", "T25"}};
const Code kVoisinages[] = {{"BNC", "T26"}, {"BNP", "T27"}, {"BGC", "T28"}, {"BGP", "T29"},
                            {"HAC", "T30"}, {"HAP", "T31"}, {"HBC", "T32"}, {"HBP", "T33"}};
const Code kVehicules[] = {{"INV", "T34"}, {"IN8", "T35"}, {"IN9", "T36"}};
const Code kStrategiques[] = {{"SPB", "J29"}, {"SPC", "J30"}, {"PCG", "J31"}, {"PCP", "J32"},
                              {"PCH", "J33"}, {"TCR", "J37"}, {"TDL", "J38"}, {"TRM", "J39"},
                              {"TRN", "J40"}, {"VID", "J41"}, {"PCE", "T38"}};

void codesTerrain(const classeur::Worksheet& f, const clsSupport& s, QString& nomsVoisinageElec)
{
    // Every milieu cell is written once, X on the match and empty on the others, instead of
    // clearing and then ticking.
    const char* milieu = celluleDuCode(s.Milieu, kMilieux);
    for (const Code& c : kMilieux)
        ecrit(f, c.cellule, milieu && qstrcmp(milieu, c.cellule) == 0 ? X : QString());

    for (const Code& c : kVoisinages)
        ecrit(f, c.cellule, QString());
    // The name is appended only when a known code matches, with no separator.
    if (const char* v = celluleDuCode(s.VoisinageElec, kVoisinages)) {
        ecrit(f, v, X);
        nomsVoisinageElec += s.Nom;
    }

    for (const Code& c : kVehicules)
        ecrit(f, c.cellule, QString());
    // Vehicle codes follow the same clear-then-tick order as the surroundings codes.
    if (const char* v = celluleDuCode(s.Vehicule, kVehicules))
        ecrit(f, v, X);

    // Strategic codes are ticked, never cleared: the record is finished by hand.
    if (const char* v = celluleDuCode(s.Strategique, kStrategiques))
        ecrit(f, v, X);
}

}

// With no replacement, zor.Support is dereferenced and must be set.
const clsSupport& SupportDecrit(const clsZOR& zor)
{
    return zor.SupportRemplacement ? *zor.SupportRemplacement : *zor.Support;
}

QStringList Remplit(const classeur::Worksheet& f, const clsZOR& zor, QString& nomsVoisinageElec)
{
    // The Manques must exist before the first write so that essaie has somewhere to note. It
    // collects until Remplit returns.
    const exports::Manques manques;
    // A name the sheet cannot take: the template's name stays.
    saute([&] { f.Name(zor.Support->Nom); });
    const clsSupport& decrit = SupportDecrit(zor);
    situation(f, zor);
    identification(f, zor);
    hauteur(f, decrit);
    type(f, decrit);
    // The field codes come from the studied pole, not the described one.
    codesTerrain(f, *zor.Support, nomsVoisinageElec);
    // Ticked when "ANC" appears anywhere in the described pole's reference.
    if (decrit.RefMirald.contains(QLatin1String("ANC")))
        ecrit(f, "J22", X);
    // The list is copied out before the Manques is destroyed.
    return manques.liste();
}

}
