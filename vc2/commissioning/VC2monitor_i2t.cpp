#include "vc2/commissioning/VC2monitor_i2t.h"

#include "core/Messaggi.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/commissioning/DriveProcedure.h"
#include "vc2/commissioning/Vc2ProcWindow.h"

TVC2Form_monitor_I2t* VC2Form_monitor_I2t = nullptr;

namespace {

const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtDrive = {{L"Temperatura Drive", L"Drive Temperature", L"Température du variateur", L"驱动器温度"}};
const LangText4 kTxtMotor = {{L"Temperatura Motore", L"Motor Temperature", L"Température du moteur", L"电机温度"}};

TPanel* ValuePanel(TComponent* owner, TGroupBox* box, const wchar_t* name) {
  TPanel* p = new TPanel(owner);
  p->Parent = box;
  p->Name = name;
  p->Align = alClient;
  p->Color = clHighlightText;
  p->Font->Color = clBlack;
  p->Font->Size = 20;
  return p;
}

}  // namespace

UnicodeString I2tText(uint8_t value) { return UnicodeString(std::to_wstring(value + 25).c_str()) + L" °"; }
UnicodeString I2tNoLinkText() { return L"----- °"; }

TVC2Form_monitor_I2t::TVC2Form_monitor_I2t(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_monitor_I2t";
  Caption = L"VC2Monitor I2t";
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  ClientWidth = 330;
  ClientHeight = 170;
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
  BitBtn_close->OnClick = Bind(this, &TVC2Form_monitor_I2t::BitBtn_closeClick);
  Timer_check_i2t = new TTimer(this, 50, true, Bind(this, &TVC2Form_monitor_I2t::Timer_check_i2tTimer));
  OnShow = Bind(this, &TVC2Form_monitor_I2t::FormShow);
  OnClose = Bind(this, &TVC2Form_monitor_I2t::FormClose);
  OnDestroy = Bind(this, &TVC2Form_monitor_I2t::FormDestroy);
}

TVC2Form_monitor_I2t::~TVC2Form_monitor_I2t() {
  if (VC2Form_monitor_I2t == this) VC2Form_monitor_I2t = nullptr;
}

void TVC2Form_monitor_I2t::FormShow(TObject*) {
  BitBtn_close->Caption = Tx(kTxtClose);
  GroupBox_I2t_drive->Caption = Tx(kTxtDrive);
  GroupBox_I2t_motor->Caption = Tx(kTxtMotor);
  // Both panels are written on the next tick.
  uint8_t drive, motor;
  TakeI2tBytes(drive, motor);
  ShownDrive = static_cast<uint8_t>(~drive);
  ShownMotor = static_cast<uint8_t>(~motor);
}

void TVC2Form_monitor_I2t::FormClose(TObject*, TCloseAction&) {}

void TVC2Form_monitor_I2t::FormDestroy(TObject*) {
  if (VC2Form_monitor_I2t == this) VC2Form_monitor_I2t = nullptr;
}

void TVC2Form_monitor_I2t::BitBtn_closeClick(TObject*) { Close(); }

void TVC2Form_monitor_I2t::Timer_check_i2tTimer(TObject*) {
  uint8_t drive, motor;
  TakeI2tBytes(drive, motor);
  if (ProcLinkReady()) {
    if (VC2Form_monitor_I2t == this && Visible() && DrvQueueCount() < 10) DrvRequestBlock(BLOCK_I2T);
    if (drive != ShownDrive) {
      ShownDrive = drive;
      Panel_I2t_drive->Caption = I2tText(drive);
    }
    if (motor != ShownMotor) {
      ShownMotor = motor;
      Panel_I2t_motore->Caption = I2tText(motor);
    }
    return;
  }
  // Without the link: dashes, and a redraw forced for when it returns.
  if (Panel_I2t_drive->Caption() != I2tNoLinkText()) {
    ShownDrive = static_cast<uint8_t>(~drive);
    Panel_I2t_drive->Caption = I2tNoLinkText();
  }
  if (Panel_I2t_motore->Caption() != I2tNoLinkText()) {
    ShownMotor = static_cast<uint8_t>(~motor);
    Panel_I2t_motore->Caption = I2tNoLinkText();
  }
}

void Vc2ShowI2tMonitor() {
  if (!VC2Form_monitor_I2t) VC2Form_monitor_I2t = new TVC2Form_monitor_I2t(Application);
  VC2Form_monitor_I2t->Show();
}

void Vc2FreeI2tMonitor() {
  TVC2Form_monitor_I2t* f = VC2Form_monitor_I2t;
  VC2Form_monitor_I2t = nullptr;
  delete f;
}
