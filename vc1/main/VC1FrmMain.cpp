/*
 * Runs the main VC1 frame: it builds the toolbars, prepares the link and the drive images, shows
 * the parameter pages and decides whether the program may close. The constructor ends in Init;
 * FrameStart then puts the model in force, fills the page tree and starts the two timers. Buttons
 * and menus mostly pass their work to callbacks in g_Vc1FrameServices. Drive images and status are
 * shared with the link thread and are accessed here under ImageLock, while link flags and counters
 * are read atomically. On closing, the timers stop first, then the link, and only then are the
 * page and tool windows freed.
 */
#include "vc1/main/VC1FrmMain.h"

#include <cstring>
#include <mutex>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/FrameGlyphs.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/msg/ImageHandoff.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Buttons.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageFrameHooks.h"
#include "vc1/tree/Vc1PageTree.h"

#include "core/texts/ToolWindowTexts.h"

TVC1FrameMain* VC1FrameMain = nullptr;
Vc1FrameServices g_Vc1FrameServices;
uint8_t Vc1DriveStateIndicator = 0;

namespace {

Vc1LinkState& L() { return _VC1.Link; }

// ---------------------------------------------------------------- texts
using frameparts::kTxtVersion;
using frameparts::kTxtSaveData;
const LangText4 kTxtNotStored = {{L"Dati non salvati nel drive: il programma resta aperto.",
                                  L"Data not stored in the drive: the program stays open.",
                                  L"Données non enregistrées dans le variateur : le programme reste ouvert.",
                                  L"数据未保存到驱动器：程序保持打开。"}};
const LangText4 kTxtStoreTimedOut = {
    {L"Il drive non ha confermato il salvataggio in tempo.", L"The drive did not confirm the store in time.",
     L"Le variateur n'a pas confirmé l'enregistrement à temps.", L"驱动器未及时确认保存。"}};
const LangText4& kTxtComOk = stbartext::kComOk;
const LangText4& kTxtComOff = stbartext::kComOff;
const LangText4& kTxtComEr = stbartext::kComEr;
using frameparts::kTxtConnect;
using frameparts::kTxtDisconnect;
using frameparts::kTxtPrint;
using frameparts::kTxtPreview;
const LangText4& kTxtDefaults = frameparts::kTxtSendDefaults;
const LangText4& kTxtSend = frameparts::kTxtSendData;
const LangText4& kTxtSensor = frameparts::kTxtSensorTuning;
const LangText4 kTxtLoadDrive = {
    {L"Carica i dati da file", L"Load data from file", L"Charger les données depuis un fichier", L"从文件加载数据"}};
const LangText4 kTxtSaveDrive = tooltext::kSaveDataToFile;
const LangText4 kTxtLoadMotor = {{L"Carica i dati motore da file", L"Load the motor data from file",
                                  L"Charger les données moteur depuis un fichier", L"从文件加载电机数据"}};
const LangText4 kTxtSaveMotor = tooltext::kSaveTheMotorDataOnFile;
const LangText4& kTxtDriveDefaults = frameparts::kTxtLoadDefaultData;
const LangText4 kTxtMotorDefaults = {{L"Carica i dati motore default", L"Load the default motor",
                                      L"Charger le moteur par défaut", L"加载默认电机"}};
using frameparts::kTxtState;
const LangText4& kTxtOscilloscope = frameparts::kTxtScope;
using frameparts::kTxtScopeFile;

// Upper limit of the close hold; a queue that does not drain cannot keep the program open longer
// than this.
constexpr uint32_t kCloseHoldMs = 2000;

// The close hold of a closing positioning test.
struct CloseHold {
  bool armed = false;
  // When false, the next CheckPendingClose ends the hold; when true, it also waits for the send
  // queue, within kCloseHoldMs.
  bool untilQueueEmpty = false;
  uint32_t startTick = 0;
} g_hold;

bool ThreadRuns() { return L().LinkState.load() == kLinkRunning; }
uint8_t Flags0() { return L().LinkFlags[0].load(); }
// An atomic OR sets the bits without losing others that another thread changes in the same byte at
// that moment.
void Set0(uint8_t m) { L().LinkFlags[0].fetch_or(m); }
void Set1(uint8_t m) { L().LinkFlags[1].fetch_or(m); }
bool AutoSave() { return (Settings.Vc1Options & OPT_AUTOSAVE) != 0; }

// The page node selected for the view in use.
const PageNode* ShownPage() {
  // Index 1 selects the second view and any other value falls back to view 0. The node is null
  // until a page has been selected, so callers test it.
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  return _VC1.CurrentPageNode[view];
}

}  // namespace

// ================================================================== free functions
unsigned Vc1DriveModel() { return (Settings.Vc1Options & OPT_MODEL_MASK) == 0x08 ? 1u : 0u; }

// An unknown code gives -1, which makes ModelFromProductCode leave the chosen model as it is.
int Vc1ModelOfProductCode(uint32_t code) {
  if (code == kVc1ProductFirst) return 0;
  if (code == kVc1ProductSecond) return 1;
  return -1;
}

