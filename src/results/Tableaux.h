#pragma once
// The laying table and the cable tensions table: two small windows listing the
// study's poles, where choosing a pole makes it the current pole calculation.
#include "controls/Controles.h"
#include "controls/Grille.h"
#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;

// Common part of the two windows: the pole list and the two buttons.
class FenetreListeAppuis : public QDialog {
    Q_OBJECT
public:
    Etiquette* Label1;
    QGroupBox* FrameBT;
    QListWidget* ListeSup;
    QGroupBox* Options;
    QPushButton* BtnImprimer;
    QPushButton* BtnFermer;

    void Form_Load();
    void ListeSup_Click();
    void BtnFermer_Click();
    void BtnImprimer_Click() {}

protected:
    FenetreListeAppuis(const QString& titre, int largeur, int hauteur, QRect cadreListe, int hauteurListe,
                       int hautOptions);
    // What the window does once the chosen pole is current.
    virtual void apresChoix() {}
};

class TableaudePose : public FenetreListeAppuis {
    Q_OBJECT
public:
    TableaudePose();
    QGroupBox* gbFleches;
    Etiquette* lblAttentionMAG;
    Grille* GrilleFleche;

private:
    void InitFleches();
    void apresChoix() override { InitFleches(); }
};

class TensionsCables : public FenetreListeAppuis {
    Q_OBJECT
public:
    TensionsCables();
    Grille* ListeRecap;
};

// The windows, separate, created and loaded on first reference, destroyed when closed.
TableaudePose& tableaudePose();
bool tableaudePoseChargee();
TensionsCables& tensionsCables();
bool tensionsCablesChargee();
