/*
 * Maps a positioning flag to its field, bit and hex width, and derives both the control
 * configuration and the direct bit write from that one mapping. A flag control and a call to
 * Vc1SetPositionFlag therefore address the same bit. Cia402Rounding, for example, is bit 2 of the
 * byte field, mask 0x04, shown with two hex digits.
 */
#include "vc1/pages/Vc1PositionFlags.h"

Vc1PositionFlagBit Vc1PositionFlagOf(Vc1PositionFlag flag) {
  switch (flag) {
    case Vc1PositionFlag::MdbReversed: return {&Vc1Fields::kMdbPositionFlags, 0, 4};
    case Vc1PositionFlag::MdbLimits: return {&Vc1Fields::kMdbPositionFlags, 1, 4};
    case Vc1PositionFlag::MdbPositionTorqueLimit: return {&Vc1Fields::kMdbPositionFlags, 2, 4};
    case Vc1PositionFlag::MdbRounding: return {&Vc1Fields::kMdbPositionFlags, 3, 4};
    case Vc1PositionFlag::MdbInput1: return {&Vc1Fields::kMdbPositionFlags, 4, 4};
    case Vc1PositionFlag::Cia402Limits: return {&Vc1Fields::kCia402PositionFlags, 0, 2};
    case Vc1PositionFlag::Cia402PositionTorqueLimit: return {&Vc1Fields::kCia402PositionFlags, 1, 2};
    case Vc1PositionFlag::Cia402Rounding: return {&Vc1Fields::kCia402PositionFlags, 2, 2};
    case Vc1PositionFlag::Cia402Input1: return {&Vc1Fields::kCia402PositionFlags, 3, 2};
  }
  // Reached just for a value that is no enumerator. It answers the same bit as MdbReversed, so the
  // field pointer is never null for the two callers below.
  return {&Vc1Fields::kMdbPositionFlags, 0, 4};
}

PageFlagBit::Config Vc1PositionFlagConfig(Vc1PositionFlag flag, PageFlagBit::Follow follow) {
  const Vc1PositionFlagBit b = Vc1PositionFlagOf(flag);
  PageFlagBit::Config c;
  c.offset = b.field->offset;
  c.size = static_cast<uint8_t>(b.field->size);
  c.bit = b.bit;
  c.hexDigits = b.hexDigits;
  c.follow = follow;
  return c;
}

uint16_t Vc1SetPositionFlag(TPageFrame* frame, Vc1PositionFlag flag, bool on) {
  const Vc1PositionFlagBit b = Vc1PositionFlagOf(flag);
  return PageFlagBit::SetBit(frame, b.field->offset, static_cast<uint8_t>(b.field->size), b.bit, on);
}
