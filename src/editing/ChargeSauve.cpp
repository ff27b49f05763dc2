// The pole editor's load of the pole into its controls and store back.
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "results/Photos.h"
#include "model/Texte.h"
#include "editing/ZOREditerSupport.h"
#include <QSignalBlocker>
#include <array>
#include <tuple>

using namespace edition;

namespace {

// Selects the entry matching the value (trimmed, any case), or the fallback
// entry when none matches (-1: no fallback), running the list's handler.
void choisitValeur(QComboBox* c, const QString& valeur, int repli = -1, const std::function<void()>& clic = nullptr)
{
    int i = Utile::IndexDansListe(valeur, items(c));
    if (i < 0)
        i = repli;
    choisit(c, i, clic);
}

// A coordinate as the box shows it: a number held in the annex's number form
// (a point, as the reader gives a number cell) with the user's separator;
// any other text as it is.
QString coordonneeAffichee(const QString& stockee)
{
    double x = 0;
    return Texte::Nombre(stockee, &x) && Texte::CStr(x, QLatin1Char('.')) == stockee ? Texte::CStr(x) : stockee;
}

// A coordinate box stored: the text it was loaded with keeps the stored
// text; a number typed (comma or point) is stored in the number form, so that
// the annex holds it as a number; any other text as it is typed.
QString coordonneeSaisie(const QString& texte, const QString& stockee)
{
    if (texte == coordonneeAffichee(stockee))
        return stockee;
    double x = 0;
    return ModMain::NombreCase(texte, &x) ? Texte::CStr(x, QLatin1Char('.')) : texte;
}

// A number typed out of the range of its box.
ErreurZor horsBornes(const QString& boite, const QString& bornes, const QString& texte)
{
    return ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                     QStringLiteral("La case « %1 » doit être %2 : %3 ne convient pas.").arg(boite, bornes, texte.trimmed()));
}

// A list shows the value read that it does not offer, as an entry of its own
// (marked, taken away at the next loading), so that the value is kept unless
// the user picks another.
constexpr int kHorsListe = Qt::UserRole + 7;
void choisitOuAjoute(QComboBox* c, const QString& valeur)
{
    for (int i = c->count() - 1; i >= 0; --i)
        if (c->itemData(i, kHorsListe).toBool()) {
            const QSignalBlocker b(c);
            c->removeItem(i);
        }
    if (!valeur.trimmed().isEmpty() && Utile::IndexDansListe(valeur, items(c)) < 0) {
        const QSignalBlocker b(c);
        c->addItem(valeur);
        c->setItemData(c->count() - 1, true, kHorsListe);
    }
    choisitValeur(c, valeur);
}

}

bool edition::memesDonnees(const clsSupport& a, const clsSupport& b)
{
    // A blank list value is the "Non" the window shows and stores for it, a
    // usability never given the "Non" of its unticked box: no change.
    const auto non = [](const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("Non") : v; };
    const auto champs = [&](const clsSupport& s) {
        return std::make_tuple(s.Nom, s.Adresse, s.Commentaire, s.posx, s.posy, s.Hauteur, s.Nature, s.RefMirald,
                               non(s.TypeBoitier), s.NbBoitiers, s.TransitionDistance, s.TypeBranchementElec, s.o_Visuel,
                               s.Declassement, s.o_ControleVerticalite, s.o_ControleFlambement, s.o_VoisinageERDF,
                               s.o_PointeCarree, s.o_Secousses, s.o_Percussion, s.o_EtiquetteJaune, s.optLovage,
                               non(s.optTransitionAS), s.optPoseRehausse, s.optUtilisable == 1 ? 1 : 2, s.Milieu,
                               non(s.VoisinageElec), non(s.Vehicule), non(s.Strategique));
    };
    return champs(a) == champs(b);
}

