/*
 * Builds one page for the drive's positioning input from a per-bus configuration. The constructor
 * lays out the rows and live displays, CreateEditors adds the value editors and the two flag
 * controls, and TextsPage writes the captions. ApplyModeLayout is the meeting point: it reads the
 * flag word from the image, shows the editor that fits the mode bit and refreshes the flag panels.
 * It runs on loading and after each change of either flag control, whether the user or the drive
 * made it.
 */
#include "vc2/pages/position/Vc2PosInputPage.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitleX = {
    {L"Posizionamento - Input x", L"Positioning - Input x", L"Positionnement - Entrée x", L"定位 - 输入 x"}};
const LangText4 kTitle = {{L"Posizionamento - Input", L"Positioning - Input", L"Positionnement - Entrée", L"定位 - 输入"}};
const LangText4 kModes[2] = {{{L"Posizionamento", L"Positioning", L"Positionnement", L"定位"}},
                             {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速"}}};
const LangText4 kTxtMode = drivetext::kMode;
const LangText4 kEnableX = {{L"Abilita posizionamento - input x", L"Enable positioning - input x",
                             L"Activer positionnement - entrée x", L"启用定位 - 输入 x"}};
const LangText4 kEnable = {{L"Abilita posizionamento - input", L"Enable positioning - input",
                            L"Activer positionnement - entrée", L"启用定位 - 输入"}};

constexpr int kRow = 32;
// Both bits count from 0 within the same word: 0x0090 has bit 7 and bit 4 set, so it means
// deceleration mode with the input enabled, while 0x0010 means a positioning move with it enabled.
constexpr unsigned kModeBit = 7;
constexpr unsigned kEnableBit = 4;

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }


// The base of the other three configurations: each starts from this one and changes just what
// differs, so an edit here reaches them all unless they override it.
Vc2PosInputConfig Modbus() {
  Vc2PosInputConfig c;
  c.enable = PageFlagBit::BitOf(kPositionFlag1, kEnableBit, 4);
  c.position = kPosActualValue;
  return c;
}
Vc2PosInputConfig Profibus() {
  Vc2PosInputConfig c = Modbus();
  c.position = kPrfMeasuredPosition;
  c.enable.offset = kEnablePositioningInputX.offset;
  c.enable.size = 1;
  c.enable.bit = 0;
  // With wholeValue set the byte counts as one on/off value, so the bit number 0 does not pick out
  // a single flag.
  c.enable.wholeValue = true;
  // The enable lives in another field here, so the control must not fill the flag panel itself;
  // ApplyModeLayout writes the flag word there instead.
  c.enableFlagShowsOwnField = false;
  c.followingError = true;
  c.inputSuffix = L" 7";
  c.readInterval = 100;
  return c;
}
Vc2PosInputConfig Profinet() {
  Vc2PosInputConfig c = Modbus();
  c.position = kPrfMeasuredPosition;
  c.followingError = true;
  c.readInterval = 100;
  return c;
}
Vc2PosInputConfig Cia402() {
  Vc2PosInputConfig c = Modbus();
  // Just the field, size and bit are replaced; the four digits for the flag display stay as
  // Modbus() set them.
  c.enable.offset = kCanOpenSettingFlags2.offset;
  c.enable.size = 1;
  c.enable.bit = 3;
  c.position = kMeasPosition;
  c.followingError = true;
  c.readInterval = 100;
  c.firstItemPollKind = true;
  return c;
}

// A null suffix returns the text unchanged.
UnicodeString WithSuffix(const wchar_t* text, const wchar_t* suffix) {
  UnicodeString s = text;
  if (suffix) s += suffix;
  return s;
}

}  // namespace

const Vc2PosInputConfig kVc2PosInputModbus = Modbus();
const Vc2PosInputConfig kVc2PosInputProfibus = Profibus();
const Vc2PosInputConfig kVc2PosInputProfinet = Profinet();
const Vc2PosInputConfig kVc2PosInputCia402 = Cia402();

// Config is a reference and is read long after construction, by ReadInterval and PollMode among
// others, so the object passed must outlive the frame.
TVC2PosInputFrame::TVC2PosInputFrame(TComponent* owner, uint8_t view, const Vc2PosInputConfig& config)
    : TPageFrame(owner, view, 469, 353, kVc2PageLine), Config(config) {
  GroupBox_Inx_posizionamento = NewTitleGroup(Panel_frm, 16);
  // Room for two rows, 2 * 32 + 4 = 68 px, until ApplyModeLayout fits the height to the editor
  // shown.
  Panelsetx = NewRowPanel(GroupBox_Inx_posizionamento, 2 * kRow + 4);
  Panel_pos_inx_tac_set = NewComboRow(Panelsetx, 0, 450, kRow, 150, 56, ComboBox_pos_inx_tac_set,
                                      Panel_flgx_pos_inx_tac_set);
  Panel_pos_inx_tac_set->Top = 0;
  FlowPanel_pos_tac = NewFieldPanel(Panelsetx, kRow);
  // The two mode editors lie on the same spot, under the combo row, because one at a time is
  // visible. Without alNone the alignment would stack them and ignore these bounds.
  FlowPanel_pos_tac->Align = alNone;
  FlowPanel_pos_tac->SetBounds(0, kRow, 450, kRow);
  FlowPanel_InputXRampDec = NewFieldPanel(Panelsetx, kRow);
  FlowPanel_InputXRampDec->Align = alNone;
  FlowPanel_InputXRampDec->SetBounds(0, kRow, 450, kRow);
  Panel_enable_inx_tac_row = NewCheckRow(GroupBox_Inx_posizionamento, 2, 450, kRow, 56, CheckBox_enable_inx_tac,
                                         Panel_enable_inx_tac_on_off, Panel_flgx_enable_inx_tac);
  // Controls aligned to the top are ordered by their Top, so the row is first moved below the
  // settings panel and aligned afterwards; otherwise it could land above it.
  Panel_enable_inx_tac_row->Top = Panelsetx->Top() + Panelsetx->Height();
  Panel_enable_inx_tac_row->Align = alTop;
  FlowPanel_delta_pos_tac_hide = NewFieldPanel(GroupBox_Inx_posizionamento, kRow);
  Panel_pos_mis_str = NewRowPanel(GroupBox_Inx_posizionamento, kRow);
  Panel_pos_mis_dat = NewValuePanel(this, Panel_pos_mis_str, 110);
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(config.position), PageShow::Signed, 1, 0, true);
  // Without the following error both panel pointers stay null, which TextsPage tests before it
  // labels the row.
  if (config.followingError) {
    Panel_pos_error_str = NewRowPanel(GroupBox_Inx_posizionamento, kRow);
    Panel_pos_error_dat = NewValuePanel(this, Panel_pos_error_str, 110);
    AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
  }
}

