/*
 * Shows the text a drive sends, passes typed keys to it and paints the exchange rate in a status
 * bar. The owner's timer calls TerminalLinkTick, which decides from the link state and the
 * window's visibility what to redraw and when to take text. Text goes from the line's ring through
 * AppendDriveText to AppendPiece, which trims the oldest lines. A TerminalLine supplies the ring,
 * the send function and the limits, so one form serves several links; TStatusTerminalForm adds
 * buttons and value boxes to it.
 */
#include "links/forms/DriveTerminal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Utx.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"

#include "core/texts/ToolWindowTexts.h"

namespace {

const LangText4 kTxtCaption = {{L"Terminal", L"Terminal", L"Terminal", L"终端"}};
const LangText4 kTxtClear = tooltext::kClear;

bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning; }
bool ReplyReceived() { return LinkFlagTest(0, LF0_LINK_UP); }

const LangText4 kTxtLost = {{L"[... testo del drive perso: buffer pieno ...]", L"[... drive text lost: buffer full ...]",
                            L"[... texte du variateur perdu : tampon plein ...]", L"[... 驱动器文本丢失：缓冲区已满 ...]"}};

const LangText4 kTxtSpeed = {{L"Velocità[rpm]", L"Speed[rpm]", L"Vitesse[rpm]", L"速度[rpm]"}};
const LangText4 kTxtCurrent = tooltext::kCurrentA;
const LangText4 kTxtVoltage = tooltext::kVoltageV;
const LangText4 kTxtTurns = {{L"Giri", L"Turns", L"Tours", L"圈数"}};
const LangText4 kTxtTurnOffset = {{L"Offset Giro", L"Turn offset", L"Offset tour", L"圈内偏移"}};

void ShowCaption(TPanel* p, const UnicodeString& text) {
  // Assigned only on a difference, so values refreshed at each tick cost nothing while they stand
  // still.
  if (p->Caption() != text) p->Caption = text;
}

// Pieces a refresh takes at most: the whole ring and one more.
constexpr int kMaxPieces = TerminalTextRing::kSize / 490 + 2;

// Reads the link state and the rate at the moment of painting, so a redraw for another reason also
// shows current values.
void PaintRate(TImage* image, StbarCell** cells, uint16_t index, bool truncated) {
  PaintTerminalRateCell(image, cells, index,
                        TerminalRateLookOf(LinkRunning(), ReplyReceived(), DevRateMeter().Rate.load(), truncated));
}

}  // namespace

UnicodeString TerminalLostTextMark() { return Tx(kTxtLost); }

// A missing image or cell is passed over, but index isn't checked against the table's length: it
// must lie inside it.
void PaintTerminalRateCell(TImage* image, StbarCell** cells, uint16_t index, const TerminalRateLook& look) {
  if (!image || !cells || !cells[index]) return;
  // The bar's own canvas: what it draws on (a test may record it).
  const Stbarx* bar = Stbarx::OnPanel(dynamic_cast<TPanel*>(image->GetParent()));
  TCanvas* cv = bar && bar->image == image && bar->canvas ? bar->canvas : image->GetCanvas();
  const StbarCell& c = *cells[index];
  // Stays inside the cell's border. For x 100, y 0, width 60 and height 22 it is 101,1 to 159,20,
  // and the lamp below then spans 147,2 to 158,19.
  const TRect r(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2);
  cv->Brush->Color = clBtnFace;
  cv->Brush->Style = bsSolid;
  cv->Pen->Color = clBlack;
  cv->FillRect(r);
  cv->Font->Color = clNavy;
  cv->Font->Style = look.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->TextOut(r.Left + 3, r.Top + 2, UnicodeString(L"N°:") + look.Number);
  cv->Brush->Color = static_cast<TColor>(look.Lamp);
  cv->Rectangle(r.Right - 12, r.Top + 1, r.Right - 1, r.Bottom - 1);
  // The canvas is shared by the bar's cells, so the lamp colour and the bold style are put back
  // for whatever is drawn next.
  cv->Brush->Color = clBtnFace;
  cv->Font->Style = TFontStyles();
}

