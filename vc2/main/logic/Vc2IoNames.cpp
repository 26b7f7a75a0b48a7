// Name tables of the drive terminals (see the header).
#include "vc2/main/logic/Vc2IoNames.h"

#include "core/NameFields.h"
#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"
#include "core/texts/WordBitTexts.h"

namespace {

// A row named by a shared text (cut to the field, zero-filled). The row is
// packed, so its fields are written in place, not bound to a reference.
constexpr IoNameRow SharedRow(const LangText4& name, uint32_t used, uint32_t colour) {
  // The empty first initialiser zero-fills the four names, which gives the loop below its
  // terminators.
  IoNameRow r{{}, used, colour, kIoGray};
  // At most 39 characters are copied, so the 40th stays zero and a longer text is cut. Copying
  // also stops at the text's own zero, so nothing is read past a short one.
  for (int l = 0; l < 4; ++l)
    for (int c = 0; c < 39 && name.Text[l][c]; ++c) r.Name[l][c] = static_cast<char16_t>(name.Text[l][c]);
  return r;
}

// Rows in use (lime unless a colour is given) and rows that are not.
#define USED(it, en, fr, zh) {{it, en, fr, zh}, 1, kIoLime, kIoGray}
// For rows whose lit lamp is not lime, such as alarms in red. The off colour stays grey.
#define USED_C(it, en, fr, zh, colour) {{it, en, fr, zh}, 1, colour, kIoGray}
// A clear Used flag turns the name grey. The lamp colours are still filled in, so the lamp of such
// a row can follow its terminal.
#define UNUSED(it, en, fr, zh) {{it, en, fr, zh}, 0, kIoLime, kIoGray}
#define NULL_OFF UNUSED(u"Null-Off", u"Null-Off", u"Null-Off", u"零值-关闭")
#define NULLO_OFF UNUSED(u"Nullo/Off", u"Null/Off", u"Nul/Off", u"零值/关闭")

// Takes the row macro as its argument, so one set of texts can build a row that is in use or one
// that is not, without repeating the four languages.
#define LIMIT_CW(m) m(u"Fine Corsa CW", u"Limit Switch CW", u"Fin de course CW", u"正向限位开关")
#define LIMIT_CCW(m) m(u"Fine Corsa CCW", u"Limit Switch CCW", u"Fin de course CCW", u"反向限位开关")
#define HOME_SWITCH(m) m(u"Sensore Home", u"Home Switch", u"Capteur Home", u"原点开关")
#define POS_ON_INPUT(m) m(u"Posizione su Input", u"Position on Input", u"Position sur entrée", u"输入定位")
#define MEASURE_POS(m) m(u"Misura posizione", u"Measuring position", u"Mesure de position", u"位置测量")
#define RESERVED1 UNUSED(u"Riservato1", u"Reserved1", u"Réservé1", u"保留1")
#define RESERVED2 UNUSED(u"Riservato2", u"Reserved2", u"Réservé2", u"保留2")
#define TOUCH_PROBE1 USED(u"Touch Probe 1", u"Touch Probe 1", u"Touch Probe 1", u"Touch Probe 1")
#define TOUCH_PROBE2 USED(u"Touch Probe 2", u"Touch Probe 2", u"Touch Probe 2", u"Touch Probe 2")
#define BRAKE_CHECK USED(u"Verifica freno mot", u"Check motor brake", u"Vérif. frein mot", u"电机制动检查")
#define BUS_IO_SELECT USED(u"Selez. FielBus/IO", u"FielBus/IO select", u"Sélect. FielBus/IO", u"现场总线/IO 选择")
#define SPEED_MEASURE USED(u"Velocità mis.[rpm]", u"Meas. speed [rpm]", u"Vitesse mes.[rpm]", u"测量速度[rpm]")

// Indexed by input number less 2, so the order is that of inputs 2, 3 and 4. The Profinet rows use
// this table as well.
const IoNameRow kCanFixed[] = {LIMIT_CW(USED), LIMIT_CCW(USED), HOME_SWITCH(USED)};

// Indexed by the setting byte, so a row's position is its code and rows must not be moved. The
// Null-Off rows 9 to 12 keep those codes inside the table, giving a grey name instead of dashes.
const IoNameRow kCanA[] = {
    NULL_OFF, POS_ON_INPUT(USED), MEASURE_POS(USED), RESERVED1, RESERVED2, BRAKE_CHECK, BUS_IO_SELECT,
    USED(u"Input quick-stop", u"Input quick-stop", u"Entrée quick-stop", u"快速停止输入"), SPEED_MEASURE,
    NULL_OFF, NULL_OFF, NULL_OFF, NULL_OFF,
};
// Differs from kCanA in rows 3 and 4, the touch probes. The input picture appends "[Encod]" or
// "[Input]" to exactly these two codes, so they must stay at 3 and 4.
const IoNameRow kCanB[] = {
    NULL_OFF, POS_ON_INPUT(USED), MEASURE_POS(USED), TOUCH_PROBE1, TOUCH_PROBE2, BRAKE_CHECK, BUS_IO_SELECT,
    USED(u"Input quick-stop", u"Input quick-stop", u"Entrée quick-stop", u"快速停止输入"), SPEED_MEASURE,
    NULL_OFF, NULL_OFF, NULL_OFF, NULL_OFF,
};
#define QUICK_STOP SharedRow(wordbittext::kQuickStop, 1, kIoLime)
// Follows the CANopen order up to code 8 and adds code 9, reserved here and the zero-mark input in
// kPnB. That makes 14 rows, one more than the CANopen tables.
const IoNameRow kPnA[] = {
    NULL_OFF, POS_ON_INPUT(USED), MEASURE_POS(USED), RESERVED1, RESERVED2, BRAKE_CHECK, BUS_IO_SELECT, QUICK_STOP,
    SPEED_MEASURE, UNUSED(u"Riservato3", u"Reserved3", u"Réservé3", u"保留3"),
    NULL_OFF, NULL_OFF, NULL_OFF, NULL_OFF,
};
const IoNameRow kPnB[] = {
    NULL_OFF, POS_ON_INPUT(USED), MEASURE_POS(USED), TOUCH_PROBE1, TOUCH_PROBE2, BRAKE_CHECK, BUS_IO_SELECT,
    QUICK_STOP, SPEED_MEASURE, USED(u"Input zero mark", u"Input zero mark", u"Entrée top zéro", u"零位标记输入"),
    NULL_OFF, NULL_OFF, NULL_OFF, NULL_OFF,
};
// The codes differ from the CANopen and Profinet ones: the brake check is 3 here and 5 there, and
// there are no touch probes. The input picture replaces rows 0 and 12 to 14 by dashes, so a
// function added at 12 or above also needs EipRow changed.
const IoNameRow kEip[] = {
    NULL_OFF,
    POS_ON_INPUT(USED),
    MEASURE_POS(USED),
    BRAKE_CHECK,
    BUS_IO_SELECT,
    USED(u"Input Halt", u"Input Halt", u"Entrée Halt", u"暂停输入"),
    LIMIT_CW(USED),
    LIMIT_CCW(USED),
    HOME_SWITCH(USED),
    USED(u"Cam-Sync", u"Cam-Sync", u"Cam-Sync", u"Cam-Sync"),
    USED(u"Slave-Sync", u"Slave-Sync", u"Slave-Sync", u"Slave-Sync"),
    SPEED_MEASURE,
    NULL_OFF,
    NULL_OFF,
    NULL_OFF,
};
// Unlike the setting tables, the Profibus tables are indexed by input number: the function is
// fixed by the operating mode, and inputs 1 and 2 are the limit switches here.
const IoNameRow kProfibus1[] = {
    NULLO_OFF, LIMIT_CW(USED), LIMIT_CCW(USED), NULLO_OFF, NULLO_OFF, NULLO_OFF,
    NULLO_OFF, NULLO_OFF,      NULLO_OFF,       NULLO_OFF, NULLO_OFF, NULLO_OFF,
};
// Adds the home switch on input 6 and position on input 7 to the two limit switches.
const IoNameRow kProfibus2[] = {
    NULLO_OFF,         LIMIT_CW(USED),    LIMIT_CCW(USED), NULLO_OFF, NULLO_OFF, NULLO_OFF,
    HOME_SWITCH(USED), POS_ON_INPUT(USED), NULLO_OFF,      NULLO_OFF, NULLO_OFF, NULLO_OFF,
};
// In the modes that use this table no input has a fixed role. It still differs from having no
// table: the rows are drawn with grey names, while a null table makes the input picture keep its
// rows.
const IoNameRow kProfibus3[] = {
    NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF,
    NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF, NULLO_OFF,
};
// Indexed by input number. Power and enable have lamp colours of their own, orange and yellow, so
// they stand out from the lime function inputs.
const IoNameRow kFixed[] = {
    USED_C(u"Power On/Off", u"Power On/Off", u"Power On/Off", u"上电/断电", kLampOrange),
    USED_C(u"Abilita Riferimento", u"Enable Reference", u"Activer référence", u"使能给定", kIoYellow),
    NULL_OFF,
    NULL_OFF,
    NULL_OFF,
    SharedRow(iotext::kResetAlarmIo, 1, kIoLime),
    NULL_OFF,
    NULL_OFF,
    NULL_OFF,
    USED(u"Posizione - Input 1", u"Position - Input 1", u"Position - Entrée 1", u"位置 - 输入 1"),
    LIMIT_CW(USED),
    LIMIT_CCW(USED),
};

// The output macros let the three model tables share one definition per function, so a text or
// colour changed here changes for every model that lists it.
#define OUT_TORQUE SharedRow(iotext::kTorqueLim, 1, kIoRed)
#define OUT_I2T USED_C(u"Allarme I2t", u"I2t Alarm", u"Alarme I2t", u"I2t 报警", kIoRed)
#define OUT_SPEED0 SharedRow(iotext::kSpeed0, 1, kIoLime)
#define OUT_TARGET USED(u"Target raggiunto", u"Target reached", u"Objectif atteint", u"到达目标")
#define OUT_BRAKE USED(u"Freno mot", u"Mot brake", u"Frein moteur", u"电机制动")
#define OUT_DRIVE_OK USED(u"Drive OK", u"Drive OK", u"Variateur OK", u"驱动 OK")
#define OUT_SECURE USED_C(u"Secure Disable", u"Secure Disable", u"Secure Disable", u"安全禁止", kIoRed)
#define OUT_POS_FREQ USED(u"Pos-Freq out", u"Pos-Freq out", u"Pos-Fréq sur", u"位置频率输出")
#define OUT_POS USED(u"Pos output", u"Pos output", u"Pos output", u"位置输出")
#define OUT_HOME USED(u"Home eseguita", u"Homing attained", u"Homing atteint", u"回零完成")
#define OUT_SWITCH_P USED(u"Out-Switch +", u"Out-Switch +", u"Out-Changer +", u"输出开关 +")
#define OUT_SWITCH_M USED(u"Out-Switch -", u"Out-Switch -", u"Out-Changer -", u"输出开关 -")

// Model 0 has no Secure Disable row, so its codes from 6 up sit one lower than in the other
// tables: code 6 is Pos-Freq out here, while on model 1 that is code 7.
const IoNameRow kOutputs0[] = {OUT_TORQUE, OUT_I2T, OUT_SPEED0, OUT_TARGET, OUT_BRAKE, OUT_DRIVE_OK,
                               OUT_POS_FREQ, OUT_POS, OUT_HOME, OUT_SWITCH_P, OUT_SWITCH_M};
const IoNameRow kOutputs1[] = {OUT_TORQUE, OUT_I2T, OUT_SPEED0, OUT_TARGET, OUT_BRAKE, OUT_DRIVE_OK,
                               OUT_SECURE, OUT_POS_FREQ, OUT_POS, OUT_HOME, OUT_SWITCH_P, OUT_SWITCH_M};
// The reserved row at code 7 stands where model 1 has Pos-Freq out. It keeps the later codes
// aligned: Pos output is code 8 in both tables.
const IoNameRow kOutputs2[] = {OUT_TORQUE, OUT_I2T, OUT_SPEED0, OUT_TARGET, OUT_BRAKE, OUT_DRIVE_OK,
                               OUT_SECURE, SharedRow(drivetext::kReserved, 0, kIoLime),
                               OUT_POS, OUT_HOME, OUT_SWITCH_P, OUT_SWITCH_M};

// The number is joined to the text by literal concatenation, so n must be a u"" literal and not a
// number or a variable.
#define BUS_OUT(n) USED(u"Bus control out " n, u"Bus control out " n, u"Sortie bus " n, u"总线控制输出 " n)
const IoNameRow kBusOutputs[] = {BUS_OUT(u"0"), BUS_OUT(u"1"), BUS_OUT(u"2"), BUS_OUT(u"3"),
                                 BUS_OUT(u"4"), BUS_OUT(u"5"), BUS_OUT(u"6")};

// The row count is deduced from the array, so Count cannot drift from the rows. The result points
// into the array it is given, which must therefore outlive it; the ones here are static.
template <std::size_t N>
constexpr IoNameTable Table(const IoNameRow (&rows)[N]) {
  return {rows, static_cast<uint16_t>(N)};
}

const IoNameTable kCanFixedTable = Table(kCanFixed);
const IoNameTable kCanATable = Table(kCanA);
const IoNameTable kCanBTable = Table(kCanB);
const IoNameTable kPnATable = Table(kPnA);
const IoNameTable kPnBTable = Table(kPnB);
const IoNameTable kEipTable = Table(kEip);
const IoNameTable kProfibus1Table = Table(kProfibus1);
const IoNameTable kProfibus2Table = Table(kProfibus2);
const IoNameTable kProfibus3Table = Table(kProfibus3);
const IoNameTable kFixedTable = Table(kFixed);
// Indexed by the model group that Vc2OutputFunctionList works out; models 2 and 3 share the last
// entry.
const IoNameTable kOutputTables[3] = {Table(kOutputs0), Table(kOutputs1), Table(kOutputs2)};
const IoNameTable kBusOutputTable = Table(kBusOutputs);

// Since the row index is the code, a row lost or added by mistake would rename the codes after it.
// These checks stop the build when the length of a table named here changes.
static_assert(sizeof kCanA / sizeof kCanA[0] == 13 && sizeof kPnB / sizeof kPnB[0] == 14);
static_assert(sizeof kEip / sizeof kEip[0] == 15 && sizeof kFixed / sizeof kFixed[0] == 12);
static_assert(sizeof kOutputs0 / sizeof kOutputs0[0] == 11 && sizeof kOutputs2 / sizeof kOutputs2[0] == 12);

}  // namespace

