/*
 * Runs two like groups of controls, picked by index 0 or 1 throughout, for a thermistor's type,
 * its alarm thresholds and its live readings. The type in the image decides which rows LayoutFb
 * shows, while drive model and feedback type decide whether the second group appears and which
 * group offers the thresholds. A choice by the user goes to the image, then to the layout, then to
 * the drive; a type read back takes the same way without the send. Readings are compared with the
 * copies in shownTemp_ and shownResist_, so a caption is rewritten on a change.
 */
#include "vc2/pages/motor/Vc2frm_MotTemp.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/ControlDiagramTexts.h"

namespace {

constexpr int kFrameWidth = 470;
constexpr int kFrameHeight = 400;
constexpr int kRowLeft = 6;
constexpr int kRowWidth = kFrameWidth - 40;
constexpr int kRowHeight = 30;
constexpr int kFirstRowTop = 22;
constexpr unsigned kBitSensorOnFb2 = 13;  // of Motor flag1, with the sensorless type

// In these three tables index 0 is FB1 and index 1 is FB2, the same index that picks the controls
// of a group.
const DictImageField kType[2] = {Vc2Fields::kTypeThermistor_622, Vc2Fields::kTypeThermistor_624};
const DictLiveField kTemp[2] = {Vc2Fields::kThermistorTemperature, Vc2Fields::kThermistorTemperatureFB2};
const DictLiveField kResist[2] = {Vc2Fields::kThermistorResistor, Vc2Fields::kThermistorResistorFB2};

const LangText4 kThermistor = {{L"Sonda termica", L"Thermistor", L"Sonde thermique", L"热敏电阻"}};
const LangText4 kMotor = diagramtext::kMotor;
const LangText4 kAux = {{L"Aux", L"Aux", L"Aux", L"Aux"}};
const LangText4 kTypeCaption = {{L"Tipo sonda termica", L"Type thermistor", L"Type sonde thermique", L"热敏电阻类型"}};
const LangText4 kTypes[4] = {
    {{L"Nessuna sonda termica", L"No Thermal sensor", L"Aucune sonde thermique", L"无热敏传感器"}},
    {{L"Sonda-PTC", L"Sensor-PTC", L"Sonde-PTC", L"PTC 传感器"}},
    {{L"Sonda-KTY84", L"Sensor-KTY84", L"Sonde-KTY84", L"KTY84 传感器"}},
    {{L"Sonda-Pt1000", L"Sensor-Pt1000", L"Sonde-Pt1000", L"Pt1000 传感器"}}};
// Live values offline.
const wchar_t* const kNoLive = L"---";

// These eight fields are the ones PageRefresh looks for in the read-back data.
Vc2WatchList g_watch{PageImg(kType[0]),   PageImg(kType[1]),     PageImg(Vc2Fields::kTemperatureAlarmThreshold),
                     PageImg(Vc2Fields::kTemperatureAlarmResistance),
                     PageLive(kTemp[0]),  PageLive(kResist[0]),  PageLive(kTemp[1]),
                     PageLive(kResist[1])};
PageUnit g_unit{"Vc2frm_MotTemp", MakePageFrame<TVC2Frame_MotTemp>, {&g_watch}};

// The raw value counts tenths of a degree: 253 becomes 25.3, written with the decimal separator
// the editors use.
UnicodeString Tenths(int16_t v) { return memo::FormatFloat(L"0.0", v / 10.0, memo::DecimalSeparator()); }

bool LargeModel() {
  const unsigned model = Vc2DriveModel();
  return model == 2 || model == 3;
}

// With value true this makes the narrow panel at the right of a row, at 430 - 100 = 330; otherwise
// the full-width row that carries the label and holds that panel.
TPanel* Row(TComponent* owner, TWinControl* parent, bool value) {
  return value ? NewTextPanel(owner, parent, kRowWidth - 100, 3, 90, true)
               : NewTextPanel(owner, parent, kRowLeft, 0, kRowWidth, false, kRowHeight);
}

}  // namespace

