/*
 * Runs the firmware download window of the serial line, from choosing a .mot or .cdx file to
 * reporting the result. The download itself belongs to the link threads: this code stores a
 * requested mode in _VC1.Link and then polls the atomic flags, phase and progress of
 * _VC1.Vc1FlashData. Vc1StartProgFlash checks the image against the drive, resets the run's state
 * and requests the mode, in that order. One timer turns the polled state into buttons, message
 * lines and status cells, the other shows the errors and questions that need an answer. Device
 * choices and the file path live in Settings, so they outlast the window.
 */
#include "flash/forms/VC1FlashSH7047.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashFile.h"
#include "flash/Vc1FlashLink.h"
#include "flash/forms/DevFlashDraw.h"
#include "flash/forms/FlashWindowParts.h"
#include "links/serial/sercom.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"

// Set by Vc1ShowFlashWindow after the constructor has returned and cleared again when the window
// goes. The free functions below test it, so a file can be loaded or watched with no window open.
TVC1Form_FlashSH* VC1Form_FlashSH = nullptr;

namespace {

// Texts both firmware windows show come from the VC2/AFE window's table
// (shared id); the others are this window's own.
struct Vc1Text {
  // A value of 0 or more picks a row of the shared table and leaves `Own` unused. DFT_CAPTION is
  // 0, which is why "not shared" has to be -1.
  int Shared;  // DevFlashTextId, or -1
  LangText4 Own;
};
// Vc1FlashText indexes this table by the V1F id, so a new text needs its row at the same position
// as its id.
const Vc1Text kTexts[V1F_COUNT] = {
    {DFT_CAPTION, {}},
    {DFT_EXIT, {}},
    {DFT_DISCONNECT, {}},
    {DFT_PROG, {}},
    {DFT_LOAD, {}},
    {-1, {{L"Porta seriale", L"Serial Port", L"Port série", L"串口"}}},
    {-1, {{L"Verifica", L"Verifica", L"Verifica", L"Verifica"}}},
    {-1, {{L"File Dati:", L"File Dati:", L"File Dati:", L"File Dati:"}}},
    {DFT_SETTINGS_GROUP, {}},
    {DFT_DEVICE_GROUP, {}},
    {DFT_DEVICE, {}},
    {DFT_CURRENT_SIZE, {}},
    {DFT_VOLTAGE_SIZE, {}},
    {DFT_DATA_FILE, {}},
    {DFT_START, {}},
    {DFT_END, {}},
    {DFT_SIZE, {}},
    {DFT_DOWNLOAD, {}},
    {DFT_DONT_TURN_OFF, {}},
    {DFT_SUCCESS, {}},
    {DFT_ERROR, {}},
    {-1, {{L"Firmware dispositivo incompatibile!", L"Incompatible firmware device!", L"Firmware de l'appareil incompatible !",
      L"设备固件不兼容！"}}},
    {DFT_WAIT_END, {}},
    {DFT_TIMEOUT, {}},
    {DFT_ERROR_CAPTION, {}},
    {-1, {{L"Errore bit rate!", L"Bit rate Error!", L"Erreur de débit !", L"波特率错误！"}}},
    {-1, {{L"Errore verifica flash", L"Flash Verify Error", L"Erreur de vérification de la flash", L"闪存校验错误"}}},
    {-1, {{L"Scrittura flash incompleta: il dispositivo non risponde più.\nRipetere lo scaricamento del firmware!",
      L"Flash write incomplete: the device stopped answering.\nRepeat the firmware download!",
      L"Écriture flash incomplète : l'appareil ne répond plus.\nRecommencez le téléchargement du firmware !",
      L"闪存写入不完整：设备停止响应。\n请重新下载固件！"}}},
    {-1, {{L"Il boot mode del dispositivo non risponde: scaricamento interrotto!",
      L"The device's boot mode does not answer: download stopped!",
      L"Le mode boot de l'appareil ne répond pas : téléchargement interrompu !", L"设备引导模式无响应：下载已停止！"}}},
    {-1, {{L"Bit rate - Er", L"Bit rate - Er", L"Débit - Er", L"波特率 - 错"}}},
    {-1, {{L"Verify Error", L"Verify Error", L"Erreur vérif.", L"校验错误"}}},
    {-1, {{L"Write - Er", L"Write - Er", L"Écriture - Er", L"写入 - 错"}}},
    {-1, {{L"Incompleta", L"Incomplete", L"Incomplète", L"不完整"}}},
    {-1, {{L"Boot - Er", L"Boot - Er", L"Boot - Er", L"引导 - 错"}}},
    {-1, {{L"Verify-Ok", L"Verify-Ok", L"Verify-Ok", L"Verify-Ok"}}},
    {-1, {{L"Write-Ok", L"Write-Ok", L"Write-Ok", L"Write-Ok"}}},
    {-1, {{L"Setup-Ok", L"Setup-Ok", L"Setup-Ok", L"Setup-Ok"}}},
    {DFT_SETUP_COM, {}},
    {DFT_FLASH_WRITING, {}},
    {-1, {{L"Flash Verifing", L"Flash Verifing", L"Vérification Flash", L"闪存校验"}}},
    {DFT_TIME_WRITING, {}},
    {-1, {{L"Nessun dispositivo ha risposto entro 5 secondi.\nProvare il boot mode del microcontrollore?",
      L"No device answered within 5 seconds.\nTry the microcontroller's boot mode?",
      L"Aucun appareil n'a répondu en 5 secondes.\nEssayer le mode boot du microcontrôleur ?",
      L"5 秒内没有设备响应。\n是否尝试微控制器的引导模式？"}}},
    {-1, {{L"Comunication verify", L"Comunication verify", L"Comunication verify", L"Comunication verify"}}},
};

const wchar_t* const kDashes = kFlashDashes;
constexpr uint32_t kBlinkMs = 1000;
constexpr uint32_t kAutoOpenAfterConnectMs = 1000;

Vc1FlashDataRecord& F() { return _VC1.Vc1FlashData; }
Vc1LinkState& L() { return _VC1.Link; }
// Any state other than kLinkRunning counts as stopped, including one on the way up or down.
bool ThreadsRun() { return L().LinkState.load() == kLinkRunning; }
bool Linked() { return (L().LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
// Here 0 is the download, 1 normal operation and 2 the check that first looks for a drive. The
// value can outlive the threads, so mode 0 alone does not prove that a download is running; test
// ThreadsRun or Linked with it.
uint8_t Mode() { return L().LinkMode.load(); }

// Current-size names per device selection (0 TOR060: six rows, 1 TOR: five).
const wchar_t* const kSizesTor060[6] = {L"1.5-3A", L"3-6A", L"4-8A", L"6-12A", L"8-16A", L"10-20A"};
const wchar_t* const kSizesTor[5] = {L"2.5-5A", L"4-8A", L"6-12A", L"10-20A", L"15-30A"};
// Both classes read the same, so there is nothing to choose: FillDeviceCombos holds the selection
// at row 0 and disables the list.
const wchar_t* const kVoltTor060[2] = {L"60 V", L"60 V"};
const wchar_t* const kVoltTor[2] = {L"230 V", L"460 V"};
const wchar_t* const kVoltItemsTor[2] = {L"230", L"460"};


// Rows count from 0 but are shown from 1: row 0 with "2.5-5A" gives " [ 1 ]  2.5-5A".
UnicodeString SizeItem(unsigned row, const wchar_t* name) {
  return L" [ " + std::to_wstring(row + 1) + L" ] " + L" " + name;
}

// Only V1F_ERROR_CAPTION selects the error title. Every other caption id, such as the 0 some
// callers pass, gives the common attention title.
void Message(unsigned text, unsigned caption, int icon) {
  Application->MessageBox(Vc1FlashText(text), caption == V1F_ERROR_CAPTION ? Vc1FlashText(caption)
                                                                           : UnicodeString(LangText(TXT_ATTENZIONE)),
                          MB_OK | icon);
}

void Redraw() {
  if (VC1Form_FlashSH) VC1Form_FlashSH->DrawFileLine();
}

// Brings a stored selection into a list of `count` rows: 7 with 5 rows becomes 4. The test for 0
// keeps count - 1 from wrapping round to a huge limit.
uint8_t Clamp(uint8_t v, unsigned count) { return count == 0 ? 0 : static_cast<uint8_t>(std::min<unsigned>(v, count - 1)); }

// ------------------------------------------------------------ frame defaults
bool DefaultConnect(uint8_t mode) {
  // Each failure shows its own message here, so a caller gets false and need not tell the user
  // again.
  if (SerialSettingsPortName().empty()) {
    Application->MessageBox(L"ERROR: No serial Port!", LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!SerialConnect(mode)) {
    Application->MessageBox(L"ERROR Serial Port Setting", LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

void DefaultDisconnect() {
  SerialDisconnect();
  // Both modes go back to 1 and the link flags are cleared, because a leftover mode 0 with
  // VC1_LF0_LINKED set would still look like a running download, and FormCloseQuery would refuse
  // to close the window.
  L().LinkMode.store(1);
  L().RequestedMode.store(1);
  L().LinkFlags[0].fetch_and(static_cast<uint8_t>(~(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE)));
  // FormShow asks for this bit before it shows the data of a drive with the first device code, so
  // it must not survive from one connection to the next.
  L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_IMAGE_READ));
}

void DefaultPaintLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  TRect r;
  TCanvas* c = ClearFlashCell(image, cells, index, r);
  if (!c) return;
  c->Brush->Style = bsClear;
  c->Font->Style = {fsBold};
  const bool run = ThreadsRun();
  c->Font->Color = !run ? clRed : Linked() ? clGreen : clNavy;
  UnicodeString text = !run ? L"COM-Off" : Linked() ? L"Link-On" : L"COM-On";
  // The rate is added only while the threads run; with the port closed the stored value describes
  // no connection.
  if (run) text += L" [" + std::to_wstring(L().BaudRate.load()) + L"]";
  DrawTextInRect(c, TRect(r.Left + 4, r.Top, r.Right, r.Bottom), TEXT_ALIGN_LEFT, text);
  c->Brush->Style = bsSolid;
  image->Invalidate();
}

// The cell table holds this fixed function, and the host entry is looked up at each paint. A frame
// may therefore replace paintLinkCell after the table has been built.
void PaintLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  if (Vc1FlashFrame().paintLinkCell) Vc1FlashFrame().paintLinkCell(image, cells, index);
}

// The positions are used as numbers elsewhere: RedrawCell(0) is the link, 1 the phase and 2 the
// time. Reordering the cells means changing those calls too.
StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell}, {0, 0, 0, 140, &Vc1FlashPhaseCell}, {0, 0, 0, 130, &Vc1FlashTimeCell}};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

// Asks the link for a mode: the running transmit thread adopts it, else the
// port is opened in it.
bool RequestMode(uint8_t mode) {
  if (ThreadsRun()) {
    // True here means that the request is stored, not that the mode is active yet; the change
    // shows later in LinkMode.
    L().RequestedMode.store(mode);
    return true;
  }
  if (!Vc1FlashFrame().connect) {
    ShowFunctionNotAvailable();
    return false;
  }
  return Vc1FlashFrame().connect(mode);
}

// Unlike RequestMode, a missing entry is passed over silently, since this also runs from the
// timer's error handling and not just from a button.
void Disconnect() {
  if (Vc1FlashFrame().disconnect) Vc1FlashFrame().disconnect();
}

}  // namespace

