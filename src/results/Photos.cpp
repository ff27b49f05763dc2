#include "results/Photos.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "model/clsZOR.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace photos {

namespace {

// The inventory of a photo folder, a hidden file of the folder.
const QByteArray kInventaire = QByteArrayLiteral(".zornx-photos");

// What a photo folder's inventory says: the workbook the folder belongs to,
// the sheet its last save wrote, and each pole of that save: its name then,
// its photos (numbers) and the names it bears in the workbook's sheets.
struct Inventaire {
    struct Appui {
        QString nom;
        QList<int> photos;
        QStringList alias;  // sheet, name, sheet, name...
    };
    bool present = false;
    QString classeur;
    QString feuille;
    std::vector<Appui> appuis;

    static bool nomme(const QStringList& alias, const QString& feuille, const QString& nom)
    {
        for (qsizetype i = 0; i + 1 < alias.size(); i += 2)
            if (alias[i] == feuille && alias[i + 1] == nom)
                return true;
        return false;
    }
    const Appui* trouve(const QString& f, const QString& nom) const
    {
        for (const Appui& a : appuis)
            if (nomme(a.alias, f, nom))
                return &a;
        return nullptr;
    }
    bool connait(const QString& f) const
    {
        for (const Appui& a : appuis)
            for (qsizetype i = 0; i + 1 < a.alias.size(); i += 2)
                if (a.alias[i] == f)
                    return true;
        return false;
    }
    // The photo files the inventory gives to its poles.
    QSet<QString> fichiers() const
    {
        QSet<QString> r;
        for (const Appui& a : appuis)
            for (int k : a.photos)
                r.insert(NomPhoto(a.nom, k));
        return r;
    }

    QByteArray octets() const
    {
        QJsonArray liste;
        for (const Appui& a : appuis) {
            QJsonArray numeros;
            for (int k : a.photos)
                numeros.append(k);
            liste.append(QJsonObject{{QStringLiteral("nom"), a.nom},
                                     {QStringLiteral("photos"), numeros},
                                     {QStringLiteral("alias"), QJsonArray::fromStringList(a.alias)}});
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("classeur"), classeur},
                                         {QStringLiteral("feuille"), feuille},
                                         {QStringLiteral("appuis"), liste}})
            .toJson(QJsonDocument::Indented);
    }

    static Inventaire lu(const QByteArray& octets)
    {
        Inventaire inv;
        const QJsonDocument doc = QJsonDocument::fromJson(octets);
        if (!doc.isObject())
            return inv;
        const QJsonObject o = doc.object();
        inv.present = true;
        inv.classeur = o.value(QStringLiteral("classeur")).toString();
        inv.feuille = o.value(QStringLiteral("feuille")).toString();
        for (const QJsonValue& v : o.value(QStringLiteral("appuis")).toArray()) {
            const QJsonObject a = v.toObject();
            Appui appui;
            appui.nom = a.value(QStringLiteral("nom")).toString();
            for (const QJsonValue& k : a.value(QStringLiteral("photos")).toArray())
                if (k.toInt() >= 1 && k.toInt() <= 4)
                    appui.photos << k.toInt();
            for (const QJsonValue& n : a.value(QStringLiteral("alias")).toArray())
                appui.alias << n.toString();
            if (appui.alias.size() % 2 != 0)
                appui.alias.removeLast();
            inv.appuis.push_back(std::move(appui));
        }
        return inv;
    }
};

// The inventory of an open folder: small, read whole.
QByteArray litDans(int dossier, const QByteArray& nom)
{
    return enregistrement::LitFichierOrdinaire(dossier, nom, qint64(64) << 20);
}

Inventaire inventaireDe(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    Inventaire inv = Inventaire::lu(litDans(fd, kInventaire));
    ::close(fd);
    return inv;
}

