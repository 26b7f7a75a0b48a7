// The VC1 factor pages and result windows.
#include "vc1/factor/Vc1FactorPages.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/forms/FactorToolForm.h"
#include "links/serial/sercom.h"
#include "vc1/pages/Vc1PageFrameHooks.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionFlags.h"

namespace {

// ---- result windows ---------------------------------------------------------------

constexpr uint16_t kStatusPowerOn = 0x20;  // status flag 5: the power stage is on

// Index order is the contract with the tool line and the page fields: 0 and 1 position, 2 and 3
// velocity, 4 and 5 acceleration, numerator before divisor, with the feed constant standing as the
// position divisor. Swapping two entries would send a computed value to the wrong drive object.
// Keep the table above kCanFields, which copies its entries while this file's objects are
// initialised in order.
const uint32_t kCanTargets[6] = {
    Vc1Fields::kPositionFactorNumerator.offset,         Vc1Fields::kPositionFactorFeedConstant.offset,
    Vc1Fields::kVelocityEncoderFactorNumerator.offset, Vc1Fields::kVelocityEncoderFactorDivisor.offset,
    Vc1Fields::kAccelerationFactorNumerator.offset,     Vc1Fields::kAccelerationFactorDivisor.offset};
// Same index order as kCanTargets, so the shared window can treat both controls alike and differ
// in the addresses alone.
const uint32_t kMdbTargets[6] = {Vc1Fields::kPosFactorNum.offset, Vc1Fields::kPosFactorDen.offset,
                                 Vc1Fields::kVelFactorNum.offset, Vc1Fields::kVelFactorDen.offset,
                                 Vc1Fields::kAccFactorNum.offset, Vc1Fields::kAccFactorDen.offset};

// The mask keeps the index at 0 or 1, whatever the caller passes: view 3 would read image 1, not
// memory past the array.
uint8_t* Image(uint8_t view) { return _VC1.DriveImage[view & 1]; }
bool LinkUp() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
// "Updates" follows the drive-image-loaded flag of the link.
bool ImageRead() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }
// Status.Flags is read under ImageLock, unlike the link flags, which are atomics. The mutex is not
// recursive and the tool line carries the same one, so this must not be called by a thread that
// already holds it.
bool PowerOn() {
  std::lock_guard<std::mutex> lk(_VC1.ImageLock);
  return (_VC1.Status.Flags & kStatusPowerOn) != 0;
}
// Without an installed hook the answer is true at once, so a caller goes on as if the wait had
// succeeded; n is then ignored.
bool WaitQueue(uint16_t n) { return g_Vc1PageWaitSendQueue ? g_Vc1PageWaitSendQueue(n) : true; }

}  // namespace

// No status bar of their own; the pages name their reload when they open
// the window.
const FactorToolLine kVc1CanFactorToolLine{&_VC1.ImageLock, &Image,     kCanTargets, Vc1Fields::kMotorType.offset,
                                           &LinkUp,         &ImageRead, &PowerOn,    &Vc1SendVar,
                                           &WaitQueue,      nullptr,    _VC1.FactorResult, nullptr};
// Differs from the CANopen line in the target table alone. Both name the same _VC1.FactorResult,
// so the two windows have one result store between them.
const FactorToolLine kVc1MdbFactorToolLine{&_VC1.ImageLock, &Image,     kMdbTargets, Vc1Fields::kMotorType.offset,
                                           &LinkUp,         &ImageRead, &PowerOn,    &Vc1SendVar,
                                           &WaitQueue,      nullptr,    _VC1.FactorResult, nullptr};

// Any kind other than Cia402 takes the Modbus line. The reload callback closes the circle: the
// page opens the window through this function, and the window can have the page loaded again once
// factors are written. The configuration is a local, so it lives just as long as the modal call,
// while the line it points to is static.
void Vc1ShowFactorTool(uint8_t view, FactorToolKind kind) {
  FactorToolConfig c;
  c.kind = kind;
  c.reloadPage = &Vc1ReloadFactorPage;
  c.line = kind == FactorToolKind::Cia402 ? &kVc1CanFactorToolLine : &kVc1MdbFactorToolLine;
  ShowFactorToolWindow(view, c);
}

// ---- pages ------------------------------------------------------------------------------

