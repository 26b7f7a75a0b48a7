// The AFE main frame: components, start-up and shut-down, the close
// question, language texts, the page tree, the status bar and the data
// monitor, the program title, and the service dialogs of Timer_ctrl. The
// link side is in AfeFrmMainLink.cpp.
#include "afe/main/AfeFrmMain.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/model/AfeIdentity.h"
#include "afe/model/AfeSizeTable.h"
#include "afe/pages/AfePageHost.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "core/Brand.h"
#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/drive/BusSourceNames.h"
#include "core/forms/FormxMain.h"
#include "core/forms/FrameGlyphs.h"
#include "core/forms/Fz_print.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/Password.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "links/Debugx.h"
#include "links/FrameLinkSteps.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/TimerWait.h"
#include "platform/ui/Vcl.h"
#include "scope/core/OscSignals.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

TAfeFrameMain* AfeFrameMain = nullptr;
// The frame's way out to the windows and file actions it does not include. Installers such as
// AfeInstallServiceDialogs fill it, and an entry may still be null when a button or timer gets to
// it.
AfeFrameServices g_AfeFrameServices;

namespace {

// TColor holds blue in the high byte, then green, then red, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kGreen = static_cast<TColor>(0x008000);
constexpr TColor kBlue = static_cast<TColor>(0xFF0000);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kGrey = static_cast<TColor>(0x808080);

using frameparts::CallService;
using frameparts::FrameText;
using frameparts::NewNamed;

// The position of a cell is the index given to RepaintStatusCell: 1 is repainted by the alarm
// blinking, 2 by the run state and 3 by the DC voltage. Moving an entry means changing those calls
// too.
StbarCell g_cells[7] = {
    {0, 0, 0, 150, &AfeDrawLinkCell},     {0, 0, 0, 198, &AfeDrawStateCell},    {0, 0, 0, 85, &AfeStbarStateCell},
    {0, 0, 0, 100, &AfeDrawDcBusCell},    {0, 0, 0, 100, &AfeDrawFirmwareCell}, {0, 0, 0, 60, &AfeDrawHardwareCell},
    {0, 0, 0, 20, &AfeDrawSaveStateCell},
};
// The table is handed to Stbarx without a count, so the closing nullptr has to stay last.
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], &g_cells[3],
                            &g_cells[4], &g_cells[5], &g_cells[6], nullptr};

// ---------------------------------------------------------------- texts
using frameparts::kTxtSaveData;
using frameparts::kTxtVersion;
const LangText4 kTxtAddress = drivetext::kAddress;
const LangText4 kTxtFirmwareMismatch = tooltext::kIncompatibleFirmwareDevice;
const LangText4 kTxtDevice = {{L"Dispositivo", L"Device", L"Dispositif", L"设备"}};
const LangText4 kTxtQrvArchive = {{L"Archivio QRV", L"QRV archive", L"Archive QRV", L"QRV 档案"}};

// Captions and hints of the frame, in the order of the controls listed in
// ApplyLanguage.
const FrameText kFrameTexts[] = {
    {true, frameparts::kTxtConnect},  // BitBtn_connect
    {true, frameparts::kTxtDisconnect},  // BitBtn_disconnect
    {true, frameparts::kTxtUsbDevices},  // ComboBox_com
    {true, frameparts::kTxtPrint},  // BitBtn_print
    {true, frameparts::kTxtPreview},  // BitBtn_preview
    {true, frameparts::kTxtSendDefaults},  // BitBtn_carica_default
    {true, frameparts::kTxtSendData},  // BitBtn_invia
    {true,
     {{L"Verifica la fase della rete d'ingresso", L"Check phase of input net voltage",
       L"Vérifie la phase du réseau d'entrée", L"检查输入电网电压相位"}}},  // BitBtn_tar_fasi
    {true, frameparts::kTxtLoadDefaultData},  // BitBtn_open_dati_afe_def
    {true, frameparts::kTxtLoadDataFile},  // BitBtn_load_dati_afe
    {true, frameparts::kTxtSaveDataFile},  // BitBtn_salva_dati_afe
    {true, frameparts::kTxtState},  // BitBtn_stato
    {true, frameparts::kTxtScope},  // BitBtn_oscx
    {true, frameparts::kTxtScopeFile},  // BitBtn_oscx_open
    {true, frameparts::kTxtLocalControl},  // SpeedButton_bus_remote
    {true, {{L"Terminale", L"Terminal", L"Terminal", L"终端"}}},                        // BitBtn_Terminal
    {false, frameparts::kTxtMenu},  // GroupBox_menu
    {false, {{L"Dati QRV", L"QRV Data", L"Données QRV", L"QRV 数据"}}},                 // GroupBox_dati_afe
    {false, frameparts::kTxtDataMonitor},  // GroupBoxmonitor_dati
    {false, {{L"Tens.", L"Voltage", L"Tension", L"电压"}}},           // Panel_str_Volt_RifMis
    {false, frameparts::kTxtPowerP},  // Panel_str_power_P
    {false, frameparts::kTxtPowerQ},  // Panel_str_power_Q
    {false, frameparts::kTxtCurrent},  // Panel_str_current
    {false, {{L"Cor. Id,Iq", L"Cur. Id,Iq", L"Cour. Id,Iq", L"电流 Id,Iq"}}},  // Panel_str_current_Id_Iq
    {false, frameparts::kTxtDriveSize},  // Panel_taglia_drive_str
    {false, frameparts::kTxtTemperature},  // Panel_str_radtemp
    {false, frameparts::kTxtBus},  // Panel_bus_str
    {false, frameparts::kTxtInputs},  // GroupBox_Input
    {false, frameparts::kTxtOutputs},  // GroupBox_Output
    {false, frameparts::kTxtDataFile},  // StaticText1
    {true,
     {{L"Tensione DC di riferimento", L"DC Reference voltage", L"Tension DC de référence",
       L"直流参考电压"}}},  // Panel_Volt_Rif
    {true, {{L"Tensione misurata", L"Measured voltage", L"Tension mesurée", L"测量电压"}}},  // Panel_Volt_Mis
    {true,
     {{L"Corrente Id misurata", L"Measured Id current", L"Courant Id mesuré", L"测量的 Id 电流"}}},  // Panel_corr_Id
    {true,
     {{L"Corrente Iq misurata", L"Measured Iq current", L"Courant Iq mesuré", L"测量的 Iq 电流"}}},  // Panel_corr_Iq
    {true, {{L"Abilita potenza", L"Switched on", L"Puissance activée", L"启用功率"}}},  // SpeedButton_bus_power
    {true, {{L"Reset Allarmi", L"Alarms Reset", L"Réinitialiser alarmes", L"报警复位"}}},  // BitBtn_bus_reset_alarm
};

TBitBtn* NewButton(TAfeFrameMain* owner, TWinControl* parent, FrameGlyph glyph, const wchar_t* name) {
  return NewGlyphButton(owner, parent, glyph, name);
}

TBitBtn* NewTextButton(TAfeFrameMain* owner, TWinControl* parent, const wchar_t* name, const wchar_t* caption) {
  auto* b = NewNamed<TBitBtn>(owner, parent, name);
  b->SetBounds(0, 0, 40, 24);
  b->Caption = caption;
  return b;
}

// A value panel: sunken, right-aligned, bold blue.
TPanel* NewValue(TAfeFrameMain* owner, TWinControl* parent, const wchar_t* name, int l, int w) {
  TPanel* p = NewPanel(owner, parent, name, l, 1, w, 18);
  p->BevelOuter = bvLowered;
  p->Alignment = taRightJustify;
  p->Font->Style = TFontStyles{fsBold};
  p->Font->Color = kBlue;
  p->Caption = L"-----";
  return p;
}

TPanel* NewUnit(TAfeFrameMain* owner, TWinControl* parent, const wchar_t* name, int l, const wchar_t* text) {
  TPanel* p = NewPanel(owner, parent, name, l, 1, 24, 18);  // ends at the row's edge
  p->BevelOuter = bvNone;
  p->Caption = text;
  return p;
}

