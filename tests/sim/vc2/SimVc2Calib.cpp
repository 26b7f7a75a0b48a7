/*
 * Builds the scripted payloads of the calibration procedures. Each block function appends its
 * fields to a byte vector, so the order of the calls is the order on the wire; each script
 * function sets the block number and lists such payloads in sending order, running steps first and
 * the finished one last, unless the cogging search is made to fail.
 */
#include "tests/sim/vc2/SimVc2Calib.h"

#include <algorithm>
#include <cstring>

namespace simvc2 {

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first; the wider writers build on this one by sending their low half first, which keeps
// them little-endian as well.
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}
void Put64(Bytes& b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}
void PutFloat(Bytes& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put32(b, u);
}

}  // namespace

Bytes CoggingBlock(uint8_t state, uint8_t code, uint16_t position, int32_t counter, uint16_t writePos,
                   const Bytes& bytes) {
  Bytes b = {state, code};
  Put16(b, position);
  Put32(b, static_cast<uint32_t>(counter));
  Put16(b, writePos);
  // The count is one less than the bytes sent, so 16 bytes give 15. No bytes and one byte both
  // give 0; only the payload's length tells them apart.
  Put16(b, static_cast<uint16_t>(bytes.empty() ? 0 : bytes.size() - 1));
  b.insert(b.end(), bytes.begin(), bytes.end());
  return b;
}

TSimVc2Drive::ProcScript CoggingScript(const Bytes& table, unsigned chunk, bool failSearch) {
  TSimVc2Drive::ProcScript s;
  s.block = 9;
  if (failSearch) {
    // The counter runs 100000, 150000, 200000, 250000, passing 196,608 at the third step, while
    // the state stays 1.
    for (int32_t k = 0; k < 4; ++k) s.steps.push_back(CoggingBlock(1, 6, 0, 100000 + 50000 * k, 0, {}));
    return s;
  }
  // A chunk of 0 would never advance the loop below.
  if (chunk == 0) chunk = 16;
  s.steps.push_back(CoggingBlock(1, 6, 1000, 10, 0, {}));
  s.steps.push_back(CoggingBlock(1, 6, 2000, 20, 0, {}));
  for (unsigned p = 0; p < table.size(); p += chunk) {
    // The last chunk may be shorter: 40 bytes in chunks of 16 go as 16, 16 and 8.
    const unsigned n = std::min<unsigned>(chunk, static_cast<unsigned>(table.size()) - p);
    const Bytes part(table.begin() + p, table.begin() + p + n);
    // The position follows the table index, 256 per entry: p = 16 gives 4096. It fits 16 bits up
    // to p = 255.
    s.steps.push_back(CoggingBlock(2, 6, static_cast<uint16_t>(256 * p), 30, static_cast<uint16_t>(p), part));
  }
  s.steps.push_back(CoggingBlock(5, 6, 0, 30, 0, {}));
  return s;
}

Bytes SinCosBlock(uint8_t state, int16_t sinOffset, int16_t cosOffset, float sinGain, float cosGain) {
  Bytes b = {state, 0};
  Put16(b, static_cast<uint16_t>(sinOffset));
  Put16(b, static_cast<uint16_t>(cosOffset));
  PutFloat(b, sinGain);
  PutFloat(b, cosGain);
  return b;
}

TSimVc2Drive::ProcScript SinCosScript(int16_t sinOffset, int16_t cosOffset, float sinGain, float cosGain,
                                      unsigned steps) {
  TSimVc2Drive::ProcScript s;
  s.block = 13;
  for (unsigned k = 0; k < steps; ++k) s.steps.push_back(SinCosBlock(1, 0, 0, 0, 0));
  s.steps.push_back(SinCosBlock(3, sinOffset, cosOffset, sinGain, cosGain));
  return s;
}

Bytes LinearBlock(uint8_t flags, const LinearValues& v, uint8_t code) {
  // The state byte is 1 in the finished block too, so only the flags tell it from a running one.
  Bytes b = {1, code, flags};
  Put64(b, static_cast<uint64_t>(v.P1));
  Put64(b, static_cast<uint64_t>(v.P2));
  Put32(b, static_cast<uint32_t>(v.S1));
  Put32(b, static_cast<uint32_t>(v.S2));
  Put32(b, static_cast<uint32_t>(v.S3));
  Put32(b, static_cast<uint32_t>(v.S4));
  Put64(b, static_cast<uint64_t>(v.P3));
  Put64(b, static_cast<uint64_t>(v.P4));
  return b;
}

TSimVc2Drive::ProcScript LinearScript(const LinearValues& v, unsigned steps, bool directionError) {
  TSimVc2Drive::ProcScript s;
  s.block = 17;
  for (unsigned k = 0; k < steps; ++k) s.steps.push_back(LinearBlock(0, LinearValues{}));
  s.steps.push_back(LinearBlock(static_cast<uint8_t>(directionError ? 3 : 1), v));
  return s;
}

Bytes PosSensorBlock(uint8_t step, uint8_t polePairs, uint16_t angle, uint8_t code) {
  // The angle goes high byte first, unlike the fields of the other blocks: 0x1234 is sent as 12
  // 34.
  return {step, polePairs, static_cast<uint8_t>(angle >> 8), static_cast<uint8_t>(angle), code};
}

TSimVc2Drive::ProcScript PosSensorScript(uint8_t polePairs, uint16_t angle) {
  TSimVc2Drive::ProcScript s;
  s.block = 2;
  // The pole pairs read 0 in steps 0 and 1 and are known from step 2 on; the angle climbs by 4096
  // a step to 20480, and the real result comes only with step 6.
  for (uint8_t step = 0; step < 6; ++step)
    s.steps.push_back(PosSensorBlock(step, step >= 2 ? polePairs : 0, static_cast<uint16_t>(4096 * step), 3));
  s.steps.push_back(PosSensorBlock(6, polePairs, angle, 3));
  return s;
}

}  // namespace simvc2
