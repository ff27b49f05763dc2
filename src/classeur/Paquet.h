#pragma once
// The package of a workbook: the ZIP archive, its parts, their content types
// and relationships. Parts are read on demand, within limits; parts that are
// not changed are copied as they are when the package is written.
#include "model/Enregistrement.h"
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace classeur::detail {

class Paquet;
struct Tampons;

struct Relation {
    std::string id;
    std::string type;    // the full type URI
    std::string cible;   // part name (no leading "/") or external target
    bool externe = false;
};

// Last segment of a relationship or content type ("worksheet" for .../worksheet).
std::string typeCourt(const std::string& type);

// The relationships of one part (or of the package, for the part "").
class Relations {
public:
    Relations(Paquet& paquet, std::string source);
    std::vector<Relation> toutes() const;
    std::optional<Relation> parId(const std::string& id) const;
    // First relationship whose type ends with "/" + court.
    std::optional<Relation> premier(const char* court) const;
    // Adds a relationship to an internal part; gives its id.
    std::string ajouter(const std::string& type, const std::string& cible);
    void supprimer(const std::string& id);
    const std::string& source() const { return m_source; }

private:
    pugi::xml_document* doc() const;
    pugi::xml_document& docCree();
    Paquet& m_paquet;
    std::string m_source;
    std::string m_partieRels;
};

class Paquet {
public:
    // Opens a file; refuses anything that is not a readable .xlsx package
    // with a French description (ErreurZor), naming it nom when given (the
    // file read is a copy of it).
    static std::unique_ptr<Paquet> ouvrir(const QString& chemin, const QString& nom = {});
    static std::unique_ptr<Paquet> ouvrirOctets(const QByteArray& octets, const QString& nom);
    // An empty package (a new workbook is built into it).
    static std::unique_ptr<Paquet> vide(const QString& nom);
    ~Paquet();

    const QString& nom() const { return m_nom; }
    bool existe(const std::string& partie) const;
    // Decompressed bytes of a part, within the limits.
    QByteArray lire(const std::string& partie);
    // The first n bytes of a part (fewer when it is shorter), without
    // reading the rest.
    QByteArray debut(const std::string& partie, int n);
    // The XML of a part, parsed once; ErreurZor when it is missing or damaged.
    pugi::xml_document& xml(const std::string& partie);
    pugi::xml_document* xmlSiPresent(const std::string& partie);
    // Whether the XML of the part is parsed already.
    bool xmlLu(const std::string& partie) const;
    // Parses XML bytes of the part (or a part of them), within the limits;
    // ErreurZor when they are damaged.
    std::unique_ptr<pugi::xml_document> analyser(const QByteArray& octets, const std::string& partie) const;
    // A new XML part (its content is the caller's), with its content type.
    pugi::xml_document& creerXml(const std::string& partie, const std::string& typeContenu, const char* contenu);
    // The part will be written from its XML.
    void modifiee(const std::string& partie);
    void ajouterOctets(const std::string& partie, const QByteArray& octets);
    void ajouterFichier(const std::string& partie, const QString& chemin);
    void supprimer(const std::string& partie);
    // A part name not yet used: modele with %1 replaced by 1, 2, ...
    std::string nomLibre(const std::string& modele) const;

    std::string typeContenu(const std::string& partie);
    void definirType(const std::string& partie, const std::string& type);
    void assurerTypeParDefaut(const std::string& extension, const std::string& type);

    Relations relations(const std::string& partie) { return Relations(*this, partie); }
    static std::string partieRelations(const std::string& partie);
    // Every relationship part of the package.
    std::vector<std::string> partiesRelations() const;

    // The XML parts that a writing would put into the package (by their name
    // or content type), each with whether it is copied as read.
    struct PartieXml {
        std::string nom;
        bool copiee;
    };
    std::vector<PartieXml> partiesXml();
    // The bytes of a part as read, without counting them a second time
    // against the limits of one reading.
    QByteArray relire(const std::string& partie);

    // Writes the package into a file beside chemin, then renames it over chemin.
    void enregistrer(const QString& chemin, enregistrement::Liens liens = enregistrement::Liens::Suivis);
    QByteArray enregistrerEnOctets();

private:
    struct Entree {
        std::string nom;        // as in the archive, "/" separators
        long long index = -1;   // index in the source archive, -1 for a new part
        enum class Etat { Source, Xml, Octets, Fichier, Supprimee } etat = Etat::Source;
        std::unique_ptr<pugi::xml_document> doc;
        QByteArray octets;
        QString fichier;
    };
    Paquet() = default;
    void lireCatalogue(const QString& chemin);
    Entree* trouver(const std::string& partie) const;
    Entree& nouvelle(const std::string& partie);
    pugi::xml_document& typesContenu();
    void ecrireArchive(struct zip* dst, Tampons& tampons);

    QString m_nom;
    struct zip* m_zip = nullptr;
    QByteArray m_octetsSource;
    std::vector<std::unique_ptr<Entree>> m_entrees;
    std::unordered_map<std::string, Entree*> m_parNom;   // lower-cased names
    std::unordered_map<const Entree*, std::string> m_nomsArchive;   // as the archive spells them
    long long m_totalLu = 0;
    // Tags of the XML parts analysed so far: the documents stay in memory
    // while the workbook is open, so the whole reading is bounded, not each
    // part alone.
    mutable long long m_totalBalises = 0;
};

}