TDriveTerminalForm::TDriveTerminalForm(TComponent* AOwner, const TerminalLine& line) : TForm(AOwner), line_(line) {
  Name = line.Name;
  Position = poScreenCenter;
  ClientWidth = 640;
  ClientHeight = 460;

  ToolBar_modbus_Fx_deb1 = NewAlignedPanel(this, this, alTop, 28);
  for (TSpeedButton** b : {&SpeedButton8, &SpeedButton9}) {
    *b = PlacedControl<TSpeedButton>(this, ToolBar_modbus_Fx_deb1, ToolX, 2, 60, 24);
    // ToolX is the left edge of the next tool; TStatusTerminalForm goes on from where this loop
    // leaves it.
    ToolX += 62;
  }
  SpeedButton8->OnClick = Bind(this, &TDriveTerminalForm::SpeedButton8Click);
  SpeedButton9->OnClick = Bind(this, &TDriveTerminalForm::SpeedButton9Click);

  Panel4 = NewAlignedPanel(this, this, alTop, 50);

  PanelTermStb = NewAlignedPanel(this, this, alBottom, 22);

  RichEdit_ser_rx = AlignControl<TRichEdit>(this, this, nullptr, alClient);
  RichEdit_ser_rx->PlainText = true;
  RichEdit_ser_rx->ScrollBars = ssBoth;
  RichEdit_ser_rx->WordWrap = false;
  RichEdit_ser_rx->Font->Name = L"Courier New";
  RichEdit_ser_rx->OnKeyPress = Bind(this, &TDriveTerminalForm::RichEdit_ser_rxKeyPress);

  // Text lost before the window existed is not the window's to mark.
  lostSeen_ = (line.Ring ? line.Ring() : DrvLink().TerminalRing).LostBytes.load();
  OnShow = Bind(this, &TDriveTerminalForm::FormShow);
  OnClose = Bind(this, &TDriveTerminalForm::FormClose);
  OnDestroy = Bind(this, &TDriveTerminalForm::FormDestroy);
  // Called by hand, and last, because the status bar needs PanelTermStb to exist.
  FormCreate(this);
}

TDriveTerminalForm::~TDriveTerminalForm() {
  DeleteStbarx(Stbar);
  // FormDestroy and the destructor both release the bar; zeroing the pointer keeps the second of
  // them from being handed a freed one.
  Stbar = nullptr;
}

// The form owns both controls and frees them. The box's caption stays empty here, as SetTexts
// fills it in the current language.
TGroupBox* TDriveTerminalForm::AddValueBox(int left, TPanel*& panel, const wchar_t* name) {
  TGroupBox* g = new TGroupBox(this);
  g->Parent = Panel4;
  g->Caption = L"";
  g->SetBounds(left, 2, 104, 44);
  panel = new TPanel(this);
  panel->Parent = g;
  panel->Name = name;
  panel->Align = alClient;
  panel->Alignment = taRightJustify;
  panel->Color = clWhite;
  panel->Caption = L"";
  return g;
}

void TDriveTerminalForm::SetTexts() {
  Caption = Tx(kTxtCaption);
  SpeedButton8->Caption = Tx(windowtext::kClose);
  SpeedButton9->Caption = Tx(kTxtClear);
}

void TDriveTerminalForm::FormCreate(TObject*) { Stbar = new Stbarx(PanelTermStb, line_.Cells, false); }

void TDriveTerminalForm::FormShow(TObject*) {
  // Set at each showing, so a language changed while the window was closed takes effect.
  SetTexts();
  // Focus goes to the text so that keys reach the drive at once; the test is needed because
  // SetFocus raises an error on a control that can't take it.
  if (RichEdit_ser_rx->CanFocus()) RichEdit_ser_rx->SetFocus();
}

void TDriveTerminalForm::FormClose(TObject*, TCloseAction&) {
  if (line_.Closed) line_.Closed();
}

void TDriveTerminalForm::FormDestroy(TObject*) {
  DeleteStbarx(Stbar);
  Stbar = nullptr;
}

void TDriveTerminalForm::RichEdit_ser_rxKeyPress(TObject*, wchar_t& Key) {
  // The drive echoes what it wants shown: nothing is inserted here.
  if (line_.Send) line_.Send(static_cast<uint8_t>(Key & 0xFF));
  Key = 0;
}

void TDriveTerminalForm::SpeedButton8Click(TObject*) { Close(); }

// Empties the window only; text still waiting in the ring appears on a later tick.
void TDriveTerminalForm::SpeedButton9Click(TObject*) { RichEdit_ser_rx->Clear(); }

void TDriveTerminalForm::AppendPiece(const UnicodeString& text) {
  TRichEdit* e = RichEdit_ser_rx;
  // Plain text at the end, the caret after it.
  e->SelStart = static_cast<int>(e->Text().size());
  // An empty selection at the end makes SelText insert there; with a selection of the user's left
  // in place it would overwrite that text.
  e->SelLength = 0;
  e->SelText = text;
  // Every line over the cap goes: a piece may bring many lines at once,
  // and one line dropped per piece would let the text grow without end.
  if (line_.MaxLines) {
    const int over = e->Lines->Count() - line_.MaxLines;
    if (over > 0) {
      e->Lines->BeginUpdate();
      for (int i = 0; i < over; ++i) e->Lines->Delete(0);
      e->Lines->EndUpdate();
    }
  }
  // Set again because the deletions shifted the end of the text.
  e->SelStart = static_cast<int>(e->Text().size());
}

