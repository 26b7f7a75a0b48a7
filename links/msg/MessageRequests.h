// Requests of the VC2 line (USB and Ethernet): one builder per request kind
// writes the header word and payload and hands the message to the send
// queue. A builder never waits for the drive. Builders whose guard fails
// send nothing.
//
// Guards:
//   link running  LinkState is 2;
//   link up       LinkFlags[0] bit 0;
//   link ready    link up, the drive not in its boot loader (status bit 0)
//                 and LinkMode 1;
//   polling       link ready and normal communication (LinkFlags[1] bit 3).
#pragma once
#include <cstdint>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"

// What the builders and reply handlers need from other units, called
// through here so that those units (and tests) can supply it.
struct MsgLinkHost {
  // The 8-byte descriptor of a CMD_WRITE_VAR (the dictionary's).
  bool (*buildWriteDescriptor)(const void* address, VarWriteDescriptor& d, uint16_t busType) =
      &DevBuildWriteDescriptor;
  // How that write goes out: by key, by image offset (range write) or not
  // at all (the dictionary's).
  DevWriteRoute (*writeRoute)(const void* address, uint16_t busType, uint32_t& offset, uint32_t& length) =
      &DevWriteRouteOf;
  // Signal code (low byte of the signal id) of oscilloscope channel 0..3;
  // null: the signal id of the live channel configuration.
  uint8_t (*scopeSignalCode)(int channel) = nullptr;
  // A channel record of a CMD_SCOPE_START / CMD_SCOPE_STOP reply, for the
  // oscilloscope's signal descriptors (it also sets the scale to 1/1 for
  // signals 3 and 4). May be null.
  void (*scopeChannelRecord)(int channel, int32_t driveScale, uint16_t attr) = nullptr;
};
MsgLinkHost& DrvHost();

// The program's data version of the VC2 line: major, minor, revision (the
// AFE line's is in its ComxLine).
extern const uint8_t ProgramDataVersion[3];

bool DrvLinkRunning();
bool DrvLinkUp();
bool DrvLinkReady();
bool DrvPollingAllowed();
// The control source the toolbars use (bus type of writes and polls).
uint16_t DrvActiveControlSource();

// ---------------------------------------------------------------- builders
void DrvIdentify();
void DrvSendPoll();
void DrvTerminalSend(uint8_t character);

// CMD_WRITE_VAR of the variable at `field` (image 0, image 1 or the live
// block) with its value from image 0; bit 7 of the flags byte = store.
// Only while view 0 is shown. With store set the value is also copied into
// the saved copy of image 0.
void DrvWriteVar(const void* field, int merge, bool store, uint16_t controlSource);
void DrvWriteVarFlag(const void* field, bool store);
// The send callback of the numeric editors: auto-save bit of the settings.
void DrvSendVar(const void* field);
void DrvSendVarPair(const void* field);
void DrvSendVarSel(const void* field, uint16_t controlSource);
void DrvSendVarNoSave(const void* field);

void DrvSetProc(uint8_t code, uint16_t value);
void DrvRequestBlock(uint8_t code);

// Block writes of the staging image of a TransferDescriptor: one chunk
// (1352 bytes on Ethernet, 1014 otherwise); the CMD_WRITE_BLOCK reply sends
// the next until the whole range went out, then sets Done.
void DrvWriteBlockChunk(TransferDescriptor& t);
// One range of image 0 (with / without the store flag), in as many chunks
// as it needs. Refused with a message box when the field is not in image 0
// or the length is not below 1452 (Ethernet) / 1014 (USB).
void DrvWriteImageRange(const void* field, uint16_t length);
void DrvWriteImageRangeNoSave(const void* field, uint16_t length);

// Count clamped to 1024 on Ethernet, 1017 otherwise, and written back.
void DrvReadImage(uint16_t offset, uint16_t& count);
// A fresh whole-image read (the user-interface thread may call it while the
// link runs): a read-block request still queued is dropped, the reply
// handler's read state is set under _VC2.ImageLock and the first chunk is
// queued. LinkFlags[1] bit 2 is set when the whole image has arrived.
void DrvStartImageRead();
void DrvScopeData();
void DrvScopeStart();
void DrvScopeStop();
void DrvWaveGen(uint8_t subType);
void DrvReadAlarmLog();

// 1: queued, or nothing sent because polling is not allowed (or the list is
// empty or longer than the reply can describe: 32 entries with the extra
// ones); 0: refused because a list is outstanding (try again later).
int DrvReadList(const WatchItem* items, uint16_t count, uint8_t mode);
int DrvReadObject(const WatchItem* item, uint8_t mode);
// Forget the outstanding read list / object read (link loss, firmware end).
void DrvForgetReadList();
void DrvForgetObjectRead();
// For a page that goes away: forgets the outstanding list or object read
// only when it is its own, so that no reply writes through its items.
void DrvForgetReadsOf(const WatchItem* items, uint16_t count);
bool DrvReadListOutstanding();
bool DrvObjectReadOutstanding();
// The page side of an object read: the object's read-back bytes taken
// under _VC2.ImageLock (length within the item's read-back place).
bool DrvTakeObject(const WatchItem* item, void* out, uint16_t length);

void DrvReadFlash(uint32_t address);
void DrvReadEeprom(uint32_t address);
// Start a dump of the drive's flash (from 0xFFF80000 into "FirmFlash.dat")
// or EEPROM (0x100000..0x107FFF into "e2pflash.dat") in the home folder.
void DrvFlashDumpStart();
void DrvEepromDumpStart();

// Firmware transfer through the drive's own loader over the running link.
void DrvFwStart(uint8_t step);
void DrvFwStatus();
void DrvFwBlock(uint32_t index, uint32_t& offset);
void DrvFwEnd();
void DrvFwStep();
void DrvFwFinish();

// Connect sequence, run by the link cycle before each exchange.
void DrvLinkStart();
