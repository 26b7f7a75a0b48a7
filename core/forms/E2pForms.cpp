// The drive-error windows the lines share.
#include "core/forms/E2pForms.h"

#include "core/Messaggi.h"
#include "core/forms/SupportSite.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"
#include "platform/sys/Tick.h"

namespace {

const LangText4 kTxtAlarmCaption = {{L"ALLARME", L"ALARM", L"ALARME", L"报警"}};

constexpr TColor kRed = static_cast<TColor>(0x0000FF);

void SetLine(TPanel* p, const UnicodeString& text, TColor colour) {
  p->Font->Style = TFontStyles{fsBold};
  p->Font->Color = colour;
  p->Caption = text;
}

}  // namespace

// Controls placed inside take over this font, which is why BuildE2pSupportBox sets its own style
// and colour again.
TGroupBox* NewE2pAttentionGroup(TForm* owner) {
  auto* g = AlignControl<TGroupBox>(owner, owner, nullptr, alClient);
  g->Font->Name = L"Arial";
  g->Font->Style = TFontStyles{fsBold};
  g->Font->Color = kRed;
  return g;
}

// ---------------------------------------------------------------- offset error

TE2pOffsetForm::TE2pOffsetForm(TComponent* AOwner, const E2pOffsetLine& line) : TForm(AOwner), line_(line) {
  // line_ is a reference, so the line's record must outlive the window.
  SetUpWindowFrame(this, line.FormName, bsDialog, poDesktopCenter, line.ClientWidth, line.ClientHeight);

  GroupBox_attenzione = NewE2pAttentionGroup(this);
  Panel_cornice_testo = NewAlignedPanel(this, GroupBox_attenzione, alTop, 56, bvLowered);
  for (TPanel** p : {&Panel_str_e2p_chk_er_line1, &Panel_str_e2p_chk_er_line2}) {
    *p = AlignControl<TPanel>(this, Panel_cornice_testo, nullptr, alTop);
    (*p)->Height = 25;
    (*p)->ParentColor = false;
    (*p)->Color = clInfoBk;
  }
  // An empty handler leaves the site label without click action and hand cursor.
  BuildE2pSupportBox(Support, this, GroupBox_attenzione,
                     line.SiteLink ? Bind(this, &TE2pOffsetForm::Label_sito_internet_datClick) : TNotifyEvent{});

  GroupBox_block_dat = AlignControl<TGroupBox>(this, this, nullptr, alBottom);
  GroupBox_block_dat->Height = 50;
  BitBtn_close = PlacedControl<TBitBtn>(this, GroupBox_block_dat, line.CloseLeft, 14, 113, 30);
  BitBtn_close->ModalResult = mrCancel;
  // Lets Esc press the button as well.
  BitBtn_close->Cancel = true;
  BitBtn_close->OnClick = Bind(this, &TE2pOffsetForm::BitBtn_closeClick);
  StatusBar1 = AlignControl<TStatusBar>(this, this, nullptr, alBottom);
  // Enabled from construction on; the handler ignores ticks until the line reports its window
  // open. The short 30 ms period makes a lost link show quickly, while the blink is held to its
  // own pace by the tick comparison.
  Timer_com = new TTimer(this, 30, true, Bind(this, &TE2pOffsetForm::Timer_comTimer));
  OnShow = Bind(this, &TE2pOffsetForm::FormShow);
  OnClose = Bind(this, &TE2pOffsetForm::FormClose);
}

// No tick may reach the handler once the form is being taken apart.
TE2pOffsetForm::~TE2pOffsetForm() { Timer_com->Enabled = false; }

void TE2pOffsetForm::SetLanguageTexts() {
  Caption = Tx(kTxtAlarmCaption);
  GroupBox_attenzione->Caption = Tx(windowtext::kAttention);
  BitBtn_close->Caption = Tx(windowtext::kClose);
  E2pSupportTexts(Support);
}

void TE2pOffsetForm::FormShow(TObject*) {
  SetLanguageTexts();
  // Kept in a member so that the timer can put the text back after a lost link had replaced it
  // with dashes.
  Message = line_.Message();
  SetLine(Panel_str_e2p_chk_er_line2, Message, kRed);
}

