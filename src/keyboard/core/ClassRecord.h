#pragma once
// The class record of the picked editor ("ClassName : <class>") and the editor families the
// editing keys know. Window-class names are case-insensitive, so the comparison is too: the
// system rich edit is "RICHEDIT50W" on Windows and "RichEdit50W" under Wine.
#include <string>

namespace tastiera {

class Application;

enum class EditorFamily {
  kPlainEdit,       // Edit, TEdit, ThunderTextBox
  kFileList,        // ThunderFileListBox (arrows only)
  kMemo,            // TMemo
  kPlusMemo,        // TPlusMemo
  kRichEditVcl,     // TRichEdit
  kSystemRichEdit,  // RICHEDIT50W
  kWordProcessor,   // _WwG
  kUnknown,         // anything else, or no class read
};

// True when the record is "ClassName : " + className (ASCII case ignored).
bool ClassRecordIs(Application& app, const std::string& className);
EditorFamily FamilyOfRecord(const std::string& record);
EditorFamily TargetFamily(Application& app);

}  // namespace tastiera
