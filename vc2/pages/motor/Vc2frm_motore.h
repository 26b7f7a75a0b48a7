// Motor data page: the motor type and, on one of three hidden tabs chosen by
// it, the nameplate and parameters of PM and DC motors, the V/Hz settings
// of an induction motor (frequency jumps, the five-point V/Hz table with
// its in-cell editor and "Align", the curve on a small chart) and the FOC
// settings of an induction motor (nameplate, an estimate of the equivalent
// circuit computed here, the auto-tuning data, the observer settings).
//
// The page polls one of three watch lists every 100 ms by the motor type.
// Its two identification buttons open the commissioning windows after the
// page's own question; while the view-0 instance exists the page offers
// those windows its reload and the refresh of the identification results
// (g_Vc2PageRefresh).
//
// On drive models 0 and 3, which know no induction motor, a stored
// induction type shows as type 0; the image keeps what it holds until the
// user chooses a type, so opening the page never writes the drive.
#pragma once
#include <memory>
#include <vector>

#include "vc2/main/logic/Vc2MotorCalc.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/motor/Vc2CurveChart.h"

class TVC2Frame_motore : public TPageFrame {
 public:
  // Bits of MotorFlag2 used here.
  enum : unsigned {
    kBitParamSource = 1,
    kShiftFluxObserver = 2,  // bits 2-3
    kBitLmCurve = 5,
    kShiftSensorless = 6,    // bits 6-7
    kBitIpm = 8,
    kBitSlipComp = 13,
  };

  TVC2Frame_motore(TComponent* owner, uint8_t view);
  ~TVC2Frame_motore() override;

  // ---- controls
  TGroupBox* GroupBox_dati_motore;
  TPanel* Panel_motor_type;
  TComboBox* ComboBox_motor_type;
  TPageControl* PageControl_mot;
  TTabSheet* TabSheet_MotSincrono;
  TTabSheet* TabSheet_MotAsincVF;
  TTabSheet* TabSheet_MotAsincFoc;

  // PM / DC tab
  TPanel* Panel_MotBruslessType_Tar;
  TPanel* Panel_MotBruslessType;
  TComboBox* ComboBox_MotBruslessType;
  TPanel* Panel_flgMotBruslessType;
  TBitBtn* BitBtn_mot_brushless_tar;
  TPanel* Panel_mot_brushless_comuni;
  TFlowPanel* FlowPanel_vel_nom_mot_sincr;
  TFlowPanel* FlowPanel_corr_nom_mot_sincr;
  TFlowPanel* FlowPanel_corr_picco_mot_sincr;
  TFlowPanel* FlowPanel_corr_stallo;
  TFlowPanel* FlowPanel_volt_nom_mot_sincr;
  TPanel* Panel_poli_motore_mot_sincr;
  TComboBox* ComboBox_poli_motore_rotativo;
  TPanel* Panel_poli_motore_linear;
  TPanel* Panel_mot_br_spm_rs_lx_flx;
  TFlowPanel* FlowPanel_resist_fase_mot_sincr;
  TFlowPanel* FlowPanel_indutt_sincrona;
  TFlowPanel* FlowPanel_flux_magnete;
  TPanel* Panel_mot_br_ipm_rs_lx_flx;
  TFlowPanel* FlowPanel_BrRs;
  TFlowPanel* FlowPanel_BrLd;
  TFlowPanel* FlowPanel_BrLq;
  TFlowPanel* FlowPanel_BrFluxM;
  TPanel* Panel_VelMaxdeflux_str;
  TPanel* Panel_VelMaxdeflux_dat;
  TFlowPanel* FlowPanel_Kt_sincr;
  TFlowPanel* FlowPanel_I2t_time_mot_sincr;
  TFlowPanel* FlowPanel_passo_polare;
  TPanel* Panel_MotDcVoltflt_str;
  TPanel* Panel_MotDcVoltflt_dat;