void TE2pOffsetForm::Timer_comTimer(TObject*) {
  if (!line_.IsOpen()) return;
  if (line_.Running()) {
    const UnicodeString line2 = Panel_str_e2p_chk_er_line2->Caption();
    if (line2 == L"-----" || line2.empty()) SetLine(Panel_str_e2p_chk_er_line2, Message, kRed);
    // With a shared tick the blink keeps its pace when the window is closed and shown again;
    // otherwise each window starts from its own 0.
    uint32_t& lastBlink = line_.SharedBlinkTick ? *line_.SharedBlinkTick : LastBlinkTick;
    const uint32_t t = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x400 it
    // gives 0x500, or 1280 ms, so the line toggles.
    if (t - lastBlink <= 1000) return;
    lastBlink = t;
    // Text and blank take turns, so a full blink lasts about two seconds. Dashes left by a lost
    // link count as text and are blanked first.
    if (Panel_str_e2p_chk_er_line1->Caption().empty())
      SetLine(Panel_str_e2p_chk_er_line1, Tx(kTxtAlarmCaption), kRed);
    else
      Panel_str_e2p_chk_er_line1->Caption = L"";
    return;
  }
  if (Panel_str_e2p_chk_er_line1->Caption() != L"-----") {
    SetLine(Panel_str_e2p_chk_er_line1, L"-----", clBlack);
    SetLine(Panel_str_e2p_chk_er_line2, L"-----", clBlack);
  }
}

void TE2pOffsetForm::BitBtn_closeClick(TObject*) { Close(); }

void TE2pOffsetForm::FormClose(TObject*, TCloseAction&) {
  // Stopped before the link is dropped, so that no tick runs on a window that is leaving.
  Timer_com->Enabled = false;
  if (line_.LeaveDisconnects()) line_.Disconnect();
}

void TE2pOffsetForm::Label_sito_internet_datClick(TObject*) { OpenSupportSite(); }

// ---------------------------------------------------------------- checksum error

TE2pChecksumForm::TE2pChecksumForm(TComponent* AOwner, const E2pChecksumLine& line) : TForm(AOwner), line_(line) {
  Name = line.FormName;
  const E2pChecksumWindow w = BuildE2pChecksumWindow<TE2pChecksumForm>(this);
  Attention = w.Attention;
  Parameters = w.Parameters;
  Sizes = w.Sizes;
}

TE2pChecksumForm::~TE2pChecksumForm() { Timer_com->Enabled = false; }

void TE2pChecksumForm::FormShow(TObject*) {
  E2pChecksumTexts({this, Attention.GroupBox_attenzione, Parameters.GroupBox_parametri,
                    Parameters.GroupBox_lista_taglia_correnti, BitBtn_load_dati_drive, BitBtn_carica_default,
                    BitBtn_close, Sizes.Panel_taglia_impostata});
  E2pSupportTexts(Support);
  BitBtn_load_dati_drive->Enabled = true;
  BitBtn_carica_default->Enabled = true;
  // Reaches the subclass because the object is complete by now; the same call from the constructor
  // would meet the pure virtual.
  ShowSizes();
}

void TE2pChecksumForm::Timer_comTimer(TObject*) {
  if (!line_.IsOpen(this)) return;
  // Bit 0 of the alarm word is the checksum error. BlinkTick is dereferenced without a test, so
  // each line must supply one; there is no fallback to a tick of the window's own.
  E2pChecksumLineStep(Attention.Panel_str_e2p_chk_er, line_.Running(), (line_.AlarmWord() & 0x01) != 0,
                      *line_.BlinkTick, GetTickCount());
}

void TE2pChecksumForm::Label_sito_internet_datClick(TObject*) { OpenSupportSite(); }

void TE2pChecksumForm::BitBtn_closeClick(TObject*) { Close(); }

void TE2pChecksumForm::FormClose(TObject*, TCloseAction&) {
  Timer_com->Enabled = false;
  // The alarm word is read only when the drive answers. A word of 0x05 has bit 0 set and drops the
  // link; 0x04 leaves it up.
  if (line_.Answers() && (line_.AlarmWord() & 0x01)) line_.Disconnect();
}