// An ordinary file (a link is no photo: it may lead anywhere).
bool estFichier(const QString& chemin)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The private folder of the copies kept aside, removed when the program
// ends: one for each user the program acts as (a folder of one user's is
// closed to the others).
QTemporaryDir& dossierDeCote()
{
    static std::map<uid_t, std::unique_ptr<QTemporaryDir>> dossiers;
    std::unique_ptr<QTemporaryDir>& d = dossiers[::geteuid()];
    if (!d)
        d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zornx-photos-XXXXXX"));
    return *d;
}

QString nouvelleCopieDeCote()
{
    static std::atomic<int> numero{0};
    QTemporaryDir& d = dossierDeCote();
    if (!d.isValid())
        throw ErreurZor(ErreurZor::AccesChemin,
                        QStringLiteral("Le dossier des photos à enregistrer ne peut pas être créé dans « %1 » : %2.")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), d.errorString()));
    return d.filePath(QStringLiteral("photo-%1.jpg").arg(++numero));
}

}

QString RepertoirePhotos(const QString& fichierEtude)
{
    if (fichierEtude.size() < 5)
        return QString();
    const QString coupe = fichierEtude.left(fichierEtude.size() - 5);
    const int sep = std::max(fichierEtude.lastIndexOf(QLatin1Char('/')), fichierEtude.lastIndexOf(QLatin1Char('\\')));
    const QString dossier = fichierEtude.left(sep + 1);
    if (coupe.size() > dossier.size())
        return dossier + coupe.mid(dossier.size()).toUpper() + QStringLiteral("_Photos");
    return coupe + QStringLiteral("_Photos");
}

QString NomPhoto(const QString& nomAppui, int k)
{
    // Without separators the name stays inside the folder ("_k.jpg" follows it).
    const QString nom = Utile::NomFichierValide(nomAppui.trimmed());
    const QString fichier = nom + QLatin1Char('_') + QString::number(k) + QStringLiteral(".jpg");
    if (nom.isEmpty() || fichier == QLatin1String(".") || fichier == QLatin1String(".."))
        return QString();
    return fichier;
}

QString FichierPhoto(const QString& fichierEtude, const QString& nomAppui, int k)
{
    const QString dossier = RepertoirePhotos(fichierEtude);
    const QString nom = NomPhoto(nomAppui, k);
    if (dossier.isEmpty() || nom.isEmpty())
        return QString();
    return QDir::cleanPath(dossier + QLatin1Char('/') + nom);
}

QString DossierPhotos(const QString& fichier)
{
    const QString regle = RepertoirePhotos(fichier);
    if (regle.isEmpty())
        return QString();
    const QFileInfo fi(fichier);
    const QString nomFichier = fi.fileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(regle).constData(), &st) != 0)
        return regle;
    const QString autre = regle + QStringLiteral(" (") + nomFichier + QLatin1Char(')');
    const QString proprietaire = S_ISDIR(st.st_mode) ? inventaireDe(regle).classeur : QString();
    if (proprietaire == nomFichier)
        return regle;
    if (!proprietaire.isEmpty())
        // Another workbook's, while that workbook is there.
        return QFileInfo::exists(fi.absolutePath() + QLatin1Char('/') + proprietaire) ? autre : regle;
    // A folder of no saved inventory: this file's, unless another workbook
    // of the folder would take it too (names differing only by case).
    const QStringList voisins =
        QDir(fi.absolutePath()).entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.XLSX"), QStringLiteral("*.Xlsx")},
                                          QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QString& v : voisins)
        if (v != nomFichier && RepertoirePhotos(fi.absolutePath() + QLatin1Char('/') + v) == regle)
            return autre;
    return regle;
}

QString RefusDossierPhotos(const QString& fichier)
{
    const QString dossier = DossierPhotos(fichier);
    if (dossier.isEmpty())
        return QString();
    return enregistrement::LienSurLeChemin(dossier, QFileInfo(fichier).absolutePath());
}

