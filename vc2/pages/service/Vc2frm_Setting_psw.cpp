/*
 * Edits two single bits held in 16-bit option words and shows a firmware version that follows the
 * drive. LoadPage fills the controls from the image of the view; the two change handlers merge one
 * bit into the current word, store it and hand its offset to SendIfLive. PageRefresh deals with
 * the version alone and compares it with shownVersion_, which LoadPage sets on view 0.
 */
#include "vc2/pages/service/Vc2frm_Setting_psw.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PageTexts.h"

#include "pages/TreeCaptionTexts.h"

namespace {

constexpr int kFrameWidth = 470;
constexpr unsigned kBitAnalog1Reverse = 4;  // of the size option word
constexpr unsigned kBitConform = 5;         // of the fieldbus flags

const LangText4 kSetting = treetext::kSetting;
const LangText4 kAnalogReverse = {{L"Inversione ingresso analogico 1", L"Analog input 1 inversion",
                                   L"Inversion entrée analogique 1", L"模拟输入 1 反向"}};

// The version is the single watched field. The two option words are not followed here, so their
// controls show what LoadPage or the user last put there.
Vc2WatchList g_watch{PageLive(Vc2Fields::kTPS1Firmware)};
PageUnit g_unit{"Vc2frm_Setting_psw", MakePageFrame<TVC2Frame_Setting_psw>, {&g_watch}};

// A caption line; a value line differs only by its bold blue text (no cell).
TPanel* Line(TComponent* owner, TWinControl* parent, int top, bool value) {
  TPanel* p = NewTextPanel(owner, parent, 8, top, kFrameWidth - 40, false, 30);
  if (value) {
    p->Font->Style = TFontStyles() << fsBold;
    p->Font->Color = clBlue;
  }
  return p;
}

}  // namespace

UnicodeString Vc2Tps1VersionText(uint32_t version) {
  const unsigned b1 = (version >> 8) & 0xFF, b2 = (version >> 16) & 0xFF, b3 = (version >> 24) & 0xFF;
  return std::to_wstring(b1 / 10) + L"." + std::to_wstring(b1 % 10) + L"." + std::to_wstring(b2) + L"." +
         std::to_wstring(b3) + L" ";
}

TVC2Frame_Setting_psw::TVC2Frame_Setting_psw(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 200, kVc2PageLine) {
  GroupBox_Setting = NewTitleGroup(Panel_frm, 16, alTop, 60);
  Panel_Analog1Reverse = Line(this, GroupBox_Setting, 24, false);
  CheckBox_Analog1Reverse = new TCheckBox(this);
  CheckBox_Analog1Reverse->Parent = Panel_Analog1Reverse;
  CheckBox_Analog1Reverse->SetBounds(4, 6, 300, 18);
  CheckBox_Analog1Reverse->Font->Name = L"Arial";
  CheckBox_Analog1Reverse->Font->Height = -13;
  CheckBox_Analog1Reverse->OnClick = Bind(this, &TVC2Frame_Setting_psw::CheckBox_Analog1ReverseClick);
  // The state text is a child of the row panel, so hiding Panel_Analog1Reverse hides the check box
  // and this text together.
  Panel_Analog1Reverse_on_off = Line(this, Panel_Analog1Reverse, 3, true);
  Panel_Analog1Reverse_on_off->SetBounds(320, 3, 40, 24);

  GroupBox_Profinet = NewTitleGroup(Panel_frm, 16, alTop, 90);
  // NewComboRow also delivers a flag panel through its last argument. This row shows no flag, so
  // the panel is hidden at once.
  TPanel* unusedFlag = nullptr;
  Panel_Conform = NewComboRow(GroupBox_Profinet, 8, kFrameWidth - 40, 30, 200, 0, ComboBox_prfnet_conform, unusedFlag);
  unusedFlag->Visible = false;
  ComboBox_prfnet_conform->OnChange = Bind(this, &TVC2Frame_Setting_psw::ComboBox_prfnet_conformChange);
  Panel_software_drive = Line(this, GroupBox_Profinet, 54, false);
  Panel_TPS1FwStack_dat = Line(this, Panel_software_drive, 3, true);
  Panel_TPS1FwStack_dat->SetBounds(200, 3, 120, 24);
  Panel_TPS1FwStack_dat->Alignment = taRightJustify;
}