void ZOREditerSupport::ChargeValeurs()
{
    const ZORPtr z = mZORInitial ? mZORInitial : ggZOR();
    const clsSupport& S = *z->Support;
    try {
        mChargement = true;
        mNomInitial = S.Nom.trimmed();
        Nom->setText(mNomInitial);
        Adresse->setText(S.Adresse);
        Commentaire->setTexte(S.Commentaire);
        X->setText(coordonneeAffichee(S.posx));
        Y->setText(coordonneeAffichee(S.posy));
        choisitValeur(cbBoitier, S.TypeBoitier, 0);
        choisitValeur(cbNbBoitiers, S.NbBoitiers);
        TransitionDistance->setText(Texte::CStr(S.TransitionDistance).trimmed());
        mTransitionChargee = TransitionDistance->text();
        mXCharge = X->text();
        mYCharge = Y->text();

        // Each selection runs the cascade: nature, then height, then type.
        choisitValeur(Nature, Utile::LibelleNature(S.Nature), -1, [this] { Nature_Click(); });
        choisitValeur(Hauteur, Texte::CStr(S.Hauteur), -1, [this] { Hauteur_Click(); });
        choisitValeur(TypeSupport, S.RefMirald, -1, [this] { TypeSupport_Click(); });

        // A new pole keeps the heights its type put there. A stored height
        // is shown rounded, as it is: a box left as shown keeps it, and the
        // order of the levels is the user's to mend, at "Valider".
        mHauteursChargees = !Nom->text().isEmpty();
        if (mHauteursChargees)
            for (int i = 0; i < 4; ++i) {
                HAccro[size_t(i)]->setText(Texte::CStr(ModMain::Arrondi(z->HAccro(i), 2)));
                mHAccroCharges[size_t(i)] = HAccro[size_t(i)]->text();
            }

        if (S.TypeBranchementElec < -1 || S.TypeBranchementElec >= Branchements->count())
            throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte);
        choisit(Branchements, S.TypeBranchementElec, nullptr);
        optBranchementsTel->setValue(S.ForfaitBranchementsFO >= 1 ? 1 : 0);
        optUtilisable->setValue(S.optUtilisable == 1 ? 1 : 0);

        chargePaire(optVisuel, S.o_Visuel);
        choisit(cbDeclassement, Utile::IndexDansListeDebut(S.Declassement, items(cbDeclassement)),
                [this] { cbDeclassement_Click(); });
        chargePaire(optControleVerticalite, S.o_ControleVerticalite);
        chargePaire(optControleFlambement, S.o_ControleFlambement);
        chargePaire(optVoisinageERDF, S.o_VoisinageERDF);
        chargePaire(optPointeCarree, S.o_PointeCarree);
        chargePaire(optSecousses, S.o_Secousses);
        chargePaire(optPercussion, S.o_Percussion);
        chargePaire(optEtiquetteJaune, S.o_EtiquetteJaune);
        chargePaire(optLovage, S.optLovage);
        choisitValeur(cbTransitionAS, S.optTransitionAS, -1, [this] { cbTransitionAS_Click(); });
        chargePaire(optPoseRehausse, S.optPoseRehausse);

        choisitOuAjoute(ListeMilieu, S.Milieu);
        choisitOuAjoute(ListeVoisinageElec, S.VoisinageElec);
        choisitOuAjoute(ListeVehicule, S.Vehicule);
        choisitOuAjoute(ListeStrategique, S.Strategique);
        if (cbTransitionAS->currentIndex() < 0)
            choisit(cbTransitionAS, 0, [this] { cbTransitionAS_Click(); });
        for (QComboBox* c : {ListeVoisinageElec, ListeVehicule, ListeStrategique})
            if (c->currentIndex() < 0)
                choisit(c, 0, nullptr);
    } catch (const std::exception& e) {
        // The window stays open as filled so far, still marked as loading.
        signaleErreur(QStringLiteral("Erreur Charge valeurs : "), e);
        return;
    }

    try {
        // The photos the pole holds, saved or not.
        for (int k = 1; k <= 4; ++k)
            montrePhoto(k - 1, photos::FichierOuRien(z->Photos[size_t(k - 1)]));

        if (!z->SupportRemplacement) {
            lblRemplacement->hide();
        } else {
            lblRemplacement->show();
            lblRemplacement->setCaption(clsSupport::OptionRemplacementStr(z->OptionRemplacement) + QStringLiteral(" en ") +
                                        z->SupportRemplacement->RefMirald);
        }
    } catch (const std::exception&) {
        return;
    }
    mChargement = false;
}

