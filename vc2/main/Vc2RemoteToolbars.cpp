// The remote-control toolbars of the VC2 main frame: the bands of each
// control source on the row below ToolBar_uno, their texts from the input
// function tables and the language, the choice of the power and mode
// bands, the down states set from the command words, and every button's
// click handler. The rules without window code are in
// vc2/main/logic/Vc2RemoteRules.h; the words and their writes in
// Vc2BusControl.h.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Vc2LiveValues.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2RemoteRules.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/WordBitTexts.h"

namespace {

using Member = TSpeedButton* TVC2FrameMain::*;
using Handler = void (TVC2FrameMain::*)(TObject*);
using W = Vc2CmdWord;

// ---------------------------------------------------------------- bands

constexpr TToolBar* TVC2FrameMain::*kBands[kBandCount] = {
#define VC2_BAND_MEMBER(name) &TVC2FrameMain::name,
    VC2_REMOTE_BANDS(VC2_BAND_MEMBER)
#undef VC2_BAND_MEMBER
};
// The same VC2_REMOTE_BANDS list fills this table and kBands, so one band index finds both the
// member and its name. The paste of L onto the stringized name makes a wide literal, so the
// control name equals the member name.
const wchar_t* const kBandNames[kBandCount] = {
#define VC2_BAND_NAME(name) L## #name,
    VC2_REMOTE_BANDS(VC2_BAND_NAME)
#undef VC2_BAND_NAME
};

// A button of a band in form order: its form caption and the group it
// shares with the partner that may not be down at the same time (0: a
// group of its own).
struct BandButton {
  // Index into kBands. Several loops filter kButtons by this value, so a button put under the
  // wrong band would also be shown, enabled and released with that band.
  int8_t Band;
  // Pointer to the frame's member. BuildRemoteBands stores the created button through it, and the
  // later loops read the button back through it.
  Member Button;
  const wchar_t* Name;
  const wchar_t* Caption;
  Handler Click;
  // A value n above 0 becomes GroupIndex 100 + n. It has to stay below 100, because CommandClick
  // takes an index under 200 as a shared group.
  uint8_t SharedGroup;
};

// One identifier gives the member, the control name and the handler, so each button listed needs a
// frame method called by its name followed by Click.
#define VC2_BTN(band, name, caption, group) \
  {band, &TVC2FrameMain::name, L## #name, caption, &TVC2FrameMain::name##Click, group}

// The order within a band matters twice. Buttons are created in this order, and PlaceModeBand
// counts them in it to match the bits of Vc2ModeBandChoice::Visible. In the kBandMdbPos entries
// St.Q. is bit 0, A/R bit 1, Res-Index bit 2 and Jog+ bit 3, so inserting or moving an entry
// shifts the mask of those behind it.
const BandButton kButtons[] = {
    VC2_BTN(kBandIo, SpeedButton_io_I0, L"I.0 Power", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I1, L"I.1 Operat.", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I2, L"I.2 CW", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I3, L"I.3 CCW", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I4, L"I.4 input", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I5, L"I.5 Reset", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I6, L"I.6 ----", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I7, L"I.7 ----", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I8, L"I.8 ----", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I9, L"I.9 ----", 0),
    VC2_BTN(kBandIo, SpeedButton_io_I10, L"I.10 ----", 0),
    VC2_BTN(kBandBusPower, SpeedButton_bus_power, L"Power", 0),
    VC2_BTN(kBandBusPower, SpeedButton_bus_operative, L"Oper.", 0),
    VC2_BTN(kBandBusPower, SpeedButton_bus_halt, L"Halt", 0),
    VC2_BTN(kBandBusPower, SpeedButton_prf_no_coast_stop, L"No Coast S.", 0),
    VC2_BTN(kBandCustom, SpeedButton_bus_power_custom, L"Power", 0),
    VC2_BTN(kBandCustom, SpeedButton_bus_custom_jog_pos, L"Pos/Jog", 0),
    VC2_BTN(kBandCanPos, SpeedButton_can_pos_start_quota, L"Start Pos.", 0),
    VC2_BTN(kBandCanPos, SpeedButton_can_pos_fly_change, L"Cambio immediato", 0),
    VC2_BTN(kBandCanPos, SpeedButton_can_pos_ass_rel, L"Ass./Rel.", 0),
    VC2_BTN(kBandCanVel, SpeedButton_can_vel_mode_RFG_on_off, L"RFG On/Off", 0),
    VC2_BTN(kBandCanVel, SpeedButton_can_vel_mode_lock_on_off, L"Lock On/Off", 0),
    VC2_BTN(kBandCanVel, SpeedButton_can_vel_mode_Ref_on_off, L"Ref On/Off", 0),
    VC2_BTN(kBandCanHp, SpeedButton_can_hp_start, L"Start HP", 0),
    VC2_BTN(kBandCanGrbx, SpeedButton_can_grbx_start, L"Start", 0),
    VC2_BTN(kBandCanGrbx, SpeedButton_can_grbx_res_enc, L"Res Enc", 0),
    VC2_BTN(kBandCanGrbx, SpeedButton_can_grbx_res_pos, L"Res pos", 0),
    VC2_BTN(kBandCanGrbx, SpeedButton_can_grbx_sfasa, L"Sfasa", 0),
    VC2_BTN(kBandCanPistone, SpeedButton_can_pstn_start_quota, L"St.Q.", 0),
    VC2_BTN(kBandCanPistone, SpeedButton_can_pstn_ass_rel, L"A/R", 0),
    VC2_BTN(kBandCanPistone, SpeedButton_can_pstn_jog1, L"Jog1", 0),
    VC2_BTN(kBandCanPistone, SpeedButton_can_pstn_jog2, L"Jog2", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_Reverse_Speed, L"Rev. speed", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel0, L"B0", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel1, L"B1", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel2, L"B2", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel3, L"B3", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel4, L"B4", 0),
    VC2_BTN(kBandMdbVel, SpeedButton_mdb_vel_BitSel5, L"B5", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_start_quota, L"St.Q.", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_ass_relativ, L"A/R", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_reset_index, L"Res-Index", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_jog_piu, L"Jog+", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_jog_meno, L"Jog-", 1),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_jog_analog, L"Jog-An", 1),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_set_home, L"HP", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel0, L"B0", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel1, L"B1", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel2, L"B2", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel3, L"B3", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel4, L"B4", 0),
    VC2_BTN(kBandMdbPos, SpeedButton_mdb_pos_BitSel5, L"B5", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_start, L"Start", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_res_enc, L"Res Enc", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_res_pos, L"Res pos", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_sfasa_pos, L"Sfasa p", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_sfasa_vel_piu, L"Sfasa v+", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_sfasa_vel_meno, L"Sfasa v-", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_jog_piu, L"Jog+", 0),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_jog_meno, L"Jog-", 2),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_jog_analog, L"Jog-An", 2),
    VC2_BTN(kBandMdbGrbx, SpeedButton_mdb_grbx_set_home, L"HP", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_start, L"St.Cam", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_jog_piu, L"Jog+", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_jog_meno, L"Jog-", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_jog_analog, L"Jog-An", 3),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_set_home, L"HP", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_BitSel0, L"B0", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_BitSel1, L"B1", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_BitSel2, L"B2", 0),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_sfasa_vel_piu, L"Sfasa v+", 3),
    VC2_BTN(kBandMdbCam, SpeedButton_mdb_cam_sfasa_vel_meno, L"Sfasa v-", 0),
    VC2_BTN(kBandPrfnetVel, SpeedButton_prfnet_vel_mode_RFG_on_off, L"RFG On/Off", 0),
    VC2_BTN(kBandPrfnetVel, SpeedButton_prfnet_vel_mode_lock_on_off, L"Lock On/Off", 0),
    VC2_BTN(kBandPrfnetVel, SpeedButton_prfnet_vel_mode_Ref_on_off, L"Ref On/Off", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_pos_start_quota, L"St.Q.", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_Not_Reject_T, L"Not Rej. T.", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_No_Int_Stop, L"No I. Stop", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_pos_jog1, L"Jog1", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_pos_jog2, L"Jog2", 0),
    VC2_BTN(kBandPrfnetPos, SpeedButton_prfnet_pos_set_home, L"HP", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_pos_start_quota, L"St.Q.", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_pos_ass_relativ, L"A/R", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_Not_Reject_T, L"Not Rej. T.", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_Start_Rcover_Pos, L"S. Rec. P.", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_pos_jog1, L"Jog1", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_pos_jog2, L"Jog2", 0),
    VC2_BTN(kBandPrfbusPos, SpeedButton_prfbus_pos_set_home, L"HP", 0),
    VC2_BTN(kBandPrfbusTrq, SpeedButton_prfbus_trq_enable, L"Ref On/Off", 0),
    VC2_BTN(kBandPress, SpeedButton_press_enable_rif, L"Ref On/Off", 0),
    VC2_BTN(kBandPress, SpeedButton_press_Mode_Set, L"Mode Set", 0),
    VC2_BTN(kBandPress, SpeedButton_CtrlPressOn, L"Crtl-Press ON", 0),
    VC2_BTN(kBandWinder, SpeedButton_winder_enable_rif, L"Rif.[W]", 0),
    VC2_BTN(kBandWinder, SpeedButton_winder_jog_pos, L"J[W]+", 4),
    VC2_BTN(kBandWinder, SpeedButton_winder_jog_neg, L"J[W]-", 4),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_on_off, L"Rif.[G]", 0),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_home_pos, L"HP", 0),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_sfasa_vel_piu, L"Vel+", 5),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_sfasa_vel_meno, L"Vel-", 5),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_jog_pos, L"J[G]+", 6),
    VC2_BTN(kBandWinder, SpeedButton_winder_guidafilo_jog_neg, L"J[G]-", 6),
    VC2_BTN(kBandWinder, SpeedButton_winder_gdf_continuo_step, L"C/S", 0),
    VC2_BTN(kBandZet, SpeedButton_zet_enable_rif, L"Ref On/Off", 0),
    VC2_BTN(kBandZet, SpeedButton_zet_home_pos, L"HP", 0),
};
#undef VC2_BTN

// ---------------------------------------------------------------- language texts

// Caption and hint of a button in the four languages (null: left as it is)
// and whether its width follows the caption.
struct ButtonLanguageText {
  Member Button;
  // The four texts are in the order Italian, English, French, Chinese. A null entry keeps the
  // caption the button already has.
  LangText4 Caption;
  LangText4 Hint;
  // True makes SetRemoteButtonTexts fit the width again after the texts are set. False keeps the
  // present width.
  bool Fit;
};
// All four pointers are null, so the apply step in SetRemoteButtonTexts skips the text that holds
// this value.
constexpr LangText4 kNone = {{nullptr, nullptr, nullptr, nullptr}};

// Takes the four captions first and then the four hints, each in the language order of LangText4.
#define VC2_TXT(name, c0, c1, c2, c3, h0, h1, h2, h3, fit) \
  {&TVC2FrameMain::name, {{c0, c1, c2, c3}}, {{h0, h1, h2, h3}}, fit}
// For buttons whose caption is the same in each language or comes from a function row: the hint
// alone changes.
#define VC2_HINT(name, h0, h1, h2, h3, fit) {&TVC2FrameMain::name, kNone, {{h0, h1, h2, h3}}, fit}

// Applied before the function rows. ApplyRow writes the hint as well as the caption, so for a
// button that gets a row these hints last only until LayoutRemoteToolbars runs.
const ButtonLanguageText kPowerHints[] = {
    VC2_HINT(SpeedButton_bus_power, L"Abilita potenza", L"Switched on", L"Puissance activée", L"上电", false),
    VC2_HINT(SpeedButton_bus_power_custom, L"Abilita potenza", L"Switched on", L"Puissance activée", L"上电", false),
    {&TVC2FrameMain::SpeedButton_bus_operative, kNone, drivetext::kOperationEnable, false},
    {&TVC2FrameMain::SpeedButton_bus_halt, kNone, drivetext::kHalt, false},
};

