// The VC2 main frame: components, start-up and shut-down, language texts,
// page tree events, the drive model, buttons and dropped files. The link,
// the cyclic refresh, the edit rights and the monitor are in
// Vc2FrmMainLink.cpp.
#include "vc2/main/VC2FrmMain.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <utility>

#include "core/Brand.h"
#include "core/CountsUnit.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/ServiceAccess.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/DroppedFirmware.h"
#include "core/forms/FrameGlyphs.h"
#include "core/forms/Fz_print.h"
#include "core/forms/IoImagePaint.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "links/Debugx.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/forms/ComboUsbAdapter.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PageLine.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/Vc2ShownPage.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/ControlDiagrams.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusDump.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

// Builds the main window of the drive line and turns its buttons, tree selections and dropped
// files into calls on a table of services. The constructor builds the controls, installs the page
// hooks and ends in InitVars, which clears the line record and starts the link; SetupAfterShow
// then fills the page tree, applies the drive model and starts the two timers. Shutdown does its
// work once, from CanClose or the destructor, whichever comes first. Status and drive images are
// shared with the link thread and guarded by ImageLock. Vc2FrameState keeps what was last drawn,
// so spoiling a copy there brings a redraw.
TVC2FrameMain* VC2FrameMain = nullptr;
// Holds the frame's copies of the status it drew last, with the drive size table in use. InitVars
// resets it as a whole, so a start value other than the default must be set after that reset.
Vc2FrameLineState Vc2FrameState{};
// An entry may be empty. The code here tests an entry before calling it directly, or hands it to a
// helper such as CallService or CallIfFilled; a new call should do the same.
Vc2FrameServices g_Vc2FrameServices;

void Vc2OpenCamEditor(uint16_t cam) {
  // Cams are numbered 0 to 7. A number outside that range falls back to cam 0, so 7 stays 7 and 8
  // becomes 0. The choice is stored even when there is no editor to open.
  _VC2.CamEditorCam = cam < 8 ? cam : 0;
  if (!g_Vc2PageServices.OpenCamEditor) {
    ShowFunctionNotAvailable();
    return;
  }
  g_Vc2PageServices.OpenCamEditor(_VC2.CamEditorCam);
}

namespace {

using frameparts::CallService;
using frameparts::FrameText;
using frameparts::NewNamed;

// ---------------------------------------------------------------- texts
const LangText4 kTxtTerminalNotReady = {{L"Terminale non ancora disponibile", L"Terminal not available yet",
                                         L"Terminal pas encore disponible", L"终端尚不可用"}};
using frameparts::kTxtSaveData;
// The sentence stops at "in" because FrameShowParameterDictionary adds a colon and the name of the
// page after it. A translation has to end so that a page name can follow.
const LangText4 kTxtFieldbusFirst = {
    {L"Prima di precedere impostare il tipo di fieldbus in", L"Before proceeding set the fieldbus type in",
     L"Avant de continuer, réglez le type de bus de terrain dans", L"继续之前请设置现场总线类型于"}};
const LangText4 kTxtRemoteIo = tooltext::kRemoteInputOutPut;
// The developer's CAN trace larger than any trace: the file named after it.
const LangText4 kTxtCanTraceTooLarge = {
    {L"File più grande di qualsiasi traccia CAN, non convertito: ",
     L"File larger than any CAN trace, not converted: ",
     L"Fichier plus grand que toute trace CAN, non converti : ", L"文件大于任何CAN跟踪，未转换："}};
const LangText4 kTxtNoPrinter = {
    {L"Nessuna Stampante Rilevata !", L"No Printer Detected !", L"Aucune imprimante détectée !", L"未检测到打印机 !"}};
using frameparts::kTxtVersion;

// Captions and hints of the frame in the four languages, in the order of
// the controls listed in SetLanguageTexts.
const FrameText kFrameTexts[] = {
    {false, frameparts::kTxtDriveSize},  // Panel_taglia_drive_str
    {false, frameparts::kTxtBus},  // Panel_bus_str
    {false, frameparts::kTxtInputs},  // GroupBox_Input
    {false, frameparts::kTxtOutputs},  // GroupBox_Output
    {true, frameparts::kTxtLoadDefaultData},  // BitBtn_open_dati_drive_def
    {true, frameparts::kTxtLoadDataFile},  // BitBtn_load_dati_drive
    {true, frameparts::kTxtSaveDataFile},  // BitBtn_salva_dati_drive
    {true,
     {{L"Carica i dati motore default", L"Load the default motor", L"Charger le moteur par défaut",
       L"加载默认电机数据"}}},  // BitBtn_open_dati_motor_def
    {true,
     {{L"Carica i dati motore da file", L"Load the motor data from file", L"Charger les données moteur d'un fichier",
       L"从文件加载电机数据"}}},  // BitBtn_load_dati_motor
    {true,
     {{L"Salva i dati motore su file", L"Save the motor data on file",
       L"Enregistrer les données moteur dans un fichier", L"将电机数据保存到文件"}}},  // BitBtn_salva_dati_motor
    {true, frameparts::kTxtScope},  // BitBtn_oscx
    {true, frameparts::kTxtScopeFile},  // BitBtn_oscx_open
    {true, frameparts::kTxtState},  // BitBtn_stato
    {true, frameparts::kTxtConnect},  // BitBtn_connect
    {true, frameparts::kTxtDisconnect},  // BitBtn_disconnect
    {true, frameparts::kTxtUsbDevices},  // ComboBox_com
    {true, frameparts::kTxtPreview},  // BitBtn_preview
    {true, frameparts::kTxtPrint},  // BitBtn_print
    {true, frameparts::kTxtSendDefaults},  // BitBtn_carica_default
    {true, frameparts::kTxtSendData},  // BitBtn_invia
    {true, frameparts::kTxtSensorTuning},  // BitBtn_tar_sensor_pos
    {false, frameparts::kTxtDataMonitor},  // GroupBoxmonitor_dati
    {false, drivetext::kMode},  // Panel_crtl_type_str
    {false, frameparts::kTxtCurrent},  // Panel_str_current
    {false, frameparts::kTxtTemperature},  // Panel_str_radtemp
    {false, {{L"Vel.[Mot]", L"Speed[Mot]", L"Vit.[Mot]", L"速度[电机]"}}},  // Panel_str_speed
    {false, frameparts::kTxtMenu},  // GroupBox_menu
    {false, {{L"Dati Azionamento", L"Drive Data", L"Données du variateur", L"驱动器数据"}}},  // GroupBox_dati_drive
    {true, frameparts::kTxtLocalControl},  // SpeedButton_bus_remote
    {false, frameparts::kTxtPowerP},  // Panel_str_power_P
    {false, frameparts::kTxtPowerQ},  // Panel_str_power_Q
    {false, frameparts::kTxtDataFile},  // Label_file_flash
};

// ---- hooks of the link layer that reach the frame
int DriveComboIndex() { return VC2FrameMain ? static_cast<int>(VC2FrameMain->ComboBox_com->ItemIndex) : 0; }

// Reached through a hook of the link layer, so it must cope with a frame that does not exist. The
// list is compared with the shown one first and replaced as a whole only when the items or the
// selection differ.
void FillDriveCombo(const std::vector<UnicodeString>& items, int selected) {
  if (!VC2FrameMain) return;
  TComboBox* c = VC2FrameMain->ComboBox_com;
  // The periodic search mostly finds the same drives: refilling the same
  // list would draw the combo and the tool bar around it again.
  bool same = c->Items->Count() == static_cast<int>(items.size()) && c->ItemIndex == selected;
  // The count was compared first, so the index stays inside the combo's list. The loop ends at the
  // first differing text because "same" is part of its condition.
  for (std::size_t i = 0; same && i < items.size(); ++i) same = c->Items->Get(static_cast<int>(i)) == items[i];
  if (same) return;
  c->Items->Clear();
  for (const auto& s : items) c->Items->Add(s);
  // Set after the items are in, because the index refers to the new list.
  c->ItemIndex = selected;
}

// Without a frame the answer is true, while DriveComboIndex falls back to 0 in the same case.
bool DriveComboEnabled() { return !VC2FrameMain || VC2FrameMain->ComboBox_com->Enabled(); }

void RepaintHook() { Vc2RepaintAllStatusBars(); }

TBitBtn* NewButton(TVC2FrameMain* owner, TWinControl* parent, FrameGlyph glyph, const wchar_t* name) {
  return NewGlyphButton(owner, parent, glyph, name);
}

}  // namespace

// Bit 0x40 of StateFlags marks data not yet saved. The close question calls this function when it
// is asked, so it sees the flag as it is at that moment.
bool Vc2UnsavedData() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.StateFlags & 0x40) != 0;
}

void Vc2SetUnsavedData(bool on) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // The byte holds other flags too, so one bit is changed and the rest are kept: 0x21 becomes 0x61
  // when set and 0x21 again when cleared. Reading and writing happen under one lock, or a flag
  // changed in between would be lost.
  _VC2.StateFlags = static_cast<uint8_t>(on ? (_VC2.StateFlags | 0x40) : (_VC2.StateFlags & ~0x40));
}

