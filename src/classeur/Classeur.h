#pragma once
// Workbook files (.xlsx, Office Open XML) read and written directly, through
// objects that mirror the spreadsheet application's automation interface, so
// that the workbook readers and writers are written statement by statement:
//
//     classeur::Application xl;
//     lectbd::OuvreExcel(xl);
//     xl.Workbooks().Add(modele);                      // the file itself is never changed
//     auto wb = xl.ActiveWorkbook();
//     QString s1 = wb.Sheets("Bases").Cells(1, 19).Text();
//     wb.Sheets(1).Cells(9, 1).Value("'" + nom);       // apostrophe: kept as text
//     wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook);  // written beside, then renamed over
//
// Objects are handles: copies refer to the same workbook, sheet or cells, as
// object variables do. Every failure raises ErreurZor with a French
// description that the caller's trap shows. Parts of the file that no
// operation touches are written back unchanged; unwritten cells keep what the
// file had.
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace classeur {

// Constants of the automation interface.
constexpr int xlOpenXMLWorkbook = 51;
// Visibility of a sheet: shown, hidden (a spreadsheet's menu shows it again),
// very hidden (no menu of the spreadsheet shows it).
constexpr int xlSheetVisible = -1;
constexpr int xlSheetHidden = 0;
constexpr int xlSheetVeryHidden = 2;
constexpr int xlWorkbookDefault = 51;
constexpr int xlNone = -4142;
constexpr int xlLineStyleNone = -4142;
// Line styles.
constexpr int xlContinuous = 1;
constexpr int xlDash = -4115;
constexpr int xlDot = -4118;
constexpr int xlDouble = -4119;
constexpr int xlDashDot = 4;
constexpr int xlDashDotDot = 5;
constexpr int xlSlantDashDot = 13;
// Line weights.
constexpr int xlHairline = 1;
constexpr int xlThin = 2;
constexpr int xlMedium = -4138;
constexpr int xlThick = 4;
// Border indices. 1 to 4 are the older indices: the left, right, top or bottom
// side of every cell of the range.
constexpr int xlDiagonalDown = 5;
constexpr int xlDiagonalUp = 6;
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;
// Alignments.
constexpr int xlGeneral = 1;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlCenter = -4108;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;
constexpr int xlJustify = -4130;
// Paste types.
constexpr int xlPasteAll = -4104;
constexpr int xlPasteValues = -4163;
constexpr int xlPasteFormats = -4122;
constexpr int xlPasteColumnWidths = 8;
// Sheet types.
constexpr int xlWorksheet = -4167;
constexpr int xlChart = -4109;
// Shape types.
constexpr int msoPicture = 13;
constexpr int msoAutoShape = 1;
constexpr int msoChart = 3;
constexpr int msoGroup = 6;
// Page setup.
constexpr int xlPortrait = 1;
constexpr int xlLandscape = 2;
constexpr int xlPaperA4 = 9;

namespace detail {
class ApplicationDonnees;
class ClasseurDonnees;
class Feuille;
// A rectangle of cells, rows and columns counted from 1.
struct Rect {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
};
// What a range handle designates.
struct Zone {
    std::shared_ptr<ClasseurDonnees> classeur;
    std::shared_ptr<Feuille> feuille;
    Rect rect;
};
}

class Application;
class Workbook;
class Worksheet;
class Range;

// The value of a cell, as a Variant: empty, number, text, date, boolean or
// error value.
class Valeur {
public:
    enum class Type { Vide, Nombre, Texte, Date, Booleen, Erreur };

    Valeur() = default;
    static Valeur nombre(double x);
    static Valeur texte(const QString& s);
    static Valeur date(double serie);
    // A date cell of a workbook whose day count starts elsewhere (the 1904
    // system): serie from 30/12/1899, nombre the day count the cell holds.
    static Valeur date(double serie, double nombre);
    static Valeur booleen(bool b);
    static Valeur erreur(const QString& code);
    // A text cell whose shared text the workbook does not hold (an index
    // past its table of texts, or no table at all): read as an empty text.
    static Valeur texteManquant();

    Type type() const { return m_type; }
    bool estVide() const { return m_type == Type::Vide; }
    bool estErreur() const { return m_type == Type::Erreur; }
    bool estTexteManquant() const { return m_manquant; }
    // The number of a number or a date (its day count since 30/12/1899).
    double valeurNumerique() const { return m_nombre; }
    // The text of a text cell, the code ("#N/A") of an error value.
    const QString& chaine() const { return m_texte; }
    // The value as a text variable receives it: a number in the user's
    // regional form, a date as the short date (and time when it has one),
    // "Vrai" or "Faux", "" for an empty cell. An error value cannot become a
    // text: ErreurZor 13 (type incompatible).
    QString enTexte() const;
    // The value as a number variable receives it, read by what the cell
    // holds and not by how it is shown: an empty cell gives 0, a number or a
    // date the number the cell holds whatever its format, a text must be a
    // number whole (Texte::Nombre: a comma or a point, blanks at its
    // ends), otherwise ErreurZor 13.
    double enNombre() const;
    QDate enDate() const;

    bool operator==(const Valeur& autre) const;

private:
    Type m_type = Type::Vide;
    double m_nombre = 0;
    // The number the cell holds (that of a date of the 1904 system differs).
    double m_stocke = 0;
    QString m_texte;
    bool m_manquant = false;
};

class Font {
public:
    explicit Font(detail::Zone z) : m_z(std::move(z)) {}
    // Bold of the cells; raises ErreurZor 94 (Null) when some characters or
    // cells are bold and others are not.
    bool Bold() const;
    void Bold(bool gras) const;
    // Italic of the first cell's font (the runs of a formatted text are not
    // looked at); set on every cell of the range.
    bool Italic() const;
    void Italic(bool italique) const;
    // Size in points of the first cell's font.
    double Size() const;
    void Size(double points) const;

private:
    detail::Zone m_z;
};

class Interior {
public:
    explicit Interior(detail::Zone z) : m_z(std::move(z)) {}
    // Solid fill colour, &HBBGGRR; 16777215 (white) when the cell has no fill.
    long Color() const;
    void Color(long couleur) const;
    // Index in the 56-colour palette; xlNone without fill.
    int ColorIndex() const;
    void ColorIndex(int index) const;

private:
    detail::Zone m_z;
};

class Border {
public:
    Border(detail::Zone z, int index) : m_z(std::move(z)), m_index(index) {}
    int LineStyle() const;
    void LineStyle(int style) const;
    int Weight() const;
    void Weight(int poids) const;

private:
    detail::Zone m_z;
    int m_index;
};

class Borders {
public:
    explicit Borders(detail::Zone z) : m_z(std::move(z)) {}
    Border Item(int index) const { return Border(m_z, index); }
    Border operator()(int index) const { return Item(index); }
    // Every edge and inside line of the range.
    void LineStyle(int style) const;

private:
    detail::Zone m_z;
};

class Range {
public:
    Range() = default;
    explicit Range(detail::Zone z) : m_z(std::move(z)) {}

    // Value of the first cell of the range.
    Valeur Value() const;
    // Typed input into every cell of the range: a number stays a number; a
    // text is stored as text (a leading apostrophe is the text mark: it is
    // not stored, and the cell is marked to stay text); an empty text empties
    // the cell and keeps its format. Nothing ever becomes a formula, and a
    // text is never turned into a number or a date.
    void Value(double x) const;
    void Value(int x) const { Value(double(x)); }
    void Value(long x) const { Value(double(x)); }
    void Value(long long x) const { Value(double(x)); }
    void Value(const QString& texte) const;
    void Value(const char* texte) const { Value(QString::fromUtf8(texte)); }
    // A date: its day count in the workbook's date system (1900, or 1904 for
    // a workbook made on a Mac), shown as a date when the cell has no format.
    void Value(const QDate& date) const;
    // A date and time: its day count and the fraction of the day, shown as a
    // date and time when the cell has no format.
    void Value(const QDateTime& moment) const;
    void Value(const Valeur& valeur) const;
    void ClearContents() const;
    // Value of the first cell as a text variable receives it (Valeur::enTexte):
    // a date cell gives its date text.
    QString Text() const;

    QString NumberFormat() const;
    void NumberFormat(const QString& format) const;
    classeur::Font Font() const { return classeur::Font(m_z); }
    classeur::Interior Interior() const { return classeur::Interior(m_z); }
    classeur::Borders Borders() const { return classeur::Borders(m_z); }
    Border Borders(int index) const { return Border(m_z, index); }
    int VerticalAlignment() const;
    void VerticalAlignment(int alignement) const;
    int HorizontalAlignment() const;
    void HorizontalAlignment(int alignement) const;
    bool WrapText() const;
    void WrapText(bool retour) const;
    // The text made smaller until it fits the cell's width.
    bool ShrinkToFit() const;
    void ShrinkToFit(bool reduire) const;
    // Merges the range into one cell shown as its top-left cell; refused
    // when it overlaps a merged range.
    void Merge() const;
    // The merged ranges that overlap the range made single cells again.
    void UnMerge() const;

    // Position and size in points.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    double RowHeight() const;
    void RowHeight(double points) const;
    double ColumnWidth() const;
    void ColumnWidth(double caracteres) const;

    void Select() const;
    void Activate() const { Select(); }
    // Copies into the application's clipboard, or straight to a destination
    // (its top-left cell) with values, formats, row heights and merged cells.
    void Copy() const;
    void Copy(const Range& Destination) const;
    // Pastes the clipboard here: everything, values only, formats only, or
    // the column widths.
    void PasteSpecial(int Paste = xlPasteAll, int Operation = xlNone, bool SkipBlanks = false,
                      bool Transpose = false) const;

    int Row() const;
    int Column() const;
    int RowsCount() const;
    int ColumnsCount() const;
    long Count() const;
    // "$A$1" or "$A$1:$B$2".
    QString Address() const;
    Range Cells(int ligne, int colonne) const;
    Range EntireRow() const;
    classeur::Worksheet Worksheet() const;

    const detail::Zone& zone() const { return m_z; }

private:
    detail::Zone m_z;
};

class Shape {
public:
    Shape() = default;
    Shape(std::shared_ptr<detail::ClasseurDonnees> c, std::shared_ptr<detail::Feuille> f, int id)
        : m_classeur(std::move(c)), m_feuille(std::move(f)), m_id(id) {}
    QString Name() const;
    int Type() const;
    void Delete() const;
    double Left() const;
    void Left(double points) const;
    double Top() const;
    void Top(double points) const;
    double Width() const;
    void Width(double points) const;
    double Height() const;
    void Height(double points) const;
    // The cell under the shape's top-left corner.
    Range TopLeftCell() const;
    // The bytes of a picture stored in the workbook, as stored (JPEG, PNG or
    // any other format); empty for a shape that is not such a picture.
    QByteArray OctetsImage() const;
    // The part of the package that holds those bytes, empty when none.
    std::string PartieImage() const;

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
    std::shared_ptr<detail::Feuille> m_feuille;
    int m_id = -1;
};

// What a picture file placed in a workbook may be: at most this many bytes,
// and a header giving at most these dimensions. Beyond them a file is no
// photo a workbook can carry (a header claiming 65 000 x 65 000 pixels makes
// every reader of the workbook try to decode billions of pixels).
constexpr qint64 TailleImageMax = 50LL << 20;
constexpr qint64 CoteImageMax = 30000;
constexpr qint64 PixelsImageMax = 250'000'000;

// Checks that a file can be placed as a picture: an ordinary file, a JPEG or
// PNG picture whose header gives its dimensions, within the limits above.
// Raises ErreurZor with a message naming the file and the cause otherwise.
void ControleImage(const QString& fichier);

class Shapes {
public:
    Shapes(std::shared_ptr<detail::ClasseurDonnees> c, std::shared_ptr<detail::Feuille> f)
        : m_classeur(std::move(c)), m_feuille(std::move(f)) {}
    int Count() const;
    Shape Item(int index) const;
    Shape operator()(int index) const { return Item(index); }
    // A picture from a JPEG or PNG file, embedded in the workbook, its
    // top-left corner at Left, Top and its size forced to Width x Height
    // (points). A linked picture is not supported; a file ControleImage
    // refuses is not placed.
    Shape AddPicture(const QString& Filename, bool LinkToFile, bool SaveWithDocument, double Left, double Top,
                     double Width, double Height) const;
    // The same from the bytes of a JPEG or PNG picture.
    Shape AjouterImageOctets(const QByteArray& image, double Left, double Top, double Width, double Height) const;
    // The shapes as they are now (deleting while walking is safe).
    std::vector<Shape> liste() const;
    std::vector<Shape>::const_iterator begin() const;
    std::vector<Shape>::const_iterator end() const;

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
    std::shared_ptr<detail::Feuille> m_feuille;
    mutable std::vector<Shape> m_instantane;
};

class PageSetup {
public:
    PageSetup(std::shared_ptr<detail::ClasseurDonnees> c, std::shared_ptr<detail::Feuille> f)
        : m_classeur(std::move(c)), m_feuille(std::move(f)) {}
    // Print scale in percent (10 to 400); 0 when the sheet is fitted to pages.
    int Zoom() const;
    void Zoom(int pourcent) const;
    // Margins in points.
    double LeftMargin() const;
    void LeftMargin(double points) const;
    double RightMargin() const;
    void RightMargin(double points) const;
    double TopMargin() const;
    void TopMargin(double points) const;
    double BottomMargin() const;
    void BottomMargin(double points) const;
    double HeaderMargin() const;
    void HeaderMargin(double points) const;
    double FooterMargin() const;
    void FooterMargin(double points) const;
    // xlPortrait or xlLandscape.
    int Orientation() const;
    void Orientation(int orientation) const;
    // The paper's code (xlPaperA4).
    int PaperSize() const;
    void PaperSize(int code) const;
    // The part of the sheet printed ("$A$1:$X$123"), and the rows printed
    // again at the top of every page ("$1:$8"); empty when unset.
    QString PrintArea() const;
    void PrintArea(const QString& adresse) const;
    QString PrintTitleRows() const;
    void PrintTitleRows(const QString& lignes) const;
    // The columns printed again at the left of every page ("$A:$A"), beside
    // the title rows already set (set the rows first).
    void PrintTitleColumns(const QString& colonnes) const;
    // The sheet printed as many pages wide and tall as given, the scale made
    // to fit (0: as many pages as the other direction needs); setting either
    // replaces the zoom, as the zoom replaces them.
    int FitToPagesWide() const;
    void FitToPagesWide(int pages) const;
    int FitToPagesTall() const;
    void FitToPagesTall(int pages) const;

private:
    double marge(int cote) const;
    void marge(int cote, double points) const;
    QString nomDefini(const char* nom) const;
    void nomDefini(const char* nom, const QString& adresse) const;
    void ajuste(const char* attribut, int pages) const;
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
    std::shared_ptr<detail::Feuille> m_feuille;
};

// The manual page breaks above rows.
class HPageBreaks {
public:
    HPageBreaks(std::shared_ptr<detail::ClasseurDonnees> c, std::shared_ptr<detail::Feuille> f)
        : m_classeur(std::move(c)), m_feuille(std::move(f)) {}
    int Count() const;
    // A break above the first row of Before.
    void Add(const Range& Before) const;

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
    std::shared_ptr<detail::Feuille> m_feuille;
};

class Worksheet {
public:
    Worksheet() = default;
    Worksheet(std::shared_ptr<detail::ClasseurDonnees> c, std::shared_ptr<detail::Feuille> f)
        : m_classeur(std::move(c)), m_feuille(std::move(f)) {}

    QString Name() const;
    // Refused (ErreurZor 1004, the name unchanged) when empty, longer than 31
    // characters, holding : \ / ? * [ ], starting or ending with an
    // apostrophe, "Historique"/"History", or the name of another sheet (case
    // not counted). Defined names and formulas that name the sheet follow it.
    void Name(const QString& nom) const;
    int Index() const;
    int Type() const;
    // xlSheetVisible, xlSheetHidden or xlSheetVeryHidden, as the workbook says.
    int Visible() const;

    classeur::Range Cells(int ligne, int colonne) const;
    // "A1", "$A$1", "S9:S9", "A8:AM12", "1:8", "A:C".
    classeur::Range Range(const QString& adresse) const;
    classeur::Range Range(const classeur::Range& coin1, const classeur::Range& coin2) const;
    classeur::Range Rows(int ligne) const;
    classeur::Range Rows(const QString& lignes) const;
    classeur::Range Columns(int colonne) const;
    classeur::Range Columns(const QString& colonnes) const;
    // From the first to the last cell the sheet holds (A1 when it holds none).
    classeur::Range UsedRange() const;
    classeur::Shapes Shapes() const { return classeur::Shapes(m_classeur, m_feuille); }
    classeur::PageSetup PageSetup() const { return classeur::PageSetup(m_classeur, m_feuille); }
    classeur::HPageBreaks HPageBreaks() const { return classeur::HPageBreaks(m_classeur, m_feuille); }

    void Select() const;
    void Activate() const;
    // Pastes the clipboard at the selected cell of this sheet, or at Destination.
    void Paste() const;
    void Paste(const classeur::Range& Destination) const;
    Workbook Parent() const;

    // The cells the file holds (with a value or a format), row by row.
    std::vector<std::pair<int, int>> CellulesPresentes() const;

    // A name of the workbook local to this sheet (a defined name with its
    // localSheetId, as spreadsheet programs keep them): the formula it stands
    // for as the workbook holds it ("'Export 1'!$W:$W", or "#REF!" once a
    // spreadsheet deleted what it designated), empty when the sheet has no
    // such name. Spreadsheets move such names with the cells they designate
    // (a column cut and pasted, inserted or deleted before them).
    QString NomLocal(const QString& nom) const;
    // Gives this sheet the local name nom for the area adresse of this sheet
    // ("$W:$W", "$C$1"); an empty adresse removes it.
    void NomLocal(const QString& nom, const QString& adresse) const;

    const std::shared_ptr<detail::ClasseurDonnees>& classeur() const { return m_classeur; }
    const std::shared_ptr<detail::Feuille>& feuille() const { return m_feuille; }

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
    std::shared_ptr<detail::Feuille> m_feuille;
};

class Sheets {
public:
    explicit Sheets(std::shared_ptr<detail::ClasseurDonnees> c) : m_classeur(std::move(c)) {}
    int Count() const;
    // By position from 1, or by name (case not counted); ErreurZor 9 when
    // there is no such sheet.
    Worksheet Item(int index) const;
    Worksheet Item(const QString& nom) const;
    Worksheet operator()(int index) const { return Item(index); }
    Worksheet operator()(const QString& nom) const { return Item(nom); }
    // A new empty worksheet before Before, or after After, or before the
    // active sheet; it becomes the active sheet.
    Worksheet Add(const std::optional<Worksheet>& Before = std::nullopt,
                  const std::optional<Worksheet>& After = std::nullopt) const;

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
};

class Workbook {
public:
    Workbook() = default;
    explicit Workbook(std::shared_ptr<detail::ClasseurDonnees> c) : m_classeur(std::move(c)) {}

    classeur::Sheets Sheets() const;
    Worksheet Sheets(int index) const { return Sheets().Item(index); }
    Worksheet Sheets(const QString& nom) const { return Sheets().Item(nom); }
    Worksheet Sheets(const char* nom) const { return Sheets().Item(QString::fromUtf8(nom)); }
    Worksheet ActiveSheet() const;
    QString Name() const;
    QString FullName() const;
    // Writes the workbook (.xlsx) into a file beside the target and renames it
    // over the target once complete: a failure leaves the target as it was.
    // A file whose name the program builds is saved with Liens::Refuses: never
    // through a link of that name.
    void SaveAs(const QString& FileName, int FileFormat = xlOpenXMLWorkbook,
                enregistrement::Liens liens = enregistrement::Liens::Suivis) const;
    void Save() const;
    void Close(bool SaveChanges = false) const;
    void Activate() const;
    bool Saved() const;
    // The bytes of the .xlsx file that SaveAs would write.
    QByteArray EnregistrerEnOctets() const;

    explicit operator bool() const { return bool(m_classeur); }
    const std::shared_ptr<detail::ClasseurDonnees>& classeur() const { return m_classeur; }

private:
    std::shared_ptr<detail::ClasseurDonnees> m_classeur;
};

// Dates every entry of the workbooks written from now on with this date
// (nullopt: the time of writing). The templates generated at build time use a
// fixed date so that every build gives the same bytes.
void FixeDateEntrees(std::optional<time_t> date);

class Workbooks {
public:
    explicit Workbooks(std::shared_ptr<detail::ApplicationDonnees> a) : m_app(std::move(a)) {}
    // A new workbook with one empty sheet.
    Workbook Add() const;
    // A new workbook made from the file Template, which is only read. Refused
    // with a French description: a missing file, a file that is not a
    // workbook, a damaged or truncated one, a legacy .xls or .xlsb workbook,
    // a password-protected one, parts too large or too deeply nested.
    Workbook Add(const QString& Template) const;
    Workbook Add(const char* Template) const { return Add(QString::fromUtf8(Template)); }
    // The same from a copy of the file nom, which the messages name.
    Workbook Add(const QString& copie, const QString& nom) const;
    // The same from the bytes of a file; nom names it in the messages.
    Workbook AjouterDepuisOctets(const QByteArray& contenu, const QString& nom) const;
    int Count() const;
    Workbook Item(int index) const;
    Workbook operator()(int index) const { return Item(index); }

private:
    std::shared_ptr<detail::ApplicationDonnees> m_app;
};

// The application object. A default-constructed one is unset (Nothing): using
// it raises ErreurZor 91. lectbd::OuvreExcel gives a set one.
class Application {
public:
    Application() = default;
    static Application Nouvelle();

    explicit operator bool() const { return bool(m_app); }
    classeur::Workbooks Workbooks() const;
    // The workbook last added or activated; unset when none is open.
    Workbook ActiveWorkbook() const;
    Worksheet ActiveSheet() const;
    // The range last selected on the active sheet (A1 by default).
    Range Selection() const;
    bool Visible() const;
    void Visible(bool visible) const;
    bool DisplayAlerts() const;
    void DisplayAlerts(bool alertes) const;
    // False empties the clipboard.
    void CutCopyMode(bool mode) const;
    // Closes every workbook without saving.
    void Quit() const;

private:
    const std::shared_ptr<detail::ApplicationDonnees>& app() const;
    std::shared_ptr<detail::ApplicationDonnees> m_app;
};

}