// Texts of the mode-band buttons, set whatever source is active. On Modbus the rows chosen in
// LayoutRemoteToolbars replace those of the current operating kind; buttons without a row there,
// such as the Mode Set button of the press band, keep the texts from here.
const ButtonLanguageText kModeTexts[] = {
    {&TVC2FrameMain::SpeedButton_can_pos_start_quota, drivetext::kStartPos, drivetext::kNewSetPoint, true},
    {&TVC2FrameMain::SpeedButton_can_pos_fly_change, drivetext::kImmediateChange, drivetext::kChangeSetImmediately,
     true},
    {&TVC2FrameMain::SpeedButton_can_pos_ass_rel, kNone, drivetext::kAbsoluteRelative, true},
    {&TVC2FrameMain::SpeedButton_can_vel_mode_RFG_on_off, drivetext::kRFGOnOff, drivetext::kEnableRampFunction, true},
    {&TVC2FrameMain::SpeedButton_can_vel_mode_lock_on_off,
     {{L"Lock On/Off", L"Lock On/Off", L"Lock On/Off", L"锁定 开/关"}},
     drivetext::kRampFunctionUnlock,
     true},
    {&TVC2FrameMain::SpeedButton_can_vel_mode_Ref_on_off, drivetext::kRefOnOff, drivetext::kEnableReferenceRamp, true},
    {&TVC2FrameMain::SpeedButton_can_hp_start, drivetext::kStartHP, drivetext::kHomingStart, false},
    {&TVC2FrameMain::SpeedButton_can_grbx_start, drivetext::kStart, drivetext::kEnableAxis, true},
    {&TVC2FrameMain::SpeedButton_can_grbx_res_enc, drivetext::kResEnc, drivetext::kResetEncoder, true},
    {&TVC2FrameMain::SpeedButton_can_grbx_res_pos, drivetext::kResPos, drivetext::kResetPosition, true},
    {&TVC2FrameMain::SpeedButton_can_grbx_sfasa, drivetext::kShift, drivetext::kShift, true},
    {&TVC2FrameMain::SpeedButton_mdb_grbx_start, drivetext::kStart, drivetext::kEnableAxis, true},
    {&TVC2FrameMain::SpeedButton_mdb_grbx_res_enc, drivetext::kResEnc, drivetext::kResetEncoder, true},
    {&TVC2FrameMain::SpeedButton_mdb_grbx_res_pos, drivetext::kResPos, drivetext::kResetPosition, true},
    VC2_HINT(SpeedButton_mdb_grbx_sfasa_pos, L"Sfasa Posizione", L"Position Shift", L"Décalage de position",
             L"位置相移", false),
    VC2_HINT(SpeedButton_mdb_grbx_sfasa_vel_piu, L"Sfasa Velocità +", L"Shift Speed +", L"Décalage vitesse +",
             L"速度相移 +", false),
    VC2_HINT(SpeedButton_mdb_grbx_sfasa_vel_meno, L"Sfasa Velocità -", L"Shift Speed -", L"Décalage vitesse -",
             L"速度相移 -", false),
    {&TVC2FrameMain::SpeedButton_mdb_grbx_jog_piu, kNone, wordbittext::kJogSpeedPlus, false},
    {&TVC2FrameMain::SpeedButton_mdb_grbx_jog_meno, kNone, wordbittext::kJogSpeedMinus, false},
    VC2_HINT(SpeedButton_mdb_grbx_jog_analog, L"Jog - Analogico", L"Jog - Analog", L"Jog - Analogique", L"点动 - 模拟",
             false),
    VC2_HINT(SpeedButton_mdb_grbx_set_home, L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点", false),
    {&TVC2FrameMain::SpeedButton_prfnet_vel_mode_RFG_on_off,
     drivetext::kRFGOnOff,
     {{L"Enable Ramp Generator", L"Enable Ramp Generator", L"Enable Ramp Generator", L"使能斜坡发生器"}},
     true},
    VC2_TXT(SpeedButton_prfnet_vel_mode_lock_on_off, L"Lock On/Off", L"Lock On/Off", L"Lock On/Off", L"锁定 开/关",
            L"Unfreeze Ramp Generator", L"Unfreeze Ramp Generator", L"Unfreeze Ramp Generator", L"解冻斜坡发生器",
            true),
    {&TVC2FrameMain::SpeedButton_prfnet_vel_mode_Ref_on_off,
     drivetext::kRefOnOff,
     {{L"Enable Setpoint", L"Enable Setpoint", L"Enable Setpoint", L"使能设定点"}},
     true},
    VC2_HINT(SpeedButton_prf_no_coast_stop, L"No Coast Stop", L"No Coast Stop", L"No Coast Stop", L"没有滑行停止",
             false),
    VC2_HINT(SpeedButton_prfnet_Not_Reject_T, L"Not Reject Traver. Task", L"Not Reject Traver. Task",
             L"Not Reject Traver. Task", L"不拒绝运行任务", false),
    VC2_HINT(SpeedButton_prfnet_No_Int_Stop, L"No Intermediate Stop", L"No Intermediate Stop", L"No Intermediate Stop",
             L"无中间停止", false),
    VC2_HINT(SpeedButton_prfnet_pos_start_quota, L"Activate Traver. Task", L"Activate Traver. Task",
             L"Activate Traver. Task", L"激活运行任务", false),
    VC2_HINT(SpeedButton_prfbus_trq_enable, L"Enable Setpoint", L"Enable Setpoint", L"Enable Setpoint", L"使能设定点",
             false),
    VC2_HINT(SpeedButton_prfbus_Not_Reject_T, L"Not Reject Position", L"Not Reject Position", L"Not Reject Position",
             L"不拒绝位置", false),
    VC2_HINT(SpeedButton_prfbus_Start_Rcover_Pos, L"Start Recover Pos", L"Start Recover Pos", L"Start Recover Pos",
             L"启动恢复位置", false),
    VC2_HINT(SpeedButton_prfbus_pos_start_quota, L"New set-point", L"New set-point", L"New set-point", L"新设定点",
             false),
    VC2_HINT(SpeedButton_prfbus_pos_jog1, L"Jog 1 ON", L"Jog 1 ON", L"Jog 1 ON", L"点动 1 开", false),
    VC2_HINT(SpeedButton_prfbus_pos_jog2, L"Jog 2 ON", L"Jog 2 ON", L"Jog 2 ON", L"点动 2 开", false),
    VC2_HINT(SpeedButton_prfbus_pos_set_home, L"Start Homing Procedure", L"Start Homing Procedure",
             L"Start Homing Procedure", L"启动回零程序", false),
    VC2_HINT(SpeedButton_prfbus_pos_ass_relativ, L"Absolute / relative", L"Absolute / relative", L"Absolute / relative",
             L"绝对 / 相对", false),
    {&TVC2FrameMain::SpeedButton_press_enable_rif,
     drivetext::kRefOnOff,
     {{L"Abilita riferimento", L"Enable Setpoint", L"Activer la consigne", L"使能设定点"}},
     true},
    VC2_TXT(SpeedButton_press_Mode_Set, L"Modo press/vel", L"Mode press/vel", L"Mode press/vit", L"模式 压力/速度",
            L"Set modo Press/Vel", L"Set mode Press/Vel", L"Choisir le mode Press/Vit", L"设置 压力/速度 模式", true),
    VC2_TXT(SpeedButton_CtrlPressOn, L"Crtl-Press ON", L"Crtl-Press ON", L"Crtl-Press ON", L"压力控制 开",
            L"Crtl-Press ON", L"Crtl-Press ON", L"Crtl-Press ON", L"压力控制 开", true),
    {&TVC2FrameMain::SpeedButton_can_pstn_start_quota, drivetext::kStartPos, kNone, true},
    {&TVC2FrameMain::SpeedButton_can_pstn_ass_rel, drivetext::kAbsoRela, kNone, true},
    VC2_HINT(SpeedButton_can_pstn_jog1, L"Jog1 - Velocità", L"Jog1 - Speed", L"Jog1 - Vitesse", L"点动1 - 速度", false),
    VC2_HINT(SpeedButton_can_pstn_jog2, L"Jog2 - Velocità", L"Jog2 - Speed", L"Jog2 - Vitesse", L"点动2 - 速度", false),
    VC2_TXT(SpeedButton_winder_enable_rif, L"Rif.[W]", L"Ref.[W]", L"Réf.[W]", L"参考[W]", L"Rif. avvolgitore on/off",
            L"Winder reference on/off", L"Réf. enrouleur on/off", L"收卷参考 开/关", true),
    VC2_TXT(SpeedButton_winder_jog_pos, L"J[W]+", L"J[W]+", L"J[W]+", L"J[W]+", L"Jog[Avvolgitore] Velocità +",
            L"Jog[Winder] Speed +", L"Jog[Enrouleur] Vitesse +", L"点动[收卷] 速度 +", true),
    VC2_TXT(SpeedButton_winder_jog_neg, L"J[W]-", L"J[W]-", L"J[W]-", L"J[W]-", L"Jog[Avvolgitore] Velocità -",
            L"Jog[Winder] Speed -", L"Jog[Enrouleur] Vitesse -", L"点动[收卷] 速度 -", true),
    VC2_TXT(SpeedButton_winder_guidafilo_on_off, L"Rif.[G]", L"Ref.[G]", L"Réf.[G]", L"参考[G]",
            L"Rif. guidafilo on/off", L"Wire-guide reference on/off", L"Réf. guide-fil on/off", L"导丝参考 开/关",
            true),
    VC2_HINT(SpeedButton_winder_guidafilo_home_pos, L"Ricerca Origine", L"Home Position", L"Prise d'origine",
             L"回原点", true),
    VC2_TXT(SpeedButton_winder_guidafilo_sfasa_vel_piu, L"Vel+", L"Vel+", L"Vit+", L"速度+", L"Sfasamento Vel+",
            L"Velocity Shift+", L"Décalage vitesse+", L"速度相移+", true),
    VC2_TXT(SpeedButton_winder_guidafilo_sfasa_vel_meno, L"Vel-", L"Vel-", L"Vit-", L"速度-", L"Sfasamento Vel-",
            L"Velocity Shift-", L"Décalage vitesse-", L"速度相移-", true),
    VC2_TXT(SpeedButton_winder_guidafilo_jog_pos, L"J[G]+", L"J[G]+", L"J[G]+", L"J[G]+",
            L"Jog[Guidafilo] Velocità +", L"Jog[Wire-guide] Speed +", L"Jog[Guide-fil] Vitesse +",
            L"点动[导丝] 速度 +", false),
    VC2_TXT(SpeedButton_winder_guidafilo_jog_neg, L"J[G]-", L"J[G]-", L"J[G]-", L"J[G]-",
            L"Jog[Guidafilo] Velocità -", L"Jog[Wire-guide] Speed -", L"Jog[Guide-fil] Vitesse -",
            L"点动[导丝] 速度 -", false),
    VC2_HINT(SpeedButton_winder_gdf_continuo_step, L"Continuo/Step", L"Continuous/Step", L"Continu/Pas",
             L"连续/步进", false),
    {&TVC2FrameMain::SpeedButton_zet_enable_rif, drivetext::kRefOnOff, drivetext::kRefOnOff, true},
    VC2_HINT(SpeedButton_zet_home_pos, L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点", true),
};
#undef VC2_TXT
#undef VC2_HINT

const LangText4 kResetHint = drivetext::kAlarmsReset;
// The Halt button is shared by all bus sources. ShowRemoteToolbars puts these quick stop texts on
// it for sources 4 and 5, where the button drives bit 2 of the PROFIdrive word.
const LangText4 kQuickStopHint = {{L"Quick stop", L"Quick stop", L"Arrêt rapide", L"快速停止"}};
const LangText4 kQuickStopCaption = {{L"Quick S.", L"Quick S.", L"Arrêt R.", L"快速停"}};
// Texts of SpeedButton_prf_no_coast_stop on source 4. On source 5 the same button gets kRampOff,
// because it then drives bit 0 instead of bit 1.
const LangText4 kNoCoastHint = {{L"No Coast Stop", L"No Coast Stop", L"Pas d'arrêt en roue libre", L"没有滑行停止"}};
const LangText4 kNoCoastCaption = {{L"No Coast S.", L"No Coast S.", L"Pas roue l.", L"非自由停"}};
// Serves as both hint and caption on source 5.
const LangText4 kRampOff = {{L"Ramp off", L"Ramp off", L"Rampe arrêt", L"缓降"}};

// ---------------------------------------------------------------- helpers

bool Down(TSpeedButton* b) { return b && b->Down(); }
// A null button is ignored, so this can run before the bands are built. The property is written
// only when the state differs.
void SetDown(TSpeedButton* b, bool down) {
  if (b && b->Down() != down) b->Down = down;
}
// Writes the visibility only on a change, so that repeated layouts do not touch controls that
// already stand right.
void ShowControl(TControl* c, bool visible) {
  if (c && c->Visible() != visible) c->Visible = visible;
}
// Keeps the index inside the four-entry text tables: a language above 3 falls back to 1, English,
// the same rule as in SetRemoteButtonTexts.
unsigned Lang() { return UiLang() > 3 ? 1 : UiLang(); }
// Code of the active control source that the switches below test: 0 is I/O, 1 Modbus, 2 and 3
// CANopen, 4 Profinet, 5 Profibus and 6 EtherNet/IP.
uint16_t Source() { return Vc2ActiveBusSource(); }

// The target must hold kDriveImageSize bytes. One copy under the lock gives the caller a
// consistent image to work on without holding the lock. The mutex is not recursive, so a caller
// must not hold ImageLock already.
void ImageCopy(uint8_t* image) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(image, _VC2.DriveImage[0], kDriveImageSize);
}
// Returns a copy, so the fields a caller tests together come from the same moment. It takes
// ImageLock itself and must not be called with the lock held.
DriveStatusRecord Status() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status;
}
// Bit 4 of the status flags. While it is set, ShowModeToolbar leaves the mode bands alone and the
// Modbus layout writes no mode rows.
bool WaveGenRunning() { return (Status().Flags & 0x10) != 0; }
// The byte is read as signed because some modes are negative: 0xE2 gives -30, the value that
// selects the customer band on source 2.
int8_t ImageModeOfOperation() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<int8_t>(_VC2.DriveImage[0][7128]);
}
// Signed 16-bit read, since the PROFIdrive switches in RefreshRemoteButtons also test negative
// modes such as -5 and -2.
int16_t ImageProfidriveMode() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return ImgI16(_VC2.DriveImage[0], 7328);
}

