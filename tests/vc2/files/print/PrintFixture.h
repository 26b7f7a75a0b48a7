// Shared set-up of the VC2 print-list tests: the real VC2 dictionary, an
// empty print list, English texts with '.' as decimal separator, recorded
// dictionary warnings, and a crafted image with a print context over it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "core/forms/MemoUpDwx.h"
#include "vc2/files/Vc2PrintFormat.h"

class PrintListTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> image = std::vector<uint8_t>(kDictImageSize, 0);
  Vc2PrintContext pc;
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

  // The dump's lines.
  static std::vector<std::wstring> Lines() {
    std::vector<std::wstring> out;
    std::wstringstream s(Vc2PrintListDump());
    std::wstring l;
    while (std::getline(s, l)) out.push_back(l);
    return out;
  }
  // Lines whose text contains `part`.
  static std::vector<std::wstring> Grep(const std::wstring& part) {
    std::vector<std::wstring> out;
    for (auto& l : Lines())
      if (l.find(part) != std::wstring::npos) out.push_back(l);
    return out;
  }
  // The value column of a dump line.
  static std::wstring ValueOf(const std::wstring& line) {
    size_t p = 0;
    for (int i = 0; i < 3; ++i) p = line.find(L'|', p) + 1;
    return line.substr(p, line.find(L'|', p) - p);
  }
  // Index of the first line containing `part` at or after `from`; -1 if none.
  static int Find(const std::vector<std::wstring>& lines, const std::wstring& part, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].find(part) != std::wstring::npos) return i;
    return -1;
  }

 private:
  SettingsRecord savedSettings_{};
  DictHost savedHost_;
};
