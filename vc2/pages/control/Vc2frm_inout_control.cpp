#include "vc2/pages/control/Vc2frm_inout_control.h"

#include <algorithm>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/EditRightsStates.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"

#include "pages/ParameterTexts.h"

namespace {

const LangText4 kCaption = paramtext::kControlInOut;

TVC2Frame_inout_control* g_instances[2] = {nullptr, nullptr};

bool HostOf(uint8_t view, TImage** image, TScrollBox** box) {
  TVC2Frame_inout_control* f = Vc2frm_inout_control::Instance(view);
  if (!f) return false;
  *image = f->Image_block_control;
  *box = f->ScrollBox_Block;
  return true;
}

// The first of the three edit states: enabled offline, or with a
// compatible drive whose power stage is off.
void EditState(uint8_t& enabled, TColor& colour) {
  uint8_t b, c;
  TColor cb, cc;
  EditRightsToStates3(static_cast<uint8_t>(_VxCm.EditRightsWord), enabled, b, c, colour, cb, cc);
}

}  // namespace

namespace Vc2frm_inout_control {

uint8_t PageReady = 1;

TVC2Frame_inout_control* Instance(uint8_t view) {
  if (view > 1) return nullptr;
  TVC2Frame_inout_control*& f = g_instances[view];
  // A host that goes away takes its page along: marked first, then the
  // frame forgets itself as it is destroyed.
  if (f && f->Destroying()) f = nullptr;
  return f;
}

void PageCreate(uint8_t view, TWinControl* host) {
  if (view > 1) return;
  PageReady = 0;
  DiagramState.Selected[view] = nullptr;
  SetControlDiagramHost(kControlHostIo, HostOf);
  TVC2Frame_inout_control* f = Instance(view);
  if (!f) {
    f = new TVC2Frame_inout_control(host, view);
    g_instances[view] = f;
  }
  f->DiagramReady = false;
  f->Parent = host;
  f->Align = alClient;
  PageLoad(view);
  PageTexts(view);
  if (view == 0) PageState(_VxCm.EditRightsWord);
  PageReady = 1;
  f->DiagramReady = true;
}

uint8_t PageDestroy(uint8_t view) {
  if (view > 1) return view;
  if (TVC2Frame_inout_control* f = Instance(view)) delete f;
  g_instances[view] = nullptr;
  // The diagram sets the hand cursor over an adjustable block.
  if (Screen) Screen->Cursor = crDefault;
  return view;
}

void PageLoad(uint8_t view) {
  TVC2Frame_inout_control* f = Instance(view);
  if (!f) return;
  PageReady = 0;
  f->ShowControlType();
  f->DrawDiagram();
  PageReady = 1;
}

void PageTexts(uint8_t view) {
  TVC2Frame_inout_control* f = Instance(view);
  if (!f) return;
  const uint8_t ready = PageReady;
  PageReady = 0;
  f->Panel_type_control->Caption = Tx(kCaption);
  f->TypeItems();
  // A host narrower than the type bar scrolls to it (the window grows where
  // the screen allows) instead of cutting the combo at the window's edge.
  f->FitTypeBar(f);
  PageReady = ready;
  if (f->DiagramReady) f->DrawDiagram();
}

void PageState(uint16_t) {
  TVC2Frame_inout_control* f = Instance(0);
  if (!f) return;
  uint8_t enabled;
  TColor colour;
  EditState(enabled, colour);
  f->Panel_type_control->Font->Color = colour;
  f->ComboBox_type_control->Font->Color = colour;
  f->ComboBox_type_control->Enabled = enabled != 0;
  UpdateSelectedBlockState(f->Image_block_control->Canvas, enabled != 0);
}

void PageSize(uint8_t view, PageSizeInfo* info) {
  TVC2Frame_inout_control* f = Instance(view);
  if (!f || !info) return;
  // The frame fills its host; the window sizes itself as it likes.
  info->Height = f->Height;
  info->Width = f->Width;
}

}  // namespace Vc2frm_inout_control

using namespace Vc2frm_inout_control;

TVC2Frame_inout_control::TVC2Frame_inout_control(TComponent* owner, uint8_t view)
    : TFrame(owner), Vc2ControlTypeParts(kControlHostIo, view), ViewIndex(view) {
  SetBounds(0, 0, 640, 480);
  BuildTypeParts(this, this);
  TypeReady = [] { return PageReady != 0; };
  SendType = &DrvSendVar;
  ComboBox_type_control->OnChange = Bind(this, &TVC2Frame_inout_control::ComboBox_type_controlChange);
  ScrollBox_Block->OnResize = Bind(this, &TVC2Frame_inout_control::ScrollBox_BlockResize);
  Image_block_control->OnClick = Bind(this, &TVC2Frame_inout_control::Image_block_controlClick);
  Image_block_control->OnDblClick = Bind(this, &TVC2Frame_inout_control::Image_block_controlDblClick);
  Image_block_control->OnMouseMove = Bind(this, &TVC2Frame_inout_control::Image_block_controlMouseMove);
}

TVC2Frame_inout_control::~TVC2Frame_inout_control() {
  // A pointer kept past this point could meet another control built in the
  // same memory later.
  for (TVC2Frame_inout_control*& f : g_instances)
    if (f == this) f = nullptr;
}
