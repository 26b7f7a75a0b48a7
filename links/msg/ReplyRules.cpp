#include "links/msg/ReplyRules.h"

#include "links/msg/LinkMessage.h"

namespace {

constexpr uint8_t kStatusOrText = RA_STATUS | RA_TEXT;
constexpr uint8_t kVc1SendData = 9;        // CMD_SEND_DATA of the serial link (links/serial/sercom.h)
constexpr uint8_t kVc1BlockWriteAck = 19;  // a block write's other acknowledgement

constexpr ReplyRule kVc2Rows[] = {
    {CMD_TERMINAL, kStatusOrText, 0},
    {CMD_FW_CONTAINER, RA_OWN | RA_STATUS, 0},  // the boot loader answers with its status
    {CMD_WRITE_VAR, kStatusOrText | RA_OWN, 0},
    {CMD_SET_PROC, kStatusOrText, 0},
    {CMD_WAVEGEN, kStatusOrText, 0},
};

// Everything not listed (poll, terminal, firmware container, data, and the
// codes from 15 on: flash and EEPROM reads, dictionary entries, read lists,
// object reads) takes any reply.
constexpr ReplyRule kUsbCycleRows[] = {
    {CMD_READ_BLOCK, RA_OWN, 0},                 // image bytes
    {CMD_WRITE_VAR, kStatusOrText | RA_OWN, 0},  // acknowledged in any of three ways
    {CMD_READ_ALARM_LOG, RA_OWN, 0},             // alarm memory
    {CMD_WRITE_BLOCK, RA_OWN, 0},                // carries the block transfer on
    {CMD_REQ_BLOCK, RA_OWN, 0},                  // result block
    {CMD_SET_PROC, kStatusOrText, 0},            // no reply of its own
    {CMD_CONNECT, RA_OWN, 0},                    // identity
    {CMD_SCOPE_DATA, RA_OWN, 0},                 // samples
    {CMD_SCOPE_START, RA_OWN, 0},                // channel records
    {CMD_SCOPE_STOP, RA_OWN, 0},                 // channel records
    {CMD_WAVEGEN, kStatusOrText, 0},             // no reply of its own
};

constexpr ReplyRule kVc1Rows[] = {
    {CMD_POLL, kStatusOrText, 0},
    {CMD_TERMINAL, kStatusOrText, 0},
    {CMD_WRITE_BLOCK, RA_OWN, ReplyCodeBit(kVc1BlockWriteAck)},
    {CMD_SET_PROC, kStatusOrText | RA_OWN, 0},
    {kVc1SendData, kStatusOrText | RA_OWN, 0},
    {CMD_WAVEGEN, kStatusOrText | RA_OWN, 0},
};

template <std::size_t N>
constexpr std::size_t Count(const ReplyRule (&)[N]) {
  return N;
}

}  // namespace

const LineReplyRules kVc2ReplyRules = {
    kVc2Rows, Count(kVc2Rows), RA_OWN,
    ReplyCodeBit(CMD_POLL) | ReplyCodeBit(CMD_TERMINAL) | ReplyCodeBit(CMD_FILE_STREAM)};
const LineReplyRules kUsbCycleReplyRules = {kUsbCycleRows, Count(kUsbCycleRows), RA_ANY, 0};
const LineReplyRules kAfeReplyRules = {kUsbCycleRows, Count(kUsbCycleRows), RA_ANY,
                                       ReplyCodeBit(CMD_POLL) | ReplyCodeBit(CMD_TERMINAL)};
const LineReplyRules kVc1ReplyRules = {kVc1Rows, Count(kVc1Rows), RA_OWN, 0};

bool ReplyRuleAnswers(const LineReplyRules& line, uint8_t request, uint8_t reply) {
  uint8_t answers = line.otherAnswers;
  uint64_t also = 0;
  for (std::size_t i = 0; i < line.rowCount; ++i) {
    if (line.rows[i].request == request) {
      answers = line.rows[i].answers;
      also = line.rows[i].alsoCodes;
      break;
    }
  }
  if (answers & RA_ANY) return true;
  if ((answers & RA_STATUS) && reply == CMD_POLL) return true;
  if ((answers & RA_TEXT) && reply == CMD_TERMINAL) return true;
  if ((answers & RA_OWN) && reply == request) return true;
  return (also & ReplyCodeBit(reply)) != 0;
}

bool ReplyRuleUnsolicited(const LineReplyRules& line, uint8_t reply) {
  return (line.unsolicited & ReplyCodeBit(reply)) != 0;
}