void SignalePhotosEcartees(const QStringList& causes)
{
    if (!causes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : photos non reprises dans le classeur :\r\n")
                          + Texte::Lignes(causes));
}

void CopiePhoto(const QString& source, const QString& cible)
{
    // Neither a link of the photo's name nor a photo folder that is a link
    // is written through.
    const QString lien =
        enregistrement::LienSurLeChemin(cible, QFileInfo(QFileInfo(cible).absolutePath()).absolutePath());
    if (!lien.isEmpty())
        throw ErreurZor(ErreurZor::AccesChemin, lien);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw ErreurZor(ErreurZor::FichierIntrouvable);
    enregistrement::FichierAtomique out(cible, enregistrement::Liens::RefusesAvecDossier);
    if (!out.ouvre())
        throw ErreurZor(ErreurZor::AccesChemin, out.message());
    while (!in.atEnd()) {
        const QByteArray bloc = in.read(1 << 20);
        if (bloc.isEmpty() && in.error() != QFileDevice::NoError)
            throw ErreurZor(ErreurZor::ErreurEntreeSortie,
                            QStringLiteral("La photo « %1 » ne peut pas être lue.").arg(QDir::toNativeSeparators(source)));
        if (!out.ecrit(bloc))
            break;
    }
    if (!out.valide())
        throw ErreurZor(out.erreurSysteme() == ENOSPC || out.erreurSysteme() == EFBIG ? ErreurZor::DisquePlein
                                                                                      : ErreurZor::ErreurEntreeSortie,
                        out.message());
}

QString GardeDeCote(const QString& source)
{
    const QString copie = nouvelleCopieDeCote();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw ErreurZor(ErreurZor::FichierIntrouvable,
                        QStringLiteral("La photo « %1 » ne peut pas être lue.").arg(QDir::toNativeSeparators(source)));
    enregistrement::FichierAtomique out(copie, enregistrement::Liens::RefusesAvecDossier);
    bool lue = true;
    if (out.ouvre())
        while (!in.atEnd()) {
            const QByteArray bloc = in.read(1 << 20);
            if (bloc.isEmpty() && in.error() != QFileDevice::NoError) {
                lue = false;
                break;
            }
            if (!out.ecrit(bloc))
                break;
        }
    if (!lue)
        throw ErreurZor(ErreurZor::ErreurEntreeSortie,
                        QStringLiteral("La photo « %1 » ne peut pas être lue.").arg(QDir::toNativeSeparators(source)));
    if (!out.valide())
        throw ErreurZor(out.erreurSysteme() == ENOSPC || out.erreurSysteme() == EFBIG ? ErreurZor::DisquePlein
                                                                                      : ErreurZor::ErreurEntreeSortie,
                        QStringLiteral("La photo « %1 » n'a pas pu être copiée dans le dossier « %2 » où le programme "
                                       "garde les photos jusqu'à l'enregistrement de l'étude : %3. La photo précédente "
                                       "est conservée.")
                            .arg(QDir::toNativeSeparators(source),
                                 QDir::toNativeSeparators(QFileInfo(copie).absolutePath()), out.cause()));
    return copie;
}