// The rows of the data monitor, top down: the caption panel, up to two
// value panels (left, width) and the unit panel with its text.
struct MonitorPanel {
  // Ties a panel field of the frame to its component name, so that BuildMonitor can store the
  // panel it creates through the member pointer. A null member means that the row has no such
  // panel.
  TPanel* TAfeFrameMain::*member;
  const wchar_t* name;
};
// Builds the member pointer and the wide component name from one spelling, so the two cannot drift
// apart.
#define AFE_MONITOR_PANEL(member) {&TAfeFrameMain::member, L## #member}
struct MonitorCell {
  MonitorPanel panel;
  int left, width;
};
struct MonitorRow {
  MonitorPanel caption;
  MonitorCell values[2];
  MonitorPanel unit;
  const wchar_t* unitText;
};
// Empty braces leave the member pointer null, and BuildMonitor skips that value or unit. The order
// of the rows is their order on screen.
const MonitorRow kMonitorRows[] = {
    {AFE_MONITOR_PANEL(Panel_str_Volt_RifMis),
     {{AFE_MONITOR_PANEL(Panel_Volt_Rif), 70, 50}, {AFE_MONITOR_PANEL(Panel_Volt_Mis), 122, 50}},
     AFE_MONITOR_PANEL(Panel_Volt_unit), L"V"},
    {AFE_MONITOR_PANEL(Panel_str_power_P), {{AFE_MONITOR_PANEL(Panel_power_P), 70, 102}, {}},
     AFE_MONITOR_PANEL(Panel_power_P_unit), L"W"},
    {AFE_MONITOR_PANEL(Panel_str_power_Q), {{AFE_MONITOR_PANEL(Panel_power_Q), 70, 102}, {}},
     AFE_MONITOR_PANEL(Panel_power_Q_unit), L"VA"},
    {AFE_MONITOR_PANEL(Panel_str_current), {{AFE_MONITOR_PANEL(Panel_corr), 70, 102}, {}},
     AFE_MONITOR_PANEL(Panel_corr_unit), L"A"},
    {AFE_MONITOR_PANEL(Panel_str_current_Id_Iq),
     {{AFE_MONITOR_PANEL(Panel_corr_Id), 70, 50}, {AFE_MONITOR_PANEL(Panel_corr_Iq), 122, 50}},
     AFE_MONITOR_PANEL(Panel_corr_IdIq_unit), L"A"},
    {AFE_MONITOR_PANEL(Panel_taglia_drive_str), {{AFE_MONITOR_PANEL(Panel_taglia_drive), 50, 146}, {}}, {}, nullptr},
    {AFE_MONITOR_PANEL(Panel_str_radtemp), {{AFE_MONITOR_PANEL(Panel_radtemp), 70, 102}, {}},
     AFE_MONITOR_PANEL(Panel_radtemp_unit), L"°C"},
    {AFE_MONITOR_PANEL(Panel_bus_str), {{AFE_MONITOR_PANEL(Panel_bus_control_type), 50, 146}, {}}, {}, nullptr},
};
#undef AFE_MONITOR_PANEL

// Takes the whole record under the lock, so callers decode it without holding anything. Don't call
// it with ImageLock already held: a std::mutex cannot be locked twice by one thread.
AfeStatusRecord StatusCopy() {
  AfeStatusRecord s;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  s = _AFE._AfeApp.Status;
  return s;
}

template <class T>
T At(const uint8_t* bytes, unsigned offset) {
  // memcpy reads a value at any offset, aligned or not. The offset is not checked against the
  // buffer, and the bytes are taken in the machine's own order.
  T v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}

// This and the next two tests are separate conditions. The save cell and the EEPROM dialogs need
// all three before they treat what the drive reported as current.
bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning; }
bool Answered() { return LinkFlagTest(0, LF0_LINK_UP); }
bool NormalMode() { return DrvLink().LinkMode.load() == 1; }

UnicodeString Format1(double v) {
  // The longest text the callers here produce is a negative 32-bit value divided by ten, such as
  // -214748364.8, which is 12 characters and fits the buffer.
  wchar_t b[32];
  std::swprintf(b, 32, L"%.1f", v);
  return b;
}

}  // namespace

// Returns the shared byte itself, not a copy, so a write through this reference changes
// _VxCm.BusControlState for everyone who reads it.
uint8_t& AfeMainFrameFlags() { return _VxCm.BusControlState; }

// The constructor has already stored the same pointer, so code it runs can reach the frame before
// this assignment is made.
TMainFrame* NewAfeFrameMain(TComponent* owner) {
  AfeFrameMain = new TAfeFrameMain(owner);
  return AfeFrameMain;
}

// ---------------------------------------------------------------- free helpers

UnicodeString AfeSizeText(uint8_t sizeCode, uint8_t voltageClass, uint16_t pwm) {
  const AfeSizeRow* row = AfeFindSizeRow(sizeCode);
  if (!row) return L"-----";
  // One byte more than the 12 copied, so the name is terminated even when it fills its field.
  char name[13] = {};
  std::memcpy(name, row->Name, 12);
  UnicodeString s = Utf8ToWide(name);
  // Class 0 reads as 230 V and every other class as 460 V. With a row named X, class 0 and pwm 40
  // the text is "X[230 V][4.0kHz]".
  s += voltageClass == 0 ? L"[230 V][" : L"[460 V][";
  s += Format1(pwm / 10.0);
  s += L"kHz]";
  return s;
}

UnicodeString AfeCurrentText(int16_t id, int16_t iq) {
  // The components come in tenths of an ampere and are combined as a vector length: id 30 and iq
  // 40 are 3.0 and 4.0, shown as "5.0".
  const double a = id / 10.0, b = iq / 10.0;
  return Format1(std::sqrt(a * a + b * b));
}

void AfeReloadCurrentPage() {
  // Any index other than 1 counts as view 0, which keeps the subscript inside the two-entry array.
  const unsigned view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  if (const PageNode* p = _AFE.CurrentPageNode[view]; p && p->PageLoad) p->PageLoad(static_cast<uint8_t>(view));
}

void AfeApplyPageState() {
  // Works on view 0 alone, unlike the reload above, and hands the page only the low byte of the
  // edit rights.
  if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageState)
    p->PageState(static_cast<uint8_t>(_VxCm.EditRightsWord & 0xFF));
}

// Draws one of four looks: a grey dash without a running, answering drive in normal mode; a navy A
// with autosave on; a raised red S when data are modified; a flat grey S when there is nothing to
// save.
void AfeDrawSaveStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  StbarCellCanvas cell;
  if (!StbarBeginCell(image, cells, index, cell)) return;
  TCanvas* cv = cell.cv;
  const TRect r = cell.r;
  const bool online = LinkRunning() && Answered() && NormalMode();
  if (!online) {
    cv->Font->Style = TFontStyles();
    cv->Font->Color = kGrey;
    DrawTextInRect(cv, r, TEXT_ALIGN_CENTER, L"-");
    return;
  }
  cv->Font->Style = TFontStyles{fsBold};
  const bool autoSave = (Settings.DriveOptions & OPT_AUTOSAVE) != 0;
  // Autosave raises the face whether or not data were modified, so the modified state can be seen
  // only while autosave is off.
  const bool raised = autoSave || AfeDataModified();
  if (raised) {
    // A raised button face: light top-left, dark bottom-right.
    cv->Pen->Color = clWhite;
    // The outline is one continuous stroke: up the left side and along the top in white, then down
    // the right side and back along the bottom in grey. Each LineTo starts where the last one
    // ended, so the colour change at the top right corner needs no new MoveTo.
    cv->MoveTo(r.Left, r.Bottom - 1);
    cv->LineTo(r.Left, r.Top);
    cv->LineTo(r.Right - 1, r.Top);
    cv->Pen->Color = kGrey;
    cv->LineTo(r.Right - 1, r.Bottom - 1);
    cv->LineTo(r.Left, r.Bottom - 1);
  }
  if (autoSave) {
    cv->Font->Color = kNavy;
    DrawTextInRect(cv, r, TEXT_ALIGN_CENTER, L"A");
  } else {
    cv->Font->Color = raised ? kRed : kGrey;
    DrawTextInRect(cv, r, TEXT_ALIGN_CENTER, L"S");
  }
}

// ---------------------------------------------------------------- construction

TAfeFrameMain::TAfeFrameMain(TComponent* AOwner) : TMainFrame(AOwner) {
  // The frame's life has three stages. The constructor builds the controls and runs Init, which
  // fills the shared records and starts the link. Start later fills the tree and turns on the
  // timers. Shutdown undoes both, called from CanClose or, failing that, from the destructor.
  Name = L"AfeFrameMain";
  AfeFrameMain = this;
  // What the pages reach of the tree and of this frame.
  AfePageHost().rebuildControlSubtree = &AfeRebuildControlSubtree;
  // These functions read the global pointer at each call instead of capturing this frame, so after
  // the frame has gone they return null or do nothing rather than use a deleted object.
  AfePageHost().deviceCombo = [] { return AfeFrameMain ? AfeFrameMain->DeviceCombo() : nullptr; };
  AfePageHost().markIoImages = [] {
    if (!AfeFrameMain) return;
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // The complement differs from the current byte in every bit, so a comparison of the shown copy
    // with the status finds a change and the images get drawn again. For example, 0x05 is stored
    // as 0xFA.
    AfeFrameMain->StatusShown.Bytes[2] = static_cast<uint8_t>(~_AFE._AfeApp.Status.Bytes[2]);
  };
  // Must come before Init, which copies the input buttons created here into ForcingButtons.
  BuildComponents();
  Init();
}

