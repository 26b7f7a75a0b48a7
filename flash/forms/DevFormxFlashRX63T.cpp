/*
 * Runs the window that loads a firmware image, starts its download to a drive over USB and follows
 * it until it ends. The state lives in the shared flash image record and the link records:
 * DevUsb_start_prog_flash prepares them and asks for link mode 0, and the window's two timers poll
 * them to update texts, buttons, bar and status cells. Calls to the main frame go through
 * DevFlashFrame(), whose hooks look up the record of the line in use at each call.
 * DevInstallFlashWindow has to run first, as it sets those hooks and the entry that opens the
 * window.
 */
#include "flash/forms/DevFormxFlashRX63T.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Utxgraph.h"
#include "flash/DevFlashFile.h"
#include "flash/RxBoot.h"
#include "flash/forms/DevFlashDraw.h"
#include "links/forms/LinkStateCell.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"

// Null while no window is open. The free functions below can be called at such times, so they test
// it before touching the window.
TDevForm_FlashRX* DevForm_FlashRX = nullptr;

namespace {


const wchar_t* const kMotError = L"ERRORE DevUsb_start_prog_flash: (VC2FLASH_DAT_FILE_MOT)!";
const wchar_t* const kDashes = kFlashDashes;
constexpr uint32_t kBlinkMs = 1000;
// How long the drive may be silent inside a transfer (it restarts into its
// loader, or the VC2 device is reopened) before the run counts as broken.
constexpr uint32_t kSilenceMs = 3000;

_UsbFlshDat& Img() { return DevFlashImage(); }
bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning; }
bool Answering() { return LinkFlagTest(0, LF0_LINK_UP); }
uint8_t LinkMode() { return DrvLink().LinkMode.load(); }

UnicodeString HwText(unsigned v) { return UnicodeString(L"HW-Ver") + L": " + std::to_wstring(v); }

UnicodeString SizeText(unsigned number, const UnicodeString& name) {
  return L" [ " + std::to_wstring(number) + L" ] " + L" " + name;
}

// The size table of a model on the line in use; null when the line has none.
const DriveSizeTableDescriptor* SizeTableOfModel(unsigned model) {
  // Null comes back both when the frame offers no size tables and when it has none for this model,
  // so callers need one test.
  return DevFlashFrame().sizeTableOfModel ? DevFlashFrame().sizeTableOfModel(model) : nullptr;
}

// Gives the dashes when there is no table or the row lies beyond its end. The name is read up to
// its first zero byte or the end of the field.
UnicodeString CurrentSizeName(unsigned model, unsigned row) {
  const DriveSizeTableDescriptor* t = SizeTableOfModel(model);
  if (!t) return kDashes;
  const DriveSizeTableDescriptor& d = *t;
  if (!d.Table || row >= d.Rows) return kDashes;
  UnicodeString s;
  for (char c : d.Table[row].Name) {
    if (!c) break;
    // The step through unsigned char prevents sign extension: byte 0xB0 becomes character 0x00B0,
    // where a signed char would give 0xFFB0 in a 16-bit wchar_t.
    s.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return s;
}

unsigned CurrentSizeRows(unsigned model) {
  const DriveSizeTableDescriptor* t = SizeTableOfModel(model);
  return t ? t->Rows : 0;
}

FlashChoice& Choice() { return DevFlashChoice(); }

// The line's record, when it downloads through this window.
const DevFlashLine* Line() { return DevFlashLines().InUse(); }
bool UsbDownloadLine() { return Line() && Line()->UsbDownload; }

// Without a source the target is left empty. The entries are added before the selection is copied,
// because the index must point at an existing entry.
void CopyComboItems(TComboBox* to, TComboBox* from) {
  if (!to) return;
  to->Items->Clear();
  if (!from) return;
  for (int i = 0; i < from->Items->Count(); ++i) to->Items->Add(from->Items->Get(i));
  to->ItemIndex = from->ItemIndex;
}

void MessageAttention(const UnicodeString& text, int icon) {
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | icon);
}

// The position in this table is the cell number: RedrawPhaseCell asks for cell 1 and
// RedrawTimeCell for cell 2, so the order here and those numbers must change together. The pointer
// table ends with a null.
StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell}, {0, 0, 0, 140, &DevPaintPhaseCell}, {0, 0, 0, 130, &DevPaintTimeCell}};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

// A plain function, so it can serve as a view hook. The start function also calls it when no
// window may be open, hence the test.
void FileLineView() {
  if (DevForm_FlashRX) DevForm_FlashRX->DrawFileLine();
}

}  // namespace

// The record is built on the first call and shared by all callers. Its hooks may be unset, so they
// are tested before each call.
DevFlashFrameHost& DevFlashFrame() {
  static DevFlashFrameHost h;
  return h;
}

