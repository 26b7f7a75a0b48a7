// The CiA 402 factor result window: shows the position, velocity and
// acceleration factor pairs computed from the view's user-unit description
// (core/Factor.h) and, on the user's word, writes them into the six factor
// fields of the view's image (1304 .. 1324) and, for the connected drive,
// sends them. A pair is written only when every computation is valid and
// every value fits its unsigned 32-bit field; otherwise the window shows
// the values and says that nothing was written.
//
// User-interface thread only; images are written under _VC2.ImageLock.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class Stbarx;

// The results of the last showing, in field order: position numerator and
// feed, velocity numerator and divisor, acceleration numerator and divisor.
extern double Vc2FactorResults[6];
// Whether each of the three computations reported a valid result.
extern bool Vc2FactorComputedOk[3];
// Image offsets of the six factor fields, in the same order.
extern const uint32_t kVc2FactorOffsets[6];

// A result as shown and written: truncated toward zero (2.9 -> 2,
// -2.9 -> -2); 0 for a value that is not a number.
int64_t Vc2FactorShownValue(double v);
// True when all three computations are valid and every value fits an
// unsigned 32-bit field.
bool Vc2FactorsWritable();

// Refreshes the CiA 402 factor page of a view after new factors (filled by
// that page's unit; unset: nothing to refresh).
extern void (*g_Vc2RefreshCanFactorPage)(uint8_t view);

class TVC2Form_can_factor_tool : public TForm {
 public:
  explicit TVC2Form_can_factor_tool(TComponent* AOwner);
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

 private:
  Stbarx* stbar_ = nullptr;
  unsigned ticks_ = 0;
};
extern TVC2Form_can_factor_tool* VC2Form_can_factor_tool;

// The window's texts for a view.
void Vc2CanFactorToolTexts(uint8_t view);
// Opens the window modally (the factor page's "Calcola Fattori" button).
void Vc2ShowCanFactorTool();
