// EEPROM error dialogs of the VC2 line: current-offset error and checksum
// error with its recovery by a complete data set.
#include "vc2/files/Vc2E2pForms.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Files.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2FreqPwmChk.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/VC2FrmMain.h"

#include "core/texts/ToolWindowTexts.h"

// Runs the VC2 line's two EEPROM error dialogs on top of shared base forms, which reach the drive
// through the callback records kVc2OffsetLine and kVc2ChecksumLine. Recovery from a checksum error
// builds a complete image in _VC2.Transfer.Staging, from defaults or from a file; SendWholeImage
// then describes the transfer and opens the send window. Vc2E2pRecoveryDone, handed over as the
// completion callback, turns the staged bytes into image 0, so Staging must stay untouched between
// those steps. The global form pointers double as the sign that a dialog exists.
TVC2Form_e2p_offset_er* VC2Form_e2p_offset_er = nullptr;
TVC2Form_e2p_chks* VC2Form_e2p_chks = nullptr;
uint32_t Vc2E2pChecksumBlinkTick = 0;

namespace {

const LangText4 kTxtError = tooltext::kError;
const LangText4 kTxtOffsetCurrents = tooltext::kOffsetCurrents;
const LangText4 kTxtContactSupport = tooltext::kContactSupport;
const LangText4 kTxtOpen = tooltext::kOpen;
const LangText4 kTxtSendDefault = tooltext::kLoadDataDefault;
const LangText4 kTxtSendFile = tooltext::kLoadDataFromFile;
const LangText4 kTxtAllRewritten = {{L"Tutti i dati saranno riscritti!", L"All data will be rewritten!",
                                     L"Toutes les données vont être réécrites!", L"所有数据将被重写"}};

constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kBlue = static_cast<TColor>(0xFF0000);
constexpr uint8_t kFlagStore = 0x01, kFlagOption = 0x02;

// Both conditions must hold: a running link state with LF0_LINK_UP clear still counts as not
// running.
bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP); }

uint32_t AlarmWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.AlarmWord;
}

// Byte 1 of an image is the size code, the same byte the recovery writes at Staging[1]. It is
// copied under the lock, so callers hold nothing while they measure or draw.
uint8_t LiveImageSizeCode() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.DriveImage[0][1];
}

// The mask limits the model number to 0..3; a value of 5 would select table 1.
const DriveSizeTableDescriptor& SizeTable() { return Vc2DriveSizeTableOfModel(Vc2DriveModel() & 3); }

void Disconnect() {
  if (VC2FrameMain) VC2FrameMain->Disconnect();
}

bool ConfirmOverwrite() { return E2pConfirmOverwrite(); }

// Descriptor for the whole image from byte 0: the generic-data block goes
// as built, not the drive's current one.
void SendWholeImage(const UnicodeString& title) {
  // Staging has to be complete before this point. The range and the completion callback are set
  // before the window opens, because the window is given only texts and no data of its own.
  Vc2SetTransferRange(0, kDriveImageSize, kFlagStore | kFlagOption, &Vc2E2pRecoveryDone);
  Vc2ShowSendDriveWindow(title, Tx(kTxtAllRewritten));
}

}  // namespace

// ---------------------------------------------------------------- offset error

const E2pOffsetLine kVc2OffsetLine = {
    L"VC2Form_e2p_offset_er",
    /*ClientWidth=*/506,
    /*ClientHeight=*/281,
    /*CloseLeft=*/196,
    /*SiteLink=*/true,
    [] { return UnicodeString(Tx(kTxtError)) + L": " + Tx(kTxtOffsetCurrents) + L". " + Tx(kTxtContactSupport); },
    [] { return VC2Form_e2p_offset_er != nullptr; },
    &LinkRunning,
    [] { return LinkFlagTest(0, LF0_LINK_UP) && VC2FrameMain != nullptr; },
    &Disconnect,
    /*SharedBlinkTick=*/nullptr,
};

TVC2Form_e2p_offset_er::TVC2Form_e2p_offset_er(TComponent* AOwner) : TE2pOffsetForm(AOwner, kVc2OffsetLine) {}

TVC2Form_e2p_offset_er::~TVC2Form_e2p_offset_er() {
  // Cleared only if it still names this object, so destroying one instance cannot drop the pointer
  // to another.
  if (VC2Form_e2p_offset_er == this) VC2Form_e2p_offset_er = nullptr;
}

