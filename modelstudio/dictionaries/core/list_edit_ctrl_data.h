#pragma once
#include "uiresources/string_ids.h"
// One member of a list UDP while the list is edited: its text, its edit
// state, its position in the definition's member list and what the editors
// need to ask before deleting it. Items are plain values: the sorted value
// lists copy them in and out, each copy with its own text.
#include <string>

// Edit states.
inline constexpr int kListValueAsRead = 0;
inline constexpr int kListValueNew = 1;
inline constexpr int kListValueChanged = 2;
inline constexpr int kListValueRemoved = 3;
// A removed member already taken out of the model: kept in the list, not
// counted.
inline constexpr int kListValueHidden = 4;

// The question asked before deleting a member that objects use.
inline constexpr pm::uiresources::StringId kMemberInUsePrompt =
    pm::uiresources::kStrUseAllInstancesMember;

class CListEditCtrlData {
 public:
  // The reserved number always starts at 0.
  CListEditCtrlData(std::string text = {}, int state = kListValueAsRead, int id = -1, int inUse = 0,
                    pm::uiresources::StringId deletePrompt = {})
      : m_text(std::move(text)),
        m_state(state),
        m_id(id),
        m_inUse(inUse),
        m_deletePrompt(deletePrompt) {}
  virtual ~CListEditCtrlData() = default;
  CListEditCtrlData(const CListEditCtrlData&) = default;
  CListEditCtrlData& operator=(const CListEditCtrlData&) = default;
  CListEditCtrlData(CListEditCtrlData&&) = default;
  CListEditCtrlData& operator=(CListEditCtrlData&&) = default;

  std::string m_text;
  int m_state = kListValueAsRead;
  // The member's position in the model's list; negative for a member not
  // yet in the model.
  int m_id = -1;
  int m_reserved = 0;
  // Non-zero when model objects use the member.
  int m_inUse = 0;
  // The message asked before deleting the member when it is in use; 0 none.
  pm::uiresources::StringId m_deletePrompt{};
};