// The states are tested in order of precedence: no running thread, then a linked drive, then the
// error flag. A running thread at 57600 with neither flag set shows just " [57600]", so the speed
// in use can be seen while the link is still being sought.
UnicodeString Vc1LinkCellText() {
  if (!ThreadRuns()) return Tx(kTxtComOff);
  const uint8_t f = Flags0();
  const uint32_t baud = L().BaudRate.load();
  if (f & VC1_LF0_LINKED) return UnicodeString(Tx(kTxtComOk)) + L" [" + std::to_wstring(baud) + L"]";
  return UnicodeString((f & VC1_LF0_COM_ERROR) ? Tx(kTxtComEr) : L"") + L" [" + std::to_wstring(baud) + L"]";
}

// Stays empty unless the link is in mode 1, running and linked. The boot loader is tested before
// compatibility, so its version is shown even for a drive not recognised as compatible. Alarms
// come next, and the plain OK text is left for a compatible drive without any.
UnicodeString Vc1MessageCellText() {
  const uint8_t f = Flags0();
  if (L().LinkMode.load() != 1 || !ThreadRuns() || !(f & VC1_LF0_LINKED)) return L"";
  uint16_t flags;
  uint32_t alarms;
  {
    // Flags and alarm word are copied together so that they match; the text is built after the
    // lock is released.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    flags = _VC1.Status.Flags;
    alarms = _VC1.Status.AlarmWord;
  }
  if (flags & VC1_ST_BOOT_LOADER) {
    // The second number is padded to two digits: 1 and 5 give "1.05".
    wchar_t v[16];
    std::swprintf(v, 16, L"%u.%02u", L().BootLoaderVersion[0].load(), L().BootLoaderVersion[1].load());
    return UnicodeString(L"BootLoader Control ") + v;
  }
  if (!(f & VC1_LF0_COMPATIBLE)) return L"";
  if (alarms) {
    // An alarm word whose link flag is not set yet leaves the cell blank rather than showing OK.
    if (!(f & VC1_LF0_ALARM)) return L"";
    const uint8_t code = Vc1FirstAlarmCodeOf(alarms);
    if (code == kVc1AlarmUnnamed) return L"-----";
    // The low six bits hold the alarm's bit number, counted from 0, while the text counts from 1:
    // bit 5 is shown as [6].
    const unsigned bit = code & 0x3F;
    return UnicodeString((code & kVc1AlarmFaultFlag) ? L" AL - " : L" WR - ") + Vc1AlarmName(bit, UiLang()) + L" [" +
           std::to_wstring(bit + 1) + L"]";
  }
  return Tx(kTxtComOk);
}

void Vc1ReloadCurrentPage() {
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  if (const PageNode* p = ShownPage(); p && p->PageLoad) p->PageLoad(static_cast<uint8_t>(view));
}

// While the hold is armed, FrameCanClose answers 0 and keeps the close request pending. Arming
// again restarts the time from the present tick.
void Vc1ArmCloseHold(bool untilQueueEmpty) {
  g_hold.armed = true;
  g_hold.untilQueueEmpty = untilQueueEmpty;
  g_hold.startTick = GetTickCount();
}

void Vc1OnDefaultsSent() {
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // Copies the 2380 bytes from 28 to 2407 of the defaults in image 5. The first 28 bytes of
    // image 0 and whatever lies from 2408 on keep their values.
    std::memcpy(_VC1.DriveImage[0] + 28, _VC1.DriveImage[5] + 28, 2408 - 28);
    // Image 2 is made equal to the new image 0, which is why the changed flag can be cleared just
    // below.
    std::memcpy(_VC1.DriveImage[2], _VC1.DriveImage[0], kVc1ImageSize);
  }
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  if (_VC1.Stbar) _VC1.Stbar->Redraw();
  if (_VC1.CurrentPageNode[0] && VC1FrameMain) {
    // A new control type brings its own subtree; the page shown reloads.
    VC1FrameMain->ReloadAfterDefaults();
  }
  // The next tick runs the image-receipt steps again (pages, model, buttons).
  Set1(VC1_LF1_IMAGE_READ);
  Vc1ReadAlarmLog();
}

// Image 0 already holds what was sent, so only its reference copy in image 2 and the changed flag
// follow. Unlike after sending defaults, the shown page needs no reload.
void Vc1OnDriveDataSent() {
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[2], _VC1.DriveImage[0], kVc1ImageSize);
  }
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  if (_VC1.Stbar) _VC1.Stbar->Redraw();
}

TMainFrame* NewVC1FrameMain(TComponent* owner) {
  // The global is assigned once the constructor has returned, so hooks that test it for null skip
  // the frame while it is still being built.
  VC1FrameMain = new TVC1FrameMain(owner);
  return VC1FrameMain;
}

