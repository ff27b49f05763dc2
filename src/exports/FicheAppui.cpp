#include "exports/FicheAppui.h"
#include "model/Collections.h"
#include "workbook/EcritureEtude.h"
#include "model/Globals.h"
#include "model/Erreur.h"
#include "model/Helpers.h"
#include "controls/Canevas.h"
#include "results/Photos.h"
#include "results/FichiersPhotos.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include "pdf/Graphique.h"
#include "classeur/Mesure.h"
#include "calc/Catalogue.h"
#include "exports/Remplissage.h"
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QDate>
#include <QLocale>
#include <QScopeGuard>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace ficheAppui {

namespace {

using classeur::Worksheet;

// Each operation of the form runs in exports::essaie: one that fails leaves
// the sheet as it was there, and is noted by the field it left empty.

// The field a cell holds, as the engineer knows it; else the cell.
QString champ(const QString& adresse)
{
    static const QHash<QString, QString> noms = {
        {QStringLiteral("D3"), QStringLiteral("nom")},           {QStringLiteral("D5"), QStringLiteral("adresse")},
        {QStringLiteral("D4"), QStringLiteral("commune")},       {QStringLiteral("V4"), QStringLiteral("code INSEE")},
        {QStringLiteral("P4"), QStringLiteral("centre")},        {QStringLiteral("J3"), QStringLiteral("opérateur")},
        {QStringLiteral("T3"), QStringLiteral("sous-traitant")}, {QStringLiteral("P5"), QStringLiteral("coordonnée X")},
        {QStringLiteral("P6"), QStringLiteral("coordonnée Y")},  {QStringLiteral("A55"), QStringLiteral("commentaire")},
        {QStringLiteral("J2"), QStringLiteral("référence")},     {QStringLiteral("M52"), QStringLiteral("appui choisi")},
    };
    return noms.value(adresse, QStringLiteral("cellule ") + adresse);
}

QString champ(int ligne, int colonne)
{
    QString lettres;
    for (int c = colonne; c > 0; c = (c - 1) / 26)
        lettres.prepend(QChar(u'A' + (c - 1) % 26));
    return champ(lettres + QString::number(ligne));
}

void ecrit(const Worksheet& f, const char* adresse, const QString& v)
{
    const QString a = QString::fromLatin1(adresse);
    exports::essaie(champ(a), [&] { f.Range(a).Value(v); });
}

void ecrit(const Worksheet& f, const char* adresse, double v)
{
    const QString a = QString::fromLatin1(adresse);
    exports::essaie(champ(a), [&] { f.Range(a).Value(v); });
}

void ecrit(const Worksheet& f, int ligne, int colonne, const QString& v)
{
    exports::essaie(champ(ligne, colonne), [&] { f.Cells(ligne, colonne).Value(v); });
}

void ecrit(const Worksheet& f, int ligne, int colonne, double v)
{
    exports::essaie(champ(ligne, colonne), [&] { f.Cells(ligne, colonne).Value(v); });
}

// The pole's coordinates, a number kept a number (ecriture::EcritCoordonnee).
void coordonnees(const Worksheet& f, const clsSupport& S)
{
    exports::essaie(champ(QStringLiteral("P5")),
                    [&] { ecriture::EcritCoordonnee(f.Range(QStringLiteral("P5")), S.posx); });
    exports::essaie(champ(QStringLiteral("P6")),
                    [&] { ecriture::EcritCoordonnee(f.Range(QStringLiteral("P6")), S.posy); });
}

void fond(const Worksheet& f, const char* adresse, long couleur)
{
    const QString a = QString::fromLatin1(adresse);
    exports::essaie(QStringLiteral("couleur de la ") + champ(a), [&] { f.Range(a).Interior().Color(couleur); });
}

// A conditional cell not written this time: emptied, its fill removed, so
// that a sheet made from an earlier one shows nothing stale.
void efface(const Worksheet& f, const char* adresse, bool avecFond = true)
{
    saute([&] {
        const auto r = f.Range(QString::fromLatin1(adresse));
        r.Value(QString());
        if (avecFond)
            r.Interior().ColorIndex(classeur::xlNone);
    });
}

QString ouiNon(int code) { return Utile::OuiNon(code); }

// A picture at the top-left corner of its anchor cell, as large as its box
// allows without changing its shape.
void placeDansLaBoite(const Worksheet& f, const QByteArray& image, const char* ancre, double largeur,
                      double hauteur)
{
    QBuffer tampon(const_cast<QByteArray*>(&image));
    tampon.open(QIODevice::ReadOnly);
    const QSizeF taille = TailleDansLaBoite(QImageReader(&tampon).size(), largeur, hauteur);
    const auto cellule = f.Range(QString::fromLatin1(ancre));
    f.Shapes().AjouterImageOctets(image, cellule.Left(), cellule.Top(), taille.width(), taille.height());
}

enum Colonne { A = 1, C = 3, D = 4, E = 5, G = 7, I = 9, J = 10, K = 11, M = 13, P = 16, U = 21, X = 24 };

// The form's rows as the template has them: the heading's rows of names, a
// direction row, a row of the comment's box (rows 55 to 59); the least
// height an empty row may give up to the names' lines, so that the data keep
// to the first page; the size of the names and the least size they are made
// (6.2 points printed at the sheet's 93 %).
constexpr double HauteurEntete = 36;
constexpr double HauteurDirection = 12;
constexpr double HauteurCommentaire = 12;
constexpr double HauteurVide = 1.5;
constexpr double TailleNoms = 9;
constexpr double TailleNomsMin = 6.7;
// The comment's box (rows 55 to 59), and the most a row may be high.
constexpr int PremiereLigneCommentaire = 55;
constexpr int LignesCommentaire = 5;
constexpr double HauteurLigneMax = 409;
// The data's page: A4 between the margins of 54 points, at the zoom of 93 %;
// the last row of the data (the photos start a page at row 63); the title
// row of the direction table.
constexpr double HauteurPageDonnees = (842 - 2 * 54) / 0.93;
constexpr int DerniereLigneDonnees = 62;
constexpr int LigneTitresDirections = 25;

// The comment's box: one box over its five rows when the comment holds
// there; otherwise its lines shared out over the five rows, each a box of
// its own raised to its lines, so that a page ends between two lines, never
// across one. Lines beyond what five rows of the most height hold are left
// out, a last line telling so. Gives the points the box gained.
double ecritCommentaire(const Worksheet& f, const QString& commentaire)
{
    const int premiere = PremiereLigneCommentaire, derniere = PremiereLigneCommentaire + LignesCommentaire - 1;
    const auto boite = f.Range(QStringLiteral("A%1:X%2").arg(premiere).arg(derniere));
    const double taille = f.Range("A55").Font().Size();
    QStringList lignes = classeur::LignesDuTexte(commentaire, boite.Width(), taille);
    for (QString& l : lignes)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    const double modele = LignesCommentaire * HauteurCommentaire;
    // A line's height in the faces that print the comment.
    const double interligne = classeur::Interligne(commentaire);
    // Whatever an earlier sheet of this pole left in the box's rows goes.
    boite.UnMerge();
    for (int r = premiere + 1; r <= derniere; ++r)
        f.Cells(r, A).Value(QString());
    if (classeur::HauteurLignes(int(lignes.size()), taille, interligne) <= modele) {
        boite.Merge();
        f.Range("A55").Value(commentaire);
        return 0;
    }
    int parLigne = 1;
    while (classeur::HauteurLignes(parLigne + 1, taille, interligne) <= HauteurLigneMax)
        ++parLigne;
    if (lignes.size() > LignesCommentaire * parLigne) {
        lignes = lignes.mid(0, LignesCommentaire * parLigne - 1);
        lignes << QStringLiteral("[…] (suite du commentaire non imprimée)");
    }
    const int n = int(lignes.size());
    double gain = -modele;
    int prise = 0;
    for (int k = 0; k < LignesCommentaire; ++k) {
        const int r = premiere + k;
        const int combien = (n - prise + (LignesCommentaire - k) - 1) / (LignesCommentaire - k);
        const auto rangee = f.Range(f.Cells(r, A), f.Cells(r, X));
        rangee.Merge();
        rangee.VerticalAlignment(classeur::xlTop);
        rangee.WrapText(true);
        f.Cells(r, A).Value(lignes.mid(prise, combien).join(QLatin1Char('\n')));
        const double h =
            std::max(HauteurCommentaire, classeur::HauteurLignes(std::max(1, combien), taille, interligne));
        f.Rows(r).RowHeight(h);
        gain += h;
        prise += combien;
    }
    return gain;
}

// Names and long texts shown whole and legible, over as many lines as they
// need: the heading's names (rows 3 and 4), the pole's name in the direction
// table and each adjacent pole's. The rows the names raise are given back by
// the empty direction rows below the last direction, then by the comment's
// box down to what the comment needs, as far as they can; beyond, the data
// run on to a further page.
void montreEnEntier(const Worksheet& f, const clsZOR& zor, int derniere)
{
    const clsSupport& S = *zor.Support;
    auto hauteurs = [&](int premiere, int derniereLigne, double h) {
        saute([&] { f.Range(f.Cells(premiere, A), f.Cells(derniereLigne, A)).EntireRow().RowHeight(h); });
    };
    hauteurs(3, 4, HauteurEntete);
    hauteurs(PremiereLigneDirection, DerniereLigneDirection, HauteurDirection);
    hauteurs(55, 59, HauteurCommentaire);
    double gain = 0;
    auto montre = [&](const QString& champ, const QString& texte) {
        saute([&] {
            const auto r = f.Range(champ);
            r.Font().Size(TailleNoms);
            gain += classeur::MontreEnEntier(r, texte, TailleNomsMin);
        });
    };
    montre(QStringLiteral("D3:E3"), S.Nom);
    montre(QStringLiteral("J3:S3"), zor.Operateur);
    montre(QStringLiteral("T3:X3"), zor.SousTraitant);
    montre(QStringLiteral("D4:M4"), zor.Commune);
    montre(QStringLiteral("P4:S4"), zor.Centre);
    montre(QStringLiteral("A26:B26"), S.Nom);
    for (int ligne = PremiereLigneDirection; ligne <= derniere; ++ligne)
        saute([&] { montre(QStringLiteral("M%1:N%1").arg(ligne), f.Cells(ligne, M).Text()); });
    // The address at the form's size, over as many lines as it needs: its
    // first and last lines never cut by the field's borders.
    saute([&] { gain += classeur::MontreEnEntier(f.Range("D5:M6"), S.Adresse); });

    // The comment whole: over the rows of its box, each raised to its lines.
    const QString commentaire = S.Commentaire + S.CommentaireHauteur;
    exports::essaie(QStringLiteral("commentaire"), [&] { gain += ecritCommentaire(f, commentaire); });
    double besoinCommentaire = 0;
    saute([&] {
        const double taille = f.Range("A55").Font().Size();
        besoinCommentaire = classeur::HauteurLignes(
            classeur::LignesRenvoyees(commentaire, f.Range("A55:X59").Width(), taille), taille,
            classeur::Interligne(commentaire));
    });

    if (gain > 0) {
        // Given back by the empty direction rows below the last direction,
        // then by the comment's box down to what the comment needs.
        const int vides = DerniereLigneDirection - derniere;
        if (vides > 0) {
            const double rendu = std::min(gain / vides, HauteurDirection - HauteurVide);
            hauteurs(derniere + 1, DerniereLigneDirection, HauteurDirection - rendu);
            gain -= rendu * vides;
        }
        if (gain > 0)
            saute([&] {
                const double libre =
                    std::max(0.0, LignesCommentaire * HauteurCommentaire - std::max(besoinCommentaire, HauteurCommentaire));
                const double rendu = std::min({gain, libre, 4 * (HauteurCommentaire - HauteurVide)}) / 4;
                if (rendu > 0)
                    hauteurs(56, 59, HauteurCommentaire - rendu);
            });
    }

    // When the data run on to a further page inside the direction table,
    // its titles are printed again at the top of that page.
    saute([&] {
        double cumul = 0;
        int rupture = 0;
        for (int l = 1; l <= DerniereLigneDonnees && rupture == 0; ++l) {
            cumul += f.Rows(l).RowHeight();
            if (cumul > HauteurPageDonnees)
                rupture = l;
        }
        const bool suite = rupture >= PremiereLigneDirection && rupture <= derniere;
        f.PageSetup().PrintTitleRows(suite ? QStringLiteral("$%1:$%1").arg(LigneTitresDirections) : QString());
    });
}

}

