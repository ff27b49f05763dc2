#include "pdf/Pdf.h"
#include "model/Enregistrement.h"
#include <QDir>
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace {

constexpr double kLargeurPage = 610;
constexpr double kHauteurPage = 790;
constexpr double kMarge = 30; // left margin of a new line, page points

const char* const kFin = "\r\n";

// Stroke palette: red, green, blue on 0 to 255, index 0 to 15.
constexpr std::array<std::array<int, 3>, 16> kPalette = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 128}, {255, 255, 255},
}};

// The integer nearest to v, halves to the even integer.
double plusProche(double v) { return std::nearbyint(v); }

// A text with its accents composed: a letter typed or received as a base
// letter followed by a combining accent becomes the one accented letter
// that the file's character set holds (and counts as one character).
QString compose(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x300)
            return t.normalized(QString::NormalizationForm_C);
    return t;
}

// A page coordinate as the file writes it: a decimal integer.
void ajouteEntier(QByteArray& out, double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 2e9)
        throw ErreurZor(ErreurZor::DepassementCapacite);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    out.append(buf, int(r.ptr - buf));
}

void ajouteEntier(QByteArray& out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(r.ptr - buf));
}

// A colour component c on the 0-to-1 scale: "0", "1", or up to three decimals.
void ajouteComposante(QByteArray& out, double c)
{
    const double v = c / 255;
    if (v == 0) {
        out.append('0');
        return;
    }
    if (v == 1) {
        out.append('1');
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    int n = int(r.ptr - buf);
    while (n > 1 && buf[n - 1] == '0')
        --n;
    if (n > 1 && buf[n - 1] == '.')
        --n;
    out.append(buf, n);
}

double quatreDecimales(double v) { return std::nearbyint(v * 10000) / 10000; }

} // namespace

Pdf::Pdf() = default;
Pdf::~Pdf()
{
    if (m_fichier)
        m_fichier->abandonne();
}

// ---------------------------------------------------------------------------
// Document and pages

void Pdf::CreeFichier()
{
    m_fichier.reset(); // a previous document left open is abandoned
    ggnumficpdf = 1;
    m_police.taille = 12;
    m_police.nom = QStringLiteral("Times New Roman");
    m_police.gras = false;
    m_numPolice = 1;
    SetScale(0, 0, 100, 100);
    nbPages = 1;
    m_numObjet = 5;

    auto fichier = std::make_unique<enregistrement::FichierAtomique>(NomFichier, enregistrement::Liens::Refuses);
    // Takes the place of the previous file only when the document is ended
    // and every byte reached the disk: an interrupted or failed document
    // never leaves a damaged file in place of the previous one.
    m_echecCreation.clear();
    m_echecDefinitif = false;
    // Every document is named after the study (and the pole it shows): a
    // link planted under that name is never written through, wherever it
    // leads.
    const QString lien = enregistrement::LienRefuse(NomFichier);
    if (!lien.isEmpty())
        Refuse(lien);
    if (NomFichier.isEmpty() || !fichier->ouvre()) {
        // Told by EndDoc, which the caller runs whatever happened.
        m_echecCreation = fichier->message();
        m_echecDefinitif = !fichier->refus().isEmpty() || fichier->erreurSysteme() == ENAMETOOLONG;
        throw ErreurZor(ErreurZor::AccesChemin);
    }
    m_fichier = std::move(fichier);
    m_position = 0;
    m_positions.assign(5, 0);

    ecrire(QByteArrayLiteral("%PDF-1.4\r\n"));
    debutPage();
}

void Pdf::Refuse(const QString& cause)
{
    m_fichier.reset();
    m_echecCreation = cause;
    m_echecDefinitif = true;
    throw ErreurZor(ErreurZor::AccesChemin);
}

void Pdf::debutPage()
{
    const int numeroPage = m_numObjet;
    NouvelObjet();
    m_objetContenu = m_numObjet++;
    QByteArray l;
    l.reserve(200);
    l.append("<< /Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [ 0 0 610 790]\r\n/Contents ");
    ajouteEntier(l, static_cast<long long>(numeroPage + 1));
    l.append(" 0 R\r\n/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >>\r\n>>\r\nendobj\r\n");
    ecrire(l);
    m_page.clear();
}

