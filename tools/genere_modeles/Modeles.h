#pragma once
// The templates of the application folder are made by this program at build
// time, each by a function of its own file that registers itself here.
#include <QString>
#include <functional>

namespace modeles {

// Builds the template and saves it under chemin (through the workbook layer).
using Fabrique = std::function<void(const QString& chemin)>;

// Registers a template under its file name; used as
//   static const bool inscrit = modeles::Inscrit("Nom.xlsx", &Fabrique);
bool Inscrit(const char* nomFichier, Fabrique fabrique);

}
