// The AFE CANopen data sheet, line for line against a small fixture table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/DevDict.h"
#include "core/DevEds.h"
#include "core/Globvar.h"
#include "platform/sys/Files.h"

namespace {

const wchar_t* const kDevType[4] = {L"Tipo", L"Device type", L"Type", L"zh"};
const wchar_t* const kErrReg[4] = {L"Errore", L"Error register", L"Erreur", L"zh"};
const wchar_t* const kTxType[4] = {L"Tipo tx", L"Transmission type", L"Type tx", L"zh"};
const wchar_t* const kTorque[4] = {L"Offset coppia", L"Torque offset", L"Offset couple", L"zh"};
const wchar_t* const kOther[4] = {L"Altro", L"Other", L"Autre", L"zh"};

constexpr uint32_t C(uint32_t n) { return kPlaceConst + n; }

// key (CANopen only), sub, place, max, min, attr, names, type
VarDescriptor Row(uint32_t k, uint8_t s, uint32_t place, uint32_t max, uint32_t min, uint32_t attr, uint8_t type,
                  const wchar_t* const* names = kOther) {
  VarDescriptor d{};
  d.key[kColCanOpen] = k;
  d.sub[kColCanOpen] = s;
  d.var = place;
  d.max = max;
  d.min = min;
  d.attr = attr;
  d.names = names;
  d.type = type;
  return d;
}

// Attribute words: kind | rw | pdo | size | signed.
constexpr uint32_t A(uint32_t kind, bool rw, uint32_t size, bool pdo = false, bool sgn = false) {
  return kind | (rw ? 4u : 0u) | (pdo ? 8u : 0u) | size << 9 | (sgn ? 1u << 16 : 0u);
}

// Rows in no particular order: the sheet follows the CANopen key list.
const std::vector<VarDescriptor> kRows = {
    Row(0x2000, 0, 200, 100, static_cast<uint32_t>(-100), A(0, true, 2, true, true), kTypeI16, kTorque),
    Row(0x1000, 0, 100, 0xFFFFFFFF, 0, A(0, false, 4), kTypeUI32, kDevType),
    Row(0x1001, 0, 104, 255, 0, A(0, false, 1, true), kTypeUI8, kErrReg),
    Row(0x1008, 0, 110, 255, 0, A(0, false, 1), kTypeVisString),
    Row(0x1010, 0, C(0), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1010, 1, 120, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1014, 0, 124, 0x4FF, 0x81, A(0, true, 4), kTypeUI32),
    Row(0x1018, 0, C(1), 4, 4, A(2, false, 1), kTypeUI8),
    Row(0x1018, 1, 130, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 2, 134, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 3, 138, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 4, 142, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1200, 0, C(2), 2, 2, A(2, false, 1), kTypeUI8),
    Row(0x1200, 1, 150, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1200, 2, 154, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1400, 0, C(3), 2, 2, A(2, false, 1), kTypeUI8),
    Row(0x1400, 1, 160, 0xFFFFFFFF, 1, A(2, true, 4), kTypeUI32),
    Row(0x1400, 2, 164, 255, 0, A(2, true, 1), kTypeUI8, kTxType),
    Row(0x1600, 0, C(4), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1600, 1, 170, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1800, 0, C(5), 5, 5, A(2, false, 1), kTypeUI8),
    Row(0x1800, 1, 180, 0xFFFFFFFF, 1, A(2, true, 4), kTypeUI32),
    Row(0x1800, 2, 188, 255, 0, A(2, true, 1), kTypeUI8, kTxType),
    Row(0x1800, 5, 186, 65535, 0, A(2, true, 2), kTypeUI16),
    Row(0x1A00, 0, C(6), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1A00, 1, 190, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1F80, 0, 194, 0xFFFFFFFF, 0, A(0, true, 4), kTypeUI32),  // in no section
    Row(0x2001, 0, 204, 1000, 0, A(0, false, 2), kTypeUI16, nullptr),
    Row(0x6040, 0, 206, 65535, 0, A(0, true, 2), kTypeUI16),  // device profile: not written
};

const char* const kExpected = R"([FileInfo]
CreatedBy=VOR
ModifiedBy=VOR
Description=QRV
CreationTime=08:00AM
CreationDate=09-25-2024
ModificationTime=08:00AM
ModificationDate=03-07-2025
FileName=QRVCanOpenEdsV1.00.eds
FileVersion=1
FileRevision=0
EDSVersion=4.0

[DeviceInfo]
VendorName=VOR
VendorNumber=0x00000F5E
ProductName=QRV
ProductNumber=0xAFEC0490
RevisionNumber=0
OrderCode=0

BaudRate_10=1
BaudRate_20=1
BaudRate_50=1
BaudRate_125=1
BaudRate_250=1
BaudRate_500=1
BaudRate_800=1
BaudRate_1000=1
SimpleBootUpMaster=0
SimpleBootUpSlave=1
Granularity=8
DynamicChannelsSupported=0
CompactPDO=0
GroupMessaging=0
NrOfRXPDO=4
NrOfTXPDO=4
LSS_Supported=0

[DummyUsage]
Dummy0001=0
Dummy0002=1
Dummy0003=1
Dummy0004=1
Dummy0005=1
Dummy0006=1
Dummy0007=1

[Comments]
Lines=0



{L}


{L}

[MandatoryObjects]
SupportedObjects=3


{L}

1=0x1000
2=0x1001
3=0x1018

{L}

[1000]
ParameterName=Device type
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=131474
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}
[1001]
ParameterName=Error register
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=5
PDOMapping=1
HighLimit=255
LowLimit=0

