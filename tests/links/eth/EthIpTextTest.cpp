// The IP texts, checked store and state texts of the Ethernet pages.
#include <tuple>

#include "EthFixture.h"
#include "links/eth/Netutx.h"

namespace {

// The drive's IP fields as the drive's documentation places them (the pages
// take theirs from the dictionary, so a row that moves fails here).
enum : uint32_t { kEthImageDhcp = 88, kEthImageAddress = 116, kEthImageMask = 120, kEthImageGateway = 124 };

// The texts depend on Settings.UiLanguage and the checked stores write into the drive images, so
// these tests need the fresh records of EthTest. Its zeroed settings give the Italian texts; a
// test that sets UiLanguage to 1 gets the English ones from there on.
class EthIpTextTest : public EthTest {};

// Blanks around a number are ignored, missing groups count as 0 and a fifth group is dropped. A
// number above 255 makes the result false, but the parsed numbers are still handed back, capped at
// 65535 as 99999999 shows.
TEST_F(EthIpTextTest, ParsingTheFourGroups) {
  struct Case {
    const wchar_t* text;
    bool ok;
    uint16_t n[4];
  };
  const Case cases[] = {
      {L"192.168.  1. 10", true, {192, 168, 1, 10}},
      {L"  0.  0.  0.  0", true, {0, 0, 0, 0}},
      {L"255.255.255.255", true, {255, 255, 255, 255}},
      {L"300.  1.  2.  3", false, {300, 1, 2, 3}},
      {L"  1.  2.  3.256", false, {1, 2, 3, 256}},
      {L"1  .2  .3  .4  ", true, {1, 2, 3, 4}},
      {L"", true, {0, 0, 0, 0}},
      {L"192.168", true, {192, 168, 0, 0}},
      {L"999.999.999.999", false, {999, 999, 999, 999}},
      {L"192.168.1.10", true, {192, 168, 1, 10}},  // what an edit gives without its blanks
      {L"1.2.3.4.5", true, {1, 2, 3, 4}},
      {L"99999999.1.1.1", false, {65535, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Filled with 9s so that a group the parser leaves unwritten shows up; the empty text must
    // give four zeros.
    uint16_t n[4] = {9, 9, 9, 9};
    EXPECT_EQ(EthParseIpText(c.text, n), c.ok) << c.text;
    EXPECT_EQ(std::vector<uint16_t>(n, n + 4), std::vector<uint16_t>(c.n, c.n + 4)) << c.text;
  }
  const uint16_t n[4] = {192, 168, 1, 10};
  // The first group lands in the top byte: 192, 168, 1, 10 are C0, A8, 01, 0A.
  EXPECT_EQ(EthIpFieldValue(n), 0xC0A8010Au);
  EXPECT_EQ(EthIpMaskText(0xC0A8010Au), L"192.168.  1. 10");
}

TEST_F(EthIpTextTest, TheCheckedStoreRefusesANumberAbove255AndKeepsTheField) {
  // A known value, so that a refused store that wrote anything would be noticed.
  EthSetImageU32(0, kEthImageAddress, 0xC0A8010A);
  UnicodeString message, shown;
  EXPECT_FALSE(EthCheckedStore(0, kEthImageAddress, L"300.  1.  2.  3", L"Indirizzo IP", message, shown));
  EXPECT_EQ(message, L"Errore[Indirizzo IP]:300.  1.  2.  3");
  // On refusal the text comes back as typed, not reformatted.
  EXPECT_EQ(shown, L"300.  1.  2.  3");
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0xC0A8010Au);

  Settings.UiLanguage = 1;
  EXPECT_FALSE(EthCheckedStore(0, kEthImageMask, L"255.255.256.  0", L"Subnet mask", message, shown));
  EXPECT_EQ(message, L"Error[Subnet mask]:255.255.256.  0");

  // Left-aligned groups with trailing blanks are accepted and come back right-aligned to three
  // places. The call goes to image 1, leaving the address in image 0 for the checks below.
  EXPECT_TRUE(EthCheckedStore(1, kEthImageGateway, L"10 .0  .0  .1  ", L"Gateway", message, shown));
  EXPECT_EQ(shown, L" 10.  0.  0.  1");
  EXPECT_EQ(EthImageU32(1, kEthImageGateway), 0x0A000001u);
  // The string still held the error of the call before, so a successful store has to clear it.
  EXPECT_TRUE(message.empty());

  // The change rule stores only what is valid.
  EXPECT_FALSE(EthEditIpField(0, kEthImageAddress, L"256.  0.  0.  1"));
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0xC0A8010Au);
  EXPECT_TRUE(EthEditIpField(0, kEthImageAddress, L"127.  0.  0.  3"));
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0x7F000003u);
  EXPECT_EQ(_VC2.DriveImage[0][kEthImageAddress + 3], 0x7F) << "first octet in the most significant byte";
}

