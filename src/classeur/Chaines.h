#pragma once
// The shared strings of a workbook: the texts that cells refer to by number.
#include <pugixml.hpp>
#include <QHash>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace classeur::detail {

class Paquet;

// Bold of the runs of a formatted text: runs without their own font take the
// cell's; a text whose runs differ has no single bold attribute.
struct GrasRuns {
    bool sansFormat = false;
    bool gras = false;
    bool nonGras = false;
    bool riche = false;
};

class Chaines {
public:
    // partie may be empty: creer then makes the part on the first new text.
    Chaines(Paquet& paquet, std::string partie, std::function<std::string()> creer);
    int nombre() const { return int(m_textes.size()); }
    const QString* texte(int index) const;
    GrasRuns runs(int index) const;
    int ajouter(const QString& texte);

    // Text of an <si> or <is> element (its runs joined), and the bold of its runs.
    static QString texteDe(pugi::xml_node conteneur);
    static GrasRuns grasDe(pugi::xml_node conteneur);
    // Fills an <si> or <is> element with a plain text.
    static void remplir(pugi::xml_node conteneur, const QString& texte);

private:
    Paquet& m_paquet;
    std::string m_partie;
    std::function<std::string()> m_creer;
    pugi::xml_node m_racine;
    pugi::xml_node m_fin;        // new texts go before it (the extension list)
    std::string m_nomSi;
    std::vector<QString> m_textes;
    std::unordered_map<int, GrasRuns> m_riches;
    QHash<QString, int> m_index;
    bool m_indexe = false;
};

}
