#pragma once
// Errors raised the way the program reports them: a number and a French
// description. A procedure that traps errors shows "Erreur ... : " followed by
// the description (signaleErreur, signaleEchec); one that does not lets the
// error go to its caller; a statement whose failure is skipped runs in saute.
#include <QString>
#include <stdexcept>

class ErreurZor : public std::runtime_error {
public:
    enum Numero {
        AppelIncorrect = 5,
        DepassementCapacite = 6,
        IndiceHorsLimites = 9,
        DivisionParZero = 11,
        TypeIncompatible = 13,
        NomFichierIncorrect = 52,
        FichierIntrouvable = 53,
        ErreurEntreeSortie = 57,
        DisquePlein = 61,
        AccesChemin = 75,
        VariableObjetNonDefinie = 91,
        UtilisationNull = 94,
        ValeurProprieteIncorrecte = 380,
        ImageIncorrecte = 481,
        ErreurApplication = 1000,
        AucunEnregistrement = 3021,
        ElementNonTrouve = 3265,
    };
    ErreurZor(int numero, const QString& description)
        : std::runtime_error(description.toStdString()), m_numero(numero), m_description(description) {}
    explicit ErreurZor(Numero numero) : ErreurZor(numero, descriptionStandard(numero)) {}

    int numero() const { return m_numero; }
    const QString& description() const { return m_description; }

    static QString descriptionStandard(int numero);

private:
    int m_numero;
    QString m_description;
};

// Description of any exception, for the "Erreur ... : " messages.
QString descriptionErreur(const std::exception& e);

// Description of the last error the program reported (logged at shutdown).
extern QString ggDerniereErreur;

// Reports a trapped failure: a message box with the prefix exactly as given
// ("Erreur calcul : ", "Erreur init Flèches :") followed by the error's
// description, which is also kept in ggDerniereErreur.
void signaleErreur(const QString& prefixe, const std::exception& e);

// Runs f; its failure is reported with the prefix (signaleErreur) and the
// caller goes on. True when f ran through.
template <class F> bool signaleEchec(const QString& prefixe, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        signaleErreur(prefixe, e);
        return false;
    }
}
// The same with the prefix "Erreur : " (handlers of the user's actions).
template <class F> bool signaleEchec(F&& f) { return signaleEchec(QStringLiteral("Erreur : "), f); }

// Runs one statement whose failure is skipped: what it did before failing
// stays done and the caller goes on with its next statement.
template <class F> void saute(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
        // Skipped on purpose: the caller's outcome does not depend on it.
    }
}
