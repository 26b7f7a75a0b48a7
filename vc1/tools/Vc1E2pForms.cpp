// Drive-error windows of the VC1 line: current-offset error and EEPROM
// checksum error with its repair by a whole new image.
#include "vc1/tools/Vc1E2pForms.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/ServiceAccess.h"
#include "core/UiHooks.h"
#include "core/forms/SupportSite.h"
#include "links/serial/sercom.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageParts.h"

#include "core/texts/ToolWindowTexts.h"

// The constructors below leave these pointers alone. Each destructor clears its own, and the
// checksum timer and the two close functions test for null before they use one.
TVC1Form_e2p_offset_er* VC1Form_e2p_offset_er = nullptr;
TVC1Form_e2p_chks* VC1Form_e2p_chks = nullptr;
UnicodeString Vc1OffsetErrorText;

namespace {

const LangText4 kTxtAttention = tooltext::kAttention;
const LangText4 kTxtError = tooltext::kError;
const LangText4 kTxtOffsetCurrents = tooltext::kOffsetCurrents;
const LangText4 kTxtContactSupport = tooltext::kContactSupport;
// The entries run Italian, English, French, Chinese. A new text must keep this order.
const LangText4 kTxtPasswordGroup = {
    {L"Password parametri", L"Password parameters", L"Mot de passe paramètres", L"参数密码"}};
const LangText4 kTxtVerify = {{L"Verifica", L"Verifing", L"Vérifier", L"验证"}};
const LangText4 kTxtConfirmSize = {{L"Conferma taglia", L"Size confirmation", L"Confirmation taille", L"确认规格"}};
const LangText4 kTxtSetSize = {{L"Taglia impostata", L"Set size", L"Taille réglée", L"设定规格"}};
const LangText4 kTxtPasswordRight = {
    {L"Password  Corretta !", L"Correct Password !", L"Mot de passe correct !", L"密码正确 !"}};
const LangText4 kTxtPasswordWrong = {
    {L"Password  Errata !", L"Incorrect Password !", L"Mot de passe erroné !", L"密码错误 !"}};
const LangText4 kTxtOpen = tooltext::kOpen;
const LangText4 kTxtSendDefault = tooltext::kLoadDataDefault;
const LangText4 kTxtSendFile = tooltext::kLoadDataFromFile;
// A size code outside the table in force gives no image worth writing.
const LangText4 kTxtSizeUnknown = {
    {L"Taglia del drive non valida!", L"Invalid drive size!", L"Taille du variateur non valide!", L"驱动器规格无效!"}};

// Masks into the drive's alarm word: bit 0 is 0x000001, bit 1 is 0x000002 and bit 20 is 0x100000.
// The checksum window watches bit 0, the offset message tells bits 1 and 20 apart.
constexpr uint32_t kAlarmChecksum = 1u << 0;
constexpr uint32_t kAlarmOffsets = 1u << 1;
constexpr uint32_t kAlarmEprom = 1u << 20;

// Only the linked flag counts here, so this can be true while LinkRunning is false. Both read
// atomics and need no lock.
bool Answers() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
bool LinkRunning() { return _VC1.Link.LinkState.load() == kLinkRunning && Answers(); }

// Takes ImageLock for the read. The mutex is not recursive, so a caller must not hold it already;
// the same goes for Facts.
uint32_t AlarmWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.AlarmWord;
}

// What the window needs of the drive: its product code and size flag from
// the identity, its size code and voltage class from the live image.
struct DriveFacts {
  uint32_t ProductCode = 0;
  bool KnowsSize = false;
  uint8_t SizeCode = 0;
  uint8_t VoltageClass = 0;
};
// Copies all the facts under one lock, so that size code and voltage class come from the same
// state of the live image. Byte 2 of an image is its size code.
DriveFacts Facts() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  DriveFacts f;
  f.ProductCode = _VC1.Link.Identity.DeviceCode;
  f.KnowsSize = (_VC1.Link.Identity.Flags & 0x02) != 0;
  f.SizeCode = _VC1.DriveImage[0][2];
  f.VoltageClass = static_cast<uint8_t>(Vc1VoltageClassOf(_VC1.DriveImage[0]));
  return f;
}
// The user has to pick a size only when the product is the first one and its identity flag 0x02 is
// clear. In every other case the size code in the live image is taken as it stands.
bool NeedsSizeChoice(const DriveFacts& f) { return f.ProductCode == kVc1ProductFirst && !f.KnowsSize; }

