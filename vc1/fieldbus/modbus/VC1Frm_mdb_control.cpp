/*
 * Lets the user choose the Modbus control type and draws the block diagram that belongs to it.
 * LoadPage fills the combo box and diagram from the image; on the live view PageRefresh takes over
 * a changed type or selector from the drive and draws again. LastSeen ties the two together,
 * holding the selector values against which the next read-back is compared.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_control.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/pages/Vc1ControlTypeUnit.h"

#include "core/texts/DriveControlTexts.h"

namespace {

const LangText4 kSpeed = drivetext::k0Speed;
const LangText4 kTorque = drivetext::k1Torque;
const LangText4 kAxis = {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Axe Électrique", L"[2]电子齿轮"}};
const LangText4 kPositioner = {{L"[3]Posizionatore", L"[3]Position", L"[3]Positionneur", L"[3]位置"}};

// The selectors the diagrams depict.
const Vc1ImageField kSelectors[5] = {Vc1Fields::kRegulatorFlags, Vc1Fields::kModbusOutputFlags, Vc1Fields::kType_596,
                                     Vc1Fields::kType_598, Vc1Fields::kField_792};

// PageRefresh gives up unless it can read back the mode and all of kSelectors, so a selector added
// there has to be polled here too, and LastSeen has to grow with it.
Vc1WatchList g_watch{Vc1Img(Vc1Fields::kModbusControlMode), Vc1Img(Vc1Fields::kModbusOutputFlags),
                     Vc1Img(Vc1Fields::kField_792),         Vc1Img(Vc1Fields::kType_596),
                     Vc1Img(Vc1Fields::kType_598),          Vc1Img(Vc1Fields::kRegulatorFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_control", MakePageFrame<TVC1Frame_mdb_control>, {&g_watch}};

}  // namespace

TVC1Frame_mdb_control::TVC1Frame_mdb_control(TComponent* owner, uint8_t view)
    : TVC1ControlTypeFrame(owner, view, 1, Vc1Fields::kModbusControlMode) {}

void TVC1Frame_mdb_control::LoadPage() {
  const uint16_t mode = ControlMode();
  // The mode is the item index itself: 2 selects "[2]Electric Axis", while 4 or more clears the
  // selection. FillTypeItems must therefore get the names in mode order.
  ComboBox_type_control->ItemIndex = mode < 4 ? static_cast<int>(mode) : -1;
  DrawDiagram();
  // The live page redraws when the drive's selectors differ from these.
  if (ViewIndex == 0)
    for (unsigned i = 0; i < 5; ++i) LastSeen[i] = ImageU16(kSelectors[i].offset);
}

void TVC1Frame_mdb_control::TextsPage() {
  ShowParamLabel(Field<uint16_t>(Vc1Fields::kModbusControlMode), Panel_type_control, ViewIndex);
  FillTypeItems({&kSpeed, &kTorque, &kAxis, &kPositioner});
  FitControlTypeBar(*this, this);
  // The diagram's own texts follow the language.
  if (DiagramReady) DrawDiagram();
}

void TVC1Frame_mdb_control::StatePage(uint16_t rights) {
  const uint16_t* field = Field<uint16_t>(Vc1Fields::kModbusControlMode);
  ApplyEditRightsPair(field, ComboBox_type_control, Panel_type_control, rights);
  Vc1BlockDiagramRedrawActive(Image_block_control->Canvas, IsParamEditable(field, rights));
}

void TVC1Frame_mdb_control::PageRefresh(const PageRefreshGate& gate) {
  TVC1PageFrame::PageRefresh(gate);
  // A choice of the user not yet read back is not undone by the drive's
  // old value.
  if (ViewIndex != 0 || !gate.params || (Unit() && Unit()->RefreshHeld())) return;
  uint16_t mode;
  if (!ReadBackU16(Vc1Fields::kModbusControlMode.offset, mode)) return;
  // The values are gathered in local variables first, so a missing read-back returns before the
  // image or LastSeen has been touched.
  uint16_t fresh[5];
  // The mode is compared with the image, but the selectors with LastSeen, so a selector altered
  // only in the image does not count as a change on the drive.
  bool same = mode == ControlMode();
  for (unsigned i = 0; i < 5; ++i) {
    if (!ReadBackU16(kSelectors[i].offset, fresh[i])) return;
    same = same && fresh[i] == LastSeen[i];
  }
  if (same) return;
  for (unsigned i = 0; i < 5; ++i) {
    SetImageU16(kSelectors[i].offset, fresh[i]);
    LastSeen[i] = fresh[i];
  }
  // The image has to be up to date before DrawDiagram is called, as in LoadPage.
  SetImageU16(Vc1Fields::kModbusControlMode.offset, mode);
  ComboBox_type_control->ItemIndex = mode < 4 ? static_cast<int>(mode) : -1;
  DrawDiagram();
}

VC1_CONTROL_TYPE_CALLBACKS(VC1Frm_mdb_control, g_unit)
