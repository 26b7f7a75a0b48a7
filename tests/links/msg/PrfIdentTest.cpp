// The readers of the identification blocks the drive sends (the Profinet
// communication block, the I&M object) and the cells the identification
// pages show: every field where the block puts it, texts that fill their
// field whole without running into the next one, blocks of another length
// refused, and the version, date, revision, address and MAC texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "links/msg/PnIdentity.h"
#include "links/msg/PrfIdent.h"

namespace {

void Put(std::vector<uint8_t>& b, uint32_t at, const std::string& text) {
  std::memcpy(b.data() + at, text.data(), text.size());
}

std::vector<uint8_t> FullComDatBlock() {
  std::vector<uint8_t> b(kPnIdentityBytes, 0);
  const uint8_t addr[12] = {1, 0, 168, 192, 0, 255, 255, 255, 254, 0, 168, 192};
  std::memcpy(b.data(), addr, 12);
  b[12] = 0x2A;
  b[13] = 0x01;  // vendor 012Ah
  b[14] = 0x0C;  // device 000Ch
  Put(b, 16, std::string(32, 'S'));   // station name without a terminating zero
  Put(b, 48, std::string(25, 'T'));   // device type likewise
  Put(b, 73, "SN-1");
  Put(b, 89, std::string(20, 'O'));   // order id of 20 characters
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < 6; ++i) b[109 + 6 * m + i] = static_cast<uint8_t>(0x10 * m + i);
  b[127] = 'X';  // not part of any field
  return b;
}

TEST(PnIdentityReader, EveryFieldOfTheBlockWhereTheInterfacePutsIt) {
  const std::vector<uint8_t> b = FullComDatBlock();
  PnIdentity id;
  ASSERT_TRUE(ReadPnIdentity(b.data(), b.size(), id));
  EXPECT_EQ(PnAddressText(id.Ip), L"192.168.  0.  1");
  EXPECT_EQ(PnAddressText(id.Mask), L"255.255.255.  0");
  EXPECT_EQ(PnAddressText(id.Gateway), L"192.168.  0.254");
  EXPECT_EQ(id.VendorId, 0x012A);
  EXPECT_EQ(id.DeviceId, 0x000C);
  EXPECT_EQ(std::string(id.StationName), std::string(32, 'S'));  // whole, not into the device type
  EXPECT_EQ(std::string(id.DeviceType), std::string(25, 'T'));
  EXPECT_EQ(std::string(id.SerialNumber), "SN-1");
  EXPECT_EQ(std::string(id.OrderId), std::string(20, 'O'));      // whole, not into the MACs
  EXPECT_EQ(PnMacText(id.Mac[0]), L"00.01.02.03.04.05");
  EXPECT_EQ(PnMacText(id.Mac[1]), L"10.11.12.13.14.15");
  EXPECT_EQ(PnMacText(id.Mac[2]), L"20.21.22.23.24.25");
}

TEST(PnIdentityReader, ABlockOfAnotherLengthGivesNothing) {
  std::vector<uint8_t> b = FullComDatBlock();
  for (std::size_t n : {std::size_t{0}, std::size_t{127}, std::size_t{129}}) {
    b.resize(std::max<std::size_t>(n, 1), 'Q');
    PnIdentity id;
    std::memset(static_cast<void*>(&id), 0x55, sizeof id);  // garbage the reader must clear
    EXPECT_FALSE(ReadPnIdentity(b.data(), n, id)) << n;
    EXPECT_EQ(id.VendorId, 0) << n;
    EXPECT_EQ(id.StationName[0], 0) << n;
    EXPECT_EQ(id.Mac[2][5], 0) << n;
  }
  PnIdentity id;
  EXPECT_FALSE(ReadPnIdentity(nullptr, kPnIdentityBytes, id));
}

std::vector<uint8_t> ImObject() {
  std::vector<uint8_t> b(kPnImObjectBytes, 0);
  Put(b, 0, std::string(32, 'F'));   // function of exactly 32 characters
  Put(b, 32, "Hall 3");
  Put(b, 54, "2025-07-25 10:00");  // 16 characters, the whole date field
  Put(b, 70, "axis 1");
  Put(b, 124, std::string(54, 'G'));
  Put(b, 178, "not shown");
  return b;
}

TEST(PnImReader, EachTextUpToItsFirstZeroOrItsLength) {
  const std::vector<uint8_t> b = ImObject();
  PnImRecord r;
  ASSERT_TRUE(ReadPnImObject(b.data(), b.size(), r));
  EXPECT_EQ(std::string(r.Function), std::string(32, 'F'));
  EXPECT_EQ(std::string(r.Location), "Hall 3");
  EXPECT_EQ(std::string(r.Date), "2025-07-25 10:00");
  EXPECT_EQ(std::string(r.Descriptor), "axis 1");
  EXPECT_EQ(std::string(r.Signature), std::string(54, 'G'));
}

TEST(PnImReader, AnObjectOfAnotherLengthGivesNothing) {
  std::vector<uint8_t> b = ImObject();
  for (std::size_t n : {std::size_t{355}, std::size_t{357}, std::size_t{128}}) {
    b.resize(n, 'Q');
    PnImRecord r;
    std::memset(static_cast<void*>(&r), 'Z', sizeof r);  // garbage the reader must clear
    EXPECT_FALSE(ReadPnImObject(b.data(), n, r)) << n;
    EXPECT_EQ(r.Function[0], 0) << n;
    EXPECT_EQ(r.Signature[0], 0) << n;
  }
}

TEST(IdentCells, VersionDayMonthAndRevision) {
  struct Case {
    uint16_t value;
    const wchar_t* version;
    const wchar_t* dayMonth;
  } cases[] = {{105, L"1.05", L"1-05"},     {1234, L"12.34", L"12-34"}, {2507, L"25.07", L"25-07"},
               {112, L"1.12", L"1-12"},     {0, L"0.00", L"0-00"},      {7, L"0.07", L"0-07"},
               {1000, L"10.00", L"10-00"},  {65535, L"655.35", L"655-35"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PrfVersionText(c.value), c.version) << c.value;
    EXPECT_EQ(PrfDayMonthText(c.value), c.dayMonth) << c.value;
  }
  EXPECT_EQ(CipRevisionText(0x020A), L"2.10");
  EXPECT_EQ(CipRevisionText(0x0105), L"1.05");
  EXPECT_EQ(CipRevisionText(0xFFFF), L"255.255");
}

TEST(IdentCells, AddressesAndMacs) {
  const uint8_t zeros[6] = {};
  EXPECT_EQ(PnAddressText(zeros), L"  0.  0.  0.  0");
  EXPECT_EQ(PnMacText(zeros), L"00.00.00.00.00.00");
  const uint8_t mac[6] = {0x00, 0x1b, 0x2C, 0xa0, 0xFF, 0x09};
  EXPECT_EQ(PnMacText(mac), L"00.1B.2C.A0.FF.09");
  EXPECT_EQ(IdentText("\xE9t\xE9"), L"\u00E9t\u00E9");  // 8-bit characters as they stand
}

}  // namespace