const vc1::DriveSizeTable& TableInForce() { return _VC1.SizeTable; }

// `position` is a zero-based place in the sorted order, not a size code. The name field is 12
// bytes and may fill them all without a terminator, so the 13th byte of the buffer stays zero to
// end the string. An unsorted table or a position past the end gives an empty name.
UnicodeString SortedName(const vc1::DriveSizeTable& t, uint16_t position) {
  if (!t.Sorted || position >= t.Count) return L"";
  char name[13] = {};
  std::memcpy(name, t.Sorted[position].Row.Name, 12);
  return UnicodeString(name, name + std::strlen(name));
}

void Disconnect() {
  if (VC1FrameMain) VC1FrameMain->Disconnect();
}

bool ConfirmOverwrite() { return E2pConfirmOverwrite(); }

// The work image (view 5) into the send image (view 6, drive order), the
// whole of it with the repair's completion, in the line's send window.
void SendWholeImage(const UnicodeString& headline) {
  // Completion for sending is done on the copy in view 6, so view 5 keeps the image as it was
  // built. Vc1OnRestoreSent later copies view 5, not view 6, into the live image.
  std::memcpy(_VC1.DriveImage[6], _VC1.DriveImage[5], kVc1ImageSize);
  PrepareDriveImageForSend(_VC1.DriveImage[6]);
  Vc1StageBlockTransfer(0, static_cast<uint16_t>(kVc1ImageSize), &Vc1OnRestoreSent);
  Vc1ShowSendDriveWindow(headline);
}

}  // namespace

// Builds the text from two alarm bits: 0x100002 names both the offset currents and the Eprom,
// 0x000002 only the offset currents. Any word without bit 1 ends in the last branch and names the
// Eprom.
UnicodeString Vc1OffsetErrorMessage(uint32_t alarmWord) {
  UnicodeString s = UnicodeString(Tx(kTxtError)) + L": ";
  if ((alarmWord & kAlarmOffsets) && (alarmWord & kAlarmEprom))
    s += UnicodeString(Tx(kTxtOffsetCurrents)) + L", Eprom";
  else if (alarmWord & kAlarmOffsets)
    s += Tx(kTxtOffsetCurrents);
  else
    s += L"Eprom";
  return s + L". " + Tx(kTxtContactSupport);
}

// ---------------------------------------------------------------- offset error

namespace {
// The blink's last tick, kept across showings.
uint32_t g_offsetBlinkTick = 0;
}  // namespace

const E2pOffsetLine kVc1OffsetLine = {
    L"VC1Form_e2p_offset_er",
    /*ClientWidth=*/482,
    /*ClientHeight=*/267,
    /*CloseLeft=*/184,
    /*SiteLink=*/false,
    [] {
      // The text is built from the alarm word at the moment of the call and also kept in the
      // global, so every call refreshes Vc1OffsetErrorText.
      Vc1OffsetErrorText = Vc1OffsetErrorMessage(AlarmWord());
      return Vc1OffsetErrorText;
    },
    [] { return VC1Form_e2p_offset_er != nullptr; },
    &LinkRunning,
    &Answers,
    &Disconnect,
    &g_offsetBlinkTick,
};

TVC1Form_e2p_offset_er::TVC1Form_e2p_offset_er(TComponent* AOwner) : TE2pOffsetForm(AOwner, kVc1OffsetLine) {}

TVC1Form_e2p_offset_er::~TVC1Form_e2p_offset_er() {
  // Cleared only if it still names this object, so destroying another instance does not lose the
  // current window.
  if (VC1Form_e2p_offset_er == this) VC1Form_e2p_offset_er = nullptr;
}

// ---------------------------------------------------------------- checksum error

