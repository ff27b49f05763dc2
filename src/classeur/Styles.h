#pragma once
// The cell formats of a workbook (styles part): reading a cell format's
// number format, font, fill, borders and alignment, and making the format
// that differs from a given one by one property. Existing formats are never
// changed in place (other cells share them): a changed format is a new entry,
// shared by every cell that gets the same change.
#include <pugixml.hpp>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace classeur::detail {

class Paquet;

enum class Cote { Gauche, Droite, Haut, Bas, DiagonaleBas, DiagonaleHaut };

// Colour as &HBBGGRR of a palette index of the 56-colour palette (1 to 56).
long couleurPalette(int index);

class Styles {
public:
    // Works on the styles part partie of the package.
    Styles(Paquet& paquet, std::string partie);
    // The content of a styles part for a workbook that has none.
    static const char* contenuParDefaut();

    int nombre() const;
    bool estDate(int xf);
    bool estTexte(int xf);          // number format "@"
    bool gras(int xf);
    bool italique(int xf);
    double taille(int xf);
    bool prefixeTexte(int xf);      // the apostrophe mark
    QString formatNombre(int xf);
    // Fill colour &HBBGGRR; nullopt without a fill.
    std::optional<long> couleurFond(int xf);
    // Border style of a side ("thin", ...), empty without a line.
    std::string bordure(int xf, Cote cote);
    std::string alignement(int xf, const char* attribut);

    int avecFormat(int xf, const QString& code);
    int avecGras(int xf, bool gras);
    int avecItalique(int xf, bool italique);
    int avecTaille(int xf, double points);
    int avecFond(int xf, std::optional<long> couleur);
    int avecBordure(int xf, Cote cote, const std::string& style);
    int avecAlignement(int xf, const char* attribut, const char* valeur);
    int avecPrefixe(int xf, bool prefixe);

    bool modifie() const { return m_modifie; }

private:
    pugi::xml_node xf(int index);
    pugi::xml_node element(const char* liste, int index);
    int indexAttr(pugi::xml_node n, const char* attr);
    // Index of an element equal to n in the list, added when none is.
    int interner(const char* liste, pugi::xml_node n, std::unordered_map<std::string, int>& cache);
    int modifier(int xf, const std::string& cle, const std::function<void(pugi::xml_node)>& changement);
    // The format whose font is a copy of xf's with the change made to it.
    int avecPolice(int xf, const std::string& cle, const std::function<void(pugi::xml_node)>& changement);
    void marquer();

    Paquet& m_paquet;
    std::string m_partie;
    pugi::xml_node m_racine;
    std::vector<pugi::xml_node> m_xfs;
    std::map<std::string, std::vector<pugi::xml_node>> m_listes;
    std::unordered_map<std::string, std::unordered_map<std::string, int>> m_caches;
    std::unordered_map<std::string, int> m_changements;
    std::vector<signed char> m_date, m_gras, m_texte;
    std::map<int, QString> m_formats;
    pugi::xml_document m_brouillon;
    bool m_modifie = false;
};

}
