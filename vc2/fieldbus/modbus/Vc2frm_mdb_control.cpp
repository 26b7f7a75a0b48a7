#include "vc2/fieldbus/modbus/Vc2frm_mdb_control.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_input.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

using namespace Vc2Fields;
using Frame = TVC2Frame_mdb_control;

// The fields the diagrams' blocks depend on, in the order of DiagramLastSeen.
constexpr const DictImageField* kDiagramFields[5] = {&kType_1592, &kType_1594, &kDriveFlag3, &kType_5364, &kDriveFlag1};

Vc2WatchList g_list{PageImg(kModBusControl), PageImg(kDriveFlag3), PageImg(kType_5364),
                    PageImg(kType_1592),     PageImg(kType_1594),  PageImg(kDriveFlag1)};

// PageTexts before PageLoad: the items are there when the load selects one,
// and only the load draws while the page is created. The page fills its host.
PageUnit g_unit{"Vc2frm_mdb_control", MakePageFrame<Frame>, {&g_list}, {true, false, 2}};

bool HostOf(uint8_t view, TImage** image, TScrollBox** box) {
  Frame* f = VC2Frame_mdb_control(view);
  if (!f) return false;
  *image = f->Image_block_control;
  *box = f->ScrollBox_Block;
  return true;
}

}  // namespace

TVC2Frame_mdb_control::TVC2Frame_mdb_control(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 640, 480, kVc2PageLine), Vc2ControlTypeParts(kControlHostModbus, view) {
  Align = alClient;
  Panel_frm->Align = alClient;
  Panel_frm->BevelOuter = bvNone;
  Panel_frm->BorderWidth = 0;
  BuildTypeParts(this, Panel_frm);
  SetControlDiagramHost(kControlHostModbus, HostOf);
  TypeReady = [this] { return Ready(); };
  SendType = &Vc2SendField;
  TypeChosen = [] {
    // The valid input functions and the remote band depend on the type.
    MdbShowInputFunctionNames(nullptr, 0);
    vc2frame::ShowModbusToolbar(0);
  };
  ComboBox_type_control->OnChange = Bind(this, &Frame::ComboBox_type_controlChange);
  ScrollBox_Block->OnResize = Bind(this, &Frame::ScrollBox_BlockResize);
  Image_block_control->OnClick = Bind(this, &Frame::Image_block_controlClick);
  Image_block_control->OnDblClick = Bind(this, &Frame::Image_block_controlDblClick);
  Image_block_control->OnMouseMove = Bind(this, &Frame::Image_block_controlMouseMove);
  DiagramState.Selected[view < 2 ? view : 0] = nullptr;
}

TVC2Frame_mdb_control::~TVC2Frame_mdb_control() {
  if (Screen) Screen->Cursor = crDefault;
}

void TVC2Frame_mdb_control::LoadPage() {
  ShowControlType();
  DrawDiagram();
  DiagramReady = true;
  if (ViewIndex != 0) return;
  // Taken as seen, so that only a change on the drive redraws.
  for (int i = 0; i < 5; ++i) DiagramLastSeen[i] = ImageU16(kDiagramFields[i]->offset);
}

void TVC2Frame_mdb_control::TextsPage() {
  TypeItems();
  ShowParamLabel(Field<uint8_t>(kModBusControl), Panel_type_control, ViewIndex);
  FitTypeBar(this);
  if (DiagramReady) DrawDiagram();
}

void TVC2Frame_mdb_control::StatePage(uint16_t rights) {
  const void* field = Field<uint8_t>(kModBusControl);
  ApplyEditRightsPair(field, ComboBox_type_control, Panel_type_control, rights);
  UpdateSelectedBlockState(Image_block_control->Canvas, IsParamEditable(field, rights));
}

void TVC2Frame_mdb_control::PageRefresh(const PageRefreshGate& gate) {
  // Only while the drive follows its bus: then a type or a diagram field
  // the drive changed is taken and drawn, and nothing is written.
  if (!gate.params) return;
  uint16_t type = 0;
  if (!ReadBackU16(kModBusControl.offset, type)) return;
  uint16_t seen[5];
  bool same = type == ImageU16(kModBusControl.offset);
  for (int i = 0; i < 5; ++i) {
    if (!ReadBackU16(kDiagramFields[i]->offset, seen[i])) seen[i] = DiagramLastSeen[i];
    same = same && seen[i] == DiagramLastSeen[i];
  }
  if (same) return;
  for (int i = 0; i < 5; ++i) {
    SetImageU16(kDiagramFields[i]->offset, seen[i]);
    DiagramLastSeen[i] = seen[i];
  }
  SetImageU16(kModBusControl.offset, type);
  ShowControlType();
  DrawDiagram();
}

void TVC2Frame_mdb_control::PageExtent(int& height, int& width) const {
  height = Height();
  width = Width();
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_control, g_unit)
