#pragma once
// A small artery study for the plan view tests: four poles A, B, C, D in a
// row, with an ordinary pole, an electricity-network pole, a pole with a box
// and a "POT" pole, spans of every colour class (level 0 copper and network
// cables, levels 1 to 3, an added fibre span) and two poles outside the
// study, EXT1 and EXT2. The plan table holds their names; the positions come
// from Graphique::InitArteres.
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "CatalogueEssai.h"

namespace essai {

inline void direction(const ZORPtr& z, int niveau, const char* adjacent, double angle, double portee,
                      const QString& cable, bool ajoutee = false)
{
    const int d = z->nbDirTV(niveau);
    const DirTVPtr& D = z->DirTV(d, niveau);
    D->SupportAdjacent = QString::fromUtf8(adjacent);
    D->Angle = angle;
    D->Portee = portee;
    D->Cable = cable;
    D->EstDirectionAjoutee = ajoutee;
    z->nbDirTV(niveau, d + 1);
}

inline ZORPtr appui(const char* nom, const char* ref, int sansFibre, int avecFibre, int remplacement)
{
    auto z = std::make_shared<clsZOR>();
    z->Support->Nom = QString::fromUtf8(nom);
    z->Support->RefMirald = QString::fromUtf8(ref);
    z->Support->CouleurSansFibre = sansFibre;
    z->Support->Couleur = avecFibre;
    z->Support->CouleurRemplacement = remplacement;
    ggZORCol()->AddObj(z);
    return z;
}

inline void etudeArtere()
{
    using namespace CatalogueEssai;
    const ZORPtr A = appui("A", "BOIS 8", 0xC000, 0xFF, 0x80FF);
    direction(A, 0, "B", 0, 50, Cuivre);
    direction(A, 1, "B", 0, 50, Cuivre);
    const ZORPtr B = appui("B", "EDF BT", 0xC000, 0xC000, 0xC000);
    direction(B, 0, "A", 200, 50, Cuivre);
    direction(B, 0, "C", 0, 40.5, Reseau);
    direction(B, 1, "A", 200, 50, Cuivre);
    direction(B, 2, "C", 0, 40.5, Fibre, true);
    direction(B, 3, "C", 0, 40.5, Cuivre);
    const ZORPtr C = appui("C", "BOIS 9", 0x80FF, 0xFF, 0xC000);
    C->Support->TypeBoitier = QStringLiteral("PB");
    direction(C, 0, "B", 200, 40.5, Reseau);
    direction(C, 0, "EXT1", 100, 12, Cuivre);
    direction(C, 1, "D", 0, 30, Cuivre);
    const ZORPtr D = appui("D", "POT2", 0xFF, 0xFF, 0xFF);
    D->Support->TypeBoitier = QStringLiteral("Non");
    direction(D, 1, "C", 200, 30, Cuivre);
    direction(D, 1, "EXT2", 300, 0.5, Cuivre);
    int s = 0;
    for (const char* n : {"A", "B", "C", "D", "EXT1", "EXT2"})
        ggNomsAppuis[size_t(s++)] = QString::fromUtf8(n);
    ggNbNomsAppuis = s;
}

}
