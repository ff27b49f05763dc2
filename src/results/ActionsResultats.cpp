// Actions of the results window: photos, orientation of the pole, request for
// a higher pole and the study's four network options.
#include "calc/Crochets.h"
#include "results/AfficheResultats.h"
#include "results/FichiersPhotos.h"
#include "pdf/VuesPlan.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "model/Texte.h"
#include "calc/Recherche.h"
#include "results/ZORSupportEnveloppe.h"
#include "results/Photos.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QPixmap>
#include <QPointer>

namespace {

// The turn typed in "Tourner appui" by the rule of every number box (a
// comma or a point; an empty box is 0); false, said naming the box, for a
// text that is no number.
bool litOrientation(const QString& texte, double& v)
{
    v = 0;
    if (!texte.trimmed().isEmpty() && !ModMain::NombreCase(texte, &v)) {
        ihm::ui().message(ModMain::RefusNombreCase(texte, QStringLiteral("Tourner appui")));
        return false;
    }
    // A turn is an angle: within the rule of every angle.
    if (!regles::AngleAdmis(v)) {
        ihm::ui().message(QStringLiteral("La case « Tourner appui » doit être %1 : %2 ne convient pas. Veuillez rectifier SVP.")
                              .arg(regles::BornesAngle(), texte.trimmed()));
        v = 0;
        return false;
    }
    return true;
}

// A direction turned: an angle out of the rule comes back within it by
// whole turns.
double tourne(double angle, double tour) { return regles::AngleRamene(angle - tour); }

}

// Photos.

void ZORSupportEnveloppe::BtnPhoto1_Click(int)
{
    if (FramePhotos->isVisible()) {
        FramePhotos->hide();
        return;
    }
    FramePhotos->show();
    FramePhotos->raise();
    montrePhotos();
}

void ZORSupportEnveloppe::montrePhotos()
{
    // The photos the pole on display holds, saved or not; the frame names it.
    const ZORPtr z = ggZOR();
    const QString nom = z && z->Support ? z->Support->Nom : QString();
    FramePhotos->setTitle(nom.isEmpty() ? QStringLiteral("Photos") : QStringLiteral("Photos de l'appui ") + nom);
    for (int k = 0; k < 4; ++k) {
        // The file as the folder holds it now.
        const QString fichier = z ? photos::Photo(*z, k + 1) : QString();
        QPixmap image;
        if (!fichier.isEmpty())
            image.loadFromData(photos::LitPhoto(fichier).octets);
        m_photosMontrees[size_t(k)] = image.isNull() ? QString() : fichier;
        if (image.isNull())
            Photo[k]->clear();
        else
            Photo[k]->setPixmap(image);
    }
}

void ZORSupportEnveloppe::RafraichitPhotos()
{
    if (FramePhotos->isVisible())
        montrePhotos();
}

void ZORSupportEnveloppe::BtnFermerPhotos_Click() { FramePhotos->hide(); }

void ZORSupportEnveloppe::Photo_DblClick(int Index)
{
    // The photo shown, whatever pole is current since.
    const QString fichier = Index >= 0 && Index < 4 ? m_photosMontrees[size_t(Index)] : QString();
    if (!fichier.isEmpty() && QFileInfo(fichier).isFile())
        ihm::ui().ouvrirDocument(fichier);
}

// Orientation.

void ZORSupportEnveloppe::redessinePlan()
{
    Graphique::CalculeFenetre(*Dessin);
    Graphique::DessinePlan(*Dessin, false, 10, true, *DessinLegende);
}

void ZORSupportEnveloppe::pasOrientation(int pas)
{
    calc::MessagesUniques commande; // each message once for the whole command
    double valeur = 0;
    if (!litOrientation(Orientation->Text(), valeur))
        return;
    valeur += pas;
    gInitAngle = true;
    Orientation->setTexte(Texte::CStr(valeur));
    gInitAngle = false;
    // The plan shows the pole turned by the pending value; the directions of
    // the study are turned only once, by the validation.
    const ZORPtr zor = ggZOR();
    std::vector<std::pair<DirTVPtr, double>> angles;
    PourChaqueDirection(*zor, [&](int, int, const DirTVPtr& dir) {
        angles.emplace_back(dir, dir->Angle);
        dir->Angle = tourne(dir->Angle, valeur);
    });
    saute([&] { redessinePlan(); });
    for (auto& [dir, angle] : angles)
        dir->Angle = angle;
}

void ZORSupportEnveloppe::BtnOrienterPlus_Click() { pasOrientation(1); }

void ZORSupportEnveloppe::BtnOrienterMoins_Click() { pasOrientation(-1); }

