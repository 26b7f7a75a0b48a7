// The microcontroller's USB boot mode (VC2 and AFE lines): writes an
// S-record image, in practice the drive's boot-loader program, through the
// boot device's two pipes with the boot program's command protocol. Runs
// on the USB link thread (TRD_WinUSB_COM) while LinkMode is 0 and
// FlashImageFlags bit 0 is set: the line's cycle calls RxBootCycle once per
// cycle. The user-interface thread only reads the progress, phase and flag
// fields of _UsbFlshDat and writes the requested mode.
//
// Steps (RxBootStepTable, in order): 0 sync 0x55 (0xE6, or 0x80: steps 1-4
// are skipped), 1 inquiry 0x20, 2 device select, 3 clock mode, 4 bit rate
// and its confirmation, 5 erase (0x40, 0x48, blocks 0..37 and 0xFF),
// 6 programming (0x43, 1030-byte 0x50 frames of 1 KiB with a 20 ms pause,
// the end frame), 7 finish (back to LinkMode 1, RxBootFlags bit 4).
//
// Every exchange writes one frame and reads one reply (500 ms each, the
// 0x40 command 7000 ms). A reply counts only when it came in time and its
// first byte is the step's acknowledgement (the inquiry reply must also be
// whole: its length and sum are checked against the bytes received). Any
// other outcome closes the pipes and starts the run again at the sync;
// after the third such restart the run stops with RxBootFlags bit 5 and
// the window reports it and closes the link.
//
// RxBootFlags: bit 0 erase state entered, bit 1 block erase selected,
// bit 2 programming selected, bit 3 the sync was answered with 0x80,
// bit 4 run finished (read and cleared by the main frames), bit 5 the run
// was given up. FlashStatusFlags bit 7: bit-rate confirmation pending;
// bit 4: programming finished.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kRxBootBufferSize = 1123;
constexpr uint32_t kRxBootTimeoutMs = 500;
constexpr uint32_t kRxBootEraseTimeoutMs = 7000;
constexpr uint32_t kRxBootProgramPauseMs = 20;
constexpr uint8_t kRxBootEraseBlocks = 38;
constexpr unsigned kRxBootMaxRestarts = 3;
constexpr uint8_t RXB_GIVEN_UP = 0x20;

// One entry of the step table; a null send function ends it.
struct RxBootStep {
  int (*send)(uint8_t arg);
  uint8_t arg;
  bool (*reply)(const uint8_t* data, uint32_t length);
  void (*entry)();
};
extern const RxBootStep RxBootStepTable[];

void RxBootCycle();
// (0 - byte sum) mod 256.
uint8_t RxBootSum(const uint8_t* frame, std::size_t length);
// Failure handling: cancel and close both pipes; reset the run to step 0.
void RxBootClose();
void RxBootReset();
// A new programming run may restart three times again.
void RxBootResetRestarts();

// The inquiry reply's devices (up to two).
struct RxBootDevice {
  uint8_t Code[4];
  char Name[50];
};
struct RxBootInquiry {
  uint8_t Count = 0;
  RxBootDevice Devices[2];
};
// Parses an inquiry reply; false when it is not whole (first byte 0x30,
// length byte + 3 bytes received at least, zero sum), an announced entry is
// missing or runs past the reply, or a name does not fit its buffer. A
// refused reply leaves out empty (Count 0, every field zero).
bool RxBootParseInquiry(const uint8_t* reply, uint32_t length, RxBootInquiry& out);
const RxBootInquiry& RxBootLastInquiry();

// The boot device's "PIPE01" (write) and "PIPE02" (read) on the bulk OUT
// and bulk IN endpoints of interface 0 of the selected device (libusb, or
// a simulated device): installed into UsbBootDriverHooks().
void RxBootInstallDriver();
