// Remote-control toolbar rules (see the header).
#include "vc2/main/logic/Vc2RemoteRules.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

constexpr uint16_t kAll3 = 0x7, kAll10 = 0x3FF;
constexpr uint16_t Bit(unsigned i) { return static_cast<uint16_t>(1u << i); }

// Bit 3 of the image word at 1782 forbids the choice between absolute and relative, so a clear bit
// is what allows the button.
bool AbsRelAllowed(const uint8_t* img) { return !(ImgU16(img, 1782) & 0x0008); }

uint16_t PressButtons(const uint8_t* img) {
  return static_cast<uint16_t>(0x3 | (ImgU16(img, kVc2OffPressManagement) != 0 ? 0x4 : 0));
}

// ToolBar_mdb_pos on Modbus control, by the positioning management.
uint16_t ModbusPositionButtons(const uint8_t* img) {
  const uint16_t jogs = Bit(kMdbPosJogPlus) | Bit(kMdbPosJogMinus) | Bit(kMdbPosJogAnalog) | Bit(kMdbPosSetHome);
  const uint16_t ar = AbsRelAllowed(img) ? Bit(kMdbPosAssRel) : 0;
  switch (ImgU16(img, kVc2OffPosManagement)) {
    case 0: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | ar | jogs);
    case 1: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | jogs);
    // kMdbPosB0 is 7, so the shifted 0x3F shows bits 7..12, the six buttons that start at
    // kMdbPosB0.
    case 2: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | jogs | (0x3F << kMdbPosB0));
    case 3: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | Bit(kMdbPosResetIndex) | jogs);
    case 4: return jogs;
    default: return 0;
  }
}

// ToolBar_mdb_pos on Modbus control in the servo-cylinder type.
uint16_t ModbusCylinderButtons(const uint8_t* img) {
  // Unlike ModbusPositionButtons, the cylinder type offers no analog jog, which leaves bits 3, 4
  // and 6 (0x58).
  const uint16_t jogs = Bit(kMdbPosJogPlus) | Bit(kMdbPosJogMinus) | Bit(kMdbPosSetHome);
  const uint16_t ar = AbsRelAllowed(img) ? Bit(kMdbPosAssRel) : 0;
  switch (ImgU16(img, kVc2OffCylinderManagement)) {
    case 0: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | ar | jogs);
    case 1: return static_cast<uint16_t>(Bit(kMdbPosStartQuota) | jogs | (0x3F << kMdbPosB0));
    case 2: return jogs;
    default: return 0;
  }
}

Vc2ModeBandChoice Band(int8_t band, uint16_t visible) {
  Vc2ModeBandChoice c;
  // An empty mask keeps the default kBandNone, so an unknown management value ends up as no band
  // rather than a band without buttons.
  if (visible == 0) return c;
  c.Band = band;
  c.Visible = visible;
  return c;
}

Vc2ModeBandChoice ModbusOrEip(const Vc2RemoteState& s) {
  const uint8_t* img = s.Image;
  const bool eip = s.ControlSource == kBusEtherNetIp;
  const uint16_t eipPos = Bit(kMdbPosStartQuota) | Bit(kMdbPosJogPlus) | Bit(kMdbPosJogMinus) |
                          Bit(kMdbPosJogAnalog) | Bit(kMdbPosSetHome);
  switch (s.Mode) {
    case 0: {
      const bool presets = ImgU16(img, kVc2OffSpeedRefType) == 3;
      // Presets have no band over EtherNet/IP. On Modbus they swap button 0 for buttons 1..6
      // (0x7E).
      if (eip) return presets ? Vc2ModeBandChoice{} : Band(kBandMdbVel, 0x1);
      return Band(kBandMdbVel, presets ? 0x7E : 0x1);
    }
    case 2: return Band(kBandMdbGrbx, kAll10);
    case 3:
      if (!eip) return Band(kBandMdbPos, ModbusPositionButtons(img));
      // Over EtherNet/IP the positioning band does not depend on the management value. Its
      // absolute/relative button needs both AbsRelAllowed and the top bit of the selection index
      // word; mode 6 below asks for the first condition alone.
      return Band(kBandMdbPos,
                  static_cast<uint16_t>(eipPos | (AbsRelAllowed(img) && (ImgU16(img, kVc2OffSelectionIndex) & 0x8000)
                                                      ? Bit(kMdbPosAssRel)
                                                      : 0)));
    case 4: return Band(kBandMdbCam, kAll10);
    case 5: return Band(kBandPress, PressButtons(img));
    case 6:
      if (!eip) return Band(kBandMdbPos, ModbusCylinderButtons(img));
      return Band(kBandMdbPos, static_cast<uint16_t>(eipPos | (AbsRelAllowed(img) ? Bit(kMdbPosAssRel) : 0)));
    case 7: return Band(kBandWinder, kAll10);
    case 8: return Band(kBandZet, 0x3);
    default: return {};
  }
}

