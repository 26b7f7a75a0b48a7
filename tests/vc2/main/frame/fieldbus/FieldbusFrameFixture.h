// The VC2 main frame connected over USB to the simulated drive with a
// chosen ControlSource and drive model, and a page opened by its tree path
// as the user opens it. The frame of every fieldbus page test that has to
// reach its page from its tree entry:
//
//   class MyPageTest : public Vc2FieldbusFrameTest {};
//   TEST_F(MyPageTest, ...) {
//     ASSERT_TRUE(StartFieldbus(1));                      // Modbus, model 2
//     ASSERT_TRUE(OpenPage({L"ModBus", L"Controllo"}));   // Italian captions
//     ... sim_ is the drive: sim_.SetImageU16, sim_.Received() ...
//   }
//
// The test program runs a second time against a drive that knows only the
// bus keys its tables mark as given (KnownKeys.*).
#pragma once
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "../FrameFixture.h"
#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/main/logic/PosTable.h"

class Vc2FieldbusFrameTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    // Bit 9 of the status word: the drive is not under remote control.
    sim_.SetStatusBit(9, 1, true);
  }

  // The drive's device code for a model 0..3.
  static uint32_t DeviceCodeOf(uint8_t model) {
    static const uint32_t codes[4] = {787556, 787587, 787600, 787603};
    return codes[model & 3];
  }

  // Connects with the drive reporting this ControlSource (image 90) and
  // model; true once the link runs in normal communication and the tree
  // shows the control source's subtree. commandLine: the program's ("-Y"
  // grants remote control).
  bool StartFieldbus(uint16_t controlSource, uint8_t model = 2, const UnicodeString& commandLine = L"") {
    sim_.SetImageU16(90, controlSource);
    sim_.SetDeviceCode(DeviceCodeOf(model));
    if (!sim_.StartUsb()) return false;
    Start(1, model, commandLine);
    if (!ConnectListed()) return false;
    return PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[0] == controlSource; }, 5000);
  }

  // The frame's connect button once the simulated drive is listed, until
  // the link runs in normal communication.
  bool ConnectListed() {
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  // The node at a path of captions (the first anywhere in the tree, each
  // next one among the children of the one before); null when missing.
  TTreeNode* NodeAt(std::initializer_list<std::wstring> path) const {
    TTreeNode* n = nullptr;
    for (const std::wstring& caption : path) {
      if (!n) {
        n = FindCaption(caption);
      } else {
        TTreeNode* child = nullptr;
        for (int i = 0; i < n->Count() && !child; ++i)
          if (n->GetItem(i)->Text() == caption) child = n->GetItem(i);
        n = child;
      }
      if (!n) return nullptr;
    }
    return n;
  }

  // Selects the node as a user's click does (the frame destroys the page
  // shown before and creates the node's page).
  bool OpenPage(std::initializer_list<std::wstring> path) {
    TTreeNode* n = NodeAt(path);
    if (!n) return false;
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessages();
    return Tree()->GetSelected() == n;
  }

  // The image writes the drive received from message `from` on: a block
  // write's image offset and length, a variable write's key (a variable
  // the drive knows by no key goes as a block write of its bytes).
  using ImageWrite = std::tuple<uint8_t, uint16_t, uint16_t>;
  std::vector<ImageWrite> ImageWritesSince(std::size_t from) const {
    std::vector<ImageWrite> w;
    for (const SimVc2Message& m : sim_.ReceivedSince(static_cast<unsigned>(from))) {
      if (m.command == CMD_WRITE_BLOCK && m.bytes.size() >= 6)
        w.emplace_back(m.command, byteorder::Be16(&m.bytes[2]), byteorder::Be16(&m.bytes[4]));
      if (m.command == CMD_WRITE_VAR && m.bytes.size() >= 4)
        w.emplace_back(m.command, byteorder::Le16(&m.bytes[2]), 0);
    }
    return w;
  }

  // Opens the map editor with a map page's button, lets `edit` work in it
  // and sends with the editor's send button; `mark` is where the drive's
  // received messages stood just before the send. False when no editor
  // opened.
  bool EditAndSendMap(TControl* button, const std::function<void(TTelegramMapEditor&)>& edit, std::size_t& mark) {
    bool seen = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
      if (!e) return;  // the send's progress window closes by itself
      seen = true;
      edit(*e);
      if (::testing::Test::HasFatalFailure()) return;
      mark = sim_.ReceivedTotal();
      ASSERT_TRUE(e->BitBtn_invia->Enabled());
      UiTest::Click(e->BitBtn_invia);
      f.ModalResult = mrOk;
    });
    UiTest::Click(button);
    return seen;
  }

  // CMD_WRITE_VAR requests of a key (bytes 2..3) and their values (6..9).
  static std::vector<uint32_t> WritesOf(const TSimVc2Drive& sim, uint16_t key) {
    std::vector<uint32_t> values;
    for (const SimVc2Message& m : sim.Received()) {
      if (m.command != CMD_WRITE_VAR || m.bytes.size() < 10) continue;
      if ((m.bytes[2] | m.bytes[3] << 8) != key) continue;
      values.push_back(static_cast<uint32_t>(m.bytes[6] | m.bytes[7] << 8 | m.bytes[8] << 16 | m.bytes[9] << 24));
    }
    return values;
  }

  // The tool's image 0 as the link thread leaves it.
  static uint16_t Image0U16(uint32_t off) {
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    uint16_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + off, 2);
    return v;
  }
  static uint32_t Image0U32(uint32_t off) {
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    uint32_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + off, 4);
    return v;
  }

  // The drive's positioner table with a speed of its own in every row
  // (1000 + row), ramps of 50 and a cycle of two rows (image 1790).
  void SeedPositionTable() {
    for (unsigned k = 0; k < 64; ++k) {
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecSpeed), 1000 + k);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecAccel), 50);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecDecel), 50);
    }
    sim_.SetImageU16(1790, 2);
  }

  TSimVc2Drive sim_;
};

// The image offsets the drive was written at, in order: CMD_WRITE_VAR by
// its key (resolved as the drive resolves it) or CMD_WRITE_BLOCK by offset.
inline std::vector<uint32_t> WrittenOffsets(const TSimVc2Drive& sim) {
  std::vector<uint32_t> out;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.command == CMD_WRITE_VAR && m.bytes.size() >= 10) {
      TSimVc2Drive::VarRef ref;
      // A 32-bit value in two Modbus registers names its first register:
      // the row is the key after it.
      const bool pair = (m.bytes[5] & 0x40) != 0;
      const uint16_t key = static_cast<uint16_t>((m.bytes[2] | m.bytes[3] << 8) + (pair ? 1 : 0));
      if (sim.ResolveVariable(m.bytes[5] & 7, key, m.bytes[4], ref) && !ref.live) out.push_back(ref.offset);
    } else if (m.command == CMD_WRITE_BLOCK && m.bytes.size() >= 7) {
      out.push_back(static_cast<uint32_t>(m.bytes[2] << 8 | m.bytes[3]));
    }
  }
  return out;
}