TMainFrame* Vc2NewFrame(TComponent* owner) {
  // The constructor has already stored the same pointer in VC2FrameMain, since the hooks and the
  // link started inside it look the frame up there.
  VC2FrameMain = new TVC2FrameMain(owner);
  return VC2FrameMain;
}

// ---------------------------------------------------------------- construction

TVC2FrameMain::TVC2FrameMain(TComponent* AOwner) : TMainFrame(AOwner) {
  Name = L"VC2FrameMain";
  VC2FrameMain = this;
  // The controls must exist before the steps below: the tree is registered for view 0, the USB
  // adapter wraps the device combo, and InitVars starts a link whose hooks refill that combo.
  BuildComponents();
  Vc2SetPageTreeView(0, TreeView_menu);
  usbCombo_ = new ComboUsbAdapter(ComboBox_com);
  InstallPageHooks();
  InitVars();
}

// What the pages reach of this frame (they never include its header).
void TVC2FrameMain::InstallPageHooks() {
  // Each frame hook looks up VC2FrameMain when it is called and captures nothing, so a page
  // calling late finds null and does nothing. The destructor empties the table again.
  Vc2PageFrameHooks& h = g_Vc2PageFrame;
  h.LayoutRemoteToolbars = [] {
    if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  };
  h.ShowModbusToolbar = [](int mode) {
    if (VC2FrameMain) VC2FrameMain->ShowModbusToolbar(mode);
  };
  h.ShowCanOpenToolbar = [] {
    if (VC2FrameMain) VC2FrameMain->ShowCanOpenToolbar();
  };
  h.RefreshRemoteButtons = [] {
    if (VC2FrameMain) VC2FrameMain->RefreshRemoteButtons();
  };
  h.SyncCanOpenButtons = [] {
    if (VC2FrameMain) VC2FrameMain->SyncCanOpenButtons();
  };
  h.MonitorUnitsChanged = [] {
    if (VC2FrameMain) VC2FrameMain->UpdateMonitorUnits();
  };
  h.DataButtonsFollowRights = [] {
    if (VC2FrameMain) VC2FrameMain->ApplyEditRightsToButtons(static_cast<uint8_t>(_VxCm.EditRightsWord));
  };
  h.DeviceCombo = []() -> UsbCombo* { return VC2FrameMain ? VC2FrameMain->DeviceCombo() : nullptr; };
  h.Redraw = [](Vc2FrameRedraw what) {
    // The frame compares each part's source with the copy it drew last: the
    // complement makes it draw that part again on its next tick.
    if (what == Vc2FrameRedraw::MachineAlarms) {
      // A source of 0x0001 is stored as 0xFFFE, which cannot equal it. This copy is not part of
      // the drive status, so the case is finished before ImageLock is taken.
      Vc2FrameState.MachineAlarmSource = static_cast<uint16_t>(~PageControlSource(0));
      return;
    }
    // The link thread writes the status under this lock. The complement has to be taken from a
    // value that does not change halfway.
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    DriveStatusRecord& shown = Vc2FrameState.StatusShadow;
    switch (what) {
      case Vc2FrameRedraw::InputOutputImages:
        // The inputs are drawn from Byte3 and the outputs from Byte2. This case spoils the first
        // and falls through to spoil the second, while OutputImage enters below and leaves the
        // inputs alone.
        shown.Byte3 = static_cast<uint8_t>(~_VC2.Status.Byte3);
        [[fallthrough]];
      case Vc2FrameRedraw::OutputImage:
        shown.Byte2 = static_cast<uint8_t>(~_VC2.Status.Byte2);
        break;
      case Vc2FrameRedraw::PositionMonitor:
        // Both bytes are spoiled. With 0x05 in the status the copy becomes 0xFA, different in each
        // bit from the present value.
        shown.Bytes24[4] = static_cast<uint8_t>(~_VC2.Status.Bytes24[4]);
        shown.Bytes24[5] = static_cast<uint8_t>(~_VC2.Status.Bytes24[5]);
        break;
      case Vc2FrameRedraw::ControlMode:
        Vc2FrameState.RememberedMode = static_cast<uint8_t>(~_VC2.Status.Byte3);
        break;
      // Already handled before the lock, so this case is not reached; it stays so that the switch
      // names this value as well.
      case Vc2FrameRedraw::MachineAlarms:
        break;
    }
  };
}

TVC2FrameMain::~TVC2FrameMain() {
  // When the window closed through CanClose, Shutdown has already run. This call covers a frame
  // that is deleted without that question.
  if (!shutDown_) Shutdown();
  // With no frame to take them in, the link thread's writes go straight in.
  Vc2ImageHandoff().Release();
  // Deleted after Shutdown has stopped the timers and the link.
  delete usbCombo_;
  usbCombo_ = nullptr;
  // The registration is withdrawn only while it still points to this frame's tree, so a tree
  // registered by someone else in the meantime is kept. The test on VC2FrameMain below protects a
  // newer frame and its hooks in the same way.
  if (Vc2PageTreeOfView(0) == TreeView_menu) Vc2SetPageTreeView(0, nullptr);
  if (VC2FrameMain == this) {
    VC2FrameMain = nullptr;
    g_Vc2PageFrame = Vc2PageFrameHooks{};
  }
}

void TVC2FrameMain::BuildComponents() {
  PanelMainStb = frameparts::SetupFrameAndStatusPanel(this);
  Panel_file_flash = NewPanel(this, this, L"Panel_file_flash", 0, 620, 1000, 20);
  Panel_file_flash->Align = alBottom;
  Panel_file_flash->BevelOuter = bvNone;
  Panel_file_flash->Visible = false;
  auto* fileLabel = new TLabel(this);
  fileLabel->Parent = Panel_file_flash;
  // The label has no field in the class. SetLanguageTexts finds it through this name, so both
  // places must change together.
  fileLabel->Name = L"Label_file_flash";
  fileLabel->SetBounds(4, 3, 60, 14);
  Image_file_flash = PlacedControl<TImage>(this, Panel_file_flash, 66, 0, 930, 20);
  Image_file_flash->Anchors = TAnchors{akLeft, akTop, akRight};
  Panel_file_flash->OnResize = Bind(this, &TVC2FrameMain::Panel_file_flashResize);

  BuildToolbars();

  Panel_left = NewPanel(this, this, L"Panel_left", 0, 60, 252, 580);
  Panel_left->Align = alLeft;
  Panel_left->BevelOuter = bvNone;
  BuildMonitor();
  GroupBox_menu = NewNamed<TGroupBox>(this, Panel_left, L"GroupBox_menu");
  // The tree takes whatever height the monitor group at the bottom of the column leaves, so it
  // grows or shrinks when LayoutMonitor changes that group's height.
  GroupBox_menu->Align = alClient;
  ImageList_tree = new TImageList(this);
  FillPageTreeImages(ImageList_tree);
  TreeView_menu = frameparts::NewPageTree(this, GroupBox_menu);
  TreeView_menu->Images = ImageList_tree;
  TreeView_menu->OnChange = Bind(this, &TVC2FrameMain::TreeView_menuChange);
  TreeView_menu->OnClick = Bind(this, &TVC2FrameMain::TreeView_menuClick);

  // Wide enough for a function name, its suffix and the lamp of each row,
  // and for the longest analog input's name beside its value box (the
  // French "Entrée analogique 1").
  Panel_right = NewPanel(this, this, L"Panel_right", 800, 60, 216, 580);
  Panel_right->Align = alRight;
  Panel_right->BevelOuter = bvNone;
  GroupBox_Input = NewNamed<TGroupBox>(this, Panel_right, L"GroupBox_Input");
  GroupBox_Input->SetBounds(2, 0, 210, 200);
  Image_Input = NewNamed<TImage>(this, GroupBox_Input, L"Image_Input");
  Image_Input->SetBounds(6, 18, 198, 176);
  GroupBox_Output = NewNamed<TGroupBox>(this, Panel_right, L"GroupBox_Output");
  GroupBox_Output->SetBounds(2, 204, 210, 130);
  Image_Output = NewNamed<TImage>(this, GroupBox_Output, L"Image_Output");
  Image_Output->SetBounds(6, 18, 198, 106);
  // The column scrolls where the window leaves it less than its height (a
  // notice's row in the status bar), as the other lines' do; it keeps its
  // width, so the page host keeps its own.
  const int columnWidth = Panel_right->Width();
  frameparts::ScrollColumn(this, Panel_right, L"ScrollBox_right");
  Panel_right->Width = columnWidth;

  const frameparts::PageHost host = frameparts::NewPageHost(this, this, L"GroupBox_dati_drive");
  GroupBox_dati_drive = host.Box;
  ScrollBox_Menu = host.Scroll;

  // SetupAfterShow starts both timers as one of its last steps and Shutdown stops them before it
  // frees anything. Their handlers can therefore count on a complete frame.
  Timer_com = new TTimer(this, 20, false, Bind(this, &TVC2FrameMain::Timer_comTimer));
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TVC2FrameMain::Timer_ctrlTimer));

  OnDropFiles = Bind(this, &TVC2FrameMain::DropFiles);
}

