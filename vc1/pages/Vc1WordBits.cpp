/*
 * Builds tables of bit names in four languages at the first request and hands out pointers into
 * them. A builder function makes a set of sixteen records for one index: Filled lays down a
 * default name and the common names, then Over replaces the bits whose meaning depends on the mode
 * or selector. That order matters, because the last name put on a bit stays. The finished tables
 * are constant and remain until the program ends, so a caller may keep the pointer.
 */
#include "vc1/pages/Vc1WordBits.h"

#include <array>
#include <initializer_list>

#include "core/texts/DriveControlTexts.h"
#include "core/texts/WordBitTexts.h"

namespace {

// A bit number with its names. The entries in the lists below leave out the last member, so they
// count as used; grey entries must pass false.
struct Bit {
  unsigned bit;
  const wchar_t* it;
  const wchar_t* en;
  const wchar_t* fr;
  const wchar_t* zh;
  bool used = true;
};

// A bit named by a text the lines share.
Bit Named(unsigned bit, const LangText4& t, bool used = true) {
  return Bit{bit, t.Text[0], t.Text[1], t.Text[2], t.Text[3], used};
}

using Set = std::array<BitNameRecord, 16>;

void Put(BitNameRecord& r, const Bit& b) {
  // The array order sets the language index of the record: 0 Italian, 1 English, 2 French, 3
  // Chinese. It matches the order in which Named takes the shared texts apart.
  const wchar_t* names[4] = {b.it, b.en, b.fr, b.zh};
  for (int l = 0; l < 4; ++l) CopyName16(r.Name[l], names[l]);
  r.Defined = b.used ? 1 : 0;
}

// Bits missing from the list keep the default name and stay unused, whatever the default's own
// flag says. Bit numbers index the set directly and must be 0 to 15; when a bit is listed twice,
// the later entry wins.
Set Filled(const Bit& rest, std::initializer_list<Bit> bits) {
  Set s{};
  for (unsigned i = 0; i < 16; ++i) Put(s[i], Bit{i, rest.it, rest.en, rest.fr, rest.zh, false});
  for (const Bit& b : bits) Put(s[b.bit], b);
  return s;
}

// Replaces names and used flags together, so a bit that was grey becomes active, or an active one
// grey, according to the new entry.
void Over(Set& s, std::initializer_list<Bit> bits) {
  for (const Bit& b : bits) Put(s[b.bit], b);
}

// The bit number 0 here is a placeholder: Filled numbers the default itself, and Reserved and
// Manufacturer put in the bit they are asked for. The builders read these two constants, so the
// first request for a table must come after this file's constants are initialised.
const Bit kReserved = Named(0, drivetext::kReserved, false);
const Bit kManufacturer{0, L"Manufac. specific", L"Manufac. specific", L"Manufac. specific", L"厂商定义", false};

Bit Reserved(unsigned bit) { return Bit{bit, kReserved.it, kReserved.en, kReserved.fr, kReserved.zh, false}; }
Bit Manufacturer(unsigned bit) {
  return Bit{bit, kManufacturer.it, kManufacturer.en, kManufacturer.fr, kManufacturer.zh, false};
}

// ---- CiA 402 ---------------------------------------------------------------------------

Set Cia402Control(std::size_t mode) {
  // Common to the modes: bits 4 to 6, 9 and 10 start as reserved, and bits 11 to 15 keep the
  // manufacturer name because the list does not mention them.
  Set s = Filled(kManufacturer, {{0, L"Switch On", L"Switch On", L"Switch On", L"上电"},
                                 {1, L"Enable Voltage", L"Enable Voltage", L"Enable Voltage", L"使能电压"},
                                 Named(2, wordbittext::kQuickStop),
                                 {3, L"Enable Operation", L"Enable Operation", L"Enable Operation", L"使能运行"},
                                 Reserved(4),
                                 Reserved(5),
                                 Reserved(6),
                                 {7, L"Fault reset", L"Fault reset", L"Fault reset", L"故障复位"},
                                 Named(8, drivetext::kHalt),
                                 Reserved(9),
                                 Reserved(10)});
  // Modes 2 and 3 have no case of their own and leave bits 4 to 6 reserved. Homing (4) and
  // interpolation (5) replace just bit 4, so bits 5 and 6 stay grey there.
  switch (mode) {
    case 0:
      Over(s, {{4, L"Nuovo set-point", L"New set-point", L"Nouvelle consigne", L"新设定点"},
               {5, L"Modifica immediata set", L"Change set immediately", L"Changement immédiat", L"立即更改设定"},
               {6, L"Assoluto / relativo", L"Absolute / relative", L"Absolu / relatif", L"绝对 / 相对"}});
      break;
    case 1:
      Over(s, {{4, L"Abilita funzione rampe", L"Enable ramp function", L"Activer fonction rampe", L"使能斜坡功能"},
               {5, L"Sbocca funzione rampe", L"Ramp function unlock", L"Déblocage fonction rampe", L"斜坡功能解锁"},
               {6, L"Abilita rif. rampe", L"Enable reference ramp", L"Activer réf. rampe", L"使能参考斜坡"}});
      break;
    case 4: Over(s, {{4, L"Homing start", L"Homing start", L"Homing start", L"回零启动"}}); break;
    case 5: Over(s, {{4, L"Enable ip mode", L"Enable ip mode", L"Enable ip mode", L"使能插补模式"}}); break;
    case 6:
      // The gearbox mode is the one that also takes bit 9, which is otherwise reserved.
      Over(s, {Named(4, wordbittext::kEnableAxis),
               Named(5, wordbittext::kResetEncoder),
               Named(6, wordbittext::kResetPosition),
               {9, L"Sfasa", L"Shift", L"Décalage", L"相移"}});
      break;
    default: break;
  }
  return s;
}

Set Cia402Status(std::size_t mode) {
  // The list names all sixteen bits with their meaning in mode 0, so the reserved default shows
  // nowhere until a later mode puts it back.
  Set s = Filled(kReserved,
                 {{0, L"Ready to switch on", L"Ready to switch on", L"Ready to switch on", L"准备上电"},
                  {1, L"Switched on", L"Switched on", L"Switched on", L"已上电"},
                  {2, L"Operation enable", L"Operation enable", L"Operation enable", L"运行使能"},
                  {3, L"Fault", L"Fault", L"Fault", L"故障"},
                  {4, L"Voltage enabled", L"Voltage enabled", L"Voltage enabled", L"电压使能"},
                  Named(5, wordbittext::kQuickStop),
                  {6, L"Switch on disabled", L"Switch on disabled", L"Switch on disabled", L"禁止上电"},
                  {7, L"Warning", L"Warning", L"Warning", L"警告"},
                  Named(8, wordbittext::kZeroSpeed),
                  {9, L"Remote", L"Remote", L"Remote", L"远程"},
                  {10, L"Obiettivo raggiunto", L"Target reached", L"Cible atteinte", L"到达目标"},
                  {11, L"Inter. limit active", L"Inter. limit active", L"Inter. limit active", L"内部限制激活"},
                  {12, L"Set-point acknow.", L"Set-point acknow.", L"Set-point acknow.", L"设定点确认"},
                  {13, L"Following error", L"Following error", L"Following error", L"跟随误差"},
                  {14, L"Pos-Input1 raggiunto", L"Pos-Input1 reached", L"Pos-Input1 atteinte", L"到达 Pos-Input1"},
                  {15, L"Misura posizione", L"Measuring position", L"Mesure position", L"位置测量"}});
  // Mode 0 is complete as it stands. An index past the last mode gets the same names, in line with
  // the answer of Tables::Names.
  if (mode == 0 || mode >= kVc1CiA402ModeSets) return s;
  // Applies to modes 1 to 6 and comes before the switch, so that a mode could still replace these
  // two bits.
  Over(s, {Manufacturer(8), Manufacturer(14)});
  const Bit zero = Named(12, wordbittext::kZeroSpeed);
  switch (mode) {
    // Bits a case does not list keep their mode 0 meaning: mode 1 greys bit 10, while modes 2 to 5
    // go on showing it as target reached.
    case 1: Over(s, {Reserved(10), Reserved(12), Reserved(13)}); break;
    case 2: Over(s, {zero, Manufacturer(13)}); break;
    case 3: Over(s, {Reserved(12), Reserved(13)}); break;
    case 4:
      Over(s, {{12, L"Homing raggiunta", L"Homing attained", L"Homing atteint", L"回零完成"},
               {13, L"Errore homing", L"Homing error", L"Erreur homing", L"回零错误"}});
      break;
    case 5:
      Over(s, {{12, L"Ip mode active", L"Ip mode active", L"Ip mode active", L"插补模式激活"}, Reserved(13)});
      break;
    case 6:
      // Bit 13 is not replaced here, so in the gearbox mode it still reads as following error.
      Over(s, {{10, L"Halt State", L"Halt State", L"Halt State", L"暂停状态"},
               {12, L"Gear box enabled", L"Gear box enabled", L"Gear box enabled", L"电子齿轮使能"}});
      break;
    default: break;
  }
  return s;
}

// ---- Modbus ------------------------------------------------------------------------------

Set MdbControl(std::size_t sel) {
  // Bits 0 to 3 mean the same for the four selectors. Selectors 0 and 1 add nothing, which leaves
  // bits 4 to 15 grey with the manufacturer name.
  Set s = Filled(kManufacturer, {{0, L"Potenza On", L"Switch On", L"Puissance On", L"上电"},
                                 {1, L"Modo Operativo On", L"Enable Operation", L"Mode opératif On", L"使能运行"},
                                 {2, L"Fault reset", L"Fault reset", L"Fault reset", L"故障复位"},
                                 Named(3, drivetext::kHalt)});
  if (sel == 2)
    Over(s, {Named(4, wordbittext::kEnableAxis),
             Named(5, wordbittext::kResetEncoder),
             Named(6, wordbittext::kResetPosition),
             {7, L"Sfasa", L"Shift", L"Décalage", L"相移"}});
  // Bits 4 to 7 carry other commands than under selector 2: bit 4 starts a positioning here but
  // enables the axis there. Bit 8 is used by this selector alone.
  if (sel == 3)
    Over(s, {Named(4, wordbittext::kStartPosition),
             Named(5, wordbittext::kJogSpeedMinus),
             Named(6, wordbittext::kJogSpeedPlus),
             {7, L"Ricerca Origine", L"Home Position", L"Recherche origine", L"回原点"},
             Named(8, wordbittext::kPositionAbsRel)});
  return s;
}

Set MdbStatus(std::size_t sel) {
  Set s = Filled(kReserved, {{0, L"Potenza On", L"Switched on", L"Puissance On", L"已上电"},
                             {1, L"Operation enable", L"Operation enable", L"Operation enable", L"运行使能"},
                             {2, L"Rampa stop", L"Ramp stop", L"Rampe stop", L"斜坡停止"},
                             Named(3, wordbittext::kRampHalt),
                             {4, L"Fault", L"Fault", L"Fault", L"故障"},
                             {9, L"Remote", L"Remote", L"Remote", L"远程"},
                             Named(10, wordbittext::kTorqueLimit),
                             Named(11, wordbittext::kZeroSpeed),
                             {13, L"Warning", L"Warning", L"Warning", L"警告"},
                             {14, L"Fault reaction", L"Fault reaction", L"Fault reaction", L"故障反应"},
                             {15, L"Velocità raggiunta", L"Speed reached", L"Vitesse atteinte", L"到达速度"}});
  // Speed reached on bit 15 belongs to selector 0; the line after this return greys it for
  // selectors 1 to 3.
  if (sel == 0 || sel >= kVc1MdbSelectorSets) return s;
  Over(s, {Reserved(15)});
  // Shared by selectors 2 and 3, which both report homing on bit 7. Selector 1 does not use it, so
  // there the bit stays reserved.
  const Bit homed{7, L"Home Eseguita", L"Homing executed", L"Homing exécuté", L"回零完成"};
  if (sel == 2) Over(s, {{6, L"Asse Elet. abilitato", L"Gear box enabled", L"Axe élec. activé", L"电子轴使能"}, homed});
  if (sel == 3)
    Over(s, {{5, L"Obiettivo raggiunto", L"Target reached", L"Cible atteinte", L"到达目标"},
             {6, L"Set-point acknow.", L"Set-point acknow.", L"Set-point acknow.", L"设定点确认"},
             homed,
             Named(8, wordbittext::kPositionError),
             Named(12, wordbittext::kPositionLimit)});
  return s;
}

Set MdbAux(std::size_t sel) {
  // Bit 4 is active for the four selectors; bits 0 to 3 gain a meaning just under selector 3.
  const Bit measuring{4, L"Misura posizione", L"Measuring position", L"Mesure position", L"位置测量"};
  Set s = Filled(kReserved, {measuring});
  if (sel == 3)
    Over(s, {{0, L"Posizionatore", L"Position", L"Positionneur", L"定位器"},
             {1, L"Ricerca Home", L"Home Position", L"Recherche home", L"回原点"},
             Named(2, wordbittext::kJogMode),
             {3, L"Pos-Input1 raggiunto", L"Pos-Input1 reached", L"Pos-Input1 atteinte", L"到达 Pos-Input1"}});
  return s;
}

template <std::size_t N>
struct Tables {
  // One set per index, filled in the constructor by calling the builder with 0 to N - 1. The array
  // holds the records themselves, so pointers from Names stay valid as long as the table does.
  std::array<Set, N> sets;
  template <class F>
  explicit Tables(F make) {
    for (std::size_t i = 0; i < N; ++i) sets[i] = make(i);
  }
  // Any index of N or more falls back to 0: mode 7 in a table of seven sets reads set 0 and not
  // past the end.
  const BitNameRecord* Names(std::size_t set) const { return sets[set < N ? set : 0].data(); }
};

}  // namespace

const BitNameRecord* Vc1WordBitNames(Vc1WordTable table, std::size_t set) {
  // The first call builds all five tables, whichever one is asked for: 2 times 7 plus 3 times 4
  // gives 26 sets, or 416 records. Initialisation of local statics is thread-safe, so simultaneous
  // first calls wait for one build.
  static const Tables<kVc1CiA402ModeSets> control(&Cia402Control);
  static const Tables<kVc1CiA402ModeSets> status(&Cia402Status);
  static const Tables<kVc1MdbSelectorSets> mdbControl(&MdbControl);
  static const Tables<kVc1MdbSelectorSets> mdbStatus(&MdbStatus);
  static const Tables<kVc1MdbSelectorSets> mdbAux(&MdbAux);
  switch (table) {
    case Vc1WordTable::CiA402Control: return control.Names(set);
    case Vc1WordTable::CiA402Status: return status.Names(set);
    case Vc1WordTable::MdbControl: return mdbControl.Names(set);
    case Vc1WordTable::MdbStatus: return mdbStatus.Names(set);
    case Vc1WordTable::MdbAux: return mdbAux.Names(set);
  }
  // A table value outside the enumeration still gets sixteen valid records, so the caller needs no
  // null check.
  return control.Names(0);
}
