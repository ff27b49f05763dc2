#pragma once
// The shapes of a sheet: the anchors of its drawing part. Pictures are added
// with a one-cell anchor (top-left cell and offset, size in EMU).
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace classeur::detail {

class Feuille;

// The format ("jpeg" or "png") of a picture file that ControleImage accepts;
// raises its errors otherwise.
QString formatImage(const QString& fichier);

class Dessin {
public:
    explicit Dessin(Feuille& feuille);

    // Identifiers of the shapes, in the order of the drawing.
    std::vector<int> formes() const;
    bool existe(int id) const;
    QString nom(int id) const;
    int type(int id) const;
    void supprimer(int id);
    // Position and size in points.
    struct Cadre {
        double gauche = 0, haut = 0, largeur = 0, hauteur = 0;
    };
    Cadre cadre(int id) const;
    void placer(int id, const Cadre& c);
    // Row and column (from 1) of the cell under the shape's top-left corner.
    std::pair<int, int> celluleHautGauche(int id) const;
    // The bytes of a picture stored in the workbook, as stored; empty for any
    // other shape and for a picture linked to its file.
    QByteArray octetsImage(int id) const;
    // The part holding a picture's bytes, empty when none.
    std::string partieImage(int id) const;
    // A picture (JPEG or PNG bytes, or a file read when the workbook is written).
    int ajouterImage(const QByteArray& octets, const QString& fichier, const Cadre& c);

private:
    struct Forme {
        int id;
        pugi::xml_node n;
    };
    pugi::xml_node ancre(int id) const;
    void creer();
    std::string prefixeEspace(const char* uri, const char* souhaite);
    double x(pugi::xml_node marque) const;
    double y(pugi::xml_node marque) const;
    void marquer(pugi::xml_node marque, double gauche, double haut);

    Feuille& m_feuille;
    std::string m_partie;
    pugi::xml_node m_racine;
    std::vector<Forme> m_formes;
    int m_prochain = 1;
};

}
