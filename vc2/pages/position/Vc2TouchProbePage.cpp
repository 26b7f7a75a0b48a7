/*
 * Lets the user edit a 16-bit touch probe function word and shows the drive's probe status and
 * four captured positions. The constructor stacks the panels, then CreateEditors ties check boxes
 * and combos to single bits of the word, probe 2 using probe 1's bit numbers plus 8. LoadPage
 * fills the page from the image and the live bytes, and PageRefresh then follows the polled values
 * in view 0 alone. The live bytes, StatusLive and the StatusTable fields remember what is on
 * screen, which lets a refresh skip redrawing an unchanged status table.
 */
#include "vc2/pages/position/Vc2TouchProbePage.h"

#include <cstring>
#include <string>

#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/texts/DriveControlTexts.h"
#include "links/msg/LinkMessage.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

namespace {

using namespace Vc2Fields;

// Serves twice: as the title of the whole page and, with the probe number appended in TextsPage,
// as each probe's group caption.
const LangText4 kTxtTouchProbe = {{L"Touch probe", L"Touch probe", L"Touch probe", L"Touch probe"}};
const LangText4 kTxtStatus = {{L"Stato touch probe", L"Touch probe status", L"État touch probe", L"探针状态"}};
const LangText4 kTxtPosition[2] = {
    {{L"Posizione touch probe 1", L"Touch probe 1 position", L"Position touch probe 1", L"探针1位置"}},
    {{L"Posizione touch probe 2", L"Touch probe 2 position", L"Position touch probe 2", L"探针2位置"}}};
const LangText4 kTxtEnable = {{L"Abilita touch probe", L"Touch probe enable", L"Activer touch probe", L"启用探针"}};
const LangText4 kTxtTriggerMode = {{L"Modo trigger", L"Trigger mode", L"Mode de déclenchement", L"触发模式"}};
// The trigger mode is the drive's (bit 1 / bit 9): first event or every event.
const LangText4 kTxtFirstEvent = {
    {L"Trigger first event", L"Trigger first event", L"Trigger first event", L"Trigger first event"}};
const LangText4 kTxtContinuous = {
    {L"Trigger continuous", L"Trigger continuous", L"Trigger continuous", L"Trigger continuous"}};
const LangText4 kTxtSetting = {{L"Impostazioni", L"Setting", L"Réglage", L"设置"}};
const LangText4 kTxtSource[2] = {
    {{L"Trigger touch probe 1 input", L"Trigger touch probe 1 input", L"Trigger touch probe 1 input",
      L"Trigger touch probe 1 input"}},
    {{L"Trigger touch probe 2 input", L"Trigger touch probe 2 input", L"Trigger touch probe 2 input",
      L"Trigger touch probe 2 input"}}};
const LangText4 kTxtZeroImpulse = {{L"Trigger zero impulse encoder", L"Trigger zero impulse encoder",
                                    L"Trigger zero impulse encoder", L"Trigger zero impulse encoder"}};
const LangText4 kTxtPosEdge = {{L"Abilita sampling sul fronte positivo", L"Enable sampling at positive edge",
                                L"Activer l'échantillonnage sur front montant", L"启用上升沿采样"}};
const LangText4 kTxtNegEdge = {{L"Abilita sampling sul fronte negativo", L"Enable sampling at negative edge",
                                L"Activer l'échantillonnage sur front descendant", L"启用下降沿采样"}};

// The order is a contract: the panels use the same index k, and item kStatusItem + 1 + k of the
// watch list must be the same position. For example k = 2 is probe 2's positive edge, list item 4.
const DictLiveField kPositions[4] = {kTouchProbePos1Pos, kTouchProbePos1Neg, kTouchProbePos2Pos, kTouchProbePos2Neg};

constexpr uint16_t kStatusItem = 1;  // of the watch list; the positions follow it
constexpr int kRowHeight = 26;
constexpr int kWidth = 520;

// The address does double duty: it is where the last taken value is kept, and it is also what
// PageRefresh hands to ReadBack to ask for the polled one.
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

// Returns the status last stored in the live bytes, which PageRefresh compares with the polled
// word. The copy by memcpy works whatever the alignment of the field's offset.
uint16_t ShownStatus() {
  uint16_t v = 0;
  std::memcpy(&v, LiveBytes(kTouchProbeStatus), sizeof v);
  return v;
}

}  // namespace

