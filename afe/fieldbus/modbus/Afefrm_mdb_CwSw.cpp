/*
 * Shows the AFE's control, status and auxiliary status words as bit tables and values, and sends
 * the save command with a progress gauge. The watch list brings in the auxiliary word and the save
 * value; each is taken from its read-back copy into the live record only when Polled confirms that
 * the bus reads it. A click writes 1 to the live record and sends it, after which PageRefresh
 * drives the gauge. LoadPage sets the last-shown values that PageRefresh compares with, so it has
 * to run first.
 */
#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"

#include <cstring>
#include <mutex>
#include <string>

#include "afe/pages/Afefrm_CwSw.h"
#include "core/ByteOrder.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/MessageRequests.h"
#include "pages/InputPageParts.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace AfeFields;

const LangText4 kTxtControl = treetext::kControl;
const LangText4 kTxtControlWord = {{L"Control word", L"Control word", L"Control word", L"Control word"}};
const LangText4 kTxtStatusWord = {{L"Status word", L"Status word", L"Status word", L"Status word"}};
const LangText4 kTxtStatusWordAux = {{L"Status word aux", L"Status word aux", L"Status word aux", L"Status word aux"}};
const LangText4 kTxtSave = cia301text::kSave;

const BitNameRecord* const kAuxSets[] = {kAfeStatusWordAuxBits};

uint8_t* Live(const DictLiveField& f) { return _AFE.Live.Bytes + f.offset; }

// Byte 3 of the status record's flags.
uint8_t StatusFlags3() {
  // The image is shared with other holders of ImageLock, so even this one byte is read under it.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return _AFE._AfeApp.Status.Bytes[3];
}

// The AFE's save progress: CMD_REQ_BLOCK 1 of the AFE link.
const PageSaveBlockSource kAfeSaveBlock{&AfeRequestBlock,
                                        [](uint8_t out[4]) {
                                          std::lock_guard<std::mutex> lk(_AFE.ImageLock);
                                          // Copied as a block under the lock, so the four bytes
                                          // cannot mix two states written by another lock holder.
                                          std::memcpy(out, AfeLayer().ResultBlock1, 4);
                                        },
                                        &AfeIsQueued};

AfeWatchList g_watch{AfeLive(kStatusWordAux), AfeLive(kSaveData)};

// True when the page's read brings the value (the bus in force gives it a
// key the drive knows).
bool Polled(const TPageFrame& f, const void* shown) {
  // Being listed is not enough: an entry marked as left out is skipped, so a field the bus in
  // force cannot read gives false although it stands in g_watch.
  for (PageWatchList* l : f.Unit()->Lists())
    for (uint16_t i = 0; i < l->Count(); ++i)
      if (l->Shown(i) == shown && !l->LeftOut(i)) return true;
  return false;
}

AfePageUnit g_unit{"Afefrm_mdb_CwSw", MakePageFrame<TAfeFrame_mdb_CwSw>, {&g_watch}};

// The save message is the Control group's last row: the group, its frame
// included, ends 10 pixels below it and the page 3 below the group. The
// rows stand from 5 to 415 inside the group, within its frame.
constexpr int kRowLeft = 5;
// The save row ends at 434 + 26 = 460, which leaves 2 pixels above the message.
constexpr int kSaveMsgTop = 462;
constexpr int kSaveMsgHeight = 18;
// 462 + 18 + 10 = 490; the constructor adds 3, so the page is 493 high.
constexpr int kGroupHeight = kSaveMsgTop + kSaveMsgHeight + 10;

}  // namespace

