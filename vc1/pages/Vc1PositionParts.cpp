/*
 * Builds the rows the positioning pages share and keeps their value panels showing the live drive.
 * Add creates the panels and records the field behind them; Texts, Show and Sync later walk those
 * records, so rows must be added first. Check-box rows are bound through the flag configuration
 * instead and are not part of that list.
 */
#include "vc1/pages/Vc1PositionParts.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/Cia402Texts.h"

namespace {

// Copies the bytes out, so the field needs no alignment. A size other than 1 or 2 reads four
// bytes. The 64-bit result holds both readings: byte 0xFF gives -1 signed and 255 unsigned.
int64_t ValueOf(const void* field, uint8_t size, bool isSigned) {
  switch (size) {
    case 1: {
      uint8_t v;
      std::memcpy(&v, field, 1);
      return isSigned ? static_cast<int8_t>(v) : v;
    }
    case 2: {
      uint16_t v;
      std::memcpy(&v, field, 2);
      return isSigned ? static_cast<int16_t>(v) : v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, field, 4);
      return isSigned ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
    }
  }
}

const LangText4 kJerk = cia402text::kJerk;
const LangText4 kTime = drivetext::kTime;

}  // namespace

const LangText4 kVc1RoundingTitle = cia402text::kRounding;
const LangText4 kVc1RoundingMode = cia402text::kModeRounding;

// Clearing first lets the combo be filled again after a language change without doubling its
// items. The order matters, since the item index is the value of the rounding bit.
void Vc1FillRoundingCombo(TComboBox* combo) {
  combo->Items->Clear();
  combo->Items->Add(Tx(kJerk));
  combo->Items->Add(Tx(kTime));
}

UnicodeString Vc1ValueText(const void* field, uint8_t size, bool isSigned) {
  return std::to_wstring(ValueOf(field, size, isSigned));
}

void Vc1ValueRows::Add(TPageFrame* frame, TWinControl* parent, void* field, uint8_t size, TPanel*& label,
                       TPanel*& value, Form form) {
  label = frame->NewRowPanel(parent, 26);
  value = NewValuePanel(frame, label, 110);
  // The row keeps plain pointers: the field and both panels must live as long as the rows are
  // used.
  rows_.push_back({label, value, field, size, form});
}

void Vc1ValueRows::Texts(uint8_t view) const {
  for (const Row& r : rows_) ShowParamLabel(r.field, r.label, view);
}

void Vc1ValueRows::Show() const {
  for (const Row& r : rows_) r.value->Caption = Vc1ValueText(r.field, r.size, r.form == Form::Signed);
}

void Vc1ValueRows::Sync(const TPageFrame& frame) const {
  for (const Row& r : rows_) {
    const void* rb = frame.ReadBack(r.field);
    // Without a read-back copy there is nothing to compare, and the row keeps its present text.
    if (!rb) continue;
    if (r.form == Form::Signed)
      SyncShowSigned(r.field, rb, r.value, r.size);
    else
      SyncShowUnsigned(r.field, rb, r.value, r.size);
  }
}

PageWatchField Vc1MeasuredPositionLive() {
  return PageLive(static_cast<uint32_t>(offsetof(Vc1BusObjects, MeasuredPosition)), 4,
                 static_cast<uint32_t>(offsetof(Vc1BusObjects, MeasuredPositionReadBack)));
}

PageFlagBit* Vc1AddFlagCheck(TPageFrame* frame, TWinControl* parent, int top, Vc1PositionFlag flag,
                            TPanel*& row, TCheckBox*& box, TPanel*& onOff, TPanel*& flagPanel) {
  // The configuration also sets the row's layout: a word needs four hex digits and gets the wider
  // flag panel, 60 against 40.
  const PageFlagBit::Config config = Vc1PositionFlagConfig(flag);
  row = frame->NewCheckRow(parent, 6, parent->GetWidth() - 12, 26, config.hexDigits >= 4 ? 60 : 40, box, onOff,
                           flagPanel);
  row->Top = top;
  // Ownership passes to AddControl; the returned pointer is for use, not for deletion.
  return frame->AddControl(std::make_unique<PageFlagBit>(frame, config, nullptr, box, onOff, flagPanel));
}
