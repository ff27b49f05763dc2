#pragma once
// The windows' single instances. Each window exists once: the first reference
// creates and loads it (also when another part of the program only writes
// into its controls), and it stays hidden until it is shown. A child window
// stands in the main window's MDI area, through the hosting hook the main
// window installs; until that hook is set it stands on its own, like a
// separate window. Closing the window, by its close box, by the program or by
// unloading it, unloads it: its unload procedure runs, its open flag goes down,
// and the object is destroyed or kept as the window chooses; in both cases
// the next reference loads it again. The window's load procedure sets the open
// flag at the point of its loading where the flag must rise.
#include <QWidget>
#include <functional>

namespace fenetres {

// Where a window stands: in the main window's MDI area, or on its own.
enum class Place { Enfant, Separee };
// What unloading does with the object: destroys it (the next reference makes
// a new one) or keeps it, hidden, for the next loading.
enum class Objet { Detruit, Garde };

// What the windows ask of the main window. Set by the main window's library
// (its Installe()); a hook not set does nothing.
struct Crochets {
    // Hosts a child window in the main window's MDI area, hidden, and gives the
    // widget that frames it there (its sub-window). Not set: the child window
    // stands on its own.
    std::function<QWidget*(QWidget& fenetre)> accueilleEnfant;
    // Width of the main window in twips; not set: 0 (the caller falls back to
    // the screen's width).
    std::function<int()> largeurPrincipale;
};
Crochets& crochets();

// Width of the main window in twips (the hook's), or of the primary screen's
// available area when the hook is not set: what the windows that place
// themselves over the main window measure from.
int largeurPrincipale();

// The rule, for a window of any class.
class Instance {
public:
    struct Regles {
        Place place = Place::Separee;
        Objet objet = Objet::Detruit;
        bool* ouverte = nullptr;                        // open flag, lowered on unloading
        std::function<QWidget*()> cree;                 // makes the object (a kept window may give itself)
        std::function<void(QWidget&)> charge;           // its load procedure
        std::function<void(QWidget&)> decharge;         // its unload procedure (may be empty)
    };
    explicit Instance(Regles regles) : m_regles(std::move(regles)) {}
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The loaded window: created and loaded when it is not loaded.
    QWidget& reference();
    // The window when it is loaded, else nothing.
    QWidget* siChargee() const { return m_chargee ? m_fenetre : nullptr; }
    // Closes and unloads the window when it is loaded.
    void decharge();

    // Unloading without closing: the close event of the window, once it has
    // accepted it, or a window's own command that unloads it.
    void dechargement();

private:
    void oublie();

    Regles m_regles;
    QMetaObject::Connection m_oubli;
    QWidget* m_fenetre = nullptr;
    QWidget* m_exterieur = nullptr;
    bool m_chargee = false;
};

// The single instance of window class F. F has Form_Load() (or MDIForm_Load())
// and may have Form_Unload() (or MDIForm_Unload()); a window whose constructor
// or procedures are private makes Unique<F> its friend.
template <class F> class Unique {
public:
    explicit Unique(Place place, bool* ouverte = nullptr, Objet objet = Objet::Detruit)
        : m_instance({place, objet, ouverte, [] { return static_cast<QWidget*>(new F); }, [](QWidget& w) {
                          F& f = static_cast<F&>(w);
                          if constexpr (requires { f.MDIForm_Load(); })
                              f.MDIForm_Load();
                          else
                              f.Form_Load();
                      },
                      [](QWidget& w) {
                          F& f = static_cast<F&>(w);
                          if constexpr (requires { f.MDIForm_Unload(); })
                              f.MDIForm_Unload();
                          else if constexpr (requires { f.Form_Unload(); })
                              f.Form_Unload();
                      }})
    {
    }

    F& operator()() { return static_cast<F&>(m_instance.reference()); }
    F* siChargee() const { return static_cast<F*>(m_instance.siChargee()); }
    bool chargee() const { return m_instance.siChargee() != nullptr; }
    void decharge() { m_instance.decharge(); }

private:
    Instance m_instance;
};

}
