#pragma once
// Pictures of image controls: each file is decoded once with GDI+ and kept as a bitmap, and
// each size it is shown at is stretched once (HALFTONE) and kept, so painting a key is one
// BitBlt. A file that cannot be loaded is reported once and then remembered as missing.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/win32/WinApi.h"

namespace tastiera::win32 {

// GDI+ for the lifetime of the object (GdiplusStartup / GdiplusShutdown).
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool Ok() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

class PictureCache {
 public:
  // Relative picture paths are taken from baseDir (the program folder). onError receives the
  // path (as given) of a picture that cannot be loaded, once per path.
  PictureCache(std::string baseDir, std::function<void(const std::string&)> onError);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture stretched to width x height, owned by the cache; nullptr when the file cannot
  // be loaded or the size is empty.
  HBITMAP Get(const std::string& path, int width, int height);
  // Forgets everything (the next Get reloads from disk and may report again).
  void Clear();

 private:
  struct Source {
    HBITMAP bitmap = nullptr;  // nullptr: the file failed to load
    int width = 0;
    int height = 0;
  };
  const Source& Load(const std::string& path);
  void ClearScaled();

  std::string baseDir_;
  std::function<void(const std::string&)> onError_;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_map<std::string, HBITMAP> scaled_;  // key: size + '|' + path
  std::size_t scaledBytes_ = 0;
};

}  // namespace tastiera::win32
