#include "speech/backend/VoiceKeys.h"

#include "speech/VoiceKeySettings.h"

namespace tastiera::speech {

std::string IndexKeyText() { return settings::kIndexKeyHex; }

std::string FolderKeyText(const std::string& folder) {
  const char* hex = nullptr;
  if (folder == "a1") hex = settings::kFolderA1Hex;
  if (folder == "a2") hex = settings::kFolderA2Hex;
  if (folder == "a3") hex = settings::kFolderA3Hex;
  if (!hex) return {};
  return std::string(hex) + folder;
}

}  // namespace tastiera::speech