// ---------------------------------------------------------------- checksum error

const E2pChecksumLine kVc2ChecksumLine = {
    L"VC2Form_e2p_chks",
    [](const TE2pChecksumForm*) { return VC2Form_e2p_chks != nullptr; },
    [] { return LinkFlagTest(0, LF0_LINK_UP); },
    &LinkRunning,
    &AlarmWord,
    &Disconnect,
    &Vc2E2pChecksumBlinkTick,
};

TVC2Form_e2p_chks::TVC2Form_e2p_chks(TComponent* AOwner) : TE2pChecksumForm(AOwner, kVc2ChecksumLine) {
  // The form is the owner and frees the dialog with itself, which is why the destructor has no
  // delete. The file loader receives this dialog in BitBtn_load_dati_driveClick.
  SaveDialog_dati_drive = new TSaveDialog(this);
  SaveDialog_dati_drive->DefaultExt = L"ivt";
  SaveDialog_dati_drive->Filter = L"Inverter  files (*.ivt)|*.ivt";
}

TVC2Form_e2p_chks::~TVC2Form_e2p_chks() {
  if (VC2Form_e2p_chks == this) VC2Form_e2p_chks = nullptr;
}

void TVC2Form_e2p_chks::ShowSizes() {
  Sizes.Panel_taglia_corrente->Enabled = true;
  const DriveSizeTableDescriptor& t = SizeTable();
  Sizes.StringGrid_taglia_corrente->RowCount = static_cast<int>(t.Rows) + 1;
  // Each column holds its widest cell ("426.00 A" with its 2-pixel margin
  // is wider than the I(Nom) column's default).
  {
    // The three fonts repeat those set in StringGrid_taglia_correnteDrawCell: size 10 bold for the
    // header, size 8 bold in column 1, size 8 elsewhere. Change both places together, or the
    // measured widths no longer fit the drawn text.
    TFont heading, value, name;
    for (TFont* f : {&heading, &value, &name}) f->Name = L"Arial";
    heading.Size = 10;
    heading.Style = TFontStyles{fsBold};
    value.Size = 8;
    name.Size = 8;
    name.Style = TFontStyles{fsBold};
    TStringGrid* g = Sizes.StringGrid_taglia_corrente;
    for (int col = 0; col < g->ColCount(); ++col) {
      // Starting from the present width means a column can only grow here; a second call does not
      // make it narrower.
      int w = g->ColWidths[col];
      for (int row = 0; row < g->RowCount(); ++row) {
        const Vc2SizeGridCell cell = Vc2E2pSizeCell(col, row, LiveImageSizeCode(), Vc2ConnectedVoltageClass());
        const TFont& f = row == 0 ? heading : (col == 1 ? name : value);
        w = std::max(w, ScreenTextWidth(f, cell.Text) + 4);
      }
      g->ColWidths[col] = w;
    }
  }
  const uint8_t c = Vc2ConnectedSizeCode();
  // c is a size code, while p is that size's position in the sorted order the grid shows. 0xFFFF
  // stands for no row and leads to the dashes below.
  const uint16_t p = (t.Table && c < t.Rows) ? Vc2FindDriveSizeRow(t, c) : 0xFFFF;
  if (p < t.Rows && t.Sorted) {
    // The name may fill all 12 bytes; the zeroed 13th gives strlen its end.
    char name[13] = {};
    std::memcpy(name, t.Sorted[p].Row.Name, 12);
    Sizes.Panel_nome_taglia_impostata->Caption = UnicodeString(name, name + std::strlen(name)) + L" ";
    // p counts from 0 and grid row 0 is the header, so p = 4 is shown as [ 5° ] and selects grid
    // row 5.
    Sizes.Panel_num_taglia_impostata->Caption = L" [ " + std::to_wstring(p + 1) + L"°" + L" ] ";
    Sizes.StringGrid_taglia_corrente->Row = p + 1;
    Sizes.StringGrid_taglia_corrente->LeftCol = 0;
  } else {
    Sizes.Panel_num_taglia_impostata->Caption = L"---";
    Sizes.Panel_nome_taglia_impostata->Caption = L"------";
  }
}

