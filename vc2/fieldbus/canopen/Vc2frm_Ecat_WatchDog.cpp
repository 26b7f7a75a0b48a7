#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"

#include "core/DictFields.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/main/logic/EcatDecode.h"

namespace {

const LangText4 kWatchdog = {{L"Watchdog", L"Watchdog", L"Watchdog", L"看门狗"}};
const LangText4 kProcessData = {
    {L"Watchdog dati processo", L"Watchdog process data", L"Watchdog données process", L"过程数据看门狗"}};
const LangText4 kPdi = {{L"Watchdog PDI", L"Watchdog PDI", L"Watchdog PDI", L"PDI 看门狗"}};
const LangText4 kDivider = {{L"Divisore watchdog", L"Watchdog divider", L"Diviseur watchdog", L"看门狗分频器"}};
const LangText4 kTimeProcessData = {{L"Tempo watchdog dati processo", L"Watchdog time process data",
                                     L"Temps watchdog données process", L"过程数据看门狗时间"}};
const LangText4 kStatusProcessData = {{L"Stato watchdog dati processo", L"Watchdog status process data",
                                       L"État watchdog données process", L"过程数据看门狗状态"}};
const LangText4 kCounterProcessData = {{L"Contatore watchdog dati processo", L"Watchdog counter process data",
                                        L"Compteur watchdog données process", L"过程数据看门狗计数器"}};
const LangText4 kTimePdi = {{L"Tempo watchdog PDI", L"Watchdog time PDI", L"Temps watchdog PDI", L"PDI 看门狗时间"}};
const LangText4 kCounterPdi = {
    {L"Contatore watchdog PDI", L"Watchdog counter PDI", L"Compteur watchdog PDI", L"PDI 看门狗计数器"}};
const LangText4 kPdiStatus = {{L"Stato watchdog PDI", L"PDI Watchdog Status", L"État watchdog PDI", L"PDI 看门狗状态"}};

using namespace Vc2Fields;

Vc2WatchList g_registers{Vc2Live(kWatchdogDivider),           Vc2Live(kWatchdogTimeProcessData),
                         Vc2Live(kWatchdogStatusProcessData), Vc2Live(kWatchdogCounterProcessData),
                         Vc2Live(kWatchdogTimePDI),           Vc2Live(kWatchdogCounterPDI),
                         Vc2Live(kPDIWatchdogStatus)};
Vc2WatchList g_syncType{Vc2Live(kSyncTypeDisplay)};

Vc2PageUnit g_unit{"Vc2frm_Ecat_WatchDog", Vc2MakeFrame<TVC2Frame_Ecat_WatchDog>, {&g_registers, &g_syncType}};

UnicodeString Dec(uint32_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

}  // namespace

TVC2Frame_Ecat_WatchDog::TVC2Frame_Ecat_WatchDog(TComponent* owner, uint8_t view)
    : TVc2EcatRegisterFrame(owner, view, 427, 360) {
  GroupBox_WatchDog = NewTitleGroup(Panel_frm, 16, alTop, 60);
  Panel_sync_mode_set_str = NewRowPanel(GroupBox_WatchDog, 26);
  Panel_sync_mode_set_dat = Vc2NewValuePanel(this, Panel_sync_mode_set_str, 140);
  GroupBox_WatchDog_process_data = NewTitleGroup(Panel_frm, 14, alTop, 140);
  Panel_WD_Divider_str = NewRowPanel(GroupBox_WatchDog_process_data, 26);
  Panel_WD_Divider_dat = Vc2NewValuePanel(this, Panel_WD_Divider_str, 80);
  Panel_WD_Time_Proc_Data_str = NewRowPanel(GroupBox_WatchDog_process_data, 26);
  Panel_WD_Time_Proc_Data_dat_ms = Vc2NewValuePanel(this, Panel_WD_Time_Proc_Data_str, 80);
  Panel_WD_Time_Proc_Data_dat = Vc2NewValuePanel(this, Panel_WD_Time_Proc_Data_str, 80);
  Panel_WD_Status_Proc_Data_str = NewRowPanel(GroupBox_WatchDog_process_data, 26);
  Panel_WD_Status_Proc_Data_dat = Vc2NewValuePanel(this, Panel_WD_Status_Proc_Data_str, 80);
  Panel_WD_Cnt_Proc_Data_str = NewRowPanel(GroupBox_WatchDog_process_data, 26);
  Panel_WD_Cnt_Proc_Data_dat = Vc2NewValuePanel(this, Panel_WD_Cnt_Proc_Data_str, 80);
  GroupBox_WatchDog_PDI = NewTitleGroup(Panel_frm, 14);
  Panel_WD_Time_PDI_str = NewRowPanel(GroupBox_WatchDog_PDI, 26);
  Panel_WD_Time_PDI_dat_ms = Vc2NewValuePanel(this, Panel_WD_Time_PDI_str, 80);
  Panel_WD_Time_PDI_dat = Vc2NewValuePanel(this, Panel_WD_Time_PDI_str, 80);
  Panel_WD_Cnt_PDI_str = NewRowPanel(GroupBox_WatchDog_PDI, 26);
  Panel_WD_Cnt_PDI_dat = Vc2NewValuePanel(this, Panel_WD_Cnt_PDI_str, 80);
  Panel_WD_ESC_DL_Status_str = NewRowPanel(GroupBox_WatchDog_PDI, 26);
  Panel_WD_ESC_DL_Status_dat = Vc2NewValuePanel(this, Panel_WD_ESC_DL_Status_str, 80);
}

std::vector<DictLiveField> TVC2Frame_Ecat_WatchDog::Shown() const {
  return {kSyncTypeDisplay,
          kWatchdogDivider,
          kWatchdogTimeProcessData,
          kWatchdogStatusProcessData,
          kWatchdogCounterProcessData,
          kWatchdogTimePDI,
          kWatchdogCounterPDI,
          kPDIWatchdogStatus};
}

void TVC2Frame_Ecat_WatchDog::ShowValues() {
  const auto divider = static_cast<uint16_t>(Vc2LiveUnsigned(kWatchdogDivider));
  const auto timeProcessData = static_cast<uint16_t>(Vc2LiveUnsigned(kWatchdogTimeProcessData));
  const auto timePdi = static_cast<uint16_t>(Vc2LiveUnsigned(kWatchdogTimePDI));
  Vc2SetCaption(Panel_sync_mode_set_dat,
                EcatSyncTypeText(static_cast<uint16_t>(Vc2LiveUnsigned(kSyncTypeDisplay)), UiLang()));
  Vc2SetCaption(Panel_WD_Divider_dat, Dec(divider));
  Vc2SetCaption(Panel_WD_Time_Proc_Data_dat, Dec(timeProcessData));
  Vc2SetCaption(Panel_WD_Time_Proc_Data_dat_ms, EcatWatchdogMsText(divider, timeProcessData).c_str());
  Vc2SetCaption(Panel_WD_Status_Proc_Data_dat, Dec(Vc2LiveUnsigned(kWatchdogStatusProcessData)));
  Vc2SetCaption(Panel_WD_Cnt_Proc_Data_dat, Dec(Vc2LiveUnsigned(kWatchdogCounterProcessData)));
  Vc2SetCaption(Panel_WD_Time_PDI_dat, Dec(timePdi));
  Vc2SetCaption(Panel_WD_Time_PDI_dat_ms, EcatWatchdogMsText(divider, timePdi).c_str());
  Vc2SetCaption(Panel_WD_Cnt_PDI_dat, Dec(Vc2LiveUnsigned(kWatchdogCounterPDI)));
  Vc2SetCaption(Panel_WD_ESC_DL_Status_dat, EcatBitText(Vc2LiveUnsigned(kPDIWatchdogStatus), 1));
}

void TVC2Frame_Ecat_WatchDog::ShowOffline() {
  for (TPanel* p :
       {Panel_sync_mode_set_dat, Panel_WD_Divider_dat, Panel_WD_Time_Proc_Data_dat, Panel_WD_Time_Proc_Data_dat_ms,
        Panel_WD_Status_Proc_Data_dat, Panel_WD_Time_PDI_dat, Panel_WD_Time_PDI_dat_ms})
    Vc2SetCaption(p, kVc2NoValue);
  for (TPanel* p : {Panel_WD_Cnt_Proc_Data_dat, Panel_WD_Cnt_PDI_dat, Panel_WD_ESC_DL_Status_dat})
    Vc2SetCaption(p, L"--");
}

void TVC2Frame_Ecat_WatchDog::TextsPage() {
  GroupBox_WatchDog->Caption = Tx(kWatchdog);
  GroupBox_WatchDog_process_data->Caption = UnicodeString(Tx(kProcessData)) + L"[Reg]";
  GroupBox_WatchDog_PDI->Caption = UnicodeString(Tx(kPdi)) + L"[Reg]";
  Panel_WD_Divider_str->Caption = UnicodeString(L"[0400h] ") + Tx(kDivider);
  Panel_WD_Time_Proc_Data_str->Caption = UnicodeString(L"[0420h] ") + Tx(kTimeProcessData);
  Panel_WD_Status_Proc_Data_str->Caption = UnicodeString(L"[0440h] ") + Tx(kStatusProcessData);
  Panel_WD_Cnt_Proc_Data_str->Caption = UnicodeString(L"[0442h] ") + Tx(kCounterProcessData);
  Panel_WD_Time_PDI_str->Caption = UnicodeString(L"[0x0410] ") + Tx(kTimePdi);
  Panel_WD_Cnt_PDI_str->Caption = UnicodeString(L"[0x0443] ") + Tx(kCounterPdi);
  Panel_WD_ESC_DL_Status_str->Caption = UnicodeString(L"[0x0110][Bit1] ") + Tx(kPdiStatus);
  if (Vc2CiA301Bus(ViewControlSource()))
    ShowParamLabel(Vc2LiveBytes(kSyncTypeDisplay), Panel_sync_mode_set_str, ViewIndex);
  // The synchronisation type's text follows the language.
  if (ViewIndex == 0) ShowValues();
}

void TVC2Frame_Ecat_WatchDog::ResolveLists() {
  g_registers.Resolve();
  // The synchronisation type is an object of the CANopen/CoE dictionary:
  // no other bus gives it an address.
  if (Vc2CiA301Bus(ViewControlSource())) g_syncType.Resolve();
}

void TVC2Frame_Ecat_WatchDog::BuildCycle(Vc2RequestCycle& cycle) {
  // The synchronisation type first, then the registers, in turn.
  if (Vc2CiA301Bus(ViewControlSource())) cycle.List(g_syncType);
  cycle.List(g_registers);
}

uint8_t TVC2Frame_Ecat_WatchDog::PollMode(Vc2WatchList& list) {
  return &list == &g_registers ? 0 : Vc2FirstItemBusKind(list);
}

namespace Vc2frm_Ecat_WatchDog {
Vc2WatchList& Registers() { return g_registers; }
Vc2WatchList& SyncType() { return g_syncType; }
}  // namespace Vc2frm_Ecat_WatchDog

VC2_PAGE_CALLBACKS(Vc2frm_Ecat_WatchDog, g_unit)