void ZOREditerSupport::SauveValeurs()
{
    if (Nom->text().trimmed().isEmpty()) {
        ihm::ui().message(QStringLiteral("Veuillez renseigner le nom de l'appui SVP, il est obligatoire."));
        mSaisieOK = false;
        return;
    }
    // Two poles of one name could no longer be told apart (in the list, on
    // the plan, in the annexes, in their photo files): a rename into the name
    // of another pole is corrected here first. A pole whose name is not
    // changed is stored as it is, even when a study read has two of one name.
    const QString nom = Nom->text().trimmed();
    const ZORPtr z = mZORInitial ? mZORInitial : ggZOR();
    const ZORPtr autre = nom == mNomInitial ? nullptr : ggZORCol()->MemeNom(nom, z.get());
    if (autre) {
        ihm::ui().message(QStringLiteral("Le nom ") + nom + QStringLiteral(" est déjà celui de l'appui ") +
                          autre->Support->Nom +
                          QStringLiteral(" de l'étude : veuillez donner à cet appui un autre nom SVP."));
        mSaisieOK = false;
        Nom->setFocus();
        Nom->selectAll();
        return;
    }
    clsSupport& S = *z->Support;
    // Every number read and checked before anything is stored.
    double hauteur = 0, transition = 0;
    std::array<double, 4> hauteurs{};
    std::array<bool, 4> saisies{};
    try {
        if (!Hauteur->currentText().trimmed().isEmpty())
            hauteur = ModMain::NombreCase(Hauteur->currentText(), QStringLiteral("Hauteur"));
        // A hidden distance (no transition to create) is no number of the
        // user's: what it holds that is no number keeps the stored one.
        const QString texteTransition = TransitionDistance->text();
        if (texteTransition == mTransitionChargee)
            transition = S.TransitionDistance;
        else if (texteTransition.trimmed().isEmpty())
            transition = 0;
        else if (!ModMain::NombreCase(texteTransition, &transition))
            transition = TransitionDistance->isHidden()
                             ? S.TransitionDistance
                             : ModMain::NombreCase(texteTransition, QStringLiteral("Transition existante à"));
        else if (!regles::DistanceAdmise(transition))
            throw horsBornes(QStringLiteral("Transition existante à"), regles::BornesDistance(), texteTransition);
        // A coordinate typed as a number is a latitude or a longitude.
        double coordonnee = 0;
        if (X->text() != mXCharge && ModMain::NombreCase(X->text(), &coordonnee) && !regles::LatitudeAdmise(coordonnee))
            throw horsBornes(QStringLiteral("Latitude"), regles::BornesLatitude(), X->text());
        if (Y->text() != mYCharge && ModMain::NombreCase(Y->text(), &coordonnee) && !regles::LongitudeAdmise(coordonnee))
            throw horsBornes(QStringLiteral("Longitude"), regles::BornesLongitude(), Y->text());
        const double bornante = regles::HauteurBornante(Utile::CodeNature(Nature->currentText()), hauteur);
        std::array<QString, 4> noms;
        for (int i = 0; i < 4; ++i) {
            noms[size_t(i)] = lblNappe[size_t(i)]->text().remove(QLatin1Char(':')).trimmed();
            const QString texte = HAccro[size_t(i)]->text();
            // The height shown as it was loaded is the stored one.
            if (mHauteursChargees && texte == mHAccroCharges[size_t(i)]) {
                hauteurs[size_t(i)] = z->HAccro(i);
                continue;
            }
            saisies[size_t(i)] = true;
            hauteurs[size_t(i)] = texte.trimmed().isEmpty() ? 0 : ModMain::NombreCase(texte, noms[size_t(i)]);
            if (!regles::HauteurAccrochageSaisieAdmise(hauteurs[size_t(i)], bornante))
                throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                                QStringLiteral("La hauteur d'accrochage (case « %1 ») doit être %2 : %3 ne convient pas.")
                                    .arg(noms[size_t(i)], regles::BornesHauteurAccrochageSaisie(bornante),
                                         texte.trimmed()));
        }
        // Each level shown is no higher than the one above it, where both
        // are given and one of them was typed.
        const int niveaux = HAccro[3]->isHidden() ? 3 : 4;
        for (int i = 0; i + 1 < niveaux; ++i) {
            const double haut = hauteurs[size_t(i)], bas = hauteurs[size_t(i + 1)];
            if ((saisies[size_t(i)] || saisies[size_t(i + 1)]) && haut > 0 && bas > 0 && haut < bas)
                throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                                QStringLiteral("La hauteur de la case « %1 » (%2 m) doit être au moins celle de la case "
                                               "« %3 » (%4 m).")
                                    .arg(noms[size_t(i)], Texte::CStr(haut), noms[size_t(i + 1)], Texte::CStr(bas)));
        }
    } catch (const ErreurZor& e) {
        ihm::ui().message(e.description() + QStringLiteral(" Veuillez rectifier SVP."));
        mSaisieOK = false;
        return;
    }
    try {
        S.Nom = Nom->text().trimmed();
        S.Adresse = Adresse->text();
        S.Commentaire = Commentaire->Text();
        S.posx = coordonneeSaisie(X->text(), S.posx);
        S.posy = coordonneeSaisie(Y->text(), S.posy);

        S.Hauteur = hauteur;
        S.Nature = Utile::CodeNature(Nature->currentText());
        S.RefMirald = TypeSupport->currentText();

        // A list that offers a fallback on loading stores it when it has no
        // selection; the number of boxes without a selection stays as it was.
        S.TypeBoitier = cbBoitier->currentIndex() >= 0 ? cbBoitier->currentText() : cbBoitier->itemText(0);
        if (cbNbBoitiers->currentIndex() >= 0)
            S.NbBoitiers = cbNbBoitiers->currentText();
        S.TransitionDistance = transition;

        for (int i = 0; i < 4; ++i)
            z->HAccro(i, hauteurs[size_t(i)]);
        S.TypeBranchementElec = Branchements->currentIndex();

        S.o_Visuel = codePaire(optVisuel);
        if (cbDeclassement->currentIndex() >= 0) {
            const QString d = cbDeclassement->currentText();
            S.Declassement = d.size() < 3 ? QString() : d.left(3);
        }
        S.o_ControleVerticalite = codePaire(optControleVerticalite);
        S.o_ControleFlambement = codePaire(optControleFlambement);
        S.o_VoisinageERDF = codePaire(optVoisinageERDF);
        S.o_PointeCarree = codePaire(optPointeCarree);
        S.o_Secousses = codePaire(optSecousses);
        S.o_Percussion = codePaire(optPercussion);
        S.o_EtiquetteJaune = codePaire(optEtiquetteJaune);
        S.optLovage = codePaire(optLovage);
        S.optTransitionAS =
            cbTransitionAS->currentIndex() >= 0 ? cbTransitionAS->currentText() : cbTransitionAS->itemText(0);
        S.optPoseRehausse = codePaire(optPoseRehausse);
        S.optUtilisable = optUtilisable->Value() ? 1 : 2;

        if (ListeMilieu->currentIndex() >= 0)
            S.Milieu = ListeMilieu->currentText();
        if (ListeVoisinageElec->currentIndex() >= 0)
            S.VoisinageElec = ListeVoisinageElec->currentText();
        if (ListeVehicule->currentIndex() >= 0)
            S.Vehicule = ListeVehicule->currentText();
        if (ListeStrategique->currentIndex() >= 0)
            S.Strategique = ListeStrategique->currentText();
        for (QString* v : {&S.Strategique, &S.VoisinageElec, &S.Vehicule})
            if (v->trimmed().isEmpty())
                *v = QStringLiteral("Non");
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur Sauve valeurs : "), e);
    }
}
