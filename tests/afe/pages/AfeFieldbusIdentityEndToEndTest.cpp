// The EtherNet/IP identity page and the Profinet communication data page
// end to end: the main form switched to the AFE line, the simulated AFE
// under EtherNet/IP (ControlSource 6) or Profinet (4) plugged into the USB
// layer and connected with the frame's own button, each page opened from
// its tree node. The pages show what the drive holds in its live values:
// the identity attributes, the name object and the bus times; the station
// record read as one object. Also run against the simulated AFE that knows
// only the keys a real one knows (KnownKeys.*).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "afe/fieldbus/eip/Afefrm_EIP_Identity.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_ComDat.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "dict/AfeFields.h"
#include "links/msg/PnIdentity.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"

namespace {

using AfeFieldbusIdentityEndToEnd = AfeUsbFrameTest;

TEST_F(AfeFieldbusIdentityEndToEnd, TheEipIdentityPageShowsWhatTheDriveReports) {
  sim_.SetImageU16(AfeFields::kControlSource.offset, 6);  // EtherNet/IP
  sim_.WriteLive(AfeFields::kVendorID_Live964.offset, {0xD2, 0x04});  // 1234
  sim_.WriteLive(AfeFields::kDeviceType_Live966.offset, {0x2B, 0x00});
  sim_.WriteLive(AfeFields::kProductCode_Live968.offset, {0x90, 0x04});
  sim_.WriteLive(AfeFields::kRevisionNumber_Live970.offset, {0x0F, 0x0A});  // 10.15
  std::vector<uint8_t> name(32, 'E');  // 32 characters, no terminating zero
  sim_.WriteLive(AfeFields::kDeviceName_Live974.offset, name);
  sim_.WriteLive(AfeFields::kCycleTime_Live384.offset, {0x0A, 0x00});
  sim_.WriteLive(AfeFields::kTimeOutput.offset, {0x64, 0x00});
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([this] { return AfeFindTreeNode(Tree(), &AfeEipIdentityNode()) != nullptr; }));

  Open(AfeEipIdentityNode());
  TAfeFrame_EIP_Identity* p = AfeFrame_EIP_Identity(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Pump([p] {
    return p->Panel_vendor_ID_dat->Caption() == L"1234" && p->Panel_device_type_dat->Caption() == L"002Bh" &&
           p->Panel_product_code_dat->Caption() == L"0490h" && p->Panel_revision_number_dat->Caption() == L"10.15" &&
           p->Panel_device_name_dat->Caption() == UnicodeString(std::wstring(32, L'E').c_str()) &&
           p->Panel_TimeCyclic_dat->Caption() == L"10" && p->Panel_TimeOutSet_dat->Caption() == L"100";
  })) << WideToUtf8(p->Panel_vendor_ID_dat->Caption()) << " " << WideToUtf8(p->Panel_revision_number_dat->Caption())
      << " " << WideToUtf8(p->Panel_device_name_dat->Caption()) << " " << WideToUtf8(p->Panel_TimeCyclic_dat->Caption());
  // A change on the drive comes back through the rotation.
  sim_.WriteLive(AfeFields::kRevisionNumber_Live970.offset, {0x03, 0x02});
  EXPECT_TRUE(Pump([p] { return p->Panel_revision_number_dat->Caption() == L"2.03"; }));
}

TEST_F(AfeFieldbusIdentityEndToEnd, TheProfinetPageShowsTheStationRecordTheDriveReports) {
  sim_.SetImageU16(AfeFields::kControlSource.offset, 4);  // Profinet
  std::vector<uint8_t> record(kPnIdentityBytes, 0);
  const uint8_t ip[4] = {0x0A, 0x00, 0xA8, 0xC0};
  std::memcpy(record.data() + kPnAtIp, ip, 4);
  record[kPnAtVendorId] = 0x2A;
  std::memcpy(record.data() + kPnAtStationName, "afe-station", 11);
  std::memcpy(record.data() + kPnAtOrderId, "ABCDEFGHIJKLMNOPQRST", 20);
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(record.data() + kPnAtMacs, mac, 6);
  sim_.WriteLive(kAfeLiveNetStation, record);
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([this] { return AfeFindTreeNode(Tree(), &AfeProfinetNode()) != nullptr; }));

  Open(AfeProfinetNode());
  TAfeFrame_PrfNet_ComDat* p = AfeFrame_PrfNet_ComDat(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Pump([p] {
    return p->Panel_StationName_dat->Caption() == L"afe-station" && p->Panel_VendorID_dat->Caption() == L"002Ah" &&
           p->Panel_OrderId_dat->Caption() == L"ABCDEFGHIJKLMNOP" &&
           p->Panel_InterfaceMac_dat->Caption() == L"00.1B.2C.3D.4E.5F" &&
           p->MaskEditIp_Address->EditText() == L"192.168.  0. 10";
  })) << WideToUtf8(p->Panel_StationName_dat->Caption()) << " " << WideToUtf8(p->MaskEditIp_Address->EditText());
}

}  // namespace
