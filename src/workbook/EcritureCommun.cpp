#include "workbook/EcritureEtude.h"
#include "workbook/EcritureInterne.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "calc/ZORCalc.h"
#include "classeur/Classeur.h"
#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecriture {

namespace {

// The files of the study, each with what it held when the study read or
// last saved it.
struct FichierConnu {
    QString chemin;
    partage::Empreinte empreinte;
    bool ecrit = false;  // saved to by the study, not only read
};
std::vector<FichierConnu>& fichiersDeLEtude()
{
    static std::vector<FichierConnu> fichiers;
    return fichiers;
}

FichierConnu* connu(const QString& chemin)
{
    if (chemin.isEmpty())
        return nullptr;
    for (FichierConnu& f : fichiersDeLEtude())
        if (Utile::MemeFichier(f.chemin, chemin))
            return &f;
    return nullptr;
}

// An order date as the French forms write it, day first whatever the
// machine's language: 15/03/2024, 1/2/26, 15.03.2024, 15-03-2024, the ISO
// 2024-03-15 or the long French form. A two-digit year is read as a
// spreadsheet reads it: 00 to 29 in the 2000s, 30 to 99 in the 1900s.
QDate dateFrancaise(const QString& texte)
{
    static const QRegularExpression jma(QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch m = jma.match(texte);
    if (m.hasMatch()) {
        int annee = m.captured(4).toInt();
        if (m.captured(4).size() == 2)
            annee += annee < 30 ? 2000 : 1900;
        return QDate(annee, m.captured(3).toInt(), m.captured(1).toInt());
    }
    QDate date = QDate::fromString(texte, QStringLiteral("yyyy-MM-dd"));
    const QLocale francais(QLocale::French, QLocale::France);
    for (auto forme : {QLocale::ShortFormat, QLocale::LongFormat})
        if (!date.isValid())
            date = francais.toDate(texte, forme);
    if (!date.isValid())
        date = francais.toDate(texte, QStringLiteral("d MMMM yyyy"));
    return date;
}

}

namespace {
// chemin known to the study with what it holds; `ecrit` once the study has
// saved to it, never taken back.
void note(const QString& chemin, const partage::Empreinte& empreinte, bool ecrit)
{
    if (chemin.isEmpty())
        return;
    if (FichierConnu* f = connu(chemin)) {
        f->empreinte = empreinte;
        f->ecrit = f->ecrit || ecrit;
    } else {
        fichiersDeLEtude().push_back({QFileInfo(chemin).absoluteFilePath(), empreinte, ecrit});
    }
}
}

void NoteFichierDeLEtude(const QString& chemin)
{
    if (!chemin.isEmpty())
        note(chemin, partage::Empreinte::De(chemin), true);
}

void NoteFichierLu(const QString& chemin)
{
    if (!chemin.isEmpty())
        note(chemin, partage::Empreinte::De(chemin), false);
}

bool EcritParLEtude(const QString& chemin)
{
    const FichierConnu* f = connu(chemin);
    return f && f->ecrit;
}

bool EstFichierDeLEtude(const QString& chemin) { return connu(chemin) != nullptr; }

bool ChangeDepuisLEtude(const QString& chemin, partage::Empreinte* avant, partage::Empreinte* maintenant)
{
    const FichierConnu* f = connu(chemin);
    if (!f)
        return false;
    if (avant)
        *avant = f->empreinte;
    return !f->empreinte.memeContenuQue(chemin, maintenant);
}

std::vector<QString> FichiersDeLEtude()
{
    std::vector<QString> r;
    for (const FichierConnu& f : fichiersDeLEtude())
        r.push_back(f.chemin);
    return r;
}

QString& fichierChoisi()
{
    static QString chemin;
    return chemin;
}

void ChoisitFichierExportC6(const QString& chemin)
{
    fichierChoisi() = chemin;
    NoteFichierDeLEtude(chemin);
}

std::function<QString(const QString&, const QString&, const QString&)>& questionEcriture()
{
    static std::function<QString(const QString&, const QString&, const QString&)> q;
    return q;
}

GardeEcriture::GardeEcriture(const QString& chemin, const QString& consequence, bool ajoute)
    : m_chemin(chemin), m_attente(std::make_unique<partage::AttenteEnregistrement>(chemin))
{
    if (m_attente->abandonne()) {
        m_permis = false;
        return;
    }
    QStringList l;
    partage::Empreinte avant, maintenant;
    if (EcritParLEtude(chemin) && ChangeDepuisLEtude(chemin, &avant, &maintenant) && maintenant.existe)
        l << QStringLiteral("Attention : le fichier « %1 » a été modifié par un autre programme depuis que l'étude l'a "
                            "enregistré le %2 : %3.")
                 .arg(QDir::toNativeSeparators(chemin), avant.date().toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss")),
                      consequence);
    const QString ouvert = partage::VerrousEnCours(chemin);
    if (!ouvert.isEmpty())
        l << ouvert + QStringLiteral(" Ce que cet autre programme y enregistrerait ensuite remplacerait cet "
                                     "enregistrement.");
    if (l.isEmpty())
        return;
    m_attente.reset();
    const QString quandMeme =
        ajoute ? QStringLiteral("Enregistrer quand même : la nouvelle feuille s'ajoute au fichier tel qu'il est.")
               : QStringLiteral("Enregistrer quand même : le fichier est remplacé par ce nouvel export ; ce qu'il "
                                "contient d'autre est perdu.");
    // The window asks as its save asks (another name offered); otherwise
    // OK or Annuler.
    if (questionEcriture()) {
        m_chemin = questionEcriture()(chemin, l.join(QStringLiteral("\r\n")), quandMeme);
        m_permis = !m_chemin.isEmpty();
    } else {
        m_permis = ihm::ui().confirmer(l.join(QStringLiteral("\r\n")) +
                                       (ajoute ? QStringLiteral("\r\n\r\nOK : l'enregistrer quand même (la nouvelle "
                                                                "feuille s'ajoute au fichier tel qu'il est).")
                                               : QStringLiteral("\r\n\r\nOK : le remplacer.")) +
                                       QStringLiteral("\r\nAnnuler : ne pas l'enregistrer."));
    }
    // Saved after the answer, another save of the folder ended first.
    if (m_permis) {
        m_attente = std::make_unique<partage::AttenteEnregistrement>(m_chemin);
        m_permis = !m_attente->abandonne();
    }
}

void GardeEcriture::ecrit()
{
    NoteFichierDeLEtude(m_chemin);
    partage::TientVerrou(m_chemin);
}

namespace {
std::shared_ptr<const partage::CopiePrivee>& contenuGarde()
{
    static std::shared_ptr<const partage::CopiePrivee> copie;
    return copie;
}
}

namespace {
// The file as it is now kept as the study's content, when it is what the
// study noted of it: a file changed since is not it.
void gardeSiInchange(const QString& chemin)
{
    const FichierConnu* f = connu(chemin);
    if (!f || !f->empreinte.ordinaire || f->empreinte.somme.isEmpty())
        return;
    std::shared_ptr<const partage::CopiePrivee> copie;
    const partage::Empreinte lue = partage::EmpreinteEtCopie(chemin, &copie);
    if (copie && lue.somme == f->empreinte.somme)
        contenuGarde() = std::move(copie);
}
}

void NoteEnregistre(const QString& chemin)
{
    if (chemin.isEmpty())
        return;
    // One reading gives what the file holds and the copy of it.
    std::shared_ptr<const partage::CopiePrivee> copie;
    const partage::Empreinte lue = partage::EmpreinteEtCopie(chemin, &copie);
    note(chemin, lue, true);
    if (copie && lue.ordinaire && !lue.somme.isEmpty())
        contenuGarde() = std::move(copie);
}

QString CopieDuContenu() { return contenuGarde() ? contenuGarde()->chemin() : QString(); }

namespace {
QString& lectureEnPartie()
{
    static QString message;
    return message;
}
}

void NoteLectureEnPartie(const QString& message) { lectureEnPartie() = message; }
const QString& LectureEnPartie() { return lectureEnPartie(); }

void NouvelleEtude(const QString& fichierLu, const partage::Empreinte& lu,
                   const std::shared_ptr<const partage::CopiePrivee>& copie)
{
    lectureEnPartie().clear();
    fichierChoisi().clear();
    fichiersDeLEtude().clear();
    contenuGarde().reset();
    if (!fichierLu.isEmpty()) {
        fichiersDeLEtude().push_back({QFileInfo(fichierLu).absoluteFilePath(), lu, false});
        // The copy the reading made holds what the digest describes.
        if (copie && lu.ordinaire && !lu.somme.isEmpty())
            contenuGarde() = copie;
        else
            gardeSiInchange(fichierLu);
    }
}

namespace {
// The number of a text written as the reader writes a number cell's (its
// digits with a point, no trailing zero): the text of a number read from a
// number cell, and only that.
bool nombreDeCellule(const QString& texte, double* x)
{
    return Texte::Nombre(texte, x) && Texte::CStr(*x, QLatin1Char('.')) == texte;
}
}

void EcritDate(const classeur::Range& cellule, const QString& texte)
{
    const QString t = texte.trimmed();
    const QDate date = dateFrancaise(t);
    double serie = 0;
    if (date.isValid() && date.year() >= 1900) {
        cellule.NumberFormat(QStringLiteral("dd/mm/yyyy"));
        cellule.Value(date);
        return;
    }
    const QDateTime moment = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (moment.isValid() && moment.date().year() >= 1900) {
        cellule.NumberFormat(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        cellule.Value(moment);
    } else if (nombreDeCellule(texte, &serie)) {
        cellule.Value(serie);
    } else {
        EcritTexte(cellule, texte);
    }
}

void EcritCoordonnee(const classeur::Range& cellule, const QString& texte)
{
    double x = 0;
    if (nombreDeCellule(texte, &x))
        cellule.Value(x);
    else
        EcritTexte(cellule, texte);
}

bool AvecResultats(const clsSupport& S)
{
    if (S.RefMirald.trimmed() == QLatin1String("POT"))
        return true;
    const QString ref = S.RefMirald.toUpper();
    return !ref.startsWith(QLatin1String("POT")) && !ref.startsWith(QLatin1String("ORT")) && !S.EstERDF();
}

int CouleurVerdictExcel(const clsSupport& S, bool avecFibre, bool reseauEnRouge)
{
    using namespace CouleursVerdict;
    // The calculation's own verdict (red for a calculation that failed).
    int couleur = ZORCalc::Verdict(S, avecFibre);
    if (reseauEnRouge && S.EstERDF() && couleur == Orange)
        couleur = Rouge;
    return couleur == Vert ? VertExcel : couleur == Orange ? OrangeExcel : RougeExcel;
}

bool DansDossierDuProgramme(const QString& chemin)
{
    if (ggRepInitial.isEmpty() || chemin.isEmpty())
        return false;
    const QFileInfo dossier(QFileInfo(chemin).absolutePath());
    const QFileInfo appli(ggRepInitial);
    if (dossier.absoluteFilePath() == appli.absoluteFilePath())
        return true;
    // Through links too, when both exist.
    const QString a = dossier.canonicalFilePath(), b = appli.canonicalFilePath();
    return !a.isEmpty() && a == b;
}

bool EstFichierDuProgramme(const QString& chemin)
{
    static const QStringList livres = {
        QString::fromLatin1(ModeleAppui),
        QStringLiteral("Fiche appui.xlsx"),
        QStringLiteral("Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx"),
        QStringLiteral("Annexe C4-Fiche MIRALD.xlsx"),
        QStringLiteral("ZOR nx.db"),
        QStringLiteral("Zornx.log"),
        QStringLiteral("Mode opératoire ZORNX V2.pdf"),
    };
    const QFileInfo fi(chemin);
    if (ggRepInitial.isEmpty() || fi.absolutePath() != QFileInfo(ggRepInitial).absoluteFilePath())
        return false;
    for (const QString& nom : livres)
        if (fi.fileName().compare(nom, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int NumeroExport(const QString& reste)
{
    // The number the text begins with, blanks skipped anywhere, as the
    // spreadsheet's own conversion reads it.
    QString t;
    for (QChar ch : reste)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            t += ch;
    int i = 0;
    QString nombre;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        nombre += t[i++];
    bool chiffres = false;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        nombre += t[i++];
        chiffres = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        nombre += t[i++];
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            nombre += t[i++];
            chiffres = true;
        }
    }
    if (!chiffres)
        return 0;
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e') || t[i] == QLatin1Char('D') ||
                         t[i] == QLatin1Char('d'))) {
        QString exposant = QStringLiteral("e");
        int j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            exposant += t[j++];
        bool chiffresExposant = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            exposant += t[j++];
            chiffresExposant = true;
        }
        if (chiffresExposant)
            nombre += exposant;
    }
    const double x = nombre.toDouble();
    const double arrondi = std::nearbyint(x); // halves to even (default rounding mode)
    if (!std::isfinite(arrondi) || std::fabs(arrondi) > 32767)
        throw ErreurZor(ErreurZor::DepassementCapacite);
    return int(arrondi);
}

