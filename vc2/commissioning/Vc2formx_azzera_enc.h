// Encoder and Hall phasing window: runs the drive's encoder phasing (mode
// 7, block 8, DriveProcCode 5, complete at state 4) for a motor with an
// incremental encoder and Hall sensors (feedback type 1, encoder mode) or
// Hall sensors only (any other type, Hall mode; type 2 also offers the
// phasing offset, image word 214, in an editor that writes it at once).
// Shows offset and electrical angle in counts and degrees, the Hall code
// as a number and as three bits, and the phase wheel. Stop sends mode 0,
// closing a run mode 7 value 0. See Vc2PhasingForm.h for the cycle.
#pragma once
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "vc2/commissioning/Vc2PhasingForm.h"

class TVC2Form_Azzera_Enc : public TVC2PhasingForm {
 public:
  explicit TVC2Form_Azzera_Enc(TComponent* AOwner);
  ~TVC2Form_Azzera_Enc() override;

  TGroupBox*& GroupBox_azzera_offset_encoder = GroupBox_azzera;
  TImage*& Image_encoder_and_hall = Image_wheel;
  TPanel* Panel_encoder_and_hall_indice_hall;
  TPanel* Panel_encoder_and_hall_indice_hall_dat;
  TStringGrid* StringGrid_encoder_and_hall_indice_hall;
  TFlowPanel* FlowPanel_encoder_offset_only_halls;
  std::unique_ptr<MemoUpDwx<uint16_t>> OffsetEditor;
  uint16_t OffsetCopy = 0;  // the window's copy of image word 214

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_startClick(TObject* Sender);
  void StringGrid_encoder_and_hall_indice_hallDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                                       TGridDrawState State);
  void SetLanguageTexts();
  using TVC2PhasingForm::ShowResult;
  void ShowResult(const PhasingBlock& b) override;

 protected:
  bool Registered() const override;
  void AfterTick() override;
};

extern TVC2Form_Azzera_Enc* VC2Form_Azzera_Enc;

// The degree text of the offset cell in Hall mode: the Hall sector's angle,
// less 360 when the drive's offset is above half a turn; "-----" for a
// code outside the Hall table.
UnicodeString HallModeOffsetText(unsigned hallCode, uint16_t driveOffset);

// Opener of the feedback page (after its link and alarm tests): the sensor
// check dialog, then, on its OK with no alarm, this window modally.
void Vc2OpenEncoderHallPhasing();
