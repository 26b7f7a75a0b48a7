// The drive-error windows the lines share, on the parts of E2pParts.h:
//   TE2pOffsetForm    the current-offset window (VC2 and VC1): it says what
//                     failed and sends the user to the support service; its
//                     second line holds the line's message, its first blinks
//                     "ALLARME" once a second while the link runs;
//   TE2pChecksumForm  the checksum window of the VC2 and AFE lines (512 x
//                     512): texts, the blinking error line, the support link
//                     and the leave that drops the link; the line's size
//                     panels, grid and whole-image writes stay with the line.
// A line supplies its differences in a record (sizes, message, link state,
// alarm word, disconnect, where the blink tick is kept) and keeps a thin
// subclass for its window's name. ShowE2pModal is the one modal showing
// of these windows; NewE2pAttentionGroup the bold red attention group the
// lines' error dialogs fill their window with.
//
// User-interface thread only; the records' functions take the line's locks.
#pragma once
#include <cstdint>

#include "core/forms/E2pParts.h"
#include "platform/ui/Vcl.h"

// The attention group filling `owner` (Arial, bold, red), caption left to
// the caller.
TGroupBox* NewE2pAttentionGroup(TForm* owner);

// Shows a line's error window modally unless one is open; `slot` holds it
// while it is shown.
template <class Form>
void ShowE2pModal(Form*& slot) {
  if (slot) return;
  auto* f = new Form(Application);
  slot = f;
  f->ShowModal();
  delete f;
  slot = nullptr;
}

// ---- the current-offset window

class TE2pOffsetForm;
struct E2pOffsetLine {
  const wchar_t* FormName;
  int ClientWidth;
  int ClientHeight;
  int CloseLeft;  // the close button's left edge
  bool SiteLink;  // the link label opens the support site (else no action)
  UnicodeString (*Message)();     // the second line, composed on each showing
  bool (*IsOpen)();               // the line's window is open (its timer works only then)
  bool (*Running)();              // the link runs and the drive answers
  bool (*LeaveDisconnects)();     // leaving the window now drops the link
  void (*Disconnect)();
  uint32_t* SharedBlinkTick;      // the blink's last tick kept across showings; null: the window's own
};

class TE2pOffsetForm : public TForm {
 public:
  TE2pOffsetForm(TComponent* AOwner, const E2pOffsetLine& line);
  ~TE2pOffsetForm() override;

  TGroupBox* GroupBox_attenzione;
  TPanel* Panel_cornice_testo;
  TPanel* Panel_str_e2p_chk_er_line1;  // "ALLARME", blinking
  TPanel* Panel_str_e2p_chk_er_line2;  // the message
  E2pSupportBox Support;
  TGroupBox* GroupBox_block_dat;
  TBitBtn* BitBtn_close;
  TStatusBar* StatusBar1;
  TTimer* Timer_com;

  void SetLanguageTexts();
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_comTimer(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void Label_sito_internet_datClick(TObject* Sender);

  uint32_t LastBlinkTick = 0;
  UnicodeString Message;

 private:
  const E2pOffsetLine& line_;
};

// ---- the checksum window (VC2, AFE)

class TE2pChecksumForm;
struct E2pChecksumLine {
  const wchar_t* FormName;
  bool (*IsOpen)(const TE2pChecksumForm* self);  // its timer works only then
  bool (*Answers)();                             // the drive answers
  bool (*Running)();                             // the link runs and the drive answers
  uint32_t (*AlarmWord)();
  void (*Disconnect)();
  uint32_t* BlinkTick;  // the error line's last blink, kept across showings
};

class TE2pChecksumForm : public TForm, public E2pChecksumFormParts {
 public:
  TE2pChecksumForm(TComponent* AOwner, const E2pChecksumLine& line);
  ~TE2pChecksumForm() override;

  // GroupBox_attenzione with the error line Panel_str_e2p_chk_er and the
  // support box (Support); GroupBox_parametri with the button column and
  // the size list (GroupBox_lista_taglia_correnti holding the size area).
  E2pAttentionBox Attention;
  E2pParametersBox Parameters;
  E2pSizeArea Sizes;

  // Texts, buttons enabled, then the line's size panels and grid.
  void FormShow(TObject* Sender);
  // Leaving without a repair while the drive still reports the error drops
  // the link, so that the window does not come back at once.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_comTimer(TObject* Sender);
  void Label_sito_internet_datClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  virtual void StringGrid_taglia_correnteDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                                  TGridDrawState State) = 0;
  virtual void BitBtn_carica_defaultClick(TObject* Sender) = 0;
  virtual void BitBtn_load_dati_driveClick(TObject* Sender) = 0;

 protected:
  // The line's part of the showing: its size panels and grid.
  virtual void ShowSizes() = 0;
  const E2pChecksumLine& Line() const { return line_; }

 private:
  const E2pChecksumLine& line_;
};
