/*
 * Names the bits of the drive's control and status words in four languages, depending on the
 * operating mode or class. Each Make... function builds one Table with a Set of sixteen name
 * pointers per mode or class, and TableOf builds all the tables on first use and picks one. A
 * lookup goes from table to set to bit and falls back to the table's reserved text where the set
 * has no name. The functions near the end turn a bus mode or a drive image into the set index for
 * those lookups, and name the control types.
 */
#include "vc2/main/logic/Vc2WordBits.h"

#include <array>
#include <initializer_list>
#include <mutex>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/WordBitTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

// Stands in for a name when a set, bit or control type is out of range, so callers get text they
// can show instead of a null pointer.
constexpr const wchar_t* kNone = L"-----";

using T4 = LangText4;

// ---- names ------------------------------------------------------------------------------

const T4 kReserved = {{L"Riservato", L"Reserved", L"Réservée", L"保留"}};
// Serves as fallback text in the two CiA 402 tables alone; the class tables fall back to kReserved
// and the PROFIdrive ones to kDeviceSpecific.
const T4 kManufacturer = {{L"Specifico costruttore", L"Manufac. specific", L"Spécifique constructeur", L"厂商特定"}};

// Control words.
const T4 kSwitchOn = {{L"Potenza On", L"Switch On", L"Mise sous tension", L"上电"}};
const T4 kEnableOperation = {{L"Modo Operativo On", L"Enable Operation", L"Activer fonctionnement", L"使能运行"}};
// Names that the shared text headers already hold are taken from there, so a change of wording
// there reaches these tables too.
const T4 kFaultReset = wordbittext::kFaultReset;
const T4 kHalt = {{L"Halt", L"Halt", L"Arrêt", L"暂停"}};
const T4 kEnableVoltage = {{L"Abilita tensione", L"Enable Voltage", L"Activer tension", L"使能电压"}};
const T4 kQuickStop = {{L"Arresto rapido", L"Quick stop", L"Arrêt rapide", L"快速停止"}};
const T4 kReverseSpeed = {{L"Inverte velocità", L"Reverse speed", L"Inversion vitesse", L"速度反向"}};
const T4 kEnableAxis = wordbittext::kEnableAxis;
const T4 kResetEncoder = wordbittext::kResetEncoder;
const T4 kResetPosition = wordbittext::kResetPosition;
const T4 kPositionShift = {{L"Sfasa Posizione", L"Position Shift", L"Décalage position", L"位置偏移"}};
const T4 kShiftSpeedPlus = {{L"Sfasa Velocità +", L"Shift Speed +", L"Décalage vitesse +", L"偏移速度 +"}};
const T4 kShiftSpeedMinus = {{L"Sfasa Velocità -", L"Shift Speed -", L"Décalage vitesse -", L"偏移速度 -"}};
const T4 kJogMinus = wordbittext::kJogSpeedMinus;
const T4 kJogPlus = wordbittext::kJogSpeedPlus;
const T4 kHomePosition = {{L"Ricerca Origine", L"Home Position", L"Prise d'origine", L"回原点"}};
const T4 kJogAnalog = {{L"Jog - Analogico", L"Jog - Analog", L"Jog - Analogique", L"点动 - 模拟量"}};
const T4 kStartPosition = wordbittext::kStartPosition;
const T4 kPositionAbsRel = wordbittext::kPositionAbsRel;
const T4 kResetIndex = {{L"Azzera Indice", L"Reset Index", L"Remise à zéro index", L"索引清零"}};
const T4 kStartCam = {{L"Start Camma", L"Start Cam", L"Départ came", L"启动凸轮"}};
// Entry i names selection bit i, not bit i of the word. The selections helper in MakeClassControl
// decides where the run starts: in class 5 entry 0 lands on word bit 8.
const T4 kSelection[6] = {
    {{L"Bit0 - Selezione", L"Bit0 - Selection", L"Bit0 - Sélection", L"位0 - 选择"}},
    {{L"Bit1 - Selezione", L"Bit1 - Selection", L"Bit1 - Sélection", L"位1 - 选择"}},
    {{L"Bit2 - Selezione", L"Bit2 - Selection", L"Bit2 - Sélection", L"位2 - 选择"}},
    {{L"Bit3 - Selezione", L"Bit3 - Selection", L"Bit3 - Sélection", L"位3 - 选择"}},
    {{L"Bit4 - Selezione", L"Bit4 - Selection", L"Bit4 - Sélection", L"位4 - 选择"}},
    {{L"Bit5 - Selezione", L"Bit5 - Selection", L"Bit5 - Sélection", L"位5 - 选择"}},
};
const T4 kEnableSetpoint = {{L"Abilita riferimento", L"Enable Setpoint", L"Activer consigne", L"使能给定"}};
// Used by the class and PROFIdrive sets; the variant with a slash below belongs to the CiA 402
// pressure set.
const T4 kSetModePressVel = {{L"Set modo Press-Vel", L"Set mode Press-Vel", L"Mode Press-Vit", L"设定模式 压力-速度"}};
const T4 kSetModePressVelSlash = {
    {L"Set modo Press/Vel", L"Set mode Press/Vel", L"Mode Press/Vit", L"设定模式 压力/速度"}};
const T4 kCtrlPressOn = {{L"Crtl-Press ON", L"Crtl-Press ON", L"Contr.-Press ON", L"压力控制 开"}};
const T4 kJogWinderPlus = {
    {L"Jog[Avvolg.] Vel +", L"Jog[Winder] Speed +", L"Jog[Enrouleur] Vit +", L"点动[收卷] 速度 +"}};
const T4 kJogWinderMinus = {
    {L"Jog[Avvolg.] Vel -", L"Jog[Winder] Speed -", L"Jog[Enrouleur] Vit -", L"点动[收卷] 速度 -"}};
const T4 kEnableWireGuide = {{L"Abilita guidafilo", L"Enable wire guide", L"Activer guide-fil", L"使能导丝"}};
const T4 kContinuousStep = {{L"Continuo/Step", L"Continuous/Step", L"Continu/Pas", L"连续/步进"}};
const T4 kJogGuidePlus = {
    {L"Jog[Guidafilo] Vel +", L"Jog[Wire-guide] Speed +", L"Jog[Guide-fil] Vit +", L"点动[导丝] 速度 +"}};
const T4 kJogGuideMinus = {
    {L"Jog[Guidafilo] Vel -", L"Jog[Wire-guide] Speed -", L"Jog[Guide-fil] Vit -", L"点动[导丝] 速度 -"}};
// CiA 402 mode bits of the control word.
const T4 kNewSetPoint = {{L"Nuovo riferimento", L"New set-point", L"Nouvelle consigne", L"新给定"}};
const T4 kChangeSetImmediately = {
    {L"Cambio riferimento immediato", L"Change set immediately", L"Changement immédiat de consigne", L"立即更改给定"}};