TVC2Frame_MotTemp::TVC2Frame_MotTemp(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, kFrameHeight, kVc2PageLine) {
  for (int fb = 0; fb < 2; ++fb) {
    TGroupBox* g = NewTitleGroup(Panel_frm, 15, fb == 0 ? alTop : alClient, kFrameHeight / 2);
    GroupBox_MotTemp[fb] = g;
    // NewComboRow hands out a flag panel too. The type is a whole word without single flags to
    // show, so the panel is hidden.
    TPanel* unusedFlag = nullptr;
    Panel_type_sensor_temp[fb] =
        NewComboRow(g, kRowLeft, kRowWidth, kRowHeight, 190, 0, ComboBox_type_sensor_temp[fb], unusedFlag);
    Panel_type_sensor_temp[fb]->Top = kFirstRowTop;
    unusedFlag->Visible = false;
    // The lambda holds its own copy of fb, so each combo box reports the group it belongs to.
    ComboBox_type_sensor_temp[fb]->OnChange = [this, fb](TObject*) { ComboBox_type_sensor_tempChange(fb); };
    // The rows are made at top 0, on top of each other. LayoutFb gives them their places once the
    // type is known.
    auto field = [&](TFlowPanel*& p) { p = NewFieldPanelAt(*this, g, kRowLeft, 0, kRowWidth - 2, kRowHeight); };
    field(FlowPanel_sensor_temp_alarm[fb]);
    field(FlowPanel_sensor_resist_alarm[fb]);
    Panel_MotTemp_str[fb] = Row(this, g, false);
    Panel_MotTemp_dat[fb] = Row(this, Panel_MotTemp_str[fb], true);
    Panel_ResistThermistor_str[fb] = Row(this, g, false);
    Panel_ResistThermistor_dat[fb] = Row(this, Panel_ResistThermistor_str[fb], true);
  }
}

void TVC2Frame_MotTemp::CreateEditors() {
  // Both groups edit the same two image words. That is why PageRefresh syncs the editors of group
  // 0 and merely redraws those of group 1.
  for (int fb = 0; fb < 2; ++fb) {
    MemoTempAlarm[fb] = AddEditor<uint16_t>(FlowPanel_sensor_temp_alarm[fb], Vc2Fields::kTemperatureAlarmThreshold, 70);
    MemoResistAlarm[fb] =
        AddEditor<uint16_t>(FlowPanel_sensor_resist_alarm[fb], Vc2Fields::kTemperatureAlarmResistance, 70);
  }
}

// Answers for the group captions: type 5, types 8 to 11, and type 4 with bit 13 of Motor flag1
// set.
bool TVC2Frame_MotTemp::MotorSensorOnFb2ForCaption() const {
  const uint16_t type = ImageU16(Vc2Fields::kFeedbackType.offset);
  const bool flag = PageBit(ImageU16(Vc2Fields::kMotorFlag1.offset), kBitSensorOnFb2);
  return type == 5 || (type >= 8 && type <= 11) || (type == 4 && flag);
}

// Answers for the place of the thresholds, with a narrower set than the caption test: types 8 to
// 11 are not in it. Merging the two would change what the page shows.
bool TVC2Frame_MotTemp::MotorSensorOnFb2() const {
  const uint16_t type = ImageU16(Vc2Fields::kFeedbackType.offset);
  const bool flag = PageBit(ImageU16(Vc2Fields::kMotorFlag1.offset), kBitSensorOnFb2);
  return type == 5 || (type == 4 && flag);
}

// Called on load and with the texts, because the captions join translated words with the place of
// the motor's sensor.
void TVC2Frame_MotTemp::LayoutGroups() {
  const std::wstring thermistor = Tx(kThermistor);
  if (LargeModel()) {
    const bool fb2Motor = MotorSensorOnFb2ForCaption();
    GroupBox_MotTemp[0]->Caption = thermistor + L" FB1 (" + Tx(fb2Motor ? kAux : kMotor) + L")";
    GroupBox_MotTemp[1]->Caption = thermistor + L" FB2 (" + Tx(fb2Motor ? kMotor : kAux) + L")";
    GroupBox_MotTemp[0]->Align = alTop;
    // The upper group gets half the frame. The lower one is docked to the client area and takes
    // the rest.
    GroupBox_MotTemp[0]->Height = Panel_frm->GetHeight() / 2;
    GroupBox_MotTemp[1]->Visible = true;
  } else {
    GroupBox_MotTemp[0]->Caption = thermistor + L" (" + Tx(kMotor) + L")";
    GroupBox_MotTemp[0]->Align = alClient;
    GroupBox_MotTemp[1]->Visible = false;
  }
}