void TDriveTerminalForm::AppendDriveText() {
  // Asked for at each call, so the line may switch rings between ticks.
  TerminalTextRing& ring = line_.Ring ? line_.Ring() : DrvLink().TerminalRing;
  // Most ticks nothing came: leave before any text is built.
  if (ring.ReadPos.load() == ring.WritePos.load() && (!line_.MarkLostText || ring.LostBytes.load() == lostSeen_))
    return;
  // The bound keeps a drive that sends without pause from holding the user-interface thread; what
  // remains waits for the next tick. Without DrainAll one piece is taken per tick.
  for (int piece = 0; piece < kMaxPieces; ++piece) {
    const UnicodeString text = TakeDriveText(ring);
    if (text.empty()) {
      // A piece of zero bytes only: the ring may hold more after it.
      if (ring.ReadPos.load() != ring.WritePos.load() && line_.DrainAll) continue;
      break;
    }
    AppendPiece(text);
    if (!line_.DrainAll) break;
  }
  // What the ring had no room for came after the text drained so far.
  const uint32_t lost = ring.LostBytes.load();
  // Compared for difference, not for size, so a counter that wraps past its 32 bits still counts
  // as a change. Several losses between two ticks give one mark.
  if (line_.MarkLostText && lost != lostSeen_) {
    lostSeen_ = lost;
    // The mark starts on a line of its own, but an empty window gets no blank line before it.
    const bool empty = RichEdit_ser_rx->Text().empty();
    AppendPiece(UnicodeString(empty ? L"" : L"\r\n") + TerminalLostTextMark() + L"\r\n");
  }
}

// Call it regularly with the same state for the same window. Hidden asks for a full redraw at the
// next showing, Shown records that live values are on the bar, and the two drawn numbers tell
// whether the rate cell is out of date.
void TerminalLinkTick(TerminalTickState& s, TDriveTerminalForm* w, void (*refresh)(TDriveTerminalForm*)) {
  // No window: nothing is drawn and no text kept; a window made later
  // starts from a fresh state and draws everything on its first tick.
  if (!w) {
    s.Hidden = 1;
    return;
  }
  // The window lives hidden with the frame: while nobody sees it, only the
  // drive's text is kept (the ring must not fill up); the cells and the
  // values are drawn again on the first tick it is shown.
  if (w && !w->Visible()) {
    s.Hidden = 1;
    if (LinkRunning() && ReplyReceived()) w->AppendDriveText();
    return;
  }
  if (s.Hidden) {
    s.Hidden = 0;
    // TerminalRateNumber never gives -1, so the comparison below is sure to find a difference and
    // draw the cell.
    s.RoundedDrawn = s.WholeDrawn = -1;
    if (w && w->Stbar) w->Stbar->Redraw();
  }
  if (LinkRunning() && ReplyReceived()) {
    s.Shown = 1;
    const float rate = DevRateMeter().Rate.load();
    // Both forms are watched because the cell may show either. From 49.6 to 49.4 only the rounded
    // number changes, 50 to 49; from 49.6 to 50.1 only the truncated one, 49 to 50.
    const long rounded = TerminalRateNumber(rate, false), whole = TerminalRateNumber(rate, true);
    if (rounded != s.RoundedDrawn || whole != s.WholeDrawn) {
      s.RoundedDrawn = rounded;
      s.WholeDrawn = whole;
      // Only the cell at index 2 is redrawn, so a line's Cells must keep the rate there.
      if (w && w->Stbar) w->Stbar->RedrawCell(2);
    }
    // Runs on each visible tick with replies coming, also when the rate stands still. A visible
    // window's text isn't taken by this function, so refresh has to do it.
    if (w && refresh) refresh(w);
  } else if (s.Shown) {
    // Clearing Shown makes the fall back to the idle look a single redraw instead of one per tick.
    s.Shown = 0;
    // The bar now shows "0": the number is drawn again when replies return.
    s.RoundedDrawn = s.WholeDrawn = -1;
    if (w && w->Stbar) w->Stbar->Redraw();
  }
}

