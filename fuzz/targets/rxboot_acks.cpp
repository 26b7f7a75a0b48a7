// The microcontroller's USB boot mode fed by what the boot device answers:
// RxBootCycle runs the step table over a simulated pair of pipes whose
// reads give the input's replies in turn. Input: byte 0 the image (bits
// 0-2 the record count, up to 5; bit 3 records out of order); then replies
// as [length][bytes], length 0 a read that times out.
//
// After every cycle: a reply was taken (the run went on) only when its
// first byte is the acknowledgement of the command it answers (0x55: 0xE6
// or 0x80; 0x20: 0x30 with a whole inquiry; 0x40: 0x26; all others 0x06),
// and any other reply restarts the run; the step stays inside the table,
// the erase and programming progress inside their totals, the record index
// inside the image; a run given up writes nothing more.
#include <cstdint>
#include <cstring>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/RxBoot.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/usbcom.h"

namespace {

FuzzInput* g_in = nullptr;
uint8_t g_command = 0;   // first byte of the last frame written
uint32_t g_writes = 0;
bool g_replied = false;  // the cycle read a reply of at least one byte
uint8_t g_first = 0;     // its first byte
int g_pipes[2];

UsbXferResult Read(void*, void* buffer, uint32_t count, uint32_t& received, int&, uint32_t) {
  received = 0;
  if (!g_in || g_in->Left() == 0) return UsbXferResult::Timeout;
  std::size_t n = 0;
  const uint8_t* p = g_in->Take(g_in->Byte(), n);
  if (n == 0) return UsbXferResult::Timeout;
  if (n > count) n = count;
  std::memcpy(buffer, p, n);
  received = static_cast<uint32_t>(n);
  g_replied = true;
  g_first = p[0];
  return UsbXferResult::Done;
}

UsbXferResult Write(void*, const void* buffer, uint32_t count, uint32_t& written, int&, uint32_t) {
  g_command = count ? *static_cast<const uint8_t*>(buffer) : 0;
  ++g_writes;
  written = count;
  return UsbXferResult::Done;
}

void OpenPipes() {
  UsbLink().Pipe02File = &g_pipes[0];
  UsbLink().Pipe01File = &g_pipes[1];
}

bool Acknowledges(uint8_t command, uint8_t first) {
  switch (command) {
    case 0x55: return first == 0xE6 || first == 0x80;
    case 0x20: return first == 0x30;
    case 0x40: return first == 0x26;
    default: return first == 0x06;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  Settings.DeviceType = kDeviceVc2Usb;
  UsbBootDriver& d = UsbBootDriverHooks();
  d.read = &Read;
  d.write = &Write;
  d.closePipe = [](void*) {};
  UsbCycleHost().pause = [](uint32_t) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t layout = in.Byte();
  _UsbFlshDat& f = DevFlashImage();
  const uint32_t records = (layout & 7) % 6;
  for (uint32_t i = 0; i < records; ++i) {
    const uint32_t k = (layout & 8) ? records - 1 - i : i;
    f.Records[i].Address = 0xFFFFC000u + 0x100u * (k + k / 2);  // gaps inside the 1 KiB frames
    std::memset(f.Records[i].Data, static_cast<int>(i), sizeof f.Records[i].Data);
  }
  f.RecordCount.store(records);
  DevResetFlashState();
  OpenPipes();
  g_in = &in;
  for (int cycle = 0; cycle < 400 && in.Left() > 0; ++cycle) {
    if (!UsbLink().Pipe01File) OpenPipes();  // the cycle reopens them after its pause
    const bool givenUp = (f.RxBootFlags.load() & RXB_GIVEN_UP) != 0;
    const uint32_t writes = g_writes;
    const uint16_t step = f.RxBootStep.load();
    g_replied = false;
    RxBootCycle();
    if (givenUp) FUZZ_CHECK(g_writes == writes);
    FUZZ_CHECK(f.RxBootStep.load() <= 8);
    FUZZ_CHECK(f.CurrentIndex.load() <= records);
    const uint16_t now = f.RxBootStep.load();
    if (now == 5 || now == 6) FUZZ_CHECK(f.FlashProgress.Position.load() <= f.FlashProgress.Total.load());
    if (g_replied && g_writes != writes && step < 7) {
      const bool restarted = UsbLink().Pipe01File == nullptr;
      if (!Acknowledges(g_command, g_first)) FUZZ_CHECK(restarted);
      if (Acknowledges(g_command, g_first) && g_command != 0x20) FUZZ_CHECK(!restarted);
      if (g_command == 0x20 && !restarted) FUZZ_CHECK(RxBootLastInquiry().Count >= 1);
    }
  }
  g_in = nullptr;
  UsbLink().Pipe01File = UsbLink().Pipe02File = nullptr;
  return 0;
}
