// Builders of capture files of every layout, written out field by field so
// that the tests do not lean on the writer they check.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "scope/files/CaptureFiles.h"
#include "tests/scope/ScopeFixture.h"
#include "tests/support/Bytes.h"

namespace capturetest {

// CRC-16/MODBUS bit by bit.
inline uint16_t RefCrc(const uint8_t* p, std::size_t n) {
  uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}
inline void SealCrc(std::vector<uint8_t>& f) { PutLe16(f.data(), RefCrc(f.data() + 2, f.size() - 2)); }

// Sets the check word at 0 so that the ones-complement sum of the file is 0xFFFF.
inline void SealSum(std::vector<uint8_t>& f) {
  PutLe16(f.data(), 0);
  uint32_t s = 0;
  for (std::size_t i = 0; i < f.size(); i += 2) {
    s += f[i] | (i + 1 < f.size() ? f[i + 1] << 8 : 0);
    s = (s & 0xFFFF) + (s >> 16);
  }
  PutLe16(f.data(), static_cast<uint16_t>(~s));
}

inline OscSample Sample(double a, double b = 0, double c = 0, double d = 0) { return OscSample{{a, b, c, d}}; }

inline void PutSamples(std::vector<uint8_t>& f, const std::vector<OscSample>& s) {
  const std::size_t at = f.size();
  f.resize(at + s.size() * 32);
  if (!s.empty()) std::memcpy(f.data() + at, s.data(), s.size() * 32);
}

inline void PutU16Text(std::vector<uint8_t>& f, std::size_t at, const std::u16string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) PutLe16(&f[at + 2 * i], s[i]);
}

// A KVN file: tag, count, four channel records (signal position, colour),
// trigger fields and the time-base index, then the samples.
inline std::vector<uint8_t> KvnFile(const uint8_t position[4], uint8_t timeIndex, const std::vector<OscSample>& s) {
  std::vector<uint8_t> f(128, 0);
  f[2] = 1;
  std::memcpy(&f[3], "KVN", 3);
  PutLe32(&f[28], static_cast<uint32_t>(s.size()));
  for (int c = 0; c < 4; ++c) {
    uint8_t* r = &f[32 + 16 * c];
    PutLe32(r, 1000);
    PutLe32(r + 4, static_cast<uint32_t>(-1000));
    PutLe32(r + 8, 0x00112233u + c);
    r[12] = 1;
    r[14] = 1;
    r[15] = position[c];
  }
  const float half = 0.5f;
  std::memcpy(&f[96], &half, 4);
  std::memcpy(&f[100], &half, 4);
  PutLe32(&f[104], 500);
  PutLe32(&f[108], static_cast<uint32_t>(-500));
  PutLe32(&f[116], 2000);
  f[120] = 0x05;
  f[125] = 1;
  f[126] = timeIndex;
  PutSamples(f, s);
  SealSum(f);
  return f;
}

// A 112-byte configuration with the given signal ids, valid elsewhere.
inline OscChannelConfig Config(uint16_t timeIndex = 1) {
  OscChannelConfig c;
  OscDefaultChannelConfig(&c);
  c.SampleTimeIndex = timeIndex;
  return c;
}

inline std::vector<uint8_t> ModelTagFile(uint8_t family, const char* name, uint8_t version, const OscChannelConfig& c,
                                         const std::vector<OscSample>& s) {
  std::vector<uint8_t> f(144, 0);
  f[2] = family;
  std::memcpy(&f[3], name, std::strlen(name));
  f[18] = version;
  PutLe32(&f[28], static_cast<uint32_t>(s.size()));
  std::memcpy(&f[32], &c, sizeof c);
  PutSamples(f, s);
  SealSum(f);
  return f;
}

// Version 1: 8-bit names of n languages, units, period and texts.
inline std::vector<uint8_t> Version1File(uint8_t languages, const std::vector<std::string>& names,
                                         const std::vector<OscSample>& s, double period = 0.002) {
  std::vector<uint8_t> f(856, 0);
  f[2] = 1;
  f[4] = 6;
  PutLe32(&f[32], static_cast<uint32_t>(s.size()));
  const OscChannelConfig c = Config();
  std::memcpy(&f[36], &c, sizeof c);
  f[148] = languages;
  for (std::size_t i = 0; i < names.size() && i < 12; ++i) {  // channel-major, three per channel
    const std::string& n = names[i];
    std::memcpy(&f[149 + 150 * (i / 3) + 50 * (i % 3)], n.data(), std::min<std::size_t>(n.size(), 50));
  }
  std::memcpy(&f[749], "rpm", 3);
  std::memcpy(&f[759], "mm/s", 4);
  std::memcpy(&f[832], &period, 8);
  std::memcpy(&f[840], "2", 1);
  std::memcpy(&f[850], "ms", 2);
  PutSamples(f, s);
  SealCrc(f);
  return f;
}

// Version 2 or 3 with the given header pieces (the FFT configuration only in 3).
inline std::vector<uint8_t> Version23File(int version, const OscChannelConfig& c, const OscFftConfig& fft,
                                          const std::vector<OscSample>& s) {
  std::vector<uint8_t> f(version == 3 ? 2016 : 1952, 0);
  f[2] = static_cast<uint8_t>(version);
  f[4] = 6;
  PutLe32(&f[32], static_cast<uint32_t>(s.size()));
  std::memcpy(&f[36], &c, sizeof c);
  f[148] = 4;
  for (int ch = 0; ch < 4; ++ch)
    for (int l = 0; l < 4; ++l) PutU16Text(f, 150 + 400 * ch + 100 * l, u"Name" + std::u16string(1, u'0' + ch));
  PutU16Text(f, 1750, u"rpm");
  const double period = 0.0005;
  std::memcpy(&f[1912], &period, 8);
  PutU16Text(f, 1920, u"500");
  PutU16Text(f, 1940, u"us");
  if (version == 3) std::memcpy(&f[1952], &fft, sizeof fft);
  PutSamples(f, s);
  SealCrc(f);
  return f;
}

inline std::u16string Field(const char16_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len]) ++len;
  return std::u16string(p, len);
}

}  // namespace capturetest