const wchar_t* Vc1FlashText(unsigned id) {
  if (id >= V1F_COUNT) return L"";
  return kTexts[id].Shared >= 0 ? DevFlashText(static_cast<unsigned>(kTexts[id].Shared)) : Tx(kTexts[id].Own);
}

// Created with its defaults on the first call and returned by reference, so that a frame can
// overwrite single entries. The port combo has no default; FormShow then lists the ports itself.
Vc1FlashFrameHost& Vc1FlashFrame() {
  static Vc1FlashFrameHost h{&DefaultConnect, &DefaultDisconnect, nullptr, &DefaultPaintLinkCell};
  return h;
}

// Every device other than 0 is treated as TOR. Vc1CurrentSizeName relies on the same split to stay
// inside its tables.
unsigned Vc1CurrentSizeRows(uint8_t device) { return device == 0 ? 6 : 5; }

// Row 5 is "10-20A" for device 0 but lies past the five rows of device 1, which gives the dashes.
UnicodeString Vc1CurrentSizeName(uint8_t device, unsigned row) {
  if (row >= Vc1CurrentSizeRows(device)) return kDashes;
  return device == 0 ? kSizesTor060[row] : kSizesTor[row];
}

UnicodeString Vc1FirmwarePath() { return SettingsPathText(Settings.Vc1FlashFilePath, 260); }

void Vc1StoreFirmwarePath(const UnicodeString& path) { StoreSettingsPathText(Settings.Vc1FlashFilePath, 260, path); }

// Joins the path's reader, its writer and the loader into the record that the shared file
// functions work with. Only a result of exactly 1 from Vc1LoadFirmwareFile counts as loaded.
const FirmwareFileMemory& Vc1FirmwareMemory() {
  static const FirmwareFileMemory memory{Vc1FirmwarePath, Vc1StoreFirmwarePath,
                                         [](const UnicodeString& p, bool messages) {
                                           return Vc1LoadFirmwareFile(p, messages ? 1 : 0) == 1;
                                         }};
  return memory;
}

// ================================================================== building
TVC1Form_FlashSH::TVC1Form_FlashSH(TComponent* AOwner) : TForm(AOwner) {
  BuildFlashWindow(this, L"VC1Form_FlashSH");
  BuildComponents();
  ShowOnOffState(CheckBox_flash_verify, Panel_flash_verify, (Settings.Vc1Options & OPT_VC1_VERIFY) != 0);
  Stbar = new Stbarx(PanelFlashStb, g_cellTable, false);
  // Taken while the settings group still has its place, so this is the height with the group
  // shown: 420 + 22 = 442. Hiding the group, 60 high, moves the status strip from 420 to 360 and
  // leaves 382.
  fullHeight_ = ClientHeight;
  GroupBox_device_data_set->Visible = false;
  // Must agree with the group's real visibility, since FollowDeviceGroup moves the controls only
  // when this value changes.
  groupShown_ = false;
  // Hidden, the group leaves no gap: what lies below it moves up and the
  // window ends with its status strip.
  MoveBelowDeviceGroup(-GroupBox_device_data_set->Height());
  ClientHeight = fullHeight_ - GroupBox_device_data_set->Height();
}