void TVC2FrameMain::BuildToolbars() {
  const frameparts::ToolRow row =
      frameparts::NewToolRow(this, this, L"Panel_toolbars", Bind(this, &TVC2FrameMain::ComboBox_DevTypeChange));
  Panel_toolbars = row.Host;
  Panel_toolbars->OnResize = Bind(this, &TVC2FrameMain::Panel_toolbarsResize);
  ToolBar_uno = row.ToolBar;
  Panel_DevType = row.Panel;
  ComboBox_DevType = row.Combo;
  ComboBox_com = NewNamed<TComboBox>(this, ToolBar_uno, L"ComboBox_com");
  ComboBox_com->SetBounds(0, 0, 190, 22);
  ComboBox_com->Style = csDropDownList;
  ComboBox_com->ShowHint = true;
  ComboBox_com->OnChange = Bind(this, &TVC2FrameMain::ComboBox_comChange);
  NewToolSeparator(this, ToolBar_uno);
  frameparts::NewFrameTools(this, ToolBar_uno, frameparts::kLinkTools<TVC2FrameMain>);
  NewToolSeparator(this, ToolBar_uno);
  BitBtn_preview = NewButton(this, ToolBar_uno, FrameGlyph::Preview, L"BitBtn_preview");
  BitBtn_preview->OnClick = Bind(this, &TVC2FrameMain::BitBtn_previewClick);
  BitBtn_print = NewButton(this, ToolBar_uno, FrameGlyph::Print, L"BitBtn_print");
  BitBtn_print->OnClick = Bind(this, &TVC2FrameMain::BitBtn_printClick);
  NewToolSeparator(this, ToolBar_uno);
  BitBtn_open_dati_drive_def = NewButton(this, ToolBar_uno, FrameGlyph::DriveDefault, L"BitBtn_open_dati_drive_def");
  BitBtn_open_dati_drive_def->OnClick = Bind(this, &TVC2FrameMain::BitBtn_open_dati_drive_defClick);
  BitBtn_load_dati_drive = NewButton(this, ToolBar_uno, FrameGlyph::DriveLoad, L"BitBtn_load_dati_drive");
  BitBtn_load_dati_drive->OnClick = Bind(this, &TVC2FrameMain::BitBtn_load_dati_driveClick);
  BitBtn_salva_dati_drive = NewButton(this, ToolBar_uno, FrameGlyph::DriveSave, L"BitBtn_salva_dati_drive");
  BitBtn_salva_dati_drive->OnClick = Bind(this, &TVC2FrameMain::BitBtn_salva_dati_driveClick);
  NewToolSeparator(this, ToolBar_uno);
  BitBtn_open_dati_motor_def = NewButton(this, ToolBar_uno, FrameGlyph::MotorDefault, L"BitBtn_open_dati_motor_def");
  BitBtn_open_dati_motor_def->OnClick = Bind(this, &TVC2FrameMain::BitBtn_open_dati_motor_defClick);
  BitBtn_load_dati_motor = NewButton(this, ToolBar_uno, FrameGlyph::MotorLoad, L"BitBtn_load_dati_motor");
  BitBtn_load_dati_motor->OnClick = Bind(this, &TVC2FrameMain::BitBtn_load_dati_motorClick);
  // SetupAfterShow takes the width of this bar from the right edge of this button. A button placed
  // after it would fall outside the bar unless that calculation changes too.
  BitBtn_salva_dati_motor = NewButton(this, ToolBar_uno, FrameGlyph::MotorSave, L"BitBtn_salva_dati_motor");
  BitBtn_salva_dati_motor->OnClick = Bind(this, &TVC2FrameMain::BitBtn_salva_dati_motorClick);
  // Save, print and the oscilloscope wait for the image of a drive.
  for (TBitBtn* b : {BitBtn_preview, BitBtn_print, BitBtn_salva_dati_drive, BitBtn_salva_dati_motor})
    b->Enabled = false;

  ToolBar_remoto_ctrl = NewNamed<TToolBar>(this, Panel_toolbars, L"ToolBar_remoto_ctrl");
  ToolBar_remoto_ctrl->Wrapable = false;
  ToolBar_remoto_ctrl->ButtonHeight = 28;
  ToolBar_remoto_ctrl->SetBounds(200, 30, 300, 30);
  frameparts::NewFrameTools(this, ToolBar_remoto_ctrl, frameparts::kStateScopeTools<TVC2FrameMain>);
  NewToolSeparator(this, ToolBar_remoto_ctrl);
  frameparts::NewFrameTools(this, ToolBar_remoto_ctrl, frameparts::kSendTools<TVC2FrameMain>);
  BitBtn_tar_sensor_pos = NewButton(this, ToolBar_remoto_ctrl, FrameGlyph::SensorTuning, L"BitBtn_tar_sensor_pos");
  BitBtn_tar_sensor_pos->OnClick = Bind(this, &TVC2FrameMain::BitBtn_tar_sensor_posClick);
  NewToolSeparator(this, ToolBar_remoto_ctrl);
  // This button marks the right end of the second bar: SetupAfterShow computes the bar's width
  // from its edge. Anything added to the bar belongs before it.
  SpeedButton_bus_remote = NewNamed<TSpeedButton>(this, ToolBar_remoto_ctrl, L"SpeedButton_bus_remote");
  SpeedButton_bus_remote->SetBounds(0, 0, 28, 26);
  // In the VCL a speed button stays down only when it has a group number other than zero. Being
  // alone in group 20, it also needs AllowAllUp, or a second click could not release it.
  SpeedButton_bus_remote->GroupIndex = 20;
  SpeedButton_bus_remote->AllowAllUp = true;
  SpeedButton_bus_remote->ShowHint = true;
  DrawFrameGlyph(SpeedButton_bus_remote->Glyph, FrameGlyph::Remote);
  BuildRemoteBands();

  // Developer panels: hidden unless a developer switch was given.
  Panel_debug1 = NewPanel(this, Panel_toolbars, L"Panel_debug1", 560, 30, 120, 30);
  Panel_debug1->BevelOuter = bvNone;
  ToolBar_deb1 = PlacedControl<TToolBar>(this, Panel_debug1, 0, 0, 120, 30);
  ToolBar_deb1->Wrapable = false;
  BitBtn_F2 = NewButton(this, ToolBar_deb1, FrameGlyph::Generic, L"BitBtn_F2");
  BitBtn_F2->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F2Click);
  BitBtn_F2->Hint = L"CAN trace conversion (can_trace.txt)";
  BitBtn_F3 = NewButton(this, ToolBar_deb1, FrameGlyph::Generic, L"BitBtn_F3");
  BitBtn_F3->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F3Click);
  BitBtn_F4 = NewButton(this, ToolBar_deb1, FrameGlyph::Generic, L"BitBtn_F4");
  BitBtn_R = NewButton(this, ToolBar_deb1, FrameGlyph::Generic, L"BitBtn_R");
  BitBtn_F2->Caption = L"F2";
  BitBtn_F3->Caption = L"F3";
  BitBtn_F4->Caption = L"F4";
  BitBtn_R->Caption = L"R";
  // An empty glyph leaves only the short caption on the button.
  for (TBitBtn* b : {BitBtn_F2, BitBtn_F3, BitBtn_F4, BitBtn_R}) b->Glyph->SetSize(0, 0);
  Panel_debug2 = NewPanel(this, Panel_toolbars, L"Panel_debug2", 680, 30, 120, 30);
  Panel_debug2->BevelOuter = bvNone;
  ToolBar_deb3 = PlacedControl<TToolBar>(this, Panel_debug2, 0, 0, 120, 30);
  ToolBar_deb3->Wrapable = false;
  BitBtn_F1 = NewButton(this, ToolBar_deb3, FrameGlyph::Generic, L"BitBtn_F1");
  BitBtn_F1->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F1Click);
  BitBtn_F5 = NewButton(this, ToolBar_deb3, FrameGlyph::Generic, L"BitBtn_F5");
  BitBtn_F5->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F5Click);
  BitBtn_F6 = NewButton(this, ToolBar_deb3, FrameGlyph::Generic, L"BitBtn_F6");
  BitBtn_F6->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F6Click);
  BitBtn_F7 = NewButton(this, ToolBar_deb3, FrameGlyph::Generic, L"BitBtn_F7");
  BitBtn_F7->OnClick = Bind(this, &TVC2FrameMain::BitBtn_F7Click);
  BitBtn_F1->Caption = L"F1";
  BitBtn_F5->Caption = L"F5";
  BitBtn_F6->Caption = L"F6";
  BitBtn_F7->Caption = L"F7";
  BitBtn_F5->Hint = L"Bus dictionary dumps";
  BitBtn_F7->Hint = L"Unknown drive size";
  for (TBitBtn* b : {BitBtn_F1, BitBtn_F5, BitBtn_F6, BitBtn_F7}) b->Glyph->SetSize(0, 0);
  Panel_filedat_flashx = NewPanel(this, Panel_toolbars, L"Panel_filedat_flashx", 800, 30, 130, 30);
  Panel_filedat_flashx->BevelOuter = bvNone;
  ToolBar_deb2 = PlacedControl<TToolBar>(this, Panel_filedat_flashx, 0, 0, 130, 30);
  ToolBar_deb2->Wrapable = false;
  BitBtn_FlashDat = NewButton(this, ToolBar_deb2, FrameGlyph::Generic, L"BitBtn_FlashDat");
  BitBtn_FlashDat->Hint = L"Open Flash Page";
  BitBtn_prog = NewButton(this, ToolBar_deb2, FrameGlyph::SendAll, L"BitBtn_prog");
  BitBtn_load = NewButton(this, ToolBar_deb2, FrameGlyph::DriveLoad, L"BitBtn_load");
  BitBtn_Terminal = NewButton(this, ToolBar_deb2, FrameGlyph::Generic, L"BitBtn_Terminal");
  BitBtn_Terminal->Hint = L"Terminal Debug";
  BitBtn_Terminal->OnClick = Bind(this, &TVC2FrameMain::BitBtn_TerminalClick);
  // The three panels start hidden. SetupAfterShow shows them for the developer switches and hides
  // them otherwise.
  for (TPanel* p : {Panel_debug1, Panel_debug2, Panel_filedat_flashx}) p->Visible = false;
}

