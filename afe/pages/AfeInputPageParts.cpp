/*
 * Builds and runs the AFE input pages: a function and a polarity choice per digital input, the
 * analog or digital use of three inputs, and a monitor of the converters and the input word. An
 * AfeInputPageKind supplies the table, image offsets and options, so one frame class serves
 * several input sets. A user's choice is written to the image first and then passed to SendIfLive;
 * in the other direction, the drive page's refresh takes read-back words into the image and the
 * combo boxes. The lists must be filled before LoadCombos selects entries in them, and the monitor
 * runs only in view 0.
 */
#include "afe/pages/AfeInputPageParts.h"

#include <cstring>
#include <mutex>
#include <string>

#include "afe/pages/AfePageHost.h"
#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/InputPageParts.h"

#include "pages/ParameterTexts.h"

namespace {

const LangText4 kModbusAddress = paramtext::kModBusAddress;

constexpr uint32_t kFlagsQrv = AfeFields::kFlagsQRV.offset;
constexpr int kRow = kInputRowHeight;
constexpr int kWidth = 520;
// A converter's cell: its height, its value's width and, beside them, the
// room its caption needs past its text (the value's margins and a gap).
constexpr int kAdcHeight = 22;
constexpr int kAdcValueWidth = 50;
constexpr int kAdcCaptionRoom = 10;

const DictLiveField* const kAdc[3] = {&AfeFields::kADC116bits, &AfeFields::kADC212bits, &AfeFields::kADC312bits};

}  // namespace

TAfeInputPageFrame::TAfeInputPageFrame(TComponent* owner, uint8_t view, const AfeInputPageKind& kind, int width,
                                       int height)
    : TAfePageFrame(owner, view, width, height), Kind(kind) {
  GroupBox_input = NewTitleGroup(Panel_frm, 19);
  Panel_set_input_anx = InputRowPanel(this, GroupBox_input, 8, 24, kWidth, 3 * kRow);
  for (unsigned k = 0; k < 3; ++k) {
    Panel_set_input_an[k] = InputRowPanel(this, Panel_set_input_anx, 0, static_cast<int>(k) * kRow, kWidth, kRow);
    // With flag panels the combo starts at 520 - 144 - 60 = 316, which leaves room at its right
    // for the 55 wide panel; without them it starts at 372.
    const int comboLeft = kind.flagPanels ? kWidth - 144 - 60 : kWidth - 148;
    ComboBox_set_input_an[k] = InputCombo(this, Panel_set_input_an[k], comboLeft, 144);
    ComboBox_set_input_an[k]->OnChange = [this, k](TObject*) { ComboBox_set_input_anChange(k); };
    if (kind.flagPanels) {
      Panel_flgx_set_input_an[k] = NewFlagPanel(Panel_set_input_an[k], 55);
    }
  }
  // The analog rows are created even for a kind that hides them, so LoadCombos and TextsPage can
  // use their combo boxes without a test.
  Panel_set_input_anx->Visible = kind.analogRows;
  const int inputsTop = kind.analogRows ? 24 + 3 * kRow + 4 : 24;
  GroupBox_input_digitali =
      NewDigitalInputsGroup(this, GroupBox_input, 8, inputsTop, kWidth, 20 + static_cast<int>(kind.inputs) * kRow + 6);
  MakeFunctionInputRows(this, GroupBox_input_digitali, kind.inputs, kWidth - 12, 197);
  const int monitorTop = GroupBox_input_digitali->GetTop() + GroupBox_input_digitali->GetHeight() + 4;
  Panel_adcx = InputRowPanel(this, GroupBox_input, 8, monitorTop, kWidth, kAdcHeight);
  // All three cells start at 0, 0; LayConverters gives them their places once the captions are
  // known.
  for (unsigned j = 0; j < 3; ++j)
    Panel_adc_str[j] = NewInputValueRow(this, Panel_adcx, 0, 0, kWidth / 3, kAdcValueWidth, Panel_adc_dat[j]);
  Panel_digital_inputs_str =
      NewInputValueRow(this, GroupBox_input, 8, monitorTop + 26, kWidth, 124, Panel_digital_inputs_dat);
}

