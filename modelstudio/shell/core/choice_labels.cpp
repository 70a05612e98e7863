/*
 * Translates between numeric property codes and their display labels, and splits multi-line text.
 * Fixed tables pair each code with a string id, and LabelsOf picks the table for a kind.
 * CodeToLabel scans that table by code, while LabelToCode scans it by text through LabelMatches,
 * so both directions share one set of rows. Nothing is cached: label texts are fetched through
 * MsgText at each call.
 */
#include "modelstudio/shell/core/choice_labels.h"

#include <cctype>
#include <iterator>

#include "platform/core/resources.h"
#include "platform/core/trim.h"
#include "procdata/core/message_strings.h"

namespace {

struct Label {
  long code;
  pm::uiresources::StringId id;
};

// Each kind's labels in the order LabelToCode compares them.
constexpr Label kJunctions[] = {{5, pm::uiresources::kStrAsynchronous4},
                                {6, pm::uiresources::kStrSynchronous3},
                                {7, pm::uiresources::kStrAsynchronous3},
                                {8, pm::uiresources::kStrSynchronous4},
                                {9, pm::uiresources::kStrExclusive}};
// The -1 row does not round-trip: CodeToLabel(-1) gives the UNKNOWN label, but LabelToCode turns
// that label into 4.
constexpr Label kStatus[] = {{0, pm::uiresources::kStrWORKING},
                             {1, pm::uiresources::kStrDRAFT},
                             {2, pm::uiresources::kStrRECOMMENDED},
                             {3, pm::uiresources::kStrPUBLICATION},
                             {-1, pm::uiresources::kStrUNKNOWN}};
constexpr Label kImportance[] = {{0, pm::uiresources::kStrLow},
                                 {1, pm::uiresources::kStrMedium},
                                 {2, pm::uiresources::kStrHigh}};
constexpr Label kYesNo[] = {{0, pm::uiresources::kStrNo}, {1, pm::uiresources::kStrYes}};

constexpr long kUserStatus = 4;

// A half-open range; the default null pair marks an unknown kind, and loops over it run zero
// times.
struct Labels {
  const Label* begin = nullptr;
  const Label* end = nullptr;
};

Labels LabelsOf(int kind) {
  switch (kind) {
    case kChoiceJunctionType:
      return {std::begin(kJunctions), std::end(kJunctions)};
    case kChoiceStatus:
      return {std::begin(kStatus), std::end(kStatus)};
    case kChoiceImportance:
      return {std::begin(kImportance), std::end(kImportance)};
    case kChoiceYesNo:
      return {std::begin(kYesNo), std::end(kYesNo)};
    default:
      return {};
  }
}

// Drops the space character only, so tabs and line breaks still count as differences. The unsigned
// char loop variable keeps bytes above 127 from reaching tolower as negative values.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (unsigned char c : text)
    if (c != ' ') out += static_cast<char>(std::tolower(c));
  return out;
}

}  // namespace

bool CodeToLabel(int kind, long code, std::string& out) {
  const Labels labels = LabelsOf(kind);
  for (const Label* l = labels.begin; l != labels.end; ++l) {
    if (l->code == code) {
      out = MsgText(l->id);
      return true;
    }
  }
  return false;
}

bool LabelToCode(int kind, long& code, const std::string& text) {
  const std::string trimmed = pm::platform::Trim(text, pm::platform::kLineSpace);
  const Labels labels = LabelsOf(kind);
  // Must come before the status fallback below, otherwise a blank status text would be stored as
  // code 4.
  if (trimmed.empty() || labels.begin == nullptr) return false;
  for (const Label* l = labels.begin; l != labels.end; ++l) {
    if (LabelMatches(l->id, trimmed) == 0) {
      // "UNKNOWN" is kept as the user's own status too.
      code = (kind == kChoiceStatus && l->code == -1) ? kUserStatus : l->code;
      return true;
    }
  }
  if (kind == kChoiceStatus) {
    code = kUserStatus;
    return true;
  }
  return false;
}

int LabelMatches(pm::uiresources::StringId messageId, const std::string& text) {
  return Squeezed(MsgText(messageId)) == Squeezed(text) ? 0 : 1;
}

bool ImportanceToString(long code, std::string& out) {
  return CodeToLabel(kChoiceImportance, code, out);
}

// Appends to out without clearing it. "a\n\nb\n" adds "a", "" and "b": the inner empty line is
// kept, while the final line feed leaves rest empty and ends the loop.
void SplitToStringList(const std::string& text, std::vector<std::string>& out) {
  std::string rest = text;
  while (!rest.empty()) {
    const auto p = rest.find('\n');
    if (p == std::string::npos) {
      out.push_back(rest);
      break;
    }
    out.push_back(rest.substr(0, p));
    rest.erase(0, p + 1);
  }
}