// ================================================================== creation
TVC1FrameMain::TVC1FrameMain(TComponent* AOwner)
    : TMainFrameShell(AOwner, LINE_VC1, _VC1.Stbar, Vc1MainStatusCells(), Settings.Vc1Options) {
  Name = L"VC1FrameMain";
  // The page host holds the pages only; the line's name is in the title.
  Label_line->Parent = Panel_top;
  Label_line->Visible = false;
  // Room on the top row for the tool buttons beside the selector.
  Panel_top->Height = 34;
  ComboBox_porta_com = PlacedControl<TComboBox>(this, Panel_top, 202, 5, 110, 22);
  // A device path may be typed too (a USB-serial adapter, a pseudo-terminal).
  ComboBox_porta_com->Style = csDropDown;
  ComboBox_porta_com->OnChange = Bind(this, &TVC1FrameMain::ComboBox_porta_comChange);
  int x = 316;
  // Returns the present left edge and moves x on by the width plus a 2-pixel gap: the first
  // 70-pixel button lies at 316, the second at 388. The calls must therefore stand in
  // left-to-right order.
  auto next = [&x](int w) {
    const int at = x;
    x += w + 2;
    return at;
  };
  BitBtn_connect = NewToolButton(this, Panel_top, next(70), 3, 70, Bind(this, &TVC1FrameMain::BitBtn_connectClick));
  BitBtn_disconnect =
      NewToolButton(this, Panel_top, next(70), 3, 70, Bind(this, &TVC1FrameMain::BitBtn_disconnectClick));
  BitBtn_connect->Name = L"BitBtn_connect";
  BitBtn_disconnect->Name = L"BitBtn_disconnect";
  BitBtn_disconnect->Enabled = false;
  // The file and print buttons: the glyph buttons every line's frame has,
  // in groups (print; drive data; motor data).
  auto tool = [&](FrameGlyph glyph, const wchar_t* name, TNotifyEvent onClick) {
    TBitBtn* b = NewGlyphButton(this, Panel_top, glyph, name);
    b->SetBounds(next(28), 3, 28, 26);
    b->OnClick = std::move(onClick);
    return b;
  };
  x += 6;
  BitBtn_preview = tool(FrameGlyph::Preview, L"BitBtn_preview", [this](TObject* s) { MenuPrintPreview(s); });
  BitBtn_print = tool(FrameGlyph::Print, L"BitBtn_print", [this](TObject* s) { MenuPrint(s); });
  BitBtn_preview->Enabled = false;
  BitBtn_print->Enabled = false;
  x += 6;
  BitBtn_open_dati_drive_def = tool(FrameGlyph::DriveDefault, L"BitBtn_open_dati_drive_def",
                                    Bind(this, &TVC1FrameMain::BitBtn_open_dati_drive_defClick));
  BitBtn_load_dati_drive = tool(FrameGlyph::DriveLoad, L"BitBtn_load_dati_drive", [this](TObject* s) { MenuLoadDrive(s); });
  BitBtn_salva_dati_drive = tool(FrameGlyph::DriveSave, L"BitBtn_salva_dati_drive", [this](TObject* s) { MenuSaveDrive(s); });
  x += 6;
  BitBtn_open_dati_motor_def = tool(FrameGlyph::MotorDefault, L"BitBtn_open_dati_motor_def",
                                    Bind(this, &TVC1FrameMain::BitBtn_open_dati_motor_defClick));
  BitBtn_load_dati_motor = tool(FrameGlyph::MotorLoad, L"BitBtn_load_dati_motor", [this](TObject* s) { MenuLoadMotor(s); });
  BitBtn_salva_dati_motor = tool(FrameGlyph::MotorSave, L"BitBtn_salva_dati_motor", [this](TObject* s) { MenuSaveMotor(s); });
  // These stay grey, like preview, print and the oscilloscope, until SetImageButtons enables the
  // whole group.
  BitBtn_salva_dati_drive->Enabled = false;
  BitBtn_salva_dati_motor->Enabled = false;

  BuildRemoteToolbars();
  // The drive tools lead the second row, as on the other lines' frames:
  // state, oscilloscope, oscilloscope file; send defaults, send all,
  // sensor tuning. The remote-control bars follow them.
  ToolBar_tools = new TToolBar(this);
  ToolBar_tools->Name = L"ToolBar_tools";
  ToolBar_tools->Parent = Panel_toolbars;
  ToolBar_tools->Align = alNone;
  ToolBar_tools->Wrapable = false;
  ToolBar_tools->ButtonHeight = 28;
  auto drive = [&](FrameGlyph glyph, const wchar_t* name, void (TVC1FrameMain::*click)(TObject*)) {
    TBitBtn* b = NewGlyphButton(this, ToolBar_tools, glyph, name);
    b->OnClick = Bind(this, click);
    return b;
  };
  BitBtn_stato = drive(FrameGlyph::State, L"BitBtn_stato", &TVC1FrameMain::BitBtn_statoClick);
  BitBtn_oscx = drive(FrameGlyph::Scope, L"BitBtn_oscx", &TVC1FrameMain::BitBtn_oscxClick);
  BitBtn_oscx->Enabled = false;
  BitBtn_oscx_open = drive(FrameGlyph::ScopeOpen, L"BitBtn_oscx_open", &TVC1FrameMain::BitBtn_oscx_openClick);
  NewToolSeparator(this, ToolBar_tools);
  BitBtn_carica_default = drive(FrameGlyph::SendDefault, L"BitBtn_carica_default", &TVC1FrameMain::BitBtn_carica_defaultClick);
  BitBtn_invia = drive(FrameGlyph::SendAll, L"BitBtn_invia", &TVC1FrameMain::BitBtn_inviaClick);
  BitBtn_tar_sensor_pos = drive(FrameGlyph::SensorTuning, L"BitBtn_tar_sensor_pos", &TVC1FrameMain::BitBtn_tar_sensor_posClick);
  for (TBitBtn* b : {BitBtn_carica_default, BitBtn_invia, BitBtn_tar_sensor_pos}) b->Enabled = false;
  NewToolSeparator(this, ToolBar_tools);
  // Six 28-pixel buttons, two 8-pixel separators and 2 pixels to spare make 186. A button added to
  // this bar must be counted here, because the remote bar's left edge is taken from this width.
  ToolBar_tools->SetBounds(0, 2, 6 * 28 + 2 * 8 + 2, 28);
  ToolBar_remoto_ctrl->Left = ToolBar_tools->Left() + ToolBar_tools->Width();
  LayoutRemoteToolbars();
  BuildMonitorPanel();
  TreeView_menu->OnChange = Bind(this, &TVC1FrameMain::TreeView_menuChange);
  // Both timers are created stopped, so no tick can run before FrameStart has filled the tree and
  // selected a page.
  Timer_com = new TTimer(this, 30, false, Bind(this, &TVC1FrameMain::Timer_comTimer));
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TVC1FrameMain::Timer_ctrlTimer));
  // The pages' requests to the frame.
  g_Vc1PageFrame.MotorTypeChanged = [](bool live) {
    if (!VC1FrameMain) return;
    VC1FrameMain->LayoutPositionPanel();
    if (live) VC1FrameMain->UpdateDataButtons(static_cast<uint8_t>(_VC1.EditRightsWord));
  };
  g_Vc1PageFrame.OutputFunctionsChanged = [] {
    if (VC1FrameMain) VC1FrameMain->shownIo_.valid = false;
  };
  // A double click on a diagram block opens its page in the block window
  // through the frame's service (the window is another unit's).
  g_Vc1DiagramShowBlockDialog = [](const PageNode* page, uint8_t view) {
    if (g_Vc1FrameServices.ShowBlockDialog) {
      g_Vc1FrameServices.ShowBlockDialog(page, view);
    } else {
      // With no block window to open, the page pointer is reset first, so it does not go on naming
      // a page that is not shown.
      Vc1BlockPage = nullptr;
      ShowFunctionNotAvailable();
    }
  };
  g_Vc1PageFrame.BusControlTypeChanged = [](uint8_t view) {
    Vc1RebuildControlSubtree(view);
    // For the main view, inverting all bits makes the remembered flags differ from their former
    // value, for example 0x0003 becomes 0xFFFC. Status flags that have not changed then still
    // compare as different.
    if (view == 0 && VC1FrameMain)
      VC1FrameMain->shownStatusFlags_ = static_cast<uint16_t>(~VC1FrameMain->shownStatusFlags_);
  };
  // Init comes last because it fills the port combo, which must exist by then.
  Init();
}

