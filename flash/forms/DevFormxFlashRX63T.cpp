#include "flash/forms/DevFormxFlashRX63T.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "afe/main/AfeFrmMain.h"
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
#include "links/LinkMessage.h"
#include "links/Usbdevlist.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2Logic.h"

TDevForm_FlashRX* DevForm_FlashRX = nullptr;

namespace {

const LangText4 kTexts[DFT_COUNT] = {
    {{L"Flash Firmware", L"Flash Firmware", L"Flash du firmware", L"固件烧写"}},
    {{L"Esci", L"Exit", L"Quitter", L"退出"}},
    {{L"Disconnetti", L"Disconnect", L"Déconnecter", L"断开连接"}},
    {{L"Carica firmware", L"Load firmware", L"Charger le firmware", L"加载固件"}},
    {{L"Connetti e scarica il firmware", L"Connect and download firmware", L"Connecter et télécharger le firmware",
      L"连接并下载固件"}},
    {{L"Dispositivi USB", L"USB devices", L"Périphériques USB", L"USB 设备"}},
    {{L"Impostazione dati dispositivo", L"Settings data device", L"Réglage des données de l'appareil",
      L"设备数据设置"}},
    {{L"Dati dispositivo", L"Device data", L"Données de l'appareil", L"设备数据"}},
    {{L"Dispositivo", L"Device", L"Appareil", L"设备"}},
    {{L"Taglia corrente", L"Current size", L"Calibre de courant", L"电流规格"}},
    {{L"Taglia tensione", L"Voltage size", L"Calibre de tension", L"电压规格"}},
    {{L"Ver-Hardware", L"Ver-Hardware", L"Ver-Matériel", L"硬件版本"}},
    {{L"File dati:", L"Data file:", L"Fichier de données :", L"数据文件："}},
    {{L"Indirizzo iniziale:", L"Start address:", L"Adresse de début :", L"起始地址："}},
    {{L"Indirizzo finale:", L"End address:", L"Adresse de fin :", L"结束地址："}},
    {{L"Dimensione firmware:", L"Size firmware:", L"Taille du firmware :", L"固件大小："}},
    {{L"Scaricamento firmware su flash!", L"Firmware download on flash!", L"Téléchargement du firmware en flash !",
      L"正在将固件下载到闪存！"}},
    {{L"Non spegnere o scollegare il dispositivo!", L"Not turn off or disconnect the device!",
      L"Ne pas éteindre ni déconnecter l'appareil !", L"请勿关闭或断开设备！"}},
    {{L"Scrittura terminata con successo!", L"Writing finishes successfully!", L"Écriture terminée avec succès !",
      L"写入成功完成！"}},
    {{L"Errore scrittura flash!", L"Error flash writing!", L"Erreur d'écriture de la flash !", L"闪存写入错误！"}},
    {{L"Time out inizio scrittura flash !\nBootLoader assente!", L"Time out init flash-write !\nAbsence BootLoader!",
      L"Délai dépassé au début de l'écriture flash !\nBootLoader absent !", L"闪存写入启动超时！\n缺少引导程序！"}},
    {{L"Errore", L"Error", L"Erreur", L"错误"}},
    {{L"Attendere la fine della scrittura flash prima di uscire!",
      L"Wait for the end of the flash write before leaving!", L"Attendez la fin de l'écriture flash avant de quitter !",
      L"请等待闪存写入结束后再退出！"}},
    {{L"Setup Com", L"Setup Com", L"Config. Com", L"通信设置"}},
    {{L"Scrittura Flash", L"Flash Writing", L"Écriture Flash", L"闪存写入"}},
    {{L"Tempo scrittura:", L"Time Writing:", L"Durée d'écriture :", L"写入时间："}},
    {{L"Il drive resta nel suo boot loader: ripetere lo scaricamento.",
      L"The drive keeps its boot loader: run the download again.",
      L"Le variateur reste dans son boot loader : relancez le téléchargement.",
      L"驱动器保持在引导程序中：请重新下载。"}},
    {{L"Il dispositivo di boot non risponde: scaricamento interrotto!",
      L"The boot device does not answer: download stopped!",
      L"Le périphérique de boot ne répond pas : téléchargement interrompu !", L"引导设备无响应：下载已停止！"}},
    {{L"Dati Flash", L"Flash data", L"Données flash", L"闪存数据"}},
};

const wchar_t* const kMotError = L"ERRORE DevUsb_start_prog_flash: (VC2FLASH_DAT_FILE_MOT)!";
const wchar_t* const kDashes = L"-----";
constexpr uint32_t kBlinkMs = 1000;
// How long the drive may be silent inside a transfer (it restarts into its
// loader, or the VC2 device is reopened) before the run counts as broken.
constexpr uint32_t kSilenceMs = 3000;

_UsbFlshDat& Img() { return DevFlashImage(); }
bool LinkRunning() { return DrvLink().LinkState.load() == 2; }
bool Answering() { return LinkFlagTest(0, LF0_LINK_UP); }
uint8_t LinkMode() { return DrvLink().LinkMode.load(); }

UnicodeString HwText(unsigned v) { return UnicodeString(L"HW-Ver") + L": " + std::to_wstring(v); }

UnicodeString SizeText(unsigned number, const UnicodeString& name) {
  return L" [ " + std::to_wstring(number) + L" ] " + L" " + name;
}

// Model 0..3 of a VC2 device code; 0 for any other.
unsigned Vc2ModelOf(uint32_t code) {
  switch (code) {
    case 787587: return 1;
    case 787600: return 2;
    case 787603: return 3;
    default: return 0;
  }
}

UnicodeString CurrentSizeName(unsigned model, unsigned row) {
  const DriveSizeTableDescriptor& d = Vc2DriveSizeTableOfModel(model);
  if (!d.Table || row >= d.Rows) return kDashes;
  UnicodeString s;
  for (char c : d.Table[row].Name) {
    if (!c) break;
    s.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return s;
}

unsigned CurrentSizeRows(unsigned model) { return Vc2DriveSizeTableOfModel(model).Rows; }

FlashChoice& Choice() { return Settings.DeviceType == 1 ? Settings.FlashChoiceUsb : Settings.FlashChoiceOther; }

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

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell}, {0, 0, 0, 140, &DevPaintPhaseCell}, {0, 0, 0, 130, &DevPaintTimeCell}};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