void ZORSupportEnveloppe::BtnValiderOrientation_Click()
{
    calc::MessagesUniques commande; // each message once for the whole command
    const QPointer<ZORSupportEnveloppe> moi(this);
    double v = 0;
    if (!litOrientation(Orientation->Text(), v))
        return;
    const ZORPtr zor = ggZOR();
    PourChaqueDirection(*zor, [&](int, int, const DirTVPtr& dir) { dir->Angle = tourne(dir->Angle, v); });
    zor->Support->Omega = regles::AngleRamene(zor->Support->Omega + v);
    if (v != 0)
        MarqueEtudeModifiee();
    redessinePlan();
    Orientation->setTexte(QStringLiteral("0"));
    if (ggVisuPlusOuverte)
        VuesPlan::RafraichitVisuZORPlus();
    Utile::ChercheSupportsProposes();
    ZORCalc::AfficheResultats();
}

// Higher pole.

void ZORSupportEnveloppe::optDemandeHauteur_Click()
{
    // The display shows the pole's own request: nothing to record, nothing
    // to recalculate, and none of the user's defaults (the mode, the reason).
    if (ggAffichageEnCours)
        return;
    calc::MessagesUniques commande; // each message once for the whole command
    const QPointer<ZORSupportEnveloppe> moi(this);
    ggAvecRemplacement = false;
    const SupportPtr S = ggZOR()->Support;
    if (S->DemandeHauteur != optDemandeHauteur->Value())
        MarqueEtudeModifiee();
    S->DemandeHauteur = optDemandeHauteur->Value();
    Utile::ChercheSupportsProposes();
    ZORCalc::AfficheResultats();
    if (S->DemandeHauteur != 0 && S->Strategique == QLatin1String("TRM")) {
        if (moi)
            CauseDemandeHauteur->setTexte(QStringLiteral("TRM"));
        S->CauseDemandeHauteur = QStringLiteral("TRM");
    }
}

void ZORSupportEnveloppe::CauseDemandeHauteur_Change()
{
    // The display shows the pole's own reason: the box's text (which may not
    // hold every character of it) is not written back.
    if (ggAffichageEnCours)
        return;
    if (const SupportPtr S = ggZOR()->Support) {
        if (S->CauseDemandeHauteur != CauseDemandeHauteur->Text())
            MarqueEtudeModifiee();
        S->CauseDemandeHauteur = CauseDemandeHauteur->Text();
    }
}

// Network options of the study: each pair keeps exactly one box checked.

void ZORSupportEnveloppe::optPaire(std::array<CaseVB*, 2>& paire, int Index, int& drapeau, bool avertissement)
{
    const int autre = 1 - Index;
    if (paire[Index]->Value() != 0)
        paire[autre]->setValue(0);
    else
        paire[autre]->setValue(1);
    const int avant = drapeau;
    drapeau = paire[0]->Value() != 0 ? CodesOuiNon::Oui : CodesOuiNon::Non;
    if (drapeau != avant && !ggAffichageEnCours)
        MarqueEtudeModifiee();
    // The warning is given once for each change that leaves "Oui" checked: by
    // the handler of "Oui" only, not again by the handler of "Non" that runs
    // around it through the pairing rule.
    if (avertissement && Index == 0 && paire[0]->Value() != 0 && !ggAffichageEnCours)
        ihm::ui().message(QStringLiteral(
            "Attention : en déploiement FTTH amont PM/NRA-SR/RCA/Liaison de collecte on applique un calcul 1+1"));
}

void ZORSupportEnveloppe::optCuivre_Click(int Index) { optPaire(optCuivre, Index, ggZORCol()->Cuivre, false); }

void ZORSupportEnveloppe::optFTTxMutualise_Click(int Index)
{
    optPaire(optFTTxMutualise, Index, ggZORCol()->FTTxMutualise, false);
}

void ZORSupportEnveloppe::optFTTxAmont_Click(int Index) { optPaire(optFTTxAmont, Index, ggZORCol()->FTTxAmont, true); }

void ZORSupportEnveloppe::optFTTxBranchement_Click(int Index)
{
    optPaire(optFTTxBranchement, Index, ggZORCol()->FTTxBranchement, false);
}

void ZORSupportEnveloppe::AfficheFTTH()
{
    const AffichageEnCours affichage;
    const ZORColPtr etude = ggZORCol();
    const std::array<std::pair<std::array<CaseVB*, 2>*, int>, 4> paires = {{{&optCuivre, etude->Cuivre},
                                                                             {&optFTTxMutualise, etude->FTTxMutualise},
                                                                             {&optFTTxAmont, etude->FTTxAmont},
                                                                             {&optFTTxBranchement, etude->FTTxBranchement}}};
    for (const auto& [paire, drapeau] : paires) {
        if (drapeau == CodesOuiNon::Oui) {
            (*paire)[0]->setValue(1);
        } else if (drapeau != CodesOuiNon::NonRenseigne) {
            (*paire)[1]->setValue(1);
        } else {
            // An option not set yet shows neither box and stays not set.
            (*paire)[0]->setChecked(false);
            (*paire)[1]->setChecked(false);
        }
    }
}
