// Converters of the older data layouts (data version major 2 and 3) of the
// VC2 drive and motor files.
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "vc2/files/Vc2DataFiles.h"

bool Vc2DriveLayoutConvertible(uint8_t) { return false; }
bool Vc2MotorLayoutConvertible(uint8_t) { return false; }
uint32_t Vc2OldDriveDataMinSize(uint8_t) { return 0xFFFFFFFF; }
uint32_t Vc2OldMotorFileMinSize(uint8_t) { return 0xFFFFFFFF; }
bool Vc2ConvertDriveDataLayout(uint8_t, uint8_t*, const uint8_t*, std::size_t) { return false; }
bool Vc2ConvertMotorDataLayout(uint8_t, uint8_t*, const uint8_t*, std::size_t) { return false; }