Vc2ModeBandChoice CanOpen(const Vc2RemoteState& s) {
  // Mode numbers belong to their control source: mode 2 is the velocity band here but the gearbox
  // band on Modbus, so cases cannot be merged across these functions.
  switch (s.Mode) {
    case 1: return Band(kBandCanPos, kAll3);
    case 2: return Band(kBandCanVel, kAll3);
    case 6: return Band(kBandCanHp, 0x1);
    case -1: return Band(kBandCanGrbx, 0xF);
    case -2: return Band(kBandPress, PressButtons(s.Image));
    case -3: {
      const bool ar = s.Image[5746] == 0 && AbsRelAllowed(s.Image);
      // 0xD shows buttons 0, 2 and 3; button 1 joins them, giving 0xF, when byte 5746 is 0 and
      // AbsRelAllowed agrees.
      return Band(kBandCanPistone, static_cast<uint16_t>(0xD | (ar ? 0x2 : 0)));
    }
    case -4: return Band(kBandWinder, kAll10);
    case -5: return Band(kBandZet, 0x3);
    default: return {};
  }
}

Vc2ModeBandChoice Profinet(const Vc2RemoteState& s) {
  switch (s.Mode) {
    // Mode 1 has its band under telegram 120 alone; with another telegram no mode band is chosen.
    case 1: return s.Telegram == 120 ? Band(kBandPrfnetVel, kAll3) : Vc2ModeBandChoice{};
    case 2:
    case -5: return Band(kBandPrfnetPos, 0x3F);
    case -4: return Band(kBandPress, PressButtons(s.Image));
    case -6: return Band(kBandMdbGrbx, static_cast<uint16_t>(kAll10 & ~Bit(8)));
    case -7: return Band(kBandWinder, kAll10);
    case -8: return Band(kBandZet, 0x3);
    default: return {};
  }
}

Vc2ModeBandChoice Profibus(const Vc2RemoteState& s) {
  switch (s.Mode) {
    case 1:
    case -1: return Band(kBandPrfnetVel, kAll3);
    case 2:
    case -5: return Band(kBandPrfbusPos, 0x7F);
    case -2:
    case -3: return Band(kBandPrfbusTrq, 0x1);
    case -4: return Band(kBandPress, PressButtons(s.Image));
    case -7: return Band(kBandWinder, kAll10);
    case -8: return Band(kBandZet, 0x3);
    default: return {};
  }
}

// The scan stops at width as well as at the first zero, so a name that fills its field without a
// terminator is not read past its end.
std::u16string Name(const char16_t* text, std::size_t width) {
  std::size_t n = 0;
  while (n < width && text[n]) ++n;
  return std::u16string(text, n);
}

std::u16string Decimal(unsigned v) {
  std::u16string s;
  // The body runs before the test so that 0 still gives "0". Digits go in at the front: 17 gives
  // "7", then "17".
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  return s;
}

// Works out an address and reads nothing; the callers take ImageLock around their own reads and
// stores through it.
uint8_t* WordField(Vc2CmdWord w) {
  switch (w) {
    case Vc2CmdWord::Modbus: return _VC2.Live.Bytes + kVc2LiveMdbControlWord;
    case Vc2CmdWord::CiA402: return _VC2.Live.Bytes + kVc2LiveCiA402ControlWord;
    default: return _VC2.Live.Bytes + kVc2LivePrfControlWord1;
  }
}

}  // namespace

Vc2ModeBandChoice Vc2ChooseModeBand(const Vc2RemoteState& s) {
  if (!s.Image) return {};
  switch (s.ControlSource) {
    case 1:
    case 6: return ModbusOrEip(s);
    case 2:
    case 3: return CanOpen(s);
    case 4: return Profinet(s);
    case 5: return Profibus(s);
    default: return {};
  }
}

Vc2ButtonTexts Vc2FunctionButtonTexts(const StateIndicatorRecord& row, unsigned lang, int n, unsigned k,
                                      uint16_t code, bool io) {
  if (lang > 3) lang = 1;
  Vc2ButtonTexts t;
  std::u16string longName = Name(row.LongName[lang], 30);
  const std::u16string shortName = Name(row.ShortName[lang], 20);
  if (code == 0 && lang == 3) longName = u"零值-关闭";
  if (n >= 0) {
    const std::u16string prefix = u"[I." + Decimal(static_cast<unsigned>(n)) + u"]";
    t.Hint = prefix + u" " + longName;
    t.Caption = prefix + shortName;
  } else {
    t.Hint = longName;
    t.Caption = shortName;
  }
  if (io && k >= 1 && (code == FUNC_SELECT_START || code == FUNC_CAM_SELECT)) {
    // Ordinals count from 1 and bits from 0: the second input with FUNC_SELECT_START has k = 2 and
    // gets ": B1/I1".
    const std::u16string d = Decimal(k - 1);
    const std::u16string suffix = code == FUNC_SELECT_START ? u": B" + d + u"/I" + d : u": Bit" + d;
    t.Hint += suffix;
    t.Caption += suffix;
  }
  return t;
}