void FileLineView() {
  if (DevForm_FlashRX) DevForm_FlashRX->DrawFileLine();
}

}  // namespace

const wchar_t* DevFlashText(unsigned id) { return id < DFT_COUNT ? Tx(kTexts[id]) : L""; }

DevFlashFrameHost& DevFlashFrame() {
  static DevFlashFrameHost h;
  return h;
}

// ---------------------------------------------------------------- building
TDevForm_FlashRX::TDevForm_FlashRX(TComponent* AOwner) : TForm(AOwner) {
  Name = L"DevForm_FlashRX";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 570;
  BuildComponents();
  OnShow = Bind(this, &TDevForm_FlashRX::FormShow);
  OnCloseQuery = Bind(this, &TDevForm_FlashRX::FormCloseQuery);
  OnResize = Bind(this, &TDevForm_FlashRX::FormResize);
  OnDropFiles = Bind(this, &TDevForm_FlashRX::FormDropFiles);
  // Creation: the hidden buttons and debug panel, the status bar, the
  // window shrunk by the stamping group.
  for (TControl* c : {static_cast<TControl*>(BitBtn_F1), static_cast<TControl*>(BitBtn_F2),
                      static_cast<TControl*>(BitBtn_F3), static_cast<TControl*>(Panel_debug)})
    c->Visible = false;
  Stbar = new Stbarx(PanelFlashStb, g_cellTable, false);
  fullHeight_ = ClientHeight;
  GroupBox_device_data_set->Visible = false;
  shrunkHeight_ = fullHeight_ - GroupBox_device_data_set->Height();
  for (TControl* c :
       std::initializer_list<TControl*>{GroupBox_device_data, GroupBox_dati_flash, Image_flash, Image_buf_bar})
    c->Top = c->Top() - GroupBox_device_data_set->Height();
  ClientHeight = shrunkHeight_;
}

