// Texts, control factories and helpers shared by the oscilloscope window
// and the capture viewer.
#include "scope/Oscx/OscxParts.h"

#include <algorithm>
#include <cmath>

namespace oscxparts {

// Holds the wording of the controls that the two chart windows share, and the small steps that
// paint status cells and carry channel records and cursor panels onto a chart view. An
// OscViewCursors names one view's check boxes and panels: binding hands the panels to the view,
// and the show functions colour those same panels by the state of the boxes. The functions work
// only on what they are passed and keep no state.
const LangText4 kTxtUnzoom = {{L"Ripristina Grafico", L"Refresh Graphic", L"Rétablir le graphique", L"恢复图形"}};
const LangText4 kTxtShowChannel = {
    {L"Mostra/Nascondi Canale", L"Show/Hide Channel", L"Afficher/Masquer le canal", L"显示/隐藏通道"}};
const LangText4 kTxtChangeColour = {{L"Cambia Colore", L"Change Color", L"Changer la couleur", L"更改颜色"}};
const LangText4 kTxtCursors = {{L"Cursori", L"Cursors", L"Curseurs", L"光标"}};
const LangText4 kTxtScale = {{L"Scala", L"Scale", L"Échelle", L"刻度"}};
const LangText4 kTxtCursorY = {{L"Cursori Asse Y", L"Cursors Axis Y", L"Curseurs axe Y", L"Y轴光标"}};
const LangText4 kTxtCursorT = {{L"Cursori Asse T", L"Cursors Axis T", L"Curseurs axe T", L"T轴光标"}};
const LangText4 kTxtCursorF = {{L"Cursori Asse F", L"Cursors Axis F", L"Curseurs axe F", L"F轴光标"}};
const LangText4 kTxtLeft = {{L"Y-sinist.", L"Y-left", L"Y-gauche", L"Y-左"}};
const LangText4 kTxtRight = {{L"Y-destra", L"Y-right", L"Y-droite", L"Y-右"}};
const LangText4 kTxtReal = {{L"Parte reale", L"Real part", L"Partie réelle", L"实部"}};
const LangText4 kTxtImag = {{L"Parte immaginaria", L"Imaginary part", L"Partie imaginaire", L"虚部"}};
const LangText4 kTxtTime = {{L"Tempo", L"Time", L"Temps", L"时间"}};
const LangText4 kTxtFrequency = {{L"Frequenza", L"Frequency", L"Fréquence", L"频率"}};
const LangText4 kTxtRms = {{L"Rms-Media", L"Rms-Average", L"Rms-Moyenne", L"均方根-平均"}};
const LangText4 kTxtAuto = {{L"Aut.", L"Aut.", L"Aut.", L"自动"}};
const LangText4 kTxtFixed = {{L"Fissa", L"Fixed", L"Fixe", L"固定"}};
const LangText4 kTxtNone = {{L"Nullo", L"Null", L"Nul", L"无效的"}};

// Switching on changes only the colour; the dashes stay until the view writes a value into the
// panel.
void Readout(TPanel* p, bool on) {
  p->Font->Color = on ? clBlack : static_cast<TColor>(0x808080);
  if (!on) p->Caption = L"-----";
}

double Pow10(uint8_t d) { return std::pow(10.0, d); }

// Takes at most n - 1 characters so that the zero still fits: with n = 10, a text of 12 keeps its
// first 9. n must be at least 1, because n - 1 would wrap around for 0.
void CopyName(wchar_t* dst, size_t n, const UnicodeString& s) {
  const size_t k = std::min(n - 1, s.size());
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k), dst);
  dst[k] = 0;
}

TCanvas* BeginCell(TImage* image, const StbarCell& c) {
  TCanvas* cv = image->Canvas;
  cv->Brush->Color = clBtnFace;
  // Inset to spare the cell's edges: a cell at x 100 with width 50 is filled from 101 up to, but
  // not including, 149.
  cv->FillRect(TRect(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2));
  cv->Font->Size = 8;
  return cv;
}

void CellText(TCanvas* cv, int& x, int y, const UnicodeString& t, TColor colour) {
  cv->Font->Color = colour;
  cv->TextOut(x, y, t);
  // Measured in the canvas's current font, so consecutive calls set pieces of different colours
  // end to end.
  x += cv->TextWidth(t);
}

}  // namespace oscxparts

void OscChannelOntoView(Dgrmx& v, int ch, const OscChannelRecord& r, const UnicodeString& name,
                        const UnicodeString& unit) {
  using namespace oscxparts;
  DgrmxChannel& c = v.Channels[ch];
  CopyName(c.Name, 25, name);
  CopyName(c.Unit, 10, unit);
  c.Fixed = (r.Flags & 2) ? 1 : 0;
  // The record keeps its limits as scaled numbers: a ScaleMax of 1500 with 2 decimals becomes
  // 15.0. Pow10 returns a double, so the fraction survives the division.
  c.FixedMax = r.ScaleMax / Pow10(r.Decimals);
  c.FixedMin = r.ScaleMin / Pow10(r.Decimals);
  v.Colors[ch] = r.Colour;
}

void OscBindViewReadouts(Dgrmx& v, const OscViewCursors& c) {
  // The length of y1 drives the loop, so the other spans must be at least as long. The FFT view's
  // two traces fill entries 0 and 1 only.
  for (std::size_t i = 0; i < c.y1.size(); ++i) {
    v.ReadoutY1[i] = c.y1[i];
    v.ReadoutY2[i] = c.y2[i];
    v.ReadoutDy[i] = c.dy[i];
    v.ReadoutRms[i] = c.rmsValues[i];
    v.ReadoutMean[i] = c.means[i];
  }
  v.ReadoutT1 = c.at1;
  v.ReadoutT2 = c.at2;
  v.ReadoutDt = c.distance;
}

void OscShowLevelReadouts(const OscViewCursors& c) {
  const bool on = c.level->Checked;
  for (std::size_t i = 0; i < c.y1.size(); ++i)
    for (TPanel* p : {c.y1[i], c.y2[i], c.dy[i]}) oscxparts::Readout(p, on);
}

void OscShowSpanReadouts(const OscViewCursors& c) {
  const bool on = c.span->Checked;
  for (TPanel* p : {c.at1, c.at2, c.distance}) oscxparts::Readout(p, on);
}

void OscShowRmsReadouts(const OscViewCursors& c) {
  // The values are taken between the span cursors, so clearing the span box greys these panels
  // even while the RMS box stays ticked. A change of the span box therefore affects this function
  // as well as OscShowSpanReadouts.
  const bool on = c.span->Checked && c.rms->Checked;
  for (std::size_t i = 0; i < c.rmsValues.size(); ++i)
    for (TPanel* p : {c.rmsValues[i], c.means[i]}) oscxparts::Readout(p, on);
}
