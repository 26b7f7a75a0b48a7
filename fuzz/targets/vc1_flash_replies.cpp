// Fuzz target: what the VC1 drive sends during a firmware download: the
// boot mode's answers to each step's matcher (first byte: the step, second:
// its sub-state) and the boot loader's CMD_FW_CONTAINER reply frames. The
// receive count stays inside the bytes received and is 0 after an accepted
// answer; the container transfer never counts past its last record.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    GlobvarInit();
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  Vc1FlashDataRecord& f = _VC1.Vc1FlashData;
  // The boot mode's matchers on the bytes as one read.
  f.BootStep.store(static_cast<uint16_t>(data[0] % (kShBootSteps + 2)));
  f.SubState.store(data[1] & 1);
  std::vector<uint8_t> buffer(data + 2, data + size);
  if (buffer.size() > 3990) buffer.resize(3990);
  uint16_t count = static_cast<uint16_t>(buffer.size());
  const uint16_t before = count;
  ShBootRxStep(buffer.data(), count);
  if (count > before) std::abort();
  // The same bytes as a container reply, during a transfer of a few records.
  f.ImageLoaded = 1;
  f.CdxState.store(1);
  f.RecordCount.store(data[1] % 5);
  f.RecordIndex.store(0);
  f.FlashProgress.Position.store(0);
  f.FlashStatusBits.store(VC1_FS_START_OUT);
  for (std::size_t at = 2; at + 6 <= size; at += 6) {
    Vc1CdxReply(data + at, 6);
    if (f.RecordIndex.load() > f.RecordCount.load()) std::abort();
    if (f.FlashProgress.Position.load() > f.RecordCount.load()) std::abort();
  }
  f.FlashErrorBits.store(0);
  f.CdxFlags.store(0);
  return 0;
}
