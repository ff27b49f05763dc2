/*
 * Maps the program's error numbers to their standard French descriptions and reports trapped
 * failures: descriptionErreur takes an ErreurZor's own description before what(), and
 * signaleErreur stores it in ggDerniereErreur before showing the prefixed message through the
 * interface.
 */
#include "model/Erreur.h"
#include "model/Ihm.h"

// Overwritten by each report, so it holds only the most recent one.
QString ggDerniereErreur;

QString ErreurZor::descriptionStandard(int numero)
{
    switch (numero) {
    case AppelIncorrect: return QStringLiteral("Argument ou appel de procédure incorrect");
    case DepassementCapacite: return QStringLiteral("Dépassement de capacité");
    case IndiceHorsLimites: return QStringLiteral("L'indice n'appartient pas à la sélection");
    case DivisionParZero: return QStringLiteral("Division par zéro");
    case TypeIncompatible: return QStringLiteral("Type incompatible");
    case NomFichierIncorrect: return QStringLiteral("Nom ou numéro de fichier incorrect");
    case FichierIntrouvable: return QStringLiteral("Fichier introuvable");
    case ErreurEntreeSortie: return QStringLiteral("Erreur d'entrée/sortie de périphérique");
    case DisquePlein: return QStringLiteral("Disque plein");
    case ValeurProprieteIncorrecte: return QStringLiteral("Valeur de propriété incorrecte");
    case ImageIncorrecte: return QStringLiteral("Image incorrecte");
    case AccesChemin: return QStringLiteral("Erreur d'accès au chemin/fichier");
    case VariableObjetNonDefinie: return QStringLiteral("Variable objet ou variable de bloc With non définie");
    case UtilisationNull: return QStringLiteral("Utilisation incorrecte de Null");
    case AucunEnregistrement: return QStringLiteral("Aucun enregistrement en cours.");
    case ElementNonTrouve: return QStringLiteral("Élément non trouvé dans cette collection.");
    // Any number without a case, ErreurApplication among them, gets this generic text.
    default: return QStringLiteral("Erreur définie par l'application ou par l'objet");
    }
}

QString descriptionErreur(const std::exception& e)
{
    // The cast tells an ErreurZor apart from other exceptions, whose only text is what(); its own
    // QString description is returned as it was given.
    if (auto z = dynamic_cast<const ErreurZor*>(&e))
        return z->description();
    return QString::fromUtf8(e.what());
}

void signaleErreur(const QString& prefixe, const std::exception& e)
{
    ggDerniereErreur = descriptionErreur(e);
    // Stored before the message is shown, so ggDerniereErreur is already set while the box is
    // open.
    ihm::ui().message(prefixe + ggDerniereErreur);
}
