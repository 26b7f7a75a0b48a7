/*
 * Shows the drive's control and status words as bit tables and lets the user choose the mode of
 * operation, which also selects the names of the bits. PageRefresh does the regular work: it reads
 * both words, takes over a changed mode and draws what differs from the shown values. The other
 * methods only set redraw_ when names or mode may have changed, and the next refresh with a link
 * does the full draw. Views other than 0 have no live data, so their tables are drawn directly
 * with zeros and PageRefresh leaves them alone.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl.h"

#include <cstddef>
#include <mutex>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/CtrlWordTables.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "vc1/model/Vc1CanOpen.h"
#include "vc1/pages/Vc1BusWordRows.h"

namespace {

// The order is that of the indexes Vc1OpModeToIndex and Vc1IndexToOpMode work with, not that of
// the codes: going by the labels, item 4 is mode 6 and item 6 is mode -1. Moving an item here
// means changing both functions.
const wchar_t* const kModes[7] = {L"[1]Position Mode", L"[2]Velocity Mode", L"[3]Prof. Vel. Mode",
                                  L"[4]Torque Mode",   L"[6]Homing Mode",   L"[7]Interpolated Mode",
                                  L"[-1]GearBox Mode"};
constexpr const wchar_t* kHyphens = L"----";

// 6061h is read back into its own drive object; the page keeps the value
// it last showed.
constexpr uint32_t kDisplay = static_cast<uint32_t>(offsetof(Vc1BusObjects, ModesOfOperationDisplay));
Vc1WatchList g_watch{PageLive(kDisplay, 1, kDisplay)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Ctrl", MakePageFrame<TVC1Frame_CanDS402_Ctrl>, {&g_watch}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }
bool LinkFlag() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }

// Both groups align left in the same parent and so stand side by side, taking 2 x 250 = 500 of the
// frame's width of 520. The image is handed back through the reference, and the frame is its
// owner.
TGroupBox* NewWordGroup(TPageFrame* f, TWinControl* parent, TImage*& image) {
  TGroupBox* g = f->NewTitleGroup(parent, 13, alLeft, 0);
  g->Width = 250;
  image = new TImage(f);
  image->Parent = g;
  image->Align = alClient;
  return g;
}

}  // namespace

TVC1Frame_CanDS402_Ctrl::TVC1Frame_CanDS402_Ctrl(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 520, 470) {
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  Panel_modes_of_operation = NewRowPanel(GroupBox_control, 30);
  ComboBox_modes_of_operation = new TComboBox(this);
  ComboBox_modes_of_operation->Parent = Panel_modes_of_operation;
  ComboBox_modes_of_operation->Align = alRight;
  ComboBox_modes_of_operation->Width = 180;
  ComboBox_modes_of_operation->Style = csDropDownList;
  ComboBox_modes_of_operation->OnChange = Bind(this, &TVC1Frame_CanDS402_Ctrl::ComboBox_modes_of_operationChange);
  Panel_str_modes_of_operation_display =
      FieldbusValueRow(*this, GroupBox_control, 26, Panel_modes_of_operation_display, 104);
  NewVc1DriveWordRows(*this, GroupBox_control, Panel_control_word_str, Panel_control_word_dat, Panel_status_word_str,
                      Panel_status_word_dat);
  TPanel* tables = NewBlankPanel(this, GroupBox_control, alClient, 0, 0);
  GroupBox_control_word = NewWordGroup(this, tables, Image_control_word);
  GroupBox_status_word = NewWordGroup(this, tables, Image_status_word);
  // The tables can be bound only now, because NewWordGroup has just created the images they draw
  // on.
  controlTable_ = BitTableImage(Image_control_word);
  statusTable_ = BitTableImage(Image_status_word);
}

// Draws both tables whatever was shown before. The names are looked up from the mode in the image
// and kept in the members, where PageRefresh uses them again until the next full draw.
void TVC1Frame_CanDS402_Ctrl::DrawTables(uint16_t control, uint16_t status, bool live) {
  const std::size_t m = static_cast<std::size_t>(Vc1OpModeToIndex(*Mode()));
  ControlNames = Vc1WordBitNames(Vc1WordTable::CiA402Control, m);
  StatusNames = Vc1WordBitNames(Vc1WordTable::CiA402Status, m);
  controlTable_.Draw(control, ControlNames, true, live);
  statusTable_.Draw(status, StatusNames, true, live);
  TableDraws += 2;
}

void TVC1Frame_CanDS402_Ctrl::FillCombo() {
  ComboBox_modes_of_operation->Items->Clear();
  for (const wchar_t* m : kModes) ComboBox_modes_of_operation->Items->Add(m);
  // Clearing the items loses the selection, so it is set again from the mode in the image.
  ComboBox_modes_of_operation->ItemIndex = Vc1OpModeToIndex(*Mode());
}

void TVC1Frame_CanDS402_Ctrl::LoadPage() {
  ComboBox_modes_of_operation->ItemIndex = Vc1OpModeToIndex(*Mode());
  if (ViewIndex != 0) {
    DrawTables(0, 0, false);
    for (TPanel* p : {Panel_control_word_dat, Panel_status_word_dat, Panel_modes_of_operation_display})
      p->Caption = kHyphens;
    return;
  }
  // Values that differ from the drive's: the next refresh draws both.
  const Vc1DriveWords w = Vc1ReadDriveWords();
  // No word equals its own complement: 0x000F is remembered as 0xFFF0. The cast is needed because
  // ~ works on int and would set the upper bits as well.
  shownControl_ = static_cast<uint16_t>(~w.control);
  shownStatus_ = static_cast<uint16_t>(~w.status);
  {
    // The lock covers only the copy of the byte; the block ends before any caption or table is
    // touched.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    shownDisplay_ = _VC1.Bus.ModesOfOperationDisplay;
  }
  Panel_modes_of_operation_display->Caption = std::to_wstring(shownDisplay_);
  // With a link the tables wait for the next refresh; without one they are drawn with zeros at
  // once.
  if (!LinkFlag()) DrawTables(0, 0, false);
  // Counts as online even without a link, so that the first refresh still enters the offline
  // branch and puts the hyphens into both word panels.
  wasOnline_ = true;
  redraw_ = true;
}

void TVC1Frame_CanDS402_Ctrl::TextsPage() {
  ShowVc1DriveWordCaptions(GroupBox_control, GroupBox_control_word, GroupBox_status_word);
  if (CanOpenControl()) {
    ShowParamLabel(Mode(), Panel_modes_of_operation, ViewIndex);
    ShowParamLabel(&_VC1.Bus.ModesOfOperationDisplay, Panel_str_modes_of_operation_display, ViewIndex);
    ShowParamLabel(&_VC1.Bus.Vc1CanControlWord, Panel_control_word_str, ViewIndex);
    ShowParamLabel(&_VC1.Bus.CanStatusWord, Panel_status_word_str, ViewIndex);
  }
  FillCombo();
  // The bit names are to be fetched again, which happens only in a full draw.
  redraw_ = true;
}

void TVC1Frame_CanDS402_Ctrl::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Mode(), ComboBox_modes_of_operation, Panel_modes_of_operation, rights);
}

void TVC1Frame_CanDS402_Ctrl::ComboBox_modes_of_operationChange(TObject*) {
  if (!Ready()) return;
  *Mode() = static_cast<int8_t>(Vc1IndexToOpMode(static_cast<int16_t>(ComboBox_modes_of_operation->ItemIndex())));
  // Other views must draw here, since PageRefresh returns at once for them. View 0 sends the mode
  // and leaves the drawing to the next refresh.
  if (ViewIndex != 0)
    DrawTables(0, 0, false);
  else
    Send(Mode());
  redraw_ = true;
}

void TVC1Frame_CanDS402_Ctrl::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  if (!gate.linkNormal) {
    if (!wasOnline_) return;
    wasOnline_ = false;
    DrawTables(0, 0, false);
    Panel_control_word_dat->Caption = kHyphens;
    Panel_status_word_dat->Caption = kHyphens;
    return;
  }
  wasOnline_ = true;
  const Vc1DriveWords w = Vc1ReadDriveWords();
  // The null test stands first in the condition, so the value is read only when there is an
  // answer.
  if (const void* rb = ReadBack(&_VC1.Bus.ModesOfOperationDisplay);
      rb && *static_cast<const int8_t*>(rb) != shownDisplay_) {
    shownDisplay_ = *static_cast<const int8_t*>(rb);
    Panel_modes_of_operation_display->Caption = std::to_wstring(shownDisplay_);
    redraw_ = true;
  }
  // The drive's mode follows while the tool does not command it.
  if (gate.params && w.mode != *Mode()) {
    *Mode() = w.mode;
    ComboBox_modes_of_operation->ItemIndex = Vc1OpModeToIndex(*Mode());
    redraw_ = true;
  }
  // A running drive changes one word at a time (its status word at every
  // poll): only a word that changed is drawn and written out again.
  const bool all = redraw_;
  if (all) {
    const std::size_t m = static_cast<std::size_t>(Vc1OpModeToIndex(*Mode()));
    ControlNames = Vc1WordBitNames(Vc1WordTable::CiA402Control, m);
    StatusNames = Vc1WordBitNames(Vc1WordTable::CiA402Status, m);
  }
  // Read once, so that both tables are drawn with the same link state.
  const bool live = LinkFlag();
  TableDraws += PageShowChangedWord(controlTable_, Panel_control_word_dat, shownControl_, w.control, ControlNames,
                                    live, all);
  TableDraws +=
      PageShowChangedWord(statusTable_, Panel_status_word_dat, shownStatus_, w.status, StatusNames, live, all);
  // Cleared only after both tables are done. The early returns above leave it set, so a redraw
  // asked for while the link is down is kept until a refresh gets this far.
  redraw_ = false;
}

void TVC1Frame_CanDS402_Ctrl::ResolveLists() {
  if (CanOpenControl()) g_watch.Resolve();
}

void TVC1Frame_CanDS402_Ctrl::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_watch);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Ctrl, g_unit)
