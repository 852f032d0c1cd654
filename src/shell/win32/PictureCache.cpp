// The only translation unit that includes GDI+: its headers need min and max, which the rest of
// the shell keeps out of the global namespace (NOMINMAX).
#include "shell/win32/PictureCache.h"

#include <cctype>

#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <vector>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "platform/win32/WidePath.h"

namespace tastiera::win32 {

namespace {

// Bound on the memory the stretched copies may hold before they are all dropped and rebuilt
// on demand (the keyboard needs a few megabytes).
constexpr std::size_t kScaledBudgetBytes = 96u << 20;

bool IsAbsolute(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return true;                        // C:\...
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return true;      // \\server, \dir
  return false;
}

bool IsBmp(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bmp";
}

}  // namespace

namespace {

bool ReadWholeFile(const std::string& file, std::string& bytes) {
  const HANDLE h = CreateFileW(FilePath(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < (64LL << 20);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ok = ::ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) &&
         got == bytes.size();
  }
  CloseHandle(h);
  return ok;
}

// A top-down 32-bit bitmap holding the pixels.
HBITMAP BitmapOf(const forms::Pixels& pixels) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  std::memcpy(bits, pixels.rgb.data(), pixels.rgb.size() * sizeof pixels.rgb[0]);
  return bitmap;
}

}  // namespace

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

PictureCache::PictureCache(std::string baseDir, std::function<void(const std::string&)> onError)
    : baseDir_(std::move(baseDir)), onError_(std::move(onError)) {}

PictureCache::~PictureCache() {
  {
    std::lock_guard<std::mutex> lock(aheadMutex_);
    aheadStop_ = true;
  }
  aheadQueued_.notify_all();
  if (aheadThread_.joinable()) aheadThread_.join();
  Clear();
}

std::string PictureCache::FileOf(const std::string& path) const {
  if (IsAbsolute(path) || baseDir_.empty()) return path;
  return baseDir_ + "\\" + path;
}

void PictureCache::Prefetch(const std::string& path) {
  if (path.empty() || sources_.count(path) || !IsBmp(path)) return;
  {
    std::lock_guard<std::mutex> lock(aheadMutex_);
    if (!ahead_.emplace(path, Ahead{}).second) return;
    aheadQueue_.push_back(path);
    if (!aheadThread_.joinable()) aheadThread_ = std::thread([this] { ReadAhead(); });
  }
  aheadQueued_.notify_one();
}

void PictureCache::ReadAhead() {
  for (;;) {
    std::string path;
    {
      std::unique_lock<std::mutex> lock(aheadMutex_);
      aheadQueued_.wait(lock, [this] { return aheadStop_ || !aheadQueue_.empty(); });
      if (aheadStop_) return;
      path = std::move(aheadQueue_.front());
      aheadQueue_.pop_front();
    }
    Ahead result;
    std::string bytes;
    result.ok = ReadWholeFile(FileOf(path), bytes) && forms::DecodeBmp(bytes, result.pixels);
    result.done = true;
    {
      std::lock_guard<std::mutex> lock(aheadMutex_);
      auto found = ahead_.find(path);
      if (found != ahead_.end()) found->second = std::move(result);
    }
    aheadDone_.notify_all();
  }
}

void PictureCache::ClearScaled() {
  for (auto& entry : scaled_) {
    if (entry.second) DeleteObject(entry.second);
  }
  scaled_.clear();
  scaledBytes_ = 0;
}

void PictureCache::Clear() {
  ClearScaled();
  for (auto& entry : sources_) {
    if (entry.second.bitmap) DeleteObject(entry.second.bitmap);
  }
  sources_.clear();
}


PictureCache::Source& PictureCache::Load(const std::string& path) {
  auto found = sources_.find(path);
  if (found != sources_.end()) return found->second;
  Source source;
  const std::string file = FileOf(path);
  bool decoded = false;
  {
    // Read ahead (or being read): wait for it rather than read it twice.
    std::unique_lock<std::mutex> lock(aheadMutex_);
    auto ahead = ahead_.find(path);
    if (ahead != ahead_.end()) {
      aheadDone_.wait(lock, [&] { return ahead->second.done; });
      if (ahead->second.ok) {
        source.pixels = std::move(ahead->second.pixels);
        decoded = true;
      }
      ahead_.erase(ahead);
    }
  }
  // Windows bitmaps are read and decoded here: under Wine the system's loading and stretching
  // of the ninety-odd key faces painted at start cost more than everything else of the paint.
  if (IsBmp(file)) {
    std::string bytes;
    if (decoded || (ReadWholeFile(file, bytes) && forms::DecodeBmp(bytes, source.pixels))) {
      source.width = source.pixels.width;
      source.height = source.pixels.height;
    } else {
      auto* bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, FilePath(file).c_str(), IMAGE_BITMAP,
                                                     0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      BITMAP info = {};
      if (bitmap && GetObjectA(bitmap, sizeof info, &info) && info.bmWidth > 0 &&
          info.bmHeight != 0) {
        source.bitmap = bitmap;
        source.width = info.bmWidth;
        source.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
      } else if (bitmap) {
        DeleteObject(bitmap);
      }
    }
  }
  if (!source.Loaded()) {
    // The GDI+ bitmap keeps the file open; it lives only until the GDI copy is made.
    Gdiplus::Bitmap picture(FilePath(file).c_str());
    HBITMAP bitmap = nullptr;
    if (picture.GetLastStatus() == Gdiplus::Ok && picture.GetWidth() > 0 &&
        picture.GetHeight() > 0 &&
        picture.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) == Gdiplus::Ok) {
      source.bitmap = bitmap;
      source.width = static_cast<int>(picture.GetWidth());
      source.height = static_cast<int>(picture.GetHeight());
    }
  }
  Source& stored = sources_.emplace(path, std::move(source)).first->second;
  if (!stored.Loaded() && onError_) onError_(path);
  return stored;
}

HBITMAP PictureCache::Get(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return nullptr;
  std::string key = std::to_string(width) + "x" + std::to_string(height) + "|" + path;
  auto found = scaled_.find(key);
  if (found != scaled_.end()) return found->second;

  Source& source = Load(path);
  if (!source.Loaded()) return nullptr;

  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (scaledBytes_ + bytes > kScaledBudgetBytes) ClearScaled();
  if (!source.pixels.rgb.empty()) {
    if (width <= source.width && height <= source.height) {
      HBITMAP shrunk = BitmapOf(forms::Shrink(source.pixels, width, height));
      if (!shrunk) return nullptr;
      scaled_.emplace(std::move(key), shrunk);
      scaledBytes_ += bytes;
      return shrunk;
    }
    if (!source.bitmap) source.bitmap = BitmapOf(source.pixels);
    if (!source.bitmap) return nullptr;
  }

  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP result = CreateCompatibleBitmap(screen, width, height);
  if (result) {
    HGDIOBJ oldFrom = SelectObject(from, source.bitmap);
    HGDIOBJ oldTo = SelectObject(to, result);
    if (source.width == width && source.height == height) {
      BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(to, HALFTONE);
      SetBrushOrgEx(to, 0, 0, nullptr);
      StretchBlt(to, 0, 0, width, height, from, 0, 0, source.width, source.height, SRCCOPY);
    }
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
  if (!result) return nullptr;
  scaled_.emplace(std::move(key), result);
  scaledBytes_ += bytes;
  return result;
}

}  // namespace tastiera::win32
