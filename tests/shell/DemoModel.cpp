// The demonstration model the shell's self-test and benchmark realise.
#include "ShellDemo.h"

namespace shelldemo {

Control& Add(Control& parent, Kind kind, const std::string& name, int x, int y, int w, int h) {
  Control& c = parent.Add(kind, name);
  c.SetBounds(x, y, w, h);
  return c;
}

namespace {

std::string Describe(const MouseEvent& e) {
  const char* button = e.button == MouseButton::kLeft    ? "left"
                       : e.button == MouseButton::kRight ? "right"
                                                         : "middle";
  return std::string(button) + " shift=" + std::to_string(e.shift) + " at " +
         std::to_string(e.x) + "," + std::to_string(e.y);
}


}  // namespace

void Track(Demo& demo, Control& c) {
  const std::string name = c.Name();
  c.onMouseDown = [&demo, name](const MouseEvent& e) {
    demo.events.push_back(name + " down " + Describe(e));
  };
  c.onMouseUp = [&demo, name](const MouseEvent& e) {
    demo.events.push_back(name + " up " + Describe(e));
  };
  c.onClick = [&demo, name] { demo.events.push_back(name + " click"); };
}

void BuildDemo(Demo& demo) {
  demo.main = std::make_unique<Form>("FormDemo");
  Form& f = *demo.main;
  f.SetMain(true);
  f.SetTopMost(true);
  f.SetCaption("Prova della shell - perch\xE8 \x80");
  f.SetColor(clr::kSilver);
  f.SetBounds(20, 20, 900, 640);

  Control& top = Add(f, Kind::kPanel, "PnlTop", 0, 0, 880, 56);
  top.SetBorderWidth(1);
  top.SetColor(0xE0E0E0);
  top.SetCaption("Tastiera di prova: \xE0\xE8\xE9\xEC\xF2\xF9");
  top.SetFont({"Arial", 16, clr::kNavy, true});
  Control& inPanel = Add(top, Kind::kLabel, "LblInPanel", 8, 4, 200, 18);
  inPanel.SetCaption("etichetta nel pannello");

  Control& imA = Add(f, Kind::kImage, "ImA", 10, 66, 90, 92);
  imA.SetPicture("demo-pictures\\a.bmp");
  imA.SetHint("Il tasto A");
  Track(demo, imA);
  Control& over = Add(f, Kind::kLabel, "LblOverA", 20, 100, 60, 20);
  over.SetCaption("sopra A");
  over.SetFont({"Arial", 10, clr::kRed, true});
  Control& missing = Add(f, Kind::kImage, "ImMissing", 110, 66, 90, 92);
  missing.SetPicture("demo-pictures\\mancante.bmp");
  missing.SetColor(0x80C0FF);
  Control& plain = Add(f, Kind::kImage, "ImPlain", 210, 66, 90, 92);
  plain.SetColor(clr::kYellow);
  Control& jpg = Add(f, Kind::kImage, "ImJpg", 310, 66, 90, 92);
  jpg.SetPicture("demo-pictures\\b.jpg");

  Control& red = Add(f, Kind::kButton, "BtnRed", 420, 66, 120, 40);
  red.SetCaption("Rosso");
  red.SetFont({"Tahoma", 12, clr::kRed, true});
  Track(demo, red);
  Control& purple = Add(f, Kind::kButton, "BtnPurple", 420, 114, 120, 40);
  purple.SetCaption("Viola");
  purple.SetFont({"Tahoma", 12, clr::kPurple, true});
  purple.onClick = [] { throw std::runtime_error("prova di eccezione"); };
  Control& off = Add(f, Kind::kButton, "BtnOff", 550, 66, 120, 40);
  off.SetCaption("Spento");
  off.SetEnabled(false);
  Control& deco = Add(f, Kind::kButton, "BtnDeco", 550, 114, 120, 40);
  deco.SetCaption("Decorazione");

  Control& edit = Add(f, Kind::kEdit, "EdtA", 10, 170, 300, 24);
  edit.SetColor(clr::kWindow);
  edit.SetFont({"Tahoma", 10, clr::kBlack, false});
  edit.SetText("ciao");
  edit.SetAccessibleName("casella di prova");
  edit.onChange = [&demo] { ++demo.editChanges; };
  Control& rich = Add(f, Kind::kRichEdit, "RedA", 10, 200, 300, 80);
  rich.SetColor(clr::kWindow);
  rich.SetFont({"Tahoma", 10, clr::kBlack, false});
  rich.SetText("testo ricco");

  Control& log = Add(f, Kind::kMemo, "MemLog", 320, 170, 280, 200);
  log.SetColor(clr::kWindow);
  log.SetFont({"Courier New", 9, clr::kBlack, false});
  Control& big = Add(f, Kind::kMemo, "MemBig", 610, 170, 270, 200);
  big.SetColor(clr::kInfoBk);
  Control& list = Add(f, Kind::kListBox, "LstBig", 10, 290, 300, 210);
  list.SetColor(clr::kWindow);
  list.SetFont({"Tahoma", 11, clr::kBlack, false});
  list.onClick = [&demo, &list] {
    demo.events.push_back("LstBig click item " + std::to_string(list.ItemIndex()));
  };

  Control& bevel = Add(f, Kind::kBevel, "BvlA", 320, 380, 280, 120);
  Control& inBevel = Add(f, Kind::kImage, "ImInBevel", 340, 400, 60, 60);
  inBevel.SetColor(clr::kMaroon);
  Track(demo, inBevel);
  (void)bevel;

  Control& keys = Add(f, Kind::kPanel, "PnlKeys", 610, 380, 270, 120);
  keys.SetBorderWidth(1);
  keys.SetColor(0x808080);
  for (int i = 0; i < 8; ++i) {
    Control& key = Add(keys, Kind::kImage, "ImKey" + std::to_string(i), 6 + (i % 4) * 64,
                       6 + (i / 4) * 56, 60, 52);
    key.SetPicture(i % 2 ? "demo-pictures\\b.jpg" : "demo-pictures\\a.bmp");
    Track(demo, key);
  }

  // A key as the keyboards build it: a press strip painted by the key, a face, and a mirror
  // and a top face without area until the key is pressed.
  Control& press = Add(f, Kind::kPanel, "PnlPress", 690, 66, 100, 90);
  press.SetBorderWidth(1);
  press.SetColor(clr::kSilver);
  Control& strip = Add(press, Kind::kImage, "ImStrip", 0, 80, 98, 8);
  strip.SetColor(clr::kNavy);
  Add(press, Kind::kImage, "ImFace", 0, 0, 98, 80).SetPicture("demo-pictures\\a.bmp");
  Add(press, Kind::kImage, "ImMir", 0, 88, 98, 0).SetColor(clr::kRed);
  Add(press, Kind::kImage, "ImOver", 0, 88, 98, 0).SetPicture("demo-pictures\\b.jpg");

  // A row of windowless keys, drawn and touched through the row's window: a key panel holding
  // a press strip, a face and a mirror without area; the third key is disabled.
  Control& row = Add(f, Kind::kPanel, "PnlRow", 10, 520, 300, 54);
  row.SetColor(0x808080);
  const tastiera::Color faces[] = {clr::kMaroon, 0x008080, 0x808000};
  for (int i = 0; i < 3; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    Control& key = Add(row, Kind::kPanel, "PnlWl" + letter, 4 + 96 * i, 2, 90, 50);
    key.SetWindowless(true);
    key.SetBorderWidth(1);
    key.SetColor(clr::kSilver);
    Track(demo, key);
    Add(key, Kind::kImage, "MovWl" + letter, 0, 42, 88, 6).SetColor(clr::kNavy);
    Control& face = Add(key, Kind::kImage, "ImWl" + letter, 0, 0, 88, 42);
    face.SetColor(faces[i]);
    face.SetLabel("tasto " + letter);
    Track(demo, face);
    Add(key, Kind::kImage, "MirWl" + letter, 0, 48, 88, 0).SetColor(clr::kRed);
    if (i == 2) key.SetEnabled(false);
  }

  Control& splitter = Add(f, Kind::kSplitter, "SplA", 0, 510, 880, 6);
  splitter.SetColor(clr::kNavy);
  Control& status = Add(f, Kind::kPanel, "PnlStatus", 0, 0, 880, 30);
  status.SetAlign(Align::kBottom);
  status.SetCaption("stato");
  Control& timer = f.Add(Kind::kTimer, "TmrA");
  timer.SetInterval(100);
  timer.onTimer = [&demo] { ++demo.timerTicks; };
  f.Add(Kind::kMediaPlayer, "MpA");

  demo.second = std::make_unique<Form>("FormSecond");
  Form& s = *demo.second;
  s.SetCaption("Seconda finestra");
  s.SetBounds(300, 200, 300, 200);
  s.SetColor(clr::kInfoBk);
  Add(s, Kind::kLabel, "LblSecond", 10, 10, 200, 20).SetCaption("una seconda finestra");
  s.onClose = [&demo] { ++demo.secondCloses; };
}

void FillBig(Demo& demo) {
  std::vector<std::string> lines, items;
  lines.reserve(120000);
  items.reserve(120000);
  for (int i = 0; i < 120000; ++i) {
    lines.push_back("riga " + std::to_string(i) + "\tparola\xE8");
    items.push_back("voce " + std::to_string(i));
  }
  demo.Find("MemBig").SetLines(std::move(lines));
  demo.Find("LstBig").SetItems(std::move(items));
}

// ------------------------------------------------------------------------------ helpers

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

tastiera::win32::Win32MessagePump pump;

}  // namespace shelldemo
