// The two EEPROM error dialogs the VC2 main frame's control timer opens
// when the connected drive reports them: the current-offset error (alarm
// bit 1: nothing to repair here, the user is sent to the support service)
// and the EEPROM checksum error (alarm bit 0: a complete new parameter set
// is written into the drive, the defaults of its size or a drive data
// file). Both are modal, close themselves when the link goes away and drop
// the link when the user closes them while the drive still needs service.
//
// User-interface thread only. Link flags are atomics; the status record and
// images are read under _VC2.ImageLock.
#pragma once
#include <cstdint>

#include "core/forms/E2pForms.h"
#include "core/forms/SupportSite.h"
#include "platform/ui/Vcl.h"

// The support web address and its opening are the one pair every line
// uses (core/forms/SupportSite.h); these names stay for the VC2 callers.
inline UnicodeString Vc2SupportSiteUrl() { return SupportSiteUrl(); }
inline void Vc2OpenSupportSite() { OpenSupportSite(); }

// The support box both dialogs share (the one of every line's EEPROM
// windows): contact line, "Internet Site:" and the link label.
using Vc2SupportBox = E2pSupportBox;

// The current-offset window on the shared one (core/forms/E2pForms.h).
class TVC2Form_e2p_offset_er : public TE2pOffsetForm {
 public:
  explicit TVC2Form_e2p_offset_er(TComponent* AOwner);
  ~TVC2Form_e2p_offset_er() override;
};
extern TVC2Form_e2p_offset_er* VC2Form_e2p_offset_er;

// The checksum window on the shared one; the size panels, the grid and the
// two whole-image writes are the VC2 line's.
class TVC2Form_e2p_chks : public TE2pChecksumForm {
 public:
  explicit TVC2Form_e2p_chks(TComponent* AOwner);
  ~TVC2Form_e2p_chks() override;

  TSaveDialog* SaveDialog_dati_drive;

  void StringGrid_taglia_correnteDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                          TGridDrawState State) override;
  void BitBtn_carica_defaultClick(TObject* Sender) override;
  void BitBtn_load_dati_driveClick(TObject* Sender) override;

 protected:
  void ShowSizes() override;
};
extern TVC2Form_e2p_chks* VC2Form_e2p_chks;

// Tick of the checksum dialog's last blink (kept across showings).
extern uint32_t Vc2E2pChecksumBlinkTick;

// What one cell of the checksum dialog's size grid shows (sorted row
// `row` - 1 of the model's table; row 0 the header).
struct Vc2SizeGridCell {
  UnicodeString Text;
  bool Highlighted = false;
};
Vc2SizeGridCell Vc2E2pSizeCell(int col, int row, uint8_t liveSizeCode, uint8_t voltageClass);

// The recovery transfer has finished: the sent data become image 0.
void Vc2E2pRecoveryDone();

// Shows each dialog modally (the frame's control timer) and closes the
// open one when the link is no longer running and answering.
void Vc2ShowEepromOffsetForm();
void Vc2ShowEepromChecksumForm();
void CloseEepromChecksumForm();
void CloseEepromOffsetForm();
// Fills the frame's EEPROM dialog services.
void Vc2InstallEepromForms();
