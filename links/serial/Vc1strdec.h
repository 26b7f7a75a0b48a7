// Replies of the VC1 serial link: the 40-entry reply table, the drive
// status record, the identity and compatibility decision, the image read,
// block-transfer acknowledgements, result blocks, read lists, oscilloscope
// data, the reply-length filter and the drive text decoder.
//
// Handlers run on the link thread that holds the receive side (the receive
// thread, or the transmit thread while the receive thread is parked; see
// links/serial/sercom.h), never on both at once, with a frame whose check bytes were
// verified (frame[0] = length, frame[1] = command, payload from frame[2],
// check bytes at the end). Handlers read the payload through a ByteCursor
// (core/ByteCursor.h). A handler answers false when it refuses the frame
// (too short for what it must carry): it then changed no record, the frame
// is counted in _VC1.Replies.Short, the reply is not signalled, and the
// sender runs into its time-out and tries again.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/LinkRecords.h"

using Vc1ReplyHandler = bool (*)(const uint8_t* frame, uint16_t length);
extern const std::array<Vc1ReplyHandler, 40> Vc1ReplyTable;

bool Vc1OnStatus(const uint8_t* frame, uint16_t length);
bool Vc1OnTerminalText(const uint8_t* frame, uint16_t length);
bool Vc1OnContainer(const uint8_t* frame, uint16_t length);
bool Vc1OnImageChunk(const uint8_t* frame, uint16_t length);
bool Vc1OnWriteVarAck(const uint8_t* frame, uint16_t length);
bool Vc1OnAlarmLog(const uint8_t* frame, uint16_t length);
bool Vc1OnWriteBlockAck(const uint8_t* frame, uint16_t length);
bool Vc1OnResultBlock(const uint8_t* frame, uint16_t length);
bool Vc1OnIdentity(const uint8_t* frame, uint16_t length);
bool Vc1OnScopeData(const uint8_t* frame, uint16_t length);
bool Vc1OnScopeStart(const uint8_t* frame, uint16_t length);
bool Vc1OnWriteDataAck(const uint8_t* frame, uint16_t length);
bool Vc1OnReadList(const uint8_t* frame, uint16_t length);

// Decodes a 28-byte status block (drive byte order) for the firmware
// version word (major * 256 + minor): the old layout below 0x0309.
Vc1StatusRecord Vc1DecodeStatus(const uint8_t* block, uint16_t firmwareVersion);
// Decodes and stores it in _VC1.Status (under the image lock) and the
// flags mirror.
void Vc1StoreStatus(const uint8_t* block);

void Vc1UpdateReplyLength(uint16_t count);
// True when a generator setting differs from its last sent value; that
// value is then remembered as sent.
bool Vc1WaveGenChange(uint8_t& subType, uint16_t& value);

// The drive's text message (a format with big-endian packed arguments:
// 4 bytes for c d i o p u x X, 8-byte doubles for e E f g G, inline
// strings for s, nothing for n and %) formatted into out, at most
// outSize - 1 characters, zero-terminated. Returns the characters written.
std::size_t Vc1FormatDriveText(char* out, std::size_t outSize, const uint8_t* message, std::size_t length);

// Filler of the callback slot of the VC1 dictionary rows.
int Vc1NoAction();
