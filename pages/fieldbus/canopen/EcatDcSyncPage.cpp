/*
 * Shows the distributed-clock registers of a line and the drive's synchronisation type as text
 * panels. The constructor only describes the groups and rows; the base frame creates them,
 * captions them and runs the polling. Shown tells the base refresh which live fields to watch, and
 * when any of them changes the base calls ShowValues to format all panels again. ShowOffline
 * supplies the fixed texts used in the other view.
 */
#include "pages/fieldbus/canopen/EcatDcSyncPage.h"

#include <string>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/CiA301Cells.h"
#include "pages/fieldbus/logic/EcatDecode.h"

namespace {

const LangText4 kDcSync = {{L"DC Sync", L"DC Sync", L"DC Sync", L"DC 同步"}};
const LangText4 kDcSyncPar = {{L"DC Sync parametri", L"DC Sync parameters", L"Paramètres DC Sync", L"DC 同步参数"}};
const LangText4 kDcSyncCtrl = {{L"DC Sync Control", L"DC Sync Control", L"Contrôle DC Sync", L"DC 同步控制"}};
const LangText4 kActivation = {{L"DC Activation", L"DC Activation", L"Activation DC", L"DC 激活"}};
const LangText4 kSyncOut = {
    {L"Sync Out Unit activation", L"Sync Out Unit activation", L"Activation Sync Out Unit", L"Sync Out 单元激活"}};
const LangText4 kSync0Gen = {{L"SYNC0 generation", L"SYNC0 generation", L"Génération SYNC0", L"SYNC0 生成"}};
const LangText4 kCycleTime = {{L"Cycle time Sync0", L"Cycle time Sync0", L"Temps de cycle Sync0", L"Sync0 周期时间"}};
const LangText4 kTimeDiff = {
    {L"System Time Difference", L"System Time Difference", L"Écart temps système", L"系统时间差"}};
const LangText4 kSpeedStart = {
    {L"Speed Counter Start", L"Speed Counter Start", L"Démarrage compteur de vitesse", L"速度计数器起始"}};
const LangText4 kTimeDiffDepth = {{L"Sys Time Diff. Filter Depth", L"Sys Time Diff. Filter Depth",
                                   L"Profondeur filtre écart temps", L"系统时间差滤波深度"}};
const LangText4 kSpeedDepth = {{L"Speed Counter Filter Depth", L"Speed Counter Filter Depth",
                                L"Profondeur filtre compteur vitesse", L"速度计数器滤波深度"}};

}  // namespace

// Holds the registers only; the synchronisation type is polled through a list of its own, because
// it is not a register and has an address on some buses only.
PageWatchList EcatDcRegisterList(const EcatDcLine& l) {
  return PageWatchList(*l.sync.page, {PageLive(l.activation), PageLive(l.cycleTime), PageLive(l.timeDiff),
                                      PageLive(l.speedStart), PageLive(l.timeDiffDepth), PageLive(l.speedDepth)});
}

// The base constructor has already placed the synchronisation type's group, so the two register
// groups line up below it in the order they are created here.
TEcatDcSyncFrame::TEcatDcSyncFrame(TComponent* owner, uint8_t view, const EcatDcLine& line)
    : TEcatSyncTypeFrame(owner, view, line.sync, kDcSync), dc_(line) {
  // The three rows of 26 pixels need 78 of the 110, which leaves 32 for the group's title and
  // borders; another row would need a larger height.
  GroupBox_DC_Sync_Ctrl = NewRegisterGroup(
      kDcSyncCtrl, 110, 100,
      {{&Panel_Reg_DC_Activation_str, &Panel_Reg_DC_Activation_dat, L"[0981h][Reg] ", &kActivation},
       {&Panel_Bit0_Sync_Out_Unit_activation_str, &Panel_Bit0_Sync_Out_Unit_activation_dat, L"[0981h][Bit0] ",
        &kSyncOut},
       {&Panel_Bit1_SYNC0_generation_str, &Panel_Bit1_SYNC0_generation_dat, L"[0981h][Bit1] ", &kSync0Gen}});
  // Height 0 makes this group fill the remaining page, so a group meant to stand above it has to
  // be created before it.
  GroupBox_DC_Sync_par = NewRegisterGroup(
      kDcSyncPar, 0, 100,
      {{&Panel_cycleTimeSync0_str, &Panel_cycleTimeSync0_dat, L"[09A0h][Reg] ", &kCycleTime, L" [ns]"},
       {&Panel_Panel_SystemTimeDiff_str, &Panel_SystemTimeDiff_dat, L"[092Ch][Reg] ", &kTimeDiff, L" [ns]"},
       {&Panel_Speed_Counter_Start_str, &Panel_Speed_Counter_Start_dat, L"[0930h][Reg] ", &kSpeedStart},
       {&Panel_SysTimeDiffFilterDepth_str, &Panel_SysTimeDiffFilterDepth_dat, L"[0934h][Reg] ", &kTimeDiffDepth},
       {&Panel_SpeedCounterFilterDepth_str, &Panel_SpeedCounterFilterDepth_dat, L"[0935h][Reg] ", &kSpeedDepth}});
}

