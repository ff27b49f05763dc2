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
#include <vector>

namespace {

// Where the cables of a pole calculation were before they were moved down for
// a replacement: the move is made once per pole calculation and undone by
// "Retour appui initial", which puts each direction back on its level and at
// its place with whatever changed in it meanwhile (a turn of the pole, a
// corrected span). Cables added or removed since leave the levels as they are.
struct NiveauxOrigine {
    std::weak_ptr<clsZOR> zor;
    int n0 = 0, n2 = 0;
    std::vector<bool> fibre;                  // the directions of level 1, in order
    std::array<QStringList, 3> cables;        // the cable of each direction of levels 0 to 2
};
std::vector<NiveauxOrigine> g_origines;

NiveauxOrigine* origine(const ZORPtr& zor)
{
    std::erase_if(g_origines, [](const NiveauxOrigine& o) { return o.zor.expired(); });
    for (NiveauxOrigine& o : g_origines)
        if (o.zor.lock() == zor)
            return &o;
    return nullptr;
}

// Where each direction of levels 0 to 2 is now, by its level and index before
// the move: level 1 holds the fibre cables of level 1, then level 0; level 2
// holds its own cables, then the others of level 1.
std::array<std::vector<std::pair<int, int>>, 3> placesApres(const NiveauxOrigine& niv)
{
    const int fibres = int(std::count(niv.fibre.begin(), niv.fibre.end(), true));
    std::array<std::vector<std::pair<int, int>>, 3> places;
    for (int j = 0; j < niv.n0; ++j)
        places[0].emplace_back(1, fibres + j);
    int kf = 0, ko = 0;
    for (bool f : niv.fibre)
        places[1].push_back(f ? std::make_pair(1, kf++) : std::make_pair(2, niv.n2 + ko++));
    for (int j = 0; j < niv.n2; ++j)
        places[2].emplace_back(2, j);
    return places;
}

// The move still stands as it was made: the counts of the levels and the
// cable at each place.
bool decalageIntact(const ZORPtr& zor, const NiveauxOrigine& niv)
{
    const int fibres = int(std::count(niv.fibre.begin(), niv.fibre.end(), true));
    const int autres = int(niv.fibre.size()) - fibres;
    if (zor->nbDirTV(0) != 0 || zor->nbDirTV(1) != fibres + niv.n0 || zor->nbDirTV(2) != niv.n2 + autres)
        return false;
    const auto places = placesApres(niv);
    for (int n = 0; n < 3; ++n)
        for (int j = 0; j < int(places[n].size()); ++j) {
            const auto [nn, d] = places[n][j];
            if (j >= int(niv.cables[n].size()) || zor->DirTV(d, nn)->Cable != niv.cables[n].at(j))
                return false;
        }
    return true;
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
    if (origine(zor))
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
    NiveauxOrigine o;
    o.zor = zor;
    o.n0 = zor->nbDirTV(0);
    o.n2 = zor->nbDirTV(2);
    o.fibre = fibre;
    for (int n = 0; n < 3; ++n)
        for (int d = 0; d < zor->nbDirTV(n); ++d)
            o.cables[n] << zor->DirTV(d, n)->Cable;
    g_origines.push_back(std::move(o));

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
    zor->nbDirTV(2, nh);
    zor->nbDirTV(1, nk);
    zor->nbDirTV(0, 0);
}

bool ZORSupportEnveloppe::RetablitDirections(const ZORPtr& zor)
{
    NiveauxOrigine* o = origine(zor);
    if (!o)
        return false;
    const NiveauxOrigine niv = *o;
    std::erase_if(g_origines, [&](const NiveauxOrigine& x) { return x.zor.lock() == zor; });

    if (!decalageIntact(zor, niv))
        return false;
    const auto places = placesApres(niv); // (level, index) now, per former place
    std::array<std::vector<clsDirTV>, 3> niveaux;
    for (int n = 0; n < 3; ++n)
        for (const auto& [nn, d] : places[n])
            niveaux[n].push_back(*zor->DirTV(d, nn));
    for (int n = 0; n < 3; ++n) {
        for (int d = 0; d < int(niveaux[n].size()); ++d)
            *zor->DirTV(d, n) = niveaux[n][d];
        zor->nbDirTV(n, int(niveaux[n].size()));
    }
    return true;
}

std::optional<ZORSupportEnveloppe::PlaceDirection> ZORSupportEnveloppe::PlaceAvantDecalage(const ZORPtr& zor, int niveau,
                                                                                             int index)
{
    const NiveauxOrigine* o = origine(zor);
    if (!o || !decalageIntact(zor, *o))
        return std::nullopt;
    const auto places = placesApres(*o);
    for (int n = 0; n < 3; ++n)
        for (int j = 0; j < int(places[n].size()); ++j)
            if (places[n][j] == std::make_pair(niveau, index))
                return PlaceDirection{n, j};
    return std::nullopt;
}

bool ZORSupportEnveloppe::SurNiveauxAvantDecalage(const ZORPtr& zor, const std::function<void()>& calcul)
{
    const NiveauxOrigine* o = origine(zor);
    if (!o || !decalageIntact(zor, *o))
        return false;
    const auto places = placesApres(*o); // (level, index) now, per former place
    // The directions as they stand, every slot that either arrangement uses.
    struct Niveaux {
        std::array<int, 3> nombres{};
        std::array<std::vector<DirTVPtr>, 3> directions;
    } actuels;
    for (int n = 0; n < 3; ++n) {
        actuels.nombres[size_t(n)] = zor->nbDirTV(n);
        const int utilisees = std::max(zor->nbDirTV(n), int(places[size_t(n)].size()));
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
        const auto& v = places[size_t(n)];
        for (int j = 0; j < int(v.size()); ++j) {
            const auto [nn, d] = v[size_t(j)];
            zor->DirTV(j, n, actuels.directions[size_t(nn)][size_t(d)]);
        }
        zor->nbDirTV(n, int(v.size()));
    }
    calcul();
    return true;
}

bool ZORSupportEnveloppe::NoteDecalage(const ZORPtr& zor, const std::array<std::vector<PlaceDirection>, 3>& avant)
{
    // The former levels, each place once, from 0 up.
    std::array<std::vector<PlaceDirection>, 3> actuelles; // by former level and index: where it is now
    for (int n = 0; n < 3; ++n) {
        if (int(avant[size_t(n)].size()) != zor->nbDirTV(n))
            return false;
        for (int j = 0; j < int(avant[size_t(n)].size()); ++j) {
            const auto [ancien, rang] = avant[size_t(n)][size_t(j)];
            if (ancien < 0 || ancien > 2 || rang < 0 || rang >= clsZOR::NbDirMax + 1)
                return false;
            auto& v = actuelles[size_t(ancien)];
            if (int(v.size()) <= rang)
                v.resize(size_t(rang) + 1, {-1, -1});
            if (v[size_t(rang)].first >= 0)
                return false;
            v[size_t(rang)] = {n, j};
        }
    }
    NiveauxOrigine o;
    o.zor = zor;
    o.n0 = int(actuelles[0].size());
    o.n2 = int(actuelles[2].size());
    for (int n = 0; n < 3; ++n)
        for (const auto& [nn, d] : actuelles[size_t(n)]) {
            if (nn < 0)
                return false;
            o.cables[size_t(n)] << zor->DirTV(d, nn)->Cable;
            if (n == 1)
                o.fibre.push_back(nn == 1);
        }
    // The places are those the move gives.
    if (placesApres(o) != actuelles || !decalageIntact(zor, o))
        return false;
    std::erase_if(g_origines, [&](const NiveauxOrigine& x) { return x.zor.expired() || x.zor.lock() == zor; });
    g_origines.push_back(std::move(o));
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