void TVC2FrameMain::BuildMonitor() {
  GroupBoxmonitor_dati = NewNamed<TGroupBox>(this, Panel_left, L"GroupBoxmonitor_dati");
  GroupBoxmonitor_dati->SetBounds(0, 300, 252, 250);
  GroupBoxmonitor_dati->Align = alBottom;

  // The columns of a measured row follow from these two widths. The value starts at 76 and is 238
  // - 76 - 38 = 124 wide, so it ends at 200; the unit starts at 238 - 36 = 202, which leaves a gap
  // of 2 pixels. A text row has its value from 44 to 238 and no unit.
  const int rowW = 238, valueL = 76;
  // The label arrives as a reference to the frame's own pointer field, so creating the row also
  // fills the field. The value and unit helpers work the same way.
  auto row = [&](TPanel*& label, const wchar_t* name, int top) {
    label = NewPanel(this, GroupBoxmonitor_dati, name, 7, top, rowW, 21);
    label->Alignment = taLeftJustify;
    label->BevelOuter = bvNone;
  };
  auto value = [&](TPanel* host, TPanel*& v, const wchar_t* name, int left, int width) {
    v = NewPanel(this, host, name, left, 1, width, 19);
    v->Color = clWhite;
    v->BevelOuter = bvLowered;
    v->Alignment = taRightJustify;
    // Shown until a measured value or a text replaces it.
    v->Caption = L"-----";
    v->Font->Name = L"Arial";
    v->Font->Size = 9;
    v->Font->Style = TFontStyles() << fsBold;
    v->Font->Color = clNavy;
  };
  auto unit = [&](TPanel* host, TPanel*& u, const wchar_t* name, const wchar_t* text) {
    u = NewPanel(this, host, name, rowW - 36, 1, 36, 19);
    u->BevelOuter = bvNone;
    u->Caption = text;
  };
  // The running top of the next row. Eight rows of 22 pixels follow, three of text and five
  // measured, so it goes from 16 to 192, where the position group is first placed.
  int y = 16;
  // One row per value, 22 pixels apart: a text (size, bus, control type)
  // over most of the row, or a measured value with its unit.
  auto textRow = [&](TPanel*& label, const wchar_t* labelName, TPanel*& v, const wchar_t* valueName) {
    row(label, labelName, y);
    value(label, v, valueName, 44, rowW - 44);
    y += 22;
  };
  auto measuredRow = [&](TPanel*& label, const wchar_t* labelName, TPanel*& v, const wchar_t* valueName, TPanel*& u,
                         const wchar_t* unitName, const wchar_t* unitText) {
    row(label, labelName, y);
    value(label, v, valueName, valueL, rowW - valueL - 38);
    unit(label, u, unitName, unitText);
    y += 22;
  };
  textRow(Panel_taglia_drive_str, L"Panel_taglia_drive_str", Panel_taglia_drive, L"Panel_taglia_drive");
  textRow(Panel_bus_str, L"Panel_bus_str", Panel_bus_control_type, L"Panel_bus_control_type");
  Panel_bus_control_type->Alignment = taCenter;
  textRow(Panel_crtl_type_str, L"Panel_crtl_type_str", Panel_crtl_type_dat, L"Panel_crtl_type_dat");
  measuredRow(Panel_str_current, L"Panel_str_current", Panel_corr, L"Panel_corr", Panel6, L"Panel6", L"A");
  measuredRow(Panel_str_radtemp, L"Panel_str_radtemp", Panel_radtemp, L"Panel_radtemp", Panel7, L"Panel7", L"°C");
  measuredRow(Panel_str_speed, L"Panel_str_speed", Panel_speed, L"Panel_speed", Panel_vel_unit_mis,
              L"Panel_vel_unit_mis", L"rpm");
  measuredRow(Panel_str_power_P, L"Panel_str_power_P", Panel_power_P, L"Panel_power_P", Panel17, L"Panel17", L"W");
  measuredRow(Panel_str_power_Q, L"Panel_str_power_Q", Panel_power_Q, L"Panel_power_Q", Panel14, L"Panel14", L"VA");
  // Hidden before LayoutMonitor runs at the end of this method, so the position group moves up
  // into the free row. The row appears with service rights, through SetupAfterShow or
  // FrameShowServicePanels.
  Panel_str_power_Q->Visible = false;
  GroupBox_pos_mis = NewNamed<TGroupBox>(this, GroupBoxmonitor_dati, L"GroupBox_pos_mis");
  GroupBox_pos_mis->SetBounds(5, y, rowW + 4, 66);
  Panel_pos_giri_offset_mis = NewPanel(this, GroupBox_pos_mis, L"Panel_pos_giri_offset_mis", 4, 16, rowW - 4, 21);
  Panel_pos_giri_offset_mis->BevelOuter = bvNone;
  value(Panel_pos_giri_offset_mis, Panel_giri, L"Panel_giri", 0, 80);
  // The offset gets what remains between the turns and the unit: 238 - 4 - 82 - 46 = 106 pixels.
  // It runs from 82 to 188, where the unit begins.
  value(Panel_pos_giri_offset_mis, Panel_offset_giro, L"Panel_offset_giro", 82, rowW - 4 - 82 - 46);
  Panel_pos_giri_offset_unit_mis =
      NewPanel(this, Panel_pos_giri_offset_mis, L"Panel_pos_giri_offset_unit_mis", rowW - 4 - 46, 1, 46, 19);
  Panel_pos_giri_offset_unit_mis->BevelOuter = bvNone;
  Panel_pos_giri_offset_unit_mis->Caption = CountsUnit();
  Panel_pos_mis_var = NewPanel(this, GroupBox_pos_mis, L"Panel_pos_mis_var", 4, 39, rowW - 4, 21);
  Panel_pos_mis_var->BevelOuter = bvNone;
  value(Panel_pos_mis_var, Panel_pos_mis, L"Panel_pos_mis", 0, rowW - 4 - 46);
  Panel_pos_totale_unit_mis = NewPanel(this, Panel_pos_mis_var, L"Panel_pos_totale_unit_mis", rowW - 4 - 46, 1, 46, 19);
  Panel_pos_totale_unit_mis->BevelOuter = bvNone;
  Panel_pos_totale_unit_mis->Caption = CountsUnit();
  LayoutMonitor();
}

// The position group stands under the last visible value row; the monitor
// group ends 4 pixels under it.
void TVC2FrameMain::LayoutMonitor() {
  // The row of Panel_str_power_P starts at 148 and is 21 high, so the position group goes to 171
  // and the monitor group becomes 171 + 66 + 4 = 241 high. With Panel_str_power_Q visible the
  // figures are 193 and 263. Call this after each change of that row's visibility.
  TPanel* last = Panel_str_power_Q->Visible() ? Panel_str_power_Q : Panel_str_power_P;
  const int top = last->Top() + last->Height() + 2;
  if (GroupBox_pos_mis->Top() != top) GroupBox_pos_mis->Top = top;
  // Computed from the position group's top, so the group has to be moved first.
  GroupBoxmonitor_dati->Height = GroupBox_pos_mis->Top() + GroupBox_pos_mis->Height() + 4;
}

// ---------------------------------------------------------------- start-up

