// The factor page's file round trip as the VC1 and VC2 frame tests make it:
// the page's save button writes its factor file into a fresh folder (the
// file dialog answered with its name), `change` alters the page, and its
// open button reads the file back; the folder is removed afterwards.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "vc2/pages/control/Vc2FactorPages.h"

namespace pagetest {

// The bytes of the file as saved; `folder` prefixes the folder's name.
inline std::vector<uint8_t> SaveChangeAndOpen(TFactorPageFrame* page, const std::string& folder,
                                              const std::function<void()>& change) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (folder + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "pairs.ftl";
  auto previous = UiTest::SetDialogHook([&](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = file.wstring();
    return true;
  });
  UiTest::Click(page->BitBtn_save);
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  change();
  UiTest::Click(page->BitBtn_open);
  UiTest::SetDialogHook(previous);
  fs::remove_all(dir);
  return bytes;
}

}  // namespace pagetest
