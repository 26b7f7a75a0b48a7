// What the lines' firmware windows share (flash/forms/FlashWindowParts.h),
// checked for each line through a table of lines: the tool bar, the device
// and flash-data groups where each line places them, their texts in the four
// languages, the dashes of an empty data group and the two message lines.
#include <functional>
#include <memory>

#include "core/forms/FormxMain.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "platform/ui/UiTest.h"
#include "tests/flash/FlashFixture.h"

namespace {

struct Place {
  const wchar_t* Name;
  int Left, Top, Width, Height;
};

struct LineCase {
  const char* Line;
  std::function<TForm*()> Open;
  const wchar_t* DataGroup;
  std::vector<Place> Places;        // as built, before the window is shown
  std::vector<const wchar_t*> Dashes;  // the data group's values of no file
};

TForm* OpenUsbWindow() {
  DevForm_FlashRX = new TDevForm_FlashRX(nullptr);
  DevForm_FlashRX->Show();
  return DevForm_FlashRX;
}
TForm* OpenVc1Window() {
  VC1Form_FlashSH = new TVC1Form_FlashSH(nullptr);
  VC1Form_FlashSH->Show();
  return VC1Form_FlashSH;
}

// The places both lines share (tool bar, groups' rows and columns) and
// each line's own (the combo's width, the debug corner, the group tops).
const std::vector<LineCase>& Lines() {
  static const std::vector<LineCase> kLines = {
      {"VC2/AFE",
       &OpenUsbWindow,
       L"GroupBox_dati_flash",
       {{L"Panel_toolbar", 0, 0, 570, 36},
        {L"BitBtn_exit", 4, 5, 70, 26},
        {L"BitBtn_disconnect", 80, 5, 30, 26},
        {L"BitBtn_prog", 114, 5, 30, 26},
        {L"BitBtn_load", 148, 5, 30, 26},
        {L"ComboBox_com", 186, 7, 230, 21},
        {L"BitBtn_F1", 424, 5, 30, 26},
        {L"BitBtn_F3", 492, 5, 30, 26},
        {L"Panel_debug", 526, 5, 40, 26},
        {L"GroupBox_device_data_set", 4, 66, 562, 52},
        {L"ComboBox_index_taglia_cor", 146, 20, 150, 21},
        {L"ComboBox_ver_hardware", 432, 20, 120, 21},
        {L"GroupBox_device_data", 4, 70, 562, 64},
        {L"Label_taglia_tensione", 304, 16, 120, 14},
        {L"Panel_ver_hardware", 432, 34, 120, 21},
        {L"GroupBox_dati_flash", 4, 138, 290, 206},
        {L"StaticText_dat_firmware", 8, 40, 276, 16},
        {L"Label_dat_address_start", 8, 60, 110, 14},
        {L"StaticText_dat_size_firmware", 120, 100, 164, 16},
        {L"Panel_riga_1", 8, 126, 276, 34},
        {L"Panel_riga_2", 8, 164, 276, 34},
        {L"Image_flash", 300, 138, 266, 234},
        {L"PanelFlashStb", 0, 378, 570, 22}},
       {L"StaticText_dat_file_dati", L"StaticText_dat_firmware", L"StaticText_dat_address_start",
        L"StaticText_dat_address_end", L"StaticText_dat_size_firmware"}},
      {"VC1",
       &OpenVc1Window,
       L"GroupBox_data_flash",
       {{L"ControlBar_main", 0, 0, 570, 36},
        {L"BitBtn_exit", 4, 5, 70, 26},
        {L"BitBtn_disconnect", 80, 5, 30, 26},
        {L"BitBtn_prog", 114, 5, 30, 26},
        {L"BitBtn_load", 148, 5, 30, 26},
        {L"ComboBox_porta_com", 186, 7, 150, 21},
        {L"BitBtn_F1", 440, 5, 30, 26},
        {L"BitBtn_F3", 508, 5, 30, 26},
        {L"Panel_debx", 542, 5, 24, 26},
        {L"GroupBox_device_data_set", 4, 40, 562, 60},
        {L"Label_index_taglia_volt", 354, 16, 150, 14},
        {L"ComboBox_index_taglia_cor", 146, 32, 200, 21},
        {L"GroupBox_device_data", 4, 44, 562, 64},
        {L"Label_taglia_tensione", 354, 16, 150, 14},
        {L"Panel_taglia_corrente", 146, 34, 200, 21},
        {L"GroupBox_data_flash", 4, 112, 290, 190},
        {L"Label_dat_address_start", 8, 42, 110, 14},
        {L"StaticText_dat_size_firmware", 120, 86, 164, 16},
        {L"Panel_riga_1", 8, 112, 276, 32},
        {L"Panel_riga_2", 8, 150, 276, 32},
        {L"Panel_Image_flash", 300, 112, 266, 220},
        {L"PanelFlashStb", 0, 360, 570, 22}},
       {L"StaticText_dat_file_dati", L"StaticText_dat_address_start", L"StaticText_dat_address_end",
        L"StaticText_dat_size_firmware"}},
  };
  return kLines;
}

class FlashWindowParts : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    UiTest::EnsureApplication();
    Settings.DeviceType = kDeviceVc2Usb;
  }
  void TearDown() override {
    delete DevForm_FlashRX;
    DevForm_FlashRX = nullptr;
    delete VC1Form_FlashSH;
    VC1Form_FlashSH = nullptr;
    FlashTest::TearDown();
  }
  template <class T>
  static T* Find(TForm* w, const wchar_t* name) {
    return dynamic_cast<T*>(w->FindComponent(name));
  }
  static void Close(TForm* w) {
    if (w == DevForm_FlashRX) DevForm_FlashRX = nullptr;
    if (w == VC1Form_FlashSH) VC1Form_FlashSH = nullptr;
    delete w;
  }
  UiTest::MessageBoxRecorder boxes_;
};

