// Writes the default preferences file that the build installs beside the
// designer library: the preferences' defaults, saved by the preferences'
// own writer.
//
//   rptdesigner_default_prefs PATH
#include <cstdio>

#include "reports/rptdesigner/core/preferences.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  CJXRPreferences* preferences = GetJXRPreferences();
  preferences->SetDefaults();
  return preferences->Save(argv[1]) ? 0 : 1;
}
