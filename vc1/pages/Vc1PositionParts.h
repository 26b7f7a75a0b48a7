// What the VC1 positioning pages share: read-only value rows of the live
// drive (image 0 fields or the measured position of the drive objects),
// the measured position's watch field.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "pages/FlagBit.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionFlags.h"

// Read-only rows: a label panel (the field's parameter label) and a value
// panel. The value is the live drive's (image 0, or the drive objects) in
// both views; view 0 follows its read-back copy.
class Vc1ValueRows {
 public:
  enum class Form : uint8_t { Signed, Unsigned };
  // A row at the top of `parent` (rows stack in creation order) for the
  // live field `field` of `size` bytes.
  void Add(TPageFrame* frame, TWinControl* parent, void* field, uint8_t size, TPanel*& label, TPanel*& value,
           Form form = Form::Signed);
  void Texts(uint8_t view) const;
  // Every value panel shows its live field.
  void Show() const;
  // View 0: a value whose read-back copy differs is taken and shown.
  void Sync(const TPageFrame& frame) const;

 private:
  struct Row {
    TPanel* label;
    TPanel* value;
    void* field;
    uint8_t size;
    Form form;
  };
  std::vector<Row> rows_;
};

// The text of a live value of 1, 2 or 4 bytes.
UnicodeString Vc1ValueText(const void* field, uint8_t size, bool isSigned);

// The measured position of the Modbus drive objects, polled as its two
// registers into its read-back cell.
PageWatchField Vc1MeasuredPositionLive();

// The rounding of a motion profile: its group's title, the caption of its
// mode, and the mode combo (item 0 jerk, item 1 time) filled in the UI
// language.
extern const LangText4 kVc1RoundingTitle;
extern const LangText4 kVc1RoundingMode;
void Vc1FillRoundingCombo(TComboBox* combo);

// A check-box row on one positioning flag at `top` of `parent`: the box,
// its on/off panel and the flag panel of the whole field. The drive's
// field is followed whole.
PageFlagBit* Vc1AddFlagCheck(TPageFrame* frame, TWinControl* parent, int top, Vc1PositionFlag flag,
                            TPanel*& row, TCheckBox*& box, TPanel*& onOff, TPanel*& flagPanel);