TAfeFrame_mdb_CwSw::TAfeFrame_mdb_CwSw(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, 425, kGroupHeight + 3) {
  Panel_frm->SetBounds(0, 0, 425, kGroupHeight);
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  Panel47 = NewBlankPanel(this, GroupBox_control, alNone, 410, 330);
  Panel47->SetBounds(kRowLeft, 22, 410, 330);
  GroupBox_control_word = new TGroupBox(this);
  GroupBox_control_word->Parent = Panel47;
  GroupBox_control_word->SetBounds(0, 0, 203, 330);
  Image_control_word = AfeNewWordImage(this, GroupBox_control_word);
  GroupBox_status_word = new TGroupBox(this);
  GroupBox_status_word->Parent = Panel47;
  // The two groups fill the 410 pixels of Panel47: 203, a gap of 4, then 203 from 207 on.
  GroupBox_status_word->SetBounds(207, 0, 203, 330);
  PageControl_rif_main_vel = NewWordTabs(this, GroupBox_status_word);
  PageControl_rif_main_vel->Align = alClient;
  TabSheet_status_word = NewTabSheet(PageControl_rif_main_vel);
  Image_status_word = AfeNewWordImage(this, TabSheet_status_word);
  TabSheet_status_word_aux = NewTabSheet(PageControl_rif_main_vel);
  Image_status_word_aux = AfeNewWordImage(this, TabSheet_status_word_aux);
  PageControl_rif_main_vel->ActivePageIndex = 0;
  // The value rows follow each other every 26 pixels, at 356, 382 and 408, and the save row
  // continues at 434. A change of row height moves them all.
  Panel_control_word_str = NewInputValueRow(this, GroupBox_control, kRowLeft, 356, 410, 100, Panel_control_word_dat);
  Panel_status_word_str = NewInputValueRow(this, GroupBox_control, kRowLeft, 382, 410, 100, Panel_status_word_dat);
  Panel_status_word_aux_str = NewInputValueRow(this, GroupBox_control, kRowLeft, 408, 410, 100, Panel_status_word_aux_dat);
  // The save row, from the right: gauge, button, value.
  Panel_FieldBusSave_srt = NewBlankPanel(this, GroupBox_control, alNone, 410, 26);
  Panel_FieldBusSave_srt->SetBounds(kRowLeft, 434, 410, 26);
  Panel_FieldBusSave_srt->Alignment = taLeftJustify;
  Panel_FieldBusSave_srt->Padding->Right = 2;  // the gauge off the group's frame
  Panel_Image_cgauge = NewBlankPanel(this, Panel_FieldBusSave_srt, alRight, 110, 26);
  Panel_Image_cgauge->BevelOuter = bvLowered;
  Image_cgauge = AfeNewWordImage(this, Panel_Image_cgauge);
  BitBtn_FieldBusSave = new TBitBtn(this);
  BitBtn_FieldBusSave->Parent = Panel_FieldBusSave_srt;
  BitBtn_FieldBusSave->Align = alRight;
  BitBtn_FieldBusSave->Width = 70;
  BitBtn_FieldBusSave->OnClick = Bind(this, &TAfeFrame_mdb_CwSw::BitBtn_FieldBusSaveClick);
  Panel_FieldBusSave_dat = NewValuePanel(this, Panel_FieldBusSave_srt, 50, -12);
  Panel_save_msg = NewBlankPanel(this, GroupBox_control, alNone, 410, kSaveMsgHeight);
  Panel_save_msg->SetBounds(kRowLeft, kSaveMsgTop, 410, kSaveMsgHeight);
  Panel_save_msg->Font->Color = clRed;
  // The gauge draws on the image and reports in the message panel, so both must exist by now.
  Gauge = std::make_unique<PageSaveGauge>(Image_cgauge, Panel_save_msg, kAfeSaveBlock);

  Words = AddControl(std::make_unique<PageWordTables>(this, nullptr, L"----"));
  // The control and status words must be added before the auxiliary one, which keeps it at index 2
  // of Words.
  AfeAddStateWords(*Words, Image_control_word, Panel_control_word_dat, Image_status_word, Panel_status_word_dat);
  Words->AddWord(Image_status_word_aux, Panel_status_word_aux_dat, kAuxSets, 1,
                 [](const TPageFrame& f, uint16_t& v) {
                   // Without a read-back copy, or when the bus leaves the word out, the reader
                   // returns false and leaves v and the live record as they were. Otherwise both
                   // take the received word.
                   const void* rb = f.ReadBack(Live(kStatusWordAux));
                   if (!rb || !Polled(f, Live(kStatusWordAux))) return false;
                   std::memcpy(&v, rb, 2);
                   std::memcpy(Live(kStatusWordAux), &v, 2);
                   return true;
                 });
}

// Only the route counts here; offset and length are filled for the call and then dropped. The
// answer depends on the active control source, so callers ask again instead of keeping it.
bool TAfeFrame_mdb_CwSw::SaveOnBus() {
  uint32_t offset = 0, length = 0;
  return DevWriteRouteOf(Live(kSaveData), DrvActiveControlSource(), offset, length) != DevWriteRoute::None;
}