// The shift is relative, so a move up must be followed by a move down of the same size; two in the
// same direction would push the controls over each other. A control added below the settings group
// has to join this list.
void TVC1Form_FlashSH::MoveBelowDeviceGroup(int dy) {
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_device_data, GroupBox_data_flash, Panel_buf_bar,
                                                      Panel_Image_flash, Panel_file_flash, PanelFlashStb})
    c->Top = c->Top() + dy;
}

TVC1Form_FlashSH::~TVC1Form_FlashSH() {
  DeleteStbarx(Stbar);
  // The pointer is cleared only if it names this window, so that destroying another instance
  // leaves the open one reachable.
  if (VC1Form_FlashSH == this) VC1Form_FlashSH = nullptr;
}

// All positions are those with the settings group visible; the constructor closes the gap
// afterwards.
void TVC1Form_FlashSH::BuildComponents() {
  // The spare buttons start at 440, 474 and 508, and the debug corner at 542 with a width of 24
  // ends at 566, just inside the bar's 570.
  const FlashToolBar bar =
      BuildFlashToolBar(this, {L"ControlBar_main", L"ComboBox_porta_com", 150, 440, L"Panel_debx", 24});
  ControlBar_main = bar.Bar;
  ComboBox_porta_com = bar.Combo;
  Panel_debx = bar.Debug;
  ComboBox_porta_com->OnChange = Bind(this, &TVC1Form_FlashSH::ComboBox_porta_comChange);
  BitBtn_connect = FlashMake<TBitBtn>(ControlBar_main, this, L"BitBtn_connect", 80, 5, 30, 26);
  BitBtn_connect->Visible = false;
  Panel5 = FlashMake<TPanel>(ControlBar_main, this, L"Panel5", 344, 5, 90, 26);
  Panel5->Visible = false;
  CheckBox_flash_verify = FlashMake<TCheckBox>(Panel5, this, L"CheckBox_flash_verify", 2, 4, 66, 18);
  CheckBox_flash_verify->OnClick = Bind(this, &TVC1Form_FlashSH::CheckBox_flash_verifyClick);
  Panel_flash_verify = FlashMake<TPanel>(Panel5, this, L"Panel_flash_verify", 70, 6, 14, 14);

  GroupBox_device_data_set =
      BuildFlashSettingsGroup(this, 40,
                              {{L"index_dev", &ComboBox_index_dev, &Label_index_dev, 130},
                               {L"index_taglia_cor", &ComboBox_index_taglia_cor, &Label_index_taglia_cor, 200},
                               {L"index_taglia_volt", &ComboBox_index_taglia_volt, &Label_index_taglia_volt, 150}});
  ComboBox_index_dev->OnChange = Bind(this, &TVC1Form_FlashSH::ComboBox_index_devChange);
  ComboBox_index_taglia_cor->OnChange = Bind(this, &TVC1Form_FlashSH::ComboBox_index_taglia_corChange);
  ComboBox_index_taglia_volt->OnChange = Bind(this, &TVC1Form_FlashSH::ComboBox_index_taglia_voltChange);

  // Everything below the group moves with it (the client area is shortened
  // from the top of the group while it is hidden, see FollowDeviceGroup).
  GroupBox_device_data = BuildFlashDeviceGroup(
      this, 104, {{L"device", &Label_device, &Panel_device, 130},
      {L"taglia_corrente", &Label_taglia_corrente, &Panel_taglia_corrente, 200},
      {L"taglia_tensione", &Label_taglia_tensione, &Panel_taglia_tensione, 150}});

  // The rows fall at 20, 42, 64 and 86. The message lines start at 112 and 150, so the second ends
  // at 182 inside the group's 190. The null entry leaves out the firmware line, and
  // ShowFirmwareData passes null for it as well.
  GroupBox_data_flash = BuildFlashDataGroup(this, {L"GroupBox_data_flash", 172, 190, 22, nullptr, 112, 32});

  Panel_buf_bar = FlashMake<TPanel>(this, this, L"Panel_buf_bar", 4, 366, 290, 26);
  Panel_buf_bar->BevelOuter = bvNone;
  Panel_buf_bar->OnResize = Bind(this, &TVC1Form_FlashSH::Panel_buf_barResize);
  Image_buf_bar = FlashMake<TImage>(Panel_buf_bar, this, L"Image_buf_bar", 0, 0, 290, 26);
  // Top 172 and height 220 end at 392, level with the progress bar's 366 + 26. A change to one of
  // them has to be carried to the other.
  Panel_Image_flash = FlashMake<TPanel>(this, this, L"Panel_Image_flash", 300, 172, 266, 220);
  Panel_Image_flash->BevelOuter = bvNone;
  Panel_Image_flash->OnResize = Bind(this, &TVC1Form_FlashSH::Panel_Image_flashResize);
  Image_flash = FlashMake<TImage>(Panel_Image_flash, this, L"Image_flash", 0, 0, 266, 220);

  Panel_file_flash = FlashMake<TPanel>(this, this, L"Panel_file_flash", 0, 396, 570, 24);
  Panel_file_flash->BevelOuter = bvNone;
  Panel_file_flash->OnResize = Bind(this, &TVC1Form_FlashSH::Panel_file_flashResize);
  Label_file_flash = FlashMake<TLabel>(Panel_file_flash, this, L"Label_file_flash", 4, 5, 60, 14);
  Image_file_flash = FlashMake<TImage>(Panel_file_flash, this, L"Image_file_flash", 66, 1, 500, 22);

  BuildFlashFoot(this, 420);
}

void TVC1Form_FlashSH::SetTexts() {
  SetFlashTexts(this, GroupBox_data_flash);
  ComboBox_porta_com->Hint = Vc1FlashText(V1F_PORT);
  CheckBox_flash_verify->Caption = Vc1FlashText(V1F_VERIFY);
  Label_file_flash->Caption = Vc1FlashText(V1F_FILE);
  // The choice labels and the value labels set by SetFlashTexts read the same, because these ids
  // lead to the same shared texts.
  Label_index_dev->Caption = Vc1FlashText(V1F_DEVICE);
  Label_index_taglia_cor->Caption = Vc1FlashText(V1F_CURRENT_SIZE);
  Label_index_taglia_volt->Caption = Vc1FlashText(V1F_VOLTAGE_SIZE);
}

