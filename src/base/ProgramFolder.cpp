#include "base/ProgramFolder.h"

#include <algorithm>

namespace tastiera {

std::string ComputeAppDir(const std::string& programPath) {
  std::string dir = programPath;
  while (!dir.empty() && dir.back() != '\\') dir.pop_back();
  return dir;
}

std::string ReadOnlyFolderText(const std::string& folder, const std::string& reason) {
  return "Nella cartella del programma non si pu\xF2 scrivere:\n" + folder +
         "\n\nCos\xEC la voce dei tasti resta muta, le parole nuove non vengono salvate (restano "
         "proposte solo fino alla chiusura del programma) e nemmeno le impostazioni (quelle "
         "cambiate valgono fino alla chiusura).\n\n"
         "Per avere la voce e conservare le parole, installare la tastiera in una cartella "
         "dove si pu\xF2 scrivere (l'installazione propone quella dell'utente), oppure copiare "
         "l'intera cartella del programma in una cartella propria, per esempio in Documenti, "
         "e avviarla da l\xEC.\n\n(" +
         reason + ")";
}

std::int32_t TaskbarMarginFor(int screenHeight, std::int32_t previous) {
  std::int32_t margin = previous;
  if (screenHeight >= 720 && screenHeight <= 864) margin = 30;
  if (screenHeight >= 865 && screenHeight <= 1100) margin = 48;
  if (margin != 30 && margin != 48) margin = 35;
  // A screen that left both bands falls back to 35 even if an earlier band set the margin.
  if (!(screenHeight >= 720 && screenHeight <= 1100)) margin = 35;
  return margin;
}

int LeftOnScreen(int left, int width, int screenWidth) {
  if (width >= screenWidth) return 0;
  return std::clamp(left, 0, screenWidth - width);
}

}  // namespace tastiera
