// A status bar's filling cell that may take a row of its own (Stbar.h).
//
// A filling cell given a need (the width its content needs now, 0 for
// none) takes, where the bar leaves it less, a second row of the bar across
// its whole width, and the bar's panel grows by a row: a notice reads whole
// in a narrow window. The bar lays its cells out again at every Redraw, so
// a change of the content (a notice, the language) takes or leaves the row.
//
// User-interface thread, as the bars themselves.
#pragma once

class Stbarx;
class TCanvas;
struct StbarCell;

// Gives a filling cell its need (null: the cell takes what the bar leaves).
void StbarSetFillNeed(StbarCell* cell, int (*need)(TCanvas* canvas));
// Whether the bar's filling cell has taken a second row.
bool StbarWrapped(const Stbarx* bar);
