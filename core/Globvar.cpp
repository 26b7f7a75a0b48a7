#include "core/Globvar.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/Messaggi.h"
#include "core/Settings.h"

namespace {

// Raw static storage for one record: zero at program start, constructed
// and destroyed explicitly so that the order is fixed and no other unit's
// static initialisation can see a half-built record.
template <class T>
union Slot {
  constexpr Slot() : raw{} {}
  ~Slot() {}
  unsigned char raw[sizeof(T)];
  T obj;
};

constinit Slot<OscxVarRecord> g_oscx;
constinit Slot<VxCmRecord> g_vxcm;
constinit Slot<Vc1Record> g_vc1;
constinit Slot<Vc2Record> g_vc2;
constinit Slot<AfeRecord> g_afe;

int g_startCount = 0;

template <class T>
void Construct(Slot<T>& s) {
  std::memset(s.raw, 0, sizeof(s.raw));
  // Value-initialisation: strings empty, every other member zero.
  ::new (static_cast<void*>(&s.obj)) T();
}

template <class T>
void Destroy(Slot<T>& s) {
  std::destroy_at(&s.obj);
  std::memset(s.raw, 0, sizeof(s.raw));
}

}  // namespace

constinit OscxVarRecord& _OscxVar = g_oscx.obj;
constinit VxCmRecord& _VxCm = g_vxcm.obj;
constinit Vc1Record& _VC1 = g_vc1.obj;
constinit Vc2Record& _VC2 = g_vc2.obj;
constinit AfeRecord& _AFE = g_afe.obj;

uint8_t DeveloperMode = 0;

void GlobvarInit() {
  if (g_startCount++ != 0) return;
  Construct(g_oscx);
  Construct(g_vxcm);
  Construct(g_vc1);
  Construct(g_vc2);
  Construct(g_afe);
}

void GlobvarDone() {
  if (g_startCount == 0 || --g_startCount != 0) return;
  Destroy(g_afe);
  Destroy(g_vc2);
  Destroy(g_vc1);
  Destroy(g_vxcm);
  Destroy(g_oscx);
}

const LineGlobals* LineGlobalsOf(uint8_t deviceType) {
  // Places in records of static storage: they hold for the whole run.
  static const LangText4 kAfeTitle = {{L"Active Front End", L"Active Front End", L"Active Front End", L"主动前端"}};
  static const LineGlobals kVc1{_VC1.CurrentPageNode, &_VC1.Stbar, &Settings.Vc1Options, nullptr};
  static const LineGlobals kVc2{_VC2.CurrentPageNode, &_VC2.Stbar, &Settings.DriveOptions, nullptr};
  static const LineGlobals kAfe{_AFE.CurrentPageNode, &_AFE.Stbar, &Settings.DriveOptions, &kAfeTitle};
  switch (deviceType) {
    case kDeviceVc1: return &kVc1;
    case kDeviceVc2Usb:
    case kDeviceVc2Ethernet: return &kVc2;
    case kDeviceAfe: return &kAfe;
    default: return nullptr;
  }
}
