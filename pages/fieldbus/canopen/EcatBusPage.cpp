/*
 * Shows three EtherCAT registers of one line twice over: as raw hex displays and as decoded text
 * with a state diagram. The constructor builds the panels, and CreateEditors ties the hex displays
 * to the line's live values. The decoded half goes through ShowDecoded, which LoadPage, TextsPage
 * and PageRefresh all call and which keeps the last drawn values in shown_, so that repeated calls
 * with the same input cost no redraw. View 0 follows the link; the other view gets hyphens and an
 * inactive diagram from LoadPage and is not touched by the refresh.
 */
#include "pages/fieldbus/canopen/EcatBusPage.h"

#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "pages/CiA301Cells.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "pages/fieldbus/canopen/EcatPageParts.h"
#include "pages/fieldbus/logic/EcatDecode.h"

namespace {

const LangText4 kStateMachine = {{L"Macchina stati", L"State machine", L"Machine d'états", L"状态机"}};
const LangText4 kRegisters = {{L"Registri ESC", L"ESC registers", L"Registres ESC", L"ESC 寄存器"}};
const LangText4 kAlControl = {{L"AL Control", L"AL Control", L"AL Control", L"AL 控制"}};
const LangText4 kAlStatus = {{L"AL Status", L"AL Status", L"AL Status", L"AL 状态"}};
const LangText4 kAlStatusCode = {{L"AL Status Code", L"AL Status Code", L"AL Status Code", L"AL 状态码"}};

}  // namespace

PageWatchList EcatBusList(const EcatBusLine& l) {
  return PageWatchList(*l.page, {PageLive(l.alControl), PageLive(l.alStatus), PageLive(l.alStatusCode)});
}

uint8_t TEcatBusFrame::LiveU8(const DictLiveField& f) const {
  return static_cast<uint8_t>(EcatLiveUnsigned(OwnLine(), f));
}
// EcatLiveUnsigned copies at most the field's own size into a zeroed 32-bit value, so a one-byte
// field widens cleanly and the cast only drops bits above 16.
uint16_t TEcatBusFrame::LiveU16(const DictLiveField& f) const {
  return static_cast<uint16_t>(EcatLiveUnsigned(OwnLine(), f));
}

// Keeps a reference to `line`, not a copy, so the line description must outlive the frame.
TEcatBusFrame::TEcatBusFrame(TComponent* owner, uint8_t view, const EcatBusLine& line)
    : TPageFrame(owner, view, line.width, line.height, *line.page), bus_(line) {
  GroupBox_state_machine = NewTitleGroup(Panel_frm, 16, alTop, line.diagramHeight);
  Panel_state_machine_dat = NewValuePanel(this, GroupBox_state_machine, 160);
  Panel_state_machine_dat->Align = alBottom;
  Panel_state_machine_dat->Height = 26;
  Panel_state_machine_dat->Alignment = taCenter;
  // The image takes the client area, that is, whatever height the 26-pixel state panel at the
  // bottom leaves of diagramHeight.
  Image_block_control = new TImage(this);
  Image_block_control->Parent = GroupBox_state_machine;
  Image_block_control->Align = alClient;
  TWinControl* rows = Panel_frm;
  // Without a registers group the rows go straight into Panel_frm and GroupBox_registers stays
  // null, which TextsPage has to check before captioning it.
  if (line.registersGroup) rows = GroupBox_registers = NewTitleGroup(Panel_frm, 14);
  Panel_AlStatus_str = FieldbusValueRow(*this, rows, 26, Panel_AlStatus_dat, 100);
  Panel_AlControl_str = FieldbusValueRow(*this, rows, 26, Panel_AlControl_dat, 100);
  Panel_AlStatusCode1_str = FieldbusValueRow(*this, rows, 26, Panel_AlStatusCode1_dat, 100);
  Panel_AlStatusCode2_str = FieldbusValueRow(*this, rows, 26, Panel_AlStatusCode2_dat, 240);
}

// Panel_AlStatusCode2_dat gets no display here: its text is decoded, and ShowDecoded writes it.
void TEcatBusFrame::CreateEditors() {
  AddLiveDisplay(Panel_AlControl_dat, PageLive(bus_.alControl), PageShow::Hex);
  AddLiveDisplay(Panel_AlStatus_dat, PageLive(bus_.alStatus), PageShow::Hex);
  AddLiveDisplay(Panel_AlStatusCode1_dat, PageLive(bus_.alStatusCode), PageShow::Hex);
}