void TVC2FrameMain::InitVars() {
  // The line record starts clean: images, status, saved and read-back copies.
  {
    // The images and the status are cleared under the lock that guards them elsewhere, and the
    // clearing is counted as a change of the read-back copy before the lock is released.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memset(_VC2.DriveImage, 0, sizeof _VC2.DriveImage);
    CountReadBackChange();
    _VC2.Status = DriveStatusRecord{};
    _VC2.StateFlags = 0;
    _VC2.RemoteControlWord = 0;
  }
  Vc2FrameState = Vc2FrameLineState{};
  // The status has just been cleared, so a copy full of 0xFF differs from it and the first
  // comparison draws each part. The reset of Vc2FrameState above would wipe these start values if
  // it came later.
  std::memset(&Vc2FrameState.StatusShadow, 0xFF, sizeof Vc2FrameState.StatusShadow);
  Vc2FrameState.MachineAlarmSource = 0xFFFF;
  Vc2FrameState.MachineAlarmMode = 255;
  if (g_Vc2FrameServices.CreateAlarmWindow) g_Vc2FrameServices.CreateAlarmWindow();
  frameparts::CallIfFilled(g_Vc2FrameServices.Tools.CreateTerminal);
  // A folder chosen earlier is kept; the current directory is only the fallback.
  if (_VxCm.HomeFolder.empty()) _VxCm.HomeFolder = GetCurrentDir();

  DevSelectVc2Dictionary();
  DevCountMapEntriesA();
  DevCountMapEntriesB();

  // The oscilloscope works on these live copies. Shutdown writes them back to Settings before
  // saving, so a change made directly in Settings meanwhile would be overwritten.
  _OscxVar.LiveConfig = Settings.OscLineConfig[1];
  _OscxVar.LiveFft = Settings.OscFft;

  // The tables are sorted before one is taken. Model 0 is only the starting point; ApplyDriveModel
  // replaces the table with that of the actual model.
  Vc2SortDriveSizeTables();
  Vc2FrameState.DriveSize = Vc2DriveSizeTableOfModel(0);

  LinkRecords& l = DrvLink();
  // Stored before DevLinkStart at the end of this method, so the link starts with this mode
  // already requested.
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.ModeChanged.store(1);
  Vc2FrameState.ProductId = 787556;

  // Image data version of this program until a drive or a file says otherwise.
  for (int i = 0; i < 4; ++i) {
    // Bytes 2 and 3 of the four images carry the data version. They are written after the images
    // were cleared above, or the clearing would set them back to zero.
    _VC2.DriveImage[i][2] = kVc2DataVersionMajor;
    _VC2.DriveImage[i][3] = kVc2DataVersionMinor;
  }

  _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
  _VxCm._DrvAfeCm.ControlSource[3] = 0xFFFF;

  // Hooks of the link layer into this frame.
  DevHooks().netLinkStart = &NetLinkStart;
  DevHooks().netLinkStop = &NetLinkStop;
  DevHooks().vc2FirstAlarm = &Vc2FirstActiveAlarm;
  // These hooks point to plain functions that look up VC2FrameMain themselves. They are set before
  // the link starts, so that its first search can already fill the combo, and Shutdown sets them
  // back to null.
  NetHooks().driveComboIndex = &DriveComboIndex;
  NetHooks().fillDriveCombo = &FillDriveCombo;
  NetHooks().repaintStatusBars = &RepaintHook;
  NetHooks().driveComboEnabled = &DriveComboEnabled;

  NetRefreshAdapters();

  // Comes last: from here on the link may use the images, the dictionary, the requested mode and
  // the hooks prepared above.
  DevLinkStart();
}

void TVC2FrameMain::SetupAfterShow() {
  // The main form may be missing. Its menus are then skipped, and the device type list is filled
  // here instead of by the form.
  TFormMain* m = FormMain;
  _VxCm._DrvAfeCm.ControlSource[0] = 0;
  _VxCm._DrvAfeCm.ControlSource[1] = 0;

  if (m) {
    m->SetupDeviceTypeSelector(ComboBox_DevType);
  } else {
    ComboBox_DevType->Items->Clear();
    for (unsigned i = 0; i < 3; ++i) ComboBox_DevType->Items->Add(BrandText(BRAND_DEVICE_TYPE_0 + i));
    // A saved device type from kDeviceAfe upwards selects nothing, which is index -1.
    ComboBox_DevType->ItemIndex = Settings.DeviceType < kDeviceAfe ? static_cast<int>(Settings.DeviceType) : -1;
  }
  if (m) {
    if (Settings.DeviceType == kDeviceVc2Ethernet) {
      m->SelectModelZeb();
      // With the Ethernet device type the model is fixed by the call above, so the menu offers no
      // choice. Other types enable the menu again, since an earlier frame may have left it
      // disabled.
      m->Menu_TipoDrive1->Enabled = false;
    } else {
      m->Menu_TipoDrive1->Enabled = true;
    }
    m->Menu_Autosalva->Checked = (Settings.DriveOptions & OPT_AUTOSAVE) != 0;
    m->Menu_ZEB->Visible = true;
    // Only the model bits are compared. 0x00 and 0x08 have their own entries and any other value
    // checks the last one, so exactly one entry is set by this switch.
    switch (Settings.DriveOptions & OPT_MODEL_MASK) {
      case 0x00: m->Menu_KELVO->Checked = true; break;
      case 0x08: m->Menu_BRASKY->Checked = true; break;
      default: m->Menu_ZEB->Checked = true; break;
    }
  }

  Vc2FrameState.DebugUsb = 0;
  Vc2FrameState.RemoteNotice = 0;
  if (m) {
    m->Menu_Terminal->Visible = false;
    m->Menu_Monitor->Visible = false;
    m->Menu_FlashWrite->Visible = false;
    m->Menu_Parametridafile->Visible = false;
  }
  Panel_debug2->Visible = false;

  const UnicodeString& cl = _VxCm.CommandLine;
  if (cl == L"-W" || cl == L"-Y") {
    // Sets bits 0, 1 and 2 and keeps the others. Bit 0 shows the Panel_str_power_Q row and bit 1
    // the flash write menu, both tested further down, so the flags must be settled before those
    // tests.
    _VxCm.ServiceModeFlags = static_cast<uint16_t>(_VxCm.ServiceModeFlags | 7);
    if (m) {
      m->Menu_Monitor->Visible = true;
      m->Menu_Parametridafile->Visible = true;
    }
    Panel_debug1->Visible = true;
    Panel_debug2->Visible = true;  // F1, F5, F6, F7 are developer buttons
    Panel_filedat_flashx->Visible = true;
    Panel_file_flash->Visible = true;
    // Called directly because the picture has to be sized and drawn now that its panel is visible.
    // The handler does not use its sender, so null will do.
    Panel_file_flashResize(nullptr);
    LayoutToolRows();
    // Both switches open the developer panels, but -W hides these three buttons and -Y leaves
    // them.
    if (cl == L"-W") {
      BitBtn_prog->Visible = false;
      BitBtn_load->Visible = false;
      BitBtn_Terminal->Visible = false;
    }
    Vc2FrameState.DebugUsb = 1;
  } else {
    // Rights given by the password dialog end with the frame that had them.
    _VxCm.ServiceModeFlags = 0;
    Panel_debug1->Visible = false;
    Panel_filedat_flashx->Visible = false;
    Panel_file_flash->Visible = false;
  }
  _VxCm.BootDeviceFlag = Vc2FrameState.DebugUsb;
  DeveloperMode = Vc2FrameState.DebugUsb;

  // Read after the branch above has set or cleared the flags. The new layout has to follow, since
  // the position group stands under the last visible row.
  Panel_str_power_Q->Visible = (_VxCm.ServiceModeFlags & 1) != 0;
  LayoutMonitor();
  ToolBar_uno->Width = BitBtn_salva_dati_motor->Left() + BitBtn_salva_dati_motor->Width() + 1;
  // Places the second bar directly under the first. The bar's width is computed only when it
  // moves, so once it is in place a repeated call leaves it as it is.
  if (ToolBar_remoto_ctrl->Left() != 0 || ToolBar_remoto_ctrl->Top() != ToolBar_uno->Height()) {
    ToolBar_remoto_ctrl->SetBounds(0, ToolBar_uno->Height(), ToolBar_remoto_ctrl->Width(),
                                   ToolBar_remoto_ctrl->Height());
    ToolBar_remoto_ctrl->Width = SpeedButton_bus_remote->Left() + SpeedButton_bus_remote->Width() + 1;
  }
  if (m && (_VxCm.ServiceModeFlags & 2)) m->Menu_FlashWrite->Visible = true;

  // The tree is filled before the model is applied, because ApplyDriveModel looks up nodes in it
  // and changes its pages. Selecting the top page comes after both, when the set of pages is
  // settled.
  Vc2FillPageTree(TreeView_menu, Vc2PageTables().MainRoot, nullptr, 0);
  OnModelChanged(TreeView_menu);
  SelectTopPage();

  LinkFlagSet(0, LF0_LINK_STARTED);

  UpdatePowerControl(false);
  ShowControlType();

  const unsigned model = Vc2DriveModel();
  // Models 0 and 1 have 8 input rows and 2 or 3 output rows; models 2 and 3 have 11 and 7. Masking
  // with 3 keeps the index inside the four entries. OnModelChanged holds the same numbers, so the
  // two must be changed together.
  static const int kOutputs[4] = {2, 3, 7, 7};
  SetupIoImage(Image_Input, L"I.10", model >= 2 ? 11 : 8, GroupBox_Input);
  SetupIoImage(Image_Output, L"O.0", kOutputs[model & 3], GroupBox_Output);

  SetLanguageTexts(UiLang());
  // The old status bar is freed before a new one is built on the same panel.
  DeleteStbarx(_VC2.Stbar);
  _VC2.Stbar = new Stbarx(PanelMainStb, Vc2MainStatusCells(), true);

  // The lists of the I/O and Modbus sources are resolved now; the others
  // when a drive with that source has been read.
  const Vc2FrameWatchList one = Vc2ControlSourceList();
  DevResolveWatchList(one.Items, one.Count);
  for (unsigned mdl : {0u, 2u}) {
    const Vc2FrameWatchList l = Vc2ToolbarList(0, mdl);
    DevResolveWatchList(l.Items, l.Count);
  }

  SetupDeviceList();
  // The argument 0 draws the pictures without live values. OnModelChanged and SetLanguageTexts
  // pass 1 once a compatible drive is linked.
  DrawInOutImages(0);
  RefreshMonitor(0);

  // The timers start when the tree, pictures, status bar and device list are ready, because their
  // handlers work on them.
  Timer_ctrl->Enabled = true;
  Timer_com->Enabled = true;
  shown_ = 1;
  rediscoveryTick_ = GetTickCount();
}

