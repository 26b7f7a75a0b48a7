// The control-word pages of every line as the user reaches them, one
// fixture per line and bus: the frame connected to the line's simulated
// drive, the page opened from its tree entry. Each fixture gives the
// page's words and tables, and the VC2 and AFE ones the drive's change of
// the bus it follows (the VC1 reads its control type only with the whole
// image at connection).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "afe/pages/Afefrm_CwSw.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "core/forms/Graph_draw.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Str.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageRects.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/tree/Vc1PageTree.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace ctrlwordlines {

// What a drive of the VC2 family (VC2 and AFE) received since its log was
// cleared, read through the line fixture's simulated drive (sim_).
template <class Fixture>
class Vc2FamilyDriveLog : public Fixture {
 public:
  // The list reads, by the dictionary column (bus) they name their
  // variables in.
  std::vector<uint8_t> ListReadColumns() const {
    std::vector<uint8_t> columns;
    for (const SimVc2Message& m : this->sim_.Received(CMD_READ_LIST))
      if (m.bytes.size() >= 4) columns.push_back(static_cast<uint8_t>(((m.bytes[2] >> 6) & 3) | (m.bytes[3] & 1) << 2));
    return columns;
  }
  void ClearDriveLog() { this->sim_.ClearLog(); }
  // The block-1 requests (the save's progress).
  std::size_t SaveProgressReads() const {
    std::size_t n = 0;
    for (const SimVc2Message& m : this->sim_.Received(CMD_REQ_BLOCK)) n += m.bytes.size() > 2 && m.bytes[2] == 1;
    return n;
  }
};

// A table as a page shows it, and the names it draws the word with.
struct ShownTable {
  const char* what;
  const BitTableImage* table;
  const BitNameRecord* names;
};

// Whether the table's image shows what a whole drawing of its word gives,
// with its names in the language in use, in the image's size and font.
inline ::testing::AssertionResult ShowsAsDrawnWhole(const ShownTable& t) {
  TImage* shown = t.table->Image();
  if (!shown) return ::testing::AssertionFailure() << t.what << ": no image";
  TBitmap whole;
  whole.SetSize(shown->Width(), shown->Height());
  whole.Canvas()->Font->Assign(*shown->GetCanvas()->Font);
  DrawBitTable(whole.Canvas(), shown->Width(), shown->Height(), t.table->Shown(), t.names, true, true);
  if (SameImageColours(shown->GetCanvas(), TRect(0, 0, shown->Width(), shown->Height()), whole.Canvas(), 0, 0))
    return ::testing::AssertionSuccess();
  std::string rows;
  for (int bit = 0; bit < 16; ++bit) {
    const TRect r = t.table->RowRect(bit);
    if (!SameImageColours(shown->GetCanvas(), r, whole.Canvas(), r.Left, r.Top)) rows += " " + std::to_string(bit);
  }
  return ::testing::AssertionFailure() << t.what << " showing " << t.table->Shown() << " in language "
                                       << unsigned{Settings.UiLanguage} << ": rows unlike a whole drawing:" << rows;
}

// ---- the lines' pages ---------------------------------------------------------------