// The index is the bit number, so entries must not be moved or dropped. Entries 8 to 15 repeat 0
// to 7 for probe 2: a status of 0x0201 means probe 1 is on and probe 2 has stored a positive edge
// value.
const BitNameRecord kVc2TouchProbeStatusBits[16] = {
    MakeBitName(u"Touch Probe 1 On/Off", u"Touch probe 1 On/Off", u"Touch probe 1 On/Off", u"探针1 开/关"),
    MakeBitName(u"Touch Probe 1 pos edge value stored", u"Touch Probe 1 pos edge value stored",
                u"Touch Probe 1 pos edge value stored", u"探针1上升沿值已存储"),
    MakeBitName(u"Touch Probe 1 neg edge value stored", u"Touch Probe 1 neg edge value stored",
                u"Touch Probe 1 neg edge value stored", u"探针1下降沿值已存储"),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(u"User-defined", u"User-defined", u"User-defined", u"用户定义", false),
    MakeBitName(u"User-defined", u"User-defined", u"User-defined", u"用户定义", false),
    MakeBitName(u"Touch Probe 2 On/Off", u"Touch probe 2 On/Off", u"Touch probe 2 On/Off", u"探针2 开/关"),
    MakeBitName(u"Touch Probe 2 pos edge value stored", u"Touch Probe 2 pos edge value stored",
                u"Touch Probe 2 pos edge value stored", u"探针2上升沿值已存储"),
    MakeBitName(u"Touch Probe 2 neg edge value stored", u"Touch Probe 2 neg edge value stored",
                u"Touch Probe 2 neg edge value stored", u"探针2下降沿值已存储"),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(drivetext::kReserved, false),
    MakeBitName(u"User-defined", u"User-defined", u"User-defined", u"用户定义", false),
    MakeBitName(u"User-defined", u"User-defined", u"User-defined", u"用户定义", false),
};

