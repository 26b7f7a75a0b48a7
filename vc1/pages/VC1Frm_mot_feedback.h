// "Feedback" (under "Dati Motore"): the position sensor of the motor on a
// VC1 drive. A combo picks one of five feedback types (incremental encoder
// without or with Halls, Halls only, SSI encoder, sensorless); a page
// control with hidden tabs shows that type's sheet, the sensorless sheet
// with three tabs of observer parameters.
//
// The view-0 instance polls one of fourteen lists: type x bus group
// (CANopen names 32-bit values as one object, the other control types as
// two registers, and the lists differ) x the sensorless tab; the encoder
// with Halls every 40 ms, the others after more than 100 ms; a type outside
// 0..4 polls nothing. It takes changed values from the drive under a
// fieldbus; under I/O control (or while the PC commands the drive) only the
// application offset follows, once a difference held for 41 ticks. It
// draws the Hall sensor view (core/forms/HallDial.h) only when the Hall
// code, the electrical angle or the encoder offset changed, and has a run-
// time "Home" button that copies the encoder position into the application
// offset. The zeroing and cogging buttons test the link and the drive's
// alarm and then open the windows through vc1/main/Vc1Commissioning.h.
// User-interface thread only; the status record is read under
// _VC1.ImageLock.
#pragma once
#include "pages/MotFeedbackControls.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mot_feedback : public TVC1PageFrame, public MotFeedbackControls {
 public:
  TVC1Frame_mot_feedback(TComponent* owner, uint8_t view);

  // The controls the line alone has (the others: MotFeedbackControls).
  // ---- sheet 3: SSI encoder
  TFlowPanel* FlowPanel_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_encoder_bit_multi_turn;
  TFlowPanel* FlowPanel_offset_multigiro;
  TBitBtn* BitBtn_home = nullptr;  // view 0 only, made at run time

  // ---- sheet 4: sensorless
  TPageControl* PageControl_klm;
  TFlowPanel* FlowPanel_cov_cor;
  TFlowPanel* FlowPanel_cov_vel;
  TFlowPanel* FlowPanel_cov_thx;
  TFlowPanel* FlowPanel_noise;

  // Editors the page addresses by name.
  MemoUpDwx<uint32_t>* MemoPulses[2] = {nullptr, nullptr};     // sheets 0 and 1
  MemoUpDwx<uint16_t>* MemoOffset[3] = {nullptr, nullptr, nullptr};  // sheets 1, 2, 3
  MemoUpDwx<uint16_t>* MemoSingleTurn = nullptr;
  MemoUpDwx<uint16_t>* MemoMultiTurn = nullptr;
  MemoUpDwx<int32_t>* MemoAppOffset = nullptr;

  // The canvases the dials draw on (tests give recording canvases; null:
  // the images' own) and how often each was drawn.
  TCanvas* DialCanvas[2] = {nullptr, nullptr};
  unsigned DialDraws = 0;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  uint32_t ReadInterval() const override;
  void ResolveLists() override;

  // Handlers.
  void ComboBox_feedback_typeChange(TObject*);
  void CheckBox_feedback_reverseClick(TObject*);
  void CheckBox_coggingClick(TObject* sender);
  void ComboBox_enc_type_inputChange(TObject* sender);
  void ComboBox_modo_fasa_mot_encChange(TObject*);
  void ComboBox_zero_crossChange(TObject*);
  void BitBtn_reset_encoder_autofasaClick(TObject*);
  void BitBtn_azzera_encoder_and_hallClick(TObject*);
  void BitBtn_azzera_encoder_SSIClick(TObject*);
  void BitBtn_cmp_cog_encoder_and_hallClick(TObject*);
  void BitBtn_cog_dat_encoder_and_hallClick(TObject*);
  void BitBtn_homeClick(TObject*);
  void Timer_chkTimer(TObject*);
  void KlmTabShow(TObject* sheet);
  void StringGrid_HallDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);

  // The Hall sensor view of view 0 (nothing for view 1).
  void UpdateLiveView();

 private:
  uint16_t Type() const;
  uint16_t Flags() const;
  void WriteFlags(uint16_t flags);
  void ShowTypeDisplay();
  void ShowFlagDisplays();
  void ShowResolution(uint32_t pulses);
  void ShowAutophasingPanel();
  void DrawDials(unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight);
  void RepaintGrids();
  // The link and alarm tests of the zeroing and cogging buttons: true when
  // the window may open.
  bool MayOpenProcedure() const;
};

namespace VC1Frm_mot_feedback {
// List of a feedback type 0..3, or for type 4 of the sensorless tab
// (0 covariances, 1 start parameters, 2 settings), in the CANopen group or
// the other one.
PageWatchList& List(bool canOpen, uint16_t type, int sensorlessTab);
}  // namespace VC1Frm_mot_feedback
PAGE_UNIT_ACCESS(VC1Frm_mot_feedback, TVC1Frame_mot_feedback, VC1Frame_mot_feedback)

// PageLoad of the page for a view when it exists (the cogging and sensor
// calibration windows call it with view 0 after a completed procedure).
void Vc1MotFeedbackPageLoad(uint8_t view);