// VC2 over USB: the pages share one frame and its word tables.
class Vc2Line : public Vc2FamilyDriveLog<Vc2FieldbusFrameTest> {
 protected:
  Vc2Line(uint16_t source, const wchar_t* root, PageUnit& (*unit)()) : source_(source), root_(root), unit_(unit) {}
  bool OpenPage(uint16_t status, uint16_t control) {
    DriveWords(status, control);
    if (!StartFieldbus(source_) || !Vc2FieldbusFrameTest::OpenPage({root_, L"Controllo"})) return false;
    page_ = PageInstance<TVC2CtrlWordFrame>(unit_(), 0);
    return page_ != nullptr;
  }
  void DriveWords(uint16_t status, uint16_t control) {
    sim_.SetStatusBytes(8, {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8),
                            static_cast<uint8_t>(control), static_cast<uint8_t>(control >> 8)});
  }
  TPanel* StatusHex() const { return page_->Panel_status_word_dat; }
  TPanel* ControlHex() const { return page_->Panel_control_word_dat; }
  TControl* Page() const { return page_; }
  // From the next poll on the drive's status word alone counts its polls
  // (until told off).
  void MoveStatusWordAlone(bool on) {
    sim_.SetWordsMoveEveryPoll(on, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
  }
  std::vector<ShownTable> Tables() const {
    return {{"control word", &page_->Words->Words()[0].bits.Table(), page_->Words->NamesShown(0)},
            {"status word", &page_->Words->Words()[1].bits.Table(), page_->Words->NamesShown(1)}};
  }
  static constexpr uint16_t kStatus = 0x0200;  // bit 9: the drive follows its bus

  // ---- a change of the bus the drive follows

  // The drive's control source, as its own panel or the bus master sets it.
  void DriveSource(uint16_t source) { sim_.SetImageU16(90, source); }
  // The frame works with `source` and its tree holds the subtree of it:
  // the folder of the page's bus there only when it is the page's.
  bool TreeFor(uint16_t source) const {
    if (_VxCm._DrvAfeCm.ControlSource[0] != source || !LinkFlagTest(1, LF1_NORMAL_COM)) return false;
    const bool own = NodeAt({root_, L"Controllo"}) != nullptr;
    const wchar_t* folder = FolderOf(source);
    return own == (source == source_) && (!folder || FindCaption(folder) != nullptr);
  }
  // The page's frame exists (shown in the frame's host).
  bool PageAlive() const { return PageInstance<TVC2CtrlWordFrame>(unit_(), 0) != nullptr; }
  const PageNode* CurrentPage() const { return _VC2.CurrentPageNode[0]; }
  // The frame's panel that names the bus the drive follows.
  TPanel* BusPanel() const { return Frame()->Panel_bus_control_type; }
  // The default-data button and the window that sends the data.
  TBitBtn* DefaultsButton() const { return Frame()->BitBtn_carica_default; }
  using SendWindow = TVC2Form_send_drive;
  // Status words with the drive under the tool's command (bit 9 clear):
  // data may be sent.
  static constexpr uint16_t kToolStatus = 0x0023;
  // Reopens the page from its tree entry.
  bool ReopenPage() {
    if (!Vc2FieldbusFrameTest::OpenPage({root_, L"Controllo"})) return false;
    page_ = PageInstance<TVC2CtrlWordFrame>(unit_(), 0);
    return page_ != nullptr;
  }
  // The drive's save flag (a save it runs: the page follows its progress).
  bool DriveSaving(bool on) {
    return sim_.WriteLive(Vc2Fields::kSaveDriveData.offset, {static_cast<uint8_t>(on ? 1 : 0), 0});
  }

 private:
  static const wchar_t* FolderOf(uint16_t source) {
    return source == 1 ? L"ModBus" : source == 2 ? L"CanOpen CiA402" : nullptr;
  }
  uint16_t source_;
  const wchar_t* root_;
  PageUnit& (*unit_)();
  TVC2CtrlWordFrame* page_ = nullptr;
};

class Vc2Modbus : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_Modbus";
  static constexpr uint16_t kSource = 1;

 protected:
  Vc2Modbus() : Vc2Line(kSource, L"ModBus", &Vc2frm_mdb_ctrl::Unit) {}
};

class Vc2Cia402 : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_CiA402";
  static constexpr uint16_t kSource = 2;

 protected:
  Vc2Cia402() : Vc2Line(kSource, L"CanOpen CiA402", &Vc2frm_CanDS402_Ctrl::Unit) {}
};

// The AFE over USB: its pages share the word tables with the VC2 pages.
template <bool kModbus>
class AfeLine : public Vc2FamilyDriveLog<AfeUsbFrameTest> {
 public:
  static constexpr const char* kName = kModbus ? "AFE_Modbus" : "AFE_CANopen";
  static constexpr uint16_t kSource = kModbus ? 1 : 2;

