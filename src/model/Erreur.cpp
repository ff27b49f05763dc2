#include "Erreur.h"

QString ErreurZor::descriptionStandard(int numero)
{
    switch (numero) {
    case AppelIncorrect: return QStringLiteral("Argument ou appel de procédure incorrect");
    case DepassementCapacite: return QStringLiteral("Dépassement de capacité");
    case IndiceHorsLimites: return QStringLiteral("L'indice n'appartient pas à la sélection");
    case DivisionParZero: return QStringLiteral("Division par zéro");
    case TypeIncompatible: return QStringLiteral("Type incompatible");
    case FichierIntrouvable: return QStringLiteral("Fichier introuvable");
    default: return QStringLiteral("Erreur définie par l'application ou par l'objet");
    }
}

QString descriptionErreur(const std::exception& e)
{
    if (auto z = dynamic_cast<const ErreurZor*>(&e))
        return z->description();
    return QString::fromUtf8(e.what());
}