void TVC2FrameMain::SetupIoImage(TImage* image, const UnicodeString& sample, int rows, TGroupBox* box) {
  // Without an image, a box or at least one row there is nothing to lay out, and the stored
  // layouts stay as they were.
  if (!image || !box || rows <= 0) return;
  const IoImageLayout layout = SetupIoImagePicture(image, sample, rows, box);
  (image == Image_Input ? InputImageLayout : OutputImageLayout) = layout;
  // The output box stands 4 pixels under the input box. The height of the input box depends on its
  // number of rows, so the output box must move whenever the inputs are laid out.
  if (GroupBox_Output && GroupBox_Input && box == GroupBox_Input)
    GroupBox_Output->Top = GroupBox_Input->Top() + GroupBox_Input->Height() + 4;
}

// ---------------------------------------------------------------- shut-down

void TVC2FrameMain::Shutdown() {
  if (shutDown_) return;
  // Set before the work starts, so that a second call, such as the destructor's after CanClose,
  // returns at once.
  shutDown_ = 1;
  // The timers stop first, so no tick can reach the windows and records that are freed below.
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
  // The positioning test gives the drive back while the link still runs.
  if (g_Vc2FrameServices.PositioningTestShutdown) g_Vc2FrameServices.PositioningTestShutdown();
  // A claimed drive is released, so that another PC can take it at once.
  if (Settings.DeviceType == kDeviceVc2Ethernet && DrvLink().LinkState.load() == kLinkRunning) NetDisconnect();
  // The positioning test and the network release above still need a running link. What the link
  // uses, such as the adapters and hooks, is given up only after this point.
  DevLinkStop();
  // The live oscilloscope values must be copied back before SaveSettings, or changes made during
  // the session would be lost.
  Settings.OscLineConfig[1] = _OscxVar.LiveConfig;
  Settings.OscFft = _OscxVar.LiveFft;
  SaveSettings();
  PrintClearLines();
  PrintClearImages();
  // The shown page is destroyed while the frame still exists, and the node is forgotten so that
  // nothing takes it for the current page. Only view 0 is handled here.
  if (const PageNode* p = _VC2.CurrentPageNode[0]) {
    if (p->PageDestroy) p->PageDestroy(0);
    _VC2.CurrentPageNode[0] = nullptr;
  }
  CloseDriveTextFile();
  frameparts::CallIfFilled(g_Vc2FrameServices.Tools.CloseOscilloscope);
  if (g_Vc2FrameServices.FreeAlarmWindow) g_Vc2FrameServices.FreeAlarmWindow();
  frameparts::FreeToolWindows(g_Vc2FrameServices.Tools);
  DeleteStbarx(_VC2.Stbar);
  NetFreeAdapters();
  // The link layer no longer reaches this frame.
  if (DevHooks().vc2FirstAlarm == &Vc2FirstActiveAlarm) DevHooks().vc2FirstAlarm = nullptr;
  NetHooks().driveComboIndex = nullptr;
  NetHooks().fillDriveCombo = nullptr;
  NetHooks().driveComboEnabled = nullptr;
  NetHooks().repaintStatusBars = nullptr;
}

// A warning, as the VC2 frame has always asked it; the store window says
// itself why a store failed.
const frameparts::CloseQuestionLine kVc2CloseQuestion = {
    [] { return LinkFlagTest(0, LF0_LINK_UP); },
    [] { return (Settings.DriveOptions & OPT_AUTOSAVE) != 0; },
    &Vc2UnsavedData,
    MB_ICONWARNING,
    [] { return frameparts::SaveAllBy(g_Vc2FrameServices.SaveAllData); },
    nullptr,
    nullptr};

// The question's table holds functions instead of values, so the link state, the autosave option
// and the unsaved flag are read when the question is asked.
uint8_t TVC2FrameMain::AskStoreModifiedData() {
  return static_cast<uint8_t>(frameparts::AskSaveBeforeClose(kVc2CloseQuestion));
}

uint8_t TVC2FrameMain::CanClose() {
  // The oscilloscope is closed before the question, so it stays closed even when the user then
  // decides not to leave.
  frameparts::CallIfFilled(g_Vc2FrameServices.Tools.CloseOscilloscope);
  const uint8_t r = AskStoreModifiedData();
  // Answer 2 lets the window close, so the link and the open page are shut down at once. Any other
  // answer is passed back with the frame still working.
  if (r == 2) Shutdown();
  return r;
}

void TVC2FrameMain::CloseServiceForms() {
  if (g_Vc2FrameServices.CloseServiceForms) g_Vc2FrameServices.CloseServiceForms();
}

// ---------------------------------------------------------------- texts

void TVC2FrameMain::ShowProgramTitle() {
  const unsigned model = Vc2DriveModel();
  UnicodeString v = BrandText(BRAND_MODEL_TAG_0 + model);
  if (model >= 1) v += L" ";
  wchar_t num[32];
  // Minor and revision are padded to two digits: 3, 5 and 7 give ": 3.05.07".
  std::swprintf(num, 32, L": %u.%02u.%02u", unsigned(kVc2DataVersionMajor), unsigned(kVc2DataVersionMinor),
                unsigned(kVc2DataVersionRevision));
  v += UnicodeString(Tx(kTxtVersion)) + num;
  UnicodeString caption = UnicodeString(BrandText(BRAND_PROGRAM_TITLE)) + v;
  if (LinkFlagTest(0, LF0_LINK_UP)) {
    uint8_t code;
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      // The variant code is byte 51 of the identity record, read as raw bytes. A change in the
      // layout of that record would move it.
      code = static_cast<uint8_t>(reinterpret_cast<const uint8_t*>(&DrvLink().Identity)[51]);
    }
    caption += frameparts::FirmwareVariantSuffix(code);
  }
  if (FormMain) {
    FormMain->Caption = caption;
    FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_VER_DRIVE_0 + model);
  }
  Hint = caption;
}

