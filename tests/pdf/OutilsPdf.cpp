#include "OutilsPdf.h"
#include "UiScriptee.h"
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

ResultatOutil executeOutil(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    ResultatOutil r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.erreurs = "délai dépassé ou programme absent: " + programme.toUtf8();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.sortie = p.readAllStandardOutput();
    r.erreurs = p.readAllStandardError();
    return r;
}

QString sortiePdf(const QString& nom) { return QDir(dossierSortieTests()).filePath(nom); }

QString problemesPdf(const QString& chemin, int pages)
{
    QString pb;
    const auto check = executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin});
    if (check.code != 0 || check.sortie.contains("WARNING") || !check.erreurs.isEmpty()
        || !check.sortie.contains("No syntax or stream encoding errors found"))
        pb += QStringLiteral("qpdf --check (%1): %2 %3\n")
                  .arg(check.code)
                  .arg(QString::fromUtf8(check.sortie), QString::fromUtf8(check.erreurs));

    const auto info = executeOutil(QStringLiteral("pdfinfo"), {chemin});
    const QString texteInfo = QString::fromUtf8(info.sortie);
    if (info.code != 0 || !info.erreurs.isEmpty())
        pb += QStringLiteral("pdfinfo: ") + QString::fromUtf8(info.erreurs) + QLatin1Char('\n');
    if (!texteInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        pb += QStringLiteral("pdfinfo pages: ") + texteInfo + QLatin1Char('\n');
    if (!texteInfo.contains(QRegularExpression(QStringLiteral("Page size:\\s+610 x 790 pts"))))
        pb += QStringLiteral("pdfinfo size: ") + texteInfo + QLatin1Char('\n');
    if (!texteInfo.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.4"))))
        pb += QStringLiteral("pdfinfo version: ") + texteInfo + QLatin1Char('\n');

    const auto polices = executeOutil(QStringLiteral("pdffonts"), {chemin});
    QStringList lignes = QString::fromUtf8(polices.sortie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList noms;
    for (int i = 2; i < lignes.size(); ++i)
        noms << lignes[i].section(QLatin1Char(' '), 0, 0);
    noms.sort();
    if (polices.code != 0 || !polices.erreurs.isEmpty() || noms != QStringList{"Times-Bold", "Times-Roman"})
        pb += QStringLiteral("pdffonts: ") + QString::fromUtf8(polices.sortie + polices.erreurs) + QLatin1Char('\n');
    return pb;
}

QString texteExtrait(const QString& chemin)
{
    const auto r = executeOutil(QStringLiteral("pdftotext"),
                                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"), chemin,
                                 QStringLiteral("-")});
    if (r.code != 0 || !r.erreurs.isEmpty())
        return QStringLiteral("ERREUR pdftotext: ") + QString::fromUtf8(r.erreurs);
    return QString::fromUtf8(r.sortie);
}

QByteArray fluxObjet(const QString& chemin, int numero)
{
    return executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(numero),
                                                 QStringLiteral("--raw-stream-data"), chemin})
        .sortie;
}

QByteArray objet(const QString& chemin, int numero)
{
    return executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(numero), chemin}).sortie;
}

QStringList lignesFlux(const QByteArray& flux)
{
    QStringList l = QString::fromLatin1(flux).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

std::vector<MotPdf> motsPdf(const QString& chemin)
{
    std::vector<MotPdf> mots;
    const ResultatOutil r = executeOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), chemin, QStringLiteral("-")});
    const QString xml = QString::fromUtf8(r.sortie);
    const QRegularExpression motif(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = motif.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&apos;"), QLatin1String("'"));
        t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">"));
        mots.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble(), t});
    }
    return mots;
}

bool chevauchent(const MotPdf& a, const MotPdf& b)
{
    return a.page == b.page && std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 1 &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1;
}

void imagesPdf(const QString& chemin, const QString& nom)
{
    executeOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                              chemin, sortiePdf(nom)});
}
