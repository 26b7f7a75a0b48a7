// The USB exchange cycles of the VC2 line (DeviceType 1); the AFE twin is
// in links/usb/Afeusbtxrx.h and runs on the same engine. The link thread
// TRD_WinUSB_COM calls the line's cycle again and again while LinkState is
// 2. One call is one exchange: the next message of the send queue (or a
// keep-alive) goes to the bulk OUT pipe, the reply is read from the bulk IN
// pipe, checked and handed to the line's reply table.
//
// Failures (write failure, read time-out, wrong reply code, length
// mismatch, unknown code) are counted since the last connect or closure
// and are not cleared by successful exchanges: the fifth (VC2) or fourth
// (AFE) closes the device; a later cycle reopens it once the device list
// reports it present, and the drive is identified and read again. When
// the first reopen after such a closure in LinkMode 1 finds the device
// gone, the link reports it lost (UsbDeviceLost, links/usb/usbcom.h).
#pragma once
#include <cstdint>

struct ComxLine;
struct LinkMessage;
struct ReplyCounters;

// What the cycles take from other units, replaceable by tests.
struct UsbCycleHooks {
  // A pause of the cycle; null: a wait on the link's stop event (a stop
  // ends it early).
  void (*pause)(uint32_t ms) = nullptr;
  // Firmware download: the microcontroller boot-mode cycle and the check
  // that the loaded firmware suits the drive. Unset: the cycle only pauses
  // 1 ms; the firmware does not fit. afeFlashCycle replaces the AFE
  // boot-loader cycle (AfeFlashCycle) when set.
  void (*rxBootCycle)() = nullptr;
  void (*afeFlashCycle)() = nullptr;
  bool (*firmwareFitsDrive)() = nullptr;
};
UsbCycleHooks& UsbCycleHost();
void UsbCyclePause(uint32_t ms);
// While the link runs, reopens the selected device once the device list
// holds it again (and marks it in use).
void UsbReopenSelected();
// LinkMode 0 runs the microcontroller boot mode (rxBootCycle) while the
// loaded image is for it (FlashImageFlags bit 0), else the transfer
// through the drive's boot loader.
bool UsbBootModeImage();
// Takes over the requested LinkMode (a change from 1 to 0 clears the queue
// with the line's clearQueue) and reports the change.
void UsbFollowRequestedMode(void (*clearQueue)());

// The drive model bits the link decodes status replies with (see
// LinkRecords::DecodeModelBits): DrvStartDecodeModel at the link's start
// (user-interface thread, before the link thread runs) from the settings;
// DrvNoteIdentityModel after an identity reply (link thread) from the
// drive's device code (787556 0, 787587 8, 787600 0x10, 787603 0x18; an
// unknown code keeps the bits).
void DrvStartDecodeModel();
void DrvNoteIdentityModel();

// Reply codes the cycle accepts for a request code (kUsbCycleReplyRules,
// links/msg/ReplyRules.h).
bool DrvReplyMatchesRequest(uint8_t requestCode, uint8_t replyCode);

// The dispatch gate of both lines and both transports: a reply is handed
// to its handler only when the drive may send it now, as the answer to a
// request in flight or as one it sends by itself (status, terminal text
// and, on the VC2 line, the drive text stream). Which reply answers which
// request is the line's table in links/msg/ReplyRules.h. On the VC2 line a
// damaged header that turns one reply into another therefore reaches no
// handler; the AFE drive may answer several requests with any reply.
bool DrvReplyUnsolicited(uint8_t replyCode, bool afe);
bool DrvReplyAnswers(uint8_t requestCode, uint8_t replyCode, bool afe = false);
// Bit n of requestMask: a request of code n is in flight.
constexpr uint64_t kAnyRequest = ~uint64_t{0};
bool DrvReplyExpected(uint64_t requestMask, uint8_t replyCode, bool afe);
// The reply codes below 64 DrvReplyExpected lets through for requestMask
// (bit n: code n), for a read of several replies.
uint64_t DrvRepliesExpected(uint64_t requestMask, bool afe);

void DrvUsbCycle();
void DrvUsbExchange();

// The framing of one reply of `received` bytes read for a request, before
// any handler sees it: Short when it is cut (fewer than 2 bytes, or fewer
// than its header states), Dropped when its header states fewer bytes than
// arrived, Unexpected when its code has no handler, does not answer the
// request (matches, when given) or does not pass the dispatch gate;
// Accepted otherwise, with replyCode its code. The receive cycles count
// the first three in the line's ReplyCounters (UsbCountReplyFrame).
enum class UsbReplyFrame : uint8_t { Accepted, Short, Dropped, Unexpected };
UsbReplyFrame UsbCheckReplyFrame(const uint8_t* reply, uint32_t received, uint8_t deviceType, uint8_t requestCode,
                                 uint16_t handlerCount, bool (*matches)(uint8_t, uint8_t), bool afe,
                                 uint8_t& replyCode);
void UsbCountReplyFrame(UsbReplyFrame frame, ReplyCounters& counters);

// A bare keep-alive written when the link may rest (links/msg/LinkRest.h) is
// answered while it rests: its reply is read when the rest ends, before
// anything else goes out (one wake-up a keep-alive, not two). The other
// cycles of the link thread (the firmware transfers) first take that
// reply with UsbFinishDeferredPoll; the link thread drops it when it ends
// (UsbDropDeferredPoll: read and thrown away), a link start forgets it
// (UsbForgetDeferredPoll, before the link thread cycles).
void UsbFinishDeferredPoll();
void UsbDropDeferredPoll();
void UsbForgetDeferredPoll();

// The engine both lines' exchanges run on.
struct UsbLineOps {
  bool afe;                                  // AFE rules: 400 ms always, 4 failures, no loader branch
  void (*linkStart)();
  void (*scopeData)();
  LinkMessage* (*nextRequest)();
  void (*dropHead)();
  void (*clearQueue)();
  void (*forgetReads)();
  bool (*matches)(uint8_t requestCode, uint8_t replyCode);
  void (*const* handlers)(const uint8_t* reply, uint32_t length);
  uint16_t handlerCount;
  const ComxLine& (*line)();                 // the line's records (its refused replies)
};
void UsbLineExchange(const UsbLineOps& ops);