void TAfeFrame_mdb_CwSw::LoadPage() {
  BitBtn_FieldBusSave->Enabled = ViewIndex == 0 && SaveOnBus();
  Image_cgauge->Visible = ViewIndex == 0;
  // Cleared before the early return, so that a view other than 0 never counts as showing a save
  // value.
  saveShown_ = false;
  if (ViewIndex != 0) {
    Panel_FieldBusSave_dat->Caption = L"---";
    Panel_Image_cgauge->Caption = L"---";
    return;
  }
  Panel_Image_cgauge->Caption = L"";
  Gauge->Reset();
  // Storing the complement forces a first redraw: with flags 05h, FAh is kept, and the next
  // refresh that reads 05h finds a difference.
  flagsShown_ = static_cast<uint8_t>(~StatusFlags3());
  // Starts from the live value, so the panel has a number before the first read-back arrives.
  std::memcpy(&save_, Live(kSaveData), 2);
  Panel_FieldBusSave_dat->Caption = std::to_wstring(save_);
  saveShown_ = true;
}

void TAfeFrame_mdb_CwSw::TextsPage() {
  GroupBox_control->Caption = Tx(kTxtControl);
  GroupBox_control_word->Caption = Tx(kTxtControlWord);
  GroupBox_status_word->Caption = Tx(kTxtStatusWord);
  TabSheet_status_word->Caption = Tx(kTxtStatusWord);
  TabSheet_status_word_aux->Caption = Tx(kTxtStatusWordAux);
  ShowParamLabel(Live(kControlWord), Panel_control_word_str, ViewIndex);
  ShowParamLabel(Live(kStatusWord), Panel_status_word_str, ViewIndex);
  ShowParamLabel(Live(kStatusWordAux), Panel_status_word_aux_str, ViewIndex);
  ShowParamLabel(Live(kSaveData), Panel_FieldBusSave_srt, ViewIndex);
  BitBtn_FieldBusSave->Caption = Tx(kTxtSave);
  BitBtn_FieldBusSave->Hint = Tx(kTxtSave);
  // The tables are painted images, so new texts reach them only by drawing them again.
  Words->Redraw();
}

void TAfeFrame_mdb_CwSw::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Live(kSaveData), BitBtn_FieldBusSave, rights);
  // Must follow the rights, which may enable the button; this step can only take that away.
  if (!SaveOnBus()) BitBtn_FieldBusSave->Enabled = false;
}

void TAfeFrame_mdb_CwSw::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  // Starts as the value last shown, so a round without a read-back counts as no change further
  // down.
  uint16_t save = save_;
  if (gate.linkNormal) {
    const uint8_t flags = StatusFlags3();
    if (flags != flagsShown_) {
      flagsShown_ = flags;
      Words->Redraw();
    }
    const void* rb = Polled(*this, Live(kSaveData)) ? ReadBack(Live(kSaveData)) : nullptr;
    if (rb) std::memcpy(&save, rb, 2);
    // A value other than 0 is a running save.
    Gauge->Refresh(*this, GetTickCount(), save != 0);
  }
  // The base refresh also runs while the link is down; the page's own value panels are updated
  // after it and only with a normal link.
  TAfePageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  // What the bus does not read is not shown as a value.
  if (!Polled(*this, Live(kStatusWordAux)) &&
      (Panel_status_word_aux_dat->Caption() != kPageNoValue || !PageShowsNoKey(Panel_status_word_aux_dat)))
    PageShowNoKey(Panel_status_word_aux_dat);
  if (!Polled(*this, Live(kSaveData))) {
    // The page ticks every 40 ms, so the panel is touched only when its caption or its no-key look
    // differs.
    if (Panel_FieldBusSave_dat->Caption() != kPageNoValue || !PageShowsNoKey(Panel_FieldBusSave_dat))
      PageShowNoKey(Panel_FieldBusSave_dat);
    return;
  }
  // With 1 shown and 0 read back, save_, the live record and the panel all go to 0 together; an
  // equal value costs no redraw.
  if (!saveShown_ || save != save_) {
    save_ = save;
    std::memcpy(Live(kSaveData), &save, 2);
    Panel_FieldBusSave_dat->Caption = std::to_wstring(save);
    saveShown_ = true;
  }
}

void TAfeFrame_mdb_CwSw::BitBtn_FieldBusSaveClick(TObject*) {
  // The conditions are checked again because the control source can change between the last update
  // of the button and the click.
  if (!Ready() || ViewIndex != 0 || !SaveOnBus()) return;
  const uint16_t one = 1;
  // Send is given only the address, so the 1 must be in the live record before the call.
  std::memcpy(Live(kSaveData), &one, 2);
  Send(Live(kSaveData));
  // Uses the same tick clock as Refresh, so the gauge can measure from the request. save_ stays
  // unchanged, and the panel follows the drive's read-back value.
  Gauge->Requested(GetTickCount());
}

AFE_PAGE_CALLBACKS(Afefrm_mdb_CwSw, g_unit)
