#pragma once
// The main window's commands that open the editors: each sets the
// hourglass, shows its window modeless and sets the arrow back.
namespace edition {

// "&Générales".
void ZOREditGenerales_Click();
// "&Appui" and the toolbar button "support".
void EditerAppui_Click();

}

namespace edition {

// "&Directions" and the toolbar button "portee".
void ZOREditReseauxTV_Click();
// "&Ajouter câble": with two poles or more the add-cable window, modally;
// with fewer the direction editor, as "&Directions".
void AjoutCable_Click();
// The add-cable window, modally.
void AfficheAjoutCable();
// The study is closed: the direction editor is unloaded when it is loaded.
void DechargeDirections();

// Before another study is opened or imported: the editors open on the
// study on display (pole, directions, general data, adding a cable) are
// closed as their close box does, once the user accepted to lose what they
// hold that was not validated; false, every editor left open, when the user
// kept them.
bool FermeEditeursEtude();

}