// ================================================================== showing
void TVC1Form_FlashSH::FormShow(TObject*) {
  if (Vc1FlashFrame().portCombo) {
    if (TComboBox* from = Vc1FlashFrame().portCombo()) {
      ComboBox_porta_com->Items->Clear();
      for (int i = 0; i < from->Items->Count(); ++i) ComboBox_porta_com->Items->Add(from->Items->Get(i));
      // The frame's port as it shows it: chosen from its list or typed (a
      // device path the list does not hold, listed here last), the port of
      // the connection.
      const UnicodeString port = from->Text();
      int index = from->Items->IndexOf(port);
      // With COM1 and COM3 listed and COM7 typed in the frame, COM7 is added as index 2. The "no
      // port" item is left out, as it names nothing that could be opened.
      if (index < 0 && !port.empty() && port != kSerialNoPortItem) {
        ComboBox_porta_com->Items->Add(port);
        index = ComboBox_porta_com->Items->Count() - 1;
      }
      ComboBox_porta_com->ItemIndex = index >= 0 ? index : from->ItemIndex;
    }
  } else {
    // Without the frame's combo: the ports the link knows, the settings' one selected.
    int selected = 0;
    const std::wstring current = Utf8ToWide(SerialSettingsPortName());
    ComboBox_porta_com->Items->Clear();
    for (const auto& item : SerialPortComboItems(SerialPortSet(), current, selected))
      ComboBox_porta_com->Items->Add(item);
    ComboBox_porta_com->ItemIndex = selected;
  }
  FlashProgressRecord& p = F().FlashProgress;
  p.Colour.store(0xFFFFFF);
  p.Total.store(100);
  p.Position.store(0);
  // LastDrawn equals Position from the start, so KeepTime leaves the empty bar alone until the
  // position moves.
  p.LastDrawn.store(0);
  Vc1DrawFlashProgress(100, 0, 0xFFFFFF);
  // A successful load fills the file data on its way through Vc1LoadFirmwareFile; the dashes are
  // needed only when nothing was loaded.
  if (!LoadRememberedFirmwareFile(Vc1FirmwareMemory())) ShowFirmwareData(0);
  DrawZone();
  SetTexts();
  // Without this a run that ended before the window opened could have its result shown as if it
  // were new.
  F().RunFlag = 0;
  SetLines(kDashes, clBlack, kDashes, clBlack);
  // The second device code is enough by itself, while the first also needs VC1_LF1_IMAGE_READ. In
  // every other case the panels show dashes.
  const uint32_t code = L().DeviceCode.load();
  if (Linked() && (code == Vc1DeviceCodeTable[1] ||
                   (code == Vc1DeviceCodeTable[0] && (L().LinkFlags[1].load() & VC1_LF1_IMAGE_READ))))
    ShowDeviceData();
  else
    for (TPanel* pn : {Panel_device, Panel_taglia_corrente, Panel_taglia_tensione}) pn->Caption = kDashes;
  DrawFileLine();
  if (Stbar) Stbar->Redraw();
  // The timers were created stopped and start last, so the first tick finds the lists, texts and
  // lines already filled.
  Timer_aggiorna->Enabled = true;
  Timer_message->Enabled = true;
}

void TVC1Form_FlashSH::SetLines(const UnicodeString& one, TColor c1, const UnicodeString& two, TColor c2) {
  SetFlashLines(Panel_riga_1, Panel_riga_2, one, c1, two, c2);
}

void TVC1Form_FlashSH::DrawFileLine() { Vc1DrawFirmwareFileState(Image_file_flash); }
void TVC1Form_FlashSH::DrawZone() { Vc1DrawFlashZone(Image_flash, kVc1FlashSize); }

// DrawZone reads ImageLoaded and the address range itself, not the argument, so the caller must
// set ImageLoaded before calling.
void TVC1Form_FlashSH::ShowFirmwareData(int loaded) {
  const FlashFileFacts facts{Vc1FirmwarePath(), F().ImageStart, F().ImageEnd, F().ImageSize, L""};
  ShowFlashFileData(FlashDataTextsOf(this, nullptr), loaded ? &facts : nullptr);
  DrawZone();
}

void TVC1Form_FlashSH::ShowDeviceData() {
  uint32_t code;
  uint8_t current = 0, voltage = 0;
  code = L().DeviceCode.load();
  {
    // Size code and voltage class: bytes 48 and 49 of the identity reply.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // Both bytes are copied under one hold of ImageLock, so the size and the voltage class belong
    // to the same identity reply.
    current = static_cast<uint8_t>(L().Identity.Name[32]);
    voltage = static_cast<uint8_t>(L().Identity.Name[33]);
  }
  const uint8_t device = code == Vc1DeviceCodeTable[0] ? 0 : 1;
  Panel_device->Caption = device == 0 ? L"TOR060" : L"TOR";
  // The code counts from 0: 2 on a TOR060 shows " [ 3 ]  4-8A". A code past the device's table
  // shows dashes and does not read beyond it.
  Panel_taglia_corrente->Caption = current < Vc1CurrentSizeRows(device)
                                       ? SizeItem(current, Vc1CurrentSizeName(device, current).c_str())
                                       : UnicodeString(kDashes);
  const wchar_t* const* volts = device == 0 ? kVoltTor060 : kVoltTor;
  Panel_taglia_tensione->Caption = voltage < 2 ? UnicodeString(volts[voltage]) : UnicodeString(kDashes);
}

void TVC1Form_FlashSH::FillDeviceCombos() {
  // Filling the lists and setting their index can raise OnChange. While this flag is set the
  // handlers return at once, so a half-filled list cannot overwrite the stored choice.
  filling_ = true;
  Settings.Vc1FlashDevice = Clamp(Settings.Vc1FlashDevice, 2);
  const uint8_t device = Settings.Vc1FlashDevice;
  ComboBox_index_dev->Items->Clear();
  ComboBox_index_dev->Items->Add(L"TOR060");
  ComboBox_index_dev->Items->Add(L"TOR");
  ComboBox_index_dev->ItemIndex = device;
  ComboBox_index_taglia_cor->Items->Clear();
  const unsigned rows = Vc1CurrentSizeRows(device);
  for (unsigned r = 0; r < rows; ++r) ComboBox_index_taglia_cor->Items->Add(SizeItem(r, Vc1CurrentSizeName(device, r).c_str()));
  // The device may have changed since the size was stored: row 5 of the TOR060 becomes row 4 of
  // the TOR. The corrected value goes back to Settings, because the download stamps from there.
  Settings.Vc1FlashCurrentSize = Clamp(Settings.Vc1FlashCurrentSize, rows);
  ComboBox_index_taglia_cor->ItemIndex = Settings.Vc1FlashCurrentSize;
  ComboBox_index_taglia_volt->Items->Clear();
  if (device == 1) {
    for (const wchar_t* v : kVoltItemsTor) ComboBox_index_taglia_volt->Items->Add(v);
    Settings.Vc1FlashVoltageSize = Clamp(Settings.Vc1FlashVoltageSize, 2);
    ComboBox_index_taglia_volt->Enabled = true;
  } else {
    for (const wchar_t* v : kVoltTor060) ComboBox_index_taglia_volt->Items->Add(v);
    Settings.Vc1FlashVoltageSize = 0;
    ComboBox_index_taglia_volt->Enabled = false;
  }
  ComboBox_index_taglia_volt->ItemIndex = Settings.Vc1FlashVoltageSize;
  filling_ = false;
}

void TVC1Form_FlashSH::ComboBox_index_devChange(TObject*) {
  if (filling_ || ComboBox_index_dev->ItemIndex < 0) return;
  Settings.Vc1FlashDevice = static_cast<uint8_t>(ComboBox_index_dev->ItemIndex);
  // The size and voltage lists depend on the device, so they are rebuilt and their stored rows
  // brought into the new range.
  FillDeviceCombos();
}

void TVC1Form_FlashSH::ComboBox_index_taglia_corChange(TObject*) {
  if (filling_ || ComboBox_index_taglia_cor->ItemIndex < 0) return;
  Settings.Vc1FlashCurrentSize = static_cast<uint8_t>(ComboBox_index_taglia_cor->ItemIndex);
}

void TVC1Form_FlashSH::ComboBox_index_taglia_voltChange(TObject*) {
  if (filling_ || ComboBox_index_taglia_volt->ItemIndex < 0) return;
  Settings.Vc1FlashVoltageSize = static_cast<uint8_t>(ComboBox_index_taglia_volt->ItemIndex);
}