void TVC2FrameMain::SetLanguageTexts(unsigned lang) {
  // The texts come in the order Italian, English, French, Chinese. An index above 3 would read
  // past them and becomes 1, English.
  if (lang > 3) lang = 1;
  if (FormMain) FormMain->SetMenuLanguage(lang);
  // Controls and texts are paired by position: the first control gets the first entry of
  // kFrameTexts, and so on. A new control must be inserted at the same place in both lists.
  TControl* const controls[] = {Panel_taglia_drive_str,
                                Panel_bus_str,
                                GroupBox_Input,
                                GroupBox_Output,
                                BitBtn_open_dati_drive_def,
                                BitBtn_load_dati_drive,
                                BitBtn_salva_dati_drive,
                                BitBtn_open_dati_motor_def,
                                BitBtn_load_dati_motor,
                                BitBtn_salva_dati_motor,
                                BitBtn_oscx,
                                BitBtn_oscx_open,
                                BitBtn_stato,
                                BitBtn_connect,
                                BitBtn_disconnect,
                                ComboBox_com,
                                BitBtn_preview,
                                BitBtn_print,
                                BitBtn_carica_default,
                                BitBtn_invia,
                                BitBtn_tar_sensor_pos,
                                GroupBoxmonitor_dati,
                                Panel_crtl_type_str,
                                Panel_str_current,
                                Panel_str_radtemp,
                                Panel_str_speed,
                                GroupBox_menu,
                                GroupBox_dati_drive,
                                SpeedButton_bus_remote,
                                Panel_str_power_P,
                                Panel_str_power_Q,
                                static_cast<TControl*>(FindComponent(L"Label_file_flash"))};
  // Catches a missing or extra entry while compiling. Two swapped entries pass unnoticed, because
  // only the lengths are compared.
  static_assert(sizeof controls / sizeof controls[0] == sizeof kFrameTexts / sizeof kFrameTexts[0]);
  frameparts::ApplyFrameTexts(controls, kFrameTexts, sizeof kFrameTexts / sizeof kFrameTexts[0], lang, false);
  ShowProgramTitle();
  ShowControlType();
  // Both trees follow, the offline editor's too while it is open.
  Vc2RetextPageTree(0, lang);
  Vc2RetextPageTree(1, lang);
  // Only the value 1 means the second view; any other index is treated as view 0.
  const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  if (const PageNode* p = Vc2CurrentPage(view)) {
    if (p->PageTexts) p->PageTexts(view);
    // The page first gets its texts and is then loaded again. The page of view 1 gets only its
    // texts.
    if (view == 0 && p->PageLoad) p->PageLoad(0);
  }
  if (g_Vc2FrameServices.AlarmPanel && !AlarmPanelText.empty())
    g_Vc2FrameServices.AlarmPanel(AlarmPanelText, AlarmPanelColour);
  if (g_Vc2FrameServices.AlarmWindowTexts) g_Vc2FrameServices.AlarmWindowTexts();
  DrawInOutImages(LinkFlagTest(0, LF0_FW_COMPATIBLE) ? 1 : 0);
  UpdateMonitorUnits();
  UpdateMachineAlarmNames(true);
  Panel_pos_totale_unit_mis->Caption = CountsUnit();
  ShowTemperatureAddressHint();
  SetRemoteButtonTexts(lang);
  if (Settings.DeviceType == kDeviceVc2Ethernet) NetRetextDriveCombo();
  // SetupAfterShow calls this method before it creates the status bar, so the pointer has to be
  // tested.
  if (_VC2.Stbar) _VC2.Stbar->Redraw();
}

void TVC2FrameMain::FrameReloadPage() { Vc2ReloadCurrentPage(); }

void TVC2FrameMain::FrameResetAnalogRefBlock() { ResetAnalogRefBlock(); }

// The folder comes with the model's pages in it; the selection and the
// shown page stay where the user left them.
void TVC2FrameMain::FrameRevealServiceFolder() { Vc2RevealServiceFolder(TreeView_menu, 0); }

void TVC2FrameMain::FrameShowServicePanels() {
  // Shows the row without looking at the service flags; deciding on the rights is up to the
  // caller. The layout below moves the position group down by one row, from 171 to 193.
  Panel_str_power_Q->Visible = true;
  LayoutMonitor();
}

void TVC2FrameMain::FrameShowParameterDictionary() {
  // The dictionary opens only for sources 0 and 1. With any other source the user is told to set
  // the fieldbus type first, and on which page.
  const uint16_t cs = _VxCm._DrvAfeCm.ControlSource[0];
  if (cs == 0 || cs == 1) {
    CallService(g_Vc2FrameServices.ShowParameterDictionary);
    return;
  }
  Application->MessageBox(UnicodeString(Tx(kTxtFieldbusFirst)) + L": " + Tx(kTxtRemoteIo), LangText(TXT_ATTENZIONE),
                          MB_OK | MB_ICONINFORMATION);
}

// ---------------------------------------------------------------- page tree

void TVC2FrameMain::TreeView_menuChange(TObject*, TTreeNode*) {
  SwitchPage(TreeView_menu, 0, _VC2.CurrentPageNode[0], ScrollBox_Menu);
}

void TVC2FrameMain::TreeView_menuClick(TObject*) {
  // A click on the node already selected does not change the selection and so raises no OnChange.
  // Handling the click as well lets it reach SwitchPage.
  SwitchPage(TreeView_menu, 0, _VC2.CurrentPageNode[0], ScrollBox_Menu);
}

void TVC2FrameMain::SelectTopPage() {
  if (TTreeNode* top = TreeView_menu->Items->GetFirstNode()) TreeView_menu->Selected = top;
  // When the top node was already selected, the assignment above changes nothing and raises no
  // event. The direct call switches the page in that case too.
  SwitchPage(TreeView_menu, 0, _VC2.CurrentPageNode[0], ScrollBox_Menu);
}

// Makes the page tree, the size table, the menus and the oscilloscope follow the current model.
// OnModelChanged calls it first, because the later drawing and page reload rely on the result.
void TVC2FrameMain::ApplyDriveModel(TTreeView* tree) {
  const unsigned model = Vc2DriveModel();
  // Moves the selection before Vc2ApplyModelPages changes the pages. This line acts on the main
  // tree even when another tree was passed in; the next one acts on the given tree, if it has that
  // node.
  if (TTreeNode* first = TreeView_menu->Items->GetFirstNode()) TreeView_menu->Selected = first;
  if (TTreeNode* adv = Vc2FindPageNode(tree, Vc2PageTables().AdvancedSetup)) tree->Selected = adv;
  Vc2FrameState.DriveSize = Vc2DriveSizeTableOfModel(model);
  Vc2ApplyModelPages(tree, model, Settings.DeviceType);
  if (FormMain) FormMain->PagesChanged(tree);
  if (g_Vc2FrameServices.ModelApplied) g_Vc2FrameServices.ModelApplied(model);
  // The oscilloscope receives the model shifted left by three bits, so model 1 is passed as 8 and
  // model 2 as 16.
  if (g_Vc2FrameServices.OscDriveModel)
    g_Vc2FrameServices.OscDriveModel(Settings.DeviceType, static_cast<uint8_t>(model << 3));
}

void TVC2FrameMain::OnModelChanged(TTreeView* tree) {
  ApplyDriveModel(tree);
  const unsigned model = Vc2DriveModel();
  static const int kOutputs[4] = {2, 3, 7, 7};
  SetupIoImage(Image_Input, L"I.10", model >= 2 ? 11 : 8, GroupBox_Input);
  SetupIoImage(Image_Output, L"O.0", kOutputs[model & 3], GroupBox_Output);
  {
    // The link thread writes the status under this lock.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The pictures may have new sizes, so the copies of the outputs and of one position byte are
    // made to differ from the status. The next comparison then draws those parts again.
    Vc2FrameState.StatusShadow.Byte2 = static_cast<uint8_t>(~_VC2.Status.Byte2);
    Vc2FrameState.StatusShadow.Bytes24[4] = static_cast<uint8_t>(~_VC2.Status.Bytes24[4]);
  }
  LayoutRemoteToolbars();
  // Live values are drawn only with the link up and compatible firmware. Otherwise the monitor and
  // the pictures go back to their state without a drive and the edit rights are composed anew with
  // 0.
  if (LinkFlagTest(0, LF0_LINK_UP) && LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    DrawInOutImages(1);
    UpdateMachineAlarmNames(true);
  } else {
    RefreshMonitor(0);
    DrawInOutImages(0);
    UpdateMachineAlarmNames(true);
    ComposeEditRights(0);
  }
  // Reloaded after the edit rights and the size table are settled, so the page is built on the new
  // model.
  Vc2ReloadCurrentPage();
  ShowProgramTitle();
}

// ---------------------------------------------------------------- buttons

void TVC2FrameMain::BitBtn_statoClick(TObject*) { CallService(g_Vc2FrameServices.ShowAlarmWindow); }

void TVC2FrameMain::BitBtn_TerminalClick(TObject*) { MenuTerminal(); }

void TVC2FrameMain::MenuTerminal() {
  // Recorded before the test, so the request counts even when there is no terminal window to show.
  _VC2.Vc2TerminalShown = 1;
  if (g_Vc2FrameServices.Tools.ShowTerminal) {
    g_Vc2FrameServices.Tools.ShowTerminal();
    return;
  }
  // Without its window the terminal says so, with the line's refused-reply
  // counters the window will show.
  Application->MessageBox(UnicodeString(Tx(kTxtTerminalNotReady)) + L"\n" + DevReplyCountersText(),
                          LangText(TXT_ATTENZIONE), MB_OK | MB_ICONINFORMATION);
}

void TVC2FrameMain::MenuMonitorI2t() { CallService(g_Vc2FrameServices.Tools.ShowI2tMonitor); }

void TVC2FrameMain::BitBtn_oscxClick(TObject*) {
  CallService(g_Vc2FrameServices.Tools.ShowOscilloscope);
  Vc2ReloadCurrentPage();
}

void TVC2FrameMain::BitBtn_oscx_openClick(TObject*) { OpenScopeFile(L""); }

void TVC2FrameMain::OpenScopeFile(const UnicodeString& path) {
  // The toolbar button and a dropped .dmg file both end here. The path is stored before the
  // service runs, and the current page is loaded again afterwards.
  _OscxVar.OscViewerFileName = path;
  CallService(g_Vc2FrameServices.OpenScopeFile, path);
  Vc2ReloadCurrentPage();
}

