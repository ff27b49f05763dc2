#pragma once
// What the editors need from the main window above them (its pole list, its
// toolbar, its calculate command), reached through functions the main window
// sets when it loads. An unset function is skipped (a count reads 0, an index
// -1).
#include <QString>
#include <functional>

class QWidget;

namespace edition {

struct Crochets {
    // The main window, parent and reference of the editors' placement.
    std::function<QWidget*()> fenetrePrincipale;
    // The main window's calculate command ("C&alcul").
    std::function<void()> ZORCalculer_Click;
    // Selection handler of the main pole list.
    std::function<void()> ListeSup_Click;
    // Shows or hides the pole-list frame (FrameListeSup).
    std::function<void(bool)> frameListeSupVisible;
    // Enables or disables the toolbar.
    std::function<void(bool)> barreOutilsActive;
    // The main pole list: number of entries, current index (-1: none),
    // rewriting an entry, adding one at the end and selecting one. These
    // never run ListeSup_Click themselves.
    std::function<int()> listeSupNombre;
    std::function<int()> listeSupIndex;
    std::function<void(int, const QString&)> listeSupRemplace;
    std::function<void(const QString&)> listeSupAjoute;
    std::function<void(int)> listeSupSelectionne;
    std::function<QString(int)> listeSupTexte;
    // Refills the pole list from the study through its keyword filter,
    // keeping its selection when its entry is still there.
    std::function<void()> listeSupRafraichit;
    // Refills the artery plan's list of arteries (when that plan is loaded).
    std::function<void()> initcbArteres;
};
Crochets& crochets();

// Calls a hook when it is set.
template <class F, class... A> void appelle(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

}
