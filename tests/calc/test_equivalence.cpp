// The calculation from the part shared by a pole's candidates gives the
// results of the step-by-step calculation, bit for bit, on a varied study.
#include "calc/Crochets.h"
#include "Fixture.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include "calc/ZORCalc.h"
#include "Zorcalc.h"
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class Hasard {
public:
    explicit Hasard(quint64 graine) : m_etat(graine) {}
    quint32 suivant()
    {
        m_etat = m_etat * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_etat >> 33);
    }
    int entier(int n) { return int(suivant() % quint32(n)); }
    double reel(double a, double b) { return a + (b - a) * (suivant() / 2147483648.0); }
    bool un(int surN) { return entier(surN) == 0; }
    template <class T> const T& parmi(const std::vector<T>& v) { return v[size_t(entier(int(v.size())))]; }

private:
    quint64 m_etat;
};

QJsonObject appuiVarie(Hasard& h, int i)
{
    static const std::vector<QString> refs = {
        "NX7-TEST", "NX7-TEST", "NX7-FORT", "NXX7-MINI", "NXX7-MINI", "NXX7-TEST", "FM7-TEST", "FM7-TEST",
        "BE7-TEST", "NX7-TAU", "BO7-TAU", "F7-TEST", "NX5-TEST", "NX6-TEST", "NX75-TEST", "NX8-TEST", "NX10-TEST", "NX12-TEST", "INEXISTANT",
        "Façade", "POT2", "POT", "EDF BT", "INCONNU-7"};
    static const std::vector<QString> cables = {"TEST CU", "TEST CU", "TEST FO", "TEST FO", "TEST N", "", "INCONNU"};
    static const std::vector<QString> vehicules = {"", "", "Non", "NON", "IN8", "INV"};
    static const std::vector<QString> boitiers = {"", "", "PB", "PEO"};

    QJsonObject p;
    p["Nom"] = QStringLiteral("P%1").arg(i);
    const QString ref = h.parmi(refs);
    p["RefMirald"] = ref;
    if (ref == "INEXISTANT") {
        p["HSol"] = h.reel(4, 9);
        p["EffortN"] = h.reel(1, 6);
        p["EffortDP"] = h.reel(0.5, 3);
    }
    if (h.un(4))
        p["Hauteur"] = h.parmi(std::vector<double>{6, 7, 8, 7.5, 10});  // typed, before the catalogue's
    if (h.un(5))
        p["Nature"] = h.parmi(std::vector<QString>{"BE", "FM", "BO"});
    p["optUtilisable"] = h.parmi(std::vector<int>{0, 1, 2, 2});
    p["Vehicule"] = h.parmi(vehicules);
    p["DemandeHauteur"] = h.un(4) ? 1 : 0;
    p["ForfaitBranchementsTV"] = h.entier(2);
    p["ForfaitBranchementsFO"] = h.entier(2);
    p["TypeBoitier"] = h.parmi(boitiers);
    p["TypeBranchementElec"] = h.entier(3);
    p["Omega"] = h.reel(-50, 50);
    const bool niveau4 = h.un(6);
    QJsonArray hauteurs = {4.5, 4.7, 4.9, 0};
    if (niveau4 && !h.un(3))
        hauteurs[3] = 4.2;  // otherwise the fourth level stops the calculation
    p["HAccro"] = hauteurs;
    QJsonArray dirs;
    const int nb = 1 + h.entier(10);
    for (int d = 0; d < nb; ++d) {
        QJsonObject dir;
        dir["level"] = niveau4 && d == nb - 1 ? 3 : h.entier(3);
        dir["Angle"] = double(h.entier(4000)) / 10 - 200;
        dir["Portee"] = h.reel(5, 85);
        const QString cable = h.parmi(cables);
        dir["Cable"] = cable;
        dir["Fleche"] = h.un(2) ? 0.0 : h.reel(0.05, 1.5);
        if (h.un(4))
            dir["teta0"] = h.reel(5, 30);
        dir["NbFils"] = h.entier(4);
        dir["EstDirectionAjoutee"] = cable == "TEST FO" && h.un(2);
        dirs.append(dir);
    }
    p["DirTV"] = dirs;
    if (h.un(5))
        p["SupportRemplacement"] = h.parmi(std::vector<QString>{"NX7-FORT", "NXX7-MINI", "FM7-TEST", "POT3"});
    return p;
}

