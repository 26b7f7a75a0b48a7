// Rules of the remote-control toolbars of the VC2 main frame, free of
// window code: which function row each band button shows and its texts,
// which mode band (and which of its buttons) a control source and the
// reported operating mode call for, and the Modbus commands that drive a
// bus input as a virtual input or else a bit of the Modbus control word.
//
// Band and button numbers follow the order in which the frame creates
// them (Vc2RemoteBand); bit i of a visibility mask is the band's i-th
// button. User-interface thread only; image fields are read from the
// image the caller passes (a copy of image 0).
#pragma once
#include <cstdint>
#include <string>

#include "core/Messaggi.h"
#include "core/drive/RemoteTakeover.h"

// The pace of the VC2 frame's take-over request: five tries, then the
// frame releases the button and says so.
constexpr RemoteTakeoverLine kVc2RemoteTakeover{5, 500};

// Bands of the remote row, in form order (the remote band itself is not
// counted).
enum Vc2RemoteBand : int8_t {
  kBandNone = -1,
  kBandIo = 0,        // ToolBar_io_power_operational
  kBandBusPower,      // ToolBar_bus_power_operational
  kBandCustom,        // customer-axis power band
  kBandCanPos,        // ToolBar_can_pos
  kBandCanVel,        // ToolBar_can_vel_mode
  kBandCanHp,         // ToolBar_can_hp
  kBandCanGrbx,       // ToolBar_can_grbx
  kBandCanPistone,    // ToolBar_can_pistone
  kBandMdbVel,        // ToolBar_mdb_vel
  kBandMdbPos,        // ToolBar_mdb_pos
  kBandMdbGrbx,       // ToolBar_mdb_grbx
  kBandMdbCam,        // ToolBar_mdb_cam
  kBandPrfnetVel,     // ToolBar_prfnet_vel
  kBandPrfnetPos,     // ToolBar_prfnet_pos
  kBandPrfbusPos,     // ToolBar_prfbus_pos
  kBandPrfbusTrq,     // ToolBar_prfbus_trq
  kBandPress,         // ToolBar_press
  kBandWinder,        // ToolBar_winder
  kBandZet,           // ToolBar_zet
  kBandCount
};
constexpr int kFirstModeBand = kBandCanPos;

// Button positions inside ToolBar_mdb_pos (form order).
enum : uint8_t {
  kMdbPosStartQuota, kMdbPosAssRel, kMdbPosResetIndex, kMdbPosJogPlus, kMdbPosJogMinus, kMdbPosJogAnalog,
  kMdbPosSetHome, kMdbPosB0
};

// What the band choice reads.
struct Vc2RemoteState {
  const uint8_t* Image = nullptr;  // image 0
  unsigned Model = 0;
  uint16_t ControlSource = 0;      // live
  int8_t Mode = 0;                 // status byte 3
  uint16_t Telegram = 0;           // active Profinet telegram (read-back copy)
};

struct Vc2ModeBandChoice {
  int8_t Band = kBandNone;
  uint16_t Visible = 0;  // bit i: button i of the band shown
};
// The mode band for the reported mode and its visible buttons (kBandNone:
// no band). The waveform generator is the caller's matter.
Vc2ModeBandChoice Vc2ChooseModeBand(const Vc2RemoteState& s);

// ---- Function rows on buttons ---------------------------------------------------

struct Vc2ButtonTexts {
  std::u16string Hint;
  std::u16string Caption;
};
// Texts of a button that shows function row `code` of a table: with a
// prefix (input n >= 0) "[I.n] " + long name and "[I.n]" + short name; on
// I/O control (io) the selector functions 14 and 17 of ordinal k >= 1 get
// ": B(k-1)/I(k-1)" and ": Bit(k-1)".
Vc2ButtonTexts Vc2FunctionButtonTexts(const StateIndicatorRecord& row, unsigned lang, int n, unsigned k,
                                      uint16_t code, bool io);

// Row of I/O band button n: its assigned input function (fixed codes for
// I0..I5 while the waveform generator runs), 0 when the input is absent,
// the code is out of the table or not valid in operating class cls
// (Vc2OperatingClass of image 0). ordinal receives the number of inputs
// 0..n with the same code.
uint16_t Vc2IoButtonCode(const uint8_t* image, unsigned model, unsigned cls, unsigned n, bool waveGen,
                         unsigned& ordinal);
// Whether digital input n exists on the I/O band of a model.
bool Vc2IoInputPresent(const uint8_t* image, unsigned model, unsigned n);

// Modbus power band: rows of Power, Oper., Reset, Halt (0: hidden).
struct Vc2ModbusPowerRows {
  uint16_t Power = 1, Operation = 2, Reset = 3, Halt = 6;
};
Vc2ModbusPowerRows Vc2ChooseModbusPowerRows(const uint8_t* image, unsigned model, bool waveGen);

// ---- Modbus commands ---------------------------------------------------------------

// On Modbus control a function that sits on a bus input drives that
// input's bit of VirtualInputWord (sent whole); otherwise, and on every
// other source, bit b of ModbusControlWord is set or cleared and written.
void Vc2ModbusCommand(uint8_t bit, uint16_t code, bool on);
// Whether that command is set (the bus input's virtual bit, or the bit).
bool Vc2ModbusCommandActive(uint8_t bit, uint16_t code);

// The three command words of the remote bands.
enum class Vc2CmdWord : uint8_t { Modbus, CiA402, Profidrive };
uint16_t Vc2CommandWord(Vc2CmdWord w);
// Sets the bits of set, clears those of clear, stores the word; written
// (DrvWriteVarFlag, store flag 0) when write is true.
void Vc2ChangeCommandWord(Vc2CmdWord w, uint16_t set, uint16_t clear, bool write = true);
// Bit b of a word := on, then one write.
inline void Vc2CommandBit(Vc2CmdWord w, uint8_t bit, bool on) {
  const uint16_t m = static_cast<uint16_t>(1u << bit);
  Vc2ChangeCommandWord(w, on ? m : 0, on ? 0 : m);
}