 protected:
  bool OpenPage(uint16_t status, uint16_t control) {
    if (kModbus) {
      sim_.SetImageU16(AfeFields::kControlSource.offset, 1);
    } else {
      sim_.SetFieldbusBoard(1);
      sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
      sim_.SetImageU16(AfeFields::kControlSource.offset, 2);
    }
    DriveWords(status, control);
    const PageNode& node = kModbus ? AfeModbusControlNode() : AfeBusControlNode();
    if (!StartConnected() || !Pump([&] { return AfeFindTreeNode(Tree(), &node) != nullptr; })) return false;
    Open(node);
    return TakePage();
  }
  bool TakePage() {
    words_ = kModbus ? (AfeFrame_mdb_CwSw(0) ? AfeFrame_mdb_CwSw(0)->Words : nullptr)
                     : (AfeFrame_CwSw(0) ? AfeFrame_CwSw(0)->Words : nullptr);
    statusHex_ = kModbus ? (AfeFrame_mdb_CwSw(0) ? AfeFrame_mdb_CwSw(0)->Panel_status_word_dat : nullptr)
                         : (AfeFrame_CwSw(0) ? AfeFrame_CwSw(0)->Panel_status_word_dat : nullptr);
    controlHex_ = kModbus ? (AfeFrame_mdb_CwSw(0) ? AfeFrame_mdb_CwSw(0)->Panel_control_word_dat : nullptr)
                          : (AfeFrame_CwSw(0) ? AfeFrame_CwSw(0)->Panel_control_word_dat : nullptr);
    page_ = kModbus ? static_cast<TControl*>(AfeFrame_mdb_CwSw(0)) : static_cast<TControl*>(AfeFrame_CwSw(0));
    return words_ && statusHex_;
  }
  void DriveWords(uint16_t status, uint16_t control) {
    sim_.SetStatusBytes(8, {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8),
                            static_cast<uint8_t>(control), static_cast<uint8_t>(control >> 8)});
  }
  TPanel* StatusHex() const { return statusHex_; }
  TPanel* ControlHex() const { return controlHex_; }
  TControl* Page() const { return page_; }
  void MoveStatusWordAlone(bool on) {
    sim_.SetWordsMoveEveryPoll(on, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
  }
  std::vector<ShownTable> Tables() const {
    return {{"control word", &words_->Words()[0].bits.Table(), words_->NamesShown(0)},
            {"status word", &words_->Words()[1].bits.Table(), words_->NamesShown(1)}};
  }
  static constexpr uint16_t kStatus = 0x0200;

  // ---- a change of the bus the drive follows

  // The AFE's control source as its flags word and CAN board give it
  // (the board of the simulated AFE is the CAN one): the flags first, as
  // the AFE takes them, then the source it reports.
  void DriveSource(uint16_t source) {
    const uint16_t flags = source == 0 ? 0x0002 : source == 1 ? 0x000A : 0x001A;
    sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, flags);
    sim_.SetImageU16(AfeFields::kControlSource.offset, source);
  }
  bool TreeFor(uint16_t source) const {
    if (_VxCm._DrvAfeCm.ControlSource[0] != source || !LinkFlagTest(1, LF1_NORMAL_COM)) return false;
    const bool modbus = AfeFindTreeNode(Tree(), &AfeModbusControlNode()) != nullptr;
    const bool canopen = AfeFindTreeNode(Tree(), &AfeBusControlNode()) != nullptr;
    return modbus == (source == 1) && canopen == (source == 2);
  }
  bool PageAlive() const { return kModbus ? AfeFrame_mdb_CwSw(0) != nullptr : AfeFrame_CwSw(0) != nullptr; }
  const PageNode* CurrentPage() const { return _AFE.CurrentPageNode[0]; }
  TPanel* BusPanel() const { return AfeFrameMain->Panel_bus_control_type; }
  TBitBtn* DefaultsButton() const { return AfeFrameMain->BitBtn_carica_default; }
  using SendWindow = TAfeFormSend_dat;
  static constexpr uint16_t kToolStatus = kStatus;
  bool ReopenPage() {
    TTreeNode* n = AfeFindTreeNode(Tree(), kModbus ? &AfeModbusControlNode() : &AfeBusControlNode());
    if (!n) return false;
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessages();
    return TakePage();
  }
  bool DriveSaving(bool on) {
    return sim_.WriteLive(AfeFields::kSaveData.offset, {static_cast<uint8_t>(on ? 1 : 0), 0});
  }

 private:
  PageWordTables* words_ = nullptr;
  TPanel* statusHex_ = nullptr;
  TPanel* controlHex_ = nullptr;
  TControl* page_ = nullptr;
};
using AfeCanOpen = AfeLine<false>;
using AfeModbus = AfeLine<true>;

// VC1 over its serial line; its pages keep their own tables.
template <bool kModbus>
class Vc1Line : public vc1frame::Vc1FrameTest {
 public:
  static constexpr const char* kName = kModbus ? "VC1_Modbus" : "VC1_CiA402";

