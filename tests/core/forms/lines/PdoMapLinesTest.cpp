// The CiA 301 PDO pages of the VC2 and AFE lines find every PDO's records
// where the line's dictionary keeps them: one record of offsets per line,
// the same strides for both.
#include <gtest/gtest.h>

#include "afe/fieldbus/canopen/Afefrm_CanDS301_PDO_Map.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_PDO_Map.h"

namespace {

// PDO k of a side as the line's dictionary names its fields.
struct PdoFields {
  const char* line;
  // Dereferenced without a check together with its offsets pointer, so every row must name a
  // complete line record.
  const CiA301PdoLine* pdoLine;
  bool transmit;
  // Counted from 0, while the failure trace prints k + 1: k = 3 on the receive side reads "RPDO4".
  unsigned k;
  // Expected offsets, filled by position. All share one type, so a row with two of them swapped
  // still compiles and shows up only as a failed comparison.
  uint32_t cobId, type, entry1, number;
  // Receive rows leave these two out, so they stay 0 and the test then requires 0 from the lookup
  // as well.
  uint32_t inhibit = 0, event = 0;  // transmit side
};

// Each side of a line is sampled at k = 0 and k = 3, so a wrong stride shows up tripled at the far
// end. Going by the numbers in the field names, the VC2 receive CobID moves from 6528 to 6552, 24
// over three steps or 8 per PDO, and the AFE's from 2272 to 2296, the same 8.
const PdoFields kPdos[] = {
    {"VC2", &kVc2CiA301PdoLine, false, 0, Vc2Fields::kCobID_6528.offset, Vc2Fields::kTransmissionType_6532.offset,
     Vc2Fields::kPDOList_6560.offset, Vc2Fields::kPDONumber_6592.offset},
    {"VC2", &kVc2CiA301PdoLine, false, 3, Vc2Fields::kCobID_6552.offset, Vc2Fields::kTransmissionType_6556.offset,
     Vc2Fields::kPDOList_6668.offset, Vc2Fields::kPDONumber_6700.offset},
    {"VC2", &kVc2CiA301PdoLine, true, 0, Vc2Fields::kCobID_6704.offset, Vc2Fields::kTransmissionType_6712.offset,
     Vc2Fields::kPDOList_6752.offset, Vc2Fields::kPDONumber_6784.offset, Vc2Fields::kInhibitTime_6708.offset, Vc2Fields::kEventTimer_6710.offset},
    {"VC2", &kVc2CiA301PdoLine, true, 3, Vc2Fields::kCobID_6740.offset, Vc2Fields::kTransmissionType_6748.offset,
     Vc2Fields::kPDOList_6860.offset, Vc2Fields::kPDONumber_6892.offset, Vc2Fields::kInhibitTime_6744.offset, Vc2Fields::kEventTimer_6746.offset},
    {"AFE", &kAfeCiA301PdoLine, false, 0, AfeFields::kCobID_2272.offset, AfeFields::kTransmissionType_2276.offset,
     AfeFields::kPDOMappingEntry1_2304.offset, AfeFields::k1stReceivePDOMapping.offset},
    {"AFE", &kAfeCiA301PdoLine, false, 3, AfeFields::kCobID_2296.offset, AfeFields::kTransmissionType_2300.offset,
     AfeFields::kPDOMappingEntry1_2412.offset, AfeFields::k4rdReceivePDOMapping.offset},
    {"AFE", &kAfeCiA301PdoLine, true, 0, AfeFields::kCobID_2448.offset, AfeFields::kTransmissionType_2456.offset,
     AfeFields::kPDOMappingEntry1_2496.offset, AfeFields::k1stTransmitPDOMapping.offset, AfeFields::kInhibitTime_2452.offset, AfeFields::kEventTimer_2454.offset},
    {"AFE", &kAfeCiA301PdoLine, true, 3, AfeFields::kCobID_2484.offset, AfeFields::kTransmissionType_2492.offset,
     AfeFields::kPDOMappingEntry1_2604.offset, AfeFields::k4rdTransmitPDOMapping.offset, AfeFields::kInhibitTime_2488.offset, AfeFields::kEventTimer_2490.offset},
};

TEST(PdoMapLines, EveryPdoOfEveryLineIsReadWhereItsDictionaryKeepsIt) {
  for (const PdoFields& f : kPdos) {
    // The expectations below do not stop the loop, so this trace tells which row a failure belongs
    // to.
    SCOPED_TRACE(testing::Message() << f.line << (f.transmit ? " TPDO" : " RPDO") << f.k + 1);
    const CiA301PdoPlaces p = CiA301PdoPlacesOf(*f.pdoLine->offsets, f.transmit, f.k);
    EXPECT_EQ(p.CobId, f.cobId);
    EXPECT_EQ(p.Type, f.type);
    // Only the first mapping entry is compared; the spacing of the entries after it is not covered
    // here.
    EXPECT_EQ(p.Entries, f.entry1);
    EXPECT_EQ(p.Number, f.number);
    EXPECT_EQ(p.Inhibit, f.inhibit);
    EXPECT_EQ(p.Event, f.event);
  }
}

}  // namespace
