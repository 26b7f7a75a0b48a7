// Replies of the VC2 line, dispatched by the link thread through
// DrvReplyTable by the command code of the reply's header word. Handlers
// write what the drive sent into the line's records: status, identity,
// images, terminal ring, result blocks, capture ring, polled values and
// dump files. Blocks that the user-interface thread compares or copies are
// written under _VC2.ImageLock (the capture ring under its CaptureLock).
//
// Every handler gets the reply bytes (header included) and the number of
// bytes received, and reads them through a ByteCursor (core/ByteCursor.h)
// into locals before it writes a record: a reply too short for its fields
// or for the counts and lengths it announces changes nothing and is counted
// in _VC2.Replies.Short (an image or dump chunk is then asked for again).
// Offsets or lengths that do not fit the target table are not written.
#pragma once
#include <cstdint>

#include "core/LinkRecords.h"

using MsgReplyHandler = void (*)(const uint8_t* reply, uint32_t length);

struct MsgReplyTableRecord {
  MsgReplyHandler Handler[32];
  uint16_t Count;  // replies with a code not below it are rejected
};
extern const MsgReplyTableRecord DrvReplyTable;

// Checks the header (at least 2 bytes, code below the table count) and
// calls the handler. False when the reply was not dispatched.
bool DrvDispatchReply(const uint8_t* reply, uint32_t length);

// Copies and normalises a status record (48 bytes of a status reply; the
// status part of a CMD_REQ_BLOCK reply when fromBlock). Returns the number
// of status bytes the reply holds (48, or 32 / 40 by the drive model inside
// a block); 0 when the source is too short (dst unchanged).
uint16_t DrvParseStatus(const uint8_t* src, uint32_t srcLength, DriveStatusRecord& dst, bool fromBlock);

// One oscilloscope sample (four 32-bit raw values) as four doubles, by the
// channels' attribute words (bits 4..5 kind: 0 integer, 1 bit, 2 float,
// 3 left unchanged; bit 6 unsigned; bits 7..12 bit number).
void DrvConvertSample(double values[4], const uint8_t sample[16], const uint16_t attr[4]);
// The same with the attribute words of the current capture.
void DrvConvertSample(double values[4], const uint8_t sample[16]);

void DrvOnStatus(const uint8_t* reply, uint32_t length);
void DrvOnTerminal(const uint8_t* reply, uint32_t length);
void DrvOnFwContainer(const uint8_t* reply, uint32_t length);
void DrvOnReadBlock(const uint8_t* reply, uint32_t length);
void DrvOnWriteVar(const uint8_t* reply, uint32_t length);
void DrvOnAlarmLog(const uint8_t* reply, uint32_t length);
void DrvOnWriteBlock(const uint8_t* reply, uint32_t length);
void DrvOnRequestBlock(const uint8_t* reply, uint32_t length);
void DrvOnConnect(const uint8_t* reply, uint32_t length);
void DrvOnScopeData(const uint8_t* reply, uint32_t length);
void DrvOnScopeStart(const uint8_t* reply, uint32_t length);
void DrvOnScopeStop(const uint8_t* reply, uint32_t length);
void DrvOnReadFlash(const uint8_t* reply, uint32_t length);
void DrvOnFileStream(const uint8_t* reply, uint32_t length);
void DrvOnReadEeprom(const uint8_t* reply, uint32_t length);
void DrvOnReadList(const uint8_t* reply, uint32_t length);
void DrvOnReadObject(const uint8_t* reply, uint32_t length);
void DrvIgnoreReply(const uint8_t* reply, uint32_t length);

// Decodes a drive text message (format and packed arguments) into the
// terminal ring; the text is capped at 299 characters.
void DrvAppendTerminalText(const uint8_t* message, uint32_t length);