void Pdf::finPage()
{
    m_positions.resize(size_t(std::max<int>(m_objetContenu + 1, int(m_positions.size()))));
    m_positions[size_t(m_objetContenu)] = m_position;
    QByteArray l;
    ajouteEntier(l, static_cast<long long>(m_objetContenu));
    l.append(" 0 obj\r\n<< /Length ");
    ajouteEntier(l, static_cast<long long>(m_page.size()));
    l.append(" >>\r\nstream\r\n");
    ecrire(l);
    ecrire(m_page);
    ecrire(QByteArrayLiteral("endstream\r\nendobj\r\n"));
    m_page.clear();
}

void Pdf::newPage()
{
    exigeDocument();
    finPage();
    debutPage();
    nbPages = short(nbPages + 1);
}

void Pdf::EndDoc()
{
    m_documentEcrit = false;
    try {
        exigeDocument();
        finPage();
        const auto objet = [this](int n, const char* corps) {
            m_positions[size_t(n)] = m_position;
            QByteArray l;
            ajouteEntier(l, static_cast<long long>(n));
            l.append(" 0 obj\r\n");
            l.append(corps);
            ecrire(l);
        };
        objet(1, "<< /Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n");
        QByteArray kids = "<< /Type /Pages\r\n/Kids [ \r\n";
        for (int k = 1; k <= nbPages; ++k) {
            ajouteEntier(kids, static_cast<long long>(2 * k + 3));
            kids.append(" 0 R\r\n");
        }
        kids.append("]\r\n/Count ");
        ajouteEntier(kids, static_cast<long long>(nbPages));
        kids.append("\r\n>>\r\nendobj\r\n");
        objet(2, kids.constData());
        objet(3, "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Times-Roman\r\n"
                 "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n");
        objet(4, "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F2\r\n/BaseFont /Times-Bold\r\n"
                 "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n");

        // Cross-reference table: one 20-byte entry per object 0 to NumObjet - 1.
        const qint64 debutXref = m_position;
        QByteArray x;
        x.reserve(40 + 20 * m_numObjet);
        x.append("xref\r\n0 ");
        ajouteEntier(x, static_cast<long long>(m_numObjet));
        x.append("\r\n0000000000 65535 f\r\n");
        for (int n = 1; n < m_numObjet; ++n) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%010lld 00000 n\r\n", static_cast<long long>(m_positions[size_t(n)]));
            x.append(buf, 20);
        }
        x.append("trailer\r\n<< /Size ");
        ajouteEntier(x, static_cast<long long>(m_numObjet));
        x.append("\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n");
        ajouteEntier(x, static_cast<long long>(debutXref));
        x.append("\r\n%%EOF\r\n");
        ecrire(x);
        if (!m_fichier->valide())
            throw ErreurZor(ErreurZor::ErreurEntreeSortie);
        m_fichier.reset();
        m_documentEcrit = true;
    } catch (const std::exception&) {
        // Which file failed and why, when the failure is the file's.
        QString detail;
        bool definitif = false;
        if (m_fichier && m_fichier->enEchec()) {
            detail = QStringLiteral("\n\n") + m_fichier->message();
            definitif = !m_fichier->refus().isEmpty() || m_fichier->erreurSysteme() == ENAMETOOLONG;
        } else if (!m_fichier && !m_echecCreation.isEmpty()) {
            detail = QStringLiteral("\n\n") + m_echecCreation;
            definitif = m_echecDefinitif;
        }
        m_echecCreation.clear();
        m_echecDefinitif = false;
        // A retry is suggested only where it may succeed.
        ihm::ui().message(definitif ? QStringLiteral("Le fichier .pdf n'est pas écrit.") + detail
                                    : QStringLiteral("Erreur à la fermeture du fichier .pdf, veuillez réessayer SVP ou "
                                                     "contacter l'assistance") + detail);
        m_fichier.reset();
    }
    m_page.clear();
}

void Pdf::Afficher(bool)
{
    // The file is written whatever happens here: the user is told where.
    if (!ihm::ui().ouvrirDocument(NomFichier))
        ihm::ui().message(QStringLiteral("Le fichier PDF a été écrit :\n") + QDir::toNativeSeparators(NomFichier) +
                          QStringLiteral("\nAucun lecteur de PDF n'a pu l'ouvrir : ouvrez-le avec le lecteur de "
                                         "PDF de votre choix."));
}

