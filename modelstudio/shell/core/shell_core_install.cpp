// The shell core's installer: the diagram windows' title bars observe the
// model-change notifier.
#include "modelstudio/shell/core/title_bars.h"

namespace pm::shell {

void InstallTitleBarObserver() {
  static TitleBars titleBars;
  pm::procdata::AddModelObserver(&titleBars);
}

}  // namespace pm::shell
