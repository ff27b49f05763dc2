#pragma once
// The photo files of a study as the program reads them when it needs them:
// what is in the photo folder now is what counts. Each read leaves a digest
// of what it found, so that a save replaces or deletes a file only while it
// is still byte for byte what the program last wrote or read there.
#include <QByteArray>
#include <QString>
#include <functional>

class clsZOR;

namespace photos {

// The photo file chemin as the disk holds it now: chemin itself, else, when
// its extension is ".jpg", the same name with that extension in other case
// (a camera's "P1_2.JPG"), the one rule on every disk. Empty when there is
// none, or what is there is no ordinary file.
QString PhotoPresente(const QString& chemin);
// Whether octets begin as a JPEG or a PNG picture does.
bool EstUnePhoto(const QByteArray& octets);
// The file of photo k (1 to 4) of z now; empty when z has none.
QString Photo(const clsZOR& z, int k);

// A photo file read whole: its bytes, or why it could not be, in words
// naming no file: the cause of a read error, or what the file is ("n'est
// pas un fichier ordinaire", "change pendant sa lecture..."); with note, the digest of the bytes is noted under chemin
// (what the program read there).
struct Lue {
    QByteArray octets;
    QString cause;
    int erreur = 0;  // the system's error, 0 when the file was read or is no photo
    bool change = false;  // it changed while it was read (a copy under way)
    bool ok() const { return cause.isEmpty(); }
};
Lue LitPhoto(const QString& chemin, bool note = true);

// The digest of bytes, and that noted for chemin (what the program last
// wrote or read there; empty when none).
QByteArray Empreinte(const QByteArray& octets);
void NoteEmpreinte(const QString& chemin, const QByteArray& empreinte);
QByteArray EmpreinteNotee(const QString& chemin);
// Whether the file chemin is byte for byte what the program last wrote or
// read there; false when nothing was noted, the file changed, grows, or
// cannot be read.
bool EstLaNotre(const QString& chemin);

// The cause of a failure to read a photo file, in words.
QString CauseLecture(int erreur);

namespace essai {
// For the tests: the disk of the photo folder refusing what a network share
// refuses, a read failing, a file growing while it is read, and a save
// stopping dead before one of its changes of the disk, as a killed program
// does (Arret is thrown there).
struct Disque {
    bool sansEchange = false;  // no rename with flags (no "without replacing")
    bool sansLiens = false;    // no hard link (the save makes none: a disk as shares are)
    int renommageEnEchec = 0;  // the n-th rename of the save fails (from 1; 0: none)
    int arretAvant = 0;        // the save stops before its n-th change (from 1; 0: never)
    // Called before each photo file is read: the error the read then fails
    // with (0: none).
    std::function<int(const QString&)> echecLecture;
    // Called with each photo file once opened for reading, before it is read.
    std::function<void(const QString&)> pendantLecture;
    int changements = 0;  // the changes the last save made, counted
    QString changement;   // the last change begun, in words
    int renommages = 0;
};
Disque& disque();
struct Arret {};
}

}
