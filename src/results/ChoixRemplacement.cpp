// Choice of a replacement or reinforcement pole in the results window: the
// tick in the proposals grid, the mode options, "&Remplacer appui" and
// "Retour appui initial".
#include "calc/Crochets.h"
#include "results/AfficheResultats.h"
#include "pdf/VuesPlan.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "calc/Recherche.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QPointer>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The directions of levels 0 to 2 as they would stand back on the levels they
// had before their pole's cables were moved down for a replacement: each one
// that carries its former place (clsDirTV::NappeAvant, RangAvant) on that
// level, by its former rank; the others (cables added since) stay on their
// level, after them. Nothing when no direction carries a former place (the
// cables were not moved).
struct NiveauxAvant {
    std::array<std::vector<DirTVPtr>, 3> directions;
    // The directions that stay where they are, by their level now.
    std::vector<std::pair<int, DirTVPtr>> sansPlace;
};

std::optional<NiveauxAvant> niveauxAvant(clsZOR& zor)
{
    std::array<std::vector<std::pair<int, DirTVPtr>>, 3> placees;
    std::array<std::vector<DirTVPtr>, 3> restent;
    NiveauxAvant n;
    bool deplacees = false;
    for (int r = 0; r < 3; ++r)
        for (int d = 0; d < std::clamp(zor.nbDirTV(r), 0, clsZOR::NbDirMax); ++d) {
            const DirTVPtr& dir = zor.DirTV(d, r);
            if (dir->APlaceAvant() && dir->NappeAvant < 3) {
                placees[size_t(dir->NappeAvant)].emplace_back(dir->RangAvant, dir);
                deplacees = true;
            } else {
                restent[size_t(r)].push_back(dir);
                n.sansPlace.emplace_back(r, dir);
            }
        }
    if (!deplacees)
        return std::nullopt;
    for (int r = 0; r < 3; ++r) {
        auto& v = placees[size_t(r)];
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rang, dir] : v)
            n.directions[size_t(r)].push_back(dir);
        for (const DirTVPtr& dir : restent[size_t(r)])
            n.directions[size_t(r)].push_back(dir);
    }
    return n;
}

// Puts the directions of levels 0 to 2 at these places; the places freed at
// the end of a level get directions of their own.
void placeDirections(clsZOR& zor, const std::array<std::vector<DirTVPtr>, 3>& niveaux)
{
    for (int r = 0; r < 3; ++r) {
        const auto& v = niveaux[size_t(r)];
        const int avant = std::clamp(zor.nbDirTV(r), 0, clsZOR::NbDirMax);
        for (int d = 0; d < int(v.size()); ++d)
            zor.DirTV(d, r, v[size_t(d)]);
        for (int d = int(v.size()); d < avant; ++d)
            zor.DirTV(d, r, std::make_shared<clsDirTV>());
        zor.nbDirTV(r, int(v.size()));
    }
}

// A text read as a number; false for an empty or non-numeric text.
bool nombre(const QString& texte, double& v)
{
    QString t = texte.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok;
}

}

void ZORSupportEnveloppe::ListeSupportsProposes_BeforeEdit(int, int Col, bool& Cancel) { Cancel = Col != 5; }

