// The packed VC1 sample stream: decoding, the cursor across replies, the
// predictor, and the drive's encoder read back; the ones-complement sum.
#include <random>

#include "ScopeFixture.h"
#include "sim/vc1/SimVc1Packed.h"
#include "tests/links/vc1/Vc1TestSupport.h"
#include "tests/scope/Vc1ScopeFixture.h"

using namespace scopetest;

namespace {

// Bits least significant first, written by hand from the stream's layout.
struct BitStream {
  std::vector<uint8_t> bytes;
  std::size_t bits = 0;
  void Put(uint32_t v, unsigned n) {
    for (unsigned i = 0; i < n; ++i, ++bits) {
      if (bits / 8 >= bytes.size()) bytes.push_back(0);
      if ((v >> i) & 1u) bytes[bits / 8] |= static_cast<uint8_t>(1u << (bits % 8));
    }
  }
  void Sample(const uint8_t codes[4], const uint32_t values[4]) {
    static const unsigned w[4] = {4, 7, 10, 32};
    for (int c = 0; c < 4; ++c) Put(codes[c], 2);
    for (int c = 0; c < 4; ++c) Put(values[c], w[codes[c]]);
  }
};

struct Decoded {
  bool ok;
  int32_t v[4];
  uint16_t byte;
  uint8_t bit;
};

Decoded Decode(const std::vector<uint8_t>& d, uint16_t byte = 0, uint8_t bit = 0, std::size_t length = SIZE_MAX) {
  Decoded r{false, {111, 222, 333, 444}, byte, bit};
  r.ok = OscUnpackSamples(d.data(), r.byte, r.bit, r.v, static_cast<uint16_t>(std::min(length, d.size())));
  return r;
}

}  // namespace

TEST(Packed, WidthCodesAndSignExtension) {
  struct Case {
    uint8_t codes[4];
    uint32_t raw[4];
    int32_t want[4];
  } cases[] = {
      {{3, 0, 0, 0}, {0xFFFFFFFFu, 0x8, 0x7, 0x0}, {-1, -8, 7, 0}},
      {{1, 1, 2, 2}, {0x40, 0x3F, 0x200, 0x1FF}, {-64, 63, -512, 511}},
      {{0, 3, 0, 3}, {0xF, 0x80000000u, 0x1, 0x7FFFFFFF}, {-1, INT32_MIN, 1, INT32_MAX}},
  };
  for (const auto& c : cases) {
    BitStream s;
    s.Sample(c.codes, c.raw);
    s.Put(0, 8);  // the byte after the sample
    const Decoded d = Decode(s.bytes);
    ASSERT_TRUE(d.ok);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(d.v[ch], c.want[ch]) << "channel " << ch;
  }
}

// Codes from bit 6 take two bytes; the values start at the next byte with
// the same bit index.
TEST(Packed, SampleStartingAtBit6SpansTheByteBoundary) {
  BitStream s;
  s.Put(0x2A, 6);  // the end of an earlier sample
  const uint8_t codes[4] = {2, 0, 1, 0};
  const uint32_t raw[4] = {0x255, 0x5, 0x6A, 0x9};
  s.Sample(codes, raw);
  s.Put(0, 8);
  const Decoded d = Decode(s.bytes, 0, 6);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.v[0], 0x255 - 0x400);
  EXPECT_EQ(d.v[1], 5);
  EXPECT_EQ(d.v[2], 0x6A - 0x80);
  EXPECT_EQ(d.v[3], -7);
  const std::size_t end = 6 + 8 + 10 + 4 + 7 + 4;
  EXPECT_EQ(d.byte, end / 8);
  EXPECT_EQ(d.bit, end % 8);
}

