/*
 * Shows the AFE's control word and status word as bit tables and in hexadecimal. AfeAddStateWords
 * registers two callbacks with the page's PageWordTables, and these fetch the words from the last
 * status record through AfeStateWord, which holds the image lock for the read. The status callback
 * also writes its word to the live bytes. The bit names and helper functions are shared through
 * the header, so a change to them reaches other users too.
 */
#include "afe/pages/Afefrm_CwSw.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/InputPageParts.h"
#include "pages/PageBlocks.h"

#include "core/texts/WordBitTexts.h"
#include "pages/TreeCaptionTexts.h"

// The names are the same in Italian and English.
#define POWER_ON MakeBitName(u"Power On", u"Power On", u"Puissance On", u"上电")
#define BIT(name) MakeBitName(wordbittext::name)
// The fifth argument, false, sets these names apart from the defined bits, which leave it at its
// default.
#define SPARE \
  MakeBitName(u"Manufac. specific", u"Manufac. specific", u"Spécifique constructeur", u"厂商特定", false)

// The position in the table is the bit number, so entries must not be moved: fault reset at index
// 1 names mask 0x0002.
const BitNameRecord kAfeControlWordBits[16] = {POWER_ON, BIT(kFaultReset), SPARE, SPARE, SPARE, SPARE,
                                               SPARE,    SPARE,            SPARE, SPARE, SPARE, SPARE,
                                               SPARE,    SPARE,            SPARE, SPARE};
// Remote stands at index 9, which is mask 0x0200; the spare entries before it keep it there.
const BitNameRecord kAfeStatusWordBits[16] = {POWER_ON, BIT(kFault), BIT(kWarning), SPARE, SPARE, SPARE,
                                              SPARE,    SPARE,       SPARE,         BIT(kRemote), SPARE,
                                              SPARE,    SPARE,       SPARE,         SPARE, SPARE};
const BitNameRecord kAfeStatusWordAuxBits[16] = {SPARE, SPARE, SPARE, SPARE, SPARE, SPARE, SPARE, SPARE,
                                                 SPARE, SPARE, SPARE, SPARE, SPARE, SPARE, SPARE, SPARE};

namespace {

const LangText4 kControl = treetext::kControl;
const LangText4 kControlWord = {{L"Control word", L"Control word", L"Control word", L"Control word"}};
const LangText4 kStatusWord = {{L"Status word", L"Status word", L"Status word", L"Status word"}};

// AddWord gets the number of sets as a separate argument, 1 for each word, which must be raised
// along with these arrays.
const BitNameRecord* const kControlSets[] = {kAfeControlWordBits};
const BitNameRecord* const kStatusSets[] = {kAfeStatusWordBits};


AfePageUnit g_unit{"Afefrm_CwSw", MakePageFrame<TAfeFrame_CwSw>, {}};

}  // namespace

uint16_t AfeStateWord(uint32_t at) {
  // The lock covers both bytes, which keeps them from the same reply, and is released on return.
  // The offset is not checked: at and at + 1 must lie inside the status record.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  // The record holds the low byte first: bytes 0x03 0x02 give 0x0203, which is bits 0, 1 and 9.
  return byteorder::Le16(_AFE._AfeApp.Status.Bytes + at);
}

void AfeAddStateWords(PageWordTables& words, TImage* control, TPanel* controlHex, TImage* status, TPanel* statusHex) {
  // The order of the calls gives the numbers: control becomes word 0 and status word 1. The
  // callbacks ignore the page they are given and read the global _AFE.
  words.AddWord(control, controlHex, kControlSets, 1, [](const TPageFrame&, uint16_t& v) {
    v = AfeStateWord(10);
    return true;
  });
  words.AddWord(status, statusHex, kStatusSets, 1, [](const TPageFrame&, uint16_t& v) {
    v = AfeStateWord(8);
    // Stores the value already read instead of reading again, so the live bytes match the word
    // handed to the table even if a new reply arrives in between.
    std::memcpy(_AFE.Live.Bytes + AfeFields::kStatusWord.offset, &v, 2);
    return true;
  });
}

TImage* AfeNewWordImage(TComponent* owner, TWinControl* parent) {
  auto* image = new TImage(owner);
  image->Parent = parent;
  image->Align = alClient;
  return image;
}

TAfeFrame_CwSw::TAfeFrame_CwSw(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 490, 434) {
  Panel_frm->SetBounds(0, 0, 487, 433);
  GroupBox_control = NewTitleGroup(Panel_frm, 16);
  Panel_ControlWord_StatusWord = NewBlankPanel(this, GroupBox_control, alNone, 470, 340);
  Panel_ControlWord_StatusWord->SetBounds(6, 22, 470, 340);
  // The two groups fill the 470 pixel panel with a gap of 4: 0 to 233 and 237 to 470.
  auto group = [this](int left) {
    auto* g = new TGroupBox(this);
    g->Parent = Panel_ControlWord_StatusWord;
    g->SetBounds(left, 0, 233, 340);
    return g;
  };
  GroupBox_control_word = group(0);
  GroupBox_status_word = group(237);
  Image_control_word = AfeNewWordImage(this, GroupBox_control_word);
  Image_status_word = AfeNewWordImage(this, GroupBox_status_word);
  Panel_control_word_str = NewInputValueRow(this, GroupBox_control, 6, 368, 470, 100, Panel_control_word_dat);
  Panel_status_word_str = NewInputValueRow(this, GroupBox_control, 6, 396, 470, 100, Panel_status_word_dat);
  // The unique_ptr is given up to AddControl, so Words is a borrowed pointer and must not be
  // deleted here.
  Words = AddControl(std::make_unique<PageWordTables>(this, nullptr, L"----"));
  AfeAddStateWords(*Words, Image_control_word, Panel_control_word_dat, Image_status_word, Panel_status_word_dat);
}

void TAfeFrame_CwSw::LoadPage() {
  // In view 0 the word tables fill the cells; the other views get the no-value text instead.
  if (ViewIndex == 0) return;
  Panel_control_word_dat->Caption = kPageNoValue;
  Panel_status_word_dat->Caption = kPageNoValue;
}

void TAfeFrame_CwSw::TextsPage() {
  GroupBox_control->Caption = Tx(kControl);
  GroupBox_control_word->Caption = Tx(kControlWord);
  GroupBox_status_word->Caption = Tx(kStatusWord);
  uint8_t* live = OwnLine().liveBytes();
  ShowParamLabel(live + AfeFields::kControlWord.offset, Panel_control_word_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kStatusWord.offset, Panel_status_word_str, ViewIndex);
}

AFE_PAGE_CALLBACKS(Afefrm_CwSw, g_unit)
