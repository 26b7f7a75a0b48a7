/*
 * Keeps pressure displays and current-limit fields in step with what is read back from the drive,
 * and builds the row groups that such pages share. The displayed pressures are held in the global
 * live block _VC2.Live, the limits and flags in the frame's image; the sync functions compare
 * these with the frame's read-back and touch the controls on a difference. Live pressures are
 * shown for ViewIndex 0, and other views get the no-value text.
 */
#include "vc2/machine/Vc2PressureParts.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/CurrentLimitBinding.h"

// With `tenths`, 123 becomes "12.3", using the current decimal separator; otherwise the number is
// written as it is.
UnicodeString Vc2PressureText(int16_t value, bool tenths) {
  if (!tenths) return UnicodeString(std::to_wstring(value).c_str());
  return memo::FormatFloat(L"0.0", value / 10.0, memo::DecimalSeparator());
}

int16_t* Vc2MeasuredPressureShown() {
  return reinterpret_cast<int16_t*>(_VC2.Live.Bytes + Vc2Fields::kMeasuredPressure.offset);
}

PageWatchField Vc2MeasuredPressureWatch() { return PageLive(Vc2Fields::kMeasuredPressure); }

int16_t* Vc2LivePressureShown(const DictLiveField& f) { return reinterpret_cast<int16_t*>(_VC2.Live.Bytes + f.offset); }

// Copies the two bytes directly behind the field into the field itself: for a field of size 2 at
// offset 100, bytes 102 and 103 go to 100 and 101. The line's lock is held during the copy.
void Vc2SeedLivePressure(const TPageFrame& frame, const DictLiveField& f) {
  if (frame.ViewIndex != 0) return;
  std::lock_guard<std::mutex> lock(frame.OwnLine().lock());
  std::memcpy(Vc2LivePressureShown(f), _VC2.Live.Bytes + f.offset + f.size, 2);
}

bool Vc2SyncMeasuredPressure(const TPageFrame& frame, TPanel* panel, bool tenths) {
  return Vc2SyncLivePressure(frame, Vc2Fields::kMeasuredPressure, panel, tenths);
}

bool Vc2LiveLeftOut(const TPageFrame& frame, const DictLiveField& f) {
  if (!frame.Unit()) return false;
  for (PageWatchList* l : frame.Unit()->Lists())
    for (uint16_t i = 0; i < l->Count(); ++i) {
      const PageWatchField& w = l->Field(i);
      // Offsets are compared for live fields alone, since an image field can have the same number.
      // The first match decides; a field in no list does not count as left out.
      if (w.live && w.offset == f.offset) return l->LeftOut(i);
    }
  return false;
}

UnicodeString Vc2LivePressureText(const TPageFrame& frame, const DictLiveField& f, bool tenths) {
  if (frame.ViewIndex != 0 || Vc2LiveLeftOut(frame, f)) return kPageNoValue;
  return Vc2PressureText(*Vc2LivePressureShown(f), tenths);
}

// Returns true when a new value was written to the panel; a left-out field, no read-back or an
// unchanged value gives false.
bool Vc2SyncLivePressure(const TPageFrame& frame, const DictLiveField& f, TPanel* panel, bool tenths) {
  if (frame.ViewIndex != 0) return false;
  if (Vc2LiveLeftOut(frame, f)) {
    // Skips the call when the panel already shows this state, so repeated polls do not set it
    // again.
    if (panel->Caption() != kPageNoValue || !PageShowsNoKey(panel)) PageShowNoKey(panel);
    return false;
  }
  int16_t* shown = Vc2LivePressureShown(f);
  const void* rb = frame.ReadBack(shown);
  if (!rb) return false;
  int16_t fresh;
  std::memcpy(&fresh, rb, sizeof fresh);
  if (fresh == *shown) return false;
  *shown = fresh;
  panel->Caption = Vc2PressureText(fresh, tenths);
  return true;
}

