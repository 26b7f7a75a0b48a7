// The static page tables of the VC2 line: every PageNode record with its
// four captions, icon, flags, model mask and the callbacks of its unit (the
// row declares them: pages/PageTreeRows.h), the root lists, the control
// subtrees by ControlSource and the model pages, handed to the tree's line
// record (vc2/tree/line/Vc2PageTreeLine.h).
#pragma once
#include "vc2/tree/line/Vc2PageTreeLine.h"

// The tables, for Vc2SetPageTreeTables.
extern const Vc2PageTreeTables kVc2PageTree;
// Installs kVc2PageTree (NewVC2FrameMain does it before creating the frame).
void Vc2InstallPageTree();