LineRecordTable<DevFlashFrameHost>& DevFlashLineFrames() {
  static LineRecordTable<DevFlashFrameHost> frames;
  return frames;
}

// ---------------------------------------------------------------- building
TDevForm_FlashRX::TDevForm_FlashRX(TComponent* AOwner) : TForm(AOwner) {
  // The components come first, since the status bar below needs PanelFlashStb as its parent.
  BuildFlashWindow(this, L"DevForm_FlashRX");
  BuildComponents();
  OnResize = Bind(this, &TDevForm_FlashRX::FormResize);
  OnDropFiles = Bind(this, &TDevForm_FlashRX::FormDropFiles);
  // Creation: the status bar, the window shrunk by the stamping group.
  Stbar = new Stbarx(PanelFlashStb, g_cellTable, false);
  // Read while the layout still includes the stamping group; the shrunk height is derived from it,
  // and FollowStampingGroup switches between the two.
  fullHeight_ = ClientHeight;
  GroupBox_device_data_set->Visible = false;
  shrunkHeight_ = fullHeight_ - GroupBox_device_data_set->Height();
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_device_data, GroupBox_dati_flash, Image_flash,
                                                      Image_buf_bar, PanelFlashStb})
    c->Top = c->Top() - GroupBox_device_data_set->Height();
  ClientHeight = shrunkHeight_;
}

TDevForm_FlashRX::~TDevForm_FlashRX() {
  DeleteStbarx(Stbar);
  // The test keeps the destruction of another instance from clearing the pointer to the one on
  // show.
  if (DevForm_FlashRX == this) DevForm_FlashRX = nullptr;
}

// The tops used here are those of the full layout with the stamping group in place; the
// constructor then lifts everything below the group by its height.
void TDevForm_FlashRX::BuildComponents() {
  const FlashToolBar bar = BuildFlashToolBar(this, {L"Panel_toolbar", L"ComboBox_com", 230, 424, L"Panel_debug", 40});
  Panel_toolbar = bar.Bar;
  ComboBox_com = bar.Combo;
  Panel_debug = bar.Debug;
  ComboBox_com->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_comChange);

  Image_file_flash = FlashMake<TImage>(this, this, L"Image_file_flash", 4, 40, 562, 22);

  // The builder fills the combo box members through the addresses passed in, so the change
  // handlers can be bound only after this call.
  GroupBox_device_data_set = BuildFlashSettingsGroup(this, 66,
                                                     {{L"index_dev", &ComboBox_index_dev, nullptr, 130},
                                                      {L"index_taglia_cor", &ComboBox_index_taglia_cor, nullptr, 150},
                                                      {L"index_taglia_volt", &ComboBox_index_taglia_volt, nullptr, 120},
                                                      {L"ver_hardware", &ComboBox_ver_hardware, nullptr, 120}});
  for (TComboBox* c : {ComboBox_index_taglia_cor, ComboBox_index_taglia_volt, ComboBox_ver_hardware})
    c->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_stampChange);
  // The device list has its own handler because a new model also needs a new list of current
  // sizes.
  ComboBox_index_dev->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_index_devChange);

  GroupBox_device_data = BuildFlashDeviceGroup(
      this, 122, {{L"device", &Label_device, &Panel_device, 130},
      {L"taglia_corrente", &Label_taglia_corrente, &Panel_taglia_corrente, 150},
      {L"taglia_tensione", &Label_taglia_tensione, &Panel_taglia_tensione, 120},
      {L"ver_hardware", &Label_ver_hardware, &Panel_ver_hardware, 120}});

  GroupBox_dati_flash =
      BuildFlashDataGroup(this, {L"GroupBox_dati_flash", 190, 206, 20, &StaticText_dat_firmware, 126, 34});

  Image_buf_bar = FlashMake<TImage>(this, this, L"Image_buf_bar", 4, 400, 290, 24);
  Image_flash = FlashMake<TImage>(this, this, L"Image_flash", 300, 190, 266, 234);

  BuildFlashFoot(this, 430);
}

void TDevForm_FlashRX::SetTexts() {
  SetFlashTexts(this, GroupBox_dati_flash);
  ComboBox_com->Hint = DevFlashText(DFT_USB_DEVICES);
  Label_ver_hardware->Caption = DevFlashText(DFT_HW_VER);
  ComboBox_index_dev->Hint = DevFlashText(DFT_DEVICE);
  ComboBox_index_taglia_cor->Hint = DevFlashText(DFT_CURRENT_SIZE);
  ComboBox_index_taglia_volt->Hint = DevFlashText(DFT_VOLTAGE_SIZE);
  ComboBox_ver_hardware->Hint = DevFlashText(DFT_HW_VER);
}

