/*
 * Gives status-bar painters their common drawing steps. A painter first calls StbarBeginCell,
 * which clears the cell and fills in the canvas and inner rectangle that the other functions draw
 * with. These functions change the font, pen and brush of the one canvas the bar's cells share, so
 * settings carry over from call to call until the next cell begins.
 */
#include "core/forms/StbarCells.h"

#include <cwchar>
#include <string>

#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"

TCanvas* StbarCanvasOf(TImage* image) {
  // A parent that is not a panel casts to null, for which OnPanel finds no bar, and the image's
  // own canvas is used. The image must not be null.
  const Stbarx* bar = Stbarx::OnPanel(dynamic_cast<TPanel*>(image->GetParent()));
  if (bar && bar->image == image && bar->canvas) return bar->canvas;
  return image->GetCanvas();
}

bool StbarBeginCell(TImage* image, StbarCell** cells, uint16_t index, StbarCellCanvas& c, int bottomInset) {
  // An index equal to the number of cells meets the table's closing null and returns false; a
  // larger one must not be passed.
  if (!image || !cells || !cells[index]) return false;
  c.cv = StbarCanvasOf(image);
  const StbarCell& s = *cells[index];
  // A cell at x 172, y 1, 210 wide and 20 high gives (173, 2) to (381, 19) with an inset of 2,
  // which leaves the frame's edge untouched.
  c.r = TRect(s.x + 1, s.y + 1, s.x + s.width - 1, s.y + s.height - bottomInset);
  c.cv->Brush->Color = clBtnFace;
  c.cv->Brush->Style = bsSolid;
  c.cv->Pen->Color = clBtnFace;
  c.cv->FillRect(c.r);
  c.cv->Font->Color = clBlack;
  c.cv->Font->Style = TFontStyles();
  return true;
}

void StbarCellBold(StbarCellCanvas& c, bool on) { c.cv->Font->Style = on ? (TFontStyles() << fsBold) : TFontStyles(); }

void StbarCellLamp(StbarCellCanvas& c, TColor colour, TColor pen) {
  c.cv->Pen->Color = pen;
  c.cv->Brush->Color = colour;
  c.cv->Rectangle(c.r.Right - 12, c.r.Top + 1, c.r.Right - 1, c.r.Bottom - 1);
  // Restored so that text drawn after the lamp does not get the lamp's colour behind it.
  c.cv->Brush->Color = clBtnFace;
}

void StbarRunStateCell(StbarCellCanvas& c, const TRect& t, bool normalMode, unsigned state) {
  if (!normalMode) {
    StbarCellBold(c, true);
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, stbartext::kRunStates[5]);
    StbarCellLamp(c, clYellow);
    return;
  }
  // A state of 7 shows as "----" with a lamp in the face colour, so only its outline is seen. The
  // limit also keeps the index within kLamps, which has no entry for "Prog".
  if (state > 4) state = 0;
  static const TColor kLamps[5] = {clBtnFace, clRed, clLime, kLampOrange, clYellow};
  StbarCellBold(c, state != 0);
  DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, stbartext::kRunStates[state]);
  StbarCellLamp(c, kLamps[state]);
}

void StbarDcBusCell(StbarCellCanvas& c, const StbarDcBusLine& line, std::optional<int16_t> volts) {
  const UnicodeString label = Tx(stbartext::kDcBus);
  const int left = c.r.Left + line.indent;
  DrawTextInRect(c.cv, TRect(left, c.r.Top, c.r.Right, c.r.Bottom), TEXT_ALIGN_LEFT, label);
  // Label and unit are measured while the font is still regular, as they are drawn. With a "V" 9
  // pixels wide the unit area is 13, so in a cell ending at 381 the value stops at 368.
  const int unit = c.cv->TextWidth(L"V") + 4;
  const TRect value(left + c.cv->TextWidth(label) + 1, c.r.Top, c.r.Right - unit, c.r.Bottom);
  if (!volts) {
    c.cv->Font->Color = line.absentColour;
    DrawTextInRect(c.cv, value, TEXT_ALIGN_RIGHT, L"-----");
    return;
  }
  StbarCellBold(c, line.boldValue);
  c.cv->Font->Color = clBlue;
  DrawTextInRect(c.cv, value, TEXT_ALIGN_RIGHT, std::to_wstring(*volts));
  StbarCellBold(c, false);
  c.cv->Font->Color = clBlack;
  DrawTextInRect(c.cv, TRect(c.r.Right - unit, c.r.Top, c.r.Right, c.r.Bottom), TEXT_ALIGN_CENTER, L"V");
}

UnicodeString StbarTwoDigits(unsigned v) {
  wchar_t b[8];
  // Pads with a zero and drops higher digits: 7 gives "07" and 123 gives "23".
  std::swprintf(b, 8, L"%02u", v % 100u);
  return b;
}

void StbarVersionCell(StbarCellCanvas& c, int indent, bool firmware, const DriveIdentity* id, const wchar_t* absent) {
  const UnicodeString label = UnicodeString(Tx(firmware ? stbartext::kFirmware : stbartext::kHardware)) + L": ";
  DrawTextInRect(c.cv, TRect(c.r.Left + indent, c.r.Top, c.r.Right, c.r.Bottom), TEXT_ALIGN_LEFT, label);
  // The value area starts after the label's measured width, taken before bold is switched on,
  // since bold text would measure wider than the label drawn.
  const TRect v(c.r.Left + indent + c.cv->TextWidth(label) + 2, c.r.Top, c.r.Right, c.r.Bottom);
  if (id) {
    StbarCellBold(c, true);
    c.cv->Font->Color = clNavy;
    DrawTextInRect(c.cv, v, TEXT_ALIGN_CENTER,
                   firmware ? std::to_wstring(id->FwMajor) + L"." + StbarTwoDigits(id->FwMinor) + L"." +
                                  StbarTwoDigits(id->FwBuild)
                            : std::to_wstring(id->HardwareVersion));
  } else {
    c.cv->Font->Color = clGray;
    DrawTextInRect(c.cv, v, TEXT_ALIGN_CENTER, absent);
  }
}