// The height of 760 given to the base is provisional; the real one is set at the end, once all
// groups are stacked.
TVC2TouchProbeFrame::TVC2TouchProbeFrame(TComponent* owner, uint8_t view, const DictImageField& word)
    : TPageFrame(owner, view, kWidth + 24, 760, kVc2PageLine), Word(word) {
  GroupBox_touch_probe = NewTitleGroup(Panel_frm, 16);
  Panel_touch_probe_function_str = InputRowPanel(this, GroupBox_touch_probe, 8, 24, kWidth, kRowHeight);
  Panel_touch_probe_function_dat = NewFlagPanel(Panel_touch_probe_function_str, 60);
  // Running y position inside the outer group: each box is placed at top, then top grows by the
  // box height plus 4. It starts at 54, so probe 1's group (height 154) sits at 54 and probe 2's
  // at 212.
  int top = 24 + kRowHeight + 4;
  for (int p = 0; p < 2; ++p) {
    Probe& pr = Probes[p];
    pr.Group = new TGroupBox(this);
    pr.Group->Parent = GroupBox_touch_probe;
    pr.Group->SetBounds(8, top, kWidth, 5 * kRowHeight + 24);
    // Builds a check box row with its on/off panel and hands both back through the reference
    // parameters. Row n lies at 18 + 26 * n, so row 3 is at 96.
    auto check = [this, &pr](int row, TCheckBox*& box, TPanel*& onOff) {
      TPanel* host = InputRowPanel(this, pr.Group, 6, 18 + row * kRowHeight, kWidth - 12, kRowHeight);
      box = new TCheckBox(this);
      box->Parent = host;
      box->SetBounds(0, 3, 380, 20);
      onOff = InputRowPanel(this, host, 390, 0, 60, kRowHeight);
    };
    check(0, pr.Enable, pr.EnableOnOff);
    pr.TriggerMode = InputRowPanel(this, pr.Group, 6, 18 + kRowHeight, kWidth - 12, kRowHeight);
    pr.TriggerModeDat = NewValuePanel(this, pr.TriggerMode, 220);
    pr.TriggerModeCombo = InputCombo(this, pr.TriggerMode, 200, 100);
    // The trigger mode is display only on this page: CreateEditors binds no control to this combo,
    // and ShowTriggerModes writes the mode as text into TriggerModeDat.
    pr.TriggerModeCombo->Visible = false;
    pr.Setting = InputRowPanel(this, pr.Group, 6, 18 + 2 * kRowHeight, kWidth - 12, kRowHeight);
    pr.SettingCombo = InputCombo(this, pr.Setting, 200, 300);
    check(3, pr.PosEdge, pr.PosEdgeOnOff);
    check(4, pr.NegEdge, pr.NegEdgeOnOff);
    top += pr.Group->GetHeight() + 4;
  }
  GroupBox_touch_probe_status = new TGroupBox(this);
  GroupBox_touch_probe_status->Parent = GroupBox_touch_probe;
  // Room for the value row and a table of 16 bits at 16 pixels each: the height is 312, and the
  // image runs from 48 to 304.
  GroupBox_touch_probe_status->SetBounds(8, top, kWidth, 16 * 16 + kRowHeight + 30);
  Panel_touch_probe_status_str = InputRowPanel(this, GroupBox_touch_probe_status, 6, 18, kWidth - 12, kRowHeight);
  Panel_touch_probe_status_dat = NewValuePanel(this, Panel_touch_probe_status_str, 100);
  Image_touch_probe_status = new TImage(this);
  Image_touch_probe_status->Parent = GroupBox_touch_probe_status;
  Image_touch_probe_status->SetBounds(6, 18 + kRowHeight + 4, kWidth - 12, 16 * 16);
  top += GroupBox_touch_probe_status->GetHeight() + 4;
  for (int g = 0; g < 2; ++g) {
    GroupBox_touch_probe_position[g] = new TGroupBox(this);
    GroupBox_touch_probe_position[g]->Parent = GroupBox_touch_probe;
    GroupBox_touch_probe_position[g]->SetBounds(8, top, kWidth, 2 * kRowHeight + 24);
    for (int i = 0; i < 2; ++i) {
      // Turns group and row into the kPositions index: the second group's first row is k = 2.
      const int k = 2 * g + i;
      Panel_touch_probe_pos_str[k] =
          InputRowPanel(this, GroupBox_touch_probe_position[g], 6, 18 + i * kRowHeight, kWidth - 12, kRowHeight);
      Panel_touch_probe_pos_dat[k] = NewValuePanel(this, Panel_touch_probe_pos_str[k], 120);
    }
    top += GroupBox_touch_probe_position[g]->GetHeight() + 4;
  }
  // Must come after the last group is placed, because top is now the total used height, 846 with
  // the present sizes. It is relative to the outer group, hence that group's own top is added.
  Panel_frm->Height = GroupBox_touch_probe->GetTop() + top + 16;
  // The page as tall as what it holds: the page host scrolls it.
  Height = Panel_frm->Height();
}

// Both probes share one word and one flag panel; base shifts the bit numbers by 0 or 8, so each
// control touches only its own probe's bit.
void TVC2TouchProbeFrame::CreateEditors() {
  for (unsigned p = 0; p < 2; ++p) {
    Probe& pr = Probes[p];
    const unsigned base = 8 * p;
    TPanel* flag = Panel_touch_probe_function_dat;
    AddControl(std::make_unique<PageBitCheck>(this, pr.Enable, Word.offset, base + kTouchProbeEnableBit, flag,
                                              &kTxtEnable, pr.EnableOnOff));
    // The mask holds a single bit, so the combo has exactly two items: the probe's own input or
    // the encoder's zero impulse.
    auto* source = AddControl(std::make_unique<PageBitsCombo>(
        this, pr.SettingCombo, Word.offset, static_cast<uint16_t>(1u << (base + kTouchProbeSourceBit)),
        PageComboItems{&kTxtSource[p], &kTxtZeroImpulse}, nullptr, flag, pr.Setting));
    // The remote toolbars show what the probes trigger on.
    source->OnUserChange = [this] {
      if (ViewIndex == 0) vc2frame::LayoutRemoteToolbars();
    };
    AddControl(std::make_unique<PageBitCheck>(this, pr.PosEdge, Word.offset, base + kTouchProbePosEdgeBit, flag,
                                              &kTxtPosEdge, pr.PosEdgeOnOff));
    AddControl(std::make_unique<PageBitCheck>(this, pr.NegEdge, Word.offset, base + kTouchProbeNegEdgeBit, flag,
                                              &kTxtNegEdge, pr.NegEdgeOnOff));
  }
}

