#include "tests/sim/vc2/SimDriveText.h"

#include <cstring>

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

SimDriveText& SimDriveText::Int(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) args_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

SimDriveText& SimDriveText::Long(int64_t v) {
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) args_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

SimDriveText& SimDriveText::Float(float v) {
  uint32_t u = 0;
  static_assert(sizeof u == sizeof v);
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 4; ++i) args_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

SimDriveText& SimDriveText::Double(double v) {
  uint64_t u = 0;
  static_assert(sizeof u == sizeof v);
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) args_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

SimDriveText& SimDriveText::Str(const std::string& s) {
  for (char c : s) {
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