// ---------------------------------------------------------------- showing
void TDevForm_FlashRX::FormShow(TObject*) {
  // The main frames set the zone at their creation; a window opened
  // without one still draws the application's zone.
  if (Img().ZoneTop <= Img().ZoneBase) {
    // Reached when the top is not above the base, for example with both still 0. The zone then
    // runs from the image base to the last 32-bit address.
    Img().ZoneBase = kFlashImageBase;
    Img().ZoneTop = 0xFFFFFFFFu;
  }
  OpenDialog_open_flash->Filter = L"*.mot;*.cdx|*.mot;*.cdx";
  if (DevFlashFrame().deviceCombo) CopyComboItems(ComboBox_com, DevFlashFrame().deviceCombo());
  // The record is reset before the first drawing, so the window opens with a white bar at 0 of
  // 100.
  FlashProgressRecord& p = Img().FlashProgress;
  p.Colour = 0xFFFFFF;
  p.Total = 100;
  p.Position = 0;
  DrawProgress();
  if (!LoadRememberedFirmwareFile(DevFirmwareMemory())) ShowFirmwareData(0);
  DevDrawFlashZoneMap(Image_flash, Img());
  SetTexts();
  Img().ProgrammingShown = 0;
  SetLines(kDashes, kDashes, clBlack);
  // The request stays set while no drive answers, so the panels are filled on the first tick after
  // one does.
  Img().FlashImageFlags.fetch_or(0x08);  // fill the device data now
  ShowDeviceData();
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  if (!c.FirmwarePath.empty()) {
    // The path is copied and then cleared before it is used, so that a pending file is taken once
    // and not again at the next opening.
    const UnicodeString pending = c.FirmwarePath;
    c.FirmwarePath.clear();
    DevSetFirmwareFile(pending);
  }
  DrawFileLine();
  // The timers start last, once the texts and records that their ticks work on are set up.
  Timer_aggiorna->Enabled = true;
  Timer_message->Enabled = true;
}

void TDevForm_FlashRX::SetLines(const UnicodeString& one, const UnicodeString& two, TColor colour) {
  SetFlashLines(Panel_riga_1, Panel_riga_2, one, colour, two, colour);
}

void TDevForm_FlashRX::DrawFileLine() { DevDrawFirmwareFileState(Image_file_flash); }

void TDevForm_FlashRX::DrawProgress() {
  const FlashProgressRecord& p = Img().FlashProgress;
  DrawFlashProgressImage(Image_buf_bar, p.Total, p.Position, static_cast<TColor>(p.Colour));
  // The tick compares this with the record's position and redraws the bar only when they differ.
  progressDrawn_ = static_cast<int32_t>(p.Position);
}

// With loaded at 0 no facts are passed on and the data texts get their empty form. The map is
// redrawn in both cases.
void TDevForm_FlashRX::ShowFirmwareData(int loaded) {
  FlashFileFacts facts;
  if (loaded) {
    const _UsbFlshDat& f = Img();
    const DevDriveData file = DevImageIdentity();
    facts = {DevFirmwarePath(), f.ImageStart, f.ImageEnd, f.ImageSize,
             UnicodeString(DeviceCodeToModelName(file.DeviceCode)) + L" (HW-Ver: " +
                 std::to_wstring(file.HardwareVersion) + L")"};
  }
  ShowFlashFileData(FlashDataTextsOf(this, StaticText_dat_firmware), loaded ? &facts : nullptr);
  DevDrawFlashZoneMap(Image_flash, Img());
}

void TDevForm_FlashRX::FormResize(TObject*) {
  DevDrawFlashZoneMap(Image_flash, Img());
  DrawProgress();
  DrawFileLine();
}

// ---------------------------------------------------------------- files
void TDevForm_FlashRX::BitBtn_loadClick(TObject*) {
  OpenDialog_open_flash->Filter = L"*.mot;*.cdx|*.mot;*.cdx";
  if (OpenDialog_open_flash->Execute()) DevSetFirmwareFile(OpenDialog_open_flash->FileName);
}

void TDevForm_FlashRX::FormDropFiles(TObject*, const std::vector<UnicodeString>& files) {
  // Dropped files are accepted only with bit 1 of the service flags set.
  if (!(_VxCm.ServiceModeFlags & 2)) return;
  for (const UnicodeString& f : files) {
    // The search runs over the whole path, which does no harm: "C:\a.b\file" yields ".b\file",
    // which is not a wanted extension. The first ".cdx" in any letter case is loaded and the rest
    // of the list is ignored.
    const std::size_t dot = f.rfind(L'.');
    if (dot == UnicodeString::npos) continue;
    UnicodeString ext = f.substr(dot);
    for (auto& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext == L".cdx") {
      DevSetFirmwareFile(f);
      return;
    }
  }
}

