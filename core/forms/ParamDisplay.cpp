/*
 * Shows drive parameters on page controls: whether they may be edited, how they are labelled and
 * which value was read back. The edit-right functions start from the control's present look, let
 * DevEditStyle change it for the field and the rights, and write the result back. The caption
 * functions fetch a bus-address text into a local buffer and may append text and unit. The sync
 * functions copy a read-back value over the shown one and print it when the two differ. The on/off
 * functions bring a check box and its coloured panel into agreement.
 */
#include "core/forms/ParamDisplay.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DevCaption.h"
#include "core/Messaggi.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Label and block texts hold 100 wide characters, the short prefix 30.
constexpr uint32_t kLabelChars = 100;
constexpr uint32_t kPrefixChars = 30;

// One result serves several kinds of control: `state` colours value panels and caption panels,
// `text` colours editors, and `editable` becomes Enabled.
struct Style {
  uint32_t state;
  uint32_t text;
  bool editable;
};

// The edit style of a field; `keep` is what an unknown field leaves.
Style EditStyle(const void* field, uint16_t rights, Style keep) {
  DevEditStyle(field, rights, keep.state, keep.text, keep.editable);
  return keep;
}

// A control has a single font colour, so it fills both roles; whichever one the caller writes back
// is then unchanged for an unknown field.
Style Current(TControl* c) { return {c->Font->Color, c->Font->Color, c->GetEnabled()}; }

// Text follows the prefix without a separator, while the unit brings its own space: text "Speed"
// and unit "rpm" append "Speed [rpm]". Null parts are left out, but an empty unit still gives "
// []".
UnicodeString WithTextAndUnit(const wchar_t* buf, const wchar_t* text, const wchar_t* unit) {
  UnicodeString s(buf);
  if (text) s += text;
  if (unit) s += UnicodeString(L" [") + unit + L"]";
  return s;
}

bool ValidSize(uint16_t size) { return size == 1 || size == 2 || size == 4 || size == 8; }

// Copies a changed value; false when nothing was copied.
bool CopyChanged(void* shown, const void* readBack, uint16_t size) {
  // The size test also protects the readers below, whose default branch takes eight bytes for
  // whatever is not 1, 2 or 4.
  if (!shown || !readBack || !ValidSize(size)) return false;
  if (std::memcmp(shown, readBack, size) == 0) return false;
  std::memcpy(shown, readBack, size);
  return true;
}

// Wider values are read through memcpy, so p needs no alignment.
uint64_t Unsigned(const void* p, uint16_t size) {
  switch (size) {
    case 1: return *static_cast<const uint8_t*>(p);
    case 2: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case 4: { uint32_t v; std::memcpy(&v, p, 4); return v; }
    default: { uint64_t v; std::memcpy(&v, p, 8); return v; }
  }
}

// The type of the right width does the sign extension: two bytes FF FF give -1 here and 65535 in
// Unsigned.
int64_t Signed(const void* p, uint16_t size) {
  switch (size) {
    case 1: return *static_cast<const int8_t*>(p);
    case 2: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case 4: { int32_t v; std::memcpy(&v, p, 4); return v; }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
  }
}

const LangText4 kTxtOn = {{L"On", L"On", L"On", L"开机"}};
const LangText4 kTxtOff = {{L"Off", L"Off", L"Off", L"关"}};

}  // namespace

// ---- edit rights -------------------------------------------------------------

bool IsParamEditable(const void* field, uint16_t rights) {
  // The two colours are mere fillers that are thrown away; the false is what an unknown field
  // answers.
  return EditStyle(field, rights, {clBlack, clWindowText, false}).editable;
}

void ApplyEditRightsCtl(const void* field, TControl* panel, uint16_t rights) {
  if (!panel) return;
  const Style s = EditStyle(field, rights, Current(panel));
  panel->Font->Color = s.state;
  panel->Enabled = s.editable;
}

void ApplyEditRightsPair(const void* field, TControl* editor, TControl* captionPanel, uint16_t rights) {
  if (!editor) return;
  Style keep = Current(editor);
  // The caption's colour is kept apart from the editor's; otherwise an unknown field would paint
  // the caption in the editor's colour.
  if (captionPanel) keep.state = captionPanel->Font->Color;
  const Style s = EditStyle(field, rights, keep);
  editor->Font->Color = s.text;
  if (captionPanel) captionPanel->Font->Color = s.state;
  editor->Enabled = s.editable;
}

void ApplyEditRightsEdit(const void* field, TControl* control, uint16_t rights) {
  if (!control) return;
  const Style s = EditStyle(field, rights, Current(control));
  control->Font->Color = s.text;
  control->Enabled = s.editable;
}

bool ApplyEditRightsEnable(const void* field, TControl* scrollBar, uint16_t rights) {
  if (!scrollBar) return false;
  const Style s = EditStyle(field, rights, Current(scrollBar));
  scrollBar->Enabled = s.editable;
  return scrollBar->GetEnabled();
}

// ---- captions ----------------------------------------------------------------

