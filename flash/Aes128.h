// AES-128 block cipher (FIPS-197) for the firmware containers: key
// expansion and the enciphering and deciphering of one 16-byte block in
// place. Electronic-codebook use only: every block stands on its own, no
// chaining, no initialisation vector, no padding.
//
// AesKeySchedule is the one schedule the firmware units share; each caller
// rebuilds it from its own key right before its run of blocks (all callers
// run on the user-interface thread) and clears it afterwards.
#pragma once
#include <cstdint>

constexpr unsigned kAesScheduleSize = 176;   // eleven 16-byte round keys
extern uint8_t AesKeySchedule[kAesScheduleSize];

// b x 2 in GF(2^8).
inline uint8_t AesXtime(uint8_t b) { return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1B : 0)); }

// 16-byte key to the 176-byte schedule (key expansion for Nk = 4).
void AesKeyExpand(uint8_t schedule[kAesScheduleSize], const uint8_t key[16]);
// Enciphers / deciphers 16 bytes in place, 10 rounds.
void AesEncryptBlock(uint8_t block[16], const uint8_t schedule[kAesScheduleSize]);
void AesDecryptBlock(uint8_t block[16], const uint8_t schedule[kAesScheduleSize]);
// Overwrites key material so it does not linger in memory.
void AesWipe(void* p, unsigned n);