void TAfeInputPageFrame::MarkIoImages() const {
  if (ViewIndex == 0 && AfePageHost().markIoImages) AfePageHost().markIoImages();
}

void TAfeInputPageFrame::ShowAnalogUseWord() {
  // The flag panels are created only for such a kind, so this test must stay in front of the loop.
  if (!Kind.flagPanels) return;
  const UnicodeString word = HexCaption(ImageU16(kFlagsQrv), 4);
  for (TPanel* p : Panel_flgx_set_input_an) p->Caption = word;
}

void TAfeInputPageFrame::LoadCombos() {
  const uint16_t flags = ImageU16(kFlagsQrv);
  // Input k uses bit k + 1 of the word. Index 1 means digital use, which ties this line to the
  // order in which TextsPage adds the two entries.
  for (unsigned k = 0; k < 3; ++k) ComboBox_set_input_an[k]->ItemIndex = PageBit(flags, k + 1) ? 1 : 0;
  ShowAnalogUseWord();
  const uint16_t levels = ImageU16(Kind.polarity);
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    // A code the list does not offer selects nothing; it is left as it is.
    const uint16_t code = ImageU16(CodeOffset(n));
    FunctionCombos[n]->ItemIndex = code < Kind.offered ? code : -1;
    ComboBox_input_polarity[n]->ItemIndex = PageBit(levels, n) ? 1 : 0;
  }
}

void TAfeInputPageFrame::TextsPage() {
  GroupBox_input->Caption = Tx(kTxtInputs);
  GroupBox_input_digitali->Caption = Tx(kTxtDigitalInputs);
  for (unsigned k = 0; k < 3; ++k) {
    ComboBox_set_input_an[k]->Items->Clear();
    ComboBox_set_input_an[k]->Items->Add(Tx(kTxtAnalog[k]));
    ComboBox_set_input_an[k]->Items->Add(UnicodeString(kDigitalInputPrefix[UiLang()]) + std::to_wstring(8 + k));
    ShowParamCaption(Image() + kFlagsQrv, Panel_set_input_an[k], Tx(kTxtSetAn[k]), nullptr, ViewIndex);
  }
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    FunctionCombos[n]->Items->Clear();
    // The entries are empty because ComboBox_inputDrawItem paints the names from the table; they
    // only give the list its length, so that ItemIndex can take a code.
    for (uint16_t c = 0; c < Kind.offered; ++c) FunctionCombos[n]->Items->Add(L"");
    FillLevelCombo(ComboBox_input_polarity[n], false);
  }
  // Clearing the lists above dropped their selections, so the stored choices are selected again
  // here.
  LoadCombos();
  uint8_t* live = OwnLine().liveBytes();
  for (unsigned j = 0; j < 3; ++j)
    ShowParamCaption(live + kAdc[j]->offset, Panel_adc_str[j], kAdcNames[j], nullptr, ViewIndex);
  // Measures the converter captions, so it has to follow the loop that sets them.
  LayConverters();
  ShowParamLabel(live + AfeFields::kDigitalInput.offset, Panel_digital_inputs_str, ViewIndex);
  if (!Kind.modbusHints) return;
  const std::wstring prefix = std::wstring(Tx(kModbusAddress)) + L": ";
  // One word holds the levels of all the inputs, so the address is the same for each row and the
  // bit number is added per input.
  const std::wstring polarity = DevBusAddressTextNamed(Image() + Kind.polarity, ViewIndex, L"");
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    Panel_input_set[n]->Hint = prefix + DevBusAddressTextNamed(Image() + CodeOffset(n), ViewIndex, L"");
    Panel_input_polarity[n]->Hint = prefix + polarity + L" (Bit " + std::to_wstring(n) + L")";
  }
}

void TAfeInputPageFrame::LoadPage() {
  LoadCombos();
  ShowInputFunctionNames();
  // Forgets what the monitor last showed; otherwise ShowMonitor would skip an equal value and
  // leave an outdated caption standing.
  for (bool& s : monitorShown_) s = false;
  if (ViewIndex != 0) {
    for (TPanel* p : Panel_adc_dat) p->Caption = kPageNoValue;
    Panel_digital_inputs_dat->Caption = kPageNoValue;
    return;
  }
  // A gate with linkNormal set lets one monitor pass through at load; SyncInputMonitor looks at no
  // other member.
  PageRefreshGate all{};
  all.linkNormal = true;
  SyncInputMonitor(all);
}