  // V/Hz tab
  TGroupBox* GroupBox_targa_VF;
  TFlowPanel* FlowPanel_vel_nom_mot_asincr_VF;
  TFlowPanel* FlowPanel_corr_nom_mot_asincr_VF;
  TFlowPanel* FlowPanel_volt_nom_mot_asincr_VF;
  TFlowPanel* FlowPanel_fnom_mot_asincr_VF;
  TFlowPanel* FlowPanel_pf_nom_VF;
  TFlowPanel* FlowPanel_I2t_time_mot_asincr_VF;
  TFlowPanel* FlowPanel_vhz_cor_limit_kp;
  TFlowPanel* FlowPanel_vhz_cor_limit_ki;
  TPanel* Panel_SlipCompVH;
  TCheckBox* CheckBox_SlipCompVH;
  TPanel* Panel_SlipCompVH_on_off;
  TPanel* Panel_flgSlipCompVH;
  TGroupBox* GroupBox_salti_frequenza;
  TFlowPanel* FlowPanel_f_jump[4];
  TFlowPanel* FlowPanel_df_jump[4];
  TGroupBox* GroupBox_voltage_freq;
  TPanel* Panel_graph;
  TStringGrid* StringGrid_VHz_dati;
  TFlowPanel* FlowPanel_dat_grid_u16;
  TPopupMenu* PopupMenuVHz;
  TMenuItem* Popup_Allinea_VHz;

  // FOC tab
  TGroupBox* GroupBox_nameplate_par;
  TFlowPanel* FlowPanel_vel_nom_mot_asincr_foc;
  TFlowPanel* FlowPanel_corr_nom_mot_asincr_foc;
  TFlowPanel* FlowPanel_volt_nom_mot_asincr_foc;
  TFlowPanel* FlowPanel_resist_fase_mot_asincr_foc;
  TFlowPanel* FlowPanel_fnom_mot_asincr_foc;
  TFlowPanel* FlowPanel_pf_nom;
  TGroupBox* GroupBox_motor_par;
  TPanel* Panel_ImMotSetParStima;
  TComboBox* ComboBox_ImMotSetParStima;
  TPanel* Panel_flg_ImMotSetParStima;
  TPanel* Panel_plate_str;
  TPanel* Panel_ImRs;
  TPanel* Panel_CorLm_dat;
  TPanel* Panel_ImLm_dat;
  TPanel* Panel_ImLlt_dat;
  TPanel* Panel_TauR_dat;
  TPanel* Panel_poli_mot_str;
  TPanel* Panel_poli_mot_dat;
  TPanel* Panel_man_tar_srt;
  TBitBtn* BitBtn_mot_im_tar;
  TFlowPanel* FlowPanel_ImRs;
  TFlowPanel* FlowPanel_CorLm;
  TFlowPanel* FlowPanel_Lm;
  TFlowPanel* FlowPanel_Llt;
  TFlowPanel* FlowPanel_TauR;
  TPanel* Panel_ImMotEnableCurvaLm;
  TCheckBox* CheckBox_ImMotEnableCurvaLm;
  TPanel* Panel_ImMotEnableCurvaLm_on_off;
  TPanel* Panel_flg_ImMotEnableCurvaLm;
  TFlowPanel* FlowPanel_I2t_time_mot_asincr_foc;
  TGroupBox* GroupBox_impostazioni;
  TPageControl* PageControl_IM_Observer;
  TTabSheet* PageControl_IM_ObserverWithSensor;
  TTabSheet* PageControl_IM_ObserverSensorless;
  TPanel* Panel_ImMotSetFluxStima;
  TComboBox* ComboBox_ImMotSetFluxStima;
  TPanel* Panel_flg_ImMotSetFluxStima;
  TFlowPanel* FlowPanel_g_mix;
  TPanel* Panel_ImMotSensorlessType;
  TComboBox* ComboBox_ImMotSensorlessType;
  TPanel* Panel_flgImMotSensorlessType;
  TPageControl* PageControl_Sensorless_IM;
  TTabSheet* TabSheet_IM_Luenberger;
  TTabSheet* TabSheet_IM_Kalman;
  TTabSheet* TabSheet_IM_MixVoltCor;
  TFlowPanel* FlowPanel_kp_vel_lbr;
  TFlowPanel* FlowPanel_ki_vel_lbr;
  TFlowPanel* FlowPanel_IM_cov_cor;
  TFlowPanel* FlowPanel_IM_cov_flux;
  TFlowPanel* FlowPanel_IM_cov_vel;
  TFlowPanel* FlowPanel_IM_noise;
  TFlowPanel* FlowPanel_g_mix_sless;

  TTimer* Timer_chk = nullptr;
  TTimer* Timer_chk_dat = nullptr;