TDevForm_FlashRX::~TDevForm_FlashRX() {
  DeleteStbarx(Stbar);
  if (DevForm_FlashRX == this) DevForm_FlashRX = nullptr;
}

void TDevForm_FlashRX::BuildComponents() {
  // The tool bar's buttons carry signs ("X", ">>", "..."): their hints say
  // what they do.
  ShowHint = true;
  Panel_toolbar = FlashMake<TPanel>(this, this, L"Panel_toolbar", 0, 0, 570, 36);
  Panel_toolbar->BevelOuter = bvNone;
  BitBtn_exit = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_exit", 4, 5, 70, 26);
  BitBtn_exit->OnClick = Bind(this, &TDevForm_FlashRX::BitBtn_exitClick);
  BitBtn_disconnect = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_disconnect", 80, 5, 30, 26);
  BitBtn_disconnect->Caption = L"X";
  BitBtn_disconnect->OnClick = Bind(this, &TDevForm_FlashRX::BitBtn_disconnectClick);
  BitBtn_prog = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_prog", 114, 5, 30, 26);
  BitBtn_prog->Caption = L">>";
  BitBtn_prog->OnClick = Bind(this, &TDevForm_FlashRX::BitBtn_progClick);
  BitBtn_load = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_load", 148, 5, 30, 26);
  BitBtn_load->Caption = L"...";
  BitBtn_load->OnClick = Bind(this, &TDevForm_FlashRX::BitBtn_loadClick);
  ComboBox_com = FlashMake<TComboBox>(Panel_toolbar, this, L"ComboBox_com", 186, 7, 230, 21);
  ComboBox_com->Style = csDropDownList;
  ComboBox_com->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_comChange);
  BitBtn_F1 = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_F1", 424, 5, 30, 26);
  BitBtn_F2 = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_F2", 458, 5, 30, 26);
  BitBtn_F3 = FlashMake<TBitBtn>(Panel_toolbar, this, L"BitBtn_F3", 492, 5, 30, 26);
  Panel_debug = FlashMake<TPanel>(Panel_toolbar, this, L"Panel_debug", 526, 5, 40, 26);

  Image_file_flash = FlashMake<TImage>(this, this, L"Image_file_flash", 4, 40, 562, 22);

  GroupBox_device_data_set = FlashMake<TGroupBox>(this, this, L"GroupBox_device_data_set", 4, 66, 562, 52);
  ComboBox_index_dev = FlashMake<TComboBox>(GroupBox_device_data_set, this, L"ComboBox_index_dev", 8, 20, 130, 21);
  ComboBox_index_taglia_cor =
      FlashMake<TComboBox>(GroupBox_device_data_set, this, L"ComboBox_index_taglia_cor", 146, 20, 150, 21);
  ComboBox_index_taglia_volt =
      FlashMake<TComboBox>(GroupBox_device_data_set, this, L"ComboBox_index_taglia_volt", 304, 20, 120, 21);
  ComboBox_ver_hardware = FlashMake<TComboBox>(GroupBox_device_data_set, this, L"ComboBox_ver_hardware", 432, 20, 120, 21);
  for (TComboBox* c :
       {ComboBox_index_dev, ComboBox_index_taglia_cor, ComboBox_index_taglia_volt, ComboBox_ver_hardware}) {
    c->Style = csDropDownList;
    c->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_stampChange);
  }
  ComboBox_index_dev->OnChange = Bind(this, &TDevForm_FlashRX::ComboBox_index_devChange);

  GroupBox_device_data = FlashMake<TGroupBox>(this, this, L"GroupBox_device_data", 4, 122, 562, 64);
  Label_device = FlashMake<TLabel>(GroupBox_device_data, this, L"Label_device", 8, 16, 130, 14);
  Label_taglia_corrente = FlashMake<TLabel>(GroupBox_device_data, this, L"Label_taglia_corrente", 146, 16, 150, 14);
  Label_taglia_tensione = FlashMake<TLabel>(GroupBox_device_data, this, L"Label_taglia_tensione", 304, 16, 120, 14);
  Label_ver_hardware = FlashMake<TLabel>(GroupBox_device_data, this, L"Label_ver_hardware", 432, 16, 120, 14);
  Panel_device = FlashValuePanel(GroupBox_device_data, this, L"Panel_device", 8, 34, 130);
  Panel_taglia_corrente = FlashValuePanel(GroupBox_device_data, this, L"Panel_taglia_corrente", 146, 34, 150);
  Panel_taglia_tensione = FlashValuePanel(GroupBox_device_data, this, L"Panel_taglia_tensione", 304, 34, 120);
  Panel_ver_hardware = FlashValuePanel(GroupBox_device_data, this, L"Panel_ver_hardware", 432, 34, 120);

  GroupBox_dati_flash = FlashMake<TGroupBox>(this, this, L"GroupBox_dati_flash", 4, 190, 290, 206);
  TGroupBox* g = GroupBox_dati_flash;
  Label_dat_file_dati = FlashMake<TLabel>(g, this, L"Label_dat_file_dati", 8, 20, 110, 14);
  StaticText_dat_file_dati = FlashMake<TStaticText>(g, this, L"StaticText_dat_file_dati", 120, 20, 164, 16);
  StaticText_dat_firmware = FlashMake<TStaticText>(g, this, L"StaticText_dat_firmware", 8, 40, 276, 16);
  Label_dat_address_start = FlashMake<TLabel>(g, this, L"Label_dat_address_start", 8, 60, 110, 14);
  StaticText_dat_address_start = FlashMake<TStaticText>(g, this, L"StaticText_dat_address_start", 120, 60, 164, 16);
  Label_dat_address_end = FlashMake<TLabel>(g, this, L"Label_dat_address_end", 8, 80, 110, 14);
  StaticText_dat_address_end = FlashMake<TStaticText>(g, this, L"StaticText_dat_address_end", 120, 80, 164, 16);
  Label_dat_size_firmware = FlashMake<TLabel>(g, this, L"Label_dat_size_firmware", 8, 100, 110, 14);
  StaticText_dat_size_firmware = FlashMake<TStaticText>(g, this, L"StaticText_dat_size_firmware", 120, 100, 164, 16);
  Panel_riga_1 = FlashMake<TPanel>(g, this, L"Panel_riga_1", 8, 126, 276, 34);
  Panel_riga_2 = FlashMake<TPanel>(g, this, L"Panel_riga_2", 8, 164, 276, 34);
  for (TPanel* p : {Panel_riga_1, Panel_riga_2}) {
    p->BevelOuter = bvLowered;
    p->Font->Style = {fsBold};
  }

  Image_buf_bar = FlashMake<TImage>(this, this, L"Image_buf_bar", 4, 400, 290, 24);
  Image_flash = FlashMake<TImage>(this, this, L"Image_flash", 300, 190, 266, 234);

  PanelFlashStb = FlashMake<TPanel>(this, this, L"PanelFlashStb", 0, 430, 570, 22);
  PanelFlashStb->BevelOuter = bvNone;
  ClientHeight = 452;

  OpenDialog_open_flash = new TOpenDialog(this);
  Timer_aggiorna = new TTimer(this, 10, false, Bind(this, &TDevForm_FlashRX::Timer_aggiornaTimer));
  Timer_message = new TTimer(this, 50, false, Bind(this, &TDevForm_FlashRX::Timer_messageTimer));
}

