// The query editor edits the folder tree's nodes.

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"

namespace pm::reportnav::frame {

namespace {
// Answers the folder tree's edit requests with the one shared query editor window.
class QueryEditorWindow final : public QueryEditHost {
 public:
  // Gives 1 when the editor is open, 0 without a browser frame or when its window could not be
  // made.
  int editQuery(CBrowseNode* node) override {
    queryframe::CQueryFrame* frame = queryframe::BrowserFrame();
    if (frame == nullptr) return 0;
    return OpenQueryEditor(frame, node) != nullptr ? 1 : 0;
  }
  void forgetEditedNode(CBrowseNode* node) override {
    if (CQueryEditFrame* editor = QueryEditor()) editor->ForgetNode(node);
  }
};
}  // namespace

void InstallQueryEditor() {
  // Static, so the pointer handed over stays valid after this function returns.
  static QueryEditorWindow editor;
  SetQueryEditHost(&editor);
}

}  // namespace pm::reportnav::frame
