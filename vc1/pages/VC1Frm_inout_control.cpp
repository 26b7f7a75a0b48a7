#include "vc1/pages/VC1Frm_inout_control.h"

#include "core/Globvar.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

const LangText4 kCaption = {{L"Controllo In Out", L"Control In Out", L"Commande Entrées Sorties", L"控制 输入 输出"}};
const LangText4 kSpeed = {{L"[0]Velocità", L"[0]Speed", L"[0]Vitesse", L"[0]速度"}};
const LangText4 kTorque = {{L"[1]Coppia", L"[1]Torque", L"[1]Couple", L"[1]转矩"}};
const LangText4 kAxis = {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Axe Électrique", L"[2]电子齿轮"}};

Vc1PageUnit g_unit{"VC1Frm_inout_control", Vc1MakeFrame<TVC1Frame_inout_control>};

}  // namespace

TVC1Frame_inout_control::TVC1Frame_inout_control(TComponent* owner, uint8_t view)
    : TVC1ControlTypeFrame(owner, view, 0, Vc1Fields::kIoControlMode) {}

void TVC1Frame_inout_control::LoadPage() {
  const uint16_t mode = ControlMode();
  ComboBox_type_control->ItemIndex = mode < 3 ? static_cast<int>(mode) : -1;
  DrawDiagram();
}

void TVC1Frame_inout_control::TextsPage() {
  Panel_type_control->Caption = Tx(kCaption);
  FillTypeItems({&kSpeed, &kTorque, &kAxis});
  // The diagram's own texts follow the language.
  if (DiagramReady) DrawDiagram();
}

void TVC1Frame_inout_control::StatePage(uint16_t rights) {
  const Vc1EditState s = Vc1EditStateOf(static_cast<uint8_t>(rights));
  Panel_type_control->Font->Color = s.editableColour;
  ComboBox_type_control->Font->Color = s.editableColour;
  ComboBox_type_control->Enabled = s.editable;
  Vc1BlockDiagramRedrawActive(Image_block_control->Canvas, s.editable);
}

namespace VC1Frm_inout_control {

PageUnit& Unit() { return g_unit; }

void PageCreate(uint8_t view, TWinControl* host) {
  if (TVC1Frame_inout_control* f = VC1Frame_inout_control(view)) f->DiagramReady = false;
  g_unit.PageCreate(view, host);
  if (TVC1Frame_inout_control* f = VC1Frame_inout_control(view)) f->DiagramReady = true;
}

uint8_t PageDestroy(uint8_t view) {
  const uint8_t r = g_unit.PageDestroy(view);
  // The diagram sets the hand cursor over a block.
  if (Screen) Screen->Cursor = crDefault;
  return r;
}

void PageLoad(uint8_t view) { g_unit.PageLoad(view); }
void PageTexts(uint8_t view) { g_unit.PageTexts(view); }
void PageState(uint16_t rights) { g_unit.PageState(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) {
  if (!info) return;
  // The frame's own height and width; the mode stays as the caller set it.
  const int32_t mode = info->Mode;
  g_unit.PageSize(view, info);
  info->Mode = mode;
}

}  // namespace VC1Frm_inout_control
