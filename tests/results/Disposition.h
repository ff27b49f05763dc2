#pragma once
// The layout faults of a window as a user sees them: a caption that does not
// fit its control (measured with the control's own font), a grid whose
// columns reach beyond its inner width or whose header text is wider than
// its column, a control reaching beyond its container, two visible siblings
// lying over each other.
#include <QString>
#include <QStringList>
#include <set>
#include <utility>

class QWidget;

// Pairs of siblings that may lie over each other (either order).
using Superpositions = std::set<std::pair<const QWidget*, const QWidget*>>;

// Every fault found among the widgets of racine visible within it, one line each.
QStringList defautsDisposition(const QWidget* racine, const Superpositions& permises = {});
