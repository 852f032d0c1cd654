#include "keyboard/core/ClassRecord.h"

#include "base/Program.h"

namespace tastiera {

namespace {

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

constexpr char kRecordPrefix[] = "ClassName : ";

// The class named by a record ("" when the text is not a record).
std::string RecordClass(const std::string& record) {
  const std::string prefix = kRecordPrefix;
  return record.compare(0, prefix.size(), prefix) == 0 ? record.substr(prefix.size()) : "";
}

bool ContainsIgnoringAsciiCase(const std::string& text, const std::string& part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (EqualsIgnoringAsciiCase(text.substr(i, part.size()), part)) return true;
  }
  return false;
}

}  // namespace

std::string ClassRecordText(const std::string& className) {
  return kRecordPrefix + (className.empty() ? std::string("not found") : className);
}

bool ClassRecordIs(Program& app, const std::string& className) {
  return EqualsIgnoringAsciiCase(app.State().picker.TargetClass, className);
}

EditorFamily FamilyOfClass(const std::string& cls) {
  auto is = [&cls](const char* name) { return EqualsIgnoringAsciiCase(cls, name); };
  if (is("Edit") || is("TEdit") || is("ThunderTextBox")) return EditorFamily::kPlainEdit;
  if (is("ThunderFileListBox")) return EditorFamily::kFileList;
  if (is("TMemo")) return EditorFamily::kMemo;
  if (is("TPlusMemo")) return EditorFamily::kPlusMemo;
  if (is("TRichEdit")) return EditorFamily::kRichEditVcl;
  if (is("RICHEDIT50W")) return EditorFamily::kSystemRichEdit;
  if (is("_WwG")) return EditorFamily::kWordProcessor;
  if (ContainsIgnoringAsciiCase(cls, "RichEdit")) return EditorFamily::kSystemRichEdit;
  return EditorFamily::kUnknown;
}

EditorFamily FamilyOfRecord(const std::string& record) {
  return FamilyOfClass(RecordClass(record));
}

EditorFamily ProbeEditorFamily(Program& app) {
  const WindowHandle target = app.State().kb.TargetWnd;
  if (target == 0) return EditorFamily::kUnknown;
  IWindowSystem& w = app.GetPlatform().windows;
  if (w.SendMessage(target, wm::kEmGetLineCount, 0, 0) <= 0) return EditorFamily::kUnknown;
  if (w.SendMessage(target, wm::kEmGetTextMode, 0, 0) != 0) return EditorFamily::kSystemRichEdit;
  return EditorFamily::kPlainEdit;
}

EditorFamily TargetFamily(Program& app) {
  const EditorFamily byRecord = FamilyOfClass(app.State().picker.TargetClass);
  return byRecord == EditorFamily::kUnknown ? ProbeEditorFamily(app) : byRecord;
}

}  // namespace tastiera