bool CompteCommeCalcule(const clsSupport& S) { return ecriture::AvecResultats(S); }

namespace {

// The picture's pixels as indices into a palette of its own colours, in the
// order they first appear, when it has 256 colours or fewer (the drawings are
// not smoothed: a few colours); false otherwise.
bool avecPalette(const QImage& image, QList<QRgb>& palette, std::vector<uchar>& indices)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const int largeur = rgb.width(), hauteur = rgb.height();
    palette.clear();
    indices.resize(size_t(largeur) * size_t(hauteur));
    QHash<QRgb, int> numeros;
    QRgb precedente = 0;
    int indice = -1;
    uchar* dest = indices.data();
    constexpr int Bloc = 16;
    for (int y = 0; y < hauteur; ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < largeur; ++x) {
            // Blocks of the running colour, the drawing's background most
            // of all, at once.
            while (indice >= 0 && largeur - x >= Bloc) {
                QRgb ecart = 0;
                for (int k = 0; k < Bloc; ++k)
                    ecart |= (ligne[x + k] | 0xff000000u) ^ precedente;
                if (ecart != 0)
                    break;
                std::memset(dest, indice, Bloc);
                dest += Bloc;
                x += Bloc;
            }
            if (x == largeur)
                break;
            const QRgb c = ligne[x] | 0xff000000u;
            if (indice < 0 || c != precedente) {
                auto it = numeros.constFind(c);
                if (it == numeros.constEnd()) {
                    if (palette.size() == 256)
                        return false;
                    it = numeros.insert(c, int(palette.size()));
                    palette << c;
                }
                precedente = c;
                indice = it.value();
            }
            *dest++ = uchar(indice);
        }
    }
    return true;
}

