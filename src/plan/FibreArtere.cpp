// The fibre laid by clicks on the artery view: the pole under the mouse, the
// clicked points with their marks, Undo, abandon, and the finishing that turns
// the points into spans of the study.
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "calc/ZORCalc.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "pdf/Graphique.h"
#include "refdb/lectbd.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Colour of the hover circle, the click marks and the fibre's strokes.
constexpr int kRouge = 0xFF;
// The colour the plan gives the name of a pole without a calculation.
constexpr int kNomSansCalcul = 0;
// Directions 0 to 40 on a level.
constexpr int kNbDirectionsMax = 41;

// A name a pole of the study or of the plan already has (as the per-pole
// exports compare names).
bool nomPris(const QString& nom)
{
    // A name is taken when a study pole has it, or when a non-empty plan slot's name matches it
    // under Utile::MemeFichierAppui, so two names that only compare alike still clash.
    if (ggZORCol()->MemeNom(nom))
        return true;
    for (const QString& n : ggNomsAppuis)
        if (!n.isEmpty() && Utile::MemeFichierAppui(n, nom))
            return true;
    return false;
}

// The arteries are walked up to the last name of the plan: a name written
// or given back here moves that end (the full table stays full).
void recompteNomsPlan()
{
    // A negative count marks the table as full and is left as it is.
    if (ggNbNomsAppuis < 0)
        return;
    int n = 0;
    // n ends one past the last named slot: names in slots 0, 1 and 4 give n = 5.
    for (int i = 0; i < kNbSlotsPlan - 1; ++i)
        if (!ggNomsAppuis[size_t(i)].isEmpty())
            n = i + 1;
    // A count reaching kNbSlotsPlan - 1 is stored as -1, the full mark tested above.
    ggNbNomsAppuis = n < kNbSlotsPlan - 1 ? n : -1;
}

} // namespace

bool VisuZORPlus::PointDansCarre(float x, float y, double xc, double yc, double cote)
{
    // Pixel y grows downwards, so the top edge is yc - cote / 2; the comparisons are strict, so a
    // point on an edge is outside (with cote 4, only points less than 2 pixels away on both axes
    // hit).
    const float gauche = float(xc - cote / 2), droite = float(xc + cote / 2);
    const float haut = float(yc - cote / 2), bas = float(yc + cote / 2);
    return gauche < x && x < droite && haut < y && y < bas;
}

void VisuZORPlus::BtnAjoutFibre_Click()
{
    // The same button starts the adding and, pressed again, finishes it.
    if (AjoutFibreEnCours) {
        TermineAjoutFibre();
        return;
    }
    if (cbFibre->currentIndex() == -1) {
        ihm::ui().message(QStringLiteral("Veuillez choisir d'abord la fibre à ajouter dans la liste."));
        return;
    }
    AjoutFibreEnCours = true;
    BtnAjoutFibre->setText(QStringLiteral("Fin ajout Fibre"));
    lblCreation->show();
    // The resizing hint would run into the instruction's second line.
    lblRedimensionner->hide();
    OptVisu[0]->hide();
    OptVisu[1]->hide();
    ModeSouris = 6;
    NumeroCompo = 0;
    PointsFibre.clear();
    SlotsCrees.clear();
    BtnUndo->show();
    BtnAnnulerAjout->show();
    // 999999 means no click yet: CollectePoint then draws no segment, and Undo restores it when
    // the last point goes.
    DernierClicX = 999999;
    DernierClicY = 999999;
}

void VisuZORPlus::CaptureSupport(double x, double y)
{
    SurvolSupport = false;
    const plan::GeometrieArtere& g = geometrie;
    // Each pole's plan pixel is scaled from the geometry's pixel window to the canvas size; a
    // zero-width or zero-height window matches no pole.
    const double lx = double(g.XMaxPixels) - g.XMinPixels, ly = double(g.YMaxPixels) - g.YMinPixels;
    const int n = Graphique::PremierIndiceLibre();
    Dessin->ScalePixels();
    if (lx != 0 && ly != 0)
        for (int i = 0; i < n; ++i) {
            const double px = (ggXPixels[size_t(i)] - g.XMinPixels) * Dessin->width() / lx;
            const double py = (ggYPixels[size_t(i)] - g.YMinPixels) * Dessin->height() / ly;
            // The first pole whose point lies within the 4-pixel square is taken and circled.
            if (PointDansCarre(float(x), float(y), px, py, 4)) {
                Dessin->Circle(px, py, 3, kRouge);
                SurvolSupport = true;
                SupportSurvole = i;
                break;
            }
        }
    // SupportSurvole still holds the last pole hovered, so leaving it paints its circle over in
    // the background colour.
    if (!SurvolSupport && SurvolPrecedent && lx != 0 && ly != 0) {
        const size_t s = size_t(SupportSurvole);
        Dessin->Circle((ggXPixels[s] - g.XMinPixels) * Dessin->width() / lx,
                       (ggYPixels[s] - g.YMinPixels) * Dessin->height() / ly, 3, Dessin->BackColor());
    }
    SurvolPrecedent = SurvolSupport;
    Dessin->Refresh();
}