void TVC2Frame_MotTemp::LayoutFb(int fb) {
  const uint16_t type = ImageU16(kType[fb].offset);
  const bool onFb2 = LargeModel() && MotorSensorOnFb2();
  // On other models than 2 and 3 onFb2 is false and the thresholds stay in group 0. On models 2
  // and 3 one group has them, the other just its readings.
  const bool thresholdsHere = fb == 0 ? !onFb2 : onFb2;
  TControl* tempAlarm = FlowPanel_sensor_temp_alarm[fb];
  TControl* resistAlarm = FlowPanel_sensor_resist_alarm[fb];
  TControl* tempRow = Panel_MotTemp_str[fb];
  TControl* resistRow = Panel_ResistThermistor_str[fb];
  std::vector<TControl*> shown;
  if (type > 3) {
    // A type the page does not know leaves every row shown, each at its own
    // place below the type (not on top of each other).
    shown = {tempAlarm, resistAlarm, tempRow, resistRow};
  } else if (type == 1) {
    // Type 1 is judged by resistance alone, so it gets no temperature row and no temperature
    // threshold.
    if (thresholdsHere) shown.push_back(resistAlarm);
    shown.push_back(resistRow);
  } else if (type >= 2) {
    if (thresholdsHere) shown.push_back(tempAlarm);
    shown.push_back(tempRow);
    shown.push_back(resistRow);
  }
  int top = Panel_type_sensor_temp[fb]->GetTop() + Panel_type_sensor_temp[fb]->GetHeight();
  // Visibility is set on the four rows alike, since the type chosen before may have shown some
  // that this one hides. For type 0 the list is empty and they all go.
  for (TControl* c : {tempAlarm, resistAlarm, tempRow, resistRow}) {
    bool on = false;
    for (TControl* s : shown) on = on || s == c;
    c->Visible = on;
  }
  // Stacks the shown rows without gaps. With the type row ending at 22 + 30 = 52, type 2 with
  // thresholds puts the alarm at 52, the temperature at 82 and the resistance at 112.
  for (TControl* c : shown) {
    c->Top = top;
    top += c->GetHeight();
  }
}

void TVC2Frame_MotTemp::ShowLive(int fb) {
  Panel_MotTemp_dat[fb]->Caption = Tenths(shownTemp_[fb]);
  Panel_ResistThermistor_dat[fb]->Caption = std::to_wstring(shownResist_[fb]);
}

void TVC2Frame_MotTemp::LoadPage() {
  LayoutGroups();
  for (int fb = 0; fb < 2; ++fb) {
    const uint16_t type = ImageU16(kType[fb].offset);
    ComboBox_type_sensor_temp[fb]->ItemIndex = type < 4 ? type : -1;
  }
  LayoutFb(0);
  LayoutFb(1);
  for (int fb = 0; fb < 2; ++fb) {
    // Views other than 0 have no drive to ask, so they show dashes and keep their old copies.
    if (ViewIndex != 0) {
      Panel_MotTemp_dat[fb]->Caption = kNoLive;
      Panel_ResistThermistor_dat[fb]->Caption = kNoLive;
      continue;
    }
    // The copies start from the live block, so the first refresh rewrites a caption only if the
    // drive reports something else.
    std::memcpy(&shownTemp_[fb], _VC2.Live.Bytes + kTemp[fb].offset, 2);
    std::memcpy(&shownResist_[fb], _VC2.Live.Bytes + kResist[fb].offset, 2);
    ShowLive(fb);
  }
}

