// The control-word pages of the fieldbus trees (CiA 402, Modbus,
// EtherNet/IP; the PROFIdrive control pages reuse the bit tables): the
// drive's control word and status words as 16-row bit tables named by the
// CiA 402 mode or the operating class (vc2/main/logic/Vc2WordBits.h), each
// word also in hexadecimal; the measured powers (the reactive one only
// with service access), the DC bus and the save button with its gauge
// where a page has them. User-interface thread only.
//
//   - Vc2WordTables: the shared word tables (pages/CtrlWordTables.h) with
//     the VC2 words: each names its table and how the drive's value is
//     read (the state words of the poll reply, or a polled live value).
//   - TVC2CtrlWordFrame: the frame the three pages share: the tables, the
//     value rows (Vc2CtrlValue: a polled value shown in its format, "-----"
//     when the bus in use does not poll it) and the save row. Its watch
//     lists are polled only when the dictionary holds every field of them
//     under the bus in use, so a page opened under another bus neither
//     warns nor asks the drive for keys it has not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pages/CtrlWordTables.h"
#include "pages/PageWidgets.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/pages/Vc2PagePattern.h"

// The 16-row name sets of a table for DrawBitTable: the table's sets and,
// behind them, one set of "-----" rows (none defined).
const BitNameRecord* const* Vc2WordBitSets(Vc2WordTable table);

// True when the bus of a view gives the field an address (its label,
// caption and edit rights come from the dictionary only then: a page
// opened under another bus shows the field's name and leaves it alone).
bool Vc2FieldOnBus(const void* field, uint8_t view);
// ShowParamLabel / ShowParamCaption where the view's bus gives the field
// an address; the field's name otherwise.
void Vc2CtrlLabel(const void* field, const LangText4& name, TControl* control, uint8_t view);
void Vc2CtrlCaption(const void* field, const LangText4& name, const wchar_t* text, TControl* control, uint8_t view);
// ApplyEditRightsPair / ApplyEditRightsEdit of view 0 where the bus gives
// the field an address; the control disabled otherwise.
void Vc2CtrlRightsPair(const void* field, TControl* editor, TControl* caption, uint16_t rights);
void Vc2CtrlRightsEdit(const void* field, TControl* control, uint16_t rights);

// The state words of the last poll reply (status word at +8, control word
// at +10), taken under the image lock.
void Vc2StateWords(uint16_t& status, uint16_t& control);

// The shared word tables (pages/CtrlWordTables.h) with the words of the
// VC2 line, named by its tables (Vc2WordTable).
class Vc2WordTables : public PageWordTables {
 public:
  using PageWordTables::PageWordTables;
  // A word from the poll reply's state words.
  void AddStateWord(TImage* image, TPanel* hex, Vc2WordTable table, bool control);
  // A word polled by the page (a live value of a watch list).
  void AddLiveWord(TImage* image, TPanel* hex, Vc2WordTable table, const DictLiveField& field);
};

// The VC2 line's save gauge source: DrvRequestBlock, _VC2._DrvApp.ResultBlock1.
extern const PageSaveBlockSource kVc2SaveBlockSource;

// A polled value shown in a panel: a live display of the frame's own, so
// that a value the bus does not poll shows "-----" and a link drop leaves
// the value or shows the row's drop text.
struct Vc2CtrlValue {
  PageLiveDisplay display;
  const wchar_t* dropText;  // null: the value stays on a link drop
  // Whether a polled list reads the value, or leaves it out, under the
  // lists' present resolution (worked out again when it changes).
  bool polled = false, leftOut = false;
  // What the frame last put in the panel (unknown after a load or a
  // change of language: the panel is drawn again).
  enum class Shows : uint8_t { Unknown, Value, Hyphens, NoKey } shows = Shows::Unknown;
};

class TVC2CtrlWordFrame : public TPageFrame {
 public:
  struct Layout {
    int width = 520;  // room for a long caption beside its combo or the save row's tools
    int extras = 0;     // height of the page's own controls above the words
    bool aux = false;   // a third word: the auxiliary status word (a tab beside the status word)
    bool dcBus = false;
    bool save = false;
    const wchar_t* hyphens = L"----";  // word panels on a link drop
  };
  TVC2CtrlWordFrame(TComponent* owner, uint8_t view, const Layout& layout);