void Pdf::NouvelObjet()
{
    if (int(m_positions.size()) <= m_numObjet)
        m_positions.resize(size_t(m_numObjet + 1));
    m_positions[size_t(m_numObjet)] = m_position;
    QByteArray l;
    ajouteEntier(l, static_cast<long long>(m_numObjet));
    l.append(" 0 obj\r\n");
    ecrire(l);
    ++m_numObjet;
}

void Pdf::ecrire(const QByteArray& octets)
{
    if (!m_fichier)
        throw ErreurZor(ErreurZor::NomFichierIncorrect);
    m_fichier->ecrit(octets);
    m_position += octets.size();
}

void Pdf::exigeDocument() const
{
    if (!m_fichier)
        throw ErreurZor(ErreurZor::NomFichierIncorrect);
}

void Pdf::contenu(const char* ligne)
{
    exigeDocument();
    m_page.append(ligne);
    m_page.append(kFin);
}

void Pdf::contenu(const QByteArray& ligne)
{
    exigeDocument();
    m_page.append(ligne);
    m_page.append(kFin);
}

// ---------------------------------------------------------------------------
// Scale and running position

void Pdf::SetScale(double x1, double y1, double x2, double y2)
{
    XMin = x1 * 1.03;
    YMin = y1 * 1.03;
    XMax = x2 * 0.97;
    YMax = y2 * 0.97;
    ScaleWidth = std::fabs(XMax - XMin);
    ScaleHeight = std::fabs(YMax - YMin);
}

double Pdf::versPageX(double x) const
{
    if (XMax == XMin)
        throw ErreurZor(ErreurZor::DivisionParZero);
    return std::floor((x - XMin) * kLargeurPage / (XMax - XMin));
}

double Pdf::versPageY(double y) const
{
    if (YMax == YMin)
        throw ErreurZor(ErreurZor::DivisionParZero);
    return std::floor((YMax - y) * kHauteurPage / (YMax - YMin));
}

void Pdf::SetCurrentX(double Valeur)
{
    const double x = versPageX(Valeur);
    CurrentX = Valeur;
    m_xPage = x;
    m_xImpose = true;
}

void Pdf::SetCurrentY(double Valeur)
{
    const double y = versPageY(Valeur);
    CurrentY = Valeur;
    m_yPage = y;
}

double Pdf::ConversionCurrentXPdfEnUtilisateur() const { return XMin + (XMax - XMin) * m_xPage / kLargeurPage; }
double Pdf::ConversionCurrentYPdfEnUtilisateur() const { return YMax - (YMax - YMin) * m_yPage / kHauteurPage; }

// ---------------------------------------------------------------------------
// Texts

void Pdf::Imprime(double Nombre, double X, double Y, int Rouge, int Vert, int Bleu)
{
    Imprime(Texte::CStr(Nombre), X, Y, Rouge, Vert, Bleu);
}

