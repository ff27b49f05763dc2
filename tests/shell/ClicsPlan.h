#pragma once
// Clicks on the artery view's drawing area, where it draws the poles now.
#include <QPointF>

class VisuZORPlus;

// The view settled: its pending layout and resizes done, drawn whole again
// at its size, so that the pixels below are where it draws the poles.
void vueReglee(VisuZORPlus& v);
// Drawing-area pixel of a plan slot as the artery view draws it now.
QPointF pixelDuPlan(VisuZORPlus& v, int s);
// A click of the fibre's path: the move that finds the pole under the mouse,
// then the release that takes the point, sent by the drawing area to the
// view's handlers (a failure is theirs to report, as for the user).
void clicFibre(VisuZORPlus& v, QPointF p);
// A point of the drawing area 20 pixels at least from every pole drawn,
// searched from depuis (depuis itself when there is none).
QPointF espaceLibre(VisuZORPlus& v, QPointF depuis);
// "FO 12 ADSS" laid by clicks from the pole T01 to a free point of the
// drawing area, which makes a new pole there.
void fibreDeT01VersUnPointLibre(VisuZORPlus& v);