const IoNameTable& Vc2CanFixedInputNames() { return kCanFixedTable; }
const IoNameTable& Vc2CanSettingNamesA() { return kCanATable; }
const IoNameTable& Vc2CanSettingNamesB() { return kCanBTable; }
const IoNameTable& Vc2PnSettingNamesA() { return kPnATable; }
const IoNameTable& Vc2PnSettingNamesB() { return kPnBTable; }
const IoNameTable& Vc2EipSettingNames() { return kEipTable; }

// The mode is signed, so callers must pass the status byte sign-extended: 0xFB has to arrive as
// -5. Null is a normal answer for other modes and must be tested for; IoNameAt accepts it and
// returns no row.
const IoNameTable* Vc2ProfibusInputNames(int mode) {
  switch (mode) {
    case 1:
    case -1: return &kProfibus1Table;
    case 2:
    case -5: return &kProfibus2Table;
    case -3:
    case -2: return &kProfibus3Table;
    default: return nullptr;
  }
}

const IoNameTable& Vc2FixedInputNames() { return kFixedTable; }

const OutputFunctionList& Vc2OutputFunctionList(unsigned model) {
  // Any model from 2 up takes the third table, so a value out of range still gets a valid list.
  return kOutputTables[model == 0 ? 0 : model == 1 ? 1 : 2];
}

const IoNameTable& Vc2BusOutputNames() { return kBusOutputTable; }

UnicodeString IoName(const IoNameRow& row, unsigned lang) {
  // A language outside 0 to 3 reads as English.
  const char16_t* s = row.Name[lang < 4 ? lang : 1];
  UnicodeString out;
  // The bound of 40 ends the loop even for a name that fills its field without a zero. Each 16-bit
  // unit becomes one wchar_t.
  for (unsigned i = 0; i < 40 && s[i]; ++i) out.push_back(static_cast<wchar_t>(s[i]));
  return out;
}
