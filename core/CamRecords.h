// The eight cams of a VC2 drive: one block of the drive image (offsets
// 3260..5323, little-endian) holding the point counts and the shared pool.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kCamCount = 8;
constexpr std::size_t kCamPoolPoints = 1024;
constexpr std::size_t kCamDataImageOffset = 3260;
// The fewest points the editor keeps in a cam, and what an import gives
// cams 2..8.
constexpr uint16_t kCamMinPoints = 16;

#pragma pack(push, 1)
struct CamData {
  uint16_t PointCounts[kCamCount];
  uint16_t PointPool[kCamPoolPoints];
};
#pragma pack(pop)
static_assert(sizeof(CamData) == 2064);
