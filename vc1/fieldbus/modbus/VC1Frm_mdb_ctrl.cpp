/*
 * Shows a Modbus drive's control, status and auxiliary status words, each as a bit table and a
 * caption. LoadPage chooses the bit names from the image's control type and primes the remembered
 * words so that the first online refresh draws everything. PageRefresh then takes the words and
 * the control type from the drive and redraws only what differs. Only view 0 is live; other views
 * keep blank tables and hyphens. The flags redraw_ and wasOnline_ carry pending work from the load
 * and text steps into the refresh.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"

#include <cstddef>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/CtrlWordTables.h"
#include "pages/PageBlocks.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1BusWordRows.h"

namespace {

constexpr const wchar_t* kHyphens = L"----";

// 0302h is read back into its own drive object; the page keeps the value
// it last drew.
constexpr uint32_t kAux = static_cast<uint32_t>(offsetof(Vc1BusObjects, ModbusAuxStatusWord));
Vc1WatchList g_watch{PageLive(kAux, 2, kAux)};
Vc1PageUnit g_unit{"VC1Frm_mdb_ctrl", MakePageFrame<TVC1Frame_mdb_ctrl>, {&g_watch}};

// The link's sender runs (the port is open) and the drive is linked.
bool Online() {
  return _VC1.Link.LinkState.load() == kLinkRunning && (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0;
}

TImage* NewImage(TComponent* owner, TWinControl* parent) {
  auto* i = new TImage(owner);
  i->Parent = parent;
  i->Align = alClient;
  return i;
}

}  // namespace

std::size_t Vc1MdbWordSelector(int value) {
  // The clamp leaves a negative value as it is (a 16-bit field read
  // signed): that too names as type 0 here.
  const int16_t s = Vc1ClampSelector(static_cast<int16_t>(value));
  // The sign is tested before the cast, because -1 as a std::size_t would be a huge index. So 2
  // stays 2 when the table has that many sets, while -1 or an index at or past kVc1MdbSelectorSets
  // gives 0.
  return s >= 0 && static_cast<std::size_t>(s) < kVc1MdbSelectorSets ? static_cast<std::size_t>(s) : 0;
}

TVC1Frame_mdb_ctrl::TVC1Frame_mdb_ctrl(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 520, 470) {
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  NewVc1DriveWordRows(*this, GroupBox_control, Panel_control_word_str, Panel_control_word_dat, Panel_status_word_str,
                      Panel_status_word_dat);
  Panel_status_word_aux_str = NewRowPanel(GroupBox_control, 26);
  Panel_status_word_aux_str->Caption = L"Status Aux[Hex]";
  Panel_status_word_aux_dat = NewValuePanel(this, Panel_status_word_aux_str, 104);
  // This blank panel takes the area left below the three word rows and holds both table groups
  // side by side.
  TPanel* tables = NewBlankPanel(this, GroupBox_control, alClient, 0, 0);
  GroupBox_control_word = NewTitleGroup(tables, 13, alLeft, 0);
  GroupBox_control_word->Width = 250;
  Image_control_word = NewImage(this, GroupBox_control_word);
  GroupBox_status_word = NewTitleGroup(tables, 13);
  PageControl_rif_main_vel = NewWordTabs(this, GroupBox_status_word);
  PageControl_rif_main_vel->Align = alClient;
  TabSheet_status_word = NewTabSheet(PageControl_rif_main_vel);
  TabSheet_status_word_aux = NewTabSheet(PageControl_rif_main_vel);
  Image_status_word = NewImage(this, TabSheet_status_word);
  Image_status_word_aux = NewImage(this, TabSheet_status_word_aux);
  PageControl_rif_main_vel->ActivePageIndex = 0;
  // The tables wrap the images made above, so they can be assigned only once those images exist.
  controlTable_ = BitTableImage(Image_control_word);
  statusTable_ = BitTableImage(Image_status_word);
  auxTable_ = BitTableImage(Image_status_word_aux);
}

// Paints the three tables without comparing anything, all from one name set, so that their bit
// names cannot come from different control types. The captions are not touched: a caller that
// blanks the page writes the hyphens itself.
void TVC1Frame_mdb_ctrl::DrawAll(std::size_t selector, uint16_t control, uint16_t status, uint16_t aux, bool live) {
  SelectorShown = selector;
  controlTable_.Draw(control, Vc1WordBitNames(Vc1WordTable::MdbControl, selector), true, live);
  statusTable_.Draw(status, Vc1WordBitNames(Vc1WordTable::MdbStatus, selector), true, live);
  auxTable_.Draw(aux, Vc1WordBitNames(Vc1WordTable::MdbAux, selector), true, live);
  TableDraws += 3;
}

void TVC1Frame_mdb_ctrl::LoadPage() {
  selector_ = Vc1MdbWordSelector(ImageU16(Vc1Fields::kModbusControlMode.offset));
  // Views other than 0 have no drive behind them. They get the name set of their own image, zero
  // words drawn as not live, and hyphens, and PageRefresh returns at once for them.
  if (ViewIndex != 0) {
    DrawAll(selector_, 0, 0, 0, false);
    for (TPanel* p : {Panel_control_word_dat, Panel_status_word_dat, Panel_status_word_aux_dat}) p->Caption = kHyphens;
    return;
  }
  const Vc1DriveWords w = Vc1ReadDriveWords();
  // The complement differs from the word in every bit: 0x0003 is remembered as 0xFFFC. The next
  // refresh therefore sees a change even when the drive's word is 0, which a start value of 0
  // would hide.
  shownControl_ = static_cast<uint16_t>(~w.control);
  shownStatus_ = static_cast<uint16_t>(~w.status);
  {
    // The auxiliary word is read straight from the shared drive objects, so it needs ImageLock.
    // The inner scope releases the lock before any drawing.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    shownAux_ = static_cast<uint16_t>(~_VC1.Bus.ModbusAuxStatusWord);
  }
  if (!Online()) DrawAll(selector_, 0, 0, 0, false);
  // Set even when the link is down: the first offline refresh then passes the wasOnline_ test once
  // and writes the hyphens.
  wasOnline_ = true;
  redraw_ = true;
}

void TVC1Frame_mdb_ctrl::TextsPage() {
  ShowVc1DriveWordCaptions(GroupBox_control, GroupBox_control_word, GroupBox_status_word);
  TabSheet_status_word->Caption = L"Status word";
  TabSheet_status_word_aux->Caption = L"Status word aux";
  // These rows are labelled as parameters only while the page's line runs Modbus; on another bus
  // the plain captions set above remain.
  if (kVc1PageLine.bus() == kBusModbus) {
    ShowParamLabel(&_VC1.Bus.Vc1ModbusControlWord, Panel_control_word_str, ViewIndex);
    ShowParamLabel(&_VC1.Bus.ModbusStatusWord, Panel_status_word_str, ViewIndex);
    ShowParamLabel(&_VC1.Bus.ModbusAuxStatusWord, Panel_status_word_aux_str, ViewIndex);
  }
  // Words that have not changed would keep their old texts on screen, so the next online refresh
  // has to draw all three tables. Offline the flag simply stays set until then.
  redraw_ = true;
}

void TVC1Frame_mdb_ctrl::TimerPage() {
  // The words are drawn on a slower tick than the pattern's.
  if (Timer_com->Interval() != kTimerMs) Timer_com->Interval = kTimerMs;
}

void TVC1Frame_mdb_ctrl::PageRefresh(const PageRefreshGate&) {
  if (ViewIndex != 0) return;
  if (!Online()) {
    // Blanking is done once, when the link is lost. Later offline ticks stop here instead of
    // repainting every 40 ms.
    if (!wasOnline_) return;
    wasOnline_ = false;
    // With the drive gone its own control type is no longer known, so the names come from the
    // image again.
    DrawAll(Vc1MdbWordSelector(ImageU16(Vc1Fields::kModbusControlMode.offset)), 0, 0, 0, false);
    for (TPanel* p : {Panel_control_word_dat, Panel_status_word_dat, Panel_status_word_aux_dat}) p->Caption = kHyphens;
    return;
  }
  wasOnline_ = true;
  const Vc1DriveWords w = Vc1ReadDriveWords();
  const std::size_t selector = Vc1MdbWordSelector(w.mode);
  // A new control type renames the bits though the words may be the same, so comparing words alone
  // would leave the old names standing.
  if (selector != selector_) {
    selector_ = selector;
    redraw_ = true;
  }
  uint16_t aux = shownAux_;
  if (const void* rb = ReadBack(&_VC1.Bus.ModbusAuxStatusWord)) std::memcpy(&aux, rb, 2);
  // A running drive changes one word at a time (its status word at every
  // poll): only a word that changed is drawn and written out again.
  const bool all = redraw_;
  SelectorShown = selector_;
  TableDraws += PageShowChangedWord(controlTable_, Panel_control_word_dat, shownControl_, w.control,
                                    Vc1WordBitNames(Vc1WordTable::MdbControl, selector_), true, all);
  TableDraws += PageShowChangedWord(statusTable_, Panel_status_word_dat, shownStatus_, w.status,
                                    Vc1WordBitNames(Vc1WordTable::MdbStatus, selector_), true, all);
  TableDraws += PageShowChangedWord(auxTable_, Panel_status_word_aux_dat, shownAux_, aux,
                                    Vc1WordBitNames(Vc1WordTable::MdbAux, selector_), true, all);
  // Cleared only after all three tables have used the copy in all; the offline return above leaves
  // a pending redraw in place.
  redraw_ = false;
}

VC1_PAGE_CALLBACKS(VC1Frm_mdb_ctrl, g_unit)