void TDevForm_FlashRX::SetTexts() {
  Caption = DevFlashText(DFT_CAPTION);
  BitBtn_exit->Caption = DevFlashText(DFT_EXIT);
  BitBtn_disconnect->Hint = DevFlashText(DFT_DISCONNECT);
  BitBtn_load->Hint = DevFlashText(DFT_LOAD);
  BitBtn_prog->Hint = DevFlashText(DFT_PROG);
  ComboBox_com->Hint = DevFlashText(DFT_USB_DEVICES);
  GroupBox_device_data_set->Caption = DevFlashText(DFT_SETTINGS_GROUP);
  GroupBox_device_data->Caption = DevFlashText(DFT_DEVICE_GROUP);
  Label_device->Caption = DevFlashText(DFT_DEVICE);
  Label_taglia_corrente->Caption = DevFlashText(DFT_CURRENT_SIZE);
  Label_taglia_tensione->Caption = DevFlashText(DFT_VOLTAGE_SIZE);
  Label_ver_hardware->Caption = DevFlashText(DFT_HW_VER);
  ComboBox_index_dev->Hint = DevFlashText(DFT_DEVICE);
  ComboBox_index_taglia_cor->Hint = DevFlashText(DFT_CURRENT_SIZE);
  ComboBox_index_taglia_volt->Hint = DevFlashText(DFT_VOLTAGE_SIZE);
  ComboBox_ver_hardware->Hint = DevFlashText(DFT_HW_VER);
  Label_dat_file_dati->Caption = DevFlashText(DFT_DATA_FILE);
  Label_dat_address_start->Caption = DevFlashText(DFT_START);
  Label_dat_address_end->Caption = DevFlashText(DFT_END);
  Label_dat_size_firmware->Caption = DevFlashText(DFT_SIZE);
  GroupBox_dati_flash->Caption = DevFlashText(DFT_FLASH_DATA);
}

