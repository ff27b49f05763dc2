#pragma once
// Small stateless helpers shared by every part of the program: rounding,
// text to number, angles, Yes/No codes, nature codes, file and folder tests.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ModMain {
// Rounds to n decimals: up only when the remainder is strictly above one half
// (so an exact half goes down, for negative values too); 0 stays 0.
double Arrondi(double x, int n);
// The same for a database or grid value: Null or a text that is not a number gives 0.
double Arrondi(const QVariant& x, int n);
// Commas read as points, then the number at the start of the text (blanks
// skipped anywhere); 0 when there is none. Never the reading of a box: a box
// reads by NombreCase.
double ValeurTexte(const QString& texte);
// The one rule by which every number box of the program reads its text: the
// whole text, blanks at its ends apart, is one number with a comma or a point
// as decimal separator (Texte::Nombre). Anything else is refused, group
// separators included ("1 234,5" with a blank, a no-break or a narrow
// no-break space: no box reads thousands), as are "7,5,5", "12 m" and an
// empty text. True and the number in *x when the text is one.
bool NombreCase(const QString& texte, double* x);
// The same for a value about to be stored: the number, or an ErreurZor (type
// mismatch) whose text names the box: "La case « Longueur de la portée »
// doit contenir un nombre : « 1 234,5 » n'en est pas un."
double NombreCase(const QString& texte, const QString& nomCase);
// The message of that refusal.
QString RefusNombreCase(const QString& texte, const QString& nomCase);
// The number at the start of the text without that replacement: a decimal
// comma ends the number ("12,5" reads 12); blanks skipped as above.
double Val(const QString& texte);
// Either of the two (virguleEnPoint: ValeurTexte); *depasse, when given, tells
// whether the number at the start of the text is too large to be held (it
// then reads 0).
double NombreEnTete(const QString& texte, bool virguleEnPoint, bool* depasse = nullptr);
// The program's pi, and one grade in radians as the wind steps use it.
constexpr double Pi = 3.1415926;
constexpr double RadiansParGrade = 0.015707963;
// Grades to radians: angle x Pi / 200.
double GradesEnRadians(double angle);
// Key filter of numeric boxes: control keys, digits, the decimal separators
// (the comma of a French keyboard and of its numeric keypad, the point) and
// "-" pass; returns the key, or 0 when it is refused (with a beep).
int FiltreTouchesNumeriques(int KeyAscii);
}

namespace Utile {
template <class T> T Maxi(const T& a, const T& b) { return b < a ? a : b; }
template <class T> T Mini(const T& a, const T& b) { return b < a ? b : a; }

// Position of the first entry equal to texte (trimmed, upper-cased); -1 when none.
int IndexDansListe(const QString& texte, const QStringList& liste);
// The same on the first three characters; -1 for a text of two characters or fewer.
int IndexDansListeDebut(const QString& texte, const QStringList& liste);

bool FichierExiste(const QString& chemin);
// File name after the last separator ("/" or "\").
QString NomFichierSeul(const QString& chemin);
// Folder up to and including the last separator; the application folder when none.
QString RepertoireFichier(const QString& chemin);
double ZeroIfNull(const QVariant& valeur);
QString ZLSIfNull(const QVariant& valeur);
void CreeArborescence(const QString& chemin);
bool RepertoireExiste(const QString& chemin);
// An ordinary file matching the pattern (wildcards allowed in the file name).
bool FichierPresent(const QString& chemin);
QString OuiNon(int valeur);
int CodeOuiNon(const QString& texte);
bool EstClasseFiltree(const QString& classe);
// The text without the characters no file name may hold: / \\ : * ? " < > |,
// the control characters and the bidirectional controls (which would show a
// name reversed in a file list).
QString NomFichierValide(const QString& texte);
// The one rule by which two pole names are the same pole's: the name cleaned
// as a file name, trimmed of white space (no-break spaces included), composed
// (NFC) and case-folded. Per-pole files, photos, the rename check and the
// reader all compare names by this key.
QString CleNomAppui(const QString& nom);
// True when two pole names have one key (CleNomAppui): they would give one
// per-pole export file and one set of photos.
bool MemeFichierAppui(const QString& nom1, const QString& nom2);
// True when the name holds a character no file name may hold: one that
// NomFichierValide leaves out.
bool NomFichierInterdit(const QString& nom);
QString LibelleNature(const QString& code);
// The natures' captions in the order the pole windows' lists offer them.
const QStringList& LibellesNatures();
QString CodeNature(const QString& libelle);
// True when the two paths name one file or folder: the same path once made
// absolute and clean, or two paths that lead to it (through links). False
// when either is empty.
bool MemeFichier(const QString& a, const QString& b);
// Joins a folder and a name with the platform separator.
QString Chemin(const QString& dossier, const QString& nom);
}

namespace calcom {
double ArcCos(double x);
double ArgCh(double x);
double Ch(double x);
double HauteurHorsSol(double Hauteur);
}
