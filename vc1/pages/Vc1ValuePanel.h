// A read-only panel showing a signed value the drive measures (a field of
// image 0 or a drive object of _VC1.Bus) as the VC1 pages show them: drawn
// when the polled value differs from the one last drawn, whenever the drive
// image was read (whatever the edit rights and the control type), the value
// taken into its shown place. A 32-bit value held as two Modbus registers
// is polled as both, each 16-bit half read back into a place of its own
// (the first register the high half), and joined here. The offline
// instance shows either "-----" or the live value as it was when the page
// was loaded. User-interface thread only.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"

class Vc1ValuePanel : public PageBoundControl {
 public:
  enum class Offline : uint8_t { Hyphens, LiveValue };
  // One polled place: `shown` (image 0 or the bus record) of `size` bytes
  // (2 or 4), its polled value found under the same place in the snapshot.
  Vc1ValuePanel(TPageFrame* frame, TPanel* panel, void* shown, uint8_t size, Offline offline);
  // Two registers: the high half polled under `high`, the low one under
  // `low` (each 2 bytes); the joined value is kept in `shown` (4 bytes).
  Vc1ValuePanel(TPageFrame* frame, TPanel* panel, void* shown, const void* high, const void* low,
                Offline offline);
  TPanel* const Panel;
  uint32_t Draws = 0;  // how often a value was drawn (tests)

  void Load() override;
  void Refresh(const PageRefreshGate& gate) override;

 private:
  int32_t ShownValue() const;
  void Draw(int32_t value);
  TPageFrame* const frame_;
  void* const shown_;
  const uint8_t size_;
  const void* const high_;
  const void* const low_;
  const Offline offline_;
  int32_t last_ = 0;
  bool drawn_ = false;
};
