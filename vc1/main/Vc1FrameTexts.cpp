// The VC1 main frame's texts of the remote-control toolbars and of the
// main-form items it owns, in the UI language. Captions are set first,
// then the buttons are widened or narrowed to their captions, then hints.
#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

using Member = TSpeedButton* TVC1FrameMain::*;

// A button's caption (null: the form's stays) and hint (null: the form's
// stays) in the four languages.
struct ButtonText {
  Member Button;
  const wchar_t* Caption[4];
  const wchar_t* Hint[4];
};

#define N \
  { nullptr, nullptr, nullptr, nullptr }

const ButtonText kBusTexts[] = {
    {&TVC1FrameMain::SpeedButton_bus_power,
     {L"Power", L"Switch On", L"Marche", L"上电"},
     {L"Abilita potenza", L"Switched on", L"Puissance activée", L"使能电源"}},
    {&TVC1FrameMain::SpeedButton_bus_operative,
     {L"Operation", L"Operation", L"Fonctionnement", L"运行"},
     {L"Abilita operazioni", L"Operation enable", L"Activer le fonctionnement", L"运行使能"}},
    {&TVC1FrameMain::SpeedButton_bus_halt, {L"Halt", L"Halt", L"Halt", L"暂停"}, {L"Halt", L"Halt", L"Halt", L"暂停"}},
    {&TVC1FrameMain::SpeedButton_bus_remote,
     N,
     {L"Controllo locale", L"Local control", L"Commande locale", L"本地控制"}},
};
const wchar_t* const kResetCaption[4] = {L"Reset", L"Reset", L"Reset", L"复位"};
const wchar_t* const kResetHint[4] = {L"Reset Allarmi", L"Alarms Reset", L"Réarmement des alarmes", L"报警复位"};

// The I/O toolbar: the caption follows a fixed prefix "I.n ".
const ButtonText kIoTexts[] = {
    {&TVC1FrameMain::SpeedButton_io_I0_power,
     {L"Power", L"Power", L"Puissance", L"电源"},
     {L"Abilita potenza", L"Switched on", L"Puissance activée", L"使能电源"}},
    {&TVC1FrameMain::SpeedButton_io_I1_operative,
     {L"Abilta Rif.", L"Enable Ref.", L"Activer réf.", L"使能参考"},
     {L"Abilita operazioni", L"Operation enable", L"Activer le fonctionnement", L"运行使能"}},
    {&TVC1FrameMain::SpeedButton_io_I2_CW,
     {L"CW", L"CW", L"CW", L"CW"},
     {L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"限位开关 CW"}},
    {&TVC1FrameMain::SpeedButton_io_I3_CCW,
     {L"CCW", L"CCW", L"CCW", L"CCW"},
     {L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"限位开关 CCW"}},
    {&TVC1FrameMain::SpeedButton_io_I4_input,
     {L"Ingresso", L"Input", L"Entrée", L"输入"},
     {L"Ingresso 4", L"Input 4", L"Entrée 4", L"输入 4"}},
    {&TVC1FrameMain::SpeedButton_io_I5_reset_alarm,
     {L"Reset", L"Reset", L"Reset", L"复位"},
     {L"Reset Allarmi", L"Alarms Reset", L"Réarmement des alarmes", L"报警复位"}},
};

