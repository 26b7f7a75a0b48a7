// The AFE EEPROM checksum dialog and its two whole-image sends.
#include "afe/forms/AfeForm_e2p_chk_er.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "afe/files/AfeDataFiles.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/model/AfeSizeTable.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "core/forms/SendWindowParts.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Files.h"

#include "core/texts/ToolWindowTexts.h"

TAfeForm_e2p_chks* AfeForm_e2p_chks = nullptr;
uint32_t AfeE2pBlinkTick = 0;

namespace {

const LangText4 kTxtOpen = tooltext::kOpen;

constexpr uint8_t kFlagStore = 0x01, kFlagOption = 0x02;
// Offsets of the two words that a loaded file does not decide alone: both are overwritten before
// the send.
constexpr uint32_t kPwmAt = 54, kI2tTimeAt = 46;

bool Answers() { return LinkFlagTest(0, LF0_LINK_UP); }
// Stricter than Answers: the link state must be running as well as the link-up flag being set.
bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning && Answers(); }

uint32_t AlarmWord() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  // Little-endian at offset 4, so alarm bit 0 is the lowest bit of status byte 4.
  return byteorder::Le32(_AFE._AfeApp.Status.Bytes + 4);
}

// The drive's size code and voltage class: as the frame took them from the
// image it read (DefaultSizeCode, DefaultVoltageClass), else image 0's.
struct DriveSize {
  uint8_t Code = 0;
  uint8_t VoltageClass = 0;
};
DriveSize LiveSize() {
  if (const TAfeFrameMain* f = AfeFrameMain) return {f->DefaultSizeCode, f->DefaultVoltageClass};
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  // The class sits in bits 1..2 of byte 56: 0x05 shifted right gives 2, and the mask keeps 2. This
  // path locks ImageLock, so a caller must not hold it already.
  return {_AFE.DriveImage[0][1], static_cast<uint8_t>((_AFE.DriveImage[0][56] >> 1) & 0x03)};
}

// The staged whole image (0..8184) with the dialog's completion, sent in
// the AFE send window after the user's confirmation.
void SendWholeImage(const UnicodeString& title) {
  // The range and its completion are set before the window that runs the send opens.
  // SetTransferRange is given the mutex itself, so both callers close their own lock block before
  // coming here.
  SetTransferRange(_AFE.Transfer, _AFE.ImageLock, 0, kDriveImageSize, kFlagStore | kFlagOption, &AfeE2pSendDone);
  AfeShowSendWindow(title);
}

}  // namespace

// What the shared checksum window calls for this line. The first lambda tells by pointer whether a
// form is still the current one, and the disconnect does nothing when there is no main frame.
const E2pChecksumLine kAfeChecksumLine = {
    L"AfeForm_e2p_chks",
    [](const TE2pChecksumForm* self) { return AfeForm_e2p_chks == self; },
    &Answers,
    &LinkRunning,
    &AlarmWord,
    [] {
      if (AfeFrameMain) AfeFrameMain->Disconnect();
    },
    &AfeE2pBlinkTick,
};

TAfeForm_e2p_chks::TAfeForm_e2p_chks(TComponent* AOwner) : TE2pChecksumForm(AOwner, kAfeChecksumLine) {
  OpenDialog_open_drive->Options << ofFileMustExist;
}

TAfeForm_e2p_chks::~TAfeForm_e2p_chks() {
  // Cleared only when it points at this window, so destroying another instance leaves the current
  // one reachable.
  if (AfeForm_e2p_chks == this) AfeForm_e2p_chks = nullptr;
}

void TAfeForm_e2p_chks::ShowSizes() {
  Sizes.Panel_taglia_corrente->Enabled = false;
  // One row more than there are sizes, for the headings in row 0.
  Sizes.StringGrid_taglia_corrente->RowCount = static_cast<int>(kAfeSizeRows) + 1;
  const uint8_t code = LiveSize().Code;
  const int32_t p = AfeSizeRowPosition(code);
  E2pShowSetSize(Sizes, p, AfeSizeNameOf(code));
}