// The driver's output, then every result of every proposal: what the
// proposal grid, the filter and the choice read besides the printed ones.
QByteArray resultats(const QJsonObject& etudeJson, bool litteral)
{
    zorcalc::Etude e;
    QString raison;
    if (!zorcalc::litEtude(QJsonDocument(etudeJson).toJson(), e, raison))
        return raison.toUtf8();
    calc::options().calculLitteral = litteral;
    calc::options().sansCacheCatalogue = litteral;
    zorcalc::calculeEtude(e);
    calc::options().calculLitteral = false;
    calc::options().sansCacheCatalogue = false;
    QByteArray r = zorcalc::ecritResultats(e);
    for (int i = 0; i < e.poles->Count(); ++i) {
        const auto& proposes = e.poles->Item(i)->SupportsProposes;
        if (!proposes)
            continue;
        for (const SupportPtr& s : *proposes) {
            QStringList v;
            for (double x : {s->EffortMaxiSansFibre, s->EffortAComparerSansFibre, s->EffortDispoMinSansFibre})
                v << Texte::Exact(x);
            for (int h = 0; h < 4; ++h)
                v << Texte::Exact(s->EffortMaxiHypo(h)) << Texte::Exact(s->EffortMaxiHypoSansFibre(h))
                  << Texte::Exact(s->Effort(h));
            v << QString::number(ZORCalc::CouleurSupport(s.get())) << QString::number(s->CalculIncomplet);
            r += '\n' + v.join(QLatin1Char(' ')).toLatin1();
        }
    }
    return r;
}

} // namespace

TEST(CalculRapide, IdentiqueAuCalculPasAPas)
{
    AvecUiScriptee ui;
    // More pole types of 7 m, with a Tau of their own under DP; candidates
    // that are not calculated, that keep the last step, that are not meant as
    // replacement (Null).
    BaseCalcul base(R"SQL(
INSERT INTO "Support" ("RefMirald","Classe","Nature","Hauteur totale","Effort nominal","Tau","Effort transversal en DP","Tau en DP","Caché","ElementRemplacement") VALUES
 ('NX7-TAU','NX','NX',7,2.5,1.2,1.5,0.8,0,1),
 ('BO7-TAU','NXM','BO',7,3.0,0.5,2.0,1.5,0,-1),
 ('F7-TEST','F','F',7,3.5,0.7,0,0,0,1),
 ('POT7','NX','NX',7,30,0,15,0,0,1),
 (' INEXISTANT ','NX','NX',7,25,0,12,0,0,1),
 ('NX7-NUL','NX','BO',7,12,0.3,6,0.6,0,NULL),
 ('BE7-TAU','B','BE',7,14,1.1,0,0,0,1);
)SQL");
    Hasard h(20261212);
    // Blank and unknown hypotheses, DP in another slot, a name that does not
    // begin with DP once blanks lead it.
    const std::vector<QStringList> hypotheses = {{"A1", "B1", "DP1", ""},   {"A1", "B1", "DP1", "G1"},
                                                 {"A0", "F5", "DPA", "G1"}, {"A1", "", "DP1", "X9"},
                                                 {"DP1", "B1", "A1", "G1"}, {" DP1", "B1", "DPA", ""}};
    int proposes = 0, incomplets = 0;
    for (size_t e = 0; e < hypotheses.size(); ++e) {
        QJsonArray poles;
        for (int i = 0; i < 40; ++i)
            poles.append(appuiVarie(h, i));
        // The same spans under other poles: a shared part calculated for one
        // pole calculation serves another.
        for (int i = 0; i < 10; ++i) {
            QJsonObject p = poles[i].toObject();
            p["Nom"] = p["Nom"].toString() + "bis";
            p["RefMirald"] = QStringList({"NX7-TEST", "FM7-TEST", "NXX7-MINI", "BE7-TEST"})[i % 4];
            poles.append(p);
        }
        // A span whose loads overflow: the calculation stops.
        poles.append(QJsonObject{{"Nom", "Pdemesure"},
                                 {"RefMirald", "NX7-TEST"},
                                 {"DirTV", QJsonArray{QJsonObject{{"level", 0}, {"Angle", 30}, {"Portee", 1e308},
                                                                  {"Cable", "TEST CU"}, {"Fleche", 0.5}}}}});
        const QJsonObject etudeVariee = etude(poles, hypotheses[e]);

        const QByteArray attendu = resultats(etudeVariee, true);
        const std::vector<QString> messagesAttendus = ui->messages;
        ui->messages.clear();
        const long rapides = calc::statistiques().rapides;
        const long cands = calc::statistiques().candidats;
        const QByteArray obtenu = resultats(etudeVariee, false);
        // Candidates were calculated, most of them from the shared part (a
        // "POT" type is not calculated at all).
        const long candidats = calc::statistiques().candidats - cands;
        EXPECT_GT(candidats, 100);
        EXPECT_GT(calc::statistiques().rapides - rapides, candidats * 3 / 4);

        ASSERT_EQ(obtenu, attendu) << "hypotheses " << e;
        EXPECT_EQ(ui->messages, messagesAttendus) << "hypotheses " << e;
        ui->messages.clear();
        for (const QJsonValue& p : QJsonDocument::fromJson(obtenu.left(obtenu.indexOf("]\n") + 2)).array()) {
            proposes += p.toObject()["SupportsProposes"].toArray().size();
            incomplets += p.toObject()["Incomplet"].toBool();
        }
    }
    // The study exercises the search, not only the studied poles.
    EXPECT_GT(proposes, 50);
    // and incomplete calculations (unknown cables and hypotheses, overflows).
    EXPECT_GT(incomplets, 6);
}