void ajouteEntier(QByteArray& octets, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    octets.append(b, 4);
}

void ajouteMorceau(QByteArray& png, const char* type, const QByteArray& donnees)
{
    ajouteEntier(png, quint32(donnees.size()));
    const qsizetype debut = png.size();
    png.append(type, 4);
    png.append(donnees);
    ajouteEntier(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + debut),
                                    uInt(png.size() - debut))));
}

// A row of indices packed BITS to a byte, the first pixel in the high bits,
// into a zeroed row.
template <int BITS> void tasse(uchar* d, const uchar* source, int largeur)
{
    constexpr int parOctet = 8 / BITS;
    const int entiers = largeur / parOctet;
    for (int i = 0; i < entiers; ++i, source += parOctet) {
        uchar o = 0;
        for (int k = 0; k < parOctet; ++k)
            o = uchar(o << BITS | source[k]);
        d[i] = o;
    }
    for (int k = 0; k < largeur % parOctet; ++k)
        d[entiers] |= uchar(source[k] << (8 - BITS * (k + 1)));
}

// The PNG of a picture of few colours: its palette, its pixels packed as
// tightly as the palette allows (4 bits a pixel up to 16 colours), rows
// unfiltered, compressed as runs (zlib's Z_RLE: the drawings are mostly runs
// of one colour), the resolution of the picture kept. Empty when zlib fails.
QByteArray pngPalette(const QImage& image, const QList<QRgb>& palette, const std::vector<uchar>& indices)
{
    const int largeur = image.width(), hauteur = image.height();
    const int bits = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    const size_t ligneOctets = 1 + (size_t(largeur) * size_t(bits) + 7) / 8;
    std::vector<uchar> brut(ligneOctets * size_t(hauteur), 0);
    const uchar* source = indices.data();
    for (int y = 0; y < hauteur; ++y) {
        uchar* d = brut.data() + size_t(y) * ligneOctets + 1; // after the filter byte 0: none
        switch (bits) {
        case 1: tasse<1>(d, source, largeur); break;
        case 2: tasse<2>(d, source, largeur); break;
        case 4: tasse<4>(d, source, largeur); break;
        default: std::memcpy(d, source, size_t(largeur)); break;
        }
        source += largeur;
    }
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    QByteArray idat(qsizetype(deflateBound(&z, uLong(brut.size()))), Qt::Uninitialized);
    z.next_in = brut.data();
    z.avail_in = uInt(brut.size());
    z.next_out = reinterpret_cast<Bytef*>(idat.data());
    z.avail_out = uInt(idat.size());
    const int fin = deflate(&z, Z_FINISH);
    idat.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    if (fin != Z_STREAM_END)
        return {};

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray entete;
    ajouteEntier(entete, quint32(largeur));
    ajouteEntier(entete, quint32(hauteur));
    entete.append(char(bits)).append(char(3)).append(char(0)).append(char(0)).append(char(0));
    ajouteMorceau(png, "IHDR", entete);
    QByteArray couleurs;
    for (const QRgb c : palette)
        couleurs.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    ajouteMorceau(png, "PLTE", couleurs);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray physique;
        ajouteEntier(physique, quint32(image.dotsPerMeterX()));
        ajouteEntier(physique, quint32(image.dotsPerMeterY()));
        physique.append(char(1)); // per metre
        ajouteMorceau(png, "pHYs", physique);
    }
    ajouteMorceau(png, "IDAT", idat);
    ajouteMorceau(png, "IEND", {});
    return png;
}

