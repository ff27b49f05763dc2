#pragma once
// Errors raised the way the program reports them: a number and a French
// description. A procedure that traps errors shows "Erreur ... : " followed by
// the description; one that does not lets the error go to its caller.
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
        FichierIntrouvable = 53,
        ErreurApplication = 1000,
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
