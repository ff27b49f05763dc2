#include "workbook/DossierPhotos.h"
#include "model/Enregistrement.h"
#include "model/Helpers.h"
#include "model/Texte.h"
#include "model/Globals.h"
#include "model/clsZOR.h"
#include "results/InventairePhotos.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace photos {

namespace essai {

Disque& disque()
{
    static Disque d;
    return d;
}

}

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

// ---- Each change of the disk a save makes goes through these, so that the
// tests can make the disk refuse what a network share refuses and stop the
// save dead between two changes, as a killed program does.
void change()
{
    essai::Disque& d = essai::disque();
    ++d.changements;
    if (d.arretAvant > 0 && d.changements == d.arretAvant)
        throw essai::Arret{};
}

int renomme(int de, const QByteArray& nom, int vers, const QByteArray& nouveau, unsigned drapeaux = 0)
{
    change();
    essai::Disque& d = essai::disque();
    if (drapeaux != 0 && d.sansEchange) {
        errno = EINVAL;
        return -1;
    }
    if (++d.renommages == d.renommageEnEchec) {
        errno = EIO;
        return -1;
    }
    return drapeaux != 0 ? ::renameat2(de, nom.constData(), vers, nouveau.constData(), drapeaux)
                         : ::renameat(de, nom.constData(), vers, nouveau.constData());
}

int lie(int de, const QByteArray& nom, int vers, const QByteArray& nouveau)
{
    change();
    if (essai::disque().sansLiens) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(de, nom.constData(), vers, nouveau.constData(), 0);
}

int supprime(int dossier, const QByteArray& nom, int drapeaux = 0)
{
    change();
    return ::unlinkat(dossier, nom.constData(), drapeaux);
}

int cree(int dossier, const QByteArray& nom, int drapeaux, mode_t mode)
{
    change();
    return drapeaux & O_DIRECTORY ? ::mkdirat(dossier, nom.constData(), mode)
                                  : ::openat(dossier, nom.constData(), drapeaux, mode);
}


// The names of a folder's entries (. and .. apart).
std::vector<QByteArray> entrees(int dossier)
{
    std::vector<QByteArray> noms;
    const int fd = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return noms;
    if (DIR* d = ::fdopendir(fd)) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                noms.push_back(n);
        }
        ::closedir(d);
    } else {
        ::close(fd);
    }
    return noms;
}

// Copies the open file source into a new file nom of the folder dossier.
// The error of the writing (0 when none); that of the reading in *lecture.
int copie(int source, int dossier, const QByteArray& nom, int* lecture)
{
    *lecture = 0;
    const int out = cree(dossier, nom, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0)
        return errno;
    int erreur = 0;
    std::vector<char> tampon(1 << 20);
    for (;;) {
        const ssize_t n = ::read(source, tampon.data(), tampon.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *lecture = errno;
            break;
        }
        if (n == 0)
            break;
        for (ssize_t fait = 0; fait < n && erreur == 0;) {
            const ssize_t m = ::write(out, tampon.data() + fait, size_t(n - fait));
            if (m < 0 && errno != EINTR)
                erreur = errno;
            else if (m > 0)
                fait += m;
        }
        if (erreur != 0)
            break;
    }
    if (::close(out) != 0 && erreur == 0)
        erreur = errno;
    if (erreur != 0 || *lecture != 0)
        supprime(dossier, nom);
    return erreur;
}

