/*
 * Reads and edits the drawing part linked to a worksheet: the pictures, charts, groups and shapes
 * it anchors to cells or to the page. The constructor follows the sheet's drawing relationship to
 * that part and gives each top-level anchor, or alternate-content wrapper, a number that only
 * grows, so a shape keeps its number when others are removed. Frames are read and written in
 * points and converted to cell markers and offsets in EMU through the sheet's column and row
 * geometry. Adding a picture creates the part on first use, stores the image as a media part,
 * builds a one-cell anchor and then places it.
 */
#include "classeur/Dessin.h"
#include "classeur/ClasseurDonnees.h"
#include "classeur/Outils.h"
#include <QFile>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <cmath>
#include <cstring>

namespace classeur::detail {

namespace {
// English Metric Units per point: 914400 per inch over 72 points, so an offset of 25400 EMU is 2
// points.
constexpr double kEmuParPoint = 12700.0;
const char* const kTypeDessin = "application/vnd.openxmlformats-officedocument.drawing+xml";
const char* const kRelDessin = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char* const kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const kEspaceXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
const char* const kEspaceA = "http://schemas.openxmlformats.org/drawingml/2006/main";

// The anchor kinds recognised as shapes; any other child of the root, such as an extension list,
// is not one.
bool estAncre(pugi::xml_node n)
{
    return xml::est(n, "twoCellAnchor") || xml::est(n, "oneCellAnchor") || xml::est(n, "absoluteAnchor");
}

// The anchor itself, or the first one an alternate-content wrapper holds.
pugi::xml_node ancreReelle(pugi::xml_node n)
{
    if (estAncre(n))
        return n;
    pugi::xml_node trouve;
    // Keeps only the first anchor the walk meets; when none is found the null node makes every
    // caller treat the shape as missing.
    xml::parcourir(n, [&](pugi::xml_node e) {
        if (!trouve && estAncre(e))
            trouve = e;
    });
    return trouve;
}

long long entier(pugi::xml_node parent, const char* nom)
{
    // A missing child reads as 0, and so does text that is not a number.
    return xml::enfant(parent, nom).text().as_llong(0);
}

void fixer(pugi::xml_node parent, const char* nom, long long valeur)
{
    // Creates the child when it is absent, so a marker without an offset still gets one; the new
    // text replaces any old value.
    pugi::xml_node e = xml::enfant(parent, nom);
    if (!e)
        e = xml::ajouter(parent, nom);
    e.text().set(valeur);
}

void verifierCadre(const Dessin::Cadre& c)
{
    // Rejects NaN, infinities and negatives. A zero position passes but a zero size fails: gauche
    // 0 is accepted, largeur 0 is not.
    auto ok = [](double v, double max) { return std::isfinite(v) && v >= 0 && v <= max; };
    if (!ok(c.gauche, 1e6) || !ok(c.haut, 1e8))
        echec(QStringLiteral("La position d'une image ou d'une forme doit être positive."));
    if (!ok(c.largeur, 1e5) || !ok(c.hauteur, 1e5) || c.largeur <= 0 || c.hauteur <= 0)
        echec(QStringLiteral("La taille d'une image ou d'une forme doit être positive (et inférieure à 100 000 points)."));
}
}

Dessin::Dessin(Feuille& feuille) : m_feuille(feuille)
{
    pugi::xml_node ws = m_feuille.racine();
    const pugi::xml_node d = xml::enfant(ws, "drawing");
    // A sheet with no drawing element, or whose relationship is missing, external or points to an
    // absent part, keeps an empty m_partie; ajouterImage tests this to know that creer must run.
    if (!d)
        return;
    const std::string id = xml::attributPrefixe(d, "id").value();
    Paquet& paquet = *m_feuille.classeur.paquet;
    const auto rel = paquet.relations(m_feuille.partie).parId(id);
    if (!rel || rel->externe || !paquet.existe(rel->cible))
        return;
    m_partie = rel->cible;
    m_racine = paquet.xml(m_partie).document_element();
    // A part that exists but whose root is not wsDr is reported as damage rather than ignored.
    if (!xml::est(m_racine, "wsDr"))
        echec(QStringLiteral("Le classeur %1 est endommagé : le dessin de la feuille %2 est illisible.")
                  .arg(cite(paquet.nom()), cite(m_feuille.nom())));
    // Only direct children count, numbered from m_prochain in document order, which keeps m_formes
    // sorted for ancre.
    for (pugi::xml_node n = m_racine.first_child(); n; n = n.next_sibling())
        if (estAncre(n) || xml::est(n, "AlternateContent"))
            m_formes.push_back({m_prochain++, n});
}

std::vector<int> Dessin::formes() const
{
    std::vector<int> ids;
    for (const Forme& f : m_formes)
        ids.push_back(f.id);
    return ids;
}

bool Dessin::existe(int id) const
{
    return bool(ancre(id));
}

pugi::xml_node Dessin::ancre(int id) const
{
    // The shapes stand in the order of their numbers, which only grow.
    const auto it = std::lower_bound(m_formes.begin(), m_formes.end(), id,
                                     [](const Forme& f, int n) { return f.id < n; });
    return it != m_formes.end() && it->id == id ? it->n : pugi::xml_node();
}

QString Dessin::nom(int id) const
{
    QString nom;
    // The name comes from the first cNvPr the walk meets; a shape without one, or an unknown id,
    // gives a null QString.
    xml::parcourir(ancre(id), [&](pugi::xml_node e) {
        if (nom.isNull() && xml::est(e, "cNvPr"))
            nom = xml::texte(e.attribute("name").value());
    });
    return nom.isNull() ? QString() : nom;
}

int Dessin::type(int id) const
{
    // The first recognised child of the real anchor decides the type; an unknown id or an
    // unrecognised content counts as an auto shape.
    for (pugi::xml_node e = ancreReelle(ancre(id)).first_child(); e; e = e.next_sibling()) {
        if (xml::est(e, "pic"))
            return msoPicture;
        if (xml::est(e, "graphicFrame"))
            return msoChart;
        if (xml::est(e, "grpSp"))
            return msoGroup;
        if (xml::est(e, "sp") || xml::est(e, "cxnSp"))
            return msoAutoShape;
    }
    return msoAutoShape;
}

void Dessin::supprimer(int id)
{
    pugi::xml_node n = ancre(id);
    if (!n)
        return;
    std::vector<std::string> ids;
    // Collects the value of every prefixed embed, link or id attribute, skipping namespace
    // declarations, from the anchor and everything beneath it, before the anchor is removed.
    auto relever = [&](pugi::xml_node e) {
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            const char* p = std::strchr(a.name(), ':');
            if (p && std::strncmp(a.name(), "xmlns", 5) != 0 &&
                (std::strcmp(p + 1, "embed") == 0 || std::strcmp(p + 1, "link") == 0 || std::strcmp(p + 1, "id") == 0))
                ids.emplace_back(a.value());
        }
    };
    relever(n);
    xml::parcourir(n, relever);
    m_racine.remove_child(n);
    std::erase_if(m_formes, [id](const Forme& f) { return f.id == id; });
    // The relationships nothing else uses any more go, and their targets with them.
    Paquet& paquet = *m_feuille.classeur.paquet;
    Relations rels = paquet.relations(m_partie);
    // A relationship stays when any remaining element still carries its id in a prefixed
    // attribute. Otherwise it is removed, and an internal target is queued in the workbook's
    // orphelines.
    for (const std::string& r : ids) {
        bool utilise = false;
        xml::parcourir(m_racine, [&](pugi::xml_node e) {
            for (pugi::xml_attribute a = e.first_attribute(); a && !utilise; a = a.next_attribute())
                if (std::strchr(a.name(), ':') && r == a.value())
                    utilise = true;
        });
        if (utilise)
            continue;
        if (const auto rel = rels.parId(r); rel && !rel->externe)
            m_feuille.classeur.orphelines.push_back(rel->cible);
        rels.supprimer(r);
    }
    // Marks the drawing part as changed so that saving writes the edited XML.
    paquet.modifiee(m_partie);
}

