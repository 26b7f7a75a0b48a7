/*
 * Lays out and runs two pages: the traverse page with its settings, the test of the measured
 * distance and a reset, and a small page for the random modulation. The constructors create host
 * rows and size the frame to them, then CreateEditors binds the rows to dictionary fields.
 * Settings are polled through the watch lists, whereas the test bit is read from the image when
 * the page loads. The measured distance is a live slot that the reset clears and sends.
 */
#include "vc2/machine/Vc2frm_Zettatura.h"

#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/machine/Vc2WinderParts.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kYarn = {{L"Zettatura", L"Yarn winding", L"Vent de fil", L"绕纱"}};
const LangText4 kRounding = {{L"Arrontand. posizione", L"Position rounding", L"Arrondi position", L"位置圆整"}};
const LangText4 kTestDistance = {
    {L"Test distanza misurata", L"Test distance measured", L"Test distance mesurée", L"测量距离测试"}};
const LangText4 kParameters = paramtext::kParameters;
const LangText4 kSoftEdges = {{L"Bordi soffici", L"Soft edges", L"Bords doux", L"软边"}};
const LangText4 kSetting = {{L"Impostazioni", L"Setting", L"Configurations", L"设置"}};
const LangText4 kRandomModulation = {
    {L"Modulazione random", L"Random modulation", L"Modulation aléatoire", L"随机调制"}};

// Bit 5 of "Size options": the drive measures the traverse distance.
constexpr unsigned kTestBit = 5;
const uint32_t kOptions = kSizeOptions.offset;
// The test and the reset act on the drive itself: only with compatible
// firmware (rights bit 0) while the tool commands the drive (rights bit 3).
constexpr uint16_t kTestRights = 0x0001 | 0x0008;

constexpr int kWidth = 440;
constexpr int kRow = 30;

Vc2WatchList g_watch{PageImg(kWireGuideSpeed),  PageImg(kReferenceDistance), PageImg(kMaxPosition_6002),
                     PageImg(kMinPosition_6004), PageImg(kSizeReduction),     PageImg(kMmRevConversion),
                     PageImg(kTaperingFactor),  PageImg(kBeatsN1),           PageImg(kBeatsN2),
                     PageImg(kRandomVariation), PageImg(kRounding_5812),     PageLive(kDistanceMeasured)};
PageUnit g_unit{"Vc2frm_Zettatura",
                   MakePageFrame<TVC2Frame_Zettatura>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

Vc2WatchList g_setWatch{PageImg(kTimeT1), PageImg(kTimeT2), PageImg(kDeltaT1Rand), PageImg(kAmplitude)};
PageUnit g_setUnit{"Vc2frm_Zet_Setting", MakePageFrame<TVC2Frame_Zet_Setting>, {&g_setWatch}};

// The distance's place in the shared live block. The address also stands for the parameter itself:
// the label, the reach test and the send are given nothing else to identify it.
uint8_t* MeasuredDistance() { return _VC2.Live.Bytes + kDistanceMeasured.offset; }

TFlowPanel* Row(TPageFrame& f, TWinControl* parent, int top) {
  TFlowPanel* p = f.NewFieldPanel(parent, kRow);
  // Alignment is dropped so that the bounds below hold; 440 - 32 = 408 pixels leave 8 on either
  // side within the 424-pixel group.
  p->Align = alNone;
  p->SetBounds(8, top, kWidth - 32, kRow);
  return p;
}

}  // namespace

// ---- traverse -------------------------------------------------------------------------

