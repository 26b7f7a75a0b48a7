// When the simulated drive received what a CiA 301 communication-data page
// asks for on its own beat: the store record (a block request of `block`)
// and the list of the communication objects 1005h..1200h. Times of
// receipt in ms, for tests/support/PaceGaps.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"
#include "tests/sim/vc2/SimVc2Drive.h"

inline std::vector<double> StoreRecordStamps(const TSimVc2Drive& sim, uint8_t block) {
  std::vector<double> at;
  for (const SimVc2Message& m : sim.Received(CMD_REQ_BLOCK))
    if (m.bytes.size() > 2 && m.bytes[2] == block) at.push_back(static_cast<double>(m.ms));
  return at;
}

inline std::vector<double> CommunicationListStamps(const TSimVc2Drive& sim) {
  std::vector<double> at;
  for (const SimVc2Message& m : sim.Received(CMD_READ_LIST)) {
    bool communication = false;
    for (std::size_t p = 4; p + 3 <= m.bytes.size(); p += 3) {
      const uint16_t key = byteorder::Le16(m.bytes.data() + p);
      if (key >= 0x1005 && key <= 0x1200) communication = true;
    }
    if (communication) at.push_back(static_cast<double>(m.ms));
  }
  return at;
}
