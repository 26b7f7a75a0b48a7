/*
 * Gathers a format and its packed argument bytes apart and joins them only when the message is
 * asked for. The adders append in call order and return the object for chaining; nothing compares
 * them with the conversions in the format, so the caller must match order and width.
 */
#include "tests/sim/vc2/SimDriveText.h"

#include <bit>

SimDriveText SimDriveText::Plain(const std::string& text) {
  std::string f;
  f.reserve(text.size());
  for (char c : text) {
    if (c == '\0') break;  // the format ends at its zero byte
    f.push_back(c);
    if (c == '%') f.push_back('%');
  }
  return SimDriveText(f);
}

// Arguments travel little-endian, as the drive's own text replies carry them.
static void PutLe(std::vector<uint8_t>& out, uint64_t u, int bytes) {
  // Low byte first: 0x0102 in 4 bytes goes out as 02 01 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

SimDriveText& SimDriveText::Int(int32_t v) {
  PutLe(args_, static_cast<uint32_t>(v), 4);
  return *this;
}

SimDriveText& SimDriveText::Long(int64_t v) {
  PutLe(args_, static_cast<uint64_t>(v), 8);
  return *this;
}

SimDriveText& SimDriveText::Float(float v) {
  PutLe(args_, std::bit_cast<uint32_t>(v), 4);
  return *this;
}

SimDriveText& SimDriveText::Double(double v) {
  PutLe(args_, std::bit_cast<uint64_t>(v), 8);
  return *this;
}

SimDriveText& SimDriveText::Str(const std::string& s) {
  for (char c : s) {
    // A zero byte inside the text would end the string early for the reader and shift every later
    // argument.
    if (c == '\0') break;
    args_.push_back(static_cast<uint8_t>(c));
  }
  args_.push_back(0);
  return *this;
}

SimDriveText& SimDriveText::Raw(const std::vector<uint8_t>& bytes) {
  args_.insert(args_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> SimDriveText::Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(format_.size() + 1 + args_.size());
  for (char c : format_) {
    if (c == '\0') break;
    out.push_back(static_cast<uint8_t>(c));
  }
  out.push_back(0);
  out.insert(out.end(), args_.begin(), args_.end());
  return out;
}
