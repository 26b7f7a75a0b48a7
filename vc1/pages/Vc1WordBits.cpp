#include "vc1/pages/Vc1WordBits.h"

#include <array>
#include <initializer_list>

namespace {

struct Bit {
  unsigned bit;
  const char16_t* it;
  const char16_t* en;
  const char16_t* fr;
  const char16_t* zh;
  bool used = true;
};

using Set = std::array<BitNameRecord, 16>;

void Put(BitNameRecord& r, const Bit& b) {
  const char16_t* names[4] = {b.it, b.en, b.fr, b.zh};
  for (int l = 0; l < 4; ++l) {
    int i = 0;
    for (; names[l][i] && i < 39; ++i) r.Name[l][i] = names[l][i];
    r.Name[l][i] = 0;
  }
  r.Defined = b.used ? 1 : 0;
}

Set Filled(const Bit& rest, std::initializer_list<Bit> bits) {
  Set s{};
  for (unsigned i = 0; i < 16; ++i) Put(s[i], Bit{i, rest.it, rest.en, rest.fr, rest.zh, false});
  for (const Bit& b : bits) Put(s[b.bit], b);
  return s;
}

void Over(Set& s, std::initializer_list<Bit> bits) {
  for (const Bit& b : bits) Put(s[b.bit], b);
}

const Bit kReserved{0, u"Riservato", u"Reserved", u"Réservé", u"保留", false};
const Bit kManufacturer{0, u"Manufac. specific", u"Manufac. specific", u"Manufac. specific", u"厂商定义", false};

Bit Reserved(unsigned bit) { return Bit{bit, kReserved.it, kReserved.en, kReserved.fr, kReserved.zh, false}; }
Bit Manufacturer(unsigned bit) {
  return Bit{bit, kManufacturer.it, kManufacturer.en, kManufacturer.fr, kManufacturer.zh, false};
}

// ---- CiA 402 ---------------------------------------------------------------------------

Set Cia402Control(std::size_t mode) {
  Set s = Filled(kManufacturer, {{0, u"Switch On", u"Switch On", u"Switch On", u"上电"},
                                 {1, u"Enable Voltage", u"Enable Voltage", u"Enable Voltage", u"使能电压"},
                                 {2, u"Quick stop", u"Quick stop", u"Quick stop", u"快速停止"},
                                 {3, u"Enable Operation", u"Enable Operation", u"Enable Operation", u"使能运行"},
                                 Reserved(4),
                                 Reserved(5),
                                 Reserved(6),
                                 {7, u"Fault reset", u"Fault reset", u"Fault reset", u"故障复位"},
                                 {8, u"Halt", u"Halt", u"Halt", u"暂停"},
                                 Reserved(9),
                                 Reserved(10)});
  switch (mode) {
    case 0:
      Over(s, {{4, u"Nuovo set-point", u"New set-point", u"Nouvelle consigne", u"新设定点"},
               {5, u"Modifica immediata set", u"Change set immediately", u"Changement immédiat", u"立即更改设定"},
               {6, u"Assoluto / relativo", u"Absolute / relative", u"Absolu / relatif", u"绝对 / 相对"}});
      break;
    case 1:
      Over(s, {{4, u"Abilita funzione rampe", u"Enable ramp function", u"Activer fonction rampe", u"使能斜坡功能"},
               {5, u"Sbocca funzione rampe", u"Ramp function unlock", u"Déblocage fonction rampe", u"斜坡功能解锁"},
               {6, u"Abilita rif. rampe", u"Enable reference ramp", u"Activer réf. rampe", u"使能参考斜坡"}});
      break;
    case 4: Over(s, {{4, u"Homing start", u"Homing start", u"Homing start", u"回零启动"}}); break;
    case 5: Over(s, {{4, u"Enable ip mode", u"Enable ip mode", u"Enable ip mode", u"使能插补模式"}}); break;
    case 6:
      Over(s, {{4, u"Abilita asse", u"Enable axis", u"Activer axe", u"使能轴"},
               {5, u"Azzera encoder", u"Reset encoder", u"Remise à zéro codeur", u"编码器清零"},
               {6, u"Azzera Posizione", u"Reset position", u"Remise à zéro position", u"位置清零"},
               {9, u"Sfasa", u"Shift", u"Décalage", u"相移"}});
      break;
    default: break;
  }
  return s;
}

Set Cia402Status(std::size_t mode) {
  Set s = Filled(kReserved,
                 {{0, u"Ready to switch on", u"Ready to switch on", u"Ready to switch on", u"准备上电"},
                  {1, u"Switched on", u"Switched on", u"Switched on", u"已上电"},
                  {2, u"Operation enable", u"Operation enable", u"Operation enable", u"运行使能"},
                  {3, u"Fault", u"Fault", u"Fault", u"故障"},
                  {4, u"Voltage enabled", u"Voltage enabled", u"Voltage enabled", u"电压使能"},
                  {5, u"Quick stop", u"Quick stop", u"Quick stop", u"快速停止"},
                  {6, u"Switch on disabled", u"Switch on disabled", u"Switch on disabled", u"禁止上电"},
                  {7, u"Warning", u"Warning", u"Warning", u"警告"},
                  {8, u"Velocità zero", u"Zero Speed", u"Vitesse nulle", u"零速"},
                  {9, u"Remote", u"Remote", u"Remote", u"远程"},
                  {10, u"Obiettivo raggiunto", u"Target reached", u"Cible atteinte", u"到达目标"},
                  {11, u"Inter. limit active", u"Inter. limit active", u"Inter. limit active", u"内部限制激活"},
                  {12, u"Set-point acknow.", u"Set-point acknow.", u"Set-point acknow.", u"设定点确认"},
                  {13, u"Following error", u"Following error", u"Following error", u"跟随误差"},
                  {14, u"Pos-Input1 raggiunto", u"Pos-Input1 reached", u"Pos-Input1 atteinte", u"到达 Pos-Input1"},
                  {15, u"Misura posizione", u"Measuring position", u"Mesure position", u"位置测量"}});
  if (mode == 0 || mode >= kVc1CiA402ModeSets) return s;
  Over(s, {Manufacturer(8), Manufacturer(14)});
  const Bit zero{12, u"Velocità zero", u"Zero Speed", u"Vitesse nulle", u"零速"};
  switch (mode) {
    case 1: Over(s, {Reserved(10), Reserved(12), Reserved(13)}); break;
    case 2: Over(s, {zero, Manufacturer(13)}); break;
    case 3: Over(s, {Reserved(12), Reserved(13)}); break;
    case 4:
      Over(s, {{12, u"Homing raggiunta", u"Homing attained", u"Homing atteint", u"回零完成"},
               {13, u"Errore homing", u"Homing error", u"Erreur homing", u"回零错误"}});
      break;
    case 5:
      Over(s, {{12, u"Ip mode active", u"Ip mode active", u"Ip mode active", u"插补模式激活"}, Reserved(13)});
      break;
    case 6:
      Over(s, {{10, u"Halt State", u"Halt State", u"Halt State", u"暂停状态"},
               {12, u"Gear box enabled", u"Gear box enabled", u"Gear box enabled", u"电子齿轮使能"}});
      break;
    default: break;
  }
  return s;
}

// ---- Modbus ------------------------------------------------------------------------------

Set MdbControl(std::size_t sel) {
  Set s = Filled(kManufacturer, {{0, u"Potenza On", u"Switch On", u"Puissance On", u"上电"},
                                 {1, u"Modo Operativo On", u"Enable Operation", u"Mode opératif On", u"使能运行"},
                                 {2, u"Fault reset", u"Fault reset", u"Fault reset", u"故障复位"},
                                 {3, u"Halt", u"Halt", u"Halt", u"暂停"}});
  if (sel == 2)
    Over(s, {{4, u"Abilita asse", u"Enable axis", u"Activer axe", u"使能轴"},
             {5, u"Azzera encoder", u"Reset encoder", u"Remise à zéro codeur", u"编码器清零"},
             {6, u"Azzera Posizione", u"Reset position", u"Remise à zéro position", u"位置清零"},
             {7, u"Sfasa", u"Shift", u"Décalage", u"相移"}});
  if (sel == 3)
    Over(s, {{4, u"Start Quota", u"Start Position", u"Départ position", u"启动定位"},
             {5, u"Jog - Velocità -", u"Jog - Speed -", u"Jog - Vitesse -", u"点动 - 速度 -"},
             {6, u"Jog - Velocità +", u"Jog - Speed +", u"Jog - Vitesse +", u"点动 - 速度 +"},
             {7, u"Ricerca Origine", u"Home Position", u"Recherche origine", u"回原点"},
             {8, u"Quota abs / rel", u"Position abs / rel", u"Position abs / rel", u"位置 绝对 / 相对"}});
  return s;
}

Set MdbStatus(std::size_t sel) {
  Set s = Filled(kReserved, {{0, u"Potenza On", u"Switched on", u"Puissance On", u"已上电"},
                             {1, u"Operation enable", u"Operation enable", u"Operation enable", u"运行使能"},
                             {2, u"Rampa stop", u"Ramp stop", u"Rampe stop", u"斜坡停止"},
                             {3, u"Rampa Halt", u"Ramp Halt", u"Rampe Halt", u"斜坡暂停"},
                             {4, u"Fault", u"Fault", u"Fault", u"故障"},
                             {9, u"Remote", u"Remote", u"Remote", u"远程"},
                             {10, u"Limite coppia", u"Torque limit", u"Limite de couple", u"转矩限制"},
                             {11, u"Velocità zero", u"Zero Speed", u"Vitesse nulle", u"零速"},
                             {13, u"Warning", u"Warning", u"Warning", u"警告"},
                             {14, u"Fault reaction", u"Fault reaction", u"Fault reaction", u"故障反应"},
                             {15, u"Velocità raggiunta", u"Speed reached", u"Vitesse atteinte", u"到达速度"}});
  if (sel == 0 || sel >= kVc1MdbSelectorSets) return s;
  Over(s, {Reserved(15)});
  const Bit homed{7, u"Home Eseguita", u"Homing executed", u"Homing exécuté", u"回零完成"};
  if (sel == 2) Over(s, {{6, u"Asse Elet. abilitato", u"Gear box enabled", u"Axe élec. activé", u"电子轴使能"}, homed});
  if (sel == 3)
    Over(s, {{5, u"Obiettivo raggiunto", u"Target reached", u"Cible atteinte", u"到达目标"},
             {6, u"Set-point acknow.", u"Set-point acknow.", u"Set-point acknow.", u"设定点确认"},
             homed,
             {8, u"Errore Posizione", u"Position Error", u"Erreur de position", u"位置错误"},
             {12, u"Limite posizione", u"Position Limit", u"Limite de position", u"位置限制"}});
  return s;
}

Set MdbAux(std::size_t sel) {
  const Bit measuring{4, u"Misura posizione", u"Measuring position", u"Mesure position", u"位置测量"};
  Set s = Filled(kReserved, {measuring});
  if (sel == 3)
    Over(s, {{0, u"Posizionatore", u"Position", u"Positionneur", u"定位器"},
             {1, u"Ricerca Home", u"Home Position", u"Recherche home", u"回原点"},
             {2, u"Modo Jog", u"Jog Mode", u"Mode jog", u"点动模式"},
             {3, u"Pos-Input1 raggiunto", u"Pos-Input1 reached", u"Pos-Input1 atteinte", u"到达 Pos-Input1"}});
  return s;
}

template <std::size_t N>
struct Tables {
  std::array<Set, N> sets;
  template <class F>
  explicit Tables(F make) {
    for (std::size_t i = 0; i < N; ++i) sets[i] = make(i);
  }
  const BitNameRecord* Names(std::size_t set) const { return sets[set < N ? set : 0].data(); }
};

}  // namespace

const BitNameRecord* Vc1WordBitNames(Vc1WordTable table, std::size_t set) {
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
  return control.Names(0);
}
