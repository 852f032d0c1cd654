#pragma once
// Pictures of image controls: each file is decoded once and kept, and each size it is shown
// at is made once and kept, so painting a key is one BitBlt. A plain Windows bitmap (every key
// picture) is read and shrunk in memory (forms/Picture.h); other files, and pictures shown
// larger than they are, go through GDI+ and a HALFTONE stretch. A file that cannot be loaded
// is reported once and then remembered as missing.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "forms/Picture.h"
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
  // Starts reading a plain bitmap on a second thread (the file and its decoding only, no GDI),
  // so that it is in memory when it is first painted: the keyboard's pictures are read while
  // the program's other windows are made.
  void Prefetch(const std::string& path);
  // Forgets everything (the next Get reloads from disk and may report again).
  void Clear();

 private:
  struct Source {
    forms::Pixels pixels;      // a plain Windows bitmap, read without the system
    HBITMAP bitmap = nullptr;  // otherwise (or once it must be stretched larger)
    int width = 0;
    int height = 0;
    bool Loaded() const { return bitmap || !pixels.rgb.empty(); }
  };
  Source& Load(const std::string& path);
  void ClearScaled();
  std::string FileOf(const std::string& path) const;

  // Read ahead by the second thread; `done` once it has tried.
  struct Ahead {
    bool done = false;
    bool ok = false;
    forms::Pixels pixels;
  };
  void ReadAhead();
  std::mutex aheadMutex_;
  std::condition_variable aheadDone_;
  std::condition_variable aheadQueued_;
  std::deque<std::string> aheadQueue_;
  std::unordered_map<std::string, Ahead> ahead_;
  bool aheadStop_ = false;
  std::thread aheadThread_;

  std::string baseDir_;
  std::function<void(const std::string&)> onError_;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_map<std::string, HBITMAP> scaled_;  // key: size + '|' + path
  std::size_t scaledBytes_ = 0;
};

}  // namespace tastiera::win32
