/*
 * Draws on an offscreen QImage in user coordinates and shows it in a widget whose mouse events
 * become signals. Scale or ScalePixels set the mapping, and VersPixels turns user coordinates into
 * surface pixels. Each drawing call first runs assureImage, which sizes the image to Taille()
 * times m_facteur. It then writes pixels directly or uses a QPainter that stays open between
 * calls, whose pen, brush, mode and font are changed only when they differ. libere ends that
 * painter before the image is read, replaced or written pixel by pixel. Texts and shapes are also
 * recorded in m_textes and m_traces, and CurrentX and CurrentY move after each call.
 */
#include "controls/Canevas.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Texte.h"
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
// Set on the image so that fonts measured on it give the sizes they would have at 96 dots per
// inch.
constexpr int kPointsParMetre96Dpi = 3780; // 96 dots an inch

int boutonVb(Qt::MouseButtons b)
{
    // Left gives 1, right 2 and middle 4, so left and right held together give 3.
    int r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}

int shiftVb(Qt::KeyboardModifiers m)
{
    // Shift gives 1, Control 2 and Alt 4, combined bit by bit.
    int r = 0;
    if (m & Qt::ShiftModifier)
        r |= 1;
    if (m & Qt::ControlModifier)
        r |= 2;
    if (m & Qt::AltModifier)
        r |= 4;
    return r;
}
// Keeps the part of the segment a-b inside the rectangle r (Liang-Barsky, in
// double precision, so that points far outside never reach the painter);
// false when nothing of it is inside.
bool coupe(QPointF& a, QPointF& b, const QRectF& r)
{
    // A segment with a non-finite end, such as one from a zero-sized scale, is dropped.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // Example: with r from 0 to 10, a=(-10,5) and b=(20,5), dx=30. The left edge gives t0=1/3 and
    // the right edge gives t1=2/3. The horizontal edges have p=0 and q=5, so they pass. The result
    // is a=(0,5) and b=(10,5).
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge and lying outside it can never cross the rectangle.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start point is kept because a is overwritten before b is worked out from it.
    const QPointF a0 = a;
    a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
    b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
    return true;
}

// The image with a wide border: what lies beyond it is never painted.
QRectF zoneUtile(const QRectF& image, double marge) { return image.adjusted(-marge, -marge, marge, marge); }

} // namespace

Toile::Toile()
{
    // Text defaults to 8-point Arial without antialiasing.
    m_police = QFont(QStringLiteral("Arial"));
    m_police.setPointSizeF(8);
    m_police.setStyleStrategy(QFont::NoAntialias);
}

Toile::~Toile() = default;

// Tells Qt that paintEvent covers the widget itself, so Qt does not erase the background first.
Canevas::Canevas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

Canevas::~Canevas() = default;

// ---------------------------------------------------------------------------
// Scale

void Toile::Scale(double x1, double y1, double x2, double y2)
{
    // Equal bounds would make a unit zero wide and pixelsParUnite divide by zero. Reversed bounds
    // are allowed: Scale(0,100,100,0) makes y grow upward.
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
        throw ErreurZor(ErreurZor::AppelIncorrect);
    m_gauche = x1;
    m_haut = y1;
    m_largeur = x2 - x1;
    m_hauteur = y2 - y1;
    m_echellePixels = false;
}

// Width and height are not stored; ScaleWidth and ScaleHeight read them from Taille() each time.
void Toile::ScalePixels()
{
    m_gauche = 0;
    m_haut = 0;
    m_echellePixels = true;
}

double Toile::ScaleWidth() const { return m_echellePixels ? Taille().width() : m_largeur; }
double Toile::ScaleHeight() const { return m_echellePixels ? Taille().height() : m_hauteur; }

void Toile::TailleTwips(int largeur, int hauteur)
{
    // Integer division drops any part of a pixel.
    Redimensionne(QSize(largeur / ecran::TwipsParPixel, hauteur / ecran::TwipsParPixel));
}

void Toile::Resolution(double facteur)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(facteur >= 1 && facteur <= 16))
        throw ErreurZor(ErreurZor::AppelIncorrect);
    // The painter, the image and the metrics all depend on the factor, so they are dropped. Cls
    // then rebuilds the image at the new size.
    libere();
    m_facteur = facteur;
    m_image = QImage();
    m_metriques = nullptr;
    Cls();
}

