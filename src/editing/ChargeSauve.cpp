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

void ZOREditerSupport::ChargeValeurs()
{
    const ZORPtr z = ggZOR();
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

        // Each selection runs the cascade: nature, then height, then type.
        choisitValeur(Nature, Utile::LibelleNature(S.Nature), -1, [this] { Nature_Click(); });
        choisitValeur(Hauteur, Texte::CStr(S.Hauteur), -1, [this] { Hauteur_Click(); });
        choisitValeur(TypeSupport, S.RefMirald, -1, [this] { TypeSupport_Click(); });

        // A new pole keeps the heights its type put there.
        if (!Nom->text().isEmpty())
            for (int i = 0; i < 4; ++i)
                HAccro[size_t(i)]->setText(Texte::CStr(ModMain::Arrondi(z->HAccro(i), 2)));
        double h0 = 0, h1 = 0, hauteur = 0;
        if (ModMain::NombreCase(HAccro[0]->text(), &h0) && ModMain::NombreCase(HAccro[1]->text(), &h1) && h0 < h1 &&
            ModMain::NombreCase(Hauteur->currentText(), &hauteur))
            HAccro[0]->setText(Texte::CStr(calcom::HauteurHorsSol(hauteur) + 0.1));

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
    const ZORPtr autre = nom == mNomInitial ? nullptr : ggZORCol()->MemeNom(nom, ggZOR().get());
    if (autre) {
        ihm::ui().message(QStringLiteral("Le nom ") + nom + QStringLiteral(" est déjà celui de l'appui ") +
                          autre->Support->Nom +
                          QStringLiteral(" de l'étude : veuillez donner à cet appui un autre nom SVP."));
        mSaisieOK = false;
        Nom->setFocus();
        Nom->selectAll();
        return;
    }
    const ZORPtr z = ggZOR();
    clsSupport& S = *z->Support;
    // Every number read and checked before anything is stored.
    double hauteur = 0, transition = 0;
    std::array<double, 4> hauteurs{};
    try {
        if (!Hauteur->currentText().trimmed().isEmpty())
            hauteur = ModMain::NombreCase(Hauteur->currentText(), QStringLiteral("Hauteur"));
        // A hidden distance (no transition to create) is no number of the
        // user's: what it holds that is no number keeps the stored one.
        const QString texteTransition = TransitionDistance->text();
        if (texteTransition.trimmed().isEmpty())
            transition = 0;
        else if (!ModMain::NombreCase(texteTransition, &transition))
            transition = TransitionDistance->isHidden()
                             ? S.TransitionDistance
                             : ModMain::NombreCase(texteTransition, QStringLiteral("Transition existante à"));
        const double bornante = regles::HauteurBornante(Utile::CodeNature(Nature->currentText()), hauteur);
        for (int i = 0; i < 4; ++i) {
            const QString nom = lblNappe[size_t(i)]->text().remove(QLatin1Char(':')).trimmed();
            const QString texte = HAccro[size_t(i)]->text();
            hauteurs[size_t(i)] = texte.trimmed().isEmpty() ? 0 : ModMain::NombreCase(texte, nom);
            if (!regles::HauteurAccrochageAdmise(hauteurs[size_t(i)], bornante))
                throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                                QStringLiteral("La hauteur d'accrochage (case « %1 ») doit être %2 : %3 ne convient pas.")
                                    .arg(nom, regles::BornesHauteurAccrochage(bornante), texte.trimmed()));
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