TAfeFrameMain::~TAfeFrameMain() {
  // Does nothing more when CanClose has already shut the frame down; it covers a frame deleted
  // without that question.
  if (!shutDown_) Shutdown();
  // With no frame to take them in, the link thread's writes go straight in.
  AfeImageHandoff().Release();
  // The registered tree is dropped only when it is this frame's own, so that no one is left with a
  // pointer to a deleted control.
  if (AfePageTreeView(0) == TreeView_menu) AfeSetPageTreeView(0, nullptr);
  if (AfeFrameMain == this) AfeFrameMain = nullptr;
}

void TAfeFrameMain::BuildComponents() {
  PanelMainStb = frameparts::SetupFrameAndStatusPanel(this);
  Panel_filedat_flashx = NewPanel(this, this, L"Panel_filedat_flashx", 0, 620, 1000, 20);
  Panel_filedat_flashx->Align = alBottom;
  Panel_filedat_flashx->BevelOuter = bvNone;
  Panel_filedat_flashx->Visible = false;
  StaticText1 = NewNamed<TLabel>(this, Panel_filedat_flashx, L"StaticText1");
  StaticText1->SetBounds(4, 3, 60, 14);
  Panel_file_flash = NewPanel(this, Panel_filedat_flashx, L"Panel_file_flash", 66, 0, 930, 20);
  Panel_file_flash->Anchors = TAnchors{akLeft, akTop, akRight};
  Panel_file_flash->BevelOuter = bvNone;
  Image_file_flash = NewNamed<TImage>(this, Panel_file_flash, L"Image_file_flash");
  Image_file_flash->Align = alClient;

  BuildToolRow();

  Panel_monitor_dati = NewPanel(this, this, L"Panel_monitor_dati", 0, 60, 210, 560);
  Panel_monitor_dati->Align = alLeft;
  Panel_monitor_dati->BevelOuter = bvNone;
  BuildMonitor();

  GroupBox_menu = NewNamed<TGroupBox>(this, this, L"GroupBox_menu");
  GroupBox_menu->SetBounds(210, 60, 230, 560);
  GroupBox_menu->Align = alLeft;
  TreeView_menu = frameparts::NewPageTree(this, GroupBox_menu);
  TreeView_menu->OnChange = Bind(this, &TAfeFrameMain::TreeView_menuChange);
  TreeView_menu->OnClick = Bind(this, &TAfeFrameMain::TreeView_menuClick);

  const frameparts::PageHost host = frameparts::NewPageHost(this, this, L"GroupBox_dati_afe");
  GroupBox_dati_afe = host.Box;
  ScrollBox_Menu = host.Scroll;

  // Both timers are turned on at the very end of Start, once the tree, the status bar and the
  // panels their handlers use exist.
  Timer_com = new TTimer(this, 20, false, Bind(this, &TAfeFrameMain::Timer_comTimer));
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TAfeFrameMain::Timer_ctrlTimer));

  OnDropFiles = Bind(this, &TAfeFrameMain::DropFiles);
}

void TAfeFrameMain::BuildToolRow() {
  const frameparts::ToolRow row =
      frameparts::NewToolRow(this, this, L"ControlBar1", Bind(this, &TAfeFrameMain::ComboBox_DevTypeChange));
  ControlBar1 = row.Host;
  ToolBar_uno = row.ToolBar;
  Panel_DevType = row.Panel;
  ComboBox_DevType = row.Combo;
  ToolButton2 = NewToolSeparator(this, ToolBar_uno, L"ToolButton2");
  // The shared tool tables create the buttons that have no creation line of their own here, such
  // as BitBtn_connect and BitBtn_invia. ApplyLanguage lists them by member, so they have to exist
  // before it runs.
  frameparts::NewFrameTools(this, ToolBar_uno, frameparts::kLinkTools<TAfeFrameMain>);
  BitBtn_SetNet = NewButton(this, ToolBar_uno, FrameGlyph::Generic, L"BitBtn_SetNet");
  BitBtn_SetNet->Visible = false;
  BitBtn_SetNet->OnClick = Bind(this, &TAfeFrameMain::BitBtn_SetNetClick);
  PanelDevList = NewPanel(this, ToolBar_uno, L"PanelDevList", 0, 0, 200, 26);
  PanelDevList->BevelOuter = bvNone;
  ComboBox_com = NewNamed<TComboBox>(this, PanelDevList, L"ComboBox_com");
  ComboBox_com->SetBounds(2, 2, 196, 22);
  ComboBox_com->Style = csDropDownList;
  ComboBox_com->ShowHint = true;
  ComboBox_com->OnChange = Bind(this, &TAfeFrameMain::ComboBox_comChange);
  ToolButton3 = NewToolSeparator(this, ToolBar_uno, L"ToolButton3");
  BitBtn_print = NewButton(this, ToolBar_uno, FrameGlyph::Print, L"BitBtn_print");
  BitBtn_print->Enabled = false;
  BitBtn_print->OnClick = Bind(this, &TAfeFrameMain::BitBtn_printClick);
  BitBtn_preview = NewButton(this, ToolBar_uno, FrameGlyph::Preview, L"BitBtn_preview");
  BitBtn_preview->Enabled = false;
  BitBtn_preview->OnClick = Bind(this, &TAfeFrameMain::BitBtn_previewClick);
  ToolButton5 = NewToolSeparator(this, ToolBar_uno, L"ToolButton5");
  frameparts::NewFrameTools(this, ToolBar_uno, frameparts::kSendTools<TAfeFrameMain>);
  BitBtn_tar_fasi = NewButton(this, ToolBar_uno, FrameGlyph::SensorTuning, L"BitBtn_tar_fasi");
  BitBtn_tar_fasi->OnClick = Bind(this, &TAfeFrameMain::BitBtn_tar_fasiClick);
  BitBtn_open_dati_afe_def = NewButton(this, ToolBar_uno, FrameGlyph::DriveDefault, L"BitBtn_open_dati_afe_def");
  BitBtn_open_dati_afe_def->OnClick = Bind(this, &TAfeFrameMain::BitBtn_open_dati_afe_defClick);
  BitBtn_load_dati_afe = NewButton(this, ToolBar_uno, FrameGlyph::DriveLoad, L"BitBtn_load_dati_afe");
  BitBtn_load_dati_afe->OnClick = Bind(this, &TAfeFrameMain::BitBtn_load_dati_afeClick);
  BitBtn_salva_dati_afe = NewButton(this, ToolBar_uno, FrameGlyph::DriveSave, L"BitBtn_salva_dati_afe");
  BitBtn_salva_dati_afe->Enabled = false;
  BitBtn_salva_dati_afe->OnClick = Bind(this, &TAfeFrameMain::BitBtn_salva_dati_afeClick);

  // The remote bar and the power bands share the row below ToolBar_uno,
  // side by side (stacked as top-aligned bars the bands fell below the
  // bar's two rows, out of sight).
  ToolBar_remoto_ctrl = NewNamed<TToolBar>(this, ControlBar1, L"ToolBar_remoto_ctrl");
  ToolBar_remoto_ctrl->Align = alNone;
  ToolBar_remoto_ctrl->Wrapable = false;
  ToolBar_remoto_ctrl->ButtonHeight = 28;
  ToolBar_remoto_ctrl->SetBounds(0, 30, 200, 30);
  frameparts::NewFrameTools(this, ToolBar_remoto_ctrl, frameparts::kStateScopeTools<TAfeFrameMain>);
  ToolButton8 = NewToolSeparator(this, ToolBar_remoto_ctrl, L"ToolButton8");
  SpeedButton_bus_remote = NewNamed<TSpeedButton>(this, ToolBar_remoto_ctrl, L"SpeedButton_bus_remote");
  SpeedButton_bus_remote->SetBounds(0, 0, 28, 26);
  SpeedButton_bus_remote->ShowHint = true;
  SpeedButton_bus_remote->Enabled = false;
  SpeedButton_bus_remote->GroupIndex = 20;
  // A speed button alone in its group can normally not be released by a click. AllowAllUp permits
  // it, which turns the button into an on/off switch.
  SpeedButton_bus_remote->AllowAllUp = true;
  SpeedButton_bus_remote->OnClick = Bind(this, &TAfeFrameMain::SpeedButton_bus_remoteClick);
  DrawFrameGlyph(SpeedButton_bus_remote->Glyph, FrameGlyph::Remote);

  ToolBar_bus_power_operational = NewNamed<TToolBar>(this, ControlBar1, L"ToolBar_bus_power_operational");
  ToolBar_bus_power_operational->Align = alNone;
  ToolBar_bus_power_operational->Wrapable = false;
  ToolBar_bus_power_operational->SetBounds(210, 30, 80, 30);
  ToolBar_bus_power_operational->Visible = false;
  SpeedButton_bus_power = NewNamed<TSpeedButton>(this, ToolBar_bus_power_operational, L"SpeedButton_bus_power");
  SpeedButton_bus_power->SetBounds(0, 0, 28, 26);
  SpeedButton_bus_power->GroupIndex = 1;
  SpeedButton_bus_power->AllowAllUp = true;
  SpeedButton_bus_power->Enabled = false;
  SpeedButton_bus_power->OnClick = Bind(this, &TAfeFrameMain::SpeedButton_bus_powerClick);
  BitBtn_bus_reset_alarm = NewButton(this, ToolBar_bus_power_operational, FrameGlyph::Generic, L"BitBtn_bus_reset_alarm");
  BitBtn_bus_reset_alarm->Left = 28;
  BitBtn_bus_reset_alarm->Enabled = false;
  BitBtn_bus_reset_alarm->OnClick = Bind(this, &TAfeFrameMain::BitBtn_bus_reset_alarmClick);

  ToolBar_io_power_operational = NewNamed<TToolBar>(this, ControlBar1, L"ToolBar_io_power_operational");
  ToolBar_io_power_operational->Align = alNone;
  ToolBar_io_power_operational->Wrapable = false;
  ToolBar_io_power_operational->SetBounds(300, 30, 400, 30);
  ToolBar_io_power_operational->Visible = false;
  for (int i = 0; i < 11; ++i) {
    const std::wstring name = L"SpeedButton_io_I" + std::to_wstring(i);
    TSpeedButton* b = NewNamed<TSpeedButton>(this, ToolBar_io_power_operational, name.c_str());
    b->SetBounds(0, 0, 30, 26);
    b->Caption = L"I" + std::to_wstring(i);
    b->AllowAllUp = true;
    // Each input has a group of its own, numbered 10 to 20, so any combination of them can be down
    // at the same time.
    b->GroupIndex = 10 + i;
    b->Left = 30 * i;
    b->Enabled = false;
    SpeedButton_io_I[i] = b;
  }
  using Click = void (TAfeFrameMain::*)(TObject*);
  // One method per input, in the order of SpeedButton_io_I: the entry at index i has to be the
  // handler of input i, since the loop below pairs them by index alone.
  static constexpr Click kForcingClicks[11] = {
      &TAfeFrameMain::SpeedButton_io_I0Click, &TAfeFrameMain::SpeedButton_io_I1Click,
      &TAfeFrameMain::SpeedButton_io_I2Click, &TAfeFrameMain::SpeedButton_io_I3Click,
      &TAfeFrameMain::SpeedButton_io_I4Click, &TAfeFrameMain::SpeedButton_io_I5Click,
      &TAfeFrameMain::SpeedButton_io_I6Click, &TAfeFrameMain::SpeedButton_io_I7Click,
      &TAfeFrameMain::SpeedButton_io_I8Click, &TAfeFrameMain::SpeedButton_io_I9Click,
      &TAfeFrameMain::SpeedButton_io_I10Click};
  for (int i = 0; i < 11; ++i) SpeedButton_io_I[i]->OnClick = Bind(this, kForcingClicks[i]);
}