void ShowParamLabel(const void* field, TControl* control, uint8_t view) {
  if (!control) return;
  wchar_t buf[kLabelChars] = {};
  // The size handed over is in bytes, not in wide characters. The buffer starts zeroed, so it
  // reads as an empty text if nothing is written to it.
  DevBusAddressText(field, view, buf, sizeof buf);
  control->Caption = UnicodeString(buf);
}

void ShowParamCaption(const void* field, TControl* control, const wchar_t* text, const wchar_t* unit,
                      uint8_t view) {
  if (!control) return;
  wchar_t buf[kPrefixChars] = {};
  DevBusAddressShortText(field, view, buf, sizeof buf);
  control->Caption = WithTextAndUnit(buf, text, unit);
}

void ShowParamElemLabel(const void* field, uint16_t n, TControl* panel, uint8_t view) {
  if (!panel) return;
  wchar_t buf[kLabelChars] = {};
  DevBusAddressTextIndexedAlt(field, view, n, buf, sizeof buf);
  panel->Caption = UnicodeString(buf);
}

void ShowParamElemCaption(const void* field, uint16_t n, TControl* panel, const wchar_t* text,
                          const wchar_t* unit, uint8_t view) {
  if (!panel) return;
  wchar_t buf[kLabelChars] = {};
  DevBusAddressTextIndexed(field, view, n, buf, sizeof buf);
  panel->Caption = WithTextAndUnit(buf, text, unit);
}

// ---- value sync ----------------------------------------------------------------

void SyncShowSigned(void* shown, const void* readBack, TControl* control, uint16_t size) {
  if (!CopyChanged(shown, readBack, size)) return;
  if (control) control->Caption = std::to_wstring(Signed(shown, size));
}

void SyncShowUnsigned(void* shown, const void* readBack, TControl* panel, uint16_t size) {
  if (!CopyChanged(shown, readBack, size)) return;
  if (panel) panel->Caption = std::to_wstring(Unsigned(shown, size));
}

void SyncShowHex(void* shown, const void* readBack, TControl* control, uint16_t size) {
  if (!CopyChanged(shown, readBack, size)) return;
  if (!control) return;
  // The longest result is 16 digits, the "h" and the terminator, 18 bytes in all.
  char buf[24];
  // The field width is two digits per byte with leading zeros: 0x2A at size 2 gives "002Ah".
  std::snprintf(buf, sizeof buf, "%0*llXh", 2 * size, static_cast<unsigned long long>(Unsigned(shown, size)));
  control->Caption = Utf8ToWide(buf);
}

const wchar_t TransmissionTypeTexts[28][25] = {
    L"(Aciclica-Sync)", L"(Ciclica-Sync)", L"---", L"(Sync-RTR)", L"(Async-RTR)", L"(Async-Munfact)",
    L"(Async-Device)",
    L"(Acyclic-Sync)", L"(Cyclic-Sync)", L"---", L"(Sync-RTR)", L"(Async-RTR)", L"(Async-Munfact)",
    L"(Async-Device)",
    L"(Acyclique-Sync)", L"(Cyclique-Sync)", L"---", L"(Sync-RTR)", L"(Async-RTR)", L"(Async-Munfact)",
    L"(Async-Device)",
    L"(非循环-同步)", L"(循环-同步)", L"---", L"(同步-RTR)", L"(异步-RTR)", L"(异步-Munfact)",
    L"(异步-设备)",
};

uint8_t TransmissionTypeIndex(uint8_t type) {
  if (type == 0) return 0;
  if (type <= 240) return 1;
  // The top four types take slots 3 to 6, so 254 gives 254 - 249 = 5.
  if (type >= 252) return static_cast<uint8_t>(type - 249);
  return 2;
}

const wchar_t* TransmissionTypeText(uint8_t type) {
  // UiLang() must lie in 0 to 3. Type 254 in language 1 reads entry 5 + 7 = 12, "(Async-Munfact)".
  return TransmissionTypeTexts[TransmissionTypeIndex(type) + 7 * UiLang()];
}

void SyncShowTransmissionType(uint8_t* shown, const uint8_t* readBack, TControl* panel) {
  if (!CopyChanged(shown, readBack, 1)) return;
  if (panel) panel->Caption = std::to_wstring(*shown) + L" - " + TransmissionTypeText(*shown);
}

// ---- on/off flags ----------------------------------------------------------------

namespace {
void ShowOnOffPanel(TControl* panel, bool flag) {
  if (!panel) return;
  panel->Font->Color = flag ? clRed : clGray;
  panel->Caption = UnicodeString(Tx(flag ? kTxtOn : kTxtOff));
}
}  // namespace

void ShowOnOffState(TCheckBox* box, TControl* panel, bool flag) {
  if (box) box->Checked = flag;
  // Written after the box, so the panel ends up showing `flag` even if the box's click event
  // changed it.
  ShowOnOffPanel(panel, flag);
}

bool ReadOnOffState(TCheckBox* box, TControl* panel) {
  // Without a box the flag counts as off, and the panel says so.
  const bool flag = box && box->GetChecked();
  ShowOnOffPanel(panel, flag);
  return flag;
}