// Sets a caption only when its value is new, as this runs on each refresh. Slot 3 is the input
// word, shown as four hex digits; slots 0 to 2 are converters, shown in decimal.
void TAfeInputPageFrame::ShowMonitor(unsigned j, int32_t value) {
  if (monitorShown_[j] && monitor_[j] == value) return;
  monitorShown_[j] = true;
  monitor_[j] = value;
  if (j == 3) {
    Panel_digital_inputs_dat->Caption = HexCaption(static_cast<uint32_t>(value) & 0xFFFFu, 4);
  } else {
    Panel_adc_dat[j]->Caption = std::to_wstring(value);
  }
}

// Each value has three possible sources: the read-back when a watch list holds its slot, the slot
// itself when it is watched but has no read-back, and the status record when it is not watched.
void TAfeInputPageFrame::SyncInputMonitor(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  uint8_t* live = OwnLine().liveBytes();
  const uint32_t offsets[4] = {kAdc[0]->offset, kAdc[1]->offset, kAdc[2]->offset, AfeFields::kDigitalInput.offset};
  // Status record: the input word at 28, the converters from 32.
  const uint32_t statusAt[4] = {32, 34, 36, 28};
  for (unsigned j = 0; j < 4; ++j) {
    uint8_t* shown = live + offsets[j];
    bool keyed = false;
    for (PageWatchList* l : Unit()->Lists())
      for (uint16_t i = 0; i < l->Count(); ++i)
        if (l->Shown(i) == shown && !l->LeftOut(i)) keyed = true;
    uint8_t bytes[2] = {};
    const void* rb = keyed ? ReadBack(shown) : nullptr;
    if (rb) {
      std::memcpy(bytes, rb, 2);
      // The live slot is updated as well, so a later pass without a read-back still finds this
      // value there.
      std::memcpy(shown, bytes, 2);
    } else if (keyed) {
      std::memcpy(bytes, shown, 2);
    } else {
      std::lock_guard<std::mutex> lk(OwnLine().lock());
      std::memcpy(bytes, _AFE._AfeApp.Status.Bytes + statusAt[j], 2);
    }
    // Low byte first. Converter values are signed and the input word is not: bytes FE FF show as
    // -2 for a converter and as FFFE for the inputs.
    const uint16_t raw = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    ShowMonitor(j, j == 3 ? raw : static_cast<int16_t>(raw));
  }
}

void TAfeInputPageFrame::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  for (unsigned k = 0; k < 3 && Kind.analogRows; ++k)
    ApplyEditRightsPair(img + kFlagsQrv, ComboBox_set_input_an[k], Panel_set_input_an[k], rights);
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    // Rights are looked up by image address: each function code has its own, while the polarity
    // boxes all share that of the one polarity word.
    ApplyEditRightsPair(img + CodeOffset(n), FunctionCombos[n], Panel_input_set[n], rights);
    ApplyEditRightsPair(img + Kind.polarity, ComboBox_input_polarity[n], Panel_input_polarity[n], rights);
  }
}

void TAfeInputPageFrame::ShowInputFunctionNames() {
  wchar_t buf[100];
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    uint32_t colour = 0;
    {
      // The name function requires the caller to hold the image lock. The text is copied into buf,
      // so the controls are changed after the lock is released.
      std::lock_guard<std::mutex> lk(OwnLine().lock());
      Kind.name(Image(), n, colour, buf, sizeof buf);
    }
    Panel_input[n]->Caption = buf;
    Panel_input[n]->Font->Color = static_cast<TColor>(colour);
  }
}

