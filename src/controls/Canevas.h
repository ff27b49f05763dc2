#pragma once
// A drawing surface in the manner of a scaled picture box: a persistent image
// (drawn into on demand, shown by the widget, readable by tests and copied by
// exports), a user scale set by two corners (y upwards or downwards), Cls,
// texts printed with their top-left corner at the running position, text
// metrics in user units, lines, boxes, circles, fill, pen modes, stretched
// copies of pictures, and the mouse reported in user units.
//
// Colours are &HBBGGRR integers (red in the low byte), converted only when
// painting. Sizes given in twips are turned into pixels at 15 twips a pixel.
// Nothing is ever drawn from a paint event: it only shows the image.
#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <memory>
#include <vector>

class QFontMetricsF;
class QPainter;

// The surface itself, a plain image that any thread may draw on (one thread
// a surface); Canevas shows one in a window.
class Toile {
public:
    Toile();
    virtual ~Toile();
    Toile(const Toile&) = delete;
    Toile& operator=(const Toile&) = delete;

    // Size of the surface in its pixels (a widget's own size).
    virtual QSize Taille() const { return m_taille; }
    virtual void Redimensionne(const QSize& taille) { m_taille = taille; }

    // Drawing modes (pen) and fill and line styles, with their usual values.
    enum ModeTrace { ModeInverse = 6, ModeXor = 7, ModeCopie = 13 };
    enum StyleRemplissage { RemplissagePlein = 0, RemplissageTransparent = 1 };
    enum StyleTrait { TraitPlein = 0, TraitTirets = 1, TraitPoints = 2, TraitTiretPoint = 3,
                      TraitTiretPointPoint = 4, TraitInvisible = 5 };

