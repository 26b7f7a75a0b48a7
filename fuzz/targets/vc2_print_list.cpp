// The parameter lists of the three lines over drive image bytes (a data
// file or the drive's answer): counts, codes, list indices and the cam
// point counts all come from the image. Input byte 0: bits 0..1 the drive
// model, bit 2 the view (0 live, 1 offline), bits 3..5 the print choice
// (0..7), bits 6..7 the language; byte 1 the fieldbus board; byte 2 bit 0
// the drive answered, bits 1..2 the line (0 VC2, 1 AFE, 2 VC1).
// The rest patches the image: (u16 offset, u16 value) pairs, little-endian.
//
// Checks: the list's count matches its lines, every text ends inside its
// field, every kind is known and every table element lies inside its table.
#include <cwchar>

#include "afe/print/AfePrintList.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/print/Vc1PrintList.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {

template <size_t N>
bool Terminated(const wchar_t (&field)[N]) {
  return std::wmemchr(field, L'\0', N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  DevHost().warning = [](const std::wstring&) {};
  DevSelectVc2Dictionary();
  Vc1InitFixedRanges();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static uint8_t image[kDriveImageSize];
  FuzzPatchedImage(image, sizeof image, data, size, 3);
  const unsigned model = data[0] & 3;
  Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~0x18) | (model << 3));
  Settings.UiLanguage = static_cast<uint8_t>((data[0] >> 6) & 3);
  DrivePrintContext pc;
  pc.Image = image;
  pc.View = (data[0] >> 2) & 1;
  pc.Lang = (data[0] >> 6) & 3;
  pc.Model = model;
  pc.FieldbusBoard = data[1];
  pc.DriveAnswered = data[2] & 1;
  pc.FwMajor = data[1];
  const unsigned choice = (data[0] >> 3) & 7;
  switch ((data[2] >> 1) & 3) {
    case 1:
      DevSelectAfeDictionary();
      pc.Line = PrintDriveLine::Afe;
      AfeBuildPrintList(pc, choice);
      if (choice == 5) AfePrintListProfinetSection(pc);
      DevSelectVc2Dictionary();
      break;
    case 2:
      pc.Line = PrintDriveLine::Vc1;
      pc.ImageSize = kVc1ImageSize;
      pc.Resolve = &Vc1PrintResolve;
      pc.Model = model % 3;
      Vc1BuildPrintList(pc, choice);
      break;
    default: Vc2BuildPrintList(pc, choice); break;
  }

  uint32_t n = 0;
  for (const PrintLine* l = PrintContext.List.Head; l; l = l->Next) {
    ++n;
    FUZZ_CHECK(Terminated(l->Code) && Terminated(l->Description) && Terminated(l->Value) && Terminated(l->Unit));
    FUZZ_CHECK(l->Kind <= PRINT_KIND_SECTION);
    if (l->Kind == PRINT_KIND_TABLE_CELL) FUZZ_CHECK(l->Start < l->End && l->Columns > 0);
    if (!l->Next) FUZZ_CHECK(l == PrintContext.List.Tail);
  }
  FUZZ_CHECK(n == PrintContext.List.Count);
  PrintClearLines();
  return 0;
}