QRectF Toile::rectangleImage() const
{
    // In surface pixels: an 800-pixel image at factor 2 is 400 wide.
    return QRectF(QPointF(0, 0), m_image.size().toSizeF() / m_facteur);
}

// Pixels a user unit; 0 for a surface without pixels on that axis.
double Toile::pixelsParUniteX() const
{
    const int l = Taille().width();
    // A surface 400 pixels wide with Scale 0 to 100 gives 4 pixels a unit. A negative scale width
    // gives a negative factor.
    return l > 0 ? l / ScaleWidth() : 0;
}
double Toile::pixelsParUniteY() const
{
    const int h = Taille().height();
    return h > 0 ? h / ScaleHeight() : 0;
}

QPointF Toile::VersPixels(double x, double y) const
{
    // The result is in surface pixels; the painter maps these onto the image through its device
    // pixel ratio.
    return QPointF((x - m_gauche) * pixelsParUniteX(), (y - m_haut) * pixelsParUniteY());
}

QPointF Toile::VersUtilisateur(const QPointF& pixel) const
{
    const double kx = pixelsParUniteX(), ky = pixelsParUniteY();
    // With a zero factor, that axis maps to the scale origin.
    return QPointF(m_gauche + (kx != 0 ? pixel.x() / kx : 0), m_haut + (ky != 0 ? pixel.y() / ky : 0));
}