// Works out a cell without touching the dialog, so that measuring and drawing use the same text. A
// row outside 0..t.Rows, or a table without Sorted, gives an empty cell that is not highlighted.
Vc2SizeGridCell Vc2E2pSizeCell(int col, int row, uint8_t liveSizeCode, uint8_t voltageClass) {
  Vc2SizeGridCell c;
  if (row == 0) {
    c.Text = E2pSizeCellText(col, row, nullptr);
    return c;
  }
  const DriveSizeTableDescriptor& t = SizeTable();
  if (!t.Sorted || row < 1 || static_cast<uint32_t>(row) > t.Rows) return c;
  const DriveSizeRecord& r = t.Sorted[row - 1];
  // The highlight compares sorted positions, not codes: if code 7 sits at sorted position 2, grid
  // row 3 is highlighted. A code beyond the table becomes 0xFFFF and highlights nothing.
  const uint16_t shown = liveSizeCode < t.Rows ? Vc2FindDriveSizeRow(t, liveSizeCode) : 0xFFFF;
  c.Highlighted = shown == row - 1;
  E2pSizeRowView v;
  std::memcpy(v.Name, r.Row.Name, 12);
  v.SensorCurrent = r.Row.A;
  v.PeakCurrent = r.Row.P;
  v.NominalCurrent = r.Row.K;
  // Only the lowest bit of the voltage class counts: class 0 takes W[2], class 1 takes W[3].
  v.MaxTemperature = r.Row.W[2 + (voltageClass & 1)];
  v.Id = r.RowIndex;
  c.Text = E2pSizeCellText(col, row, &v);
  return c;
}

void TVC2Form_e2p_chks::StringGrid_taglia_correnteDrawCell(TObject*, int ACol, int ARow, const TRect& Rect,
                                                            TGridDrawState) {
  TCanvas* cv = Sizes.StringGrid_taglia_corrente->Canvas();
  if (!cv) return;
  const Vc2SizeGridCell c = Vc2E2pSizeCell(ACol, ARow, LiveImageSizeCode(), Vc2ConnectedVoltageClass());
  cv->Brush->Style = bsSolid;
  cv->Font->Name = L"Arial";
  if (ARow == 0) {
    cv->Brush->Color = clBtnFace;
    cv->FillRect(Rect);
    cv->Font->Size = 10;
    cv->Font->Style = TFontStyles{fsBold};
    cv->Font->Color = kNavy;
    cv->Brush->Style = bsClear;
    DrawTextInRect(cv, Rect, TEXT_ALIGN_CENTER, c.Text);
    return;
  }
  cv->Brush->Color = c.Highlighted ? clHighlight : clWhite;
  cv->FillRect(Rect);
  cv->Font->Size = 8;
  cv->Font->Style = ACol == 1 ? TFontStyles{fsBold} : TFontStyles{};
  cv->Font->Color = c.Highlighted ? clWhite : (ACol == 1 ? kBlue : clBlack);
  cv->Brush->Style = bsClear;
  // Right-aligned text ends 2 pixels before the cell edge; ShowSizes allows for this in the 4
  // pixels it adds to the widest text.
  TRect r = Rect;
  r.Right -= 2;
  DrawTextInRect(cv, r, TEXT_ALIGN_RIGHT, c.Text);
}

void TVC2Form_e2p_chks::BitBtn_carica_defaultClick(TObject*) {
  if (!LinkFlagTest(0, LF0_LINK_UP)) return;
  // Nothing is staged before the user agrees, so a refusal leaves the transfer buffer as it was.
  if (!ConfirmOverwrite()) return;
  TransferDescriptor& t = _VC2.Transfer;
  const uint8_t size = Vc2ConnectedSizeCode();
  std::memset(t.Staging, 0, sizeof t.Staging);
  t.Staging[1] = size;
  Vc2SetDefaultDriveData(t.Staging, size, Vc2ConnectedVoltageClass());
  // Written again after the fill, so byte 1 holds the connected size code whatever
  // Vc2SetDefaultDriveData left there.
  t.Staging[1] = size;
  SendWholeImage(Tx(kTxtSendDefault));
}

