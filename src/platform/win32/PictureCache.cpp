// The only translation unit that includes GDI+: its headers need min and max, which the rest of
// the shell keeps out of the global namespace (NOMINMAX).
#include "platform/win32/PictureCache.h"

#include <cctype>

#include <objidl.h>

#include <algorithm>
#include <vector>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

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

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

bool IsBmp(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bmp";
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

PictureCache::~PictureCache() { Clear(); }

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

const PictureCache::Source& PictureCache::Load(const std::string& path) {
  auto found = sources_.find(path);
  if (found != sources_.end()) return found->second;
  Source source;
  std::string file = path;
  if (!IsAbsolute(file) && !baseDir_.empty()) file = baseDir_ + "\\" + file;
  // Windows bitmaps load straight into GDI: a quarter of the time GDI+ takes under Wine, for
  // the 150-odd key faces the keyboard paints at start.
  if (IsBmp(file)) {
    auto* bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION));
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
  if (!source.bitmap) {
    // The GDI+ bitmap keeps the file open; it lives only until the GDI copy is made.
    Gdiplus::Bitmap picture(Widen(file).c_str());
    HBITMAP bitmap = nullptr;
    if (picture.GetLastStatus() == Gdiplus::Ok && picture.GetWidth() > 0 &&
        picture.GetHeight() > 0 &&
        picture.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) == Gdiplus::Ok) {
      source.bitmap = bitmap;
      source.width = static_cast<int>(picture.GetWidth());
      source.height = static_cast<int>(picture.GetHeight());
    }
  }
  const Source& stored = sources_.emplace(path, source).first->second;
  if (!stored.bitmap && onError_) onError_(path);
  return stored;
}

HBITMAP PictureCache::Get(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return nullptr;
  std::string key = std::to_string(width) + "x" + std::to_string(height) + "|" + path;
  auto found = scaled_.find(key);
  if (found != scaled_.end()) return found->second;

  const Source& source = Load(path);
  if (!source.bitmap) return nullptr;

  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (scaledBytes_ + bytes > kScaledBudgetBytes) ClearScaled();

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