  // ---- editors (the grid editor is not among the page's 51)
  std::unique_ptr<MemoUpDwx<uint16_t>> GridEditor;
  std::unique_ptr<Vc2CurveChart> Chart;

  // ---- per-instance state
  InductionMotorEstimate Estimate;
  uint8_t PolePairs = 0;               // of the last estimate; 0 unknown
  Vc2MotorNameplate EstimateInputs;    // the nameplate the estimate was last computed from
  uint16_t CurvePoints[10] = {};       // F1..F5, V1..V5 the curve was last drawn from
  std::vector<double> CurveSamples;    // the samples last drawn
  int GridPanelTop = 0, GridPanelLeft = 0;
  bool GridReady = false;

  // ---- handlers
  void ComboBox_motor_typeChange(TObject* sender);
  void ComboBox_poli_motore_rotativoChange(TObject* sender);
  void ComboBox_ImMotSetParStimaChange(TObject* sender);
  void ComboBox_ImMotSetFluxStimaChange(TObject* sender);
  void ComboBox_ImMotSensorlessTypeChange(TObject* sender);
  void ComboBox_MotBruslessTypeChange(TObject* sender);
  void CheckBox_ImMotEnableCurvaLmClick(TObject* sender);
  void CheckBox_SlipCompVHClick(TObject* sender);
  void BitBtn_mot_im_tarClick(TObject* sender);
  void BitBtn_mot_brushless_tarClick(TObject* sender);
  void StringGrid_VHz_datiDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_VHz_datiSelectCell(TObject* sender, int col, int row, bool& canSelect);
  void Popup_Allinea_VHzClick(TObject* sender);
  void Timer_chkTimer(TObject* sender);
  void Timer_chk_datTimer(TObject* sender);
  // The curve drawn again when its points changed; the estimate column and
  // the grid editor's place followed.
  void LookAtCurve();
  void LookAtEstimateAndGrid();

  // ---- operations
  void ShowMotorType();
  void ShowObserverTab();
  void ShowGMixRow();
  void ShowParameterSource();
  void ShowMotorFlagWord();
  void ShowNameplateEstimate(bool force);
  void DrawVhzCurve();
  void PlaceVhzEditor(int col, int row);
  void RefreshMotorEditors();
  void RefreshIdentEditors();
  void RefreshSensorEditors();
  void RefreshVhzEditors();
  void RefreshLuenbergerEditors();
  void RefreshKalmanEditors();
  void RefreshMixVoltEditors();

  // The motor type the page shows: the stored one, or 0 for an induction
  // type on a drive model that knows none.
  uint16_t ShownMotorType() const;
  uint16_t MotorFlag2() const;
  // The ten V/Hz point fields of this view's image (F1..F5, V1..V5).
  void ReadVhzPoints(uint16_t points[10]) const;

  // ---- the page pattern
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  PageWatchList* PolledList() override;
  uint32_t ReadInterval() const override { return 100; }
  void ResolveLists() override;

  // The editor hosted by a panel (null when none of that type).
  MemoUpDwx<uint16_t>* E16(TFlowPanel* host) const;
  MemoUpDwx<uint32_t>* E32(TFlowPanel* host) const;

 private:
  void ShowEditors(std::initializer_list<TFlowPanel*> hosts) const;
  void StoreFlagBits(unsigned shift, unsigned width, unsigned value);
  void ShowFlagControls();
  void LayoutSyncTab();
  void AskAndOpenIdentification(bool induction);
  bool LiveLinkAnswers() const;
  void ShowLiveValues(const PageRefreshGate& gate);
  // The polled list's fields as the last refresh found them (kept for
  // their room: a tick allocates nothing).
  struct PolledPlace {
    const void* shown;
    bool leftOut;
  };
  std::vector<PolledPlace> polledPlaces_;
};

namespace Vc2frm_motore {
PageWatchList& ListSync();
PageWatchList& ListVhz();
PageWatchList& ListFoc();
}  // namespace Vc2frm_motore
PAGE_UNIT_ACCESS(Vc2frm_motore, TVC2Frame_motore, VC2Frame_motore)

// The name of a feedback type for the settings group's caption, by drive
// model, in the UI language; "-----" for a type the model's list lacks.
UnicodeString Vc2MotoreFeedbackName(unsigned model, uint16_t type);