TVC1Form_e2p_chks::TVC1Form_e2p_chks(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_e2p_chks";
  BorderStyle = bsDialog;
  Position = poDesktopCenter;
  ClientWidth = 512;
  ClientHeight = 452;

  const E2pAttentionBox top =
      BuildE2pAttentionBox(this, 130, Support, Bind(this, &TVC1Form_e2p_chks::Label_sito_internet_datClick));
  GroupBox_attenzione = top.GroupBox_attenzione;
  Panel_str_e2p_chk_er = top.Panel_str_e2p_chk_er;

  GroupBox_password_parametri = new TGroupBox(this);
  GroupBox_password_parametri->Parent = this;
  GroupBox_password_parametri->Align = alTop;
  GroupBox_password_parametri->Height = 50;
  Edit_Password = new TEdit(this);
  Edit_Password->Parent = GroupBox_password_parametri;
  Edit_Password->SetBounds(10, 18, 150, 22);
  Edit_Password->PasswordChar = L'*';
  BitBtn_verifica = new TBitBtn(this);
  BitBtn_verifica->Parent = GroupBox_password_parametri;
  BitBtn_verifica->SetBounds(170, 14, 113, 30);
  // Enter in the window presses the verify button, so a typed password can be checked without the
  // mouse.
  BitBtn_verifica->Default = true;
  BitBtn_verifica->OnClick = Bind(this, &TVC1Form_e2p_chks::BitBtn_verificaClick);

  const E2pParametersBox params = BuildE2pParametersBox(this);
  GroupBox_parametri = params.GroupBox_parametri;
  Panel_bottoni = params.Panel_bottoni;
  GroupBox_lista_taglia_correnti = params.GroupBox_lista_taglia_correnti;
  // The lambda holds `params` by reference, which is sound only because it is used within this
  // constructor. The first argument is the button's top inside the column, in steps of 40.
  auto button = [this, &params](int top, TNotifyEvent click) { return E2pColumnButton(this, params, top, click); };
  BitBtn_conferma_taglia = button(20, Bind(this, &TVC1Form_e2p_chks::BitBtn_conferma_tagliaClick));
  BitBtn_load_dati_drive = button(60, Bind(this, &TVC1Form_e2p_chks::BitBtn_load_dati_driveClick));
  BitBtn_carica_default = button(100, Bind(this, &TVC1Form_e2p_chks::BitBtn_carica_defaultClick));
  BitBtn_close = button(140, Bind(this, &TVC1Form_e2p_chks::BitBtn_closeClick));
  BitBtn_close->Cancel = true;
  // The three action buttons start disabled. FormShow enables the two send buttons when the
  // drive's size is known; otherwise the password enables the confirm button, and confirming a
  // size enables the send buttons.
  BitBtn_conferma_taglia->Enabled = false;
  BitBtn_load_dati_drive->Enabled = false;
  BitBtn_carica_default->Enabled = false;

  const E2pSizeArea sizes = BuildE2pSizeArea(this, GroupBox_lista_taglia_correnti,
                                              Bind(this, &TVC1Form_e2p_chks::StringGrid_taglia_correnteDrawCell));
  Panel_taglia_impostata = sizes.Panel_taglia_impostata;
  Panel_num_taglia_impostata = sizes.Panel_num_taglia_impostata;
  Panel_nome_taglia_impostata = sizes.Panel_nome_taglia_impostata;
  Panel_taglia_corrente = sizes.Panel_taglia_corrente;
  StringGrid_taglia_corrente = sizes.StringGrid_taglia_corrente;

  StatusBar1 = new TStatusBar(this);
  StatusBar1->Parent = this;
  StatusBar1->Align = alBottom;
  Timer_com = new TTimer(this, 30, true, Bind(this, &TVC1Form_e2p_chks::Timer_comTimer));
  OpenDialog_open_drive = new TOpenDialog(this);
  OpenDialog_open_drive->Filter = L"Inverter files (*.ivt)|*.ivt";
  // This window never opens the save dialog itself; it hands it to Vc1LoadDriveDataFile when a
  // file is loaded.
  SaveDialog_dati_drive = new TSaveDialog(this);
  SaveDialog_dati_drive->DefaultExt = L"ivt";
  SaveDialog_dati_drive->Filter = L"Inverter  files (*.ivt)|*.ivt";
  OnShow = Bind(this, &TVC1Form_e2p_chks::FormShow);
  OnClose = Bind(this, &TVC1Form_e2p_chks::FormClose);
}

TVC1Form_e2p_chks::~TVC1Form_e2p_chks() {
  // Stopped first, so that no tick reaches the window while it is being taken down.
  Timer_com->Enabled = false;
  if (VC1Form_e2p_chks == this) VC1Form_e2p_chks = nullptr;
}

void TVC1Form_e2p_chks::SetLanguageTexts() {
  E2pChecksumTexts({this, GroupBox_attenzione, GroupBox_parametri, GroupBox_lista_taglia_correnti,
                    BitBtn_load_dati_drive, BitBtn_carica_default, BitBtn_close, Panel_taglia_impostata});
  GroupBox_password_parametri->Caption = Tx(kTxtPasswordGroup);
  BitBtn_verifica->Caption = Tx(kTxtVerify);
  BitBtn_conferma_taglia->Caption = Tx(kTxtConfirmSize);
  E2pSupportTexts(Support);
}

