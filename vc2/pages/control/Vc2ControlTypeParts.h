// What the two control type pages share: the I/O control type page (image
// offset 140) and the Modbus control type page (6404, also the control type
// under EtherNet/IP). A type bar with the combo of the nine control types,
// and below it, in a scroll box, the control block diagram of the chosen
// type: pointing at a selector block highlights a choice, a click writes
// it, a double click on a block opens the page behind it.
//
// The host kind (kControlHostIo, kControlHostModbus of
// vc2/main/Vc2ControlDiagrams.h) says which field the combo edits and in
// which registered host the diagram engine draws. A frame derives from
// this class and calls BuildTypeParts from its constructor; it binds the
// controls' handlers to its own (forwarding) members.
//
// DiagramReady keeps PageTexts and resizes from drawing before the page's
// load has drawn once, so that creating a page draws the diagram once.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "pages/ControlTypeBar.h"
#include "platform/ui/Vcl.h"

class Vc2ControlTypeParts : public ControlTypeBar {
 public:
  Vc2ControlTypeParts(uint16_t hostKind, uint8_t view) : TypeHostKind(hostKind), TypeView(view) {}
  Vc2ControlTypeParts(const Vc2ControlTypeParts&) = delete;
  Vc2ControlTypeParts& operator=(const Vc2ControlTypeParts&) = delete;

  const uint16_t TypeHostKind;
  const uint8_t TypeView;
  bool DiagramReady = false;

  // The frame's gate of the combo handler (false while the page fills its
  // controls), the write of the control type field (view 0 only), and what
  // a view-0 choice does before its write (may be empty).
  std::function<bool()> TypeReady;
  void (*SendType)(const void* field) = nullptr;
  std::function<void()> TypeChosen;

  // The control type in the view's image (0xFFFF without an image).
  uint16_t ControlType() const;
  // The image field the combo edits (null without an image).
  uint8_t* TypeField() const;
  // Draws the diagram of the view's control type in the registered host.
  void DrawDiagram();
  // The combo on the view's control type; a value outside the nine types
  // shows "-----" (an item of its own that writes nothing when chosen).
  void ShowControlType();
  // The nine items in the UI language, then ShowControlType.
  void TypeItems();
  // The bar's widths from the combo and the caption the page gave the
  // panel; a host narrower than the bar gets the frame at the bar's width
  // (the host scrolls to it) instead of a cut combo.
  void FitTypeBar(TWinControl* frame);

  void TypeComboChange();
  void TypeBoxResize();
  void TypeImageClick();
  void TypeImageDblClick();
  void TypeImageMouseMove(int x, int y);

 protected:
  // Creates the controls in `parent`, owned by `owner`; the handlers are
  // the frame's to bind.
  void BuildTypeParts(TComponent* owner, TWinControl* parent);
};
