// Every built AFE page walked under every control source through the
// recording fake: each editor's write, each watch list's poll and one due
// tick of the page's own cycle (its object reads). No CMD_WRITE_VAR, no
// CMD_READ_LIST entry and no CMD_READ_OBJECT may carry a key that the AFE
// dictionary marks as our own numbering (or inferred).
#include <gtest/gtest.h>

#include "afe/fieldbus/canopen/Afefrm_CanDS301.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Dat_Com.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SMSyncro.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SyncMan_PDO.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Emerg_Store.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_PDO_Map.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_DC_Sync.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_SyncManager.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_WatchDog.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_bus.h"
#include "afe/fieldbus/eip/Afefrm_EIP_Identity.h"
#include "afe/fieldbus/eip/Afefrm_EIP_MapCustom.h"
#include "afe/fieldbus/eip/Afefrm_Eip_MapActive.h"
#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"
#include "afe/fieldbus/modbus/Afefrm_mdb_input.h"
#include "afe/fieldbus/profi/Afefrm_PrfBus_DU_Ident.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_ComDat.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_IM.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_Ident.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_MapActive.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_MapCustom.h"
#include "afe/pages/Afefrm_AfeAlarm.h"
#include "afe/pages/Afefrm_CrtlAfe.h"
#include "afe/pages/Afefrm_CwSw.h"
#include "afe/pages/Afefrm_FiltriAttivi.h"
#include "afe/pages/Afefrm_PidRegTheta.h"
#include "afe/pages/Afefrm_bus_input.h"
#include "afe/pages/Afefrm_field_bus.h"
#include "afe/pages/Afefrm_inout_input.h"
#include "afe/pages/Afefrm_input_flt.h"
#include "afe/pages/Afefrm_mem_alarm.h"
#include "afe/pages/Afefrm_modo_allarmi.h"
#include "afe/pages/Afefrm_out_analog.h"
#include "afe/pages/Afefrm_output.h"
#include "afe/pages/Afefrm_parlist.h"
#include "afe/pages/Afefrm_pidreg.h"
#include "afe/pages/Afefrm_resistenza_fren.h"
#include "afe/pages/Afefrm_setup_avanzato.h"
#include "afe/pages/Afefrm_soglie_tensione.h"
#include "afe/pages/Afefrm_taglia_power.h"
#include "afe/pages/Afefrm_test_I2t.h"
#include "core/VarDescriptor.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support_pages/KeyOfOursCheck.h"

namespace {

// The built AFE page units: every new unit joins this list.
PageUnit* const kAfeUnits[] = {&Afefrm_resistenza_fren::Unit(), &Afefrm_pidreg::Unit(),
                                  &Afefrm_taglia_power::Unit(),    &Afefrm_soglie_tensione::Unit(),
                                  &Afefrm_test_I2t::Unit(),        &Afefrm_setup_avanzato::Unit(),
                                  &Afefrm_modo_allarmi::Unit(),    &Afefrm_FiltriAttivi::Unit(),
                                  &Afefrm_AfeAlarm::Unit(),        &Afefrm_CrtlAfe::Unit(),
                                  &Afefrm_field_bus::Unit(),       &Afefrm_PidRegTheta::Unit(),
                                  &Afefrm_mem_alarm::Unit(),       &Afefrm_output::Unit(),
                                  &Afefrm_out_analog::Unit(),      &Afefrm_ParList::Unit(),
                                  &Afefrm_Ecat_bus::Unit(),        &Afefrm_Ecat_DC_Sync::Unit(),
                                  &Afefrm_Ecat_WatchDog::Unit(),   &Afefrm_Ecat_SyncManager::Unit(),
                                  &Afefrm_CanDS301_ECat_SMSyncro::Unit(),
                                  &Afefrm_CanDS301_ECat_SyncMan_PDO::Unit(),
                                  &Afefrm_CanDS301::Unit(),        &Afefrm_CanDS301_Dat_Com::Unit(),
                                  &Afefrm_CanDS301_Emerg_Store::Unit(), &Afefrm_CanDS301_RPDO_Map::Unit(),
                                  &Afefrm_CanDS301_TPDO_Map::Unit(), &Afefrm_PrfBus_DU_Ident::Unit(),
                                  &Afefrm_PrfNet_DU_Ident::Unit(), &Afefrm_PrfNet_DO_Ident::Unit(),
                                  &Afefrm_PrfNet_AccServ::Unit(),  &Afefrm_PrfNet_IM::Unit(),
                                  &Afefrm_inout_input::Unit(),
                                  &Afefrm_mdb_input::Unit(),
                                  &Afefrm_input_flt::Unit(),
                                  &Afefrm_CwSw::Unit(),
                                  &Afefrm_bus_input::Unit(),
                                  &Afefrm_mdb_CwSw::Unit(),
                                  &Afefrm_Eip_MapActive::Unit(),
                                  &Afefrm_EIP_MapCustom::Unit(),
                                  &Afefrm_PrfNet_MapActive::Unit(),
                                  &Afefrm_PrfNet_MapCustom::Unit(),
                                  &Afefrm_EIP_Identity::Unit(),
                                  &Afefrm_PrfNet_ComDat::Unit()};

// Adds to the page fixture a check over the recording fake's requests and the tallies it fills. It
// has no TearDown of its own for the pages, so a test must destroy each page it creates.
class AfeNoKeyOfOurs : public AfePageTest {
 protected:
  // Call it once per page and source, after the last Pump: requests still queued at that point
  // would be missed, or counted against the next page.
  void CheckRequests(uint16_t cs) {
    pagetest::CheckNoKeyOfOurs(link->Requests(), cs, false, counts);
    // Emptied here so that the next page is judged on its own requests alone, under its own
    // source.
    link->Clear();
  }

