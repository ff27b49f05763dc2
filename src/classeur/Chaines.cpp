/*
 * Holds the shared strings part of a workbook in memory and hands out its texts by index, the
 * index being the position of each <si> element among its siblings. The constructor reads every
 * <si> once, keeping its joined text and, for a text made of runs, a summary of their bold.
 * ajouter looks a text up in an index it builds on its first call. Only when the text is new does
 * it create the part if needed, append an <si>, update uniqueCount and mark the part modified in
 * the package.
 */
#include "classeur/Chaines.h"
#include "classeur/Outils.h"
#include "classeur/Paquet.h"

namespace classeur::detail {

Chaines::Chaines(Paquet& paquet, std::string partie, std::function<std::string()> creer)
    : m_paquet(paquet), m_partie(std::move(partie)), m_creer(std::move(creer))
{
    // With no part yet there are no texts; the first new text given to ajouter makes the part
    // through m_creer.
    if (m_partie.empty())
        return;
    m_racine = m_paquet.xml(m_partie).document_element();
    m_fin = xml::enfant(m_racine, "extLst");
    // Only <si> children take an index, so extLst or any other child does not shift the numbering.
    for (pugi::xml_node si = m_racine.first_child(); si; si = si.next_sibling()) {
        if (!xml::est(si, "si"))
            continue;
        // Keyed by the size before push_back, which is the index the text is about to get.
        const GrasRuns g = grasDe(si);
        if (g.riche)
            m_riches[int(m_textes.size())] = g;
        m_textes.push_back(texteDe(si));
    }
}

const QString* Chaines::texte(int index) const
{
    if (index < 0 || size_t(index) >= m_textes.size())
        return nullptr;
    return &m_textes[size_t(index)];
}

GrasRuns Chaines::runs(int index) const
{
    auto it = m_riches.find(index);
    return it == m_riches.end() ? GrasRuns{} : it->second;
}

QString Chaines::texteDe(pugi::xml_node conteneur)
{
    // A plain <t> child is the whole text; otherwise the texts of the <r> runs are joined in
    // order, and other children are ignored.
    if (pugi::xml_node t = xml::enfant(conteneur, "t"))
        return xml::decoderEchappements(t.child_value());
    QString s;
    for (pugi::xml_node r = conteneur.first_child(); r; r = r.next_sibling())
        if (xml::est(r, "r"))
            s += xml::decoderEchappements(xml::enfant(r, "t").child_value());
    return s;
}

GrasRuns Chaines::grasDe(pugi::xml_node conteneur)
{
    GrasRuns g;
    for (pugi::xml_node r = conteneur.first_child(); r; r = r.next_sibling()) {
        if (!xml::est(r, "r"))
            continue;
        g.riche = true;
        // A run with an empty text still makes the text formatted but cannot change what the bold
        // looks like, so it counts neither way.
        if (!*xml::enfant(r, "t").child_value())
            continue;
        const pugi::xml_node rPr = xml::enfant(r, "rPr");
        if (!rPr) {
            g.sansFormat = true;
            continue;
        }
        const pugi::xml_node b = xml::enfant(rPr, "b");
        // The val of <b> is read by xml::vrai with true passed as its default, so a bare <b/>
        // counts as bold.
        if (b && xml::vrai(b.attribute("val"), true))
            g.gras = true;
        else
            g.nonGras = true;
    }
    return g;
}

void Chaines::remplir(pugi::xml_node conteneur, const QString& texte)
{
    pugi::xml_node t = xml::ajouter(conteneur, "t");
    // Leading or trailing white space, or a line break, is marked to be preserved so that readers
    // keep it.
    if (!texte.isEmpty() && (texte.front().isSpace() || texte.back().isSpace() || texte.contains(QLatin1Char('\n'))))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(xml::encoderTexte(texte).c_str());
}

int Chaines::ajouter(const QString& texte)
{
    // Built once, from the texts read at construction: formatted texts are left out so a plain
    // text is never matched to one, and for duplicates the first index is kept.
    if (!m_indexe) {
        for (size_t i = 0; i < m_textes.size(); ++i)
            if (!m_riches.count(int(i)) && !m_index.contains(m_textes[i]))
                m_index.insert(m_textes[i], int(i));
        m_indexe = true;
    }
    if (auto it = m_index.constFind(texte); it != m_index.constEnd())
        return it.value();
    // The part is created only here, after the lookup has failed, so reading texts never creates
    // it.
    if (m_partie.empty()) {
        m_partie = m_creer();
        m_racine = m_paquet.xml(m_partie).document_element();
    }
    if (m_nomSi.empty())
        m_nomSi = xml::nomPour(m_racine, "si");
    // Inserted before extLst when there is one, so the extension list stays last.
    pugi::xml_node si = m_fin ? m_racine.insert_child_before(m_nomSi.c_str(), m_fin) : m_racine.append_child(m_nomSi.c_str());
    remplir(si, texte);
    const int index = int(m_textes.size());
    m_textes.push_back(texte);
    m_index.insert(texte, index);
    // With 12 texts the new one gets index 12 and uniqueCount becomes 13; the count attribute is
    // removed rather than updated.
    m_racine.remove_attribute("count");
    xml::definir(m_racine, "uniqueCount", (long long)m_textes.size());
    m_paquet.modifiee(m_partie);
    return index;
}

}
