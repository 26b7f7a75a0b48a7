/*
 * Shows the moving-average window, which the user can choose, above nine live values that are only
 * displayed. The constructor lays out the rows and registers their live displays, CreateEditors
 * binds the combo box to its image field, and TextsPage writes the captions. The table kRows ties
 * the rows together: its index selects the field, the display format, the group and the caption
 * panel.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Media.h"

#include "core/Globvar.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Media mobile", L"Moving average", L"Moyenne mobile", L"滑动平均"}};
const LangText4 kTxtData = {
    {L"Dati (media mobile)", L"Data (Moving average)", L"Données (moyenne mobile)", L"数据 (滑动平均)"}};
const LangText4 kTxtMonitor = {{L"Monitor Dati", L"Data Monitor", L"Moniteur de données", L"数据监视"}};

// The position is the code stored in the drive: entry n stands for 2^n samples, so code 5 selects
// the text for 32.
const LangText4 kTxtWindows[8] = {
    {{L"Media mobile 1 dato", L"Moving average 1 data", L"Moyenne mobile 1 donnée", L"滑动平均 1 个数据"}},
    {{L"Media mobile 2 dati", L"Moving average 2 data", L"Moyenne mobile 2 données", L"滑动平均 2 个数据"}},
    {{L"Media mobile 4 dati", L"Moving average 4 data", L"Moyenne mobile 4 données", L"滑动平均 4 个数据"}},
    {{L"Media mobile 8 dati", L"Moving average 8 data", L"Moyenne mobile 8 données", L"滑动平均 8 个数据"}},
    {{L"Media mobile 16 dati", L"Moving average 16 data", L"Moyenne mobile 16 données", L"滑动平均 16 个数据"}},
    {{L"Media mobile 32 dati", L"Moving average 32 data", L"Moyenne mobile 32 données", L"滑动平均 32 个数据"}},
    {{L"Media mobile 64 dati", L"Moving average 64 data", L"Moyenne mobile 64 données", L"滑动平均 64 个数据"}},
    {{L"Media mobile 128 dati", L"Moving average 128 data", L"Moyenne mobile 128 données", L"滑动平均 128 个数据"}}};

struct ValueRow {
  const DictLiveField* field;
  PageShow show;
};
// Order matters here: the first four rows go to the upper group, the other five to the lower one,
// and TextsPage treats index 3 as the analog input. Moving an entry means changing those places
// too.
const ValueRow kRows[TVC2Frame_PrfBus_Media::kValues] = {{&kVelocityActualValue_Live182, PageShow::Signed},
                                                         {&kPrfMeasuredPosition, PageShow::Signed},
                                                         {&kMeasuredTorque, PageShow::Signed},
                                                         {&kADC116bits, PageShow::Signed},
                                                         {&kMeasuredSpeedFiltered, PageShow::Signed},
                                                         {&kMeasuredCurrentFiltered, PageShow::Signed},
                                                         {&kMeasuredVoltageFiltered, PageShow::Signed},
                                                         {&kMeasuredRoundsFiltered, PageShow::Signed},
                                                         {&kMeasuredRoundOffsetFiltered, PageShow::Unsigned}};

// The window is a parameter from the image; the nine live entries are the fields of kRows, and a
// row added there belongs here as well.
Vc2WatchList g_list{PageImg(kMovingAverage),
                    PageLive(kVelocityActualValue_Live182),
                    PageLive(kPrfMeasuredPosition),
                    PageLive(kMeasuredTorque),
                    PageLive(kADC116bits),
                    PageLive(kMeasuredSpeedFiltered),
                    PageLive(kMeasuredCurrentFiltered),
                    PageLive(kMeasuredVoltageFiltered),
                    PageLive(kMeasuredRoundsFiltered),
                    PageLive(kMeasuredRoundOffsetFiltered)};

// The first poll one interval after the page opens.
PageUnit g_unit{"Vc2frm_PrfBus_Media", MakePageFrame<TVC2Frame_PrfBus_Media>, {&g_list}, {false, true, 3}};

}  // namespace

TVC2Frame_PrfBus_Media::TVC2Frame_PrfBus_Media(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 440, 400, kVc2PageLine) {
  GroupBox_Moving_Average = NewTitleGroup(Panel_frm, 16);
  TPanel* unused = nullptr;
  Panel_media_dat = NewComboRow(GroupBox_Moving_Average, 6, 420, 28, 200, 0, ComboBox_media_dat, unused);
  // The combo helper also returns a second panel that this page has no use for, so it is hidden.
  unused->Visible = false;
  Panel_media_dat->SetTop(22);
  GroupBox_Moving_Average_Data = NewTitleGroup(GroupBox_Moving_Average, 13, alNone);
  GroupBox_Moving_Average_Data->SetBounds(6, 54, 420, 4 * 26 + 24);
  GroupBox_data_monitor = NewTitleGroup(GroupBox_Moving_Average, 13, alNone);
  // The upper group spans 54 to 182 (4 * 26 + 24 = 128 high). This one starts at 188, which leaves
  // a gap of 6, and ends at 342.
  GroupBox_data_monitor->SetBounds(6, 54 + 4 * 26 + 30, 420, 5 * 26 + 24);
  for (int i = 0; i < kValues; ++i) {
    TGroupBox* g = i < 4 ? GroupBox_Moving_Average_Data : GroupBox_data_monitor;
    // Restarts the row count in the lower group: i = 6 becomes row 2, placed at 18 + 2 * 26 = 70.
    const int row = i < 4 ? i : i - 4;
    TPanel* p = NewRowPanel(g, 26);
    // Alignment is switched off before the bounds are set, since an aligned control would have its
    // position overruled by its parent.
    p->Align = alNone;
    p->SetBounds(6, 18 + row * 26, 406, 26);
    Panel_str[i] = p;
    Panel_dat[i] = NewValuePanel(this, p, 90);
    AddLiveDisplay(Panel_dat[i], PageLive(*kRows[i].field), kRows[i].show, 1, 0, true);
  }
}

void TVC2Frame_PrfBus_Media::CreateEditors() {
  // A window code the combo does not list (above 7) selects no item.
  PageComboItems items;
  // The loop variable has to be a reference: the list holds addresses, and the address of a copy
  // would dangle after the loop. The texts themselves live as long as the program.
  for (const LangText4& t : kTxtWindows) items.push_back(&t);
  // The mask 0xFFFF covers the whole 16-bit field, so the code is not mixed with other bits. The
  // item list is moved away here and must not be used afterwards.
  Window = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_media_dat, kMovingAverage.offset, 0xFFFF,
                                                      std::move(items), nullptr, nullptr, Panel_media_dat));
}

void TVC2Frame_PrfBus_Media::TextsPage() {
  GroupBox_Moving_Average->Caption = Tx(kTxtTitle);
  GroupBox_Moving_Average_Data->Caption = Tx(kTxtData);
  GroupBox_data_monitor->Caption = Tx(kTxtMonitor);
  const uint8_t v = ViewIndex;
  // The window is labelled through its address in the drive image, while the rows below use
  // addresses in the live bytes; a field's offset is valid only with its own base.
  Vc2CtrlLabel(_VC2.DriveImage[0] + kMovingAverage.offset, DictNames(kMovingAverage), Panel_media_dat, v);
  for (int i = 0; i < kValues; ++i) {
    const DictLiveField& f = *kRows[i].field;
    // Index 3 is the kADC116bits row of kRows, which gets a fixed caption in all languages.
    if (i == 3) {
      Vc2CtrlCaption(_VC2.Live.Bytes + f.offset, DictNames(f), L"AD-Converter 1", Panel_str[i], v);
    } else {
      Vc2CtrlLabel(_VC2.Live.Bytes + f.offset, DictNames(f), Panel_str[i], v);
    }
  }
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Media, g_unit)