void TVC1Form_FlashSH::CheckBox_flash_verifyClick(TObject*) {
  if (CheckBox_flash_verify->Checked())
    Settings.Vc1Options = static_cast<uint8_t>(Settings.Vc1Options | OPT_VC1_VERIFY);
  else
    Settings.Vc1Options = static_cast<uint8_t>(Settings.Vc1Options & ~OPT_VC1_VERIFY);
  ShowOnOffState(CheckBox_flash_verify, Panel_flash_verify, CheckBox_flash_verify->Checked());
}

// Called on each refresh tick and acts only when the wish changes. The group is wanted while a
// loaded image carries VC1_IMAGE_BOOT, the kind that Vc1StartProgFlash stamps with the chosen
// device data.
void TVC1Form_FlashSH::FollowDeviceGroup() {
  const bool want = F().ImageLoaded && (F().ImageFlags.load() & VC1_IMAGE_BOOT);
  if (want == groupShown_) return;
  groupShown_ = want;
  const int h = GroupBox_device_data_set->Height();
  GroupBox_device_data_set->Visible = want;
  MoveBelowDeviceGroup(want ? h : -h);
  ClientHeight = want ? fullHeight_ + 0 : fullHeight_ - h;
  if (want) FillDeviceCombos();
}

// ================================================================== files
void TVC1Form_FlashSH::BitBtn_loadClick(TObject*) {
  OpenDialog_open_flash->Filter = L"*.mot;*.cdx|*.mot;*.cdx";
  if (!OpenDialog_open_flash->Execute()) return;
  ChooseFirmwareFile(OpenDialog_open_flash->FileName, Vc1FirmwareMemory());
  // Vc1FirmwareMemory keeps the path in Settings, so the settings are saved after the choice.
  SaveSettings();
  DrawFileLine();
}

// ================================================================== buttons
void TVC1Form_FlashSH::BitBtn_exitClick(TObject*) { Close(); }

void TVC1Form_FlashSH::BitBtn_progClick(TObject*) {
  // Vc1StartProgFlash reads only Settings, so the visible choices are copied there first. An index
  // below 0, as in lists not filled yet, keeps the stored value.
  if (ComboBox_index_taglia_cor->ItemIndex() >= 0)
    Settings.Vc1FlashCurrentSize = static_cast<uint8_t>(ComboBox_index_taglia_cor->ItemIndex());
  if (ComboBox_index_taglia_volt->ItemIndex() >= 0)
    Settings.Vc1FlashVoltageSize = static_cast<uint8_t>(ComboBox_index_taglia_volt->ItemIndex());
  Vc1StartProgFlash();
}

void TVC1Form_FlashSH::BitBtn_disconnectClick(TObject*) { Disconnect(); }

void TVC1Form_FlashSH::ComboBox_porta_comChange(TObject*) {
  // The items are the frame's: the ports listed and a path typed there.
  const int i = ComboBox_porta_com->ItemIndex;
  if (i < 0 || i >= ComboBox_porta_com->Items->Count()) return;
  const UnicodeString item = ComboBox_porta_com->Items->Get(i);
  // The "no port" item or a refused choice ends here, before the frame's combo is touched or the
  // settings are saved.
  if (item == kSerialNoPortItem || !SerialStorePortChoice(item)) return;
  if (Vc1FlashFrame().portCombo)
    if (TComboBox* frame = Vc1FlashFrame().portCombo()) {
      // A typed port this window lists last is only the frame's text.
      if (i < frame->Items->Count())
        frame->ItemIndex = i;
      else
        frame->Text = item;
    }
  SaveSettings();
}

// ================================================================== timers
void TVC1Form_FlashSH::RedrawPhaseCell() {
  if (Stbar) Stbar->RedrawCell(1);
}

// Works in three steps: the buttons and lines follow the link's mode, then the result of a
// finished run is shown once, then the phase cell is redrawn if the phase has changed. RunFlag
// ties the first two together: mode 0 sets it and the result clears it.
void TVC1Form_FlashSH::FlashInfoUpdate() {
  Vc1FlashDataRecord& f = F();
  const bool loaded = f.ImageLoaded != 0;
  const bool run = ThreadsRun();
  const bool linked = Linked();
  const uint8_t mode = Mode();
  if (!loaded) {
    // A container kept while the key file was refused: its start tells.
    BitBtn_prog->Enabled = FirmwareFileWaits(Vc1FirmwareMemory());
    BitBtn_load->Enabled = true;
    f.RunFlag = 0;
  } else if (!run) {
    BitBtn_prog->Enabled = BitBtn_load->Enabled = true;
  } else if (mode == 0) {
    BitBtn_prog->Enabled = BitBtn_load->Enabled = false;
    // Remembers that a download was seen, because by the time its result is known the link has
    // already left mode 0.
    f.RunFlag = 1;
    if (linked) {
      // The unsigned difference stays right when the tick counter wraps. Only the first line
      // blinks; the warning in the second stays readable.
      if (GetTickCount() - f.BlinkTick > kBlinkMs) {
        f.BlinkTick = GetTickCount();
        f.BlinkState ^= 1;
        SetLines(f.BlinkState ? Vc1FlashText(V1F_DOWNLOAD) : L"", clNavy, Vc1FlashText(V1F_DONT_TURN_OFF), clNavy);
      }
    } else if (Panel_riga_1->Caption() != kDashes || Panel_riga_2->Caption() != kDashes) {
      SetLines(kDashes, clBlack, kDashes, clBlack);
    }
  } else {
    BitBtn_prog->Enabled = BitBtn_load->Enabled = true;
  }
  // The result of a run, once the link has left mode 0.
  if (loaded && run && mode != 0 && f.RunFlag) {
    // Reduced to 0 or 1 so that it can be compared with WriteFinishedShown.
    const uint8_t written = (f.FlashStatusBits.load() & VC1_FS_WRITTEN) ? 1 : 0;
    const bool failed = f.FlashErrorBits.load() != 0;
    // With neither the written bit nor an error nothing is shown and RunFlag stays set, so the
    // next tick looks again. An error counts even if the written state has not changed.
    if (written != f.WriteFinishedShown || failed) {
      f.WriteFinishedShown = written;
      if (written && !failed)
        SetLines(Vc1FlashText(V1F_DOWNLOAD), clBlack, Vc1FlashText(V1F_SUCCESS), clBlack);
      else
        SetLines(Vc1FlashText(V1F_DOWNLOAD), clRed, Vc1FlashText(V1F_ERROR_WRITING), clRed);
      f.RunFlag = 0;
      RedrawPhaseCell();
    }
  }
  // The port can be chosen only while the threads are stopped, as a new choice would not affect
  // the port already open.
  ComboBox_porta_com->Enabled = !run;
  BitBtn_disconnect->Enabled = run;
  if (f.FlashPhase.load() != f.FlashPhaseDrawn) {
    f.FlashPhaseDrawn = f.FlashPhase.load();
    RedrawPhaseCell();
  }
}

