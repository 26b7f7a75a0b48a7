// The link cell of the USB and Ethernet status bars (see the header).
#include "links/forms/LinkStateCell.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "links/eth/Netcom.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Vcl.h"

namespace {

using namespace stbartext;
using Cell = StbarCellCanvas;

int TextWidth(TCanvas* cv, const UnicodeString& s) { return cv->TextWidth(s); }

struct LinkSnapshot {
  bool running, answered, comErPhase;
};

// Taken once per paint, so that the text and the lamp are chosen from the same values even if the
// link changes meanwhile.
LinkSnapshot TakeLink() {
  LinkSnapshot s{};
  s.running = DrvLink().LinkState.load() == kLinkRunning;
  s.answered = LinkFlagTest(0, LF0_LINK_UP);
  s.comErPhase = LinkFlagTest(0, LF0_COM_ER_PHASE);
  return s;
}

// The link medium: a USB plug (15 x 9) or an Ethernet socket (19 x 14).
void DrawLinkIcon(TCanvas* cv, int x, int cy, bool ethernet) {
  if (ethernet) {
    // Half the icon's height is taken off the centre line: 7 of 14 here, 4 of 9 for the plug.
    const int y = cy - 7;
    cv->Pen->Color = clBlack;
    cv->Brush->Color = 0xC0C0C0;
    cv->Rectangle(x, y, x + 19, y + 14);
    cv->Brush->Color = clBlack;
    cv->FillRect(TRect(x + 4, y + 3, x + 15, y + 10));
    cv->FillRect(TRect(x + 7, y + 10, x + 12, y + 12));
    cv->Brush->Color = 0x00C0FF;
    // Four contacts one pixel wide. The last two move right by one, giving offsets 5, 7, 10 and 12
    // from x, with a wider gap in the middle.
    for (int k = 0; k < 4; ++k) cv->FillRect(TRect(x + 5 + 2 * k + (k > 1 ? 1 : 0), y + 3, x + 6 + 2 * k + (k > 1 ? 1 : 0), y + 6));
  } else {
    const int y = cy - 4;
    cv->Pen->Color = clBlack;
    cv->Brush->Color = 0xC0C0C0;
    cv->Rectangle(x, y, x + 9, y + 9);
    cv->Brush->Color = 0x808080;
    cv->Rectangle(x + 9, y + 2, x + 15, y + 7);
    cv->Brush->Color = clWhite;
    cv->FillRect(TRect(x + 10, y + 3, x + 12, y + 4));
    cv->FillRect(TRect(x + 10, y + 5, x + 12, y + 6));
  }
  // The brush goes back to the face colour, so that later drawing does not inherit the icon's last
  // fill.
  cv->Brush->Color = clBtnFace;
}

}  // namespace

void PaintLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const LinkSnapshot s = TakeLink();
  const bool ethernet = LinkLineInUse().ethernet;
  // These widths must match what DrawLinkIcon draws, since the text position is computed from
  // them.
  const int iconW = ethernet ? 19 : 15;
  DrawLinkIcon(c.cv, c.r.Left + 3, (c.r.Top + c.r.Bottom) / 2, ethernet);
  // The text starts 2 pixels after the icon, at Left + 24 for Ethernet and Left + 20 for USB, and
  // leaves the last 14 pixels to the lamp.
  TRect t(c.r.Left + 3 + iconW + 2, c.r.Top, c.r.Right - 14, c.r.Bottom);
  StbarCellBold(c, s.running);
  TColor lamp = clBtnFace;
  if (ethernet) {
    // An unanswered Ethernet link loses the bold face again; an unanswered USB link keeps it.
    if (s.running && !s.answered) StbarCellBold(c, false);
    c.cv->Font->Color = clBlack;
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, L"IP:");
    const int w = TextWidth(c.cv, L"IP:") + 2;
    // While the link runs the cell names the drive it talks to (blue once
    // it answers); otherwise the PC adapter the link would use.
    const uint32_t address = s.running ? EthState().DestAddress.load() : NetSelectedAdapter().Address;
    // The longest dotted address has 15 characters, so 20 bytes hold it with its terminator.
    char ip[20] = {};
    FormatIpAddress(address, ip, sizeof ip);
    // A zero address is red in every state, and so is any address while a running link has no
    // answer.
    c.cv->Font->Color = address && (!s.running || s.answered) ? clBlue : clRed;
    DrawTextInRect(c.cv, TRect(t.Left + w, t.Top, t.Right, t.Bottom), TEXT_ALIGN_LEFT, Utf8ToWide(ip));
  } else if (s.running && s.answered) {
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kUsbOn));
  } else if (s.running) {
    c.cv->Font->Color = clRed;
    // Outside the blink phase nothing is written, so the text and the red lamp blink together. On
    // Ethernet the address stays and only the lamp blinks.
    if (s.comErPhase) DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kUsbEr));
  } else {
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kUsbOff));
  }
  if (s.running && s.answered) lamp = clLime;
  else if (s.running && s.comErPhase) lamp = clRed;
  StbarCellLamp(c, lamp);
}
