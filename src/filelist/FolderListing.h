#pragma once
// The file lister's listing routine: the names of a folder's entries that are not plain
// folders. Portable: the search itself comes through IFolderSearch (FindFirstFile on
// Windows), so the routine is tested natively on folders the tests make.
#include <cstdint>
#include <string>
#include <vector>

namespace filelist {

// Attribute bits of a folder entry, with the values Windows gives them.
namespace attr {
constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;
constexpr std::uint32_t kVolumeLabel = 0x08;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
// Every entry: read-only, hidden, system, volume label, directory and archive.
constexpr std::uint32_t kAnyFile = 63;
}  // namespace attr

struct FolderEntry {
  std::string name;  // the name alone, without the folder
  std::uint32_t attributes = 0;
};

// A search of a folder by name pattern and attribute mask. Entries come in the order the file
// system returns them; entries carrying hidden, system, volume-label or directory bits that
// the mask lacks are left out.
class IFolderSearch {
 public:
  virtual ~IFolderSearch() = default;
  // Starts a search for `pattern` (a folder followed by a name pattern such as "*.*"). False
  // when nothing matches or the folder cannot be read; then there is nothing to close.
  virtual bool First(const std::string& pattern, std::uint32_t attributeMask,
                     FolderEntry& entry) = 0;
  // The next entry; false at the end.
  virtual bool Next(FolderEntry& entry) = 0;
  // Ends a search that First started.
  virtual void Close() = 0;
};

// Appends to `list` the names of the entries of `folder` (a path ending in a backslash) whose
// attribute value is anything but exactly "directory": "." and ".." and plain folders are
// left out, while a folder that also carries another attribute is listed like a file. A
// missing or unreadable folder adds nothing.
void ListFolder(IFolderSearch& search, const std::string& folder, std::vector<std::string>& list);

}  // namespace filelist