void TAfeFrameMain::BuildMonitor() {
  GroupBoxmonitor_dati = NewNamed<TGroupBox>(this, Panel_monitor_dati, L"GroupBoxmonitor_dati");
  GroupBoxmonitor_dati->SetBounds(2, 0, 206, 196);
  // The first row starts at 16 and each next one 22 lower. The eighth starts at 170 and ends at
  // 190, just inside the box height of 196, so a ninth row needs a taller box.
  int top = 16;
  for (const MonitorRow& m : kMonitorRows) {
    TPanel* r = NewPanel(this, GroupBoxmonitor_dati, m.caption.name, 4, top, 198, 20);
    r->BevelOuter = bvNone;
    r->Alignment = taLeftJustify;
    top += 22;
    // Assigns through the member pointer, which is how Panel_str_power_P and the other fields get
    // their panels without being named in this function.
    this->*m.caption.member = r;
    for (const MonitorCell& v : m.values)
      if (v.panel.member) this->*v.panel.member = NewValue(this, r, v.panel.name, v.left, v.width);
    if (m.unit.member) this->*m.unit.member = NewUnit(this, r, m.unit.name, 174, m.unitText);
  }
  // NewValue aligns to the right for numbers. The size and the control source are text, so both
  // are turned back to the left after the loop has created them.
  Panel_taglia_drive->Alignment = taLeftJustify;
  Panel_bus_control_type->Alignment = taLeftJustify;
  Panel_bus_control_type->Caption = L"";

  Panel_debug2 = NewPanel(this, Panel_monitor_dati, L"Panel_debug2", 2, 200, 206, 120);
  Panel_debug2->Visible = false;
  for (int i = 0; i < 11; ++i) {
    static const wchar_t* const kNames[11] = {L"Panel_deb1", L"Panel_deb2", L"Panel_deb3", L"Panel_deb4",
                                              L"Panel_deb5", L"Panel_deb6", L"Panel_deb7", L"Panel_deb8",
                                              L"Panel_deb9", L"Panel_debA", L"Panel_debB"};
    // Places three panels per row, 68 apart, with rows 20 apart. The last one, i = 10, lands in
    // column 1 of row 3 at 70, 62 and ends at 80, above the toolbar that starts at 84.
    Panel_deb[i] = NewPanel(this, Panel_debug2, kNames[i], 2 + (i % 3) * 68, 2 + (i / 3) * 20, 66, 18);
  }
  ToolBar_deb1 = NewNamed<TToolBar>(this, Panel_debug2, L"ToolBar_deb1");
  ToolBar_deb1->SetBounds(2, 84, 200, 30);
  BitBtn_F1 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F1", L"F1");
  BitBtn_F2 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F2", L"F2");
  BitBtn_F3 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F3", L"F3");
  BitBtn_F4 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F4", L"F4");
  BitBtn_F5 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F5", L"F5");
  BitBtn_F6 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F6", L"F6");
  BitBtn_F7 = NewTextButton(this, ToolBar_deb1, L"BitBtn_F7", L"F7");
  BitBtn_R = NewTextButton(this, ToolBar_deb1, L"BitBtn_R", L"R");

  // The input and output images: a group box, the panel that follows its
  // size, the picture filling the panel.
  auto ioBox = [&](TGroupBox*& box, TPanel*& host, TImage*& image, const wchar_t* const (&names)[3], int top,
                   int height, void (TAfeFrameMain::*onResize)(TObject*)) {
    box = NewNamed<TGroupBox>(this, Panel_monitor_dati, names[0]);
    box->SetBounds(2, top, 206, height);
    // Leaves 16 pixels above for the box caption and 6 below: a box of 200 gets a panel of 178.
    host = NewPanel(this, box, names[1], 6, 16, 194, height - 22);
    host->BevelOuter = bvNone;
    host->OnResize = Bind(this, onResize);
    image = NewNamed<TImage>(this, host, names[2]);
    image->Align = alClient;
  };
  ioBox(GroupBox_Input, Panel_Image_Input, Image_Input, {L"GroupBox_Input", L"Panel_Image_Input", L"Image_Input"}, 200,
        200, &TAfeFrameMain::Panel_Image_InputResize);
  ioBox(GroupBox_Output, Panel_Image_Output, Image_Output,
        {L"GroupBox_Output", L"Panel_Image_Output", L"Image_Output"}, 404, 130, &TAfeFrameMain::Panel_Image_OutputResize);

  Panel_debug1 = NewPanel(this, Panel_monitor_dati, L"Panel_debug1", 2, 536, 206, 32);
  Panel_debug1->Visible = false;
  ToolBar_deb2 = NewNamed<TToolBar>(this, Panel_debug1, L"ToolBar_deb2");
  ToolBar_deb2->SetBounds(2, 2, 200, 28);
  BitBtn_FlashDat = NewTextButton(this, ToolBar_deb2, L"BitBtn_FlashDat", L"Flash");
  BitBtn_FlashDat->OnClick = Bind(this, &TAfeFrameMain::BitBtn_FlashDatClick);
  BitBtn_prog = NewTextButton(this, ToolBar_deb2, L"BitBtn_prog", L"Prog");
  BitBtn_prog->OnClick = Bind(this, &TAfeFrameMain::BitBtn_progClick);
  BitBtn_load = NewTextButton(this, ToolBar_deb2, L"BitBtn_load", L"Load");
  BitBtn_load->OnClick = Bind(this, &TAfeFrameMain::BitBtn_loadClick);
  BitBtn_Terminal = NewTextButton(this, ToolBar_deb2, L"BitBtn_Terminal", L"Term");
  BitBtn_Terminal->OnClick = Bind(this, &TAfeFrameMain::BitBtn_TerminalClick);
  // Monitor, inputs and outputs are taller than the window at its default size.
  ScrollBox_monitor = frameparts::ScrollColumn(this, Panel_monitor_dati, L"ScrollBox_monitor");
}

