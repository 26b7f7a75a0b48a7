// Shared set-up of the print-list tests over the VC2 dictionary (the row
// makers', the VC2 list's, the AFE list's): the real VC2 dictionary, an
// empty print list, English texts with '.' as decimal separator, recorded
// dictionary warnings, and a crafted image with a print context over it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "core/forms/MemoUpDwx.h"
#include "print/PrintFormat.h"
#include "tests/print/PrintDumpLines.h"

class PrintListTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> image = std::vector<uint8_t>(kDictImageSize, 0);
  DrivePrintContext pc;
  std::vector<std::wstring> warnings;

  void SetUp() override {
    GlobvarInit();
    savedSettings_ = Settings;
    Settings.UiLanguage = 1;
    memo::SetDecimalSeparator(L'.');
    savedHost_ = DevHost();
    DevHost().warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();
    DevSelectVc2Dictionary();
    PrintClearLines();
    pc.Image = image.data();
    pc.View = 0;
    pc.Lang = 1;
    pc.Model = 0;
  }
  void TearDown() override {
    PrintClearLines();
    memo::SetDecimalSeparator(0);
    DevHost() = savedHost_;
    Settings = savedSettings_;
  }

  void Put16(uint32_t off, uint16_t v) { byteorder::PutLe16(image.data() + off, v); }
  void Put32(uint32_t off, uint32_t v) { byteorder::PutLe32(image.data() + off, v); }

  // The dump's lines, those holding a text, a line's value column, the
  // first line holding a text at or after `from` (-1 if none).
  static std::vector<std::wstring> Lines() { return PrintDumpLines(); }
  static std::vector<std::wstring> Grep(const std::wstring& part) { return PrintDumpGrep(part); }
  static std::wstring ValueOf(const std::wstring& line) { return PrintDumpValueOf(line); }
  static int Find(const std::vector<std::wstring>& lines, const std::wstring& part, int from = 0) {
    return PrintDumpFind(lines, part, from);
  }

 private:
  SettingsRecord savedSettings_{};
  DictHost savedHost_;
};
