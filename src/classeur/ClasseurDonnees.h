#pragma once
// What the handles of Classeur.h designate: the application with its open
// workbooks and clipboard, and a workbook with its package, formats, texts
// and sheets.
#include "classeur/Chaines.h"
#include "classeur/Classeur.h"
#include "classeur/Feuille.h"
#include "classeur/Paquet.h"
#include "classeur/Styles.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace classeur::detail {

// Days from 30/12/1899 to 1/1/1904: the start of the 1904 date system.
constexpr double kDecalage1904 = 1462;

class ApplicationDonnees {
public:
    std::vector<std::shared_ptr<ClasseurDonnees>> classeurs;
    std::shared_ptr<ClasseurDonnees> actif;
    bool visible = false;
    bool alertes = true;
    std::optional<Zone> pressePapiers;
    int compteur = 0;

    void ajouter(const std::shared_ptr<ClasseurDonnees>& c);
    void retirer(ClasseurDonnees* c);
};

class ClasseurDonnees {
public:
    // A workbook over an opened package (its structure is checked).
    ClasseurDonnees(std::unique_ptr<Paquet> paquet, QString nom);
    // A new workbook with one empty sheet.
    explicit ClasseurDonnees(QString nom);

    std::weak_ptr<ApplicationDonnees> application;
    std::unique_ptr<Paquet> paquet;
    QString nom;
    QString chemin;
    bool ferme = false;
    bool enregistre = false;
    // Dates counted from 1/1/1904 (workbooks made on a Mac): a day count
    // kDecalage1904 below that of the 1900 system for one day.
    bool date1904 = false;
    bool cellulesEcrites = false;
    std::string partieClasseur;
    pugi::xml_node racine;
    std::unique_ptr<Styles> styles;
    std::unique_ptr<Chaines> chaines;
    std::vector<std::shared_ptr<Feuille>> feuilles;
    std::shared_ptr<Feuille> active;
    // Parts a removed relationship pointed to: removed on saving when
    // nothing points to them any more.
    std::vector<std::string> orphelines;

    void verifierOuvert() const;
    int position(const Feuille* f) const;   // from 1
    std::shared_ptr<Feuille> feuille(int position) const;
    std::shared_ptr<Feuille> ajouterFeuille(int indexInsertion);
    void renommer(Feuille& f, const QString& nom);
    void activer(const std::shared_ptr<Feuille>& f);
    void enregistrer(const QString& chemin, enregistrement::Liens liens = enregistrement::Liens::Suivis);
    QByteArray enregistrerEnOctets();
    void modifierClasseur();
    // A defined name local to the sheet at index (from 0): its formula, empty
    // when absent; an empty formula removes it.
    QString nomDefini(const char* nom, int index) const;
    void nomDefini(const char* nom, int index, const QString& formule);
    Relations relations() { return paquet->relations(partieClasseur); }

    // Format changes of cells (alignment, wrapping, borders, fill, number
    // format) wait here, in their order, until the workbook is next used
    // otherwise (ouvert; row heights and the handles that only designate
    // cells leave them waiting): the changes that follow one another on a
    // sheet are then made together, each cell written once
    // (Feuille::appliquerSuite), exactly as they would have been one by one.
    // A change the grouped pass does not take (whole rows, a very large range)
    // is made at once.
    // cle names the change: the new format of each old one is asked of the
    // formats once per workbook.
    void differerFormat(const std::shared_ptr<Feuille>& f, const Rect& rect, const std::string& cle,
                        std::function<int(int)> changement);
    void appliquerFormats();

private:
    struct FormatDiffere {
        std::shared_ptr<Feuille> feuille;
        Rect rect;
        std::function<int(int)> changement;
    };
    std::vector<FormatDiffere> m_formats;
    std::unordered_map<std::string, int> m_numerosChangements;
    std::vector<std::vector<int>> m_resultatsChangements;   // by change, by old format (-1: not asked yet)
    void structurer();
    void preparerEcriture();
    void retirerOrphelines();
    std::string creerChaines();
};

// Checks that a handle designates an open workbook (and a sheet), and makes
// the format changes that wait.
ClasseurDonnees& ouvert(const std::shared_ptr<ClasseurDonnees>& c);
Feuille& feuilleDe(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f);
// The same checks, the waiting format changes left waiting: for the handles
// that only designate cells, and for the format changes themselves.
ClasseurDonnees& ouvertSansFormats(const std::shared_ptr<ClasseurDonnees>& c);
Feuille& feuilleSansFormats(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f);

}
