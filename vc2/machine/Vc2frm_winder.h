// Winder main page ("Avv/Svol/Guida" under the control trees of I/O,
// Modbus, CANopen/EtherCAT, Profinet and EtherNet/IP): the role of the
// connected drive in the winding line (winder, unwinder or wire guide) and
// the parameters of that role, one sheet per role:
//   - winder: application type, reference kind (velocity or position),
//     speed reference (internal or analog), ramps and current limits, with
//     the measured radii and line speed;
//   - unwinder: dancer reference and axes ratio, with the dancer voltage;
//   - wire guide: strokes, continuous or step mode, phase shift and jog.
// The "Winder flags" word (kWinderFlags) is shared by every winder page.
#pragma once
#include <cstdint>

#include "pages/PageWidgets.h"
#include "vc2/machine/Vc2WinderParts.h"
#include "vc2/main/logic/CurrentLimitBinding.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// Bits of Vc2Fields::kWinderFlags.
enum : unsigned {
  kWinderAnalogRefBit = 0,      // 1: analog speed reference
  kWinderSpeedReverseBit = 1,
  kWinderComAlarmBit = 2,       // 1: drive-communication alarm resets itself
  kWinderRemoteUnwinderBit = 3,
  kWinderRemoteWireGuideBit = 4,
  kWinderStepModeBit = 5,       // 1: wire guide in step mode
  kWinderVelErrorBit = 6,
  kWinderFaultRampBit = 7,      // 1: fault reaction is a deceleration ramp
  kWinderPositionRefBit = 8,    // 1: the winder follows a position reference
  kWinderAutoStopBit = 9,
};

// The sheet of a role: 0 winder, 1 unwinder, 2 wire guide; a role the page
// does not know shows the winder sheet.
inline int WinderSheetOf(uint16_t role) { return role <= 2 ? role : 0; }

// How the winder sheet shows its speed editors under an application type:
// type 1 (winder with wire guide) in whole numbers (the offset in tenths)
// without units and without the radius panel; types 0 and 2 with three
// decimals; any other type leaves the page as it is.
struct WinderSpeedScale {
  bool known = false;
  uint16_t speedDecimals = 3;   // internal reference, full scale, acceleration, deceleration
  uint16_t offsetDecimals = 3;  // analog offset
  bool units = true;
  bool radiusPanel = true;
};
WinderSpeedScale WinderSpeedScaleOf(uint16_t applicationType);