// Puts the file nom of de into vers under the same name: a second name of the
// same file when the file system allows it, else a copy; a link stays a link
// (to where it led). The error, 0 when none.
int reprend(int de, int vers, const QByteArray& nom, const QByteArray& nouveau)
{
    if (lie(de, nom, vers, nouveau) == 0)
        return 0;
    struct stat st {};
    if (::fstatat(de, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        char cible[4096];
        const ssize_t n = ::readlinkat(de, nom.constData(), cible, sizeof cible - 1);
        if (n < 0)
            return errno;
        cible[n] = '\0';
        return ::symlinkat(cible, vers, nouveau.constData()) == 0 ? 0 : errno;
    }
    if (!S_ISREG(st.st_mode))
        return 0;
    const int fd = ::openat(de, nom.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int lecture = 0;
    const int e = copie(fd, vers, nouveau, &lecture);
    ::close(fd);
    return e != 0 ? e : lecture;
}

// Why the open file is no photo to copy: larger than a photo can be, or
// neither a JPEG nor a PNG; empty when it may be one. The file is read from
// its start again afterwards.
QString pasUnePhoto(int fd)
{
    constexpr qint64 kTailleMaxi = 50LL << 20;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("n'est pas un fichier ordinaire");
    if (st.st_size > kTailleMaxi)
        return QStringLiteral("est trop volumineux pour une photo (%1 Mo, pour 50 Mo au plus)").arg(st.st_size >> 20);
    char debut[8] = {};
    const ssize_t n = ::pread(fd, debut, sizeof debut, 0);
    const QByteArray octets(debut, int(std::max<ssize_t>(n, 0)));
    if (!octets.startsWith("\xFF\xD8\xFF") && !octets.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("n'est ni une image JPEG ni une image PNG");
    return QString();
}

bool appuiNommeDans(const QStringList& alias, const QStringList& autres)
{
    for (qsizetype i = 0; i + 1 < alias.size(); i += 2)
        if (Inventaire::nomme(autres, alias[i], alias[i + 1]))
            return true;
    return false;
}

QStringList ajouteAlias(QStringList alias, const QString& feuille, const QString& nom)
{
    if (!Inventaire::nomme(alias, feuille, nom))
        alias << feuille << nom;
    return alias;
}


// ---- What the study has seen of a photo folder: each ordinary file, its
// size and date then. A file of the folder the study has not seen, or seen
// otherwise, was put there by someone else since: the user's, never dropped.
struct Vu {
    qint64 taille = -1;
    qint64 date = 0;
    bool operator==(const Vu&) const = default;
};
using Vus = QHash<QByteArray, Vu>;

QHash<QString, Vus>& memoire()
{
    static QHash<QString, Vus> m;
    return m;
}

QString cle(const QString& dossier) { return QDir::cleanPath(QFileInfo(dossier).absoluteFilePath()); }

Vu vuDe(const struct stat& st)
{
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

Vus fichiersDe(int dossier)
{
    Vus v;
    for (const QByteArray& n : entrees(dossier)) {
        struct stat st {};
        if (n != kInventaire && ::fstatat(dossier, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            v.insert(n, vuDe(st));
    }
    return v;
}

bool present(int dossier, const QByteArray& nom)
{
    struct stat st {};
    return ::fstatat(dossier, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The new folder a save left half made, its subfolders given back to the
// folder in place (when it has none of that name): the files it holds are
// copies. The folder stays when something could not go.
void videCopies(int parent, const QByteArray& nom, int place)
{
    const Dossier d(::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d.ouvert())
        return;
    for (const QByteArray& n : entrees(d.fd())) {
        struct stat st {};
        if (::fstatat(d.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (n == kInventaire)
            continue;
        if (!S_ISDIR(st.st_mode))
            supprime(d.fd(), n);
        else if (place >= 0 && !present(place, n))
            renomme(d.fd(), n, place, n);
    }
    // The inventory last: until then it tells what the folder is.
    if (entrees(d.fd()).size() == 1)
        supprime(d.fd(), kInventaire);
    supprime(parent, nom, AT_REMOVEDIR);
}

// The folder a save replaced (nom of parent): what it holds that the folder
// in place lacks and that save did not leave out on purpose (retires) goes
// into the folder in place (a file put there while the save ran); a file of
// the folder in place of the same size is a copy of it and goes. The folder
// goes once empty; what else it holds stays there, never deleted.
void fusionneAncien(int parent, const QByteArray& nom, int place, const QSet<QByteArray>& retires)
{
    const Dossier d(::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d.ouvert())
        return;
    for (const QByteArray& n : entrees(d.fd())) {
        struct stat st {}, ici {};
        if (::fstatat(d.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (n == kInventaire)
            continue;
        if (retires.contains(n) && !S_ISDIR(st.st_mode))
            supprime(d.fd(), n);
        else if (::fstatat(place, n.constData(), &ici, AT_SYMLINK_NOFOLLOW) != 0)
            renomme(d.fd(), n, place, n);
        else if (S_ISREG(st.st_mode) && S_ISREG(ici.st_mode) && st.st_size == ici.st_size)
            supprime(d.fd(), n);
    }
    if (entrees(d.fd()).size() == 1)
        supprime(d.fd(), kInventaire);
    supprime(parent, nom, AT_REMOVEDIR);
}

QByteArray marque()
{
    return QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
}

// What saves that stopped left beside the photo folder nom of parent, put
// right. A save first makes the new folder under ".<nom>.nouveau-<mark>";
// on a disk that cannot exchange two names it then sets the earlier folder
// aside as ".<nom>.ancien-<mark>" before the new one takes the name. So: an
// earlier folder set aside goes back under the name when no folder bears it;
// a new folder half made (its inventory names the folder in place as its
// precedent) holds copies and goes; the folder a save replaced (the folder in
// place names it as its precedent) gives the folder in place what it lacks,
// and goes once empty. A folder that is neither is left as it is.
void remetEnOrdre(int parent, const QByteArray& nom)
{
    const QByteArray debutNouveau = "." + nom + ".nouveau-", debutAncien = "." + nom + ".ancien-";
    std::vector<QByteArray> restes;
    QByteArray ancien;
    for (const QByteArray& n : entrees(parent))
        if (n.startsWith(debutNouveau) || n.startsWith(debutAncien)) {
            restes.push_back(n);
            if (n.startsWith(debutAncien))
                ancien = n;
        }
    if (restes.empty())
        return;
    if (!ancien.isEmpty() && !present(parent, nom) && renomme(parent, ancien, parent, nom) == 0) {
        ::fsync(parent);
        restes.erase(std::find(restes.begin(), restes.end(), ancien));
    }
    const Dossier place(::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!place.ouvert()) {
        // The first save of the folder, stopped before its folder took the name.
        for (const QByteArray& n : restes) {
            const Dossier d(::openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            const Inventaire inv = d.ouvert() ? InventaireDans(d.fd()) : Inventaire{};
            if (inv.present && !inv.id.isEmpty() && inv.precedent.isEmpty())
                videCopies(parent, n, -1);
        }
        return;
    }
    const Inventaire enPlace = InventaireDans(place.fd());
    QSet<QByteArray> retires;
    for (const QString& n : enPlace.retires)
        retires.insert(QFile::encodeName(n));
    for (const QByteArray& n : restes) {
        const Dossier d(::openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!d.ouvert())
            continue;
        const Inventaire inv = InventaireDans(d.fd());
        if (entrees(d.fd()).empty())
            supprime(parent, n, AT_REMOVEDIR);
        else if (inv.present && !inv.id.isEmpty() && inv.precedent == enPlace.id)
            videCopies(parent, n, place.fd());
        else if (enPlace.present && inv.id == enPlace.precedent)
            fusionneAncien(parent, n, place.fd(), retires);
    }
    ::fsync(place.fd());
    ::fsync(parent);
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
    if (!parent.ouvert())
        return;
    remetEnOrdre(parent.fd(), nom);
    const Dossier d(::openat(parent.fd(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d.ouvert())
        return;
    // The files the study sees now: what the save later finds otherwise in
    // the folder was put there by someone else.
    const Vus& vus = (memoire()[cle(dossier)] = fichiersDe(d.fd()));
    const Inventaire inv = InventaireDans(d.fd(), LimiteInventaire(etude.Count()));

    // Each pole's entry in the inventory, trusted only when no other pole of
    // the sheet reads the files it names: an entry giving a pole the files
    // another pole bears by its name (a folder copied or put together by
    // hand) is left, and both read their own.
    struct Lu {
        ZORPtr z;
        const Inventaire::Appui* a;
    };
    std::vector<Lu> lus;
    QHash<QString, int> lecteurs;
    for (const ZORPtr& z : etude) {
        if (!z->Support)
            continue;
        const Inventaire::Appui* a = inv.present ? inv.trouve(feuille, z->Support->Nom) : nullptr;
        lus.push_back({z, a});
        ++lecteurs[NomPhoto(a ? a->nom : z->Support->Nom, 1)];
    }
    QSet<const Inventaire::Appui*> ecartees;
    for (Lu& lu : lus)
        if (lu.a && lu.a->nom != lu.z->Support->Nom && lecteurs.value(NomPhoto(lu.a->nom, 1)) > 1) {
            ecartees.insert(lu.a);
            lu.a = nullptr;
        }
    QSet<QString> inventories;
    for (const Inventaire::Appui& a : inv.appuis)
        if (!ecartees.contains(&a))
            for (int k : a.photos)
                inventories.insert(NomPhoto(a.nom, k));

    // The files of the folder go by the pole's name when nothing tells
    // otherwise: a folder without inventory, a sheet it does not know (a save
    // whose folder could not follow), or the sheet it was last saved with
    // (for the files it does not list: photos put in the folder by hand).
    const bool parNom = !inv.present || !inv.connait(feuille) || inv.feuille == feuille;
    for (const Lu& lu : lus) {
        const ZORPtr& z = lu.z;
        if (lu.a) {
            z->NomFichiers = lu.a->nom;
            z->Alias = lu.a->alias;
            for (int k : lu.a->photos) {
                const QString n = NomPhoto(lu.a->nom, k);
                if (vus.contains(QFile::encodeName(n)))
                    z->Photos[size_t(k - 1)] = dossier + QLatin1Char('/') + n;
            }
        }
        if (!parNom)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString n = NomPhoto(z->Support->Nom, k);
            if (z->Photos[size_t(k - 1)].isEmpty() && !n.isEmpty() && !inventories.contains(n) &&
                vus.contains(QFile::encodeName(n)))
                z->Photos[size_t(k - 1)] = dossier + QLatin1Char('/') + n;
        }
    }
}

int ReprendDuDossier(const std::vector<ZORPtr>& poles, const QString& annexe)
{
    const QString dossier = DossierPhotos(annexe);
    if (dossier.isEmpty())
        return 0;
    const QFileInfo fi(dossier);
    const QByteArray nom = QFile::encodeName(fi.fileName());
    const Dossier parent(::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.ouvert())
        return 0;
    remetEnOrdre(parent.fd(), nom);
    const Dossier d(::openat(parent.fd(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d.ouvert())
        return 0;
    const Vus vus = memoire().value(cle(dossier));
    QSet<QString> sources;
    for (const ZORPtr& z : poles)
        if (z)
            for (const QString& p : z->Photos)
                if (!p.isEmpty())
                    sources.insert(QDir::cleanPath(p));
    int prises = 0;
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString n = NomPhoto(z->Support->Nom, k);
            const QString chemin = QDir::cleanPath(dossier + QLatin1Char('/') + n);
            struct stat st {};
            if (n.isEmpty() || !z->Photos[size_t(k - 1)].isEmpty() || sources.contains(chemin) ||
                ::fstatat(d.fd(), QFile::encodeName(n).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(st.st_mode))
                continue;
            const auto v = vus.constFind(QFile::encodeName(n));
            if (v != vus.constEnd() && v.value() == vuDe(st))
                continue;  // seen, and left out by the study
            z->Photos[size_t(k - 1)] = chemin;
            sources.insert(chemin);
            ++prises;
        }
    }
    return prises;
}

QString Enregistre(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille, bool remplaceAutre)
{
    essai::disque().changements = essai::disque().renommages = 0;
    const QString dossier = DossierPhotos(annexe);
    if (dossier.isEmpty())
        return QString();
    const QFileInfo fi(dossier);
    const QString dossierNatif = QDir::toNativeSeparators(dossier);
    const QByteArray nom = QFile::encodeName(fi.fileName());
    auto echec = [&](const QString& cause) {
        return QStringLiteral("Attention : les photos n'ont pas été enregistrées dans le dossier « %1 » (%2) : le dossier "
                              "est resté tel qu'il était ; l'annexe, elle, contient les photos.")
            .arg(dossierNatif, cause);
    };

    // ---- The plan: each photo of the study under the pole's name of now.
    struct Cible {
        ZORPtr z;
        int k;
        QString source;
        QByteArray nom;
    };
    std::vector<Cible> cibles;
    QSet<QByteArray> pris;
    QStringList ecartees;  // left out: no picture, or one that cannot be read
    QStringList horsDossier;  // left out of the folder, kept in the study and the annex
    auto ecarte = [&](const ZORPtr& z, int k, const QString& cause) {
        horsDossier << QStringLiteral("appui %1, photo %2 : %3").arg(z->Support->Nom).arg(k).arg(cause);
    };
    const QString renommez = QStringLiteral(" ; renommez l'appui pour qu'elle y soit enregistrée");
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString& source = z->Photos[size_t(k - 1)];
            if (source.isEmpty())
                continue;
            const QString n = NomPhoto(z->Support->Nom, k);
            if (n.isEmpty()) {
                ecarte(z, k, QStringLiteral("ce nom ne peut pas être celui d'un fichier") + renommez);
                continue;
            }
            const QByteArray octets = QFile::encodeName(n);
            if (pris.contains(octets)) {
                ecarte(z, k,
                       QStringLiteral("le fichier %1 est déjà celui d'un autre appui de nom semblable").arg(n) + renommez);
                continue;
            }
            pris.insert(octets);
            cibles.push_back({z, k, source, octets});
        }
    }
    // The poles then bear on the disk their names of now, in the new sheet too.
    auto termine = [&] {
        for (const ZORPtr& z : poles) {
            if (!z || !z->Support)
                continue;
            z->NomFichiers = z->Support->Nom;
            z->Alias = ajouteAlias(z->Alias, feuille, z->Support->Nom);
        }
    };
    auto avecEcartees = [&](QStringList lignes) {
        if (!horsDossier.isEmpty())
            lignes.prepend(QStringLiteral("Attention : ces photos restent dans l'étude et dans l'annexe, mais pas dans le "
                                          "dossier « %1 » :\r\n")
                               .arg(dossierNatif) +
                           Texte::Lignes(horsDossier));
        if (!ecartees.isEmpty())
            lignes.prepend(QStringLiteral("Attention : photos non enregistrées dans le dossier « %1 » :\r\n")
                               .arg(dossierNatif) +
                           Texte::Lignes(ecartees));
        return lignes.join(QStringLiteral("\r\n"));
    };

    const Dossier parent(::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.ouvert())
        return cibles.empty() ? avecEcartees({}) : echec(enregistrement::Cause(errno));
    // What saves that stopped left, put right first.
    remetEnOrdre(parent.fd(), nom);
    struct stat st {};
    const bool ancien = ::fstatat(parent.fd(), nom.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (ancien && S_ISLNK(st.st_mode))
        return QStringLiteral("Attention : les photos n'ont pas été enregistrées. ") +
               enregistrement::LienSurLeChemin(dossier, fi.absolutePath());
    if (ancien && !S_ISDIR(st.st_mode))
        return echec(QStringLiteral("un fichier porte le nom du dossier"));
    if (!ancien && cibles.empty()) {
        termine();
        return avecEcartees({});
    }
    Dossier vieux;
    if (ancien) {
        vieux = Dossier(::openat(parent.fd(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!vieux.ouvert())
            return errno == ELOOP || errno == ENOTDIR
                       ? QStringLiteral("Attention : les photos n'ont pas été enregistrées. ") +
                             enregistrement::LienSurLeChemin(dossier, fi.absolutePath())
                       : echec(enregistrement::Cause(errno));
    }
    const Inventaire avant =
        vieux.ouvert() ? InventaireDans(vieux.fd(), LimiteInventaire(qsizetype(poles.size()))) : Inventaire{};
    const Vus vus = memoire().value(cle(dossier));
    // A file of the earlier folder the study has not seen as it is now.
    auto inconnu = [&](const QByteArray& n) {
        struct stat e {};
        if (!vieux.ouvert() || ::fstatat(vieux.fd(), n.constData(), &e, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(e.st_mode))
            return false;
        const auto v = vus.constFind(n);
        return v == vus.constEnd() || !(v.value() == vuDe(e));
    };

    // A file under a pole's photo name that the study has not seen is that
    // pole's photo when the pole has none there; where the study has its own
    // photo there, both are kept: the file under another name.
    struct Conflit {
        ZORPtr z;
        int k;
        QByteArray nom;
    };
    std::vector<Conflit> conflits;
    int adoptees = 0;
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support || !vieux.ouvert() || remplaceAutre)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString n = NomPhoto(z->Support->Nom, k);
            const QByteArray octets = QFile::encodeName(n);
            if (n.isEmpty() || !inconnu(octets))
                continue;
            const QString chemin = dossier + QLatin1Char('/') + n;
            const QString& photo = z->Photos[size_t(k - 1)];
            bool source = false;
            for (const Cible& c : cibles)
                source = source || QDir::cleanPath(c.source) == QDir::cleanPath(chemin);
            if (source)
                continue;  // the study's photo is that file
            if (photo.isEmpty() && !pris.contains(octets)) {
                pris.insert(octets);
                cibles.push_back({z, k, chemin, octets});
                ++adoptees;
            } else {
                conflits.push_back({z, k, octets});
            }
        }
    }

    // ---- The build: the new folder beside the earlier one, its inventory
    // first (what tells it from the earlier folder if the save stops).
    QByteArray provisoire;
    const QByteArray debutProvisoire = "." + nom + ".nouveau-";
    for (int essai = 0; essai < 100 && provisoire.isEmpty(); ++essai) {
        const QByteArray n = debutProvisoire + marque();
        if (cree(parent.fd(), n, O_DIRECTORY, 0777) == 0)
            provisoire = n;
        else if (errno != EEXIST)
            break;
    }
    if (provisoire.isEmpty()) {
        const QString cause = enregistrement::DossierNonEcrit(fi.absolutePath());
        return echec(cause.isEmpty() ? enregistrement::Cause(errno) : cause);
    }
    const Dossier neuf(::openat(parent.fd(), provisoire.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<QByteArray> sousDossiers;  // moved into the new folder just before it takes the place
    auto abandonne = [&](const QString& cause) {
        for (const QByteArray& d : sousDossiers)
            renomme(neuf.fd(), d, vieux.fd(), d);
        videCopies(parent.fd(), provisoire, vieux.fd());
        return echec(cause);
    };
    if (!neuf.ouvert())
        return abandonne(enregistrement::Cause(errno));
    if (ancien)
        ::fchmod(neuf.fd(), st.st_mode & 07777);
    Inventaire apres;
    apres.present = true;
    apres.classeur = QFileInfo(annexe).fileName();
    apres.feuille = feuille;
    apres.id = QString::fromLatin1(marque() + marque());
    apres.precedent = avant.id;
    auto ecritInventaire = [&](const QByteArray& n) {
        const QByteArray octets = apres.octets();
        const int fd = cree(neuf.fd(), n, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        int erreur = 0;
        for (qsizetype fait = 0; erreur == 0 && fait < octets.size();) {
            const ssize_t m = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
            if (m < 0 && errno != EINTR)
                erreur = errno;
            else if (m > 0)
                fait += m;
        }
        if (::close(fd) != 0 && erreur == 0)
            erreur = errno;
        return erreur;
    };
    if (const int e = ecritInventaire(kInventaire))
        return abandonne(enregistrement::Cause(e));

    // The photos. A name the disk refuses (too long, a character it does not
    // take, a name it does not tell from another by case) leaves that photo
    // out, in the study still; anything else stops the save.
    const QString dossierPropre = QDir::cleanPath(fi.absoluteFilePath());
    auto nomRefuse = [](int e) { return e == ENAMETOOLONG || e == EINVAL || e == EILSEQ || e == EEXIST; };
    std::vector<const Cible*> ecrites, illisibles;
    QSet<QByteArray> gardes;  // files of the earlier folder a photo left out still needs
    int reprises = 0;
    for (const Cible& c : cibles) {
        const QFileInfo source(c.source);
        const bool ici = vieux.ouvert() && QDir::cleanPath(source.absolutePath()) == dossierPropre;
        int erreur = 0, lecture = 0;
        if (ici) {
            erreur = reprend(vieux.fd(), neuf.fd(), QFile::encodeName(source.fileName()), c.nom);
            if (erreur == ENOENT || erreur == ELOOP) {
                lecture = erreur;
                erreur = 0;
            }
        } else {
            const int fd = ::open(QFile::encodeName(c.source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                lecture = errno;
            } else {
                // A copy is made of a picture only: a file too large to be
                // one, or that is neither a JPEG nor a PNG, is left out.
                const QString refus = pasUnePhoto(fd);
                if (!refus.isEmpty()) {
                    ::close(fd);
                    ecartees << QStringLiteral("%1 : « %2 » %3").arg(QFile::decodeName(c.nom),
                                                                    QDir::toNativeSeparators(c.source), refus);
                    continue;
                }
                erreur = copie(fd, neuf.fd(), c.nom, &lecture);
                ::close(fd);
            }
        }
        if (erreur != 0 && nomRefuse(erreur)) {
            ecarte(c.z, c.k,
                   QStringLiteral("le disque refuse le nom %1 (%2)").arg(QFile::decodeName(c.nom),
                                                                       enregistrement::Cause(erreur)) +
                       renommez);
            if (ici)
                gardes.insert(QFile::encodeName(source.fileName()));
            continue;
        }
        if (erreur != 0)
            return abandonne(QFile::decodeName(c.nom) + QStringLiteral(" : ") + enregistrement::Cause(erreur));
        if (lecture != 0) {
            ecartees << QStringLiteral("%1 : la photo « %2 » ne peut pas être lue (%3)")
                            .arg(QFile::decodeName(c.nom), QDir::toNativeSeparators(c.source),
                                 enregistrement::Cause(lecture));
            illisibles.push_back(&c);
            continue;
        }
        ecrites.push_back(&c);
    }

    // ---- The carry-over: what the earlier folder holds that stays.
    // The name the earlier folder of another study takes aside, and what the
    // user is told of it.
    auto aPartDe = [&] {
        const QString base = fi.fileName() + QStringLiteral(" remplacées ") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss's'"));
        QString aPart = base;
        for (int n = 2; present(parent.fd(), QFile::encodeName(aPart)); ++n)
            aPart = base + QStringLiteral(" (%1)").arg(n);
        return aPart;
    };
    auto mesAPart = [&](const QString& aPart) {
        return QStringLiteral("Les photos de l'annexe remplacée sont conservées à part dans le dossier « %1 ».")
            .arg(QDir::toNativeSeparators(fi.absolutePath() + QLatin1Char('/') + aPart));
    };
    QSet<QByteArray> retires;  // left out on purpose, or kept under another name
    QStringList lignes;
    for (const Conflit& c : conflits) {
        const QByteArray base = c.nom.left(c.nom.size() - 4);
        QByteArray autre;
        for (int n = 1; autre.isEmpty() || present(vieux.fd(), autre) || present(neuf.fd(), autre); ++n)
            autre = base + (n == 1 ? QByteArray(" (dossier)") : " (dossier " + QByteArray::number(n) + ")") + ".jpg";
        const int erreur = reprend(vieux.fd(), neuf.fd(), c.nom, autre);
        if (erreur != 0)
            return abandonne(enregistrement::Cause(erreur));
        retires.insert(c.nom);
        ++reprises;
        lignes << QStringLiteral("Attention : le fichier %1 trouvé dans le dossier des photos, mis là depuis l'ouverture "
                                 "de l'étude, est conservé sous le nom « %2 » ; la photo %3 de l'appui %4 est celle de "
                                 "l'étude.")
                      .arg(QFile::decodeName(c.nom), QFile::decodeName(autre))
                      .arg(c.k)
                      .arg(c.z->Support->Nom);
    }
    // The inventory of the new folder: each pole of the study with the names
    // it bears in the sheets, then the poles of the earlier inventory that no
    // pole of the study is and whose files stay.
    QSet<QString> reclames;
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support)
            continue;
        Inventaire::Appui a;
        a.nom = z->Support->Nom;
        for (const Cible* c : ecrites)
            if (c->z == z)
                a.photos << c->k;
        a.alias = ajouteAlias(z->Alias, feuille, a.nom);
        apres.appuis.push_back(a);
        for (int k = 1; k <= 4; ++k) {
            reclames.insert(NomPhoto(a.nom, k));
            if (!z->NomFichiers.isEmpty())
                reclames.insert(NomPhoto(z->NomFichiers, k));
        }
    }
    if (vieux.ouvert() && !remplaceAutre) {
        std::vector<Inventaire::Appui> autres;
        for (const Inventaire::Appui& a : avant.appuis) {
            bool repris = false;
            for (const ZORPtr& z : poles)
                repris = repris || (z && appuiNommeDans(a.alias, z->Alias));
            bool libres = true;
            for (int k : a.photos)
                libres = libres && !reclames.contains(NomPhoto(a.nom, k));
            if (!repris && libres)
                autres.push_back(a);
        }
        // Every other entry of the earlier folder, kept as it was, but for
        // the photos the study has seen and no longer holds under that name.
        for (const QByteArray& n : entrees(vieux.fd())) {
            if (n == kInventaire || n.startsWith(debutProvisoire) || retires.contains(n))
                continue;
            if (pris.contains(n) || (reclames.contains(QFile::decodeName(n)) && !inconnu(n) && !gardes.contains(n))) {
                retires.insert(n);
                continue;
            }
            struct stat e {};
            if (::fstatat(vieux.fd(), n.constData(), &e, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(e.st_mode)) {
                sousDossiers.push_back(n);
                continue;
            }
            // A file the program may not read (another user's) is not
            // copied: it follows into the new folder by a rename at the
            // clean-up, which needs no reading.
            const int erreur = reprend(vieux.fd(), neuf.fd(), n, n);
            if (erreur == EACCES || erreur == EPERM)
                ++reprises;
            else if (erreur != 0 && erreur != ENOENT)
                return abandonne(QFile::decodeName(n) + QStringLiteral(" : ") + enregistrement::Cause(erreur));
            if (erreur == 0)
                ++reprises;
        }
        // The earlier poles' entries, for the files that stay only.
        for (Inventaire::Appui& a : autres) {
            QList<int> restent;
            for (int k : a.photos)
                if (present(neuf.fd(), QFile::encodeName(NomPhoto(a.nom, k))))
                    restent << k;
            a.photos = restent;
            if (!a.photos.isEmpty())
                apres.appuis.push_back(std::move(a));
        }
    }
    for (const QByteArray& n : retires)
        apres.retires << QFile::decodeName(n);

    // The study's poles now name the files of the folder; a photo left out
    // keeps its file, one that could not be read is gone.
    auto nommeLesFichiers = [&] {
        for (const Cible* c : ecrites)
            c->z->Photos[size_t(c->k - 1)] = dossier + QLatin1Char('/') + QFile::decodeName(c->nom);
        for (const Cible* c : illisibles)
            c->z->Photos[size_t(c->k - 1)].clear();
    };

    // Nothing to hold: no folder, the earlier one going as it would.
    if (ecrites.empty() && reprises == 0 && sousDossiers.empty()) {
        videCopies(parent.fd(), provisoire, -1);
        if (ancien) {
            const bool rempli = remplaceAutre && !entrees(vieux.fd()).empty();
            if (rempli) {
                const QString aPart = aPartDe();
                if (renomme(parent.fd(), nom, parent.fd(), QFile::encodeName(aPart)) != 0)
                    return echec(enregistrement::Cause(errno));
                lignes << mesAPart(aPart);
            } else {
                // Only what the save leaves out on purpose is in it.
                const QByteArray aParte = "." + nom + ".ancien-" + marque();
                if (renomme(parent.fd(), nom, parent.fd(), aParte) != 0)
                    return echec(enregistrement::Cause(errno));
                fusionneAncien(parent.fd(), aParte, -1, retires);
                if (present(parent.fd(), aParte))
                    renomme(parent.fd(), aParte, parent.fd(), nom);
            }
            ::fsync(parent.fd());
        }
        nommeLesFichiers();
        termine();
        memoire().remove(cle(dossier));
        return avecEcartees(lignes);
    }
    {
        const QByteArray inventaire = kInventaire + ".nouveau";
        const int e = ecritInventaire(inventaire);
        if (e != 0 || renomme(neuf.fd(), inventaire, neuf.fd(), kInventaire) != 0)
            return abandonne(enregistrement::Cause(e != 0 ? e : errno));
    }
    // Everything on the disk before the new folder takes the place.
    if (::syncfs(neuf.fd()) != 0)
        return abandonne(enregistrement::Cause(errno));
    for (const QByteArray& d : sousDossiers)
        if (renomme(vieux.fd(), d, neuf.fd(), d) != 0)
            return abandonne(enregistrement::Cause(errno));

    // ---- The exchange: the new folder takes the name; the earlier one is
    // then under the provisional name, or set aside where the disk cannot
    // exchange two names (a network share): a folder bears the name at every
    // moment but between those two renames, and a save that stops there
    // finds the earlier folder set aside and puts it back.
    QByteArray remplace;  // where the earlier folder is once the new one is in place
    if (ancien) {
        if (renomme(parent.fd(), provisoire, parent.fd(), nom, RENAME_EXCHANGE) == 0) {
            remplace = provisoire;
        } else if (errno == EINVAL || errno == ENOSYS) {
            const QByteArray aParte = "." + nom + ".ancien-" + marque();
            if (renomme(parent.fd(), nom, parent.fd(), aParte) != 0)
                return abandonne(enregistrement::Cause(errno));
            if (renomme(parent.fd(), provisoire, parent.fd(), nom) != 0) {
                const int erreur = errno;
                if (renomme(parent.fd(), aParte, parent.fd(), nom) == 0)
                    return abandonne(enregistrement::Cause(erreur));
                // Neither folder under the name: the next save, or opening
                // the study, puts the earlier one back.
                return QStringLiteral("Attention : les photos n'ont pas été enregistrées dans le dossier « %1 » (%2) : "
                                      "le dossier, tel qu'il était, est pour l'instant sous le nom « %3 », que le "
                                      "prochain enregistrement ou la prochaine ouverture de l'étude lui rendra ; "
                                      "l'annexe, elle, contient les photos.")
                    .arg(dossierNatif, enregistrement::Cause(erreur),
                         QDir::toNativeSeparators(fi.absolutePath() + QLatin1Char('/') + QFile::decodeName(aParte)));
            }
            remplace = aParte;
        } else {
            return abandonne(enregistrement::Cause(errno));
        }
    } else {
        bool fait = renomme(parent.fd(), provisoire, parent.fd(), nom, RENAME_NOREPLACE) == 0;
        if (!fait && (errno == EINVAL || errno == ENOSYS) && !present(parent.fd(), nom))
            fait = renomme(parent.fd(), provisoire, parent.fd(), nom) == 0;
        if (!fait)
            return abandonne(enregistrement::Cause(errno));
    }
    ::fsync(parent.fd());

    // ---- The clean-up: the earlier folder, another study's, set aside
    // whole; this study's, emptied of what the new one holds and removed.
    if (!remplace.isEmpty()) {
        if (remplaceAutre && !entrees(vieux.fd()).empty()) {
            const QString aPart = aPartDe();
            if (renomme(parent.fd(), remplace, parent.fd(), QFile::encodeName(aPart)) == 0)
                lignes << mesAPart(aPart);
            else
                lignes << QStringLiteral("Attention : les photos de l'annexe remplacée n'ont pas pu être mises à part "
                                         "(%1) : elles restent dans le dossier « %2 ».")
                              .arg(enregistrement::Cause(errno),
                                   QDir::toNativeSeparators(fi.absolutePath() + QLatin1Char('/') +
                                                            QFile::decodeName(remplace)));
        } else {
            const Dossier place(::openat(parent.fd(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (place.ouvert())
                fusionneAncien(parent.fd(), remplace, place.fd(), retires);
        }
    }
    nommeLesFichiers();
    termine();
    // The copies kept aside that the folder now holds are freed, unless a
    // pole of the study still names them.
    QSet<QString> nommees;
    auto note = [&](const ZORPtr& z) {
        if (z)
            for (const QString& p : z->Photos)
                nommees.insert(p);
    };
    for (const ZORPtr& z : poles)
        note(z);
    if (ggZORCol())
        for (const ZORPtr& z : *ggZORCol())
            note(z);
    note(ggZOR());
    for (const Cible* c : ecrites)
        if (!nommees.contains(c->source))
            LibereCopie(c->source);
    {
        const Dossier place(::openat(parent.fd(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (place.ouvert())
            memoire()[cle(dossier)] = fichiersDe(place.fd());
    }
    if (adoptees > 0)
        lignes << QStringLiteral("%1 photo(s) mise(s) par ailleurs dans le dossier sous le nom d'un appui sont désormais "
                                 "les siennes, dans l'annexe aussi.")
                      .arg(adoptees);
    return avecEcartees(lignes);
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
    // First every file aside under a provisional name, then each under its
    // new one: two poles that swap their names swap their files.
    for (Deplacement& m : deplacements) {
        struct stat st {};
        if (::fstatat(d.fd(), m.de.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QByteArray p = "." + m.de + ".renomme-" +
                             QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        if (::renameat2(d.fd(), m.de.constData(), d.fd(), p.constData(), RENAME_NOREPLACE) == 0)
            m.provisoire = p;
    }
    QStringList gardees;
    for (const Deplacement& m : deplacements) {
        if (m.provisoire.isEmpty())
            continue;
        if (::renameat2(d.fd(), m.provisoire.constData(), d.fd(), m.vers.constData(), RENAME_NOREPLACE) == 0)
            continue;
        const int erreur = errno;
        ::renameat2(d.fd(), m.provisoire.constData(), d.fd(), m.de.constData(), RENAME_NOREPLACE);
        gardees << QStringLiteral("%1 (appui %2) : %3")
                       .arg(QFile::decodeName(m.de), m.appui,
                            erreur == EEXIST ? QStringLiteral("le fichier %1 existe déjà").arg(QFile::decodeName(m.vers))
                                             : enregistrement::Cause(erreur));
    }
    ::fsync(d.fd());
    if (gardees.isEmpty())
        return QString();
    return QStringLiteral("Attention : ces fiches gardent l'ancien nom de leur appui :\r\n") + Texte::Lignes(gardees);
}

}
