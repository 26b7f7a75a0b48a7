// What the two pages that give each input a function do alike (the
// terminal inputs, Vc2frm_inout_input, and the Modbus bus inputs,
// Vc2frm_mdb_input): the control-mode row above the inputs, when a
// function may be chosen, the items of the function combos, a code set on
// an input and the names the inputs' state panels show. Each page keeps
// its own function table, its rules and where each input's code lives.
// User-interface thread.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "pages/PagePattern.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

// The control-mode row: its caption, the control type and the
// positioning mode, in bold.
template <class Frame>
void Vc2MakeControlModeRow(Frame* f, TWinControl* group, int rowHeight) {
  f->Panel_ctrl_str = InputRowPanel(f, group, 8, 24, 536, rowHeight);
  f->Panel_ctrl_str->Font->Style = TFontStyles() << fsBold;
  f->Panel_ctrl_dat = InputRowPanel(f, f->Panel_ctrl_str, 120, 0, 180, rowHeight);
  f->Panel_ctrl_dat->Font->Style = TFontStyles() << fsBold;
  f->Panel_tipo_pos_mode = InputRowPanel(f, f->Panel_ctrl_str, 310, 0, 220, rowHeight);
  f->Panel_tipo_pos_mode->Font->Style = TFontStyles() << fsBold;
}

// A function may be chosen offline (view 1), or online while the firmware
// is compatible and the drive's status bit 5 is clear.
inline bool Vc2InputFunctionsUsable(uint8_t view) {
  return view == 1 || (LinkFlagTest(0, LF0_FW_COMPATIBLE) && (DrvLink().StatusFlags.load() & 0x20) == 0);
}

// Draws item `index` of input k's function combo: the function of the
// page's table (`count` rows) in the colour the page gives it.
template <class Colour>
void Vc2DrawFunctionComboItem(TComboBox* const* combos, const StateIndicatorRecord* table, uint32_t count,
                              unsigned k, int index, const TRect& rect, TOwnerDrawState state, Colour colour) {
  if (k >= kVc2MaxInputs || index < 0 || static_cast<uint32_t>(index) >= count) return;
  DrawInputFunctionItem(combos[k], index, rect, state, colour(k, index), IndicatorLongName(table[index]).c_str());
}

// A code another input's rule sets: into the image, the combo and, online,
// the drive.
inline void Vc2SetFunctionCode(TPageFrame& page, TComboBox* combo, uint32_t offset, uint16_t code) {
  page.SetImageU16(offset, code);
  combo->ItemIndex = code;
  page.SendIfLive(offset);
}

// Sets 0 on every other input of the drive model's inputs that has `code`
// (`offset(i)`: where input i's code lives).
template <class Offset>
void Vc2ClearFunctionElsewhere(TPageFrame& page, TComboBox* const* combos, Offset offset, unsigned k, uint16_t code) {
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i)
    if (i != k && page.ImageU16(offset(i)) == code) Vc2SetFunctionCode(page, combos[i], offset(i), 0);
}

// The chosen input's code into the image; in view 0 also to the drive,
// and the main frame lays out its remote tool bars again.
inline void Vc2StoreChosenFunction(TPageFrame& page, uint32_t offset, uint16_t code) {
  page.SetImageU16(offset, code);
  if (page.ViewIndex != 0) return;
  page.SendIfLive(offset);
  vc2frame::LayoutRemoteToolbars();
}

// The inputs' state panels: each input's function name in its colour, as
// the page's formatter gives them.
using Vc2InputNameFormat = wchar_t* (*)(const uint8_t* image, int view, unsigned n, uint32_t& colour, wchar_t* buf,
                                        uint32_t sizeBytes);
inline void Vc2ShowInputFunctionNames(const TPageFrame& page, TPanel* const* panels, Vc2InputNameFormat format) {
  wchar_t buf[100];
  for (unsigned k = 0; k < kVc2MaxInputs; ++k) {
    uint32_t colour = 0;
    format(page.Image(), page.ViewIndex, k, colour, buf, sizeof buf);
    panels[k]->Caption = buf;
    panels[k]->Font->Color = static_cast<TColor>(colour);
  }
}