bool Vc2IoInputPresent(const uint8_t* image, unsigned model, unsigned n) {
  if (!image || n >= kVc2MaxInputs) return false;
  static constexpr unsigned kFlagBit[3] = {2, 3, 11};
  const InputLayout& lay = Vc2InputLayout(model);
  if (n >= lay.Total) return false;
  // Inputs below DigitalOnly need no flag; a shared one exists when the drive flag bit of its slot
  // (2, 3 or 11) is set.
  bool exists = n < lay.DigitalOnly;
  for (unsigned k = 0; k < 3 && !exists; ++k)
    if (lay.Shared[k] == n) exists = (ImgU16(image, kVc2OffDriveFlag1) >> kFlagBit[k]) & 1u;
  // This test comes last because it overrides the result of the two rules above.
  if (model == 1 && n == 7 && (ImgU16(image, kVc2OffSettingFlags2) & 0x40)) exists = false;
  return exists;
}

uint16_t Vc2IoButtonCode(const uint8_t* image, unsigned model, unsigned cls, unsigned n, bool waveGen,
                         unsigned& ordinal) {
  ordinal = 0;
  if (!image || n >= kVc2MaxInputs) return 0;
  static constexpr uint16_t kWaveGenCodes[6] = {1, 3, 0, 0, 0, 4};
  auto assigned = [&](unsigned i) { return ImgU16(image, Vc2InputFields[i].Digital); };
  const uint16_t code = waveGen && n < 6 ? kWaveGenCodes[n] : assigned(n);
  // Counting runs before the checks below, so ordinal is filled even when the result is 0. With
  // codes 1, 14, 3, 14 on inputs 0..3, input 3 gets ordinal 2.
  for (unsigned i = 0; i <= n; ++i)
    if (assigned(i) == code) ++ordinal;
  if (!Vc2IoInputPresent(image, model, n) || code >= InputFunctionCount) return 0;
  if (!((InputFunctionTable[code].ValidityMask >> cls) & 1u)) return 0;
  return code;
}

Vc2ModbusPowerRows Vc2ChooseModbusPowerRows(const uint8_t* image, unsigned model, bool waveGen) {
  Vc2ModbusPowerRows r;
  if (waveGen || !image) return r;
  uint8_t n;
  // Function 5 is looked for first and wins over 4: it hides both Operation and Reset, while 4
  // leaves Reset at row 3. Halt keeps row 6 in either case.
  if (Vc2FindBusInputOfFunction(image, model, 5, n)) {
    r.Power = 5;
    r.Operation = 0;
    r.Reset = 0;
  } else if (Vc2FindBusInputOfFunction(image, model, 4, n)) {
    r.Power = 4;
    r.Operation = 0;
  }
  return r;
}

uint16_t Vc2CommandWord(Vc2CmdWord w) {
  // The lock keeps the two bytes from being read halfway through a store by Vc2ChangeCommandWord.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le16(WordField(w));
}

void Vc2ChangeCommandWord(Vc2CmdWord w, uint16_t set, uint16_t clear, bool write) {
  uint8_t* f = WordField(w);
  uint16_t value;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // Clearing comes before setting, so a bit in both masks ends up set. 0x000F with clear 0x0002
    // and set 0x0010 becomes 0x001D.
    value = static_cast<uint16_t>((byteorder::Le16(f) & ~clear) | set);
    byteorder::PutLe16(f, value);
  }
  if (write) {
    // The write is requested after the lock is released; value still holds the word as it was
    // stored, for the stamp that follows.
    DrvWriteVarFlag(f, false);
    Vc2StampBusWordWrite(value);
  }
}

namespace {
bool CommandInput(uint16_t code, uint8_t& n) {
  if (Vc2ActiveBusSource() != kBusModbus) return false;
  uint8_t image[kDriveImageSize];
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(image, _VC2.DriveImage[0], sizeof image);
  }
  return Vc2FindBusInputOfFunction(image, Vc2DriveModel(), code, n);
}
}  // namespace

bool Vc2ModbusCommandActive(uint8_t bit, uint16_t code) {
  uint8_t n;
  // Reads from the place Vc2ModbusCommand writes to, chosen by the same CommandInput test, so the
  // state shown matches the command given.
  if (CommandInput(code, n)) return (_VxCm.VirtualInputWord >> n) & 1u;
  return (Vc2CommandWord(Vc2CmdWord::Modbus) >> bit) & 1u;
}

void Vc2ModbusCommand(uint8_t bit, uint16_t code, bool on) {
  {
    uint8_t n;
    if (CommandInput(code, n)) {
      const uint16_t m = static_cast<uint16_t>(1u << n);
      // With n = 3 the mask is 0x0008. The other bits must be carried over, because the whole word
      // goes out.
      _VxCm.VirtualInputWord = static_cast<uint16_t>(on ? (_VxCm.VirtualInputWord | m) : (_VxCm.VirtualInputWord & ~m));
      Vc2SendVirtualInputs();
      return;
    }
  }
  Vc2CommandBit(Vc2CmdWord::Modbus, bit, on);
}
