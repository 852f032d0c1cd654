#include "dictionary/UsageCounts.h"

#include <cstring>

namespace tastiera {

namespace {

enum Kind : unsigned { kWord = 1, kPair = 2, kTriple = 3, kForget = 4 };

std::uint32_t Check(const char* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 16777619u;
  }
  return h;
}

void Put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
std::uint64_t Get(const char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}

std::string Record(unsigned kind, std::uint32_t count, std::uint64_t a, std::uint64_t b,
                   std::uint64_t c, std::uint32_t order) {
  std::string r;
  Put(r, kind, 4);
  Put(r, count, 4);
  Put(r, a, 8);
  Put(r, b, 8);
  Put(r, c, 8);
  Put(r, order, 4);
  Put(r, Check(r.data(), r.size()), 4);
  return r;
}

}  // namespace

std::uint64_t WordHash(std::string_view key) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // 0 names no word.
  return h == 0 ? 1 : h;
}

void UsageCounts::Apply(unsigned kind, std::uint32_t count, std::uint64_t a, std::uint64_t b,
                        std::uint64_t c, std::uint32_t order, bool add) {
  auto change = [&](std::uint32_t& n) { n = add ? n + count : (n > count ? n - count : 0); };
  switch (kind) {
    case kWord: {
      Word& w = words_[a];
      const std::uint32_t before = w.count;
      change(w.count);
      total_ = total_ - before + w.count;
      if (add && order > w.last) w.last = order;
      if (w.count == 0) words_.erase(a);
      if (order > order_) order_ = order;
      break;
    }
    case kPair: {
      auto& m = pairs_[b];
      change(m[a]);
      if (m[a] == 0) m.erase(a);
      if (m.empty()) pairs_.erase(b);
      break;
    }
    case kTriple: {
      const std::uint64_t k = PairKey(b, c);
      tripleContext_[k] = {b, c};
      auto& m = triples_[k];
      change(m[a]);
      if (m[a] == 0) m.erase(a);
      if (m.empty()) {
        triples_.erase(k);
        tripleContext_.erase(k);
      }
      break;
    }
    case kForget: {
      auto w = words_.find(a);
      if (w != words_.end()) {
        total_ -= w->second.count;
        words_.erase(w);
      }
      pairs_.erase(a);
      for (auto it = pairs_.begin(); it != pairs_.end();) {
        it->second.erase(a);
        it = it->second.empty() ? pairs_.erase(it) : std::next(it);
      }
      for (auto it = triples_.begin(); it != triples_.end();) {
        const auto ctx = tripleContext_[it->first];
        if (ctx.first == a || ctx.second == a) {
          it->second.clear();
        } else {
          it->second.erase(a);
        }
        if (it->second.empty()) {
          tripleContext_.erase(it->first);
          it = triples_.erase(it);
        } else {
          ++it;
        }
      }
      break;
    }
    default:
      break;
  }
}

UsageCounts::Read UsageCounts::Load(std::string_view bytes) {
  *this = UsageCounts();
  if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic, kMagicSize) != 0)
    return Read::kDamaged;
  const std::size_t n = (bytes.size() - kMagicSize) / kRecordSize;
  Read read = (bytes.size() - kMagicSize) % kRecordSize == 0 ? Read::kWhole : Read::kCutTail;
  for (std::size_t i = 0; i < n; ++i) {
    const char* p = bytes.data() + kMagicSize + i * kRecordSize;
    const bool ok = Get(p + 36, 4) == Check(p, 36);
    const unsigned kind = static_cast<unsigned>(Get(p, 4));
    if (!ok || kind < kWord || kind > kForget) {
      if (i + 1 == n) return Read::kCutTail;
      *this = UsageCounts();
      return Read::kDamaged;
    }
    Apply(kind, static_cast<std::uint32_t>(Get(p + 4, 4)), Get(p + 8, 8), Get(p + 16, 8),
          Get(p + 24, 8), static_cast<std::uint32_t>(Get(p + 32, 4)), true);
  }
  return read;
}

std::string UsageCounts::Use(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  const std::uint32_t order = order_ + 1;
  std::string out = Record(kWord, 1, a, 0, 0, order);
  Apply(kWord, 1, a, 0, 0, order, true);
  if (b != 0) {
    out += Record(kPair, 1, a, b, 0, 0);
    Apply(kPair, 1, a, b, 0, 0, true);
    if (c != 0) {
      out += Record(kTriple, 1, a, b, c, 0);
      Apply(kTriple, 1, a, b, c, 0, true);
    }
  }
  return out;
}

std::string UsageCounts::Unuse(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  // Taking a use back is rare: the caller writes the file whole.
  std::string out;
  Apply(kWord, 1, a, 0, 0, 0, false);
  if (b != 0) Apply(kPair, 1, a, b, 0, 0, false);
  if (b != 0 && c != 0) Apply(kTriple, 1, a, b, c, 0, false);
  return out;
}

std::string UsageCounts::Forget(std::uint64_t a) {
  Apply(kForget, 0, a, 0, 0, 0, true);
  return Record(kForget, 0, a, 0, 0, 0);
}

std::string UsageCounts::Serialise() const {
  std::string out(kMagic, kMagicSize);
  for (const auto& [a, w] : words_) out += Record(kWord, w.count, a, 0, 0, w.last);
  for (const auto& [b, m] : pairs_) {
    for (const auto& [a, n] : m) out += Record(kPair, n, a, b, 0, 0);
  }
  for (const auto& [k, m] : triples_) {
    const auto& ctx = tripleContext_.at(k);
    for (const auto& [a, n] : m) out += Record(kTriple, n, a, ctx.first, ctx.second, 0);
  }
  return out;
}

UsageCounts::Word UsageCounts::Of(std::uint64_t a) const {
  const auto it = words_.find(a);
  return it == words_.end() ? Word{} : it->second;
}

const std::unordered_map<std::uint64_t, std::uint32_t>* UsageCounts::After(
    std::uint64_t b) const {
  const auto it = pairs_.find(b);
  return it == pairs_.end() ? nullptr : &it->second;
}

const std::unordered_map<std::uint64_t, std::uint32_t>* UsageCounts::After(
    std::uint64_t b, std::uint64_t c) const {
  const auto it = triples_.find(PairKey(b, c));
  return it == triples_.end() ? nullptr : &it->second;
}

}  // namespace tastiera
