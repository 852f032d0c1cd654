// picture_manifest: lists every picture the program opens, one line of tab-separated fields
// each, for make_pictures.sh to render:
//   file <TAB> style <TAB> width <TAB> height <TAB> label
// style is face, mirror, clear or art; label is UTF-8 (for art, the name of the drawing) with
// its line breaks written \n, tabs \t and backslashes \\, so that every entry is one line.
//
//   picture_manifest            prints the manifest
//   picture_manifest FILE       writes it to FILE, leaving FILE untouched when it already
//                               holds the same text (so the pictures are not drawn again)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ProgramPictures.h"

namespace {

const char* StyleName(tastiera::PictureStyle s) {
  switch (s) {
    case tastiera::PictureStyle::kFace: return "face";
    case tastiera::PictureStyle::kMirror: return "mirror";
    case tastiera::PictureStyle::kClear: return "clear";
    case tastiera::PictureStyle::kArt: return "art";
  }
  return "?";
}

bool FitsOneField(const std::string& s) { return s.find_first_of("\t\r\n") == std::string::npos; }

std::string EscapeLabel(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: picture_manifest [FILE]\n");
    return 2;
  }
  int status = 0;
  std::string manifest;
  for (const tastiera::PictureSpec& p : tastiera::AllPictureSpecs()) {
    if (p.file.empty() || !FitsOneField(p.file) || p.width <= 0 || p.height <= 0) {
      std::fprintf(stderr, "picture_manifest: unusable picture entry \"%s\" (label \"%s\", %dx%d)\n", p.file.c_str(),
                   p.label.c_str(), p.width, p.height);
      status = 1;
      continue;
    }
    manifest += p.file + '\t' + StyleName(p.style) + '\t' + std::to_string(p.width) + '\t' +
                std::to_string(p.height) + '\t' + EscapeLabel(p.label) + '\n';
  }
  if (status != 0) return status;
  if (argc == 1) {
    std::fputs(manifest.c_str(), stdout);
    return 0;
  }
  std::ifstream old(argv[1], std::ios::binary);
  std::ostringstream oldText;
  if (old) oldText << old.rdbuf();
  if (old && oldText.str() == manifest) return 0;
  old.close();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << manifest;
  if (!out.flush()) {
    std::fprintf(stderr, "picture_manifest: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