// PNG bytes of a picture, made fast: the diagram drawn for print is large
// and the sheets many, and the workbook stores the bytes as they are. A
// picture of few colours is written by pngPalette; any other at zlib's
// quickest level (Qt's PNG quality 80), a few percent larger and several
// times quicker.
QByteArray enPng(const QImage& image)
{
    if (image.isNull())
        return {};
    QList<QRgb> palette;
    std::vector<uchar> indices;
    if (avecPalette(image, palette, indices)) {
        const QByteArray png = pngPalette(image, palette, indices);
        if (!png.isEmpty())
            return png;
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG", 80);
    return octets;
}

// The legend is the same for every pole of the same cables: its PNG is made
// once and reused while the next legend drawn on the same thread is the same
// picture.
QByteArray legendeEnPng(const QImage& legende)
{
    thread_local QImage derniere;
    thread_local QByteArray octets;
    if (legende.isNull())
        return {};
    if (derniere.isNull() || derniere != legende) {
        octets = enPng(legende);
        derniere = legende;
    }
    return octets;
}

}

void PrepareSurfaces(Toile& dessin, Toile& legende, const QSize& taille)
{
    // The resolution is set on surfaces without pixels: the images are made
    // once, at their size, when the drawing clears them (a surface of a
    // window's default size would be made, filled and cleared for nothing).
    // The legend takes the size the plan's drawing gives it.
    dessin.Redimensionne({0, 0});
    legende.Redimensionne({0, 0});
    dessin.Resolution(ResolutionImpression);
    legende.Resolution(ResolutionImpression);
    dessin.Redimensionne(taille);
    legende.TailleTwips(2400, 3400);
}