// The arguments are column, then row. Row 0 holds the headings and row r shows drives[r - 1], so
// with one drive row 2 is already past the end.
TEST_F(EthIpTextTest, DriveGridCells) {
  std::vector<DriveListEntry> drives(1);
  std::memcpy(drives[0].Name, "SIM-VC2", 7);
  drives[0].Address = IpMake(192, 168, 1, 7);
  const uint8_t mac[6] = {0x02, 0x53, 0x49, 0x4D, 0x00, 0x01};
  std::memcpy(drives[0].Mac, mac, 6);
  EXPECT_EQ(EthDriveGridCell(0, 0, drives), L"N°");
  EXPECT_EQ(EthDriveGridCell(1, 0, drives), L"Nome");
  EXPECT_EQ(EthDriveGridCell(2, 0, drives), L"Indirizzo IP");
  EXPECT_EQ(EthDriveGridCell(3, 0, drives), L"MAC");
  EXPECT_EQ(EthDriveGridCell(0, 1, drives), L"1");
  EXPECT_EQ(EthDriveGridCell(1, 1, drives), L"SIM-VC2");
  EXPECT_EQ(EthDriveGridCell(2, 1, drives), L"192.168.  1.  7");
  EXPECT_EQ(EthDriveGridCell(3, 1, drives), L"02:53:49:4D:00:01");
  EXPECT_EQ(EthDriveGridCell(1, 2, drives), L"") << "rows beyond the count stay empty";
  EXPECT_EQ(EthPaddedIp(0), L"  0.  0.  0.  0");
}

// The Ethernet state turns active at 4.30. Below that the hardware text is dashes even when the
// last argument reports a controller, as 4.29 shows; from 4.30 on that argument decides between
// present and absent. The third number is padded to two digits, 3 giving "03".
TEST_F(EthIpTextTest, EthernetFirmwareAndControllerStates) {
  EthFirmwareView v = EthFirmwareState(4, 29, 3, true);
  EXPECT_EQ(v.Version, L"4.29.03");
  EXPECT_EQ(v.Firmware, L"Ethernet inattivo");
  EXPECT_EQ(v.FirmwareColour, EthStateColour::Red);
  EXPECT_EQ(v.Hardware, L"-----");
  v = EthFirmwareState(4, 30, 7, true);
  EXPECT_EQ(v.Version, L"4.30.07");
  EXPECT_EQ(v.Firmware, L"Ethernet attivo");
  EXPECT_EQ(v.FirmwareColour, EthStateColour::Green);
  EXPECT_EQ(v.Hardware, L"Controller ethernet presente");
  v = EthFirmwareState(4, 39, 2, false);
  EXPECT_EQ(v.Hardware, L"Controller ethernet assente");
  EXPECT_EQ(v.HardwareColour, EthStateColour::Red);
  // A later major version with a low minor is past 4.30, as in the status
  // and feature tests.
  v = EthFirmwareState(5, 0, 1, true);
  EXPECT_EQ(v.Firmware, L"Ethernet attivo");
  EXPECT_EQ(v.Hardware, L"Controller ethernet presente");
  // The major number decides first: 3.99 is older than 4.30 although 99 exceeds 30.
  EXPECT_EQ(EthFirmwareState(3, 99, 1, true).Firmware, L"Ethernet inattivo");
  // Each row is a version, the version it must reach and the expected answer; equal versions count
  // as reached. The first row names std::tuple to fix the element type, to which the other braced
  // rows convert.
  for (auto [ma, mi, a, b, want] : {std::tuple{5, 0, 4, 31, true},
                                    {4, 31, 4, 31, true},
                                    {4, 30, 4, 31, false},
                                    {3, 99, 4, 13, false},
                                    {4, 13, 4, 13, true}}) {
    EXPECT_EQ(FirmwareAtLeast(static_cast<uint8_t>(ma), static_cast<uint8_t>(mi), static_cast<uint8_t>(a),
                              static_cast<uint8_t>(b)),
              want)
        << ma << "." << mi;
  }
  // Version 0.0.0 is a case of its own: compared as a number it would read as inactive, but both
  // texts are dashes.
  v = EthFirmwareState(0, 0, 0, true);
  EXPECT_EQ(v.Firmware, L"-----");
  EXPECT_EQ(v.Hardware, L"-----");
  Settings.UiLanguage = 1;
  EXPECT_EQ(EthFirmwareState(4, 29, 0, false).Firmware, L"Ethernet down");
  EXPECT_EQ(EthFirmwareState(4, 30, 0, true).Hardware, L"Ethernet controller present");
}

}  // namespace