// ---------------------------------------------------------------- life

void TAfeFrameMain::Init() {
  // The AFE record's frame state starts empty: no page, no bar.
  _AFE.CurrentPageNode[0] = nullptr;
  _AFE.CurrentPageNode[1] = nullptr;
  _AFE.DriveFilePath = L"";
  // The windows the frame owns.
  if (!AfeForm_allarmi) AfeForm_allarmi = new TAfeForm_allarmi(Application);
  frameparts::CallIfFilled(g_AfeFrameServices.Tools.CreateTerminal);
  // Taken once at start-up, because the current directory belongs to the process and may be
  // changed later.
  _VxCm.HomeFolder = GetCurrentDir();
  // Pages resolve their lists and editors against the AFE dictionary.
  DevSelectAfeDictionary();
  DevCountMapEntriesAfeA();
  DevCountMapEntriesAfeB();
  // The oscilloscope works on the AFE's channels and signals.
  OscSelectCatalogue(OscCatalogueForModel(OscLineOf(kDeviceAfe), 0));
  // Slot 2 is the one Shutdown writes back. The stored set-up is loaded first and then given to
  // OscValidateChannelSignals, so that channels saved earlier pass through that check against the
  // catalogue just selected.
  _OscxVar.LiveConfig = Settings.OscLineConfig[2];
  OscValidateChannelSignals(_OscxVar.LiveConfig);
  AfeSortSizeTable();
  // Images, files and the title carry the program's data version.
  AfeStampDataVersion();
  LinkRecords& l = DrvLink();
  // Mode 1 is the one NormalMode tests for. The current and the requested mode start out equal.
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.ModeChanged.store(1);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // All four images get default content before the link starts, so panels and pages have defined
    // values to read even if no drive ever answers.
    for (int i : {0, 1, 2, 3}) AfeSetDefaultDriveData(_AFE.DriveImage[i], 0, 0);
  }
  // 0xFFFF lies outside 0 to 6, the range for which ShowBusControlType has names, so it cannot be
  // taken for one of those sources.
  _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
  _VxCm._DrvAfeCm.ControlSource[3] = 0xFFFF;
  for (int i = 0; i < 11; ++i) ForcingButtons[i] = SpeedButton_io_I[i];
  std::memset(StatusShown.Bytes, 0xFF, sizeof StatusShown.Bytes);
  // Stays last: once the link is started it may use the images, modes and tables set above.
  DevLinkStart();
}

// The second half of start-up, run once however often it is called. It sets up the menu and the
// developer controls, then the tree with its first page, the texts, the status bar and the panels,
// and only then the timers.
void TAfeFrameMain::Start() {
  if (started_) return;
  started_ = true;
  // The main form may be absent, so each use of m below is guarded.
  TFormMain* m = FormMain;
  if (m) {
    m->SetupDeviceTypeSelector(ComboBox_DevType);
    m->Menu_Autosalva->Checked = (Settings.DriveOptions & OPT_AUTOSAVE) != 0;
    m->Menu_ZEB->Visible = true;
    m->Menu_Terminal->Visible = false;
    m->Menu_Monitor->Visible = false;
    m->Menu_FlashWrite->Visible = false;
    // Greyed by the VC2 line over Ethernet; the AFE firmware goes over USB.
    m->SetFlashWriteEnabled(true);
  }
  Panel_debug2->Visible = false;
  DeveloperMode = 0;
  // The developer switches are the whole command line, exactly.
  const UnicodeString& cl = _VxCm.CommandLine;
  // The comparison is with the entire text, so "-W -Y" matches neither switch. Both set the same
  // service bits; -W then hides three of the debug buttons that -Y leaves visible.
  if (cl == L"-W" || cl == L"-Y") {
    _VxCm.ServiceModeFlags = static_cast<uint16_t>(_VxCm.ServiceModeFlags | 0x07);
    if (m) m->Menu_Monitor->Visible = true;
    Panel_debug1->Visible = true;
    Panel_filedat_flashx->Visible = true;
    DeveloperMode = 1;
    if (cl == L"-W") {
      BitBtn_prog->Visible = false;
      BitBtn_load->Visible = false;
      BitBtn_Terminal->Visible = false;
    }
  } else {
    // Rights given by the password dialog end with the frame that had them.
    _VxCm.ServiceModeFlags = 0;
    Panel_debug1->Visible = false;
    Panel_filedat_flashx->Visible = false;
  }
  // Follows DeveloperMode, so it is 1 with either developer switch and 0 otherwise.
  _VxCm.BootDeviceFlag = DeveloperMode;
  BitBtn_SetNet->Visible = false;
  // The bar ends one pixel past the save button, taken to be the last on it. A button added after
  // that one would be cut off unless this line names it instead.
  ToolBar_uno->Width = BitBtn_salva_dati_afe->Left() + BitBtn_salva_dati_afe->Width() + 1;
  if (ToolBar_remoto_ctrl->Left() != 0 || ToolBar_remoto_ctrl->Top() != ToolBar_uno->Height())
    ToolBar_remoto_ctrl->SetBounds(0, ToolBar_uno->Height(), ToolBar_remoto_ctrl->Width(),
                                   ToolBar_remoto_ctrl->Height());
  ToolBar_remoto_ctrl->Width = SpeedButton_bus_remote->Left() + SpeedButton_bus_remote->Width() + 1;
  // Tested after the switches were handled above, because they set or clear bit 0x02. The entry
  // was hidden at the top of this function, so it appears only with that bit.
  if (m && (_VxCm.ServiceModeFlags & 0x02)) m->Menu_FlashWrite->Visible = true;

  // Registering the tree is also what ApplyLanguage takes as the sign that the frame has started,
  // so this has to come before the call to it below.
  AfeSetPageTreeView(0, TreeView_menu);
  _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
  AfeFillPageTree(TreeView_menu, AfeRootPageList(), nullptr, 0);
  // An empty tree has no first node, and then nothing is selected. The explicit SwitchPage that
  // follows means the first page does not depend on this assignment raising OnChange.
  if (TTreeNode* top = TreeView_menu->Items->GetFirstNode()) TreeView_menu->Selected = top;
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);

  LinkFlagSet(0, kAfeLf0ConnOpen);
  UpdateRemoteControl(false);
  ShowBusControlType();
  ApplyLanguage(UiLang());
  // The bar's pointer lives in the shared AFE record and not in the frame, so one left there is
  // deleted before the new bar takes its place.
  DeleteStbarx(_AFE.Stbar);
  _AFE.Stbar = new Stbarx(PanelMainStb, g_cellTable, true);
  SetupDeviceList();
  // Mode 0 puts dashes in the panels and spoils the remembered values, so the first real reading
  // is written out.
  RefreshMonitorPanels(0);
  SetupIoImages();
  RefreshIoImages();
  RefreshIoImagePanels(0);
  // The timers come last, so the first tick already finds the page, the status bar and the images
  // in place.
  Timer_ctrl->Enabled = true;
  Timer_com->Enabled = true;
}

void TAfeFrameMain::Shutdown() {
  // The flag is set before any work. A second call, from the destructor after CanClose, returns at
  // once, and timer code still waiting behind a modal dialog sees that the frame is ending.
  if (shutDown_) return;
  shutDown_ = true;
  // Timers first, then the link, so that neither a tick nor incoming data meets pages and windows
  // that are half taken down below.
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
  DevLinkStop();
  // The live scope set-up has to be copied into Settings before SaveSettings, or the changes made
  // in this session are lost.
  Settings.OscLineConfig[2] = _OscxVar.LiveConfig;
  SaveSettings();
  PrintClearLines();
  PrintClearImages();
  // The page is destroyed while the frame's controls still exist. Its pointer is then cleared so
  // that AfeReloadCurrentPage and AfeApplyPageState find no page to call.
  if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageDestroy) p->PageDestroy(0);
  _AFE.CurrentPageNode[0] = nullptr;
  CloseDriveTextFile();
  frameparts::CallIfFilled(g_AfeFrameServices.Tools.CloseOscilloscope);
  {
    TAfeForm_allarmi* f = AfeForm_allarmi;
    // The global is cleared before the delete, so anything that runs during the deletion already
    // finds no window. The window's destructor then sees a pointer that is not its own and leaves
    // it alone.
    AfeForm_allarmi = nullptr;
    delete f;
  }
  frameparts::FreeToolWindows(g_AfeFrameServices.Tools);
  DeleteStbarx(_AFE.Stbar);
  // Without a file path there is nowhere to write the names, and they are dropped.
  if (!_VxCm.AfeListFilePath.empty()) {
    AfeListNamesBlock names;
    // Copies as many bytes as the typed block is long, so AfeListNames must be at least that large
    // and laid out the same way.
    std::memcpy(&names, _VxCm.AfeListNames, sizeof names);
    SaveAfeListNames(_VxCm.AfeListFilePath, names);
  }
}