UnicodeString AfeE2pSizeCell(int col, int row, uint8_t voltageClass) {
  // Answered before the table is looked at, so the headings do not depend on a sorted table.
  if (row == 0) return E2pSizeCellText(col, row, nullptr);
  const DriveSizeTableDescriptor& t = AfeSizeTableDescriptor();
  // A negative row is caught before the cast to unsigned. A row equal to Rows is still valid and
  // reads the last record, Sorted[Rows - 1].
  if (!t.Sorted || row < 1 || static_cast<uint32_t>(row) > t.Rows) return L"";
  const DriveSizeRecord& s = t.Sorted[row - 1];
  E2pSizeRowView v;
  std::memcpy(v.Name, s.Row.Name, 12);
  v.SensorCurrent = s.Row.A;
  v.PeakCurrent = s.Row.P;
  v.NominalCurrent = s.Row.K;
  v.MaxTemperature = AfeSizeRowOverTemperature(s.Row, voltageClass);
  v.Id = s.RowIndex;
  return E2pSizeCellText(col, row, &v);
}

void TAfeForm_e2p_chks::StringGrid_taglia_correnteDrawCell(TObject*, int ACol, int ARow, const TRect& Rect,
                                                            TGridDrawState) {
  TStringGrid* g = Sizes.StringGrid_taglia_corrente;
  // The voltage class is fetched for each cell drawn, so the temperatures follow a change of class
  // at the next repaint.
  E2pDrawSizeCell(g, ACol, ARow, Rect, AfeE2pSizeCell(ACol, ARow, LiveSize().VoltageClass), g->Row() == ARow);
}

void TAfeForm_e2p_chks::BitBtn_carica_defaultClick(TObject*) {
  if (!Answers()) return;
  if (!E2pConfirmOverwrite()) return;
  // Read before the lock below is taken: LiveSize may lock ImageLock itself, and one thread must
  // not lock a std::mutex twice.
  const DriveSize d = LiveSize();
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    uint8_t* staging = _AFE.Transfer.Staging;
    // The whole buffer is cleared first, so a byte the defaults do not set goes out as zero and
    // not as a leftover of an earlier send.
    std::memset(staging, 0, sizeof _AFE.Transfer.Staging);
    staging[1] = d.Code;
    AfeSetDefaultDriveData(staging, d.Code, d.VoltageClass);
  }
  SendWholeImage(Tx(sendtext::LoadDefault));
}

void TAfeForm_e2p_chks::BitBtn_load_dati_driveClick(TObject*) {
  OpenDialog_open_drive->Title = Tx(kTxtOpen);
  if (!OpenDialog_open_drive->Execute()) return;
  const UnicodeString path = OpenDialog_open_drive->FileName;
  // What is no file goes on to the loader, refused with the kind's message.
  if (!PathExists(path)) return;
  // The file is loaded and patched in a local buffer, so a refused file, a failed PWM check or a
  // cancelled question leaves the staging buffer untouched.
  std::vector<uint8_t> data(kDriveImageSize, 0);
  if (!AfeLoadDriveDataFile(path, data.data())) return;
  // The image goes with the drive's own size code; its row gives the
  // nominal PWM frequency and the I2t time.
  const uint8_t code = LiveSize().Code;
  if (!AfeCheckPwmFrequency(code, byteorder::Le16(data.data() + kPwmAt))) return;
  if (!E2pConfirmOverwrite()) return;
  data[1] = code;
  // AfePwmValue is read after the check has passed, and its value replaces the one from the file.
  byteorder::PutLe16(data.data() + kPwmAt, AfePwmValue());
  // A size without a row keeps the file's I2t time.
  if (const AfeSizeRow* r = AfeFindSizeRow(code)) byteorder::PutLe16(data.data() + kI2tTimeAt, AfeSizeRowI2tTime(*r));
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memset(_AFE.Transfer.Staging, 0, sizeof _AFE.Transfer.Staging);
    std::memcpy(_AFE.Transfer.Staging, data.data(), kDriveImageSize);
  }
  SendWholeImage(Tx(sendtext::LoadFromFile));
}

// Takes over the same range that SendWholeImage sets for the transfer; the two must stay equal.
void AfeE2pSendDone() { AfeTakeSentImage(0, kDriveImageSize); }

// ---------------------------------------------------------------- openers

void AfeShowEepromDialog() { ShowE2pModal(AfeForm_e2p_chks); }

void AfeCloseEepromDialog() {
  if (AfeForm_e2p_chks) AfeForm_e2p_chks->Close();
}