// The casts undo the promotion to int. The other bits of the flags stay as they are.
void SetBit(uint8_t& flags, uint8_t mask, bool on) {
  flags = static_cast<uint8_t>(on ? (flags | mask) : (flags & ~mask));
}
// Changes the stored word only. Vc2SendVirtualInputs has to follow for the change to go out, which
// lets a caller alter several inputs before one send. Bit 3, for example, uses mask 0x0008.
void SetVirtual(uint8_t bit, bool on) {
  const uint16_t m = static_cast<uint16_t>(1u << bit);
  _VxCm.VirtualInputWord = static_cast<uint16_t>(on ? (_VxCm.VirtualInputWord | m) : (_VxCm.VirtualInputWord & ~m));
}
// Builds a word mask from bit numbers: Mask({4, 5, 6}) gives 0x0070. Bit numbers must lie in
// 0..15, since higher ones are lost in the 16-bit cast.
uint16_t Mask(std::initializer_list<int> bits) {
  uint16_t m = 0;
  for (int b : bits) m = static_cast<uint16_t>(m | (1u << b));
  return m;
}

// PROFIdrive control word bit 10 (control by PLC): a drive takes no word
// without it. The tool's own writes of the word carry it, since the
// Profibus state page may have put the drive's reported word, from before
// the take-over and without it, into the stored word.
constexpr uint16_t kByPlc = 0x0400;

// The band's width ends 2 pixels after its last visible control.
void FitBand(TToolBar* band) {
  if (!band) return;
  int right = 0;
  // Hidden buttons are left out, so the width has to be fitted again after any change of
  // visibility. A band with nothing visible ends up 2 pixels wide.
  for (int i = 0; i < band->ControlCount(); ++i) {
    TControl* c = band->GetControls(i);
    if (c->Visible()) right = std::max(right, c->Left() + c->Width());
  }
  const int w = right + 2;
  if (band->Width() != w) band->Width = w;
}

// Function row on a speed button: glyph, texts, width.
void ApplyRow(TSpeedButton* b, const StateIndicatorRecord& row, int n, unsigned k, uint16_t code, bool io) {
  // Shared by the I/O and the bus buttons. The argument n is the input the function sits on, or -1
  // when it sits on none, and io tells the text builder which of the two kinds of button it
  // serves.
  if (!b) return;
  // A row without a valid glyph leaves the picture the button had before.
  if (row.Glyph && IndicatorGlyphValid(row)) b->Glyph->LoadFromBytes(row.Glyph, row.GlyphSize);
  const Vc2ButtonTexts t = Vc2FunctionButtonTexts(row, Lang(), n, k, code, io);
  b->Hint = UnicodeString(std::wstring(t.Hint.begin(), t.Hint.end()));
  b->Caption = UnicodeString(std::wstring(t.Caption.begin(), t.Caption.end()));
  b->ShowHint = true;
  // Has to come after the caption, because the width is computed from it.
  FitSpeedButtonWidth(b);
}

}  // namespace

// ---------------------------------------------------------------- building

void TVC2FrameMain::BuildRemoteBands() {
  // Buttons without a partner get consecutive group numbers from 200 up. Shared groups lie at 100
  // + n, so the two ranges cannot meet, and CommandClick tells them apart by the limit 200.
  int group = 200;
  // The bands share the row below ToolBar_uno, side by side.
  ToolBar_remoto_ctrl->Align = alNone;
  // All bands are created before the first button, because newButton reads the parent from the
  // band's member.
  for (int i = 0; i < kBandCount; ++i) {
    auto* bar = new TToolBar(this);
    bar->Name = kBandNames[i];
    bar->Align = alNone;
    bar->Parent = Panel_toolbars;
    bar->Wrapable = false;
    bar->ButtonHeight = 28;
    bar->SetBounds(0, 30, 100, 28);
    // The mode bands start hidden. PlaceModeBand shows one of them once the source and the mode
    // are known.
    bar->Visible = i == kBandIo || i == kBandBusPower;
    this->*kBands[i] = bar;
  }
  // Builds one button from its table entry and stores it in the frame's member. The caption is set
  // before the bounds, since the width is measured from it.
  auto newButton = [&](const BandButton& d) {
    auto* b = new TSpeedButton(this);
    b->Name = d.Name;
    b->Parent = this->*kBands[d.Band];
    b->Caption = d.Caption;
    // 60 pixels, or what a longer caption needs.
    b->SetBounds(0, 0, std::max(60, SpeedButtonWidthForCaption(b)), 26);
    b->ShowHint = true;
    // In the VCL a speed button stays down only with a nonzero GroupIndex, and AllowAllUp lets a
    // second click raise it again. The first button, I.0, gets group 200 and toggles by itself,
    // while the two buttons with shared group 1 both get 101, so pressing one raises the other.
    b->GroupIndex = d.SharedGroup ? 100 + d.SharedGroup : group++;
    b->AllowAllUp = true;
    b->OnClick = Bind(this, d.Click);
    this->*d.Button = b;
  };
  for (const BandButton& d : kButtons) {
    // The reset of the power band is a bit button between Oper. and Halt.
    if (d.Button == &TVC2FrameMain::SpeedButton_bus_halt) {
      // Created when the loop reaches Halt and before Halt itself, so it takes the place between
      // its neighbours in the band.
      BitBtn_bus_reset_alarm = frameparts::NewResetAlarmButton(
          this, ToolBar_bus_power_operational, Bind(this, &TVC2FrameMain::BitBtn_bus_reset_alarmClick));
    }
    if (d.Button == &TVC2FrameMain::SpeedButton_prfbus_pos_jog1) {
      // The gap sits in front of the first Profibus jog button for the same reason: children of
      // the band follow the order of creation.
      auto* s = new TToolButton(this);
      s->Style = tbsSeparator;
      s->Width = 8;
      s->Parent = ToolBar_prfbus_pos;
    }
    newButton(d);
  }
  TSpeedButton* const io[11] = {SpeedButton_io_I0, SpeedButton_io_I1, SpeedButton_io_I2, SpeedButton_io_I3,
                                SpeedButton_io_I4, SpeedButton_io_I5, SpeedButton_io_I6, SpeedButton_io_I7,
                                SpeedButton_io_I8, SpeedButton_io_I9, SpeedButton_io_I10};
  // The array index is the input number and also the bit number in VirtualInputWord.
  // RefreshRemoteButtons and VirtualInputClick rely on this match.
  for (int n = 0; n < 11; ++n) InputButtons[n] = io[n];
  SpeedButton_bus_remote->OnClick = Bind(this, &TVC2FrameMain::SpeedButton_bus_remoteClick);
  // Done last, when each band has all its buttons and their widths are final.
  for (int i = 0; i < kBandCount; ++i) FitBand(this->*kBands[i]);
}

// Sets the plain texts first and lays the bands out afterwards. The order matters: the layout
// overwrites captions and hints with function rows, and the other way round the plain texts would
// hide them.
void TVC2FrameMain::SetRemoteButtonTexts(unsigned lang) {
  if (lang > 3) lang = 1;
  // Null texts leave the button's present text alone, and a missing button is skipped. The width
  // is fitted last because it follows the new caption.
  auto apply = [&](const ButtonLanguageText& t) {
    TSpeedButton* b = this->*t.Button;
    if (!b) return;
    if (t.Caption.Text[lang]) b->Caption = t.Caption.Text[lang];
    if (t.Hint.Text[lang]) b->Hint = t.Hint.Text[lang];
    if (t.Fit) FitSpeedButtonWidth(b);
  };
  for (const ButtonLanguageText& t : kPowerHints) apply(t);
  if (BitBtn_bus_reset_alarm) BitBtn_bus_reset_alarm->Hint = kResetHint.Text[lang];
  for (const ButtonLanguageText& t : kModeTexts) apply(t);
  // The function rows of the layout take precedence over the plain texts.
  LayoutRemoteToolbars();
  // For source 0 the layout returns after placing the I/O band and hides no mode band, so this
  // call does that part. For a bus source the layout has already ended with the same call, and
  // repeating it changes nothing.
  ShowRemoteToolbars(1);
}

// ---------------------------------------------------------------- layout

bool TVC2FrameMain::FindBusInputOfFunction(uint16_t code, uint8_t& n) {
  // The search runs on a private copy, so the image lock is free while the inputs are scanned.
  uint8_t image[kDriveImageSize];
  ImageCopy(image);
  return Vc2FindBusInputOfFunction(image, Vc2DriveModel(), code, n);
}

