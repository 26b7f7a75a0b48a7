// The form and panel of the table tests that run over every chart (the
// oscilloscope chart, the light chart, the cam chart); the charts are built
// per row, with the globals and message log the charts expect.
#pragma once
#include "cam/CMxGraph.h"
#include "core/Globvar.h"
#include "tests/scope/ChartFixture.h"
#include "tests/support/CoreMessageLog.h"

class ChartTable : public ChartFixture<CMxGraph> {
 protected:
  ChartTable() : ChartFixture(900, 700) {}
  void SetUp() override {
    GlobvarInit();
    InstallCoreMessageLog();
    ChartFixture::SetUp();
  }
  void TearDown() override {
    ChartFixture::TearDown();
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }
};