// Sets the window up in one of two modes. With a known size the send buttons are free and the size
// is shown at once; with an unknown one the password group, the confirm button and the size list
// come into play.
void TVC1Form_e2p_chks::FormShow(TObject*) {
  SetLanguageTexts();
  const DriveFacts f = Facts();
  // The table must be put in force before the lines below, because the row count, the shown size
  // and the grid cells all read it through TableInForce.
  Vc1PutDriveSizeTableInForce(f.ProductCode == kVc1ProductFirst ? Vc1DriveSizeTableFirst : Vc1DriveSizeTableSecond);
  const vc1::DriveSizeTable& t = TableInForce();
  // One row more than the table has, for the header in row 0.
  StringGrid_taglia_corrente->RowCount = static_cast<int>(t.Count) + 1;
  const bool choose = NeedsSizeChoice(f);
  GroupBox_password_parametri->Visible = choose;
  BitBtn_conferma_taglia->Visible = choose;
  Panel_taglia_corrente->Enabled = choose;
  BitBtn_load_dati_drive->Enabled = !choose;
  BitBtn_carica_default->Enabled = !choose;
  // No uint8_t size code equals -1, so the next ShowDriveSize cannot take the size for already
  // shown.
  ShownSizeCode = -1;
  if (choose) {
    Panel_num_taglia_impostata->Caption = L"---";
    Panel_nome_taglia_impostata->Caption = L"------";
  } else {
    ShowDriveSize();
  }
  Edit_Password->Text = L"*********";
}

// Runs from FormShow and again on each timer tick, so a size code that changes in the live image
// while the window is open is picked up. The panels are touched only when the code differs from
// the one last shown, and never while the user has to choose the size.
void TVC1Form_e2p_chks::ShowDriveSize() {
  const DriveFacts f = Facts();
  if (NeedsSizeChoice(f) || f.SizeCode == ShownSizeCode) return;
  ShownSizeCode = f.SizeCode;
  const vc1::DriveSizeTable& t = TableInForce();
  // Turns the size code into a position in the sorted list. With a table of 20 rows, code 25 gives
  // 0xFFFF, which the call below turns into row -1 and an empty name.
  const uint16_t p = f.SizeCode < t.Count ? Vc1FindDriveSizeRow(t, f.SizeCode) : 0xFFFF;
  E2pShowSetSize({Panel_taglia_impostata, Panel_num_taglia_impostata, Panel_nome_taglia_impostata,
                  Panel_taglia_corrente, StringGrid_taglia_corrente},
                 p < t.Count ? static_cast<int>(p) : -1, SortedName(t, p));
}

void TVC1Form_e2p_chks::Timer_comTimer(TObject*) {
  // Static, so the blink's phase carries over from tick to tick and from one showing to the next.
  static uint32_t lastBlink = 0;
  if (!VC1Form_e2p_chks) return;
  ShowDriveSize();
  E2pChecksumLineStep(Panel_str_e2p_chk_er, LinkRunning(), (AlarmWord() & kAlarmChecksum) != 0, lastBlink,
                      GetTickCount());
}

void TVC1Form_e2p_chks::Label_sito_internet_datClick(TObject*) { OpenSupportSite(); }

// Text of one grid cell. Row 0 is the header and needs no table row; row 3 shows Sorted[2]. Rows
// outside 1..Count, or a table without its sorted list, give an empty cell.
UnicodeString Vc1E2pSizeCell(int col, int row, uint8_t voltageClass) {
  if (row == 0) return E2pSizeCellText(col, row, nullptr);
  const vc1::DriveSizeTable& t = TableInForce();
  if (!t.Sorted || row < 1 || row > static_cast<int>(t.Count)) return L"";
  const vc1::SortedDriveSizeRow& s = t.Sorted[row - 1];
  E2pSizeRowView v;
  std::memcpy(v.Name, s.Row.Name, 12);
  v.SensorCurrent = s.Row.SensorCurrent;
  v.PeakCurrent = s.Row.PeakCurrent;
  v.NominalCurrent = s.Row.NominalCurrent;
  // Two temperatures only: a class above 1 takes class 1's.
  v.MaxTemperature = s.Row.MaxTemperature[voltageClass >= 1 ? 1 : 0];
  // The size code, not the row number: the list is in sorted order, so the two can differ.
  v.Id = s.Code;
  return E2pSizeCellText(col, row, &v);
}