// Writes the texts, glyphs and widths that belong to the live source and then places the bands.
// Source 0 labels the eleven input buttons and stops there. The bus sources label the power band,
// on Modbus also the mode buttons of the drive's operating kind, and go on to ShowRemoteToolbars.
void TVC2FrameMain::LayoutRemoteToolbars() {
  bandOff_ = false;
  if (!ToolBar_io_power_operational) return;
  {
    // The next refresh of the I/O pictures redraws every terminal.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // Each shadow byte becomes the complement of the live one, so all eight bits differ from it: a
    // live 0x05 leaves 0xFA in the shadow. Both sides are accessed under the lock.
    for (int i = 4; i < 12; ++i)
      Vc2FrameState.StatusShadow.Bytes24[i] = static_cast<uint8_t>(~_VC2.Status.Bytes24[i]);
  }
  uint8_t image[kDriveImageSize];
  // Everything below works from this one snapshot, so the rows chosen for the different buttons
  // agree with each other even if the drive's image changes meanwhile.
  ImageCopy(image);
  const unsigned model = Vc2DriveModel();
  const bool waveGen = WaveGenRunning();
  const uint16_t cs = Source();
  const unsigned lang = Lang();

  if (cs == 0) {
    unsigned cls;
    {
      // The lock has to be held for the call, as the function's name demands. It sits in its own
      // scope because the rest of the branch needs no lock.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      cls = Vc2OperatingClassUnderLock(_VC2.DriveImage[0]);
    }
    for (unsigned n = 0; n < 11; ++n) {
      unsigned k = 0;
      // The code found for input n is the index of its row in InputFunctionTable. The call also
      // fills k, which goes on to the text builder.
      const uint16_t code = Vc2IoButtonCode(image, model, cls, n, waveGen, k);
      ApplyRow(InputButtons[n], InputFunctionTable[code], static_cast<int>(n), k, code, true);
      // Inputs 0 to 7 are shown on each model, 8 to 10 only from model 2 up. With model 1, button
      // 7 stays and button 8 disappears.
      ShowControl(InputButtons[n], n < 8 || model >= 2);
    }
    // I/O control has no mode band: the band is placed here and nothing
    // more is chosen.
    PlacePowerBand(ToolBar_io_power_operational);
    // Ending here rather than in ShowRemoteToolbars also prevents an endless recursion: for source
    // 0 that method reaches ShowModeToolbar, which calls this one.
    return;
  }

  // A bus-input function on a bus input shows its prefix (Modbus only).
  auto busRow = [&](TSpeedButton* b, uint16_t code) {
    uint8_t n = 0;
    // Only source 1 searches the inputs. On the others found stays false and the row is written
    // with -1, that is without an input prefix.
    const bool found = cs == 1 && Vc2FindBusInputOfFunction(image, model, code, n);
    ApplyRow(b, BusInputFunctionTable[code], found ? n : -1, 0, code, false);
  };
  // Does for the reset button what ApplyRow does for a speed button, but with its own width rule.
  // On Modbus a row width of 80 gives 88 on input 10, whose prefix has one more digit, 80 on
  // another input and 65 on none, each raised to what the caption needs.
  auto resetRow = [&](uint16_t code) {
    TBitBtn* b = BitBtn_bus_reset_alarm;
    const StateIndicatorRecord& row = BusInputFunctionTable[code];
    uint8_t n = 0;
    const bool found = cs == 1 && Vc2FindBusInputOfFunction(image, model, code, n);
    if (row.Glyph && IndicatorGlyphValid(row)) b->Glyph->LoadFromBytes(row.Glyph, row.GlyphSize);
    const Vc2ButtonTexts t = Vc2FunctionButtonTexts(row, lang, found ? n : -1, 0, code, false);
    b->Hint = UnicodeString(std::wstring(t.Hint.begin(), t.Hint.end()));
    b->Caption = UnicodeString(std::wstring(t.Caption.begin(), t.Caption.end()));
    // The row's width, but never narrower than the caption needs.
    if (cs == 1)
      b->Width = std::max(static_cast<int>(row.Width) + (found ? (n == 10 ? 8 : 0) : -15), BitBtnWidthForCaption(b));
    else
      FitBitBtnWidth(b);
  };

  if (cs == 1) {
    // The row numbers depend on the drive's image and model and on the wave generator. Operation
    // and Reset may be 0, meaning the drive has no such button now; Power and Halt are used
    // without that test.
    const Vc2ModbusPowerRows rows = Vc2ChooseModbusPowerRows(image, model, waveGen);
    busRow(SpeedButton_bus_power, rows.Power);
    if (rows.Operation) busRow(SpeedButton_bus_operative, rows.Operation);
    if (rows.Reset) resetRow(rows.Reset);
    busRow(SpeedButton_bus_halt, rows.Halt);
    // A button without a row is hidden rather than left with an old text. The branch for the other
    // sources shows both again.
    ShowControl(SpeedButton_bus_operative, rows.Operation != 0);
    ShowControl(BitBtn_bus_reset_alarm, rows.Reset != 0);
    if (!waveGen) {
      struct RowOf {
        TSpeedButton* Button;
        uint16_t Row;
      };
      // The list only collects which button takes which row. Which of the buttons are visible is
      // decided later by PlaceModeBand.
      std::vector<RowOf> list;
      TSpeedButton* const velB[6] = {SpeedButton_mdb_vel_BitSel0, SpeedButton_mdb_vel_BitSel1,
                                     SpeedButton_mdb_vel_BitSel2, SpeedButton_mdb_vel_BitSel3,
                                     SpeedButton_mdb_vel_BitSel4, SpeedButton_mdb_vel_BitSel5};
      TSpeedButton* const posB[6] = {SpeedButton_mdb_pos_BitSel0, SpeedButton_mdb_pos_BitSel1,
                                     SpeedButton_mdb_pos_BitSel2, SpeedButton_mdb_pos_BitSel3,
                                     SpeedButton_mdb_pos_BitSel4, SpeedButton_mdb_pos_BitSel5};
      // The image word at 6404 picks the operating kind. Each kind lists the buttons of its own
      // band, and a kind without a case leaves the list empty.
      switch (ImgU16(image, 6404)) {
        case 0:
          // With reference type 3 the six selection buttons get rows 15 to 20. With another type
          // the reverse button alone gets a row.
          if (ImgU16(image, kVc2OffSpeedRefType) == 3) {
            for (int i = 0; i < 6; ++i) list.push_back({velB[i], static_cast<uint16_t>(15 + i)});
          } else {
            list.push_back({SpeedButton_mdb_vel_Reverse_Speed, 35});
          }
          break;
        case 2:
          // The row numbers are the codes that the click handlers pass in their commands, so a
          // number changed here has to change there too. Res Enc and Res pos have no row because
          // their handlers set bits of the word directly.
          list = {{SpeedButton_mdb_grbx_start, 10},         {SpeedButton_mdb_grbx_sfasa_pos, 29},
                  {SpeedButton_mdb_grbx_sfasa_vel_piu, 30}, {SpeedButton_mdb_grbx_sfasa_vel_meno, 31},
                  {SpeedButton_mdb_grbx_jog_piu, 13},       {SpeedButton_mdb_grbx_jog_meno, 14},
                  {SpeedButton_mdb_grbx_jog_analog, 37},    {SpeedButton_mdb_grbx_set_home, 12}};
          break;
        case 3:
        case 6:
          list = {{SpeedButton_mdb_pos_start_quota, 10}, {SpeedButton_mdb_pos_reset_index, 21},
                  {SpeedButton_mdb_pos_jog_piu, 13},     {SpeedButton_mdb_pos_jog_meno, 14},
                  {SpeedButton_mdb_pos_jog_analog, 37},  {SpeedButton_mdb_pos_set_home, 12}};
          // The absolute/relative button gets its row only while bit 3 of this word is clear. With
          // 0x0008 set it keeps the text it had.
          if (!(ImgU16(image, 1782) & 0x0008)) list.push_back({SpeedButton_mdb_pos_ass_relativ, 11});
          // Selection button i takes row 15 + i, so B0 gets 15 and B5 gets 20, the same codes as
          // in their click handlers.
          for (int i = 0; i < 6; ++i) list.push_back({posB[i], static_cast<uint16_t>(15 + i)});
          break;
        case 4:
          // The cam band has three selection buttons with rows 24 to 26 instead of 15 to 20.
          list = {{SpeedButton_mdb_cam_start, 10},         {SpeedButton_mdb_cam_jog_piu, 13},
                  {SpeedButton_mdb_cam_jog_meno, 14},      {SpeedButton_mdb_cam_jog_analog, 37},
                  {SpeedButton_mdb_cam_set_home, 12},      {SpeedButton_mdb_cam_BitSel0, 24},
                  {SpeedButton_mdb_cam_BitSel1, 25},       {SpeedButton_mdb_cam_BitSel2, 26},
                  {SpeedButton_mdb_cam_sfasa_vel_piu, 30}, {SpeedButton_mdb_cam_sfasa_vel_meno, 31}};
          break;
        case 5: list = {{SpeedButton_press_enable_rif, 10}, {SpeedButton_CtrlPressOn, 36}}; break;
        case 7:
          // The wire-guide jog pair and the C/S button are not listed, as they act on fixed bits
          // without a function code. Their texts come from kModeTexts.
          list = {{SpeedButton_winder_enable_rif, 10},
                  {SpeedButton_winder_jog_pos, 13},
                  {SpeedButton_winder_jog_neg, 14},
                  {SpeedButton_winder_guidafilo_on_off, 38},
                  {SpeedButton_winder_guidafilo_home_pos, 12},
                  {SpeedButton_winder_guidafilo_sfasa_vel_piu, 30},
                  {SpeedButton_winder_guidafilo_sfasa_vel_meno, 31}};
          break;
        case 8: list = {{SpeedButton_zet_enable_rif, 10}, {SpeedButton_zet_home_pos, 12}}; break;
        default: break;
      }
      for (const RowOf& r : list) busRow(r.Button, r.Row);
    }
  } else {
    // An earlier Modbus layout may have hidden these two buttons, so the other sources show them
    // again.
    ShowControl(SpeedButton_bus_operative, true);
    ShowControl(BitBtn_bus_reset_alarm, true);
    busRow(SpeedButton_bus_power, 1);
    busRow(SpeedButton_bus_operative, 2);
    resetRow(3);
    // Row 6 is only a first text on sources 4 and 5: ShowRemoteToolbars, which runs next, replaces
    // it with the quick stop texts. Called the other way round, the button would read as a halt
    // there.
    busRow(SpeedButton_bus_halt, 6);
  }
  ShowRemoteToolbars(1);
}

// ---------------------------------------------------------------- band choice

void TVC2FrameMain::HideModeToolbars() {
  // Hides all mode bands. Without remote control it also raises most of their buttons, so that
  // none appears pressed when the tool next takes control.
  if (!ToolBar_can_pos) return;
  const bool remote = (_VxCm.BusControlState & 0x10) != 0;
  for (int i = kFirstModeBand; i < kBandCount; ++i) ShowControl(this->*kBands[i], false);
  // Under remote control the buttons mirror commands that may be active in the drive, so hiding a
  // band must not change their state.
  if (remote) return;
  for (const BandButton& d : kButtons) {
    // The buttons of the Modbus velocity band keep their state, as does the CANopen homing start
    // tested next.
    if (d.Band < kFirstModeBand || d.Band == kBandMdbVel) continue;
    if (d.Button == &TVC2FrameMain::SpeedButton_can_hp_start) continue;
    SetDown(this->*d.Button, false);
  }
  SetDown(SpeedButton_bus_custom_jog_pos, false);
}

// Picks one of the three power bands and then the mode band to its right. Source 0 takes the I/O
// band, source 2 in mode -30 the customer band, and the rest the common bus band. The int argument
// is not used.
void TVC2FrameMain::ShowRemoteToolbars(int) {
  bandOff_ = false;
  if (!ToolBar_io_power_operational) return;
  // Clears the row first, so no mode band of the previous source stays beside the new power band.
  HideModeToolbars();
  const uint16_t cs = Source();
  const unsigned lang = Lang();
  TToolBar* shown = nullptr;
  if (cs == 0) {
    ShowControl(ToolBar_bus_power_operational, false);
    ShowControl(ToolBar_can_pos_custom, false);
    shown = ToolBar_io_power_operational;
  } else if (cs == 2 && ImageModeOfOperation() == -30) {
    ShowControl(ToolBar_bus_power_operational, false);
    ShowControl(ToolBar_io_power_operational, false);
    shown = ToolBar_can_pos_custom;
  } else {
    ShowControl(ToolBar_io_power_operational, false);
    ShowControl(ToolBar_can_pos_custom, false);
    shown = ToolBar_bus_power_operational;
    if (cs == 4 || cs == 5) {
      // The power band is one set of buttons for all bus sources, so on 4 and 5 its Halt is
      // renamed here. Switching back to Modbus or CANopen needs LayoutRemoteToolbars to restore
      // the row's text.
      SpeedButton_bus_halt->Hint = kQuickStopHint.Text[lang];
      SpeedButton_bus_halt->Caption = kQuickStopCaption.Text[lang];
      FitSpeedButtonWidth(SpeedButton_bus_halt);
      // The second stop button exists for these two sources only: on 4 it reads as No Coast Stop,
      // on 5 as Ramp off.
      const LangText4& hint = cs == 4 ? kNoCoastHint : kRampOff;
      const LangText4& caption = cs == 4 ? kNoCoastCaption : kRampOff;
      SpeedButton_prf_no_coast_stop->Hint = hint.Text[lang];
      SpeedButton_prf_no_coast_stop->Caption = caption.Text[lang];
      FitSpeedButtonWidth(SpeedButton_prf_no_coast_stop);
      ShowControl(SpeedButton_prf_no_coast_stop, true);
    } else {
      ShowControl(SpeedButton_prf_no_coast_stop, false);
    }
  }
  // Must come before the mode band is chosen, because PlaceModeBand takes its left edge and top
  // from the power band placed here.
  PlacePowerBand(shown);
  ShowModeToolbar();
}

void TVC2FrameMain::PlacePowerBand(TToolBar* band) {
  // Remembered so that Panel_toolbarsResize can tell a real change of width from the resize caused
  // by the new panel height set at the end of this method.
  bandsPlacedWidth_ = Panel_toolbars->ClientWidth();
  const int row = ToolBar_uno->Height();
  const int remoteWidth = SpeedButton_bus_remote->Left() + SpeedButton_bus_remote->Width() + 1;
  // The remote-control band goes to the left end of the row. Its width is recomputed because the
  // power band starts right where it ends.
  ToolBar_remoto_ctrl->SetBounds(0, row, remoteWidth, ToolBar_remoto_ctrl->Height());
  for (TToolBar* b : {ToolBar_io_power_operational, ToolBar_bus_power_operational, ToolBar_can_pos_custom})
    if (b != band) ShowControl(b, false);
  ShowControl(band, true);
  // Side by side the band is as wide as its visible buttons; wider than the
  // window's room it wraps onto further rows, so no button is cut by the
  // window's edge.
  int natural = 0;
  // The widths are kept one by one, since the number of rows depends on where each button breaks
  // and not only on their sum.
  std::vector<int> widths;
  for (int i = 0; i < band->ControlCount(); ++i)
    if (TControl* c = band->GetControls(i); c->Visible()) widths.push_back(c->Width()), natural += c->Width();
  const int left = ToolBar_remoto_ctrl->Left() + ToolBar_remoto_ctrl->Width();
  const int room = Panel_toolbars->ClientWidth() - left;
  int rows = 1;
  // Counts rows as a wrapping toolbar fills them. With a room of 200 and four buttons of 60, 242
  // is more than 200: three buttons reach 180, the fourth would reach 240 and opens row 2, so the
  // band becomes 56 high. A room of zero or less keeps one row.
  if (room > 0 && natural + 2 > room) {
    int x = 0;
    for (int w : widths) {
      // The test for x > 0 keeps a button that is wider than the whole room from leaving an empty
      // row in front of it.
      if (x + w > room && x > 0) ++rows, x = 0;
      x += w;
    }
  }
  band->Wrapable = rows > 1;
  // A wrapped band takes the whole room, so that the toolbar breaks its buttons where the count
  // above did. A single row takes only what its buttons need and leaves space for the mode band.
  band->SetBounds(left, row, rows > 1 ? room : natural + 2, 28 * rows);
  // The band may have gained or lost a row, so the panel height has to follow.
  LayoutToolRows();
}

// Keeps the power band inside the window by placing it again at the new width. The loop ends at
// the first visible power band, as PlacePowerBand leaves only one of them shown.
void TVC2FrameMain::Panel_toolbarsResize(TObject*) {
  // The shown band wraps again when the window's width changes, so that a
  // window made narrower cuts none of its buttons (heights changed by the
  // band's own rows do not re-place it).
  const int w = Panel_toolbars->ClientWidth();
  if (w == bandsPlacedWidth_) return;
  bandsPlacedWidth_ = w;
  for (TToolBar* b : {ToolBar_io_power_operational, ToolBar_bus_power_operational, ToolBar_can_pos_custom})
    if (b && b->Visible()) return PlacePowerBand(b);
}

