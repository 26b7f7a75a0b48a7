// What AFE pages call of the units above them (the page tree and the AFE
// main frame, which link the pages and not the other way round): those
// units fill the entries when they start. An entry still null does nothing.
// User-interface thread only.
#pragma once

class TTreeNode;
class UsbCombo;

struct AfePageHostServices {
  // The tree's control-source subtree of a view rebuilt when its image's
  // ControlSource differs from the one it was built for (afe/tree).
  TTreeNode* (*rebuildControlSubtree)(int view) = nullptr;
  // The AFE main frame's USB device combo (null without a frame).
  UsbCombo* (*deviceCombo)() = nullptr;
  // The main frame's I/O images drawn again on its next cycle (a page
  // changed what an output carries): its remembered status byte 2 becomes
  // the complement of the current one.
  void (*markIoImages)() = nullptr;
};
AfePageHostServices& AfePageHost();
