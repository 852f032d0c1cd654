#pragma once
// Blowfish (64-bit blocks, keys of 1 to 56 bytes) and the 8-bit cipher-feedback mode that the
// voice files are enciphered with.
//
// The feedback mode: with no initial vector the 8-byte register starts as the Blowfish
// encryption, under the same key, of eight bytes 0xFF. Each byte is enciphered or deciphered
// by enciphering the register and XOR-ing the byte with the first byte of the result; the
// register then shifts left by one byte and takes the ciphertext byte into its last position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tastiera::speech {

class Blowfish {
 public:
  static constexpr std::size_t kMaxKeyBytes = 56;
  // Sets up the key schedule from 1..56 key bytes (longer keys use their first 56 bytes).
  explicit Blowfish(const std::uint8_t* key, std::size_t length);
  ~Blowfish() { Burn(); }
  Blowfish(const Blowfish&) = delete;
  Blowfish& operator=(const Blowfish&) = delete;

  void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  // Blocks as 8 bytes, big-endian halves (the published test vectors' convention).
  void EncryptBlock(std::uint8_t block[8]) const;
  void DecryptBlock(std::uint8_t block[8]) const;
  // Overwrites the key schedule.
  void Burn();

  // The initial P-array and S-boxes (the hexadecimal digits of pi).
  static const std::uint32_t kInitialP[18];
  static const std::uint32_t kInitialS[4][256];

 private:
  std::uint32_t F(std::uint32_t x) const;
  std::uint32_t p_[18];
  std::uint32_t s_[4][256];
};

// Blowfish in 8-bit cipher feedback.
class Cfb8Cipher {
 public:
  // `iv` of 8 bytes; without it the register starts as E(FF FF FF FF FF FF FF FF).
  Cfb8Cipher(const std::uint8_t* key, std::size_t keyLength,
             const std::optional<std::array<std::uint8_t, 8>>& iv = std::nullopt);
  ~Cfb8Cipher() { Burn(); }
  void Encrypt(std::uint8_t* data, std::size_t length);
  void Decrypt(std::uint8_t* data, std::size_t length);
  // Deciphers `length` bytes from `in` to `out` (the areas may be the same).
  void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length);
  void Burn();

 private:
  Blowfish bf_;
  std::uint8_t reg_[8];
};

// The key bytes built from a key text: a zero byte followed by the text's characters (the
// text's length is taken modulo 256, so at most 255 characters count).
std::string KeyBytesFromText(const std::string& keyText);

}  // namespace tastiera::speech