TColor TAfeInputPageFrame::FunctionItemColour(const TComboBox* combo, int code) const {
  const TColor grey = static_cast<TColor>(kAfeInputColourGrey);
  // A disabled box is grey whatever the drive state, so the lock is not needed for it.
  if (!combo->Enabled()) return grey;
  uint8_t state;
  {
    // The USB link thread writes the status under this lock.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    state = _AFE._AfeApp.Status.Bytes[0];
  }
  const bool poweredOn = (state & 0x08) != 0;
  // View 1 ignores link and power state. In any other view a set power bit greys the entries:
  // state 08h gives grey even with compatible firmware.
  const bool usable = ViewIndex == 1 || (LinkFlagTest(0, LF0_FW_COMPATIBLE) && !poweredOn);
  const bool offered = !Kind.rowFlagTest || (Kind.table[code].ValidityMask & 1) != 0;
  return usable && offered ? clBlack : grey;
}

void TAfeInputPageFrame::ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state) {
  // index goes straight into Kind.table, so values outside the offered rows must stop here.
  if (n >= Kind.inputs || index < 0 || index >= Kind.offered) return;
  TComboBox* combo = FunctionCombos[n];
  DrawInputFunctionItem(combo, index, rect, state, FunctionItemColour(combo, index),
                        IndicatorLongName(Kind.table[index]).c_str());
}

// Sets every other input that carries code c back to 0. written holds one bit per input already
// cleared during this choice, so no input is written or sent twice; its 16 bits limit the scheme
// to 16 inputs.
void TAfeInputPageFrame::AfeClearInputFunction(unsigned n, uint16_t c, uint16_t& written) {
  for (unsigned i = 0; i < Kind.inputs; ++i) {
    if (i == n || (written & (1u << i)) || ImageU16(CodeOffset(i)) != c) continue;
    written = static_cast<uint16_t>(written | (1u << i));
    SetImageU16(CodeOffset(i), 0);
    FunctionCombos[i]->ItemIndex = 0;
    SendIfLive(CodeOffset(i));
  }
}

void TAfeInputPageFrame::ComboBox_inputChange(unsigned n) {
  if (!Ready() || n >= Kind.inputs) return;
  const int index = FunctionCombos[n]->ItemIndex;
  // Picking the stored code again sends nothing and clears no other input.
  if (index < 0 || index == ImageU16(CodeOffset(n))) return;
  const uint16_t k = static_cast<uint16_t>(index);
  uint16_t codes[3];
  const unsigned count = Kind.conflicts ? AfeInputConflictCodes(Kind.set, k, codes) : 0;
  uint16_t written = 0;
  // Conflicts are cleared before the new code is stored, so two inputs do not hold clashing
  // functions in between. If terminal input 2 takes code 2 while input 0 has 1 and input 5 has 3,
  // both are set to 0 and sent first, then input 2 gets its code.
  for (unsigned i = 0; i < count; ++i) AfeClearInputFunction(n, codes[i], written);
  SetImageU16(CodeOffset(n), k);
  SendIfLive(CodeOffset(n));
  MarkIoImages();
  // Redraws all names, since the clearing may have changed other rows too.
  ShowInputFunctionNames();
}

void TAfeInputPageFrame::ComboBox_input_polarityChange(unsigned n) {
  if (!Ready() || n >= Kind.inputs) return;
  const int index = ComboBox_input_polarity[n]->ItemIndex;
  if (index < 0) return;
  // Changes one bit and keeps the rest of the shared word: with 0005h stored, setting input 1
  // gives 0007h.
  SetImageU16(Kind.polarity, PageWithBit(ImageU16(Kind.polarity), n, (index & 1) != 0));
  SendIfLive(Kind.polarity);
}

void TAfeInputPageFrame::ComboBox_set_input_anChange(unsigned k) {
  if (!Ready() || k >= 3) return;
  const int index = ComboBox_set_input_an[k]->ItemIndex;
  if (index < 0) return;
  SetImageU16(kFlagsQrv, PageWithBit(ImageU16(kFlagsQrv), k + 1, (index & 1) != 0));
  ShowAnalogUseWord();
  // Inputs 8 to 10 change between the analog name and their function text with this bit.
  ShowInputFunctionNames();
  SendIfLive(kFlagsQrv);
  MarkIoImages();
}