void TVC2Frame_Setting_psw::LoadPage() {
  const uint16_t options = ImageU16(Vc2Fields::kSizeOptions.offset);
  ShowOnOffState(CheckBox_Analog1Reverse, Panel_Analog1Reverse_on_off, PageBit(options, kBitAnalog1Reverse));
  const unsigned model = Vc2DriveModel();
  Panel_Analog1Reverse->Visible = model == 0 || model == 1;
  if (Vc2FirmwareFeatureAvailable(ViewIndex)) {
    Panel_Conform->Visible = true;
    Panel_Conform->Top = 24;
    // The version line sits directly below the combo row, so that row needs its Top set first.
    // Without the row the version line moves up to 24 and leaves no gap.
    Panel_software_drive->Top = Panel_Conform->GetTop() + Panel_Conform->GetHeight();
    ComboBox_prfnet_conform->ItemIndex = PageBit(ImageU16(Vc2Fields::kFieldbusFlags.offset), kBitConform) ? 1 : 0;
  } else {
    Panel_Conform->Visible = false;
    Panel_software_drive->Top = 24;
  }
  if (ViewIndex != 0) {
    Panel_TPS1FwStack_dat->Caption = kPageNoValue;
  } else {
    // Copying the four bytes avoids an unaligned access into the byte image. Keeping the value in
    // shownVersion_ lets PageRefresh leave the caption alone until the drive reports another one.
    std::memcpy(&shownVersion_, _VC2.Live.Bytes + Vc2Fields::kTPS1Firmware.offset, 4);
    Panel_TPS1FwStack_dat->Caption = Vc2Tps1VersionText(shownVersion_);
  }
}

void TVC2Frame_Setting_psw::TextsPage() {
  GroupBox_Setting->Caption = Tx(kSetting);
  GroupBox_Profinet->Caption = L"Profinet";
  Panel_Conform->Caption = Tx(kTxtPnCompliance);
  Panel_software_drive->Caption = L"TPS1-Firmware";
  // Item 0 stands for a clear bit and item 1 for a set one; LoadPage and the change handler rely
  // on this order.
  FillCombo2(ComboBox_prfnet_conform, kTxtPnNotConform, kTxtPnConform,
             PageBit(ImageU16(Vc2Fields::kFieldbusFlags.offset), kBitConform) ? 1 : 0);
  CheckBox_Analog1Reverse->Caption = Tx(kAnalogReverse);
}

void TVC2Frame_Setting_psw::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(Vc2Fields::kFieldbusFlags), ComboBox_prfnet_conform, Panel_Conform, rights);
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kSizeOptions), CheckBox_Analog1Reverse, rights);
}

void TVC2Frame_Setting_psw::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  uint8_t* shown = _VC2.Live.Bytes + Vc2Fields::kTPS1Firmware.offset;
  // A null result means there is no read-back value to take, and the caption stays as it is.
  const void* rb = ReadBack(shown);
  if (!rb) return;
  uint32_t v;
  std::memcpy(&v, rb, 4);
  if (v == shownVersion_) return;
  shownVersion_ = v;
  // The live image is updated along with the caption because LoadPage builds its text from there;
  // otherwise reopening the page would bring back the old version.
  std::memcpy(shown, &v, 4);
  Panel_TPS1FwStack_dat->Caption = Vc2Tps1VersionText(v);
}

uint8_t TVC2Frame_Setting_psw::PollMode(PageWatchList& list) { return PageFirstItemBusKind(list); }

void TVC2Frame_Setting_psw::CheckBox_Analog1ReverseClick(TObject*) {
  if (!Ready() || !CheckBox_Analog1Reverse->GetEnabled()) return;
  const bool on = ReadOnOffState(CheckBox_Analog1Reverse, Panel_Analog1Reverse_on_off);
  // The other bits of the word belong to other options and must survive, so the new bit is merged
  // into the present value: 0x0003 with the box ticked becomes 0x0013.
  SetImageU16(Vc2Fields::kSizeOptions.offset,
              PageWithBit(ImageU16(Vc2Fields::kSizeOptions.offset), kBitAnalog1Reverse, on));
  SendIfLive(Vc2Fields::kSizeOptions.offset);
}

void TVC2Frame_Setting_psw::ComboBox_prfnet_conformChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_prfnet_conform->ItemIndex;
  // An index of -1 means no selection. Without this test it would fall through as "not item 1" and
  // clear the bit.
  if (item < 0) return;
  SetImageU16(Vc2Fields::kFieldbusFlags.offset,
              PageWithBit(ImageU16(Vc2Fields::kFieldbusFlags.offset), kBitConform, item == 1));
  SendIfLive(Vc2Fields::kFieldbusFlags.offset);
}

PAGE_UNIT_CALLBACKS(Vc2frm_Setting_psw, g_unit)
