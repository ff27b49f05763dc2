#pragma once
// A workbook other programs work on too: a spreadsheet program that has it
// open, another window of this program, a colleague on a shared disk.
//
// - What a file held when the study read or saved it (Empreinte): its size,
//   its time and a digest of its bytes, so that a save finds out that the
//   file changed since, whoever changed it.
// - The lock files other programs keep beside a workbook they have open
//   (LibreOffice: ".~lock.<name>#", naming the user, the machine and the
//   time; Excel: "~$<name>", naming the user), read to say who has it open
//   and since when; one left by a program that stopped is told apart.
// - This program's own lock (VerrouPropre), in LibreOffice's form, so that a
//   LibreOffice user opening the workbook is warned in turn.
// - One save at a time in a folder (AttenteEnregistrement): a save waits for
//   the one another window of the program has begun.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <future>
#include <memory>
#include <vector>

namespace partage {

// What a file holds: whether it exists, its size, its time of change and a
// digest (BLAKE2b) of its bytes.
struct Empreinte {
    bool existe = false;
    qint64 taille = 0;
    qint64 modifie = 0;  // nanoseconds since the epoch
    bool ordinaire = false;  // an ordinary file (not a folder, a pipe, a device)
    QByteArray somme;    // empty until computed, or when it cannot be read

    // The file as it is now, its digest computed.
    static Empreinte De(const QString& chemin);
    // Whether the file holds now what it held then (a file touched without
    // change is the same); *maintenant receives what it holds now.
    bool memeContenuQue(const QString& chemin, Empreinte* maintenant = nullptr) const;
    QDateTime date() const;
};

// A private copy of a file the program read, in a folder of its own
// (removed when the program ends): what the study goes on reading when the
// file changes or goes. The copy is removed when its last holder lets it go.
class CopiePrivee {
public:
    explicit CopiePrivee(QString chemin) : m_chemin(std::move(chemin)) {}
    ~CopiePrivee();
    CopiePrivee(const CopiePrivee&) = delete;
    CopiePrivee& operator=(const CopiePrivee&) = delete;
    const QString& chemin() const { return m_chemin; }

private:
    QString m_chemin;
};

// The file as it is now, read once in large pieces: its digest, and a private
// copy of the same bytes into *copie (null when the file is not an ordinary
// one or the copy could not be written, a full disk; the digest is computed
// all the same). With somme, the digest of a copy made is computed meanwhile
// by another thread and given there (Empreinte::somme left empty).
Empreinte EmpreinteEtCopie(const QString& chemin, std::shared_ptr<const CopiePrivee>* copie,
                           std::future<QByteArray>* somme = nullptr);

// A lock file of another program beside a workbook.
struct Verrou {
    enum class Programme { LibreOffice, Excel, ZorNx };
    Programme programme = Programme::LibreOffice;
    QString fichier;    // the lock file
    QString qui;        // the user it names (empty when it names none)
    QString login;      // the login it names
    QString machine;    // the machine, when it names one
    QDateTime depuis;   // the time it names, or the lock file's time
    qint64 pid = 0;     // the process of another window of this program
    // A lock file there that cannot be read, or empty: someone has the
    // workbook open, qui then names the lock file's owner.
    bool illisible = false;
    // Left by a program that stopped: certainly this machine's, this user's
    // and no longer running (this program's process gone, or started after
    // the lock was made; no LibreOffice of this user running).
    bool perime = false;

    // "ouvert dans LibreOffice par Jean Dupont (machine pc-jean) depuis le
    // 13/12/2026 à 15:20"
    QString description() const;
};

// The lock files beside the workbook classeur that are not this process's
// own, the stale ones marked.
std::vector<Verrou> Verrous(const QString& classeur);
// The lock files not stale, described in one sentence each; empty when none.
QString VerrousEnCours(const QString& classeur);

// This process's lock on a workbook, in LibreOffice's form (".~lock.<name>#":
// "<name> (ZOR NX),<user>,<machine>,<date>,zornx:<pid>;"), made when the name
// is free or holds a stale lock, removed when this object goes (only while
// the file still holds it). Nothing is made in a folder that cannot be
// written.
class VerrouPropre {
public:
    explicit VerrouPropre(QString classeur);
    ~VerrouPropre();
    VerrouPropre(const VerrouPropre&) = delete;
    VerrouPropre& operator=(const VerrouPropre&) = delete;
    bool tenu() const { return m_tenu; }
    const QString& classeur() const { return m_classeur; }

private:
    QString m_classeur, m_fichier;
    QByteArray m_contenu;
    bool m_tenu = false;
};
// The name of the lock file of a workbook: ".~lock.<name>#" beside it.
QString FichierVerrou(const QString& classeur);

// The locks this process keeps on the files of the study open (the workbook
// read, the annexes it wrote), given up together when the study goes, or
// when the program ends (a logout or a shutdown included).
void TientVerrou(const QString& classeur);
void LacheVerrous();

// Saves into one folder one at a time, across the windows of the program:
// while this object lives, another one on a file of the same folder waits
// (letting the events of the window run). The folder is locked by the
// system (flock); where the disk refuses that lock (a share without a lock
// manager), by a lock file beside the file, made with exclusive creation
// (".~lock.ZOR NX enregistrement#"); one held too long by another machine
// or another user is told, and the user chooses to go on or not.
class AttenteEnregistrement {
public:
    explicit AttenteEnregistrement(const QString& fichier);
    ~AttenteEnregistrement();
    AttenteEnregistrement(const AttenteEnregistrement&) = delete;
    AttenteEnregistrement& operator=(const AttenteEnregistrement&) = delete;
    // Whether it had to wait for another save.
    bool aAttendu() const { return m_attendu; }
    // Whether the user chose not to save, another save holding the folder.
    bool abandonne() const { return m_abandon; }
    void libere();

private:
    // One step of the wait: the hourglass, the window's events, 50 ms.
    void patiente();
    int m_fd = -1;
    QByteArray m_fichier, m_contenu;  // the lock file made, and what it holds
    bool m_attendu = false;
    bool m_abandon = false;
    bool m_compte = false;
};
// The lock file of the saves of a folder, where the system's lock fails.
QString FichierVerrouEnregistrement(const QString& fichier);

// For tests: the system's lock refused as a share refuses it, and how long
// a save waits for another one's lock file before asking (milliseconds).
namespace essais {
void flockRefuse(bool refuse);
void attenteVerrouFichier(int millisecondes);
}
// A write of the study under way (a save, an export, the calibration), from
// its first question to its last message: the end of a session (a logout)
// waits for it to end, never runs inside it.
class EcritureEnCours {
public:
    EcritureEnCours();
    ~EcritureEnCours();
    EcritureEnCours(const EcritureEnCours&) = delete;
    EcritureEnCours& operator=(const EcritureEnCours&) = delete;
};
// How many writes are under way in this process.
int EcrituresEnCours();

// The file written and known for what it holds: the save under way lets
// the other windows' saves go on (before it tells the user it is done).
void FinEcriture();

}