// ---------------------------------------------------------------- groups
void TDevForm_FlashRX::ShowDeviceData() {
  TPanel* panels[] = {Panel_device, Panel_taglia_corrente, Panel_taglia_tensione, Panel_ver_hardware};
  if (!Answering()) {
    // The dashes are written when the drive has just stopped answering or the panels still show
    // something else, not on every tick.
    if (lastAnswered_ || Panel_device->Caption != kDashes)
      for (TPanel* p : panels) p->Caption = kDashes;
    lastAnswered_ = false;
    return;
  }
  lastAnswered_ = true;
  if (!(Img().FlashImageFlags.load() & 0x08)) return;
  // The request is cleared before the identity is read, so a request raised during the reading
  // survives for the next tick.
  Img().FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x08));
  const DevDriveData d = DevDriveIdentity();
  Panel_device->Caption = DeviceCodeToModelName(d.DeviceCode);
  if (const DevFlashLine* line = Line(); line && line->SizeRow) {
    const uint8_t sizeRow = line->SizeRow();
    // Rows count from 0 but are shown from 1: row 2 appears as " [ 3 ] " followed by its name.
    Panel_taglia_corrente->Caption =
        SizeText(sizeRow + 1u, CurrentSizeName(DevModelOfDeviceCode(d.DeviceCode), sizeRow));
  } else {
    Panel_taglia_corrente->Caption = kDashes;
  }
  Panel_taglia_tensione->Caption = kDashes;
  Panel_ver_hardware->Caption = HwText(d.HardwareVersion);
}

void TDevForm_FlashRX::FillStampingCombos() {
  // While this is set both change handlers return at once, so filling the lists cannot overwrite
  // the stored choice or start a second filling.
  filling_ = true;
  FlashChoice& c = Choice();
  ComboBox_index_dev->Items->Clear();
  const uint8_t devices = DevStampDeviceCount();
  for (uint8_t i = 0; i < devices; ++i)
    ComboBox_index_dev->Items->Add(DeviceCodeToModelName(DevStampDeviceCode(i)));
  // A stored choice beyond the list is pulled back to its last entry: 5 with three devices becomes
  // 2. With no devices the choice is kept and nothing is selected.
  if (devices) c.Device = std::min<uint8_t>(c.Device, devices - 1);
  ComboBox_index_dev->ItemIndex = devices ? c.Device : -1;
  // The sizes of the chosen model, on a line that lists them.
  const bool sizes = Line() && Line()->SizeRow;
  // The position in the device list serves as the model number for the size table, so it must be
  // limited to the list before this point.
  const unsigned model = sizes ? c.Device : 0;
  ComboBox_index_taglia_cor->Items->Clear();
  const unsigned rows = sizes ? CurrentSizeRows(model) : 0;
  for (unsigned r = 0; r < rows; ++r) ComboBox_index_taglia_cor->Items->Add(SizeText(r + 1, CurrentSizeName(model, r)));
  // The same limit for the size row: 9 in a table of four rows becomes 3. Without rows the stored
  // value stays as it is.
  if (rows) c.CurrentSize = static_cast<uint8_t>(std::min<unsigned>(c.CurrentSize, rows - 1));
  ComboBox_index_taglia_cor->ItemIndex = rows ? c.CurrentSize : -1;
  ComboBox_index_taglia_volt->Items->Clear();
  // The voltage size offers no choice here: one dashed entry, disabled, with 0 stored.
  ComboBox_index_taglia_volt->Items->Add(kDashes);
  ComboBox_index_taglia_volt->ItemIndex = 0;
  ComboBox_index_taglia_volt->Enabled = false;
  c.VoltageSize = 0;
  ComboBox_ver_hardware->Items->Clear();
  constexpr unsigned kHighestHw = 15;
  // The list starts at version 0 and has no gaps, so the index of an entry is the version itself;
  // ComboBox_stampChange relies on this.
  for (unsigned v = 0; v <= kHighestHw; ++v) ComboBox_ver_hardware->Items->Add(HwText(v));
  c.HardwareVersion = static_cast<uint8_t>(std::min<unsigned>(c.HardwareVersion, kHighestHw));
  ComboBox_ver_hardware->ItemIndex = c.HardwareVersion;
  filling_ = false;
}

void TDevForm_FlashRX::FollowStampingGroup() {
  const bool show = (Img().FlashImageFlags.load() & 0x02) != 0;
  // The controls are moved relative to where they are, so this must happen once per change;
  // repeated on each tick it would push them further every time.
  if (show != stampShown_) {
    stampShown_ = show;
    const int h = GroupBox_device_data_set->Height();
    const int delta = show ? h : -h;
    for (TControl* c : std::initializer_list<TControl*>{GroupBox_device_data, GroupBox_dati_flash, Image_flash,
                                                        Image_buf_bar, PanelFlashStb})
      c->Top = c->Top() + delta;
    GroupBox_device_data_set->Visible = show;
    ClientHeight = show ? fullHeight_ : shrunkHeight_;
    if (show) FillStampingCombos();
  }
  if (show) {
    // The choices can be edited only in link mode 1, so they stay fixed while a download in mode 0
    // is under way.
    const bool normal = LinkMode() == 1;
    ComboBox_index_dev->Enabled = normal;
    ComboBox_index_taglia_cor->Enabled = normal;
    ComboBox_ver_hardware->Enabled = normal;
  }
}