TStatusTerminalForm::TStatusTerminalForm(TComponent* AOwner, const TerminalLine& line)
    : TDriveTerminalForm(AOwner, line) {
  static const wchar_t* const kF[7] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7"};
  for (int i = 0; i < 7; ++i) {
    SpeedButton_F[i] = new TSpeedButton(this);
    SpeedButton_F[i]->Parent = ToolBar_modbus_Fx_deb1;
    SpeedButton_F[i]->Caption = kF[i];
    SpeedButton_F[i]->SetBounds(ToolX, 2, 30, 24);
    ToolX += 32;
  }
  // These panels continue the row after F7 and are captioned d1 to d8.
  for (int i = 0; i < 8; ++i) {
    Panel_deb[i] = new TPanel(this);
    Panel_deb[i]->Parent = ToolBar_modbus_Fx_deb1;
    Panel_deb[i]->Caption = L"d" + std::to_wstring(i + 1);
    Panel_deb[i]->SetBounds(ToolX, 2, 30, 24);
    ToolX += 32;
  }
  // The boxes stand 108 apart, 104 of width and a gap of 4; the last ends at 538, inside the
  // client width of 640.
  GroupBox_vel = AddValueBox(2, Panel_vel_disp, L"Panel_vel_disp");
  GroupBox_corr = AddValueBox(110, Panel_corr_disp, L"Panel_corr_disp");
  GroupBox_volt = AddValueBox(218, Panel_volt_disp, L"Panel_volt_disp");
  GroupBox_giri = AddValueBox(326, Panel_giri_disp, L"Panel_giri_disp");
  GroupBox_offset_giro = AddValueBox(434, Panel_offset_giro_disp, L"Panel_offset_giro_disp");
}

void TStatusTerminalForm::SetTexts() {
  // The base sets the window caption and its two buttons; without this call they would stay blank.
  TDriveTerminalForm::SetTexts();
  GroupBox_vel->Caption = Tx(kTxtSpeed);
  GroupBox_corr->Caption = Tx(kTxtCurrent);
  GroupBox_volt->Caption = Tx(kTxtVoltage);
  GroupBox_giri->Caption = Tx(kTxtTurns);
  GroupBox_offset_giro->Caption = Tx(kTxtTurnOffset);
}

void TStatusTerminalForm::ShowStatusValues(int32_t speed, int16_t current, int16_t voltage, int16_t turns,
                                           uint16_t offset) {
  wchar_t amps[24];
  // current comes in hundredths: 1234 shows as 12.34 and -50 as -0.50. The other values are shown
  // as they come.
  std::swprintf(amps, 24, L"%.2f", current / 100.0);
  ShowCaption(Panel_vel_disp, std::to_wstring(speed));
  ShowCaption(Panel_corr_disp, amps);
  ShowCaption(Panel_volt_disp, std::to_wstring(voltage));
  ShowCaption(Panel_giri_disp, std::to_wstring(turns));
  ShowCaption(Panel_offset_giro_disp, std::to_wstring(offset));
}

uint16_t TerminalExchangeRate(uint32_t answered, uint32_t elapsedMs) {
  if (elapsedMs == 0) return 0;
  // Adding half the divisor rounds to nearest: 7 answers in 150 ms give (7000 + 75) / 150 = 47,
  // for a true 46.67. The product is 64-bit because answered * 1000 passes 32 bits above about
  // 4.29 million.
  const uint64_t rate = (static_cast<uint64_t>(answered) * 1000 + elapsedMs / 2) / elapsedMs;
  return static_cast<uint16_t>(std::min<uint64_t>(rate, 65535));
}

// The link state is tested first, so a stopped link has the face colour even if a reply flag is
// still set. Colours are in blue-green-red order: running without replies gives a red lamp, with
// replies a green one and a bold number.
TerminalRateLook TerminalRateLookOf(bool running, bool answered, float rate, bool truncated) {
  if (!running) return {L"0", false, clBtnFace};
  if (!answered) return {L"0", false, 0x0000FF};
  return {std::to_wstring(TerminalRateNumber(rate, truncated)), true, 0x00FF00};
}

long TerminalRateNumber(float rate, bool truncated) {
  // Not-a-number, infinite, zero and negative rates all show as 0, so the result is never
  // negative.
  if (!std::isfinite(rate) || rate <= 0) return 0;
  return truncated ? static_cast<long>(std::min(rate, 1e9f)) : std::lround(rate);
}

void TerminalRateCell(TImage* image, StbarCell** cells, uint16_t index) { PaintRate(image, cells, index, false); }

// Differs from TerminalRateCell only in cutting the fraction: 49.6 is painted as 49 here and as 50
// there.
void TerminalRateCellTruncated(TImage* image, StbarCell** cells, uint16_t index) {
  PaintRate(image, cells, index, true);
}