void VisuZORPlus::CollectePoint(double x, double y)
{
    if (int(PointsFibre.size()) >= kNbPointsFibreMax) {
        ihm::ui().message(QStringLiteral("Une fibre ne peut pas compter plus de 501 points : terminez ou annulez "
                                         "l'ajout."));
        return;
    }
    const plan::GeometrieArtere& g = geometrie;
    PointFibre p;
    // A click on a hovered pole takes that pole's name and plan pixel, not the click's position.
    if (SurvolSupport && SupportSurvole >= 0 && SupportSurvole < kNbSlotsPlan) {
        p.nom = ggNomsAppuis[size_t(SupportSurvole)];
        p.X = ggXPixels[size_t(SupportSurvole)];
        p.Y = ggYPixels[size_t(SupportSurvole)];
    } else {
        const int libre = Graphique::PremierIndiceLibre();
        if (libre < 0) {
            ihm::ui().message(QStringLiteral("Le plan est complet : aucun nouvel appui ne peut être créé. Cliquez "
                                             "sur un appui existant."));
            return;
        }
        // The next number whose name is neither a study pole nor a plan name.
        QString nom;
        // NumeroCompo keeps rising over the session: if "Compo 3" is taken, the next tried is
        // "Compo 4".
        do {
            ++NumeroCompo;
            nom = QStringLiteral("Compo ") + QString::number(NumeroCompo);
        } while (nomPris(nom));
        p.nom = nom;
        // The inverse of the scaling in CaptureSupport: x = 100 on a 400-pixel canvas with the
        // window 0 to 800 gives 200; an empty canvas gives 0.
        p.X = Dessin->width() > 0 ? x / Dessin->width() * (double(g.XMaxPixels) - g.XMinPixels) + g.XMinPixels : 0;
        p.Y = Dessin->height() > 0 ? y / Dessin->height() * (double(g.YMaxPixels) - g.YMinPixels) + g.YMinPixels : 0;
        // The slot is named now, so the next created point takes another slot; SlotsCrees lets
        // Undo, abandon and finishing give it back.
        ggNomsAppuis[size_t(libre)] = nom;
        SlotsCrees.push_back(libre);
        recompteNomsPlan();
        Dessin->CurrentX = x - Dessin->TextWidth(QStringLiteral("12345")) / 2;
        Dessin->CurrentY = y;
        Dessin->ForeColor = kNomSansCalcul;
        Dessin->Print(nom.trimmed());
        Dessin->setFontBold(false);
    }
    // The plan position now, with the mapping of the last whole view: what
    // the view does afterwards (zoom, scrolling) changes nothing.
    p.mesure = repere.VersPlan(p.X, p.Y, p.xm, p.ym);
    p.clicX = x;
    p.clicY = y;
    // Level and cable are read at every click, so one fibre's points can differ in them.
    p.nappe = cbNappe->currentIndex();
    p.cable = cbFibre->currentText();
    PointsFibre.push_back(p);

    Dessin->Circle(x, y, 1, kRouge);
    // SurvolPrecedent is cleared so the next mouse move does not paint the background over the
    // hovered pole's circle.
    if (DernierClicX == 999999) {
        SurvolPrecedent = false;
        DernierClicX = x;
        DernierClicY = y;
        return;
    }
    Dessin->DrawWidth = 2;
    Dessin->Line(x, y, DernierClicX, DernierClicY, kRouge);
    Dessin->DrawWidth = 1;
    DernierClicX = x;
    DernierClicY = y;
    Dessin->Refresh();
}

