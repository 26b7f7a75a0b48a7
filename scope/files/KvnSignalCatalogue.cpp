// The signals of the KVN capture layout: a channel names its signal by its
// position in this table.
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"

namespace {

// Builds the constant table that turns a KVN channel's signal number into names in four languages
// and two unit strings. Each row passes through one constexpr helper, which takes only the id, the
// names and the units, and gives the remaining descriptor fields the same values throughout.
// Nothing here is computed or changed at run time; a reader just indexes the array.
constexpr OscSignalDescriptor Row(uint16_t id, const wchar_t* it, const wchar_t* en, const wchar_t* fr,
                                  const wchar_t* zh, const wchar_t* unit, const wchar_t* unit2) {
  // The fields are filled by position, so reordering OscSignalDescriptor means reordering this
  // list too. The four names must stay in the order Italian, English, French, Chinese.
  return OscSignalDescriptor{id, 0, {it, en, fr, zh}, unit, unit2, 1, 1, 0.0f, 0, 0, 0, 0};
}

}  // namespace

// The id of each row equals its index, 0 to 25, so a row inserted in the middle would rename the
// signals after it. Input n sits at 9 + n and output n at 18 + n: "Input: 3" is row 12, "Output:
// 2" is row 20.
const OscSignalDescriptor KvnSignalCatalogue[kKvnSignalCount] = {
    Row(0, L"Segnale Null", L"Signal Null", L"Signal Nul", L"信号 零", L"---", L"---"),
    Row(1, L"Velocità rif.", L"Speed ref.", L"Vitesse rep.", L"速度参考值", L"rpm", L"rpm"),
    Row(2, L"Velocità mis.", L"Measured speed.", L"Vitesse mes.", L"速度测量值", L"rpm", L"rpm"),
    Row(3, L"Corrente Iq rif.", L"Current Iq ref.", L"Courant Iq rep.", L"Iq 电流参考值", L"A", L"A"),
    Row(4, L"Corrente Iq mis.", L"Meas. current Iq", L"Courant Iq mes.", L"Iq 电流测量值", L"A", L"A"),
    Row(5, L"Tensione mis.", L"Meas. voltage", L"Tension mes.", L"电压测量值", L"V", L"V"),
    Row(6, L"Posizione Rif.", L"Position rif.", L"Position rep", L"位置参考值", L"---", L"---"),
    Row(7, L"Posizione Mis.", L"Meas. position", L"Position mes.", L"位置测量值", L"---", L"---"),
    Row(8, L"Modulo Cam.", L"Cam Module", L"Cam Module", L"凸轮模块", L"---", L"---"),
    Row(9, L"Input: 0", L"Input: 0", L"Entrée: 0", L"输入 0", L"---", L"---"),
    Row(10, L"Input: 1", L"Input: 1", L"Entrée: 1", L"输入 1", L"---", L"---"),
    Row(11, L"Input: 2", L"Input: 2", L"Entrée: 2", L"输入 2", L"---", L"---"),
    Row(12, L"Input: 3", L"Input: 3", L"Entrée: 3", L"输入 3", L"---", L"---"),
    Row(13, L"Input: 4", L"Input: 4", L"Entrée: 4", L"输入 4", L"---", L"---"),
    Row(14, L"Input: 5", L"Input: 5", L"Entrée: 5", L"输入 5", L"---", L"---"),
    Row(15, L"Input: 6", L"Input: 6", L"Entrée: 6", L"输入 6", L"---", L"---"),
    Row(16, L"Input: 7", L"Input: 7", L"Entrée: 7", L"输入 7", L"---", L"---"),
    Row(17, L"Input: 8", L"Input: 8", L"Entrée: 8", L"输入 8", L"---", L"---"),
    Row(18, L"Output: 0", L"Output: 0", L"Sortie: 0", L"输出 0", L"---", L"---"),
    Row(19, L"Output: 1", L"Output: 1", L"Sortie: 1", L"输出 1", L"---", L"---"),
    Row(20, L"Output: 2", L"Output: 2", L"Sortie: 2", L"输出 2", L"---", L"---"),
    Row(21, L"Output: 3", L"Output: 3", L"Sortie: 3", L"输出 3", L"---", L"---"),
    Row(22, L"Output: 4", L"Output: 4", L"Sortie: 4", L"输出 4", L"---", L"---"),
    Row(23, L"Output: 5", L"Output: 5", L"Sortie: 5", L"输出 5", L"---", L"---"),
    Row(24, L"I2t motore", L"I2t motor", L"I2t moteur", L"I2T 马达", L"°", L"---"),
    Row(25, L"I2t drive", L"I2t drive", L"I2t variateur", L"I2T 驱动", L"°", L"---"),
};
