/*
 * Writes the identity block into the simulated drive's live values, and lets a test tie a key to
 * its first variable, either in the drive itself or as a row of table text.
 */
#include "tests/sim/vc2/SimVc2Profinet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

void SimSetProfinetIdentity(TSimVc2Drive& sim, const std::array<uint8_t, 4>& ip, const std::string& stationName) {
  std::vector<uint8_t> b(kSimPnIdentityBytes, 0);
  for (int i = 0; i < 4; ++i) b[i] = ip[3 - i];
  const uint8_t mask[4] = {0, 255, 255, 255};
  std::copy(mask, mask + 4, b.begin() + 4);
  b[12] = 0x2A;  // vendor id
  b[14] = 0x01;  // device id
  std::copy_n(stationName.begin(), std::min<std::size_t>(stationName.size(), 32), b.begin() + 16);
  const std::string type = "SIM-VC2 PN";
  std::copy(type.begin(), type.end(), b.begin() + 48);
  sim.WriteLive(kSimPnIdentityOffset, b);
}

void SimKnowProfinetIdentityKey(TSimVc2Drive& sim, uint16_t key) {
  sim.AddVariable(0, key, 0, kSimPnIdentityOffset, 4, true);
}

std::string SimPnIdentityMakersRow(uint16_t key) {
  char mb[16];
  std::snprintf(mb, sizeof mb, "0x%X", key);
  // The literal 240 has to follow kSimPnIdentityOffset.
  return "at=live+240\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\tmb=" + std::string(mb) +
         "\tit=Indirizzo IP\ten=IP address\tfr=Adresse IP\tzh=IP 地址\n";
}