TVC2Frame_Zettatura::TVC2Frame_Zettatura(TComponent* owner, uint8_t view) : TVC2MachinePageFrame(owner, view, kWidth, 600) {
  GroupBox_zettatura = NewTitleGroup(Panel_frm, 16, alNone);
  // The 580 is provisional: the height is set again once the groups inside have been stacked.
  GroupBox_zettatura->SetBounds(8, 8, kWidth - 16, 580);
  FlowPanel_ZetoVelRif = Row(*this, GroupBox_zettatura, 24);
  FlowPanel_PosRound = Row(*this, GroupBox_zettatura, 24 + kRow);
  FlowPanel_ZetoDistanza = Row(*this, GroupBox_zettatura, 24 + 2 * kRow);

  GroupBox_TestGuidafilo = NewTitleGroup(GroupBox_zettatura, 13, alNone);
  // With 30-pixel rows this group starts at 24 + 90 + 4 = 118 and is 20 + 60 + 8 = 88 high, which
  // puts the parameter group at 118 + 88 + 4 = 210.
  GroupBox_TestGuidafilo->SetBounds(8, 24 + 3 * kRow + 4, kWidth - 32, 20 + 2 * kRow + 8);
  GroupBox_TestGuidafilo->Caption = L"Guidafilo";
  Panel_DistGiriMisMM_str = NewPlainPanel(this, GroupBox_TestGuidafilo, 8, 20, kWidth - 48, kRow);
  Panel_DistGiriMisMM_str->Alignment = taLeftJustify;
  Panel_DistGiriMisMM_dat = NewValuePanel(this, Panel_DistGiriMisMM_str, 110);
  Panel_DeadTimeCompensa = NewPlainPanel(this, GroupBox_TestGuidafilo, 8, 20 + kRow, kWidth - 48, kRow);
  CheckBox_ZetTestDistanzaMis = new TCheckBox(this);
  CheckBox_ZetTestDistanzaMis->Parent = Panel_DeadTimeCompensa;
  CheckBox_ZetTestDistanzaMis->SetBounds(2, 6, 220, 18);
  CheckBox_ZetTestDistanzaMis->Font->Name = L"Arial";
  CheckBox_ZetTestDistanzaMis->Font->Height = -13;
  CheckBox_ZetTestDistanzaMis->OnClick = Bind(this, &TVC2Frame_Zettatura::CheckBox_ZetTestDistanzaMisClick);
  Panel_ZetTestDistanzaMis_on_off = new TPanel(this);
  Panel_ZetTestDistanzaMis_on_off->Parent = Panel_DeadTimeCompensa;
  Panel_ZetTestDistanzaMis_on_off->SetBounds(228, 5, 40, 20);
  Panel_ZetTestDistanzaMis_on_off->BevelOuter = bvNone;
  Panel_ZetTestDistanzaMis_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_ZetTestDistanzaMis_on_off->Caption = L"";
  BitBtn_reset = new TBitBtn(this);
  BitBtn_reset->Parent = Panel_DeadTimeCompensa;
  BitBtn_reset->SetBounds(kWidth - 48 - 84, 2, 80, 26);
  BitBtn_reset->Caption = L"Reset";
  BitBtn_reset->OnClick = Bind(this, &TVC2Frame_Zettatura::BitBtn_resetClick);

  const int paramsTop = GroupBox_TestGuidafilo->GetTop() + GroupBox_TestGuidafilo->GetHeight() + 4;
  // The row count passed here fixes the length of ParameterRows, which CreateEditors indexes from
  // 0 to 4, so the two must change together. The same holds for the 3 soft-edge rows.
  GroupBox_parameters = Vc2FieldGroup(*this, GroupBox_zettatura, 8, paramsTop, kWidth - 32, 5, ParameterRows);
  GroupBox_bordi_soffici =
      Vc2FieldGroup(*this, GroupBox_zettatura, 8, paramsTop + GroupBox_parameters->GetHeight() + 4, kWidth - 32, 3,
                    SoftEdgeRows);
  // The outer group has to reach its final height first, because Vc2FitFrame fits the frame to the
  // bottom of that group.
  GroupBox_zettatura->Height = GroupBox_bordi_soffici->GetTop() + GroupBox_bordi_soffici->GetHeight() + 8;
  Vc2FitFrame(this, GroupBox_zettatura);

  // The offline page has no measured distance: the display shows hyphens.
  AddLiveDisplay(Panel_DistGiriMisMM_dat, PageLive(kDistanceMeasured), PageShow::Unsigned, 1, 0, true);
}

void TVC2Frame_Zettatura::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_ZetoVelRif, kWireGuideSpeed, 70);
  AddEditor<uint32_t>(FlowPanel_ZetoDistanza, kReferenceDistance, 110);
  // The row index decides which setting appears where, the host panels being alike. The two stroke
  // limits are signed, so a limit may lie below zero; the other parameters are unsigned.
  AddEditor<int16_t>(ParameterRows[0], kMaxPosition_6002, 70);
  AddEditor<int16_t>(ParameterRows[1], kMinPosition_6004, 70);
  AddEditor<uint16_t>(ParameterRows[2], kSizeReduction, 70);
  AddEditor<uint16_t>(ParameterRows[3], kMmRevConversion, 70);
  AddEditor<uint16_t>(ParameterRows[4], kTaperingFactor, 70);
  AddEditor<uint16_t>(SoftEdgeRows[0], kBeatsN1, 70);
  AddEditor<uint16_t>(SoftEdgeRows[1], kBeatsN2, 70);
  AddEditor<uint16_t>(SoftEdgeRows[2], kRandomVariation, 70);
  AddEditor<uint16_t>(FlowPanel_PosRound, kRounding_5812, 70);
}