 protected:
  bool OpenPage(uint16_t status, uint16_t control) {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      vc1frame::PutBe16(img, vc1off::ControlType, kModbus ? 1 : 2);
    });
    DriveWords(status, control);
    TVC1FrameMain* f = Open();
    if (!f) return false;
    ConnectOnline();
    if (HasFatalFailure()) return false;
    return OpenEntry(f, kModbus ? L"ModBus" : L"CanOpen CiA402", L"Controllo") &&
           (kModbus ? VC1Frame_mdb_ctrl(0) != nullptr : VC1Frame_CanDS402_Ctrl(0) != nullptr);
  }
  void DriveWords(uint16_t status, uint16_t control) {
    simvc1::Vc1Status st;
    st.statusWord = status;
    st.statusWord2 = control;
    sim->SetStatus(st);
  }
  TPanel* StatusHex() const {
    return kModbus ? VC1Frame_mdb_ctrl(0)->Panel_status_word_dat : VC1Frame_CanDS402_Ctrl(0)->Panel_status_word_dat;
  }
  TPanel* ControlHex() const {
    return kModbus ? VC1Frame_mdb_ctrl(0)->Panel_control_word_dat : VC1Frame_CanDS402_Ctrl(0)->Panel_control_word_dat;
  }
  TControl* Page() const {
    return kModbus ? static_cast<TControl*>(VC1Frame_mdb_ctrl(0)) : static_cast<TControl*>(VC1Frame_CanDS402_Ctrl(0));
  }
  void MoveStatusWordAlone(bool on) {
    sim->SetWordsMoveEveryPoll(on, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
  }
  std::vector<ShownTable> Tables() const {
    if (kModbus) {
      const TVC1Frame_mdb_ctrl* p = VC1Frame_mdb_ctrl(0);
      return {{"control word", &p->ControlTable(), Vc1WordBitNames(Vc1WordTable::MdbControl, p->SelectorShown)},
              {"status word", &p->StatusTable(), Vc1WordBitNames(Vc1WordTable::MdbStatus, p->SelectorShown)}};
    }
    const TVC1Frame_CanDS402_Ctrl* p = VC1Frame_CanDS402_Ctrl(0);
    return {{"control word", &p->ControlTable(), p->ControlNames},
            {"status word", &p->StatusTable(), p->StatusNames}};
  }
  static constexpr uint16_t kStatus = 0x0237;  // operation enabled, under remote control
  static constexpr uint16_t kSource = kModbus ? 1 : 2;

  // ---- the control type the tree was built for (the VC1 reads it with
  // the whole image at connection, and takes it with data it sends)

  TTreeView* Tree() const { return VC1FrameMain ? VC1FrameMain->TreeView_menu : nullptr; }
  // The tree holds the subtree of `type`: the page's folder only when the
  // type is the page's.
  bool TreeFor(uint16_t type) const {
    if (!Tree() || Vc1SubtreeControlType(0) != type) return false;
    const bool own = Entry(Tree(), kModbus ? L"ModBus" : L"CanOpen CiA402", L"Controllo") != nullptr;
    return own == (type == kSource);
  }
  bool PageAlive() const { return kModbus ? VC1Frame_mdb_ctrl(0) != nullptr : VC1Frame_CanDS402_Ctrl(0) != nullptr; }
  const PageNode* CurrentPage() const { return _VC1.CurrentPageNode[0]; }
  TBitBtn* DefaultsButton() const { return VC1FrameMain->BitBtn_carica_default; }
  using SendWindow = TVC1Form_send_drive;
  static constexpr uint16_t kToolStatus = kStatus;
};
using Vc1Modbus = Vc1Line<true>;
using Vc1Cia402 = Vc1Line<false>;

// A row with what its page shows: the words the drive reports, and the
// tables as a whole drawing of them shows them.
template <class Row>
class ShownWords : public Row {
 protected:
  // The drive's status word changed to `status` and shown by the page.
  bool Shows(uint16_t status, uint16_t control) {
    this->DriveWords(status, control);
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%04Xh", static_cast<unsigned>(status));
    return PumpUntil([&] { return this->StatusHex()->Caption() == hex; }, 5000);
  }
  // Every table shows what a whole drawing shows, within the wait.
  ::testing::AssertionResult TablesAsDrawnWhole() {
    for (const ShownTable& t : this->Tables()) {
      PumpUntil([&] { return static_cast<bool>(ShowsAsDrawnWhole(t)); }, 3000);
      ::testing::AssertionResult shown = ShowsAsDrawnWhole(t);
      if (!shown) return shown;
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace ctrlwordlines
