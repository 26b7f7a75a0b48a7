/*
 * Builds the option rows and the ramp profile combo for the control options pages. The combo and
 * flag made by Vc2NewOptionRow can be handed to Vc2AddRampTypeCombo, which ties them to the flag
 * word.
 */
#include "vc2/pages/control/Vc2CtrlOptionsParts.h"

#include <memory>

#include "dict/Vc2Fields.h"

const LangText4 kVc2RampTrapezoid = {
    {L"[0] Profilo Trap.", L"[0] Profile Trap.", L"[0] Profil Trap.", L"[0] 梯形曲线"}};
const LangText4 kVc2RampS = {{L"[1] Profilo \"S\"", L"[1] Profile \"S\"", L"[1] Profil \"S\"", L"[1] \"S\" 曲线"}};
const LangText4 kVc2TypeRamps = {{L"Tipo rampe", L"Type ramps", L"Type de rampes", L"斜坡类型"}};

TComboBox* Vc2NewOptionRow(TPageFrame* frame, TWinControl* parent, int comboWidth, TPanel*& row, TPanel** flag) {
  row = frame->NewRowPanel(parent, 28);
  if (flag) {
    *flag = frame->NewFlagPanel(row, 60);
    (*flag)->Align = alRight;
  }
  auto* combo = new TComboBox(frame);
  combo->Parent = row;
  combo->Style = csDropDownList;
  // Leaves 66 pixels at the right for the 60-pixel flag panel and a gap, otherwise 4: in a 440
  // wide row, a 175 combo with flag starts at 199.
  combo->SetBounds(row->Width() - comboWidth - (flag ? 66 : 4), 3, comboWidth, 22);
  combo->Align = alRight;
  combo->Font->Name = L"Arial";
  combo->Font->Height = -12;
  return combo;
}

PageBitsCombo* Vc2AddRampTypeCombo(TPageFrame* frame, TComboBox* combo, TPanel* flag, TControl* caption) {
  return frame->AddControl(
      std::make_unique<PageBitsCombo>(frame, combo, Vc2Fields::kSettingFlags2.offset, kVc2EmergencyRampMask,
                                      PageComboItems{&kVc2RampTrapezoid, &kVc2RampS}, nullptr, flag, caption));
}
