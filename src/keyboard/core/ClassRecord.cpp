#include "keyboard/core/ClassRecord.h"

#include "base/AppState.h"
#include "app/Application.h"
#include "app/FormHndl.h"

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

bool RecordIs(const std::string& record, const char* className) {
  return EqualsIgnoringAsciiCase(record, std::string(kRecordPrefix) + className);
}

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

bool ClassRecordIs(Application& app, const std::string& className) {
  return RecordIs(app.Hndl().Label2().Caption(), className.c_str());
}

EditorFamily FamilyOfRecord(const std::string& record) {
  if (RecordIs(record, "Edit") || RecordIs(record, "TEdit") || RecordIs(record, "ThunderTextBox"))
    return EditorFamily::kPlainEdit;
  if (RecordIs(record, "ThunderFileListBox")) return EditorFamily::kFileList;
  if (RecordIs(record, "TMemo")) return EditorFamily::kMemo;
  if (RecordIs(record, "TPlusMemo")) return EditorFamily::kPlusMemo;
  if (RecordIs(record, "TRichEdit")) return EditorFamily::kRichEditVcl;
  if (RecordIs(record, "RICHEDIT50W")) return EditorFamily::kSystemRichEdit;
  if (RecordIs(record, "_WwG")) return EditorFamily::kWordProcessor;
  if (ContainsIgnoringAsciiCase(RecordClass(record), "RichEdit"))
    return EditorFamily::kSystemRichEdit;
  return EditorFamily::kUnknown;
}

EditorFamily ProbeEditorFamily(Application& app) {
  const WindowHandle target = app.State().kb.TargetWnd;
  if (target == 0) return EditorFamily::kUnknown;
  IWindowSystem& w = app.GetPlatform().windows;
  if (w.SendMessage(target, wm::kEmGetLineCount, 0, 0) <= 0) return EditorFamily::kUnknown;
  if (w.SendMessage(target, wm::kEmGetTextMode, 0, 0) != 0) return EditorFamily::kSystemRichEdit;
  return EditorFamily::kPlainEdit;
}

EditorFamily TargetFamily(Application& app) {
  const EditorFamily byRecord = FamilyOfRecord(app.Hndl().Label2().Caption());
  return byRecord == EditorFamily::kUnknown ? ProbeEditorFamily(app) : byRecord;
}

}  // namespace tastiera
