#include "filelist/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace filelist {
namespace {

// A search over a list of entries, recording what it was asked.
class ListedSearch : public IFolderSearch {
 public:
  explicit ListedSearch(std::vector<FolderEntry> entries) : entries_(std::move(entries)) {}
  bool First(const std::string& pattern, std::uint32_t mask, FolderEntry& entry) override {
    patterns.push_back(pattern);
    masks.push_back(mask);
    next_ = 0;
    return Next(entry);
  }
  bool Next(FolderEntry& entry) override {
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }
  void Close() override { ++closes; }
  std::vector<std::string> patterns;
  std::vector<std::uint32_t> masks;
  int closes = 0;

 private:
  std::vector<FolderEntry> entries_;
  std::size_t next_ = 0;
};

TEST(FolderListing, OnlyAPlainFolderIsLeftOutByItsWholeAttributeValue) {
  ListedSearch search({
      {".", attr::kDirectory},
      {"..", attr::kDirectory},
      {"system32", attr::kDirectory},
      {"win.ini", attr::kArchive},
      {"Fonts", attr::kDirectory | attr::kReadOnly},
      {"Nascosta", attr::kDirectory | attr::kHidden},
      {"Sistema", attr::kDirectory | attr::kSystem},
      {"Archivio", attr::kDirectory | attr::kArchive},
      {"NonIndicizzata", attr::kDirectory | 0x2000},
      {"LEGGIMI", 0},
      {"normale.txt", 0x80},
  });
  std::vector<std::string> list = {"gi\xE0 presente"};
  ListFolder(search, "C:\\WINDOWS\\", list);
  const std::vector<std::string> expected = {"gi\xE0 presente", "win.ini", "Fonts", "Nascosta",
                                             "Sistema", "Archivio", "NonIndicizzata", "LEGGIMI",
                                             "normale.txt"};
  EXPECT_EQ(list, expected);
  EXPECT_EQ(search.patterns, std::vector<std::string>{"C:\\WINDOWS\\*.*"});
  EXPECT_EQ(search.masks, std::vector<std::uint32_t>{63});
  EXPECT_EQ(search.closes, 1);
}

TEST(FolderListing, AFolderThatFindsNothingAddsNothingAndClosesNothing) {
  ListedSearch search({});
  std::vector<std::string> list = {"prima"};
  ListFolder(search, "C:\\MANCANTE\\", list);
  EXPECT_EQ(list, std::vector<std::string>{"prima"});
  EXPECT_EQ(search.closes, 0);
}

// A search of a real folder of this machine, giving entries the attributes Wine gives them:
// folders 16, files archive, names beginning with a dot hidden, unwritable entries read-only.
// Only the pattern "*.*" (every name) is understood, which is all the routine asks for.
class PosixFolderSearch : public IFolderSearch {
 public:
  ~PosixFolderSearch() override { Close(); }
  bool First(const std::string& pattern, std::uint32_t mask, FolderEntry& entry) override {
    const std::size_t cut = pattern.rfind('/');
    EXPECT_EQ(pattern.substr(cut + 1), "*.*");
    folder_ = pattern.substr(0, cut + 1);
    mask_ = mask;
    dir_ = opendir(folder_.c_str());
    if (!dir_) return false;
    if (Next(entry)) return true;
    Close();
    return false;
  }
  bool Next(FolderEntry& entry) override {
    while (dirent* d = dir_ ? readdir(dir_) : nullptr) {
      const std::string name = d->d_name;
      struct stat st;
      if (lstat((folder_ + name).c_str(), &st) != 0) continue;
      std::uint32_t a = S_ISDIR(st.st_mode) ? attr::kDirectory : attr::kArchive;
      if (name[0] == '.' && name != "." && name != "..") a |= attr::kHidden;
      if (!(st.st_mode & S_IWUSR)) a |= attr::kReadOnly;
      constexpr std::uint32_t kFiltered =
          attr::kHidden | attr::kSystem | attr::kVolumeLabel | attr::kDirectory;
      if (a & kFiltered & ~mask_) continue;
      entry = {name, a};
      return true;
    }
    return false;
  }
  void Close() override {
    if (dir_) closedir(dir_);
    dir_ = nullptr;
  }

 private:
  std::string folder_;
  std::uint32_t mask_ = 0;
  DIR* dir_ = nullptr;
};

class FolderListingOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/filelist-test.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root_ = std::string(templ) + "/";
    ASSERT_EQ(mkdir((root_ + "cartella").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + ".nascosta").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "protetta").c_str(), 0555), 0);
    std::ofstream(root_ + "LEGGIMI") << "x";
    std::ofstream(root_ + "nota.txt") << "x";
  }
  void TearDown() override {
    std::system(("chmod -R u+w '" + root_ + "' && rm -rf '" + root_ + "'").c_str());
  }
  std::string root_;
};

TEST_F(FolderListingOnDisk, ListsHiddenAndReadOnlyFoldersAndFilesOnEveryPress) {
  PosixFolderSearch search;
  std::vector<std::string> list;
  ListFolder(search, root_, list);
  std::vector<std::string> once = list;
  std::sort(once.begin(), once.end());
  EXPECT_EQ(once, (std::vector<std::string>{".nascosta", "LEGGIMI", "nota.txt", "protetta"}));
  // A second press appends the same listing, in the same order, after the first.
  const std::vector<std::string> first = list;
  ListFolder(search, root_, list);
  ASSERT_EQ(list.size(), 2 * first.size());
  EXPECT_EQ(std::vector<std::string>(list.begin() + first.size(), list.end()), first);
}

TEST_F(FolderListingOnDisk, AMissingFolderListsNothing) {
  PosixFolderSearch search;
  std::vector<std::string> list;
  ListFolder(search, root_ + "manca/", list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace filelist
