#include "filelist/FolderListing.h"

namespace filelist {

void ListFolder(IFolderSearch& search, const std::string& folder, std::vector<std::string>& list) {
  FolderEntry entry;
  // "*.*" matches every name, those without an extension included.
  if (!search.First(folder + "*.*", attr::kAnyFile, entry)) return;
  do {
    // The whole value, not the directory bit alone.
    if (entry.attributes != attr::kDirectory) list.push_back(entry.name);
  } while (search.Next(entry));
  search.Close();
}

}  // namespace filelist
