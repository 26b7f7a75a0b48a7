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
const LangText4 kDivider = {{L"Watchdog divisore", L"Watchdog divider", L"Diviseur watchdog", L"看门狗分频器"}};
const LangText4 kTimeProcessData = {{L"Watchdog tempo dati processo", L"Watchdog time process data",
                                     L"Temps watchdog données process", L"过程数据看门狗时间"}};
const LangText4 kStatusProcessData = {{L"Watchdog stato dati processo", L"Watchdog status process data",
                                       L"État watchdog données process", L"过程数据看门狗状态"}};
const LangText4 kCounterProcessData = {{L"Watchdog contatore dati processo", L"Watchdog counter process data",
                                        L"Compteur watchdog données process", L"过程数据看门狗计数器"}};
const LangText4 kTimePdi = {{L"Watchdog tempo PDI", L"Watchdog time PDI", L"Temps watchdog PDI", L"PDI 看门狗时间"}};
const LangText4 kCounterPdi = {
    {L"Watchdog contatore PDI", L"Watchdog counter PDI", L"Compteur watchdog PDI", L"PDI 看门狗计数器"}};
const LangText4 kPdiStatus = {{L"Watchdog stato PDI", L"PDI Watchdog Status", L"État watchdog PDI", L"PDI 看门狗状态"}};

}  // namespace

const EcatWatchdogLine kVc2EcatWatchdog{{&kVc2PageLine, Vc2Fields::kSyncTypeDisplay, 427, 360},
                                        Vc2Fields::kWatchdogDivider,
                                        Vc2Fields::kWatchdogTimeProcessData,
                                        Vc2Fields::kWatchdogStatusProcessData,
                                        Vc2Fields::kWatchdogCounterProcessData,
                                        Vc2Fields::kWatchdogTimePDI,
                                        Vc2Fields::kWatchdogCounterPDI,
                                        Vc2Fields::kPDIWatchdogStatus};

PageWatchList EcatWatchdogRegisterList(const EcatWatchdogLine& l) {
  return PageWatchList(*l.sync.page,
                       {PageLive(l.divider), PageLive(l.timeProcessData), PageLive(l.statusProcessData),
                        PageLive(l.counterProcessData), PageLive(l.timePdi), PageLive(l.counterPdi),
                        PageLive(l.dlStatus)});
}

ECAT_SYNC_TYPE_PAGE_DEFINE(Vc2frm_Ecat_WatchDog, TVC2Frame_Ecat_WatchDog, kVc2EcatWatchdog, EcatWatchdogRegisterList)