QColor Toile::Couleur(int bbggrr) { return ecran::couleur(bbggrr); }
// The inverse of Couleur: red is the low byte and blue the high byte.
int Toile::CodeCouleur(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// ---------------------------------------------------------------------------
// Attributes

void Toile::setBackColor(int couleur)
{
    // Changing the background clears everything drawn so far.
    m_fond = couleur;
    Cls();
}

void Toile::setFontName(const QString& nom)
{
    if (nom != m_police.family()) {
        m_police.setFamily(nom);
        // Clearing m_metriques makes the next metriques call look up the entry for the new font.
        m_metriques = nullptr;
    }
}
void Toile::setFontSize(double points)
{
    if (points > 0 && std::isfinite(points))
        if (points != m_police.pointSizeF()) {
            m_police.setPointSizeF(points);
            m_metriques = nullptr;
        }
}
void Toile::setFontBold(bool gras)
{
    if (gras != m_police.bold()) {
        m_police.setBold(gras);
        m_metriques = nullptr;
    }
}

// What a drawing measures and draws again and again in one font: its
// metrics, the widths of the texts measured and the texts laid out.
struct Toile::Police {
    QFontMetricsF fm;
    QHash<QString, double> largeurs;
    QHash<QString, QStaticText> textes;
};

Toile::Police& Toile::police() const
{
    // metriques is called first, to make m_policeCourante the entry for the current font.
    metriques();
    return *m_policeCourante;
}

const QFontMetricsF& Toile::metriques() const
{
    // Measured on the image once it exists (its resolution), on the screen
    // before; kept per font, since drawings switch between a few fonts.
    if (!m_metriques || m_metriquesSurImage != !m_image.isNull()) {
        m_metriquesSurImage = !m_image.isNull();
        const auto cle = std::make_tuple(m_police.family(), m_police.pointSizeF(), m_police.bold(), m_metriquesSurImage);
        auto& m = m_cacheMetriques[cle];
        if (!m)
            m = std::make_unique<Police>(Police{QFontMetricsF(m_police, m_image.isNull() ? nullptr : &m_image), {}, {}});
        m_policeCourante = m.get();
        m_metriques = &m->fm;
    }
    return *m_metriques;
}

// ---------------------------------------------------------------------------
// Image

// The painter stays open on the image from one drawing call to the next (a
// drawing is thousands of calls); it is ended before the image is read,
// shown, replaced or written pixel by pixel.
QPainter& Toile::peintre()
{
    if (!m_peintre) {
        m_peintre = std::make_unique<QPainter>(&m_image);
        m_peintre->setRenderHint(QPainter::Antialiasing, false);
        m_peintre->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *m_peintre;
}

void Toile::libere() const
{
    // The cached painter state is set to values no real call uses (a brush of -2 rather than -1,
    // which means none), so the next choose call always applies its value.
    m_peintre.reset();
    m_styloPeintre.reset();
    m_modePeintre = -1;
    m_brossePeintre = -2;
    m_policePeintre = nullptr;
}

// The pen of the open painter, changed only when it differs (a drawing sets
// the same pen thousands of times); largeur -1 is the pen of the texts.
void Toile::choisitStylo(QPainter& p, int couleur, int largeur)
{
    // The dash style is part of the key only for line pens, since the text pen ignores it.
    const std::array<int, 3> cle{couleur, largeur, largeur < 0 ? 0 : DrawStyle};
    if (m_styloPeintre && *m_styloPeintre == cle)
        return;
    p.setPen(largeur < 0 ? QPen(Couleur(couleur)) : stylo(couleur, largeur));
    m_styloPeintre = cle;
}

void Toile::assureImage()
{
    const QSize pixels = Taille();
    // At factor 2, a 300 by 200 surface gets a 600 by 400 image.
    const QSize taille = m_facteur == 1 ? pixels : (QSizeF(pixels) * m_facteur).toSize();
    if (m_image.size() == taille)
        return;
    libere();
    QImage nouvelle(taille, QImage::Format_RGB32);
    // If the image cannot be made, it is left null. Drawing calls then paint nothing but still
    // record their shapes and move the current point.
    if (nouvelle.isNull()) {
        m_image = QImage();
        return;
    }
    nouvelle.setDevicePixelRatio(m_facteur);
    nouvelle.setDotsPerMeterX(kPointsParMetre96Dpi);
    nouvelle.setDotsPerMeterY(kPointsParMetre96Dpi);
    // The new area is filled with the background, then the old content is copied to the top left.
    nouvelle.fill(Couleur(m_fond));
    if (!m_image.isNull()) {
        QPainter p(&nouvelle);
        p.drawImage(0, 0, m_image);
    }
    m_image = nouvelle;
}

const QImage& Toile::Image()
{
    assureImage();
    // Ending the painter makes all pending painting land in the image before the caller reads it.
    libere();
    return m_image;
}

QPen Toile::stylo(int couleur, int largeur) const
{
    QPen pen(Couleur(couleur));
    // A line one pixel wide is drawn by the painter's fast one-pixel path;
    // on a finer image, as wide as a pixel of the surface.
    if (m_facteur != 1)
        pen.setWidthF(std::max(1, largeur));
    else
        pen.setWidth(largeur <= 1 ? 0 : largeur);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (largeur <= 1) { // dashes only on thin lines
        switch (DrawStyle) {
        case TraitTirets: pen.setStyle(Qt::DashLine); break;
        case TraitPoints: pen.setStyle(Qt::DotLine); break;
        case TraitTiretPoint: pen.setStyle(Qt::DashDotLine); break;
        case TraitTiretPointPoint: pen.setStyle(Qt::DashDotDotLine); break;
        case TraitInvisible: pen.setStyle(Qt::NoPen); break;
        default: break;
        }
    }
    return pen;
}

void Toile::prepare(QPainter& p)
{
    switch (DrawMode) {
    case ModeInverse: choisitMode(p, QPainter::RasterOp_NotDestination); break;
    case ModeXor: choisitMode(p, QPainter::RasterOp_SourceXorDestination); break;
    default: choisitMode(p, QPainter::CompositionMode_SourceOver); break;
    }
    // Shapes start with no fill; callers set a brush afterwards when one is needed.
    choisitBrosse(p, -1);
}

// The composition mode and the fill of the open painter, changed only when
// they differ; a fill of -1 is none.
void Toile::choisitMode(QPainter& p, int mode)
{
    if (m_modePeintre == mode)
        return;
    p.setCompositionMode(QPainter::CompositionMode(mode));
    m_modePeintre = mode;
}

void Toile::choisitBrosse(QPainter& p, int couleur)
{
    if (m_brossePeintre == couleur)
        return;
    if (couleur < 0)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(Couleur(couleur));
    m_brossePeintre = couleur;
}

// ---------------------------------------------------------------------------
// Drawing

void Toile::Cls()
{
    assureImage();
    libere();
    // A null image is not filled, but the records and the current point are still reset.
    if (!m_image.isNull())
        m_image.fill(Couleur(m_fond));
    m_textes.clear();
    m_traces.clear();
    CurrentX = 0;
    CurrentY = 0;
    montre();
}

void Toile::Print(const QString& texte)
{
    assureImage();
    const QFontMetricsF& fm = metriques();
    const QPointF coin = VersPixels(CurrentX, CurrentY);
    // Only a text that may reach the image is laid out and drawn.
    const QRectF image = rectangleImage();
    // A cheap bound taken before any layout: the text is counted as at most its length times the
    // widest character of the font.
    const bool visible = coin.x() < image.width() && coin.y() < image.height() && coin.y() + fm.height() > 0
                      && coin.x() + texte.size() * fm.maxWidth() > 0;
    if (!m_image.isNull() && visible) {
        Police& pol = police();
        auto it = pol.textes.find(texte);
        // Each text is laid out once per font and kept in that font's entry.
        if (it == pol.textes.end()) {
            QStaticText t(texte);
            t.setTextFormat(Qt::PlainText);
            t.prepare(QTransform(), m_police);
            it = pol.textes.insert(texte, t);
        }
        QPainter& p = peintre();
        choisitMode(p, QPainter::CompositionMode_SourceOver);
        // The painter's font is changed only when the current font entry differs from the last one
        // set.
        if (m_policePeintre != m_policeCourante) {
            p.setFont(m_police);
            m_policePeintre = m_policeCourante;
        }
        choisitStylo(p, ForeColor, -1);
        p.drawStaticText(coin, *it);
    }
    // The text is recorded even when it is not drawn.
    m_textes.push_back({texte, CurrentX, CurrentY, ForeColor, m_police.bold()});
    // As on a new line: X goes back to the scale's left edge, and Y moves down one line height in
    // user units.
    CurrentX = m_gauche;
    if (pixelsParUniteY() != 0)
        CurrentY = CurrentY + fm.height() / pixelsParUniteY();
    montre();
}

void Toile::Print(double nombre)
{
    // A non-negative number gets a leading space where a sign would go, and every number gets a
    // trailing space: 5 prints as " 5 " and -5 as "-5 ".
    Print((nombre >= 0 ? QStringLiteral(" ") : QString()) + Texte::CStr(nombre) + QLatin1Char(' '));
}

double Toile::TextWidth(const QString& texte) const
{
    // The absolute value keeps widths positive on reversed scales. Each text's width is cached per
    // font.
    const double k = std::fabs(pixelsParUniteX());
    if (k <= 0)
        return 0;
    Police& pol = police();
    auto it = pol.largeurs.constFind(texte);
    if (it == pol.largeurs.constEnd())
        it = pol.largeurs.insert(texte, pol.fm.horizontalAdvance(texte));
    return *it / k;
}

double Toile::TextHeight(const QString&) const
{
    const QFontMetricsF& fm = metriques();
    const double k = std::fabs(pixelsParUniteY());
    // The text itself is unused; every line has the same height in one font.
    return k > 0 ? fm.height() / k : 0;
}

void Toile::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

void Toile::Line(double x1, double y1, double x2, double y2, int couleur)
{
    assureImage();
    QPointF a = VersPixels(x1, y1), b = VersPixels(x2, y2);
    // Clipping to the image grown by 16 pixels keeps caps and joins at the edge out of sight, and
    // keeps huge coordinates away from the painter.
    if (!m_image.isNull() && coupe(a, b, zoneUtile(rectangleImage(), 16))) {
        // Only plain, thin, copy-mode lines at factor 1 use the direct pixel writer. Every other
        // case goes through the painter.
        if (DrawMode == ModeCopie && DrawWidth <= 1 && DrawStyle == TraitPlein && m_facteur == 1)
            segment(a, b, Couleur(couleur).rgb());
        else {
            QPainter& p = peintre();
            prepare(p);
            choisitStylo(p, couleur, DrawWidth);
            p.drawLine(a, b);
        }
    }
    // The line is recorded with its user coordinates whether or not it was drawn.
    m_traces.push_back({Trace::Ligne, x1, y1, x2, y2, couleur, DrawWidth, DrawMode});
    CurrentX = x2;
    CurrentY = y2;
    montre();
}

// A plain line one pixel wide, pixel by pixel into the image (the bulk of a
// plan's drawing): from the pixel of a to the pixel of b, both drawn.
void Toile::segment(const QPointF& a, const QPointF& b, QRgb couleur)
{
    // Bresenham's line, from the rounded pixel of a to that of b, both included. The bounds check
    // on each pixel covers the 16-pixel margin left by coupe.
    int x0 = qRound(a.x()), y0 = qRound(a.y());
    const int x1 = qRound(b.x()), y1 = qRound(b.y());
    const int w = m_image.width(), h = m_image.height();
    uchar* bits = m_image.bits();
    const qsizetype ligne = m_image.bytesPerLine();
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
            reinterpret_cast<QRgb*>(bits + y0 * ligne)[x0] = couleur;
        if (x0 == x1 && y0 == y1)
            break;
        // Bresenham's error step: e2 decides whether x, y, or both advance on this pixel.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Toile::Boite(double x1, double y1, double x2, double y2, int couleur, bool pleine)
{
    assureImage();
    // normalized lets the corners be given in any order.
    QRectF boite = QRectF(VersPixels(x1, y1), VersPixels(x2, y2)).normalized();
    const QRectF zone = zoneUtile(rectangleImage(), 16);
    const bool visible = std::isfinite(boite.left()) && std::isfinite(boite.right()) && std::isfinite(boite.top())
                      && std::isfinite(boite.bottom()) && boite.right() >= zone.left() && boite.left() <= zone.right()
                      && boite.bottom() >= zone.top() && boite.top() <= zone.bottom();
    if (!m_image.isNull() && visible) {
        // A box larger than the image is cut beyond its border, where the cut
        // edges cannot be seen.
        boite = QRectF(QPointF(std::max(boite.left(), zone.left()), std::max(boite.top(), zone.top())),
                       QPointF(std::min(boite.right(), zone.right()), std::min(boite.bottom(), zone.bottom())));
        QPainter& p = peintre();
        prepare(p);
        choisitStylo(p, couleur, DrawWidth);
        // A full box is filled with its line colour. Otherwise FillStyle decides, and prepare has
        // already set no fill.
        if (pleine)
            choisitBrosse(p, couleur);
        else if (FillStyle == RemplissagePlein)
            choisitBrosse(p, FillColor);
        p.drawRect(boite);
    }
    m_traces.push_back({Trace::Boite, x1, y1, x2, y2, couleur, DrawWidth, DrawMode});
    CurrentX = x2;
    CurrentY = y2;
    montre();
}

void Toile::Circle(double x, double y, double rayon) { Circle(x, y, rayon, ForeColor); }

void Toile::Circle(double x, double y, double rayon, int couleur)
{
    assureImage();
    // The radius is scaled only by the X factor, so a circle stays round on an uneven scale.
    const double r = std::fabs(rayon * pixelsParUniteX());
    const QPointF centre = VersPixels(x, y);
    // The circle is drawn when its centre lies within the image grown by 16 pixels plus the
    // radius.
    if (!m_image.isNull() && std::isfinite(r) && zoneUtile(rectangleImage(), 16 + r).contains(centre)) {
        QPainter& p = peintre();
        prepare(p);
        choisitStylo(p, couleur, DrawWidth);
        if (FillStyle == RemplissagePlein)
            choisitBrosse(p, FillColor);
        p.drawEllipse(centre, r, r);
    }
    // A circle's record keeps the radius in the third field.
    m_traces.push_back({Trace::Cercle, x, y, rayon, 0, couleur, DrawWidth, DrawMode});
    CurrentX = x;
    CurrentY = y;
    montre();
}

void Toile::PSet(double x, double y, int couleur)
{
    assureImage();
    // setPixel works in image pixels, not surface pixels, hence the multiplication by the factor.
    // The painter is ended before the direct write.
    const QPointF pt = VersPixels(x, y) * m_facteur;
    const int px = int(std::floor(pt.x())), py = int(std::floor(pt.y()));
    libere();
    if (!m_image.isNull() && m_image.rect().contains(px, py))
        m_image.setPixel(px, py, Couleur(couleur).rgb());
    CurrentX = x;
    CurrentY = y;
    montre();
}

void Toile::PaintPicture(const QImage& image, double x, double y, double largeur, double hauteur, double sx,
                           double sy, double sw, double sh)
{
    assureImage();
    if (m_image.isNull() || image.isNull() || sw == 0 || sh == 0)
        return;
    // The source rectangle is in pixels of image. Only the part that lies within image is drawn.
    const QRectF source(sx, sy, sw, sh);
    const QRectF utile = source.normalized().intersected(QRectF(image.rect()));
    if (utile.isEmpty())
        return;
    const QPointF a = VersPixels(x, y), b = VersPixels(x + largeur, y + hauteur);
    // kx and ky are target pixels for each source pixel. A 1000-pixel source drawn 250 pixels wide
    // gives 0.25.
    const double kx = (b.x() - a.x()) / sw, ky = (b.y() - a.y()) / sh;
    // The target is moved and shrunk by the same amount the source was clipped.
    const QRectF cible(a.x() + (utile.x() - sx) * kx, a.y() + (utile.y() - sy) * ky, utile.width() * kx,
                       utile.height() * ky);
    QPainter& p = peintre();
    choisitMode(p, QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Only a reduction with no flip takes this path. Enlarged or flipped images are drawn straight
    // from the source.
    if (kx > 0 && ky > 0 && (kx < 1 || ky < 1)) {
        // Reduced, each target pixel is the average of the source pixels it
        // covers, so that the thin lines of a scanned plan stay visible.
        // The whole source pixels go to exactly the place the stretch gives
        // them, then the target is clipped to the copied part.
        const QRect entiere = utile.toAlignedRect();
        const QRectF cibleEntiere(a.x() + (entiere.x() - sx) * kx, a.y() + (entiere.y() - sy) * ky,
                                  entiere.width() * kx, entiere.height() * ky);
        const QSize taille(std::max(1, int(std::ceil(cibleEntiere.width()))),
                           std::max(1, int(std::ceil(cibleEntiere.height()))));
        // The reduced image is kept and reused while the image, the whole-pixel source and the
        // target size stay the same, so redrawing an unchanged view does not scale again.
        if (m_reduction.cle != image.cacheKey() || m_reduction.source != entiere || m_reduction.image.size() != taille) {
            const QImage partie = entiere == image.rect() ? image : image.copy(entiere);
            m_reduction = {image.cacheKey(), entiere,
                           partie.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
        }
        p.save();
        p.setClipRect(cible, Qt::IntersectClip);
        p.drawImage(cibleEntiere, m_reduction.image);
        p.restore();
    } else {
        p.drawImage(cible, image, utile);
    }
    // Smoothing is turned off again so later drawing keeps its crisp pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    montre();
}

// ---------------------------------------------------------------------------
// Widget

void Canevas::paintEvent(QPaintEvent*)
{
    assureImage();
    // The painter is ended so that the widget shows everything drawn so far.
    libere();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void Canevas::resizeEvent(QResizeEvent*) { assureImage(); }

void Canevas::emetSouris(QMouseEvent* e, int genre)
{
    const QPointF u = VersUtilisateur(e->position());
    // A move reports every button held; a press or release reports only the button that changed.
    const int bouton = boutonVb(genre == 1 ? e->buttons() : Qt::MouseButtons(e->button()));
    const int shift = shiftVb(e->modifiers());
    if (genre == 0)
        emit sourisEnfoncee(bouton, shift, u.x(), u.y());
    else if (genre == 1)
        emit sourisDeplacee(bouton, shift, u.x(), u.y());
    else
        emit sourisRelachee(bouton, shift, u.x(), u.y());
}

void Canevas::mousePressEvent(QMouseEvent* e)
{
    m_enfonce = true;
    m_apresDoubleClic = false;
    emetSouris(e, 0);
}

void Canevas::mouseMoveEvent(QMouseEvent* e) { emetSouris(e, 1); }

void Canevas::mouseReleaseEvent(QMouseEvent* e)
{
    emetSouris(e, 2);
    // A click needs a press in this widget that did not follow a double click, and a release
    // inside the widget.
    const bool clique = m_enfonce && !m_apresDoubleClic && rect().contains(e->position().toPoint());
    m_enfonce = false;
    m_apresDoubleClic = false;
    if (clique)
        emit clic();
}

void Canevas::mouseDoubleClickEvent(QMouseEvent*)
{
    // The release that ends a double click is marked so it raises no single click as well.
    m_enfonce = true;
    m_apresDoubleClic = true;
    emit doubleClic();
}
