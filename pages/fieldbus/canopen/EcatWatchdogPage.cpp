/*
 * Shows seven watchdog registers in two groups, together with the synchronisation type row that
 * the base class provides. Both watchdog times appear twice, as the raw register value and as
 * milliseconds worked out with the one divider they share. Shown names the fields the page depends
 * on, ShowValues formats them, and ShowOffline overwrites the same value panels with placeholders.
 * The register list leaves out the synchronisation type, which is therefore not read along with
 * the registers. A further register has to be added to the list, to Shown and to both display
 * methods.
 */
#include "pages/fieldbus/canopen/EcatWatchdogPage.h"

#include "core/DictFields.h"
#include "core/forms/ParamDisplay.h"
#include "pages/CiA301Cells.h"
#include "pages/PageBlocks.h"
#include "pages/fieldbus/logic/EcatDecode.h"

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

// Holds the seven registers but not the synchronisation type, although both belong to the same
// page line.
PageWatchList EcatWatchdogRegisterList(const EcatWatchdogLine& l) {
  return PageWatchList(*l.sync.page,
                       {PageLive(l.divider), PageLive(l.timeProcessData), PageLive(l.statusProcessData),
                        PageLive(l.counterProcessData), PageLive(l.timePdi), PageLive(l.counterPdi),
                        PageLive(l.dlStatus)});
}

TEcatWatchdogFrame::TEcatWatchdogFrame(TComponent* owner, uint8_t view, const EcatWatchdogLine& line)
    : TEcatSyncTypeFrame(owner, view, line.sync, kWatchdog), wd_(line) {
  // Each entry passes the addresses of two panel members, which the call fills with the caption
  // and value panels it creates, then the address text and the name. The members must not be used
  // before this call.
  GroupBox_WatchDog_process_data = NewRegisterGroup(
      kProcessData, 140, 80,
      {{&Panel_WD_Divider_str, &Panel_WD_Divider_dat, L"[0400h] ", &kDivider},
       {&Panel_WD_Time_Proc_Data_str, &Panel_WD_Time_Proc_Data_dat_ms, L"[0420h] ", &kTimeProcessData},
       {&Panel_WD_Status_Proc_Data_str, &Panel_WD_Status_Proc_Data_dat, L"[0440h] ", &kStatusProcessData},
       {&Panel_WD_Cnt_Proc_Data_str, &Panel_WD_Cnt_Proc_Data_dat, L"[0442h] ", &kCounterProcessData}});
  GroupBox_WatchDog_PDI =
      NewRegisterGroup(kPdi, 0, 80,
                       {{&Panel_WD_Time_PDI_str, &Panel_WD_Time_PDI_dat_ms, L"[0x0410] ", &kTimePdi},
                        {&Panel_WD_Cnt_PDI_str, &Panel_WD_Cnt_PDI_dat, L"[0x0443] ", &kCounterPdi},
                        {&Panel_WD_ESC_DL_Status_str, &Panel_WD_ESC_DL_Status_dat, L"[0x0110][Bit1] ", &kPdiStatus}});
  // The times' raw values stand left of their values in milliseconds, a
  // little narrower than those: the longest caption still shows whole.
  Panel_WD_Time_Proc_Data_dat = NewValuePanel(this, Panel_WD_Time_Proc_Data_str, 76);
  // The caption rows serve as parents here, so these two panels can be made only after both
  // register groups exist.
  Panel_WD_Time_PDI_dat = NewValuePanel(this, Panel_WD_Time_PDI_str, 76);
}

// Eight fields: the synchronisation type first, because ShowValues draws it too, then the seven
// registers.
std::vector<DictLiveField> TEcatWatchdogFrame::Shown() const {
  return {SyncTypeField(),        wd_.divider, wd_.timeProcessData, wd_.statusProcessData,
          wd_.counterProcessData, wd_.timePdi, wd_.counterPdi,      wd_.dlStatus};
}

void TEcatWatchdogFrame::ShowValues() {
  // The casts keep the low 16 bits of each register. The divider is read once and used for both
  // conversions, so the two millisecond values of one pass rest on the same divider even if the
  // live field changes in between.
  const auto divider = static_cast<uint16_t>(LiveUnsigned(wd_.divider));
  const auto timeProcessData = static_cast<uint16_t>(LiveUnsigned(wd_.timeProcessData));
  const auto timePdi = static_cast<uint16_t>(LiveUnsigned(wd_.timePdi));
  ShowSyncType();
  SetCaptionIfChanged(Panel_WD_Divider_dat, EcatDecimal(divider));
  SetCaptionIfChanged(Panel_WD_Time_Proc_Data_dat, EcatDecimal(timeProcessData));
  // The raw time has no meaning in milliseconds without the divider, so a change of the divider
  // alone also changes this caption and the PDI one.
  SetCaptionIfChanged(Panel_WD_Time_Proc_Data_dat_ms, EcatWatchdogMsText(divider, timeProcessData).c_str());
  SetCaptionIfChanged(Panel_WD_Status_Proc_Data_dat, EcatDecimal(LiveUnsigned(wd_.statusProcessData)));
  SetCaptionIfChanged(Panel_WD_Cnt_Proc_Data_dat, EcatDecimal(LiveUnsigned(wd_.counterProcessData)));
  SetCaptionIfChanged(Panel_WD_Time_PDI_dat, EcatDecimal(timePdi));
  SetCaptionIfChanged(Panel_WD_Time_PDI_dat_ms, EcatWatchdogMsText(divider, timePdi).c_str());
  SetCaptionIfChanged(Panel_WD_Cnt_PDI_dat, EcatDecimal(LiveUnsigned(wd_.counterPdi)));
  // Bit 1 alone is shown, as the row's caption says: a register value of 0002h has it set, while
  // 0005h has it clear whatever the other bits hold.
  SetCaptionIfChanged(Panel_WD_ESC_DL_Status_dat, EcatBitText(LiveUnsigned(wd_.dlStatus), 1));
}

// The two loops together cover all ten value panels, including the inherited synchronisation type.
// A panel missing from both would keep its last live value on screen while the drive is offline.
void TEcatWatchdogFrame::ShowOffline() {
  for (TPanel* p :
       {Panel_sync_mode_set_dat, Panel_WD_Divider_dat, Panel_WD_Time_Proc_Data_dat, Panel_WD_Time_Proc_Data_dat_ms,
        Panel_WD_Status_Proc_Data_dat, Panel_WD_Time_PDI_dat, Panel_WD_Time_PDI_dat_ms})
    SetCaptionIfChanged(p, kPageNoValue);
  // The two counters and the status bit use a short dash text of their own instead of the common
  // placeholder.
  for (TPanel* p : {Panel_WD_Cnt_Proc_Data_dat, Panel_WD_Cnt_PDI_dat, Panel_WD_ESC_DL_Status_dat})
    SetCaptionIfChanged(p, L"--");
}