void VisuZORPlus::BtnUndo_Click()
{
    if (PointsFibre.empty()) {
        ihm::ui().message(QStringLiteral("Tout a déjà été annulé..."));
        return;
    }
    const PointFibre dernier = PointsFibre.back();
    Dessin->ScalePixels();
    // Drawing the last mark and its segment again in inverse mode takes them off the canvas; the
    // name printed for a created pole stays, and its slot is given back only at finishing or
    // abandon.
    Dessin->DrawMode = Canevas::ModeInverse;
    Dessin->Circle(dernier.clicX, dernier.clicY, 1, kRouge);
    if (PointsFibre.size() > 1) {
        const PointFibre& avant = PointsFibre[PointsFibre.size() - 2];
        Dessin->DrawWidth = 2;
        Dessin->Line(dernier.clicX, dernier.clicY, avant.clicX, avant.clicY, kRouge);
        Dessin->DrawWidth = 1;
    }
    Dessin->DrawMode = Canevas::ModeCopie;
    PointsFibre.pop_back();
    if (PointsFibre.empty()) {
        DernierClicX = 999999;
        DernierClicY = 999999;
    } else {
        const plan::GeometrieArtere& g = geometrie;
        const double lx = double(g.XMaxPixels) - g.XMinPixels, ly = double(g.YMaxPixels) - g.YMinPixels;
        if (lx != 0 && ly != 0) {
            // The last click is recomputed from the remaining point's plan pixel, which for a pole
            // snapped to is the pole's position rather than the click.
            DernierClicX = (PointsFibre.back().X - g.XMinPixels) * Dessin->width() / lx;
            DernierClicY = (PointsFibre.back().Y - g.YMinPixels) * Dessin->height() / ly;
        }
    }
}

void VisuZORPlus::BtnAnnulerAjout_Click()
{
    DernierClicX = 999999;
    DernierClicY = 999999;
    PointsFibre.clear();
    // With no point kept, every created name not since taken by a study pole is given back.
    LibereNomsCrees({});
    FinAjoutFibre();
    BtnVisuglobale_click();
}

void VisuZORPlus::LibereNomsCrees(const std::vector<PointFibre>& gardes)
{
    for (const int s : SlotsCrees) {
        if (s < 0 || s >= kNbSlotsPlan)
            continue;
        QString& nom = ggNomsAppuis[size_t(s)];
        // A created name stays when a kept point uses it or a study pole already bears it; others
        // are cleared.
        const bool garde = std::any_of(gardes.begin(), gardes.end(), [&](const PointFibre& p) { return p.nom == nom; });
        if (!nom.isEmpty() && !garde && !ggZORCol()->Item(nom, true))
            nom.clear();
    }
    if (!SlotsCrees.empty())
        recompteNomsPlan();
    SlotsCrees.clear();
}

void VisuZORPlus::MontreArtereDe(const QString& nom)
{
    const int s = Graphique::IndiceSupport(nom);
    // The artery is the one whose first-to-last slot range holds the pole; a pole in none leaves
    // the view as it is.
    for (int a = 0; a < ggNbArteres && a < cbArteres->count(); ++a)
        if (s >= ggPremierAppuiArtere[size_t(a)] && s <= ggDernierAppuiArtere[size_t(a)]) {
            if (a != cbArteres->currentIndex()) {
                {
                    // The blocker keeps setCurrentIndex from running the handler, which is then
                    // called exactly once.
                    const QSignalBlocker bloque(cbArteres);
                    cbArteres->setCurrentIndex(a);
                }
                cbArteres_Click();
            }
            return;
        }
}

void VisuZORPlus::FinAjoutFibre()
{
    BtnUndo->hide();
    BtnAnnulerAjout->hide();
    AjoutFibreEnCours = false;
    ModeSouris = 0;
    BtnAjoutFibre->setText(QStringLiteral("Ajouter Fibre"));
    lblCreation->hide();
    lblRedimensionner->show();
    OptVisu[0]->show();
    OptVisu[1]->show();
}