TEST(Packed, IncompleteSampleLeavesCursorAndValuesUntouched) {
  BitStream s;
  const uint8_t codes[4] = {0, 0, 0, 0};
  const uint32_t raw[4] = {1, 2, 3, 4};
  s.Sample(codes, raw);  // exactly three bytes
  ASSERT_EQ(s.bytes.size(), 3u);
  for (std::size_t len : {0u, 1u, 2u, 3u}) {
    const Decoded d = Decode(s.bytes, 0, 0, len);
    EXPECT_FALSE(d.ok) << len;
    EXPECT_EQ(d.byte, 0);
    EXPECT_EQ(d.bit, 0);
    EXPECT_EQ(d.v[0], 111);
  }
  // Ending on a byte boundary, the sample waits for one more byte.
  s.Put(0, 8);
  const Decoded d = Decode(s.bytes);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.byte, 3);
  EXPECT_EQ(d.bit, 0);
  EXPECT_FALSE(Decode(s.bytes, 7, 0).ok);  // cursor beyond the data
  EXPECT_FALSE(Decode(s.bytes, 0, 8).ok);  // not a bit index
}

TEST(Packed, PredictorAddsHalfTheTrend) {
  int32_t h[3] = {0, 0, 0};
  EXPECT_EQ(OscPredict(10, h), 10);   // 10 + 0 + 0
  EXPECT_EQ(OscPredict(0, h), 15);    // 0 + 10 + (10 - 0) / 2
  EXPECT_EQ(OscPredict(0, h), 22);    // 0 + 15 + (15 - 0) >> 1
  EXPECT_EQ(OscPredict(-3, h), 25);   // -3 + 22 + (22 - 10) >> 1
  EXPECT_EQ(h[0], 25);
  EXPECT_EQ(h[1], 22);
  EXPECT_EQ(h[2], 15);
  int32_t n[3] = {-5, 0, 0};
  EXPECT_EQ(OscPredict(0, n), -8);    // arithmetic shift: -5 >> 1 = -3
  int32_t w[3] = {INT32_MAX, 0, 0};
  EXPECT_EQ(OscPredict(1, w), static_cast<int32_t>(0x80000000u + 0x3FFFFFFFu));  // 32-bit wrap-around
}

// The simulated drive's encoder read back sample by sample, with values
// that need every width.
TEST(Packed, EncoderStreamDecodesThroughThePredictor) {
  std::mt19937 rng(7);
  std::vector<std::array<int32_t, 4>> want;
  simvc1::TPackedEncoder enc;
  enc.Reset();
  int32_t v[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    for (int c = 0; c < 4; ++c) {
      const int kind = static_cast<int>(rng() % 10);
      if (kind < 5) v[c] += static_cast<int32_t>(rng() % 7) - 3;
      else if (kind < 8) v[c] += static_cast<int32_t>(rng() % 900) - 450;
      else v[c] = static_cast<int32_t>(rng());
    }
    want.push_back({v[0], v[1], v[2], v[3]});
    enc.Add(v);
  }
  enc.Add(v);  // one more, so the last wanted sample is followed by a byte
  std::vector<uint8_t> data = enc.Take(SIZE_MAX);
  std::vector<uint8_t> tail = enc.Take(SIZE_MAX);
  EXPECT_TRUE(tail.empty());
  uint16_t byte = 0;
  uint8_t bit = 0;
  int32_t hist[4][3] = {};
  std::size_t n = 0;
  int32_t r[4];
  while (n < want.size() && OscUnpackSamples(data.data(), byte, bit, r, static_cast<uint16_t>(data.size()))) {
    for (int c = 0; c < 4; ++c) ASSERT_EQ(OscPredict(r[c], hist[c]), want[n][c]) << "sample " << n << " ch " << c;
    ++n;
  }
  EXPECT_EQ(n, want.size());
}

namespace {

class PackedReplies : public Vc1ScopeTest {
 protected:
  void SetUp() override {
    Vc1ScopeTest::SetUp();
    _OscxVar.DriveRingSize.store(4000);
    _OscxVar.CaptureRunning.store(1);
  }
  static void Reply(const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> payload{0x07};
    payload.insert(payload.end(), packed.begin(), packed.end());
    const vc1test::Bytes f = vc1test::Frame(11, payload);
    Vc1OnScopeData(f.data(), static_cast<uint16_t>(f.size()));
  }
};

}  // namespace