{S}
[1018]
ParameterName=Identity Object
ObjectType=0x0009
SubNumber=5

{S}
[1018sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=4
PDOMapping=0
HighLimit=0x00000004
LowLimit=0x00000004

{S}
[1018sub1]
ParameterName=Vendor Id
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=3934
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}
[1018sub2]
ParameterName=Product Code
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=0xAFEC0490
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}
[1018sub3]
ParameterName=Revision number
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=65538
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}
[1018sub4]
ParameterName=Serial number
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=7
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}

{L}

{L}
[OptionalObjects]
SupportedObjects=8


{L}

1=0x1008
2=0x1010
3=0x1014
4=0x1200
5=0x1400
6=0x1600
7=0x1800
8=0x1A00

{L}

[1008]
ParameterName=Manufacturer Device Name
ObjectType=0x0007
DataType=0x0009
AccessType=const
PDOMapping=0

{S}
[1010]
ParameterName=Store Parameter Field
ObjectType=0x0008
SubNumber=2

{S}
[1010sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=1
PDOMapping=0
HighLimit=1
LowLimit=1

{S}
[1010sub1]
ParameterName=Save all Parameters
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=0
PDOMapping=0

{S}
[1014]
ParameterName=COB-ID Emergency
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=$NODEID+0x80
PDOMapping=0
HighLimit=0x000004FF
LowLimit=0x00000081

{S}
[1200]
ParameterName=Server SDO parameter
ObjectType=0x0009
SubNumber=3

{S}
[1200sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=2
PDOMapping=0
HighLimit=0x00000002
LowLimit=0x00000002

{S}
[1200sub1]
ParameterName=COB_ID Client->Server (rx)
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=$NODEID+0x600
PDOMapping=0

{S}
[1200sub2]
ParameterName=COB_ID Server->Client (tx)
ObjectType=0x0007
DataType=0x0007
AccessType=ro
DefaultValue=$NODEID+0x580
PDOMapping=0

{S}
[1400]
ParameterName=Receive PDO Communication Parameter
ObjectType=0x0009
SubNumber=3

{S}
[1400sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=2
PDOMapping=0
HighLimit=0x00000002
LowLimit=0x00000002

{S}
[1400sub1]
ParameterName=COB-ID
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=$NODEID+0x200
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000001

{S}
[1400sub2]
ParameterName=Transmission type
ObjectType=0x0007
DataType=0x0005
AccessType=rw
DefaultValue=255
PDOMapping=0
HighLimit=0x000000FF
LowLimit=0x00000000

{S}
[1600]
ParameterName=Receive PDO Mapping Parameter
ObjectType=0x0008
SubNumber=2

{S}
[1600sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=1
PDOMapping=0
HighLimit=0x00000001
LowLimit=0x00000001

{S}
[1600sub1]
ParameterName=PDO Mapping Entry
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=1614807056
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}
[1800]
ParameterName=Transmit PDO Communication Parameter
ObjectType=0x0009
SubNumber=6

{S}
[1800sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=5
PDOMapping=0
HighLimit=0x00000005
LowLimit=0x00000005

{S}
[1800sub1]
ParameterName=COB-ID
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=$NODEID+0x180
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000001

{S}
[1800sub2]
ParameterName=Transmission Type
ObjectType=0x0007
DataType=0x0005
AccessType=rw
DefaultValue=254
PDOMapping=0
HighLimit=0x000000FF
LowLimit=0x00000000

{S}
[1800sub5]
ParameterName=Event Timer
ObjectType=0x0007
DataType=0x0006
AccessType=rw
DefaultValue=100
PDOMapping=0
HighLimit=0x0000FFFF
LowLimit=0x00000000

{S}
[1A00]
ParameterName=Transmit PDO Mapping Parameter
ObjectType=0x0008
SubNumber=2

{S}
[1A00sub0]
ParameterName=Number of entries
ObjectType=0x0007
DataType=0x0005
AccessType=ro
DefaultValue=1
PDOMapping=0
HighLimit=0x00000001
LowLimit=0x00000001

{S}
[1A00sub1]
ParameterName=PDO Mapping Entry
ObjectType=0x0007
DataType=0x0007
AccessType=rw
DefaultValue=0
PDOMapping=0
HighLimit=0xFFFFFFFF
LowLimit=0x00000000

{S}

{L}

{L}
[ManufacturerObjects]
SupportedObjects=2


{L}

1=0x2000
2=0x2001

{L}

[2000]
ParameterName=Torque offset
ObjectType=0x0007
DataType=0x0003
AccessType=rww
DefaultValue=-5
PDOMapping=1
HighLimit=100
LowLimit=-100

{S}
[2001]
ParameterName=-----
ObjectType=0x0007
DataType=0x0006
AccessType=ro
DefaultValue=7
PDOMapping=0
HighLimit=1000
LowLimit=0

{S}

{L}

{L}
)";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

std::string Expand(std::string s) {
  const std::string L = ";" + std::string(56, '='), S = ";" + std::string(45, '-');
  for (size_t p; (p = s.find("{L}")) != std::string::npos;) s.replace(p, 3, L);
  for (size_t p; (p = s.find("{S}")) != std::string::npos;) s.replace(p, 3, S);
  return s;
}

class DictEds : public ::testing::Test {
 protected:
  std::vector<uint8_t> image = std::vector<uint8_t>(kDictImageSize, 0);
  VariableTable table{kRows.data(), static_cast<uint32_t>(kRows.size()), false, nullptr, "fixture"};
  VarTableIndex index;
  DictContext values;

  void SetUp() override {
    SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
    DevBuildVariableIndexLists(table, index);
    values.images.image0 = image.data();
    values.imageSize = kDictImageSize;
    Put(100, 4, 0x00020192);
    Put(104, 1, 5);
    Put(124, 4, 0x81);
    Put(130, 4, 0xF5E);
    Put(134, 4, 0x12345678);  // replaced by the device code
    Put(138, 4, 0x00010002);
    Put(142, 4, 7);
    Put(150, 4, 0x601);
    Put(154, 4, 0x581);
    Put(160, 4, 0x201);
    Put(164, 1, 255);
    Put(170, 4, 0x60400010);
    Put(180, 4, 0x181);
    Put(188, 1, 254);
    Put(186, 2, 100);
    Put(200, 2, 0xFFFB);  // -5
    Put(204, 2, 7);
  }
  void TearDown() override { SetEdsDateSource(nullptr); }
  void Put(uint32_t off, uint32_t size, uint32_t v) { std::memcpy(image.data() + off, &v, size); }
};

TEST_F(DictEds, SheetMatchesLineForLine) {
  const std::string text = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> got = Lines(text), want = Lines(Expand(kExpected));
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(EdsProductCode, 0xAFEC0490u);
}

TEST_F(DictEds, TwoDaysDifferOnlyInTheModificationDate) {
  const std::string a = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  SetEdsDateSource([] { return EdsDate{2026, 12, 31}; });
  const std::string b = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  const auto la = Lines(a), lb = Lines(b);
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 0; i < la.size(); ++i) {
    if (la[i] != lb[i]) {
      EXPECT_EQ(la[i], "ModificationDate=03-07-2025");
      EXPECT_EQ(lb[i], "ModificationDate=12-31-2026");
    }
  }
}

TEST(DictEdsFile, NameVersionAndRevision) {
  EXPECT_EQ(EdsFileName(L"QRVCanOpenEds", 1, 0), L"QRVCanOpenEdsV1.00.eds");
  EXPECT_EQ(EdsFileName(L"X", 12, 7), L"XV12.07.eds");
  SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
  std::string text;
  EdsWriteHeader(text, kEdsHeader, L"X", 12, 7, "QRV", "QRV", 0xAFEC0490);
  EXPECT_NE(text.find("FileName=XV12.07.eds\nFileVersion=12\nFileRevision=7\n"), std::string::npos);
  SetEdsDateSource(nullptr);
}

TEST(DictEdsFile, ExportWritesTheAfeSheetIntoTheFolder) {
  GlobvarInit();
  SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
  std::vector<uint8_t> img(kDictImageSize, 0);
  DevSetLineImages(DictLine::Afe, {img.data(), nullptr, nullptr, 0});
  const std::wstring dir = GetAppHomeFolder() + L"/eds";
  std::wstring err = L"x";
  ASSERT_TRUE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, dir));
  EXPECT_TRUE(err.empty());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(dir + L"/QRVCanOpenEdsV1.00.eds", bytes));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("[FileInfo]\nCreatedBy=VOR\n", 0), 0u);
  EXPECT_NE(text.find("ModificationDate=03-07-2025\n"), std::string::npos);
  EXPECT_NE(text.find("[ManufacturerObjects]"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // A second export overwrites the file.
  ASSERT_TRUE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, dir));
  std::vector<uint8_t> again;
  ASSERT_TRUE(ReadWholeFile(dir + L"/QRVCanOpenEdsV1.00.eds", again));
  EXPECT_EQ(again, bytes);
  // A folder that cannot exist: reported, not shown as written.
  EXPECT_FALSE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, L"/proc/no-such-folder"));
  EXPECT_FALSE(err.empty());
  DevSetLineImages(DictLine::Afe, DevGlobalLineImages(DictLine::Afe));
  SetEdsDateSource(nullptr);
  GlobvarDone();
}

}  // namespace
