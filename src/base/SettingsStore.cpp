#include "base/SettingsStore.h"

#include <optional>

#include "base/Program.h"

namespace tastiera {

namespace {

std::string NotAFileText(const std::string& path) {
  return "Le impostazioni non sono state lette: al posto del file\n" + path +
         "\nc'\xE8 una cartella, o qualcosa che non \xE8 un file, e il programma la lascia "
         "com'\xE8.\n\nValgono le impostazioni predefinite; quelle cambiate nella finestra "
         "Impostazioni valgono fino alla chiusura del programma, ma non vengono salvate.";
}

std::string UnreadableText(const std::string& error) {
  return "Le impostazioni non sono state lette:\n" + error +
         "\n\nValgono le impostazioni predefinite; quelle cambiate nella finestra Impostazioni "
         "valgono fino alla chiusura del programma, ma non vengono salvate, per non coprire "
         "il file.";
}

std::string WriteFailedText(const std::string& error) {
  return "Le impostazioni non sono state salvate:\n" + error +
         "\n\nLe impostazioni scelte valgono comunque fino alla chiusura del programma, e "
         "vengono salvate alla prossima modifica, se il file si potr\xE0 scrivere.";
}

}  // namespace

std::string SettingsFilePath(const std::string& appDir) { return appDir + kSettingsFileName; }

void LoadSettings(Platform& platform, AppState& state) {
  SettingsState& s = state.settings;
  s = SettingsState{};
  const std::string path = SettingsFilePath(state.kb.AppDir);
  switch (platform.files.Probe(path)) {
    case PathKind::kMissing:
      break;
    case PathKind::kNotAFile:
      s.writeBlocked = true;
      platform.ui.ShowError(NotAFileText(path));
      break;
    case PathKind::kFile:
    case PathKind::kReadOnlyFile:
    case PathKind::kUnknown: {
      std::string error;
      const std::optional<std::string> bytes = platform.files.ReadFile(path, &error);
      if (!bytes) {
        s.writeBlocked = true;
        platform.ui.ShowError(UnreadableText(error));
        break;
      }
      SettingsFile file = ParseSettingsFile(*bytes);
      s.current = file.settings;
      s.keptLines = std::move(file.keptLines);
      s.ownLines = std::move(file.ownLines);
      if (!file.problems.empty()) platform.ui.ShowError(SettingsProblemsText(path, file.problems));
      break;
    }
  }
}

void ChangeSettings(Program& program, const Settings& settings) {
  Platform& platform = program.GetPlatform();
  AppState& state = program.State();
  SettingsState& s = state.settings;
  const bool scanChanged = s.current.scan != settings.scan;
  const bool predictionChanged = s.current.prediction != settings.prediction;
  s.current = settings;
  program.Shell().SetPointerOptions(s.current.pointer);
  if (scanChanged) program.ScanOptionsChanged();
  if (predictionChanged) program.PredictionOptionsChanged();
  if (s.writeBlocked) return;
  const WriteResult result =
      platform.files.WriteFileReplacing(SettingsFilePath(state.kb.AppDir),
                                        SerialiseSettingsFile(s.current, s.keptLines, s.ownLines));
  if (result.Written()) {
    s.writeFailureTold = false;
    return;
  }
  if (s.writeFailureTold || state.kb.FolderReadOnly == 1) return;
  s.writeFailureTold = true;
  platform.ui.ShowError(WriteFailedText(result.error));
}

}  // namespace tastiera