double Dessin::x(pugi::xml_node marque) const
{
    // Marker columns are 0-based and clamped to the sheet, while gauche takes 1-based columns.
    // Example: col 2 with colOff 127000 gives the left edge of column 3 plus 10 points.
    const int col = int(std::clamp<long long>(entier(marque, "col"), 0, ColonnesMax - 1));
    return m_feuille.gauche(col + 1) + entier(marque, "colOff") / kEmuParPoint;
}

double Dessin::y(pugi::xml_node marque) const
{
    // Same conversion for rows: row 0 with rowOff 0 gives the top of row 1.
    const int row = int(std::clamp<long long>(entier(marque, "row"), 0, LignesMax - 1));
    return m_feuille.haut(row + 1) + entier(marque, "rowOff") / kEmuParPoint;
}

void Dessin::marquer(pugi::xml_node marque, double gauche, double haut)
{
    // The inverse of x and y: colonneA gives a 1-based column and the points left inside it,
    // stored back as a 0-based index and an offset rounded to whole EMU.
    const auto [col, dx] = m_feuille.colonneA(gauche);
    const auto [row, dy] = m_feuille.ligneA(haut);
    fixer(marque, "col", col - 1);
    fixer(marque, "colOff", std::llround(dx * kEmuParPoint));
    fixer(marque, "row", row - 1);
    fixer(marque, "rowOff", std::llround(dy * kEmuParPoint));
}

