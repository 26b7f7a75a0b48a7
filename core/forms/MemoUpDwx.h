// The numeric editor of the parameter pages and of several dialogs: a
// right-aligned one-line memo with an up/down control beside it, bound to
// one numeric field (as a rule a field of a DriveImage view).
//
// Values are held in raw units. For the integer types the field holds the
// displayed value times 10^decimals (with 2 decimals the field value 1234
// shows as 12.34) and the limits are raw too. A float field (value kind 8)
// with decimals holds the displayed value itself; the decimals only set the
// display format and the arrow step.
//
// A value reaches the field when the user leaves the memo after typing in
// it, presses Enter after typing or steps with an arrow (click or Up/Down
// key). Only a text the user typed is taken and checked: leaving or Enter
// on the text the editor showed takes nothing and says nothing, even when
// the field's value lies outside the limits. Typed values outside the
// limits are refused with a message naming both limits (a step clamps
// instead); accepted values are stored (integer fields truncated toward
// zero) and, for view 0 (the live drive) only, when the store changed the
// field, its address goes to the send callback, which queues the write to
// the drive: one write per change, never a second one of the same value
// (Enter and then leaving sends once).
//
// The instantiations used: uint16_t, uint8_t, int16_t, int32_t, uint32_t
// and float (int8_t works the same). "long" of the drive tool is 32 bits:
// use int32_t / uint32_t, never long.
//
// Constructors (all create the memo and the up/down control; a width or
// height of 0 or less is computed by the layout):
//   dictionary form:  (Panel, field, view, width, height, send[, value kind])
//                     limits, decimals and sign from the parameter
//                     dictionary; a field it does not hold gets 0..100, no
//                     decimals, and warning 6 (7 for float) once per run
//   explicit form:    (Panel, field, view, max, min, decimals, width, height, send)
//   with check:       (..explicit.., send, check)
//   compact form:     (Panel, field, view, max, min, decimals, send)
//   zero-refusing:    (..explicit.., send, zeroRefused)  -- pass 1/true
//
// Pages: PageCreate creates the editors, PageTexts calls ShowCaption,
// PageState (view 0) ApplyEditRights, PageLoad ShowValue, the page timer
// SyncValue(live field, read-back field, size); PageDestroy deletes them
// before the frame that owns the controls. For editing inside a string grid
// call SetGrid, move and size Panel over the cell and Bind the editor to the
// element of the current row.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "core/DevDict.h"
#include "core/DevCaption.h"
#include "platform/sys/Str.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Send callback: queues the write of the variable at that image address
// (DrvSendVar, AfeSendVar, Vc1SendVar have this form).
using MemoSendFn = void (*)(const void* field);
// Extra acceptance test: (field, proposed raw value, view, maximum,
// minimum); nonzero refuses. It may act on the value itself.
using MemoCheckFn = uint8_t (*)(void* field, double value, uint16_t viewIndex, double maximum, double minimum);
// Notifications of the cam editor (set by writing the members).
using MemoHookFn = void (*)();

