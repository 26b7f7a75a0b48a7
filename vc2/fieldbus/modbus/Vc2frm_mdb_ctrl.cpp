#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

// The page's list in one read where the bus gives every field an address
// (Modbus); else its parts that the bus holds: the words' values (also
// under EtherNet/IP) and the two mode fields the operating class depends
// on (Modbus registers only).
Vc2WatchList g_all{PageLive(Vc2Fields::kStatusWordAux),       PageImg(Vc2Fields::kType_1592),
                   PageImg(Vc2Fields::kPosManagement_1788),   PageLive(Vc2Fields::kSaveDriveData),
                   PageLive(Vc2Fields::kMeasuredActivePower), PageLive(Vc2Fields::kMeasuredReactivePower)};
Vc2WatchList g_words{PageLive(Vc2Fields::kStatusWordAux), PageLive(Vc2Fields::kSaveDriveData),
                     PageLive(Vc2Fields::kMeasuredActivePower), PageLive(Vc2Fields::kMeasuredReactivePower)};
Vc2WatchList g_modes{PageImg(Vc2Fields::kType_1592), PageImg(Vc2Fields::kPosManagement_1788)};

TVC2CtrlWordFrame::Layout PageLayout() {
  TVC2CtrlWordFrame::Layout l;
  l.aux = true;
  l.save = true;
  return l;
}

}  // namespace

TVC2Frame_mdb_ctrl::TVC2Frame_mdb_ctrl(TComponent* owner, uint8_t view)
    : TVC2CtrlWordFrame(owner, view, PageLayout()) {}

void TVC2Frame_mdb_ctrl::CreateEditors() {
  SetLists({&g_all, &g_words, &g_modes});
  AddWords([this] { return Vc2WordClass(Image()); });
  Words->AddStateWord(Image_control_word, Panel_control_word_dat, Vc2WordTable::ClassControlMdb, true);
  Words->AddStateWord(Image_status_word, Panel_status_word_dat, Vc2WordTable::ClassStatus, false);
  Words->AddLiveWord(Image_status_word_aux, Panel_status_word_aux_dat, Vc2WordTable::ClassAux,
                     Vc2Fields::kStatusWordAux);
  AddValue(Panel_FieldBusSave_dat, PageLive(Vc2Fields::kSaveDriveData), PageShow::Unsigned, nullptr);
  AddValue(Panel_PwrP_dat, PageLive(Vc2Fields::kMeasuredActivePower), PageShow::Scaled, nullptr, 10, 1);
  AddValue(Panel_PwrQ_dat, PageLive(Vc2Fields::kMeasuredReactivePower), PageShow::Scaled, nullptr, 10, 1);
}

void TVC2Frame_mdb_ctrl::TextsPage() {
  TVC2CtrlWordFrame::TextsPage();
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kControlWord_Live660.offset, DictNames(Vc2Fields::kControlWord_Live660),
               Panel_control_word_str, ViewIndex);
  Vc2CtrlLabel(_VC2.Live.Bytes + Vc2Fields::kStatusWord_Live664.offset, DictNames(Vc2Fields::kStatusWord_Live664),
               Panel_status_word_str, ViewIndex);
}

void TVC2Frame_mdb_ctrl::RefreshPage(const PageRefreshGate& gate) {
  // The mode fields follow the drive like every other field (not while
  // the tool commands it, nor before a write of the page was read back);
  // the class that follows them renames the bits at once.
  if (!gate.params) return;
  for (const DictImageField& f : {Vc2Fields::kType_1592, Vc2Fields::kPosManagement_1788}) {
    uint16_t rb = 0;
    if (ReadBackU16(f.offset, rb) && rb != ImageU16(f.offset)) SetImageU16(f.offset, rb);
  }
}

namespace {
PageUnit g_unit{"Vc2frm_mdb_ctrl", MakePageFrame<TVC2Frame_mdb_ctrl>};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_ctrl, g_unit)