void ZORSupportEnveloppe::ListeSupportsProposes_AfterEdit(int Row, int Col)
{
    if (Col != 5)
        return;
    calc::MessagesUniques commande; // each message once for the whole command
    const QPointer<ZORSupportEnveloppe> moi(this);
    try {
        const ZORPtr zor = ggZOR();
        MarqueEtudeModifiee();
        // One proposal at most is ticked: the tick clears the others.
        zor->SupportRetenu.reset();
        Grille* g = ListeSupportsProposes;
        for (int r = 1; r < g->Rows(); ++r)
            if (r != Row)
                g->setTextMatrix(r, 5, QStringLiteral("0"));
        // An untick keeps no proposal.
        double coche = 0;
        if (!nombre(g->TextMatrix(Row, 5), coche) || coche == 0)
            return;
        // The ticked proposal, read from the catalogue.
        auto retenu = std::make_shared<clsSupport>();
        retenu->RefMirald = g->TextMatrix(Row, 0);
        zor->SupportRetenu = retenu;
        lectbd::LitSupport(*retenu);
        // Replacement mode: cables moved down, then confirmation.
        if (OptionRemplacement[0]->Value()) {
            DecaleDirections(zor);
            zor->Support->optPoseRehausse = CodesOuiNon::Non;
            AfficheResultatsSupportRemplacement();
        }
        // Warnings on the pole in place.
        if (!moi)
            return;
        const SupportPtr remplacement = zor->SupportRemplacement;
        if (!remplacement)
            return;
        if (remplacement->RefMirald == QLatin1String("M20"))
            ihm::ui().message(QStringLiteral("L'installation d'isolateur de ligne électrique fils nus est obligatoire "
                                             "pour un remplacement à moins de 5 m, avec un poteau métal R0 10 m."));
        if (remplacement->RefMirald.startsWith(QLatin1String("MI")))
            ihm::ui().message(QStringLiteral("Le poteau métal ligne 7 et 8 m n'est plus en approvisionnement en 2022. "
                                             "Merci de choisir un poteau R0 en remplacement."));
    } catch (const std::exception&) {
        // A tick is the user's edit of one cell: a failure leaves the choice
        // as far as it went, and the window stays usable.
    }
}

void ZORSupportEnveloppe::DecaleDirections(const ZORPtr& zor)
{
    // Moved once: the directions carry the places they had before.
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < std::clamp(zor->nbDirTV(n), 0, clsZOR::NbDirMax); ++d)
            if (zor->DirTV(d, n)->APlaceAvant())
                return;
    // Room on the levels that receive cables, checked before anything moves.
    std::vector<bool> fibre;
    for (int j = 0; j < zor->nbDirTV(1); ++j)
        fibre.push_back(Utile::EstFibre(zor->DirTV(j, 1)->Cable));
    const int fibres = int(std::count(fibre.begin(), fibre.end(), true));
    const int autres = int(fibre.size()) - fibres;
    const int k = fibres + zor->nbDirTV(0);
    const int h = zor->nbDirTV(2) + autres;
    if (k > clsZOR::NbDirMax || h > clsZOR::NbDirMax) {
        ihm::ui().message(QStringLiteral("Attention : les câbles ne peuvent pas être reportés sur les nappes "
                                         "inférieures, une nappe recevrait plus de 41 directions."));
        return;
    }
    // Each direction notes where it is before it moves: the note goes with it.
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < zor->nbDirTV(n); ++d) {
            clsDirTV& dir = *zor->DirTV(d, n);
            dir.NappeAvant = n;
            dir.RangAvant = d;
        }

    int iresH = 2, iresK = 1;
    int nh = zor->nbDirTV(2), nk = 0;
    for (int j = 0; j < int(fibre.size()); ++j) {
        int niveau = 1, dir = j;
        if (fibre[j]) {
            CopieDirection(niveau, dir, iresK, nk);
            ++nk;
        } else {
            CopieDirection(niveau, dir, iresH, nh);
            ++nh;
        }
    }
    for (int j = 0; j < zor->nbDirTV(0); ++j) {
        int niveau = 0, dir = j;
        CopieDirection(niveau, dir, iresK, nk);
        ++nk;
    }
    // The places left behind hold directions of their own.
    const int n0 = zor->nbDirTV(0), n1 = zor->nbDirTV(1);
    for (int d = 0; d < n0; ++d)
        zor->DirTV(d, 0, std::make_shared<clsDirTV>());
    for (int d = nk; d < n1; ++d)
        zor->DirTV(d, 1, std::make_shared<clsDirTV>());
    zor->nbDirTV(2, nh);
    zor->nbDirTV(1, nk);
    zor->nbDirTV(0, 0);
}