// ---- Shared helpers (MemoUpDwx.cpp) ------------------------------------------
namespace memo {

// The decimal separator the editors use: the override when one is set
// (non-zero), else the C library locale's.
wchar_t DecimalSeparator();
void SetDecimalSeparator(wchar_t separator);  // 0 returns to the locale's

// FormatFloat for the editor's formats "0", "0.0" ... "0.000000": rounds
// half away from zero at the format's decimals; `separator` stands for the
// point. A value that rounds to zero shows without a sign.
UnicodeString FormatFloat(const UnicodeString& format, double value, wchar_t separator);
// Format of a decimal count: "0", "0.0" ... "0.000000"; empty for 7 and
// above (the callers keep the format in force or take "0").
UnicodeString FormatForDecimals(unsigned decimals);

// True when the text passes the editor's character check.
bool CheckChars(const UnicodeString& text, wchar_t separator, bool showsDecimals, bool minusAllowed);
// The number of a text of digits with an optional leading "-" and at most
// one separator, times 10^exponent10, as the double nearest to the exact
// decimal result; nullopt when the text is no number (no digit, a sign not
// in front, any other character).
std::optional<double> TextToNumber(const UnicodeString& text, wchar_t separator, int exponent10);

// Texts in the UI language.
UnicodeString RangeHint(const UnicodeString& minText, const UnicodeString& maxText);
UnicodeString ExitRangeMessage(const UnicodeString& minText, const UnicodeString& maxText);
UnicodeString EnterRangeMessage(const UnicodeString& label, const UnicodeString& minText,
                                const UnicodeString& maxText);
UnicodeString ZeroRefusedMessage();
// Application->MessageBox with the caption "Attenzione"/"Attention"...,
// exclamation icon and OK.
void ShowMessageBox(const UnicodeString& text);

// The item-less popup menu the memos show instead of the edit menu: one set
// here, else the main form's PopupMenuNull, else a shared one.
TPopupMenu* NullPopupMenu();
void SetNullPopupMenu(TPopupMenu* menu);

// Layout of a new editor (steps of the constructors' common body).
struct Layout {
  int width, height;                     // memo width and height (up/down: height)
  int memoTop, memoLeft, memoRight, memoBottom;
  int udTop, udLeft, udRight, udBottom;
};
Layout ComputeLayout(int charWidth, int charHeight, double maximum, double minimum, int width, int height,
                     int panelHeight);
// Width and height of "0" in the memo's font.
void MeasureDigit(TMemo* memo, int& width, int& height);

// Sign toggle of the "-" key, keeping the caret beside the same digit.
void ToggleSign(TMemo* memo);
// Tab in a grid: next cell forwards, previous backwards, wrapping over
// rows and from the last cell to the first (and back).
void GridMove(TStringGrid* grid, bool backwards);
// The red flash after a value was taken.
void Flash(TMemo* memo, uint32_t ms);

}  // namespace memo

