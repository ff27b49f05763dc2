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

}
