// The factor page of the Modbus, CiA 402 and PROFIdrive trees: one frame
// class, three configurations, on the fields of the line that opens it. It
// shows and edits the six user-unit factor fields of the drive and the
// polarity bits of its bus, and edits the view's FactorAppRecord
// (core/FactorRecord.h: the mechanics between motor and load, the user
// units, the custom label), which lives in the settings and in .ftl factor
// files, never in the drive. "Calculates fact." opens the factor tool
// (core/forms/FactorToolForm.h) through the line's fields (unset: the
// function is not available yet); the tool writes the six factors.
//
// Configurations (FactorPageConfig, filled by each line for its trees):
//   - Modbus (Modbus, EtherNet/IP and I/O trees): a polarity bit for
//     position and one for velocity, one list of the eight fields;
//   - CiA 402 (CANopen and EtherCAT trees): the polarity byte, bit 7
//     position and bit 6 velocity, taken whole from the drive; seven
//     fields; the tool computes without the page's overflow check;
//   - PROFIdrive (Profinet and Profibus trees): the polarity bits only
//     under Profinet (list of eight, read as Profinet, kind 3), the six
//     factors alone under Profibus (kind 4).
// A line whose fields say so reads every list with the bus kind the
// dictionary found its first field under.
// The offline page (view 1) lays out by the control source its image holds
// (the loaded file's), not by the live drive's.
//
// User-interface thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FactorRecord.h"
#include "core/FactorTool.h"
#include "core/forms/MemoUpDwx.h"
#include "pages/PagePattern.h"

class TOpenDialog;
class TSaveDialog;

class TPageFrame;

// The line a factor page works on and its fields there.
struct FactorPageFields {
  const PageLine* line;
  // The six factor fields: position numerator and feed (denominator),
  // velocity numerator and divisor, acceleration numerator and divisor.
  uint32_t factors[6];
  uint32_t motorType;  // u16: 1 linear motor
  uint32_t polePitch;  // u32, µm
  // The factor editors' limits: false from the dictionary, true given by
  // the page (numerators 0, denominators 1, up to 4294967295).
  bool pageLimits;
  // Opens the result window for a view (null: the function is not
  // available).
  void (*showTool)(uint8_t view, FactorToolKind kind);
  uint32_t controlSource;  // u16: the control source an offline image holds
  // The lists read with the bus kind the dictionary found their first
  // field under (false: as the line's page pattern reads).
  bool firstItemBusKind;
};

struct FactorPageConfig {
  FactorToolKind kind;
  // The polarity check boxes: field, its size (1 or 2), bit, and the
  // writer of the bit when a shared one owns the field (null: the page
  // sets the bit in its view's image and sends the field from view 0).
  struct Polarity {
    uint32_t offset;
    uint8_t size;
    unsigned bit;
    uint16_t (*write)(TPageFrame* frame, bool on) = nullptr;
  };
  Polarity position;
  Polarity velocity;
  // The page's lists: [0] read under a control source that shows the
  // polarity, [1] (PROFIdrive only) the six factors alone.
  PageWatchList* lists[2];
  const FactorPageFields* fields;
};

// The unit lists and unit texts: core/FactorUnits.h.

class TFactorPageFrame : public TPageFrame {
 public:
  TFactorPageFrame(TComponent* owner, uint8_t view, const FactorPageConfig& config);
  ~TFactorPageFrame() override;
  const FactorPageConfig& Config;

  // Drive fields.
  TGroupBox* GroupBox_mdb_factor;
  TPanel* Panel_position_factor;  // CiA 402: the three captioned panels
  TPanel* Panel_vel_enc_factor;
  TPanel* Panel_accel_factor;
  TFlowPanel* FlowPanel_pos_factor_num;
  TFlowPanel* FlowPanel_pos_factor_den;
  TFlowPanel* FlowPanel_vel_factor_num;
  TFlowPanel* FlowPanel_vel_factor_den;
  TFlowPanel* FlowPanel_acc_factor_num;
  TFlowPanel* FlowPanel_acc_factor_den;
  TGroupBox* GroupBox_polarity;
  TCheckBox* CheckBox_pos_polarity;
  TPanel* Panel_pos_polarity_on_off;
  TPanel* Panel_par_pos_flg_dat_pos_polarity;  // CiA 402: the polarity byte
  TCheckBox* CheckBox_vel_polarity;
  TPanel* Panel_vel_polarity_on_off;
  TPanel* Panel_par_set_flg_dat_vel_polarity;