TVC1FrameMain::~TVC1FrameMain() {
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
  if (!shutDown_) {
    // Destroyed without its shut-down (the window went first): the link
    // threads must not outlive the records they write into.
    SerialClose();
  }
  // With no frame to take them in, the link thread's writes go straight in.
  Vc1ImageHandoff().Release();
  // The tree is withdrawn only if it is this frame's own, so a tree registered later by another
  // owner stays in place.
  if (Vc1PageTreeView(0) == TreeView_menu) Vc1SetPageTreeView(0, nullptr);
  // The alarm window, the terminal and the I2t monitor live as long as the
  // frame, also when the frame goes without its shut-down.
  Vc1FreeAlarmList();
  if (!shutDown_) {
    frameparts::FreeToolWindows(g_Vc1FrameServices.Tools);
  }
  // These hooks capture this frame or reach it through the global. Emptying them keeps the serial
  // layer and the firmware window from calling into a destroyed frame.
  Vc1Hooks().PortListChanged = nullptr;
  Vc1FlashFrame().connect = nullptr;
  Vc1FlashFrame().disconnect = nullptr;
  Vc1FlashFrame().portCombo = nullptr;
  g_Vc1PageFrame = Vc1PageFrameHooks{};
  if (VC1FrameMain == this) VC1FrameMain = nullptr;
}

