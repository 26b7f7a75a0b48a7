// The factor result window as the factor pages open it, and what it needs
// of the product line it computes for: which page it serves (its texts
// and what it checks), how the page shows the written factors, and the
// line's images, fields, link and drive state (core/forms/FactorToolForm.h
// is the window). Every line fills its own FactorToolLine.
#pragma once
#include <cstdint>
#include <mutex>

struct StbarCell;

enum class FactorToolKind : uint8_t { Cia402, Modbus, Profidrive };

// What the window needs of a product line: its images and their lock, the
// six target fields (field order), the motor type, the link and drive
// state, the write and the wait for the send queue.
struct FactorToolLine {
  std::mutex* lock;
  uint8_t* (*image)(uint8_t view);
  const uint32_t* targets;      // six
  uint32_t motorType;           // u16 image field
  bool (*linkUp)();             // the drive answers
  bool (*sendReady)();          // "Updates" enabled for the live view
  bool (*driveEnabled)();       // the power stage is on: no factors now
  void (*send)(const void* field);
  bool (*waitSendQueue)(uint16_t n);  // false: lost link or no drain in time
  StbarCell** statusCells;      // the line's link and alarm cells of the status bar, or null
  double* results;              // the line's record of the results (numerators, then denominators), or null
  // Shows the page again after new factors when the opener names no
  // reload of its own (null: nothing to refresh).
  void (*reloadPage)(uint8_t view);
};

struct FactorToolConfig {
  FactorToolKind kind = FactorToolKind::Cia402;
  void (*reloadPage)(uint8_t view) = nullptr;
  // The line the window computes for and writes to.
  const FactorToolLine* line = nullptr;
};