// Finds the lowest edge of the bands and sizes the panel to it. With ToolBar_uno 30 high and a
// power band wrapped to two rows, the edge is 30 + 56 = 86 and the panel 88 high; a row of
// developer's panels adds 30 more.
void TVC2FrameMain::LayoutToolRows() {
  // One row of 28 is reserved even when no band is visible.
  int bottom = ToolBar_uno->Height() + 28;
  if (ToolBar_remoto_ctrl && ToolBar_remoto_ctrl->Visible())
    bottom = std::max(bottom, ToolBar_remoto_ctrl->Top() + ToolBar_remoto_ctrl->Height());
  for (TToolBar* b : {ToolBar_io_power_operational, ToolBar_bus_power_operational, ToolBar_can_pos_custom})
    if (b && b->Visible()) bottom = std::max(bottom, b->Top() + b->Height());
  // The developer's panels on a row of their own below the bands (any of
  // them shown: one left at its first place lies under the bands).
  if ((Panel_debug1 && Panel_debug1->Visible()) || (Panel_debug2 && Panel_debug2->Visible()) ||
      (Panel_filedat_flashx && Panel_filedat_flashx->Visible())) {
    int x = 0;
    for (TPanel* p : {Panel_debug1, Panel_debug2, Panel_filedat_flashx}) {
      if (!p->Visible()) continue;
      // Visible panels are lined up from the left with gaps of 2 pixels. A hidden one takes no
      // space.
      p->SetBounds(x, bottom, p->Width(), p->Height());
      x += p->Width() + 2;
    }
    bottom += 30;
  }
  // Writing the height only on a change avoids a needless resize of the panel.
  if (Panel_toolbars->Height() != bottom + 2) Panel_toolbars->Height = bottom + 2;
}

void TVC2FrameMain::ShowModeToolbar() {
  // While the wave generator runs, the mode band is neither chosen nor shown. The callers need no
  // test of their own.
  if (!ToolBar_io_power_operational || WaveGenRunning()) return;
  switch (Source()) {
    // I/O control has no mode band. The call labels the input buttons again, and that path returns
    // before it could come back here.
    case 0: LayoutRemoteToolbars(); break;
    case 1: ShowModbusToolbar(); break;
    case 2:
    case 3: ShowCanOpenToolbar(); break;
    case 4: ShowProfinetToolbar(); break;
    case 5: ShowProfibusToolbar(); break;
    case 6: ShowEipToolbar(); break;
    default: break;
  }
}

namespace {

// Shows the chosen band right of the power band, its listed buttons only,
// enabled while the tool commands an answering drive.
void PlaceModeBand(TVC2FrameMain* f, Vc2ModeBandChoice c) {
  if (!f->ToolBar_can_pos) return;
  // Bands other than the chosen one are hidden first, so two mode bands never share the place
  // beside the power band.
  for (int i = kFirstModeBand; i < kBandCount; ++i)
    if (i != c.Band) ShowControl(f->*kBands[i], false);
  // Bit 4 of BusControlState tells that the tool has control. The buttons also need the link, so
  // they turn grey when the drive stops answering while the band itself stays.
  const bool remote = (_VxCm.BusControlState & 0x10) != 0;
  const bool enabled = remote && LinkFlagTest(0, LF0_LINK_UP);
  // A drive that follows its own control source shows no mode band.
  if (!remote) c.Band = kBandNone;
  if (c.Band >= kFirstModeBand) {
    // Counts the buttons of this band alone, in table order. A Visible mask of binary 101 shows
    // the first and the third button and hides the others.
    int i = 0;
    for (const BandButton& d : kButtons) {
      if (d.Band != c.Band) continue;
      TSpeedButton* b = f->*d.Button;
      ShowControl(b, (c.Visible >> i) & 1u);
      if (b->Enabled() != enabled) b->Enabled = enabled;
      ++i;
    }
  }
  // The customer band's buttons follow the same rule.
  for (TSpeedButton* b : {f->SpeedButton_bus_custom_jog_pos})
    if (b && b->Enabled() != enabled) b->Enabled = enabled;
  if (c.Band < kFirstModeBand) return;
  // The mode band attaches to whichever bus power band is on screen: the customer band if visible,
  // otherwise the common one.
  TToolBar* power = f->ToolBar_can_pos_custom->Visible() ? f->ToolBar_can_pos_custom : f->ToolBar_bus_power_operational;
  TToolBar* band = f->*kBands[c.Band];
  ShowControl(band, true);
  // The visibility of the buttons has just changed, so the width is measured again before the band
  // is placed with it.
  FitBand(band);
  // The top is that of the power band, so the mode band lines up with its first row even when the
  // power band has wrapped.
  band->SetBounds(power->Left() + power->Width(), power->Top(), band->Width(), 28);
}

// Gathers what the rules need and leaves the decision to Vc2ChooseModeBand. The state points to
// the local image copy, so it is valid only inside this function.
Vc2ModeBandChoice Choose() {
  uint8_t image[kDriveImageSize];
  ImageCopy(image);
  Vc2RemoteState s;
  s.Image = image;
  s.Model = Vc2DriveModel();
  s.ControlSource = Source();
  // The mode comes from the live status record rather than from the image, and the cast keeps
  // negative modes negative.
  s.Mode = static_cast<int8_t>(Status().Byte3);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The telegram number is read from image 4 and not from the copy of image 0 above, so it needs
    // the lock again.
    s.Telegram = ImgU16(_VC2.DriveImage[4], 7334);
  }
  return Vc2ChooseModeBand(s);
}

}  // namespace

// This and the next four methods do the same work: Choose reads the active source itself, so the
// method called does not decide the band. The int arguments are not used.
void TVC2FrameMain::ShowCanOpenToolbar(int) { PlaceModeBand(this, Choose()); }
void TVC2FrameMain::ShowModbusToolbar(int) { PlaceModeBand(this, Choose()); }
void TVC2FrameMain::ShowEipToolbar() { PlaceModeBand(this, Choose()); }
void TVC2FrameMain::ShowProfinetToolbar() { PlaceModeBand(this, Choose()); }
void TVC2FrameMain::ShowProfibusToolbar() { PlaceModeBand(this, Choose()); }
// The place of the mode band depends on the power band, so a resize of the bar has it chosen and
// placed again.
void TVC2FrameMain::ControlBar1Resize(TObject*) { ShowModeToolbar(); }

// ---------------------------------------------------------------- down states

void TVC2FrameMain::RefreshRemoteButtons(bool writeWord) {
  ++RemoteButtonRefreshes;
  bandOff_ = false;
  if (!ToolBar_io_power_operational) return;
  Vc2SendVirtualInputs();
  // Shows the stored input word on the buttons: with 0x0005 the buttons of inputs 0 and 2 are down
  // and the others up.
  for (unsigned n = 0; n < 11; ++n) SetDown(InputButtons[n], (_VxCm.VirtualInputWord >> n) & 1u);
  uint8_t& flags = _VxCm.BusControlState;
  // Both power buttons, the common and the customer one, mirror the same flag, so they agree
  // whichever band is shown.
  SetDown(SpeedButton_bus_power, flags & 0x01);
  SetDown(SpeedButton_bus_power_custom, flags & 0x01);
  SetDown(SpeedButton_bus_operative, flags & 0x02);
  // The word goes out only while the tool has control and the caller wants it.
  // SpeedButton_bus_remoteClick passes false during a take-over.
  const bool write = SpeedButton_bus_remote->Down() && writeWord;
  // Raises all buttons of the given bands. Their command bits are handled separately by the word
  // change that follows in each case.
  auto release = [&](std::initializer_list<int> bands) {
    for (const BandButton& d : kButtons)
      for (int band : bands)
        if (d.Band == band) SetDown(this->*d.Button, false);
  };
  switch (Source()) {
    case 1: {
      // Halt is bit 3 of the Modbus word; on CANopen it is bit 8 of the CiA 402 control word.
      SetDown(SpeedButton_bus_halt, Vc2CommandWord(W::Modbus) & 0x0008);
      release({kBandMdbVel, kBandMdbGrbx, kBandMdbPos, kBandMdbCam});
      Vc2ChangeCommandWord(W::Modbus, 0, 0x000F, write);
      break;
    }
    case 2:
    case 3:
      SetDown(SpeedButton_bus_halt, Vc2CommandWord(W::CiA402) & 0x0100);
      release({kBandCanPos, kBandCanVel, kBandCanGrbx});
      Vc2ChangeCommandWord(W::CiA402, 0, 0x000F, write);
      break;
    case 4: {
      const uint16_t w = Vc2CommandWord(W::Profidrive);
      // On source 4 the two stop buttons show bits 2 and 1 of the word. Both bits are low-active
      // in PROFIdrive: a button that is down means the stop is not requested.
      SetDown(SpeedButton_bus_halt, w & 0x0004);
      SetDown(SpeedButton_prf_no_coast_stop, w & 0x0002);
      uint16_t clear = 0;
      // The bits to clear depend on the mode, since they must match the buttons released. Velocity
      // modes clear 4, 5 and 6, that is 0x0070, and positioning adds 8, 9 and 11, which makes
      // 0x0B70. Another mode clears nothing and releases no band.
      switch (ImageProfidriveMode()) {
        case 1:
        case 3:
          clear = Mask({4, 5, 6});
          release({kBandPrfnetVel});
          break;
        case 2:
        case -5:
          clear = Mask({4, 5, 6, 8, 9, 11});
          release({kBandPrfnetPos});
          break;
        default: break;
      }
      // Control by PLC is added only when the word is really written. Without a write the stored
      // word keeps the bit as it was.
      Vc2ChangeCommandWord(W::Profidrive, write ? kByPlc : 0, clear, write);
      break;
    }
    case 5: {
      const uint16_t w = Vc2CommandWord(W::Profidrive);
      // On source 5 this button stands for bit 0, not for bit 1 as on source 4.
      SetDown(SpeedButton_prf_no_coast_stop, w & 0x0001);
      SetDown(SpeedButton_bus_halt, w & 0x0004);
      // The flags hold the inverse of the bits: 0x04 is set while bit 2 is clear, and 0x08 while
      // bit 0 is clear. The click handlers of the two buttons keep the same relation.
      SetBit(flags, 0x04, !(w & 0x0004));
      SetBit(flags, 0x08, !(w & 0x0001));
      uint16_t clear = 0;
      switch (ImageProfidriveMode()) {
        case 1:
        case -1:
          clear = Mask({4, 5, 6});
          // Profibus has no velocity band of its own and uses the one of Profinet.
          release({kBandPrfnetVel});
          break;
        case 2:
        case -5:
          // As for Profinet positioning, plus bit 12, which the A/R button of the Profibus band
          // sets. The mask is 0x1B70.
          clear = Mask({4, 5, 6, 8, 9, 11, 12});
          release({kBandPrfbusPos});
          break;
        case -2:
        case -3:
          // The torque band has a single button, on bit 6.
          clear = Mask({6});
          release({kBandPrfbusTrq});
          break;
        default: break;
      }
      Vc2ChangeCommandWord(W::Profidrive, write ? kByPlc : 0, clear, write);
      break;
    }
    default: break;
  }
}

// Brings the buttons in line with the stored CiA 402 word and sends nothing. Call it when the word
// was changed elsewhere than by these buttons.
void TVC2FrameMain::SyncCanOpenButtons() {
  if (!ToolBar_can_pos) return;
  const uint16_t w = Vc2CommandWord(W::CiA402);
  auto bit = [&](int b) { return ((w >> b) & 1u) != 0; };
  // Bits 4 to 6 and 9 mean something else in each mode, so only the buttons of the current mode
  // may be set from them. Bit 4, for example, is the new set-point in mode 1, the ramp generator
  // in mode 2 and the homing start in mode 6.
  switch (ImageModeOfOperation()) {
    case 1:
      SetDown(SpeedButton_can_pos_start_quota, bit(4));
      SetDown(SpeedButton_can_pos_fly_change, bit(5));
      SetDown(SpeedButton_can_pos_ass_rel, bit(6));
      break;
    case 2:
      SetDown(SpeedButton_can_vel_mode_RFG_on_off, bit(4));
      SetDown(SpeedButton_can_vel_mode_lock_on_off, bit(5));
      SetDown(SpeedButton_can_vel_mode_Ref_on_off, bit(6));
      break;
    case 6: SetDown(SpeedButton_can_hp_start, bit(4)); break;
    case -1:
      SetDown(SpeedButton_can_grbx_start, bit(4));
      SetDown(SpeedButton_can_grbx_res_enc, bit(5));
      SetDown(SpeedButton_can_grbx_res_pos, bit(6));
      SetDown(SpeedButton_can_grbx_sfasa, bit(9));
      break;
    case -3:
      SetDown(SpeedButton_can_pstn_start_quota, bit(4));
      SetDown(SpeedButton_can_pstn_ass_rel, bit(6));
      SetDown(SpeedButton_can_pstn_jog1, bit(9));
      SetDown(SpeedButton_can_pstn_jog2, bit(10));
      break;
    // The customer axis has a command word of its own in Vc2FrameState, where bit 2 is Pos/Jog.
    case -30: SetDown(SpeedButton_bus_custom_jog_pos, (Vc2FrameState.CustomAxisCommandWord >> 2) & 1u); break;
    default: break;
  }
}

// ---------------------------------------------------------------- Modbus commands