void DessinePourImpression(Toile& dessin, Toile& legende, Graphique::PlanPole plan, const QSize& taille)
{
    // The plan window of the pole and 10 % around it, so that the grade
    // labels printed about the ring's edge stay whole.
    Graphique::CalculeFenetre(plan, taille.width(), taille.height());
    plan.XMin *= 1.1;
    plan.XMax *= 1.1;
    plan.YMin *= 1.1;
    plan.YMax *= 1.1;
    Graphique::DessinePlan(dessin, false, 10, true, legende, plan);
}

void DessinPourImpression(Toile& dessin, Toile& legende, const QSize& taille)
{
    // Drawn from a plan of its own: the screen's window and plan table are
    // left as they were.
    PrepareSurfaces(dessin, legende, taille);
    DessinePourImpression(dessin, legende, Graphique::PlanCourant(), taille);
}

namespace {

// The photos of zor that a workbook can carry; the causes of the others.
void photosDuPole(const clsZOR& zor, Images& images)
{
    for (int k = 1; k <= 4; ++k) {
        try {
            // A photo taken from the workbook read gets its copy now: one that
            // cannot be read is named with the others.
            photos::Fichier(zor.Photos[size_t(k - 1)]);
            const QString photo = photos::Photo(zor, k);
            if (photo.isEmpty())
                continue;
            classeur::ControleImage(photo);
            images.photos[k - 1] = photo;
        } catch (const ErreurZor& e) {
            images.photosEcartees << e.description();
        }
    }
}

}

Images ImagesDuPole(const clsZOR& zor)
{
    Images images;
    photosDuPole(zor, images);
    if (zorSupportEnveloppeChargee()) {
        Toile dessin, legende;
        try {
            DessinPourImpression(dessin, legende, zorSupportEnveloppe().Dessin->size());
            images.dessin = enPng(dessin.Image());
            images.legende = legendeEnPng(legende.Image());
        } catch (const std::exception& e) {
            images.echecDessin = descriptionErreur(e);
        }
    }
    return images;
}

Images ImagesDuPole(const Donnees& donnees, Toile& dessin, Toile& legende)
{
    Images images;
    photosDuPole(*donnees.zor, images);
    if (donnees.avecDessin)
        try {
            DessinePourImpression(dessin, legende, donnees.plan, donnees.taille);
            images.dessin = enPng(dessin.Image());
            images.legende = legendeEnPng(legende.Image());
        } catch (const std::exception& e) {
            images.echecDessin = descriptionErreur(e);
        }
    return images;
}

std::shared_ptr<clsZOR> CopiePourFiche(const clsZOR& zor)
{
    auto copie = std::make_shared<clsZOR>(zor);
    if (zor.Support)
        copie->Support = std::make_shared<clsSupport>(*zor.Support);
    if (zor.SupportRemplacement)
        copie->SupportRemplacement = std::make_shared<clsSupport>(*zor.SupportRemplacement);
    // Not read by the files: left out rather than shared.
    copie->SupportsProposes.reset();
    copie->SupportRetenu.reset();
    copie->SupportInitial.reset();
    // The directions of each level copied; the slots past them emptied.
    for (int n = 0; n < clsZOR::NbNappes; ++n)
        for (int d = 0; d < clsZOR::NbDirMax; ++d)
            copie->DirTV(d, n,
                         d < zor.nbDirTV(n) ? std::make_shared<clsDirTV>(*const_cast<clsZOR&>(zor).DirTV(d, n))
                                            : DirTVPtr());
    return copie;
}

