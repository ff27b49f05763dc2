#pragma once
// Calls from the results windows up to the windows of the plan views, which
// set these hooks when they load.
#include <functional>

namespace crochets {
// The whole-view command of the artery plan view (VisuZORPlus.BtnVisuglobale_click);
// called only while ggVisuPlusOuverte is True.
extern std::function<void()> VisuZORPlusVisuGlobale;
}