void TDevForm_FlashRX::ComboBox_index_devChange(TObject*) {
  if (filling_) return;
  Choice().Device = static_cast<uint8_t>(std::max(0, ComboBox_index_dev->ItemIndex()));
  // A size row of the previous model means nothing for the new one, so it starts again at the
  // first row before the lists are rebuilt.
  Choice().CurrentSize = 0;
  FillStampingCombos();
}

void TDevForm_FlashRX::ComboBox_stampChange(TObject*) {
  if (filling_) return;
  FlashChoice& c = Choice();
  // An index of -1, meaning nothing selected, is stored as 0.
  c.CurrentSize = static_cast<uint8_t>(std::max(0, ComboBox_index_taglia_cor->ItemIndex()));
  c.HardwareVersion = static_cast<uint8_t>(std::max(0, ComboBox_ver_hardware->ItemIndex()));
}

// ---------------------------------------------------------------- following
void TDevForm_FlashRX::ShowLinkState() {
  // The cases are tested in this order: no image loaded; a download with the drive answering; a
  // download with the drive silent; and everything else, where both buttons are free.
  // ProgrammingShown records that a download was seen, so the last case reports a result only
  // after one.
  _UsbFlshDat& f = Img();
  const bool running = LinkRunning();
  const bool answering = Answering();
  const uint32_t now = GetTickCount();
  if (!f.ImageLoaded) {
    // A container kept while the key file was refused: its start tells.
    BitBtn_prog->Enabled = FirmwareFileWaits(DevFirmwareMemory());
    BitBtn_load->Enabled = true;
    f.ProgrammingShown = 0;
  } else if (running && answering && LinkMode() == 0) {
    BitBtn_prog->Enabled = false;
    BitBtn_load->Enabled = false;
    f.ProgrammingShown = 1;
    silentSince_ = 0;
    if (interrupted_) {
      interrupted_ = false;
      // Makes the blink interval count as expired, so the progress text replaces the red error
      // lines on this same tick.
      blinkTick_ = 0;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000300 it gives 0x400, or 1024 ms, which is over the limit.
    if (now - blinkTick_ > kBlinkMs) {
      blinkTick_ = now;
      blink_ ^= 1;
      SetLines(blink_ ? DevFlashText(DFT_DOWNLOAD) : L"", DevFlashText(DFT_DONT_TURN_OFF), clNavy);
    }
  } else if (running && LinkMode() == 0) {
    BitBtn_prog->Enabled = false;
    BitBtn_load->Enabled = false;
    f.ProgrammingShown = 1;
    // Inside a transfer a drive that stays silent broke the run: its
    // loader keeps waiting for a new download.
    const uint8_t phase = f.ContainerTransferPhase.load();
    // Zero means that no silence is being timed, so a tick count of 0 is stored as 1. Once
    // started, the timing goes on even if the phase changes, until the drive answers or the
    // download mode ends.
    if (!silentSince_ && (phase == 1 || phase == 2)) silentSince_ = now ? now : 1;
    // Silence since tick 5000 is reported at 8001, not yet at 8000. The interrupted mark keeps the
    // message from being written again and the line below from replacing it with dashes.
    if (silentSince_ && !interrupted_ && now - silentSince_ > kSilenceMs) {
      interrupted_ = true;
      SetLines(DevFlashText(DFT_ERROR), DevFlashText(DFT_KEEPS_LOADER), clRed);
    }
    if (!interrupted_ && Panel_riga_2->Caption != kDashes) SetLines(kDashes, kDashes, clBlack);
  } else {
    BitBtn_prog->Enabled = true;
    BitBtn_load->Enabled = true;
    silentSince_ = 0;
    if (f.ProgrammingShown) {
      const bool finished = (f.FlashStatusFlags.load() & 0x10) != 0;
      const DevFlashResult now_ = finished ? DevFlashResult::Finished : DevFlashResult::Failed;
      // The lines are written only when the outcome differs from the remembered one, so ticks do
      // not repeat them, yet a failure that later turns into a finish is still shown.
      if (now_ != remembered_) {
        remembered_ = now_;
        interrupted_ = false;
        if (finished)
          SetLines(DevFlashText(DFT_DOWNLOAD), DevFlashText(DFT_SUCCESS), clBlack);
        else
          SetLines(DevFlashText(DFT_DOWNLOAD), DevFlashText(DFT_ERROR), clRed);
        RedrawPhaseCell();
      }
    }
  }
  ComboBox_com->Enabled = !running;
  BitBtn_disconnect->Enabled = running;
  if (f.FlashPhase.load() != phaseShown_ || answering != lastAnswered_) {
    phaseShown_ = f.FlashPhase.load();
    RedrawPhaseCell();
  }
  if (f.FlashStatusFlags.load() & 0x02) {
    // A message box keeps dispatching timer messages while it is open. The timer is stopped and
    // the bit cleared first, so that ticks do not run behind the box and the mismatch is shown
    // once.
    Timer_aggiorna->Enabled = false;
    f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~0x02));
    ShowMismatch();
    Timer_aggiorna->Enabled = true;
  }
}

