#pragma once
// The class of the picked editor (PickerState::TargetClass, shown by the picker window as the
// class record "ClassName : <class>") and the editor families the editing keys know. Window-class
// names are case-insensitive, so the comparison is too: the system rich edit is "RICHEDIT50W" on
// Windows and "RichEdit50W" under Wine.
#include <string>

namespace tastiera {

class Program;

enum class EditorFamily {
  kPlainEdit,       // Edit, TEdit, ThunderTextBox
  kFileList,        // ThunderFileListBox (arrows only)
  kMemo,            // TMemo
  kPlusMemo,        // TPlusMemo
  kRichEditVcl,     // TRichEdit
  kSystemRichEdit,  // the system rich edit of any version: a class name holding "RichEdit"
  kWordProcessor,   // _WwG
  kUnknown,         // anything else, or no class read
};

// The class record shown for a class name ("" when none was read: "not found").
std::string ClassRecordText(const std::string& className);
// True when the picked editor's class is `className` (ASCII case ignored).
bool ClassRecordIs(Program& app, const std::string& className);
// The family by the class name alone (see FamilyOfRecord).
EditorFamily FamilyOfClass(const std::string& className);
// The family by the record alone. Every class whose name holds "RichEdit" (any case) other
// than TRichEdit is the system rich edit: RichEdit (1.0), RichEdit20A/W, RichEdit50W,
// RICHEDIT60W, RichEditD2DPT, WindowsForms10.RichEdit20W.app.0.1, ...
EditorFamily FamilyOfRecord(const std::string& record);
// The family of the picked editor: by its record and, when the record names no family, by
// what the window answers (ProbeEditorFamily).
EditorFamily TargetFamily(Program& app);
// A window of an unknown class is asked what it is. First EM_GETLINECOUNT, a system message
// any window may be sent (those that are no edit control answer 0): one that counts 1 line or
// more is an edit control. Only such a window is then asked EM_GETTEXTMODE, which rich edits
// answer with their (non-zero) text mode and plain edit controls with 0. A rich edit takes its
// editing keys as key messages, a plain one as characters. Anything else, or no window, stays
// kUnknown.
EditorFamily ProbeEditorFamily(Program& app);

}  // namespace tastiera