// A warning (the exclamation icon), as the AFE frame has always asked it;
// the send window says itself why a store failed.
const frameparts::CloseQuestionLine kAfeCloseQuestion = {
    &Answered,
    [] { return (Settings.DriveOptions & OPT_AUTOSAVE) != 0; },
    &AfeDataModified,
    MB_ICONEXCLAMATION,
    [] { return frameparts::SaveAllBy(g_AfeFrameServices.SendImageToDrive); },
    nullptr,
    nullptr};

int TAfeFrameMain::AskSaveData() { return frameparts::AskSaveBeforeClose(kAfeCloseQuestion); }

// Only the answer 2 shuts the frame down, and it does so here, before the caller deletes anything.
// With any other answer the frame keeps running, but the oscilloscope has already been closed by
// then.
int TAfeFrameMain::CanClose() {
  frameparts::CallIfFilled(g_AfeFrameServices.Tools.CloseOscilloscope);
  const int r = AskSaveData();
  if (r == 2) Shutdown();
  return r;
}

AfeDefaultDataSize AfeDefaultDataSizeOfDrive() {
  // Returns the frame's two values as a copy. Without a frame the caller gets the struct's own
  // initial values.
  if (const TAfeFrameMain* f = AfeFrameMain) return {f->DefaultSizeCode, f->DefaultVoltageClass};
  return {};
}

void TAfeFrameMain::FrameReloadPage() { AfeReloadCurrentPage(); }

// After the set-up password the reserved pages join the live tree at once.
void TAfeFrameMain::FrameRevealServiceFolder() { AfeRevealServiceFolder(TreeView_menu, 0); }

void TAfeFrameMain::ApplyLanguage(unsigned lang) {
  // The language indexes tables of four texts, so anything above 3 falls back to 1, which is
  // English.
  if (lang > 3) lang = 1;
  if (FormMain) {
    FormMain->SetMenuLanguage(lang);
    // The AFE line keeps QRV data, not drive data.
    FormMain->Menu_ArchivioDrive->Caption = UnicodeString(L"&") + kTxtQrvArchive.Text[lang];
  }
  // Entry i gets the text of entry i in kFrameTexts. The static_assert below catches a missing or
  // extra entry but not two that were swapped, so a control has to be added at the same place in
  // both lists.
  TControl* const controls[] = {BitBtn_connect,
                                BitBtn_disconnect,
                                ComboBox_com,
                                BitBtn_print,
                                BitBtn_preview,
                                BitBtn_carica_default,
                                BitBtn_invia,
                                BitBtn_tar_fasi,
                                BitBtn_open_dati_afe_def,
                                BitBtn_load_dati_afe,
                                BitBtn_salva_dati_afe,
                                BitBtn_stato,
                                BitBtn_oscx,
                                BitBtn_oscx_open,
                                SpeedButton_bus_remote,
                                BitBtn_Terminal,
                                GroupBox_menu,
                                GroupBox_dati_afe,
                                GroupBoxmonitor_dati,
                                Panel_str_Volt_RifMis,
                                Panel_str_power_P,
                                Panel_str_power_Q,
                                Panel_str_current,
                                Panel_str_current_Id_Iq,
                                Panel_taglia_drive_str,
                                Panel_str_radtemp,
                                Panel_bus_str,
                                GroupBox_Input,
                                GroupBox_Output,
                                StaticText1,
                                Panel_Volt_Rif,
                                Panel_Volt_Mis,
                                Panel_corr_Id,
                                Panel_corr_Iq,
                                SpeedButton_bus_power,
                                BitBtn_bus_reset_alarm};
  static_assert(sizeof controls / sizeof controls[0] == sizeof kFrameTexts / sizeof kFrameTexts[0]);
  frameparts::ApplyFrameTexts(controls, kFrameTexts, sizeof kFrameTexts / sizeof kFrameTexts[0], lang, true);
  SetProgramTitle();
  RefreshIoImages();
  ShowBusControlType();
  if (AfePageTreeView(0) == TreeView_menu) {  // started
    RetextPageTree(0, lang);
    // The second tree is registered only at times, so it is tested first.
    if (AfePageTreeView(1)) RetextPageTree(1, lang);
    const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
    if (const PageNode* p = _AFE.CurrentPageNode[view]; p && p->PageTexts) p->PageTexts(static_cast<uint8_t>(view));
    // Only view 0 loads its values again, and it does so after PageTexts, so the values go into
    // controls that already carry the new language.
    if (view == 0)
      if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
  }
  AfeAlarmSetTexts();
  if (g_AfeFrameServices.RetextI2tMonitor) g_AfeFrameServices.RetextI2tMonitor();
  // The pictures in the new language; without a drive their empty rows.
  RefreshIoImagePanels(LinkFlagTest(1, LF1_NORMAL_COM) && LinkFlagTest(0, LF0_FW_COMPATIBLE) ? 1 : 0);
  UpdateTemperatureHint();
  if (_AFE.Stbar) _AFE.Stbar->Redraw();
}

void TAfeFrameMain::ComboBox_DevTypeChange(TObject*) {
  const int index = ComboBox_DevType->ItemIndex;
  // -1 means that nothing is selected. Choosing the current type again is ignored, so it does not
  // start a change of line.
  if (index < 0 || index == Settings.DeviceType) return;
  Settings.DeviceType = static_cast<uint8_t>(index);
  // The handler only records the choice and starts the main form's timer. What follows from it
  // runs outside this event, and not while the combo box is still inside its own handler.
  if (FormMain) FormMain->Timer_check->Enabled = true;
}

void TAfeFrameMain::ComboBox_DevTypeDrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState) {
  DrawDeviceTypeComboItem(ComboBox_DevType->GetCanvas(), Rect, Index);
}

void TAfeFrameMain::TreeView_menuChange(TObject*, TTreeNode*) {
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
}

void TAfeFrameMain::TreeView_menuClick(TObject*) {
  // A click on the node already selected brings no OnChange, so a click asks for the page as well.
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
}

void TAfeFrameMain::RetextPageTree(int view, unsigned lang) { AfeRetextPageTree(view, lang); }

void TAfeFrameMain::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  if (files.empty()) return;
  CallService(g_AfeFrameServices.DropFiles, files);
}

// Nothing to do: the picture is aligned to fill its panel and follows the size by itself. The
// handlers exist because BuildMonitor binds one to each panel.
void TAfeFrameMain::Panel_Image_InputResize(TObject*) {}
void TAfeFrameMain::Panel_Image_OutputResize(TObject*) {}

// ---------------------------------------------------------------- buttons

void TAfeFrameMain::BitBtn_statoClick(TObject*) {
  if (AfeForm_allarmi) AfeForm_allarmi->Show();
}
void TAfeFrameMain::BitBtn_oscxClick(TObject*) { CallService(g_AfeFrameServices.Tools.ShowOscilloscope); }
void TAfeFrameMain::BitBtn_oscx_openClick(TObject*) { CallService(g_AfeFrameServices.OpenScopeFile, UnicodeString()); }
void TAfeFrameMain::BitBtn_printClick(TObject*) {
  // Printing and preview are the same service; 0 prints and 1 shows the preview.
  CallService(g_AfeFrameServices.PrintDriveParameters, static_cast<uint8_t>(0));
}
void TAfeFrameMain::BitBtn_previewClick(TObject*) {
  CallService(g_AfeFrameServices.PrintDriveParameters, static_cast<uint8_t>(1));
}
void TAfeFrameMain::BitBtn_carica_defaultClick(TObject*) { CallService(g_AfeFrameServices.SendDefaultData); }
void TAfeFrameMain::BitBtn_inviaClick(TObject*) { CallService(g_AfeFrameServices.SendDriveData); }
void TAfeFrameMain::BitBtn_tar_fasiClick(TObject*) { CallService(g_AfeFrameServices.ShowGridPhase); }
void TAfeFrameMain::BitBtn_open_dati_afe_defClick(TObject*) { CallService(g_AfeFrameServices.OpenDefaultData); }
void TAfeFrameMain::BitBtn_load_dati_afeClick(TObject*) {
  CallService(g_AfeFrameServices.OpenOfflineEditor, UnicodeString());
}
void TAfeFrameMain::BitBtn_salva_dati_afeClick(TObject*) { CallService(g_AfeFrameServices.SaveDataFile); }
void TAfeFrameMain::BitBtn_FlashDatClick(TObject*) {
  // The firmware window belongs to the main form's services, not to g_AfeFrameServices, so its
  // entry is tested here by hand before the window is run.
  if (g_MainFormServices.ShowFlashRx)
    RunFlashRx();
  else
    ShowFunctionNotAvailable();
}
void TAfeFrameMain::BitBtn_progClick(TObject*) { CallService(g_AfeFrameServices.StartFirmwareProgramming); }
void TAfeFrameMain::BitBtn_loadClick(TObject*) { CallService(g_AfeFrameServices.ChooseFirmwareFile); }
void TAfeFrameMain::BitBtn_TerminalClick(TObject*) { CallService(g_AfeFrameServices.Tools.ShowTerminal); }
void TAfeFrameMain::MenuMonitorI2t() { CallService(g_AfeFrameServices.Tools.ShowI2tMonitor); }
void TAfeFrameMain::MenuTerminal() { CallService(g_AfeFrameServices.Tools.ShowTerminal); }

