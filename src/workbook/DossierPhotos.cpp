#include "workbook/DossierPhotos.h"
#include "model/Enregistrement.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Texte.h"
#include "model/clsZOR.h"
#include "results/InventairePhotos.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace photos {

namespace {

// A folder opened once; every step acts in it by name.
class Dossier {
public:
    Dossier() = default;
    explicit Dossier(int fd) : m_fd(fd) {}
    ~Dossier()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Dossier(Dossier&& d) noexcept : m_fd(std::exchange(d.m_fd, -1)) {}
    Dossier& operator=(Dossier&& d) noexcept
    {
        std::swap(m_fd, d.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }
    bool ouvert() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

Dossier ouvreDossier(int parent, const QByteArray& nom)
{
    return Dossier(::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// ---- Each change of the disk a save makes goes through these, so that the
// tests can make the disk refuse what a network share refuses and stop the
// save dead between two changes, as a killed program does.
void change(const QString& quoi)
{
    essai::Disque& d = essai::disque();
    ++d.changements;
    d.changement = quoi;
    if (d.arretAvant > 0 && d.changements == d.arretAvant)
        throw essai::Arret{};
}

int renomme(int dossier, const QByteArray& de, const QByteArray& vers, unsigned drapeaux = 0)
{
    change(QStringLiteral("renomme %1 en %2%3")
               .arg(QFile::decodeName(de), QFile::decodeName(vers),
                    drapeaux != 0 ? QStringLiteral(" sans remplacer") : QString()));
    essai::Disque& d = essai::disque();
    if (drapeaux != 0 && d.sansEchange) {
        errno = EINVAL;
        return -1;
    }
    if (++d.renommages == d.renommageEnEchec) {
        errno = EIO;
        return -1;
    }
    return drapeaux != 0 ? ::renameat2(dossier, de.constData(), dossier, vers.constData(), drapeaux)
                         : ::renameat(dossier, de.constData(), dossier, vers.constData());
}

bool present(int dossier, const QByteArray& nom, struct stat* st = nullptr)
{
    struct stat s {};
    return ::fstatat(dossier, nom.constData(), st ? st : &s, AT_SYMLINK_NOFOLLOW) == 0;
}

// Renames de onto vers unless vers exists: by the disk's own rename without
// replacing, else, where the disk has none (a network share, exFAT), by a
// look then a plain rename. EEXIST when vers exists.
int renommeSansRemplacer(int dossier, const QByteArray& de, const QByteArray& vers)
{
    if (renomme(dossier, de, vers, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (present(dossier, vers))
        return EEXIST;
    return renomme(dossier, de, vers) == 0 ? 0 : errno;
}

int supprime(int dossier, const QByteArray& nom)
{
    change(QStringLiteral("supprime ") + QFile::decodeName(nom));
    return ::unlinkat(dossier, nom.constData(), 0) == 0 ? 0 : errno;
}

// The temporaries of the save: ".~z" then hexadecimal digits, never longer
// than the name of the file they become (a disk may hold that name and no
// longer one).
const QByteArray kDebutProvisoire = QByteArrayLiteral(".~z");

// A name for a temporary of the file nom: ours by its start and its hex
// digits, never longer than nom (a disk that takes nom takes it).
QByteArray nomProvisoire(const QByteArray& nom)
{
    const qsizetype chiffres = std::clamp<qsizetype>(nom.size() - kDebutProvisoire.size(), 1, 16);
    return kDebutProvisoire +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0').left(chiffres);
}

// Writes octets, flushed to the disk, into a new temporary of dossier for the
// file nom; its name, or the error in *erreur.
QByteArray ecritProvisoire(int dossier, const QByteArray& nom, const QByteArray& octets, int* erreur)
{
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray n = nomProvisoire(nom);
        change(QStringLiteral("écrit %1 pour %2").arg(QFile::decodeName(n), QFile::decodeName(nom)));
        const int fd = ::openat(dossier, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *erreur = errno;
            return QByteArray();
        }
        int e = 0;
        for (qsizetype fait = 0; e == 0 && fait < octets.size();) {
            const ssize_t m = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
            if (m < 0 && errno != EINTR)
                e = errno;
            else if (m > 0)
                fait += m;
        }
        if (e == 0 && ::fsync(fd) != 0)
            e = errno;
        if (::close(fd) != 0 && e == 0)
            e = errno;
        if (e != 0) {
            ::unlinkat(dossier, n.constData(), 0);
            *erreur = e;
            return QByteArray();
        }
        return n;
    }
    *erreur = EEXIST;
    return QByteArray();
}

QString natif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// The alias of a pole saved under nom in the sheet feuille: the sheets where
// it bore another name, then this one. A pole never renamed has one pair,
// however many sheets the workbook holds.
QStringList aliasDe(const QStringList& alias, const QString& feuille, const QString& nom)
{
    QStringList r;
    for (qsizetype i = 0; i + 1 < alias.size(); i += 2)
        if (alias[i + 1] != nom && alias[i] != feuille)
            r << alias[i] << alias[i + 1];
    return r << feuille << nom;
}

// ---- One save of the photo folder, step by step.
class Sauvegarde {
public:
    Sauvegarde(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille, bool remplaceAutre)
        : m_poles(poles), m_annexe(annexe), m_feuille(feuille), m_remplaceAutre(remplaceAutre),
          m_dossier(DossierPhotos(annexe)), m_nom(QFile::encodeName(QFileInfo(m_dossier).fileName()))
    {
    }

    bool ouvre();
    void retireLesRestes();
    void metAPartCeluiDUneAutreEtude();
    void quoiChange();
    void ecritChaqueFichier();
    void retireChaqueFichier();
    void ecritInventaire();
    void nommeLesFichiers();
    QString nomDesFichiers(const clsZOR& z) const;
    QString bilan() const;

    bool sansDossier() const { return m_dossier.isEmpty(); }
    const QString& refus() const { return m_refus; }

private:
    // A photo of the study for the folder: the picture source, to become the
    // file nom.
    struct Ecriture {
        ZORPtr z;
        int k = 0;
        QString source;
        QByteArray nom;
        QByteArray provisoire{}, empreinte{};  // the temporary written, the digest of its bytes
        bool faite = false;
    };
    QString chemin(const QByteArray& nom) const { return m_dossier + QLatin1Char('/') + QFile::decodeName(nom); }
    QString cheminPhoto(const QString& nomAppui, int k) const
    {
        const QString n = NomPhoto(nomAppui, k);
        return n.isEmpty() ? QString() : m_dossier + QLatin1Char('/') + n;
    }
    // The entry of the folder a photo file is now under (its extension's
    // case may differ), empty when none.
    QByteArray entree(const QString& fichier) const
    {
        const QString p = PhotoPresente(fichier);
        return p.isEmpty() || QFileInfo(p).absolutePath() != QFileInfo(m_dossier).absoluteFilePath()
                   ? QByteArray()
                   : QFile::encodeName(QFileInfo(p).fileName());
    }
    bool creeDossier();
    void prepare(Ecriture& e);
    bool metEnPlace(Ecriture& e);
    void suitLAppui(const Ecriture& e, const QByteArray& present);
    void garde(const ZORPtr& z, int k, const QString& ligne)
    {
        m_gardees << ligne;
        m_gardeesParLEtude.insert({z.get(), k});
    }

    const std::vector<ZORPtr>& m_poles;
    const QString m_annexe, m_feuille;
    const bool m_remplaceAutre;
    const QString m_dossier;
    const QByteArray m_nom;
    Dossier m_parent, m_ici;
    QString m_refus;  // why the folder could not be used at all
    bool m_lien = false;  // the folder is a link
    QString m_aPart;  // where the replaced annex's photos went
    bool m_seul = false;  // this save holds the folder
    std::vector<Ecriture> m_ecritures;
    std::vector<std::pair<QByteArray, QString>> m_retraits;  // a file, and what it was
    QSet<QByteArray> m_ecrits;  // the files this save wrote
    QStringList m_horsDossier, m_gardees, m_conserves, m_retires;
    QSet<std::pair<const clsZOR*, int>> m_gardeesParLEtude;
    // The photo file names the study's photos take, each one pole's.
    QHash<QByteArray, std::pair<const clsZOR*, int>> m_proprietaires;
    // Whether the file name of photo k of z is z's: no other pole's photo
    // takes it.
    bool aLui(const clsZOR& z, int k, const QString& nom) const
    {
        const auto p = m_proprietaires.constFind(QFile::encodeName(nom).toLower());
        return p == m_proprietaires.constEnd() || p.value() == std::pair<const clsZOR*, int>{&z, k};
    }
};

// The folder as it is: opened when it exists; a link or a file under its
// name is refused.
bool Sauvegarde::ouvre()
{
    const QFileInfo fi(m_dossier);
    m_parent = Dossier(::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_parent.ouvert()) {
        m_refus = CauseLecture(errno);
        return false;
    }
    struct stat st {};
    if (!present(m_parent.fd(), m_nom, &st))
        return true;
    if (S_ISLNK(st.st_mode)) {
        m_refus = enregistrement::LienSurLeChemin(m_dossier, fi.absolutePath());
        m_lien = true;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        m_refus = QStringLiteral("un fichier porte le nom du dossier");
        return false;
    }
    m_ici = ouvreDossier(m_parent.fd(), m_nom);
    if (!m_ici.ouvert()) {
        m_lien = errno == ELOOP;
        m_refus = m_lien ? enregistrement::LienSurLeChemin(m_dossier, fi.absolutePath()) : CauseLecture(errno);
        return false;
    }
    // One save of the folder at a time on this machine: while this one holds
    // the folder, what another save left there is a save's that stopped.
    for (int i = 0; i < 200 && !m_seul; ++i) {
        m_seul = ::flock(m_ici.fd(), LOCK_EX | LOCK_NB) == 0;
        if (!m_seul && errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (!m_seul)
            ::usleep(50000);
    }
    return true;
}

// The folder of the study whose annex the save replaced, when it holds
// anything: set aside whole under "<folder> remplacées <date>", so that
// none of its photos becomes a photo of this study; never deleted.
void Sauvegarde::metAPartCeluiDUneAutreEtude()
{
    if (!m_remplaceAutre || !m_ici.ouvert())
        return;
    const int fd = ::openat(m_ici.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    bool vide = true;
    while (d && vide)
        if (const dirent* e = ::readdir(d))
            vide = QByteArray(e->d_name) == "." || QByteArray(e->d_name) == "..";
        else
            break;
    if (d)
        ::closedir(d);
    else if (fd >= 0)
        ::close(fd);
    if (vide)
        return;
    const QFileInfo fi(m_dossier);
    const QString base = fi.fileName() + QStringLiteral(" remplacées ") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss's'"));
    int erreur = EEXIST;
    QString aPart;
    for (int n = 1; n < 100 && erreur == EEXIST; ++n) {
        aPart = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
        erreur = renommeSansRemplacer(m_parent.fd(), m_nom, QFile::encodeName(aPart));
    }
    const QString ou = natif(fi.absolutePath() + QLatin1Char('/') + aPart);
    if (erreur != 0) {
        m_refus = QStringLiteral("ses photos, celles de l'annexe remplacée, n'ont pas pu être mises à part (%1)")
                      .arg(enregistrement::Cause(erreur));
        m_ici = Dossier();
        return;
    }
    ::fsync(m_parent.fd());
    m_ici = Dossier();
    m_aPart = QStringLiteral("Les photos de l'annexe remplacée sont conservées à part dans le dossier « %1 ».").arg(ou);
}

// The temporaries saves that stopped left in the folder: each a copy of a
// photo the study holds elsewhere. Removed while this save holds the folder,
// else once an hour old.
void Sauvegarde::retireLesRestes()
{
    if (!m_ici.ouvert())
        return;
    const int fd = ::openat(m_ici.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::vector<QByteArray> restes;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (!n.startsWith(kDebutProvisoire) || n.size() > kDebutProvisoire.size() + 16)
            continue;
        bool hex = n.size() > kDebutProvisoire.size();
        for (qsizetype i = kDebutProvisoire.size(); i < n.size(); ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(n[i])) && !std::isupper(static_cast<unsigned char>(n[i]));
        struct stat st {};
        if (hex && present(m_ici.fd(), n, &st) && S_ISREG(st.st_mode) &&
            (m_seul || st.st_mtime < QDateTime::currentSecsSinceEpoch() - 3600))
            restes.push_back(n);
    }
    ::closedir(d);
    for (const QByteArray& n : restes)
        supprime(m_ici.fd(), n);
}

// What changes: each photo of the study whose picture is not already its
// file of now, and each file the study no longer holds as a photo.
void Sauvegarde::quoiChange()
{
    std::vector<std::pair<QByteArray, QString>> retirees;
    const QString renommez = QStringLiteral(" ; renommez l'appui pour qu'elle y soit enregistrée");
    for (const ZORPtr& z : m_poles) {
        if (!z || !z->Support)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString& source = z->Photos[size_t(k - 1)];
            const QString nom = NomPhoto(z->Support->Nom, k);
            const QString avant = cheminPhoto(z->NomFichiers.isEmpty() ? z->Support->Nom : z->NomFichiers, k);
            if (source.isEmpty()) {
                // Removed by the user: the file the pole bore, if any.
                const QByteArray n = m_remplaceAutre ? QByteArray() : entree(avant);
                if (!n.isEmpty())
                    retirees.push_back({n, QStringLiteral("la photo %1 de l'appui %2, retirée de l'étude")
                                               .arg(k)
                                               .arg(z->Support->Nom)});
                continue;
            }
            // A photo of the workbook read whose copy could not be made (the
            // save said so when it made the photos files): the study keeps
            // it, the next save tries again.
            if (EnAttente(source)) {
                m_gardeesParLEtude.insert({z.get(), k});
                continue;
            }
            const QString ligne = QStringLiteral("appui %1, photo %2 : ").arg(z->Support->Nom).arg(k);
            if (nom.isEmpty()) {
                m_horsDossier << ligne + QStringLiteral("ce nom ne peut pas être celui d'un fichier") + renommez;
                m_gardeesParLEtude.insert({z.get(), k});
                continue;
            }
            const QByteArray octets = QFile::encodeName(nom);
            if (m_proprietaires.contains(octets.toLower())) {
                m_horsDossier << ligne +
                                     QStringLiteral("le fichier %1 est déjà celui d'un autre appui de nom semblable").arg(nom) +
                                     renommez;
                m_gardeesParLEtude.insert({z.get(), k});
                continue;
            }
            const QString fichier = PhotoPresente(source);
            const QFileInfo fs(fichier.isEmpty() ? source : fichier);
            const bool ici = fs.absolutePath() == QFileInfo(m_dossier).absoluteFilePath();
            if (fichier.isEmpty() && (ici || fs.fileName() == NomPhoto(z->NomFichiers, k)))
                continue;  // no photo: no file under that name
            m_proprietaires.insert(octets.toLower(), {z.get(), k});
            if (ici && !fichier.isEmpty() && fs.fileName().compare(nom, Qt::CaseInsensitive) == 0 &&
                fs.fileName().left(nom.size() - 4) == nom.left(nom.size() - 4))
                continue;  // already its file
            m_ecritures.push_back({z, k, fichier.isEmpty() ? source : fichier, octets});
        }
    }
    // A file another pole's photo takes (a pole whose name gives the same
    // file name) is no removed photo's.
    for (auto& r : retirees)
        if (!m_proprietaires.contains(r.first.toLower()))
            m_retraits.push_back(std::move(r));
}

bool Sauvegarde::creeDossier()
{
    if (m_ici.ouvert())
        return true;
    change(QStringLiteral("crée le dossier"));
    if (::mkdirat(m_parent.fd(), m_nom.constData(), 0777) != 0 && errno != EEXIST) {
        const QString cause = enregistrement::DossierNonEcrit(QFileInfo(m_dossier).absolutePath());
        m_refus = cause.isEmpty() ? enregistrement::Cause(errno) : cause;
        return false;
    }
    ::fsync(m_parent.fd());
    return ouvre() && m_ici.ouvert();
}

// Write each file: every picture read whole and written beside its file
// under a temporary name, flushed; then each temporary renamed onto its file
// (so that two poles that swap their names swap their photos). A file
// already there is replaced only while it is what the program last wrote or
// read there.
void Sauvegarde::ecritChaqueFichier()
{
    if (m_ecritures.empty() || !creeDossier())
        return;
    for (Ecriture& e : m_ecritures)
        prepare(e);
    for (Ecriture& e : m_ecritures)
        if (!e.provisoire.isEmpty())
            e.faite = metEnPlace(e);
    ::fsync(m_ici.fd());
}

void Sauvegarde::prepare(Ecriture& e)
{
    const QString ligne = QStringLiteral("appui %1, photo %2 : ").arg(e.z->Support->Nom).arg(e.k);
    const Lue lue = LitPhoto(e.source, false);
    if (lue.erreur != 0) {
        garde(e.z, e.k,
              ligne + QStringLiteral("la photo « %1 » ne peut pas être lue (%2) ; l'étude la garde, le prochain "
                                     "enregistrement la reprendra")
                          .arg(natif(e.source), lue.cause));
        return;
    }
    if (!lue.ok() || !EstUnePhoto(lue.octets)) {
        garde(e.z, e.k,
              QStringLiteral("%1 : « %2 » %3")
                  .arg(QFile::decodeName(e.nom), natif(e.source),
                       lue.ok() ? QStringLiteral("n'est ni une image JPEG ni une image PNG") : lue.cause));
        return;
    }
    // Its digest, taken once, is what the program read there.
    e.empreinte = Empreinte(lue.octets);
    NoteEmpreinte(e.source, e.empreinte);
    // Already there as the study holds it (a save that stopped put it there).
    const QByteArray present = entree(chemin(e.nom));
    if (!present.isEmpty()) {
        const Lue la = LitPhoto(chemin(present), false);
        if (la.ok() && Empreinte(la.octets) == e.empreinte) {
            NoteEmpreinte(chemin(present), e.empreinte);
            m_ecrits.insert(present);
            e.faite = true;
            suitLAppui(e, present);
            return;
        }
    }
    int erreur = 0;
    e.provisoire = ecritProvisoire(m_ici.fd(), e.nom, lue.octets, &erreur);
    if (e.provisoire.isEmpty())
        garde(e.z, e.k, ligne + QStringLiteral("le fichier %1 n'a pas pu être écrit (%2) ; l'étude garde la photo")
                                    .arg(QFile::decodeName(e.nom), enregistrement::Cause(erreur)));
}

bool Sauvegarde::metEnPlace(Ecriture& e)
{
    const QString ligne = QStringLiteral("appui %1, photo %2 : ").arg(e.z->Support->Nom).arg(e.k);
    auto retireProvisoire = [&] { ::unlinkat(m_ici.fd(), e.provisoire.constData(), 0); };
    auto conserve = [&](const QByteArray& fichier, const QString& quand) {
        retireProvisoire();
        m_conserves << QStringLiteral("%1 : %2, il est conservé ; la photo %3 de l'appui %4 reste dans l'étude et "
                                      "l'annexe, pas dans le dossier")
                           .arg(QFile::decodeName(fichier), quand)
                           .arg(e.k)
                           .arg(e.z->Support->Nom);
        m_gardeesParLEtude.insert({e.z.get(), e.k});
        return false;
    };
    const QByteArray present = entree(chemin(e.nom));
    if (!present.isEmpty() && !EstLaNotre(chemin(present)))
        return conserve(present, QStringLiteral("mis là ou changé depuis que l'étude l'a lu"));
    if (present.isEmpty() && ::faccessat(m_ici.fd(), e.nom.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return conserve(e.nom, QStringLiteral("ce n'est pas un fichier ordinaire (un lien, un dossier)"));
    // Onto the file of the study's (checked just now), or where no file is.
    const int erreur = !present.isEmpty() ? (renomme(m_ici.fd(), e.provisoire, e.nom) == 0 ? 0 : errno)
                                          : renommeSansRemplacer(m_ici.fd(), e.provisoire, e.nom);
    if (erreur == EEXIST)
        return conserve(e.nom, QStringLiteral("mis là pendant l'enregistrement"));
    if (erreur != 0) {
        retireProvisoire();
        if (erreur == ENAMETOOLONG || erreur == EINVAL || erreur == EILSEQ) {
            m_horsDossier << ligne +
                                 QStringLiteral("le disque refuse le nom %1 (%2) ; renommez l'appui pour qu'elle y soit "
                                                "enregistrée")
                                     .arg(QFile::decodeName(e.nom), enregistrement::Cause(erreur));
            m_gardeesParLEtude.insert({e.z.get(), e.k});
        } else {
            garde(e.z, e.k, ligne + QStringLiteral("le fichier %1 n'a pas pu prendre sa place (%2) ; l'étude garde la photo")
                                        .arg(QFile::decodeName(e.nom), enregistrement::Cause(erreur)));
        }
        return false;
    }
    m_ecrits.insert(e.nom);
    NoteEmpreinte(chemin(e.nom), e.empreinte);
    suitLAppui(e, present);
    return true;
}

// The photo e in place: the file it was under before (another case of its
// extension, on a disk that tells them apart; the earlier name of its pole
// renamed) goes, the study's.
void Sauvegarde::suitLAppui(const Ecriture& e, const QByteArray& present)
{
    if (!present.isEmpty() && present != e.nom)
        m_retraits.push_back({present, QStringLiteral("l'ancien fichier de la photo %1 de l'appui %2")
                                           .arg(e.k)
                                           .arg(e.z->Support->Nom)});
    const QFileInfo source(e.source);
    if (!m_remplaceAutre && source.absolutePath() == QFileInfo(m_dossier).absoluteFilePath())
        m_retraits.push_back({QFile::encodeName(source.fileName()),
                              QStringLiteral("l'ancien fichier de la photo %1 de l'appui %2, renommé")
                                  .arg(e.k)
                                  .arg(e.z->Support->Nom)});
}

// Remove each file: the files the study no longer holds, each only while it
// is what the program last wrote or read there, and never a file this save
// wrote (the same file under another case, on a disk that does not tell
// cases apart).
void Sauvegarde::retireChaqueFichier()
{
    if (!m_ici.ouvert())
        return;
    std::vector<std::pair<dev_t, ino_t>> ecrits;
    for (const QByteArray& n : m_ecrits) {
        struct stat st {};
        if (present(m_ici.fd(), n, &st))
            ecrits.push_back({st.st_dev, st.st_ino});
    }
    for (const auto& [nom, quoi] : m_retraits) {
        struct stat st {};
        if (m_ecrits.contains(nom) || !present(m_ici.fd(), nom, &st) ||
            std::find(ecrits.begin(), ecrits.end(), std::pair{st.st_dev, st.st_ino}) != ecrits.end())
            continue;
        if (!EstLaNotre(chemin(nom))) {
            m_conserves << QStringLiteral("%1 (%2) : mis là ou changé depuis que l'étude l'a lu, il est conservé")
                               .arg(QFile::decodeName(nom), quoi);
            continue;
        }
        const int erreur = supprime(m_ici.fd(), nom);
        if (erreur != 0 && erreur != ENOENT)
            m_conserves << QStringLiteral("%1 (%2) : il n'a pas pu être supprimé (%3)")
                               .arg(QFile::decodeName(nom), quoi, enregistrement::Cause(erreur));
        else
            m_retires << QFile::decodeName(nom);
    }
    ::fsync(m_ici.fd());
}

// The folder's inventory: the workbook it belongs to and, for each pole, the
// names it bore in the sheets where it bore another name.
void Sauvegarde::ecritInventaire()
{
    if (!m_ici.ouvert())
        return;
    Inventaire inv;
    inv.present = true;
    inv.classeur = QFileInfo(m_annexe).fileName();
    inv.feuille = m_feuille;
    for (const ZORPtr& z : m_poles) {
        if (!z || !z->Support)
            continue;
        QList<int> siennes;
        for (int k = 1; k <= 4; ++k)
            if (m_proprietaires.value(QFile::encodeName(NomPhoto(z->Support->Nom, k)).toLower()) ==
                std::pair<const clsZOR*, int>{z.get(), k})
                siennes << k;
        inv.appuis.push_back({nomDesFichiers(*z), siennes, aliasDe(z->Alias, m_feuille, z->Support->Nom)});
    }
    int erreur = 0;
    const QByteArray provisoire = ecritProvisoire(m_ici.fd(), kInventaire, inv.octets(), &erreur);
    if (provisoire.isEmpty() || renomme(m_ici.fd(), provisoire, kInventaire) != 0) {
        if (!provisoire.isEmpty())
            ::unlinkat(m_ici.fd(), provisoire.constData(), 0);
        m_conserves << QStringLiteral("%1 : le fichier des noms des appuis n'a pas pu être écrit (%2)")
                           .arg(QFile::decodeName(kInventaire), enregistrement::Cause(erreur != 0 ? erreur : errno));
    }
}

// The name the files of z bear once saved: its name of now, but its earlier
// one while a photo that could not follow it is still under that name.
QString Sauvegarde::nomDesFichiers(const clsZOR& z) const
{
    for (int k = 1; k <= 4; ++k) {
        const QFileInfo f(z.Photos[size_t(k - 1)]);
        if (m_gardeesParLEtude.contains({&z, k}) && !z.NomFichiers.isEmpty() &&
            f.absolutePath() == QFileInfo(m_dossier).absoluteFilePath() && f.fileName() == NomPhoto(z.NomFichiers, k))
            return z.NomFichiers;
    }
    return z.Support->Nom;
}

// The poles bear on the disk their names of now: each photo is the file of
// its name, but one the folder could not take, which the study keeps.
void Sauvegarde::nommeLesFichiers()
{
    QSet<QString> ecrites;
    for (const Ecriture& e : m_ecritures)
        if (e.faite)
            ecrites.insert(e.source);
    for (const ZORPtr& z : m_poles) {
        if (!z || !z->Support)
            continue;
        z->NomFichiers = nomDesFichiers(*z);
        for (int k = 1; k <= 4; ++k) {
            if (m_gardeesParLEtude.contains({z.get(), k}))
                continue;
            // A file name another pole's photo takes is not this pole's.
            const QString nom = NomPhoto(z->Support->Nom, k);
            const bool sienne = aLui(*z, k, nom);
            if (sienne && !nom.isEmpty())
                m_proprietaires.insert(QFile::encodeName(nom).toLower(), {z.get(), k});
            z->Photos[size_t(k - 1)] = sienne ? cheminPhoto(z->Support->Nom, k) : QString();
        }
        z->Alias = aliasDe(z->Alias, m_feuille, z->Support->Nom);
    }
    // The copies kept aside that the folder now holds are freed, unless a
    // pole of the study still names them.
    QSet<QString> nommees;
    auto note = [&](const ZORPtr& z) {
        if (z)
            for (const QString& p : z->Photos)
                nommees.insert(p);
    };
    for (const ZORPtr& z : m_poles)
        note(z);
    if (ggZORCol())
        for (const ZORPtr& z : *ggZORCol())
            note(z);
    note(ggZOR());
    for (const QString& s : ecrites)
        if (!nommees.contains(s))
            LibereCopie(s);
}

// What happened, said to the user: empty when all the study holds is in the
// folder.
QString Sauvegarde::bilan() const
{
    QStringList l;
    const QString d = natif(m_dossier);
    if (m_lien)
        l << QStringLiteral("Attention : les photos n'ont pas été enregistrées. ") + m_refus;
    else if (!m_refus.isEmpty())
        l << QStringLiteral("Attention : les photos n'ont pas été enregistrées dans le dossier « %1 » (%2) : le dossier "
                            "est resté tel qu'il était ; l'étude garde ses photos.")
                 .arg(d, m_refus);
    if (!m_gardees.isEmpty())
        l << QStringLiteral("Attention : photos non enregistrées dans le dossier « %1 » :\r\n").arg(d) +
                 Texte::Lignes(m_gardees);
    if (!m_horsDossier.isEmpty())
        l << QStringLiteral("Attention : ces photos restent dans l'étude et dans l'annexe, mais pas dans le dossier "
                            "« %1 » :\r\n")
                     .arg(d) +
                 Texte::Lignes(m_horsDossier);
    if (!m_aPart.isEmpty())
        l << m_aPart;
    if (!m_conserves.isEmpty())
        l << QStringLiteral("Attention : ces fichiers du dossier « %1 » sont conservés tels qu'ils sont :\r\n").arg(d) +
                 Texte::Lignes(m_conserves);
    return l.join(QStringLiteral("\r\n"));
}

}

void LitDossier(clsZORCol& etude, const QString& fichier, const QString& feuille)
{
    for (const ZORPtr& z : etude) {
        z->Photos = {};
        z->NomFichiers = z->Support ? z->Support->Nom : QString();
        z->Alias = {feuille, z->NomFichiers};
    }
    const QString dossier = DossierPhotos(fichier);
    if (dossier.isEmpty())
        return;
    const QFileInfo fi(dossier);
    const QByteArray nom = QFile::encodeName(fi.fileName());
    const Dossier parent(::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (parent.ouvert() && present(parent.fd(), nom, &st) && S_ISLNK(st.st_mode))
        return;
    const Dossier d = parent.ouvert() ? ouvreDossier(parent.fd(), nom) : Dossier();
    const Inventaire inv = d.ouvert() ? InventaireDans(d.fd(), LimiteInventaire(etude.Count())) : Inventaire{};

    // The inventory's entries by sheet and name, each followed only when no
    // other pole of the sheet reads the files it names by its own name (a
    // folder put together by hand).
    QHash<QString, const Inventaire::Appui*> parNom;
    for (const Inventaire::Appui& a : inv.appuis)
        for (qsizetype i = 0; i + 1 < a.alias.size(); i += 2)
            if (a.alias[i] == feuille)
                parNom.insert(a.alias[i + 1], &a);
    QHash<QString, int> lecteurs;
    std::vector<std::pair<ZORPtr, QString>> lus;
    for (const ZORPtr& z : etude) {
        if (!z->Support)
            continue;
        const Inventaire::Appui* a = parNom.value(z->Support->Nom);
        lus.push_back({z, a ? a->nom : z->Support->Nom});
        ++lecteurs[Utile::NomFichierValide(lus.back().second)];
    }
    for (auto& [z, n] : lus) {
        if (n != z->Support->Nom && lecteurs.value(Utile::NomFichierValide(n)) > 1)
            n = z->Support->Nom;
        z->NomFichiers = n;
        z->Alias = {feuille, z->Support->Nom};
        if (n != z->Support->Nom)
            if (const Inventaire::Appui* a = parNom.value(z->Support->Nom))
                z->Alias = a->alias;
    }
    // A photo file is one pole's: of poles whose names give one file name,
    // the one the last save gave it to, else the first.
    QHash<QString, std::pair<clsZOR*, int>> proprietaires;
    for (int passe = 0; passe < 2; ++passe)
        for (const auto& [z, n] : lus) {
            const Inventaire::Appui* a = parNom.value(z->Support->Nom);
            for (int k = 1; k <= 4; ++k) {
                const QString p = NomPhoto(n, k);
                if (!p.isEmpty() && (passe == 1 || (a && a->nom == n && a->photos.contains(k))) &&
                    !proprietaires.contains(p.toLower()))
                    proprietaires.insert(p.toLower(), {z.get(), k});
            }
        }
    for (const auto& [z, n] : lus)
        for (int k = 1; k <= 4; ++k) {
            const QString p = NomPhoto(n, k);
            if (!p.isEmpty() && proprietaires.value(p.toLower()) == std::pair{z.get(), k})
                z->Photos[size_t(k - 1)] = dossier + QLatin1Char('/') + p;
        }
}

QString Enregistre(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille, bool remplaceAutre)
{
    essai::disque().changements = essai::disque().renommages = 0;
    Sauvegarde s(poles, annexe, feuille, remplaceAutre);
    if (s.sansDossier())
        return QString();
    if (s.ouvre()) {
        s.metAPartCeluiDUneAutreEtude();
        if (s.refus().isEmpty()) {
            s.retireLesRestes();
            s.quoiChange();
            s.ecritChaqueFichier();
            s.retireChaqueFichier();
            s.ecritInventaire();
        }
    }
    if (s.refus().isEmpty())
        s.nommeLesFichiers();
    return s.bilan();
}

QString FichesSuiventLeurAppui(const std::vector<ZORPtr>& poles, const QString& dossier)
{
    struct Deplacement {
        QByteArray de, vers, provisoire;
        QString appui;
    };
    std::vector<Deplacement> deplacements;
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support || z->NomFichiers.isEmpty() || z->NomFichiers == z->Support->Nom)
            continue;
        for (auto nomFiche : {NomFicheAppui, NomFicheC4}) {
            const QByteArray de = QFile::encodeName(nomFiche(z->NomFichiers));
            const QByteArray vers = QFile::encodeName(nomFiche(z->Support->Nom));
            if (de != vers)
                deplacements.push_back({de, vers, QByteArray(), z->Support->Nom});
        }
    }
    if (deplacements.empty())
        return QString();
    const Dossier d(::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d.ouvert())
        return QString();
    QStringList gardees;
    auto garde = [&](const Deplacement& m, int erreur) {
        gardees << QStringLiteral("%1 (appui %2) : %3")
                       .arg(QFile::decodeName(m.de), m.appui,
                            erreur == EEXIST ? QStringLiteral("le fichier %1 existe déjà").arg(QFile::decodeName(m.vers))
                                             : enregistrement::Cause(erreur));
    };
    // First every file aside under a provisional name (no longer than its
    // own), then each under its new one: two poles that swap their names
    // swap their files.
    for (Deplacement& m : deplacements) {
        struct stat st {};
        if (!present(d.fd(), m.de, &st) || !S_ISREG(st.st_mode))
            continue;
        for (int essai = 0; essai < 100 && m.provisoire.isEmpty(); ++essai) {
            const QByteArray p = nomProvisoire(m.de);
            const int erreur = renommeSansRemplacer(d.fd(), m.de, p);
            if (erreur == 0)
                m.provisoire = p;
            else if (erreur != EEXIST) {
                garde(m, erreur);
                break;
            }
        }
    }
    for (const Deplacement& m : deplacements) {
        if (m.provisoire.isEmpty())
            continue;
        const int erreur = renommeSansRemplacer(d.fd(), m.provisoire, m.vers);
        if (erreur == 0)
            continue;
        if (renommeSansRemplacer(d.fd(), m.provisoire, m.de) != 0)
            gardees << QStringLiteral("%1 (appui %2) : il est resté sous le nom %3")
                           .arg(QFile::decodeName(m.de), m.appui, QFile::decodeName(m.provisoire));
        else
            garde(m, erreur);
    }
    ::fsync(d.fd());
    if (gardees.isEmpty())
        return QString();
    return QStringLiteral("Attention : ces fiches gardent l'ancien nom de leur appui :\r\n") + Texte::Lignes(gardees);
}

}
