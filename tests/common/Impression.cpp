#include "Impression.h"
#include "Programme.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace essai {

namespace {
// The outside readers get a minute each, LibreOffice three.
constexpr int kAttente = 60000;

QString texteBrut(const QString& pdf, int page, const char* mode = "-layout")
{
    QStringList args{QString::fromLatin1(mode)};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(lance(QStringLiteral("pdftotext"), args, kAttente).sortie);
}
}

std::vector<QStringList> convertitParLibreOffice(const QStringList& classeurs, const QString& filtre,
                                                 const QString& dossier, const QProcessEnvironment& env)
{
    // LibreOffice reads file names in the language's character set: on a
    // machine without the data of the language asked (fr_FR here), a name
    // beyond ASCII is not found. It is given copies named in ASCII.
    QTemporaryDir travail, produits;
    QStringList simples;
    for (int i = 0; i < classeurs.size(); ++i) {
        const QString nom = QStringLiteral("classeur%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        simples << travail.filePath(nom + QLatin1Char('.') + QFileInfo(classeurs[i]).suffix());
        QFile::copy(classeurs[i], simples.back());
    }
    // A LibreOffice that leaves some workbooks unconverted (it happens under
    // a heavy load of the machine) is asked once more for them, with a
    // profile of its own.
    const auto converti = [&](const QString& simple) {
        const QString base = QFileInfo(simple).completeBaseName();
        for (const QString& f : QDir(produits.path()).entryList(QDir::Files))
            if (f.startsWith(base + QLatin1Char('.')) || f.startsWith(base + QLatin1Char('-')))
                return true;
        return false;
    };
    QStringList restants = simples;
    for (int essai = 0; essai < 2 && !restants.isEmpty(); ++essai) {
        QTemporaryDir profil;
        lance(QStringLiteral("soffice"),
              QStringList{QStringLiteral("-env:UserInstallation=file://") + profil.path(), QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"), filtre, QStringLiteral("--outdir"), produits.path()}
                  + restants,
              180000, env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env);
        QStringList manquants;
        for (const QString& c : restants)
            if (!converti(c))
                manquants << c;
        restants = manquants;
    }
    QDir().mkpath(dossier);
    const QStringList faits = QDir(produits.path()).entryList(QDir::Files, QDir::Name);
    std::vector<QStringList> resultat(size_t(classeurs.size()));
    for (int i = 0; i < classeurs.size(); ++i) {
        const QString simple = QFileInfo(simples[i]).completeBaseName();
        const QString nom = QFileInfo(classeurs[i]).completeBaseName();
        for (const QString& f : faits) {
            if (!f.startsWith(simple) || (f.mid(simple.size(), 1) != QLatin1String(".") && f.mid(simple.size(), 1) != QLatin1String("-")))
                continue;
            const QString cible = QDir(dossier).filePath(nom + f.mid(simple.size()));
            QFile::remove(cible);
            if (QFile::rename(produits.filePath(f), cible) || QFile::copy(produits.filePath(f), cible))
                resultat[size_t(i)] << cible;
        }
    }
    return resultat;
}

QStringList imprimeClasseurs(const QStringList& classeurs, const QString& dossier, const QProcessEnvironment& env)
{
    QTemporaryDir pdfs;
    const std::vector<QStringList> faits = convertitParLibreOffice(classeurs, QStringLiteral("pdf"), pdfs.path(), env);
    QDir().mkpath(dossier);
    QStringList produits;
    for (size_t i = 0; i < faits.size(); ++i) {
        const QString nom = QFileInfo(classeurs[int(i)]).completeBaseName();
        const QString pdf = QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        if (faits[i].size() != 1 || !QFile::copy(faits[i][0], pdf))
            return {};
        for (const QString& ancien : QDir(dossier).entryList({nom + QStringLiteral("-*.png")}))
            QFile::remove(QDir(dossier).filePath(ancien));
        lance(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"), pdf, QDir(dossier).filePath(nom)},
              kAttente);
        produits << pdf;
    }
    return produits;
}

int pagesPdf(const QString& pdf)
{
    const auto r = lance(QStringLiteral("pdfinfo"), {pdf}, kAttente);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(r.sortie));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString textePdf(const QString& pdf, int page)
{
    return texteBrut(pdf, page).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QList<MotImprime> motsImprimes(const QString& pdf)
{
    QList<MotImprime> mots;
    const auto r = lance(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZOR_TAILLES_PDF), pdf}, kAttente);
    for (const QJsonValue& v : QJsonDocument::fromJson(r.sortie).array()) {
        const QJsonArray m = v.toArray();
        mots.push_back({m.at(0).toInt(), m.at(1).toString(), m.at(2).toDouble()});
    }
    return mots;
}

double tailleImprimee(const QList<MotImprime>& mots, const QString& texte)
{
    const QString cherche = QString(texte).remove(QRegularExpression(QStringLiteral("\\s+")));
    double plusPetite = -1;
    for (int debut = 0; debut < mots.size();) {
        // The words of one page, run together; each character knows its word.
        int fin = debut;
        QString suite;
        QList<int> mot;
        while (fin < mots.size() && mots[fin].page == mots[debut].page) {
            const QString t = QString(mots[fin].texte).remove(QRegularExpression(QStringLiteral("\\s+")));
            suite += t;
            for (int k = 0; k < t.size(); ++k)
                mot << fin;
            ++fin;
        }
        for (qsizetype i = suite.indexOf(cherche); !cherche.isEmpty() && i >= 0; i = suite.indexOf(cherche, i + 1))
            for (qsizetype k = i; k < i + cherche.size(); ++k) {
                const double t = mots[mot[k]].taille;
                if (plusPetite < 0 || t < plusPetite)
                    plusPetite = t;
            }
        debut = fin;
    }
    return plusPetite;
}

QString textePdfSansBlancs(const QString& pdf, int page)
{
    return texteBrut(pdf, page, "-raw").remove(QRegularExpression(QStringLiteral("\\s+")));
}

}