const ButtonText kMotionTexts[] = {
    {&TVC1FrameMain::SpeedButton_can_pos_start_quota,
     {L"Start Pos.", L"Start Pos.", L"Départ pos.", L"启动定位"},
     {L"Nuovo set-point", L"New set-point", L"Nouvelle consigne", L"新设定点"}},
    {&TVC1FrameMain::SpeedButton_can_pos_fly_change,
     {L"Cambio immediato", L"Immediate change", L"Changement immédiat", L"立即更改"},
     {L"Modifica immediata set", L"Change set immediately", L"Changer la consigne immédiatement", L"立即更改设定"}},
    {&TVC1FrameMain::SpeedButton_can_pos_ass_rel,
     {L"Ass./Real.", L"Abso./Rela.", L"Abso./Rela.", L"绝对/相对"},
     {L"Assoluto / relativo", L"Absolute / relative", L"Absolu / relatif", L"绝对 / 相对"}},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_RFG_on_off,
     {L"RFG On/Off", L"RFG On/Off", L"RFG On/Off", L"RFG 开/关"},
     {L"Abilita funzione rampe", L"Enable ramp function", L"Activer la fonction rampe", L"使能斜坡功能"}},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_lock_on_off,
     {L"Lock On/Off", L"Lock On/Off", L"Verrou On/Off", L"锁定 开/关"},
     {L"Sbocca funzione rampe", L"Ramp function unlock", L"Déblocage de la fonction rampe", L"斜坡功能解锁"}},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_Ref_on_off,
     {L"Rif On/Off", L"Ref On/Off", L"Réf On/Off", L"参考 开/关"},
     {L"Abilita rif. rampe", L"Enable reference ramp", L"Activer la réf. rampe", L"使能斜坡参考"}},
    {&TVC1FrameMain::SpeedButton_can_hp_start,
     {L"Start HP", L"Start HP", L"Départ HP", L"启动回零"},
     {L"Homing start", L"Homing start", L"Départ prise d'origine", L"回零启动"}},
    {&TVC1FrameMain::SpeedButton_can_grbx_start,
     {L"Start", L"Start", L"Départ", L"启动"},
     {L"Abilita asse", L"Enable axis", L"Activer l'axe", L"使能轴"}},
    {&TVC1FrameMain::SpeedButton_can_grbx_res_enc,
     {L"Res Enc", L"Res Enc", L"RàZ cod.", L"复位编码器"},
     {L"Azzera encoder", L"Reset encoder", L"Remise à zéro du codeur", L"编码器清零"}},
    {&TVC1FrameMain::SpeedButton_can_grbx_res_pos,
     {L"Res Pos", L"Res Pos", L"RàZ pos.", L"复位位置"},
     {L"Azzera Posizione", L"Reset position", L"Remise à zéro de la position", L"位置清零"}},
    {&TVC1FrameMain::SpeedButton_can_grbx_sfasa,
     {L"Sfasa", L"Shift", L"Décaler", L"相移"},
     {L"Sfasa", L"Shift", L"Décaler", L"相移"}},
    {&TVC1FrameMain::SpeedButton_mdb_pos_start_quota, {L"Start Rif.", L"Start Ref.", L"Départ réf.", L"启动参考"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_ass_relativ, {L"Abs./Rel", L"Abs./Rel.", L"Abs./Rel.", L"绝对/相对"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_jog_piu, {L"Jog+", L"Jog+", L"Jog+", L"点动+"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_jog_meno, {L"Jog-", L"Jog-", L"Jog-", L"点动-"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_set_home, {L"Home P.", L"Home P.", L"Origine", L"原点"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_start,
     {L"Start", L"Start", L"Départ", L"启动"},
     {L"Abilita asse", L"Enable axis", L"Activer l'axe", L"使能轴"}},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_res_enc,
     {L"Res Enc", L"Res Enc", L"RàZ cod.", L"复位编码器"},
     {L"Azzera encoder", L"Reset encoder", L"Remise à zéro du codeur", L"编码器清零"}},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_res_pos,
     {L"Res Pos", L"Res Pos", L"RàZ pos.", L"复位位置"},
     {L"Azzera Posizione", L"Reset position", L"Remise à zéro de la position", L"位置清零"}},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_sfasa,
     {L"Sfasa", L"Shift", L"Décaler", L"相移"},
     {L"Sfasa", L"Shift", L"Décaler", L"相移"}},
};
#undef N

unsigned Lang() { return UiLang() > 3 ? 1 : UiLang(); }

}  // namespace

bool TVC1FrameMain::ImageValidNow() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

void TVC1FrameMain::SetMenuTexts() {
  // The model item keeps the brand's model name, without an accelerator.
  FormMain->Menu_KELVO->Caption = BrandText(BRAND_MODEL_MENU_0);
}

void TVC1FrameMain::SetRemoteTexts() {
  const unsigned lang = Lang();
  // Bus toolbar: texts, widths, hints.
  for (const ButtonText& t : kBusTexts)
    if (t.Caption[lang]) (this->*t.Button)->Caption = t.Caption[lang];
  BitBtn_bus_reset_alarm->Caption = kResetCaption[lang];
  for (const ButtonText& t : kBusTexts)
    if (t.Caption[lang]) FitSpeedButtonWidth(this->*t.Button);
  FitBitBtnWidth(BitBtn_bus_reset_alarm);
  for (const ButtonText& t : kBusTexts) (this->*t.Button)->Hint = t.Hint[lang];
  BitBtn_bus_reset_alarm->Hint = kResetHint[lang];
  // I/O toolbar.
  for (unsigned n = 0; n < std::size(kIoTexts); ++n) {
    const ButtonText& t = kIoTexts[n];
    (this->*t.Button)->Caption = L"I." + std::to_wstring(n) + L" " + t.Caption[lang];
  }
  for (const ButtonText& t : kIoTexts) FitSpeedButtonWidth(this->*t.Button);
  for (const ButtonText& t : kIoTexts) (this->*t.Button)->Hint = t.Hint[lang];
  // Motion toolbars.
  for (const ButtonText& t : kMotionTexts) (this->*t.Button)->Caption = t.Caption[lang];
  for (const ButtonText& t : kMotionTexts) FitSpeedButtonWidth(this->*t.Button);
  for (const ButtonText& t : kMotionTexts)
    if (t.Hint[lang]) (this->*t.Button)->Hint = t.Hint[lang];
  // The toolbars follow their buttons' new widths.
  LayoutRemoteToolbars();
}
