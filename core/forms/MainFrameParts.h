// What the main frames of the lines build alike (the VC2 and AFE frames,
// and the VC1 frame where it does the same): named controls and panels
// (tool-bar separators and glyph buttons: core/forms/FrameGlyphs.h), the
// tool row with the device-type selector at its head, the page tree and
// page host, the frame's own size, font and status-bar host, the texts the
// frames show alike and the table of captions and hints a frame applies in
// the chosen language, the firmware-variant suffix of the program title,
// and the call of a window another unit builds through its service. Each
// line keeps its controls, its own texts and its service record; these
// take them as parameters.
//
// User-interface thread only; nothing here keeps state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/Messaggi.h"
#include "core/forms/FrameGlyphs.h"
#include "core/forms/WindowParts.h"  // NewPanel
#include "platform/ui/Vcl.h"

class TMainFrame;
struct FirmwareMismatchReport;

namespace frameparts {

// A window or procedure that another unit builds is reached through its
// service; until that unit is there the user is told so, never left with a
// control that does nothing.
template <class Fn, class... Args>
void CallService(const Fn& fn, Args&&... args) {
  if (fn) {
    fn(std::forward<Args>(args)...);
  } else {
    ShowFunctionNotAvailable();
  }
}

// A named control of a frame on `parent`.
template <class T>
T* NewNamed(TComponent* owner, TWinControl* parent, const wchar_t* name) {
  auto* c = new T(owner);
  c->Name = name;
  c->Parent = parent;
  return c;
}


// A glyph button of a frame's tool bar: the frame's member, the glyph, the
// control's name, the click handler, and whether it starts enabled.
template <class F>
struct FrameTool {
  TBitBtn* F::*button;
  FrameGlyph glyph;
  const wchar_t* name;
  void (F::*click)(TObject*);
  bool enabled;
};
// Puts the tools on `bar` in their order.
template <class F, std::size_t N>
void NewFrameTools(F* f, TToolBar* bar, const FrameTool<F> (&tools)[N]) {
  for (const FrameTool<F>& t : tools) {
    TBitBtn* b = NewGlyphButton(f, bar, t.glyph, t.name);
    b->OnClick = Bind(f, t.click);
    b->Enabled = t.enabled;
    f->*t.button = b;
  }
}
// The groups of tools the VC2 and AFE frames put alike, under the same
// names and handlers. Connect, and disconnect until a link is up:
template <class F>
constexpr FrameTool<F> kLinkTools[] = {
    {&F::BitBtn_connect, FrameGlyph::Connect, L"BitBtn_connect", &F::BitBtn_connectClick, true},
    {&F::BitBtn_disconnect, FrameGlyph::Disconnect, L"BitBtn_disconnect", &F::BitBtn_disconnectClick, false}};
// the alarm state, the oscilloscope once a drive's image is read, the
// capture file:
template <class F>
constexpr FrameTool<F> kStateScopeTools[] = {
    {&F::BitBtn_stato, FrameGlyph::State, L"BitBtn_stato", &F::BitBtn_statoClick, true},
    {&F::BitBtn_oscx, FrameGlyph::Scope, L"BitBtn_oscx", &F::BitBtn_oscxClick, false},
    {&F::BitBtn_oscx_open, FrameGlyph::ScopeOpen, L"BitBtn_oscx_open", &F::BitBtn_oscx_openClick, true}};
// sending default data, sending all data:
template <class F>
constexpr FrameTool<F> kSendTools[] = {
    {&F::BitBtn_carica_default, FrameGlyph::SendDefault, L"BitBtn_carica_default", &F::BitBtn_carica_defaultClick,
     true},
    {&F::BitBtn_invia, FrameGlyph::SendAll, L"BitBtn_invia", &F::BitBtn_inviaClick, true}};

// The remote-control bar's alarm reset: a named bit button "Reset" (60 x 26
// pixels, its hint shown) on `bar`.
TBitBtn* NewResetAlarmButton(TComponent* owner, TWinControl* bar, TNotifyEvent onClick);

// The frame's own size and font and its status-bar host at the bottom
// (PanelMainStb, 20 pixels high).
TPanel* SetupFrameAndStatusPanel(TMainFrame* frame);

// The tool row: its host panel at the top of the frame (60 pixels, named
// hostName), and its first tool bar with the device-type selector at its
// head (owner-drawn, 172 pixels wide on its 176-pixel panel).
struct ToolRow {
  TPanel* Host;
  TToolBar* ToolBar;
  TPanel* Panel;
  TComboBox* Combo;
};
ToolRow NewToolRow(TComponent* owner, TWinControl* frame, const wchar_t* hostName, TNotifyEvent onChange);

// What every line's page tree is: read-only, its selected node kept
// highlighted when the tree loses the focus or its window stops being the
// active one (the password dialog, a message box).
void SetUpPageTree(TTreeView* tree);
// The page tree filling its group box (SetUpPageTree).
TTreeView* NewPageTree(TComponent* owner, TGroupBox* box);
// The page host: a group box filling what the frame has left (named
// boxName) and the borderless scroll box the pages are shown in.
struct PageHost {
  TGroupBox* Box;
  TScrollBox* Scroll;
};
PageHost NewPageHost(TComponent* owner, TWinControl* frame, const wchar_t* boxName);

// A side column (monitor, inputs and outputs) taller than the window at
// its size scrolls: the column's controls move into a scroll box `name`
// filling it, which scrolls them up and down, and the column grows by a
// scroll bar's width so they keep their widths.
TScrollBox* ScrollColumn(TComponent* owner, TPanel* column, const wchar_t* name);

// Texts the lines' frames show alike (captions, hints, the close question,
// the title's "Version").
inline constexpr LangText4 kTxtConnect = {{L"Connetti", L"Connect", L"Connecter", L"连接"}};
inline constexpr LangText4 kTxtDisconnect = {{L"Disconnetti", L"Disconnect", L"Déconnecter", L"断开"}};
inline constexpr LangText4 kTxtUsbDevices = {{L"Dispositivi USB", L"USB devices", L"Périphériques USB", L"USB设备"}};
inline constexpr LangText4 kTxtPrint = {{L"Stampa", L"Print", L"Imprimer", L"打印"}};
inline constexpr LangText4 kTxtPreview = {{L"Anteprima Stampa", L"Print Preview", L"Aperçu avant impression", L"打印预览"}};
inline constexpr LangText4 kTxtSendDefaults = {{L"Invia dati default", L"Send default data", L"Envoyer les données par défaut", L"发送默认数据"}};
inline constexpr LangText4 kTxtSendData = {{L"Invia dati drive", L"Send data to the drive", L"Envoyer les données au variateur", L"发送数据到驱动器"}};
inline constexpr LangText4 kTxtSensorTuning = {{L"Taratura Sensore Pos.", L"Pos. Sensor Tuning", L"Étalonnage capteur pos.", L"位置传感器校准"}};
inline constexpr LangText4 kTxtLoadDefaultData = {{L"Carica i dati default", L"Load the default data", L"Charger les données par défaut", L"加载默认数据"}};
inline constexpr LangText4 kTxtLoadDataFile = {{L"Carica i dati da file", L"Load data from file", L"Charger les données d'un fichier", L"从文件加载数据"}};
inline constexpr LangText4 kTxtSaveDataFile = {{L"Salva i dati su file", L"Save data to file", L"Enregistrer les données dans un fichier", L"将数据保存到文件"}};
inline constexpr LangText4 kTxtState = {{L"Stato", L"State", L"État", L"状态"}};
inline constexpr LangText4 kTxtScope = {{L"Oscilloscopio", L"Scope", L"Oscilloscope", L"示波器"}};
inline constexpr LangText4 kTxtScopeFile = {{L"Apri File Oscilloscopio", L"Open File Oscilloscope", L"Ouvrir un fichier d'oscilloscope", L"打开示波器文件"}};
inline constexpr LangText4 kTxtLocalControl = {{L"Controllo locale", L"Local control", L"Commande locale", L"本地控制"}};
inline constexpr LangText4 kTxtMenu = {{L"Menù", L"Menu", L"Menu", L"菜单"}};
inline constexpr LangText4 kTxtDataMonitor = {{L"Monitor Dati", L"Data Monitor", L"Moniteur de données", L"数据监视"}};
inline constexpr LangText4 kTxtPowerP = {{L"Potenza P", L"Power P", L"Puissance P", L"功率 P"}};
inline constexpr LangText4 kTxtPowerQ = {{L"Potenza Q", L"Power Q", L"Puissance Q", L"功率 Q"}};
inline constexpr LangText4 kTxtCurrent = {{L"Corrente", L"Current", L"Courant", L"电流"}};
inline constexpr LangText4 kTxtDriveSize = {{L"Taglia", L"Drive", L"Calibre", L"规格"}};
inline constexpr LangText4 kTxtTemperature = {{L"Temp.", L"Temp.", L"Temp.", L"温度"}};
inline constexpr LangText4 kTxtBus = {{L"Bus", L"Bus", L"Bus", L"总线"}};
inline constexpr LangText4 kTxtInputs = {{L"Ingressi", L"Inputs", L"Entrées", L"输入"}};
inline constexpr LangText4 kTxtOutputs = {{L"Uscite", L"Outputs", L"Sorties", L"输出"}};
inline constexpr LangText4 kTxtDataFile = {{L"File Dati:", L"Data file:", L"Fichier :", L"数据文件:"}};
inline constexpr LangText4 kTxtSaveData = {{L"Salvare i dati?", L"Save the data?", L"Enregistrer les données?", L"保存数据?"}};
inline constexpr LangText4 kTxtVersion = {{L"Versione", L"Version", L"Version", L"版本"}};

// A caption (Hint false) or a hint of a control in the four languages.
struct FrameText {
  bool Hint;
  LangText4 Text;
};
// Sets each control's caption or hint from its text in lang (0..3); with
// showHint a control given a hint also shows it.
void ApplyFrameTexts(TControl* const* controls, const FrameText* texts, std::size_t count, unsigned lang,
                     bool showHint);

// The question before a frame closes or drops its link: "Save the data?"
// (Yes, No, Cancel) while the drive answers, auto-save is off and the live
// data differ from what the drive keeps. The line gives its record.
enum class SaveAllResult : uint8_t { Stored, NotStored, TimedOut, Unavailable };
struct CloseQuestionLine {
  bool (*linkUp)();
  bool (*autoSave)();
  bool (*unsaved)();
  // MB_ICON*: each line keeps the icon its users have always had with this
  // question (the VC1 frame asks, the VC2 and AFE frames warn).
  unsigned icon;
  // Writes all data to the drive and keeps them there; Unavailable while
  // the line's save window is not built.
  SaveAllResult (*saveAll)();
  // Said when the store did not keep the data; nullptr where the store
  // window says it itself (VC2, AFE). The VC1 store also says when the
  // drive did not confirm in time (timedOut, above notStored).
  const LangText4* notStored;
  const LangText4* timedOut;
};
// A save-all service that answers whether the drive keeps the data.
inline SaveAllResult SaveAllBy(bool (*save)()) {
  if (!save) return SaveAllResult::Unavailable;
  return save() ? SaveAllResult::Stored : SaveAllResult::NotStored;
}
// 2: go on (nothing to save, No, or stored); 0: stay (Cancel, not stored).
int AskSaveBeforeClose(const CloseQuestionLine& line);

// The title's suffix for a firmware variant (identity byte 51; 0 none):
// " [ code - name]" with the name of a known variant, else "Specific
// firmware" in the UI language.
UnicodeString FirmwareVariantSuffix(uint8_t code);

// The position-sensor calibration of the sensor-tuning button: refused
// with a warning while the drive reports an alarm or while its feedback
// sensor (type 2) cannot be calibrated; else the line's tuning service.
void StartSensorTuning(uint32_t alarms, uint16_t feedbackType, void (*tuning)());

// The firmware file the firmware layer found not to fit the drive, if it
// found one and its window is not showing: "<headline>:\n<device>: <drive
// model> (HW-Ver: n)\nFirmware: <file's model> (HW-Ver: n)" in a warning
// (the line's own wording of headline and device), with the frame's control
// timer held while it shows and left held once the frame shuts down; true
// when it was said.
bool WarnFirmwareMismatch(const LangText4& headline, const LangText4& device, TTimer* controlTimer,
                          const bool& shutDown);

}  // namespace frameparts
