// The factor result window of the factor pages (CiA 402, Modbus and
// PROFIdrive: one window, configured by the page that opens it): shows the
// position, velocity and acceleration factor pairs computed from the view's
// user-unit description (core/Factor.h) and, on the user's word, writes
// them into the six factor fields of the view's image (1304 .. 1324) and,
// for the connected drive, sends them. A description that does not compute
// (overflow, a unit choice outside its list, a factor of 0) shows its
// overflow message and leaves "Updates" disabled: only pairs that every
// computation gave and that fit their unsigned 32-bit fields are written.
//
// User-interface thread only; images are written under _VC2.ImageLock.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/Factor.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"

class Stbarx;

// The results of the last showing, in field order: position numerator and
// feed, velocity numerator and divisor, acceleration numerator and divisor.
extern double Vc2FactorResults[6];
// Whether each of the three computations reported a valid result.
extern bool Vc2FactorComputedOk[3];
// Image offsets of the six factor fields, in the same order.
extern const uint32_t kVc2FactorOffsets[6];

// FactorsWritable (core/Factor.h) of the last showing's results: all three
// computations valid and every value, as shown (FactorShownValue), fits
// an unsigned 32-bit field and is not 0.
bool Vc2FactorsWritable();

// What the window needs of a product line: its images and their lock, the
// six target fields (field order), the motor type, the link and drive
// state, the write and the wait for the send queue.
struct Vc2FactorToolLine {
  std::mutex* lock;
  uint8_t* (*image)(uint8_t view);
  const uint32_t* targets;      // six
  uint32_t motorType;           // u16 image field
  bool (*linkUp)();             // the drive answers
  bool (*sendReady)();          // "Updates" enabled for the live view
  bool (*driveEnabled)();       // the power stage is on: no factors now
  void (*send)(const void* field);
  bool (*waitSendQueue)(uint16_t n);  // false: lost link or no drain in time
  bool statusBar;               // the VC2 link and alarm cells in the status bar
  double* results;              // the line's record of the results (numerators, then denominators), or null
};
// The VC2 line's.
extern const Vc2FactorToolLine kVc2FactorToolLine;

// Refreshes the CiA 402 factor page of a view after new factors (filled by
// that page's unit; unset: nothing to refresh).
extern void (*g_Vc2RefreshCanFactorPage)(uint8_t view);

class TVC2Form_can_factor_tool : public TForm {
 public:
  // view -1: the frame's CurrentViewIndex.
  explicit TVC2Form_can_factor_tool(TComponent* AOwner, int view = -1, Vc2FactorToolConfig config = {});
  ~TVC2Form_can_factor_tool() override;

  TGroupBox* GroupBox_DS402_Factor;
  TPanel* Panel_position_factor;
  TPanel* Panel_position_factor_num_str;
  TPanel* Panel_position_factor_num;
  TPanel* Panel_position_factor_feed_str;
  TPanel* Panel_position_factor_feed;
  TPanel* Panel_vel_enc_factor;
  TPanel* Panel_vel_enc_factor_num_str;
  TPanel* Panel_vel_enc_factor_num;
  TPanel* Panel_vel_enc_factor_div_str;
  TPanel* Panel_vel_enc_factor_div;
  TPanel* Panel_accel_factor;
  TPanel* Panel_accel_factor_num_str;
  TPanel* Panel_accel_factor_num;
  TPanel* Panel_accel_factor_div_str;
  TPanel* Panel_accel_factor_div;
  TPanel* Panel_buttons;
  TBitBtn* BitBtn_aggiorna;
  TBitBtn* BitBtn_close;
  TPanel* StatusBar_Com;
  TTimer* Timer_monitor_seriale;

  void FormShow(TObject* Sender);
  void BitBtn_aggiornaClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);

  const Vc2FactorToolConfig& Config() const { return config_; }
  const Vc2FactorToolLine& Line() const { return config_.line ? *config_.line : kVc2FactorToolLine; }
  // The view the window works on.
  uint8_t View() const;
  // False when the last showing's results may not be written.
  bool Writable() const { return writable_; }

 private:
  void ReloadPage(uint8_t view);
  Stbarx* stbar_ = nullptr;
  unsigned ticks_ = 0;
  int view_;
  Vc2FactorToolConfig config_;
  bool writable_ = true;
};
extern TVC2Form_can_factor_tool* VC2Form_can_factor_tool;

// The window's texts for a view.
void Vc2CanFactorToolTexts(uint8_t view);
// Opens the window modally for a view and a factor page (the pages'
// "Calculates fact." through Vc2FrameServices::ShowFactorTool).
void Vc2ShowFactorTool(uint8_t view, const Vc2FactorToolConfig& configuration);
// The same for the CiA 402 page of the frame's view.
void Vc2ShowCanFactorTool();
