/*
 * Turns a parameter set or a drive's alarm memory into print-list rows. A parameter print first
 * snapshots the shared data, then lets the line's own builder produce the rows, and finally hands
 * the shared print job on to page counting and output. The alarm-memory rows come from a context
 * the caller supplies, so they can be added while such a list is being built.
 */
#include "vc2/files/PrintLineParts.h"

#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"

std::wstring PrintFileNamePart(const UnicodeString& path) {
  // Either separator counts, whichever comes last; a path ending in one gives an empty name.
  const size_t slash = path.find_last_of(L"/\\");
  return slash == UnicodeString::npos ? path : path.substr(slash + 1);
}

void PrintLineParameters(const PrintListLine& line, uint8_t* image, uint16_t view, uint16_t choice, uint8_t preview,
                         const UnicodeString& fileName) {
  // Copies taken under the lock: the link thread keeps writing the live
  // image and the live values.
  std::vector<uint8_t> copy(line.ImageSize, 0);
  std::vector<uint8_t> live(line.LiveSize, 0);
  Vc2PrintContext pc;
  {
    std::lock_guard<std::mutex> lk(*line.ImageLock);
    // With a null image the copy stays all zero, and the list is built from that.
    if (image) std::memcpy(copy.data(), image, line.ImageSize);
    std::memcpy(live.data(), line.Live, live.size());
    pc = line.MakeContext(copy.data(), view);
  }
  // Redirects the context to the private copy, so the builder can run after the lock is released.
  pc.Live = live.data();
  pc.LiveSize = static_cast<uint32_t>(live.size());
  line.Build(pc, choice);
  _Prw_Dat& job = _VxCm.PrwDat;
  PrintJobPrepare(job, fileName.empty() ? UnicodeString() : PrintFileNamePart(fileName));
  job.PreviewRequested = preview;
  PrintCountPages(job);
  PrintPreviewOrDocument(job);
}

void PrintAlarmMemoryRows(const Vc2PrintContext& pc, uint32_t ring, unsigned head, const std::wstring& key,
                          std::wstring (*name)(const Vc2PrintContext& pc, unsigned code)) {
  for (unsigned i = 0; i < 16; ++i) {
    // Walks back from the newest entry and wraps within 16 slots: head 3 with i = 5 gives slot 14.
    // A slot beyond 15, from a head out of range, reads as an empty entry.
    const unsigned slot = head >= i ? head - i : head + 16 - i;
    const unsigned entry = slot < 16 ? pc.U8(ring + slot) : 0;
    // The low six bits are the code and the top bit marks a fault: 0x85 prints as "AL - " plus the
    // name, with the value "FA - [05]".
    const unsigned code = entry & 0x3F;
    const bool fault = (entry & 0x80) != 0;
    std::wstring description = L"MEM " + std::to_wstring(i + 1) + L": ";
    std::wstring value = L"-----";
    if (code == 0) {
      description += L"-----";
    } else {
      description += std::wstring(fault ? L"AL - " : L"WR - ") + name(pc, code);
      value = std::wstring(fault ? L"FA -" : L"F  -") + (code < 10 ? L" [0" : L" [") + std::to_wstring(code) + L"]";
    }
    const std::wstring codeText = key.empty() ? L"----" : L"[" + key + L"h ," + std::to_wstring(i + 1) + L"]";
    PrintListAddLine(codeText.c_str(), description.c_str(), value.c_str(), nullptr, 1, kPrintRed, 0, 0, 0,
                     PRINT_KIND_ROW);
  }
}
