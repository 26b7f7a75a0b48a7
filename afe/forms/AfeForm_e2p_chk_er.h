// The AFE EEPROM checksum dialog: the AFE frame's Timer_ctrl shows it
// modally (g_AfeFrameServices.ShowChecksumErrorWindow, AfeInstallServiceDialogs)
// while the running drive reports alarm bit 0. It blinks the error state,
// shows the maker's support contact and link, lists the AFE sizes with the
// one in use, and writes a complete image into the drive (bytes 0..8183):
// the defaults of the drive's size and voltage class, or an AFE data file
// whose PWM frequency passed the PWM check (AfeFormx_freq_pwm_chk.h). Each
// write asks first and runs in the AFE send window, which ends a send whose
// drive stops answering with its failure message. Closing it while the
// drive still reports the alarm disconnects the link; the frame closes it
// when the link is no longer running (CloseServiceDialogs).
//
// The window every line's checksum window shares (texts, error line,
// support link, the leave that drops the link) is TE2pChecksumForm of
// core/forms/E2pForms.h; its parts are in core/forms/E2pParts.h. User-interface thread only; the status record and
// images are read under _AFE.ImageLock, the link flags are atomics.
#pragma once
#include <cstdint>

#include "core/forms/E2pForms.h"
#include "platform/ui/Vcl.h"

class TAfeForm_e2p_chks : public TE2pChecksumForm {
 public:
  explicit TAfeForm_e2p_chks(TComponent* AOwner);
  ~TAfeForm_e2p_chks() override;

  void StringGrid_taglia_correnteDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                          TGridDrawState State) override;
  void BitBtn_carica_defaultClick(TObject* Sender) override;
  void BitBtn_load_dati_driveClick(TObject* Sender) override;

 protected:
  void ShowSizes() override;
};
extern TAfeForm_e2p_chks* AfeForm_e2p_chks;

// Tick of the error line's last blink step.
extern uint32_t AfeE2pBlinkTick;

// Text of one size-grid cell: row 0 the headings, row r the sorted row
// r - 1 with the over-temperature of the voltage class.
UnicodeString AfeE2pSizeCell(int col, int row, uint8_t voltageClass);

// Completion of both sends: image 0 becomes the sent image.
void AfeE2pSendDone();

// The frame's entries: shows the dialog modally; closes the open one.
void AfeShowEepromDialog();
void AfeCloseEepromDialog();