void TDevForm_FlashRX::ShowMismatch() { MessageAttention(DevMismatchText(), MB_ICONWARNING); }

void TDevForm_FlashRX::RedrawPhaseCell() {
  if (Stbar) Stbar->RedrawCell(1);
}
void TDevForm_FlashRX::RedrawTimeCell() {
  if (Stbar) Stbar->RedrawCell(2);
}

void TDevForm_FlashRX::Timer_aggiornaTimer(TObject*) {
  // The boot mode ended: its link is closed (as the main frames' ticks do).
  if (Img().RxBootFlags.fetch_and(static_cast<uint8_t>(~0x10)) & 0x10)
    if (DevFlashFrame().disconnectUsb) DevFlashFrame().disconnectUsb();
  // This must come before ShowDeviceData: it compares the answering state with lastAnswered_,
  // which ShowDeviceData then updates. In the other order a drive that appears or falls silent
  // would not get its phase cell redrawn.
  ShowLinkState();
  ShowDeviceData();
  FollowStampingGroup();
  DevCountProgrammingTime();
  if (Img().ProgrammingSeconds != secondsShown_) {
    secondsShown_ = Img().ProgrammingSeconds;
    RedrawTimeCell();
  }
  if (static_cast<int32_t>(Img().FlashProgress.Position) != progressDrawn_) DrawProgress();
  if (Img().FirmwareFileState != Img().FileStateDrawn) DrawFileLine();
}