QString GardeDeCote(const QByteArray& octets)
{
    const QString copie = nouvelleCopieDeCote();
    enregistrement::FichierAtomique out(copie, enregistrement::Liens::RefusesAvecDossier);
    if (!out.ouvre() || !out.ecrit(octets) || !out.valide())
        throw ErreurZor(out.erreurSysteme() == ENOSPC || out.erreurSysteme() == EFBIG ? ErreurZor::DisquePlein
                                                                                      : ErreurZor::ErreurEntreeSortie,
                        QStringLiteral("la photo n'a pas pu être copiée dans le dossier « %1 » où le programme garde les "
                                       "photos jusqu'à l'enregistrement de l'étude : %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(copie).absolutePath()), out.cause()));
    return copie;
}

void LitDossier(clsZORCol& etude, const QString& fichier, const QString& feuille)
{
    for (const ZORPtr& z : etude) {
        z->Photos = {};
        z->NomFichiers = z->Support ? z->Support->Nom : QString();
        z->Alias = {feuille, z->NomFichiers};
    }
    const QString dossier = DossierPhotos(fichier);
    struct stat st {};
    if (dossier.isEmpty() || ::lstat(QFile::encodeName(dossier).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const Inventaire inv = inventaireDe(dossier);
    const QSet<QString> inventories = inv.fichiers();
    // The files of the folder go by the pole's name when nothing tells
    // otherwise: a folder without inventory, a sheet it does not know (a save
    // whose folder could not follow), or the sheet it was last saved with
    // (for the files it does not list).
    const bool parNom = !inv.present || !inv.connait(feuille) || inv.feuille == feuille;
    for (const ZORPtr& z : etude) {
        if (!z->Support)
            continue;
        const QString nom = z->Support->Nom;
        if (const Inventaire::Appui* a = inv.present ? inv.trouve(feuille, nom) : nullptr) {
            z->NomFichiers = a->nom;
            z->Alias = a->alias;
            for (int k : a->photos) {
                const QString f = dossier + QLatin1Char('/') + NomPhoto(a->nom, k);
                if (estFichier(f))
                    z->Photos[size_t(k - 1)] = f;
            }
            continue;
        }
        if (!parNom)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString n = NomPhoto(nom, k);
            if (!n.isEmpty() && !inventories.contains(n) && estFichier(dossier + QLatin1Char('/') + n))
                z->Photos[size_t(k - 1)] = dossier + QLatin1Char('/') + n;
        }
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

// Removes the folder nom of parent with all it holds, never following a
// link: a link is removed itself.
void supprimeArbre(int parent, const QByteArray& nom)
{
    const int fd = ::openat(parent, nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(parent, nom.constData(), 0);
        return;
    }
    if (DIR* d = ::fdopendir(fd)) {
        std::vector<QByteArray> noms;
        while (const dirent* e = ::readdir(d)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                noms.push_back(n);
        }
        for (const QByteArray& n : noms) {
            struct stat st {};
            if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                supprimeArbre(fd, n);
            else
                ::unlinkat(fd, n.constData(), 0);
        }
        ::closedir(d);
    } else {
        ::close(fd);
    }
    ::unlinkat(parent, nom.constData(), AT_REMOVEDIR);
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
    const int out = ::openat(dossier, nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
        ::unlinkat(dossier, nom.constData(), 0);
    return erreur;
}

// Puts the file nom of de into vers under the same name: a second name of the
// same file when the file system allows it, else a copy; a link stays a link
// (to where it led). The error, 0 when none.
int reprend(int de, int vers, const QByteArray& nom, const QByteArray& nouveau)
{
    if (::linkat(de, nom.constData(), vers, nouveau.constData(), 0) == 0)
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

}

QString Enregistre(const std::vector<ZORPtr>& poles, const QString& annexe, const QString& feuille, bool remplaceAutre)
{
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

    // What the study holds: each photo under the pole's name of now.
    struct Cible {
        ZORPtr z;
        int k;
        QString source;
        QByteArray nom;
    };
    std::vector<Cible> cibles;
    QSet<QByteArray> pris;
    QStringList ecartees;
    for (const ZORPtr& z : poles) {
        if (!z || !z->Support)
            continue;
        for (int k = 1; k <= 4; ++k) {
            const QString& source = z->Photos[size_t(k - 1)];
            if (source.isEmpty())
                continue;
            const QString n = NomPhoto(z->Support->Nom, k);
            if (n.isEmpty()) {
                ecartees << QStringLiteral("photo %1 de l'appui %2 : ce nom ne peut pas être celui d'un fichier")
                                .arg(k)
                                .arg(z->Support->Nom);
                continue;
            }
            const QByteArray octets = QFile::encodeName(n);
            if (pris.contains(octets)) {
                ecartees << QStringLiteral("%1 : c'est déjà la photo d'un autre appui de même nom").arg(n);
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

    const Dossier parent(::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.ouvert())
        return cibles.empty() ? QString() : echec(enregistrement::Cause(errno));
    struct stat st {};
    const bool ancien = ::fstatat(parent.fd(), nom.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (ancien && S_ISLNK(st.st_mode))
        return QStringLiteral("Attention : les photos n'ont pas été enregistrées. ") +
               enregistrement::LienSurLeChemin(dossier, fi.absolutePath());
    if (ancien && !S_ISDIR(st.st_mode))
        return echec(QStringLiteral("un fichier porte le nom du dossier"));
    if (!ancien && cibles.empty()) {
        termine();
        return ecartees.isEmpty() ? QString() : QStringLiteral("Attention : photos non enregistrées :\r\n") +
                                                    Texte::Lignes(ecartees);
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
    const Inventaire avant = vieux.ouvert() ? Inventaire::lu(litDans(vieux.fd(), kInventaire)) : Inventaire{};

    // What killed saves left beside the folder.
    const QByteArray debutProvisoire = "." + nom + ".nouveau-";
    for (const QByteArray& n : entrees(parent.fd()))
        if (n.startsWith(debutProvisoire))
            supprimeArbre(parent.fd(), n);

    // The new folder, beside the earlier one.
    QByteArray provisoire;
    for (int essai = 0; essai < 100 && provisoire.isEmpty(); ++essai) {
        const QByteArray n =
            debutProvisoire + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        if (::mkdirat(parent.fd(), n.constData(), 0777) == 0)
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
            ::renameat(neuf.fd(), d.constData(), vieux.fd(), d.constData());
        supprimeArbre(parent.fd(), provisoire);
        return echec(cause);
    };
    if (!neuf.ouvert())
        return abandonne(enregistrement::Cause(errno));
    if (ancien)
        ::fchmod(neuf.fd(), st.st_mode & 07777);

    // The photos.
    const QString dossierPropre = QDir::cleanPath(fi.absoluteFilePath());
    std::vector<const Cible*> ecrites;
    int reprises = 0;
    // The name the earlier folder of another study takes aside, and what the
    // user is told of it.
    auto aPartDe = [&] {
        const QString base = fi.fileName() + QStringLiteral(" remplacées ") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss's'"));
        QString aPart = base;
        struct stat e {};
        for (int n = 2; ::fstatat(parent.fd(), QFile::encodeName(aPart).constData(), &e, AT_SYMLINK_NOFOLLOW) == 0; ++n)
            aPart = base + QStringLiteral(" (%1)").arg(n);
        return aPart;
    };
    auto mesAPart = [&](const QString& aPart) {
        return QStringLiteral("Les photos de l'annexe remplacée sont conservées à part dans le dossier « %1 ».")
            .arg(QDir::toNativeSeparators(fi.absolutePath() + QLatin1Char('/') + aPart));
    };
    for (const Cible& c : cibles) {
        const QFileInfo source(c.source);
        int erreur = 0, lecture = 0;
        if (vieux.ouvert() && QDir::cleanPath(source.absolutePath()) == dossierPropre) {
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
        if (erreur != 0)
            return abandonne(enregistrement::Cause(erreur));
        if (lecture != 0) {
            ecartees << QStringLiteral("%1 : la photo « %2 » ne peut pas être lue (%3)")
                            .arg(QFile::decodeName(c.nom), QDir::toNativeSeparators(c.source),
                                 enregistrement::Cause(lecture));
            continue;
        }
        ecrites.push_back(&c);
    }

    // The inventory of the new folder: each pole of the study with the names
    // it bears in the sheets, then the poles of the earlier inventory that no
    // pole of the study is (their files stay, unless a pole's files took
    // their names).
    Inventaire apres;
    apres.present = true;
    apres.classeur = QFileInfo(annexe).fileName();
    apres.feuille = feuille;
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
        for (const Inventaire::Appui& a : avant.appuis) {
            bool repris = false;
            for (const ZORPtr& z : poles)
                repris = repris || (z && appuiNommeDans(a.alias, z->Alias));
            bool libres = true;
            for (int k : a.photos)
                libres = libres && !reclames.contains(NomPhoto(a.nom, k));
            if (!repris && libres)
                apres.appuis.push_back(a);
        }
        // Every other entry of the earlier folder, kept as it was.
        for (const QByteArray& n : entrees(vieux.fd())) {
            if (n == kInventaire || pris.contains(n) || n.startsWith(debutProvisoire) ||
                reclames.contains(QFile::decodeName(n)))
                continue;
            struct stat e {};
            if (::fstatat(vieux.fd(), n.constData(), &e, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(e.st_mode)) {
                sousDossiers.push_back(n);
                continue;
            }
            const int erreur = reprend(vieux.fd(), neuf.fd(), n, n);
            if (erreur != 0 && erreur != ENOENT)
                return abandonne(enregistrement::Cause(erreur));
            if (erreur == 0)
                ++reprises;
        }
    }
    // Nothing to hold: no folder, the earlier one going as it would.
    if (ecrites.empty() && reprises == 0 && sousDossiers.empty()) {
        supprimeArbre(parent.fd(), provisoire);
        QStringList lignes;
        if (ancien) {
            const bool rempli = remplaceAutre && !entrees(vieux.fd()).empty();
            const QByteArray aPart = rempli ? QFile::encodeName(aPartDe()) : provisoire;
            if (::renameat(parent.fd(), nom.constData(), parent.fd(), aPart.constData()) != 0)
                return echec(enregistrement::Cause(errno));
            ::fsync(parent.fd());
            if (rempli)
                lignes << mesAPart(QFile::decodeName(aPart));
            else
                supprimeArbre(parent.fd(), provisoire);
        }
        for (const ZORPtr& z : poles)
            if (z)
                z->Photos = {};
        termine();
        if (!ecartees.isEmpty())
            lignes.prepend(QStringLiteral("Attention : photos non enregistrées dans le dossier « %1 » :\r\n")
                               .arg(dossierNatif) +
                           Texte::Lignes(ecartees));
        return lignes.join(QStringLiteral("\r\n"));
    }
    {
        const QByteArray octets = apres.octets();
        const int fd =
            ::openat(neuf.fd(), kInventaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return abandonne(enregistrement::Cause(errno));
        int erreur = 0;
        for (qsizetype fait = 0; erreur == 0 && fait < octets.size();) {
            const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
            if (n < 0 && errno != EINTR)
                erreur = errno;
            else if (n > 0)
                fait += n;
        }
        if (::close(fd) != 0 && erreur == 0)
            erreur = errno;
        if (erreur != 0)
            return abandonne(enregistrement::Cause(erreur));
    }
    // Everything on the disk before the new folder takes the place.
    if (::syncfs(neuf.fd()) != 0)
        return abandonne(enregistrement::Cause(errno));
    for (const QByteArray& d : sousDossiers)
        if (::renameat(vieux.fd(), d.constData(), neuf.fd(), d.constData()) != 0)
            return abandonne(enregistrement::Cause(errno));

    // The new folder takes the place of the earlier one in one step; the
    // earlier one is then under the provisional name.
    bool echange = false;
    if (ancien) {
        echange = ::renameat2(parent.fd(), provisoire.constData(), parent.fd(), nom.constData(), RENAME_EXCHANGE) == 0;
        if (!echange && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot exchange two names: the earlier
            // folder goes aside first.
            const QByteArray aParte = provisoire + ".ancien";
            if (::renameat(parent.fd(), nom.constData(), parent.fd(), aParte.constData()) == 0) {
                if (::renameat(parent.fd(), provisoire.constData(), parent.fd(), nom.constData()) == 0) {
                    ::renameat(parent.fd(), aParte.constData(), parent.fd(), provisoire.constData());
                    echange = true;
                } else {
                    ::renameat(parent.fd(), aParte.constData(), parent.fd(), nom.constData());
                }
            }
        }
    } else {
        echange = ::renameat2(parent.fd(), provisoire.constData(), parent.fd(), nom.constData(), RENAME_NOREPLACE) == 0;
        if (!echange && (errno == EINVAL || errno == ENOSYS) &&
            ::fstatat(parent.fd(), nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            echange = ::renameat(parent.fd(), provisoire.constData(), parent.fd(), nom.constData()) == 0;
    }
    if (!echange)
        return abandonne(enregistrement::Cause(errno));
    ::fsync(parent.fd());

    QStringList lignes;
    if (ancien) {
        // The earlier folder: another study's, set aside whole; this
        // study's, removed (all it held that stays is in the new one).
        if (remplaceAutre && !entrees(vieux.fd()).empty()) {
            const QString aPart = aPartDe();
            if (::renameat(parent.fd(), provisoire.constData(), parent.fd(), QFile::encodeName(aPart).constData()) == 0)
                lignes << mesAPart(aPart);
            else
                lignes << QStringLiteral("Attention : les photos de l'annexe remplacée n'ont pas pu être mises à part "
                                         "(%1) : elles restent dans le dossier « %2 ».")
                              .arg(enregistrement::Cause(errno),
                                   QDir::toNativeSeparators(fi.absolutePath() + QLatin1Char('/') +
                                                            QFile::decodeName(provisoire)));
        } else {
            supprimeArbre(parent.fd(), provisoire);
        }
    }

    // The study's poles now name the files of the folder.
    for (const ZORPtr& z : poles)
        if (z)
            z->Photos = {};
    for (const Cible* c : ecrites)
        c->z->Photos[size_t(c->k - 1)] = dossier + QLatin1Char('/') + QFile::decodeName(c->nom);
    termine();
    if (!ecartees.isEmpty())
        lignes.prepend(QStringLiteral("Attention : photos non enregistrées dans le dossier « %1 » :\r\n").arg(dossierNatif) +
                       Texte::Lignes(ecartees));
    return lignes.join(QStringLiteral("\r\n"));
}

QString NomFicheAppui(const QString& nomAppui)
{
    return QStringLiteral("FicheAppui_") + Utile::NomFichierValide(nomAppui) + QStringLiteral(".xlsx");
}

QString NomFicheC4(const QString& nomAppui)
{
    return QStringLiteral("MIRALD_") + Utile::NomFichierValide(nomAppui) + QStringLiteral(".xlsx");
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

QString FichesEnAttente(const clsZOR& z, const clsZORCol& etude)
{
    if (!z.Support)
        return QString();
    const QString nom = z.Support->Nom;
    if (!z.NomFichiers.isEmpty() && Utile::NomFichierValide(z.NomFichiers) != Utile::NomFichierValide(nom))
        return QStringLiteral("l'appui a été renommé depuis le dernier enregistrement de l'étude et ses fiches portent "
                              "encore le nom %1 : veuillez enregistrer l'étude SVP, puis exporter de nouveau sa fiche")
            .arg(z.NomFichiers);
    for (const ZORPtr& autre : etude)
        if (autre.get() != &z && autre->Support && !autre->NomFichiers.isEmpty() &&
            autre->NomFichiers != autre->Support->Nom &&
            Utile::NomFichierValide(autre->NomFichiers) == Utile::NomFichierValide(nom))
            return QStringLiteral("les fiches de ce nom sont encore celles de l'appui %1, renommé depuis le dernier "
                                  "enregistrement de l'étude : veuillez enregistrer l'étude SVP, puis exporter de "
                                  "nouveau sa fiche")
                .arg(autre->Support->Nom);
    return QString();
}

}
