#include "speech/backend/Blowfish.h"

#include <cassert>
#include <cstring>

namespace tastiera::speech {

namespace {

std::uint32_t LoadBe(const std::uint8_t* b) {
  return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
         std::uint32_t(b[3]);
}

void StoreBe(std::uint32_t v, std::uint8_t* b) {
  b[0] = std::uint8_t(v >> 24);
  b[1] = std::uint8_t(v >> 16);
  b[2] = std::uint8_t(v >> 8);
  b[3] = std::uint8_t(v);
}

// Writes zeros the optimiser may not drop, for key material.
void SecureZero(void* p, std::size_t n) {
  volatile std::uint8_t* b = static_cast<volatile std::uint8_t*>(p);
  while (n--) *b++ = 0;
}

}  // namespace

Blowfish::Blowfish(const std::uint8_t* key, std::size_t length) {
  assert(length > 0 && "Blowfish needs at least one key byte");
  if (length > kMaxKeyBytes) length = kMaxKeyBytes;
  std::memcpy(p_, kInitialP, sizeof p_);
  std::memcpy(s_, kInitialS, sizeof s_);
  // The key bytes, repeated as often as needed, are XOR-ed into the P-array 32 bits at a time.
  std::size_t j = 0;
  for (std::uint32_t& p : p_) {
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      word = (word << 8) | key[j];
      j = (j + 1) % length;
    }
    p ^= word;
  }
  std::uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

std::uint32_t Blowfish::F(std::uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xff]) ^ s_[2][(x >> 8) & 0xff]) + s_[3][x & 0xff];
}

void Blowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left, r = right;
  for (int i = 0; i < 16; i += 2) {
    l ^= p_[i];
    r ^= F(l);
    r ^= p_[i + 1];
    l ^= F(r);
  }
  l ^= p_[16];
  r ^= p_[17];
  left = r;
  right = l;
}

void Blowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left, r = right;
  for (int i = 17; i > 1; i -= 2) {
    l ^= p_[i];
    r ^= F(l);
    r ^= p_[i - 1];
    l ^= F(r);
  }
  l ^= p_[1];
  r ^= p_[0];
  left = r;
  right = l;
}

void Blowfish::EncryptBlock(std::uint8_t block[8]) const {
  std::uint32_t l = LoadBe(block), r = LoadBe(block + 4);
  EncryptBlock(l, r);
  StoreBe(l, block);
  StoreBe(r, block + 4);
}

void Blowfish::DecryptBlock(std::uint8_t block[8]) const {
  std::uint32_t l = LoadBe(block), r = LoadBe(block + 4);
  DecryptBlock(l, r);
  StoreBe(l, block);
  StoreBe(r, block + 4);
}

void Blowfish::Burn() {
  SecureZero(p_, sizeof p_);
  SecureZero(s_, sizeof s_);
}

Cfb8Cipher::Cfb8Cipher(const std::uint8_t* key, std::size_t keyLength,
                       const std::optional<std::array<std::uint8_t, 8>>& iv)
    : bf_(key, keyLength) {
  if (iv) {
    std::memcpy(reg_, iv->data(), 8);
  } else {
    std::memset(reg_, 0xff, 8);
    bf_.EncryptBlock(reg_);
  }
}

void Cfb8Cipher::Encrypt(std::uint8_t* data, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t out[8];
    std::memcpy(out, reg_, 8);
    bf_.EncryptBlock(out);
    const std::uint8_t c = data[i] ^ out[0];
    std::memmove(reg_, reg_ + 1, 7);
    reg_[7] = c;
    data[i] = c;
  }
}

void Cfb8Cipher::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
  // The register halves are kept as two words so each byte costs one block encryption and a
  // few shifts.
  std::uint32_t hi = LoadBe(reg_), lo = LoadBe(reg_ + 4);
  for (std::size_t i = 0; i < length; ++i) {
    std::uint32_t l = hi, r = lo;
    bf_.EncryptBlock(l, r);
    const std::uint8_t c = in[i];
    out[i] = c ^ std::uint8_t(l >> 24);
    hi = (hi << 8) | (lo >> 24);
    lo = (lo << 8) | c;
  }
  StoreBe(hi, reg_);
  StoreBe(lo, reg_ + 4);
}

void Cfb8Cipher::Decrypt(std::uint8_t* data, std::size_t length) { Decrypt(data, data, length); }

void Cfb8Cipher::Burn() {
  bf_.Burn();
  SecureZero(reg_, sizeof reg_);
}

std::string KeyBytesFromText(const std::string& keyText) {
  const std::size_t n = keyText.size() % 256;
  std::string key(1, '\0');
  key.append(keyText, 0, n);
  return key;
}

}  // namespace tastiera::speech
