/*
 * Lets the user choose the control type and draws the block diagram that goes with it. LoadPage
 * selects the stored mode and draws, TextsPage refills the items in the current language, and
 * StatePage passes the edit rights to the combo box and the diagram.
 */
#include "vc1/pages/VC1Frm_inout_control.h"

#include "core/Globvar.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/pages/Vc1ControlTypeUnit.h"
#include "vc1/pages/Vc1PageParts.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

namespace {

const LangText4 kCaption = paramtext::kControlInOut;
const LangText4 kSpeed = drivetext::k0Speed;
const LangText4 kTorque = drivetext::k1Torque;
const LangText4 kAxis = {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Axe Électrique", L"[2]电子齿轮"}};

Vc1PageUnit g_unit{"VC1Frm_inout_control", MakePageFrame<TVC1Frame_inout_control>};

}  // namespace

TVC1Frame_inout_control::TVC1Frame_inout_control(TComponent* owner, uint8_t view)
    : TVC1ControlTypeFrame(owner, view, 0, Vc1Fields::kIoControlMode) {}

void TVC1Frame_inout_control::LoadPage() {
  const uint16_t mode = ControlMode();
  // A mode of 3 or more leaves the box empty, yet the diagram is still drawn.
  ComboBox_type_control->ItemIndex = mode < 3 ? static_cast<int>(mode) : -1;
  DrawDiagram();
}

void TVC1Frame_inout_control::TextsPage() {
  Panel_type_control->Caption = Tx(kCaption);
  // The order of the items is the stored mode number: 0 speed, 1 torque, 2 electric axis.
  FillTypeItems({&kSpeed, &kTorque, &kAxis});
  FitControlTypeBar(*this, this);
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

VC1_CONTROL_TYPE_CALLBACKS(VC1Frm_inout_control, g_unit)
