// Window rectangles of both keyboards after 1, 3 and 6 presses of each zoom key on a
// 1024 x 768 and a 1920 x 1080 screen, beside the values the placement rules give for an
// exact 10 % scale of the designed keyboard (the program rounds every control at every step,
// so the two may differ by a few pixels). Runs the program's own logic on the recording fake.
//
//   bench zoom_<keyboard>_<screen>_<key>_x<n>_rect: LEFT,TOP,WIDTH,HEIGHT px (rule L,T,W,H)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "fake/FakePlatform.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/extended/FormTst1.h"

namespace {

using namespace tastiera;

struct Rect {
  int left, top, width, height;
};

int Margin(int h) { return h >= 720 && h <= 864 ? 30 : h >= 865 && h <= 1100 ? 48 : 35; }

int RoundHalfAway(double v) { return static_cast<int>(std::floor(v + 0.5)); }

void Touch(forms::Control& c) {
  forms::MouseEvent ev;
  if (c.onMouseDown) c.onMouseDown(ev);
  if (c.onMouseUp) c.onMouseUp(ev);
  if (c.onClick) c.onClick();
}

// The extended keyboard's rule after n steps of factor f from the designed keyboard.
Rect ExtendedRule(int sw, int sh, double f, int n, bool zoomIn) {
  const double scale = std::pow(f, n);
  const int width = RoundHalfAway(998 * scale) + 31;
  const int height = RoundHalfAway((49 + 2 + 4 * (46 + 2)) * scale) + 62;
  int top = sh - height - Margin(sh);
  int left = zoomIn && width >= sw ? 0 : (sw - width) / 2;
  if (zoomIn && top <= 50) top = 5;
  return {left, top, width, height};
}

// The compact keyboard's rule; `s30` and `rows` are its designed measures, `left0` its place.
Rect CompactRule(int sw, int sh, double f, int n, bool zoomIn, int s30, int rows, int left0) {
  const double scale = std::pow(f, n);
  const int s = RoundHalfAway(s30 * scale);
  const int r = RoundHalfAway(rows * scale);
  const int width = s + 23;
  if (!zoomIn) {
    const int height = r + 52;
    return {width < sw ? (sw - width) / 2 : 0, sh - height - Margin(sh), width, height};
  }
  const int height = r + (s + 31 < sw ? 61 : 75);
  int top = sh - height - Margin(sh);
  if (top <= 50) top = 5;
  const int left = sw < left0 + s + 11 ? 0 : left0;
  return {left, top, width, height};
}

void Print(const std::string& name, const forms::Form& f, const Rect& rule) {
  std::printf("bench %s_rect: %d,%d,%d,%d px (rule %d,%d,%d,%d)\n", name.c_str(), f.Left(), f.Top(),
              f.Width(), f.Height(), rule.left, rule.top, rule.width, rule.height);
}

// The extended keyboard fitted to an 800 x 600 screen as at its first showing (the program's
// own logic on the recording fake, without the window system): the median of 21 fits, each
// on a fresh keyboard, and the rectangle it gives.
void ShrinkToFit800x600() {
  std::vector<double> times;
  Rect rect{};
  for (int run = 0; run < 21; ++run) {
    testing::FakePlatform fake;
    Application app(fake.platform(), fake, "C:\\Prog\\tastiera.exe");
    app.Start();
    fake.screenWidth = 800;
    fake.screenHeight = 600;
    const auto start = std::chrono::steady_clock::now();
    app.Tst1().ShrinkToFit();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    const FormTst1& f = app.Tst1();
    rect = {f.Left(), f.Top(), f.Width(), f.Height()};
  }
  std::sort(times.begin(), times.end());
  std::printf("bench shrink_to_fit_800x600: %.3f ms\n", times[times.size() / 2]);
  std::printf("bench shrink_to_fit_800x600_rect: %d,%d,%d,%d px\n", rect.left, rect.top,
              rect.width, rect.height);
}

}  // namespace

int main() {
  const struct {
    int w, h;
  } screens[] = {{1024, 768}, {1920, 1080}};
  for (const auto& s : screens) {
    const std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
    for (const bool zoomIn : {true, false}) {
      const std::string key = zoomIn ? "plus" : "minus";
      // Extended keyboard.
      {
        testing::FakePlatform fake;
        fake.screenWidth = s.w;
        fake.screenHeight = s.h;
        Application app(fake.platform(), fake, "C:\\Prog\\tastiera.exe");
        app.Start();
        forms::Control& zoom = *app.Tst1().Key(zoomIn ? "ZoomP" : "ZoomM").face;
        for (int n = 1; n <= 6; ++n) {
          Touch(zoom);
          if (n == 1 || n == 3 || n == 6) {
            Print("zoom_extended_" + screen + "_" + key + "_x" + std::to_string(n), app.Tst1(),
                  ExtendedRule(s.w, s.h, zoomIn ? 1.1 : 0.9, n, zoomIn));
          }
        }
      }
      // Compact keyboard.
      {
        testing::FakePlatform fake;
        fake.screenWidth = s.w;
        fake.screenHeight = s.h;
        Application app(fake.platform(), fake, "C:\\Prog\\tastiera.exe");
        app.Start();
        Touch(*app.Tst1().Key("GranPicc").face);
        FormTst2& c = app.Tst2();
        const int s30 = c.C("Splitter30left").FormLeft();
        const int rows = c.RowsHeightAll();
        const int left0 = c.Left();
        forms::Control& zoom = *c.Key(zoomIn ? "2ZoomP" : "2ZoomM").face;
        for (int n = 1; n <= 6; ++n) {
          Touch(zoom);
          if (n == 1 || n == 3 || n == 6) {
            Print("zoom_compact_" + screen + "_" + key + "_x" + std::to_string(n), c,
                  CompactRule(s.w, s.h, zoomIn ? 1.1 : 0.9, n, zoomIn, s30, rows, left0));
          }
        }
      }
    }
  }
  ShrinkToFit800x600();
  return 0;
}
