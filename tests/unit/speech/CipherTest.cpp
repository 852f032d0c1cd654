// Blowfish and its 8-bit cipher-feedback mode against published vectors, an independent
// computation of pi's hexadecimal digits, and (where the build has it) libgcrypt.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "speech/backend/Blowfish.h"

#ifdef TASTIERA_HAVE_GCRYPT
#include <gcrypt.h>
#endif

namespace tastiera::speech {
namespace {

std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string ToHex(const std::uint8_t* b, std::size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

// Eric Young's Blowfish ECB test set: key, plaintext, ciphertext.
struct EcbCase {
  const char* key;
  const char* plain;
  const char* cipher;
};
const EcbCase kEcb[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(Blowfish, EricYoungEcbVectorsEncipherAndDecipher) {
  for (const EcbCase& c : kEcb) {
    const auto key = Hex(c.key);
    Blowfish bf(key.data(), key.size());
    auto block = Hex(c.plain);
    bf.EncryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), c.cipher) << "key " << c.key;
    bf.DecryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), c.plain) << "key " << c.key;
  }
}

// The same set's variable key lengths: the first 1..24 bytes of one key, one plaintext.
TEST(Blowfish, EricYoungVariableKeyLengths) {
  const auto fullKey = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  const char* expected[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
      "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
      "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
      "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
      "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
      "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080"};
  for (std::size_t n = 1; n <= 24; ++n) {
    Blowfish bf(fullKey.data(), n);
    auto block = Hex("FEDCBA9876543210");
    bf.EncryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), expected[n - 1]) << n << " key bytes";
  }
}

// Pi's fractional hexadecimal digits computed from the Bailey-Borwein-Plouffe series
//   pi = sum_k 16^-k (4/(8k+1) - 2/(8k+4) - 1/(8k+5) - 1/(8k+6))
// in fixed-point arithmetic with 32-bit limbs (limb 0 the integer part), independent of the
// tables in the cipher.
std::vector<std::uint32_t> PiFractionWords(std::size_t words) {
  const std::size_t limbs = words + 4;  // guard limbs absorb the truncation of each division
  std::vector<std::uint32_t> sum(limbs, 0);
  // Adds (or subtracts) num * 16^-k / d to the sum.
  auto addTerm = [&](std::uint32_t num, std::uint64_t d, std::size_t k, bool subtract) {
    std::vector<std::uint32_t> term(limbs, 0);
    // num * 16^-k: 16^-k is a bit shift of 4k places to the right of the point.
    const std::size_t bit = 4 * k;
    const std::size_t limb = bit / 32, shift = bit % 32;
    if (limb >= limbs) return;
    std::uint64_t v = std::uint64_t(num) << (32 - shift);  // value scaled by 2^32 in limb `limb`
    // Place v across limbs `limb` (high part) and `limb + 1`.
    std::uint64_t rem = 0;
    // Long division of the placed value by d, limb by limb.
    for (std::size_t i = limb; i < limbs; ++i) {
      std::uint64_t cur = rem << 32;
      if (i == limb) cur += v >> 32;
      if (i == limb + 1) cur += v & 0xffffffffu;
      term[i] = std::uint32_t(cur / d);
      rem = cur % d;
    }
    if (!subtract) {
      std::uint64_t carry = 0;
      for (std::size_t i = limbs; i-- > 0;) {
        const std::uint64_t s = std::uint64_t(sum[i]) + term[i] + carry;
        sum[i] = std::uint32_t(s);
        carry = s >> 32;
      }
    } else {
      std::int64_t borrow = 0;
      for (std::size_t i = limbs; i-- > 0;) {
        std::int64_t s = std::int64_t(sum[i]) - term[i] - borrow;
        borrow = s < 0 ? 1 : 0;
        if (s < 0) s += std::int64_t(1) << 32;
        sum[i] = std::uint32_t(s);
      }
    }
  };
  for (std::size_t k = 0; 4 * k < 32 * limbs; ++k) {
    addTerm(4, 8 * k + 1, k, false);
    addTerm(2, 8 * k + 4, k, true);
    addTerm(1, 8 * k + 5, k, true);
    addTerm(1, 8 * k + 6, k, true);
  }
  EXPECT_EQ(sum[0], 3u) << "integer part of pi";
  return std::vector<std::uint32_t>(sum.begin() + 1, sum.begin() + 1 + words);
}

TEST(Blowfish, InitialTablesAreTheHexDigitsOfPi) {
  const std::vector<std::uint32_t> pi = PiFractionWords(18 + 4 * 256);
  ASSERT_EQ(pi[0], 0x243f6a88u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Blowfish::kInitialP[i], pi[i]) << "P[" << i << "]";
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(Blowfish::kInitialS[b][i], pi[18 + 256 * b + i]) << "S" << b << "[" << i << "]";
    }
  }
}