void MessageErreurExport(const QString& description)
{
    ihm::ui().message(QStringLiteral("Erreur export liste appuis : ") + description);
}

void MessageErreurExport(const std::exception& e) { signaleErreur(QStringLiteral("Erreur export liste appuis : "), e); }

classeur::Worksheet AjouteFeuilleExport(const classeur::Workbook& wb, int* numero)
{
    int n = 0;
    for (int i = wb.Sheets().Count(); i >= 1; --i) {
        const QString nom = wb.Sheets(i).Name();
        if (nom.contains(QLatin1String("Export "))) {
            n = NumeroExport(nom.mid(7));
            break;
        }
    }
    // The number after the last export sheet's; when a sheet already bears
    // that name (the last sheet holding "Export " is the user's "Export
    // final", which counts 0), the next free number: a sheet is never named
    // like another.
    QSet<QString> pris;
    for (int i = 1; i <= wb.Sheets().Count(); ++i)
        pris.insert(wb.Sheets(i).Name().toCaseFolded());
    ++n;
    while (n <= 32767 && pris.contains((QStringLiteral("Export ") + QString::number(n)).toCaseFolded()))
        ++n;
    if (n > 32767)
        throw ErreurZor(ErreurZor::DepassementCapacite);
    auto feuille = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
    feuille.Select();
    feuille.Name(QStringLiteral("Export ") + QString::number(n));
    if (numero)
        *numero = n;
    return feuille;
}

void CopieEntete(classeur::Application& xl, const classeur::Workbook& wb, const classeur::Worksheet& feuille,
                 int derniereLigne)
{
    wb.Sheets(1).Select();
    wb.Sheets(1).Rows(QStringLiteral("1:%1").arg(derniereLigne)).Select();
    xl.Selection().Copy();
    feuille.Select();
    feuille.Range(QStringLiteral("A1")).Select();
    xl.Selection().PasteSpecial(classeur::xlPasteColumnWidths, classeur::xlNone, false, false);
    feuille.Paste();
    xl.CutCopyMode(false);
}

double EffortRestant(double capacite, double charge) { return ModMain::Arrondi((capacite - charge / 1000) * 100, 0); }

void EcritNombre(const classeur::Range& cellule, double valeur)
{
    // The fifteen digits a spreadsheet keeps: a value rounded to a few
    // decimals is written as those decimals (35.8, not 35.800000000000004).
    if (std::isfinite(valeur))
        cellule.Value(QString::number(valeur, 'g', 15).toDouble());
}

void EcritTexte(const classeur::Range& cellule, const QString& texte)
{
    cellule.Value(texte.startsWith(QLatin1Char('\'')) ? QLatin1Char('\'') + texte : texte);
}

}