// The base refresh copies received bytes into the live block for these fields only. A panel whose
// field is left out here would keep its old value, so a new panel needs an entry both here and in
// ShowValues. The order does not matter.
std::vector<DictLiveField> TEcatDcSyncFrame::Shown() const {
  return {SyncTypeField(), dc_.activation,    dc_.cycleTime, dc_.timeDiff,
          dc_.speedStart,  dc_.timeDiffDepth, dc_.speedDepth};
}

void TEcatDcSyncFrame::ShowValues() {
  // One read serves the register panel and both bit panels, so they agree with each other. With
  // activation 0x03 the register panel gets the value 3 and both bits are set; with 0x01 only bit
  // 0 is.
  const uint32_t activation = LiveUnsigned(dc_.activation);
  ShowSyncType();
  // The mask keeps the value within the two hex digits asked for.
  SetCaptionIfChanged(Panel_Reg_DC_Activation_dat, HexCaption(activation & 0xFFu, 2));
  SetCaptionIfChanged(Panel_Bit0_Sync_Out_Unit_activation_dat, EcatBitText(activation, 0));
  SetCaptionIfChanged(Panel_Bit1_SYNC0_generation_dat, EcatBitText(activation, 1));
  // EcatDecimal takes a 64-bit signed value, so an unsigned reading above 2147483647 still prints
  // as a positive number.
  SetCaptionIfChanged(Panel_cycleTimeSync0_dat, EcatDecimal(LiveUnsigned(dc_.cycleTime)));
  // This register holds a sign bit and a magnitude, not two's complement: 0x80000005 stands for
  // -5, where a plain signed cast would give -2147483643.
  SetCaptionIfChanged(Panel_SystemTimeDiff_dat, EcatDecimal(SignMagnitudeToInt(LiveUnsigned(dc_.timeDiff))));
  SetCaptionIfChanged(Panel_Speed_Counter_Start_dat, EcatDecimal(LiveUnsigned(dc_.speedStart)));
  SetCaptionIfChanged(Panel_SysTimeDiffFilterDepth_dat, EcatDecimal(LiveUnsigned(dc_.timeDiffDepth)));
  SetCaptionIfChanged(Panel_SpeedCounterFilterDepth_dat, EcatDecimal(LiveUnsigned(dc_.speedDepth)));
}

// Runs when a view other than 0 is loaded. A link loss in view 0 does not come here, so that view
// keeps its last values.
void TEcatDcSyncFrame::ShowOffline() {
  for (TPanel* p :
       {Panel_sync_mode_set_dat, Panel_Reg_DC_Activation_dat, Panel_SystemTimeDiff_dat, Panel_Speed_Counter_Start_dat})
    SetCaptionIfChanged(p, kPageNoValue);
  for (TPanel* p : {Panel_Bit0_Sync_Out_Unit_activation_dat, Panel_Bit1_SYNC0_generation_dat,
                    Panel_SysTimeDiffFilterDepth_dat, Panel_SpeedCounterFilterDepth_dat})
    SetCaptionIfChanged(p, L"--");
  // The cycle time is left blank, unlike the other panels, which get a no-value text.
  SetCaptionIfChanged(Panel_cycleTimeSync0_dat, L"");
}
