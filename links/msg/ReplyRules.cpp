#include "links/msg/ReplyRules.h"

#include <bit>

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

// The row of `request` (or the default) read the one way both the walk and
// the sets below read it.
constexpr bool RowAnswers(const ReplyRule* rows, std::size_t rowCount, uint8_t other, uint8_t request,
                          uint8_t reply) {
  uint8_t answers = other;
  uint64_t also = 0;
  for (std::size_t i = 0; i < rowCount; ++i) {
    if (rows[i].request == request) {
      answers = rows[i].answers;
      also = rows[i].alsoCodes;
      break;
    }
  }
  if (answers & RA_ANY) return true;
  if ((answers & RA_STATUS) && reply == CMD_POLL) return true;
  if ((answers & RA_TEXT) && reply == CMD_TERMINAL) return true;
  if ((answers & RA_OWN) && reply == request) return true;
  return (also & ReplyCodeBit(reply)) != 0;
}

template <std::size_t N>
constexpr ReplyAnswerSets SetsOf(const ReplyRule (&rows)[N], uint8_t other) {
  ReplyAnswerSets s{};
  for (unsigned request = 0; request < 64; ++request)
    for (unsigned reply = 0; reply < 64; ++reply)
      if (RowAnswers(rows, N, other, static_cast<uint8_t>(request), static_cast<uint8_t>(reply)))
        s.answers[request] |= uint64_t{1} << reply;
  return s;
}

constexpr ReplyAnswerSets kVc2Sets = SetsOf(kVc2Rows, RA_OWN);
constexpr ReplyAnswerSets kUsbCycleSets = SetsOf(kUsbCycleRows, RA_ANY);
constexpr ReplyAnswerSets kVc1Sets = SetsOf(kVc1Rows, RA_OWN);

}  // namespace

const LineReplyRules kVc2ReplyRules = {
    kVc2Rows, Count(kVc2Rows), RA_OWN,
    ReplyCodeBit(CMD_POLL) | ReplyCodeBit(CMD_TERMINAL) | ReplyCodeBit(CMD_FILE_STREAM), &kVc2Sets};
const LineReplyRules kUsbCycleReplyRules = {kUsbCycleRows, Count(kUsbCycleRows), RA_ANY, 0, &kUsbCycleSets};
const LineReplyRules kAfeReplyRules = {kUsbCycleRows, Count(kUsbCycleRows), RA_ANY,
                                       ReplyCodeBit(CMD_POLL) | ReplyCodeBit(CMD_TERMINAL), &kUsbCycleSets};
const LineReplyRules kVc1ReplyRules = {kVc1Rows, Count(kVc1Rows), RA_OWN, 0, &kVc1Sets};

bool ReplyRuleAnswers(const LineReplyRules& line, uint8_t request, uint8_t reply) {
  if (line.sets && request < 64 && reply < 64) return (line.sets->answers[request] >> reply) & 1u;
  return RowAnswers(line.rows, line.rowCount, line.otherAnswers, request, reply);
}

uint64_t ReplyRuleExpected(const LineReplyRules& line, uint64_t requests) {
  if (requests == ~uint64_t{0}) return ~uint64_t{0};
  uint64_t expected = line.unsolicited;
  for (uint64_t left = requests; left != 0; left &= left - 1) {
    const auto request = static_cast<uint8_t>(std::countr_zero(left));
    if (line.sets) {
      expected |= line.sets->answers[request];
    } else {
      for (unsigned reply = 0; reply < 64; ++reply)
        if (RowAnswers(line.rows, line.rowCount, line.otherAnswers, request, static_cast<uint8_t>(reply)))
          expected |= uint64_t{1} << reply;
    }
  }
  return expected;
}

bool ReplyRuleUnsolicited(const LineReplyRules& line, uint8_t reply) {
  return (line.unsolicited & ReplyCodeBit(reply)) != 0;
}
