/*
 * Edits one of two standard sag tables through the shared base window FenetreFleches, whose flag
 * picks the table. The constructor lays out six span boxes above six sag boxes. Form_Load fills
 * them from the in-memory spans and the chosen sag table. BtnSauver_Click hands the twelve texts
 * to the reference database and reports a failure. Each table has its own window, reached through
 * Instance or SiChargee.
 */
#include "editors/EditerFleches.h"
#include "calc/ZORCalc.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "refdb/lectbd.h"
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace editeurs;

namespace {
// Two separate child windows, one per table, so each keeps its own boxes.
fenetres::Unique<EditerFleches> g_fleches{fenetres::Place::Enfant};
fenetres::Unique<EditerFlechesERDF> g_flechesERDF{fenetres::Place::Enfant};
}

EditerFleches& EditerFleches::Instance() { return g_fleches(); }
EditerFleches* EditerFleches::SiChargee() { return g_fleches.siChargee(); }
EditerFlechesERDF& EditerFlechesERDF::Instance() { return g_flechesERDF(); }
EditerFlechesERDF* EditerFlechesERDF::SiChargee() { return g_flechesERDF.siChargee(); }

// The flag is fixed for the window's life: it picks the title here, and the sag table that
// Form_Load shows and BtnSauver_Click saves.
FenetreFleches::FenetreFleches(bool erdf) : m_erdf(erdf)
{
    setWindowTitle(erdf ? QStringLiteral("Tableau des flèches-types pour les conducteurs ERDF")
                        : QStringLiteral("Tableau des flèches-types"));
    ecran::placer(this, 0, 0, 8100, 4005);
    auto* cadre = new QGroupBox(this);
    ecran::placer(cadre, 180, 210, 7635, 855);
    auto* nom = etiquette(cadre,
                          QStringLiteral("Tableau de flèches-types utilisées dans le cas où la flèche réelle n'est pas connue"),
                          240, 210);
    nom->setWordWrap(true);
    ecran::placer(nom, 240, 210, 7200, 555);
    etiquette(this, QStringLiteral("Longueur de portée (m) :"), 120, 1620);
    etiquette(this, QStringLiteral("Flèche (m) à 15 °C :"), 120, 2070);
    // Left edges of the six columns. The span box of column k and its sag box below share the same
    // left edge, so spans and sags pair by index.
    const int gauches[] = {2340, 3270, 4200, 5130, 6060, 6990};
    for (size_t k = 0; k < 6; ++k) {
        Portee[k] = boite(this, gauches[k], 1560);
        Fleche[k] = boite(this, gauches[k], 2010);
    }
    BtnSauver = new QPushButton(QStringLiteral("&Enregistrer"), this);
    ecran::placer(BtnSauver, 120, 2970, 1215, 645);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    ecran::placer(BtnFermer, 6750, 2970, 1065, 645);
    connect(BtnSauver, &QPushButton::clicked, this, [this] { garde([this] { BtnSauver_Click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    ecouteTouches();
}

void FenetreFleches::Form_Load()
{
    // Spans come from ggPortees for either table; only the sags differ, taken from ggFlechesERDF
    // or ggFleches.
    const auto& fleches = m_erdf ? ggFlechesERDF : ggFleches;
    for (size_t k = 0; k < 6; ++k) {
        Portee[k]->setText(nombreAffiche(ggPortees[k]));
        Fleche[k]->setText(nombreAffiche(fleches[k]));
    }
}

void FenetreFleches::BtnSauver_Click()
{
    // The texts are taken as typed; nothing is parsed here.
    std::array<QString, 6> portees, fleches;
    for (size_t k = 0; k < 6; ++k) {
        portees[k] = Portee[k]->text();
        fleches[k] = Fleche[k]->text();
    }
    // The table is saved whole or not at all, and is in memory once saved:
    // the study's default sags follow it for its next calculation.
    const lecture::TablesFleches avant = lecture::TablesFleches::enMemoire();
    try {
        lectbd::EnregistreFleches(m_erdf, portees, fleches);
    } catch (const std::exception& e) {
        lecture::SuitTablesFleches(avant);
        signaleErreur(QStringLiteral("Erreur enregistrement : "), e);
        return;
    }
    lecture::SuitTablesFleches(avant);
    catalogueModifie();
}
