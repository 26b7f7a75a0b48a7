#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"

void Vc2SetCaption(TPanel* panel, const UnicodeString& text) {
  if (panel->Caption() != text) panel->Caption = text;
}

void TVc2EcatRegisterFrame::LoadPage() {
  ++ValueDraws;
  if (ViewIndex == 0)
    ShowValues();
  else
    ShowOffline();
}

void TVc2EcatRegisterFrame::PageRefresh(const Vc2RefreshGate& gate) {
  TVC2PageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.linkNormal) return;
  bool changed = false;
  for (const DictLiveField& f : Shown()) {
    uint8_t* shown = Vc2LiveBytes(f);
    const void* rb = ReadBack(shown);
    if (!rb || std::memcmp(rb, shown, f.size) == 0) continue;
    std::memcpy(shown, rb, f.size);
    changed = true;
  }
  if (!changed) return;
  ++ValueDraws;
  ShowValues();
}