void TVC1FrameMain::Init() {
  // The records the frame keeps are cleared; the link's own objects are
  // rebuilt below.
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memset(&_VC1.Status, 0, sizeof _VC1.Status);
  }
  _VC1.Vc1RemoteFlags = 0;
  Vc1DriveStateIndicator = 0;
  g_hold = CloseHold{};
  Vc1CreateAlarmList();
  Vc1ClearAlarmList();
  Vc1IoInputs = 0;
  frameparts::CallIfFilled(g_Vc1FrameServices.Tools.CreateTerminal);
  SerialResetGlobals();
  Vc1BuildDriveSizeTables();
  Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableOfModel(0));
  L().LinkMode.store(1);
  L().RequestedMode.store(1);
  fullRedraw_ = true;
  // The first product code belongs to model 0, in step with the size table put in force above.
  L().DeviceCode.store(kVc1ProductFirst);
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // Images 0 to 3 start with identical defaults for size 0 and voltage 0, so a comparison
    // between them finds no difference. The remembered size and voltage are set to the same zeros
    // below.
    for (int v : {0, 1, 2, 3}) Vc1SetDefaultDriveData(_VC1.DriveImage[v], 0, 0);
  }
  rememberedSize_ = 0;
  rememberedVoltage_ = 0;
  _VC1.Vc1FlashData.FirstCheck = 0;
  _VC1.Vc1FlashData.ImageLoaded = 0;
  // The port combo follows the serial layer's list of device names.
  Vc1Hooks().PortListChanged = [this](const std::vector<std::string>& ports) { FillPortCombo(ports); };
  // The hook is already in place, so a change found by this refresh reaches the combo. The
  // explicit fill that follows covers a refresh that reports nothing.
  SerialRefreshPortList();
  FillPortCombo(SerialPortSet());
  SerialCreateSyncObjects();
  Settings.SerialBaudRate = 57600;
  // The firmware window reaches the link through this frame.
  Vc1FlashFrame().connect = [](uint8_t mode) { return VC1FrameMain && VC1FrameMain->Connect(mode); };
  Vc1FlashFrame().disconnect = [] {
    if (VC1FrameMain) VC1FrameMain->Disconnect();
  };
  // May give null when no frame exists; users of the hook have to test the result.
  Vc1FlashFrame().portCombo = [] { return VC1FrameMain ? VC1FrameMain->ComboBox_porta_com : nullptr; };
  Vc1FlashFrame().paintLinkCell = &DrawVc1LinkCell;
}

void TVC1FrameMain::FrameStart() {
  TMainFrameShell::FrameStart();
  // Cleared before the tree is filled, so the first SwitchPage finds no earlier page to leave.
  _VC1.CurrentPageNode[0] = _VC1.CurrentPageNode[1] = nullptr;
  // The identity takes the model index, 0 or 1, but the size table takes the masked option bits, 0
  // or 0x08. The two arguments must not be swapped.
  Vc1SetModelIdentity(Vc1DriveModel());
  Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableOfModel(Settings.Vc1Options & OPT_MODEL_MASK));
  // The oscilloscope works on the line's own channels and on the catalogue
  // of its model, whichever line was shown before.
  _OscxVar.LiveConfig = Settings.OscLineConfig[0];
  ApplyOscilloscopeModel();
  Vc1SetPageTreeView(0, TreeView_menu);
  Vc1FillPageTree(TreeView_menu, Vc1RootPageList(), nullptr, 0);
  SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
  // The first tick paints the disconnected state.
  Set0(VC1_LF0_PORT_CONNECTED);
  UpdateDataButtons(0);
  // Started last: from here on the ticks may rely on the tree, the selected page and the model
  // tables.
  Timer_com->Enabled = true;
  Timer_ctrl->Enabled = true;
}

void TVC1FrameMain::StartLine(bool) {
  TFormMain* m = FormMain;
  // The line before may have greyed these (the VC2 line over Ethernet has
  // no firmware download and a fixed model): the VC1 firmware goes over
  // the serial link, and its models are chosen until a drive connects.
  m->SetFlashWriteEnabled(true);
  m->Menu_TipoDrive1->Enabled = true;
  m->Menu_ZEB->Visible = false;
  // Marks the stored model in the menu. Menu_BRASKY stands for model 1 and Menu_KELVO for model 0,
  // the same pairing that ModelFromProductCode uses.
  if (Vc1DriveModel() == 1)
    m->Menu_BRASKY->Checked = true;
  else
    m->Menu_KELVO->Checked = true;
}

void TVC1FrameMain::FrameLanguage(unsigned lang) {
  TMainFrameShell::FrameLanguage(lang);
  SetMenuTexts();
  SetToolbarTexts();
  SetMonitorTexts();
  SetRemoteTexts();
  // The tree texts are changed only while this frame's tree is the one registered for view 0; the
  // page texts follow whichever view is in use.
  if (Vc1PageTreeView(0) == TreeView_menu) Vc1RetextPageTree(0, lang);
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  if (const PageNode* p = ShownPage(); p && p->PageTexts) p->PageTexts(static_cast<uint8_t>(view));
  if (view == 0) {
    // The page shows its values again in the new language.
    shown_.valid = false;
    if (const PageNode* p = ShownPage(); p && p->PageLoad) p->PageLoad(0);
  }
  if (VC1Form_allarmi) VC1Form_allarmi->SetLanguageTexts();
  if (g_Vc1FrameServices.I2tMonitorTexts) g_Vc1FrameServices.I2tMonitorTexts();
  DrawInOutImages(ImageValidNow() ? 1 : 0);
  RedrawBar();
}

