#pragma once
// The two standard sag tables, each in its own window: six spans (shared in
// memory by both tables) and six sags at 15 °C, saved row by row.
// EditerFleches edits table Fleche, EditerFlechesERDF table FlecheERDF.
#include "FenetreEditeur.h"
#include <array>

class QLineEdit;
class QPushButton;

class FenetreFleches : public editeurs::FenetreEditeur {
    Q_OBJECT
public:
    void BtnSauver_Click();

    std::array<QLineEdit*, 6> Portee{};
    std::array<QLineEdit*, 6> Fleche{};
    QPushButton *BtnSauver, *BtnFermer;

protected:
    explicit FenetreFleches(bool erdf);
    void Form_Load();

private:
    bool m_erdf;
};

class EditerFleches : public FenetreFleches {
    Q_OBJECT
public:
    static EditerFleches& Instance();
    static EditerFleches* SiChargee();

private:
    friend class fenetres::Unique<EditerFleches>;
    EditerFleches() : FenetreFleches(false) {}
};

class EditerFlechesERDF : public FenetreFleches {
    Q_OBJECT
public:
    static EditerFlechesERDF& Instance();
    static EditerFlechesERDF* SiChargee();

private:
    friend class fenetres::Unique<EditerFlechesERDF>;
    EditerFlechesERDF() : FenetreFleches(true) {}
};