void TVC2FrameMain::SetModbusCommand(uint8_t bit, uint16_t code) { Vc2ModbusCommand(bit, code, true); }
// Has to get the same bit and code as the SetModbusCommand call it undoes.
void TVC2FrameMain::ClearModbusCommand(uint8_t bit, uint16_t code) { Vc2ModbusCommand(bit, code, false); }

// ---------------------------------------------------------------- power band

void TVC2FrameMain::SpeedButton_bus_remoteClick(TObject*) {
  // Drops the power, operation, quick stop and ramp flags in bits 0 to 3, so a change of control
  // starts with them off, and keeps bit 4 and above. It comes before the refresh, which shows the
  // power and operation flags on the buttons.
  _VxCm.BusControlState = static_cast<uint8_t>(_VxCm.BusControlState & ~0x0F);
  // While the drive is not yet under the tool's control it would ignore
  // the control word; the take-over request (UpdatePowerControl) writes it
  // right after, so the drive gets it once.
  const bool takingOver = SpeedButton_bus_remote->Down() && (Status().Byte9 & 0x02);
  // The stored word and the buttons are brought up to date in either case; during a take-over only
  // the write is left out.
  RefreshRemoteButtons(!takingOver);
  // The tool takes the PROFIdrive master role with the drive's own value.
  if (SpeedButton_bus_remote->Down() && Source() == kBusProfinet)
    DrvWriteVarFlag(_VC2.Live.Bytes + kVc2LiveMdiMod, false);
}

// The power flag follows the button on each bus source. On PROFIdrive sources the stop bits move
// along with it, so one click is enough to prepare or drop the drive.
void TVC2FrameMain::SpeedButton_bus_powerClick(TObject*) {
  const uint16_t cs = Source();
  const bool down = Down(SpeedButton_bus_power);
  uint8_t& flags = _VxCm.BusControlState;
  const bool remote = SpeedButton_bus_remote->Down();
  if (down) {
    flags |= 0x01;
    const DriveStatusRecord s = Status();
    // With a fault pending the stop bits are not raised; only the power flag is set.
    const bool fault = (s.Byte8 & 0x08) != 0;
    if (cs == 4 && !fault) {
      SetDown(SpeedButton_bus_halt, true);
      SetDown(SpeedButton_prf_no_coast_stop, true);
      // Sets bits 1, 2 and 10, that is 0x0406: no coast stop, no quick stop and control by PLC.
      // The two buttons were put down above to show the same state.
      Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(Mask({1, 2}) | kByPlc), 0);
    } else if (cs == 5 && !fault) {
      SetDown(SpeedButton_bus_halt, true);
      SetDown(SpeedButton_prf_no_coast_stop, true);
      // The quick stop and ramp flags are the inverse of bits 2 and 0, so setting those bits goes
      // with clearing the flags.
      flags = static_cast<uint8_t>(flags & ~0x0C);
      // On Profibus bit 0 is raised in place of bit 1, so the value is 0x0405.
      Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(Mask({0, 2}) | kByPlc), 0);
    }
    // Virtual input 0 follows the button down only with the test enabled and under remote control.
    if (remote && _VC2.I2tTestEnable) {
      SetVirtual(0, true);
      Vc2SendVirtualInputs();
    }
  } else {
    flags = static_cast<uint8_t>(flags & ~0x01);
    if (cs == 4 || cs == 5) {
      SetDown(SpeedButton_bus_halt, false);
      SetDown(SpeedButton_prf_no_coast_stop, false);
      // Clears bits 0 to 2 on both sources, whichever of them the press had set, and keeps control
      // by PLC so that the drive accepts the word.
      Vc2ChangeCommandWord(W::Profidrive, kByPlc, Mask({0, 1, 2}));
    }
    // Unlike the press, the release does not ask for I2tTestEnable. The input is cleared even if
    // the test was switched off while the button was down.
    if (remote) {
      SetVirtual(0, false);
      Vc2SendVirtualInputs();
    }
  }
}

void TVC2FrameMain::SpeedButton_bus_operativeClick(TObject*) {
  const bool down = Down(SpeedButton_bus_operative);
  // The flag follows the button even without remote control; the virtual input below does not.
  SetBit(_VxCm.BusControlState, 0x02, down);
  if (!SpeedButton_bus_remote->Down()) return;
  // The test is needed only to set the input. A release goes on and clears it, so the input cannot
  // stay set after the test ended.
  if (down && !_VC2.I2tTestEnable) return;
  SetVirtual(1, down);
  Vc2SendVirtualInputs();
}

void TVC2FrameMain::SpeedButton_bus_haltClick(TObject*) {
  const bool down = Down(SpeedButton_bus_halt);
  switch (const uint16_t cs = Source()) {
    case 4:
    case 5:
      if (cs == 5) SetBit(_VxCm.BusControlState, 0x04, !down);
      // Button down sets bit 2, so no quick stop; button up clears it and requests the stop. Bit
      // 10 goes along in both cases, giving 0x0404 in the set mask for down.
      Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(0x0400 | (down ? 0x0004 : 0)), down ? 0 : 0x0004);
      break;
    // The remaining sources use a real halt command, where button down means halt, the opposite
    // sense of the quick stop above.
    default: Vc2BusHalt(down); break;
  }
}

void TVC2FrameMain::BitBtn_bus_reset_alarmClick(TObject*) { Vc2BusResetAlarm(); }

void TVC2FrameMain::SpeedButton_prf_no_coast_stopClick(TObject*) {
  const bool down = Down(SpeedButton_prf_no_coast_stop);
  switch (Source()) {
    // Source 4 works on bit 1, source 5 on bit 0, each together with bit 10.
    case 4: Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(0x0400 | (down ? 0x0002 : 0)), down ? 0 : 0x0002); break;
    case 5:
      // Keeps the flag the inverse of the button, as RefreshRemoteButtons derives it from bit 0.
      SetBit(_VxCm.BusControlState, 0x08, !down);
      Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(0x0400 | (down ? 0x0001 : 0)), down ? 0 : 0x0001);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- customer axis

namespace {
void CustomAxisBit(uint8_t bit, bool on) {
  // The shared word is changed before the service is tested, so the stored state follows the
  // button even when nothing can send it.
  uint16_t& w = Vc2FrameState.CustomAxisCommandWord;
  w = static_cast<uint16_t>(on ? (w | (1u << bit)) : (w & ~(1u << bit)));
  // The service is optional. Without it the user gets a message instead of a click that seems to
  // do nothing.
  if (g_Vc2FrameServices.SetCanPosCommandWord)
    g_Vc2FrameServices.SetCanPosCommandWord(w);
  else
    ShowFunctionNotAvailable();
}
}  // namespace

void TVC2FrameMain::SpeedButton_bus_power_customClick(TObject*) {
  // Power is bit 9 of the customer axis word. The power flag in BusControlState is not touched
  // here.
  CustomAxisBit(9, Down(SpeedButton_bus_power_custom));
}
void TVC2FrameMain::SpeedButton_bus_custom_jog_posClick(TObject*) {
  // Bit 2 is the one SyncCanOpenButtons reads back for this button in mode -30.
  CustomAxisBit(2, Down(SpeedButton_bus_custom_jog_pos));
}

// ---------------------------------------------------------------- virtual inputs

namespace {
// Copies the button's new state into bit n of the input word and sends the word at once.
void VirtualInputClick(TVC2FrameMain* f, unsigned n) {
  SetVirtual(static_cast<uint8_t>(n), Down(f->InputButtons[n]));
  Vc2SendVirtualInputs();
}
}  // namespace

// The eleven handlers differ only in the input number, which is both the index in InputButtons and
// the bit in the word.
void TVC2FrameMain::SpeedButton_io_I0Click(TObject*) { VirtualInputClick(this, 0); }
void TVC2FrameMain::SpeedButton_io_I1Click(TObject*) { VirtualInputClick(this, 1); }
void TVC2FrameMain::SpeedButton_io_I2Click(TObject*) { VirtualInputClick(this, 2); }
void TVC2FrameMain::SpeedButton_io_I3Click(TObject*) { VirtualInputClick(this, 3); }
void TVC2FrameMain::SpeedButton_io_I4Click(TObject*) { VirtualInputClick(this, 4); }
void TVC2FrameMain::SpeedButton_io_I5Click(TObject*) { VirtualInputClick(this, 5); }
void TVC2FrameMain::SpeedButton_io_I6Click(TObject*) { VirtualInputClick(this, 6); }
void TVC2FrameMain::SpeedButton_io_I7Click(TObject*) { VirtualInputClick(this, 7); }
void TVC2FrameMain::SpeedButton_io_I8Click(TObject*) { VirtualInputClick(this, 8); }
void TVC2FrameMain::SpeedButton_io_I9Click(TObject*) { VirtualInputClick(this, 9); }
void TVC2FrameMain::SpeedButton_io_I10Click(TObject*) { VirtualInputClick(this, 10); }

// ---------------------------------------------------------------- CANopen bands

void TVC2FrameMain::SpeedButton_can_pos_start_quotaClick(TObject*) {
  // The absolute/relative choice goes out with the new set-point.
  Vc2ChangeCommandWord(W::CiA402, Down(SpeedButton_can_pos_ass_rel) ? 0x0040 : 0,
                       Down(SpeedButton_can_pos_ass_rel) ? 0 : 0x0040, false);
  // The change before this one is made with its write turned off, so bit 6 is only stored. This
  // write then carries bits 4 and 6 together, and the drive never sees the start with the old
  // absolute/relative choice.
  Vc2CommandBit(W::CiA402, 4, Down(SpeedButton_can_pos_start_quota));
}
// In the CANopen handlers that follow, the bit must be the one SyncCanOpenButtons reads for the
// same button. Otherwise the next sync would show a state the user did not choose.
void TVC2FrameMain::SpeedButton_can_pos_fly_changeClick(TObject*) {
  Vc2CommandBit(W::CiA402, 5, Down(SpeedButton_can_pos_fly_change));
}
void TVC2FrameMain::SpeedButton_can_pos_ass_relClick(TObject*) {
  Vc2CommandBit(W::CiA402, 6, Down(SpeedButton_can_pos_ass_rel));
}
void TVC2FrameMain::SpeedButton_can_vel_mode_RFG_on_offClick(TObject*) {
  Vc2CommandBit(W::CiA402, 4, Down(SpeedButton_can_vel_mode_RFG_on_off));
}
void TVC2FrameMain::SpeedButton_can_vel_mode_lock_on_offClick(TObject*) {
  Vc2CommandBit(W::CiA402, 5, Down(SpeedButton_can_vel_mode_lock_on_off));
}
void TVC2FrameMain::SpeedButton_can_vel_mode_Ref_on_offClick(TObject*) {
  Vc2CommandBit(W::CiA402, 6, Down(SpeedButton_can_vel_mode_Ref_on_off));
}
// Homing uses bit 4, the same bit as the set-point start. The drive's mode decides which of the
// two it means.
void TVC2FrameMain::SpeedButton_can_hp_startClick(TObject*) {
  Vc2CommandBit(W::CiA402, 4, Down(SpeedButton_can_hp_start));
}
void TVC2FrameMain::SpeedButton_can_grbx_startClick(TObject*) {
  Vc2CommandBit(W::CiA402, 4, Down(SpeedButton_can_grbx_start));
}
void TVC2FrameMain::SpeedButton_can_grbx_res_encClick(TObject*) {
  Vc2CommandBit(W::CiA402, 5, Down(SpeedButton_can_grbx_res_enc));
}
void TVC2FrameMain::SpeedButton_can_grbx_res_posClick(TObject*) {
  Vc2CommandBit(W::CiA402, 6, Down(SpeedButton_can_grbx_res_pos));
}
// Bit 9 belongs to the shift here and to Jog1 on the piston band, which is another case of one bit
// with a meaning per mode.
void TVC2FrameMain::SpeedButton_can_grbx_sfasaClick(TObject*) {
  Vc2CommandBit(W::CiA402, 9, Down(SpeedButton_can_grbx_sfasa));
}
void TVC2FrameMain::SpeedButton_can_pstn_start_quotaClick(TObject*) {
  Vc2CommandBit(W::CiA402, 4, Down(SpeedButton_can_pstn_start_quota));
}
void TVC2FrameMain::SpeedButton_can_pstn_ass_relClick(TObject*) {
  Vc2CommandBit(W::CiA402, 6, Down(SpeedButton_can_pstn_ass_rel));
}
void TVC2FrameMain::SpeedButton_can_pstn_jog1Click(TObject*) {
  Vc2CommandBit(W::CiA402, 9, Down(SpeedButton_can_pstn_jog1));
}
// Jog1 and Jog2 are bits 9 and 10 and do not release each other, unlike the Profibus pair in
// ProfibusJog.
void TVC2FrameMain::SpeedButton_can_pstn_jog2Click(TObject*) {
  Vc2CommandBit(W::CiA402, 10, Down(SpeedButton_can_pstn_jog2));
}

// ---------------------------------------------------------------- Modbus bands

