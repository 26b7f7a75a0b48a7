/*
 * Constant alarm texts and emergency codes, indexed by alarm bit. The names lie in two tables, the
 * shared bits first and the remaining ones after them, and DriveAlarmDefaultName joins them into
 * one range. A row's position is its bit number, so inserting or removing a row shifts the meaning
 * of those behind it.
 */
#include "core/DriveAlarmNames.h"

// Row = bit, column = language. The size is fixed by the header: a row too many does not compile,
// but a row too few does and leaves null names at the end.
const wchar_t* const kDriveAlarmNamesShared[kDriveAlarmSharedNames][4] = {
    {L"E2prom", L"E2prom", L"E2prom", L"E2prom"},
    {L"Offset Corrente", L"Offset Current", L"Offset Curren", L"电流补偿"},
    {L"Sovracorrente", L"Overcurrent", L"Surintensité", L"过电流"},
    {L"Sovratensione", L"Overvoltage", L"Surtension", L"过电压"},
    {L"Fault Tensione", L"Fault Voltage", L"Défaut Tension", L"电压错误"},
    {L"Fault Fase", L"Fault Phase", L"Manque Phase", L"相位错误"},
    {L"Errore Sensore Pos", L"Pos Sensor Fault", L"Alarme capteur de pos", L"位置传感器故障"},
    {L"Secure Disable", L"Secure Disable", L"Secure Désactiver", L"安全禁用"},
    {L"Sovrat. Motore", L"Overtemp. motor", L"Surchauffe Moteur", L"马达过温"},
    {L"Res. Frenatura", L"Braking Res.", L"Résist. Freinage", L"制动电阻"},
    {L"Mancanza 24V", L"Failure 24V", L"Défaillance 24V", L"24V 异常"},
    {L"Sottotensione", L"Undervoltage", L"Sous-tension", L"欠电压"},
    {L"Errore Posiz.", L"Position Error", L"Erreur Position", L"位置错误"},
    {L"Ricerca Home", L"Home Position", L"Posit. Initiale", L"原点位置"},
    {L"WR-I2t Drive", L"WR-I2t Drive", L"WR-I2t Variateur", L"WR-I2T 驱动"},
    {L"WR-I2t Motore", L"WR-I2t motor", L"WR-I2t Moteur", L"WR-I2T 马达"},
    {L"Sovravelocità", L"Overspeed", L"Survitesse", L"速度过高"},
    {L"Er. Secure Dis.1", L"Er. Secure Dis.1", L"Er. Secure Dés.1", L"错误 安全禁止1"},
    {L"WR-Freno Motore", L"WR-Motor brake", L"WR-Moteur de Freins", L"警告弗雷诺·摩托"},
    {L"Node Guard", L"Node Guard", L"Node Guard", L"节点保护"},
    {L"Sign of Life fault", L"Sign of Life fault", L"Signe de faute de vie", L"寿命异常信号"},
    {L"Fasi Motore", L"Motor Phases", L"Phases Moteur", L"马达相位"},
    {L"Er. Secure Dis.2", L"Er. Secure Dis.2", L"Er. Secure Dés.2", L"错误 安全禁止2"},
    {L"Sovratemperatura", L"Overtemperature", L"Surchauffe", L"温度过高"},
    {L"Seq. Sonde Hall", L"Hall Probes Seq.", L"Hall Sondes Séq.", L"霍尔探针 seq"},
    {L"Errore Velocità", L"Error Speed", L"Vitesse d'erreur", L"错误速度"},
    {L"AL-I2t Drive", L"AL-I2t Drive", L"AL-I2t Variateur", L"AL-I2T 驱动"},
    {L"AL-I2t Motore", L"AL-I2t motor", L"AL-I2t Moteur", L"AL-I2T 马达"},
};

// Row 0 is bit 28, the first one past the shared names.
const wchar_t* const kDriveAlarmNamesOwn[kDriveAlarmNameCount - kDriveAlarmSharedNames][4] = {
    {L"AL-DC Bus Mezzi", L"AL-DC Bus half", L"AL-DC Bus moitié", L"AL-"},
    {L"Sovrapressione", L"Overpressure", L"Surpression", L"压力过高"},
    {L"Sottopressione", L"Underpressure", L"Dépression", L"压力过低"},
    {L"Errore Sensore Est", L"Ext Sensor Fault", L"Défaut capteur externe", L"外部传感器故障"},
};

// Bit 27 is the last row of the shared table; bit 29 becomes row 29 - 28 = 1 of the other,
// "Overpressure" in language 1. Both arguments are checked before either table is touched.
const wchar_t* DriveAlarmDefaultName(unsigned bit, unsigned lang) {
  if (bit >= kDriveAlarmNameCount || lang >= 4) return nullptr;
  return bit < kDriveAlarmSharedNames ? kDriveAlarmNamesShared[bit][lang]
                                      : kDriveAlarmNamesOwn[bit - kDriveAlarmSharedNames][lang];
}

// Eight codes to a line, so the third line starts at alarm 16 and its fourth entry, 0x8130,
// belongs to alarm 19, Node Guard. A 0x0000 entry keeps the later alarms in place and must not be
// dropped.
const uint16_t kDriveEmcyCodes[kDriveEmcyCodeCount] = {
    0x7600, 0xFF01, 0x2340, 0x3210, 0x0000, 0x0000, 0xFF0B, 0xFF08,  //
    0x7120, 0x7110, 0x0000, 0x3220, 0x8611, 0xFF02, 0xFF03, 0xFF04,  //
    0xFF05, 0xFF09, 0xFF06, 0x8130, 0xFF07, 0xFF0A, 0xFF0D, 0x4310,  //
    0xFF0C, 0x8400, 0xFF0E, 0xFF0F, 0xFF11, 0xFF12, 0xFF13, 0xFF14,
};
