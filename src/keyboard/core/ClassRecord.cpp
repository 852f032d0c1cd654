#include "keyboard/core/ClassRecord.h"

#include "app/Application.h"
#include "keyboard/core/FormHndl.h"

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

bool RecordIs(const std::string& record, const char* className) {
  return EqualsIgnoringAsciiCase(record, std::string("ClassName : ") + className);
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
  return EditorFamily::kUnknown;
}

EditorFamily TargetFamily(Application& app) { return FamilyOfRecord(app.Hndl().Label2().Caption()); }

}  // namespace tastiera