namespace {

struct Command {
  // Bit of the Modbus word that goes with the command.
  uint8_t Bit;
  // Function code, the same number as the row in BusInputFunctionTable. 0 stands for no function.
  uint16_t Code;
};

// Commands of the buttons that share a group on the Modbus bands.
Command GroupCommand(TVC2FrameMain* f, TSpeedButton* b) {
  // These pairs repeat the values given in the click handlers and have to be changed together with
  // them; otherwise CommandClick would look for, and clear, the wrong command.
  if (b == f->SpeedButton_mdb_pos_jog_meno) return {5, 14};
  if (b == f->SpeedButton_mdb_pos_jog_analog) return {14, 37};
  if (b == f->SpeedButton_mdb_grbx_jog_meno) return {10, 14};
  if (b == f->SpeedButton_mdb_grbx_jog_analog) return {13, 37};
  if (b == f->SpeedButton_mdb_cam_jog_analog) return {13, 37};
  if (b == f->SpeedButton_mdb_cam_sfasa_vel_piu) return {11, 30};
  // Code 0 tells the caller that there is nothing to clear. The winder groups end here, as
  // PairClick handles their partners.
  return {0, 0};
}

// Down runs the command, up clears it; a partner that is down is released
// and its command cleared first, so the drive never sees both at once.
void CommandClick(TVC2FrameMain* f, TSpeedButton* own, Command c, TSpeedButton* partner = nullptr,
                  Command p = {}) {
  // Covers partners in different groups, such as Jog+ and Jog-, which the screen does not raise by
  // itself. The command is cleared with the partner's own bit and code.
  if (partner && partner->Down()) {
    partner->Down = false;
    f->ClearModbusCommand(p.Bit, p.Code);
  }
  // The button that shares this one's group is already up on screen; its
  // command must not stay set behind it.
  if (Down(own) && own->GroupIndex() < 200) {
    // Example from the position band: Jog- is down and Jog-An is pressed. Both have group 101, so
    // Jog- is already up, but its command {5, 14} may still be active. The loop finds it by the
    // group and clears it before {14, 37} is set.
    for (const BandButton& d : kButtons) {
      TSpeedButton* other = f->*d.Button;
      // Skips the button itself, those of other groups and those that are down.
      if (other == own || other->GroupIndex() != own->GroupIndex() || other->Down()) continue;
      const Command o = GroupCommand(f, other);
      // Only a command that is really active is cleared, so a press without a predecessor causes
      // no extra write.
      if (o.Code && Vc2ModbusCommandActive(o.Bit, o.Code)) f->ClearModbusCommand(o.Bit, o.Code);
    }
  }
  // Runs last, after both kinds of partner were cleared.
  if (Down(own))
    f->SetModbusCommand(c.Bit, c.Code);
  else
    f->ClearModbusCommand(c.Bit, c.Code);
}

}  // namespace

void TVC2FrameMain::SpeedButton_mdb_pos_start_quotaClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_start_quota, {4, 10});
}
void TVC2FrameMain::SpeedButton_mdb_pos_ass_relativClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_ass_relativ, {8, 11});
}
void TVC2FrameMain::SpeedButton_mdb_pos_reset_indexClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_reset_index, {8, 21});
}
void TVC2FrameMain::SpeedButton_mdb_pos_jog_piuClick(TObject*) {
  // The partner's pair is the one its own handler uses, here {5, 14} for Jog-. The handler below
  // mirrors this one with the two pairs exchanged.
  CommandClick(this, SpeedButton_mdb_pos_jog_piu, {6, 13}, SpeedButton_mdb_pos_jog_meno, {5, 14});
}
void TVC2FrameMain::SpeedButton_mdb_pos_jog_menoClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_jog_meno, {5, 14}, SpeedButton_mdb_pos_jog_piu, {6, 13});
}
void TVC2FrameMain::SpeedButton_mdb_pos_jog_analogClick(TObject*) {
  // Names no partner, because it shares a group with Jog- and CommandClick finds that button
  // through the group.
  CommandClick(this, SpeedButton_mdb_pos_jog_analog, {14, 37});
}
void TVC2FrameMain::SpeedButton_mdb_pos_set_homeClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_set_home, {7, 12});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel0Click(TObject*) {
  // The selection buttons of the position band run in step: B0 to B5 use bits 8 to 13 with codes
  // 15 to 20.
  CommandClick(this, SpeedButton_mdb_pos_BitSel0, {8, 15});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel1Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_BitSel1, {9, 16});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel2Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_BitSel2, {10, 17});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel3Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_BitSel3, {11, 18});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel4Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_BitSel4, {12, 19});
}
void TVC2FrameMain::SpeedButton_mdb_pos_BitSel5Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_pos_BitSel5, {13, 20});
}

void TVC2FrameMain::SpeedButton_mdb_cam_startClick(TObject*) { CommandClick(this, SpeedButton_mdb_cam_start, {4, 10}); }
void TVC2FrameMain::SpeedButton_mdb_cam_jog_piuClick(TObject*) {
  // The cam jog pair uses the same bits and codes as on the position band.
  CommandClick(this, SpeedButton_mdb_cam_jog_piu, {6, 13}, SpeedButton_mdb_cam_jog_meno, {5, 14});
}
void TVC2FrameMain::SpeedButton_mdb_cam_jog_menoClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_cam_jog_meno, {5, 14}, SpeedButton_mdb_cam_jog_piu, {6, 13});
}
void TVC2FrameMain::SpeedButton_mdb_cam_jog_analogClick(TObject*) {
  // The analog jog shares its group with Sfasa v+, so pressing it clears an active {11, 30}. Its
  // bit is 13 here, while the position band uses 14.
  CommandClick(this, SpeedButton_mdb_cam_jog_analog, {13, 37});
}
void TVC2FrameMain::SpeedButton_mdb_cam_set_homeClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_cam_set_home, {7, 12});
}
void TVC2FrameMain::SpeedButton_mdb_cam_BitSel0Click(TObject*) {
  // The three cam selection buttons use bits 8 to 10 with codes 24 to 26, not the codes 15 to 20
  // of the other bands.
  CommandClick(this, SpeedButton_mdb_cam_BitSel0, {8, 24});
}
void TVC2FrameMain::SpeedButton_mdb_cam_BitSel1Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_cam_BitSel1, {9, 25});
}
void TVC2FrameMain::SpeedButton_mdb_cam_BitSel2Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_cam_BitSel2, {10, 26});
}
void TVC2FrameMain::SpeedButton_mdb_cam_sfasa_vel_piuClick(TObject*) {
  // The minus button is named as partner because it lies outside the group of the plus button; the
  // analog jog inside that group is found by CommandClick.
  CommandClick(this, SpeedButton_mdb_cam_sfasa_vel_piu, {11, 30}, SpeedButton_mdb_cam_sfasa_vel_meno, {12, 31});
}
void TVC2FrameMain::SpeedButton_mdb_cam_sfasa_vel_menoClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_cam_sfasa_vel_meno, {12, 31}, SpeedButton_mdb_cam_sfasa_vel_piu, {11, 30});
}

void TVC2FrameMain::SpeedButton_mdb_vel_Reverse_SpeedClick(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_Reverse_Speed, {10, 35});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel0Click(TObject*) {
  // The codes 15 to 20 are those of the position band, but the bits run from 4 to 9 here. The pair
  // therefore has to be taken from the band and not from the caption.
  CommandClick(this, SpeedButton_mdb_vel_BitSel0, {4, 15});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel1Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_BitSel1, {5, 16});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel2Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_BitSel2, {6, 17});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel3Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_BitSel3, {7, 18});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel4Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_BitSel4, {8, 19});
}
void TVC2FrameMain::SpeedButton_mdb_vel_BitSel5Click(TObject*) {
  CommandClick(this, SpeedButton_mdb_vel_BitSel5, {9, 20});
}

// Electric-axis band: Modbus commands with partners, fixed bits on
// EtherNet/IP, and the PROFIdrive gearbox bits under PLC control.
namespace {

struct AxisButton {
  // A code other than 0 goes through CommandClick with its partner handling.
  Command Modbus;      // Code 0: bit of the Modbus word set directly
  // Bit of the Modbus word, which EtherNet/IP control uses as well.
  int8_t EipBit;
  int8_t ProfinetBit;  // -1: nothing
};

// One click handler for three sources. Partner and p are used on Modbus only; on the other two the
// button changes nothing but its own bit.
void AxisClick(TVC2FrameMain* f, TSpeedButton* own, AxisButton a, TSpeedButton* partner = nullptr,
               Command p = {}) {
  const bool down = Down(own);
  switch (Source()) {
    case 1:
      if (a.Modbus.Code == 0)
        Vc2CommandBit(W::Modbus, a.Modbus.Bit, down);
      else
        CommandClick(f, own, a.Modbus, partner, p);
      break;
    // No function code is involved on this source: the bit is fixed.
    case 6: Vc2CommandBit(W::Modbus, static_cast<uint8_t>(a.EipBit), down); break;
    case 4:
      if (a.ProfinetBit < 0) break;
      // Example for the position shift on bit 14: down sets 0x4400, up sets 0x0400 and clears
      // 0x4000. Bit 10 is in both, as the drive ignores the word without it.
      Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(0x0400 | (down ? 1u << a.ProfinetBit : 0)),
                           static_cast<uint16_t>(down ? 0 : 1u << a.ProfinetBit));
      break;
    default: break;
  }
}

}  // namespace

void TVC2FrameMain::SpeedButton_mdb_grbx_startClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_start, {{4, 10}, 4, 4});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_res_encClick(TObject*) {
  // Code 0 with bit 5: on Modbus the bit is set directly, without a function code.
  AxisClick(this, SpeedButton_mdb_grbx_res_enc, {{5, 0}, 5, 5});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_res_posClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_res_pos, {{6, 0}, 6, 6});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_sfasa_posClick(TObject*) {
  // The Profinet bit differs from the Modbus one here, 14 against 7, so the three numbers cannot
  // be derived from each other.
  AxisClick(this, SpeedButton_mdb_grbx_sfasa_pos, {{7, 29}, 7, 14});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_sfasa_vel_piuClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_sfasa_vel_piu, {{8, 30}, 8, 8}, SpeedButton_mdb_grbx_sfasa_vel_meno, {9, 31});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_sfasa_vel_menoClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_sfasa_vel_meno, {{9, 31}, 9, 9}, SpeedButton_mdb_grbx_sfasa_vel_piu, {8, 30});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_jog_piuClick(TObject*) {
  // Jog+ is bit 11 on Modbus and EtherNet/IP but bit 12 on Profinet, where bit 11 is Jog-.
  AxisClick(this, SpeedButton_mdb_grbx_jog_piu, {{11, 13}, 11, 12}, SpeedButton_mdb_grbx_jog_meno, {10, 14});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_jog_menoClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_jog_meno, {{10, 14}, 10, 11}, SpeedButton_mdb_grbx_jog_piu, {11, 13});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_jog_analogClick(TObject*) {
  // The -1 makes the click do nothing on Profinet.
  AxisClick(this, SpeedButton_mdb_grbx_jog_analog, {{13, 37}, 13, -1});
}
void TVC2FrameMain::SpeedButton_mdb_grbx_set_homeClick(TObject*) {
  AxisClick(this, SpeedButton_mdb_grbx_set_home, {{12, 12}, 12, 13});
}

// ---------------------------------------------------------------- PROFIdrive bands

namespace {
// Bits under PLC control (bit 10) with one bit := down.
void PlcBit(uint8_t bit, bool down) {
  // PlcBit(4, true) sets 0x0410 and clears nothing; PlcBit(4, false) sets 0x0400 and clears
  // 0x0010. Set and clear never name the same bit.
  Vc2ChangeCommandWord(W::Profidrive, static_cast<uint16_t>(0x0400 | (down ? 1u << bit : 0)),
                       static_cast<uint16_t>(down ? 0 : 1u << bit));
}
// The target velocity follows each change of the velocity band.
void SendTargetVelocity() { DrvSendVar(_VC2.DriveImage[0] + 1552); }
}  // namespace

void TVC2FrameMain::SpeedButton_prfnet_vel_mode_RFG_on_offClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 4, Down(SpeedButton_prfnet_vel_mode_RFG_on_off));
  // Sent after the command bit, from the variable at offset 1552 of image 0. The other two
  // velocity handlers keep the same order.
  SendTargetVelocity();
}
void TVC2FrameMain::SpeedButton_prfnet_vel_mode_lock_on_offClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 5, Down(SpeedButton_prfnet_vel_mode_lock_on_off));
  SendTargetVelocity();
}
void TVC2FrameMain::SpeedButton_prfnet_vel_mode_Ref_on_offClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 6, Down(SpeedButton_prfnet_vel_mode_Ref_on_off));
  SendTargetVelocity();
}

