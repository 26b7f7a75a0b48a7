// A .cdi file dropped on the VC2 frame, or the menu item "Parametri da
// file": the parameter dictionary service opens under I/O and Modbus
// control only; the drop no longer asks the password (the window's send
// does).
#include "FrameFixture.h"

namespace {
std::vector<std::wstring> g_opened;
void RecordOpen() { g_opened.push_back(_VxCm._DrvAfeCm.Vc2PendingFilePath); }
}  // namespace

TEST_F(Vc2FrameTest, DroppedCdiOpensTheDictionaryWithoutAskingThePassword) {
  g_opened.clear();
  Start(1, 2);
  g_Vc2FrameServices.ShowParameterDictionary = &RecordOpen;
  _VxCm.ServiceModeFlags = 0;
  _VxCm._DrvAfeCm.ControlSource[0] = 1;
  int modalForms = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    ++modalForms;
    f.ModalResult = mrCancel;
  });
  UiTest::DropFiles(Frame(), {L"/tmp/notes.txt", L"/tmp/Set.CDI"});
  EXPECT_EQ(modalForms, 0);
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"/tmp/Set.CDI"}));
}

TEST_F(Vc2FrameTest, DictionaryNeedsIoOrModbusControl) {
  g_opened.clear();
  Start(1, 2);
  g_Vc2FrameServices.ShowParameterDictionary = &RecordOpen;
  Settings.UiLanguage = 1;
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  UiTest::MessageBoxRecorder boxes;
  Vc2OpenFileRequest(L"");
  EXPECT_TRUE(g_opened.empty());
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_NE(boxes.Last().Text.find(L"Remote Input/OutPut"), std::wstring::npos);
  _VxCm._DrvAfeCm.ControlSource[0] = 0;
  Vc2OpenFileRequest(L"");
  EXPECT_EQ(g_opened.size(), 1u);
}