Donnees Rassemble(const clsZOR& zor, const clsZORCol& etude, bool avecPlan)
{
    Donnees d;
    d.zor = CopiePourFiche(zor);
    d.FTTxMutualise = etude.FTTxMutualise;
    d.FTTxAmont = etude.FTTxAmont;
    d.FTTxBranchement = etude.FTTxBranchement;
    for (int i = 0; i < 4; ++i)
        d.hypotheses[i] = zor.Hypotheses(i)->Nom;
    clsZOR& z = *d.zor;
    if (avecPlan && zorSupportEnveloppeChargee()) {
        // Each cable of the plan asked of the catalogue once, in the order
        // the drawing meets them.
        QHash<QString, bool> erdf;
        PourChaqueDirection(z, [&](int, int, const DirTVPtr& dir) {
            if (!erdf.contains(dir->Cable))
                erdf.insert(dir->Cable, Utile::EstCableERDF(dir->Cable));
        });
        d.avecDessin = true;
        d.taille = zorSupportEnveloppe().Dessin->size();
        d.plan.zor = d.zor;
        d.plan.avecRemplacement = ggAvecRemplacement;
        d.plan.estCableERDF = [erdf](const QString& cable) { return erdf.value(cable); };
    }
    // The added cables the sheet lists, read as the listing meets them.
    size_t lignes = 0;
    QString dernier;
    PourChaqueDirection(z, [&](int, int, const DirTVPtr& dir) {
        if (!dir->EstDirectionAjoutee || dir->Cable == dernier)
            return;
        dernier = dir->Cable;
        if (lignes >= std::size(LignesCables))
            return;
        ++lignes;
        clsCable cable;
        cable.Nom = dir->Cable;
        calc::LitCable(cable);
        d.cables.insert(dir->Cable, cable);
    });
    return d;
}

QSizeF TailleDansLaBoite(const QSize& pixels, double largeur, double hauteur)
{
    if (pixels.isEmpty())
        return {largeur, hauteur};
    const double k = std::min(largeur / pixels.width(), hauteur / pixels.height());
    return {pixels.width() * k, pixels.height() * k};
}

QString TexteFleche(double Fleche, double teta0, bool releve)
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(Fleche, 'g', 15) + (releve ? QStringLiteral(" m, à ") : QStringLiteral(" m, "))
         + l.toString(teta0, 'g', 15) + QStringLiteral("°C");
}

QString NonImprime::texteNonRemplis(const QString& nom) const
{
    return nom + QStringLiteral(" : ") + nonRemplis.join(QStringLiteral(", "));
}

QString NonImprime::texte(const QString& nom) const
{
    QStringList parties;
    if (!directions.isEmpty())
        parties << QStringLiteral("directions non imprimées ") + directions.join(QStringLiteral(", "));
    if (!cables.isEmpty())
        parties << QStringLiteral("câbles ajoutés non listés : ") + cables.join(QStringLiteral(", "));
    return nom + QStringLiteral(" : ") + parties.join(QStringLiteral(" ; "));
}

NonImprime Remplit(const Worksheet& f, const clsZOR& zor, const Images& images)
{
    return Remplit(f, Rassemble(zor, *ggZORCol(), false), images);
}

