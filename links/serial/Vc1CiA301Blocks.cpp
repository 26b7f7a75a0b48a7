/*
 * Gives a page one consistent copy of the received texts and store records, and replaces its shown
 * values only on a difference.
 */
#include "links/serial/Vc1CiA301Blocks.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"

Vc1CiA301Received Vc1CiA301Snapshot() {
  Vc1CiA301Received r{};
  // The block handler stores under the same lock, so no half-written text is copied.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const Vc1ProcedureResults& res = _VC1.Link.Results;
  std::memcpy(r.Name, res.Text1, sizeof r.Name);
  std::memcpy(r.Version, res.Text2, sizeof r.Version);
  for (int i = 0; i < 3; ++i) r.Store[i] = Vc1StoreRecord{res.Block6[i].A, res.Block6[i].B, res.Block6[i].C};
  return r;
}

bool Vc1TakeCiA301Text(char* shown, const char* received) {
  for (unsigned i = 0; i < 32; ++i) {
    if (shown[i] != received[i]) {
      // The whole field, so that the bytes after a shorter text are zero as
      // received.
      std::memcpy(shown, received, 32);
      return true;
    }
    // Both bytes are equal here, so a zero ends both texts; leftovers behind it do not count as a
    // change.
    if (received[i] == 0) return false;
  }
  return false;
}

bool Vc1TakeStoreRecords(Vc1StoreRecord* shown, const Vc1StoreRecord* received) {
  bool same = true;
  for (int i = 0; i < 3; ++i)
    same = same && shown[i].Command == received[i].Command && shown[i].Done == received[i].Done &&
           shown[i].Total == received[i].Total;
  // One differing field replaces all three records.
  if (same) return false;
  for (int i = 0; i < 3; ++i) shown[i] = received[i];
  return true;
}
