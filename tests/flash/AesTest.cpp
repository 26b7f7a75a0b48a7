/*
 * Checks the AES-128 block functions against published vectors and against libcrypto. A key is
 * first expanded into a schedule, which then serves both directions, and blocks are changed in
 * place. The random test compares each direction with libcrypto separately, since a round trip
 * alone would not notice two errors that cancel out.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>

#include "flash/Aes128.h"

namespace {

// Needs an even number of hex digits and room for half as many bytes: 32 digits fill 16 bytes. The
// loop stops at the terminating zero.
void Unhex(const char* s, uint8_t* out) {
  for (int i = 0; s[2 * i]; ++i) out[i] = static_cast<uint8_t>(std::stoi(std::string(s + 2 * i, 2), nullptr, 16));
}

// libcrypto's aes-128-ecb on one block, without padding.
void Reference(const uint8_t key[16], const uint8_t in[16], uint8_t out[16], bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // A failed ASSERT leaves only this helper, not the calling test, and requires the helper to
  // return void.
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0), 1);
  // With padding on, decryption would hold back the last block and n would be 0 instead of 16.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int n = 0;
  ASSERT_EQ(EVP_CipherUpdate(ctx, out, &n, in, 16), 1);
  ASSERT_EQ(n, 16);
  EVP_CIPHER_CTX_free(ctx);
}

}  // namespace

TEST(Aes128, Fips197ExampleVectorEnciphersAndDeciphers) {
  uint8_t key[16], block[16], expected[16], plain[16];
  Unhex("000102030405060708090a0b0c0d0e0f", key);
  Unhex("00112233445566778899aabbccddeeff", plain);
  Unhex("69c4e0d86a7b0430d8cdb78070b4c55a", expected);
  uint8_t schedule[kAesScheduleSize];
  AesKeyExpand(schedule, key);
  std::memcpy(block, plain, 16);
  AesEncryptBlock(block, schedule);
  EXPECT_EQ(0, std::memcmp(block, expected, 16));
  AesDecryptBlock(block, schedule);
  EXPECT_EQ(0, std::memcmp(block, plain, 16));
}

TEST(Aes128, KeyExpansionGivesTheLastRoundKeyOfTheStandard) {
  // FIPS-197 appendix A.1: key 2b7e1516..., round key 10 d014f9a8c9ee2589e13f0cc8b6630ca6.
  uint8_t key[16], last[16], schedule[kAesScheduleSize];
  Unhex("2b7e151628aed2a6abf7158809cf4f3c", key);
  Unhex("d014f9a8c9ee2589e13f0cc8b6630ca6", last);
  AesKeyExpand(schedule, key);
  // Round keys are 16 bytes each and start with round 0, so round key 10 begins at byte 160.
  EXPECT_EQ(0, std::memcmp(schedule + 160, last, 16));
}

TEST(Aes128, RandomBlocksMatchLibcryptoBothWays) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    uint8_t key[16], block[16], ours[16], ref[16], schedule[kAesScheduleSize];
    for (auto& b : key) b = static_cast<uint8_t>(rng());
    for (auto& b : block) b = static_cast<uint8_t>(rng());
    AesKeyExpand(schedule, key);
    std::memcpy(ours, block, 16);
    AesEncryptBlock(ours, schedule);
    Reference(key, block, ref, true);
    ASSERT_EQ(0, std::memcmp(ours, ref, 16)) << "encrypt, round " << round;
    AesDecryptBlock(ours, schedule);
    ASSERT_EQ(0, std::memcmp(ours, block, 16)) << "round trip, round " << round;
    // The random block itself is decrypted here, so this check does not depend on our encryption.
    Reference(key, block, ref, false);
    std::memcpy(ours, block, 16);
    AesDecryptBlock(ours, schedule);
    ASSERT_EQ(0, std::memcmp(ours, ref, 16)) << "decrypt, round " << round;
  }
}

TEST(Aes128, XtimeReducesByTheFieldPolynomial) {
  // 0x57 has bit 7 clear and just doubles. 0xAE doubles to 0x15C; the carry is dropped and 0x5C
  // xor 0x1B gives 0x47. 0x80 leaves only the 0x1B.
  EXPECT_EQ(AesXtime(0x57), 0xAE);
  EXPECT_EQ(AesXtime(0xAE), 0x47);
  EXPECT_EQ(AesXtime(0x80), 0x1B);
}