void TVC2FrameMain::BitBtn_load_dati_driveClick(TObject*) { CallService(g_Vc2FrameServices.Files.OpenDriveFile, L""); }

void TVC2FrameMain::BitBtn_salva_dati_driveClick(TObject*) { CallService(g_Vc2FrameServices.Files.SaveDriveFile); }

void TVC2FrameMain::BitBtn_load_dati_motorClick(TObject*) { CallService(g_Vc2FrameServices.Files.OpenMotorFile, L""); }

void TVC2FrameMain::BitBtn_salva_dati_motorClick(TObject*) { CallService(g_Vc2FrameServices.Files.SaveMotorFile); }

void TVC2FrameMain::BitBtn_carica_defaultClick(TObject*) { CallService(g_Vc2FrameServices.SendDefaultData); }

void TVC2FrameMain::BitBtn_open_dati_drive_defClick(TObject*) { CallService(g_Vc2FrameServices.Files.OpenDefaultDriveData); }

void TVC2FrameMain::BitBtn_open_dati_motor_defClick(TObject*) { CallService(g_Vc2FrameServices.Files.OpenDefaultMotorData); }

void TVC2FrameMain::BitBtn_inviaClick(TObject*) {
  // Without compatible firmware the click does nothing and shows no message.
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  CallService(g_Vc2FrameServices.SendDriveData);
}

void TVC2FrameMain::BitBtn_tar_sensor_posClick(TObject*) {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  uint32_t alarms;
  uint16_t feedback;
  {
    // The alarms and the feedback type are copied under one lock, so they belong to the same
    // moment. The lock is released before the tuning starts, or the link thread would have to wait
    // for it.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    alarms = _VC2.Status.AlarmWord;
    feedback = ImgU16(_VC2.DriveImage[0], kVc2OffMotorFeedbackType);
  }
  frameparts::StartSensorTuning(alarms, feedback, g_Vc2FrameServices.PositionSensorTuning);
}

void TVC2FrameMain::PrintCommand(uint8_t preview) {
  // The PDF target counts as a printer: refused only when not even a PDF
  // file can be made.
  _VxCm.PrwDat.PrinterCount = static_cast<uint32_t>(PrintPrinterNames().size());
  if (_VxCm.PrwDat.PrinterCount < 1) {
    Application->MessageBox(Tx(kTxtNoPrinter), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  _VC2.DriveFilePath.clear();
  _VxCm.PrwDat.PreviewRequested = preview;
  // The alarm log is requested before the print service is called. A preview asks for it only with
  // compatible firmware, while a print needs just the link; without them the command goes on and
  // no request is queued.
  const bool queueAlarmLog = preview ? LinkFlagTest(0, LF0_FW_COMPATIBLE) : LinkFlagTest(0, LF0_LINK_UP);
  if (queueAlarmLog) DrvReadAlarmLog();
  CallService(g_Vc2FrameServices.PrintDriveParameters, preview);
}

void TVC2FrameMain::BitBtn_previewClick(TObject*) { PrintCommand(1); }

void TVC2FrameMain::BitBtn_printClick(TObject*) { PrintCommand(0); }

void TVC2FrameMain::BitBtn_F3Click(TObject*) {
  // Clears the three function settings of digital input I.7 and sends each
  // on its own bus.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The first two settings are 16-bit words at bytes 156 and 6428 of image 0; the third is the
    // single byte 7208. They are changed together under the lock and sent after it is released.
    ImgPutU16(_VC2.DriveImage[0], 156, 0);
    ImgPutU16(_VC2.DriveImage[0], 6428, 0);
    _VC2.DriveImage[0][7208] = 0;
  }
  // The variable is given by its address inside the image, so the offsets here must match those
  // cleared above.
  DrvSendVarSel(&_VC2.DriveImage[0][156], 0);
  DrvSendVarSel(&_VC2.DriveImage[0][6428], 1);
  DrvSendVarSel(&_VC2.DriveImage[0][7208], 2);
}

// The developer buttons F1 and F6 are kept for their place on the panel;
// they have no command.
void TVC2FrameMain::BitBtn_F1Click(TObject*) {}
void TVC2FrameMain::BitBtn_F6Click(TObject*) {}

void TVC2FrameMain::BitBtn_F2Click(TObject*) {
  // The developer's trace in the home folder, converted beside it; no trace
  // there, nothing to do.
  const UnicodeString trace = GetAppHomeFolder() + L"/can_trace.txt";
  // Only a failed write and an oversized trace are reported. A successful conversion and a missing
  // trace both end without a message.
  switch (ConvertCanTraceFile(trace)) {
    case CanTraceResult::NotWritten:
      Application->MessageBox(Tx(kTxtFileWriteFailed), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
      break;
    case CanTraceResult::TooLarge:
      Application->MessageBox(UnicodeString(Tx(kTxtCanTraceTooLarge)) + trace, LangText(TXT_ATTENZIONE),
                              MB_OK | MB_ICONWARNING);
      break;
    case CanTraceResult::Converted:
    case CanTraceResult::NoInput: break;
  }
}

void TVC2FrameMain::BitBtn_F5Click(TObject*) {
  // One dump per bus, into the home folder (never the working directory).
  const VariableTable& table = Vc2MainTableInUse();
  const VarTableIndex& index = Vc2Index();
  const UnicodeString home = GetAppHomeFolder();
  ForceDirectories(home);
  bool failed = false;
  // A failed write does not stop the loop, so the other buses still get their file. One message
  // after the loop stands for one or several failures.
  for (int c = 0; c < kBusColumns; ++c) {
    const std::string text = Vc2BusDictionaryDump(table, index.keys[c], c);
    if (!WriteWholeFile(home + L"/" + Vc2BusDumpFileName(c), text.data(), text.size())) failed = true;
  }
  if (failed) Application->MessageBox(Tx(kTxtFileWriteFailed), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

void TVC2FrameMain::BitBtn_F7Click(TObject*) {
  // A size code the program does not know: the control timer's check
  // fires on its next tick.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Size codes count from 0, so the number of rows is the first code without a row: with 12 rows
  // the codes 0 to 11 are known and 12 is not.
  _VC2.DriveImage[0][1] = static_cast<uint8_t>(Vc2FrameState.DriveSize.Rows);
}

void TVC2FrameMain::Panel_Image_InputResize(TObject*) {}
void TVC2FrameMain::Panel_Image_OutputResize(TObject*) {}

// ---------------------------------------------------------------- dropped files

void TVC2FrameMain::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  // The first file with a known extension is opened and ends the method; the files after it are
  // ignored. Files with no dot or an unknown extension are passed over.
  for (const UnicodeString& f : files) {
    // The last dot counts, so "test.old.IVT" gives ".ivt" after lowering. When only a folder name
    // has a dot, the rest of the path becomes the extension and matches nothing.
    const std::size_t dot = f.rfind(L'.');
    if (dot == UnicodeString::npos) continue;
    UnicodeString ext = f.substr(dot);
    for (auto& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext == L".ivt") {
      if (FormMain) FormMain->BringToFront();
      CallService(g_Vc2FrameServices.Files.OpenDriveFile, f);
      return;
    }
    if (ext == L".dmg") {
      if (FormMain) FormMain->BringToFront();
      OpenScopeFile(f);
      return;
    }
    if (ext == L".mot") {
      if (FormMain) FormMain->BringToFront();
      CallService(g_Vc2FrameServices.Files.OpenMotorFile, f);
      return;
    }
    if (ext == L".cdx") {
      if (FormMain) FormMain->BringToFront();
      OpenDroppedFirmwareFile(f);
      return;
    }
    if (ext == L".cdi") {
      if (FormMain) FormMain->BringToFront();
      // The window asks the set-up password at its send, whatever opened it.
      Vc2OpenFileRequest(f);
      return;
    }
  }
}

// The strip's picture follows the panel's size and is drawn again.
void TVC2FrameMain::Panel_file_flashResize(TObject*) {
  // The image starts 66 pixels from the left, so a panel 50 wide would give -16. The lower limit
  // of 1 keeps the picture and its bitmap at a valid size.
  const int w = std::max(1, Panel_file_flash->ClientWidth() - Image_file_flash->Left());
  const int h = std::max(1, Panel_file_flash->ClientHeight());
  if (Image_file_flash->Width() != w || Image_file_flash->Height() != h) Image_file_flash->SetBounds(Image_file_flash->Left(), 0, w, h);
  TBitmap* bmp = Image_file_flash->Picture->GetBitmap();
  // The bitmap has its own size and must be set apart from the control's. Both are touched only
  // when they differ, so a resize that changes nothing does not allocate again.
  if (bmp->GetWidth() != w || bmp->GetHeight() != h) bmp->SetSize(w, h);
  // Drawn on each call, even with the size unchanged, which is why SetupAfterShow can use this
  // handler for the first drawing.
  if (g_Vc2FrameServices.DrawFirmwareFileState) g_Vc2FrameServices.DrawFirmwareFileState(Image_file_flash);
}