namespace {

UnicodeString Dec(uint32_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

}  // namespace

TVC2Frame_Ecat_WatchDog::TVC2Frame_Ecat_WatchDog(TComponent* owner, uint8_t view, const EcatWatchdogLine& line)
    : TVc2EcatSyncTypeFrame(owner, view, line.sync), wd_(line) {
  GroupBox_WatchDog_process_data = NewTitleGroup(Panel_frm, 14, alTop, 140);
  Panel_WD_Divider_str = NewRegisterRow(GroupBox_WatchDog_process_data, Panel_WD_Divider_dat, 80);
  Panel_WD_Time_Proc_Data_str =
      NewRegisterRow(GroupBox_WatchDog_process_data, Panel_WD_Time_Proc_Data_dat_ms, 80);
  Panel_WD_Time_Proc_Data_dat = Vc2NewValuePanel(this, Panel_WD_Time_Proc_Data_str, 80);
  Panel_WD_Status_Proc_Data_str =
      NewRegisterRow(GroupBox_WatchDog_process_data, Panel_WD_Status_Proc_Data_dat, 80);
  Panel_WD_Cnt_Proc_Data_str = NewRegisterRow(GroupBox_WatchDog_process_data, Panel_WD_Cnt_Proc_Data_dat, 80);
  GroupBox_WatchDog_PDI = NewTitleGroup(Panel_frm, 14);
  Panel_WD_Time_PDI_str = NewRegisterRow(GroupBox_WatchDog_PDI, Panel_WD_Time_PDI_dat_ms, 80);
  Panel_WD_Time_PDI_dat = Vc2NewValuePanel(this, Panel_WD_Time_PDI_str, 80);
  Panel_WD_Cnt_PDI_str = NewRegisterRow(GroupBox_WatchDog_PDI, Panel_WD_Cnt_PDI_dat, 80);
  Panel_WD_ESC_DL_Status_str = NewRegisterRow(GroupBox_WatchDog_PDI, Panel_WD_ESC_DL_Status_dat, 80);
}

std::vector<DictLiveField> TVC2Frame_Ecat_WatchDog::Shown() const {
  return {SyncTypeField(),        wd_.divider, wd_.timeProcessData, wd_.statusProcessData,
          wd_.counterProcessData, wd_.timePdi, wd_.counterPdi,      wd_.dlStatus};
}

void TVC2Frame_Ecat_WatchDog::ShowValues() {
  const auto divider = static_cast<uint16_t>(LiveUnsigned(wd_.divider));
  const auto timeProcessData = static_cast<uint16_t>(LiveUnsigned(wd_.timeProcessData));
  const auto timePdi = static_cast<uint16_t>(LiveUnsigned(wd_.timePdi));
  ShowSyncType();
  Vc2SetCaption(Panel_WD_Divider_dat, Dec(divider));
  Vc2SetCaption(Panel_WD_Time_Proc_Data_dat, Dec(timeProcessData));
  Vc2SetCaption(Panel_WD_Time_Proc_Data_dat_ms, EcatWatchdogMsText(divider, timeProcessData).c_str());
  Vc2SetCaption(Panel_WD_Status_Proc_Data_dat, Dec(LiveUnsigned(wd_.statusProcessData)));
  Vc2SetCaption(Panel_WD_Cnt_Proc_Data_dat, Dec(LiveUnsigned(wd_.counterProcessData)));
  Vc2SetCaption(Panel_WD_Time_PDI_dat, Dec(timePdi));
  Vc2SetCaption(Panel_WD_Time_PDI_dat_ms, EcatWatchdogMsText(divider, timePdi).c_str());
  Vc2SetCaption(Panel_WD_Cnt_PDI_dat, Dec(LiveUnsigned(wd_.counterPdi)));
  Vc2SetCaption(Panel_WD_ESC_DL_Status_dat, EcatBitText(LiveUnsigned(wd_.dlStatus), 1));
}

void TVC2Frame_Ecat_WatchDog::ShowOffline() {
  for (TPanel* p :
       {Panel_sync_mode_set_dat, Panel_WD_Divider_dat, Panel_WD_Time_Proc_Data_dat, Panel_WD_Time_Proc_Data_dat_ms,
        Panel_WD_Status_Proc_Data_dat, Panel_WD_Time_PDI_dat, Panel_WD_Time_PDI_dat_ms})
    Vc2SetCaption(p, kPageNoValue);
  for (TPanel* p : {Panel_WD_Cnt_Proc_Data_dat, Panel_WD_Cnt_PDI_dat, Panel_WD_ESC_DL_Status_dat})
    Vc2SetCaption(p, L"--");
}

void TVC2Frame_Ecat_WatchDog::TextsPage() {
  GroupBox_sync->Caption = Tx(kWatchdog);
  GroupBox_WatchDog_process_data->Caption = UnicodeString(Tx(kProcessData)) + L"[Reg]";
  GroupBox_WatchDog_PDI->Caption = UnicodeString(Tx(kPdi)) + L"[Reg]";
  Panel_WD_Divider_str->Caption = UnicodeString(L"[0400h] ") + Tx(kDivider);
  Panel_WD_Time_Proc_Data_str->Caption = UnicodeString(L"[0420h] ") + Tx(kTimeProcessData);
  Panel_WD_Status_Proc_Data_str->Caption = UnicodeString(L"[0440h] ") + Tx(kStatusProcessData);
  Panel_WD_Cnt_Proc_Data_str->Caption = UnicodeString(L"[0442h] ") + Tx(kCounterProcessData);
  Panel_WD_Time_PDI_str->Caption = UnicodeString(L"[0x0410] ") + Tx(kTimePdi);
  Panel_WD_Cnt_PDI_str->Caption = UnicodeString(L"[0x0443] ") + Tx(kCounterPdi);
  Panel_WD_ESC_DL_Status_str->Caption = UnicodeString(L"[0x0110][Bit1] ") + Tx(kPdiStatus);
  TextsSyncType();
}
