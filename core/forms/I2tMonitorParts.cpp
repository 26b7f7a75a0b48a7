// Texts and timer step of the I2t monitor windows.
#include "core/forms/I2tMonitorParts.h"

#include <string>

UnicodeString I2tText(uint8_t value) { return UnicodeString(std::to_wstring(value + 25).c_str()) + L" °"; }
UnicodeString I2tNoLinkText() { return L"----- °"; }

void I2tMonitorForceRedraw(const I2tMonitorLine& line, I2tMonitorPanels p) {
  // Written now rather than left to the next step's comparison with the
  // complement: a byte that becomes that complement before the step would
  // otherwise leave its panel as it was.
  uint8_t a, b;
  line.Take(a, b);
  if (line.Ready()) {
    p.ShownA = a;
    p.ShownB = b;
    p.A->Caption = I2tText(a);
    p.B->Caption = I2tText(b);
    return;
  }
  p.ShownA = static_cast<uint8_t>(~a);
  p.ShownB = static_cast<uint8_t>(~b);
  p.A->Caption = I2tNoLinkText();
  p.B->Caption = I2tNoLinkText();
}

void I2tMonitorStep(const I2tMonitorLine& line, I2tMonitorPanels p, bool mayRequest) {
  uint8_t a, b;
  line.Take(a, b);
  if (line.Ready()) {
    if (mayRequest && line.QueueCount() < 10) line.Request();
    if (a != p.ShownA) {
      p.ShownA = a;
      p.A->Caption = I2tText(a);
    }
    if (b != p.ShownB) {
      p.ShownB = b;
      p.B->Caption = I2tText(b);
    }
    return;
  }
  // Without the link: the placeholder, and a redraw forced for its return.
  if (p.A->Caption() != I2tNoLinkText()) {
    p.ShownA = static_cast<uint8_t>(~a);
    p.A->Caption = I2tNoLinkText();
  }
  if (p.B->Caption() != I2tNoLinkText()) {
    p.ShownB = static_cast<uint8_t>(~b);
    p.B->Caption = I2tNoLinkText();
  }
}
