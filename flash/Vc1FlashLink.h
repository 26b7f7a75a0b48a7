// The firmware download of the VC1 line on the serial link threads: the
// transfer of a .cdx container to the drive's boot loader (link mode 0,
// CMD_FW_CONTAINER frames), the flash check that looks for a running drive
// before an S-record image goes through the microcontroller's boot mode
// (link mode 2), and the two tests that decide which path a drive may take.
// The boot mode itself is flash/ShBoot.h.
//
// The window (flash/forms/VC1FlashSH7047.h) only resets the state, asks for
// a link mode and follows the fields of _VC1.Vc1FlashData on its timers;
// the transmit thread runs the cycles, the receive thread the reply. The
// hand-over is single atomic bytes and words, no lock.
//
// CMD_FW_CONTAINER on the VC1 link, [length][2][payload][check]:
//   start  (5 bytes)    0x00
//   record (137 bytes)  0x11 for record 0, 0x01 for the others, the
//                       address (u32, most significant byte first), the
//                       128 data bytes as stored in the container
//   end    (5 bytes)    0x02, never answered
// Reply payload: the sub-command answered (low four bits), the status
// (1 accepted).
//
// Departures from the plain protocol, so a run can never hang unseen:
// a start or record the loader refuses ends the run with "Error flash
// writing!" (error bit 2) instead of waiting forever; a drive lost while
// records are still going out ends with the incomplete-write message
// (error bit 3), and "Write-Ok" is shown only once every record went out
// and the drive left its loader. When the flash check finds no drive in
// 5000 ms it asks the user before trying the boot mode
// (VC1_FS_ASK_BOOT).
#pragma once
#include <cstdint>

// FlashStatusBits of _VC1.Vc1FlashData.
enum : uint16_t {
  VC1_FS_WAITING = 0x0001,       // the flash check looks for a drive
  VC1_FS_INCOMPATIBLE = 0x0002,  // image and drive do not fit
  VC1_FS_START_OUT = 0x0004,     // start frame outstanding
  VC1_FS_BAUD_SET = 0x0008,      // the boot program took the new bit rate
  VC1_FS_BAUD_REFUSED = 0x0010,
  VC1_FS_SETUP_OK = 0x0020,      // boot mode set up
  VC1_FS_WRITTEN = 0x0080,       // every record written
  VC1_FS_VERIFIED = 0x0100,
  VC1_FS_ASK_BOOT = 0x0200,      // no drive in 5000 ms: the user decides on the boot mode
};

// FlashErrorBits, lowest first in the window's messages.
enum : uint32_t {
  VC1_FE_BITRATE = 0x01,     // "Bit rate Error!"
  VC1_FE_VERIFY = 0x02,      // "Flash Verify Error"
  VC1_FE_WRITE = 0x04,       // the loader refused a frame: "Error flash writing!"
  VC1_FE_INCOMPLETE = 0x08,  // the drive stopped answering mid-write
  VC1_FE_GIVEN_UP = 0x10,    // the boot mode never answered (restarts spent)
};

// .cdx flags.
enum : uint8_t { VC1_CDX_ALL_SENT = 0x01, VC1_CDX_START_REQUEST = 0x02, VC1_CDX_TIMEOUT = 0x04 };

// Progress colours (BGR).
constexpr uint32_t kVc1ProgressSetup = 0x0080FF;
constexpr uint32_t kVc1ProgressWrite = 0x008000;
constexpr uint32_t kVc1ProgressVerify = 0xFF8000;

constexpr uint32_t kVc1CheckMaxMs = 5000;
constexpr uint32_t kVc1LoaderWaitMs = 2000;

// --- path tests (user-interface thread and transmit thread)
bool Vc1CdxFitsDrive();
bool Vc1SRecordFitsDrive();
// The container's device code (header 192, most significant byte first).
uint32_t Vc1CdxDeviceCode();

// --- state
// Everything a new run starts from (the window's start button).
void Vc1ResetFlashState();
// Link mode 0 runs the boot protocol on the receive side unless the image
// is a container.
void Vc1SelectFlashProtocol();

// --- transmit thread
void Vc1FlashTxStep();  // mode 0: container transfer or boot protocol
void Vc1CdxTxCycle();
void Vc1CheckTxCycle();
void Vc1CdxStep();
void Vc1CdxResetProgress();
void Vc1CdxLeaveFlashMode();
void Vc1CdxSendStart(bool withRequest);
void Vc1CdxSendRecord(uint32_t index);
void Vc1CdxSendEnd();

// --- receive thread
void Vc1CdxReply(const uint8_t* frame, uint16_t length);

// Fills Vc1Hooks(): FlashTxStep, CheckTxCycle, BootRxStep, ContainerReply.
void Vc1FlashInstallLinkHooks();