// The flag bits come before the limits, so that the editor has been rebound by the time ShowValue
// runs. Other bits of the flag word that differ are not taken over here.
void Vc2FollowCurrentLimit(TPageFrame& frame, MemoUpDwx<uint16_t>* editor, const std::function<void()>& rebind) {
  const uint32_t flags = Vc2Fields::kSettingFlags2.offset;
  uint16_t fresh;
  if (frame.ReadBackU16(flags, fresh)) {
    for (unsigned bit : {kSettingFlags2CanCurrentBit, kSettingFlags2PrecisionBit}) {
      // Read anew in each pass: if both bits differ, the second write has to start from the word
      // that holds the first, or it would undo it.
      const uint16_t mine = frame.ImageU16(flags);
      if (PageBit(fresh, bit) == PageBit(mine, bit)) continue;
      frame.SetImageU16(flags, PageWithBit(mine, bit, PageBit(fresh, bit)));
      rebind();
    }
  }
  bool any = false;
  for (const DictImageField& f : {Vc2Fields::kPrfCurrentLimit, Vc2Fields::kCurrentLimit, Vc2Fields::kMaxCurrent}) {
    uint16_t v;
    if (!frame.ReadBackU16(f.offset, v) || v == frame.ImageU16(f.offset)) continue;
    frame.SetImageU16(f.offset, v);
    any = true;
  }
  // The three limits are all stored first, so the editor is refreshed once and with a consistent
  // set.
  if (any) editor->ShowValue();
}

// `last` must be the lowest control: with top 200 and height 30 the frame becomes 242 high. Panel
// and frame get the same height.
void Vc2FitFrame(TPageFrame* f, TControl* last) {
  const int height = last->GetTop() + last->GetHeight() + 12;
  f->Panel_frm->Height = height;
  f->Height = height;
}

// Three rows give a height of 20 + 3 * 30 + 8 = 118, with rows at 20, 50 and 80. `hosts` is
// emptied first, so its index is the row number.
TGroupBox* Vc2FieldGroup(TPageFrame& frame, TWinControl* parent, int left, int top, int width, int rows,
                         std::vector<TFlowPanel*>& hosts) {
  constexpr int kCaption = 20, kRow = 30;
  TGroupBox* g = frame.NewTitleGroup(parent, 14, alNone);
  g->SetBounds(left, top, width, kCaption + rows * kRow + 8);
  hosts.clear();
  for (int i = 0; i < rows; ++i) {
    TFlowPanel* p = frame.NewFieldPanel(g, kRow);
    // An aligned panel would take its bounds from the parent, so alignment is switched off before
    // SetBounds.
    p->Align = alNone;
    p->SetBounds(8, kCaption + i * kRow, width - 16, kRow);
    hosts.push_back(p);
  }
  return g;
}

// The on/off panel ends at boxWidth + 60 and the flag starts at width - 62, so `width` has to be
// at least boxWidth + 122 to keep them apart; a box of 260 needs 382.
TPanel* Vc2FlagCheckRow(TPageFrame& f, TWinControl* group, int width, int boxWidth, TCheckBox*& box,
                        TPanel*& onOff, TPanel*& flag) {
  TPanel* row = NewCentredPanel(&f, group, 8, 20, width, 24);
  box = new TCheckBox(&f);
  box->Parent = row;
  box->SetBounds(0, 2, boxWidth, 18);
  box->Font->Name = L"Arial";
  box->Font->Height = -13;
  onOff = NewCentredPanel(&f, row, boxWidth + 10, 1, 50, 20);
  onOff->Font->Style = TFontStyles() << fsBold;
  flag = f.NewFlagPanel(row, 60);
  flag->SetBounds(width - 62, 1, 60, 20);
  return row;
}

// True means the image word was changed; no read-back and an equal word both give false.
bool Vc2TakeFreshWord(TPageFrame& f, uint32_t offset) {
  uint16_t fresh;
  if (!f.ReadBackU16(offset, fresh) || fresh == f.ImageU16(offset)) return false;
  f.SetImageU16(offset, fresh);
  return true;
}

// The check row covers 20 to 44, the first field starts at 46 and the second directly below it.
// The group is 56 + 2 * kFieldHeight high, which leaves 10 under the second field.
TGroupBox* Vc2CylinderCheckGroup(TPageFrame& f, TWinControl* parent, int top, TPanel*& row, TCheckBox*& box,
                                 TPanel*& onOff, TPanel*& flag, TFlowPanel*& first, TFlowPanel*& second) {
  using namespace vc2cyl;
  TGroupBox* group = f.NewTitleGroup(parent, 14, alNone);
  group->SetBounds(kGroupLeft, top, kGroupWidth, 24 + 26 + 2 * kFieldHeight + 6);
  row = Vc2FlagCheckRow(f, group, kInnerWidth, 260, box, onOff, flag);
  first = f.NewFieldPanel(group, kFieldHeight);
  first->Align = alNone;
  first->SetBounds(8, 46, kInnerWidth, kFieldHeight);
  second = f.NewFieldPanel(group, kFieldHeight);
  second->Align = alNone;
  second->SetBounds(8, 46 + kFieldHeight, kInnerWidth, kFieldHeight);
  return group;
}