class TVC2Frame_Winder : public TPageFrame, public WinderRadiusRows {
 public:
  TVC2Frame_Winder(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_avvolgitore_svolgitore;
  TPanel* Panel_Winder_Mode;
  TComboBox* ComboBox_Winder_Mode;
  TPageControl* PageControl_winder;
  TTabSheet* TabSheet_Avvolgitore;
  TTabSheet* TabSheet_Svolgitore;
  TTabSheet* TabSheet_Guidafilo;
  // winder sheet
  TPanel* Panel_Winder_TypeApp;
  TComboBox* ComboBox_Winder_TypeApp;
  TPanel* Panel_AvvRifVelPos;
  TComboBox* ComboBox_AvvRifVelPos;
  TPanel* Panel_flag_AvvRifVelPos;
  TPageControl* PageControl_AvvRifVelPos;
  TTabSheet* TabSheet_AvvRifVel;
  TTabSheet* TabSheet_AvvRifPos;
  TPanel* Panel_Winder_VelRiType;
  TComboBox* ComboBox_Winder_VelRiType;
  TPanel* Panel_flag_VelRiType;
  TPageControl* PageControl_Winder_VelRiType;
  TTabSheet* TabSheet_VelRiType_Interna;
  TTabSheet* TabSheet_VelRiType_Analog;
  TFlowPanel* FlowPanel_VelRifInterna;
  TFlowPanel* FlowPanel_VelRifAnFs;
  TFlowPanel* FlowPanel_VelRifAnOffset;
  TFlowPanel* FlowPanel_AvvolPos;
  TGroupBox* GroupBox_Avvolg_rif;
  TFlowPanel* FlowPanel_speed_accel;
  TFlowPanel* FlowPanel_speed_decel;
  TFlowPanel* FlowPanel_speed_time_jerk;
  TFlowPanel* FlowPanel_limite_corrente;
  TFlowPanel* FlowPanel_LimCorRif0;
  // unwinder sheet
  TFlowPanel* FlowPanel_BallRif;
  TGroupBox* GroupBox_axes_ratio;
  TFlowPanel* FlowPanel_RatioNum;
  TFlowPanel* FlowPanel_RatioDen;
  TPanel* Panel_DancerVoltMis_str;
  TPanel* Panel_DancerVoltMis_dat;
  // wire-guide sheet
  TFlowPanel* FlowPanel_PosDeltaAvvolgitore;
  TFlowPanel* FlowPanel_GuidafiloQuotaMax;
  TFlowPanel* FlowPanel_GuidafiloQuotaMin;
  TPanel* Panel_ModoGuidafilo;
  TComboBox* ComboBox_ModoGuidafilo;
  TPanel* Panel_flag_ModoGuidafilo;
  TPageControl* PageControl_ModoGuidafilo;
  TTabSheet* TabSheet_Guidafilo_Modo_Continuo;
  TTabSheet* TabSheet_Guidafilo_Modo_Step;
  TFlowPanel* FlowPanel_GdfRound;
  TFlowPanel* FlowPanel_PosStep;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_pos_accel;
  TFlowPanel* FlowPanel_pos_decel;
  TFlowPanel* FlowPanel_pos_jerk;
  TGroupBox* GroupBox_Sfasamento;
  TFlowPanel* FlowPanel_SfasaVel;
  TFlowPanel* FlowPanel_SfasaRamp;
  TGroupBox* GroupBox_Jog_guidafilo;
  TFlowPanel* FlowPanel_GuidaFiloJogVel;
  TFlowPanel* FlowPanel_GuidaFiloJogRamp;

  MemoUpDwx<int16_t>* MemoVelInterna = nullptr;
  MemoUpDwx<uint16_t>* MemoVelFs = nullptr;
  MemoUpDwx<int16_t>* MemoVelOffset = nullptr;
  MemoUpDwx<uint16_t>* MemoAccel = nullptr;
  MemoUpDwx<uint16_t>* MemoDecel = nullptr;
  MemoUpDwx<uint16_t>* MemoCurrentLimit = nullptr;

  uint16_t Flags() const { return ImageU16(Vc2Fields::kWinderFlags.offset); }
  uint16_t Role() const { return ImageU16(Vc2Fields::kMode.offset); }
  uint16_t ApplicationType() const { return ImageU16(Vc2Fields::kApplicationType.offset); }

  CurrentLimitField Binding() const;
  void WinderBindCurrentLimit();
  void WinderApplyApplicationType();
  void WinderPlaceSpeedReference();
  // Sheets, tabs, the speed editors and the data panel from the role, the
  // application type and bits 0, 5 and 8 of the flags (user's change or
  // the drive's alike).
  void WinderLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  // A refused list passes the turn to the other one.
  bool SkipsRefusedRequest() const override { return true; }
  uint8_t PollMode(PageWatchList& list) override;

 private:
  struct Laid {
    uint16_t role = 0xFFFF, type = 0xFFFF, bits = 0xFFFF;
  } laidOut_;
};

namespace Vc2frm_Winder {
// The role lists (0 winder, 1 unwinder, 2 wire guide) and the current-limit
// list polled under a control source.
PageWatchList& RoleList(uint16_t role);
PageWatchList& CurrentLimitList(uint16_t controlSource);
}  // namespace Vc2frm_Winder
PAGE_UNIT_ACCESS(Vc2frm_Winder, TVC2Frame_Winder, VC2Frame_Winder)
