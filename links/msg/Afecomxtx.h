// Requests of the AFE line (DeviceType 3, USB only). The AFE speaks the
// VC2 message protocol on the same send queue; its builders are twins of
// the VC2 ones (links/msg/MessageRequests.h) that work on the AFE records: image 0
// and its copies in _AFE, the AFE TransferDescriptor, the AFE status
// record (whose byte 0 the link mirrors in LinkRecords::StatusFlags, so
// the readiness guards read the same way on both lines). Steps that are the
// same on both lines run once, in links/msg/Comxline.h, with the line's records
// and limits.
//
// Differences from the VC2 builders: the identity request carries one byte
// 8; block writes go out in chunks of at most 1014 bytes on every link and
// are not exclusive; image reads ask for at most 1017 bytes; the connect
// sequence starts procedure 5 instead of 10 and also clears the virtual
// input word; the AFE has its own dictionary-entry request, control word
// and alarm reset.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"

// What the AFE layer keeps besides the global records.
struct AfeLayerRecord {
  // The identity page's copy of the identity (AfeIdentityRecord): device
  // code, hardware version, name, "Software Vers: " text. Under
  // _AFE.ImageLock, like the result blocks below.
  CanIdentityRecord Identity;
  std::atomic<uint8_t> I2tTestEnable;
  // The remote control word the AFE is sent with procedure 5; cleared by
  // each connect.
  std::atomic<uint16_t> RemoteControlWord;
  uint8_t ResultBlock1[4];         // block 1: transfer result
  uint8_t I2t[2];                  // block 2: the two I2t bytes
  char CanText1[32];               // block 3
  char CanText2[32];               // block 4
  uint8_t CanRecord[8];            // block 5
  uint8_t PhaseCalState[3];        // block 7
  uint8_t PhaseCalResult[16];
  std::atomic<uint32_t> LastResetTick;  // time of the last alarm-reset pulse
  // Dictionary comparison dump: position in the slot-1 key list and the
  // open "DebCanDiz.dat" (link thread once started).
  uint32_t DumpRow;
  std::FILE* DumpFile;
  std::atomic<uint32_t> DumpRows;  // rows written, for the window
};
AfeLayerRecord& AfeLayer();
// Clears the record (closes a dump file that is open).
void AfeLayerReset();

// Image offset of the AFE control word inside the live block.
uint8_t* AfeControlWordField();

// ---------------------------------------------------------------- builders
void AfeIdentify();
void AfeSendPoll();
void AfeTerminalSend(uint8_t character);
void AfeWriteVar(const void* field, int merge, bool store, uint16_t controlSource);
// Write with the auto-save bit (bit 1 of DriveOptions); the send
// callback of the numeric editors on AFE pages is AfeSendVar.
void AfeSendVarDirect(const void* field);
void AfeSendVar(const void* field);
void AfeSendVarWrap(const void* field);
void AfeSendVarSel(const void* field, uint16_t controlSource);
void AfeSetProc(uint8_t code, uint16_t value);
void AfeRequestBlock(uint8_t code);
void AfeReadAlarmLog();
void AfeScopeData();
void AfeScopeStart();
void AfeScopeStop();
void AfeWaveGen(uint8_t subType);
int AfeReadList(const WatchItem* items, uint16_t count, uint8_t mode);
int AfeReadObject(const WatchItem* item, uint8_t mode);
void AfeForgetReadList();
void AfeForgetObjectRead();
void AfeForgetReadsOf(const WatchItem* items, uint16_t count);
bool AfeReadListOutstanding();
bool AfeObjectReadOutstanding();
// The page side of an object read: the object's read-back bytes taken
// under _AFE.ImageLock (length within the item's read-back place).
bool AfeTakeObject(const WatchItem* item, void* out, uint16_t length);
void AfeReadFlash(uint32_t address);
void AfeReadEeprom(uint32_t address);
// One chunk of the AFE TransferDescriptor's range (at most 1014 bytes).
void AfeWriteBlockChunk(TransferDescriptor& t);
// One range of AFE image 0 with the store flag; refused with a message box
// outside image 0 or from 1014 bytes on.
void AfeWriteImageRange(const void* field, uint16_t length);
// Count clamped to 1017 and written back.
void AfeReadImage(uint16_t offset, uint16_t& count);
// CMD_READ_DICT_ENTRY for the row at the dump's row counter.
void AfeReadDictEntry();
// Connect sequence, run by the AFE cycle before each exchange.
void AfeLinkStart();

// ---------------------------------------------------------------- AFE frame
// Stores the value as the AFE control word and writes it.
void AfeWriteControlWord(uint16_t value);
// The alarm-reset pulse by the toolbars' control source: on Modbus with
// reset mode 1 the configured bit of the virtual-input word (procedure 3),
// otherwise bit 1 of the control word; nothing on I/O.
void AfeResetAlarm();
// Starts the dictionary comparison dump with the first row.
void AfeDictDumpStart();
