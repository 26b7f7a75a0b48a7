/*
 * Builds the shared pieces of a main frame, sets their texts, and asks or warns the user before a
 * risky step. The builders create controls from the outside in, each on a parent made just before
 * it, and hand the pointers back to the frame. The text functions pick by language or firmware
 * code. The remaining functions put up message boxes: their conditions are tested in a fixed
 * order, the first that applies decides, and work is passed to the function pointers the caller
 * supplies.
 */
#include "core/forms/MainFrameParts.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "platform/ui/ComCtrls.h"

namespace frameparts {

namespace {

const LangText4 kTxtSpecificFw = {{L"Firmware specifico", L"Specific firmware", L"Firmware spécifique", L"明确的固件"}};
// Entry i names variant code i + 1, so new names go at the end: inserting one earlier would rename
// the codes after it.
const wchar_t* const kSpecialFirmware[] = {L"GearBox with return to back position"};
const LangText4 kTxtAlarmSystem = {{L"Sistema in Allarme", L"Alarm System", L"Système en alarme", L"系统报警"}};
const LangText4 kTxtNoCalibration = {{L"Funzione taratura non possibile per questo sensore di feedback!",
                                      L"Calibration function is not possible for this sensor feedback!",
                                      L"Fonction d'étalonnage impossible pour ce capteur de retour !",
                                      L"此反馈传感器无法使用校准功能！"}};

}  // namespace

TBitBtn* NewResetAlarmButton(TComponent* owner, TWinControl* bar, TNotifyEvent onClick) {
  auto* b = NewNamed<TBitBtn>(owner, bar, L"BitBtn_bus_reset_alarm");
  b->SetBounds(0, 0, 60, 26);
  b->Caption = L"Reset";
  b->ShowHint = true;
  b->OnClick = std::move(onClick);
  return b;
}

TPanel* SetupFrameAndStatusPanel(TMainFrame* frame) {
  frame->Align = alClient;
  frame->SetBounds(0, 0, 1000, 660);
  frame->Font->Name = L"MS Sans Serif";
  frame->Font->Size = 8;
  TPanel* status = NewPanel(frame, frame, L"PanelMainStb", 0, 640, 1000, 20);
  status->Align = alBottom;
  status->BevelOuter = bvNone;
  return status;
}

ToolRow NewToolRow(TComponent* owner, TWinControl* frame, const wchar_t* hostName, TNotifyEvent onChange) {
  ToolRow r{};
  r.Host = NewPanel(owner, frame, hostName, 0, 0, 1000, 60);
  r.Host->Align = alTop;
  r.Host->BevelOuter = bvNone;
  r.ToolBar = NewNamed<TToolBar>(owner, r.Host, L"ToolBar_uno");
  r.ToolBar->Wrapable = false;
  r.ToolBar->ButtonHeight = 28;
  r.ToolBar->SetBounds(0, 0, 900, 30);
  // The panel sits in the tool bar and carries the selector: a 2-pixel margin on both sides of the
  // 172-pixel combo fills its 176 pixels.
  r.Panel = NewPanel(owner, r.ToolBar, L"Panel_DevType", 0, 0, 176, 26);
  r.Panel->BevelOuter = bvNone;
  r.Combo = NewNamed<TComboBox>(owner, r.Panel, L"ComboBox_DevType");
  r.Combo->SetBounds(2, 2, 172, 22);
  r.Combo->Style = csOwnerDrawVariable;
  // Attached last, so nothing done to the combo above can reach the frame's handler.
  r.Combo->OnChange = std::move(onChange);
  return r;
}

void SetUpPageTree(TTreeView* tree) {
  tree->ReadOnly = true;
  tree->HideSelection = false;
}

TTreeView* NewPageTree(TComponent* owner, TGroupBox* box) {
  auto* tree = NewNamed<TTreeView>(owner, box, L"TreeView_menu");
  tree->Align = alClient;
  SetUpPageTree(tree);
  return tree;
}

PageHost NewPageHost(TComponent* owner, TWinControl* frame, const wchar_t* boxName) {
  PageHost h{};
  h.Box = NewNamed<TGroupBox>(owner, frame, boxName);
  h.Box->Align = alClient;
  h.Scroll = NewNamed<TScrollBox>(owner, h.Box, L"ScrollBox_Menu");
  h.Scroll->Align = alClient;
  h.Scroll->BorderStyle = bsNone;
  return h;
}

TScrollBox* ScrollColumn(TComponent* owner, TPanel* column, const wchar_t* name) {
  // The list is taken before the scroll box exists, because the box becomes a child of the column
  // too, and because moving a child out changes ControlCount and the indexes.
  std::vector<TControl*> content;
  for (int i = 0; i < column->ControlCount(); ++i) content.push_back(column->GetControls(i));
  auto* box = NewNamed<TScrollBox>(owner, column, name);
  box->Align = alClient;
  box->BorderStyle = bsNone;
  box->HorzScrollBar->Visible = false;
  for (TControl* c : content) c->Parent = box;
  column->Width = column->Width() + box->BarExtent();
  return box;
}

void ApplyFrameTexts(TControl* const* controls, const FrameText* texts, std::size_t count, unsigned lang,
                     bool showHint) {
  // An unknown language falls back to index 1, English, which also keeps the index inside the four
  // texts.
  if (lang > 3) lang = 1;
  for (std::size_t i = 0; i < count; ++i) {
    // controls and texts run in parallel: a null control skips its own text and the later pairs
    // still match.
    if (!controls[i]) continue;
    const wchar_t* t = texts[i].Text.Text[lang];
    if (texts[i].Hint) {
      controls[i]->Hint = t;
      // With showHint false the control's ShowHint stays as it was; it is not switched off.
      if (showHint) controls[i]->ShowHint = true;
    } else {
      controls[i]->Caption = t;
    }
  }
}

// Code 1 gives " [ 1 - GearBox with return to back position]"; code 2 lies past the one-entry
// table and gives " [ 2 - Specific firmware]" in English. The early return for 0 also keeps code -
// 1 from running below the table.
UnicodeString FirmwareVariantSuffix(uint8_t code) {
  if (code == 0) return L"";
  const unsigned count = sizeof kSpecialFirmware / sizeof kSpecialFirmware[0];
  return L" [ " + std::to_wstring(code) + L" - " +
         (code <= count ? UnicodeString(kSpecialFirmware[code - 1]) : UnicodeString(Tx(kTxtSpecificFw))) + L"]";
}

bool WarnFirmwareMismatch(const LangText4& headline, const LangText4& device, TTimer* controlTimer,
                          const bool& shutDown) {
  FirmwareMismatchReport fit;
  // The order matters: while the flash window shows, the service is not called at all, and an
  // unset service is caught before the call that fills the report.
  if (FlashRxShowing() || !g_MainFormServices.TakeFirmwareMismatch || !g_MainFormServices.TakeFirmwareMismatch(fit))
    return false;
  // The message box keeps dispatching messages, so a running timer would still fire behind it.
  controlTimer->Enabled = false;
  const UnicodeString text = UnicodeString(Tx(headline)) + L":\n" + Tx(device) + L": " +
                             DeviceCodeToModelName(fit.DriveCode) + L" (HW-Ver: " + std::to_wstring(fit.DriveHw) +
                             L")\nFirmware: " + DeviceCodeToModelName(fit.FileCode) + L" (HW-Ver: " +
                             std::to_wstring(fit.FileHw) + L")";
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
  // shutDown is a reference, so this reads its value after the box closed; a copy would miss a
  // shutdown that happened meanwhile and restart the timer.
  if (!shutDown) controlTimer->Enabled = true;
  return true;
}

// An alarm is reported ahead of the sensor type, so with both only the alarm message appears. A
// null tuning ends in CallService's notice.
void StartSensorTuning(uint32_t alarms, uint16_t feedbackType, void (*tuning)()) {
  if (alarms != 0) {
    Application->MessageBox(UnicodeString(Tx(kTxtAlarmSystem)) + L" !", LangText(TXT_ATTENZIONE),
                            MB_OK | MB_ICONWARNING);
    return;
  }
  if (feedbackType == 2) {
    Application->MessageBox(Tx(kTxtNoCalibration), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return;
  }
  CallService(tuning);
}

int AskSaveBeforeClose(const CloseQuestionLine& line) {
  // linkUp comes first: without a link the other two are not called. These three pointers and
  // saveAll are called unchecked, so the line must set them all.
  if (!line.linkUp() || line.autoSave() || !line.unsaved()) return 2;
  const int r = Application->MessageBox(Tx(kTxtSaveData), LangText(TXT_ATTENZIONE), MB_YESNOCANCEL | line.icon);
  if (r == IDNO) return 2;
  // Anything but Yes or No counts as Cancel, including a box that could not be shown.
  if (r != IDYES) return 0;
  // The frame goes only once the drive keeps the data.
  const SaveAllResult stored = line.saveAll();
  if (stored == SaveAllResult::Stored) return 2;
  if (stored == SaveAllResult::Unavailable) {
    ShowFunctionNotAvailable();
  } else if (line.notStored) {
    // A time-out puts its own text above the notStored text. With notStored null nothing is said
    // here, even after a time-out.
    UnicodeString text = Tx(*line.notStored);
    if (stored == SaveAllResult::TimedOut && line.timedOut) text = UnicodeString(Tx(*line.timedOut)) + L"\n" + text;
    Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
  }
  return 0;
}

}  // namespace frameparts
