#include "OutilsPdf.h"
#include "UiScriptee.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include "model/Texte.h"
#include "pdf/Pdf.h"
#include "pdf/Polices.h"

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

QStringList dossiersPolicesLatines()
{
    return {QStringLiteral("/usr/share/fonts/truetype/liberation"), QStringLiteral("/usr/share/fonts/truetype/dejavu")};
}

QString dossierAbsent(const QStringList& dossiers)
{
    for (const QString& d : dossiers)
        if (!QDir(d).exists())
            return d;
    return QString();
}

PolicesDuSysteme::~PolicesDuSysteme() { polices::parDefaut(); }

QString ecritPdf(Pdf& p, const QString& nom, const std::function<void(Pdf&)>& corps)
{
    p.NomFichier = sortiePdf(nom);
    p.CreeFichier();
    corps(p);
    p.EndDoc();
    return p.NomFichier;
}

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
    if (!texteInfo.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.[46]"))))
        pb += QStringLiteral("pdfinfo version: ") + texteInfo + QLatin1Char('\n');

    // Every font embedded as a subset, with its Unicode map.
    const auto polices = executeOutil(QStringLiteral("pdffonts"), {chemin});
    const QStringList lignes = QString::fromUtf8(polices.sortie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression integree(QStringLiteral("^[A-Z]{6}\\+\\S+ +CID (TrueType|Type 0C \\(OT\\)) +Identity-H +yes +yes +yes +\\d+ +0$"));
    bool bonnes = polices.code == 0 && polices.erreurs.isEmpty() && lignes.size() >= 2;
    for (int i = 2; i < lignes.size(); ++i)
        bonnes = bonnes && integree.match(lignes[i]).hasMatch();
    if (!bonnes)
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

QString caracteresDesPolices(const QString& chemin)
{
    QTemporaryDir d;
    const QString qdf = d.filePath(QStringLiteral("qdf.pdf"));
    executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), chemin, qdf});
    QFile f(qdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString tout = QString::fromLatin1(f.readAll());
    QString r;
    const QRegularExpression bloc(QStringLiteral("beginbfchar\\n(.*?)endbfchar"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression paire(QStringLiteral("<[0-9A-F]{4}> <([0-9A-F]+)>"));
    for (auto b = bloc.globalMatch(tout); b.hasNext();) {
        const QString contenu = b.next().captured(1);
        for (auto p = paire.globalMatch(contenu); p.hasNext();) {
            const QString hex = p.next().captured(1);
            for (int i = 0; i + 4 <= hex.size(); i += 4)
                r += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
        }
    }
    return r;
}

QByteArray fluxObjet(const QString& chemin, int numero)
{
    return executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(numero),
                                                 QStringLiteral("--filtered-stream-data"), chemin})
        .sortie;
}

QByteArray objet(const QString& chemin, int numero)
{
    return executeOutil(QStringLiteral("qpdf"), {QStringLiteral("--show-object=%1").arg(numero), chemin}).sortie;
}

namespace {

// Glyph code to text, by the font's Unicode map.
std::map<QString, std::map<int, QString>> tablesUnicode(const QString& chemin)
{
    std::map<QString, std::map<int, QString>> r;
    const QString arbre = QString::fromLatin1(objet(chemin, 2));
    const QRegularExpression police(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    const QRegularExpression paire(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]+)>"));
    for (auto m = police.globalMatch(arbre); m.hasNext();) {
        const auto p = m.next();
        const QString dict = QString::fromLatin1(objet(chemin, p.captured(2).toInt()));
        const auto u = QRegularExpression(QStringLiteral("/ToUnicode (\\d+) 0 R")).match(dict);
        if (!u.hasMatch())
            continue;
        const QString cmap = QString::fromLatin1(fluxObjet(chemin, u.captured(1).toInt()));
        auto& table = r[p.captured(1)];
        for (auto q = paire.globalMatch(cmap); q.hasNext();) {
            const auto e = q.next();
            QString t;
            const QString hex = e.captured(2);
            for (int i = 0; i + 4 <= hex.size(); i += 4)
                t += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
            table[e.captured(1).toInt(nullptr, 16)] = t;
        }
    }
    return r;
}

} // namespace

std::vector<TexteFlux> textesFlux(const QString& chemin, int k)
{
    const auto tables = tablesUnicode(chemin);
    std::vector<TexteFlux> r;
    QString police, nom, position;
    bool dansTexte = false;
    for (const QString& l : lignesFlux(fluxObjet(chemin, 2 * k + 4))) {
        if (l == QLatin1String("BT")) {
            r.push_back({});
            dansTexte = true;
        } else if (l == QLatin1String("ET")) {
            dansTexte = false;
        } else if (dansTexte && l.endsWith(QLatin1String(" Tf"))) {
            nom = l.section(QLatin1Char(' '), 0, 0).mid(1);
            if (r.back().police.isEmpty())
                r.back().police = l;
        } else if (dansTexte && l.endsWith(QLatin1String(" Td"))) {
            r.back().position = l;
        } else if (dansTexte && l.endsWith(QLatin1String(" Tj"))) {
            const QString corps = l.left(l.size() - 3);
            if (corps.startsWith(QLatin1Char('('))) {
                QString t = corps.mid(1, corps.size() - 2);
                t.replace(QStringLiteral("\\("), QStringLiteral("(")).replace(QStringLiteral("\\)"), QStringLiteral(")"));
                t.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                r.back().texte += Texte::DeWindows1252(t.toLatin1());
            } else {
                const QString hex = corps.mid(1, corps.size() - 2);
                const auto table = tables.find(nom);
                for (int i = 0; i + 4 <= hex.size(); i += 4) {
                    const int code = hex.mid(i, 4).toInt(nullptr, 16);
                    if (table != tables.end() && table->second.count(code))
                        r.back().texte += table->second.at(code);
                    else
                        r.back().texte += QStringLiteral("<?%1>").arg(code);
                }
            }
        }
    }
    return r;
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