// ---------------------------------------------------------------- showing
void TDevForm_FlashRX::FormShow(TObject*) {
  // The main frames set the zone at their creation; a window opened
  // without one still draws the application's zone.
  if (Img().ZoneTop <= Img().ZoneBase) {
    Img().ZoneBase = kFlashImageBase;
    Img().ZoneTop = 0xFFFFFFFFu;
  }
  OpenDialog_open_flash->Filter = L"*.mot;*.cdx|*.mot;*.cdx";
  if (DevFlashFrame().deviceCombo) CopyComboItems(ComboBox_com, DevFlashFrame().deviceCombo());
  FlashProgressRecord& p = Img().FlashProgress;
  p.Colour = 0xFFFFFF;
  p.Total = 100;
  p.Position = 0;
  DrawProgress();
  const UnicodeString path = DevFirmwarePath();
  if (!path.empty() && (DeveloperMode || FileExists(path))) {
    if (DevLoadFirmwareFile(path, 0)) DrawFileLine();
  } else {
    ShowFirmwareData(0);
  }
  DevDrawFlashZoneMap(Image_flash, Img());
  SetTexts();
  Img().ProgrammingShown = 0;
  SetLines(kDashes, kDashes, clBlack);
  Img().FlashImageFlags.fetch_or(0x08);  // fill the device data now
  ShowDeviceData();
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  if (!c.FirmwarePath.empty()) {
    const UnicodeString pending = c.FirmwarePath;
    c.FirmwarePath.clear();
    DevSetFirmwareFile(pending);
  }
  DrawFileLine();
  Timer_aggiorna->Enabled = true;
  Timer_message->Enabled = true;
}

void TDevForm_FlashRX::SetLines(const UnicodeString& one, const UnicodeString& two, TColor colour) {
  Panel_riga_1->Caption = one;
  Panel_riga_2->Caption = two;
  Panel_riga_1->Font->Color = colour;
  Panel_riga_2->Font->Color = colour;
}

void TDevForm_FlashRX::DrawFileLine() { DevDrawFirmwareFileState(Image_file_flash); }

void TDevForm_FlashRX::DrawProgress() {
  const FlashProgressRecord& p = Img().FlashProgress;
  DrawFlashProgressImage(Image_buf_bar, p.Total, p.Position, static_cast<TColor>(p.Colour));
  progressDrawn_ = static_cast<int32_t>(p.Position);
}