NonImprime Remplit(const Worksheet& f, const Donnees& donnees, const Images& images)
{
    const clsZOR& zor = *donnees.zor;
    const clsSupport& S = *zor.Support;
    const bool calcule = CompteCommeCalcule(S);
    const SupportPtr& R = zor.SupportRemplacement;
    NonImprime oublis;
    const exports::Manques manques;

    // 1. Name and page setup.
    saute([&] { f.Name(S.Nom); });
    exports::essaie(QStringLiteral("mise en page"), [&] {
        const auto p = f.PageSetup();
        p.Zoom(93);
        p.LeftMargin(18);
        p.RightMargin(18);
        p.TopMargin(54);
        p.BottomMargin(54);
        p.HeaderMargin(22);
        p.FooterMargin(22);
    });

    // 2. General data, identity, comment and field codes.
    ecrit(f, "H24", donnees.hypotheses[0]);
    ecrit(f, "J24", donnees.hypotheses[1]);
    ecrit(f, "L24", donnees.hypotheses[3]);
    ecrit(f, "J3", zor.Operateur);
    ecrit(f, "T3", zor.SousTraitant);
    ecrit(f, "D4", zor.Commune);
    ecrit(f, "V4", zor.Insee);
    ecrit(f, "P4", zor.Centre);
    ecrit(f, "E7", ouiNon(donnees.FTTxMutualise));
    ecrit(f, "Q7", ouiNon(donnees.FTTxAmont));
    ecrit(f, "W7", ouiNon(donnees.FTTxBranchement));
    ecrit(f, "T1", double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    ecrit(f, "D3", QStringLiteral("'") + S.Nom);
    ecrit(f, "D5", S.Adresse);
    coordonnees(f, S);
    ecrit(f, "A55", S.Commentaire + S.CommentaireHauteur);
    ecrit(f, "W52", S.Milieu);
    ecrit(f, "W53", S.VoisinageElec);

    // 3. The operation.
    if (R)
        ecrit(f, "M53", clsSupport::OptionRemplacementStr(zor.OptionRemplacement));
    else if (S.o_ControleVerticalite == 2 && S.RefMirald != QLatin1String("ORT"))
        ecrit(f, "M53", QStringLiteral("Recalage"));
    else
        efface(f, "M53");

    // 4. Options and field checks.
    ecrit(f, "F18", ouiNon(S.optPoseRehausse));
    ecrit(f, "W18", ouiNon(S.optLovage));
    ecrit(f, "P19", S.optTransitionAS);
    ecrit(f, "W19", S.TransitionDistance);
    ecrit(f, "N18", S.TypeBoitier);
    ecrit(f, "H19", S.NbBoitiers);
    ecrit(f, "W12", ouiNon(S.optUtilisable));
    ecrit(f, "O54", S.Strategique);
    ecrit(f, "W54", S.Vehicule);
    ecrit(f, "J9", ouiNon(S.o_Visuel));
    ecrit(f, "J10", ouiNon(S.o_ControleVerticalite));
    ecrit(f, "J11", ouiNon(S.o_ControleFlambement));
    ecrit(f, "J12", ouiNon(S.o_VoisinageERDF));
    ecrit(f, "U9", ouiNon(S.o_PointeCarree));
    ecrit(f, "U10", ouiNon(S.o_Secousses));
    ecrit(f, "U11", ouiNon(S.o_Percussion));
    ecrit(f, "U12", ouiNon(S.o_EtiquetteJaune));

    // 5. The pole's row.
    ecrit(f, "A26", QStringLiteral("'") + S.Nom);
    ecrit(f, "C26", S.RefMirald);
    ecrit(f, "J2", S.RefMirald);
    ecrit(f, "O26", ouiNon(S.ForfaitBranchementsTV));
    ecrit(f, "Q26", ouiNon(S.ForfaitBranchementsFO));

    // 6. Pictures: every earlier shape goes, then the photos, the diagram and its legend.
    exports::essaie(QStringLiteral("images de la fiche précédente"), [&] {
        for (const auto& s : f.Shapes().liste())
            s.Delete();
    });
    for (int k = 1; k <= 4; ++k) {
        const QString& photo = images.photos[k - 1];
        if (photo.isEmpty())
            continue;
        const int ligne = 64 + 20 * ((k - 1) / 2);
        const int colonne = k % 2 == 1 ? A : M;
        exports::essaie(QStringLiteral("photo %1").arg(k), [&] {
            const auto ancre = f.Cells(ligne, colonne);
            f.Shapes().AddPicture(photo, false, true, ancre.Left(), ancre.Top(), 270, 230);
        });
    }
    if (!images.echecDessin.isEmpty())
        exports::Manques::note(QStringLiteral("schéma"), images.echecDessin);
    if (!images.dessin.isEmpty() && !images.legende.isEmpty()) {
        exports::essaie(QStringLiteral("schéma"), [&] { placeDansLaBoite(f, images.dessin, "A103", 270, 270); });
        exports::essaie(QStringLiteral("légende du schéma"),
                        [&] { placeDansLaBoite(f, images.legende, "N109", 120, 200); });
    }

    // 7. Attachment heights.
    ecrit(f, "R106", ModMain::Arrondi(zor.HAccro(0), 2));
    ecrit(f, "R107", ModMain::Arrondi(zor.HAccro(1), 2));
    ecrit(f, "R108", ModMain::Arrondi(zor.HAccro(2), 2));

    // 8. Remaining efforts of the studied pole, and the chosen pole.
    if (calcule) {
        ecrit(f, "S26", EffortRestant(S.EffortAComparerSansFibre, S.EffortMaxiSansFibre));
        if (S.EffortMaxi != S.EffortMaxiSansFibre)
            ecrit(f, "U26", EffortRestant(S.EffortAComparer, S.EffortMaxi));
        else
            efface(f, "U26", false);
        if (R) {
            ecrit(f, "W26", EffortRestant(R->EffortAComparer, R->EffortMaxi));
            ecrit(f, "M52", R->RefMirald);
        } else {
            efface(f, "M52");
        }
    } else {
        efface(f, "S26");
        efface(f, "U26");
        efface(f, "M52");
    }
    if (!R)
        efface(f, "W26");

    // 9. Directions level by level, and the added cables they list. A
    // direction beyond the form's rows is told, not written; the cable it
    // adds is still listed while the cable rows last.
    int ligne = PremiereLigneDirection;
    size_t cables = 0;   // added-cable rows used
    QString dernierCable;
    int numero = 0;
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < zor.nbDirTV(n); ++d) {
            const DirTVPtr& dir = const_cast<clsZOR&>(zor).DirTV(d, n);
            ++numero;
            const bool imprimee = ligne <= DerniereLigneDirection;
            if (imprimee) {
                saute([&] { f.Cells(ligne, E).NumberFormat(QStringLiteral("@")); });
                ecrit(f, ligne, E, dir->Cable);
                saute([&] { f.Cells(ligne, E).Font().Bold(false); });
                ecrit(f, ligne, G, dir->Portee);
                ecrit(f, ligne, I, dir->Angle);
                ecrit(f, ligne, K, TexteFleche(dir->Fleche, dir->teta0, false));
                ecrit(f, ligne, M, dir->SupportAdjacent);
            } else {
                oublis.directions << QStringLiteral("n° %1 : %2 vers %3")
                                         .arg(numero)
                                         .arg(dir->Cable.trimmed(), dir->SupportAdjacent.trimmed());
            }
            if (dir->EstDirectionAjoutee && dir->Cable != dernierCable) {
                if (imprimee)
                    saute([&] { f.Cells(ligne, E).Font().Bold(true); });
                dernierCable = dir->Cable;
                if (cables >= std::size(LignesCables)) {
                    oublis.cables << dir->Cable.trimmed();
                } else {
                    const int ligneCable = LignesCables[cables];
                    clsCable cable = donnees.cables.value(dir->Cable);
                    cable.Nom = dir->Cable;
                    ecrit(f, ligneCable, D, dir->Cable);
                    ecrit(f, ligneCable, J, cable.Description);
                    ecrit(f, ligneCable, U, ModMain::Arrondi(cable.Diac * 1000, 1));
                    ecrit(f, ligneCable, X, ModMain::Arrondi(cable.MCond * 1000, 1));
                    ++cables;
                }
            }
            if (!imprimee)
                continue;
            if (dir->ReleveFleche)
                ecrit(f, ligne, K, TexteFleche(dir->Fleche, dir->teta0, true));
            ++ligne;
        }
    }
    const int derniere = std::max(PremiereLigneDirection, ligne - 1);
    // Rows an earlier sheet of this pole may have filled further down.
    if (ligne <= DerniereLigneDirection)
        saute([&] {
            const auto reste = f.Range(f.Cells(ligne, A), f.Cells(DerniereLigneDirection, P));
            for (int r = ligne; r <= DerniereLigneDirection; ++r)
                for (int c : {E, G, I, K, M})
                    f.Cells(r, c).Value(QString());
            reste.Font().Bold(false);
            for (int b : {1, classeur::xlEdgeBottom, classeur::xlInsideHorizontal, classeur::xlEdgeRight})
                reste.Borders(b).LineStyle(classeur::xlLineStyleNone);
        });
    if (cables < std::size(LignesCables))
        saute([&] {
            for (size_t k = cables; k < std::size(LignesCables); ++k)
                for (int c : {D, J, U, X})
                    f.Cells(LignesCables[k], c).Value(QString());
        });

    // 10. The chosen pole's remaining effort, again, and its verdict.
    if (R) {
        ecrit(f, "W26", EffortRestant(R->EffortAComparer, R->EffortMaxi));
        fond(f, "W26", ecriture::CouleurVerdictExcel(*R, true, false));
    }

    // 11. Borders of the direction block: no line between its rows, a line
    // left of every cell, its top and bottom edges, and its right edge, which
    // closes the last field of each row.
    saute([&] {
        const auto bloc = f.Range(f.Cells(PremiereLigneDirection, A), f.Cells(derniere, P));
        bloc.Borders(classeur::xlInsideHorizontal).LineStyle(classeur::xlLineStyleNone);
        bloc.Borders(1).LineStyle(classeur::xlContinuous);
        bloc.Borders(classeur::xlEdgeTop).LineStyle(classeur::xlContinuous);
        bloc.Borders(classeur::xlEdgeBottom).LineStyle(classeur::xlContinuous);
        bloc.Borders(classeur::xlEdgeRight).LineStyle(classeur::xlContinuous);
    });

    // 12. The studied pole's verdicts, with the fibre then without.
    if (calcule) {
        fond(f, "U26", ecriture::CouleurVerdictExcel(S, true));
        fond(f, "S26", ecriture::CouleurVerdictExcel(S, false));
    }

    // 13. Long names over lines rather than made smaller.
    montreEnEntier(f, zor, derniere);
    oublis.nonRemplis = manques.liste();
    return oublis;
}

}
