// Small helpers the EtherCAT register pages share: the slave-controller
// registers the drive mirrors are live values of the _VC2 record.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/Globvar.h"
#include "dict/Vc2Fields.h"

// The shown copy of a live value.
inline uint8_t* Vc2LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
inline uint32_t Vc2LiveUnsigned(const DictLiveField& f) {
  uint32_t v = 0;
  std::memcpy(&v, Vc2LiveBytes(f), f.size <= 4 ? f.size : 4);  // little-endian host
  return v;
}

#include <vector>

#include "vc2/pages/Vc2PagePattern.h"

// A read-only page of mirrored registers that keeps its last values while
// the link is down: each refresh of view 0 with normal communication takes
// the received values of its fields, and when any changed the page draws
// every panel again from the shown values (so that a panel computed from
// several registers follows each of them). View 1 shows the page's offline
// texts and reads nothing.
class TVc2EcatRegisterFrame : public TVC2PageFrame {
 public:
  using TVC2PageFrame::TVC2PageFrame;
  uint32_t ValueDraws = 0;  // how often the panels were drawn (tests)

  void LoadPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;

 protected:
  // The live fields the panels show (each in one of the unit's lists).
  virtual std::vector<DictLiveField> Shown() const = 0;
  // Every value panel from the shown fields (view 0).
  virtual void ShowValues() = 0;
  // View 1.
  virtual void ShowOffline() = 0;
};

// Sets a panel's caption only when it changes.
void Vc2SetCaption(TPanel* panel, const UnicodeString& text);