void TDevForm_FlashRX::ShowFirmwareData(int loaded) {
  TStaticText* all[] = {StaticText_dat_file_dati, StaticText_dat_firmware, StaticText_dat_address_start,
                        StaticText_dat_address_end, StaticText_dat_size_firmware};
  if (!loaded) {
    for (TStaticText* t : all) {
      t->Caption = kDashes;
      t->Font->Color = clBlack;
      t->Font->Style = TFontStyles();
    }
  } else {
    const _UsbFlshDat& f = Img();
    StaticText_dat_file_dati->Caption = FlashFileName(DevFirmwarePath());
    StaticText_dat_file_dati->Font->Color = clNavy;
    StaticText_dat_file_dati->Font->Style = {fsBold};
    const DevDriveData file = DevImageIdentity();
    StaticText_dat_firmware->Caption = UnicodeString(DeviceCodeToModelName(file.DeviceCode)) + L" (HW-Ver: " +
                                       std::to_wstring(file.HardwareVersion) + L")";
    StaticText_dat_address_start->Caption = FlashHexAddress(f.ImageStart);
    StaticText_dat_address_end->Caption = FlashHexAddress(f.ImageEnd);
    StaticText_dat_size_firmware->Caption = std::to_wstring(f.ImageSize / 1024) + L" Kb";
    StaticText_dat_size_firmware->Font->Color = clBlue;
  }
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
  if (!(_VxCm.ServiceModeFlags & 2)) return;
  for (const UnicodeString& f : files) {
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
    if (lastAnswered_ || Panel_device->Caption != kDashes)
      for (TPanel* p : panels) p->Caption = kDashes;
    lastAnswered_ = false;
    return;
  }
  lastAnswered_ = true;
  if (!(Img().FlashImageFlags.load() & 0x08)) return;
  Img().FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x08));
  const DevDriveData d = DevDriveIdentity();
  Panel_device->Caption = DeviceCodeToModelName(d.DeviceCode);
  uint8_t sizeRow;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    sizeRow = _VC2.DriveImage[0][1];
  }
  if (Settings.DeviceType == 1)
    Panel_taglia_corrente->Caption = SizeText(sizeRow + 1u, CurrentSizeName(Vc2ModelOf(d.DeviceCode), sizeRow));
  else
    Panel_taglia_corrente->Caption = kDashes;
  Panel_taglia_tensione->Caption = kDashes;
  Panel_ver_hardware->Caption = HwText(d.HardwareVersion);
}

void TDevForm_FlashRX::FillStampingCombos() {
  filling_ = true;
  const uint8_t dt = Settings.DeviceType;
  FlashChoice& c = Choice();
  ComboBox_index_dev->Items->Clear();
  const uint8_t devices = DevStampDeviceCount(dt);
  for (uint8_t i = 0; i < devices; ++i)
    ComboBox_index_dev->Items->Add(DeviceCodeToModelName(DevStampDeviceCode(dt, i)));
  c.Device = std::min<uint8_t>(c.Device, devices - 1);
  ComboBox_index_dev->ItemIndex = c.Device;
  const unsigned model = dt == 1 ? c.Device : 0;
  ComboBox_index_taglia_cor->Items->Clear();
  const unsigned rows = dt == 1 ? CurrentSizeRows(model) : 0;
  for (unsigned r = 0; r < rows; ++r) ComboBox_index_taglia_cor->Items->Add(SizeText(r + 1, CurrentSizeName(model, r)));
  if (rows) c.CurrentSize = static_cast<uint8_t>(std::min<unsigned>(c.CurrentSize, rows - 1));
  ComboBox_index_taglia_cor->ItemIndex = rows ? c.CurrentSize : -1;
  ComboBox_index_taglia_volt->Items->Clear();
  ComboBox_index_taglia_volt->Items->Add(kDashes);
  ComboBox_index_taglia_volt->ItemIndex = 0;
  ComboBox_index_taglia_volt->Enabled = false;
  c.VoltageSize = 0;
  ComboBox_ver_hardware->Items->Clear();
  constexpr unsigned kHighestHw = 15;
  for (unsigned v = 0; v <= kHighestHw; ++v) ComboBox_ver_hardware->Items->Add(HwText(v));
  c.HardwareVersion = static_cast<uint8_t>(std::min<unsigned>(c.HardwareVersion, kHighestHw));
  ComboBox_ver_hardware->ItemIndex = c.HardwareVersion;
  filling_ = false;
}

void TDevForm_FlashRX::FollowStampingGroup() {
  const bool show = (Img().FlashImageFlags.load() & 0x02) != 0;
  if (show != stampShown_) {
    stampShown_ = show;
    const int h = GroupBox_device_data_set->Height();
    const int delta = show ? h : -h;
    for (TControl* c :
         std::initializer_list<TControl*>{GroupBox_device_data, GroupBox_dati_flash, Image_flash, Image_buf_bar})
      c->Top = c->Top() + delta;
    GroupBox_device_data_set->Visible = show;
    ClientHeight = show ? fullHeight_ : shrunkHeight_;
    if (show) FillStampingCombos();
  }
  if (show) {
    const bool normal = LinkMode() == 1;
    ComboBox_index_dev->Enabled = normal;
    ComboBox_index_taglia_cor->Enabled = normal;
    ComboBox_ver_hardware->Enabled = normal;
  }
}

