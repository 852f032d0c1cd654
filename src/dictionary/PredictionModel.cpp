#include "dictionary/PredictionModel.h"

#include <algorithm>
#include <cstring>

namespace tastiera {

namespace {

constexpr char kMagic[] = "TSTPRED2";
constexpr std::size_t kMagicSize = 8;
constexpr std::size_t kHeaderSize = kMagicSize + 4 + 4 + 4 + 8 + 4;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void Put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reads little-endian numbers from the bytes, refusing to read past their end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : b_(bytes) {}
  bool Get32(std::uint32_t* v) {
    if (b_.size() - pos_ < 4) return false;
    *v = 0;
    for (int i = 3; i >= 0; --i) *v = *v << 8 | static_cast<unsigned char>(b_[pos_ + i]);
    pos_ += 4;
    return true;
  }
  bool Get64(std::uint64_t* v) {
    std::uint32_t lo, hi;
    if (!Get32(&lo) || !Get32(&hi)) return false;
    *v = static_cast<std::uint64_t>(hi) << 32 | lo;
    return true;
  }
  bool GetArray(std::vector<std::uint32_t>* v, std::uint64_t n) {
    if ((b_.size() - pos_) / 4 < n) return false;
    v->resize(static_cast<std::size_t>(n));
    for (auto& x : *v) Get32(&x);
    return true;
  }
  bool GetBytes(std::string* s, std::uint64_t n) {
    if (b_.size() - pos_ < n) return false;
    s->assign(b_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  std::size_t Left() const { return b_.size() - pos_; }

 private:
  std::string_view b_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string SerialisePredictionModel(
    const std::vector<std::pair<std::string, std::uint32_t>>& words,
    const std::vector<std::vector<PredictionModel::Follower>>& followers,
    const std::vector<std::vector<std::vector<PredictionModel::Follower>>>& thirds,
    const std::vector<WordForm>& forms) {
  std::string text;
  std::uint64_t total = 0;
  std::size_t pairs = 0, triples = 0;
  for (const auto& w : words) {
    text += w.first;
    total += w.second;
  }
  for (const auto& f : followers) pairs += f.size();
  // The thirds of the pair of word i and its k-th follower, in the pairs' order.
  auto thirdsOf = [&](std::size_t i,
                      std::size_t k) -> const std::vector<PredictionModel::Follower>* {
    if (i >= thirds.size() || k >= thirds[i].size()) return nullptr;
    return &thirds[i][k];
  };
  for (std::size_t i = 0; i < followers.size(); ++i) {
    for (std::size_t k = 0; k < followers[i].size(); ++k) {
      if (const auto* t = thirdsOf(i, k)) triples += t->size();
    }
  }
  std::string out(kMagic, kMagicSize);
  Put32(out, static_cast<std::uint32_t>(words.size()));
  Put32(out, static_cast<std::uint32_t>(pairs));
  Put32(out, static_cast<std::uint32_t>(triples));
  Put64(out, total);
  Put32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
  std::uint32_t offset = 0;
  for (const auto& w : words) {
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(w.first.size());
  }
  Put32(out, offset);
  for (const auto& w : words) Put32(out, w.second);
  for (std::size_t i = 0; i < words.size(); ++i)
    out.push_back(static_cast<char>(i < forms.size() ? forms[i] : WordForm::kSmall));
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    Put32(out, start);
    if (i < followers.size()) start += static_cast<std::uint32_t>(followers[i].size());
  }
  Put32(out, start);
  for (const auto& list : followers) {
    for (const auto& f : list) {
      Put32(out, f.next);
      Put32(out, f.count);
    }
  }
  start = 0;
  for (std::size_t i = 0; i < followers.size(); ++i) {
    for (std::size_t k = 0; k < followers[i].size(); ++k) {
      Put32(out, start);
      if (const auto* t = thirdsOf(i, k)) start += static_cast<std::uint32_t>(t->size());
    }
  }
  Put32(out, start);
  for (std::size_t i = 0; i < followers.size(); ++i) {
    for (std::size_t k = 0; k < followers[i].size(); ++k) {
      if (const auto* t = thirdsOf(i, k)) {
        for (const auto& f : *t) {
          Put32(out, f.next);
          Put32(out, f.count);
        }
      }
    }
  }
  Put64(out, Fnv1a(out));
  return out;
}

std::optional<PredictionModel> PredictionModel::Parse(std::string_view bytes,
                                                      std::string* problem) {
  auto damaged = [&](const char* what) -> std::optional<PredictionModel> {
    if (problem) *problem = std::string("il modello delle parole \xE8 danneggiato (") + what + ")";
    return std::nullopt;
  };
  if (bytes.size() < kHeaderSize + 8 || bytes.compare(0, kMagicSize, kMagic) != 0)
    return damaged("non \xE8 un file di modello");
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  std::uint64_t sum = 0;
  tail.Get64(&sum);
  if (sum != Fnv1a(body)) return damaged("somma di controllo errata");

  Reader r(body.substr(kMagicSize));
  PredictionModel m;
  std::uint32_t words = 0, pairs = 0, triples = 0, textBytes = 0;
  r.Get32(&words);
  r.Get32(&pairs);
  r.Get32(&triples);
  r.Get64(&m.total_);
  r.Get32(&textBytes);
  if (!r.GetBytes(&m.text_, textBytes) || !r.GetArray(&m.offsets_, std::uint64_t{words} + 1) ||
      !r.GetArray(&m.counts_, words) || !r.GetBytes(&m.forms_, words) ||
      !r.GetArray(&m.followStart_, std::uint64_t{words} + 1))
    return damaged("file troncato");
  std::vector<std::uint32_t> flat, flatThirds;
  if (!r.GetArray(&flat, std::uint64_t{pairs} * 2) ||
      !r.GetArray(&m.thirdStart_, std::uint64_t{pairs} + 1) ||
      !r.GetArray(&flatThirds, std::uint64_t{triples} * 2) || r.Left() != 0)
    return damaged("lunghezza errata");
  if (m.offsets_.front() != 0 || m.offsets_.back() != textBytes || m.followStart_.front() != 0 ||
      m.followStart_.back() != pairs || m.thirdStart_.front() != 0 ||
      m.thirdStart_.back() != triples)
    return damaged("indici errati");
  for (std::uint32_t i = 0; i < words; ++i) {
    if (m.offsets_[i] >= m.offsets_[i + 1] || m.followStart_[i] > m.followStart_[i + 1])
      return damaged("indici errati");
    if (i > 0 && !(m.Word(i - 1) < m.Word(i))) return damaged("parole non in ordine");
    if (static_cast<unsigned char>(m.forms_[i]) > static_cast<unsigned char>(WordForm::kCapitals))
      return damaged("forma di una parola errata");
  }
  m.follow_.resize(pairs);
  for (std::uint32_t i = 0; i < pairs; ++i) {
    m.follow_[i] = {flat[2 * i], flat[2 * i + 1]};
    if (m.follow_[i].next >= words || m.thirdStart_[i] > m.thirdStart_[i + 1])
      return damaged("indici errati");
  }
  m.countsBefore_.assign(std::size_t{words} + 1, 0);
  for (std::uint32_t i = 0; i < words; ++i)
    m.countsBefore_[i + 1] = m.countsBefore_[i] + m.counts_[i];
  m.third_.resize(triples);
  for (std::uint32_t i = 0; i < triples; ++i) {
    m.third_[i] = {flatThirds[2 * i], flatThirds[2 * i + 1]};
    if (m.third_[i].next >= words) return damaged("indici errati");
  }
  return m;
}

std::optional<std::uint32_t> PredictionModel::Pair(std::uint32_t first,
                                                   std::uint32_t second) const {
  for (const Follower* f = FollowersBegin(first); f != FollowersEnd(first); ++f) {
    if (f->next == second) return static_cast<std::uint32_t>(f - follow_.data());
  }
  return std::nullopt;
}

std::optional<std::uint32_t> PredictionModel::Find(std::string_view key) const {
  std::uint32_t lo = 0, hi = Size();
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (Word(mid) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < Size() && Word(lo) == key) return lo;
  return std::nullopt;
}

std::pair<std::uint32_t, std::uint32_t> PredictionModel::PrefixRange(
    std::string_view prefix) const {
  auto lower = [&](auto&& less) {
    std::uint32_t lo = 0, hi = Size();
    while (lo < hi) {
      const std::uint32_t mid = lo + (hi - lo) / 2;
      if (less(Word(mid))) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  };
  const std::uint32_t first = lower([&](std::string_view w) { return w < prefix; });
  const std::uint32_t last = lower([&](std::string_view w) {
    return w.substr(0, prefix.size()) <= prefix;
  });
  return {first, std::max(first, last)};
}

}  // namespace tastiera
