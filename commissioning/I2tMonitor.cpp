/*
 * Lays out the two-value I2t window and connects it to the shared monitor routines. The timer
 * handler passes the line's access functions, the two panels and the last shown values to
 * I2tMonitorStep, which does the polling; showing the window forces both panels to be written
 * again.
 */
#include "commissioning/I2tMonitor.h"

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Messaggi.h"

namespace {

const LangText4 kTxtDrive = {{L"Temperatura Drive", L"Drive Temperature", L"Température du variateur", L"驱动器温度"}};
const LangText4 kTxtMotor = {{L"Temperatura Motore", L"Motor Temperature", L"Température du moteur", L"电机温度"}};

TPanel* ValuePanel(TComponent* owner, TGroupBox* box, const wchar_t* name) {
  TPanel* p = AlignControl<TPanel>(owner, box, name, alClient);
  p->Color = clHighlightText;
  p->Font->Color = clBlack;
  p->Font->Size = 20;
  return p;
}

}  // namespace

// `line` is kept as a reference and must outlive the window. The caption pointers start with the
// drive and motor texts; a subclass can replace them in its own constructor, since they are read
// only when SetTexts runs.
TI2tMonitorForm::TI2tMonitorForm(TComponent* AOwner, const I2tMonitorLine& line)
    : TForm(AOwner), Line(line), DriveCaption(&kTxtDrive), SecondCaption(&kTxtMotor) {
  PlaceWindow(this, bsSingle, 330, 170);
  GroupBoxmonitor_dati = new TGroupBox(this);
  GroupBoxmonitor_dati->Parent = this;
  GroupBoxmonitor_dati->Align = alClient;
  GroupBoxmonitor_dati->Caption = L"Monitor I2t";
  GroupBox_I2t_drive = new TGroupBox(this);
  GroupBox_I2t_drive->Parent = GroupBoxmonitor_dati;
  GroupBox_I2t_drive->SetBounds(8, 20, 150, 90);
  GroupBox_I2t_motor = new TGroupBox(this);
  GroupBox_I2t_motor->Parent = GroupBoxmonitor_dati;
  GroupBox_I2t_motor->SetBounds(170, 20, 150, 90);
  Panel_I2t_drive = ValuePanel(this, GroupBox_I2t_drive, L"Panel_I2t_drive");
  Panel_I2t_motore = ValuePanel(this, GroupBox_I2t_motor, L"Panel_I2t_motore");
  BitBtn_close = new TBitBtn(this);
  BitBtn_close->Parent = GroupBoxmonitor_dati;
  BitBtn_close->SetBounds(120, 120, 90, 28);
  I2tMonitorBindHandlers(this);
}

void TI2tMonitorForm::SetTexts() {
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  GroupBox_I2t_drive->Caption = Tx(*DriveCaption);
  GroupBox_I2t_motor->Caption = Tx(*SecondCaption);
}

void TI2tMonitorForm::FormShow(TObject*) {
  SetTexts();
  // Both panels are written on the next tick.
  I2tMonitorForceRedraw(Line, {Panel_I2t_drive, Panel_I2t_motore, ShownDrive, ShownMotor});
}

// Leaves the close action as it comes, which for a plain TForm means hiding, so the same window
// can be shown again.
void TI2tMonitorForm::FormClose(TObject*, TCloseAction&) {}

void TI2tMonitorForm::BitBtn_closeClick(TObject*) { Close(); }

// The last argument keeps a hidden window, or one that is not its line's instance, from polling
// although its timer may still tick.
void TI2tMonitorForm::Timer_check_i2tTimer(TObject*) {
  I2tMonitorStep(Line, {Panel_I2t_drive, Panel_I2t_motore, ShownDrive, ShownMotor}, IsInstance() && Visible());
}