// ---------------------------------------------------------------- status bar, monitor, title

void TAfeFrameMain::RepaintStatusBar() {
  if (_AFE.Stbar) _AFE.Stbar->Redraw();
}

void TAfeFrameMain::RepaintStatusCell(uint16_t index) {
  if (_AFE.Stbar) _AFE.Stbar->RedrawCell(index);
}

void TAfeFrameMain::RedrawOtherStatusBars() {
  if (g_AfeFrameServices.RepaintOtherStatusBars) g_AfeFrameServices.RepaintOtherStatusBars();
}

void TAfeFrameMain::ShowAlarmPanel(const UnicodeString& text, TColor colour) {
  // The alarm window is gone once Shutdown has deleted it, and a late call then has nothing to
  // write to.
  if (!AfeForm_allarmi) return;
  AfeForm_allarmi->Panel_alarm->Font->Color = colour;
  AfeForm_allarmi->Panel_alarm->Caption = text;
}

void TAfeFrameMain::BlinkAlarmText() {
  static const LangText4 kAlarm = {{L"ALLARME", L"ALARM", L"ALARME", L"报警"}};
  // Bytes 4 to 7 of the status are the alarm word. Any bit in it makes the text blink. The flag
  // kAfeLf1AlarmShown remembers that an alarm was on display, so that its end can be noticed.
  const uint32_t alarms = At<uint32_t>(StatusCopy().Bytes, 4);
  if (alarms != 0) {
    LinkFlagSet(1, kAfeLf1AlarmShown);
    // Most calls end here: the repaints below run only when the blink step reports a change of
    // phase, not at each call during an alarm.
    if (!LinkFlagBlinkStep(TickClock.Now(), AlarmBlinkTick, 1, kAfeLf1AlarmPhase)) return;
    const bool on = LinkFlagTest(1, kAfeLf1AlarmPhase);
    RedrawOtherStatusBars();
    RepaintStatusCell(1);
    ShowAlarmPanel(on ? UnicodeString(Tx(kAlarm)) : UnicodeString(), kRed);
  } else if (LinkFlagTest(1, kAfeLf1AlarmShown)) {
    // Clearing the flag makes this branch run once for each end of an alarm. Without it the bars
    // would be repainted and the green text rewritten on every call while the drive is well.
    LinkFlagClear(1, kAfeLf1AlarmShown);
    RedrawOtherStatusBars();
    RepaintStatusCell(1);
    ShowAlarmPanel(L"QRV OK", kGreen);
  }
}

void TAfeFrameMain::UpdateStateLed() {
  uint8_t led = 0;
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE) && Answered() && LinkFlagTest(1, LF1_NORMAL_COM)) {
    const uint8_t flags = StatusCopy().Bytes[0];
    // With a compatible drive in normal communication the state is 2; bit 3 makes it 3, and bits 3
    // and 4 together make it 4. Flags 0x18 give 4, but 0x10 alone stays 2. Without such a drive it
    // is 0, and 1 is not used here.
    led = 2;
    if (flags & 0x08) led = (flags & 0x10) ? 4 : 3;
  }
  if (led == AfeRunState) return;
  // Stored before the repaints, so that a cell drawing from AfeRunState shows the new state and
  // not the last one.
  AfeRunState = led;
  RepaintStatusCell(2);
  RedrawOtherStatusBars();
}

void TAfeFrameMain::ShowBusControlType() {
  const uint16_t cs = _VxCm._DrvAfeCm.ControlSource[0];
  // Grey marks a source kept from before while no drive answers. The name is still shown, so the
  // colour alone tells whether it is current.
  Panel_bus_control_type->Font->Color = Answered() ? kBlue : kGrey;
  // Sources 0 to 6 have names; 7 and above, 0xFFFF included, show dashes.
  Panel_bus_control_type->Caption = cs < 7 ? UnicodeString(BusSourceShortName(cs)) : UnicodeString(L"-----");
}

// Mode 0 shows dashes and returns. Mode 1 makes the remembered values differ and carries on, so
// everything is written again. Any other mode writes only what changed since the last call, which
// spares the panels needless repaints when called often.
void TAfeFrameMain::RefreshMonitorPanels(uint8_t mode) {
  // The status and the image's fields the panels show, under one hold of
  // the lock.
  AfeStatusRecord st;
  uint8_t size, vclass;
  uint16_t pwm, vref;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    st = _AFE._AfeApp.Status;
    const uint8_t* img = _AFE.DriveImage[0];
    size = img[1];
    // The class sits in bits 1 and 2 of byte 56, so a byte of 0x05 gives class 2.
    vclass = static_cast<uint8_t>((img[56] >> 1) & 0x03);
    pwm = At<uint16_t>(img, 54);
    vref = At<uint16_t>(img, 246);
  }
  const uint8_t* s = st.Bytes;
  const int32_t p = At<int32_t>(s, 12), q = At<int32_t>(s, 16);
  const int16_t id = At<int16_t>(s, 20), iq = At<int16_t>(s, 22), volt = At<int16_t>(s, 24), temp = At<int16_t>(s, 26);
  auto forceAll = [&] {
    // A value's complement is never equal to the value, so the comparisons below must find a
    // change. A fixed marker such as 0 or -1 could match a real reading and leave the dashes
    // standing. The casts are needed because ~ widens the small types to int.
    MonitorP = ~p;
    MonitorQ = ~q;
    MonitorId = static_cast<int16_t>(~id);
    MonitorIq = static_cast<int16_t>(~iq);
    MonitorTemp = static_cast<int16_t>(~temp);
    MonitorVoltMis = static_cast<int16_t>(~volt);
    MonitorVoltRif = static_cast<uint16_t>(~vref);
  };
  if (mode == 0) {
    for (TPanel* panel : {Panel_taglia_drive, Panel_Volt_Rif, Panel_Volt_Mis, Panel_corr_Id, Panel_corr_Iq, Panel_corr,
                          Panel_power_P, Panel_power_Q, Panel_radtemp})
      panel->Caption = L"-----";
    forceAll();
    // Spoiling the size code alone is enough for the size panel, since a difference in any one of
    // its three values rewrites the text.
    MonitorSizeCode = static_cast<uint8_t>(~size);
    return;
  }
  if (mode == 1) {
    MonitorSizeCode = static_cast<uint8_t>(~size);
    MonitorVoltageClass = static_cast<uint8_t>(~vclass);
    forceAll();
  }
  if ((size != MonitorSizeCode || vclass != MonitorVoltageClass || pwm != MonitorPwm) &&
      LinkFlagTest(1, LF1_NORMAL_COM)) {
    // Remembered only when the text is really written. While normal communication is missing the
    // condition fails and the old values stay, so the size appears on the first call after
    // communication starts.
    MonitorSizeCode = size;
    MonitorVoltageClass = vclass;
    MonitorPwm = pwm;
    Panel_taglia_drive->Caption = AfeSizeText(size, vclass, pwm);
  }
  if (volt != MonitorVoltMis) {
    MonitorVoltMis = volt;
    Panel_Volt_Mis->Caption = std::to_wstring(volt);
    // The DC bus cell of the status bar is repainted together with the panel, because the measured
    // voltage has just changed.
    RepaintStatusCell(3);
  }
  if (vref != MonitorVoltRif) {
    MonitorVoltRif = vref;
    Panel_Volt_Rif->Caption = std::to_wstring(vref);
  }
  // The total current depends on both components, so it is worked out once after the two checks,
  // even when both changed in the same call.
  bool current = false;
  if (id != MonitorId) {
    MonitorId = id;
    Panel_corr_Id->Caption = Format1(id / 10.0);
    current = true;
  }
  if (iq != MonitorIq) {
    MonitorIq = iq;
    Panel_corr_Iq->Caption = Format1(iq / 10.0);
    current = true;
  }
  if (current) Panel_corr->Caption = AfeCurrentText(id, iq);
  if (p != MonitorP) {
    MonitorP = p;
    // Powers come in tenths: 12345 is shown as 1234.5.
    Panel_power_P->Caption = Format1(p / 10.0);
  }
  if (q != MonitorQ) {
    MonitorQ = q;
    Panel_power_Q->Caption = Format1(q / 10.0);
  }
  if (temp != MonitorTemp) {
    MonitorTemp = temp;
    Panel_radtemp->Caption = Format1(temp / 10.0);
  }
}