void TEcatBusFrame::ShowDecoded(bool online, uint8_t alStatus, uint16_t code) {
  // Offline input is reduced to zeros so that stale register values cannot make two offline states
  // look different: (false, 8, 0x11) after (false, 0, 0) compares equal and returns early.
  const Decoded now{online, online ? alStatus : uint8_t(0), online ? code : uint16_t(0),
                    static_cast<uint8_t>(UiLang())};
  // The language is part of the comparison because both texts depend on it; this is what lets
  // TextsPage pass the same status and code again and still get a redraw after a language change.
  if (drawn_ && now.online == shown_.online && now.alStatus == shown_.alStatus && now.code == shown_.code &&
      now.language == shown_.language)
    return;
  drawn_ = true;
  shown_ = now;
  if (online) {
    Panel_state_machine_dat->Caption = EcatAlStateText(alStatus, now.language);
    Panel_AlStatusCode2_dat->Caption = AlStatusCodeText(code, now.language);
  } else {
    Panel_state_machine_dat->Caption = kPageNoValue;
    Panel_AlStatusCode2_dat->Caption = kPageNoValue;
  }
  // The diagram takes a state index, not the raw status byte; offline it is drawn with index 0 and
  // the inactive flag.
  DiagramState = online ? AlStateIndex(alStatus) : 0;
  DiagramActive = online;
  ++DiagramDraws;
  bus_.drawDiagram(Image_block_control, DiagramState, DiagramActive);
}

void TEcatBusFrame::LoadPage() {
  // Forgetting the last drawing forces ShowDecoded past its comparison, so loading the page
  // redraws even when the values are unchanged.
  drawn_ = false;
  // The displays show the shown fields in view 0 (hyphens without a drive
  // answering) and hyphens in view 1; the decoded panels follow them.
  const bool online = ViewIndex == 0 && LinkFlagTest(0, LF0_LINK_UP);
  ShowDecoded(online, LiveU8(bus_.alStatus), LiveU16(bus_.alStatusCode));
}

void TEcatBusFrame::TextsPage() {
  GroupBox_state_machine->Caption = Tx(kStateMachine);
  if (GroupBox_registers) GroupBox_registers->Caption = Tx(kRegisters);
  Panel_AlControl_str->Caption = UnicodeString(L"[0120h] ") + Tx(kAlControl);
  Panel_AlStatus_str->Caption = UnicodeString(L"[0130h] ") + Tx(kAlStatus);
  Panel_AlStatusCode1_str->Caption = UnicodeString(L"[0134h] ") + Tx(kAlStatusCode);
  Panel_AlStatusCode2_str->Caption = Tx(kAlStatusCode);
  // The code text and the state name follow the language.
  if (drawn_ && shown_.online) ShowDecoded(true, shown_.alStatus, shown_.code);
}

// The base refresh runs first; the decoded panels are then brought into line with the values
// received in the same tick.
void TEcatBusFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex != 0) return;
  if (!gate.linkNormal) {
    // The zeros are only placeholders, since ShowDecoded ignores both values when offline.
    ShowDecoded(false, 0, 0);
    return;
  }
  // The values the displays take in this tick: the received ones.
  uint8_t status = LiveU8(bus_.alStatus);
  uint16_t code = LiveU16(bus_.alStatusCode);
  // ReadBack is asked by the address of the shown copy. When it gives null, the value read from
  // the live block above stays in use, so a tick without received data does not blank the panels.
  if (const void* rb = ReadBack(EcatLiveBytes(OwnLine(), bus_.alStatus))) status = *static_cast<const uint8_t*>(rb);
  if (const void* rb = ReadBack(EcatLiveBytes(OwnLine(), bus_.alStatusCode))) {
    const uint8_t* p = static_cast<const uint8_t*>(rb);
    // The code is put together low byte first: received bytes 0x34, 0x12 give 0x1234.
    code = static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  ShowDecoded(true, status, code);
}

uint8_t TEcatBusFrame::PollMode(PageWatchList&) { return 0; }