void VisuZORPlus::TermineAjoutFibre()
{
    FinAjoutFibre();
    // A moved-from vector's state is unspecified, so it is cleared explicitly.
    const std::vector<PointFibre> points = std::move(PointsFibre);
    PointsFibre.clear();
    const int n = int(points.size());
    // The names of the points undone are given back now; a refused adding
    // below gives back all of them.
    const std::vector<int> crees = SlotsCrees;
    LibereNomsCrees(points);
    const auto refuse = [&] {
        SlotsCrees = crees;
        LibereNomsCrees({});
        BtnVisuglobale_click();
    };

    // Everything is checked before anything is added.
    for (const PointFibre& p : points)
        if (!p.mesure) {
            ihm::ui().message(QStringLiteral("Le calage du fond de plan a une échelle nulle : la fibre ne peut pas "
                                             "être mesurée. Aucun câble n'a été ajouté."));
            refuse();
            return;
        }
    // Per pole and level, the directions it has plus one per neighbour in the fibre: a middle
    // point adds 2, an end 1, so a pole with 40 directions met mid-fibre reaches 42 and refuses
    // the whole fibre.
    std::map<std::pair<QString, int>, int> directions;
    for (int i = 0; i < n; ++i) {
        const PointFibre& p = points[size_t(i)];
        // The level is clamped to 0 to 3, so no selection (-1) counts as level 0.
        const int r = std::clamp(p.nappe, 0, 3);
        auto [it, nouveau] = directions.try_emplace({p.nom, r}, 0);
        if (nouveau)
            if (const ZORPtr z = ggZORCol()->Item(p.nom, true))
                it->second = z->nbDirTV(r);
        it->second += (i > 0) + (i < n - 1);
        if (it->second > kNbDirectionsMax) {
            ihm::ui().message(QStringLiteral("L'appui ") + p.nom.trimmed() +
                              QStringLiteral(" ne peut pas recevoir plus de 41 directions sur la nappe ") +
                              ggNomsNappes[size_t(r)] + QStringLiteral(". Aucun câble n'a été ajouté."));
            refuse();
            return;
        }
    }

    // Past the checks nothing is refused: from here the study is changed.
    MarqueEtudeModifiee();
    clsCable travail;
    QString typeCable;
    // Appends a direction at the end of level r of z towards Q, its angle from the metre vector
    // and the pole's Omega; the count is raised last, after every field is set.
    const auto ajouteDirection = [&](const ZORPtr& z, int r, const PointFibre& P, const PointFibre& Q) {
        const double dx = Q.xm - P.xm, dy = Q.ym - P.ym;
        const int d = z->nbDirTV(r);
        const DirTVPtr& D = z->DirTV(d, r);
        D->Angle = plan::AngleDirection(plan::AngleGradesSegment(dx, dy), z->Support->Omega);
        D->Cable = P.cable;
        // Span length in metres rounded to two decimals: dx = 3, dy = 4 gives 5.
        D->Portee = ModMain::Arrondi(std::sqrt(dx * dx + dy * dy), 2);
        D->SupportAdjacent = Q.nom;
        D->OubliePlaceAvant();
        travail.Nom = D->Cable;
        // A cable missing from the catalogue leaves typeCable as the last type read in this
        // finishing.
        if (lectbd::LitCable(travail))
            typeCable = travail.TypeCable;
        D->Fleche = ModMain::Arrondi(lecture::FlecheInitiale(D->Portee, typeCable), 2);
        z->nbDirTV(r, d + 1);
    };
    bool appuisCrees = false;
    for (int i = 0; i < n; ++i) {
        const PointFibre& p = points[size_t(i)];
        const int r = std::clamp(p.nappe, 0, 3);
        ZORPtr z = ggZORCol()->Item(p.nom, true);
        if (!z) {
            appuisCrees = true;
            // A new pole takes the general data of the study's first pole, height 7, class "F" and
            // no direction on its level yet.
            z = std::make_shared<clsZOR>();
            // A pole of the study, with its general data and hypotheses.
            if (ggZORCol()->Count() > 0)
                z->CopieDonneesGenerales(*ggZORCol()->Item(0));
            z->Support->Nom = p.nom;
            z->Support->Hauteur = 7;
            z->Support->Classe = QStringLiteral("F");
            z->nbDirTV(r, 0);
            ggZORCol()->AddObj(z);
        }
        // The direction to the previous point is added before the one to the next, so a middle
        // pole gains two in fibre order.
        if (i > 0)
            ajouteDirection(z, r, p, points[size_t(i - 1)]);
        if (i < n - 1)
            ajouteDirection(z, r, p, points[size_t(i + 1)]);
        // Only an unset attach height is filled: HSol + 0.1 - 0.2 r, so level 2 gives HSol - 0.3.
        if (z->HAccro(r) == 0)
            z->HAccro(r, z->Support->HSol + 0.1 - 0.2 * r);
    }
    // The new poles are reached like the others: in the list, its counter,
    // "<<" and ">>" and the filter.
    if (appuisCrees && plan::crochets().listeAppuisModifiee)
        plan::crochets().listeAppuisModifiee();
    // Each hook is called only when it is set.
    if (ggEnveloppeOuverte && plan::crochets().ListeSup_Click)
        plan::crochets().ListeSup_Click();
    Form_Load();
    // The artery of the fibre is shown: one drawn apart from the others is
    // an artery of its own.
    if (!points.empty())
        MontreArtereDe(points.front().nom);
}