  // Handed to each check of the walk and read only after it, to prove that requests of each kind
  // were seen at all.
  pagetest::KeyRequestCounts counts;
};

// Pages are created through their units rather than opened from tree nodes, so a fieldbus page is
// also built under sources other than its own. A request passes through three stages: the page
// queues it, Pump lets the fake handle it, and CheckRequests judges what was recorded.
TEST_F(AfeNoKeyOfOurs, NoAfePageWritesOrPollsAKeyOfOurOwnNumbering) {
  // 0 to 6 are the sources that have a control-source page list; AfeControlPageList(7) is null.
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetSource(cs);
    for (PageUnit* u : kAfeUnits) {
      // View 0 is the online view. In view 1 an edit changes only image 1 and sends nothing, so
      // there would be no requests to check.
      u->PageCreate(0, AfeFrameMain->ScrollBox_Menu);
      TPageFrame* f = u->Instance(0);
      // ASSERT leaves the whole test here, since the steps below dereference the frame.
      ASSERT_NE(f, nullptr) << u->Name;
      // No control is edited: each editor's field address goes straight to the page's line,
      // because the key of the write matters here and not its value.
      for (const auto& e : f->Editors()) f->OwnLine().send(e->FieldAddress());
      for (PageWatchList* l : u->Lists()) {
        // The lists belong to the unit and outlive the page, and what they resolve to depends on
        // the source. The output page's list, for example, has ten entries under Profinet (4) but
        // nine under CANopen (2), where the output states have no key. A resolution kept from the
        // previous source would test the wrong entries.
        l->ForgetResolution();
        l->Resolve();
        AfeForgetReadList();
        EXPECT_EQ(AfeReadList(l->Items(), l->ResolvedCount(), f->PollMode(*l)), 1) << u->Name;
        // Pumped for each list, so one read is dealt with before the next list starts its own.
        link->Pump();
      }
      // One due tick of the page's own cycle: its object reads too.
      u->PageReadTick = 0;
      AfeForgetObjectRead();
      Tick(*u, 100);
      // Also needed for a unit without watch lists, whose editor writes would otherwise still be
      // queued.
      link->Pump();
      u->PageDestroy(0);
      CheckRequests(cs);
    }
  }
  // Without these three a walk that sent nothing would pass. Each kind has its own tally, so
  // plenty of writes can't hide missing list or object reads.
  EXPECT_GT(counts.writesByKey, 0);
  EXPECT_GT(counts.entriesByKey, 0);
  EXPECT_GT(counts.objectsByKey, 0);
}

}  // namespace