void TDevForm_FlashRX::Timer_messageTimer(TObject*) {
  // The timer rests while a box is open; otherwise its ticks would go on and could put a second
  // box over the first.
  Timer_message->Enabled = false;
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  if (c.RequestFlags.load() & 0x04) {
    c.RequestFlags.fetch_and(static_cast<uint8_t>(~0x04));
    // Mode 1 is requested and the link closed before the message, since the box holds this handler
    // until the user answers.
    DrvLink().RequestedLinkMode.store(1);
    if (DevFlashFrame().disconnectUsb) DevFlashFrame().disconnectUsb();
    SetLines(kDashes, kDashes, clBlack);
    Application->MessageBox(DevFlashText(DFT_TIMEOUT), DevFlashText(DFT_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
  }
  // Independent of the request above, so one tick can show both messages, one after the other.
  if (Img().RxBootFlags.load() & RXB_GIVEN_UP) {
    Img().RxBootFlags.fetch_and(static_cast<uint8_t>(~RXB_GIVEN_UP));
    DrvLink().RequestedLinkMode.store(1);
    if (DevFlashFrame().disconnectUsb) DevFlashFrame().disconnectUsb();
    Application->MessageBox(DevFlashText(DFT_BOOT_GIVEN_UP), DevFlashText(DFT_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
  }
  Timer_message->Enabled = true;
}

// ---------------------------------------------------------------- controls
void TDevForm_FlashRX::BitBtn_exitClick(TObject*) { Close(); }

void TDevForm_FlashRX::BitBtn_disconnectClick(TObject*) {
  if (DevFlashFrame().disconnect)
    DevFlashFrame().disconnect();
  else
    ShowFunctionNotAvailable();
}

void TDevForm_FlashRX::BitBtn_progClick(TObject*) { DevUsb_start_prog_flash(); }

void TDevForm_FlashRX::ComboBox_comChange(TObject*) {
  if (!UsbDownloadLine()) return;
  UsbDeviceRecord r;
  UsbGetDevice(r, ComboBox_com->ItemIndex);
  // The index can be carried over as it is because FormShow copied the entries from that same
  // list.
  if (DevFlashFrame().deviceCombo)
    if (TComboBox* frame = DevFlashFrame().deviceCombo()) frame->ItemIndex = ComboBox_com->ItemIndex;
}

void TDevForm_FlashRX::FormCloseQuery(TObject*, bool& CanClose) {
  // The first argument tells whether a drive is answering in download mode. On a refusal nothing
  // below runs, so the status bar and the link mode stay as they are.
  CanClose = FlashWindowMayClose(Answering() && LinkMode() == 0, Timer_aggiorna, Timer_message);
  if (!CanClose) return;
  // In developer mode the image flag and the boot mode choice outlive the window; otherwise both
  // are reset for the next opening.
  if (!DeveloperMode) {
    Img().FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x01));
    UsbDevices().BootModeSelected.store(0);
  }
  DeleteStbarx(Stbar);
  DrvLink().RequestedLinkMode.store(1);
}

// ---------------------------------------------------------------- free functions
void DevShowFlashRx() {
  // A second call while the window is open does nothing, so there is one instance at most.
  if (DevForm_FlashRX) return;
  DevForm_FlashRX = new TDevForm_FlashRX(Application);
  // Set before ShowModal, because FormShow may already load a file and the hooks must be in place
  // by then.
  DevFlashViewHooks().fileLine = &FileLineView;
  DevFlashViewHooks().showData = &DevShowFirmwareData;
  DevForm_FlashRX->ShowModal();
  // ShowModal returns when the window closes. The hooks are removed before the delete, so nothing
  // can call into a destroyed window.
  DevFlashViewHooks().fileLine = nullptr;
  DevFlashViewHooks().showData = nullptr;
  delete DevForm_FlashRX;
  DevForm_FlashRX = nullptr;
}

void DevShowFirmwareData(int loaded) {
  if (DevForm_FlashRX) DevForm_FlashRX->ShowFirmwareData(loaded);
}

void DevDrawFlashProgress(uint32_t total, uint32_t position, uint32_t colour) {
  // Draws the given values directly; neither the progress record nor the remembered position
  // changes.
  if (DevForm_FlashRX) DrawFlashProgressImage(DevForm_FlashRX->Image_buf_bar, total, position, colour);
}

void DevCountProgrammingTime() {
  _UsbFlshDat& f = Img();
  // Time counts only in download mode, in phase 2 and with the drive answering; otherwise the last
  // value stays on show.
  if (DrvLink().LinkMode.load() != 0 || f.FlashPhase.load() != 2 || !Answering()) return;
  // Whole seconds, rounded down: a start at tick 10000 and a reading at 73500 give 63. As the time
  // is taken from the start, a pause in the answers is included once the drive is back.
  const uint32_t seconds = (GetTickCount() - f.ProgrammingStartTick) / 1000;
  if (seconds > f.ProgrammingSeconds) f.ProgrammingSeconds = seconds;
}

void DevUsb_start_prog_flash() {
  // A file still waiting to be loaded gets another try here, so that the decision below sees the
  // image if it succeeds.
  if (UsbDownloadLine() && !Img().ImageLoaded) {
    LoadWaitingFirmwareFile(DevFirmwareMemory());
    FileLineView();
  }
  const DevStartDecision d = DevDecideStart();
  if (d == DevStartDecision::Nothing) return;
  // Forced inputs are released first.
  _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord & ~0x000F);
  if (DevFlashFrame().releaseForcing) DevFlashFrame().releaseForcing();
  // Two outcomes show a message and end here, before the link is touched. StampAndStart writes the
  // header into the image first and then goes on like a plain start.
  switch (d) {
    case DevStartDecision::Mismatch: MessageAttention(DevMismatchText(), MB_ICONWARNING); return;
    case DevStartDecision::ApplicationImage:
      Application->MessageBox(kMotError, L"Attention", MB_OK | MB_ICONWARNING);
      return;
    case DevStartDecision::StampAndStart: DevStampBootProgramHeader(); break;
    default: break;
  }
  LinkRecords& l = DrvLink();
  LinkFlagClear(1, LF1_NORMAL_COM);
  DevResetFlashState();
  if (DevForm_FlashRX) {
    DevForm_FlashRX->ForgetResult();
    DevForm_FlashRX->DrawProgress();
  }
  // A running link is switched by requesting mode 0; a closed one is opened in that mode. Without
  // a connect hook the start ends here and no mode change is signalled.
  if (l.LinkState.load() == kLinkRunning) {
    l.RequestedLinkMode.store(0);
  } else if (DevFlashFrame().connectUsb) {
    DevFlashFrame().connectUsb(0);
    Sleep(20);
  } else {
    ShowFunctionNotAvailable();
    return;
  }
  // Raised last, so that whoever sees the change also finds the requested mode already stored.
  l.ModeChanged.store(1);
}

// ---------------------------------------------------------------- status cells
void DevPaintPhaseCell(TImage* image, StbarCell** cells, uint16_t index) {
  TRect r;
  // The cell has been cleared by this call, so each early return below leaves it blank or with
  // just the dashes.
  TCanvas* c = ClearFlashCell(image, cells, index, r);
  if (!c) return;
  if (!LinkRunning()) return;
  c->Brush->Style = bsClear;
  c->Font->Style = TFontStyles();
  c->Font->Color = clBlack;
  if (!Answering()) {
    DrawTextInRect(c, TRect(r.Left + 4, r.Top, r.Right, r.Bottom), TEXT_ALIGN_LEFT, L"- - - - - - -");
    return;
  }
  const uint8_t phase = Img().FlashPhase.load();
  if (phase != 1 && phase != 2) return;
  // The box is 8 pixels lower than the cell but at least 4 high, and is centred: a cell from 0 to
  // 22 gives a box of 14 starting at 4. The text then begins 6 pixels to the right of it.
  const int box = std::max(4, (r.Bottom - r.Top) - 8);
  const int top = (r.Top + r.Bottom - box) / 2;
  c->Brush->Style = bsSolid;
  c->Brush->Color = phase == 1 ? static_cast<TColor>(0x8000) : clYellow;
  c->Pen->Color = clBlack;
  c->Rectangle(r.Left + 4, top, r.Left + 4 + box, top + box);
  c->Brush->Style = bsClear;
  const TRect t(r.Left + box + 10, r.Top, r.Right, r.Bottom);
  if (phase == 1) {
    DrawTextInRect(c, t, TEXT_ALIGN_LEFT, DevFlashText(DFT_SETUP_COM));
  } else {
    c->Font->Style = {fsBold};
    c->Font->Color = clNavy;
    DrawTextInRect(c, t, TEXT_ALIGN_LEFT, DevFlashText(DFT_FLASH_WRITING));
  }
  c->Brush->Style = bsSolid;
  image->Invalidate();
}

void DevPaintTimeCell(TImage* image, StbarCell** cells, uint16_t index) {
  DrawFlashTimeCell(image, cells, index, DevFlashText(DFT_TIME_WRITING), Img().ProgrammingSeconds, clBlue);
}

// ---------------------------------------------------------------- installing
namespace {

// The main frame of the line in use, through the record its line
// installed (an empty one without).
const DevFlashFrameHost& LineFrame() {
  // Static, so the returned reference stays valid. Its hooks are empty, which sends each function
  // below to its fallback.
  static const DevFlashFrameHost none;
  const DevFlashFrameHost* h = DevFlashLineFrames().InUse();
  return h ? *h : none;
}

bool LineConnectUsb(uint8_t mode) {
  // A missing connect hook is reported to the user and returns false, whereas the functions for
  // disconnecting and releasing simply do nothing.
  if (LineFrame().connectUsb) return LineFrame().connectUsb(mode);
  ShowFunctionNotAvailable();
  return false;
}
void LineDisconnectUsb() {
  if (LineFrame().disconnectUsb) LineFrame().disconnectUsb();
}
void LineDisconnect() {
  if (LineFrame().disconnect) LineFrame().disconnect();
}
TComboBox* LineDeviceCombo() { return LineFrame().deviceCombo ? LineFrame().deviceCombo() : nullptr; }
const DriveSizeTableDescriptor* LineSizeTable(unsigned model) {
  return LineFrame().sizeTableOfModel ? LineFrame().sizeTableOfModel(model) : nullptr;
}
// The cleared forcing bits go to the drive and the buttons follow them.
void LineReleaseForcing() {
  if (LineFrame().releaseForcing) LineFrame().releaseForcing();
}

// The frame's control timer shows a mismatch that the transfer found while
// this window was closed (FlashStatusFlags bit 1), with both identities.
bool TakeFirmwareMismatch(FirmwareMismatchReport& report) {
  // Reads and clears the bit in one atomic step, so a mismatch is taken once. ShowLinkState clears
  // the same bit when the window is open. The report is left untouched when false is returned.
  if (!(Img().FlashStatusFlags.fetch_and(static_cast<uint8_t>(~0x02)) & 0x02)) return false;
  const DevDriveData drive = DevDriveIdentity();
  const DevDriveData file = DevImageIdentity();
  report.DriveCode = drive.DeviceCode;
  report.DriveHw = drive.HardwareVersion;
  report.FileCode = file.DeviceCode;
  report.FileHw = file.HardwareVersion;
  return true;
}

}  // namespace

void DevInstallFlashWindow() {
  g_MainFormServices.ShowFlashRx = &DevShowFlashRx;
  g_MainFormServices.TakeFirmwareMismatch = &TakeFirmwareMismatch;
  DevFlashInstallLinkHooks();
  // These functions look up the line at each call, so a change of line needs no new installation.
  DevFlashFrameHost& h = DevFlashFrame();
  h.connectUsb = &LineConnectUsb;
  h.disconnectUsb = &LineDisconnectUsb;
  h.disconnect = &LineDisconnect;
  h.releaseForcing = &LineReleaseForcing;
  h.deviceCombo = &LineDeviceCombo;
  h.sizeTableOfModel = &LineSizeTable;
}