void TVC2Frame_MotTemp::TextsPage() {
  for (int fb = 0; fb < 2; ++fb) {
    TComboBox* c = ComboBox_type_sensor_temp[fb];
    c->Items->Clear();
    for (const LangText4& t : kTypes) c->Items->Add(Tx(t));
    // Clearing the items drops the selection, so it is set again from the image. A type above 3
    // selects nothing.
    const uint16_t type = ImageU16(kType[fb].offset);
    c->ItemIndex = type < 4 ? type : -1;
    ShowParamCaption(Field<uint16_t>(kType[fb]), Panel_type_sensor_temp[fb], Tx(kTypeCaption), nullptr, ViewIndex);
    ShowParamLabel(_VC2.Live.Bytes + kTemp[fb].offset, Panel_MotTemp_str[fb], ViewIndex);
    ShowParamLabel(_VC2.Live.Bytes + kResist[fb].offset, Panel_ResistThermistor_str[fb], ViewIndex);
  }
  LayoutGroups();
}

void TVC2Frame_MotTemp::StatePage(uint16_t rights) {
  for (int fb = 0; fb < 2; ++fb)
    ApplyEditRightsPair(Field<uint16_t>(kType[fb]), ComboBox_type_sensor_temp[fb], Panel_type_sensor_temp[fb], rights);
}

void TVC2Frame_MotTemp::PageRefresh(const PageRefreshGate& gate) {
  if (gate.params) {
    for (int fb = 0; fb < 2; ++fb) {
      uint16_t fresh;
      if (!ReadBackU16(kType[fb].offset, fresh) || fresh == ImageU16(kType[fb].offset)) continue;
      // Stored without a send, because the value has just come from the drive.
      SetImageU16(kType[fb].offset, fresh);
      ComboBox_type_sensor_temp[fb]->ItemIndex = fresh < 4 ? fresh : -1;
      LayoutFb(fb);
    }
    // One field, two editors: the first takes the drive's value, the other
    // shows it.
    if (const void* rb = ReadBack(MemoTempAlarm[0]->Field)) {
      if (std::memcmp(rb, MemoTempAlarm[0]->Field, 2) != 0) {
        MemoTempAlarm[0]->SyncValue(MemoTempAlarm[0]->Field, rb, 2);
        MemoTempAlarm[1]->ShowValue();
      }
    }
    if (const void* rb = ReadBack(MemoResistAlarm[0]->Field)) {
      if (std::memcmp(rb, MemoResistAlarm[0]->Field, 2) != 0) {
        MemoResistAlarm[0]->SyncValue(MemoResistAlarm[0]->Field, rb, 2);
        MemoResistAlarm[1]->ShowValue();
      }
    }
  }
  // The parameters above have their own gate; from here on a normal link is needed.
  if (!gate.linkNormal) return;
  for (int fb = 0; fb < 2; ++fb) {
    uint8_t* t = _VC2.Live.Bytes + kTemp[fb].offset;
    if (const void* rb = ReadBack(t)) {
      int16_t v;
      std::memcpy(&v, rb, 2);
      if (v != shownTemp_[fb]) {
        shownTemp_[fb] = v;
        // The live block is brought level as well, because LoadPage starts its display from there.
        std::memcpy(t, &v, 2);
        Panel_MotTemp_dat[fb]->Caption = Tenths(v);
      }
    }
    uint8_t* r = _VC2.Live.Bytes + kResist[fb].offset;
    if (const void* rb = ReadBack(r)) {
      uint16_t v;
      std::memcpy(&v, rb, 2);
      if (v != shownResist_[fb]) {
        shownResist_[fb] = v;
        std::memcpy(r, &v, 2);
        Panel_ResistThermistor_dat[fb]->Caption = std::to_wstring(v);
      }
    }
  }
}

void TVC2Frame_MotTemp::ComboBox_type_sensor_tempChange(int fb) {
  if (!Ready()) return;
  const int item = ComboBox_type_sensor_temp[fb]->ItemIndex;
  // With nothing selected the index is -1, which the cast below would store as 65535.
  if (item < 0) return;
  // LayoutFb reads the type from the image, so it must be stored before the rows are arranged.
  SetImageU16(kType[fb].offset, static_cast<uint16_t>(item));
  LayoutFb(fb);
  SendIfLive(kType[fb].offset);
}

PAGE_UNIT_CALLBACKS(Vc2frm_MotTemp, g_unit)
