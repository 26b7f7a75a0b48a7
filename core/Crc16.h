// CRC-16/MODBUS: polynomial 0x8005 reflected (0xA001), initial value
// 0xFFFF, no final XOR; 0x4B37 over "123456789". Frame check of the serial
// link, firmware headers and blocks, oscilloscope files.
#pragma once
#include <cstddef>
#include <cstdint>

// CRC of n bytes from 0xFFFF; 0xFFFF for n = 0. Sent low byte first.
uint16_t Crc16Modbus(const void* data, std::size_t n);
// Continues a running state kept as two bytes, low byte first (set it to
// FF FF for a fresh CRC); updates it in place and returns it.
uint16_t Crc16ModbusContinue(const void* data, std::size_t n, uint8_t state[2]);
// Feeds count bytes of 0xFF into the running state (padding of a firmware
// image without materialising it).
uint16_t Crc16ModbusPadFF(uint32_t count, uint8_t state[2]);