const T4 kAbsRel = drivetext::kAbsoluteRelative;
const T4 kEnableRampFunction = {
    {L"Abilita funzione rampa", L"Enable ramp function", L"Activer fonction rampe", L"使能斜坡功能"}};
const T4 kRampFunctionUnlock = {
    {L"Sblocco funzione rampa", L"Ramp function unlock", L"Déblocage fonction rampe", L"斜坡功能解锁"}};
const T4 kEnableReferenceRamp = {
    {L"Abilita rampa riferimento", L"Enable reference ramp", L"Activer rampe de consigne", L"使能给定斜坡"}};
const T4 kHomingStart = {{L"Avvio homing", L"Homing start", L"Départ prise d'origine", L"回原点启动"}};
const T4 kEnableIpMode = {{L"Abilita modo ip", L"Enable ip mode", L"Activer mode ip", L"使能插补模式"}};
const T4 kShift = {{L"Sfasamento", L"Shift", L"Décalage", L"偏移"}};
const T4 kJog1Speed = {{L"Jog1 - Velocità", L"Jog1 - Speed", L"Jog1 - Vitesse", L"点动1 - 速度"}};
const T4 kJog2Speed = {{L"Jog2 - Velocità", L"Jog2 - Speed", L"Jog2 - Vitesse", L"点动2 - 速度"}};