void TVC1Form_e2p_chks::StringGrid_taglia_correnteDrawCell(TObject*, int ACol, int ARow, const TRect& Rect,
                                                           TGridDrawState) {
  TStringGrid* g = StringGrid_taglia_corrente;
  // The voltage class is read afresh for each cell, since it selects which of the two maximum
  // temperatures is shown. The last argument marks the selected row.
  E2pDrawSizeCell(g, ACol, ARow, Rect, Vc1E2pSizeCell(ACol, ARow, Facts().VoltageClass), g->Row() == ARow);
}

void TVC1Form_e2p_chks::BitBtn_verificaClick(TObject*) {
  // Checked against the stored hash of the set-up key, never a text of ours.
  if (ServicePasswordMatches(SERVICE_KEY_SETUP, Edit_Password->Text())) {
    // The password frees only the confirm button. The send buttons wait until a size has been
    // confirmed.
    BitBtn_conferma_taglia->Enabled = true;
    CoreMessageBox(Tx(kTxtPasswordRight), Tx(kTxtAttention), kMbOk | kMbIconInformation);
    return;
  }
  CoreMessageBox(Tx(kTxtPasswordWrong), Tx(kTxtAttention), kMbOk | kMbIconWarning);
  // In the VCL, SetFocus raises an exception on a control that cannot take the focus, hence the
  // test.
  if (Edit_Password->CanFocus()) Edit_Password->SetFocus();
}

// Shows the selected row as the set size and frees the send buttons. The number shown is the grid
// row, not the size code: row 3 names Sorted[2] and reads "[ 3° ]". The code itself is not stored;
// WriteSizeCode takes it from the grid's row when a send button is pressed.
void TVC1Form_e2p_chks::BitBtn_conferma_tagliaClick(TObject*) {
  const vc1::DriveSizeTable& t = TableInForce();
  const int r = StringGrid_taglia_corrente->Row();
  if (r < 1 || r > static_cast<int>(t.Count)) return;
  const UnicodeString name = SortedName(t, static_cast<uint16_t>(r - 1));
  Panel_nome_taglia_impostata->Caption = name + L" ";
  Panel_num_taglia_impostata->Caption = L" [ " + std::to_wstring(r) + L"°" + L" ] ";
  CoreMessageBox(UnicodeString(Tx(kTxtSetSize)) + L": " + name, Tx(kTxtAttention), kMbOk | kMbIconInformation);
  BitBtn_load_dati_drive->Enabled = true;
  BitBtn_carica_default->Enabled = true;
}

// The size code to put into the image: the drive's own if it is known, else the code of the
// selected grid row. Without a valid row it returns 0xFF, which SizeCodeUsable refuses as long as
// the table has fewer than 256 rows.
uint8_t TVC1Form_e2p_chks::WriteSizeCode() const {
  const DriveFacts f = Facts();
  if (!NeedsSizeChoice(f)) return f.SizeCode;
  const vc1::DriveSizeTable& t = TableInForce();
  const int r = StringGrid_taglia_corrente->Row();
  if (!t.Sorted || r < 1 || r > static_cast<int>(t.Count)) return 0xFF;
  return t.Sorted[r - 1].Code;
}

// A size code the table in force has no row for would write an image of
// no size: refused with a message.
static bool SizeCodeUsable(uint8_t code) {
  // Codes run from 0 to Count - 1: with 20 rows, 19 passes and 20 is refused.
  if (code < TableInForce().Count) return true;
  CoreMessageBox(Tx(kTxtSizeUnknown), Tx(kTxtAttention), kMbOk | kMbIconWarning);
  return false;
}

void TVC1Form_e2p_chks::BitBtn_carica_defaultClick(TObject*) {
  if (!Answers()) return;
  const uint8_t size = WriteSizeCode();
  // Both questions come before the work image is touched, so a refusal leaves view 5 as it was. An
  // unusable size is reported first and the overwrite question is then not asked.
  if (!SizeCodeUsable(size) || !ConfirmOverwrite()) return;
  uint8_t* work = _VC1.DriveImage[5];
  // Clears what an earlier repair left in view 5, so bytes the defaults do not set go out as zero.
  std::memset(work, 0, kVc1ImageSize);
  work[2] = size;
  Vc1SetDefaultDriveData(work, size, Facts().VoltageClass);
  // Written again after the defaults, so that byte 2 holds the chosen size whatever
  // Vc1SetDefaultDriveData left there.
  work[2] = size;
  SendWholeImage(Tx(kTxtSendDefault));
}

