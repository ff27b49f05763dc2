/*
 * Reads and writes a workbook's ZIP package through libzip. ouvrir and ouvrirOctets check the
 * file's signature, then lireCatalogue indexes each entry under its lower-cased, slash-normalised
 * name, refusing duplicates and leaving out names that lead outside the package. An Entree then
 * moves between states: Source (unchanged in the archive), Xml (a parsed document marked changed),
 * Octets, Fichier or Supprimee. lire and xml read lazily under the shared Limites, counting
 * decompressed bytes and tags across the package, and Relations works on a source part's .rels
 * document through the same Paquet. enregistrerEnOctets rebuilds a whole archive from these
 * states, and enregistrer writes it through FichierAtomique.
 */
#include "classeur/Paquet.h"
#include <unordered_set>
#include "classeur/Outils.h"
#include "model/Enregistrement.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>
#include <algorithm>
#include <optional>
#include <cctype>
#include <cerrno>
#include <functional>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

namespace classeur::detail {

namespace {

// Backslashes become slashes and leading slashes go, so 'xl\worksheets\sheet1.xml' and
// '/xl/worksheets/sheet1.xml' both give 'xl/worksheets/sheet1.xml'. Case is kept; the lookup keys
// lower it separately.
std::string normaliser(std::string nom)
{
    std::replace(nom.begin(), nom.end(), '\\', '/');
    while (!nom.empty() && nom.front() == '/')
        nom.erase(0, 1);
    return nom;
}

// A name that leads out of the package once unpacked ("../x", "xl/../../y",
// "C:x"): its entry is left out, never carried into a file written.
bool sortDuPaquet(const std::string& nom)
{
    // Splits on '/' and checks each segment. A ':' matters only in the first segment, where it
    // would read as a drive; an empty segment ('a//b') passes.
    std::size_t debut = 0;
    while (debut < nom.size()) {
        std::size_t fin = nom.find('/', debut);
        if (fin == std::string::npos)
            fin = nom.size();
        const std::string_view partie(nom.data() + debut, fin - debut);
        if (partie == "." || partie == ".." || (debut == 0 && partie.find(':') != std::string_view::npos))
            return true;
        debut = fin + 1;
    }
    return false;
}

// 'xl/worksheets/sheet1.xml' gives 'xl/worksheets/', slash included; a part at the root gives ''.
std::string dossierDe(const std::string& partie)
{
    const auto p = partie.rfind('/');
    return p == std::string::npos ? std::string() : partie.substr(0, p + 1);
}

// Resolves a relationship target against the folder of its source part.
std::string resoudre(const std::string& source, std::string cible)
{
    // Targets are URIs: %XX escapes name the characters.
    std::string dec;
    // Only complete %XX triples are decoded: 'a%20b' gives 'a b', while a lone '%' or '%G1' is
    // copied as it is.
    for (size_t i = 0; i < cible.size(); ++i) {
        if (cible[i] == '%' && i + 2 < cible.size() && std::isxdigit(uchar(cible[i + 1])) &&
            std::isxdigit(uchar(cible[i + 2]))) {
            dec += char(std::stoi(cible.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            dec += cible[i];
    }
    std::replace(dec.begin(), dec.end(), '\\', '/');
    // A target starting with '/' is taken from the package root; any other target is appended to
    // the source's folder.
    std::string chemin = dec.starts_with('/') ? dec.substr(1) : dossierDe(source) + dec;
    std::vector<std::string> segments;
    size_t debut = 0;
    // The <= also takes the segment after the last slash. A '..' above the root is dropped rather
    // than failing, and '.' and empty segments vanish. Source 'xl/worksheets/sheet1.xml' with
    // target '../drawings/drawing1.xml' gives 'xl/drawings/drawing1.xml'.
    while (debut <= chemin.size()) {
        size_t fin = chemin.find('/', debut);
        if (fin == std::string::npos)
            fin = chemin.size();
        const std::string seg = chemin.substr(debut, fin - debut);
        if (seg == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!seg.empty() && seg != ".")
            segments.push_back(seg);
        debut = fin + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty())
            out += '/';
        out += s;
    }
    return out;
}

// The target of a new relationship, relative to the source's folder.
std::string relatif(const std::string& source, const std::string& cible)
{
    // The inverse of resoudre. The shared leading folders are dropped, one '../' is written for
    // each remaining folder of the source, then the rest of the target follows. The target's last
    // segment, its file name, is never counted as shared. From 'xl/worksheets/sheet1.xml',
    // 'xl/drawings/drawing1.xml' gives '../drawings/drawing1.xml'; from 'xl/workbook.xml',
    // 'xl/styles.xml' gives 'styles.xml'.
    auto decouper = [](const std::string& s) {
        std::vector<std::string> v;
        size_t debut = 0;
        while (debut < s.size()) {
            size_t fin = s.find('/', debut);
            if (fin == std::string::npos)
                fin = s.size();
            v.push_back(s.substr(debut, fin - debut));
            debut = fin + 1;
        }
        return v;
    };
    std::vector<std::string> d = decouper(dossierDe(source));
    std::vector<std::string> c = decouper(cible);
    size_t commun = 0;
    while (commun < d.size() && commun + 1 < c.size() && d[commun] == c[commun])
        ++commun;
    std::string out;
    for (size_t i = commun; i < d.size(); ++i)
        out += "../";
    for (size_t i = commun; i < c.size(); ++i) {
        out += c[i];
        if (i + 1 < c.size())
            out += '/';
    }
    return out;
}

// French text for the errno values a user can act on; any other value is shown by number.
QString messageSysteme(int e)
{
    switch (e) {
    case ENOSPC: return QStringLiteral("le disque est plein");
    case EDQUOT: return QStringLiteral("le quota du disque est dépassé");
    case EFBIG: return QStringLiteral("le fichier dépasse la taille permise");
    case EACCES:
    case EPERM: return QStringLiteral("l'accès est refusé");
    case EROFS: return QStringLiteral("le support est en lecture seule");
    case ENOENT: return QStringLiteral("le dossier ou le fichier est introuvable");
    case EIO: return QStringLiteral("erreur d'entrée-sortie du support");
    case EISDIR: return QStringLiteral("le nom est celui d'un dossier");
    case ENAMETOOLONG: return QStringLiteral("le nom est trop long");
    default: return QStringLiteral("erreur système %1").arg(e);
    }
}

// The libzip error in French. When libzip reports a system cause with a non-zero errno, that cause
// follows in parentheses.
QString messageZip(zip_error_t* ze)
{
    const int code = zip_error_code_zip(ze);
    const int sys = zip_error_code_system(ze);
    const bool avecSysteme = zip_error_system_type(ze) == ZIP_ET_SYS && sys != 0;
    QString m;
    switch (code) {
    case ZIP_ER_WRITE: m = QStringLiteral("erreur d'écriture"); break;
    case ZIP_ER_READ: m = QStringLiteral("erreur de lecture"); break;
    case ZIP_ER_TMPOPEN: m = QStringLiteral("le fichier temporaire ne peut pas être créé"); break;
    case ZIP_ER_RENAME: m = QStringLiteral("le fichier temporaire ne peut pas être renommé"); break;
    case ZIP_ER_OPEN: m = QStringLiteral("un fichier ne peut pas être ouvert"); break;
    case ZIP_ER_MEMORY: m = QStringLiteral("mémoire insuffisante"); break;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB: m = QStringLiteral("données compressées endommagées"); break;
    case ZIP_ER_EXISTS: m = QStringLiteral("le fichier existe déjà"); break;
    default: m = QStringLiteral("erreur %1 de l'archive").arg(code); break;
    }
    if (avecSysteme)
        m += QStringLiteral(" (") + messageSysteme(sys) + QLatin1Char(')');
    return m;
}

// Never returns; the message names the file and what is wrong with it.
[[noreturn]] void endommage(const QString& nom, const QString& detail)
{
    echec(QStringLiteral("Le classeur %1 est endommagé ou incomplet : %2. Il ne peut pas être lu.").arg(cite(nom), detail));
}

// Each byte followed by a zero byte, which is how an ASCII name appears in UTF-16 little-endian,
// so the raw bytes of a compound file can be searched for it.
QByteArray utf16(const char* nom)
{
    QByteArray motif;
    for (const char* p = nom; *p; ++p) {
        motif.append(*p);
        motif.append('\0');
    }
    return motif;
}

// An OLE compound file (.xls, or an encrypted .xlsx) holds its stream names
// in UTF-16; contientNom tells whether the file holds one of them.
void verifierSignature(const QByteArray& tete, const std::function<bool(const QByteArray&)>& contientNom, const QString& nom)
{
    static const char ole[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // An empty file is refused before any signature test.
    if (tete.isEmpty())
        echec(QStringLiteral("Le fichier %1 est vide : ce n'est pas un classeur Excel (.xlsx).").arg(cite(nom)));
    // A file matching ole is always refused. With one of the encryption stream names inside, it is
    // reported as password-protected; otherwise it is reported as an old-format .xls. Either way
    // the user is told how to save it again.
    if (tete.size() >= 8 && std::memcmp(tete.constData(), ole, 8) == 0) {
        if (contientNom(utf16("EncryptedPackage")) || contientNom(utf16("EncryptionInfo")))
            echec(QStringLiteral("Le classeur %1 est protégé par un mot de passe : ZOR NX ne peut pas le lire. "
                                 "Ouvrez-le dans le tableur, retirez le mot de passe et enregistrez-le au format "
                                 "Classeur Excel (.xlsx).")
                      .arg(cite(nom)));
        echec(QStringLiteral("Le fichier %1 est un classeur Excel 97-2003 (.xls), format que ZOR NX ne lit pas : "
                             "ouvrez-le dans le tableur et enregistrez-le au format Classeur Excel (.xlsx).")
                  .arg(cite(nom)));
    }
    // Otherwise the file must begin with a ZIP signature: a local file header (PK 3 4) or the end
    // record of an empty archive (PK 5 6).
    if (tete.size() < 4 || tete[0] != 'P' || tete[1] != 'K' || !((tete[2] == 3 && tete[3] == 4) || (tete[2] == 5 && tete[3] == 6)))
        echec(QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xlsx).").arg(cite(nom)));
}

// Serialised XML in pieces that are never moved, handed to the archive as they are.
struct EcrivainMorceaux : pugi::xml_writer {
    // The owners of the chunks; each fragment points into one, and no chunk is reallocated once
    // made.
    std::vector<std::unique_ptr<char[]>> morceaux;
    std::vector<zip_buffer_fragment_t> fragments;
    // Size of the last chunk: 16 KiB at first, then doubled up to 1 MiB, so a large part needs few
    // chunks while a small one wastes little.
    size_t capacite = 0;
    // Fills the last chunk and opens a new, larger one when it is full. One write may be split
    // over several chunks.
    void write(const void* data, size_t size) override
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            if (fragments.empty() || fragments.back().length == capacite) {
                capacite = capacite == 0 ? (16 << 10) : std::min<size_t>(capacite * 2, 1 << 20);
                morceaux.emplace_back(new char[capacite]);
                fragments.push_back({reinterpret_cast<zip_uint8_t*>(morceaux.back().get()), 0});
            }
            zip_buffer_fragment_t& f = fragments.back();
            const size_t n = std::min<size_t>(size, capacite - f.length);
            std::memcpy(f.data + f.length, p, n);
            f.length += n;
            p += n;
            size -= n;
        }
    }
    // Total bytes written; ecrireArchive uses it to pick the compression level.
    size_t taille() const
    {
        size_t t = 0;
        for (const auto& f : fragments)
            t += f.length;
        return t;
    }
};

const char* const TypeRelations = "application/vnd.openxmlformats-package.relationships+xml";

}

// Keeps every part's serialised chunks alive until the archive is closed. The fragment sources
// read the chunks where they are, and zip_close reads them after ecrireArchive has returned.
struct Tampons {
    std::vector<std::unique_ptr<EcrivainMorceaux>> xml;
};

// The last segment of a relationship type: '.../relationships/worksheet' gives 'worksheet'.
// premier compares against it.
std::string typeCourt(const std::string& type)
{
    const auto p = type.rfind('/');
    return p == std::string::npos ? type : type.substr(p + 1);
}

// ---------------------------------------------------------------- Relations

Relations::Relations(Paquet& paquet, std::string source)
    : m_paquet(paquet), m_source(std::move(source)), m_partieRels(Paquet::partieRelations(m_source))
{
}

// Null when the source part has no .rels part; otherwise Paquet::xml parses it on first use.
pugi::xml_document* Relations::doc() const
{
    return m_paquet.xmlSiPresent(m_partieRels);
}

// Creates an empty Relationships part only when it is missing. First it makes sure the 'rels'
// extension has a Default content type, so the new part needs no Override.
pugi::xml_document& Relations::docCree()
{
    if (auto* d = doc())
        return *d;
    m_paquet.assurerTypeParDefaut("rels", TypeRelations);
    return m_paquet.creerXml(m_partieRels, std::string(),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
}

namespace {
// An internal target is resolved to a package part name from the source's folder; an external one
// (a link) is kept as written.
Relation relationDe(pugi::xml_node n, const std::string& source)
{
    Relation r;
    r.id = n.attribute("Id").value();
    r.type = n.attribute("Type").value();
    r.externe = std::strcmp(n.attribute("TargetMode").value(), "External") == 0;
    const std::string cible = n.attribute("Target").value();
    r.cible = r.externe ? cible : resoudre(source, cible);
    return r;
}
}

// Every Relationship child in document order, with its target resolved; empty when the part has no
// .rels.
std::vector<Relation> Relations::toutes() const
{
    std::vector<Relation> out;
    pugi::xml_document* d = doc();
    if (!d)
        return out;
    for (pugi::xml_node n = d->document_element().first_child(); n; n = n.next_sibling())
        if (xml::est(n, "Relationship"))
            out.push_back(relationDe(n, m_source));
    return out;
}

// Gives nullopt when the .rels part or the id is missing.
std::optional<Relation> Relations::parId(const std::string& id) const
{
    // The relationships of a drawing are many (one per picture): the one
    // asked for is found without building the others.
    pugi::xml_document* d = doc();
    if (!d)
        return std::nullopt;
    for (pugi::xml_node n = d->document_element().first_child(); n; n = n.next_sibling())
        if (xml::est(n, "Relationship") && id == n.attribute("Id").value())
            return relationDe(n, m_source);
    return std::nullopt;
}

// The first relationship, in document order, whose type ends with court (e.g. 'styles'). It builds
// them all through toutes.
std::optional<Relation> Relations::premier(const char* court) const
{
    for (auto& r : toutes())
        if (typeCourt(r.type) == court)
            return r;
    return std::nullopt;
}

// The target is given as a part name and stored relative to the source, the form resoudre reads
// back. The part is marked changed so it is written on save. The new id is the lowest free number:
// 'rId2' when only rId1 and rId3 are taken.
std::string Relations::ajouter(const std::string& type, const std::string& cible)
{
    pugi::xml_document& d = docCree();
    pugi::xml_node racine = d.document_element();
    // The first free "rIdN": the ids taken are read once (a drawing holds
    // one relationship per picture).
    std::unordered_set<std::string> pris;
    for (pugi::xml_node r = racine.first_child(); r; r = r.next_sibling())
        pris.insert(r.attribute("Id").value());
    // Counts up from 1 until a name is free; the loop ends at the latest after as many tries as
    // there are ids taken.
    std::string id;
    for (int n = 1;; ++n) {
        id = "rId" + std::to_string(n);
        if (!pris.contains(id))
            break;
    }
    pugi::xml_node r = xml::ajouter(racine, "Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = relatif(m_source, cible).c_str();
    m_paquet.modifiee(m_partieRels);
    return id;
}

// Removes the first Relationship with that id and marks the part changed. An unknown id, or a
// source with no .rels, does nothing. The target part itself is not touched.
void Relations::supprimer(const std::string& id)
{
    pugi::xml_document* d = doc();
    if (!d)
        return;
    pugi::xml_node racine = d->document_element();
    for (pugi::xml_node r = racine.first_child(); r; r = r.next_sibling())
        if (xml::est(r, "Relationship") && id == r.attribute("Id").value()) {
            racine.remove_child(r);
            m_paquet.modifiee(m_partieRels);
            return;
        }
}

// ---------------------------------------------------------------- Paquet

Paquet::~Paquet()
{
    // zip_discard closes the source archive without writing anything to it.
    if (m_zip)
        zip_discard(m_zip);
}

// The package ('') gives '_rels/.rels', 'xl/workbook.xml' gives 'xl/_rels/workbook.xml.rels', and
// 'a.xml' gives '_rels/a.xml.rels'.
std::string Paquet::partieRelations(const std::string& partie)
{
    if (partie.empty())
        return "_rels/.rels";
    const auto p = partie.rfind('/');
    if (p == std::string::npos)
        return "_rels/" + partie + ".rels";
    return partie.substr(0, p + 1) + "_rels/" + partie.substr(p + 1) + ".rels";
}

// The checks run from the cheapest: existence, folder, kind of file, readable, then signature, and
// only then does libzip open the file. A non-empty nomCite is the name shown in messages in place
// of the path.
std::unique_ptr<Paquet> Paquet::ouvrir(const QString& chemin, const QString& nomCite)
{
    const QString& nom = nomCite.isEmpty() ? chemin : nomCite;
    QFileInfo fi(chemin);
    if (chemin.isEmpty() || !fi.exists())
        echec(QStringLiteral("Le fichier %1 est introuvable.").arg(cite(nom)));
    if (fi.isDir())
        echec(QStringLiteral("%1 est un dossier, pas un classeur Excel (.xlsx).").arg(cite(nom)));
    // A pipe, a device or a socket would block the reading or never end it.
    if (!fi.isFile())
        echec(QStringLiteral("Le fichier %1 ne peut pas être lu : ce n'est pas un fichier ordinaire.").arg(cite(nom)));
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        echec(QStringLiteral("Le fichier %1 ne peut pas être lu (accès refusé ou fichier verrouillé).").arg(cite(nom)));
    // The search callback runs only for a compound file. It reads the file in 1 MiB blocks and
    // keeps the tail of the previous block, so it still finds a name split across two blocks.
    verifierSignature(
        f.read(8),
        [&f](const QByteArray& motif) {
            f.seek(0);
            QByteArray precedent;
            while (!f.atEnd()) {
                const QByteArray bloc = f.read(1 << 20);
                if (bloc.isEmpty())
                    break;
                if ((precedent + bloc).contains(motif))
                    return true;
                precedent = bloc.right(motif.size());
            }
            return false;
        },
        nom);
    // The QFile is closed before libzip works on its own descriptor.
    f.close();

    // O_CLOEXEC keeps the descriptor from passing into a child process. On success zip_fdopen owns
    // it; on failure it is closed here.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        echec(QStringLiteral("Le fichier %1 ne peut pas être lu : %2.").arg(cite(nom), messageSysteme(errno)));
    int err = 0;
    zip_t* z = zip_fdopen(fd, 0, &err);
    if (!z) {
        ::close(fd);
        endommage(nom, QStringLiteral("son archive ZIP est illisible ou tronquée"));
    }
    std::unique_ptr<Paquet> p(new Paquet);
    p->m_nom = nom;
    p->m_zip = z;
    p->lireCatalogue(nom);
    return p;
}

// The bytes are kept in the Paquet, and the archive source reads them from there for the Paquet's
// whole life. The search callback looks through all of them at once.
std::unique_ptr<Paquet> Paquet::ouvrirOctets(const QByteArray& octets, const QString& nom)
{
    verifierSignature(octets.left(8), [&octets](const QByteArray& motif) { return octets.contains(motif); }, nom);
    std::unique_ptr<Paquet> p(new Paquet);
    p->m_nom = nom;
    p->m_octetsSource = octets;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(p->m_octetsSource.constData(), zip_uint64_t(p->m_octetsSource.size()), 0, &ze);
    if (!src) {
        zip_error_fini(&ze);
        echec(QStringLiteral("Mémoire insuffisante pour lire le classeur %1.").arg(cite(nom)));
    }
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &ze);
    zip_error_fini(&ze);
    if (!z) {
        // zip_open_from_source does not take the source when it fails, so the source is freed
        // here.
        zip_source_free(src);
        endommage(nom, QStringLiteral("son archive ZIP est illisible ou tronquée"));
    }
    p->m_zip = z;
    p->lireCatalogue(nom);
    return p;
}

// A new package holding only [Content_Types].xml, with Defaults for .rels and .xml parts. No
// archive is open, so a part added later is never in the Source state.
std::unique_ptr<Paquet> Paquet::vide(const QString& nom)
{
    std::unique_ptr<Paquet> p(new Paquet);
    p->m_nom = nom;
    p->creerXml("[Content_Types].xml", std::string(),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    return p;
}

// Indexes each archive entry once, before any part is read. The key is the lower-cased normalised
// name, so later lookups ignore case and backslashes. m_nomsArchive keeps the name as stored, for
// the duplicate message.
void Paquet::lireCatalogue(const QString& chemin)
{
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    if (n < 0)
        endommage(chemin, QStringLiteral("son sommaire est illisible"));
    // The entry count alone is compared with entreesMax before anything is made for the entries.
    if (n > limites().entreesMax)
        echec(QStringLiteral("Le classeur %1 contient trop d'éléments (%2) : fichier anormal, il n'est pas lu.")
                  .arg(cite(chemin))
                  .arg(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            endommage(chemin, QStringLiteral("une entrée de son sommaire est illisible"));
        // One encrypted entry is enough to refuse the whole file.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            echec(QStringLiteral("Le classeur %1 est protégé par un mot de passe : ZOR NX ne peut pas le lire. "
                                 "Enregistrez-le sans mot de passe au format Classeur Excel (.xlsx).")
                      .arg(cite(chemin)));
        const std::string nom = normaliser(st.name);
        const std::string cle = minuscules(nom);
        // Two entries for one part (the same name, or names that differ by
        // case or by "\\" for "/"): a spreadsheet program shows one of them,
        // perhaps not the one read here. The workbook is not read.
        const auto deja = m_parNom.find(cle);
        // Folder entries ('xl/') may repeat; only a file twice is refused. 'xl/Styles.xml' after
        // 'xl/styles.xml' fails.
        if (!nom.empty() && nom.back() != '/' && deja != m_parNom.end())
            echec(QStringLiteral("Le classeur %1 contient deux fois la partie %2 (%3 et %4) : un tableur n'en "
                                 "montre qu'une, ZOR NX ne peut pas savoir laquelle. Il n'est pas lu : ouvrez-le dans "
                                 "le tableur et enregistrez-le de nouveau.")
                      .arg(cite(chemin), cite(QString::fromStdString(nom)),
                           cite(QString::fromStdString(m_nomsArchive.at(deja->second))),
                           cite(QString::fromUtf8(st.name))));
        // Such entries get no Entree, so they can never be read and are not copied when the
        // package is saved.
        if (nom.empty() || deja != m_parNom.end() || sortDuPaquet(nom))
            continue;   // a folder repeated; a name leaving the package: left out
        auto e = std::make_unique<Entree>();
        e->nom = nom;
        // The position in the source archive that lire reads from; nouvelle sets it to -1 when the
        // part is replaced.
        e->index = i;
        m_parNom[cle] = e.get();
        m_nomsArchive[e.get()] = st.name;
        m_entrees.push_back(std::move(e));
    }
}

// Uses the same key as lireCatalogue. A deleted part counts as absent here but keeps its slot, so
// nomLibre still avoids its name.
Paquet::Entree* Paquet::trouver(const std::string& partie) const
{
    auto it = m_parNom.find(minuscules(normaliser(partie)));
    if (it == m_parNom.end() || it->second->etat == Entree::Etat::Supprimee)
        return nullptr;
    return it->second;
}

bool Paquet::existe(const std::string& partie) const
{
    return trouver(partie) != nullptr;
}

// An existing part, deleted or not, is reused and emptied: its archive index, document, bytes and
// path are dropped, and the caller sets the new state. The part keeps its first spelling of the
// name.
Paquet::Entree& Paquet::nouvelle(const std::string& partie)
{
    const std::string nom = normaliser(partie);
    const std::string cle = minuscules(nom);
    auto it = m_parNom.find(cle);
    if (it != m_parNom.end()) {
        Entree& e = *it->second;
        e.index = -1;
        e.doc.reset();
        e.octets.clear();
        e.fichier.clear();
        return e;
    }
    auto e = std::make_unique<Entree>();
    e->nom = nom;
    Entree& ref = *e;
    m_parNom[cle] = e.get();
    m_entrees.push_back(std::move(e));
    return ref;
}

// The part's current content in any state: an Xml part serialised without indentation, an Octets
// part copied, a Fichier read from disk, a Source part decompressed from the archive. A missing
// part is reported as a damaged workbook.
QByteArray Paquet::lire(const std::string& partie)
{
    Entree* e = trouver(partie);
    if (!e)
        endommage(m_nom, QStringLiteral("la partie %1 manque").arg(cite(QString::fromStdString(partie))));
    switch (e->etat) {
    case Entree::Etat::Octets: return e->octets;
    case Entree::Etat::Xml: {
        std::string s = xml::ecrire(*e->doc);
        return QByteArray(s.data(), qsizetype(s.size()));
    }
    case Entree::Etat::Fichier: {
        QFile f(e->fichier);
        if (!f.open(QIODevice::ReadOnly))
            echec(QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(cite(e->fichier)));
        return f.readAll();
    }
    case Entree::Etat::Supprimee:
    case Entree::Etat::Source: break;
    }
    const QString nomPartie = QString::fromStdString(e->nom);
    zip_file_t* zf = zip_fopen_index(m_zip, zip_uint64_t(e->index), 0);
    if (!zf) {
        // The error is read, then cleared from the archive so it does not carry over into later
        // calls.
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        zip_error_clear(m_zip);
        // An entry libzip cannot open for want of a password gets the password message rather than
        // 'damaged'.
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD)
            echec(QStringLiteral("Le classeur %1 est protégé par un mot de passe : ZOR NX ne peut pas le lire.").arg(cite(m_nom)));
        if (code == ZIP_ER_COMPNOTSUPP)
            echec(QStringLiteral("Le classeur %1 utilise une compression que ZOR NX ne lit pas (partie %2) : "
                                 "enregistrez-le à nouveau depuis le tableur.")
                      .arg(cite(m_nom), cite(nomPartie)));
        endommage(m_nom, QStringLiteral("la partie %1 est illisible").arg(cite(nomPartie)));
    }
    QByteArray out;
    // Decompression is counted block by block against partieMax for this part and totalMax for the
    // whole file. A highly compressed part is stopped as soon as it passes a limit, not once it is
    // all in memory. With the defaults, a 70 MiB part stops at the block that passes 64 MiB.
    const qint64 max = limites().partieMax;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size stored in the archive only sizes the reservation, capped at partieMax; the limit
    // itself rests on the count of bytes actually decompressed.
    if (zip_stat_index(m_zip, zip_uint64_t(e->index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
        out.reserve(qsizetype(std::min<zip_uint64_t>(st.size, zip_uint64_t(max))));
    char bloc[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(zf, bloc, sizeof bloc);
        if (n < 0) {
            zip_fclose(zf);
            endommage(m_nom, QStringLiteral("les données de la partie %1 sont altérées").arg(cite(nomPartie)));
        }
        if (n == 0)
            break;
        if (out.size() + n > max || m_totalLu + n > limites().totalMax) {
            zip_fclose(zf);
            echec(QStringLiteral("Le classeur %1 contient une partie trop volumineuse une fois décompressée (%2, plus de %3 Mo) : "
                                 "fichier anormal ou piégé, il n'est pas lu.")
                      .arg(cite(m_nom), cite(nomPartie))
                      .arg((out.size() + n > max ? max : limites().totalMax) >> 20));
        }
        // m_totalLu grows across every part read from the file; relire puts it back.
        m_totalLu += n;
        out.append(bloc, qsizetype(n));
    }
    zip_fclose(zf);
    return out;
}

// The first n bytes of a part. For a Source part only as many bytes as needed are decompressed,
// and they are not added to m_totalLu. A failure to open gives an empty array rather than an
// error, and a shorter part gives fewer bytes.
QByteArray Paquet::debut(const std::string& partie, int n)
{
    Entree* e = trouver(partie);
    if (!e || e->etat != Entree::Etat::Source)
        return lire(partie).left(n);
    QByteArray out(n, Qt::Uninitialized);
    zip_file_t* zf = zip_fopen_index(m_zip, zip_uint64_t(e->index), 0);
    zip_int64_t lus = 0;
    if (zf) {
        while (lus < n) {
            const zip_int64_t k = zip_fread(zf, out.data() + lus, zip_uint64_t(n - lus));
            if (k <= 0)
                break;
            lus += k;
        }
        zip_fclose(zf);
    } else {
        // The open error is cleared so it does not carry over into later calls on the archive.
        zip_error_clear(m_zip);
    }
    out.truncate(qsizetype(lus));
    return out;
}

// The parts to parse as XML: those still in the archive or already parsed, without folders. A part
// qualifies by its .xml or .rels extension, or else by a content type ending in '+xml' or '/xml'.
// Each comes with whether it is still unchanged in the archive.
std::vector<Paquet::PartieXml> Paquet::partiesXml()
{
    std::vector<PartieXml> out;
    for (const auto& e : m_entrees) {
        if (e->etat != Entree::Etat::Source && e->etat != Entree::Etat::Xml)
            continue;
        if (e->nom.ends_with('/'))
            continue;
        const std::string n = minuscules(e->nom);
        bool xml = e->etat == Entree::Etat::Xml || n.ends_with(".xml") || n.ends_with(".rels");
        if (!xml) {
            const std::string type = typeContenu(e->nom);
            xml = type.ends_with("+xml") || type.ends_with("/xml");
        }
        if (xml)
            out.push_back({e->nom, e->etat == Entree::Etat::Source});
    }
    return out;
}

// Reads a part without charging its bytes to totalMax, so a part read a second time does not count
// twice. The per-block limit checks still apply during the read.
QByteArray Paquet::relire(const std::string& partie)
{
    const long long avant = m_totalLu;
    QByteArray octets = lire(partie);
    m_totalLu = avant;
    return octets;
}

// Null for a missing or deleted part; otherwise the part is parsed on the first call.
pugi::xml_document* Paquet::xmlSiPresent(const std::string& partie)
{
    if (!trouver(partie))
        return nullptr;
    return &xml(partie);
}

// The parsed document is kept in the Entree, and later calls return the same one. Changes to it
// are saved only after modifiee marks the part; until then the save copies the archive entry.
pugi::xml_document& Paquet::xml(const std::string& partie)
{
    Entree* e = trouver(partie);
    if (!e)
        endommage(m_nom, QStringLiteral("la partie %1 manque").arg(cite(QString::fromStdString(partie))));
    if (e->doc)
        return *e->doc;
    e->doc = analyser(lire(partie), e->nom);
    return *e->doc;
}

// Tells whether the part has been parsed already, without parsing it.
bool Paquet::xmlLu(const std::string& partie) const
{
    const Entree* e = trouver(partie);
    return e && e->doc;
}

std::unique_ptr<pugi::xml_document> Paquet::analyser(const QByteArray& octets, const std::string& partie) const
{
    const QString nomPartie = QString::fromStdString(partie);
    // Every tag starts with '<', so counting '<' bytes before parsing never counts fewer than the
    // elements. The count is added to the package total only when both checks pass.
    const qint64 balises = std::count(octets.cbegin(), octets.cend(), '<');
    if (balises > limites().elementsMax)
        echec(QStringLiteral("Le classeur %1 contient une partie trop volumineuse (%2, plus de %3 balises XML) : "
                             "fichier anormal, il n'est pas lu.")
                  .arg(cite(m_nom), cite(nomPartie))
                  .arg(limites().elementsMax));
    if (m_totalBalises + balises > limites().elementsTotalMax)
        echec(QStringLiteral("Le classeur %1 est trop volumineux pour être lu : ses parties XML comptent plus de %2 balises "
                             "(limite atteinte à la partie %3) : fichier anormal, il n'est pas lu.")
                  .arg(cite(m_nom))
                  .arg(limites().elementsTotalMax)
                  .arg(cite(nomPartie)));
    m_totalBalises += balises;
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result r =
        doc->load_buffer(octets.constData(), size_t(octets.size()),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    if (r.status == pugi::status_out_of_memory)
        echec(QStringLiteral("Le classeur %1 est trop volumineux pour la mémoire disponible (partie %2) : il n'est pas lu.")
                  .arg(cite(m_nom), cite(nomPartie)));
    if (!r)
        endommage(m_nom, QStringLiteral("la partie %1 n'est pas un XML valide (octet %2)").arg(cite(nomPartie)).arg(r.offset));
    if (!doc->document_element())
        endommage(m_nom, QStringLiteral("la partie %1 est vide").arg(cite(nomPartie)));
    // Nesting depth, walked without recursion.
    int profondeur = 0;
    pugi::xml_node n = doc->first_child();
    while (n) {
        if (profondeur > limites().profondeurMax)
            echec(QStringLiteral("Le classeur %1 contient une partie dont la structure XML est trop profonde (%2) : "
                                 "fichier anormal, il n'est pas lu.")
                      .arg(cite(m_nom), cite(nomPartie)));
        if (n.first_child()) {
            n = n.first_child();
            ++profondeur;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --profondeur;
            if (n == *doc)
                n = pugi::xml_node();
        }
        if (n)
            n = n.next_sibling();
    }
    return doc;
}

// Replaces any part of that name with a document parsed from contenu, already in the Xml state so
// it is written on save. An empty typeContenu adds no Override, so the type comes from a Default
// extension.
pugi::xml_document& Paquet::creerXml(const std::string& partie, const std::string& typeContenu, const char* contenu)
{
    Entree& e = nouvelle(partie);
    e.doc = std::make_unique<pugi::xml_document>();
    e.doc->load_string(contenu, pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
    e.etat = Entree::Etat::Xml;
    if (!typeContenu.empty())
        definirType(e.nom, typeContenu);
    return *e.doc;
}

// Marks a parsed part so ecrireArchive serialises its document instead of copying the archive
// entry. A part never parsed is left as it is.
void Paquet::modifiee(const std::string& partie)
{
    if (Entree* e = trouver(partie); e && e->doc)
        e->etat = Entree::Etat::Xml;
}

// These bytes are stored uncompressed on save.
void Paquet::ajouterOctets(const std::string& partie, const QByteArray& octets)
{
    Entree& e = nouvelle(partie);
    e.octets = octets;
    e.etat = Entree::Etat::Octets;
}

// The file is only read at save time and must still be readable then.
void Paquet::ajouterFichier(const std::string& partie, const QString& chemin)
{
    Entree& e = nouvelle(partie);
    e.fichier = chemin;
    e.etat = Entree::Etat::Fichier;
}

// The entry stays, as Supprimee, so trouver and the save skip it, and its Override is removed from
// [Content_Types].xml. Relationships that target it are not touched.
void Paquet::supprimer(const std::string& partie)
{
    Entree* e = trouver(partie);
    if (!e)
        return;
    e->etat = Entree::Etat::Supprimee;
    e->doc.reset();
    e->octets.clear();
    pugi::xml_node racine = typesContenu().document_element();
    const std::string nom = "/" + minuscules(e->nom);
    for (pugi::xml_node o = racine.first_child(); o; o = o.next_sibling())
        if (xml::est(o, "Override") && minuscules(o.attribute("PartName").value()) == nom) {
            racine.remove_child(o);
            modifiee("[Content_Types].xml");
            break;
        }
}

// Replaces '%1' in modele with 1, 2 and so on until the name matches no entry, deleted ones
// included. 'xl/media/image%1.png' gives 'xl/media/image3.png' when images 1 and 2 exist.
std::string Paquet::nomLibre(const std::string& modele) const
{
    const auto p = modele.find("%1");
    for (int n = 1;; ++n) {
        std::string nom = modele.substr(0, p) + std::to_string(n) + modele.substr(p + 2);
        if (!m_parNom.count(minuscules(nom)))
            return nom;
    }
}

pugi::xml_document& Paquet::typesContenu()
{
    // A package without this part is refused at its first content-type lookup.
    if (!trouver("[Content_Types].xml"))
        echec(QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xlsx) : il ne décrit pas son contenu.").arg(cite(m_nom)));
    return xml("[Content_Types].xml");
}

// An Override for the part wins over the Default for its extension, both compared without case;
// the result is '' when neither exists. 'xl/styles.xml' with no Override falls back to the Default
// for 'xml'.
std::string Paquet::typeContenu(const std::string& partie)
{
    pugi::xml_node racine = typesContenu().document_element();
    const std::string nom = "/" + minuscules(normaliser(partie));
    for (pugi::xml_node o = racine.first_child(); o; o = o.next_sibling())
        if (xml::est(o, "Override") && minuscules(o.attribute("PartName").value()) == nom)
            return o.attribute("ContentType").value();
    const auto point = nom.rfind('.');
    const std::string ext = point == std::string::npos ? std::string() : nom.substr(point + 1);
    for (pugi::xml_node d = racine.first_child(); d; d = d.next_sibling())
        if (xml::est(d, "Default") && minuscules(d.attribute("Extension").value()) == ext)
            return d.attribute("ContentType").value();
    return {};
}

// Changes the part's Override or adds one at the end. The PartName written keeps the part's case,
// with a leading '/'.
void Paquet::definirType(const std::string& partie, const std::string& type)
{
    pugi::xml_node racine = typesContenu().document_element();
    const std::string nom = "/" + normaliser(partie);
    for (pugi::xml_node o = racine.first_child(); o; o = o.next_sibling())
        if (xml::est(o, "Override") && minuscules(o.attribute("PartName").value()) == minuscules(nom)) {
            o.attribute("ContentType").set_value(type.c_str());
            modifiee("[Content_Types].xml");
            return;
        }
    pugi::xml_node o = xml::ajouter(racine, "Override");
    o.append_attribute("PartName") = nom.c_str();
    o.append_attribute("ContentType") = type.c_str();
    modifiee("[Content_Types].xml");
}

// extension is compared with the lower-cased attribute as given, so it must be passed in lower
// case to be found.
void Paquet::assurerTypeParDefaut(const std::string& extension, const std::string& type)
{
    pugi::xml_node racine = typesContenu().document_element();
    for (pugi::xml_node d = racine.first_child(); d; d = d.next_sibling())
        if (xml::est(d, "Default") && minuscules(d.attribute("Extension").value()) == extension)
            return;
    pugi::xml_node d = racine.prepend_child(xml::nomPour(racine, "Default").c_str());
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = type.c_str();
    modifiee("[Content_Types].xml");
}

// Names of every live .rels part under a _rels/ folder, in the order the entries were read or
// added.
std::vector<std::string> Paquet::partiesRelations() const
{
    std::vector<std::string> out;
    for (const auto& e : m_entrees)
        if (e->etat != Entree::Etat::Supprimee && e->nom.ends_with(".rels") && e->nom.find("_rels/") != std::string::npos)
            out.push_back(e->nom);
    return out;
}

namespace {
// Date given to every entry of the packages written, when set (see
// classeur::FixeDateEntrees); otherwise libzip dates them now.
std::optional<time_t>& dateEntrees()
{
    static std::optional<time_t> d;
    return d;
}
}

// [Content_Types].xml is written first; the other parts keep their order. Each live part becomes
// one entry built from its state: Xml serialised into chunks and deflated, Octets and Fichier
// stored as they are, Source copied from the source archive. A compression of -1 asks for no
// change.
void Paquet::ecrireArchive(zip_t* dst, Tampons& tampons)
{
    std::vector<Entree*> ordre;
    for (auto& e : m_entrees)
        if (e->nom == "[Content_Types].xml")
            ordre.push_back(e.get());
    for (auto& e : m_entrees)
        if (e->nom != "[Content_Types].xml")
            ordre.push_back(e.get());
    for (Entree* e : ordre) {
        if (e->etat == Entree::Etat::Supprimee)
            continue;
        zip_source_t* src = nullptr;
        int compression = -1;   // keep
        int niveau = 0;
        switch (e->etat) {
        case Entree::Etat::Xml: {
            tampons.xml.push_back(std::make_unique<EcrivainMorceaux>());
            EcrivainMorceaux& w = *tampons.xml.back();
            e->doc->save(w, "", pugi::format_raw, pugi::encoding_utf8);
            // An empty serialisation gets a zero-length buffer instead of an empty fragment list.
            src = w.fragments.empty() ? zip_source_buffer(dst, nullptr, 0, 0)
                                      : zip_source_buffer_fragment(dst, w.fragments.data(), w.fragments.size(), 0);
            compression = ZIP_CM_DEFLATE;
            // Parts beyond a few pages of XML (a sheet's cells, its styles)
            // at zlib's quickest level: three times quicker for a sixth
            // more bytes; small ones tighter.
            niveau = w.taille() > (16 << 10) ? 1 : 6;
            break;
        }
        case Entree::Etat::Octets:
            src = zip_source_buffer(dst, e->octets.constData(), zip_uint64_t(e->octets.size()), 0);
            compression = ZIP_CM_STORE;
            break;
        case Entree::Etat::Fichier: {
            // The file is checked readable now, so a missing image is reported by name instead of
            // as an archive failure at close.
            QFile f(e->fichier);
            if (!f.open(QIODevice::ReadOnly))
                echec(QStringLiteral("L'image %1 ne peut plus être lue : le classeur n'est pas enregistré.").arg(cite(e->fichier)));
            f.close();
            src = zip_source_file(dst, QFile::encodeName(e->fichier).constData(), 0, -1);
            compression = ZIP_CM_STORE;
            break;
        }
        case Entree::Etat::Source:
            // Folder entries are written back as directories, with no data.
            if (e->nom.ends_with('/')) {
                if (zip_dir_add(dst, e->nom.c_str(), ZIP_FL_ENC_GUESS) < 0)
                    echec(QStringLiteral("Le classeur ne peut pas être écrit : %1.").arg(messageZip(zip_get_error(dst))));
                continue;
            }
            // Copies the whole entry (length -1) from the source archive, which must still be
            // open.
            src = zip_source_zip(dst, m_zip, zip_uint64_t(e->index), 0, 0, -1);
            break;
        case Entree::Etat::Supprimee: break;
        }
        if (!src)
            echec(QStringLiteral("Le classeur ne peut pas être écrit : %1.").arg(messageZip(zip_get_error(dst))));
        // On success the archive owns src; on failure src is freed here before the error is
        // raised.
        const zip_int64_t idx = zip_file_add(dst, e->nom.c_str(), src, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            zip_source_free(src);
            echec(QStringLiteral("Le classeur ne peut pas être écrit : %1.").arg(messageZip(zip_get_error(dst))));
        }
        if (compression >= 0)
            zip_set_file_compression(dst, zip_uint64_t(idx), compression, zip_uint32_t(niveau));
        // With a fixed date, the same content saved twice can give the same bytes.
        if (dateEntrees())
            zip_file_set_mtime(dst, zip_uint64_t(idx), *dateEntrees(), 0);
    }
}

// The name and folder are checked before anything is built, so a bad path fails without the cost
// of the archive. liens is passed on to FichierAtomique.
void Paquet::enregistrer(const QString& chemin, enregistrement::Liens liens)
{
    const QFileInfo fi(chemin);
    if (chemin.isEmpty())
        echec(QStringLiteral("Le nom du fichier où enregistrer le classeur est vide."));
    if (fi.exists() && fi.isDir())
        echec(QStringLiteral("Impossible d'enregistrer le classeur : %1 est un dossier.").arg(cite(chemin)));
    const QString dossier = fi.absolutePath();
    if (!QFileInfo(dossier).isDir())
        echec(QStringLiteral("Impossible d'enregistrer le classeur %1 : le dossier %2 n'existe pas.").arg(cite(chemin), cite(dossier)));
    // The whole archive is made first (it may read the parts it copies from
    // the file it replaces), then written beside the target, checked on the
    // disk and renamed over it.
    const QByteArray octets = enregistrerEnOctets();
    enregistrement::FichierAtomique f(chemin, liens);
    // A failure at any of the three steps throws: FichierAtomique's refusal text when it has one,
    // otherwise its cause, noting when the previous file is kept.
    if (!f.ouvre() || !f.ecrit(octets) || !f.valide()) {
        if (!f.refus().isEmpty())
            echec(f.refus());
        echec(QStringLiteral("Impossible d'enregistrer le classeur %1 : %2.").arg(cite(chemin), f.cause()) +
              (f.precedentExiste() ? QStringLiteral(" Le fichier précédent est conservé.") : QString()));
    }
}

// Builds the archive in a growing memory buffer. zip_source_keep adds a reference so the buffer
// survives zip_close, which releases its source; the buffer is then read back from the start and
// freed. tampons is destroyed only after zip_close has read the fragments.
QByteArray Paquet::enregistrerEnOctets()
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!src) {
        zip_error_fini(&ze);
        echec(QStringLiteral("Mémoire insuffisante pour écrire le classeur."));
    }
    zip_source_keep(src);
    zip_t* dst = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
    zip_error_fini(&ze);
    if (!dst) {
        zip_source_free(src);
        echec(QStringLiteral("Le classeur ne peut pas être écrit en mémoire."));
    }
    Tampons tampons;
    try {
        ecrireArchive(dst, tampons);
    } catch (...) {
        zip_discard(dst);
        zip_source_free(src);
        throw;
    }
    if (zip_close(dst) != 0) {
        const QString m = messageZip(zip_get_error(dst));
        zip_discard(dst);
        zip_source_free(src);
        echec(QStringLiteral("Le classeur ne peut pas être écrit : %1.").arg(m));
    }
    QByteArray out;
    if (zip_source_open(src) == 0) {
        char bloc[1 << 16];
        zip_int64_t n;
        while ((n = zip_source_read(src, bloc, sizeof bloc)) > 0)
            out.append(bloc, qsizetype(n));
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

}

namespace classeur {
// Sets the date given to every entry written from then on, for the whole program; nullopt goes
// back to libzip's own date.
void FixeDateEntrees(std::optional<time_t> date) { detail::dateEntrees() = date; }
}
