// The digital-input and Modbus bus-input function tables with their glyphs.
#include <array>

#include "vc2/main/logic/BmpGlyph.h"
#include "vc2/main/logic/Vc2InputRules.h"

#include "core/NameFields.h"
#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

namespace {

using bmpglyph::Canvas;
using bmpglyph::MakeBmp;
namespace gc = bmpglyph;

// ---- Glyphs (rows with the same letter share one bitmap) --------------------------

// A: an input contact.
constexpr auto kGlyphA = MakeBmp<32, 16, 4>([](Canvas& c) {
  // Two round terminals, at x 4 and x 28, each with a short lead. Many rows without a picture of
  // their own use this glyph, the null rows included.
  c.Circle(4, 8, 2, gc::kBlack);
  c.Line(7, 8, 11, 8, gc::kBlack);
  // The lever rises from (11, 8) to (20, 3) and stops above the right lead, which starts at (21,
  // 8). That gap is what makes the contact read as open.
  c.Line(11, 8, 20, 3, gc::kBlack);
  c.Line(21, 8, 25, 8, gc::kBlack);
  c.Circle(28, 8, 2, gc::kBlack);
});

// Shared by glyphs B and C. It has to be constexpr because the glyphs are themselves constexpr and
// run their drawing code during compilation. With cy 11 and r 8 the bar runs from y 2, one pixel
// above the top of the ring at y 3, down to the centre at y 11.
constexpr void PowerSymbol(Canvas& c, int cx, int cy, int r, uint32_t col) {
  c.Circle(cx, cy, r, col, 3);
  // A second ring one pixel smaller thickens the outline; the bar below is doubled for the same
  // reason, at cx and cx + 1.
  c.Circle(cx, cy, r - 1, col, 3);
  c.Line(cx, cy - r - 1, cx, cy, col);
  c.Line(cx + 1, cy - r - 1, cx + 1, cy, col);
}

// B: power on.
constexpr auto kGlyphB = MakeBmp<46, 22, 24>([](Canvas& c) {
  PowerSymbol(c, 11, 11, 8, gc::kMaroon);
  // The shaft stops at x 36, which is the arrow's 42 less its size of 6, so the two join without
  // overlapping far. Glyphs D and G keep the same kind of spacing; move both calls together.
  c.Line(24, 11, 36, 11, gc::kBlack);
  c.Arrow(42, 11, 6, 1, gc::kBlack);
});

// C: power on and reset.
constexpr auto kGlyphC = MakeBmp<46, 22, 24>([](Canvas& c) {
  PowerSymbol(c, 11, 11, 8, gc::kMaroon);
  // The reset mark sits to the right of the power symbol, whose ring ends at x 19; this one starts
  // at 34 - 7 = 27. Glyph E draws the same mark alone, with two rings in place of one.
  c.Circle(34, 11, 7, gc::kRed, 2);
  c.Arrow(31, 4, 3, 1, gc::kRed);
});

// D: enable reference.
constexpr auto kGlyphD = MakeBmp<38, 16, 24>([](Canvas& c) {
  c.Line(3, 8, 24, 8, gc::kBlack);
  c.Arrow(30, 8, 6, 1, gc::kBlack);
  // A bar two pixels wide (x 33 and 34) just past the arrow at x 30, the target the reference runs
  // to. Glyph M repeats the idea with a green arrow.
  c.Box(33, 2, 34, 13, gc::kBlack);
});

// E: alarm reset.
constexpr auto kGlyphE = MakeBmp<36, 18, 4>([](Canvas& c) {
  // Rings of radius 6 and 5 around one centre give a two-pixel stroke.
  c.Circle(18, 9, 6, gc::kRed, 2);
  c.Circle(18, 9, 5, gc::kRed, 2);
  c.Arrow(15, 3, 3, 1, gc::kRed);
});

// F: home position.
constexpr auto kGlyphF = MakeBmp<32, 16, 4>([](Canvas& c) {
  // The two roof lines meet at (16, 1) and come down to y 8, the top edge of the house frame,
  // overhanging its walls at x 10 and 22 by three pixels on each side.
  c.Line(7, 8, 16, 1, gc::kBlack);
  c.Line(16, 1, 25, 8, gc::kBlack);
  c.Frame(10, 8, 22, 15, gc::kBlack);
  // The door stands on the floor line at y 15, which is also the last row of this 16-pixel-high
  // canvas; the house cannot be moved down without enlarging the bitmap.
  c.Box(15, 11, 17, 15, gc::kNavy);
});

// G: jog forward.
constexpr auto kGlyphG = MakeBmp<38, 16, 24>([](Canvas& c) {
  c.Line(3, 8, 13, 8, gc::kBlack);
  c.Arrow(20, 8, 6, 1, gc::kBlack);
  c.Arrow(30, 8, 6, 1, gc::kBlack);
});

// H: jog backward.
constexpr auto kGlyphH = MakeBmp<38, 15, 24>([](Canvas& c) {
  // Direction -1 mirrors the arrows of glyph G, and the shaft moves to the right end. This bitmap
  // is 15 pixels high, not 16, so its middle row is 7 where G uses 8.
  c.Arrow(7, 7, 6, -1, gc::kBlack);
  c.Arrow(17, 7, 6, -1, gc::kBlack);
  c.Line(24, 7, 34, 7, gc::kBlack);
});

// I: selection bits.
constexpr auto kGlyphI = MakeBmp<19, 19, 4>([](Canvas& c) {
  // Three boxes of equal size at a pitch of six rows (y 1, 7 and 13). The middle one is filled, so
  // it reads as the chosen entry of a list.
  c.Frame(3, 1, 15, 5, gc::kBlack);
  c.Box(3, 7, 15, 11, gc::kNavy);
  c.Frame(3, 13, 15, 17, gc::kBlack);
});

// J: halt.
constexpr auto kGlyphJ = MakeBmp<32, 16, 4>([](Canvas& c) {
  // Two bars, each four pixels wide, with x 15 to 17 left free between them.
  c.Box(11, 3, 14, 12, gc::kRed);
  c.Box(18, 3, 21, 12, gc::kRed);
});

// K: analog jog (a potentiometer).
constexpr auto kGlyphK = MakeBmp<26, 15, 24>([](Canvas& c) {
  c.Frame(4, 5, 18, 9, gc::kBlack);
  // The diagonal crosses the resistor body, and the next two short strokes, both starting at its
  // upper end (20, 2), form the arrowhead.
  c.Line(3, 13, 20, 2, gc::kBlack);
  c.Line(20, 2, 16, 2, gc::kBlack);
  c.Line(20, 2, 20, 5, gc::kBlack);
});

// L: enable operation.
constexpr auto kGlyphL = MakeBmp<38, 16, 24>([](Canvas& c) {
  // The green arrow is what tells this glyph from the plain black arrows of D and G; the shaft
  // ends at x 16, just before 24 - 7 = 17.
  c.Arrow(24, 8, 7, 1, gc::kGreen);
  c.Line(8, 8, 16, 8, gc::kBlack);
});

// M: start reference.
constexpr auto kGlyphM = MakeBmp<32, 16, 4>([](Canvas& c) {
  c.Line(3, 8, 15, 8, gc::kBlack);
  c.Arrow(22, 8, 6, 1, gc::kGreen);
  c.Box(25, 2, 26, 13, gc::kBlack);
});

// N: reset index.
constexpr auto kGlyphN = MakeBmp<32, 16, 4>([](Canvas& c) {
  c.Circle(16, 8, 6, gc::kBlack);
  // Two adjacent lines make a red mark two pixels wide. It starts at y 0 and ends at y 5, so it
  // cuts through the top of the circle at y 2.
  c.Line(16, 0, 16, 5, gc::kRed);
  c.Line(17, 0, 17, 5, gc::kRed);
});

// O: reverse speed.
constexpr auto kGlyphO = MakeBmp<38, 17, 4>([](Canvas& c) {
  // Two opposed arrows: the upper shaft runs right into its arrow at x 32, the lower one runs left
  // into its arrow at x 5.
  c.Line(5, 5, 26, 5, gc::kBlack);
  c.Arrow(32, 5, 4, 1, gc::kBlack);
  c.Line(11, 11, 32, 11, gc::kBlack);
  c.Arrow(5, 11, 4, -1, gc::kBlack);
});

// Expands to two values, the address of the bitmap and its size in bytes, so one glyph argument
// fills two places in a row. The address must be that of the shared array itself, since InfoOf
// recognises a glyph by it.
#define G(x) x.data(), static_cast<uint32_t>(x.size())
// ROW(mask, long names, short names, width, colour, glyph); the names may come
// as one NAMES_ macro below.
#define ROW(...) ROW_OF(__VA_ARGS__)
// Takes twelve separate arguments. A NAMES_ macro counts as one argument until it is expanded, so
// rows go through ROW, whose extra step turns it into eight texts before they are matched to these
// parameters. Calling ROW_OF directly with a NAMES_ macro would not compile.
#define ROW_OF(mask, it, en, fr, zh, sit, sen, sfr, szh, width, colour, glyph) \
  StateIndicatorRecord { mask, {it, en, fr, zh}, {sit, sen, sfr, szh}, width, colour, kInputColourGrey, G(glyph) }
// A row whose long and short names are shared texts.
#define TEXT_ROW(mask, longName, shortName, width, colour, glyph) \
  MakeIndicator(mask, longName, shortName, width, colour, kInputColourGrey, G(glyph))
// The mask 0x1FFFF has bits 0 to 16 set, one for each operating class. Code 0 still does not count
// as a valid function, because the validity rule asks for a code above 0. The same row fills the
// slots after the rows in use.
#define NULL_ROW(width) TEXT_ROW(0x1FFFF, iotext::kNullOff, iotext::kNullOffShort, width, kInputColourGrey, kGlyphA)

// The names of the functions both tables list alike: long names (Italian,
// English, French, Chinese), then the short names.
#define NAMES_HOME_SWITCH \
  u"Sensore Home", u"Home Switch", u"Capteur Home", u"原点开关", \
  u"Home", u"Home", u"Home", u"原点"
#define NAMES_RESET_INDEX \
  u"Reset Index", u"Reset Index", u"Reset Index", u"复位索引", \
  u"Res-Index", u"Res-Index", u"Res-Index", u"复位索引"
#define NAMES_POS_ON_INPUT \
  u"Posiz. su Input x", u"Position on Input x", u"Posit. sur Entrée x", u"输入x定位", \
  u"Pos-Input", u"Pos-Input", u"Pos-Entrée", u"输入定位"
#define NAMES_CAM_SYNC \
  u"Input Sync Camma", u"Input Sync Cam", u"Entrée Sync Came", u"凸轮同步输入", \
  u"Cam-Sync", u"Cam-Sync", u"Came-Sync", u"凸轮同步"
#define NAMES_SLAVE_SYNC \
  u"Input Sync Slave", u"Input Sync Slave", u"Entrée Sync Esclave", u"从轴同步输入", \
  u"Slave-Sync", u"Slave-Sync", u"Escl.-Sync", u"从轴同步"
#define NAMES_PHASE_POS \
  u"Sfasamento Pos.", u"Pos. Phase Shift", u"Déphasage Pos.", u"位置相移", \
  u"Sfasamento", u"Phase Shift", u"Déphasage", u"相移"
#define NAMES_PHASE_VEL_UP \
  u"Sfasamento Vel+", u"Velocity Shift+", u"Déphasage Vit+", u"速度相移+", \
  u"Vel+", u"Vel+", u"Vit+", u"速度+"
#define NAMES_PHASE_VEL_DOWN \
  u"Sfasamento Vel-", u"Velocity Shift-", u"Déphasage Vit-", u"速度相移-", \
  u"Vel-", u"Vel-", u"Vit-", u"速度-"
// Code 14 in the digital table and 32 in the bus table, with different masks: 0x062A0 gives
// classes 5, 7, 9, 13 and 14, while 0x04080 gives 7 and 14. In the remaining classes 5, 9 and 13
// the bus table offers the SEL_ROW bits instead.
#define NAMES_SEL_START \
  u"Selez./Start", u"Selec./Start", u"Sélect./Start", u"选择/启动", \
  u"Sel/St", u"Sel/St", u"Sél/St", u"选择/启动"
#define NAMES_BRAKE_CHECK \
  u"Verifica freno motore", u"Check motor brake", u"Contrôle frein moteur", u"电机抱闸检查", \
  u"Freno Mot", u"Brake Mot", u"Frein Mot", u"抱闸"
// Code 25 in the digital table and 34 in the bus table; the FUNC_ and BUS_FUNC_ constants in the
// header depend on these positions.
#define NAMES_BUS_IO \
  u"Selezione FielBus/IO", u"FielBus/IO selection", u"Sélection FielBus/IO", u"FielBus/IO 选择", \
  u"FielBus/IO", u"FielBus/IO", u"FielBus/IO", u"FielBus/IO"
#define NAMES_PRESS_ON \
  u"Crtl-Press ON", u"Crtl-Press ON", u"Crtl-Press ON", u"压力控制 ON", \
  u"Press-ON", u"Press-ON", u"Press-ON", u"压力 ON"
#define NAMES_JOG_ANALOG \
  u"Jog-Analogico", u"Jog-Analog", u"Jog-Analogique", u"模拟点动", \
  u"Jog-An", u"Jog-An", u"Jog-An", u"模拟点动"
#define NAMES_WIRE_GUIDE \
  u"Start Guidafilo", u"Start Wire-guide", u"Start Guide-fil", u"启动导丝器", \
  u"Guidafilo", u"Wire-guide", u"Guide-fil", u"导丝器"
#define NAMES_PRESS_SPEED \
  u"Set modo Press/Vel", u"Set mode Press/Vel", u"Mode Press/Vit", u"压力/速度模式设定", \
  u"Press/Vel", u"Press/Vel", u"Press/Vit", u"压力/速度"
#define NAMES_JOG_FWD_WIRE \
  u"Jog+[Guidafilo]", u"Jog+[Wire-guide]", u"Jog+[Guide-fil]", u"点动+[导丝器]", \
  u"Jog+[Guidaf.]", u"Jog+[Wire-g.]", u"Jog+[Guide-f.]", u"点动+[导丝]"
#define NAMES_JOG_BWD_WIRE \
  u"Jog-[Guidafilo]", u"Jog-[Wire-guide]", u"Jog-[Guide-fil]", u"点动-[导丝器]", \
  u"Jog-[Guidaf.]", u"Jog-[Wire-g.]", u"Jog-[Guide-f.]", u"点动-[导丝]"

constexpr uint32_t kOrange = kLampOrange;
constexpr uint32_t kYellow = kInputColourYellow;
constexpr uint32_t kGreen = kInputColourGreen;

}  // namespace