void TAfeFrameMain::SetProgramTitle() {
  wchar_t num[32];
  // The second and third numbers are padded to two digits, so 2, 1, 5 reads ": 2.01.05".
  std::swprintf(num, 32, L": %u.%02u.%02u", unsigned(AfeDataVersionBlock[0]), unsigned(AfeDataVersionBlock[1]),
                unsigned(AfeDataVersionBlock[2]));
  UnicodeString caption =
      UnicodeString(BrandText(BRAND_PROGRAM_TITLE)) + BrandText(BRAND_AFE_TAG) + L" " + Tx(kTxtVersion) + num;
  if (Answered()) {
    uint8_t code;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      // The identity is read as raw bytes, with its variant code at offset 51. The link stores it
      // under the AFE record's lock, so it is read under the same one. Without an answering drive
      // the title carries no variant.
      code = reinterpret_cast<const uint8_t*>(&DrvLink().Identity)[51];
    }
    caption += frameparts::FirmwareVariantSuffix(code);
  }
  if (FormMain) {
    FormMain->Caption = caption;
    FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_AFE_TAG);
  }
}

void TAfeFrameMain::UpdateTemperatureHint() {
  const uint8_t* field = _AFE.Live.Bytes + kAfeLiveRadiatorTemperature;
  std::wstring addr = DevGetKnownBusAddressShortText(field, 0);
  if (addr.size() > 80) addr.resize(80);
  // An empty address switches the hint off, and the old hint text may stay because it is no longer
  // shown.
  Panel_radtemp->ShowHint = !addr.empty();
  if (!addr.empty()) Panel_radtemp->Hint = UnicodeString(Tx(kTxtAddress)) + L": " + addr;
}

// ---------------------------------------------------------------- service dialogs

void TAfeFrameMain::Timer_ctrlTimer(TObject*) {
  // With the frame closing or about to be exchanged, no check may open a modal window on it.
  if (shutDown_ || MainFrameSwitchPending(LINE_AFE)) return;
  // The checks ride on the heartbeat's pass (Timer_com, 20 ms, which runs
  // beside them): a tick due between two heartbeats waits for the next
  // one instead of waking the thread on its own (a running oscilloscope's
  // 20 ms frames then share every wake-up). Cleared by each restart.
  TimerMayWait(Timer_ctrl, true);
  if (DeveloperMode == 1) ShowFirmwareMismatch();
  // The check before may have shown a window, and while that was open the frame could be shut down
  // or this timer stopped. The same test is therefore repeated before each further check.
  if (shutDown_ || !Timer_ctrl->Enabled()) return;
  ShowEepromAlarmDialogs();
  if (shutDown_ || !Timer_ctrl->Enabled()) return;
  OpenFlashFormForBootLoader();
}

void TAfeFrameMain::ShowFirmwareMismatch() {
  frameparts::WarnFirmwareMismatch(kTxtFirmwareMismatch, kTxtDevice, Timer_ctrl, shutDown_);
}

void TAfeFrameMain::ShowEepromAlarmDialogs() {
  // The EEPROM error bits are only meaningful from a running drive.
  if (!(LinkRunning() && Answered() && NormalMode())) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Clears the alarm word, bytes 4 to 7, while no drive is live. An error bit left from the last
    // connection then cannot open a dialog as soon as the link returns, and BlinkAlarmText sees no
    // alarm either.
    std::memset(_AFE._AfeApp.Status.Bytes + 4, 0, 4);
    return;
  }
  const uint32_t alarms = At<uint32_t>(StatusCopy().Bytes, 4);
  // The offset error (bit 1) goes before the checksum error (bit 0).
  const uint8_t bit = (alarms & 0x02) ? 1 : (alarms & 0x01) ? 0 : 0xFF;
  // With both bits set, 0x03, the offset error is chosen and the checksum error waits for a later
  // tick. All other alarm bits open nothing here.
  if (bit == 0xFF) return;
  // A dialog that just closed opens again only after a full period, and
  // only while the drive still reports its bit (checked above, this tick).
  if (EepromClosedBit != 0xFF && GetTickCount() - EepromClosedTick < 30) return;
  void (*dialog)() = bit == 1 ? g_AfeFrameServices.ShowOffsetErrorWindow : g_AfeFrameServices.ShowChecksumErrorWindow;
  // A modal dialog keeps processing messages, so a running timer would enter this function again
  // and open a second dialog on top of the first.
  Timer_ctrl->Enabled = false;
  if (dialog)
    dialog();
  else
    ShowFunctionNotAvailable();
  // Noted after the dialog has returned, so the 30 ms pause counts from its closing and not from
  // its opening.
  EepromClosedBit = bit;
  EepromClosedTick = GetTickCount();
  // If the frame was shut down while the dialog was open, the timer must stay off.
  if (!shutDown_) Timer_ctrl->Enabled = true;
}

void TAfeFrameMain::OpenFlashFormForBootLoader() {
  const uint8_t flags = DrvLink().StatusFlags.load();
  // Opens only for a drive that answers in normal mode, with status bit 0 set and bit 2 clear, and
  // waits while a fresh identity is still flagged. Flags 0x01 pass; 0x05 do not.
  if (!NormalMode() || !Answered() || LinkFlagTest(0, LF0_IDENTITY_FRESH) || !(flags & 0x01) || (flags & 0x04)) return;
  // Leaves at least 1001 ms after the last run before the window comes back by itself. The
  // unsigned difference also holds when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it is 32
  // ms.
  if (FlashOpened && GetTickCount() - FlashOpenTick < 1001) return;
  // Prevents a second firmware window beside one opened by the button, and does nothing when the
  // main form offers no such window.
  if (FlashRxShowing() || !g_MainFormServices.ShowFlashRx) return;
  Timer_ctrl->Enabled = false;
  FlashOpened = true;
  FlashOpenTick = GetTickCount();
  RunFlashRx();
  // Taken again after the window closes. The first time stamp may be minutes old by then, and the
  // pause would already be over.
  FlashOpenTick = GetTickCount();
  if (!shutDown_) Timer_ctrl->Enabled = true;
}

void TAfeFrameMain::CloseServiceDialogs() {
  // Both dialogs go with the link, the offset dialog as the checksum one.
  if (g_AfeFrameServices.CloseChecksumErrorWindow) g_AfeFrameServices.CloseChecksumErrorWindow();
  if (g_AfeFrameServices.CloseOffsetErrorWindow) g_AfeFrameServices.CloseOffsetErrorWindow();
}

// ---------------------------------------------------------------- firmware window
namespace {

// The firmware download of the AFE line: over USB, one device code to
// stamp, no sizes shown or listed; the drive's identity arrives under the
// AFE record's lock.
const uint32_t kStampCodes[1] = {0xAFEC0490u};
// Only a pointer to kStampCodes is passed, so StampCount has to match the length of that array.
// The lock is given by address, so the download uses the AFE record's own lock and not a copy.
const DevFlashLine kFlashLine{.UsbDownload = true, .Choice = &Settings.FlashChoiceOther, .StampCodes = kStampCodes,
                              .StampCount = 1, .IdentityLock = &_AFE.ImageLock, .SizeRow = nullptr};

}  // namespace

void AfeInstallFlashFrame() {
  // Static, so the record outlives this call and a pointer kept to it stays valid. Its functions
  // look up AfeFrameMain each time they run, so the installation may be done before a frame exists
  // and survives its exchange.
  static DevFlashFrameHost h;
  h.connectUsb = [](uint8_t mode) {
    if (AfeFrameMain) return AfeFrameMain->AfeConnectUsb(mode);
    // Without a frame there is nothing to connect with: the user is told, and false reports the
    // failure to the caller.
    ShowFunctionNotAvailable();
    return false;
  };
  h.disconnectUsb = [] {
    if (AfeFrameMain) AfeFrameMain->DoDisconnect();
  };
  h.disconnect = [] {
    if (AfeFrameMain) AfeFrameMain->Disconnect();
  };
  h.deviceCombo = []() -> TComboBox* { return AfeFrameMain ? AfeFrameMain->ComboBox_com : nullptr; };
  h.releaseForcing = [] {
    if (AfeFrameMain) AfeFrameMain->ResetForcingButtons();
  };
  // The line's data and its frame functions are registered under the same device key and belong
  // together, so both calls have to name kDeviceAfe.
  DevFlashLines().Install(kDeviceAfe, kFlashLine);
  DevFlashLineFrames().Install(kDeviceAfe, h);
}
