// The two drive-error windows of the VC1 line that the main frame's
// Timer_ctrl opens (through g_Vc1FrameServices, filled by
// Vc1InstallE2pForms at start-up):
//   TVC1Form_e2p_offset_er  alarm bit 1 (current offsets) or bit 20
//                           (EEPROM): only says what failed and sends the
//                           user to the support service;
//   TVC1Form_e2p_chks       alarm bit 0 (checksum): writes a whole new
//                           image, the defaults of the drive's size or a
//                           drive file; a first-family drive that does not
//                           know its size gets one chosen from the size
//                           table after the service password.
// Both are modal, close when the link goes and drop the link when the user
// leaves them while the drive still needs service. The whole-image write
// asks first and runs in the line's send window, which bounds it (a drive
// that stops answering ends it with the failure text).
//
// User-interface thread only; the status record and images are read under
// _VC1.ImageLock, the link flags are atomics.
#pragma once
#include <cstdint>

#include "core/forms/E2pForms.h"
#include "platform/ui/Vcl.h"

// The current-offset window on the shared one (core/forms/E2pForms.h):
// its link label has no action, its blink is kept across showings.
class TVC1Form_e2p_offset_er : public TE2pOffsetForm {
 public:
  explicit TVC1Form_e2p_offset_er(TComponent* AOwner);
  ~TVC1Form_e2p_offset_er() override;
};
extern TVC1Form_e2p_offset_er* VC1Form_e2p_offset_er;

class TVC1Form_e2p_chks : public TForm {
 public:
  explicit TVC1Form_e2p_chks(TComponent* AOwner);
  ~TVC1Form_e2p_chks() override;

  TGroupBox* GroupBox_attenzione;
  TPanel* Panel_str_e2p_chk_er;
  E2pSupportBox Support;
  TGroupBox* GroupBox_password_parametri;
  TEdit* Edit_Password;
  TBitBtn* BitBtn_verifica;
  TGroupBox* GroupBox_parametri;
  TPanel* Panel_bottoni;
  TBitBtn* BitBtn_conferma_taglia;
  TBitBtn* BitBtn_load_dati_drive;
  TBitBtn* BitBtn_carica_default;
  TBitBtn* BitBtn_close;
  TGroupBox* GroupBox_lista_taglia_correnti;
  TPanel* Panel_taglia_impostata;
  TPanel* Panel_num_taglia_impostata;
  TPanel* Panel_nome_taglia_impostata;
  TPanel* Panel_taglia_corrente;
  TStringGrid* StringGrid_taglia_corrente;
  TStatusBar* StatusBar1;
  TTimer* Timer_com;
  TOpenDialog* OpenDialog_open_drive;
  TSaveDialog* SaveDialog_dati_drive;

  void SetLanguageTexts();
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_comTimer(TObject* Sender);
  void Label_sito_internet_datClick(TObject* Sender);
  void StringGrid_taglia_correnteDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void BitBtn_verificaClick(TObject* Sender);
  void BitBtn_conferma_tagliaClick(TObject* Sender);
  void BitBtn_carica_defaultClick(TObject* Sender);
  void BitBtn_load_dati_driveClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);

  // The drive's own size in the two panels and the grid (not for a drive
  // that has its size chosen here); followed on each tick, as the image
  // may arrive after the window opened.
  void ShowDriveSize();
  int ShownSizeCode = -1;

  // The size code both writes use (the drive's, or the confirmed row's).
  uint8_t WriteSizeCode() const;
};
extern TVC1Form_e2p_chks* VC1Form_e2p_chks;

// The current-offset window's message, composed on each showing.
extern UnicodeString Vc1OffsetErrorText;
// The message for an alarm word: "Errore: " + what failed (offsets for
// bit 1, "Eprom" for bit 20 or when neither) + ". Contattare assistenza!".
UnicodeString Vc1OffsetErrorMessage(uint32_t alarmWord);

// One cell of the checksum window's size grid for the table in force.
UnicodeString Vc1E2pSizeCell(int col, int row, uint8_t voltageClass);

// The repaired whole image has been taken by the drive: the work image
// becomes view 0 and its backup, the page shown reloads.
void Vc1OnRestoreSent();

// Modal showings (the frame's Timer_ctrl) and their closing on link loss
// (nothing when the window is not open).
void Vc1ShowOffsetErrorWindow();
void Vc1ShowEepromErrorWindow();
void Vc1CloseOffsetErrorWindow();
void Vc1CloseEepromErrorWindow();
// Fills the frame's entries of the two windows.
void Vc1InstallE2pForms();
