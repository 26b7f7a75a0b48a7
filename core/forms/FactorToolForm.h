// The factor result window of the factor pages (CiA 402, Modbus and
// PROFIdrive: one window, configured by the page that opens it, on the
// line the configuration names, core/FactorTool.h): shows the position,
// velocity and acceleration factor pairs computed from the view's
// user-unit description (core/Factor.h) and, on the user's word, writes
// them into the six factor fields of the view's image and, for the
// connected drive, sends them. A description that does not compute
// (overflow, a unit choice outside its list, a factor of 0) shows its
// overflow message and leaves "Updates" disabled: only pairs that every
// computation gave and that fit their unsigned 32-bit fields are written.
//
// User-interface thread only; images are written under the line's lock.
#pragma once
#include <cstdint>

#include "core/Factor.h"
#include "core/FactorTool.h"
#include "platform/ui/Vcl.h"

class Stbarx;

// The results of the last showing, in field order: position numerator and
// feed, velocity numerator and divisor, acceleration numerator and divisor.
extern double FactorToolResults[6];
// Whether each of the three computations reported a valid result.
extern bool FactorToolComputedOk[3];

// FactorsWritable (core/Factor.h) of the last showing's results: all three
// computations valid and every value, as shown (FactorShownValue), fits
// an unsigned 32-bit field and is not 0.
bool FactorToolWritable();

class TFactorToolForm : public TForm {
 public:
  // view -1: the frame's CurrentViewIndex; the configuration names its line.
  TFactorToolForm(TComponent* AOwner, int view, const FactorToolConfig& config);
  ~TFactorToolForm() override;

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

  const FactorToolConfig& Config() const { return config_; }
  const FactorToolLine& Line() const { return *config_.line; }
  // The view the window works on.
  uint8_t View() const;
  // False when the last showing's results may not be written.
  bool Writable() const { return writable_; }

 private:
  void ReloadPage(uint8_t view);
  Stbarx* stbar_ = nullptr;
  unsigned ticks_ = 0;
  int view_;
  FactorToolConfig config_;
  bool writable_ = true;
};
extern TFactorToolForm* FactorToolWindow;

// The window's texts for a view.
void FactorToolTexts(uint8_t view);
// Opens the window modally for a view and a factor page, on the line the
// configuration names (the pages' "Calculates fact.").
void ShowFactorToolWindow(uint8_t view, const FactorToolConfig& configuration);
