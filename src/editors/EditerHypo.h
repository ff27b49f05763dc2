#pragma once
// "HYPOTHESES CLIMATIQUES": the climatic hypotheses of the reference
// database, hidden ones included, in the order of their index. Read only.
#include "FenetreEditeur.h"

class Grille;
class QPushButton;

class EditerHypo : public editeurs::FenetreEditeur {
    Q_OBJECT
public:
    static EditerHypo& Instance();
    static EditerHypo* SiChargee();

    void InitListeHypos();

    Grille* ListeHypos;
    QPushButton* BtnFermer;

private:
    friend class fenetres::Unique<EditerHypo>;
    EditerHypo();
    void Form_Load();
};