// The first combo box stands for the whole page here. Without a link or edit rights only the
// colour changes and the text stays; the other path restores the colours by writing the names
// again.
void TAfeInputPageFrame::ShowNamesByRights() {
  if (LinkFlagTest(0, LF0_LINK_UP) && FunctionCombos[0]->Enabled()) {
    ShowInputFunctionNames();
    return;
  }
  for (unsigned n = 0; n < Kind.inputs; ++n) Panel_input[n]->Font->Color = clGray;
}

// Takes over codes the drive reports as different; a word without a read-back keeps its image
// value. The result covers function codes only, because no displayed name depends on the polarity.
bool TAfeInputPageFrame::FollowDriveCodes() {
  bool changed = false;
  uint16_t fresh;
  for (unsigned n = 0; n < Kind.inputs; ++n) {
    if (!ReadBackU16(CodeOffset(n), fresh) || fresh == ImageU16(CodeOffset(n))) continue;
    SetImageU16(CodeOffset(n), fresh);
    FunctionCombos[n]->ItemIndex = fresh < Kind.offered ? fresh : -1;
    changed = true;
  }
  if (ReadBackU16(Kind.polarity, fresh) && fresh != ImageU16(Kind.polarity)) {
    SetImageU16(Kind.polarity, fresh);
    for (unsigned n = 0; n < Kind.inputs; ++n) {
      const int level = PageBit(fresh, n) ? 1 : 0;
      if (ComboBox_input_polarity[n]->ItemIndex != level) ComboBox_input_polarity[n]->ItemIndex = level;
    }
  }
  return changed;
}

void TAfeInputPageFrame::LayConverters() {
  // The converters share a row while each caption shows whole beside its
  // value (a bus address before the name makes it longer); otherwise each
  // takes a row of its own.
  const int width = Panel_adcx->GetWidth(), third = width / 3;
  bool shared = true;
  for (TPanel* p : Panel_adc_str)
    shared = shared && ScreenTextWidth(*p->Font, p->Caption()) + kAdcValueWidth + kAdcCaptionRoom <= third;
  // With a width of 520 a third is 173, so a caption may take up to 113 pixels; the last cell gets
  // the remainder, 174.
  for (int j = 0; j < 3; ++j) {
    TPanel* cell = Panel_adc_str[j];
    cell->Visible = true;
    if (shared)
      cell->SetBounds(j * third, 0, j == 2 ? width - 2 * third : third, kAdcHeight);
    else
      cell->SetBounds(0, j * kRow, width, kAdcHeight);
  }
  Panel_adcx->Height = shared ? kAdcHeight : 2 * kRow + kAdcHeight;
  Panel_digital_inputs_str->Top = Panel_adcx->GetTop() + Panel_adcx->GetHeight() + 4;
  // A page shorter than its monitor grows to it.
  if (MonitorHeight() > Height()) FitToMonitor();
}

// The monitor's position is relative to the group box, so the box's own top is added to get a
// height within the page.
int TAfeInputPageFrame::MonitorHeight() const {
  return Panel_digital_inputs_str->GetTop() + Panel_digital_inputs_str->GetHeight() + 15 + GroupBox_input->GetTop();
}

void TAfeInputPageFrame::FitToMonitor() {
  const int height = MonitorHeight();
  Panel_frm->Height = height;
  Height = height;
}

// Fits the height on every load, so the page can shrink as well as grow; LayConverters alone only
// enlarges it.
void TAfeDriveInputPageFrame::LoadPage() {
  TAfeInputPageFrame::LoadPage();
  FitToMonitor();
}

void TAfeDriveInputPageFrame::StatePage(uint16_t rights) {
  TAfeInputPageFrame::StatePage(rights);
  // Reads the combo box's enabled state, so the rights must have been applied before.
  ShowNamesByRights();
}

void TAfeDriveInputPageFrame::PageRefresh(const PageRefreshGate& gate) {
  SyncInputMonitor(gate);
  if (!gate.linkNormal || !gate.params) return;
  // Both follow calls must run on each pass. The result of the first is kept, and FollowDriveCodes
  // stands on the left of the && so that a change found by the first cannot skip it.
  const bool own = FollowOwnWords();
  if (!FollowDriveCodes() && !own) return;
  ShowInputFunctionNames();
  MarkIoImages();
}