void Pdf::Imprime(const QString& Texte, double X, double Y, int Rouge, int Vert, int Bleu)
{
    const double taille = m_police.taille;
    double x = 0;
    double y = 0;
    if (Texte.isEmpty()) {
        // A line feed: nothing is written.
        y = plusProche(m_yPage - taille);
        m_retourLigne = true;
    } else {
        exigeDocument();
        static const QString kSuffixe = QStringLiteral("_LIGNE");
        const bool suffixe = Texte.size() >= 6 && Texte.right(6).toUpper() == kSuffixe;
        const QString texte = compose(suffixe ? Texte.left(Texte.size() - 6) : Texte);

        if (X >= 0 || Y >= 0) {
            if (XMax == XMin)
                SetScale(0, 0, 100, 100);
            x = X >= 0 ? versPageX(X) : (m_retourLigne ? kMarge : plusProche(m_xPage));
            y = Y >= 0 ? versPageY(Y) : (m_retourLigne ? plusProche(m_yPage - taille) : plusProche(m_yPage));
        } else if (m_retourLigne) {
            x = plusProche(m_xPage);
            y = plusProche(m_yPage - taille);
        } else {
            x = m_xImpose ? plusProche(m_xPage) : plusProche(m_xPage + m_largeurTexte);
            y = plusProche(m_yPage);
        }

        QString echappe = texte;
        echappe.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        const QString pourLargeur = echappe;
        echappe.replace(QLatin1Char('('), QStringLiteral("\\("));
        echappe.replace(QLatin1Char(')'), QStringLiteral("\\)"));

        QByteArray l;
        l.reserve(96 + echappe.size());
        ajouteComposante(l, Rouge);
        l.append(' ');
        ajouteComposante(l, Vert);
        l.append(' ');
        ajouteComposante(l, Bleu);
        l.append(" rg\r\nBT\r\n/F");
        ajouteEntier(l, static_cast<long long>(m_numPolice));
        l.append(' ');
        l.append(Texte::Str(taille).toLatin1());
        l.append(" Tf\r\n");
        ajouteEntier(l, x);
        l.append(' ');
        ajouteEntier(l, y);
        l.append(" Td\r\n(");
        l.append(Texte::EnWindows1252(echappe));
        l.append(") Tj\r\nET");
        contenu(l);

        if (Texte.endsWith(kSuffixe)) {
            m_retourLigne = false;
            // Length without the outer blanks, backslashes counted twice.
            int debut = 0;
            int fin = int(pourLargeur.size());
            while (debut < fin && pourLargeur.at(debut) == QLatin1Char(' '))
                ++debut;
            while (fin > debut && pourLargeur.at(fin - 1) == QLatin1Char(' '))
                --fin;
            m_largeurTexte = int(plusProche((fin - debut) * taille / 2));
            m_xImpose = false;
        } else {
            m_retourLigne = true;
        }
    }
    m_xPage = m_retourLigne ? kMarge : x;
    m_yPage = y;
    CurrentX = ConversionCurrentXPdfEnUtilisateur();
    CurrentY = ConversionCurrentYPdfEnUtilisateur();
}

