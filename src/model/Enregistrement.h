#pragma once
// Saving a file in one step. The new content is written into a hidden
// temporary file beside the target (".<name>.<8 hex digits>.tmp"), every write
// checked, flushed to the disk, and only then renamed over the target: any
// byte that did not reach the disk leaves the earlier file as it was, and the
// failure is told with the file's name and its cause in words.
//
//   enregistrement::FichierAtomique f(chemin);
//   if (!f.ouvre() || !f.ecrit(octets) || !f.valide())
//       montre(f.message());   // "Le fichier « … » n'a pas pu être enregistré : disque plein. …"
//
// A save killed midway leaves its temporary behind; the next save of the same
// target removes it (only temporaries of that target no live save holds).
#include <QByteArray>
#include <QString>

namespace enregistrement {

// The cause of a failed system call in words a user can act on
// ("disque plein", "accès refusé", ...).
QString Cause(int erreurSysteme);

// "Le fichier « chemin » n'a pas pu être enregistré : <cause>." followed by
// " Le fichier précédent est conservé." when there was one.
QString MessageEchec(const QString& chemin, const QString& cause, bool precedentConserve);

// True when nomFichier (a bare file name) is a temporary of a save of cible.
bool EstTemporaireDe(const QString& nomFichier, const QString& cible);

// Removes the temporaries left beside cible by saves that were killed; those
// of a save still running are kept. The number removed.
int SupprimeTemporairesAbandonnes(const QString& cible);

// How a save treats a link under the target's name.
enum class Liens {
    // The file the link leads to is replaced, the link kept: a file the user
    // named himself.
    Suivis,
    // Nothing is written through the link, wherever it leads: a file whose
    // name the program builds from a study's data, in a folder that may have
    // come from elsewhere with links of those names. The save is refused,
    // naming the link; should a link take the name while the save runs, the
    // new file replaces the link itself, never the file it leads to.
    Refuses,
    // As Refuses, and the folder holding the file is not entered through a
    // link either: a folder whose name the program builds (a study's photo
    // folder), checked in the same step as it is opened.
    RefusesAvecDossier,
};

// When chemin is a link, whatever it leads to, the message refusing to write
// through it ("Le fichier « … » est un lien vers « … » : il n'est pas
// remplacé."); empty otherwise.
QString LienRefuse(const QString& chemin);

// For a file or folder whose name the program builds under the folder base:
// the message refusing the first link met from below base down to chemin
// (chemin included), each folder on the way looked at; empty when there is
// none. base itself, the folder the user chose, may be a link. When chemin is
// not under base only chemin itself is looked at.
QString LienSurLeChemin(const QString& chemin, const QString& base);

// Why nothing can be written into the folder dossier (or made there, when
// it does not exist yet: the first folder above it that exists is looked at),
// in words: "accès refusé", "disque en lecture seule", or that a file bears
// the folder's name. Empty when it can be written, as far as the rights tell.
QString DossierNonEcrit(const QString& dossier);

// The whole content of the ordinary file nom of the open folder dossier
// (AT_FDCWD: nom is a path), read to its end whatever its size says (a file
// of /proc says 0), never through a link at its last step, never from a pipe
// or a device. Empty when it cannot be read or holds more than limite bytes.
QByteArray LitFichierOrdinaire(int dossier, const QByteArray& nom, qint64 limite);

class FichierAtomique {
public:
    explicit FichierAtomique(QString cible, Liens liens = Liens::Suivis);
    ~FichierAtomique();  // abandons the save unless it was validated
    FichierAtomique(const FichierAtomique&) = delete;
    FichierAtomique& operator=(const FichierAtomique&) = delete;

    // Creates the temporary (after removing abandoned ones). False on failure.
    bool ouvre();
    // Appends bytes; false once any write has failed (later ones do nothing).
    bool ecrit(const char* donnees, qint64 taille);
    bool ecrit(const QByteArray& octets) { return ecrit(octets.constData(), octets.size()); }
    // Flushes everything to the disk, keeps the earlier file's permissions and
    // renames the temporary over the target. False, the target untouched and
    // the temporary removed, when anything failed since ouvre.
    bool valide();
    // Drops the temporary; the target is untouched.
    void abandonne();

    bool ouvert() const { return m_fd >= 0; }
    bool enEchec() const { return m_erreur != 0; }
    const QString& cible() const { return m_cible; }
    const QString& temporaire() const { return m_temporaire; }
    // errno of the first failure, 0 when none.
    int erreurSysteme() const { return m_erreur; }
    // Whether the target existed when the save began.
    bool precedentExiste() const { return m_precedent; }
    // The cause of the failure in words (Cause).
    QString cause() const;
    // The user's message for the failure (MessageEchec), or the refusal of a
    // link (LienRefuse).
    QString message() const;
    // The refusal of a link in words; empty when no link was refused.
    const QString& refus() const { return m_refus; }

private:
    bool vide();
    bool ecritTout(const char* p, qint64 taille);
    void echoue(int erreur);

    QString m_cible;
    Liens m_liens;
    QString m_reel;  // the file replaced: the target, or the file it links to
    QString m_temporaire;
    QByteArray m_nomReel, m_nomTemporaire;  // names inside m_dossier
    QString m_refus;  // the link refused, in words
    int m_dossier = -1;  // the folder of m_reel, opened once: every step acts in it
    QByteArray m_tampon;
    int m_fd = -1;
    int m_erreur = 0;
    bool m_precedent = false;
};

// Writes octets to chemin in one step; on failure *message (when given)
// receives the user's message. True on success.
bool EcritFichier(const QString& chemin, const QByteArray& octets, QString* message = nullptr,
                  Liens liens = Liens::Suivis);

}
