// The control part of the VC2 list for the I/O and Modbus modes: control
// setting, inputs, factors, speeds, ramps, torque, electric axis, and the
// positioner and cam sections with their tables.
#include <algorithm>
#include <string>

#include "print/PrintBusTexts.h"
#include "print/PrintCia402Texts.h"
#include "print/PrintLineParts.h"
#include "print/PrintLineTexts.h"
#include "print/PrintRows.h"
#include "print/PrintTexts.h"
#include "print/PrintWordTable.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/AlarmTexts.h"
#include "pages/ParameterTexts.h"

using namespace printline;
using namespace printtext;

namespace {

// ---- control setting and inputs ----

const LangText4 kTxtSetInputAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入An1"}};
const LangText4 kTxtSetInputAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入An2"}};
// Bit 2 of word 1360 picks the use of input An1, and bit 3 does the same for An2 through kAn2Uses.
// A clear bit gives the analog text and a set bit the digital one, so the analog use has to stay
// first in both arrays.
const LangText4 kAn1Uses[2] = {
    {{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟量1"}},
    {{L"In. Digitale 6", L"Digital Input 6", L"Entrée Digitale 6", L"数字输入6"}},
};
const LangText4 kAn2Uses[2] = {
    {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟量2"}},
    {{L"In. Digitale 7", L"Digital Input 7", L"Entrée Digitale 7", L"数字输入7"}},
};
const LangText4 kTxtPowerMode = {{L"Modo power On/Off", L"Mode power On/Off", L"Mode power On/Off", L"上电/断电模式"}};
// Indexed by one bit per input of word 158, so active high must stay at 0 and active low at 1.
const LangText4 kPolarities[2] = {
    {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}},
    {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}},
};

// ---- factors, speeds, ramps, torque ----

const LangText4 kTxtEnableRampS = {{L"Abilita rampe S", L"Enable ramp S", L"Activer rampe S", L"启用S斜坡"}};

// ---- electric axis ----

const LangText4 kTxtEngagementType = {{L"Tipo aggancio", L"Engagement type", L"Type accrochage", L"啮合类型"}};
const LangText4 kTxtDisengagementType = {
    {L"Tipo sgancio", L"Disengagement type", L"Type décrochage", L"脱开类型"}};

// ---- positioner ----

const LangText4 kTxtPosManagement = {{L"Gestione quote", L"Pos. management", L"Gestion cotes", L"位置管理"}};
// The position in this array is the number stored in word 1788. PositionDataGroup compares the
// same number to choose the rows that follow, and PositionTable to choose its columns, so
// reordering the texts would name one mode above the rows of another.
const LangText4 kPosManagements[5] = {
    {{L"Quota singola", L"Single position", L"Cote unique", L"单一位置"}},
    {{L"Quota analogica", L"Analog position", L"Cote analogique", L"模拟位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}},
};
const LangText4 kTxtTypePosControl = {
    {L"Tipo controllo pos.", L"Type pos control", L"Type contrôle pos.", L"位置控制类型"}};
const LangText4 kPosControlTypes[2] = {
    {{L"Segnale start", L"Start signal", L"Signal start", L"启动信号"}},
    paramtext::kContinuos,
};
const LangText4 kTxtVelocityMode = {{L"Modo velocità", L"Velocity mode", L"Mode vitesse", L"速度模式"}};
// Used for two separate bits: bit 2 of word 1782 in PositionDataGroup, and bit 1 of the flag word
// of a table record in PositionTable.
const LangText4 kVelocityModes[2] = {
    {{L"Dati tab-rec", L"Tab-rec data", L"Données tab-rec", L"表记录数据"}},
    {{L"Da analogico 1", L"From analog 1", L"De analogique 1", L"来自模拟量1"}},
};
const LangText4 kTxtMode = drivetext::kMode;
const LangText4 kManualAuto[2] = {
    tooltext::kManual,
    {{L"Automatico", L"Automatic", L"Automatique", L"自动"}},
};
const LangText4 kTxtCycle = {{L"Ciclo", L"Cycle", L"Cycle", L"循环"}};
// The order matters in three places. Bit 1 of word 1782 indexes the array directly,
// CamEngagementGroups takes the address of each entry for its branches, and CamTables inverts its
// bit first because there a set bit means cyclic.
const LangText4 kCyclicAcyclic[2] = {
    {{L"Ciclico", L"Cyclic", L"Cyclique", L"循环"}},
    {{L"Aciclico", L"Acyclic", L"Acyclique", L"非循环"}},
};
const LangText4 kTxtTable = {{L"Tabella", L"Table", L"Tableau", L"表"}};
// Entries 0 to 3 name the values at 0, 4, 8 and 12 bytes into a table record, entry 4 the time at
// 16, and entries 5 to 7 the bit fields of the flag word at 18. PositionTable picks them by these
// fixed numbers.
const LangText4 kTabItems[8] = {
    drivetext::kPosition,
    drivetext::kVelocity,
    {{L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"}},
    {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速度"}},
    drivetext::kTime,
    {{L"Tipo Posizione", L"Position type", L"Type Position", L"位置类型"}},
    {{L"Modo velocità", L"Velocity mode", L"Mode vitesse", L"速度模式"}},
    {{L"Connessione posizione", L"connection position", L"connexion position", L"位置连接"}},
};
// Picked by a two-bit field that can hold 0 to 3, while there are three texts. A stored 3 has no
// text of its own and is left to PrintPick.
const LangText4 kConnections[3] = {
    {{L"Stop posizione", L"Stop position", L"Arrêt position", L"位置停止"}},
    {{L"Unione pos succ.", L"Blend next pos.", L"Enchaîner pos. suiv.", L"衔接下一位置"}},
    {{L"Ritorna pos. iniziale", L"Return start pos.", L"Retour pos. initiale", L"返回起始位置"}},
};
const LangText4 kTxtPosParameters = {{L"Parametri Pos", L"Pos Parameters", L"Paramètres Pos", L"位置参数"}};
const LangText4 kTxtProfileType = {{L"Tipo profilo", L"Profile type", L"Type profil", L"曲线类型"}};
const LangText4 kTxtRecovery = {{L"Recupero Quota", L"Recovery Posit.", L"Récupération Cote", L"位置恢复"}};
const LangText4 kRecoveries[5] = {
    alarmtext::kNoAction,
    {{L"Aspetta Ricerca Origine", L"Wait Home Position", L"Attendre Recherche Origine", L"等待回原点"}},
    {{L"Quota Corrente", L"Current Position", L"Cote Actuelle", L"当前位置"}},
    {{L"Quota Sucessiva", L"Next Position", L"Cote Suivante", L"下一位置"}},
    {{L"Azzera Origine", L"Reset Home Position", L"Remise à zéro Origine", L"复位原点"}},
};
const LangText4 kEndModes[4] = {
    {{L"Stop immediato", L"Stop immediately", L"Arrêt immédiat", L"立即停止"}},
    {{L"Decelerazione quota", L"Position deceleration", L"Décélération cote", L"位置减速"}},
    {{L"Termina quota", L"Ending position", L"Terminer cote", L"完成位置"}},
    {{L"Termina ciclo", L"Ending cycle", L"Terminer cycle", L"完成循环"}},
};

// ---- cam ----

const LangText4 kTxtCam = {{L"Camma", L"Cam", L"Came", L"凸轮"}};
const LangText4 kTxtCamConfiguration = {
    {L"Configurazione camma", L"Cam configuration", L"Configuration came", L"凸轮配置"}};
const LangText4 kTxtFrequencyMode = {{L"Frequenza Modo", L"Frequency Mode", L"Mode Fréquence", L"频率模式"}};
const LangText4 kCamFreqModes[2] = {
    {{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"通道 A - B"}},
    {{L"Frequenza direzione", L"Freqency direction", L"Fréquence direction", L"频率 方向"}},
};
const LangText4 kTxtEnableSync = {
    {L"Abilita Sincronismo", L"Enable Synchronism", L"Activer Synchronisme", L"启用同步"}};
const LangText4 kTxtCorrecSlave = {
    {L"Correz. mod. slave", L"Correc. slave mod.", L"Correc. mod. esclave", L"从轴模数校正"}};
const LangText4 kTxtEngagementPhase = {
    {L"Aggancio in fase", L"Engagement in phase", L"Accrochage en phase", L"相位啮合"}};
const LangText4 kTxtEngagementRamp = {
    {L"Aggancio in rampa", L"Engagement in ramp", L"Accrochage en rampe", L"斜坡啮合"}};
const LangText4 kCamEngagementTypes[3] = {
    {{L"Immediato", L"Immediate", L"Immédiat", L"立即"}},
    {{L"Fase master", L"Master phase", L"Phase maître", L"主轴相位"}},
    {{L"In rampa", L"On ramp", L"En rampe", L"斜坡"}},
};
const LangText4 kTxtDisengDecSpeed = {{L"Sgancio dec-velocità", L"Disengagement dec. speed",
                                       L"Décrochage déc-vitesse", L"脱开减速"}};
const LangText4 kTxtDisengPosData = {{L"Sgancio dati posizione", L"Disengagement position data",
                                      L"Décrochage données position", L"脱开位置数据"}};
const LangText4 kTxtDisengType = {{L"Tipo sgancio", L"Diseng. type", L"Type décroch.", L"脱开类型"}};
// The acyclic branch of CamEngagementGroups passes PrintPick a count of 2, so it can reach just
// the first two entries. A new type must not be inserted in front of them.
const LangText4 kCamDisengTypes[4] = {
    {{L"Fine cam - dec. velocità", L"End cam - dec. speed", L"Fin came - déc. vitesse", L"凸轮结束 - 减速"}},
    {{L"Fine cam - posizione", L"End cam - position", L"Fin came - position", L"凸轮结束 - 位置"}},
    {{L"Immediato - dec. velocità", L"Immediate - dec. speed", L"Immédiat - déc. vitesse", L"立即 - 减速"}},
    {{L"Immediato - posizione", L"Immediate - position", L"Immédiat - position", L"立即 - 位置"}},
};
const LangText4 kTxtTypePosit = {{L"Tipo Quota", L"Type Posit.", L"Type Cote", L"位置类型"}};
const LangText4 kTxtParameters = paramtext::kParameters;
const LangText4 kTxtPoints = {{L"Punti", L"Points", L"Points", L"点"}};
const LangText4 kCamItems[5] = {
    {{L"Punti cam", L"Cam points", L"Points came", L"凸轮点数"}},
    {{L"Modulo master", L"Master module", L"Module maître", L"主轴模数"}},
    {{L"Modulo slave", L"Slave module", L"Module esclave", L"从轴模数"}},
    {{L"Numero camme", L"Number cams", L"Nombre cames", L"凸轮数量"}},
    {{L"Modo camma", L"Mode cam", L"Mode came", L"凸轮模式"}},
};
const LangText4 kTxtCamPoint = {{L"Punto camma", L"Cam point", L"Point came", L"凸轮点"}};

// Cam point pool: u16 values from offset 3276 up to the image's cam block
// end (1024 points).
constexpr uint32_t kCamPoolOffset = 3276;
// At two bytes a point the last point lies at offset 3276 + 2 * 1023 = 5322. CamTables clamps
// against this count, which limits the points of the eight tables taken together, not of one
// table.
constexpr uint32_t kCamPoolPoints = 1024;

// The first part is already translated and the second is translated here, so a result can be
// joined again. CamEngagementGroups does this to build titles of three parts.
std::wstring Join(const std::wstring& a, const LangText4& b, const DrivePrintContext& pc) {
  return a + L" - " + pc.Tx(b);
}

// Models from 2 up have the extra inputs 8 to 10. Their words do not follow those of the first
// eight, which is why the two offset functions below split at 8.
unsigned InputCount(unsigned model) { return model >= 2 ? 11 : 8; }

// Each bus has its own copy of the function words, in two runs. Input 7 is at 6428 on Modbus and
// 156 otherwise; input 9 is at 6434 or 174. One run could not simply go on, since 158 is the
// polarity word.
uint32_t InputFunctionOffset(unsigned i, uint16_t bus) {
  if (bus == kPrintBusModbus) return i < 8 ? 6414 + 2 * i : 6432 + 2 * (i - 8);
  return i < 8 ? 142 + 2 * i : 172 + 2 * (i - 8);
}

// The filter words are the same for both buses. Input 7 is at 1416 and input 8 jumps to 1482,
// because 1418 holds the divisor exponent that OutputGroups prints.
uint32_t InputFilterOffset(unsigned i) { return i < 8 ? 1402 + 2 * i : 1482 + 2 * (i - 8); }

// PositionDataGroup prints these rows again for management 0 and 1, so a change here shows in two
// places of the list. Bits 0 and 1 of the same word are the notch and Iq filter switches of the
// drive sections.
void AnalogInputRows(const PrintRows& r) {
  r.L(1360, kTxtSetInputAn1, kAn1Uses, r.Bits(1360, 2));
  r.L(1360, kTxtSetInputAn2, kAn2Uses, r.Bits(1360, 3));
}

// Called for the Modbus list alone. It supplies the offsets and the power-off texts, while the
// layout of the rows is left to PrintControlSettingGroup, so the order of the offsets within the
// braces is what ties each one to its row.
void ControlSettingGroup(const PrintRows& r) {
  PrintControlSettingGroup(r, {{6384, 6388, 6392}, {6412, 6410, 6402}, {{6396, 0}, {6400, 1}, {1348, 0}, {1354, 0}},
                               kPowerOffCodes});
}

void InputGroups(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const bool modbus = r.bus == kPrintBusModbus;
  const std::wstring input = pc.Tx(kTxtInputColon);
  // The control type has one word per bus, 6404 for Modbus and 140 otherwise. Reading the wrong
  // one would put a mode in the heading that does not belong to the rows below it.
  r.Group(input + Vc2PrintControlTypeName(pc, pc.U16(modbus ? 6404 : 140)));
  AnalogInputRows(r);
  if (!modbus) {
    r.L(6408, kTxtPowerMode, kBusMeasureMode, r.Bits(6408, 5));  // the same two words
    r.P(1420, 1);
    r.P(1422, 1);
  } else {
    r.O(6408, (L"Bit 7: " + std::wstring(r.Tx(kTxtMeasuringPosition))).c_str(), 7);
    r.L(6408, kTxtMeasuringMode, kMeasuringModes, r.Bits(6408, 9));
  }

  // The same count drives the function, polarity and filter loops, so the three groups list the
  // same inputs, IN0 to IN7 or IN0 to IN10.
  const unsigned count = InputCount(pc.Model);
  r.Group(input + r.Tx(kTxtSetting));
  for (unsigned i = 0; i < count; ++i) {
    wchar_t name[100];
    // The formatters take a colour argument, but the row below is printed in black whatever it
    // holds.
    uint32_t colour = 0;
    if (modbus)
      Vc2FormatBusInputFunctionName(pc.Image, pc.View, i, colour, name, sizeof name);
    else
      Vc2FormatInputFunctionName(pc.Image, pc.View, i, colour, name, sizeof name);
    const std::wstring description = std::wstring(r.Tx(kTxtInput)) + L" IN" + std::to_wstring(i);
    // The text comes from the formatter and the offset from InputFunctionOffset, two separate
    // lookups for the same i. If the layout of the function words changes, both have to follow.
    r.T(InputFunctionOffset(i, r.bus), description.c_str(), name, kPrintBlack);
  }
  if (!modbus) {
    r.Group(input + r.Tx(kTxtPolarity));
    for (unsigned i = 0; i < count; ++i) {
      const std::wstring description = std::wstring(r.Tx(kTxtPolarity)) + L" IN" + std::to_wstring(i);
      // The polarity rows share offset 158 and differ in the bit they read: with bit 3 set and the
      // others clear, IN3 prints as active low and the rest as active high.
      r.T(158, description.c_str(), PrintPick(pc, kPolarities, r.Bits(158, i)));
    }
  }
  r.Group(kTxtInputFilter);
  for (unsigned i = 0; i < count; ++i) r.P(InputFilterOffset(i), 1);
}

void SpeedAndTorqueGroups(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtFactors);
  r.Params({1304, 1308, 1312, 1316, 1320, 1324});
  r.O(6406, kTxtReverseSpeed, 0);
  r.Group(cia402print::kTxtPosSetting);
  r.P(1344, 0);
  r.P(1352, 0);

  r.Group(kTxtMainSpeed);
  r.L(1592, kTxtType, kSpeedSources, pc.U16(1592));
  r.Params({{1544, 0}, {1548, 1}, {1596, 3}, {1552, 0}});
  // Word 1590 is shared by three groups here: bits 0 and 1 hold the frequency mode, bit 2 enables
  // the auxiliary speed, bit 3 the ramp and bit 4 the S ramp.
  r.L(1590, kTxtPrintFreqMode, kPrintFreqModes, r.Bits(1590, 0, 2));
  r.P(1588, 0);

  r.Group(kTxtAuxSpeed);
  r.L(1594, kTxtType, kSpeedSources, pc.U16(1594));
  r.Params({{1556, 0}, {1560, 1}, {1564, 0}, {1598, 1}, {1600, 1}});
  r.O(1590, kTxtEnable, 2);

  r.Group(kTxtRamps);
  r.Params({1568, 1572, 1576, 1580, 1584});
  r.O(1590, kTxtEnableRampS, 4);
  r.O(1590, kTxtEnableRamp, 3);

  r.Group(kTxtTorque);
  // The torque source is taken from bit 0 alone, unlike the two speed sources above, which use
  // their whole word as the list index.
  r.L(5364, kTxtType, kTorqueSources, r.Bits(5364, 0));
  r.Params({5366, 5368, 5370}, 1);
}

// The electric axis, the positioner and the cam share one set of jog values, so the same three
// offsets are printed under each of their jog titles.
void JogRows(const PrintRows& r) {
  r.Params({1328, 1336, 1340});
}

void ElectricAxisGroups(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  const wchar_t* word = r.Tx(kTxtGearBox);
  r.Group(kTxtGearBox);
  r.P(1666, 0);
  r.P(1668, 0);
  r.L(1674, kTxtEncoderType, kPrintFreqModes, pc.U16(1674));
  r.Params({1676, 1708, 1456, 1460, 1462});
  // The rows of the gearbox blocks are laid out by PrintGearboxBlocks; this call supplies the
  // offsets and texts. The values are matched by position, so two swapped offsets would still
  // compile and print under each other's labels.
  PrintGearboxBlocks(r, {1670, {1680, 1684}, 1688, 1672, {1692, 1696}, 1664, {1704, 1700, 1702}, false},
                     {cia402print::kEngagement, &kTxtEngagementType, &kTxtDisengagementType, kAbsRel});
  r.Group(L"(" + std::wstring(word) + L") Jog");
  JogRows(r);
}

// Homing, mechanical stop and jog groups of the positioner and the cam.
void HomingAndJogGroups(const PrintRows& r, const wchar_t* word) {
  const DrivePrintContext& pc = r.pc;
  const std::wstring home = r.Tx(cia402print::kTxtHome);
  r.Group(PrintSubTitle(word, home));
  // The method is read as a signed word because CiA 402 leaves negative homing methods to the
  // manufacturer. A language number of 4 or more falls back to 1, the English column in the text
  // tables here.
  r.C(1640, CiaHomingMethodText(kCiaHomingAllMethods, pc.I16(1640), pc.Lang < 4 ? pc.Lang : 1));
  r.Params({1628, 1632, 1636, 1624});
  r.Group(PrintSubTitle(word, Join(home, cia402print::kTxtMechStop, pc)));
  r.P(1642, 1);
  r.P(1644, 0);
  r.Group(L"(" + std::wstring(word) + L") Jog");
  JogRows(r);
}

void PositionTable(const PrintRows& r, uint16_t management) {
  const DrivePrintContext& pc = r.pc;
  // Decides whether the records print their time. Management 2 shows it in any case, management 3
  // just when bit 0 of word 1782 selects automatic, the same bit that PositionDataGroup prints as
  // the mode.
  const bool timed = management == 2 || (management == 3 && r.Bits(1782, 0));
  for (unsigned n = 0; n < 64; ++n) {
    // A record takes 20 bytes. Record 2 starts at 1840, with its time at 1856 and its flags at
    // 1858; the last record, 63, starts at 3060.
    const uint32_t base = 1800 + 20 * n;
    const std::wstring prefix = L"TabPos[" + std::to_wstring(n) + L"] ";
    // Returns a new string by value, which lives until the end of the statement that calls it. The
    // pointer from c_str() is therefore good for that one row call and must not be kept in a
    // variable.
    auto item = [&](unsigned k) { return prefix + r.Tx(kTabItems[k]); };
    for (unsigned k = 0; k < 4; ++k) r.PD(base + 4 * k, 0, item(k).c_str());
    if (timed) r.PD(base + 16, 0, item(4).c_str(), L"ms");
    // The flag word packs several fields: bit 0 absolute or relative, bit 1 the velocity mode,
    // bits 2 and 3 the connection. Their rows therefore carry the same offset.
    r.T(base + 18, item(5).c_str(), PrintPick(pc, kAbsRel, r.Bits(base + 18, 0)));
    r.T(base + 18, item(6).c_str(), PrintPick(pc, kVelocityModes, r.Bits(base + 18, 1)));
    if (management == 2) r.T(base + 18, item(7).c_str(), PrintPick(pc, kConnections, r.Bits(base + 18, 2, 2)));
  }
}

void PositionDataGroup(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtPositionData);
  // Read once and used for the whole group: 0 and 1 print a single set of values, 2 and 3 print
  // the position table.
  const uint16_t m = pc.U16(1788);
  r.L(1788, kTxtPosManagement, kPosManagements, m);
  if (m <= 1) {
    r.L(1782, kTxtTypePosControl, kPosControlTypes, r.Bits(1782, 3));
    AnalogInputRows(r);
    // The analog mode prints its own two values, while the single position prints its target and
    // whether that is absolute or relative. The rows after this branch are common to both.
    if (m == 1) {
      r.P(1764, 0);
      r.P(1768, 0);
    } else {
      r.P(1728, 0);
      r.L(1780, kTxtPositionType, kAbsRel, r.Bits(1780, 5));
    }
    // Word 1782 holds four settings: bit 0 manual or automatic, bit 1 cyclic or acyclic, bit 2 the
    // velocity mode and bit 3 the control type. Bit 0 also adds the time rows in PositionTable.
    r.L(1782, kTxtVelocityMode, kVelocityModes, r.Bits(1782, 2));
    r.Params({1772, 1732, 1736, 1740});
  } else if (m <= 3) {
    r.P(1772, 0);
    if (m == 3) {
      r.L(1782, kTxtMode, kManualAuto, r.Bits(1782, 0));
      r.L(1782, kTxtCycle, kCyclicAcyclic, r.Bits(1782, 1));
      r.P(1790, 0);
      r.P(1792, 0);
    }
    // The table is long: management 2 prints 8 rows for each of the 64 records, 512 in all, and
    // management 3 prints 6 or, in automatic, 7.
    r.Group(PrintSubTitle(r.Tx(cia402print::kTxtPosition), r.Tx(kTxtTable)));
    PositionTable(r, m);
  }
}

void PosParametersGroup(const PrintRows& r) {
  const DrivePrintContext& pc = r.pc;
  r.Group(kTxtPosParameters);
  r.L(1784, kTxtProfileType, kProfileTypes, pc.U16(1784));
  // Word 1780 is split between two groups: bits 1 to 3 are printed here, and bit 5, the position
  // type, in PositionDataGroup.
  r.L(1780, kTxtModeRounding, kRoundingModes, r.Bits(1780, 3));
  r.Params({1744, 1786, 1760, 1756});
  r.O(1780, kTxtEnableLimitsPos, 1);
  r.O(1780, kTxtEnablePosTorque, 2);
  r.P(1752, 0);
  r.L(1794, kTxtRecovery, kRecoveries, pc.U16(1794));
  r.L(1796, kTxtPrintModeEndPosition, kEndModes, pc.U16(1796));
  r.P(1776, 0);
}

// The phase and ramp groups and both disengagement branches are printed whatever types are stored,
// so values that the current type does not select still appear in the list.
void CamEngagementGroups(const PrintRows& r, const wchar_t* word) {
  const DrivePrintContext& pc = r.pc;
  const std::wstring diseng = r.Tx(kTxtDisengaging);
  r.Group(PrintSubTitle(word, r.Tx(kTxtEngaging)));
  r.L(3168, kTxtEngagementType, kCamEngagementTypes, pc.U16(3168));
  r.Group(PrintSubTitle(word, r.Tx(kTxtEngagementPhase)));
  r.P(3116, 0);
  r.Group(PrintSubTitle(word, r.Tx(kTxtEngagementRamp)));
  r.Params({3120, 3124, 3128});
  // The cyclic and acyclic disengagement have the same rows at different offsets. Holding the
  // differences in this struct lets one loop print both, so a new row needs a new field with a
  // value for each branch.
  struct Branch {
    const LangText4* Kind;
    uint32_t TypeField;
    size_t TypeCount;   // the acyclic branch offers the first two types
    uint32_t DecSpeed;
    unsigned AbsRelBit;
    uint32_t Pos[3];
  } branches[2] = {{&kCyclicAcyclic[0], 3170, 4, 3156, 1, {3132, 3136, 3140}},
                   {&kCyclicAcyclic[1], 3172, 2, 3160, 2, {3144, 3148, 3152}}};
  for (const Branch& b : branches) {
    const std::wstring part = Join(diseng, *b.Kind, pc);
    r.Group(PrintSubTitle(word, part));
    // The count is passed explicitly because the array is longer than the acyclic choice. An
    // acyclic word holding 2 lies outside its count although the array has a text at that
    // position.
    r.T(b.TypeField, kTxtDisengType, PrintPick(pc, kCamDisengTypes, b.TypeCount, pc.U16(b.TypeField)));
    r.Group(PrintSubTitle(word, Join(part, kTxtDisengDecSpeed, pc)));
    r.P(b.DecSpeed, 0);
    r.Group(PrintSubTitle(word, Join(part, kTxtDisengPosData, pc)));
    // Both branches read word 3164, bit 1 for cyclic and bit 2 for acyclic. Bits 0, 3 and 4 of the
    // same word are printed by Vc2PrintListCamSection.
    r.L(3164, kTxtTypePosit, kAbsRel, r.Bits(3164, b.AbsRelBit));
    for (uint32_t off : b.Pos) r.P(off, 0);
  }
}

// The eight cam tables. Point counts come from the image and are not
// trusted: a table prints only the points the pool still holds (a count of
// 0xFFFF once gave thousands of pages of rows naming nothing).
void CamTables(const PrintRows& r, const wchar_t* word) {
  const DrivePrintContext& pc = r.pc;
  const std::wstring camTable = r.Tx(kTxtPrintCamTable);
  uint32_t first = 0;  // pool index of the table's first point
  for (unsigned t = 0; t < 8; ++t) {
    const std::wstring table = camTable + L" " + std::to_wstring(t);
    const std::wstring prefix = L"TabCam[" + std::to_wstring(t) + L"] ";
    r.Group(PrintSubTitle(word, Join(table, kTxtParameters, pc)));
    // The per-table words are interleaved by kind: the two modules lie in pairs 8 bytes apart,
    // while cam numbers and point counts are 2 bytes apart. Table 7 has its modules at 3236 and
    // 3240 and its count at 3274, just before the pool.
    r.PD(3260 + 2 * t, 0, (prefix + r.Tx(kCamItems[0])).c_str());
    r.PD(3180 + 8 * t, 0, (prefix + r.Tx(kCamItems[1])).c_str());
    r.PD(3184 + 8 * t, 0, (prefix + r.Tx(kCamItems[2])).c_str());
    r.PD(3244 + 2 * t, 0, (prefix + r.Tx(kCamItems[3])).c_str());
    // One bit per table in word 3166, where set means cyclic. Cyclic is entry 0 of the text array,
    // so the bit has to be turned round before it serves as an index.
    r.T(3166, (prefix + r.Tx(kCamItems[4])).c_str(), PrintPick(pc, kCyclicAcyclic, r.Bits(3166, t) ? 0 : 1));
    r.Group(PrintSubTitle(word, Join(table, kTxtPoints, pc)));
    const uint32_t stored = pc.U16(3260 + 2 * t);
    // With stored counts of 600 and 500, table 0 prints 600 points and table 1 the remaining 424;
    // the tables after it print none. The subtraction cannot wrap because first never goes beyond
    // 1024.
    const uint32_t points = std::min(stored, kCamPoolPoints - first);
    for (uint32_t j = 0; j < points; ++j) {
      const std::wstring description = prefix + r.Tx(kTxtCamPoint) + L"[" + std::to_wstring(j) + L"]";
      r.PD(kCamPoolOffset + 2 * (first + j), 0, description.c_str());
    }
    // Advances by the clamped count, not the stored one. That keeps first within the pool and lets
    // the next table start right after the last point printed.
    first += points;
  }
}

}  // namespace

// Texts the section files share.
const LangText4 kTxtPrintModeEndPosition = {
    {L"Modo fine quota", L"Mode end position", L"Mode fin de cote", L"终点模式"}};

const wchar_t* Vc2PrintControlTypeName(const DrivePrintContext& pc, int64_t type) {
  return PrintPick(pc, DriveControlTypeNames, type);
}

// The order of the calls is the order of the printed list. The shared drive groups come first, and
// the control setting group is added just for Modbus, ahead of the inputs.
void PrintListPositionSections(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  PrintListDriveSections(pc, bus);
  if (bus == kPrintBusModbus) ControlSettingGroup(r);
  InputGroups(r);
  SpeedAndTorqueGroups(r);
  ElectricAxisGroups(r);
  Vc2PrintListPositionerSection(pc, bus);
  Vc2PrintListCamSection(pc, bus);
}

// Builds its own PrintRows and prints its own section title, so it needs nothing from the caller
// but the context and the bus.
void Vc2PrintListPositionerSection(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  const wchar_t* word = r.Tx(cia402print::kTxtPosition);
  PrintSectionTitle(word);
  PositionDataGroup(r);
  PosParametersGroup(r);
  HomingAndJogGroups(r, word);
}

void Vc2PrintListCamSection(const DrivePrintContext& pc, uint16_t bus) {
  const PrintRows r{pc, bus};
  const wchar_t* word = r.Tx(kTxtCam);
  PrintSectionTitle(word);
  r.Group(kTxtCamConfiguration);
  // The same word also appears in the electric axis group, so its value is listed under both
  // titles.
  r.P(1456, 0);
  r.L(3164, kTxtFrequencyMode, kCamFreqModes, r.Bits(3164, 0));
  r.P(3174, 0);
  r.P(3176, 0);
  r.O(3164, kTxtEnableSync, 3);
  r.P(3108, 0);
  r.P(3112, 0);
  r.O(3164, kTxtCorrecSlave, 4);
  CamEngagementGroups(r, word);
  CamTables(r, word);
  HomingAndJogGroups(r, word);
}