// Long names: Italian, English, French, Chinese; then the short names.
const StateIndicatorRecord InputFunctionTable[kInputFunctionRows] = {
    NULL_ROW(60),
    TEXT_ROW(0x1FFFF, iotext::kPowerOn, iotext::kPower, 90, kOrange, kGlyphB),
    TEXT_ROW(0x1FFFF, iotext::kPowerOnReset, iotext::kPowerRes, 115, kOrange, kGlyphC),
    ROW(0x1BF7F, u"Abilita Rif.", u"Enable Ref.", u"Valid. Réf.", u"使能给定",
        u"Abil. Rif.", u"Enable Ref.", u"Valid. Réf.", u"使能给定", 105, kYellow, kGlyphD),
    TEXT_ROW(0x1FFFF, iotext::kResetAlarm, iotext::kReset, 80, kGreen, kGlyphE),
    TEXT_ROW(0x1FFFD, iotext::kLimitSwitchCW, iotext::kCW, 75, kGreen, kGlyphA),
    TEXT_ROW(0x1FFFD, iotext::kLimitSwitchCCW, iotext::kCCW, 75, kGreen, kGlyphA),
    ROW(0x1F3FD, NAMES_HOME_SWITCH, 85, kGreen, kGlyphA),
    ROW(0x1FFFF, u"Limite Corrente 1", u"Current Limit 1", u"Limite Courant 1", u"电流限制 1",
        u"Lim-Corr 1", u"Limit-Cur 1", u"Lim-Cour 1", u"限流 1", 105, kGreen, kGlyphA),
    ROW(0x1FFFF, u"Limite Corrente 2", u"Current Limit 2", u"Limite Courant 2", u"电流限制 2",
        u"Lim-Corr 2", u"Limit-Cur 2", u"Lim-Cour 2", u"限流 2", 105, kGreen, kGlyphA),
    ROW(0x00001, u"Inverte Velocità", u"Reverse Speed", u"Inversion Vitesse", u"速度反向",
        u"Inv.-Vel.", u"Rev.-Vel.", u"Inv.-Vit.", u"反向", 105, kGreen, kGlyphA),
    ROW(0x1F1FC, u"Ricerca Home", u"Home Position", u"Recherche Home", u"回原点",
        u"Ric. Home", u"Home Pos.", u"Rech. Home", u"回原点", 115, kGreen, kGlyphF),
    TEXT_ROW(0x0F1FC, iotext::kJogPlus, iotext::kJogPlus, 80, kGreen, kGlyphG),
    TEXT_ROW(0x0F1FC, iotext::kJogMinus, iotext::kJogMinus, 80, kGreen, kGlyphH),
    ROW(0x062A0, NAMES_SEL_START, 100, kGreen, kGlyphI),
    ROW(0x00040, NAMES_RESET_INDEX, 105, kGreen, kGlyphA),
    ROW(0x000F8, NAMES_POS_ON_INPUT, 105, kGreen, kGlyphA),
    ROW(0x00100, u"Selezione Cam", u"Selection Cam", u"Sélection Came", u"凸轮选择",
        u"Selez.", u"Select.", u"Sélect.", u"选择", 105, kGreen, kGlyphI),
    ROW(0x00100, NAMES_CAM_SYNC, 105, kGreen, kGlyphA),
    ROW(0x00100, NAMES_SLAVE_SYNC, 105, kGreen, kGlyphA),
    ROW(0x00004, NAMES_PHASE_POS, 105, kGreen, kGlyphA),
    ROW(0x08104, NAMES_PHASE_VEL_UP, 110, kGreen, kGlyphA),
    ROW(0x08104, NAMES_PHASE_VEL_DOWN, 110, kGreen, kGlyphA),
    TEXT_ROW(0x0F7FF, drivetext::kHalt, drivetext::kHalt, 70, kGreen, kGlyphJ),
    ROW(0x0F7FF, NAMES_BRAKE_CHECK, 110, kGreen, kGlyphA),
    ROW(0x1FFFF, NAMES_BUS_IO, 110, kGreen, kGlyphA),
    ROW(0x00800, NAMES_PRESS_ON, 100, kGreen, kGlyphA),
    ROW(0x001FC, NAMES_JOG_ANALOG, 100, kGreen, kGlyphK),
    ROW(0x08000, NAMES_WIRE_GUIDE, 100, kGreen, kGlyphA),
    ROW(0x1FFFF, u"Input velocità mis.", u"Input meas. speed", u"Entrée vitesse mes.", u"速度测量输入",
        u"In-Vel mis.", u"In-Speed m.", u"Ent-Vit m.", u"测速输入", 100, kGreen, kGlyphA),
    ROW(0x00C00, NAMES_PRESS_SPEED, 100, kGreen, kGlyphA),
    ROW(0x08000, NAMES_JOG_FWD_WIRE, 100, kGreen, kGlyphA),
    ROW(0x08000, NAMES_JOG_BWD_WIRE, 100, kGreen, kGlyphA),
    // Slots beyond the rows in use.
    NULL_ROW(60), NULL_ROW(60), NULL_ROW(60), NULL_ROW(60), NULL_ROW(60), NULL_ROW(60), NULL_ROW(60),
};
// Highest code in use plus one: codes 0 to 32, then 7 filler rows up to 40. A new function takes
// the first filler slot, and this count must rise with it, or the code stays out of range for the
// lookup below.
const uint32_t InputFunctionCount = 33;

