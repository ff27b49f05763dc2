#include "results/Photos.h"
#include "results/InventairePhotos.h"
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
#include <csignal>
#include <map>
#include <mutex>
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

Inventaire InventaireDans(int dossier, qint64 limite)
{
    // Small, read whole.
    return Inventaire::lu(enregistrement::LitFichierOrdinaire(dossier, kInventaire, limite));
}

Inventaire InventaireDe(const QString& dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    Inventaire inv = InventaireDans(fd);
    ::close(fd);
    return inv;
}

namespace {

// The private folders of the copies kept aside, "zornx-photos-<pid>-XXXXXX",
// removed when the program ends: one for each user the program acts as (a
// folder of one user's is closed to the others) and each place tried (the
// temporary folder, then the user's session folder and cache, when a place
// is full). Those a program left when it was killed go at the first copy.
const QString kDebutDeCote = QStringLiteral("zornx-photos-");

QStringList lieuxDeCote()
{
    QStringList l{QDir::tempPath()};
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty())
        l << session;
    l << QDir::homePath() + QStringLiteral("/.cache");
    return l;
}

void retireLesRestes(const QString& lieu)
{
    const QDir d(lieu);
    for (const QString& n : d.entryList({kDebutDeCote + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = n.mid(kDebutDeCote.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        struct stat st {};
        if (!ok || pid <= 0 || pid == ::getpid() || ::lstat(QFile::encodeName(d.filePath(n)).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(d.filePath(n)).removeRecursively();
    }
}

QTemporaryDir& dossierDeCote(int lieu)
{
    static std::map<std::pair<uid_t, int>, std::unique_ptr<QTemporaryDir>> dossiers;
    std::unique_ptr<QTemporaryDir>& d = dossiers[{::geteuid(), lieu}];
    if (!d) {
        const QString base = lieuxDeCote().value(lieu);
        retireLesRestes(base);
        QDir().mkpath(base);
        d = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + kDebutDeCote + QString::number(::getpid()) +
                                            QStringLiteral("-XXXXXX"));
    }
    return *d;
}

QString nouvelleCopieDeCote(int lieu = 0)
{
    static std::atomic<int> numero{0};
    QTemporaryDir& d = dossierDeCote(lieu);
    if (!d.isValid())
        throw ErreurZor(ErreurZor::AccesChemin,
                        QStringLiteral("Le dossier des photos à enregistrer ne peut pas être créé dans « %1 » : %2.")
                            .arg(QDir::toNativeSeparators(lieuxDeCote().value(lieu)), d.errorString()));
    return d.filePath(QStringLiteral("photo-%1.jpg").arg(++numero));
}

bool estCopieDeCote(const QString& chemin)
{
    const QString dossier = QFileInfo(chemin).absolutePath();
    return QFileInfo(dossier).fileName().startsWith(kDebutDeCote + QString::number(::getpid()) + QLatin1Char('-'));
}

}

namespace {

// The photos kept aside later, by their names: how to read each, and its
// copy once made.
struct Differee {
    std::function<QByteArray()> lecture;
    QString copie;
};
std::mutex& verrouDifferees()
{
    static std::mutex m;
    return m;
}
std::map<QString, Differee>& differees()
{
    static std::map<QString, Differee> d;
    return d;
}

}

void LibereCopie(const QString& chemin)
{
    QString copie = chemin;
    {
        const std::lock_guard<std::mutex> garde(verrouDifferees());
        const auto d = differees().find(chemin);
        if (d != differees().end()) {
            copie = d->second.copie;
            differees().erase(d);
        }
    }
    if (!copie.isEmpty() && estCopieDeCote(copie))
        QFile::remove(copie);
}

QString GardeDeCoteDifferee(std::function<QByteArray()> lecture)
{
    // A name in the folder of the copies, which no file takes.
    const QString nom = nouvelleCopieDeCote();
    const std::lock_guard<std::mutex> garde(verrouDifferees());
    differees()[nom] = {std::move(lecture), QString()};
    return nom;
}

QString Fichier(const QString& photo)
{
    const std::lock_guard<std::mutex> garde(verrouDifferees());
    const auto d = differees().find(photo);
    if (d == differees().end())
        return photo;
    if (d->second.copie.isEmpty())
        d->second.copie = GardeDeCote(d->second.lecture());
    return d->second.copie;
}

bool EnAttente(const QString& photo)
{
    const std::lock_guard<std::mutex> garde(verrouDifferees());
    const auto d = differees().find(photo);
    return d != differees().end() && d->second.copie.isEmpty();
}

QString FichierOuRien(const QString& photo)
{
    try {
        return Fichier(photo);
    } catch (const std::exception&) {
        return QString();
    }
}

void FichiersDesPhotos(const std::vector<ZORPtr>& poles)
{
    QStringList echecs;
    for (const ZORPtr& z : poles)
        for (size_t k = 0; z && k < z->Photos.size(); ++k)
            try {
                z->Photos[k] = Fichier(z->Photos[k]);
            } catch (const std::exception& e) {
                echecs << NomPhoto(z->Support ? z->Support->Nom : QString(), int(k) + 1) + QStringLiteral(" : ") +
                              descriptionErreur(e);
            }
    if (!echecs.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : des photos reprises du classeur n'ont pas pu être lues :\r\n") +
                          Texte::Lignes(echecs));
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
    const QString proprietaire = S_ISDIR(st.st_mode) ? InventaireDe(regle).classeur : QString();
    if (proprietaire == nomFichier)
        return regle;
    if (!proprietaire.isEmpty()) {
        // Another workbook's whose name gives the same folder (names that
        // differ only by case), while that workbook is there; a folder
        // copied with a copy of its workbook is the copy's.
        const QString autreFichier = fi.absolutePath() + QLatin1Char('/') + proprietaire;
        return RepertoirePhotos(autreFichier) == regle && QFileInfo::exists(autreFichier) ? autre : regle;
    }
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
    // A full place gives way to the next: a photo of a workbook read has no
    // other copy on the disk.
    const int lieux = int(lieuxDeCote().size());
    for (int lieu = 0;; ++lieu) {
        const QString copie = nouvelleCopieDeCote(lieu);
        enregistrement::FichierAtomique out(copie, enregistrement::Liens::RefusesAvecDossier);
        const bool tenu = lieu < essai::pleinAvant;
        if (!tenu && out.ouvre() && out.ecrit(octets) && out.valide())
            return copie;
        const bool plein = tenu || out.erreurSysteme() == ENOSPC || out.erreurSysteme() == EFBIG ||
                           out.erreurSysteme() == EDQUOT;
        if (plein && lieu + 1 < lieux)
            continue;
        throw ErreurZor(plein ? ErreurZor::DisquePlein : ErreurZor::ErreurEntreeSortie,
                        QStringLiteral("la photo n'a pas pu être copiée dans le dossier « %1 » où le programme garde les "
                                       "photos jusqu'à l'enregistrement de l'étude : %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(copie).absolutePath()), out.cause()));
    }
}

QString NomFicheAppui(const QString& nomAppui)
{
    return QStringLiteral("FicheAppui_") + Utile::NomFichierValide(nomAppui) + QStringLiteral(".xlsx");
}

QString NomFicheC4(const QString& nomAppui)
{
    return QStringLiteral("MIRALD_") + Utile::NomFichierValide(nomAppui) + QStringLiteral(".xlsx");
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