// All drawing of the status table goes through here, because ShowLeftOut and PageRefresh decide
// from the two recorded values whether a redraw is needed. Drawing the table directly would leave
// them stale.
void TVC2TouchProbeFrame::DrawStatus(uint16_t value, bool live) {
  DrawBitTable(Image_touch_probe_status, value, kVc2TouchProbeStatusBits, live, true);
  StatusTableValue = value;
  StatusTableLive = live;
}

void TVC2TouchProbeFrame::ShowWord() {
  Panel_touch_probe_function_dat->Caption = PageHexWord(ImageU16(Word.offset));
  ShowTriggerModes();
}

// Reads the mode from the image, bit 1 for probe 1 and bit 9 for probe 2. A word of 0x0200 shows
// "first event" for probe 1 and "continuous" for probe 2.
void TVC2TouchProbeFrame::ShowTriggerModes() {
  const uint16_t w = ImageU16(Word.offset);
  for (unsigned p = 0; p < 2; ++p)
    Probes[p].TriggerModeDat->Caption =
        Tx(PageBit(w, 8 * p + kTouchProbeTriggerModeBit) ? kTxtContinuous : kTxtFirstEvent);
}

// Brings the controls, the hex value and the trigger modes in line with the image, so a new word
// has to be written to the image before this is called.
void TVC2TouchProbeFrame::ReloadControls() {
  for (const auto& c : Controls()) c->Load();
  ShowWord();
}

void TVC2TouchProbeFrame::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_touch_probe->Caption = Tx(kTxtTouchProbe);
  GroupBox_touch_probe_status->Caption = Tx(kTxtStatus);
  Vc2CtrlLabel(_VC2.DriveImage[0] + Word.offset, DictNames(Word), Panel_touch_probe_function_str, v);
  for (unsigned p = 0; p < 2; ++p) {
    Probe& pr = Probes[p];
    pr.Group->Caption = std::wstring(Tx(kTxtTouchProbe)) + std::to_wstring(p + 1);
    GroupBox_touch_probe_position[p]->Caption = Tx(kTxtPosition[p]);
    pr.TriggerMode->Caption = Tx(kTxtTriggerMode);
    pr.Setting->Caption = Tx(kTxtSetting);
  }
  // The trigger modes are shown as words rather than numbers, so they too must be rewritten when
  // the language changes.
  ShowTriggerModes();
  Vc2CtrlLabel(LiveBytes(kTouchProbeStatus), DictNames(kTouchProbeStatus), Panel_touch_probe_status_str, v);
  for (int k = 0; k < 4; ++k)
    Vc2CtrlLabel(LiveBytes(kPositions[k]), DictNames(kPositions[k]), Panel_touch_probe_pos_str[k], v);
}

// Item is an index into the unit's first list: 1 for the status, 2 to 5 for the positions. Without
// a unit or a list the answer is false, and the values are treated as readable.
bool TVC2TouchProbeFrame::LeftOut(uint16_t item) const {
  // Under a bus that gives the probe values no address they are never read.
  const PageUnit* unit = Unit();
  return unit && !unit->Lists().empty() && unit->Lists()[0]->LeftOut(item);
}

void TVC2TouchProbeFrame::ShowLeftOut() {
  if (LeftOut(kStatusItem)) {
    // Redraws only if the table is not already the blank one. DrawStatus(0, false) makes this
    // condition false, so repeated refreshes do not repaint it.
    if (StatusTableLive || StatusTableValue != 0) DrawStatus(0, false);
    PageShowNoKey(Panel_touch_probe_status_dat);
  }
  for (int k = 0; k < 4; ++k)
    if (LeftOut(static_cast<uint16_t>(kStatusItem + 1 + k))) PageShowNoKey(Panel_touch_probe_pos_dat[k]);
}

