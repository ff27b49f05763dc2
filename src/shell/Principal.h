#pragma once
// Connects the main window and the About window to the layers below them.

namespace principal {
// Start-up shows the About window as a splash, unloads it and shows the main
// window (lectbd::fenetresDemarrage()); the proposal search shows the main
// window's wait frame with the pole's name (calc::crochets()). Run once by the
// program (and by tests) before start-up.
void Installe();
}
