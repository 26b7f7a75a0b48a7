// A drive text message as a VC2 or AFE drive sends it: a printf-style
// format, its zero byte, then the arguments packed in the order of the
// conversions (integers 4 bytes little-endian, or 8 with an h/l/L length
// modifier; floats 4-byte single precision, or 8-byte double with a
// modifier; strings inline and zero-terminated).
//
//   SimDriveText("T=%d V=%f").Int(5).Float(1.5f).Bytes()
//     -> "T=%d V=%f\0" 05 00 00 00 00 00 C0 3F
//   SimDriveText::Plain("100% done")   the text as it stands ('%' doubled)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SimDriveText {
 public:
  SimDriveText() = default;
  explicit SimDriveText(std::string format) : format_(std::move(format)) {}

  // A text without conversions: every '%' is doubled so it prints as is.
  static SimDriveText Plain(const std::string& text);

  SimDriveText& Int(int32_t v);           // %d %i %u %x %X %o %c %p
  SimDriveText& Long(int64_t v);          // %ld %lld %hd ... (8 bytes)
  SimDriveText& Float(float v);           // %f %e %g without modifier
  SimDriveText& Double(double v);         // %lf %Lf ... (8 bytes)
  SimDriveText& Str(const std::string& s);  // %s, inline with its zero byte
  // Raw argument bytes, as they should travel.
  SimDriveText& Raw(const std::vector<uint8_t>& bytes);

  const std::string& Format() const { return format_; }
  // Format, zero byte, packed arguments.
  std::vector<uint8_t> Bytes() const;

 private:
  std::string format_;
  std::vector<uint8_t> args_;
};