void TVC1FrameMain::SetToolbarTexts() {
  BitBtn_connect->Caption = Tx(kTxtConnect);
  BitBtn_disconnect->Caption = Tx(kTxtDisconnect);
  // Each hint is looked up again on a language change, so a new tool button needs a row here or
  // its hint stays in the old language.
  const std::pair<TBitBtn*, const LangText4*> hints[] = {
      {BitBtn_connect, &kTxtConnect},
      {BitBtn_disconnect, &kTxtDisconnect},
      {BitBtn_preview, &kTxtPreview},
      {BitBtn_print, &kTxtPrint},
      {BitBtn_carica_default, &kTxtDefaults},
      {BitBtn_invia, &kTxtSend},
      {BitBtn_tar_sensor_pos, &kTxtSensor},
      {BitBtn_load_dati_drive, &kTxtLoadDrive},
      {BitBtn_salva_dati_drive, &kTxtSaveDrive},
      {BitBtn_load_dati_motor, &kTxtLoadMotor},
      {BitBtn_salva_dati_motor, &kTxtSaveMotor},
      {BitBtn_open_dati_drive_def, &kTxtDriveDefaults},
      {BitBtn_open_dati_motor_def, &kTxtMotorDefaults},
      {BitBtn_stato, &kTxtState},
      {BitBtn_oscx, &kTxtOscilloscope},
      {BitBtn_oscx_open, &kTxtScopeFile},
  };
  for (const auto& [b, t] : hints) b->Hint = Tx(*t);
}

void TVC1FrameMain::ShowProgramTitle() {
  // The minor version is padded to two digits, so major 2 with minor 5 reads "2.05" and cannot be
  // taken for 2.5.
  const UnicodeString version = UnicodeString(Tx(kTxtVersion)) + L": " + std::to_wstring(kVc1DataVersionMajor) + L"." +
                                (kVc1DataVersionMinor < 10 ? L"0" : L"") + std::to_wstring(kVc1DataVersionMinor);
  const bool second = Vc1DriveModel() == 1;
  const UnicodeString tail = second ? UnicodeString(L"[TOR]") + L" " + version : UnicodeString(L"[TOR060] ") + version;
  FormMain->Caption = UnicodeString(BrandText(BRAND_PROGRAM_TITLE)) + tail;
  FormMain->Menu_Ver_Drive->Caption = second ? L"TOR Drive" : L"TOR060 Drive";
}

// ================================================================== model
void TVC1FrameMain::ApplyModel(TTreeView* tree) {
  // The model pages of the tree ("Resistenza frenatura", "Ventola") follow
  // the model and the service rights.
  if (tree && (tree == Vc1PageTreeView(0) || tree == Vc1PageTreeView(1))) {
    Vc1ApplyModelPages(tree);
    // Changing the model pages can affect the selected node, so the page shown is matched to the
    // tree again. This is done for the main tree only, since the page host belongs to this frame.
    if (tree == TreeView_menu) SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
    if (FormMain) FormMain->PagesChanged(tree);
  }
  // From here on the model is read from Settings.Vc1Options. A caller must store the new model
  // bits before calling, and a null tree skips just the page part above.
  const unsigned model = Vc1DriveModel();
  Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableOfModel(model == 1 ? 0x08 : 0));
  Vc1SetModelIdentity(model);
  ApplyOscilloscopeModel();
  Vc1ReloadCurrentPage();
  ShowProgramTitle();
}

void TVC1FrameMain::ApplyOscilloscopeModel() {
  // The signal catalogue of the model, also in an open oscilloscope window.
  if (g_Vc1FrameServices.OscDriveModel)
    g_Vc1FrameServices.OscDriveModel(0, static_cast<uint8_t>(Settings.Vc1Options & OPT_MODEL_MASK));
}

// Makes the program follow the connected drive. An unknown code or the model already chosen
// returns at once, so repeated calls do not reload the page under the user.
void TVC1FrameMain::ModelFromProductCode() {
  const int wanted = Vc1ModelOfProductCode(L().DeviceCode.load());
  if (wanted < 0 || static_cast<unsigned>(wanted) == Vc1DriveModel()) return;
  // Replaces the model bits alone; the other options kept in the same byte, such as automatic
  // saving, survive.
  Settings.Vc1Options = static_cast<uint8_t>((Settings.Vc1Options & ~OPT_MODEL_MASK) | (wanted == 1 ? 0x08 : 0));
  if (wanted == 1)
    FormMain->Menu_BRASKY->Checked = true;
  else
    FormMain->Menu_KELVO->Checked = true;
  ApplyModel(TreeView_menu);
  // The offline editor's tree follows too.
  if (TTreeView* offline = Vc1PageTreeView(1)) ApplyModel(offline);
}

// ================================================================== closing
int TVC1FrameMain::FrameCanClose() {
  // Set before the services run, because closing the positioning test may arm the hold.
  // CheckPendingClose then knows that a close was asked for and repeats it.
  closeRequested_ = true;
  frameparts::CallIfFilled(g_Vc1FrameServices.Tools.CloseOscilloscope);
  if (g_Vc1FrameServices.ClosePositioningTest) g_Vc1FrameServices.ClosePositioningTest();
  if (g_hold.armed) return 0;  // CheckPendingClose closes once the hold ends
  const int r = AskSaveData();
  // 2 is the one answer that lets the window go, and the frame is shut down right here. With any
  // other answer the timers and the link keep running.
  if (r == 2) {
    closeRequested_ = false;
    FrameShutdown();
  } else {
    closeRequested_ = false;
  }
  return r;
}