bool ZORSupportEnveloppe::RetablitDirections(const ZORPtr& zor)
{
    const std::optional<NiveauxAvant> avant = niveauxAvant(*zor);
    if (!avant)
        return false;
    for (int r = 0; r < 3; ++r)
        if (int(avant->directions[size_t(r)].size()) > clsZOR::NbDirMax) {
            ihm::ui().message(QStringLiteral("Attention : les câbles ne peuvent pas être remis sur leurs nappes "
                                             "d'avant le remplacement, la nappe ") +
                              ggNomsNappes[size_t(r)] + QStringLiteral(" recevrait plus de 41 directions."));
            return false;
        }
    placeDirections(*zor, avant->directions);
    for (int r = 0; r < 3; ++r)
        for (const DirTVPtr& dir : avant->directions[size_t(r)])
            dir->OubliePlaceAvant();
    // The cables that came after the move stay where they are, and the user
    // is told.
    if (!avant->sansPlace.empty()) {
        QStringList cables;
        for (const auto& [niveau, dir] : avant->sansPlace)
            cables << QStringLiteral("%1 vers %2 (nappe %3)")
                          .arg(dir->Cable, dir->SupportAdjacent.isEmpty() ? QStringLiteral("?") : dir->SupportAdjacent,
                               ggNomsNappes[size_t(niveau)]);
        ihm::ui().message(QStringLiteral("Attention, appui ") + zor->Support->Nom +
                          QStringLiteral(" : la nappe d'avant le remplacement n'est pas connue pour ") +
                          (cables.size() == 1 ? QStringLiteral("le câble ") : QStringLiteral("les câbles ")) +
                          cables.join(QStringLiteral(", ")) +
                          (cables.size() == 1 ? QStringLiteral(", ajouté depuis : il reste sur sa nappe.")
                                              : QStringLiteral(", ajoutés depuis : ils restent sur leur nappe.")));
    }
    return true;
}

bool ZORSupportEnveloppe::SurNiveauxAvantDecalage(const ZORPtr& zor, const std::function<void()>& calcul)
{
    const std::optional<NiveauxAvant> avant = niveauxAvant(*zor);
    if (!avant)
        return false;
    for (int r = 0; r < 3; ++r)
        if (int(avant->directions[size_t(r)].size()) > clsZOR::NbDirMax)
            return false;
    // The directions as they stand, every slot that either arrangement uses.
    struct Niveaux {
        std::array<int, 3> nombres{};
        std::array<std::vector<DirTVPtr>, 3> directions;
    } actuels;
    for (int n = 0; n < 3; ++n) {
        actuels.nombres[size_t(n)] = zor->nbDirTV(n);
        const int utilisees = std::max(zor->nbDirTV(n), int(avant->directions[size_t(n)].size()));
        for (int d = 0; d < utilisees; ++d)
            actuels.directions[size_t(n)].push_back(zor->DirTV(d, n));
    }
    class Remise {
    public:
        Remise(clsZOR& z, const Niveaux& n) : m_zor(z), m_niveaux(n) {}
        ~Remise()
        {
            for (int n = 0; n < 3; ++n) {
                const auto& v = m_niveaux.directions[size_t(n)];
                for (int d = 0; d < int(v.size()); ++d)
                    m_zor.DirTV(d, n, v[size_t(d)]);
                m_zor.nbDirTV(n, m_niveaux.nombres[size_t(n)]);
            }
        }
        Remise(const Remise&) = delete;
        Remise& operator=(const Remise&) = delete;

    private:
        clsZOR& m_zor;
        const Niveaux& m_niveaux;
    };
    const Remise remise(*zor, actuels);
    for (int n = 0; n < 3; ++n) {
        const auto& v = avant->directions[size_t(n)];
        for (int j = 0; j < int(v.size()); ++j)
            zor->DirTV(j, n, v[size_t(j)]);
        zor->nbDirTV(n, int(v.size()));
    }
    calcul();
    return true;
}