void TVC2Form_e2p_chks::BitBtn_load_dati_driveClick(TObject*) {
  OpenDialog_open_drive->Title = Tx(kTxtOpen);
  if (!OpenDialog_open_drive->Execute()) return;
  const UnicodeString path = OpenDialog_open_drive->FileName;
  // What is no file goes on to the loader, refused with the kind's message.
  if (!PathExists(path)) return;
  // The file is read into a local buffer, and each refusal below returns before Staging is
  // changed.
  std::vector<uint8_t> data(kDriveImageSize, 0);
  if (!Vc2LoadDriveDataFile(path, data.data(), SaveDialog_dati_drive)) return;
  // The size code as the frame shows it selects the nominal PWM frequency
  // and the I2t time; a code outside the table reads no row: the PWM check
  // is skipped and the file's I2t time kept.
  const uint8_t size = Vc2ConnectedSizeCode();
  const DriveSizeTableDescriptor& table = SizeTable();
  const bool haveRow = table.Table && size < table.Rows;
  const uint16_t pwm = byteorder::Le16(data.data() + 54);
  // This is a reference, so a value the frequency check stores there is the one written at offset
  // 54 later. With a nominal 5000 and a file value of 8000 it is preset to 5000 and
  // Vc2CheckPwmFrequency(8000) decides whether to go on; with a file value of 4000 it takes 4000
  // and no check runs.
  uint16_t& scratch = Vc2PwmScratch();
  if (haveRow && Vc2SizeRowWord(size, 12) < pwm) {
    scratch = Vc2SizeRowWord(size, 12);
    if (!Vc2CheckPwmFrequency(pwm)) return;
  } else {
    scratch = pwm;
  }
  if (!ConfirmOverwrite()) return;
  TransferDescriptor& t = _VC2.Transfer;
  std::memset(t.Staging, 0, sizeof t.Staging);
  std::memcpy(t.Staging, data.data(), kDriveImageSize);
  // The patches must follow the copy, or the file's bytes would overwrite them. A file made for
  // size code 7 and sent to a drive with code 3 goes out with 3 in byte 1.
  t.Staging[1] = size;
  byteorder::PutLe16(t.Staging + 54, scratch);
  if (haveRow) byteorder::PutLe16(t.Staging + 46, Vc2SizeRowWord(size, 14));
  SendWholeImage(Tx(kTxtSendFile));
}

void Vc2E2pRecoveryDone() {
  const uint16_t cs = DevBusTypeOfSlot(0);
  {
    // Both copies are made under one lock, so a reader holding it cannot see image 0 and image 2
    // disagree halfway. The lock ends with this block because std::mutex is not recursive: a
    // redraw below that took ImageLock on this thread would otherwise hang.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0], _VC2.Transfer.Staging, kDriveImageSize);
    std::memcpy(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize);
  }
  Vc2SetUnsavedData(false);
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
  if (VC2FrameMain && _VC2.CurrentPageNode[0]) Vc2RefreshMainPageAfterSend(cs);
  std::memset(&Vc2FrameState.StatusShadow, 0xFF, sizeof Vc2FrameState.StatusShadow);
  LinkFlagSet(1, LF1_IMAGE_READ);
  DrvReadAlarmLog();
}

// ---------------------------------------------------------------- openers

void Vc2ShowEepromOffsetForm() { ShowE2pModal(VC2Form_e2p_offset_er); }

void Vc2ShowEepromChecksumForm() { ShowE2pModal(VC2Form_e2p_chks); }

// Does nothing while the link runs or no dialog exists, so it can be called repeatedly.
void CloseEepromChecksumForm() {
  if (VC2Form_e2p_chks && !LinkRunning()) VC2Form_e2p_chks->Close();
}

void CloseEepromOffsetForm() {
  if (VC2Form_e2p_offset_er && !LinkRunning()) VC2Form_e2p_offset_er->Close();
}

// Connects the dialogs to the frame, which reaches them only through these entries. The closing
// entry may call both functions blindly, since each tests its own pointer and the link.
void Vc2InstallEepromForms() {
  g_Vc2FrameServices.ShowOffsetErrorWindow = &Vc2ShowEepromOffsetForm;
  g_Vc2FrameServices.ShowChecksumErrorWindow = &Vc2ShowEepromChecksumForm;
  g_Vc2FrameServices.CloseServiceForms = [] {
    CloseEepromChecksumForm();
    CloseEepromOffsetForm();
  };
}
