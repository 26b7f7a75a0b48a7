// The serial boot mode of the VC1 drive's microcontroller: writes an
// S-record image (_VC1.Vc1FlashData) without help from the drive's own
// firmware. The transmit thread calls ShBootTxStep once per cycle of link
// mode 0 (when the image is no container), the receive thread ShBootRxStep
// after each read.
//
// ShBootStepTable, in order: 0 RTS reset at 9600 baud, 1 bit-rate matching
// (00 00 00 -> 00, 55 -> AA), 2 the boot program (size 08 7C, then echoed
// chunks of 14 bytes), 3 its AA, 4 status 27 -> 37, 5 clock mode 11 01 03,
// 6 new bit rate 3F (06 -> 57600 baud; BF xx: refused), 7/8 4F -> 5F,
// 9 transition 40, 10 stage program, 11 erase selection 48, 12 erase
// program, 13 erase blocks 0..11 and FF, 14 programming selection 43,
// 15 write program, 16 134-byte programming frames, 17 verification
// (52 reads of up to 2048 bytes, when the verify option is on), 18 4F,
// 19 back to the configured baud rate, RTS released, link mode 1.
//
// Common exchange: the receive count is reset, the frame goes out, the
// step waits for the matcher to release the reply semaphore. A time-out
// purges and retries (tries 2 after a success, 3 on entering steps 1 and
// 2); when the tries are spent the run restarts at step 0. After the
// third restart the run is given up (FlashErrorBits VC1_FE_GIVEN_UP, or
// VC1_FE_INCOMPLETE once the erasure began): the window says so and
// disconnects. Verification compares every byte from the start address
// to the end address included, each against the record that holds its
// address (erased 0xFF where no record does).
//
// The four programs sent to the microcontroller are not part of the
// program: the user puts them in the home folder (kShBootProgramFiles);
// they are checked for their sizes before a run, which is refused without
// them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sys/Str.h"

struct ShBootProgramFile {
  const wchar_t* Name;
  uint32_t Size;
};
// Boot program, stage, erase and write programs, in the order sent.
extern const ShBootProgramFile kShBootProgramFiles[4];
enum ShProgram : uint8_t { SH_BOOT_PROGRAM, SH_STAGE_PROGRAM, SH_ERASE_PROGRAM, SH_WRITE_PROGRAM };

enum class ShProgramsStatus : uint8_t { Ok, Missing, WrongSize };
// Reads the four files of the home folder; on failure names the first
// file that is missing or has the wrong size.
ShProgramsStatus ShBootLoadPrograms(UnicodeString& problemPath);
bool ShBootProgramsLoaded();
void ShBootForgetPrograms();
// The four-language message for a refused set of programs.
UnicodeString ShBootProgramsMessage(ShProgramsStatus status, const UnicodeString& path);

// One entry: step (transmit thread, 1 when complete), matcher (receive
// thread, ShMatch), entry (once when the table reaches the step).
enum class ShMatch : uint8_t { Keep, Accept, Discard };
struct ShBootStep {
  int (*Step)();
  ShMatch (*Match)(const uint8_t* data, uint16_t count);
  void (*Entry)();
};
constexpr uint16_t kShBootSteps = 20;
extern const ShBootStep ShBootStepTable[kShBootSteps + 1];

constexpr unsigned kShBootMaxRestarts = 3;
constexpr uint8_t kShBootChunk = 14;
constexpr uint16_t kShVerifyMax = 2048;
constexpr uint32_t kShBootBaud = 9600;
constexpr uint32_t kShWriteBaud = 57600;
constexpr uint32_t kShSetupSteps = 164;  // progress maximum of steps 1..10

void ShBootTxStep();
void ShBootRxStep(uint8_t* buffer, uint16_t& count);
void ShBootReset();
void ShBootRestart();
// A new run: restarts counted from zero, RTS level low.
void ShBootBeginRun();
unsigned ShBootRestarts();
void RtsPulseLowHigh();
void RtsPulseHighLow();
void PulseRtsReset();
uint8_t ShBootRtsLevel();

// Two's complement of the byte sum: the frame then adds up to 0.
uint8_t ShBootSum(const uint8_t* data, std::size_t n);
// Twice the line time of n bytes at ten bits a byte, plus 500 ms.
uint32_t ShBootLongWaitMs(uint32_t n, uint32_t baud);