void TDevForm_FlashRX::ComboBox_index_devChange(TObject*) {
  if (filling_) return;
  Choice().Device = static_cast<uint8_t>(std::max(0, ComboBox_index_dev->ItemIndex()));
  Choice().CurrentSize = 0;
  FillStampingCombos();
}

void TDevForm_FlashRX::ComboBox_stampChange(TObject*) {
  if (filling_) return;
  FlashChoice& c = Choice();
  c.CurrentSize = static_cast<uint8_t>(std::max(0, ComboBox_index_taglia_cor->ItemIndex()));
  c.HardwareVersion = static_cast<uint8_t>(std::max(0, ComboBox_ver_hardware->ItemIndex()));
}

// ---------------------------------------------------------------- following
void TDevForm_FlashRX::ShowLinkState() {
  _UsbFlshDat& f = Img();
  const bool running = LinkRunning();
  const bool answering = Answering();
  const uint32_t now = GetTickCount();
  if (!f.ImageLoaded) {
    BitBtn_prog->Enabled = false;
    BitBtn_load->Enabled = true;
    f.ProgrammingShown = 0;
  } else if (running && answering && LinkMode() == 0) {
    BitBtn_prog->Enabled = false;
    BitBtn_load->Enabled = false;
    f.ProgrammingShown = 1;
    silentSince_ = 0;
    if (interrupted_) {
      interrupted_ = false;
      blinkTick_ = 0;
    }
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
    if (!silentSince_ && (phase == 1 || phase == 2)) silentSince_ = now ? now : 1;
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
  Timer_message->Enabled = false;
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  if (c.RequestFlags.load() & 0x04) {
    c.RequestFlags.fetch_and(static_cast<uint8_t>(~0x04));
    DrvLink().RequestedLinkMode.store(1);
    if (DevFlashFrame().disconnectUsb) DevFlashFrame().disconnectUsb();
    SetLines(kDashes, kDashes, clBlack);
    Application->MessageBox(DevFlashText(DFT_TIMEOUT), DevFlashText(DFT_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
  }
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
  const uint8_t dt = Settings.DeviceType;
  if (dt != 1 && dt != 3) return;
  UsbDeviceRecord r;
  UsbGetDevice(r, ComboBox_com->ItemIndex);
  if (DevFlashFrame().deviceCombo)
    if (TComboBox* frame = DevFlashFrame().deviceCombo()) frame->ItemIndex = ComboBox_com->ItemIndex;
}

void TDevForm_FlashRX::FormCloseQuery(TObject*, bool& CanClose) {
  if (Answering() && LinkMode() == 0) {
    Application->MessageBox(DevFlashText(DFT_WAIT_END), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONINFORMATION);
    CanClose = false;
    return;
  }
  Timer_aggiorna->Enabled = false;
  Timer_message->Enabled = false;
  if (!DeveloperMode) {
    Img().FlashImageFlags.fetch_and(static_cast<uint8_t>(~0x01));
    UsbDevices().BootModeSelected.store(0);
  }
  DeleteStbarx(Stbar);
  DrvLink().RequestedLinkMode.store(1);
  CanClose = true;
}

// ---------------------------------------------------------------- free functions
void DevShowFlashRx() {
  if (DevForm_FlashRX) return;
  DevForm_FlashRX = new TDevForm_FlashRX(Application);
  DevFlashViewHooks().fileLine = &FileLineView;
  DevFlashViewHooks().showData = &DevShowFirmwareData;
  DevForm_FlashRX->ShowModal();
  DevFlashViewHooks().fileLine = nullptr;
  DevFlashViewHooks().showData = nullptr;
  delete DevForm_FlashRX;
  DevForm_FlashRX = nullptr;
}

void DevShowFirmwareData(int loaded) {
  if (DevForm_FlashRX) DevForm_FlashRX->ShowFirmwareData(loaded);
}

void DevDrawFlashProgress(uint32_t total, uint32_t position, uint32_t colour) {
  if (DevForm_FlashRX) DrawFlashProgressImage(DevForm_FlashRX->Image_buf_bar, total, position, colour);
}

void DevCountProgrammingTime() {
  _UsbFlshDat& f = Img();
  if (DrvLink().LinkMode.load() != 0 || f.FlashPhase.load() != 2 || !Answering()) return;
  const uint32_t seconds = (GetTickCount() - f.ProgrammingStartTick) / 1000;
  if (seconds > f.ProgrammingSeconds) f.ProgrammingSeconds = seconds;
}

void DevUsb_start_prog_flash() {
  const DevStartDecision d = DevDecideStart();
  if (d == DevStartDecision::Nothing) return;
  // Forced inputs are released first.
  _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord & ~0x000F);
  if (DevFlashFrame().releaseForcing) DevFlashFrame().releaseForcing();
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
  if (l.LinkState.load() == 2) {
    l.RequestedLinkMode.store(0);
  } else if (DevFlashFrame().connectUsb) {
    DevFlashFrame().connectUsb(0);
    Sleep(20);
  } else {
    ShowFunctionNotAvailable();
    return;
  }
  l.ModeChanged.store(1);
}

// ---------------------------------------------------------------- status cells
void DevPaintPhaseCell(TImage* image, StbarCell** cells, uint16_t index) {
  if (!image || !cells || !cells[index]) return;
  TCanvas* c = image->Canvas();
  const TRect r = FlashCellInner(cells, index);
  c->Brush->Style = bsSolid;
  c->Brush->Color = clBtnFace;
  c->FillRect(r);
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

// The main frame of the line in use: the VC2 frame over USB, the AFE
// frame on the AFE line.
bool AfeLine() { return Settings.DeviceType == 3; }

bool LineConnectUsb(uint8_t mode) {
  if (AfeLine() && AfeFrameMain) return AfeFrameMain->AfeConnectUsb(mode);
  if (!AfeLine() && VC2FrameMain && Settings.DeviceType == 1) return VC2FrameMain->ConnectUsb(mode);
  ShowFunctionNotAvailable();
  return false;
}
void LineDisconnectUsb() {
  if (AfeLine()) {
    if (AfeFrameMain) AfeFrameMain->DoDisconnect();
  } else if (VC2FrameMain) {
    VC2FrameMain->DisconnectUsb();
  }
}
void LineDisconnect() {
  if (AfeLine()) {
    if (AfeFrameMain) AfeFrameMain->Disconnect();
  } else if (VC2FrameMain) {
    VC2FrameMain->Disconnect();
  }
}
TComboBox* LineDeviceCombo() {
  if (AfeLine()) return AfeFrameMain ? AfeFrameMain->ComboBox_com : nullptr;
  return VC2FrameMain ? VC2FrameMain->ComboBox_com : nullptr;
}
// The cleared forcing bits go to the drive and the buttons follow them.
void LineReleaseForcing() {
  if (AfeLine()) {
    if (AfeFrameMain) AfeFrameMain->ResetForcingButtons();
  } else if (VC2FrameMain) {
    VC2FrameMain->RefreshRemoteButtons();
  }
}

// The frame's control timer shows a mismatch that the transfer found while
// this window was closed (FlashStatusFlags bit 1), with both identities.
bool TakeFirmwareMismatch(FirmwareMismatchReport& report) {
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
  g_Vc2FrameServices.DrawFirmwareFileState = &DevDrawFirmwareFileState;
  g_Vc2FrameServices.WatchFirmwareFile = &DevWatchFirmwareFile;
  DevFlashInstallLinkHooks();
  DevFlashFrameHost& h = DevFlashFrame();
  h.connectUsb = &LineConnectUsb;
  h.disconnectUsb = &LineDisconnectUsb;
  h.disconnect = &LineDisconnect;
  h.releaseForcing = &LineReleaseForcing;
  h.deviceCombo = &LineDeviceCombo;
}