void TVC2Frame_Zettatura::LoadPage() {
  // Bit 5 has the value 0x0020: a word of 0x0020 shows the test on, 0x0010 shows it off.
  ShowOnOffState(CheckBox_ZetTestDistanzaMis, Panel_ZetTestDistanzaMis_on_off, PageBit(ImageU16(kOptions), kTestBit));
}

void TVC2Frame_Zettatura::TextsPage() {
  GroupBox_TestGuidafilo->Caption = Tx(kWinderRoleNames[2]);
  GroupBox_zettatura->Caption = Tx(kYarn);
  GroupBox_parameters->Caption = Tx(kParameters);
  GroupBox_bordi_soffici->Caption = Tx(kSoftEdges);
  CheckBox_ZetTestDistanzaMis->Caption = Tx(kTestDistance);
  ShowParamLabel(MeasuredDistance(), Panel_DistGiriMisMM_str, ViewIndex);
}

void TVC2Frame_Zettatura::AfterTexts() {
  ShowParamCaption(Field<uint16_t>(kRounding_5812), FlowPanel_PosRound, Tx(kRounding), L"%", ViewIndex);
}

void TVC2Frame_Zettatura::StatePage(uint16_t rights) {
  // Both bits are needed, hence the comparison with the whole mask: rights of 0x0008 give 0x0008 &
  // 0x0009 = 0x0008, which is not 0x0009, and the controls go inactive. A test for nonzero would
  // let one right through on its own.
  if ((rights & kTestRights) == kTestRights) {
    ApplyEditRightsEdit(Field<uint16_t>(kOptions), CheckBox_ZetTestDistanzaMis, rights);
    BitBtn_reset->Enabled = true;
  } else {
    CheckBox_ZetTestDistanzaMis->Font->Color = kDevColourInactiveCaption;
    CheckBox_ZetTestDistanzaMis->Enabled = false;
    BitBtn_reset->Enabled = false;
  }
}

void TVC2Frame_Zettatura::CheckBox_ZetTestDistanzaMisClick(TObject*) {
  FlagCheckClicked(*this, kOptions, CheckBox_ZetTestDistanzaMis, Panel_ZetTestDistanzaMis_on_off, kTestBit);
}

// Clears the local copy of the measured distance and then sends that parameter. Both early exits
// come before the clearing, so a click that cannot reach the drive leaves the last value read in
// place.
void TVC2Frame_Zettatura::BitBtn_resetClick(TObject*) {
  if (ViewIndex != 0) return;
  // Under a bus without a key of the drive's for the distance nothing is
  // sent and nothing changes here.
  if (!Reaches(MeasuredDistance())) return;
  {
    // Cleared under the lock, so that code holding ImageLock cannot meet a half-cleared distance.
    // The block ends before Send, which gets just the address: the zeros have to be written by
    // then, and std::mutex is not recursive, so it must not still be held if Send locks it too.
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    std::memset(MeasuredDistance(), 0, kDistanceMeasured.size);
  }
  // The display changes when the next poll brings the drive's value.
  Send(MeasuredDistance());
}

// ---- random-modulation settings -------------------------------------------------------

TVC2Frame_Zet_Setting::TVC2Frame_Zet_Setting(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kWidth, 200) {
  GroupBox_impostazioni = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_impostazioni->SetBounds(8, 8, kWidth - 16, 180);
  GroupBox_modulazione_random = Vc2FieldGroup(*this, GroupBox_impostazioni, 8, 24, kWidth - 32, 4, Rows);
  GroupBox_impostazioni->Height = GroupBox_modulazione_random->GetTop() + GroupBox_modulazione_random->GetHeight() + 8;
  Vc2FitFrame(this, GroupBox_impostazioni);
}

void TVC2Frame_Zet_Setting::CreateEditors() {
  // Position decides the pairing: entry i goes into Rows[i], so this order, the 4 in the loop and
  // the 4 rows asked for in the constructor belong together. A field of another width or sign
  // needs its own AddEditor call, since the loop creates uint16_t editors.
  const DictImageField* fields[] = {&kTimeT1, &kTimeT2, &kDeltaT1Rand, &kAmplitude};
  for (std::size_t i = 0; i < 4; ++i) AddEditor<uint16_t>(Rows[i], *fields[i], 70);
}

void TVC2Frame_Zet_Setting::TextsPage() {
  GroupBox_impostazioni->Caption = Tx(kSetting);
  GroupBox_modulazione_random->Caption = Tx(kRandomModulation);
}

PAGE_UNIT_CALLBACKS(Vc2frm_Zettatura, g_unit)
PAGE_UNIT_CALLBACKS(Vc2frm_Zet_Setting, g_setUnit)
