/*
 * Keeps the in-memory model of one workbook package and of the application's list of open
 * workbooks. Opening, whether from a file or as a new workbook, goes through structurer: it
 * follows the package's officeDocument relationship to the workbook part, checks the part's
 * content type, makes one Feuille per sheet element and finds or creates the styles part; the
 * shared strings part is created only when first needed. Format changes are queued by
 * differerFormat and run in grouped passes by appliquerFormats. The accessors ouvert and feuilleDe
 * run that queue before returning, while the SansFormats variants do not. Saving runs
 * appliquerFormats, then preparerEcriture (finishing the sheets, calculation settings, conversion
 * to a plain workbook, orphan parts, clean-up), then the package's writer.
 */
#include "classeur/ClasseurDonnees.h"
#include "classeur/Assainir.h"
#include "classeur/Outils.h"
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace classeur::detail {

namespace {

// Content types given to the parts created here. kTypeClasseur is also what preparerEcriture
// compares the main part against to decide whether a template or macro workbook must be converted.
const char* const kTypeClasseur = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* const kTypeFeuille = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const kTypeStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char* const kTypeChaines = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
// Prefix of relationship types; "styles", "sharedStrings" or "worksheet" is appended to it when a
// relationship is added.
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The order the workbook element's children follow. It is given to xml::enfantOrdonne when a
// missing child such as definedNames, sheets or calcPr has to be created.
constexpr std::initializer_list<const char*> kOrdreClasseur = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

// A worksheet with an empty sheetData, used for the first sheet of a new workbook and for every
// sheet added.
const char* const kFeuilleVide =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
    "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

// The part whose relationships a relationship part holds ("" for the package).
std::string sourceDesRelations(const std::string& rels)
{
    // The last "_rels/" is used. For example, "xl/_rels/workbook.xml.rels" gives "xl/" plus
    // "workbook.xml", and "_rels/.rels" gives "", the package root. A name without "_rels/" or not
    // ending in ".rels" also gives "".
    const auto p = rels.rfind("_rels/");
    if (p == std::string::npos || !rels.ends_with(".rels"))
        return {};
    const std::string fichier = rels.substr(p + 6, rels.size() - p - 6 - 5);
    return rels.substr(0, p) + fichier;
}

}

// ---------------------------------------------------------------- application

void ApplicationDonnees::ajouter(const std::shared_ptr<ClasseurDonnees>& c)
{
    // The workbook last added becomes the active workbook.
    classeurs.push_back(c);
    actif = c;
}

void ApplicationDonnees::retirer(ClasseurDonnees* c)
{
    // Matched by address, since only a raw pointer is given.
    std::erase_if(classeurs, [c](const std::shared_ptr<ClasseurDonnees>& x) { return x.get() == c; });
    // When the active workbook is removed, the last one still open becomes active, or none when no
    // workbook is left.
    if (actif.get() == c)
        actif = classeurs.empty() ? nullptr : classeurs.back();
    // A clipboard taken from the removed workbook is dropped, so no later paste can reach a closed
    // workbook.
    if (pressePapiers && pressePapiers->classeur.get() == c)
        pressePapiers.reset();
}

// Refuses an unset handle (ErreurObjetNonDefini) or a closed workbook. Queued format changes are
// left pending.
ClasseurDonnees& ouvertSansFormats(const std::shared_ptr<ClasseurDonnees>& c)
{
    if (!c)
        echec(QStringLiteral("Variable objet ou variable de bloc With non définie (aucun classeur)."), ErreurObjetNonDefini);
    if (c->ferme)
        echec(QStringLiteral("Le classeur %1 a été fermé.").arg(cite(c->nom)));
    return *c;
}

ClasseurDonnees& ouvert(const std::shared_ptr<ClasseurDonnees>& c)
{
    // Pending format changes are applied first, so that anything read afterwards sees them.
    ouvertSansFormats(c).appliquerFormats();
    return *c;
}

Feuille& feuilleSansFormats(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f)
{
    // The workbook is checked before the sheet, so a closed workbook gives the closed-workbook
    // message even when the sheet handle is also unset.
    ouvertSansFormats(c);
    if (!f)
        echec(QStringLiteral("Variable objet ou variable de bloc With non définie (aucune feuille)."), ErreurObjetNonDefini);
    return *f;
}

Feuille& feuilleDe(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f)
{
    // The sheet is checked before the queue is run, so an unset sheet fails without applying
    // anything.
    Feuille& feuille = feuilleSansFormats(c, f);
    c->appliquerFormats();
    return feuille;
}

// ---------------------------------------------------------------- workbook

ClasseurDonnees::ClasseurDonnees(std::unique_ptr<Paquet> p, QString n) : paquet(std::move(p)), nom(std::move(n))
{
    structurer();
}

ClasseurDonnees::ClasseurDonnees(QString n) : paquet(Paquet::vide(n)), nom(std::move(n))
{
    // A new workbook is built as a minimal package: the root relationship, a workbook part naming
    // the single sheet "Feuil1" (rId1) and styles (rId2), an empty sheet and default styles.
    // structurer then reads it exactly as it would read a file. No shared strings part is made
    // here.
    paquet->creerXml("_rels/.rels", std::string(),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    paquet->creerXml("xl/workbook.xml", kTypeClasseur,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<bookViews><workbookView/></bookViews><sheets><sheet name=\"Feuil1\" sheetId=\"1\" r:id=\"rId1\"/>"
                     "</sheets><calcPr calcId=\"191029\"/></workbook>");
    paquet->creerXml("xl/_rels/workbook.xml.rels", std::string(),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/styles\" Target=\"styles.xml\"/></Relationships>");
    paquet->creerXml("xl/worksheets/sheet1.xml", kTypeFeuille, kFeuilleVide);
    paquet->creerXml("xl/styles.xml", kTypeStyles, Styles::contenuParDefaut());
    structurer();
}

void ClasseurDonnees::structurer()
{
    const QString& n = paquet->nom();
    // The package root's officeDocument relationship locates the main part. An external target
    // cannot be read.
    const auto principal = paquet->relations("").premier("officeDocument");
    if (!principal || principal->externe)
        echec(QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xlsx).").arg(cite(n)));
    // The strict variant of Open XML spells its relationship types under purl.oclc.org, so this
    // variant is detected from the type.
    if (principal->type.find("purl.oclc.org") != std::string::npos)
        echec(QStringLiteral("Le classeur %1 est au format Open XML strict, que ZOR NX ne lit pas : "
                             "enregistrez-le au format Classeur Excel (.xlsx).")
                  .arg(cite(n)));
    partieClasseur = principal->cible;
    const std::string type = paquet->typeContenu(partieClasseur);
    // The binary format is tested before the general type check, so that it gets its own message
    // instead of "not a workbook".
    if (type.find("binary.macroEnabled") != std::string::npos)
        echec(QStringLiteral("Le classeur %1 est au format binaire Excel (.xlsb), que ZOR NX ne lit pas : "
                             "ouvrez-le dans le tableur et enregistrez-le au format Classeur Excel (.xlsx).")
                  .arg(cite(n)));
    // Four main-part types are accepted: workbook, template, and their macro-enabled forms.
    // preparerEcriture turns the last three into a plain workbook when saving.
    if (type.find("spreadsheetml.sheet.main") == std::string::npos &&
        type.find("spreadsheetml.template.main") == std::string::npos &&
        type.find("ms-excel.sheet.macroEnabled.main") == std::string::npos &&
        type.find("ms-excel.template.macroEnabled.main") == std::string::npos)
        echec(QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xlsx).").arg(cite(n)));
    // The content type can be declared for a part the package does not actually hold.
    if (!paquet->existe(partieClasseur))
        echec(QStringLiteral("Le classeur %1 est endommagé ou incomplet : sa partie principale manque. Il ne peut pas être lu.").arg(cite(n)));
    racine = paquet->xml(partieClasseur).document_element();
    if (!xml::est(racine, "workbook"))
        echec(QStringLiteral("Le classeur %1 est endommagé : sa partie principale n'est pas un classeur. Il ne peut pas être lu.").arg(cite(n)));
    // When workbookPr or its date1904 attribute is absent, the workbook uses the 1900 date system.
    date1904 = xml::vrai(xml::enfant(racine, "workbookPr").attribute("date1904"), false);

    Relations rels = relations();
    const std::vector<Relation> toutes = rels.toutes();
    // A linear search over the copy in toutes. The returned pointers stay valid because toutes
    // lives until the end of structurer.
    auto parId = [&](const std::string& id) -> const Relation* {
        for (const Relation& r : toutes)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    // Children other than sheet are skipped. Each sheet needs an internal relationship to an
    // existing part, otherwise the whole workbook is refused.
    for (pugi::xml_node s = xml::enfant(racine, "sheets").first_child(); s; s = s.next_sibling()) {
        if (!xml::est(s, "sheet"))
            continue;
        // The sheet's relationship id is read through its prefixed id attribute.
        const Relation* r = parId(xml::attributPrefixe(s, "id").value());
        const QString nomFeuille = xml::texte(s.attribute("name").value());
        if (!r || r->externe || !paquet->existe(r->cible))
            echec(QStringLiteral("Le classeur %1 est endommagé ou incomplet : le contenu de la feuille %2 manque. Il ne peut pas être lu.")
                      .arg(cite(n), cite(nomFeuille)));
        const std::string court = typeCourt(r->type);
        // A sheet that is neither a worksheet nor a chartsheet gets type 0.
        const int t = court == "worksheet" ? xlWorksheet : court == "chartsheet" ? xlChart : 0;
        feuilles.push_back(std::make_shared<Feuille>(*this, s, r->cible, t));
    }
    if (feuilles.empty())
        echec(QStringLiteral("Le classeur %1 est endommagé : il n'a aucune feuille. Il ne peut pas être lu.").arg(cite(n)));
    // activeTab of the first workbookView, 0 when absent. It is clamped to the sheets present, so
    // activeTab 7 with three sheets makes the third sheet active, and a negative value makes the
    // first one active.
    const int onglet = xml::enfant(xml::enfant(racine, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
    active = feuilles[size_t(std::clamp(onglet, 0, int(feuilles.size()) - 1))];

    // When several internal styles relationships point to existing parts, the last one is used.
    std::string partieStyles;
    for (const Relation& r : toutes)
        if (typeCourt(r.type) == "styles" && !r.externe && paquet->existe(r.cible))
            partieStyles = r.cible;
    if (partieStyles.empty()) {
        // When no styles part is related, "xl/styles.xml" is used unless a part of that name
        // already exists unrelated, in which case nomLibre picks a free name from the pattern.
        partieStyles = paquet->existe("xl/styles.xml") ? paquet->nomLibre("xl/styles%1.xml") : "xl/styles.xml";
        paquet->creerXml(partieStyles, kTypeStyles, Styles::contenuParDefaut());
        rels.ajouter(std::string(kRel) + "styles", partieStyles);
    }
    styles = std::make_unique<Styles>(*paquet, partieStyles);
    std::string partieChaines;
    for (const Relation& r : toutes)
        if (typeCourt(r.type) == "sharedStrings" && !r.externe && paquet->existe(r.cible))
            partieChaines = r.cible;
    // partieChaines may be empty. Chaines then calls creerChaines to make the part only when a
    // text is first stored.
    chaines = std::make_unique<Chaines>(*paquet, partieChaines, [this] { return creerChaines(); });
}

std::string ClasseurDonnees::creerChaines()
{
    // Same naming rule as the styles part: "xl/sharedStrings.xml", or a free name when that one is
    // already taken.
    const std::string partie =
        paquet->existe("xl/sharedStrings.xml") ? paquet->nomLibre("xl/sharedStrings%1.xml") : "xl/sharedStrings.xml";
    paquet->creerXml(partie, kTypeChaines,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"0\"/>");
    relations().ajouter(std::string(kRel) + "sharedStrings", partie);
    return partie;
}

void ClasseurDonnees::verifierOuvert() const
{
    if (ferme)
        echec(QStringLiteral("Le classeur %1 a été fermé.").arg(cite(nom)));
}

// Position counted from 1 in workbook order, or 0 for a sheet this workbook does not hold.
int ClasseurDonnees::position(const Feuille* f) const
{
    for (size_t i = 0; i < feuilles.size(); ++i)
        if (feuilles[i].get() == f)
            return int(i) + 1;
    return 0;
}

std::shared_ptr<Feuille> ClasseurDonnees::feuille(int pos) const
{
    // An out-of-range position, including 0, gives null instead of raising.
    if (pos < 1 || size_t(pos) > feuilles.size())
        return nullptr;
    return feuilles[size_t(pos - 1)];
}

void ClasseurDonnees::modifierClasseur()
{
    // Every edit of the workbook XML in this file is followed by this call.
    paquet->modifiee(partieClasseur);
}

QString ClasseurDonnees::nomDefini(const char* nom, int index) const
{
    // The name is matched exactly, case counted. An index of -1 matches a name that has no
    // localSheetId, that is, one of the whole workbook. An absent name and an empty formula both
    // give "".
    for (pugi::xml_node d = xml::enfant(xml::enfant(racine, "definedNames"), "definedName"); d; d = d.next_sibling())
        if (xml::est(d, "definedName") && std::strcmp(d.attribute("name").value(), nom) == 0
            && d.attribute("localSheetId").as_int(-1) == index)
            return xml::texte(d.child_value());
    return QString();
}

void ClasseurDonnees::nomDefini(const char* nom, int index, const QString& formule)
{
    pugi::xml_node noms = xml::enfant(racine, "definedNames");
    for (pugi::xml_node d = xml::enfant(noms, "definedName"); d; d = d.next_sibling())
        if (xml::est(d, "definedName") && std::strcmp(d.attribute("name").value(), nom) == 0
            && d.attribute("localSheetId").as_int(-1) == index) {
            // An empty formula removes the existing name.
            if (formule.isEmpty())
                noms.remove_child(d);
            else
                d.text().set(xml::utf8(formule).c_str());
            modifierClasseur();
            return;
        }
    // Removing a name that does not exist changes nothing and leaves the workbook unmarked.
    if (formule.isEmpty())
        return;
    // A missing definedNames element is created at its place in kOrdreClasseur.
    if (!noms)
        noms = xml::enfantOrdonne(racine, "definedNames", kOrdreClasseur);
    pugi::xml_node d = xml::ajouter(noms, "definedName");
    d.append_attribute("name") = nom;
    d.append_attribute("localSheetId") = index;
    d.text().set(xml::utf8(formule).c_str());
    modifierClasseur();
}

std::shared_ptr<Feuille> ClasseurDonnees::ajouterFeuille(int index)
{
    // index is the 0-based position the new sheet takes, clamped to the sheets present. With three
    // sheets, index 5 becomes 3, which appends the sheet.
    index = std::clamp(index, 0, int(feuilles.size()));
    const std::string partie = paquet->nomLibre("xl/worksheets/sheet%1.xml");
    paquet->creerXml(partie, kTypeFeuille, kFeuilleVide);
    const std::string id = relations().ajouter(std::string(kRel) + "worksheet", partie);
    // The new sheetId is one past the highest in use, so it stays unique even when the ids have
    // gaps.
    int sheetId = 0;
    for (const auto& f : feuilles)
        sheetId = std::max(sheetId, f->noeud.attribute("sheetId").as_int(0));
    QString nomFeuille;
    // The name is the first FeuilN, from the sheet count plus one upward, that is unused (case not
    // counted). With sheets "Feuil1" and "Feuil3", k starts at 3, finds Feuil3 taken and gives
    // "Feuil4".
    for (int k = int(feuilles.size()) + 1;; ++k) {
        nomFeuille = QStringLiteral("Feuil%1").arg(k);
        if (std::none_of(feuilles.begin(), feuilles.end(), [&](const auto& f) {
                return f->nom().compare(nomFeuille, Qt::CaseInsensitive) == 0;
            }))
            break;
    }
    pugi::xml_node sheets = xml::enfantOrdonne(racine, "sheets", kOrdreClasseur);
    const std::string nomElement = xml::nomPour(sheets, "sheet");
    // The element goes before the sheet now at index, or after the last sheet when appending.
    // structurer refuses a workbook without sheets.
    pugi::xml_node s = size_t(index) < feuilles.size() ? sheets.insert_child_before(nomElement.c_str(), feuilles[size_t(index)]->noeud)
                                                        : sheets.insert_child_after(nomElement.c_str(), feuilles.back()->noeud);
    // r:id is written with whatever prefix the root gives the relationships namespace.
    const std::string r = xml::prefixeDeclare(racine, kEspaceRelations, "r");
    s.append_attribute("name") = xml::utf8(nomFeuille).c_str();
    s.append_attribute("sheetId") = sheetId + 1;
    s.append_attribute((r + "id").c_str()) = id.c_str();
    // Names local to a sheet, and the views, refer to sheets by position.
    if (size_t(index) < feuilles.size()) {
        for (pugi::xml_node d = xml::enfant(xml::enfant(racine, "definedNames"), "definedName"); d; d = d.next_sibling())
            if (pugi::xml_attribute a = d.attribute("localSheetId"); a && a.as_int(-1) >= index)
                a.set_value(a.as_int() + 1);
        for (pugi::xml_node v = xml::enfant(racine, "bookViews").first_child(); v; v = v.next_sibling())
            for (const char* attr : {"activeTab", "firstSheet"})
                if (pugi::xml_attribute a = v.attribute(attr); a && a.as_int(-1) >= index)
                    a.set_value(a.as_int() + 1);
    }
    auto f = std::make_shared<Feuille>(*this, s, partie, xlWorksheet);
    // Marked new so that renommer skips rewriting references to it.
    f->nouvelle = true;
    // feuilles is kept in the same order as the sheet elements.
    feuilles.insert(feuilles.begin() + index, f);
    modifierClasseur();
    return f;
}

void ClasseurDonnees::renommer(Feuille& f, const QString& nouveau)
{
    // Beyond these characters, control characters below 0x20 are also refused, with the same
    // message.
    static const QString interdits = QStringLiteral(":\\/?*[]");
    if (nouveau.isEmpty())
        echec(QStringLiteral("Le nom d'une feuille ne peut pas être vide."));
    if (nouveau.size() > 31)
        echec(QStringLiteral("Le nom de feuille %1 dépasse 31 caractères.").arg(cite(nouveau)));
    for (QChar c : nouveau)
        if (interdits.contains(c) || c.unicode() < 0x20)
            echec(QStringLiteral("Le nom de feuille %1 contient un caractère interdit (: \\ / ? * [ ou ]).").arg(cite(nouveau)));
    if (nouveau.startsWith(QLatin1Char('\'')) || nouveau.endsWith(QLatin1Char('\'')))
        echec(QStringLiteral("Le nom de feuille %1 ne peut ni commencer ni finir par une apostrophe.").arg(cite(nouveau)));
    if (nouveau.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0 ||
        nouveau.compare(QLatin1String("Historique"), Qt::CaseInsensitive) == 0)
        echec(QStringLiteral("Le nom de feuille %1 est réservé par le tableur.").arg(cite(nouveau)));
    // The renamed sheet itself is excluded, so a change of case alone, such as "bases" to "Bases",
    // passes this check.
    for (const auto& g : feuilles)
        if (g.get() != &f && g->nom().compare(nouveau, Qt::CaseInsensitive) == 0)
            echec(QStringLiteral("Impossible de renommer la feuille %1 : une autre feuille porte déjà le nom %2.")
                      .arg(cite(f.nom()), cite(nouveau)));
    const QString ancien = f.nom();
    // Returns only after every check, so even a rename that changes nothing still refuses an
    // invalid name.
    if (ancien == nouveau)
        return;
    f.noeud.attribute("name").set_value(xml::utf8(nouveau).c_str());
    modifierClasseur();
    if (f.nouvelle)
        return;   // nothing can refer to a sheet added here
    // Defined names that name the old sheet are rewritten by renommerFeuilleDansFormule.
    for (pugi::xml_node d = xml::enfant(xml::enfant(racine, "definedNames"), "definedName"); d; d = d.next_sibling()) {
        const QString avant = xml::texte(d.child_value());
        const QString apres = renommerFeuilleDansFormule(avant, ancien, nouveau);
        if (apres != avant)
            d.text().set(xml::utf8(apres).c_str());
    }
    // A quick test on the raw bytes: only worksheet parts whose lowercased contents hold the
    // lowercased old name are parsed to rewrite their references. Chartsheets are not rewritten.
    const QByteArray cle = ancien.toUtf8().toLower();
    for (const auto& g : feuilles)
        if (g->type == xlWorksheet && paquet->lire(g->partie).toLower().contains(cle))
            g->renommerReferences(ancien, nouveau);
}

namespace {
// Cells of the rectangle around the changes made together: bounds the memory
// of the grouped pass.
constexpr double kCellulesGroupees = 1 << 18;

// Computed in double because a whole sheet (1,048,576 × 16,384 cells) overflows an int.
double surface(const Rect& r)
{
    return double(r.r2 - r.r1 + 1) * double(r.c2 - r.c1 + 1);
}

Rect englobant(const Rect& a, const Rect& b)
{
    return {std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2), std::max(a.c2, b.c2)};
}
}

void ClasseurDonnees::differerFormat(const std::shared_ptr<Feuille>& f, const Rect& rect, const std::string& cle,
                                     std::function<int(int)> changement)
{
    // Formats are never changed in place: the new format of an old one,
    // once known, stays the same.
    const auto [it, nouveau] = m_numerosChangements.try_emplace(cle, int(m_resultatsChangements.size()));
    // Each change key gets a number and its own table. The table maps an old style index to its
    // new one and lasts for the workbook's life.
    if (nouveau)
        m_resultatsChangements.emplace_back();
    // The wrapper computes the result for style s once per key. Bold(true) on 1,000 cells sharing
    // style 5 calls f(5) once. Styles outside 0 to 65,535 are computed on every call.
    changement = [this, numero = it->second, f = std::move(changement)](int s) {
        constexpr int kMax = 1 << 16;
        if (s < 0 || s >= kMax)
            return f(s);
        // The table is fetched on each call, because m_resultatsChangements may have grown since
        // the wrapper was made.
        std::vector<int>& resultats = m_resultatsChangements[size_t(numero)];
        if (size_t(s) >= resultats.size())
            resultats.resize(size_t(s) + 1, -1);
        if (resultats[size_t(s)] < 0)
            resultats[size_t(s)] = f(s);
        return resultats[size_t(s)];
    };
    // A change that fails verifierZoneFormat, or whose rectangle exceeds 262,144 cells, is applied
    // at once. The queue is run first so the changes keep their order.
    if (f->verifierZoneFormat(rect) || surface(rect) > kCellulesGroupees) {
        appliquerFormats();
        f->appliquer(rect, changement);
        return;
    }
    // Otherwise the change is queued and the sheet is marked modified straight away.
    m_formats.push_back({f, rect, std::move(changement)});
    f->modifier();
}

void ClasseurDonnees::appliquerFormats()
{
    if (m_formats.empty())
        return;
    std::vector<FormatDiffere> formats;
    // The queue is emptied before applying, so a call reached during the application finds nothing
    // pending and nothing is applied twice.
    formats.swap(m_formats);
    std::vector<Feuille::Changement> suite;
    for (size_t i = 0; i < formats.size();) {
        // The changes that follow one another on the same sheet.
        Rect zone = formats[i].rect;
        size_t j = i + 1;
        // Only consecutive changes on the same sheet are grouped, and only while their bounding
        // rectangle stays within the bound. A, A, B gives a grouped pass for the two A changes and
        // one for B; A, B, A gives three passes, in order.
        for (; j < formats.size() && formats[j].feuille == formats[i].feuille; ++j) {
            const Rect plus = englobant(zone, formats[j].rect);
            if (surface(plus) > kCellulesGroupees)
                break;
            zone = plus;
        }
        if (j == i + 1)
            formats[i].feuille->appliquer(formats[i].rect, formats[i].changement);
        else {
            suite.clear();
            for (size_t k = i; k < j; ++k)
                suite.push_back({formats[k].rect, &formats[k].changement});
            formats[i].feuille->appliquerSuite(suite);
        }
        i = j;
    }
}

void ClasseurDonnees::activer(const std::shared_ptr<Feuille>& f)
{
    active = f;
    // This workbook becomes the application's active one only if the application still exists and
    // still lists it.
    if (auto app = application.lock())
        for (const auto& c : app->classeurs)
            if (c.get() == this)
                app->actif = c;
}

void ClasseurDonnees::preparerEcriture()
{
    // Each sheet is finalised before anything else is prepared for writing.
    for (const auto& f : feuilles)
        f->finaliser();
    Relations rels = relations();
    // Set when cells were written.
    if (cellulesEcrites) {
        // Values written over a template: the cached calculation order no
        // longer fits, and formulas are recalculated when the file is opened
        // (also in a template written without a calculation chain, whose
        // formulas would otherwise show their stale results).
        if (const auto chaine = rels.premier("calcChain")) {
            paquet->supprimer(chaine->cible);
            rels.supprimer(chaine->id);
        }
        pugi::xml_node calcul = xml::enfantOrdonne(racine, "calcPr", kOrdreClasseur);
        // The workbook is marked modified only when fullCalcOnLoad was not already true.
        if (!xml::vrai(calcul.attribute("fullCalcOnLoad"), false)) {
            xml::definir(calcul, "fullCalcOnLoad", "1");
            modifierClasseur();
        }
    }
    // Written as a workbook (.xlsx): a template or a workbook with macros becomes one.
    if (paquet->typeContenu(partieClasseur) != kTypeClasseur) {
        paquet->definirType(partieClasseur, kTypeClasseur);
        // Every vbaProject relationship is removed, one at a time. Its part is queued as an
        // orphan, so it is deleted only if nothing else refers to it.
        while (const auto vba = rels.premier("vbaProject")) {
            orphelines.push_back(vba->cible);
            rels.supprimer(vba->id);
        }
    }
    retirerOrphelines();
    // Flaws of the input the reading tolerated are not written out.
    ReglesParties regles;
    // The clean-up receives the worksheet parts (lowercased) and the counts of styles and shared
    // strings.
    for (const auto& f : feuilles)
        if (f->type == xlWorksheet && paquet->existe(f->partie))
            regles.feuilles.insert(minuscules(f->partie));
    regles.nombreStyles = styles->nombre();
    regles.nombreChaines = chaines->nombre();
    assainirParties(*paquet, regles);
}

void ClasseurDonnees::retirerOrphelines()
{
    // Repeated until a round deletes nothing. If part X names part Y and nothing else does, the
    // first round deletes X and its relationships part, and the next round deletes Y.
    bool change = !orphelines.empty();
    while (change) {
        change = false;
        std::set<std::string> utilisees;
        for (const std::string& rp : paquet->partiesRelations()) {
            const std::string source = sourceDesRelations(rp);
            // Relationship parts whose source part no longer exists do not keep their targets in
            // use. Names are compared lowercased.
            if (!source.empty() && !paquet->existe(source))
                continue;
            for (const Relation& r : paquet->relations(source).toutes())
                if (!r.externe)
                    utilisees.insert(minuscules(r.cible));
        }
        std::vector<std::string> suivantes;
        for (const std::string& p : orphelines) {
            if (utilisees.count(minuscules(p)) || !paquet->existe(p))
                continue;
            // The internal targets of a deleted part become the next round's candidates. They are
            // deleted only if no remaining part still refers to them.
            for (const Relation& r : paquet->relations(p).toutes())
                if (!r.externe)
                    suivantes.push_back(r.cible);
            paquet->supprimer(p);
            paquet->supprimer(Paquet::partieRelations(p));
            change = true;
        }
        orphelines = std::move(suivantes);
    }
    orphelines.clear();
}

void ClasseurDonnees::enregistrer(const QString& fichier, enregistrement::Liens liens)
{
    verifierOuvert();
    // Order needed: queued formats first, then preparation, then writing.
    appliquerFormats();
    preparerEcriture();
    paquet->enregistrer(fichier, liens);
    // The path, name and saved flag change only after the write has returned, so a failed save
    // keeps the old name.
    chemin = QFileInfo(fichier).absoluteFilePath();
    nom = QFileInfo(fichier).fileName();
    enregistre = true;
}

QByteArray ClasseurDonnees::enregistrerEnOctets()
{
    verifierOuvert();
    appliquerFormats();
    preparerEcriture();
    // Same preparation as enregistrer, but the workbook's path, name and saved flag are left as
    // they were.
    return paquet->enregistrerEnOctets();
}

}