// What the VC1 frame's com timer does for this window while it runs: the
// programming seconds, the link cell on a baud change, the progress bar.
void TVC1Form_FlashSH::KeepTime() {
  Vc1FlashDataRecord& f = F();
  if (Mode() != 1 && ThreadsRun() && Linked() && f.FlashPhase.load() == 2) {
    const uint32_t now = GetTickCount();
    // The first pass only sets the starting tick, because secondsShown_ still holds 0xFFFFFFFF;
    // the count goes up from the next full 1000 ms on.
    if (now - secondsTick_ >= 1000) {
      secondsTick_ = now;
      if (secondsShown_ != 0xFFFFFFFF) ++f.ProgrammingSeconds;
    }
    if (f.ProgrammingSeconds != secondsShown_) {
      secondsShown_ = f.ProgrammingSeconds;
      if (Stbar) Stbar->RedrawCell(2);
    }
  }
  // Baud changes come from the link without any notice, so the rate last shown is compared on each
  // tick.
  if (ThreadsRun() && L().BaudRate.load() != baudShown_) {
    baudShown_ = L().BaudRate.load();
    if (Stbar) Stbar->RedrawCell(0);
  }
  // The flash check looking for a drive: the time waited of its 5000 ms
  // (the full frame's waiting window takes this over).
  uint32_t waited = 0;
  if (Vc1FlashCheckWaiting(waited)) {
    if (Panel_riga_1->Caption() != Vc1FlashText(V1F_CHECK_WAIT))
      SetLines(Vc1FlashText(V1F_CHECK_WAIT), clNavy, kDashes, clBlack);
    // The progress bar serves as a clock here: a wait longer than kVc1CheckMaxMs is drawn as a
    // full bar. The return below keeps the download's own progress from being painted over it.
    Vc1DrawFlashProgress(kVc1CheckMaxMs, std::min(waited, kVc1CheckMaxMs), kVc1ProgressSetup);
    return;
  }
  FlashProgressRecord& p = f.FlashProgress;
  if (static_cast<int32_t>(p.Position.load()) != p.LastDrawn.load()) {
    // Stored before drawing: if the link moves the position in between, the next tick finds a
    // difference again and draws the newer value.
    p.LastDrawn.store(static_cast<int32_t>(p.Position.load()));
    Vc1DrawFlashProgress(p.Total.load(), p.Position.load(), p.Colour.load());
  }
}

void TVC1Form_FlashSH::Timer_aggiornaTimer(TObject*) {
  FlashInfoUpdate();
  KeepTime();
  // The chosen file on disk, followed while the window is open (at most
  // every 301 ms); not while a download sends the image, nor while the
  // user's load of a file shows its message.
  if ((Mode() != 0 || !ThreadsRun()) && !FirmwareLoadRunning()) Vc1WatchFirmwareFile();
  Vc1FlashDataRecord& f = F();
  if (Linked()) {
    if (f.ImageFlags.load() & VC1_IMAGE_IDENTITY) {
      // Cleared before the data is read, so an identity arriving during the drawing sets the bit
      // again and is shown on the next tick.
      f.ImageFlags.fetch_and(static_cast<uint8_t>(~VC1_IMAGE_IDENTITY));
      ShowDeviceData();
    }
  } else {
    for (TPanel* p : {Panel_device, Panel_taglia_corrente, Panel_taglia_tensione})
      if (p->Caption() != kDashes) p->Caption = kDashes;
  }
  if (f.FlashStatusBits.load() & VC1_FS_INCOMPATIBLE) {
    // Timers keep firing while a message box is open. Stopping this one and clearing the bit first
    // keeps the same message from opening again on top of itself.
    Timer_aggiorna->Enabled = false;
    f.FlashStatusBits.fetch_and(static_cast<uint16_t>(~VC1_FS_INCOMPATIBLE));
    Message(V1F_INCOMPATIBLE, 0, MB_ICONWARNING);
    Timer_aggiorna->Enabled = true;
  }
  // A stopped link downloads nothing, whatever mode it last had.
  const bool normal = Mode() == 1 || !ThreadsRun();
  for (TComboBox* c : {ComboBox_index_dev, ComboBox_index_taglia_cor}) c->Enabled = normal;
  // The TOR060 has a single voltage, so its list stays disabled even in normal operation, matching
  // FillDeviceCombos.
  ComboBox_index_taglia_volt->Enabled = normal && Settings.Vc1FlashDevice == 1;
  FollowDeviceGroup();
}

void TVC1Form_FlashSH::Timer_messageTimer(TObject*) {
  // Every branch below may open a message box, during which further ticks would stack more boxes.
  // The timer starts again at the end, after all answers are in.
  Timer_message->Enabled = false;
  Vc1FlashDataRecord& f = F();
  // The order of the rows is the order in which several errors of one run are reported.
  static const struct {
    uint32_t bit;
    unsigned text;
  } kErrors[] = {{VC1_FE_BITRATE, V1F_BITRATE_LONG},
                 {VC1_FE_VERIFY, V1F_VERIFY_LONG},
                 {VC1_FE_WRITE, V1F_ERROR_WRITING},
                 {VC1_FE_INCOMPLETE, V1F_INCOMPLETE_LONG},
                 {VC1_FE_GIVEN_UP, V1F_GIVEN_UP_LONG}};
  for (const auto& e : kErrors) {
    // The error bits themselves stay set, because FlashInfoUpdate and the phase cell still read
    // them. FlashErrorBitsReported is what limits each error to one message.
    if (!(f.FlashErrorBits.load() & e.bit) || (f.FlashErrorBitsReported & e.bit)) continue;
    f.FlashErrorBitsReported |= e.bit;
    Message(e.text, V1F_ERROR_CAPTION, MB_ICONWARNING);
    if (ThreadsRun()) Disconnect();
    // The run ended without its result: never a success line for it.
    if (f.RunFlag && VC1Form_FlashSH) {
      VC1Form_FlashSH->Panel_riga_1->Caption = Vc1FlashText(V1F_DOWNLOAD);
      VC1Form_FlashSH->Panel_riga_2->Caption = Vc1FlashText(V1F_ERROR_WRITING);
      VC1Form_FlashSH->Panel_riga_1->Font->Color = clRed;
      VC1Form_FlashSH->Panel_riga_2->Font->Color = clRed;
      // Uses up the run, so FlashInfoUpdate does not evaluate it a second time.
      f.RunFlag = 0;
    }
  }
  if (f.CdxFlags.load() & VC1_CDX_TIMEOUT) {
    f.CdxFlags.fetch_and(static_cast<uint8_t>(~VC1_CDX_TIMEOUT));
    // The link is returned to normal and closed before the message opens, so nothing goes on
    // behind the box while the user reads it.
    L().RequestedMode.store(1);
    Disconnect();
    SetLines(kDashes, clBlack, kDashes, clBlack);
    Message(V1F_TIMEOUT_LOADER, V1F_ERROR_CAPTION, MB_ICONWARNING);
  }
  if (f.FlashStatusBits.load() & VC1_FS_ASK_BOOT) {
    // No drive in 5000 ms: the boot mode resets whatever is on the line.
    const int answer = Application->MessageBox(Vc1FlashText(V1F_ASK_BOOT), LangText(TXT_ATTENZIONE),
                                               MB_YESNO | MB_ICONQUESTION);
    f.FlashStatusBits.fetch_and(static_cast<uint16_t>(~VC1_FS_ASK_BOOT));
    if (answer == IDYES) {
      // The threads of the check still run and take the new mode, so the port need not be opened
      // again. Any other answer goes back to mode 1 and closes the link.
      L().RequestedMode.store(0);
    } else {
      L().RequestedMode.store(1);
      Disconnect();
    }
  }
  Timer_message->Enabled = true;
}