// Each control stands where its line places it; the spare buttons and the
// debug corner stay hidden, the boot-loader group too while no boot program
// is loaded.
TEST_F(FlashWindowParts, EachLinePlacesTheSharedControlsWhereItsWindowHasThem) {
  for (const LineCase& line : Lines()) {
    SCOPED_TRACE(line.Line);
    TForm* w = line.Open();
    for (const Place& p : line.Places) {
      SCOPED_TRACE(WideToUtf8(p.Name));
      TControl* c = Find<TControl>(w, p.Name);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->Left(), p.Left);
      EXPECT_EQ(c->Top(), p.Top);
      // Labels and static texts size themselves to their text.
      if (dynamic_cast<TLabel*>(c) || dynamic_cast<TStaticText*>(c)) continue;
      EXPECT_EQ(c->Width(), p.Width);
      EXPECT_EQ(c->Height(), p.Height);
    }
    for (const wchar_t* hidden : {L"BitBtn_F1", L"BitBtn_F2", L"BitBtn_F3", L"GroupBox_device_data_set"}) {
      SCOPED_TRACE(WideToUtf8(hidden));
      EXPECT_FALSE(Find<TControl>(w, hidden)->Visible());
    }
    // With the group hidden the window ends with its status strip.
    TControl* strip = Find<TControl>(w, L"PanelFlashStb");
    EXPECT_EQ(strip->Top() + strip->Height(), w->ClientHeight());
    Close(w);
  }
}

// The tool bar's sign buttons and both groups carry the same texts on every
// line, in each language; the sign buttons show their hints.
TEST_F(FlashWindowParts, EveryLineShowsTheSharedTextsInEachLanguage) {
  const wchar_t* const kExit[4] = {L"Esci", L"Exit", L"Quitter", L"退出"};
  const wchar_t* const kDevice[4] = {L"Dati dispositivo", L"Device data", L"Données de l'appareil", L"设备数据"};
  const wchar_t* const kStart[4] = {L"Indirizzo iniziale:", L"Start address:", L"Adresse de début :", L"起始地址："};
  const wchar_t* const kLoad[4] = {L"Carica firmware", L"Load firmware", L"Charger le firmware", L"加载固件"};
  for (const LineCase& line : Lines()) {
    for (uint8_t lang = 0; lang < 4; ++lang) {
      SCOPED_TRACE(std::string(line.Line) + " language " + std::to_string(lang));
      Settings.UiLanguage = lang;
      TForm* w = line.Open();
      EXPECT_EQ(w->Caption(), DevFlashText(DFT_CAPTION));
      EXPECT_EQ(Find<TBitBtn>(w, L"BitBtn_exit")->Caption(), kExit[lang]);
      EXPECT_EQ(Find<TBitBtn>(w, L"BitBtn_load")->Hint(), kLoad[lang]);
      EXPECT_EQ(Find<TGroupBox>(w, L"GroupBox_device_data")->Caption(), kDevice[lang]);
      EXPECT_EQ(Find<TLabel>(w, L"Label_dat_address_start")->Caption(), kStart[lang]);
      for (const wchar_t* sign : {L"BitBtn_disconnect", L"BitBtn_prog", L"BitBtn_load"}) {
        SCOPED_TRACE(WideToUtf8(sign));
        TControl* b = Find<TControl>(w, sign);
        EXPECT_FALSE(b->Hint().empty());
        EXPECT_TRUE(UiTest::HintShown(b));
      }
      Close(w);
    }
  }
}

// Without a file the data group shows dashes in plain black; the two
// message lines are bold on a lowered panel and start as dashes.
TEST_F(FlashWindowParts, WithoutAFileEveryLineShowsDashesAndPlainMessageLines) {
  for (const LineCase& line : Lines()) {
    SCOPED_TRACE(line.Line);
    TForm* w = line.Open();
    for (const wchar_t* name : line.Dashes) {
      SCOPED_TRACE(WideToUtf8(name));
      TStaticText* t = Find<TStaticText>(w, name);
      EXPECT_EQ(t->Caption(), L"-----");
      EXPECT_EQ(t->Font->Color(), clBlack);
      EXPECT_TRUE(t->Font->Style().empty());
    }
    for (const wchar_t* name : {L"Panel_riga_1", L"Panel_riga_2"}) {
      TPanel* p = Find<TPanel>(w, name);
      EXPECT_EQ(p->Caption(), L"-----");
      EXPECT_EQ(p->BevelOuter(), bvLowered);
      EXPECT_EQ(p->Font->Style(), TFontStyles{fsBold});
    }
    Close(w);
  }
}

}  // namespace