// A question (its icon), as the VC1 frame has always asked it. The store
// answers within kVc1StoreLimitMs; anything but a kept store is said here
// and the program stays open.
const frameparts::CloseQuestionLine kVc1CloseQuestion = {
    [] { return (Flags0() & VC1_LF0_LINKED) != 0; },
    &AutoSave,
    [] { return (_VC1.Vc1RemoteFlags & kVc1ImageChanged) != 0; },
    MB_ICONQUESTION,
    [] {
      using frameparts::SaveAllResult;
      // A service that was not installed is told apart from a store that failed.
      if (!g_Vc1FrameServices.SaveAllData) return SaveAllResult::Unavailable;
      switch (g_Vc1FrameServices.SaveAllData(kVc1StoreLimitMs)) {
        case Vc1StoreResult::Stored:
          return SaveAllResult::Stored;
        case Vc1StoreResult::TimedOut:
          return SaveAllResult::TimedOut;
        // Every result other than Stored and TimedOut lands here, so a value added to the
        // enumeration later does not pass as saved.
        default:
          return SaveAllResult::NotStored;
      }
    },
    &kTxtNotStored,
    &kTxtStoreTimedOut};

int TVC1FrameMain::AskSaveData() { return frameparts::AskSaveBeforeClose(kVc1CloseQuestion); }

void TVC1FrameMain::FrameShutdown() {
  // Both FrameCanClose and the owner may ask for the shut-down, so a repeated call must do
  // nothing.
  if (shutDown_) return;
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
  // The positioning test restores the drive while the link still runs.
  if (g_Vc1FrameServices.ClosePositioningTest) g_Vc1FrameServices.ClosePositioningTest();
  // The link ends before the page and the tool windows are freed, so its threads are no longer
  // running while those go away.
  SerialClose();
  // The line's oscilloscope channels are kept with the settings saved below.
  Settings.OscLineConfig[0] = _OscxVar.LiveConfig;
  // The page is destroyed while its node is still known. The pointer is then cleared so that
  // ShownPage cannot return a page that is gone.
  if (const PageNode* p = _VC1.CurrentPageNode[0]; p && p->PageDestroy) p->PageDestroy(0);
  _VC1.CurrentPageNode[0] = nullptr;
  Vc1FreeAlarmList();
  frameparts::FreeToolWindows(g_Vc1FrameServices.Tools);
  TMainFrameShell::FrameShutdown();
}

void TVC1FrameMain::CheckPendingClose() {
  if (!g_hold.armed) return;
  // Without a port, a running thread or a linked drive the queue cannot drain, so waiting would be
  // pointless and the hold ends at once.
  const bool linkGone = !L().Port || !ThreadRuns() || !(Flags0() & VC1_LF0_LINKED);
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
  // it gives 512 ms.
  if (!linkGone && GetTickCount() - g_hold.startTick < kCloseHoldMs && g_hold.untilQueueEmpty) {
    const uint16_t queued = L().QueueCount.load();
    // One queued entry counts as drained while an oscilloscope capture is active. So 2 entries
    // wait, 1 waits only without a capture, and 0 ends the hold.
    if (queued > 1 || (queued == 1 && !_OscxVar.CaptureActive.load())) return;
  }
  // Cleared before Close is called, because closing leads back to FrameCanClose, which answers 0
  // as long as the hold is armed.
  g_hold = CloseHold{};
  if (closeRequested_) {
    closeRequested_ = false;
    FormMain->Close();
  }
}

// ================================================================== menus
using frameparts::CallService;

void TVC1FrameMain::MenuLoadDrive(TObject*) { CallService(g_Vc1FrameServices.Files.OpenDriveFile, UnicodeString()); }
void TVC1FrameMain::MenuSaveDrive(TObject*) { CallService(g_Vc1FrameServices.Files.SaveDriveFile); }
void TVC1FrameMain::MenuLoadMotor(TObject*) { CallService(g_Vc1FrameServices.Files.OpenMotorFile, UnicodeString()); }
void TVC1FrameMain::MenuSaveMotor(TObject*) { CallService(g_Vc1FrameServices.Files.SaveMotorFile); }
void TVC1FrameMain::BitBtn_open_dati_drive_defClick(TObject*) { CallService(g_Vc1FrameServices.Files.OpenDefaultDriveData); }
void TVC1FrameMain::BitBtn_open_dati_motor_defClick(TObject*) { CallService(g_Vc1FrameServices.Files.OpenDefaultMotorData); }
void TVC1FrameMain::MenuPrintPreview(TObject*) {
  // The argument tells the shared print service to preview (1) or to print (0).
  CallService(g_Vc1FrameServices.PrintDriveParameters, static_cast<uint8_t>(1));
}
void TVC1FrameMain::MenuPrint(TObject*) { CallService(g_Vc1FrameServices.PrintDriveParameters, static_cast<uint8_t>(0)); }
void TVC1FrameMain::MenuMonitorI2t() { CallService(g_Vc1FrameServices.Tools.ShowI2tMonitor); }
void TVC1FrameMain::MenuTerminal() { CallService(g_Vc1FrameServices.Tools.ShowTerminal); }
void TVC1FrameMain::MenuFlashWrite() { CallService(g_MainFormServices.ShowVc1Flash); }

