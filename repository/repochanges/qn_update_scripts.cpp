// The review entry: messages about cancelled changes and toggle
// constraints, then the single or the parallel frame in its modal loop.
#include "repository/repochanges/qn_update_scripts.h"

#include <cctype>
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/layer_calls.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repocore/message.h"
#include "repository/repomodels/plugin_repository.h"

using namespace pm::repochanges;

namespace {

constexpr TVRURC kApply = 0;
constexpr TVRURC kCancel = 2;

bool IsEmptyList(void* list) { return list == nullptr || static_cast<CPtrList*>(list)->IsEmpty(); }

void Show(const std::string& text, UINT icon) { AfxMessageBox(text.c_str(), MB_OK | icon); }

}  // namespace

TVRURC QN_UpdateScripts(HWND parent, DWORD repository, DWORD mergeSource, DWORD object,
                        const char* localFile, const char* helpFile, void* displays1,
                        void* displays2, void* script1, void* script2, const char* caption, int,
                        int, WORD cancelled, int inUseCancelled, int duplicateCancelled,
                        void (*toggle)(void*, void*, void*, void*, void*), void (*saveLocal)(),
                        void* options) {
  CQNUpdateApp& app = UpdateApp();
  if (app.m_pCurrentFrame != nullptr) {
    // One review at a time: a second one cannot be shown, so its script
    // is not written unreviewed.
    (new CMessage("A review is already running; the second review is cancelled.", 0,
                  kSeverityWarning))
        ->Log();
    return kCancel;
  }
  app.Prepare(parent, repository, saveLocal);
  // Which of the two scripts has lines to show.
  const bool empty1 = IsEmptyList(displays1);
  const bool empty2 = IsEmptyList(displays2);
  LayerHost& layer = Layer();
  // The object's class and name, read when a message needs them.
  auto cls = [&] { return layer.objectClass(object); };
  auto name = [&] { return layer.objectName(object); };
  auto isLibrary = [&] {
    std::string lower;
    for (char ch : cls()) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower == "library";
  };
  app.m_strHelpFile = helpFile != nullptr ? helpFile : "";
  bool readOnly = false;
  auto* s1 = static_cast<CQNUpdateScript*>(script1);
  auto* s2 = static_cast<CQNUpdateScript*>(script2);
  auto* config = static_cast<QNOScriptConfiguration*>(options);
  // Toggle constraints.
  QNOScriptConfiguration local;
  local.m_nFirstFlag = 1;
  local.m_bTogglingAllowed = 1;
  local.m_nReviewDisplayMode = 0;
  local.m_bFourthFlag = 1;
  local.m_nLastWord = 0;
  const int c1 = layer.toggleConstraints(s1);
  const int c2 = s2 != nullptr ? layer.toggleConstraints(s2) : 0;
  if (c1 != 0 || c2 != 0) {
    if (config == nullptr) config = &local;
    const UINT icon = c1 == 2 ? MB_ICONSTOP : MB_ICONEXCLAMATION;
    if (s2 == nullptr) {
      config->m_bTogglingAllowed = 0;
      config->m_nFirstFlag = c1 != 2 ? 1 : 0;
      Show(layer.toggleConstraintsText(s1), icon);
    } else if (c1 != 0) {
      config->m_bTogglingAllowed = 0;
      config->m_nLastWord = 1;
      if (c1 == 2) config->m_nFirstFlag = 0;
      Show(layer.toggleConstraintsText(s1), icon);
    }
  }
  if (config != nullptr) {
    // The caller's configuration: may the user apply, may the user toggle.
    app.m_bApplyAllowed = config->m_nFirstFlag != 0;
    if (config->m_bTogglingAllowed == 0) readOnly = true;
  } else {
    // Without a configuration: the message of what was cancelled.
    UINT message = 0;
    if ((cancelled & 1) != 0 && isLibrary()) {
      message = kIdsLibraryCreatesCancelled;
      app.m_bApplyAllowed = false;
    } else {
      app.m_bApplyAllowed = true;
      const int set = (cancelled != 0 ? 1 : 0) + (inUseCancelled != 0 ? 1 : 0) +
                      (duplicateCancelled != 0 ? 1 : 0);
      if (set >= 2)
        message = kIdsChangesCancelled;
      else if (cancelled != 0)
        message = kIdsChangesCancelledForSecurity;
      else if (inUseCancelled != 0)
        message = kIdsDeletesCancelledInUse;
      else if (duplicateCancelled != 0)
        message = kIdsChangesCancelledNamesExist;
    }
    if (message != 0)
      Show(FillPlaceholders(ChangeString(message), cls(), name()), MB_ICONINFORMATION);
  }
  // Nothing to review: the scripts apply as they are.
  if (empty1 && empty2) {
    if (layer.abbreviated(s1)) Show(ChangeString(kIdsNoConflicts), MB_ICONEXCLAMATION);
    return kApply;
  }
  // The review window.
  FrameArgs args;
  args.mergeSource = mergeSource;
  args.target = object;
  args.localFile = localFile != nullptr ? localFile : "";
  args.script1 = s1;
  args.script2 = s2;
  args.displays1 = static_cast<CPtrList*>(displays1);
  args.displays2 = empty2 ? nullptr : static_cast<CPtrList*>(displays2);
  args.caption = caption != nullptr ? caption : "";
  // The layer hands its toggle function of four pointers over in the
  // update callback's five-pointer type; it is called as what it is.
  args.toggle = reinterpret_cast<ToggleProc>(reinterpret_cast<void (*)()>(toggle));
  args.readOnly = readOnly;
  args.options = config == &local ? nullptr : config;
  if (config == &local) {
    // The local record lives only for this call; the frame keeps its
    // answers through the read-only mark and the apply-allowed flag.
    args.options = nullptr;
  }
  std::unique_ptr<CUpdateFrame> frame;
  if (empty2)
    frame = std::make_unique<CSingleScriptFrame>(std::move(args));
  else
    frame = std::make_unique<CParallelScriptFrame>(std::move(args));
  app.m_pCurrentFrame = frame.get();
  // A frame that cannot be made cancels: applying would write the
  // script without the review the user asked for.
  if (!frame->CreateAndShow()) {
    app.m_pCurrentFrame = nullptr;
    (new CMessage("The review window could not be created; the update is cancelled.", 0,
                  kSeverityWarning))
        ->Log();
    Show("The review window could not be created; the update is cancelled.", MB_ICONSTOP);
    if (frame->GetSafeHwnd() != nullptr) frame->DestroyWindow();
    return kCancel;
  }
  const int result = frame->RunModal(parent);
  frame->SaveAndClose();
  app.m_pCurrentFrame = nullptr;
  return result == 0 ? kApply : kCancel;
}
