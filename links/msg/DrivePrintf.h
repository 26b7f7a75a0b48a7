// Text output of VC2 and AFE drives (terminal texts, lines of the drive
// text file) arrives as a printf-style message: an 8-bit format ending in a
// zero byte, followed by the packed arguments in the order of the
// conversions:
//   - integers (c d i o u x X p): 4 bytes little-endian, 8 with a length
//     modifier (h, l or L);
//   - floats (e E f g G): 4-byte IEEE single, 8-byte double with a modifier;
//   - strings (s): inline, zero-terminated;
//   - nothing for %% and %n.
// The format comes from the drive, so it never reaches the C library's
// formatter: this decoder walks it itself, reads every argument inside the
// message's bytes, ignores %n and stops writing at the output size.
#pragma once
#include <cstddef>
#include <cstdint>

// Formats the message of `length` bytes into out (outSize bytes; always
// zero-terminated when outSize > 0). Returns the number of characters
// produced (at most outSize - 1). The message is not changed.
//
// Arguments missing from the message format as 0 or as an empty string; a
// `*` width or precision takes a 4-byte integer argument; widths and
// precisions are capped at 256.
std::size_t DecodeDrivePrintf(char* out, std::size_t outSize, const uint8_t* message, std::size_t length);
