// Small predicates and static tables of the VC2 line shared by the main
// frame, the pages and the dialogs: firmware feature test, kind of the
// active operating mode, position-feedback choice rule, names of PNU
// variables, two-sided piecewise tables, drive-size tables and the
// winder-mode test. No window code: everything here is a function
// of its arguments, of a view's DriveImage and of a few globals. The
// homing-method table every line lists is core/drive/HomingMethods.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DriveSizeTable.h"
#include "core/Globvar.h"
#include "core/VarDescriptor.h"
#include "core/drive/HomingMethods.h"
#include "platform/sys/Str.h"


// ---- Views and image fields ---------------------------------------------------

// The DriveImage of view 0 (live drive) or 1 (offline copy); null for any
// other view.
uint8_t* Vc2ViewImage(int view);

// Image fields are little-endian, as the drive keeps them.
inline uint16_t ImgU16(const uint8_t* img, uint32_t off) { return byteorder::Le16(img + off); }
inline int16_t ImgI16(const uint8_t* img, uint32_t off) { return static_cast<int16_t>(ImgU16(img, off)); }
inline void ImgPutU16(uint8_t* img, uint32_t off, uint16_t v) { byteorder::PutLe16(img + off, v); }

// Image offsets read here and by the input rules.
enum : uint32_t {
  kVc2OffControlSource = 90,
  kVc2OffIoControlType = 140,
  kVc2OffMotorFeedbackType = 242,
  kVc2OffModbusControlType = 6404,
  kVc2OffWinderFlags = 5772,
  kVc2OffWinderMode = 5774,
  kVc2OffCiaModesOfOperation = 7128,   // signed byte
  kVc2OffPrfOperatingMode = 7328,      // i16
  kVc2OffPrfTelegram = 7334,
};

// The drive model 0..3 chosen in the model menu (DriveModelBits of the VC2
// option byte).
unsigned Vc2DriveModel();
// ControlSource word of a view's image; 0xFFFF for a view other than 0, 1.
uint16_t Vc2ViewControlSource(int view);

// ---- Firmware features ---------------------------------------------------------

// True for the offline view (flag not 0). For the live drive: the firmware
// version, compared as a (major, minor) pair, must reach 4.14 on 787556,
// 4.17 on 787587 and 4.13 on 787600 and 787603; any other product: false.
bool Vc2FirmwareFeatureAvailable(uint8_t viewFlag);

// ---- Operating mode --------------------------------------------------------------

// Kind of the active operating mode of a view: 2, 3, 4 or 6, else 255. View
// 0 takes the mode the drive reports in its status, view 1 the image field
// of the view's control source.
uint8_t Vc2ActiveModeKind(int view);
// Whether a position-feedback choice may be selected for the mode kind and
// the motor feedback type, by the drive model.
bool Vc2PosFeedbackChoiceAllowed(uint8_t kind, uint16_t choice, uint16_t feedbackType);
// Winder, unwinder or wire-guide mode active in a view.
bool Vc2WinderModeActive(int view);

// ---- Parameter names -------------------------------------------------------------

// The name of a VC2 dictionary row in the UI language, replaced for a few
// PNUs whose meaning depends on the telegram or the machine function.
// "" for a row outside the table.
UnicodeString Vc2VariablePnuName(int row);
UnicodeString Vc2VariablePnuName(const VarDescriptor& d);

// ---- Two-sided piecewise tables ---------------------------------------------------

#pragma pack(push, 1)
struct PiecewiseSegment {
  uint16_t Count;   // points in the segment
  uint16_t Step;    // abscissa units per point
  uint16_t Shift;   // log2 of Step
  uint16_t Mask;    // Step - 1
  uint16_t First;   // index of the segment's first point
  uint16_t Start;   // first abscissa
  uint16_t End;     // abscissa after the last
};
#pragma pack(pop)
static_assert(sizeof(PiecewiseSegment) == 14);

constexpr unsigned kPiecewisePoints = 64;

// Sum over the segments of count x step.
uint32_t PiecewiseTableSpan(const PiecewiseSegment* segments, uint16_t count);
// Linear interpolation in the positive (x > 0) or negative (x <= 0, on -x)
// points; point 63 from span - last step on, and for an abscissa that no
// segment covers.
float PiecewiseTableValue(int16_t x, const int16_t* positive, const int16_t* negative, const PiecewiseSegment* segments,
                          uint32_t span, uint16_t count);

// ---- Drive sizes -------------------------------------------------------------------

// DriveSizeRow, DriveSizeRecord and DriveSizeTableDescriptor: core/DriveSizeTable.h.

constexpr unsigned kVc2DriveSizeGroups = 3;   // model 0, model 1, models 2 and 3
// The descriptor of a drive model 0..3 (sorted copies built on first use).
const DriveSizeTableDescriptor& Vc2DriveSizeTableOfModel(unsigned model);
// Builds the sorted copies of the three groups (start-up; safe to repeat).
void Vc2SortDriveSizeTables();
// Position in the sorted copy of the row whose index is the code; 0xFFFF
// when none.
uint16_t Vc2FindDriveSizeRow(const DriveSizeTableDescriptor& desc, uint16_t code);

