#pragma once
// Numbers to text and back, code page and dates, independent of the locale
// of the process (Qt sets the C library's locale from the environment).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <QStringList>

namespace Texte {

// The text as it holds within largeur, as mesure measures it: whole, or cut
// with an ellipsis marking the cut, between two whole characters.
QString CoupeAvecPoints(const QString& texte, double largeur, const std::function<double(const QString&)>& mesure);
// The text without its last character: a letter with its accents, a
// character written with two UTF-16 units, are one character.
QString SansDernierCaractere(const QString& texte);

// General form: full stop, a leading blank for a value that is not negative,
// no zero before the point, 15 significant digits (" .5", "-.5", " 10.1").
QString Str(double x);
// The same without the leading blank (a number concatenated into a text).
QString StrSansBlanc(double x);
// Regional form: the user's decimal separator, no group separator, no
// trailing zeros, no leading blank, 15 significant digits.
QString CStr(double x);
// Regional form with an explicit decimal separator (tests, fixed locales).
QString CStr(double x, QChar separateur);
// A length on a plan ("Portée" labels): a blank before a value that is not
// negative, the regional form, " m" (" 32,25 m" on a French machine), so
// that a plan prints its spans as it prints its angles.
QString LongueurPlan(double x);
// Decimal separator of the user's locale.
QChar SeparateurDecimal();

// True when the whole text is one number, blanks at its ends apart, with a
// comma or a point as its decimal separator ("12,5", " 12.5 ", "-3", "1e3"),
// the number then in *x; false for a text that only begins with one ("12 m",
// "4O", "12d1", "0x10"), an empty text, or a number beyond the doubles. The
// rule by which a typed text or a text cell holds a number.
bool Nombre(const QString& texte, double* x = nullptr);

// Shortest text that reads back to the same double, with a point ("0.1", "-2.5", "3").
QString Exact(double x);

// Windows-1252 bytes of a text; a character outside the code page becomes "?".
QByteArray EnWindows1252(const QString& texte);
QString DeWindows1252(const QByteArray& octets);

// A list for a message box: the lines joined by CRLF, at most max of them,
// then "... et n autres." for those left out, so that the box fits the screen.
QString Lignes(const QStringList& lignes, int max = 20);

// "dd/mm/yyyy hh:nn:ss" (log) and "d / m / yyyy" (report headers).
QString DateHeureLog(const QDateTime& t);
QString DateRapport(const QDate& d);

}