// #k turns the number into text, which joins the literal before it: SEL_ROW(3) gives "Rif
// Select-In. 3" and the short name "B3". Mask 0x02220 means classes 5, 9 and 13. The six rows take
// codes 15 to 20, so bit k has code 15 + k.
#define SEL_ROW(k)                                                                                             \
  ROW(0x02220, u"Rif Selez-In. " #k, u"Rif Select-In. " #k, u"Réf Sélect-Ent. " #k, u"给定选择输入 " #k,    \
      u"B" #k, u"B" #k, u"B" #k, u"B" #k, 50, kGreen, kGlyphI)
// Built like SEL_ROW, but for class 8 alone (mask 0x00100). The three rows take codes 24 to 26.
#define CAM_ROW(k)                                                                                             \
  ROW(0x00100, u"Cam Selez-In. " #k, u"Cam Select-In. " #k, u"Came Sélect-Ent. " #k, u"凸轮选择输入 " #k,   \
      u"B" #k, u"B" #k, u"B" #k, u"B" #k, 50, kGreen, kGlyphI)

// A row's position is its function code, so inserting or moving a row renumbers the functions
// after it; 32 and 34 must stay on the Selec./Start and FielBus/IO rows. Codes are not
// interchangeable with the digital table: 3 is a fault reset here but the reference enable there.
// Mask example: 0x01008 on the Abs./Rel. row sets bits 3 and 12, so it is valid in classes 3 and
// 12.
const StateIndicatorRecord BusInputFunctionTable[kBusInputFunctionRows] = {
    NULL_ROW(65),
    ROW(0x1FFFF, u"Potenza On/Off", u"Switch On", u"Mise sous tension", u"上电",
        u"Potenza", u"Switch On", u"Puissance", u"上电", 100, kOrange, kGlyphB),
    ROW(0x1FFFF, u"Modo Operativo On/Off", u"Enable Operation", u"Validation Opération", u"使能运行",
        u"Operativo", u"Operation", u"Opération", u"运行", 100, kYellow, kGlyphL),
    TEXT_ROW(0x1FFFF, iotext::kFaultReset, iotext::kReset, 80, kGreen, kGlyphE),
    ROW(0x1FFFF, u"Power/Operat.", u"Power/Operat.", u"Puiss./Opérat.", u"上电/运行",
        u"Power-Oper.", u"Power-Oper.", u"Puiss.-Opér.", u"上电/运行", 120, kOrange, kGlyphB),
    ROW(0x1FFFF, u"Power/Operat./Reset", u"Power/Operat./Reset", u"Puiss./Opérat./Reset", u"上电/运行/复位",
        u"Pw/Op/Res", u"Pw/Op/Res", u"Pu/Op/Res", u"上电/运行/复位", 115, kOrange, kGlyphC),
    TEXT_ROW(0x1FFFF, drivetext::kHalt, drivetext::kHalt, 70, kGreen, kGlyphJ),
    TEXT_ROW(0x1FFFD, iotext::kLimitSwitchCW, iotext::kCW, 70, kGreen, kGlyphA),
    TEXT_ROW(0x1FFFD, iotext::kLimitSwitchCCW, iotext::kCCW, 70, kGreen, kGlyphA),
    ROW(0x1F3FD, NAMES_HOME_SWITCH, 80, kGreen, kGlyphA),
    ROW(0x1BD7C, u"Start Riferimento", u"Start Reference", u"Start Référence", u"启动给定",
        u"Start Rif.", u"Start Ref.", u"Start Réf.", u"启动给定", 100, kGreen, kGlyphM),
    ROW(0x01008, u"Posizione Ass./Rel.", u"Position Abs./Rel.", u"Position Abs./Rel.", u"绝对/相对位置",
        u"Ass./Rel.", u"Abs./Rel.", u"Abs./Rel.", u"绝对/相对", 100, kGreen, kGlyphA),
    ROW(0x1F1FC, u"Ricerca Home", u"Home Position", u"Recherche Home", u"回原点",
        u"Ric. Home", u"Home P.", u"Rech. Home", u"回原点", 90, kGreen, kGlyphF),
    TEXT_ROW(0x0F1FC, iotext::kJogPlus, iotext::kJogPlus, 75, kGreen, kGlyphG),
    TEXT_ROW(0x0F1FC, iotext::kJogMinus, iotext::kJogMinus, 75, kGreen, kGlyphH),
    SEL_ROW(0), SEL_ROW(1), SEL_ROW(2), SEL_ROW(3), SEL_ROW(4), SEL_ROW(5),
    ROW(0x00040, NAMES_RESET_INDEX, 100, kGreen, kGlyphN),
    ROW(0x000F8, NAMES_POS_ON_INPUT, 105, kGreen, kGlyphA),
    ROW(0x0FFFF, u"Misura Pos. In x", u"Meas. Position In x", u"Mesure Pos. Ent. x", u"输入x位置测量",
        u"Mis.-Pos.", u"Pos-Meas.", u"Pos-Mes.", u"位置测量", 105, kGreen, kGlyphA),
    CAM_ROW(0), CAM_ROW(1), CAM_ROW(2),
    ROW(0x00100, NAMES_CAM_SYNC, 105, kGreen, kGlyphA),
    ROW(0x00100, NAMES_SLAVE_SYNC, 105, kGreen, kGlyphA),
    ROW(0x00004, NAMES_PHASE_POS, 105, kGreen, kGlyphM),
    ROW(0x08104, NAMES_PHASE_VEL_UP, 100, kGreen, kGlyphA),
    ROW(0x08104, NAMES_PHASE_VEL_DOWN, 100, kGreen, kGlyphA),
    ROW(0x04080, NAMES_SEL_START, 100, kGreen, kGlyphI),
    ROW(0x1FFFF, NAMES_BRAKE_CHECK, 110, kGreen, kGlyphA),
    ROW(0x1FFFF, NAMES_BUS_IO, 110, kGreen, kGlyphA),
    ROW(0x00001, u"Inverte velocità", u"Reverse speed", u"Inversion vitesse", u"速度反向",
        u"Inv. Vel.", u"Vel Reverse", u"Inv. Vit.", u"反向", 110, kGreen, kGlyphO),
    ROW(0x00800, NAMES_PRESS_ON, 100, kGreen, kGlyphA),
    ROW(0x001FC, NAMES_JOG_ANALOG, 100, kGreen, kGlyphK),
    ROW(0x08000, NAMES_WIRE_GUIDE, 100, kGreen, kGlyphA),
    ROW(0x1FFFF, u"Input velocità mis.", u"Input Meas. speed", u"Entrée vitesse mes.", u"速度测量输入",
        u"In-Vel mis.", u"In-Speed m.", u"Ent-Vit m.", u"测速输入", 100, kGreen, kGlyphA),
    ROW(0x00C00, NAMES_PRESS_SPEED, 100, kGreen, kGlyphA),
    ROW(0x08000, NAMES_JOG_FWD_WIRE, 100, kGreen, kGlyphA),
    ROW(0x08000, NAMES_JOG_BWD_WIRE, 100, kGreen, kGlyphA),
    // Slots beyond the rows in use.
    NULL_ROW(65), NULL_ROW(65), NULL_ROW(65), NULL_ROW(65), NULL_ROW(65),
    NULL_ROW(65), NULL_ROW(65), NULL_ROW(65), NULL_ROW(65), NULL_ROW(65),
};
// Codes 0 to 42 are in use; 10 filler rows complete the 53.
const uint32_t BusInputFunctionCount = 43;

namespace {

// Sizes repeat the MakeBmp arguments of each glyph by hand, so a change to a bitmap's format must
// be made here too. The order must match the address list in InfoOf.
constexpr InputGlyphInfo kGlyphInfo[15] = {
    {'A', 32, 16, 4}, {'B', 46, 22, 24}, {'C', 46, 22, 24}, {'D', 38, 16, 24}, {'E', 36, 18, 4},
    {'F', 32, 16, 4}, {'G', 38, 16, 24}, {'H', 38, 15, 24}, {'I', 19, 19, 4},  {'J', 32, 16, 4},
    {'K', 26, 15, 24}, {'L', 38, 16, 24}, {'M', 32, 16, 4}, {'N', 32, 16, 4},  {'O', 38, 17, 4},
};

// Finds a glyph by comparing addresses, not pixels. This works because the table rows point at
// these same arrays; a copy of a bitmap would not be recognised.
InputGlyphInfo InfoOf(const uint8_t* glyph) {
  const uint8_t* const glyphs[15] = {kGlyphA.data(), kGlyphB.data(), kGlyphC.data(), kGlyphD.data(), kGlyphE.data(),
                                     kGlyphF.data(), kGlyphG.data(), kGlyphH.data(), kGlyphI.data(), kGlyphJ.data(),
                                     kGlyphK.data(), kGlyphL.data(), kGlyphM.data(), kGlyphN.data(), kGlyphO.data()};
  for (int i = 0; i < 15; ++i)
    if (glyphs[i] == glyph) return kGlyphInfo[i];
  // An unknown address gives a zero letter and zero sizes, the same result the two callers return
  // for a code out of range.
  return {0, 0, 0, 0};
}

}  // namespace

// The limit is the count of rows in use, so filler codes 33 to 39 give the empty result although
// their rows carry glyph A. Code 0 is accepted and gives A. Example: code 14 leads to kGlyphI,
// hence 'I', 19 by 19 at 4 bits per pixel.
InputGlyphInfo InputFunctionGlyph(uint32_t code) {
  return code < InputFunctionCount ? InfoOf(InputFunctionTable[code].Glyph) : InputGlyphInfo{0, 0, 0, 0};
}

// Takes bus codes, which number the functions differently: code 3 gives 'E' here and 'D' in the
// digital lookup. Codes from 43 up give the empty result.
InputGlyphInfo BusInputFunctionGlyph(uint32_t code) {
  return code < BusInputFunctionCount ? InfoOf(BusInputFunctionTable[code].Glyph) : InputGlyphInfo{0, 0, 0, 0};
}