// ================================================================== resizing
void TVC1Form_FlashSH::Panel_Image_flashResize(TObject*) {
  // The image takes the panel's new size first, then the map is drawn again to that size.
  Image_flash->SetBounds(0, 0, Panel_Image_flash->Width(), Panel_Image_flash->Height());
  DrawZone();
}

void TVC1Form_FlashSH::Panel_buf_barResize(TObject*) {
  Image_buf_bar->SetBounds(0, 0, Panel_buf_bar->Width(), Panel_buf_bar->Height());
  const FlashProgressRecord& p = F().FlashProgress;
  Vc1DrawFlashProgress(p.Total.load(), p.Position.load(), p.Colour.load());
}

void TVC1Form_FlashSH::Panel_file_flashResize(TObject*) {
  // 66 is the image's left edge, after the label, and 4 remain free on the right: 570 - 70 gives
  // the 500 it was built with. The minimum of 20 covers a panel narrower than the label.
  Image_file_flash->SetBounds(66, 1, std::max(20, Panel_file_flash->Width() - 70), Image_file_flash->Height());
  DrawFileLine();
}

// ================================================================== closing
void TVC1Form_FlashSH::FormCloseQuery(TObject*, bool& CanClose) {
  // Mode 0 without a linked drive does not hold the window open, so an attempt that nobody answers
  // can be left.
  CanClose = FlashWindowMayClose(Linked() && Mode() == 0, Timer_aggiorna, Timer_message);
  if (!CanClose) return;
  DeleteStbarx(Stbar);
  // Withdraws a request the link has not taken up yet; otherwise a check or download could start
  // with no window to follow it.
  L().RequestedMode.store(1);
}

// ================================================================== operations
int Vc1LoadFirmwareFile(const UnicodeString& path, int showMessages) {
  Vc1FlashDataRecord& f = F();
  const UnicodeString ext = FlashLowerExtension(path);
  int result = 0;
  if (ext == L".mot") {
    result = Vc1ReadSRecordFile(path);
  } else if (ext == L".cdx") {
    // The flag may be left from an earlier .mot file. If it stayed set, a container would bring up
    // the settings group and be stamped as a boot image.
    f.ImageFlags.fetch_and(static_cast<uint8_t>(~VC1_IMAGE_BOOT));
    result = Vc1ReadCdxFile(path, showMessages);
  } else {
    f.ImageFlags.fetch_and(static_cast<uint8_t>(~VC1_IMAGE_BOOT));
  }
  if (result == 1) {
    f.ImageLoaded = 1;
    Vc1ShowFirmwareData(1);
    f.FileDateLoaded = FlashFileDate(path);
    // Brings the file line up to date with the new load date. When the watcher itself started this
    // load, it has just set LastCheckTick, so this nested call normally returns at its 301 ms
    // limit.
    Vc1WatchFirmwareFile();
  } else {
    // A failed read also gives up the image loaded before, so the program button cannot send data
    // that no longer matches the chosen file.
    f.ImageLoaded = 0;
    Vc1ShowFirmwareData(0);
  }
  return result;
}

void Vc1ShowFirmwareData(int loaded) {
  if (VC1Form_FlashSH) VC1Form_FlashSH->ShowFirmwareData(loaded);
}

void Vc1DrawFlashProgress(uint32_t maximum, uint32_t position, uint32_t colour) {
  if (VC1Form_FlashSH) DrawFlashProgressImage(VC1Form_FlashSH->Image_buf_bar, maximum, position, colour);
}