void TVC2TouchProbeFrame::LoadPage() {
  ShowWord();
  // Views other than 0 have no live values here, so they get the placeholder, and PageRefresh
  // returns at once for them.
  if (ViewIndex != 0) {
    DrawStatus(0, false);
    Panel_touch_probe_status_dat->Caption = kPageNoValue;
    for (TPanel* p : Panel_touch_probe_pos_dat) p->Caption = kPageNoValue;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    int32_t v = 0;
    std::memcpy(&v, LiveBytes(kPositions[k]), sizeof v);
    Panel_touch_probe_pos_dat[k]->Caption = std::to_wstring(v);
  }
  // Before the drive's first reply the shown status is not the drive's.
  const bool replied = LinkFlagTest(0, LF0_LINK_UP);
  DrawStatus(replied ? ShownStatus() : 0, replied);
  Panel_touch_probe_status_dat->Caption = PageHexWord(ShownStatus());
  // Set even if the link is not up yet, so that a first refresh without a link still runs the
  // clearing branch of PageRefresh once.
  StatusLive = 1;
  // Comes last because it overwrites the captions written above for items the bus does not carry.
  ShowLeftOut();
}

void TVC2TouchProbeFrame::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  // Losing the link is handled once: the first such refresh clears the status and sets StatusLive
  // to 0, and later ones return early until the link is normal again.
  if (!gate.linkNormal) {
    if (StatusLive == 0) return;
    // The positions keep their last values; the status is no longer known.
    StatusLive = 0;
    // Clearing the stored word as well as the display keeps ShownStatus in step with the screen,
    // so a nonzero status after reconnection counts as a change.
    std::memset(LiveBytes(kTouchProbeStatus), 0, sizeof(uint16_t));
    DrawStatus(0, false);
    if (LeftOut(kStatusItem))
      PageShowNoKey(Panel_touch_probe_status_dat);
    else
      Panel_touch_probe_status_dat->Caption = PageHexWord(0);
    return;
  }
  StatusLive = 1;
  uint16_t rb = 0;
  // The comparison keeps the controls from being reloaded on each refresh; they are touched only
  // when the drive's word really differs from the image.
  if (gate.params && ReadBackU16(Word.offset, rb) && rb != ImageU16(Word.offset)) {
    // The whole word, the bits no control edits among them, so that the
    // next edit sends them back as the drive has them.
    SetImageU16(Word.offset, rb);
    ReloadControls();
    // The word just taken over may have changed a probe's trigger source, which the remote
    // toolbars show.
    vc2frame::LayoutRemoteToolbars();
  }
  if (LeftOut(kStatusItem)) {
    ShowLeftOut();
  } else if (const void* status = ReadBack(LiveBytes(kTouchProbeStatus))) {
    uint16_t s = 0;
    std::memcpy(&s, status, sizeof s);
    // Comparing values is not enough: after a link loss the stored status is 0 and the table is
    // drawn as not live. If the drive then reports 0, only the second test makes the table live
    // again.
    if (s != ShownStatus() || !StatusTableLive) {
      std::memcpy(LiveBytes(kTouchProbeStatus), &s, sizeof s);
      DrawStatus(s, true);
      Panel_touch_probe_status_dat->Caption = PageHexWord(s);
    }
  }
  // Each position is judged by itself, since a bus may leave out some items and carry others.
  // Where ReadBack gives nothing, the panel keeps its last caption.
  for (int k = 0; k < 4; ++k)
    if (LeftOut(static_cast<uint16_t>(kStatusItem + 1 + k))) {
      PageShowNoKey(Panel_touch_probe_pos_dat[k]);
    } else if (const void* pos = ReadBack(LiveBytes(kPositions[k])))
      SyncShowSigned(LiveBytes(kPositions[k]), pos, Panel_touch_probe_pos_dat[k], 4);
}
