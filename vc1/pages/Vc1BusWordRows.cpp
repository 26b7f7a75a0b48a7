/*
 * Copies the drive's words out of the status record and builds and captions the controls that show
 * them. The value panels are only created here; the caller gets their pointers and fills them.
 */
#include "vc1/pages/Vc1BusWordRows.h"

#include <mutex>

#include "core/Globvar.h"
#include "pages/PageBlocks.h"

#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kControl = treetext::kControl;

TPanel* NewWordRow(TPageFrame& page, TWinControl* group, const wchar_t* caption, TPanel*& value) {
  TPanel* row = page.NewRowPanel(group, 26);
  row->Caption = caption;
  value = NewValuePanel(&page, row, 104);
  return row;
}

}  // namespace

Vc1DriveWords Vc1ReadDriveWords() {
  // The lock spans all three reads, so a writer taking the same lock cannot change the record
  // between them.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  // The shift keeps the high byte and the cast gives it a sign: 0x0306 yields 3, 0xFF00 yields -1.
  return {_VC1.Status.ValueA, _VC1.Status.ValueB, static_cast<int8_t>(_VC1.Status.Word2 >> 8)};
}

void NewVc1DriveWordRows(TPageFrame& page, TWinControl* group, TPanel*& controlStr, TPanel*& controlDat,
                         TPanel*& statusStr, TPanel*& statusDat) {
  controlStr = NewWordRow(page, group, L"Control Word[Hex]", controlDat);
  statusStr = NewWordRow(page, group, L"Status Word[Hex]", statusDat);
}

void ShowVc1DriveWordCaptions(TGroupBox* group, TGroupBox* controlWord, TGroupBox* statusWord) {
  group->Caption = Tx(kControl);
  controlWord->Caption = L"Control word";
  statusWord->Caption = L"Status word";
}