namespace {

// Bit 0 of the position flag word belongs to this page; its other bits to
// the positioning pages: one writer for all of them.
uint16_t WritePositionReversed(TPageFrame* frame, bool on) {
  return Vc1SetPositionFlag(frame, Vc1PositionFlag::MdbReversed, on);
}

// The six offsets are taken from the window's own target table, so that the page and its result
// window cannot drift apart on which image cells hold the factors.
const FactorPageFields kCanFields{&kVc1PageLine,
                                  {kCanTargets[0], kCanTargets[1], kCanTargets[2], kCanTargets[3], kCanTargets[4],
                                   kCanTargets[5]},
                                  Vc1Fields::kMotorType.offset,
                                  Vc1Fields::kPolePitch.offset,
                                  true,
                                  &Vc1ShowFactorTool,
                                  Vc1Fields::kControlType.offset,
                                  false};
// As kCanFields, with the Modbus registers; motor type, pole pitch and control type come from the
// same image fields for both pages.
const FactorPageFields kMdbFields{&kVc1PageLine,
                                  {kMdbTargets[0], kMdbTargets[1], kMdbTargets[2], kMdbTargets[3], kMdbTargets[4],
                                   kMdbTargets[5]},
                                  Vc1Fields::kMotorType.offset,
                                  Vc1Fields::kPolePitch.offset,
                                  true,
                                  &Vc1ShowFactorTool,
                                  Vc1Fields::kControlType.offset,
                                  false};

// One polarity entry is enough here, since both reversal bits sit in that byte. The Modbus list
// needs two flag words for the same pair.
Vc1WatchList g_canList{Vc1Img(Vc1Fields::kPositionFactorNumerator),
                       Vc1Img(Vc1Fields::kPositionFactorFeedConstant),
                       Vc1Img(Vc1Fields::kVelocityEncoderFactorNumerator),
                       Vc1Img(Vc1Fields::kVelocityEncoderFactorDivisor),
                       Vc1Img(Vc1Fields::kAccelerationFactorNumerator),
                       Vc1Img(Vc1Fields::kAccelerationFactorDivisor),
                       Vc1Img(Vc1Fields::kPolarity)};
// Each 32-bit factor is polled as its two registers; the velocity flag word
// stands first and again before the position flag word.
Vc1WatchList g_mdbList{Vc1Img(Vc1Fields::kModbusFlags),  Vc1Img(Vc1Fields::kPosFactorNum),
                       Vc1Img(Vc1Fields::kPosFactorDen), Vc1Img(Vc1Fields::kVelFactorNum),
                       Vc1Img(Vc1Fields::kVelFactorDen), Vc1Img(Vc1Fields::kAccFactorNum),
                       Vc1Img(Vc1Fields::kAccFactorDen), Vc1Img(Vc1Fields::kModbusFlags),
                       Vc1Img(Vc1Fields::kMdbPositionFlags)};

}  // namespace

// Each flag is given as offset, size in bytes and bit: position reversed is bit 7 (mask 0x80) and
// velocity reversed bit 6 (mask 0x40) of the one polarity byte.
const FactorPageConfig kVc1Cia402FactorPage{FactorToolKind::Cia402,
                                            {Vc1Fields::kPolarity.offset, 1, 7},
                                            {Vc1Fields::kPolarity.offset, 1, 6},
                                            {&g_canList, nullptr},
                                            &kCanFields};
// Both flags are bit 0 (mask 0x0001) of a two-byte word, but of different words. The position flag
// names a writer because its word is shared with other pages; the velocity flag names none.
const FactorPageConfig kVc1ModbusFactorPage{FactorToolKind::Modbus,
                                            {Vc1Fields::kMdbPositionFlags.offset, 2, 0, &WritePositionReversed},
                                            {Vc1Fields::kModbusFlags.offset, 2, 0},
                                            {&g_mdbList, nullptr},
                                            &kMdbFields};

namespace {
// The CiA 402 page's first read goes out one interval after it opens; the
// Modbus page sets its texts before its values and may poll at once.
const PageUnit::Options kCanOptions{false, true, 3};
const PageUnit::Options kMdbOptions{true, false, 3};
// The page configuration is a template argument, so it must remain an object with static storage.
// The list given here is the same object the configuration points to; replace it in both places or
// in neither.
PageUnit g_canUnit{"VC1Frm_CanDS402_Factor", MakeFactorFrame<kVc1Cia402FactorPage>, {&g_canList}, kCanOptions};
PageUnit g_mdbUnit{"VC1Frm_mdb_factor", MakeFactorFrame<kVc1ModbusFactorPage>, {&g_mdbList}, kMdbOptions};
}  // namespace

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Factor, g_canUnit)
VC1_PAGE_CALLBACKS(VC1Frm_mdb_factor, g_mdbUnit)

void Vc1ReloadFactorPage(uint8_t view) {
  // The callback brings the view but not the kind of page, so both units are asked. The Instance
  // test keeps PageLoad away from a unit that has no frame for this view.
  for (PageUnit* u : {&g_canUnit, &g_mdbUnit})
    if (u->Instance(view)) u->PageLoad(view);
}