// Status words.
const T4 kSwitchedOn = drivetext::kSwitchedOn;
const T4 kOperationEnable = {{L"Operation enable", L"Operation enable", L"Fonctionnement activé", L"运行已使能"}};
const T4 kRampStop = {{L"Rampa stop", L"Ramp stop", L"Rampe d'arrêt", L"斜坡停止"}};
const T4 kRampHalt = wordbittext::kRampHalt;
const T4 kFault = wordbittext::kFault;
const T4 kRemote = wordbittext::kRemote;
const T4 kTorqueLimit = wordbittext::kTorqueLimit;
const T4 kZeroSpeed = wordbittext::kZeroSpeed;
const T4 kWarning = wordbittext::kWarning;
const T4 kFaultReaction = {{L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障响应"}};
const T4 kSpeedReached = {{L"Velocità raggiunta", L"Speed reached", L"Vitesse atteinte", L"速度到达"}};
const T4 kGearBoxEnabled = {{L"Asse Elet. abilitato", L"Gear box enabled", L"Réducteur activé", L"电子齿轮已使能"}};
const T4 kHomingExecuted = {{L"Home Eseguita", L"Homing executed", L"Origine effectuée", L"回原点已执行"}};
const T4 kTargetReached = {{L"Obiettivo raggiunto", L"Target reached", L"Cible atteinte", L"目标到达"}};
const T4 kSetPointAck = {{L"Set-point acknow.", L"Set-point acknow.", L"Consigne acquittée", L"给定已确认"}};
const T4 kPositionError = wordbittext::kPositionError;
const T4 kPositionLimit = wordbittext::kPositionLimit;
const T4 kCamExecution = {{L"Esecuzione Camma", L"Cam execution", L"Exécution came", L"凸轮执行中"}};
const T4 kPressureReached = {{L"Pressione Raggiunta", L"Pressure Reached", L"Pression atteinte", L"压力到达"}};
const T4 kUnderpressure = drivetext::kUnderpressure;
const T4 kOverpressure = drivetext::kOverpressure;
const T4 kPowerLimit = {{L"Limite-Potenza", L"Power-limit", L"Limite de puissance", L"功率限制"}};
const T4 kModePressVelocity = {
    {L"Modo Press-Velocità", L"Mode Press-Velocity", L"Mode Pression-Vitesse", L"压力-速度模式"}};
const T4 kHomingWireGuide = {{L"Home Guidafilo", L"Homing wire guide", L"Origine guide-fil", L"导丝回原点"}};
// CiA 402 status word.
const T4 kReadyToSwitchOn = {
    {L"Pronto all'accensione", L"Ready to switch on", L"Prêt à la mise sous tension", L"准备上电"}};
const T4 kVoltageEnabled = {{L"Tensione abilitata", L"Voltage enabled", L"Tension activée", L"电压已使能"}};
const T4 kSwitchOnDisabled = {
    {L"Accensione disabilitata", L"Switch on disabled", L"Mise sous tension désactivée", L"禁止上电"}};
const T4 kInterLimit = {{L"Limite interno attivo", L"Inter. limit active", L"Limite interne active", L"内部限制激活"}};
const T4 kFollowingError = {{L"Errore di inseguimento", L"Following error", L"Erreur de poursuite", L"跟随误差"}};
const T4 kSoftwareLimit = {{L"Finecorsa software", L"Software limit switch", L"Fin de course logiciel", L"软件限位"}};
const T4 kHomingAttained = {{L"Homing raggiunto", L"Homing attained", L"Origine atteinte", L"回原点完成"}};
const T4 kHomingError = {{L"Errore homing", L"Homing error", L"Erreur prise d'origine", L"回原点错误"}};
const T4 kIpModeActive = {{L"Modo ip attivo", L"Ip mode active", L"Mode ip actif", L"插补模式激活"}};
const T4 kTargetPosUsed = {{L"Quota target usata/ignorata", L"Target Pos used/ignored",
                            L"Position cible utilisée/ignorée", L"目标位置 使用/忽略"}};
const T4 kTargetVelUsed = {{L"Vel. target usata/ignorata", L"Target Vel used/ignored",
                            L"Vitesse cible utilisée/ignorée", L"目标速度 使用/忽略"}};
const T4 kTargetTrqUsed = {{L"Coppia target usata/ignorata", L"Target Trq used/ignored", L"Couple cible utilisé/ignoré",
                            L"目标转矩 使用/忽略"}};
const T4 kHaltState = {{L"Stato Halt", L"Halt State", L"État Halt", L"暂停状态"}};
const T4 kHomingTraverse = {
    {L"Home guida traverso", L"Homing traverse guide", L"Origine guide-traverse", L"横动导向回原点"}};
const T4 kPosInput1Reached = {
    {L"Pos-Input1 raggiunto", L"Pos-Input1 reached", L"Pos-Entrée1 atteinte", L"输入1位置到达"}};
const T4 kMeasuringPosition = drivetext::kMeasuringPosition;
// Auxiliary status word.
const T4 kAuxPosition = treetext::kPosition2;
const T4 kAuxHome = {{L"Ricerca Home", L"Home Position", L"Prise d'origine", L"回原点"}};
const T4 kJogMode = wordbittext::kJogMode;

// PROFIdrive words (the Italian names are the English ones unless the
// drive's tables give their own).
const T4 kDeviceSpecific = {{L"Device-specific", L"Device-specific", L"Spécifique appareil", L"设备特定"}};
// Entry i is bit i of the Profibus control word. The Profinet control word gives the same three
// bits other names, from kPdSwitchOn to kPdQuickStop.
const T4 kPdOnOff[3] = {{{L"On/Off 1", L"On/Off 1", L"Marche/Arrêt 1", L"开/关 1"}},
                        {{L"On/Off 2", L"On/Off 2", L"Marche/Arrêt 2", L"开/关 2"}},
                        {{L"On/Off 3", L"On/Off 3", L"Marche/Arrêt 3", L"开/关 3"}}};
const T4 kPdSwitchOn = {{L"Switch On", L"Switch On", L"Mise en marche", L"上电"}};
const T4 kPdNoCoastStop = {{L"No Coast Stop", L"No Coast Stop", L"Pas d'arrêt en roue libre", L"无自由停车"}};
const T4 kPdQuickStop = {{L"Quick stop", L"Quick stop", L"Arrêt rapide", L"快速停止"}};
// Differs from kEnableOperation in the Italian text alone, so the two cannot be merged without
// changing what Italian users see.
const T4 kPdEnableOperation = {{L"Enable Operation", L"Enable Operation", L"Activer fonctionnement", L"使能运行"}};
const T4 kPdEnableRampGen = {
    {L"Enable Ramp Generator", L"Enable Ramp Generator", L"Activer générateur de rampe", L"使能斜坡发生器"}};
const T4 kPdUnfreezeRampGen = {
    {L"Unfreeze Ramp Generator", L"Unfreeze Ramp Generator", L"Débloquer générateur de rampe", L"解冻斜坡发生器"}};
const T4 kPdEnableSetpoint = {{L"Enable Setpoint", L"Enable Setpoint", L"Activer consigne", L"使能给定"}};
const T4 kPdNotRejectPos = {
    {L"Not Reject Position", L"Not Reject Position", L"Ne pas rejeter position", L"不拒绝位置"}};
const T4 kPdStartRecoverPos = {
    {L"Start Recover Pos", L"Start Recover Pos", L"Départ reprise position", L"启动位置恢复"}};
const T4 kPdNewSetPoint = {{L"New set-point", L"New set-point", L"Nouvelle consigne", L"新给定"}};
const T4 kPdNotRejectTask = {
    {L"Not Reject Traver. Task", L"Not Reject Traver. Task", L"Ne pas rejeter tâche dépl.", L"不拒绝运行任务"}};
const T4 kPdNoIntermediateStop = {
    {L"No Intermediate Stop", L"No Intermediate Stop", L"Pas d'arrêt intermédiaire", L"无中间停止"}};
const T4 kPdActivateTask = {
    {L"Activate Traver. Task", L"Activate Traver. Task", L"Activer tâche dépl.", L"激活运行任务"}};
const T4 kPdFaultAck = {{L"Fault Acknowledge", L"Fault Acknowledge", L"Acquittement défaut", L"故障确认"}};
const T4 kPdJog1On = {{L"Jog 1 ON", L"Jog 1 ON", L"Jog 1 ON", L"点动1 开"}};
const T4 kPdJog2On = {{L"Jog 2 ON", L"Jog 2 ON", L"Jog 2 ON", L"点动2 开"}};
const T4 kPdControlByPlc = {{L"Control By PLC", L"Control By PLC", L"Commande par API", L"PLC 控制"}};
const T4 kPdStartHoming = {
    {L"Start Homing Procedure", L"Start Homing Procedure", L"Départ prise d'origine", L"启动回原点"}};
const T4 kPdAbsRel = {{L"Absolute / relative", L"Absolute / relative", L"Absolu / relatif", L"绝对 / 相对"}};
const T4 kPdReadyToSwitchOn = {
    {L"Ready To Switch ON", L"Ready To Switch ON", L"Prêt à la mise en marche", L"准备上电"}};
const T4 kPdReadyToOperate = {{L"Ready To Operate", L"Ready To Operate", L"Prêt à fonctionner", L"准备运行"}};
const T4 kPdOperationEnabled = {{L"Operation Enabled", L"Operation Enabled", L"Fonctionnement activé", L"运行已使能"}};
const T4 kPdFaultPresent = {{L"Fault Present", L"Fault Present", L"Défaut présent", L"存在故障"}};
// Status word text, written without the slash that the control word names in kPdOnOff carry.
const T4 kPdOnOff2 = {{L"On Off 2", L"On Off 2", L"Marche Arrêt 2", L"开 关 2"}};
const T4 kPdOnOff3 = {{L"On Off 3", L"On Off 3", L"Marche Arrêt 3", L"开 关 3"}};
const T4 kPdCoastStopNotActive = {
    {L"Coast Stop Not Activ.", L"Coast Stop Not Activ.", L"Arrêt roue libre inactif", L"自由停车未激活"}};
const T4 kPdQuickStopNotActive = {
    {L"Quick Stop Not Activ.", L"Quick Stop Not Activ.", L"Arrêt rapide inactif", L"快速停止未激活"}};
const T4 kPdSwitchingOnInhibited = {
    {L"Switching On Inhibited", L"Switching On Inhibited", L"Mise en marche inhibée", L"禁止上电"}};
const T4 kPdWarningPresent = {{L"Warning Present", L"Warning Present", L"Avertissement présent", L"存在警告"}};
const T4 kPdSpeedTargetReached = {
    {L"Speed Target_Reached", L"Speed Target_Reached", L"Vitesse cible atteinte", L"速度目标到达"}};
const T4 kPdSpeedTolerance = {
    {L"Speed Tolerance_Range", L"Speed Tolerance_Range", L"Vitesse dans tolérance", L"速度在公差范围内"}};
const T4 kPdPosFollowingError = {
    {L"Pos Following error", L"Pos Following error", L"Erreur de poursuite pos.", L"位置跟随误差"}};
const T4 kPdControlRequested = {{L"Control Requested", L"Control Requested", L"Commande demandée", L"请求控制"}};
const T4 kPdDriveStopped = {{L"Drive Stopped", L"Drive Stopped", L"Variateur arrêté", L"驱动器已停止"}};
const T4 kPdPosTargetReached = {
    {L"Pos Target_Reached", L"Pos Target_Reached", L"Position cible atteinte", L"位置目标到达"}};
const T4 kPdHomePositionSet = {{L"Home Position Set", L"Home Position Set", L"Origine définie", L"原点已设定"}};
const T4 kPdPosTargetAck = {{L"Pos Target Ackn", L"Pos Target Ackn", L"Position cible acquittée", L"位置目标已确认"}};
const T4 kPdTaskAck = {{L"Traversing Task Ackn", L"Traversing Task Ackn", L"Tâche dépl. acquittée", L"运行任务已确认"}};
const T4 kPdPosInputTac = {
    {L"Pos Input TacReached", L"Pos Input TacReached", L"Pos. entrée tac atteinte", L"输入位置到达"}};
const T4 kPdPosInternalLimit = {
    {L"Pos Internal Limit", L"Pos Internal Limit", L"Limite interne pos.", L"位置内部限制"}};
const T4 kPdLimitCw = {{L"Fine Corsa CW[G]", L"Limit Switch CW[G]", L"Fin de course CW[G]", L"正向限位[G]"}};
const T4 kPdLimitCcw = {{L"Fine Corsa CCW[G]", L"Limit Switch CCW[G]", L"Fin de course CCW[G]", L"反向限位[G]"}};
// Entry i belongs to bit 12 + i of the second Profinet status word.
const T4 kPdSignOfLife[4] = {{{L"Bit0 Sign of Life", L"Bit0 Sign of Life", L"Bit0 signe de vie", L"生命信号 位0"}},
                             {{L"Bit1 Sign of Life", L"Bit1 Sign of Life", L"Bit1 signe de vie", L"生命信号 位1"}},
                             {{L"Bit2 Sign of Life", L"Bit2 Sign of Life", L"Bit2 signe de vie", L"生命信号 位2"}},
                             {{L"Bit3 Sign of Life", L"Bit3 Sign of Life", L"Bit3 signe de vie", L"生命信号 位3"}}};

// ---- sets --------------------------------------------------------------------------------

struct Named {
  // Bit number in the word, 0..15. The code that copies rows masks it with 15, so a wrong number
  // names the wrong bit but cannot write outside the array.
  uint8_t bit;
  // Points at one of the constants above and owns nothing; those live as long as the program, so
  // the tables can keep the pointers.
  const T4* name;
};
using Rows = std::initializer_list<Named>;

// One set: a name per bit, null for a reserved bit (its text: `reserved`
// of that bit).
struct Set {
  // Null is what tells a reserved bit from a named one, both for the fallback text and for
  // Vc2WordBitDefined.
  const T4* name[16] = {};
};
// Later rows win: extra is written after common and may replace a name from it. In the Profibus
// positioning set, common puts kPdEnableSetpoint on bit 6 and extra turns it into kPdNewSetPoint,
// while bit 10 keeps its common name.
Set Make(Rows common, Rows extra) {
  Set s;
  for (const Named& n : common) s.name[n.bit & 15] = n.name;
  for (const Named& n : extra) s.name[n.bit & 15] = n.name;
  return s;
}

struct Table {
  // Sized for the class tables, which have the most sets. The bus tables fill fewer, and the
  // entries past count stay empty.
  std::array<Set, kVc2ClassCount> sets{};
  // Number of sets that may be looked up. Vc2WordBitName answers an index at or past it with
  // kNone, which is how an unknown mode or class ends up as dashes.
  std::size_t count = 0;
  const T4* reserved[16] = {};  // text of a reserved bit
};

// Writes all sixteen entries, so it has to run before a table gives single bits another text;
// called afterwards it would wipe those out.
void AllReserved(Table& t, const T4* text) {
  for (auto& r : t.reserved) r = text;
}

// CiA 402: the profile leaves control bits 11..15 and status bits 8, 14
// and 15 to the maker.
Table MakeCiA402Control() {
  Table t;
  t.count = 14;
  AllReserved(t, &kReserved);
  // These texts show where a set has no name of its own. Set 12 names bits 11..15 itself, so the
  // manufacturer text does not appear there.
  for (unsigned b = 11; b < 16; ++b) t.reserved[b] = &kManufacturer;
  // A Rows variable refers to a backing array that lives no longer than the variable itself. Rows
  // are therefore used up inside the building function, and what leaves it are Sets, which hold
  // their own pointers.
  const Rows c = {{0, &kSwitchOn},        {1, &kEnableVoltage}, {2, &kQuickStop},
                  {3, &kEnableOperation}, {7, &kFaultReset},    {8, &kHalt}};
  // Gives each set the common names first, so sets 2, 3, 6, 7 and 8, which get no rows of their
  // own below, still name bits 0..3, 7 and 8.
  for (std::size_t i = 0; i < t.count; ++i) t.sets[i] = Make(c, {});
  t.sets[0] = Make(c, {{4, &kNewSetPoint}, {5, &kChangeSetImmediately}, {6, &kAbsRel}});
  t.sets[1] = Make(c, {{4, &kEnableRampFunction}, {5, &kRampFunctionUnlock}, {6, &kEnableReferenceRamp}});
  t.sets[4] = Make(c, {{4, &kHomingStart}});
  t.sets[5] = Make(c, {{4, &kEnableIpMode}});
  t.sets[9] = Make(c, {{4, &kEnableAxis}, {5, &kResetEncoder}, {6, &kResetPosition}, {9, &kShift}});
  t.sets[10] = Make(c, {{5, &kSetModePressVelSlash}, {6, &kEnableSetpoint}, {9, &kCtrlPressOn}});
  t.sets[11] = Make(c, {{4, &kNewSetPoint}, {6, &kAbsRel}, {9, &kJog1Speed}, {10, &kJog2Speed}});
  // These ten names and the six common ones fill all sixteen bits, so this set has no reserved bit
  // left.
  t.sets[12] = Make(c, {{4, &kEnableSetpoint},
                        {5, &kJogWinderPlus},
                        {6, &kJogWinderMinus},
                        {9, &kEnableWireGuide},
                        {10, &kShiftSpeedPlus},
                        {11, &kShiftSpeedMinus},
                        {12, &kHomePosition},
                        {13, &kContinuousStep},
                        {14, &kJogGuidePlus},
                        {15, &kJogGuideMinus}});
  t.sets[13] = Make(c, {{4, &kEnableSetpoint}, {5, &kHomePosition}});
  return t;
}

Table MakeCiA402Status() {
  Table t;
  t.count = 14;
  AllReserved(t, &kReserved);
  for (unsigned b : {8u, 14u, 15u}) t.reserved[b] = &kManufacturer;
  // Bits 0..7 and 9 mean the same in each set. Bit 8 and bits 10..15 depend on the mode and are
  // left to the rows below.
  const Rows c = {{0, &kReadyToSwitchOn}, {1, &kSwitchedOn}, {2, &kOperationEnable},  {3, &kFault},
                  {4, &kVoltageEnabled},  {5, &kQuickStop},  {6, &kSwitchOnDisabled}, {7, &kWarning},
                  {9, &kRemote}};
  // With the nine common names this set covers the whole word, so neither fallback text shows in
  // it.
  t.sets[0] = Make(c, {{8, &kZeroSpeed},
                       {10, &kTargetReached},
                       {11, &kInterLimit},
                       {12, &kSetPointAck},
                       {13, &kFollowingError},
                       {14, &kPosInput1Reached},
                       {15, &kMeasuringPosition}});
  // Bits 10 and 12 stay unnamed and read as reserved, while 8 and 14 read as manufacturer
  // specific.
  t.sets[1] = Make(c, {{11, &kInterLimit}, {13, &kSoftwareLimit}, {15, &kMeasuringPosition}});
  t.sets[2] = Make(
      c,
      {{10, &kTargetReached}, {11, &kInterLimit}, {12, &kZeroSpeed}, {13, &kSoftwareLimit}, {15, &kMeasuringPosition}});
  t.sets[3] = Make(c, {{10, &kTargetReached}, {11, &kInterLimit}, {15, &kMeasuringPosition}});
  t.sets[4] = Make(c, {{10, &kTargetReached},
                       {11, &kInterLimit},
                       {12, &kHomingAttained},
                       {13, &kHomingError},
                       {15, &kMeasuringPosition}});
  t.sets[5] = Make(c, {{10, &kTargetReached}, {11, &kInterLimit}, {12, &kIpModeActive}, {15, &kMeasuringPosition}});
  // Bit 12 says in sets 6, 7 and 8 whether the target is used: position here, then velocity, then
  // torque. In set 0 the same bit acknowledges a set-point, so it cannot be read without the set.
  t.sets[6] = Make(c, {{11, &kInterLimit}, {12, &kTargetPosUsed}, {13, &kFollowingError}, {15, &kMeasuringPosition}});
  t.sets[7] = Make(c, {{11, &kInterLimit}, {12, &kTargetVelUsed}, {15, &kMeasuringPosition}});
  t.sets[8] = Make(c, {{11, &kInterLimit}, {12, &kTargetTrqUsed}, {15, &kMeasuringPosition}});
  t.sets[9] = Make(c, {{10, &kHaltState},
                       {11, &kInterLimit},
                       {12, &kGearBoxEnabled},
                       {13, &kFollowingError},
                       {15, &kMeasuringPosition}});
  // From here on bit 15 no longer means kMeasuringPosition: sets 10, 12 and 13 leave it unnamed
  // and set 11 gives it to overpressure.
  t.sets[10] = Make(c, {{10, &kPressureReached},
                        {11, &kUnderpressure},
                        {12, &kOverpressure},
                        {13, &kPowerLimit},
                        {14, &kModePressVelocity}});
  // Bits 11 and 12 hold the internal limit and the set-point acknowledge here, so underpressure
  // and overpressure sit on 14 and 15 instead of the 11 and 12 of set 10.
  t.sets[11] = Make(c, {{8, &kZeroSpeed},
                        {10, &kTargetReached},
                        {11, &kInterLimit},
                        {12, &kSetPointAck},
                        {13, &kFollowingError},
                        {14, &kUnderpressure},
                        {15, &kOverpressure}});
  t.sets[12] = Make(c, {{10, &kTargetReached},
                        {11, &kHomingWireGuide},
                        {12, &kSetPointAck},
                        {13, &kFollowingError},
                        {14, &kTorqueLimit}});
  t.sets[13] = Make(c, {{10, &kTargetReached}, {11, &kHomingTraverse}, {13, &kFollowingError}});
  return t;
}

// The operating classes' control word; EtherNet/IP names no selection bits
// in classes 5 and 9.
Table MakeClassControl(bool eip) {
  Table t;
  t.count = kVc2ClassCount;
  AllReserved(t, &kReserved);
  // The class word packs its commands into bits 0..3: fault reset is bit 2 and halt bit 3, where
  // the CiA 402 word has them on 7 and 8.
  const Rows c = {{0, &kSwitchOn}, {1, &kEnableOperation}, {2, &kFaultReset}, {3, &kHalt}};
  const Rows position = {{4, &kStartPosition}, {5, &kJogMinus}, {6, &kJogPlus}, {7, &kHomePosition}};
  // Base of the positioning classes. The helpers below take a Set by value and return the changed
  // copy, so pos itself stays as it is for the later classes.
  Set pos = Make(c, position);
  // Adds rows to a finished Set, or replaces names in it, as the extra rows of Make do for a new
  // one.
  auto with = [](Set s, Rows more) {
    for (const Named& n : more) s.name[n.bit & 15] = n.name;
    return s;
  };
  // Puts the first n selection names on consecutive bits beginning at from. kSelection has six
  // entries, so n must not exceed 6. Names already on those bits are overwritten.
  auto selections = [](Set s, unsigned from, unsigned n) {
    for (unsigned i = 0; i < n; ++i) s.name[(from + i) & 15] = &kSelection[i];
    return s;
  };
  t.sets[0] = Make(c, {{10, &kReverseSpeed}});
  t.sets[1] = Make(c, {});
  t.sets[2] = Make(c, {{4, &kEnableAxis},
                       {5, &kResetEncoder},
                       {6, &kResetPosition},
                       {7, &kPositionShift},
                       {8, &kShiftSpeedPlus},
                       {9, &kShiftSpeedMinus},
                       {10, &kJogMinus},
                       {11, &kJogPlus},
                       {12, &kHomePosition},
                       {13, &kJogAnalog}});
  t.sets[3] = with(pos, {{8, &kPositionAbsRel}, {14, &kJogAnalog}});
  t.sets[4] = with(pos, {{14, &kJogAnalog}});
  // The EtherNet/IP branch copies set 4, which must be filled before this line. Otherwise
  // selection bits 0..5 go to word bits 8..13, so selection bit 3 is word bit 11; bit 14 keeps the
  // analog jog.
  t.sets[5] = eip ? t.sets[4] : selections(with(pos, {{14, &kJogAnalog}}), 8, 6);
  t.sets[6] = with(pos, {{8, &kResetIndex}, {14, &kJogAnalog}});
  // Built from the common rows and not from pos, because this class has no start command: bit 4
  // stays reserved.
  t.sets[7] = Make(c, {{5, &kJogMinus}, {6, &kJogPlus}, {7, &kHomePosition}, {14, &kJogAnalog}});
  // The three selection bits fill 8..10, the gap left between home on bit 7 and the speed shift on
  // bit 11.
  t.sets[8] = selections(Make(c, {{4, &kStartCam},
                                  {5, &kJogMinus},
                                  {6, &kJogPlus},
                                  {7, &kHomePosition},
                                  {11, &kShiftSpeedPlus},
                                  {12, &kShiftSpeedMinus},
                                  {13, &kJogAnalog}}),
                         8, 3);
  // Over EtherNet/IP this class keeps nothing but the four common commands. Otherwise the six
  // selection bits follow them directly, on bits 4..9.
  t.sets[9] = eip ? Make(c, {}) : selections(Make(c, {}), 4, 6);
  t.sets[10] = Make(c, {{4, &kEnableSetpoint}, {5, &kSetModePressVel}});
  t.sets[11] = with(t.sets[10], {{6, &kCtrlPressOn}});
  // Extends set 10, so the two lines must stay in this order; the difference between the classes
  // is bit 6.
  t.sets[12] = with(pos, {{8, &kPositionAbsRel}});
  // Sets 12..14 repeat the positioning layouts of sets 3, 5 and 7 without the analog jog on bit
  // 14, and set 13 does so for EtherNet/IP as well.
  t.sets[13] = selections(pos, 8, 6);
  t.sets[14] = Make(c, {{5, &kJogMinus}, {6, &kJogPlus}, {7, &kHomePosition}});
  // Same ten commands as set 12 of the CiA 402 control word, but packed without gaps into bits
  // 4..13. Bit numbers must not be carried over from one table to the other.
  t.sets[15] = Make(c, {{4, &kEnableSetpoint},
                        {5, &kJogWinderPlus},
                        {6, &kJogWinderMinus},
                        {7, &kEnableWireGuide},
                        {8, &kShiftSpeedPlus},
                        {9, &kShiftSpeedMinus},
                        {10, &kHomePosition},
                        {11, &kContinuousStep},
                        {12, &kJogGuidePlus},
                        {13, &kJogGuideMinus}});
  t.sets[16] = Make(c, {{4, &kEnableSetpoint}, {5, &kHomePosition}});
  return t;
}

Table MakeClassStatus() {
  Table t;
  t.count = kVc2ClassCount;
  AllReserved(t, &kReserved);
  // Leaves bits 5..8, 12 and 15 open. The position rows and the pressure rows below each fill the
  // first five of these, so a class takes one group or the other.
  const Rows c = {{0, &kSwitchedOn}, {1, &kOperationEnable}, {2, &kRampStop},   {3, &kRampHalt}, {4, &kFault},
                  {9, &kRemote},     {10, &kTorqueLimit},    {11, &kZeroSpeed}, {13, &kWarning}, {14, &kFaultReaction}};
  const Rows p = {
      {5, &kTargetReached}, {6, &kSetPointAck}, {7, &kHomingExecuted}, {8, &kPositionError}, {12, &kPositionLimit}};
  const Rows r = {
      {5, &kPressureReached}, {6, &kUnderpressure}, {7, &kOverpressure}, {8, &kPowerLimit}, {12, &kModePressVelocity}};
  auto with = [](Set s, Rows more) {
    for (const Named& n : more) s.name[n.bit & 15] = n.name;
    return s;
  };
  // Removes a name again: the bit then shows the reserved text and counts as not defined in
  // Vc2WordBitDefined.
  auto without = [](Set s, unsigned bit) {
    s.name[bit & 15] = nullptr;
    return s;
  };
  const Set pSet = Make(c, p);
  const Rows speed = {{15, &kSpeedReached}};
  t.sets[0] = Make(c, speed);
  t.sets[1] = Make(c, {});
  t.sets[2] = Make(c, {{6, &kGearBoxEnabled}, {7, &kHomingExecuted}});
  // Common, position and speed rows together name all sixteen bits in sets 3..6.
  for (std::size_t i = 3; i <= 6; ++i) t.sets[i] = with(pSet, speed);
  // Bit 6 acknowledges a set-point. The control word of this class has no start command, so the
  // bit is taken out; set 14 below is treated the same way.
  t.sets[7] = without(with(pSet, speed), 6);
  // Takes single names from the position rows and uses bit 5 for the running cam instead of the
  // target reached.
  t.sets[8] = Make(c, {{5, &kCamExecution}, {7, &kHomingExecuted}, {8, &kPositionError}, {15, &kSpeedReached}});
  t.sets[9] = Make(c, speed);
  // Classes 10 and 11 report the same status bits, although their control words differ in bit 6.
  t.sets[10] = Make(c, r);
  t.sets[11] = Make(c, r);
  t.sets[12] = pSet;
  t.sets[13] = pSet;
  t.sets[14] = without(pSet, 6);
  t.sets[15] = Make(c, {{5, &kHomingWireGuide}});
  t.sets[16] = Make(c, {{5, &kHomingWireGuide}});
  return t;
}

Table MakeClassAux() {
  Table t;
  t.count = kVc2ClassCount;
  AllReserved(t, &kReserved);
  const Set measuring = Make({{4, &kMeasuringPosition}}, {});
  const Set positioner =
      Make({{0, &kAuxPosition}, {1, &kAuxHome}, {2, &kJogMode}, {3, &kPosInput1Reached}, {4, &kMeasuringPosition}}, {});
  // The cylinder classes have the positioner's bits without the position input on bit 3.
  Set cylinder = positioner;
  cylinder.name[3] = nullptr;
  // The three loops leave out sets 10 and 11, whose sixteen bits therefore all read as reserved.
  // In the other sets bit 4 has the same name.
  for (std::size_t i : {0u, 1u, 2u, 8u, 9u, 15u, 16u}) t.sets[i] = measuring;
  for (std::size_t i = 3; i <= 7; ++i) t.sets[i] = positioner;
  for (std::size_t i = 12; i <= 14; ++i) t.sets[i] = cylinder;
  return t;
}

// PROFIdrive: every bit a mode leaves unnamed is "Device-specific".
// Profibus mode indices 0..5: modes 1, 2, -1, -2, -3, -4.
Table MakePrfBusControl() {
  Table t;
  // The sets follow the index order of PrfBusModeToIndex, which Vc2PrfBusWordSet uses, so adding
  // or moving a set means changing that mapping too.
  t.count = 6;
  AllReserved(t, &kDeviceSpecific);
  // Bit 6 is common here but is replaced in sets 1 and 5; the speed sets and sets 3 and 4 keep
  // kPdEnableSetpoint.
  const Rows c = {{0, &kPdOnOff[0]},       {1, &kPdOnOff[1]}, {2, &kPdOnOff[2]},     {3, &kPdEnableOperation},
                  {6, &kPdEnableSetpoint}, {7, &kPdFaultAck}, {10, &kPdControlByPlc}};
  const Rows speed = {{4, &kPdEnableRampGen}, {5, &kPdUnfreezeRampGen}};
  t.sets[0] = Make(c, speed);
  t.sets[1] = Make(c, {{4, &kPdNotRejectPos},
                       {5, &kPdStartRecoverPos},
                       {6, &kPdNewSetPoint},
                       {8, &kPdJog1On},
                       {9, &kPdJog2On},
                       {11, &kPdStartHoming},
                       {12, &kPdAbsRel}});
  t.sets[2] = Make(c, speed);
  // These two modes have no commands of their own, so bits 4 and 5 read as device specific.
  t.sets[3] = Make(c, {});
  t.sets[4] = Make(c, {});
  t.sets[5] = Make(c, {{5, &kSetModePressVel}, {6, &kEnableSetpoint}, {8, &kCtrlPressOn}});
  return t;
}

Table MakePrfBusStatus1() {
  Table t;
  t.count = 6;
  AllReserved(t, &kDeviceSpecific);
  // Bits 10 and 11 belong to the common rows and are still overwritten by some sets, which relies
  // on Make writing the extra rows last.
  const Rows c = {{0, &kPdReadyToSwitchOn},      {1, &kPdReadyToOperate},  {2, &kPdOperationEnabled},
                  {3, &kPdFaultPresent},         {4, &kPdOnOff2},          {5, &kPdOnOff3},
                  {6, &kPdSwitchingOnInhibited}, {7, &kPdWarningPresent},  {9, &kPdControlRequested},
                  {10, &kPdDriveStopped},        {11, &kMeasuringPosition}};
  const Set speed = Make(c, {{8, &kPdSpeedTargetReached}});
  t.sets[0] = speed;
  // Positioning needs bits 10 and 11 for the target and the home position. The drive-stopped state
  // therefore moves from bit 10 to 13, and the measuring position moves to bit 0 of the second
  // status word, set 1 of MakePrfBusStatus2.
  t.sets[1] = Make(c, {{8, &kPdPosFollowingError},
                       {10, &kPdPosTargetReached},
                       {11, &kPdHomePositionSet},
                       {12, &kPdPosTargetAck},
                       {13, &kPdDriveStopped},
                       {14, &kPdPosInputTac},
                       {15, &kPdPosInternalLimit}});
  t.sets[2] = speed;
  t.sets[3] = Make(c, {});
  t.sets[4] = Make(c, {});
  // Underpressure replaces the common measuring position on bit 11, while the drive-stopped state
  // keeps bit 10.
  t.sets[5] = Make(c, {{8, &kPressureReached},
                       {11, &kUnderpressure},
                       {12, &kOverpressure},
                       {13, &kPowerLimit},
                       {14, &kModePressVelocity}});
  return t;
}

Table MakePrfBusStatus2() {
  Table t;
  t.count = 6;
  AllReserved(t, &kDeviceSpecific);
  // The one named bit of this word: in the positioning mode it takes over the measuring position
  // that status word 1 has no room for. The other five sets stay empty and read as device
  // specific.
  t.sets[1] = Make({{0, &kMeasuringPosition}}, {});
  return t;
}

// Profinet mode indices 0..7: modes 1, 2, 3, -4 .. -8.
Table MakePrfNetControl() {
  Table t;
  t.count = 8;
  AllReserved(t, &kDeviceSpecific);
  // Bit 6 is not common as it is on Profibus, because here it enables the set-point in some modes
  // and activates a traversing task in others.
  const Rows c = {{0, &kPdSwitchOn},        {1, &kPdNoCoastStop}, {2, &kPdQuickStop},
                  {3, &kPdEnableOperation}, {7, &kPdFaultAck},    {10, &kPdControlByPlc}};
  // Shared by sets 1 and 4, which accept the same commands; their status words differ in bits 14
  // and 15.
  const Rows positioner = {{4, &kPdNotRejectTask}, {5, &kPdNoIntermediateStop}, {6, &kPdActivateTask}, {8, &kPdJog1On},
                           {9, &kPdJog2On},        {11, &kPdStartHoming}};
  t.sets[0] = Make(c, {{4, &kPdEnableRampGen}, {5, &kPdUnfreezeRampGen}, {6, &kPdEnableSetpoint}});
  t.sets[1] = Make(c, positioner);
  // Like set 0 but without the unfreeze command, so bit 5 reads as device specific.
  t.sets[2] = Make(c, {{4, &kPdEnableRampGen}, {6, &kPdEnableSetpoint}});
  t.sets[3] = Make(c, {{5, &kSetModePressVel}, {6, &kEnableSetpoint}, {8, &kCtrlPressOn}});
  t.sets[4] = Make(c, positioner);
  // The names skip bits 7 and 10, because the common rows hold the fault acknowledge and the PLC
  // control there. A name placed on either would silently replace the common one. The same gaps
  // appear in set 6.
  t.sets[5] = Make(c, {{4, &kEnableAxis},
                       {5, &kResetEncoder},
                       {6, &kResetPosition},
                       {8, &kShiftSpeedPlus},
                       {9, &kShiftSpeedMinus},
                       {11, &kJogMinus},
                       {12, &kJogPlus},
                       {13, &kHomePosition},
                       {14, &kPositionShift}});
  t.sets[6] = Make(c, {{4, &kEnableSetpoint},
                       {5, &kJogWinderPlus},
                       {6, &kJogWinderMinus},
                       {8, &kEnableWireGuide},
                       {9, &kShiftSpeedPlus},
                       {11, &kShiftSpeedMinus},
                       {12, &kHomePosition},
                       {13, &kContinuousStep},
                       {14, &kJogGuidePlus},
                       {15, &kJogGuideMinus}});
  t.sets[7] = Make(c, {{4, &kEnableSetpoint}, {5, &kHomePosition}});
  return t;
}

Table MakePrfNetStatus1() {
  Table t;
  t.count = 8;
  AllReserved(t, &kDeviceSpecific);
  const Rows c = {{0, &kPdReadyToSwitchOn},      {1, &kPdReadyToOperate},     {2, &kPdOperationEnabled},
                  {3, &kPdFaultPresent},         {4, &kPdCoastStopNotActive}, {5, &kPdQuickStopNotActive},
                  {6, &kPdSwitchingOnInhibited}, {7, &kPdWarningPresent},     {9, &kPdControlRequested}};
  // Bit 8 tells whether the speed is within tolerance and bit 10 whether the target is reached; on
  // Profibus the target sits on bit 8 and bit 10 means that the drive has stopped.
  const Set speed = Make(c, {{8, &kPdSpeedTolerance}, {10, &kPdSpeedTargetReached}, {11, &kMeasuringPosition}});
  const Rows positioner = {{8, &kPdPosFollowingError},
                           {10, &kPdPosTargetReached},
                           {11, &kPdHomePositionSet},
                           {12, &kPdTaskAck},
                           {13, &kPdDriveStopped}};
  t.sets[0] = speed;
  // Both arguments of Make are taken by positioning rows, so the common names are added by the
  // loop at the end. That loop writes bits 0..7 and 9, which these rows do not use, so nothing is
  // replaced and all sixteen bits end up named.
  t.sets[1] = Make(positioner, {{14, &kPdPosInputTac}, {15, &kPdPosInternalLimit}});
  t.sets[2] = speed;
  t.sets[3] = Make(c, {{10, &kPressureReached},
                       {11, &kUnderpressure},
                       {12, &kOverpressure},
                       {13, &kPowerLimit},
                       {14, &kModePressVelocity}});
  // Differs from set 1 in bits 14 and 15 alone, and depends on the same loop for its common names.
  t.sets[4] = Make(positioner, {{14, &kUnderpressure}, {15, &kOverpressure}});
  t.sets[5] =
      Make(c, {{8, &kPdPosFollowingError}, {11, &kPdHomePositionSet}, {12, &kGearBoxEnabled}, {13, &kPdDriveStopped}});
  // Bits 14 and 15 carry the two limit switches in this mode; bit 13 is left unnamed and reads as
  // device specific.
  t.sets[6] = Make(c, {{8, &kPdPosFollowingError},
                       {10, &kPdPosTargetReached},
                       {11, &kHomingWireGuide},
                       {12, &kPdTaskAck},
                       {14, &kPdLimitCw},
                       {15, &kPdLimitCcw}});
  t.sets[7] = Make(c, {{11, &kPdHomePositionSet}});
  // The positioner sets hold the common bits too.
  for (std::size_t i : {1u, 4u})
    for (const Named& n : c) t.sets[i].name[n.bit & 15] = n.name;
  return t;
}

Table MakePrfNetStatus2() {
  Table t;
  t.count = 8;
  AllReserved(t, &kDeviceSpecific);
  // The four sign-of-life bits fill 12..15 in each Profinet mode, so a mode's own rows for this
  // word have to stay below bit 12.
  const Rows life = {
      {12, &kPdSignOfLife[0]}, {13, &kPdSignOfLife[1]}, {14, &kPdSignOfLife[2]}, {15, &kPdSignOfLife[3]}};
  for (std::size_t i = 0; i < t.count; ++i) t.sets[i] = Make(life, {});
  // Built anew from the same life rows plus the measuring position, which the first status word
  // cannot hold in this mode because bit 11 reports the home position.
  t.sets[1] = Make(life, {{0, &kMeasuringPosition}});
  return t;
}

const Table& TableOf(Vc2WordTable which) {
  // The enum value is used as the index, so this list must keep the order of Vc2WordTable. The
  // class control word appears twice, first for the other sources and then for EtherNet/IP. A
  // local static is built once, at the first call, even if several threads arrive together.
  static const Table tables[] = {MakeCiA402Control(),    MakeCiA402Status(),  MakeClassControl(false),
                                 MakeClassControl(true), MakeClassStatus(),   MakeClassAux(),
                                 MakePrfBusControl(),    MakePrfBusStatus1(), MakePrfBusStatus2(),
                                 MakePrfNetControl(),    MakePrfNetStatus1(), MakePrfNetStatus2()};
  const auto i = static_cast<std::size_t>(which);
  // A value past the list falls back to the first table, the CiA 402 control word, so the
  // reference returned is valid for each input.
  return tables[i < std::size(tables) ? i : 0];
}

// Texts are stored as Italian, English, French and Chinese; a language number of 4 or more gives
// English.
unsigned Lang(unsigned lang) { return lang < 4 ? lang : 1u; }

}  // namespace

std::size_t Vc2WordSetCount(Vc2WordTable table) { return TableOf(table).count; }

const wchar_t* Vc2WordBitName(Vc2WordTable table, std::size_t set, unsigned bit, unsigned lang) {
  const Table& t = TableOf(table);
  // This check has to precede the array accesses. It compares with count and not with the array
  // size, so the empty sets past count cannot show reserved texts.
  if (set >= t.count || bit > 15) return kNone;
  const T4* name = t.sets[set].name[bit];
  // In set 3 of the CiA 402 control word bit 12 has no name and gives "Manufac. specific" in
  // English, while bit 9 gives "Reserved".
  if (!name) name = t.reserved[bit];
  return name ? name->Text[Lang(lang)] : kNone;
}

bool Vc2WordBitDefined(Vc2WordTable table, std::size_t set, unsigned bit) {
  const Table& t = TableOf(table);
  // Vc2WordBitName returns text for reserved bits too, so this is the way to tell a named bit from
  // a reserved one. Out-of-range input counts as not defined, and the null test is reached after
  // both range checks.
  return set < t.count && bit < 16 && t.sets[set].name[bit] != nullptr;
}

std::size_t Vc2PrfBusWordSet(int16_t mode) {
  // -5 comes after the six modes that have names and list items.
  constexpr int16_t kUnnamed = -5;
  // The count is one past the last mode index, so mode -5 gets an index of its own that belongs to
  // no named mode and does not fall together with one of them.
  return mode == kUnnamed ? kPrfBusModeCount : PrfBusModeToIndex(mode);
}

std::size_t Vc2PrfNetWordSet(int16_t mode) { return PrfNetModeToIndex(mode); }

// ---- operating class ---------------------------------------------------------------------

int Vc2ImageControlType(const uint8_t* img) {
  if (!img) return 0;
  // The live image's type is the drive's status byte, written by the link thread.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Live is decided by address: a copy of image 0 does not count and gives the type stored in it.
  // ImageLock is a plain mutex and is held until the return, so a caller must not hold it already.
  const bool live = img == _VC2.DriveImage[0];
  // The status byte counts once the link has the firmware-compatible flag; until then the live
  // image is read like a stored one. The cast keeps the sign: 0xFF becomes -1, which Vc2WordClass
  // rejects.
  if (live && (_VxCm._DrvAfeCm._Comx.LinkFlags[0].load() & LF0_FW_COMPATIBLE))
    return static_cast<int8_t>(_VC2.Status.Byte3);
  const uint16_t source = ImgU16(img, kVc2OffControlSource);
  // An image holds two type settings, and its control source picks one: Modbus and EtherNet/IP use
  // the Modbus setting, each other source the I/O setting.
  return ImgU16(img,
                source == kBusModbus || source == kBusEtherNetIp ? kVc2OffModbusControlType : kVc2OffIoControlType);
}

std::size_t Vc2WordClass(const uint8_t* img) {
  const int type = Vc2ImageControlType(img);
  // A status byte can be negative or past the last type. Such a type has no class, and
  // kVc2ClassCount equals the count of the class tables, so lookups with it give kNone instead of
  // the names of a wrong class.
  if (type < 0 || type >= static_cast<int>(kDriveControlTypeCount)) return kVc2ClassCount;
  return Vc2OperatingClass(img);
}

// ---- control types --------------------------------------------------------------------------

const LangText4 DriveControlTypeNames[kDriveControlTypeCount] = {
    drivetext::k0Speed,
    drivetext::k1Torque,
    {{L"[2]Asse Elettrico", L"[2]Electric Axis", L"[2]Axe électrique", L"[2]电子轴"}},
    {{L"[3]Posizionatore", L"[3]Position", L"[3]Positionneur", L"[3]定位"}},
    {{L"[4]Camma Elettr.", L"[4]Electr. Cam", L"[4]Came électr.", L"[4]电子凸轮"}},
    {{L"[5]ServoPressa", L"[5]ServoPress", L"[5]ServoPresse", L"[5]伺服压力机"}},
    {{L"[6]ServoCilindro", L"[6]ServoCylinder", L"[6]ServoCylindre", L"[6]伺服油缸"}},
    {{L"[7]Avv/Svol/Guida", L"[7]Win/Unw/W.guid", L"[7]Enr/Dér/Guide", L"[7]收卷/放卷/导丝"}},
    {{L"[8]Zettatura", L"[8]Yarn winding", L"[8]Ourdissage", L"[8]整经"}},
};

const wchar_t* DriveControlTypeNameLang(unsigned type, unsigned lang) {
  // The type is unsigned here, so a negative value converted by a caller becomes a large number
  // and also ends as kNone.
  return type < kDriveControlTypeCount ? DriveControlTypeNames[type].Text[Lang(lang)] : kNone;
}

// Takes the language from the user interface at each call, so a caller that keeps the pointer does
// not follow a later change of language.
const wchar_t* DriveControlTypeName(unsigned type) { return DriveControlTypeNameLang(type, UiLang()); }