    // --- Scale -----------------------------------------------------------
    // (x1, y1) is the top-left corner and (x2, y2) the bottom-right corner;
    // y2 < y1 makes y grow upwards.
    void Scale(double x1, double y1, double x2, double y2);
    // One unit a pixel, origin at the top left (the default).
    void ScalePixels();
    double ScaleLeft() const { return m_gauche; }
    double ScaleTop() const { return m_haut; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Size of the surface in twips.
    void TailleTwips(int largeur, int hauteur);
    // Pixels of the image a pixel of the surface (1 by default): a drawing
    // made for print keeps its layout and gains resolution. Clears it.
    void Resolution(double facteur);
    double Resolution() const { return m_facteur; }

    // --- Attributes (kept until changed) ----------------------------------
    int BackColor() const { return m_fond; }
    // Changing the background colour clears the surface.
    void setBackColor(int couleur);
    int ForeColor = 0;
    int FillColor = 0;
    int FillStyle = RemplissageTransparent;
    int DrawWidth = 1;
    int DrawStyle = TraitPlein;
    int DrawMode = ModeCopie;
    double CurrentX = 0;
    double CurrentY = 0;

    QString FontName() const { return m_police.family(); }
    void setFontName(const QString& nom);
    double FontSize() const { return m_police.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return m_police.bold(); }
    void setFontBold(bool gras);

    // --- Drawing -----------------------------------------------------------
    // Fills with the background colour; the running position goes to (0, 0).
    void Cls();
    // The text with its top-left corner at the running position, in
    // ForeColor; the running position then goes to the start of the next line.
    void Print(const QString& texte);
    // A number as the language prints it: a blank (sign place) before a
    // number that is not negative and a blank after; regional decimal form.
    void Print(double nombre);
    double TextWidth(const QString& texte) const;
    double TextHeight(const QString& texte) const;

    // Segment in ForeColor or the given colour; the running position goes to its end.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, int couleur);
    // Box outline in the given colour, filled with FillColor when FillStyle is
    // solid; with pleine, filled with the given colour.
    void Boite(double x1, double y1, double x2, double y2, int couleur, bool pleine = false);
    // Circle whose radius is in horizontal units, outline in ForeColor or the
    // given colour, filled with FillColor when FillStyle is solid.
    void Circle(double x, double y, double rayon);
    void Circle(double x, double y, double rayon, int couleur);
    void PSet(double x, double y, int couleur);
    // Copies the part (sx, sy, sw, sh) of a picture, in its pixels, stretched
    // onto the part (x, y, largeur, hauteur) of the surface, in user units.
    // Only the part of the source inside the picture is copied, to the part
    // of the target it corresponds to.
    void PaintPicture(const QImage& image, double x, double y, double largeur, double hauteur, double sx, double sy,
                      double sw, double sh);
    // Shows the current image.
    void Refresh() { montre(); }

    // --- Reading ------------------------------------------------------------
    // The image as drawn so far (the size of the widget times the resolution).
    const QImage& Image();
    // Pixel of a user point, and user point of a pixel, in the current scale.
    QPointF VersPixels(double x, double y) const;
    QPointF VersUtilisateur(const QPointF& pixel) const;
    // &HBBGGRR to a colour and back.
    static QColor Couleur(int bbggrr);
    static int CodeCouleur(const QColor& c);

    // Texts printed since the last Cls, with their place and colour.
    struct TexteImprime {
        QString texte;
        double x;
        double y;
        int couleur;
        bool gras;
    };
    const std::vector<TexteImprime>& TextesImprimes() const { return m_textes; }

    // Lines, boxes and circles drawn since the last Cls, in user units of the
    // scale in force when they were drawn: a line from (x1, y1) to (x2, y2), a
    // box between those corners, a circle of centre (x1, y1) and radius x2.
    struct Trace {
        enum Genre { Ligne, Boite, Cercle };
        Genre genre;
        double x1, y1, x2, y2;
        int couleur;
        int largeur;
        int mode; // DrawMode
    };
    const std::vector<Trace>& Traces() const { return m_traces; }

    // The font size a plan's legend had before it fitted its lines to this
    // surface, kept aside the first time.
    std::optional<double> TaillePoliceLegende;

protected:
    // Shows the image drawn so far (a widget, at its next paint).
    virtual void montre() {}
    void assureImage();
    void libere() const;
    QImage m_image;

private:
    struct Police;
    // The image's rectangle in pixels of the surface.
    QRectF rectangleImage() const;
    double pixelsParUniteX() const;
    double pixelsParUniteY() const;
    QPen stylo(int couleur, int largeur) const;
    void prepare(QPainter& p);
    void choisitMode(QPainter& p, int mode);
    void choisitBrosse(QPainter& p, int couleur);
    // Metrics of the current font, kept until the font changes.
    const QFontMetricsF& metriques() const;
    Police& police() const;
    void choisitStylo(QPainter& p, int couleur, int largeur);
    void segment(const QPointF& a, const QPointF& b, QRgb couleur);
    // The painter open on the image, and its end (libere).
    QPainter& peintre();

    // The last picture reduced by PaintPicture: which picture, which part of
    // it, and the part reduced to its target size.
    struct Reduction {
        qint64 cle = 0;
        QRect source;
        QImage image;
    } m_reduction;
    mutable std::unique_ptr<QPainter> m_peintre;
    mutable std::optional<std::array<int, 3>> m_styloPeintre;
    mutable int m_modePeintre = -1;
    mutable int m_brossePeintre = -2;
    mutable const Police* m_policePeintre = nullptr;
    QFont m_police;
    mutable const QFontMetricsF* m_metriques = nullptr;
    mutable Police* m_policeCourante = nullptr;
    mutable std::map<std::tuple<QString, double, bool, bool>, std::unique_ptr<Police>> m_cacheMetriques;
    mutable bool m_metriquesSurImage = false;
    double m_facteur = 1;
    int m_fond = 0xFFFFFF;
    double m_gauche = 0;
    double m_haut = 0;
    double m_largeur = 0;
    double m_hauteur = 0;
    bool m_echellePixels = true;
    std::vector<TexteImprime> m_textes;
    std::vector<Trace> m_traces;
    QSize m_taille{0, 0};
};

// A surface shown in a window, which reports the mouse in user units.
class Canevas : public QWidget, public Toile {
    Q_OBJECT
public:
    explicit Canevas(QWidget* parent = nullptr);
    ~Canevas() override;

    QSize Taille() const override { return size(); }
    void Redimensionne(const QSize& taille) override { resize(taille); }

signals:
    // Mouse in user units of the scale in force; bouton 1 left, 2 right,
    // 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
    void sourisEnfoncee(int bouton, int shift, double x, double y);
    void sourisDeplacee(int bouton, int shift, double x, double y);
    void sourisRelachee(int bouton, int shift, double x, double y);
    // A press and release on the surface (not the release of a double click).
    void clic();
    void doubleClic();

protected:
    void montre() override { update(); }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void emetSouris(QMouseEvent* e, int genre);
    bool m_enfonce = false;
    bool m_apresDoubleClic = false;
};