void TVC2PosInputFrame::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_pos_tac, kPositionInputX, 0);
  AddEditor<uint32_t>(FlowPanel_InputXRampDec, kDecelerationInputX, 0);
  AddEditor<uint32_t>(FlowPanel_delta_pos_tac_hide, kInhibitSpaceInput, 0);
  // This control owns the mode bit and its combo, whose item 0 stands for a clear bit and item 1
  // for a set one, the order in which TextsPage fills it.
  Mode = AddControl(std::make_unique<PageFlagBit>(this, PageFlagBit::BitOf(kPositionFlag1, kModeBit, 4),
                                                 ComboBox_pos_inx_tac_set, nullptr,
                                                 nullptr, Panel_flgx_pos_inx_tac_set, Panel_pos_inx_tac_set));
  // Both hooks are needed: a choice by the user and a value read from the drive must each swap the
  // editors.
  Mode->OnUserChange = [this] { ApplyModeLayout(); };
  Mode->OnDriveChange = [this] { ApplyModeLayout(); };
  // An enable outside 1780 may still show 1780 in its flag panel (ApplyModeLayout).
  Enable = AddControl(std::make_unique<PageFlagBit>(this, Config.enable, nullptr, CheckBox_enable_inx_tac,
                                                   Panel_enable_inx_tac_on_off,
                                                   Config.enableFlagShowsOwnField ? Panel_flgx_enable_inx_tac
                                                                                  : nullptr));
  // On a bus whose enable is a bit of the flag word, toggling it changes the word that the mode's
  // flag panel displays too, so the layout step runs again.
  Enable->OnUserChange = [this] { ApplyModeLayout(); };
  Enable->OnDriveChange = [this] { ApplyModeLayout(); };
}

// Works from the image and not from the combo, so it gives the right result whoever changed the
// word, and may be called as often as wanted.
void TVC2PosInputFrame::ApplyModeLayout() {
  const uint16_t flags = ImageU16(kPositionFlag1.offset);
  const bool decel = PageBit(flags, kModeBit);
  FlowPanel_pos_tac->Visible = !decel;
  FlowPanel_InputXRampDec->Visible = decel;
  TControl* shown = decel ? static_cast<TControl*>(FlowPanel_InputXRampDec) : FlowPanel_pos_tac;
  // With an editor panel at 32 px and 32 px high the settings panel becomes 32 + 32 + 2 = 66 px,
  // and the rows aligned below it move up.
  Panelsetx->Height = shown->Top() + shown->Height() + 2;
  Panel_flgx_pos_inx_tac_set->Caption = PageHexWord(flags);
  // With enableFlagShowsOwnField set, the enable's control keeps this panel up to date itself.
  if (!Config.enableFlagShowsOwnField) Panel_flgx_enable_inx_tac->Caption = PageHexWord(flags);
}

uint8_t TVC2PosInputFrame::PollMode(PageWatchList& list) {
  return Config.firstItemPollKind ? PageFirstItemBusKind(list) : TPageFrame::PollMode(list);
}

// Shows the editor matching the loaded word; a page opened on a word with bit 7 set would
// otherwise start with the wrong one.
void TVC2PosInputFrame::LoadPage() { ApplyModeLayout(); }

void TVC2PosInputFrame::TextsPage() {
  const wchar_t* suffix = Config.inputSuffix;
  // With a suffix the title without the "x" is used, so L" 7" gives "Positioning - Input 7";
  // without one the generic "Input x" title stands.
  GroupBox_Inx_posizionamento->Caption = suffix ? WithSuffix(Tx(kTitle), suffix) : UnicodeString(Tx(kTitleX));
  // Refilling the combo in the current language needs the selection given again. Mode is null
  // until CreateEditors has run, and item 0 is chosen then.
  FillCombo2(ComboBox_pos_inx_tac_set, kModes[0], kModes[1], Mode && Mode->On() ? 1 : 0);
  ShowParamCaption(Image() + kPositionFlag1.offset, Panel_pos_inx_tac_set, Tx(kTxtMode), nullptr, ViewIndex);
  const uint32_t enableField = Config.enable.offset;
  const UnicodeString enableText = suffix ? WithSuffix(Tx(kEnable), suffix) : UnicodeString(Tx(kEnableX));
  // The caption is tied to the configured enable field, so it follows the bus, unlike the mode
  // caption, which is tied to the flag word on all of them.
  ShowParamCaption(Image() + enableField, CheckBox_enable_inx_tac, enableText.c_str(), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(Config.position), Panel_pos_mis_str, ViewIndex);
  if (Panel_pos_error_str) ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
}