  TGroupBox* GroupBox_control;
  TPanel* Panel_extras;  // the page's own controls
  TGroupBox* GroupBox_control_word;
  TImage* Image_control_word;
  TGroupBox* GroupBox_status_word;
  TPageControl* PageControl_status_word;
  TTabSheet* TabSheet_status_word;
  TTabSheet* TabSheet_status_word_aux = nullptr;
  TImage* Image_status_word;
  TImage* Image_status_word_aux = nullptr;
  TPanel* Panel_control_word_str;
  TPanel* Panel_control_word_dat;
  TPanel* Panel_status_word_str;
  TPanel* Panel_status_word_dat;
  TPanel* Panel_status_word_aux_str = nullptr;
  TPanel* Panel_status_word_aux_dat = nullptr;
  TPanel* Panel_DC_Bus_str = nullptr;
  TPanel* Panel_DC_Bus_dat = nullptr;
  TPanel* Panel_FieldBusSave_srt = nullptr;
  TPanel* Panel_FieldBusSave_dat = nullptr;
  TPanel* Panel_Image_cgauge = nullptr;
  TImage* Image_cgauge = nullptr;
  TPanel* Panel_save_msg = nullptr;
  TBitBtn* BitBtn_FieldBusSave = nullptr;
  TPanel* Panel_PwrP_str;
  TPanel* Panel_PwrP_dat;
  TPanel* Panel_PwrQ_str;
  TPanel* Panel_PwrQ_dat;

  Vc2WordTables* Words = nullptr;
  std::unique_ptr<PageSaveGauge> Gauge;
  const std::vector<std::unique_ptr<Vc2CtrlValue>>& Values() const { return values_; }
  // The value shown in a panel (null when none).
  Vc2CtrlValue* ValueOf(TPanel* panel) const;

  // The words' tables (CreateEditors of the page).
  Vc2WordTables* AddWords(std::function<std::size_t()> set);
  Vc2CtrlValue* AddValue(TPanel* panel, const PageWatchField& field, PageShow show, const wchar_t* dropText,
                         double divisor = 1, int decimals = 0);
  // The candidate lists in order: one is polled when the bus in use holds
  // every field of it and an earlier polled list does not already hold them
  // all (a page may name its whole list first and parts of it after).
  void SetLists(std::initializer_list<PageWatchList*> lists) {
    lists_ = lists;
    polledBus_ = -1;
  }
  // True when the bus in use holds every field of the list.
  bool OnBus(PageWatchList& list) const;
  // The lists polled under the bus in use (worked out again when the bus
  // changed, not on every tick).
  const std::vector<PageWatchList*>& PolledLists() const;
  // True when a polled list reads the value (its key is the drive's).
  bool ValuePolled(const Vc2CtrlValue& value) const;
  // Polled but never read: the bus in force has no key of the drive's for it.
  bool ValueLeftOut(const Vc2CtrlValue& value) const;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList& list) override;
  void BitBtn_FieldBusSaveClick(TObject* sender);

 protected:
  // The page's own follow-ups of a refresh, before the words are drawn
  // (a mode or class that changed calls Words->Redraw()).
  virtual void RefreshPage(const PageRefreshGate&) {}
  const Layout layout_;

 private:
  void RefreshValues(const PageRefreshGate& gate);
  // The values' polled and leftOut for the lists' present resolution.
  void TakeValueStates();
  std::vector<std::unique_ptr<Vc2CtrlValue>> values_;
  uint64_t valueStates_ = ~uint64_t{0};  // the bus and the lists' resolutions they were taken for
  std::vector<PageWatchList*> lists_;
  mutable std::vector<PageWatchList*> polled_;
  mutable int polledBus_ = -1;  // the bus polled_ was worked out for (-1: none yet)
  bool valuesOnline_ = true;
};