TEST(Cfb8, PublishedVectorWithInitialVector) {
  const auto key = Hex("aafd12f659cae63489b479e5076ddec2");
  const auto ivBytes = Hex("aafd12f659cae634");
  std::array<std::uint8_t, 8> iv{};
  std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
  auto data = Hex("000102030405060708090a0b0c0d0e0fff0102030405060708090a0b0c0d0e0f");
  const auto plain = data;
  Cfb8Cipher enc(key.data(), key.size(), iv);
  enc.Encrypt(data.data(), data.size());
  EXPECT_EQ(ToHex(data.data(), data.size()),
            "6CA63AAADA9188D2410C07513CC0736B9888770768C25A5BEFC776BEEA5BDC4C");
  Cfb8Cipher dec(key.data(), key.size(), iv);
  dec.Decrypt(data.data(), data.size());
  EXPECT_EQ(data, plain);
}

TEST(Cfb8, WithoutInitialVectorTheRegisterStartsAsTheEncryptionOfEightFFBytes) {
  const std::string key = KeyBytesFromText("CHIAVE");
  const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
  Blowfish bf(k, key.size());
  std::uint8_t reg[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  bf.EncryptBlock(reg);
  std::array<std::uint8_t, 8> iv{};
  std::copy(reg, reg + 8, iv.begin());

  std::vector<std::uint8_t> a(100), b(100);
  for (int i = 0; i < 100; ++i) a[i] = b[i] = std::uint8_t(i * 7);
  Cfb8Cipher(k, key.size()).Encrypt(a.data(), a.size());
  Cfb8Cipher(k, key.size(), iv).Encrypt(b.data(), b.size());
  EXPECT_EQ(a, b);
  // A first byte of zero enciphers to the first byte of E(register).
  std::uint8_t zero = 0;
  Cfb8Cipher(k, key.size()).Encrypt(&zero, 1);
  bf.EncryptBlock(reg);  // the register's encryption
  EXPECT_EQ(zero, reg[0]);
}

TEST(Cfb8, KeyBytesAreAZeroByteThenTheText) {
  EXPECT_EQ(KeyBytesFromText("AB"), std::string("\0AB", 3));
  EXPECT_EQ(KeyBytesFromText(""), std::string(1, '\0'));
  // The text's length counts modulo 256.
  EXPECT_EQ(KeyBytesFromText(std::string(257, 'x')), std::string("\0x", 2));
}

TEST(Cfb8, DecipheringInPiecesEqualsDecipheringWhole) {
  const std::string key = KeyBytesFromText("0123456789ABCDEF");
  const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
  std::vector<std::uint8_t> data(1000);
  std::mt19937 rng(7);
  for (auto& b : data) b = std::uint8_t(rng());
  auto whole = data;
  Cfb8Cipher(k, key.size()).Decrypt(whole.data(), whole.size());
  Cfb8Cipher pieces(k, key.size());
  pieces.Decrypt(data.data(), 3);
  pieces.Decrypt(data.data() + 3, 500);
  pieces.Decrypt(data.data() + 503, 497);
  EXPECT_EQ(data, whole);
}

#ifdef TASTIERA_HAVE_GCRYPT
// libgcrypt's Blowfish in 8-bit CFB, given the register our mode starts from, must agree on
// random keys (the lengths libgcrypt takes) and random data, both ways.
TEST(Cfb8, AgreesWithLibgcryptOnRandomKeysAndData) {
  ASSERT_TRUE(gcry_check_version(nullptr));
  std::mt19937 rng(20261216);
  for (int round = 0; round < 200; ++round) {
    const std::size_t keyLen = 8 + rng() % 49;  // 8..56 bytes
    std::vector<std::uint8_t> key(keyLen);
    for (auto& b : key) b = std::uint8_t(rng());
    std::vector<std::uint8_t> data(rng() % 700);
    for (auto& b : data) b = std::uint8_t(rng());

    Blowfish bf(key.data(), key.size());
    std::uint8_t iv[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    bf.EncryptBlock(iv);

    gcry_cipher_hd_t h;
    ASSERT_EQ(gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CFB8, 0), 0);
    ASSERT_EQ(gcry_cipher_setkey(h, key.data(), key.size()), 0) << keyLen;
    ASSERT_EQ(gcry_cipher_setiv(h, iv, 8), 0);
    std::vector<std::uint8_t> theirs(data.size());
    if (!data.empty()) {
      ASSERT_EQ(gcry_cipher_encrypt(h, theirs.data(), theirs.size(), data.data(), data.size()), 0);
    }
    gcry_cipher_close(h);

    auto ours = data;
    Cfb8Cipher(key.data(), key.size()).Encrypt(ours.data(), ours.size());
    ASSERT_EQ(ours, theirs) << "round " << round << ", key of " << keyLen << " bytes";
    Cfb8Cipher(key.data(), key.size()).Decrypt(ours.data(), ours.size());
    ASSERT_EQ(ours, data) << "round " << round;
  }
}
#endif

}  // namespace
}  // namespace tastiera::speech
