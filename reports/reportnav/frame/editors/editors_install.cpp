// The query editor edits the folder tree's nodes.
#include <QObject>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"

namespace pm::reportnav::frame {

void InstallQueryEditor() {
  FolderFrameCalls calls = FolderFrame();
  calls.editQuery = [](CBrowseNode* node) -> int {
    queryframe::CQueryFrame* frame = queryframe::BrowserFrame();
    if (frame == nullptr) return 0;
    return OpenQueryEditor(frame, node) != nullptr ? 1 : 0;
  };
  calls.forgetEditedNode = [](CBrowseNode* node) {
    if (CQueryEditFrame* editor = QueryEditor()) editor->ForgetNode(node);
  };
  SetFolderFrameCalls(calls);
}

}  // namespace pm::reportnav::frame