void TVC2FrameMain::SpeedButton_prfnet_pos_start_quotaClick(TObject*) {
  const bool down = Down(SpeedButton_prfnet_pos_start_quota);
  if (down) {
    // Bits 4 and 5 are only stored here. The write of bit 6 at the end carries them, so the task
    // starts with both conditions already in the same word.
    Vc2ChangeCommandWord(W::Profidrive, Mask({4, 5}), 0, false);
    SetDown(SpeedButton_prfnet_Not_Reject_T, true);
    SetDown(SpeedButton_prfnet_No_Int_Stop, true);
    // The selection index goes out before the start bit. It is taken from image 1 when view 1 is
    // current and from image 0 otherwise.
    DrvWriteVarFlag(_VC2.DriveImage[_VxCm.CurrentViewIndex == 1 ? 1 : 0] + kVc2OffSelectionIndex, false);
  }
  // On release this is the only change: bits 4 and 5 and their two buttons stay as they are.
  Vc2CommandBit(W::Profidrive, 6, down);
}
void TVC2FrameMain::SpeedButton_prfnet_Not_Reject_TClick(TObject*) {
  const uint16_t cs = Source();
  // Acts only on the two PROFIdrive sources; on another one the button moves without effect on the
  // word.
  if (cs == 4 || cs == 5) PlcBit(4, Down(SpeedButton_prfnet_Not_Reject_T));
}
void TVC2FrameMain::SpeedButton_prfnet_No_Int_StopClick(TObject*) {
  const uint16_t cs = Source();
  if (cs == 4 || cs == 5) PlcBit(5, Down(SpeedButton_prfnet_No_Int_Stop));
}
void TVC2FrameMain::SpeedButton_prfnet_pos_jog1Click(TObject*) {
  Vc2CommandBit(W::Profidrive, 8, Down(SpeedButton_prfnet_pos_jog1));
}
void TVC2FrameMain::SpeedButton_prfnet_pos_jog2Click(TObject*) {
  Vc2CommandBit(W::Profidrive, 9, Down(SpeedButton_prfnet_pos_jog2));
}
void TVC2FrameMain::SpeedButton_prfnet_pos_set_homeClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 11, Down(SpeedButton_prfnet_pos_set_home));
}

void TVC2FrameMain::SpeedButton_prfbus_trq_enableClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 6, Down(SpeedButton_prfbus_trq_enable));
}
void TVC2FrameMain::SpeedButton_prfbus_pos_start_quotaClick(TObject*) {
  // If either button is up, both are put down and bits 4 and 5 are set in a change of their own
  // before bit 6. With both already down the extra change is saved.
  if (!Down(SpeedButton_prfbus_Not_Reject_T) || !Down(SpeedButton_prfbus_Start_Rcover_Pos)) {
    SetDown(SpeedButton_prfbus_Not_Reject_T, true);
    SetDown(SpeedButton_prfbus_Start_Rcover_Pos, true);
    Vc2ChangeCommandWord(W::Profidrive, Mask({4, 5}), 0);
  }
  Vc2CommandBit(W::Profidrive, 6, Down(SpeedButton_prfbus_pos_start_quota));
}
void TVC2FrameMain::SpeedButton_prfbus_pos_ass_relativClick(TObject*) {
  // Bit 12 is also in the mask that RefreshRemoteButtons clears for this band, together with the
  // release of the button.
  Vc2CommandBit(W::Profidrive, 12, Down(SpeedButton_prfbus_pos_ass_relativ));
}
void TVC2FrameMain::SpeedButton_prfbus_Not_Reject_TClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 4, Down(SpeedButton_prfbus_Not_Reject_T));
}
void TVC2FrameMain::SpeedButton_prfbus_Start_Rcover_PosClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 5, Down(SpeedButton_prfbus_Start_Rcover_Pos));
}
namespace {
// Jog1 and Jog2 exclude each other; one write carries both changes.
void ProfibusJog(TSpeedButton* own, uint8_t ownBit, TSpeedButton* other, uint8_t otherBit) {
  uint16_t clear = 0;
  // The word is checked as well as the button, so a bit of the other jog that stayed set behind a
  // raised button is cleared too.
  if (Down(other) || (Vc2CommandWord(W::Profidrive) >> otherBit) & 1u) {
    SetDown(other, false);
    clear = static_cast<uint16_t>(1u << otherBit);
  }
  const uint16_t m = static_cast<uint16_t>(1u << ownBit);
  // Jog1 pressed while Jog2 is down sets 0x0100 and clears 0x0200 in one change. Releasing Jog1
  // sets nothing and clears 0x0100.
  Vc2ChangeCommandWord(W::Profidrive, Down(own) ? m : 0, static_cast<uint16_t>(clear | (Down(own) ? 0 : m)));
}
}  // namespace
void TVC2FrameMain::SpeedButton_prfbus_pos_jog1Click(TObject*) {
  ProfibusJog(SpeedButton_prfbus_pos_jog1, 8, SpeedButton_prfbus_pos_jog2, 9);
}
void TVC2FrameMain::SpeedButton_prfbus_pos_jog2Click(TObject*) {
  ProfibusJog(SpeedButton_prfbus_pos_jog2, 9, SpeedButton_prfbus_pos_jog1, 8);
}
void TVC2FrameMain::SpeedButton_prfbus_pos_set_homeClick(TObject*) {
  Vc2CommandBit(W::Profidrive, 11, Down(SpeedButton_prfbus_pos_set_home));
}

// ---------------------------------------------------------------- machine bands

namespace {

// A button whose effect depends on the control source: a Modbus command
// (Code 0: a bit of the Modbus word), a CiA 402 bit, a PROFIdrive bit
// (-1: nothing on that source).
struct MachineButton {
  // On Modbus, and on I/O or EtherNet/IP where the flags below allow it. Code 0 sets the bit
  // directly.
  Command Modbus;
  int8_t CiA402Bit;
  // Applies to sources 4 and 5 alike.
  int8_t ProfidriveBit;
  bool OnIo = false;   // I/O control sends the Modbus command too
  bool OnEip = false;  // EtherNet/IP control sends the Modbus command too
};

// Sends the button's state in the form the active source understands. An unknown source does
// nothing.
void MachineClick(TVC2FrameMain* f, TSpeedButton* own, MachineButton m) {
  const bool down = Down(own);
  switch (const uint16_t cs = Source()) {
    case 0:
    case 1:
    case 6:
      // Sources 0 and 6 share the Modbus path, but only for buttons that opted in. Source 1 passes
      // without a test.
      if ((cs == 0 && !m.OnIo) || (cs == 6 && !m.OnEip)) break;
      if (m.Modbus.Code == 0)
        Vc2CommandBit(W::Modbus, m.Modbus.Bit, down);
      else
        CommandClick(f, own, m.Modbus);
      break;
    case 2:
    case 3:
      // A negative bit means the button has no function on this source, and it must be caught
      // before the cast to an unsigned bit number.
      if (m.CiA402Bit >= 0) Vc2CommandBit(W::CiA402, static_cast<uint8_t>(m.CiA402Bit), down);
      break;
    case 4:
    case 5:
      if (m.ProfidriveBit >= 0) Vc2CommandBit(W::Profidrive, static_cast<uint8_t>(m.ProfidriveBit), down);
      break;
    default: break;
  }
}

// Winder pairs: the partner shares the button's group, so it is already up
// on screen; its bit or command is cleared here.
struct PairBits {
  // The partner's pair has to equal the own pair in the partner's handler, so the two handlers of
  // a pair are mirror images.
  Command ModbusOwn, ModbusPartner;  // Code 0: fixed bits of the Modbus word
  uint8_t CiA402Own, CiA402Partner;
  // Used on source 4 only. Profibus is not handled by PairClick.
  uint8_t ProfinetOwn, ProfinetPartner;
  // False leaves the partner's bit alone when the button is released.
  bool ProfinetClearAlways;          // the partner's bit also on release
};

void PairClick(TVC2FrameMain* f, TSpeedButton* own, const PairBits& p) {
  const bool down = Down(own);
  switch (Source()) {
    case 1:
      // The partner is cleared before the own command is set, so the two directions are not active
      // together in between. A release leaves the partner alone.
      if (down) {
        if (p.ModbusPartner.Code)
          f->ClearModbusCommand(p.ModbusPartner.Bit, p.ModbusPartner.Code);
        else
          Vc2CommandBit(W::Modbus, p.ModbusPartner.Bit, false);
      }
      if (p.ModbusOwn.Code)
        Vc2ModbusCommand(p.ModbusOwn.Bit, p.ModbusOwn.Code, down);
      else
        Vc2CommandBit(W::Modbus, p.ModbusOwn.Bit, down);
      break;
    case 2:
    case 3: {
      const uint16_t o = static_cast<uint16_t>(1u << p.CiA402Own), q = static_cast<uint16_t>(1u << p.CiA402Partner);
      // Both bits change in one step. For J[W]+ with bits 5 and 6, down sets 0x0020 and clears
      // 0x0040, and up clears 0x0020.
      Vc2ChangeCommandWord(W::CiA402, down ? o : 0, static_cast<uint16_t>(down ? q : o));
      break;
    }
    case 4: {
      const uint16_t o = static_cast<uint16_t>(1u << p.ProfinetOwn), q = static_cast<uint16_t>(1u << p.ProfinetPartner);
      // For the wire-guide Vel+ with bits 9 and 11 and ProfinetClearAlways set, a release clears
      // 0x0200 and 0x0800, together 0x0A00. Without the flag only the own bit would go.
      const uint16_t clear = static_cast<uint16_t>((down || p.ProfinetClearAlways ? q : 0) | (down ? 0 : o));
      Vc2ChangeCommandWord(W::Profidrive, down ? o : 0, clear);
      break;
    }
    default: break;
  }
}

}  // namespace

void TVC2FrameMain::SpeedButton_press_enable_rifClick(TObject*) {
  // The only button here with both flags set, so it also works under I/O and EtherNet/IP control.
  // The bit is 4 on Modbus and 6 on the other two buses.
  MachineClick(this, SpeedButton_press_enable_rif, {{4, 10}, 6, 6, true, true});
}
void TVC2FrameMain::SpeedButton_press_Mode_SetClick(TObject*) {
  // Code 0, so bit 5 of the Modbus word is set directly. The flags allow EtherNet/IP but not I/O.
  MachineClick(this, SpeedButton_press_Mode_Set, {{5, 0}, 5, 5, false, true});
}
void TVC2FrameMain::SpeedButton_CtrlPressOnClick(TObject*) {
  // The flags keep their default false, so the command goes out on Modbus, CANopen and PROFIdrive
  // sources only.
  MachineClick(this, SpeedButton_CtrlPressOn, {{6, 36}, 9, 8});
}
void TVC2FrameMain::SpeedButton_winder_enable_rifClick(TObject*) {
  MachineClick(this, SpeedButton_winder_enable_rif, {{4, 10}, 4, 4});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_on_offClick(TObject*) {
  MachineClick(this, SpeedButton_winder_guidafilo_on_off, {{7, 38}, 9, 8});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_home_posClick(TObject*) {
  MachineClick(this, SpeedButton_winder_guidafilo_home_pos, {{10, 12}, 12, 12});
}
void TVC2FrameMain::SpeedButton_winder_gdf_continuo_stepClick(TObject*) {
  // No function code on Modbus: bit 11 is set directly, which is why the layout gives this button
  // no row.
  MachineClick(this, SpeedButton_winder_gdf_continuo_step, {{11, 0}, 11, 13});
}
void TVC2FrameMain::SpeedButton_zet_enable_rifClick(TObject*) {
  MachineClick(this, SpeedButton_zet_enable_rif, {{4, 10}, 4, 4});
}
void TVC2FrameMain::SpeedButton_zet_home_posClick(TObject*) {
  // Homing has code 12 as on the other bands, but its Modbus bit is 5 here against 10 on the
  // winder.
  MachineClick(this, SpeedButton_zet_home_pos, {{5, 12}, 5, 5});
}
void TVC2FrameMain::SpeedButton_winder_jog_posClick(TObject*) {
  // Own pair first, then the partner's, and the same order for the CiA 402 and Profinet bits. The
  // handler of J[W]- has each pair exchanged.
  PairClick(this, SpeedButton_winder_jog_pos, {{5, 13}, {6, 14}, 5, 6, 5, 6, false});
}
void TVC2FrameMain::SpeedButton_winder_jog_negClick(TObject*) {
  PairClick(this, SpeedButton_winder_jog_neg, {{6, 14}, {5, 13}, 6, 5, 6, 5, false});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_sfasa_vel_piuClick(TObject*) {
  // The bits differ on each bus: 8 and 9 on Modbus, 10 and 11 on CANopen, 9 and 11 on Profinet.
  PairClick(this, SpeedButton_winder_guidafilo_sfasa_vel_piu, {{8, 30}, {9, 31}, 10, 11, 9, 11, true});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_sfasa_vel_menoClick(TObject*) {
  PairClick(this, SpeedButton_winder_guidafilo_sfasa_vel_meno, {{9, 31}, {8, 30}, 11, 10, 11, 9, true});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_jog_posClick(TObject*) {
  // Both codes are 0, so on Modbus bits 12 and 13 are set and cleared directly. CANopen and
  // Profinet use bits 14 and 15.
  PairClick(this, SpeedButton_winder_guidafilo_jog_pos, {{12, 0}, {13, 0}, 14, 15, 14, 15, false});
}
void TVC2FrameMain::SpeedButton_winder_guidafilo_jog_negClick(TObject*) {
  PairClick(this, SpeedButton_winder_guidafilo_jog_neg, {{13, 0}, {12, 0}, 15, 14, 15, 14, false});
}