// One stream cut in the middle of a sample: the first reply leaves the
// sample's bytes (and the bit index) behind, the second completes it.
TEST_F(PackedReplies, StreamSplitAcrossTwoRepliesFillsTheRing) {
  simvc1::TPackedEncoder enc;
  enc.Reset();
  std::vector<std::array<int32_t, 4>> want;
  for (int i = 0; i < 20; ++i) {
    const int32_t v[4] = {i * i * 3, -i * 50, (i % 3) * 700, 100000 * (i % 2)};
    want.push_back({v[0], v[1], v[2], v[3]});
    enc.Add(v);
  }
  const int32_t extra[4] = {0, 0, 0, 0};
  enc.Add(extra);
  const std::vector<uint8_t> all = enc.Take(SIZE_MAX);
  ASSERT_LT(all.size(), 240u);  // two frames of at most 255 bytes
  const std::size_t cut = 37;
  Reply({all.begin(), all.begin() + cut});
  const uint32_t first = _OscxVar.RingWriteIndex.load();
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, want.size());
  EXPECT_GT(_VC1.Link.PackedLength, 0);  // the cut sample's bytes wait
  Reply({all.begin() + cut, all.end()});
  ASSERT_GE(_OscxVar.RingWriteIndex.load(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    for (int c = 0; c < 4; ++c) ASSERT_EQ(_OscxVar.CaptureRing[i].Value[c], want[i][c]) << i << "/" << c;
  EXPECT_EQ(_OscxVar.DriveReadPos.load(), all.size());
}

// Bit 4 of the control byte: the drive stopped; nothing is decoded.
TEST_F(PackedReplies, StoppedDriveDecodesNothing) {
  simvc1::TPackedEncoder enc;
  enc.Reset();
  const int32_t v[4] = {1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) enc.Add(v);
  std::vector<uint8_t> payload{0x17};
  const auto bytes = enc.Take(SIZE_MAX);
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  const vc1test::Bytes f = vc1test::Frame(11, payload);
  Vc1OnScopeData(f.data(), static_cast<uint16_t>(f.size()));
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
}

TEST(OnesComplement, SumsLittleEndianWordsWithEndAroundCarry) {
  const uint8_t a[] = {0x01, 0x02, 0x03};
  uint16_t s = 0;
  OscOnesComplementSum(a, s, 3);
  EXPECT_EQ(s, 0x0204);
  const uint8_t b[] = {0xFF, 0xFF, 0x02, 0x00};
  s = 0;
  OscOnesComplementSum(b, s, 4);
  EXPECT_EQ(s, 0x0002);  // 0xFFFF + 2 folds to 2
  s = 0xFFFF;
  const uint8_t c[] = {0x01};
  OscOnesComplementSum(c, s, 1);
  EXPECT_EQ(s, 0x0001);
  // Chunk by chunk (even chunks) gives the sum of the whole.
  std::vector<uint8_t> data(1001);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  uint16_t whole = 0, parts = 0;
  OscOnesComplementSum(data.data(), whole, 1001);
  OscOnesComplementSum(data.data(), parts, 500);
  OscOnesComplementSum(data.data() + 500, parts, 501);
  EXPECT_EQ(whole, parts);
  // A file whose last word is the complement of the rest sums to 0xFFFF.
  std::vector<uint8_t> file(data.begin(), data.begin() + 1000);
  uint16_t sum = 0;
  OscOnesComplementSum(file.data(), sum, 1000);
  const uint16_t check = static_cast<uint16_t>(~sum);
  file.push_back(static_cast<uint8_t>(check));
  file.push_back(static_cast<uint8_t>(check >> 8));
  sum = 0;
  OscOnesComplementSum(file.data(), sum, 1002);
  EXPECT_EQ(sum, 0xFFFF);
}
