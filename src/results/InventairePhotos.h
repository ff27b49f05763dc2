#pragma once
// The inventory of a photo folder, a hidden file of the folder: the workbook
// the folder belongs to, the sheet its last save wrote, and each pole of that
// save with its name then, its photos and the names it bears in the sheets.
// Read by the photo folder's owner rule and by the folder's storage.
#include "results/Photos.h"
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace photos {

inline const QByteArray kInventaire = QByteArrayLiteral(".zornx-photos");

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
    // The save that wrote the folder and the one that wrote the folder it
    // replaced (random marks), and the files that save left out of the
    // folder on purpose: what tells, after a save that stopped, the earlier
    // folder from the new one.
    QString id, precedent;
    QStringList retires;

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
                                         {QStringLiteral("id"), id},
                                         {QStringLiteral("precedent"), precedent},
                                         {QStringLiteral("retires"), QJsonArray::fromStringList(retires)},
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
        inv.id = o.value(QStringLiteral("id")).toString();
        inv.precedent = o.value(QStringLiteral("precedent")).toString();
        for (const QJsonValue& n : o.value(QStringLiteral("retires")).toArray())
            inv.retires << n.toString();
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

// The inventory of an open folder (empty when it has none, it cannot be read
// or it is larger than limite), and that of the folder dossier.
Inventaire InventaireDans(int dossier, qint64 limite = qint64(64) << 20);
// The size an inventory of a study of n poles may have: a pole's names in a
// few hundred sheets, so that a file grown out of measure is not read.
inline qint64 LimiteInventaire(qsizetype n) { return (qint64(1) << 20) + qint64(n) * (qint64(16) << 10); }
Inventaire InventaireDe(const QString& dossier);

}