  // The mechanics.
  TGroupBox* GroupBox_application;
  TPanel* Panel_application_type;
  TComboBox* ComboBox_appl_mot_rotativo;
  TPanel* Panel_type_appl_mot_linerare;
  TPageControl* PageControl_factor_tool;
  TTabSheet* TabSheets[9];  // types 0..7, then the linear motor
  TImage* Pictures[9];
  TGroupBox* GearGroups[7];
  TGroupBox* DataGroups[9];  // types 1..7 and the linear motor (0 unused)
  TFlowPanel* FlowPanel_gear_mot[7];
  TFlowPanel* FlowPanel_gear_load[7];
  TFlowPanel* FlowPanel_diametro_adl_01;
  TFlowPanel* FlowPanel_diametro_ancp_02;
  TFlowPanel* FlowPanel_passo_denti_03;
  TFlowPanel* FlowPanel_num_denti_ancd_03;
  TFlowPanel* FlowPanel_diametro1_atcp_04;
  TFlowPanel* FlowPanel_diametro2_atcp_04;
  TFlowPanel* FlowPanel_num_denti1_atcd_05;
  TFlowPanel* FlowPanel_num_denti2_atcd_05;
  TFlowPanel* FlowPanel_passo_vite_06;
  TFlowPanel* FlowPanel_passo_vite_07;
  TPanel* LengthUnitPanels[5];  // types 1, 2, 3, 6, 7
  TPanel* Panel_passo_polare;
  TPanel* Panel_passo_polare_dat;

  // Units.
  TGroupBox* GroupBox_unita_mis_applicazione;
  TPanel* Panel_unita_di_misura_app_pos;
  TComboBox* ComboBox_app_unit_mis_list;
  TPanel* Panel_type_appl_mot_rotativo_vel_acc;
  TPanel* Panel_unita_di_misura_app_vel;
  TComboBox* ComboBox_app_unit_mis_vel_list;
  TPanel* Panel_unita_di_misura_app_acc;
  TComboBox* ComboBox_app_unit_mis_acc_list;
  TGroupBox* GroupBox_unita_di_misura;
  TPanel* Panel_position;
  TPanel* Panel_velocita;
  TPanel* Panel_accel;
  TComboBox* ComboBox_pos_unit_mis;
  TComboBox* ComboBox_vel_unit_mis;
  TComboBox* ComboBox_acc_unit_mis;
  TPanel* Panel_unita_pos_mis_mot;
  TPanel* Panel_unita_vel_mis_mot;
  TPanel* Panel_unita_acc_mis_mot;
  TGroupBox* GroupBox_custom_label;
  TPanel* Panel_label;
  TEdit* Edit_label_unit_mis_str;
  TFlowPanel* FlowPanel_label_dat_input;
  TFlowPanel* FlowPanel_label_unit_mis_rev;
  TPanel* Panel_label_unit_mis_rev;
  TPanel* Panel_Impulsi_giro_Normalizzati;
  TPanel* Panel_encoder_risoluzione_giro_dat;
  TBitBtn* BitBtn_calcola_fattori;
  TBitBtn* BitBtn_open;
  TBitBtn* BitBtn_save;
  TOpenDialog* OpenDialog_open;
  TSaveDialog* SaveDialog_save;

  // The record of the frame's view.
  FactorAppRecord& Record() const;
  // Motor type 1 of the view: linear motor.
  bool LinearMotor() const;
  // Whether the polarity group is in use (PROFIdrive: only under Profinet).
  bool PolarityShown() const;
  // The control source this view lays out by.
  uint16_t LayoutControlSource() const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  uint8_t PollMode(PageWatchList& list) override;

  void ComboBox_appl_mot_rotativoChange(TObject*);
  void UnitComboChange(unsigned quantity);
  void AppUnitComboChange(unsigned which);
  void Edit_label_unit_mis_strChange(TObject*);
  void Edit_label_unit_mis_strKeyPress(TObject*, wchar_t& key);
  void PolarityClick(bool position);
  void BitBtn_calcola_fattoriClick(TObject*);
  void BitBtn_openClick(TObject*);
  void BitBtn_saveClick(TObject*);
  void TabSheetShow(TObject*);

  // Drive-field part of the page: factor editors and polarity.
  void ShowDriveFields();
  // The memo of the record editor a panel hosts (null: none).
  TMemo* RecordMemo(const TWinControl* host) const;

 private:
  void ShowRecordEditors();
  void MotorLayout();
  void AppUnitLayout();
  void ShowUnitTexts();
  void ShowLengthUnits();
  void ShowPolarity();
  uint32_t PolarityValue(const FactorPageConfig::Polarity& p) const;
  std::vector<std::unique_ptr<MemoUpDwx<uint32_t>>> record32_;
  std::vector<std::unique_ptr<MemoUpDwx<uint16_t>>> record16_;
};

// The frame maker of a configuration.
template <const FactorPageConfig& C>
TPageFrame* MakeFactorFrame(TComponent* owner, uint8_t view) {
  return new TFactorPageFrame(owner, view, C);
}