// Every refusal returns before Vc1ResetFlashState, so a start that does not happen leaves the last
// run's result in place.
void Vc1StartProgFlash() {
  Vc1FlashDataRecord& f = F();
  if (!f.ImageLoaded && !LoadWaitingFirmwareFile(Vc1FirmwareMemory())) {
    Redraw();
    return;
  }
  // Read only after a waiting file has been loaded, because loading is what sets these flags.
  const bool cdx = (f.ImageFlags.load() & VC1_IMAGE_CDX) != 0;
  const bool boot = (f.ImageFlags.load() & VC1_IMAGE_BOOT) != 0;
  // The boot mode sends four programs the user supplies: without them it
  // cannot start.
  if (!cdx) {
    UnicodeString problem;
    const ShProgramsStatus s = ShBootLoadPrograms(problem);
    if (s != ShProgramsStatus::Ok) {
      Application->MessageBox(ShBootProgramsMessage(s, problem), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
      return;
    }
  }
  const uint8_t selections[3] = {Settings.Vc1FlashDevice, Settings.Vc1FlashCurrentSize, Settings.Vc1FlashVoltageSize};
  // Mode 0 starts the download directly: for a linked drive that fits, for a boot image once
  // stamped, and for a .cdx with no drive linked. A plain .mot with no drive linked gets mode 2
  // instead, so that a drive is looked for first.
  uint8_t mode = 0;
  if (Linked()) {
    if (boot) {
      // A boot image takes its device data from the user's choices, so it is stamped and not
      // compared with the linked drive.
      Vc1StampDeviceData(selections);
    } else if (!(cdx ? Vc1CdxFitsDrive() : Vc1SRecordFitsDrive())) {
      Message(V1F_INCOMPATIBLE, 0, MB_ICONWARNING);
      return;
    }
  } else if (boot) {
    Vc1StampDeviceData(selections);
  } else if (!cdx) {
    mode = 2;
  }
  // Must come before RequestMode: a running thread can take up the mode at once, and a later reset
  // would wipe out the flags of the new run.
  Vc1ResetFlashState();
  f.CheckStartTick = GetTickCount();
  if (VC1Form_FlashSH) {
    VC1Form_FlashSH->Panel_riga_1->Caption = kDashes;
    VC1Form_FlashSH->Panel_riga_2->Caption = kDashes;
  }
  RequestMode(mode);
  if (VC1Form_FlashSH && VC1Form_FlashSH->Stbar) VC1Form_FlashSH->Stbar->Redraw();
}

// ================================================================== status cells
Vc1PhaseView Vc1FlashPhaseView() {
  // Drawn starts as false, so a stopped link leaves the cell blank. Computing the view apart from
  // the painting lets the choice of text and colour be checked without a canvas.
  Vc1PhaseView v{L"", clBlack, clBtnFace, true, false};
  if (!ThreadsRun()) return v;
  v.Drawn = true;
  if (!Linked()) {
    v.Text = L"- - - - - - -";
    v.Bold = false;
    return v;
  }
  const Vc1FlashDataRecord& f = F();
  const uint32_t errors = f.FlashErrorBits.load();
  const uint16_t status = f.FlashStatusBits.load();
  switch (f.FlashPhase.load()) {
    case 1:
      // Errors come before any success bit, and of those the latest step wins: verified, then
      // written, then setup. A run that wrote its data and then failed therefore shows red.
      if (errors) {
        static const unsigned kShort[] = {V1F_BITRATE_SHORT, V1F_VERIFY_SHORT, V1F_WRITE_SHORT, V1F_INCOMPLETE_SHORT,
                                          V1F_GIVEN_UP_SHORT};
        // Finds the lowest set bit, which is also the index into kShort: errors 0x06 stop at bit 1
        // and show V1F_VERIFY_SHORT. Bits above the table end at its last entry through the min.
        unsigned bit = 0;
        while (bit < 5 && !(errors & (1u << bit))) ++bit;
        v.Text = Vc1FlashText(kShort[std::min(bit, 4u)]);
        v.Patch = clRed;
      } else if (status & VC1_FS_VERIFIED) {
        v.Text = Vc1FlashText(V1F_VERIFY_OK);
        v.Patch = clLime;
      } else if (status & VC1_FS_WRITTEN) {
        v.Text = Vc1FlashText(V1F_WRITE_OK);
        v.Patch = clLime;
      } else if (status & VC1_FS_SETUP_OK) {
        v.Text = Vc1FlashText(V1F_SETUP_OK);
        v.Patch = clLime;
      } else {
        v.Text = Vc1FlashText(V1F_SETUP_COM);
        v.Patch = static_cast<TColor>(0x008000);
        v.Bold = false;
      }
      break;
    case 2:
    case 3:
      v.Text = Vc1FlashText(f.FlashPhase.load() == 2 ? V1F_FLASH_WRITING : V1F_FLASH_VERIFYING);
      v.TextColour = clNavy;
      v.Patch = clYellow;
      break;
    // Any other phase keeps an empty text and a patch in the button-face colour.
    default: break;
  }
  return v;
}

void Vc1FlashPhaseCell(TImage* image, StbarCell** cells, uint16_t index) {
  TRect r;
  TCanvas* c = ClearFlashCell(image, cells, index, r);
  if (!c) return;
  const Vc1PhaseView v = Vc1FlashPhaseView();
  if (v.Drawn) {
    c->Brush->Color = v.Patch;
    // The patch takes the last 12 pixels of the cell and the text ends at Right - 14, so a long
    // text cannot run into it.
    c->FillRect(TRect(r.Right - 12, r.Top + 1, r.Right - 1, r.Bottom - 1));
    c->Brush->Style = bsClear;
    c->Font->Style = v.Bold ? TFontStyles{fsBold} : TFontStyles();
    c->Font->Color = v.TextColour;
    DrawTextInRect(c, TRect(r.Left + 4, r.Top, r.Right - 14, r.Bottom), TEXT_ALIGN_LEFT, v.Text);
  }
  c->Brush->Style = bsSolid;
  image->Invalidate();
}

void Vc1FlashTimeCell(TImage* image, StbarCell** cells, uint16_t index) {
  DrawFlashTimeCell(image, cells, index, Vc1FlashText(V1F_TIME_WRITING), F().ProgrammingSeconds,
                    static_cast<TColor>(0xFF0000));
}

// ================================================================== file state
void Vc1DrawFirmwareFileState(TImage* image) {
  if (!image) return;
  const Vc1FlashDataRecord& f = F();
  FlashFileLine line;
  line.State = f.FirmwareFileState;
  line.Path = Vc1FirmwarePath();
  line.Date = f.FileDateNow;
  line.ShowSize = false;
  DrawFirmwareFileLine(image, line);
  // Records what is now on screen, so that the watcher redraws a missing or unset file only when
  // its state changes.
  F().FileStateDrawn = f.FirmwareFileState;
}

// Sets FirmwareFileState to 0 for no path, 1 for a path without a file, 2 for a file whose date
// differs from the loaded one and 3 for a file that matches.
void Vc1WatchFirmwareFile() {
  Vc1FlashDataRecord& f = F();
  const uint32_t now = GetTickCount();
  if (now - f.LastCheckTick < 301) return;
  // Set before any loading, as Vc1LoadFirmwareFile calls back into this function.
  f.LastCheckTick = now;
  const UnicodeString path = Vc1FirmwarePath();
  if (!path.empty() && FileExists(path)) {
    f.FileDateNow = FlashFileDate(path);
    if (f.FileDateLoaded != f.FileDateNow && f.FirmwareFileState != 2) {
      f.FirmwareFileState = 2;
      Redraw();
    } else if (f.FileDateLoaded == f.FileDateNow && f.FirmwareFileState != 3) {
      f.FirmwareFileState = 3;
      Redraw();
    }
    f.FileStateDrawn = f.FirmwareFileState;
    if (!f.FirstCheck) {
      // Set before the load, so that a file that fails to load is not tried again as a first
      // check. The load runs without messages because the user did not ask for it.
      f.FirstCheck = 1;
      Vc1LoadFirmwareFile(path, 0);
      return;
    }
    if (f.FileDateNow != f.FileDateRead) {
      // A changed file is not read at once, as it may still be being written. Three checks only
      // count, 0 to 3, and the fourth reloads, at least 903 ms after the change was first seen.
      if (f.ReloadCountdown < 3) {
        ++f.ReloadCountdown;
        return;
      }
      Vc1LoadFirmwareFile(path, 0);
    }
    f.ReloadCountdown = 0;
    return;
  }
  // With the file gone both dates are dropped, so a file that comes back is first marked as
  // differing. The image in memory is left as it is.
  f.FileDateLoaded = 0;
  f.FileDateNow = 0;
  const uint8_t state = path.empty() ? 0 : 1;
  f.FirmwareFileState = state;
  if (state != f.FileStateDrawn) {
    f.FileStateDrawn = state;
    Redraw();
  }
}

void Vc1DrawFlashZone(TImage* image, uint32_t flashSize) {
  const Vc1FlashDataRecord& f = F();
  // An empty or reversed range counts as nothing loaded, so the map gets no run that ends before
  // it starts.
  const bool loaded = f.ImageLoaded && f.ImageStart < f.ImageEnd;
  std::vector<FlashRun> runs;
  if (loaded) runs.push_back({f.ImageStart, f.ImageEnd});
  DrawFlashZoneMap(image, 0, flashSize, runs, loaded, true);
}

// ================================================================== opening
void Vc1ShowFlashWindow() {
  // ShowModal keeps handling messages, so a second request can arrive while the window is open; it
  // is ignored.
  if (VC1Form_FlashSH) return;
  VC1Form_FlashSH = new TVC1Form_FlashSH(Application);
  VC1Form_FlashSH->ShowModal();
  delete VC1Form_FlashSH;
  VC1Form_FlashSH = nullptr;
}

// The window is modal, so true comes back only after the user has closed it. A tick difference of
// exactly 1000 ms is still too early, as the test uses <=.
bool Vc1FlashAutoOpen() {
  const uint16_t status = L().StatusFlags.load();
  if (VC1Form_FlashSH || Mode() != 1 || !Linked() || !(L().LinkFlags[0].load() & VC1_LF0_PORT_CONNECTED) ||
      !(status & VC1_ST_BOOT_LOADER) || (status & VC1_ST_BOOT_HOLD) ||
      GetTickCount() - L().ConnectTick.load() <= kAutoOpenAfterConnectMs)
    return false;
  Vc1ShowFlashWindow();
  // Restarts the delay at closing. A drive still in its boot loader would otherwise bring the
  // window back immediately.
  L().ConnectTick.store(GetTickCount());
  return true;
}

// `waitedMs` is filled in both cases, but it describes a running check only when the result is
// true.
bool Vc1FlashCheckWaiting(uint32_t& waitedMs) {
  waitedMs = F().CheckWaitedMs.load();
  return (F().FlashStatusBits.load() & VC1_FS_WAITING) != 0;
}

// Must run once at start-up, before the main form uses these two services or the link needs its
// hooks.
void Vc1InstallFlashWindow() {
  g_MainFormServices.ShowVc1Flash = &Vc1ShowFlashWindow;
  g_MainFormServices.Vc1FlashAutoOpen = &Vc1FlashAutoOpen;
  Vc1FlashInstallLinkHooks();
}