Dessin::Cadre Dessin::cadre(int id) const
{
    const pugi::xml_node a = ancreReelle(ancre(id));
    Cadre c;
    // An unknown id gives a default-constructed Cadre.
    if (!a)
        return c;
    // An absolute anchor holds its position in EMU; a cell anchor derives it from its from marker.
    if (xml::est(a, "absoluteAnchor")) {
        const pugi::xml_node pos = xml::enfant(a, "pos");
        c.gauche = pos.attribute("x").as_llong(0) / kEmuParPoint;
        c.haut = pos.attribute("y").as_llong(0) / kEmuParPoint;
    } else {
        const pugi::xml_node de = xml::enfant(a, "from");
        c.gauche = x(de);
        c.haut = y(de);
    }
    // A two-cell anchor's size is the distance to its to marker: from at 10 points and to at 60
    // points gives a width of 50. Other anchors store the size in ext.
    if (xml::est(a, "twoCellAnchor")) {
        const pugi::xml_node a2 = xml::enfant(a, "to");
        c.largeur = x(a2) - c.gauche;
        c.hauteur = y(a2) - c.haut;
    } else {
        const pugi::xml_node ext = xml::enfant(a, "ext");
        c.largeur = ext.attribute("cx").as_llong(0) / kEmuParPoint;
        c.hauteur = ext.attribute("cy").as_llong(0) / kEmuParPoint;
    }
    return c;
}

void Dessin::placer(int id, const Cadre& c)
{
    // The frame is validated before the lookup, so a bad frame fails even for an unknown id; an
    // unknown id then changes nothing.
    verifierCadre(c);
    const pugi::xml_node a = ancreReelle(ancre(id));
    if (!a)
        return;
    const long long cx = std::llround(c.largeur * kEmuParPoint), cy = std::llround(c.hauteur * kEmuParPoint);
    if (xml::est(a, "absoluteAnchor")) {
        pugi::xml_node pos = xml::enfant(a, "pos");
        xml::definir(pos, "x", std::llround(c.gauche * kEmuParPoint));
        xml::definir(pos, "y", std::llround(c.haut * kEmuParPoint));
    } else
        marquer(xml::enfant(a, "from"), c.gauche, c.haut);
    // A two-cell anchor keeps its size in its to marker, so that marker moves to the far corner.
    if (xml::est(a, "twoCellAnchor"))
        marquer(xml::enfant(a, "to"), c.gauche + c.largeur, c.haut + c.hauteur);
    else {
        pugi::xml_node ext = xml::enfant(a, "ext");
        xml::definir(ext, "cx", cx);
        xml::definir(ext, "cy", cy);
    }
    // The shape's own frame follows.
    pugi::xml_node cadre;
    xml::parcourir(a, [&](pugi::xml_node e) {
        if (!cadre && xml::est(e, "xfrm"))
            cadre = e;
    });
    // Only the first xfrm the walk meets is updated, and only the off and ext it already has.
    if (cadre) {
        if (pugi::xml_node off = xml::enfant(cadre, "off")) {
            xml::definir(off, "x", std::llround(c.gauche * kEmuParPoint));
            xml::definir(off, "y", std::llround(c.haut * kEmuParPoint));
        }
        if (pugi::xml_node ext = xml::enfant(cadre, "ext")) {
            xml::definir(ext, "cx", cx);
            xml::definir(ext, "cy", cy);
        }
    }
    m_feuille.classeur.paquet->modifiee(m_partie);
}

