/*
 * Turns each service record into a closure that holds a copy of its value, then installs the
 * program's wiring; destruction runs the closures.
 */
#include "tests/support_wiring/ProgramServices.h"

#include "app/wiring/ProgramWiring.h"
#include "tests/support_wiring/ServiceRecords.h"

namespace testwiring {

ProgramServices::ProgramServices() {
  const auto keep = [this](const char*, auto& record) {
    // The record is held by reference, its old value by copy, so the record must outlive this
    // object.
    restore_.push_back([&record, kept = record] { record = kept; });
  };
  ForEachPointerRecord(keep);
  ForEachServicePointer(keep);
  ForEachFunctionRecord(keep);
  ForEachLineRecordTable(keep);
  MainFrameFactory frames[LINE_COUNT];
  for (unsigned l = 0; l < LINE_COUNT; ++l) frames[l] = RegisteredMainFrame(static_cast<MainFrameLine>(l));
  // The array is captured by value, since the local one is gone when the destructor runs this.
  restore_.push_back([frames] {
    for (unsigned l = 0; l < LINE_COUNT; ++l) RegisterMainFrame(static_cast<MainFrameLine>(l), frames[l]);
  });
  // Must come last: a copy taken after it would keep the new wiring.
  InstallProgramServices();
}

ProgramServices::~ProgramServices() {
  for (auto& r : restore_) r();
}

}  // namespace testwiring
