/*
 * Shows the operating mode as a list and the control and status words as bit tables whose bit
 * names depend on that mode. The mode is not kept in the frame: Mode reads it from the view's
 * image, and both the list item and the table set are derived from it. Any change therefore writes
 * the image first and redraws afterwards. The Profinet flag, fixed at construction, picks between
 * the two buses' mode maps, names and tables.
 */
#include "vc2/fieldbus/profi/Vc2PrfCtrlPage.h"

#include "core/Globvar.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2BusModes.h"

namespace {
constexpr uint32_t kModeOff = Vc2Fields::kOperatingMode.offset;
}  // namespace

TVC2PrfCtrlFrame::TVC2PrfCtrlFrame(TComponent* owner, uint8_t view, bool profinet, const Layout& layout)
    : TVC2CtrlWordFrame(owner, view, layout), Profinet(profinet) {
  // NewComboRow also hands back a flag panel, which this page has no use for and hides.
  TPanel* unused = nullptr;
  Panel_modes_of_operation =
      NewComboRow(Panel_extras, 0, Panel_extras->GetWidth(), 28, 190, 0, ComboBox_modes_of_operation, unused);
  unused->Visible = false;
  ComboBox_modes_of_operation->OnChange = Bind(this, &TVC2PrfCtrlFrame::ComboBox_modes_of_operationChange);
}

TPanel* TVC2PrfCtrlFrame::NewValueRow(int top, TPanel*& value, int width) {
  TPanel* row = NewRowPanel(Panel_extras, 28);
  // Alignment is switched off so that the bounds set next hold and the caller's top decides where
  // the row sits.
  row->Align = alNone;
  row->SetBounds(0, top, Panel_extras->GetWidth(), 28);
  value = NewValuePanel(this, row, width);
  return row;
}

// The image holds an unsigned word, but modes can be negative: 0xFFFB is read as -5.
int16_t TVC2PrfCtrlFrame::Mode() const { return static_cast<int16_t>(ImageU16(kModeOff)); }

std::size_t TVC2PrfCtrlFrame::WordSet() const { return Profinet ? Vc2PrfNetWordSet(Mode()) : Vc2PrfBusWordSet(Mode()); }

int TVC2PrfCtrlFrame::ModeItem(int16_t mode) const {
  // The list's item is the tables' set: the first for a mode the map does not list.
  const std::size_t set = Profinet ? Vc2PrfNetWordSet(mode) : Vc2PrfBusWordSet(mode);
  // A set number past the named modes has no list item. On Profibus -5 lands there, so the result
  // is -1 and the list shows no selection.
  return set < (Profinet ? kPrfNetModeCount : kPrfBusModeCount) ? static_cast<int>(set) : -1;
}

void TVC2PrfCtrlFrame::CreateEditors() {
  // The set is passed as a function, so the tables can ask for the current mode's names after a
  // change without being created again. This call comes first because the lines below use Words.
  AddWords([this] { return WordSet(); });
  Words->AddStateWord(Image_control_word, Panel_control_word_dat,
                      Profinet ? Vc2WordTable::PrfNetControl : Vc2WordTable::PrfBusControl, true);
  Words->AddStateWord(Image_status_word, Panel_status_word_dat,
                      Profinet ? Vc2WordTable::PrfNetStatus1 : Vc2WordTable::PrfBusStatus1, false);
  Words->AddLiveWord(Image_status_word_aux, Panel_status_word_aux_dat,
                     Profinet ? Vc2WordTable::PrfNetStatus2 : Vc2WordTable::PrfBusStatus2, Vc2Fields::kStatusWord2);
}

void TVC2PrfCtrlFrame::ShowModeCombo() { ComboBox_modes_of_operation->ItemIndex = ModeItem(Mode()); }

void TVC2PrfCtrlFrame::LoadPage() {
  TVC2CtrlWordFrame::LoadPage();
  // The Profibus page shows no powers.
  if (!Profinet) {
    Panel_PwrP_str->Visible = false;
    Panel_PwrQ_str->Visible = false;
  }
  if (ViewIndex != 0) OfflineWordTexts();
  ShowModeCombo();
}

void TVC2PrfCtrlFrame::TextsPage() {
  TVC2CtrlWordFrame::TextsPage();
  const uint8_t v = ViewIndex;
  // Clearing the list loses the selection, so ShowModeCombo runs again after the fill. Items are
  // added in set order, which lets ModeItem use the set number as the item index.
  ComboBox_modes_of_operation->Items->Clear();
  const unsigned n = Profinet ? kPrfNetModeCount : kPrfBusModeCount;
  for (unsigned i = 0; i < n; ++i)
    ComboBox_modes_of_operation->Items->Add(Profinet ? PrfNetModeName(i) : PrfBusModeName(i));
  ShowModeCombo();
  Vc2CtrlLabel(_VC2.DriveImage[0] + kModeOff, DictNames(Vc2Fields::kOperatingMode), Panel_modes_of_operation, v);
  auto label = [v](const DictLiveField& f, TControl* c) {
    Vc2CtrlLabel(_VC2.Live.Bytes + f.offset, DictNames(f), c, v);
  };
  label(Vc2Fields::kControlWord1, Panel_control_word_str);
  label(Vc2Fields::kStatusWord1, Panel_status_word_str);
  label(Vc2Fields::kStatusWord2, Panel_status_word_aux_str);
  TabSheet_status_word->Caption = Tx(DictNames(Vc2Fields::kStatusWord1));
  TabSheet_status_word_aux->Caption = Tx(DictNames(Vc2Fields::kStatusWord2));
}

void TVC2PrfCtrlFrame::StatePage(uint16_t rights) {
  TVC2CtrlWordFrame::StatePage(rights);
  Vc2CtrlRightsPair(_VC2.DriveImage[0] + kModeOff, ComboBox_modes_of_operation, Panel_modes_of_operation, rights);
}

// Nothing is sent here, as the mode comes from the drive. The image is written before the two
// redraws because both read the mode back from it.
void TVC2PrfCtrlFrame::TakeMode(int16_t mode) {
  if (mode == Mode()) return;
  SetImageU16(kModeOff, static_cast<uint16_t>(mode));
  ShowModeCombo();
  Words->Redraw();
}

void TVC2PrfCtrlFrame::ComboBox_modes_of_operationChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_modes_of_operation->ItemIndex;
  if (item < 0) return;
  const auto index = static_cast<uint16_t>(item);
  const int16_t mode = Profinet ? PrfNetIndexToMode(index) : PrfBusIndexToMode(index);
  // Compared before the image is overwritten; afterwards the two would always be equal.
  const bool changed = mode != Mode();
  SetImageU16(kModeOff, static_cast<uint16_t>(mode));
  if (ViewIndex == 0) {
    // The remote band's buttons depend on the mode.
    if (changed) vc2frame::RefreshRemoteButtons();
    // Sent even when the user picks the same mode again; only the button refresh depends on a
    // change.
    SendIfLive(kModeOff);
  } else {
    Words->DrawIdle();
    OfflineWordTexts();
  }
  Words->Redraw();
}