void Dessin::creer()
{
    Paquet& paquet = *m_feuille.classeur.paquet;
    // Meant for a sheet with no drawing yet: it names a free drawing part, creates it with an
    // empty wsDr root and links it from the sheet.
    m_partie = paquet.nomLibre("xl/drawings/drawing%1.xml");
    pugi::xml_document& d =
        paquet.creerXml(m_partie, kTypeDessin,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>");
    m_racine = d.document_element();
    const std::string id = paquet.relations(m_feuille.partie).ajouter(kRelDessin, m_partie);
    pugi::xml_node ws = m_feuille.racine();
    const std::string r = xml::prefixeDeclare(ws, kEspaceRelations, "r");
    pugi::xml_node dessin = xml::enfant(ws, "drawing");
    // A new drawing element goes where the sheet's element order, kOrdreFeuille, puts it.
    if (!dessin)
        dessin = xml::enfantOrdonne(ws, "drawing", kOrdreFeuille);
    // Every old attribute is dropped so the element carries only the new relationship id.
    while (pugi::xml_attribute a = dessin.first_attribute())
        dessin.remove_attribute(a);
    dessin.append_attribute((r + "id").c_str()) = id.c_str();
    m_feuille.modifier();
}

namespace {

// Big-endian reads from raw bytes; the cast to uchar keeps bytes above 127 from being
// sign-extended.
unsigned be16(const char* p) { return unsigned(uchar(p[0])) << 8 | uchar(p[1]); }
quint32 be32(const char* p) { return quint32(be16(p)) << 16 | be16(p + 2); }

// Width and height a JPEG file's frame header gives (the file past its first
// two bytes); none when no frame header comes before the image data.
std::optional<std::pair<qint64, qint64>> dimensionsJpeg(QFile& f)
{
    // Skips the two start-of-image bytes and walks the segments marker by marker, capped at 10000
    // segments.
    if (!f.seek(2))
        return std::nullopt;
    char c = 0;
    for (int segment = 0; segment < 10000; ++segment) {
        if (!f.getChar(&c) || uchar(c) != 0xFF)
            return std::nullopt;
        // Fill bytes 0xFF before a marker are skipped.
        do
            if (!f.getChar(&c))
                return std::nullopt;
        while (uchar(c) == 0xFF);
        const uchar marque = uchar(c);
        // These markers have no length field and carry nothing to skip.
        if (marque == 0x01 || (marque >= 0xD0 && marque <= 0xD8))
            continue;
        // At end of image or start of scan no frame header can follow.
        if (marque == 0xD9 || marque == 0xDA)
            return std::nullopt;
        const QByteArray longueur = f.read(2);
        // A length below 2 could not cover its own two bytes and would make the skip below go
        // backwards.
        if (longueur.size() != 2 || be16(longueur.constData()) < 2)
            return std::nullopt;
        // Frame headers: SOF0 to SOF15, but for DHT, JPG and DAC.
        if (marque >= 0xC0 && marque <= 0xCF && marque != 0xC4 && marque != 0xC8 && marque != 0xCC) {
            const QByteArray sof = f.read(5);
            if (sof.size() != 5)
                return std::nullopt;
            // The frame header holds precision, then height, then width, each as 16 bits: the
            // width is read at offset 3 and the height at offset 1, and they are returned as
            // width, height.
            return std::pair<qint64, qint64>(be16(sof.constData() + 3), be16(sof.constData() + 1));
        }
        // Skips the rest of the segment; its length counts the two length bytes already read.
        if (!f.seek(f.pos() + be16(longueur.constData()) - 2))
            return std::nullopt;
    }
    return std::nullopt;
}

// The format a picture's first bytes announce: "jpeg", "png", or empty.
QString formatDesOctets(const QByteArray& debut)
{
    if (debut.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    if (debut.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("png");
    return QString();
}

}

// The picture's format ("jpeg" or "png") once the file passes ControleImage.
QString formatImage(const QString& fichier)
{
    struct stat st {};
    // stat checks existence, file kind and size before anything is opened, so a directory or
    // device is refused without being read.
    if (::stat(QFile::encodeName(fichier).constData(), &st) != 0)
        echec(QStringLiteral("Le fichier image %1 est introuvable.").arg(cite(fichier)), ErreurZor::FichierIntrouvable);
    if (!S_ISREG(st.st_mode))
        echec(QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire : ce n'est pas une image.").arg(cite(fichier)));
    if (st.st_size > TailleImageMax)
        echec(QStringLiteral("L'image %1 est trop volumineuse : %2 Mo, pour %3 Mo au plus.")
                  .arg(cite(fichier))
                  .arg(st.st_size >> 20)
                  .arg(TailleImageMax >> 20));
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        echec(QStringLiteral("L'image %1 ne peut pas être lue.").arg(cite(fichier)));
    // 24 bytes cover the signature and, for PNG, the first chunk's width and height at bytes 16
    // and 20.
    const QByteArray debut = f.read(24);
    const QString ext = formatDesOctets(debut);
    std::optional<std::pair<qint64, qint64>> taille;
    if (ext == QLatin1String("jpeg")) {
        taille = dimensionsJpeg(f);
    } else if (ext == QLatin1String("png")) {
        // The size is read only when the first chunk is IHDR; a file shorter than 24 bytes gives
        // no size.
        if (debut.size() == 24 && debut.mid(12, 4) == "IHDR")
            taille = std::pair<qint64, qint64>(be32(debut.constData() + 16), be32(debut.constData() + 20));
    } else {
        echec(QStringLiteral("Le fichier %1 n'est ni une image JPEG ni une image PNG.").arg(cite(fichier)));
    }
    // A zero or missing dimension counts as an unreadable header.
    if (!taille || taille->first <= 0 || taille->second <= 0)
        echec(QStringLiteral("L'image %1 est illisible : son en-tête ne donne pas ses dimensions.").arg(cite(fichier)));
    const auto [largeur, hauteur] = *taille;
    // The limits on each side are tested before the pixel count.
    if (largeur > CoteImageMax || hauteur > CoteImageMax || largeur * hauteur > PixelsImageMax)
        echec(QStringLiteral("L'image %1 annonce des dimensions impossibles pour une photo : %2 x %3 pixels "
                             "(%4 pixels de côté et %5 millions de pixels au plus).")
                  .arg(cite(fichier))
                  .arg(largeur)
                  .arg(hauteur)
                  .arg(CoteImageMax)
                  .arg(PixelsImageMax / 1'000'000));
    return ext;
}

std::pair<int, int> Dessin::celluleHautGauche(int id) const
{
    const pugi::xml_node a = ancreReelle(ancre(id));
    // Returns row, then column, both 1-based. A cell anchor reads them from its from marker; an
    // absolute anchor or an unknown id locates the frame's top-left point through the sheet's
    // geometry.
    if (a && !xml::est(a, "absoluteAnchor")) {
        const pugi::xml_node de = xml::enfant(a, "from");
        return {int(std::clamp<long long>(entier(de, "row"), 0, LignesMax - 1)) + 1,
                int(std::clamp<long long>(entier(de, "col"), 0, ColonnesMax - 1)) + 1};
    }
    const Cadre c = cadre(id);
    return {m_feuille.ligneA(c.haut).first, m_feuille.colonneA(c.gauche).first};
}

QByteArray Dessin::octetsImage(int id) const
{
    const std::string partie = partieImage(id);
    // Empty when the shape is not a picture, or its image is external or missing.
    return partie.empty() ? QByteArray() : m_feuille.classeur.paquet->lire(partie);
}

std::string Dessin::partieImage(int id) const
{
    const pugi::xml_node a = ancreReelle(ancre(id));
    if (!a || type(id) != msoPicture)
        return {};
    pugi::xml_node blip;
    xml::parcourir(a, [&](pugi::xml_node e) {
        if (!blip && xml::est(e, "blip"))
            blip = e;
    });
    // Only an embedded image counts: a blip that carries only a link, or no blip at all, gives an
    // empty part name.
    const std::string rid = xml::attributPrefixe(blip, "embed").value();
    if (rid.empty())
        return {};
    Paquet& paquet = *m_feuille.classeur.paquet;
    const auto rel = paquet.relations(m_partie).parId(rid);
    if (!rel || rel->externe || !paquet.existe(rel->cible))
        return {};
    return rel->cible;
}

int Dessin::ajouterImage(const QByteArray& octets, const QString& fichier, const Cadre& c)
{
    verifierCadre(c);
    // Without a file name the bytes themselves must start with a JPEG or PNG signature; with one,
    // formatImage checks the file in full and the bytes are not used.
    const QString ext = fichier.isEmpty() ? formatDesOctets(octets) : formatImage(fichier);
    if (ext.isEmpty())
        echec(QStringLiteral("L'image à placer n'est ni un JPEG ni un PNG."));
    // The first picture on a sheet without a drawing creates the part.
    if (m_partie.empty())
        creer();
    Paquet& paquet = *m_feuille.classeur.paquet;
    const std::string e = xml::utf8(ext);
    const std::string media = paquet.nomLibre("xl/media/image%1." + e);
    if (fichier.isEmpty())
        paquet.ajouterOctets(media, octets);
    else
        paquet.ajouterFichier(media, fichier);
    // Declares a default content type for the extension, image/jpeg or image/png.
    paquet.assurerTypeParDefaut(e, "image/" + e);
    const std::string rid = paquet.relations(m_partie).ajouter(kRelImage, media);

    // Uses the prefixes the part already binds to each namespace, so the new elements match the
    // existing ones.
    const std::string xdr = xml::prefixeDeclare(m_racine, kEspaceXdr, "xdr");
    const std::string a = xml::prefixeDeclare(m_racine, kEspaceA, "a");
    const std::string r = xml::prefixeDeclare(m_racine, kEspaceRelations, "r");
    // The new cNvPr id is one above the largest in the part, and at least 1: ids 1 and 4 give 5,
    // named Image 4.
    int idForme = 1;
    xml::parcourir(m_racine, [&](pugi::xml_node n) {
        if (xml::est(n, "cNvPr"))
            idForme = std::max(idForme, n.attribute("id").as_int(0) + 1);
    });
    auto el = [](pugi::xml_node parent, const std::string& nom) { return parent.append_child(nom.c_str()); };
    // The anchor goes before an extension list, so that list stays last.
    const pugi::xml_node ext0 = m_racine.child((xdr + "extLst").c_str());
    pugi::xml_node ancre = ext0 ? m_racine.insert_child_before((xdr + "oneCellAnchor").c_str(), ext0)
                                : el(m_racine, xdr + "oneCellAnchor");
    // Placeholder zeros: placer below writes the real position and size into the from marker, ext
    // and xfrm.
    pugi::xml_node de = el(ancre, xdr + "from");
    for (const char* n : {"col", "colOff", "row", "rowOff"})
        el(de, xdr + n).text().set(0);
    pugi::xml_node taille = el(ancre, xdr + "ext");
    taille.append_attribute("cx") = 0;
    taille.append_attribute("cy") = 0;
    pugi::xml_node pic = el(ancre, xdr + "pic");
    pugi::xml_node nv = el(pic, xdr + "nvPicPr");
    pugi::xml_node cNvPr = el(nv, xdr + "cNvPr");
    cNvPr.append_attribute("id") = idForme;
    cNvPr.append_attribute("name") = ("Image " + std::to_string(idForme - 1)).c_str();
    el(el(nv, xdr + "cNvPicPr"), a + "picLocks").append_attribute("noChangeAspect") = 1;
    pugi::xml_node fill = el(pic, xdr + "blipFill");
    el(fill, a + "blip").append_attribute((r + "embed").c_str()) = rid.c_str();
    el(el(fill, a + "stretch"), a + "fillRect");
    pugi::xml_node spPr = el(pic, xdr + "spPr");
    pugi::xml_node xfrm = el(spPr, a + "xfrm");
    pugi::xml_node off = el(xfrm, a + "off");
    off.append_attribute("x") = 0;
    off.append_attribute("y") = 0;
    pugi::xml_node etendue = el(xfrm, a + "ext");
    etendue.append_attribute("cx") = 0;
    etendue.append_attribute("cy") = 0;
    pugi::xml_node geo = el(spPr, a + "prstGeom");
    geo.append_attribute("prst") = "rect";
    el(geo, a + "avLst");
    el(ancre, xdr + "clientData");

    // The new number is above every existing one, so m_formes stays sorted for ancre's binary
    // search.
    const int id = m_prochain++;
    m_formes.push_back({id, ancre});
    placer(id, c);
    return id;
}

}
