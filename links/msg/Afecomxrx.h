// Replies of the AFE line, dispatched by the AFE USB cycle through
// AfeReplyTable (35 entries) by the reply's command code. The handlers are
// twins of the VC2 ones (links/msg/MessageReplies.h) that write the AFE records
// (status, images, transfer descriptor, result blocks) under _AFE.ImageLock;
// the oscilloscope, terminal and dump handlers are the VC2 ones. Handlers
// that differ only in those records share their steps with the VC2 ones
// (links/msg/Comxline.h).
//
// Every handler reads through a ByteCursor and writes nothing from a reply
// too short for its fields; such a reply is counted in _AFE.Replies.Short.
#pragma once
#include <cstdint>

#include "links/msg/MessageReplies.h"

struct AfeReplyTableRecord {
  MsgReplyHandler Handler[35];
  uint16_t Count;
};
extern const AfeReplyTableRecord AfeReplyTable;

// Checks the header and calls the handler; false when not dispatched.
bool AfeDispatchReply(const uint8_t* reply, uint32_t length);

void AfeOnStatus(const uint8_t* reply, uint32_t length);
void AfeOnTerminal(const uint8_t* reply, uint32_t length);
void AfeIgnoreReply(const uint8_t* reply, uint32_t length);
void AfeOnReadBlock(const uint8_t* reply, uint32_t length);
void AfeOnWriteVar(const uint8_t* reply, uint32_t length);
void AfeOnAlarmLog(const uint8_t* reply, uint32_t length);
void AfeOnWriteBlock(const uint8_t* reply, uint32_t length);
void AfeOnRequestBlock(const uint8_t* reply, uint32_t length);
void AfeOnConnect(const uint8_t* reply, uint32_t length);
void AfeOnScopeData(const uint8_t* reply, uint32_t length);
void AfeOnScopeStart(const uint8_t* reply, uint32_t length);
void AfeOnScopeStop(const uint8_t* reply, uint32_t length);
void AfeOnReadFlash(const uint8_t* reply, uint32_t length);
void AfeOnReadEeprom(const uint8_t* reply, uint32_t length);
void AfeOnDictEntry(const uint8_t* reply, uint32_t length);
void AfeOnReadList(const uint8_t* reply, uint32_t length);
void AfeOnReadObject(const uint8_t* reply, uint32_t length);

// The AFE alarm word's first alarm: the lowest set bit i (0..21), with bit
// 7 set when i is a fault (mask 0x273FFF); 0 without alarms; 22 when only
// higher bits are set.
uint8_t AfeFirstAlarmCode(uint32_t alarmWord);
