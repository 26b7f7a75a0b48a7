// IPM (permanent-magnet) motor identification window: runs the drive's
// identification (mode 17, block 16, own procedure code 12) and shows the
// dead-time curve and stator resistance, the inductances (Ld and Lq, or one
// synchronous inductance) and the magnet flux phase by phase. At
// completion the dead-time table goes to image 0 at 5472 and, by the
// separate-Ld/Lq bit (image byte 621 bit 0): set, the 32-bit results to
// 804..819 (host image only); clear, the short form to the 16-bit fields
// 230, 232, 244, each then written to the drive. A short form that does not
// fit its 16-bit fields is shown with a message and none of the three is
// written or sent. The motor page reloads afterwards.
#pragma once
#include <memory>

#include "vc2/commissioning/Vc2MotIdent.h"
#include "vc2/commissioning/Vc2ProcForm.h"

class DiagramxLt;

class TVC2FormMotIpmTar : public TVC2ProcForm {
 public:
  explicit TVC2FormMotIpmTar(TComponent* AOwner);
  ~TVC2FormMotIpmTar() override;

  TGroupBox* GroupBox_taratura_mot_async;
  TPanel* Panel_graph_deadtime;
  TPanel* Panel_Rs_str;
  TPanel* Panel_Rs_dat;
  TPanel* Panel_Ld_str;
  TPanel* Panel_Ld_dat;
  TPanel* Panel_Lq_str;
  TPanel* Panel_Lq_dat;
  TPanel* Panel_FluxM_str;
  TPanel* Panel_FluxM_dat;
  TPanel* Panel_datm1;
  TPanel* Panel_datx2;
  TPanel* PanelMotImTarStb;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  DiagramxLt* Chart() const { return chart_.get(); }

 private:
  bool SeparateLdLq() const;
  void ShowPhase(const IpmBlock& b);
  void CompleteRun(const IpmBlock& b);
  void Tick();

  uint8_t view_ = 0;
  uint8_t lastPhase_ = 255;
  std::unique_ptr<DiagramxLt> chart_;
};

extern TVC2FormMotIpmTar* VC2FormMotIpmTar;

void Vc2OpenIpmIdentWindow(uint8_t view);
// Four-language text of the out-of-range message.
const wchar_t* IpmOutOfRangeText();
