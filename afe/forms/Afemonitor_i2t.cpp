// The AFE I2t monitor window.
#include "afe/forms/Afemonitor_i2t.h"

#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "links/Afecomxtx.h"
#include "links/LinkMessage.h"

TAfeForm_monitor_I2t* AfeForm_monitor_I2t = nullptr;

namespace {

const LangText4 kTxtDrive = {
    {L"Temperatura I2t QRV", L"I2t QRV Temperature", L"Température I2t QRV", L"I2t QRV 温度"}};
const LangText4 kTxtReactance = {
    {L"Temperatura reattanza", L"Reactance temperature", L"Température de la réactance", L"电抗器温度"}};

constexpr TColor kNavy = static_cast<TColor>(0x800000);

void TakeAfeI2t(uint8_t& drive, uint8_t& reactance) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  drive = AfeLayer().I2t[0];
  reactance = AfeLayer().I2t[1];
}

TGroupBox* ValueBox(TComponent* owner, TWinControl* parent, int top, TPanel*& panel, const wchar_t* name) {
  auto* box = new TGroupBox(owner);
  box->Parent = parent;
  box->Align = alTop;
  box->Top = top;
  box->Height = 75;
  box->Font->Name = L"Arial";
  box->Font->Height = -16;
  box->Font->Color = clBlack;
  panel = AlignControl<TPanel>(owner, box, name, alClient);
  panel->AlignWithMargins = true;
  panel->Margins->SetBounds(5, 5, 5, 5);
  panel->Alignment = taRightJustify;
  panel->BevelInner = bvLowered;
  panel->BorderStyle = bsSingle;
  panel->ParentColor = false;
  panel->Color = clHighlightText;
  panel->Font->Name = L"Arial";
  panel->Font->Height = -24;
  panel->Font->Color = clBlack;
  return box;
}

}  // namespace

const I2tMonitorLine kAfeI2tLine = {[] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }, &TakeAfeI2t,
                                    [] { return uint32_t{DrvQueueCount()}; }, [] { AfeRequestBlock(2); }};

TAfeForm_monitor_I2t::TAfeForm_monitor_I2t(TComponent* AOwner) : TForm(AOwner) {
  Name = L"AfeForm_monitor_I2t";
  Caption = L"AfeMonitor I2t";
  PlaceWindow(this, bsDialog, 177, 246);
  Font->Name = L"MS Sans Serif";
  Font->Height = -11;
  GroupBoxmonitor_dati = new TGroupBox(this);
  GroupBoxmonitor_dati->Parent = this;
  GroupBoxmonitor_dati->Align = alTop;
  GroupBoxmonitor_dati->Height = 177;
  GroupBoxmonitor_dati->Caption = L"Monitor I2t";
  GroupBoxmonitor_dati->Font->Name = L"Arial";
  GroupBoxmonitor_dati->Font->Height = -19;
  GroupBoxmonitor_dati->Font->Color = kNavy;
  GroupBox_I2t_drive = ValueBox(this, GroupBoxmonitor_dati, 20, Panel_I2t_drive, L"Panel_I2t_drive");
  GroupBox_I2t_drive->Caption = L"Temperatura Drive";
  GroupBox_I2t_reattanza = ValueBox(this, GroupBoxmonitor_dati, 100, Panel_I2t_reattanza, L"Panel_I2t_reattanza");
  GroupBox_I2t_reattanza->Caption = L"Temperatura reattanza";
  Panel36 = new TPanel(this);
  Panel36->Parent = this;
  Panel36->Align = alBottom;
  Panel36->Height = 40;
  Panel36->BevelOuter = bvLowered;
  BitBtn_close = new TBitBtn(this);
  BitBtn_close->Parent = Panel36;
  BitBtn_close->SetBounds(40, 7, 97, 25);
  BitBtn_close->Caption = L"Chiudi";
  BitBtn_close->Font->Style = TFontStyles{fsBold};
  BitBtn_close->ModalResult = mrCancel;
  Panel21 = new TPanel(this);
  Panel21->Parent = this;
  Panel21->Align = alBottom;
  Panel21->Height = 26;
  Panel21->BevelOuter = bvLowered;
  I2tMonitorBindHandlers(this);
}

TAfeForm_monitor_I2t::~TAfeForm_monitor_I2t() {
  Timer_check_i2t->Enabled = false;
  if (AfeForm_monitor_I2t == this) AfeForm_monitor_I2t = nullptr;
}

void TAfeForm_monitor_I2t::SetTexts() {
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  GroupBox_I2t_drive->Caption = Tx(kTxtDrive);
  GroupBox_I2t_reattanza->Caption = Tx(kTxtReactance);
}

void TAfeForm_monitor_I2t::FormShow(TObject*) {
  SetTexts();
  // Both panels are written on the next tick.
  I2tMonitorForceRedraw(kAfeI2tLine, {Panel_I2t_drive, Panel_I2t_reattanza, ShownDrive, ShownReactance});
}

// Closing only hides the window; it lives until the frame frees it.
void TAfeForm_monitor_I2t::FormClose(TObject*, TCloseAction&) {}

void TAfeForm_monitor_I2t::FormDestroy(TObject*) {
  if (AfeForm_monitor_I2t == this) AfeForm_monitor_I2t = nullptr;
}

void TAfeForm_monitor_I2t::BitBtn_closeClick(TObject*) {
  if (AfeForm_monitor_I2t) AfeForm_monitor_I2t->Close();
}

void TAfeForm_monitor_I2t::Timer_check_i2tTimer(TObject*) {
  I2tMonitorStep(kAfeI2tLine, {Panel_I2t_drive, Panel_I2t_reattanza, ShownDrive, ShownReactance},
                 AfeForm_monitor_I2t == this && Visible());
}

void AfeShowI2tMonitor() { ShowI2tMonitorOnce(AfeForm_monitor_I2t); }

void AfeRetextI2tMonitor() {
  if (AfeForm_monitor_I2t) AfeForm_monitor_I2t->SetTexts();
}

void AfeFreeI2tMonitor() { FreeI2tMonitor(AfeForm_monitor_I2t); }