void TVC1Form_e2p_chks::BitBtn_load_dati_driveClick(TObject*) {
  OpenDialog_open_drive->Title = Tx(kTxtOpen);
  if (!OpenDialog_open_drive->Execute()) return;
  UnicodeString path = OpenDialog_open_drive->FileName;
  // What is no file goes on to the loader, refused with the kind's message.
  if (!PathExists(path)) return;
  const uint8_t size = WriteSizeCode();
  if (!SizeCodeUsable(size)) return;
  // The file is read into a buffer of its own. View 5 is overwritten only at the end, so a failed
  // load or a refused overwrite changes nothing.
  std::vector<uint8_t> data(kVc1ImageSize, 0);
  if (!Vc1LoadDriveDataFile(path, data.data(), SaveDialog_dati_drive)) return;
  if (!ConfirmOverwrite()) return;
  std::memset(data.data() + 3, 0, 17);  // bytes 3..19
  // The size of this drive replaces the one from the file, so a file saved from a drive of another
  // size does not change it.
  data[2] = size;
  data[1] = 0x55;
  data[2408] = 0xA5;
  data[2409] = 0xA5;
  // Byte 0 becomes the XOR of all the bytes after it, which makes the XOR over the whole image
  // zero: if bytes 1 onwards give 0x3C, byte 0 is 0x3C. This has to follow every change to the
  // buffer above; an edit made after it would break the sum.
  uint8_t x = 0;
  for (std::size_t i = 1; i < kVc1ImageSize; ++i) x ^= data[i];
  data[0] = x;
  std::memcpy(_VC1.DriveImage[5], data.data(), kVc1ImageSize);
  SendWholeImage(Tx(kTxtSendFile));
}

void TVC1Form_e2p_chks::BitBtn_closeClick(TObject*) { Close(); }

void TVC1Form_e2p_chks::FormClose(TObject*, TCloseAction&) {
  // No more ticks once the window closes; the alarm test below reads the drive's state for the
  // last time.
  Timer_com->Enabled = false;
  // Leaving without a repair while the drive still reports the error drops
  // the link.
  if (Answers() && (AlarmWord() & kAlarmChecksum)) Disconnect();
}

// Completion callback staged by SendWholeImage. It makes the program's own copies agree with the
// image sent, then has the display and the alarm log follow.
void Vc1OnRestoreSent() {
  {
    // The live image is shared, so both copies are made under the lock. The inner block releases
    // it before the redraw and reload steps, since the mutex is not recursive and would deadlock
    // if one of them took it.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[0], _VC1.DriveImage[5], kVc1ImageSize);
    std::memcpy(_VC1.DriveImage[2], _VC1.DriveImage[0], kVc1ImageSize);
  }
  // Views 0 and 2 are now equal, so the image no longer counts as changed; the other flags keep
  // their values.
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  if (_VC1.Stbar) _VC1.Stbar->Redraw();
  // Pages are reloaded only if one is open and the main frame exists.
  if (_VC1.CurrentPageNode[0] && VC1FrameMain) VC1FrameMain->ReloadAfterDefaults();
  // The next tick runs the image-receipt steps again (pages, model, panels).
  _VC1.Link.LinkFlags[1].fetch_or(VC1_LF1_IMAGE_READ);
  Vc1ReadAlarmLog();
}

// ---------------------------------------------------------------- openers

void Vc1ShowOffsetErrorWindow() { ShowE2pModal(VC1Form_e2p_offset_er); }

void Vc1ShowEepromErrorWindow() { ShowE2pModal(VC1Form_e2p_chks); }

void Vc1CloseOffsetErrorWindow() {
  if (VC1Form_e2p_offset_er) VC1Form_e2p_offset_er->Close();
}

// Close runs the window's FormClose, so closing from here also drops the link if the drive still
// answers with the checksum alarm set.
void Vc1CloseEepromErrorWindow() {
  if (VC1Form_e2p_chks) VC1Form_e2p_chks->Close();
}

// Hands the frame plain function pointers, so it can open and close these windows without knowing
// their classes. It must run before the frame calls these entries.
void Vc1InstallE2pForms() {
  g_Vc1FrameServices.ShowOffsetErrorWindow = &Vc1ShowOffsetErrorWindow;
  g_Vc1FrameServices.ShowChecksumErrorWindow = &Vc1ShowEepromErrorWindow;
  g_Vc1FrameServices.CloseOffsetErrorWindow = &Vc1CloseOffsetErrorWindow;
  g_Vc1FrameServices.CloseChecksumErrorWindow = &Vc1CloseEepromErrorWindow;
}
