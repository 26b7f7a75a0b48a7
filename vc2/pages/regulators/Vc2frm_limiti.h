// Limits page: the drive's current limit (by control source the drive's own
// percentage, the CiA 402 max current or the Profibus limit) and speed
// limit, with the current limit and the maximum current in amperes.
#pragma once
#include "vc2/main/logic/CurrentLimitBinding.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_limiti : public TPageFrame {
 public:
  // Bits of Vc2Fields::kSettingFlags2.
  enum : unsigned {
    kBitPrecision = kSettingFlags2PrecisionBit,
    kBitCanCurrent = kSettingFlags2CanCurrentBit,
    kBitCanSpeed = 14
  };

  TVC2Frame_limiti(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_limiti;
  TGroupBox* GroupBox_lim_cor;
  TGroupBox* GroupBox_lim_vel;
  TPanel* Panel_CanLimitCorSet;
  TComboBox* ComboBox_CanLimitCorSet;
  TPanel* Panel_flg_CanLimitCorSet;
  TPanel* Panel_limit_cor_precision;
  TComboBox* ComboBox_limit_cor_precision;
  TPanel* Panel_flg_limit_cor_precision;
  TFlowPanel* FlowPanel_limite_corrente;
  TPanel* Panel_limx;
  TPanel* Panel_cor_set;
  TLabel* Label_cor_set;
  TPanel* Panel_cor_max;
  TLabel* Label_cor_max;
  TPanel* Panel_MaxCurrentLimit;
  TPanel* Panel_CanLimitVelSet;
  TComboBox* ComboBox_CanLimitVelSet;
  TPanel* Panel_flg_CanLimitVelSet;
  TFlowPanel* FlowPanel_limite_vel;
  TFlowPanel* FlowPanel_MaxSpeed;
  TTimer* Timer_chk;

  MemoUpDwx<uint16_t>* MemoCurrentLimit = nullptr;
  MemoUpDwx<uint16_t>* MemoSpeedLimit = nullptr;
  MemoUpDwx<uint32_t>* MemoMaxSpeed = nullptr;  // only for CANopen / EtherCAT instances

  float CurrentLimitAmps = 0;       // last computed
  float CurrentLimitAmpsShown = 0;  // last shown in Label_cor_set

  void ComboBox_limit_cor_precisionChange(TObject* sender);
  void ComboBox_CanLimitCorSetChange(TObject* sender);
  void ComboBox_CanLimitVelSetChange(TObject* sender);
  void Timer_chkTimer(TObject* sender);

  void ShowLimitLayout();
  void ShowLimitFlags();
  void ShowMaxCurrent();
  void ShowCurrentLimitAmps();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;

  uint16_t SettingFlags2() const { return ImageU16(Vc2Fields::kSettingFlags2.offset); }

 private:
  void BindCurrentLimit();
};

// The current limit of a view in amperes.
float Vc2CurrentLimitAmps(uint8_t view);
// The maximum current of the drive in amperes; false when the drive-size
// code of the view's image names no row of the model's table.
bool Vc2MaxCurrentAmps(uint8_t view, double& amps);
// Converts the current limit of a view between 0.1 % and 1 % steps after
// bit 7 of SettingFlags2 changed from oldBit to newBit (view 0: a changed
// value is sent).
void Vc2RescaleCurrentLimit(uint8_t view, bool newBit, bool oldBit);

namespace Vc2frm_limiti {
PageWatchList& ListStd();
PageWatchList& ListCan();
PageWatchList& ListPrf();
}  // namespace Vc2frm_limiti
PAGE_UNIT_ACCESS(Vc2frm_limiti, TVC2Frame_limiti, VC2Frame_limiti)