template <class T>
class MemoUpDwx {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 4, "fields of 8, 16 or 32 bits, or float");

 public:
  static constexpr int32_t kFloatKind = 8;
  static constexpr int32_t kDefaultValueKind = std::is_floating_point_v<T> ? kFloatKind : 0;

  // Dictionary form.
  MemoUpDwx(TWinControl* panel, T* field, uint16_t viewIndex, int width, int height, MemoSendFn send,
            int32_t valueKind = kDefaultValueKind)
      : Panel(panel) {
    int row = -1;
    const VariableTable* table = DevLookupVar(field, viewIndex, row);
    const VarDescriptor* d = DevRow(table, row);
    if (!d) {
      Init(field, viewIndex, 100.0, 0.0, 0, width, height, send, nullptr, 0, valueKind);
      DevWarnIndexOnce(std::is_floating_point_v<T> ? 7 : 6);
      return;
    }
    Init(field, viewIndex, static_cast<double>(VarMaxValue(*d)), static_cast<double>(VarMinValue(*d)),
         static_cast<uint8_t>(VarDecimals(d->attr)), width, height, send, nullptr, 0, valueKind);
  }
  // Explicit form.
  MemoUpDwx(TWinControl* panel, T* field, uint16_t viewIndex, double maximum, double minimum, uint16_t decimals,
            int width, int height, MemoSendFn send)
      : Panel(panel) {
    Init(field, viewIndex, maximum, minimum, static_cast<uint8_t>(decimals), width, height, send, nullptr, 0, 0);
  }
  // Explicit form with check.
  MemoUpDwx(TWinControl* panel, T* field, uint16_t viewIndex, double maximum, double minimum, uint16_t decimals,
            int width, int height, MemoSendFn send, MemoCheckFn check)
      : Panel(panel) {
    Init(field, viewIndex, maximum, minimum, static_cast<uint8_t>(decimals), width, height, send, check, 0, 0);
  }
  // Compact form.
  MemoUpDwx(TWinControl* panel, T* field, uint16_t viewIndex, double maximum, double minimum, uint16_t decimals,
            MemoSendFn send)
      : Panel(panel) {
    Init(field, viewIndex, maximum, minimum, static_cast<uint8_t>(decimals), 0, 0, send, nullptr, 0, 0);
  }
  // Zero-refusing form.
  MemoUpDwx(TWinControl* panel, T* field, uint16_t viewIndex, double maximum, double minimum, uint16_t decimals,
            int width, int height, MemoSendFn send, uint8_t zeroRefused)
      : Panel(panel) {
    Init(field, viewIndex, maximum, minimum, static_cast<uint8_t>(decimals), width, height, send, nullptr,
         zeroRefused, 0);
  }

  MemoUpDwx(const MemoUpDwx&) = delete;
  MemoUpDwx& operator=(const MemoUpDwx&) = delete;

  ~MemoUpDwx() {
    // Events first, so that nothing reaches a half-destroyed editor; a
    // control its owner already freed is not freed twice.
    if (Memo && TComponent::IsAlive(Memo)) {
      Memo->OnChange = nullptr;
      Memo->OnEnter = nullptr;
      Memo->OnExit = nullptr;
      Memo->OnKeyDown = nullptr;
      Memo->OnKeyUp = nullptr;
      Memo->OnKeyPress = nullptr;
      delete Memo;
    }
    if (UpDown && TComponent::IsAlive(UpDown)) {
      UpDown->OnChangingEx = nullptr;
      delete UpDown;
    }
  }

  // ---- data (pages reach them directly) ----
  TWinControl* Panel;            // host: parent of both controls, its owner owns them
  TMemo* Memo = nullptr;
  TUpDown* UpDown = nullptr;
  TStringGrid* Grid = nullptr;   // set by SetGrid for in-cell editing
  TShiftState ShiftState;        // last reported to the key-down / key-up events
  int32_t ValueKind = 0;         // 8: float field
  uint16_t ViewIndex = 0;        // 0 live drive, 1 offline copy
  T* Field = nullptr;            // never owned
  double Maximum = 0.0;          // raw, inclusive
  double Minimum = 0.0;
  uint8_t ZeroRefused = 0;
  MemoSendFn SendFn = nullptr;
  MemoCheckFn CheckFn = nullptr;
  MemoHookFn HookChange = nullptr;  // after a text change that holds a minus
  MemoHookFn HookEnter = nullptr;   // the memo received the focus
  MemoHookFn HookExit = nullptr;    // after the value was taken on leaving
  MemoHookFn HookReturn = nullptr;  // after the value was taken with Enter
  MemoHookFn HookStep = nullptr;    // after an arrow step
  double StepDivisor = 1.0;         // one step is 1 / StepDivisor raw units
  int32_t DisplayScale = 1;         // the field is shown divided by it
  uint8_t Ready = 0;                // 0 while a step rewrites the text
  uint8_t Decimals = 0;             // 0..7
  wchar_t DecimalSeparator = L'.';
  UnicodeString DisplayFormat = L"0";
  // The text the editor itself put in the memo last; a memo text that
  // differs from it is what the user typed.
  UnicodeString ShownText;
  // One message for one bad entry: a text refused on Enter, with its
  // message, is restored without a second one when the memo is left; and
  // while one of the editor's own boxes is up (it takes the focus) the
  // memo is not left at all.
  UnicodeString RefusedText;
  bool InMessage = false;

  // ---- operations ----

  // Common body of the constructors.
  void Init(T* field, uint16_t viewIndex, double maximum, double minimum, uint8_t decimals, int width, int height,
            MemoSendFn send, MemoCheckFn check, uint8_t zeroRefused, int32_t valueKind) {
    Field = field;
    ViewIndex = viewIndex;
    SendFn = send;
    CheckFn = check;
    ValueKind = valueKind;
    HookChange = HookEnter = HookExit = HookReturn = HookStep = nullptr;
    DecimalSeparator = memo::DecimalSeparator();
    Maximum = maximum;
    Minimum = minimum;
    ZeroRefused = zeroRefused;
    Decimals = decimals > 7 ? 7 : decimals;  // 10^decimals must fit the scale
    Ready = 1;
    DisplayFormat = L"0";
    ComputeDisplay();

    TComponent* owner = Panel->GetOwner();
    UpDown = new TUpDown(owner);
    UpDown->Parent = Panel;
    UpDown->Orientation = udVertical;
    UpDown->AlignButton = udRight;
    UpDown->ArrowKeys = true;

    Memo = new TMemo(owner);
    Memo->Parent = Panel;
    Memo->Alignment = taRightJustify;
    Memo->WantReturns = false;
    Memo->WantTabs = false;
    Memo->WordWrap = false;
    Memo->PopupMenu = memo::NullPopupMenu();
    Memo->Font->Assign(*Panel->Font);
    Memo->Font->PixelsPerInch = 96;  // the screen's

    UpDown->Associate = Memo;
    UpDown->Width = 18;
    UpDown->Margins->SetBounds(0, 1, 2, 2);
    Memo->Margins->SetBounds(2, 1, 0, 2);

    int w = 0, h = 0;
    memo::MeasureDigit(Memo, w, h);
    const memo::Layout l =
        memo::ComputeLayout(w, h, Maximum, Minimum, width, height, Panel->GetHeight());
    Memo->SetBounds(Memo->GetLeft(), Memo->GetTop(), l.width, l.height);
    UpDown->SetBounds(Memo->GetLeft() + l.width, Memo->GetTop(), UpDown->GetWidth(), l.height);
    Memo->Margins->SetBounds(l.memoLeft, l.memoTop, l.memoRight, l.memoBottom);
    UpDown->Margins->SetBounds(l.udLeft, l.udTop, l.udRight, l.udBottom);

    Memo->OnChange = [this](TObject* s) { MemoChange(s); };
    Memo->OnEnter = [this](TObject* s) { MemoEnter(s); };
    Memo->OnExit = [this](TObject* s) { MemoExit(s); };
    Memo->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyDown(s, k, sh); };
    Memo->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyUp(s, k, sh); };
    Memo->OnKeyPress = [this](TObject* s, wchar_t& k) { MemoKeyPress(s, k); };
    UpDown->OnChangingEx = [this](TObject* s, bool& allow, int pos, TUpDownDirection dir) {
      UpDownClick(s, allow, pos, dir);
    };
    UpDown->AlignWithMargins = true;
    Memo->AlignWithMargins = true;

    ApplyLimits();
  }

  // Limits, maximum length and hint to the controls; shows the value.
  void ApplyLimits() {
    const double v = ReadField();
    UpDown->Max = std::numeric_limits<int32_t>::max();
    UpDown->Min = std::numeric_limits<int32_t>::min();
    const UnicodeString maxText = Format(Maximum);
    const UnicodeString minText = Format(Minimum);
    Memo->MaxLength = static_cast<int>(maxText.size() > minText.size() ? maxText.size() : minText.size());
    Memo->Hint = memo::RangeHint(minText, maxText);
    Memo->ShowHint = true;
    Show(Format(v));
  }

  void ShowValue() { Show(Format(ReadField())); }

  // True when the memo holds a text the user typed (not the one the editor
  // showed).
  bool TextEdited() const { return Memo->Text() != ShownText; }

  // Shows a value read back from the drive: when both fields are given and
  // differ over `size` bytes (1, 2 or 4), the read-back bytes go into the
  // shown field and the value is shown. Equal values leave the memo alone,
  // so a text the user is typing stays.
  void SyncValue(void* shown, const void* readBack, uint16_t size) {
    if (!shown || !readBack) return;
    if (size != 1 && size != 2 && size != 4) return;
    if (std::memcmp(shown, readBack, size) == 0) return;
    std::memcpy(shown, readBack, size);
    ShowValue();
  }

  // Panel caption = the parameter's full label (bus address, name, unit).
  void ShowCaption(uint8_t viewIndex) {
    wchar_t buf[100] = {};
    DevBusAddressText(Field, viewIndex, buf, sizeof buf);
    Panel->Caption = UnicodeString(buf);
  }

  // Colours and enabled state from the edit style of the field.
  void ApplyEditRights(uint16_t rights) {
    // An address the dictionary does not know leaves the look as it is.
    uint32_t state = Panel->Font->Color;
    uint32_t text = Memo->Font->Color;
    bool editable = Memo->GetEnabled();
    DevEditStyle(Field, rights, state, text, editable);
    Panel->Font->Color = state;
    Memo->Font->Color = text;
    UpDown->Enabled = editable;
    Memo->Enabled = editable;
  }

  void Disable() {
    Panel->Font->Color = clGray;
    Memo->Font->Color = clGray;
    UpDown->Enabled = false;
    Memo->Enabled = false;
  }
  void Enable() {
    Panel->Font->Color = clBlack;
    Memo->Font->Color = clWindowText;
    UpDown->Enabled = true;
    Memo->Enabled = true;
  }
  void SetColorEnabled(TColor colour, bool enabled) {
    Panel->Font->Color = colour;
    UpDown->Enabled = enabled;
    Memo->Enabled = enabled;
    Memo->Font->Color = colour;
  }
  void Lock() {
    UpDown->Visible = false;
    Panel->Enabled = false;
  }
  void Unlock() {
    UpDown->Visible = true;
    Panel->Enabled = true;
  }

  void SetLimits(double maximum, long double minimum) {
    Maximum = maximum;
    Minimum = static_cast<double>(minimum);
    ApplyLimits();
  }
  void SetDecimals(uint16_t decimals) {
    const uint8_t d = static_cast<uint8_t>(decimals);
    Decimals = d > 7 ? 7 : d;
    ComputeDisplay();
    ApplyLimits();
  }
  // Another field of the same type with new decimals and limits; the view,
  // callbacks and hooks stay.
  void Bind(T* field, uint16_t decimals, double maximum, double minimum) {
    Field = field;
    const uint8_t d = static_cast<uint8_t>(decimals);
    Decimals = d > 7 ? 7 : d;
    Maximum = maximum;
    Minimum = minimum;
    ComputeDisplay();
    ApplyLimits();
  }
  // In-cell editor of a string grid: Tab and Shift+Tab move between cells.
  void SetGrid(TStringGrid* grid) {
    Grid = grid;
    Memo->WantTabs = true;
  }

  // ---- event handlers ----

  void MemoChange(TObject*) {
    if (Ready != 1) return;
    const UnicodeString t = Memo->Text();
    const auto p = t.find(L'-');
    if (p == UnicodeString::npos) return;
    // A minus typed or pasted after digits goes to the front.
    if (p != 0) Memo->Text = L"-" + t.substr(0, p) + t.substr(p + 1);
    if (HookChange) HookChange();
  }

  void MemoEnter(TObject*) {
    Memo->Font->Color = clBlue;
    Memo->Font->Style = TFontStyles{fsBold};
    // The whole value is selected, so typing replaces it.
    Memo->SelectAll();
    if (HookEnter) HookEnter();
  }

  void MemoExit(TObject*) {
    if (InMessage) return;
    // Only a typed text is taken: leaving the value as shown changes
    // nothing, sends nothing and says nothing (its value may lie outside
    // the limits when the drive holds it so).
    if (TextEdited() && Memo->Text() == RefusedText) {
      // Refused on Enter, and said then: the field's value comes back.
    } else if (TextEdited()) {
      const FieldBytes before = Bytes();
      const std::optional<double> taken = TakeValue();
      if (!taken) {
        // Digits and signs that make no number: the field keeps its value.
        Say(memo::ExitRangeMessage(Format(Minimum), Format(Maximum)));
      } else if (CheckRange(*taken)) {
        if (IsRefusedZero(*taken))
          Say(memo::ZeroRefusedMessage());
        else if (OutsideLimits(*taken))
          Say(memo::ExitRangeMessage(Format(Minimum), Format(Maximum)));
      } else if (Store(*taken, before)) {
        Send();
      }
    }
    RefusedText.clear();
    if (HookExit) HookExit();
    if (!TComponent::IsAlive(Memo)) return;
    // The memo shows what the field now holds (an integer field holds the
    // truncated value).
    Show(Format(ReadField()));
    memo::Flash(Memo, 25);
    Memo->Font->Color = clBlack;
    Memo->Font->Style = TFontStyles{};
  }

  void MemoKeyDown(TObject*, WORD&, TShiftState shift) { ShiftState = shift; }
  void MemoKeyUp(TObject*, WORD&, TShiftState shift) { ShiftState = shift; }

  void MemoKeyPress(TObject* sender, wchar_t& key) {
    switch (key) {
      case 1:  // Ctrl+A selects the value (the digit filter would swallow it)
        key = 0;
        Memo->SelectAll();
        return;
      case 3:    // Ctrl+C
      case 22:   // Ctrl+V
      case 26:   // Ctrl+Z
      case 8:    // Backspace
        return;
      case 13:
        if (CommitText(Panel->Caption())) Send();
        if (HookReturn) HookReturn();
        return;
      case L'.':
      case L',':
        if (ShowsDecimals() && Memo->Text().find(DecimalSeparator) == UnicodeString::npos)
          key = DecimalSeparator;
        else
          key = 0;
        return;
      case L'-':
        key = 0;
        if (Minimum < 0) memo::ToggleSign(Memo);
        return;
      case 9:
        key = 0;
        if (Grid) {
          MemoExit(sender);
          memo::GridMove(Grid, ShiftState.Contains(ssShift));
        }
        return;
      default:
        if (key >= L'0' && key <= L'9') return;
        key = 0;
        return;
    }
  }

  // One arrow step; the up/down's own position never changes.
  void UpDownClick(TObject*, bool& allowChange, int, TUpDownDirection direction) {
    allowChange = false;
    Ready = 0;
    if (Memo->GetEnabled() && Memo->GetVisible() && Memo->CanFocus()) {
      Memo->SetFocus();
      if (Memo->Font->Color != clBlue) {
        Memo->Font->Color = clBlue;
        Memo->Font->Style = TFontStyles{fsBold};
      }
    }
    // A valid typed text is the start of the step.
    const std::optional<double> taken = TakeValue();
    double v = taken ? *taken : ReadField();
    const double step = 1.0 / StepDivisor;
    if (direction == updUp) {
      if (v < Maximum) {
        double n = v + step;
        if (ZeroRefused && n == 0.0) n += step;
        v = n;
      }
    } else if (direction == updDown) {
      if (v > Minimum) {
        double n = v - step;
        if (ZeroRefused && n == 0.0) n -= step;
        v = n;
      }
    }
    if (v > Maximum) v = Maximum;
    if (!(v >= Minimum)) v = Minimum;
    const FieldBytes before = Bytes();
    if (CheckFn && CheckFn(Field, v, ViewIndex, Maximum, Minimum)) v = ReadField();
    const bool changed = Store(v, before);
    Show(Format(ReadField()));
    // A step at a limit changes nothing and sends nothing.
    if (changed) Send();
    if (HookStep) HookStep();
    if (TComponent::IsAlive(Memo)) memo::Flash(Memo, 1);
    Ready = 1;
  }

  // Takes the memo's typed value on Enter; a refused value stays in the
  // memo. True when the field changed (the caller then sends it). Enter on
  // the text as shown takes nothing and says nothing.
  bool CommitText(const UnicodeString& label) {
    if (!TextEdited()) return false;
    const FieldBytes before = Bytes();
    const std::optional<double> taken = TakeValue();
    if (!taken) {
      SayRefused(memo::EnterRangeMessage(label, Format(Minimum), Format(Maximum)));
      return false;
    }
    if (CheckRange(*taken)) {
      if (IsRefusedZero(*taken))
        SayRefused(memo::ZeroRefusedMessage());
      else if (OutsideLimits(*taken))
        SayRefused(memo::EnterRangeMessage(label, Format(Minimum), Format(Maximum)));
      return false;
    }
    const bool changed = Store(*taken, before);
    Show(Format(ReadField()));
    memo::Flash(Memo, 10);
    return changed;
  }

  // The editor's message box; the memo is not left while it is up.
  void Say(const UnicodeString& text) {
    InMessage = true;
    memo::ShowMessageBox(text);
    InMessage = false;
  }
  // The message of a text refused on Enter, which leaving the memo then
  // does not repeat.
  void SayRefused(const UnicodeString& text) {
    RefusedText = Memo->Text();
    Say(text);
  }

  // The memo text as a raw value; the field's value when the text fails
  // the character check; nullopt when it passes the check but is no number.
  std::optional<double> ParseText() {
    const UnicodeString t = Memo->Text();
    if (!memo::CheckChars(t, DecimalSeparator, ShowsDecimals(), Minimum < 0)) return ReadField();
    return TextToValue(t, Decimals);
  }

  // The typed number times the display scale (the plain number for a float
  // field), exact for texts with no more decimals than the editor shows.
  std::optional<double> TextToValue(const UnicodeString& text, uint8_t) const {
    return memo::TextToNumber(text, DecimalSeparator, ValueKind == kFloatKind ? 0 : ScaleExponent());
  }

  // 0 accepted, 1 refused.
  uint8_t CheckRange(double value) {
    if (!(value >= Minimum)) return 1;
    if (value > Maximum) return 1;
    if (IsRefusedZero(value)) return 1;
    if (CheckFn && CheckFn(Field, value, ViewIndex, Maximum, Minimum)) return 1;
    return 0;
  }

  void Send() {
    if (SendFn && ViewIndex == 0) SendFn(Field);
  }

  // The field as double (sign- or zero-extended). Fields are read and
  // written byte-wise: an editor may be bound to a field of a packed record
  // (settings, oscilloscope configuration), which need not be aligned.
  double ReadField() const {
    if (!Field) return 0.0;
    T value;
    std::memcpy(&value, Field, sizeof value);
    return static_cast<double>(value);
  }
  void StoreField(T value) { std::memcpy(Field, &value, sizeof value); }
  // The field's bytes when a commit starts: a check callback may already
  // store the value (a page that keeps a copy), so the change is measured
  // from before the check, not from before the store.
  struct FieldBytes {
    unsigned char b[sizeof(T)] = {};
  };
  FieldBytes Bytes() const {
    FieldBytes f;
    if (Field) std::memcpy(f.b, Field, sizeof f.b);
    return f;
  }
  // WriteField, true when the field's bytes differ from `before`.
  bool Store(double v, const FieldBytes& before) {
    if (!Field) return false;
    WriteField(v);
    return std::memcmp(before.b, Field, sizeof before.b) != 0;
  }

  // Stores a raw value: integers truncated toward zero and kept to the
  // field's width (the low bits, so -5 in a 16-bit unsigned field is the
  // drive's 0xFFFB), float the nearest single-precision value.
  void WriteField(double v) {
    if (!Field || std::isnan(v)) return;
    if constexpr (std::is_floating_point_v<T>) {
      StoreField(static_cast<T>(v));
    } else {
      v = std::trunc(v);
      // Beyond 64 bits the conversion would be undefined.
      if (v < -9.2e18) v = -9.2e18;
      if (v > 9.2e18) v = 9.2e18;
      StoreField(static_cast<T>(static_cast<int64_t>(v)));
    }
  }

  // True when the editor shows decimals (a separator may be typed).
  bool ShowsDecimals() const { return DisplayScale != 1 || (ValueKind == kFloatKind && Decimals >= 1); }

 private:
  void Show(const UnicodeString& text) {
    ShownText = text;
    Memo->Text = text;
  }

  UnicodeString Format(double raw) const {
    return memo::FormatFloat(DisplayFormat, raw / DisplayScale, DecimalSeparator);
  }

  int ScaleExponent() const {
    int e = 0;
    for (int32_t s = DisplayScale; s >= 10; s /= 10) ++e;
    return e;
  }

  // Display scale, format and step divisor of the decimal count; a count of
  // 7 keeps the format in force.
  void ComputeDisplay() {
    int32_t scale = 1;
    for (unsigned i = 0; i < Decimals; ++i) scale *= 10;
    DisplayScale = scale;
    const UnicodeString f = memo::FormatForDecimals(Decimals);
    if (!f.empty()) DisplayFormat = f;
    if (ValueKind == kFloatKind && Decimals > 0) {
      StepDivisor = static_cast<double>(scale);
      DisplayScale = 1;
    } else {
      StepDivisor = 1.0;
    }
  }

  // The value the field would hold (integers truncated) is what zero
  // refusal looks at, so 0.04 with one decimal cannot store a zero.
  bool IsRefusedZero(double v) const {
    if (!ZeroRefused) return false;
    if constexpr (std::is_floating_point_v<T>)
      return v == 0.0;
    else
      return std::trunc(v) == 0.0;
  }
  bool OutsideLimits(double v) const { return !(v >= Minimum) || v > Maximum; }

  // Empty text, a lone "-" or a lone separator keep the field's value.
  std::optional<double> TakeValue() {
    const UnicodeString t = Memo->Text();
    if (t.empty() || t == L"-" || (t.size() == 1 && t[0] == DecimalSeparator)) return ReadField();
    return ParseText();
  }
};