void ZORSupportEnveloppe::CopieDirection(int& iresSource, int& idirSource, int& iresDest, int& idirDest)
{
    try {
        const ZORPtr zor = ggZOR();
        const DirTVPtr source = zor->DirTV(idirSource, iresSource);
        const DirTVPtr dest = zor->DirTV(idirDest, iresDest);
        dest->Angle = source->Angle;
        dest->SupportAdjacent = source->SupportAdjacent;
        dest->Portee = source->Portee;
        dest->Cable = source->Cable;
        dest->Parame0 = source->Parame0;
        dest->Tension0 = source->Tension0;
        dest->TensionSaisie = source->TensionSaisie;
        dest->teta0 = source->teta0;
        dest->Fleche = source->Fleche;
        dest->ReleveFleche = source->ReleveFleche;
        dest->NbFils = source->NbFils;
        dest->NumDir = source->NumDir;
        dest->EstDirectionAjoutee = source->EstDirectionAjoutee;
        dest->NappeAvant = source->NappeAvant;
        dest->RangAvant = source->RangAvant;
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur affichage : "), e);
    }
}

void ZORSupportEnveloppe::AfficheResultatsSupportRemplacement()
{
    calc::MessagesUniques commande; // each message once for the whole command
    const QPointer<ZORSupportEnveloppe> moi(this);
    try {
        const ZORPtr zor = ggZOR();
        // Nothing to confirm without a ticked proposal.
        if (!zor->SupportRetenu) {
            ihm::ui().message(QStringLiteral("Veuillez d'abord confirmer l'appui choisi en remplacement."));
            optRemplacement->setValue(0);
            return;
        }
        // The ticked proposal becomes the replacement pole, with the
        // studied pole's connections and options.
        zor->OptionRemplacement = OptionRemplacement[0]->Value() ? 0 : 1;
        MarqueEtudeModifiee();
        const SupportPtr remplacement = Utile::ConfirmeSupportRemplacement(*zor, zor->SupportRetenu->RefMirald);
        // Calculated and shown in replacement mode.
        ggAvecRemplacement = true;
        gInitAngle = true;
        Utile::ChercheSupportsProposes();
        ZORCalc::AfficheResultats();
        // A reinforcement has an orientation to check on site.
        if (remplacement->Tau > 0)
            ihm::ui().message(QStringLiteral(
                "Attention : vérifiez la possibilité d'implantation sur le terrain avec la bonne orientation du "
                "renforcement sur le support en fonction des efforts les plus contraignants dus aux câbles, pour "
                "optimiser le calcul."));
        // The artery plan follows; the orientation box is the program's again.
        if (ggVisuPlusOuverte)
            VuesPlan::RafraichitVisuZORPlus();
        if (moi)
            gInitAngle = false;
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur affichage : "), e);
    }
}

void ZORSupportEnveloppe::BtnValiderchoix_Click()
{
    const QPointer<ZORSupportEnveloppe> moi(this);
    optRemplacement->setValue(1);
    if (moi)
        AfficheResultatsSupportRemplacement();
}

void ZORSupportEnveloppe::optRemplacement_Click()
{
    // Cleared by the choice of another pole: nothing of the study changes.
    if (ggAffichageEnCours || OptionRemplacement[0]->Value())
        return;
    calc::MessagesUniques commande; // each message once for the whole command
    const ZORPtr zor = ggZOR();
    if (!zor->SupportInitial)
        return;
    MarqueEtudeModifiee();
    zor->Support->RefMirald = zor->SupportInitial->RefMirald;
    Utile::ChercheSupportsProposes();
    ZORCalc::AfficheResultats();
}

void ZORSupportEnveloppe::BtnSupportInitial_Click()
{
    calc::MessagesUniques commande; // each message once for the whole command
    const ZORPtr zor = ggZOR();
    MarqueEtudeModifiee();
    zor->SupportRemplacement.reset();
    zor->optSupportRemplacement = false;
    ggAvecRemplacement = false;
    // The cables go back to the levels they had before the replacement.
    RetablitDirections(zor);
    Utile::ChercheSupportsProposes();
    ZORCalc::AfficheResultats();
}

void ZORSupportEnveloppe::OptionRemplacement_Click(int) { FiltreRemplacement(); }
