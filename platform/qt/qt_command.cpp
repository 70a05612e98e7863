/*
 * Looks up commands, update requests and window messages in the chain of message maps, from the
 * most derived class to the base, where the first fitting entry decides. CCmdUI carries an update
 * request to the handlers and records what they set; its DoUpdate falls back on a probe for a
 * command handler when no update handler answers. The prompt and tooltip of a command come from
 * one resource string.
 */
#include "platform/qt/qt_command.h"

#include "platform/core/resources.h"

using pm::platform::ui::MessageMap;
using pm::platform::ui::MessageMapEntry;

CCmdTarget::~CCmdTarget() = default;

const MessageMap* CCmdTarget::GetMessageMap() const {
  // The null base ends the walk up the chain.
  static const MessageMap map{nullptr, {}};
  return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* ui) { return DispatchCmdMsg(id, code, ui); }

BOOL CCmdTarget::DispatchCmdMsg(UINT id, int code, CCmdUI* ui) {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& e : map->entries) {
      // In these kinds first and last are message numbers or control ids, which could equal a
      // command id by chance. The rest match by range: 57620 fits an entry of 57616 to 57631.
      if (e.kind == MessageMapEntry::kMessage || e.kind == MessageMapEntry::kControl ||
          e.kind == MessageMapEntry::kNotify || e.kind == MessageMapEntry::kNotifyReflect ||
          id < e.first || id > e.last) {
        continue;
      }
      const bool update = e.kind == MessageMapEntry::kUpdate;
      if (code == CN_UPDATE_COMMAND_UI) {
        if (!update || ui == nullptr) continue;
        // Cleared before each handler, so a request left over from an earlier one does not count.
        ui->m_bContinueRouting = FALSE;
        e.call(this, id, 0, 0, ui);
        // A handler that asked to continue leaves the element to later targets.
        if (ui->m_bContinueRouting) return FALSE;
        return TRUE;
      }
      if (update) continue;
      // An extended handler counts here without being asked, although it might decline the real
      // command.
      if (code == CN_COMMAND_PROBE) return TRUE;
      if (code != CN_COMMAND) continue;
      // An extended handler that answers FALSE passes the command on.
      if (e.call(this, id, 0, 0, nullptr) != FALSE || e.kind != MessageMapEntry::kCommandEx) {
        return TRUE;
      }
    }
  }
  return FALSE;
}

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& e : map->entries) {
      // The pointer leads into the map itself, so it is valid only as long as that map lives.
      if (e.kind == MessageMapEntry::kMessage && e.first == message) return &e;
    }
  }
  return nullptr;
}

CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL on) {
  enabled = on ? TRUE : FALSE;
  m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int check) { checked = check; }
void CCmdUI::SetRadio(BOOL on) {
  radio = on ? TRUE : FALSE;
  // A radio mark also sets checked, so an element that knows only check marks still shows it.
  checked = on ? 1 : 0;
}
void CCmdUI::SetText(LPCSTR value) {
  text = value != nullptr ? value : "";
  textSet = true;
}

BOOL CCmdUI::SetMenuItems(const std::vector<std::pair<UINT, std::string>>&) { return FALSE; }

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return FALSE;
  // Reset so that the test below sees only this update's Enable calls when the object is reused.
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
  // A handler that called Enable and then ContinueRouting leaves handled FALSE, but its choice
  // stands because m_bEnableChanged is set.
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND_PROBE, nullptr));
  }
  return handled;
}

namespace pm::platform::ui {

CommandStrings LoadCommandStrings(UINT id) {
  CommandStrings out;
  const std::optional<std::string> text = pm::platform::LoadResourceString(nullptr, id);
  if (!text) return out;
  const std::size_t nl = text->find('\n');
  // "Copies the text\nCopy" gives the prompt "Copies the text" and the tooltip "Copy". Without a
  // newline the whole string is the prompt and the tooltip stays empty.
  out.prompt = text->substr(0, nl);
  if (nl != std::string::npos) out.tooltip = text->substr(nl + 1);
  return out;
}

}  // namespace pm::platform::ui