// After the service password: the folder and the model pages appear at once.
void TVC1FrameMain::FrameRevealServiceFolder() {
  if (Vc1PageTreeView(0) != TreeView_menu) return;
  Vc1RevealServiceFolder(TreeView_menu, 0);
  SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
}

// ================================================================== data buttons
Vc1EditState TVC1FrameMain::GetEditState(uint8_t b) const { return Vc1EditStateOf(b); }

// The byte carries the edit rights. The motor type is read from image 0, so after a change of
// motor type this has to run again, as the MotorTypeChanged hook does for live data.
void TVC1FrameMain::UpdateDataButtons(uint8_t b) {
  const bool editable = GetEditState(b).editable;
  BitBtn_carica_default->Enabled = editable;
  BitBtn_invia->Enabled = editable;
  FormMain->Menu_CaricaDefault->Enabled = editable;
  FormMain->Menu_tar_sensor_pos->Enabled = editable;
  uint16_t motorType;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    motorType = Vc1MotorType(_VC1.DriveImage[0]);
  }
  // Motor type 2 keeps this button grey whatever the edit rights are.
  BitBtn_tar_sensor_pos->Enabled = editable && motorType != 2;
}

void TVC1FrameMain::BitBtn_carica_defaultClick(TObject*) {
  // The link may have dropped since the buttons were last updated, so the flag is tested again at
  // the click.
  if (!(Flags0() & VC1_LF0_COMPATIBLE)) return;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // The defaults are built for the remembered drive size and voltage. Image 5 keeps them as
    // built, because Vc1OnDefaultsSent later copies from it; the version prepared for sending is
    // made in image 6.
    Vc1SetDefaultDriveData(_VC1.DriveImage[5], rememberedSize_, rememberedVoltage_);
    std::memcpy(_VC1.DriveImage[6], _VC1.DriveImage[5], kVc1ImageSize);
    PrepareDriveImageForSend(_VC1.DriveImage[6]);
  }
  // Called after the lock is released: the mutex is not recursive, so a service that takes
  // ImageLock itself would otherwise block here.
  CallService(g_Vc1FrameServices.SendDefaultData);
}

void TVC1FrameMain::BitBtn_inviaClick(TObject*) {
  if (!(Flags0() & VC1_LF0_COMPATIBLE)) return;
  // The image must be prepared before the service starts sending it.
  Vc1PrepareImageSend();
  CallService(g_Vc1FrameServices.SendDriveData);
}

void TVC1FrameMain::BitBtn_tar_sensor_posClick(TObject*) {
  if (!(Flags0() & VC1_LF0_COMPATIBLE)) return;
  uint32_t alarms;
  uint16_t feedback;
  {
    // Alarm word and feedback type are copied under one lock, and the tuning start then works on
    // the copies without holding up the link thread.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    alarms = _VC1.Status.AlarmWord;
    feedback = Vc1FeedbackType(_VC1.DriveImage[0]);
  }
  frameparts::StartSensorTuning(alarms, feedback, g_Vc1FrameServices.PositionSensorTuning);
}

void TVC1FrameMain::BitBtn_statoClick(TObject*) { Vc1ShowAlarmList(); }

void TVC1FrameMain::SetImageButtons(bool on) {
  // The buttons and the matching menu items change together, so an action greyed on the toolbar
  // cannot still be chosen from the menu.
  for (TBitBtn* b : {BitBtn_preview, BitBtn_print, BitBtn_salva_dati_drive, BitBtn_salva_dati_motor, BitBtn_oscx})
    b->Enabled = on;
  TFormMain* m = FormMain;
  for (TMenuItem* i : {m->Menu_AnteprimadiStampa, m->Menu_Stampa, m->Menu_Salva_Drive, m->Menu_Salva_Motore})
    i->Enabled = on;
}

// ================================================================== pages
void TVC1FrameMain::RebuildControlSubtree() {
  if (Vc1PageTreeView(0) != TreeView_menu) return;
  // Rebuilding can replace nodes under the selection, so SwitchPage has to follow before the
  // current node is used again.
  Vc1RebuildControlSubtree(0);
  SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
}

void TVC1FrameMain::ReloadAfterDefaults() {
  uint16_t type;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    type = Vc1ControlType(_VC1.DriveImage[0]);
  }
  // The subtree is rebuilt only when the control type differs from the one it was built for, which
  // leaves the tree undisturbed after most sends of the same type.
  if (static_cast<int32_t>(type) != Vc1SubtreeControlType(0)) RebuildControlSubtree();
  SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
  // Loaded even when the selection did not change, because the image behind the page did.
  if (const PageNode* p = _VC1.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
}

void TVC1FrameMain::TreeView_menuChange(TObject*, TTreeNode*) {
  // The event's arguments are not needed: SwitchPage gets the tree itself and updates the current
  // node passed to it.
  SwitchPage(TreeView_menu, 0, _VC1.CurrentPageNode[0], ScrollBox_Menu);
}
