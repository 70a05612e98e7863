#pragma once
// Display texts of the coded choice properties (junction type, status,
// importance, yes/no) and back, from the resource library's string tables,
// and the split of multi-line texts at line feeds.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

// Kinds of CodeToLabel and LabelToCode.
inline constexpr int kChoiceJunctionType = 1;
inline constexpr int kChoiceStatus = 2;
inline constexpr int kChoiceImportance = 3;
inline constexpr int kChoiceYesNo = 4;

// The label of a code; false for a kind outside 1-4 or a code without a
// label (status 4, the user's own status, has none).
bool CodeToLabel(int kind, long code, std::string& out);
// The code of a label, ignoring blanks and letter case. A status text that
// is no label (or "UNKNOWN") is the user's own status, code 4. False for an
// empty text, a kind outside 1-4, or another kind's unknown text (the code
// is then left as it was).
bool LabelToCode(int kind, long& code, const std::string& text);
// 0 when the text equals the string-table label once every blank is removed
// from both, without regard to case.
int LabelMatches(pm::uiresources::StringId messageId, const std::string& text);
bool ImportanceToString(long code, std::string& out);
// The pieces between line feeds; carriage returns stay, an empty text or a
// final line feed adds no empty piece.
void SplitToStringList(const std::string& text, std::vector<std::string>& out);