void Pdf::ImprimeNoPage()
{
    SetCurrentX(80);
    Imprime(QStringLiteral("Page ") + QString::number(nbPages), -1, -1, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Font

void Pdf::SetFontSize(float size)
{
    const double t = quatreDecimales(double(size));
    if (t != m_police.taille)
        m_police.taille = t;
}

void Pdf::SetFontBold(bool Valeur)
{
    if (Valeur != m_police.gras) {
        m_police.gras = Valeur;
        m_numPolice = Valeur ? 2 : 1;
    }
}

void Pdf::SetFontUnderline(bool) {}

void Pdf::SetFontName(const QString& name)
{
    if (name != m_police.nom) {
        m_police.nom = name;
        if (name.toUpper() == QLatin1String("TIMES NEW ROMAN"))
            m_numPolice = m_police.gras ? 2 : 1;
    }
}

double Pdf::TextWidth(const QString& Texte) const
{
    return compose(Texte).size() * m_police.taille / 2 * ScaleWidth / kLargeurPage;
}

namespace {

// Advance widths of the two standard faces in thousandths of the font size,
// characters 32 to 126.
constexpr short kChasseRomain[95] = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611, 556, 722,
    722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333,
    278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr short kChasseGras[95] = {
    250, 333, 555, 500, 500, 1000, 833, 333, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722, 667, 611, 778,
    778, 389, 500, 778, 667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333,
    278, 333, 581, 500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,
    556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520};

int chasse(QChar c, bool gras)
{
    ushort u = c.unicode();
    if (u > 126) {
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        u = base.isEmpty() ? 0 : base.at(0).unicode();
    }
    if (u >= 32 && u <= 126)
        return (gras ? kChasseGras : kChasseRomain)[u - 32];
    return 1000;
}

} // namespace

double Pdf::LargeurPoints(const QString& Texte, double taille, bool gras)
{
    long somme = 0;
    for (QChar c : compose(Texte))
        somme += chasse(c, gras);
    return double(somme) * taille / 1000;
}

QStringList Pdf::CoupeEnLignes(const QString& texte, double premiere, double suivantes,
                               const std::function<double(const QString&)>& mesure)
{
    const auto coupure = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('-') ||
               c == QLatin1Char('_');
    };
    QStringList lignes;
    QString reste = compose(texte);
    while (!reste.isEmpty()) {
        const double largeur = lignes.isEmpty() ? premiere : suivantes;
        if (mesure(reste) <= largeur) {
            lignes << reste;
            break;
        }
        // The longest beginning that holds, at least one character.
        int n = 1;
        while (n < reste.size() && mesure(reste.left(n + 1)) <= largeur)
            ++n;
        int coupe = n;
        if (!reste.at(n).isSpace())
            for (int i = n; i > 1; --i)
                if (coupure(reste.at(i - 1))) {
                    coupe = i;
                    break;
                }
        QString ligne = reste.left(coupe);
        while (ligne.size() > 1 && ligne.endsWith(QLatin1Char(' ')))
            ligne.chop(1);
        lignes << ligne;
        reste = reste.mid(coupe);
        while (reste.startsWith(QLatin1Char(' ')))
            reste.remove(0, 1);
    }
    return lignes;
}

void Pdf::ImprimeCoupe(const QString& entete, const QString& valeur)
{
    const bool gras = m_numPolice == 2;
    const double taille = m_police.taille;
    const auto mesure = [&](const QString& t) { return LargeurPoints(t, taille, gras); };
    const double debut = Marge() + mesure(entete);
    const double largeur = kLargeurPage - Marge() - debut;
    QStringList lignes = CoupeEnLignes(valeur, largeur, largeur, mesure);
    if (lignes.isEmpty())
        lignes << QString();
    Imprime(entete + lignes.front(), -1, -1, 0, 0, 0);
    for (int i = 1; i < lignes.size(); ++i) {
        SetCurrentX(XMin + debut * (XMax - XMin) / kLargeurPage);
        Imprime(lignes.at(i), -1, -1, 0, 0, 0);
    }
}

double Pdf::LargeurAffichee(const QString& Texte) const
{
    return LargeurPoints(Texte, m_police.taille, m_numPolice == 2) * ScaleWidth / kLargeurPage;
}

double Pdf::TextHeight(const QString&) const { return m_police.taille * ScaleHeight / kHauteurPage; }

// ---------------------------------------------------------------------------
// Strokes

void Pdf::ligne(double x1, double y1, double x2, double y2, int Couleur)
{
    const double px1 = versPageX(x1), py1 = versPageY(y1);
    const double px2 = versPageX(x2), py2 = versPageY(y2);
    SetCurrentX(x2);
    SetCurrentY(y2);
    if (Couleur != 0)
        SetColor(Couleur);
    QByteArray l;
    l.reserve(48);
    ajouteEntier(l, px1);
    l.append(' ');
    ajouteEntier(l, py1);
    l.append(" m\r\n");
    ajouteEntier(l, px2);
    l.append(' ');
    ajouteEntier(l, py2);
    l.append(" l\r\nS");
    contenu(l);
}

void Pdf::DessineRectangle(double x1, double y1, double x2, double y2, int Couleur)
{
    ligne(x1, y1, x2, y1, Couleur);
    ligne(x2, y1, x2, y2, Couleur);
    ligne(x2, y2, x1, y2, Couleur);
    ligne(x1, y2, x1, y1, Couleur);
}

void Pdf::DessineCercle(double x1, double y1, double Rayon)
{
    const float taille = FontSize();
    SetFontSize(float(Rayon * 12));
    try {
        SetCurrentX(x1 - Rayon / 2);
        SetCurrentY(y1 + Rayon);
        Imprime(QStringLiteral("O"), -1, -1, 0, 0, 0);
    } catch (...) {
        SetFontSize(taille);
        throw;
    }
    SetFontSize(taille);
}

void Pdf::SetStyle(int Style)
{
    if (Style == 0) {
        contenu("[] 0 d");
        return;
    }
    QByteArray l("[");
    ajouteEntier(l, static_cast<long long>(Style));
    l.append("] 0 d");
    contenu(l);
}

void Pdf::ecrireCouleur(double rouge, double vert, double bleu, const char* operateur)
{
    QByteArray l;
    ajouteComposante(l, rouge);
    l.append(' ');
    ajouteComposante(l, vert);
    l.append(' ');
    ajouteComposante(l, bleu);
    l.append(operateur);
    contenu(l);
}

void Pdf::SetColor(int Color)
{
    contenu("/DeviceRGB CS");
    const auto& c = (Color >= 0 && Color <= 15) ? kPalette[size_t(Color)] : kPalette[0];
    ecrireCouleur(c[0], c[1], c[2], " SC");
}

void Pdf::SetDrawWidth(int) {}
void Pdf::SetFillStyle(int) {}
void Pdf::SetFillColor(int) {}

Pdf& ggPdf()
{
    static Pdf pdf;
    return pdf;
}
