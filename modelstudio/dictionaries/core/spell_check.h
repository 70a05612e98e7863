#pragma once
// The spelling check of a whole model: which fields are checked (eleven
// selection strings and three per-UDP strings kept in the profile), and the
// run that puts each selected text through the engine's check dialog inside
// a progress dialog, writing corrections back (names only when they stay
// unique) and marking the model changed. The language table of the engine's
// lexicons lives here too, for the language dialog.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

class CsCcentIndex;

// The eleven selection strings, in the order of their table.
enum class SpellSelect {
  kModel,
  kDiagram,
  kActivity,
  kArrow,
  kEntity,
  kAttribute,
  kCostCentre,
  kUdp,
  kRole,
  kRoleType,
  kResource,
};
inline constexpr int kSpellSelectCount = 11;

// The per-UDP strings: activity values, arrow values, list values (read and
// written, no further use).
enum class SpellUdpSelect { kActivity, kArrow, kListValue };
inline constexpr int kSpellUdpSelectCount = 3;

struct SpellSelectDef {
  const char* key;
  int length;
  const char* defaults;
  const pm::uiresources::StringId* labels;  // `length` texts of the field labels
};
const SpellSelectDef& SpellSelectDefOf(SpellSelect which);
const char* SpellUdpSectionOf(SpellUdpSelect which);

// Reads a selection string from the default profile section: the stored
// count and word, a word shorter than `length` padded from the default.
std::string ReadSpellSelectString(const char* key, int length, const char* defaults);
// The same on a stored value as text (at most 400 characters used).
std::string ParseSpellSelectString(std::string stored, int length, const char* defaults);
void WriteSpellSelectString(const char* key, const std::string& value);

// The progress dialog's fields, reached by handle (null ones are skipped):
// the dialog, 12032 the object kind, 12000 the object's name, 647 the
// property kind, 12181 the field label and 12025 the edit control the
// engine checks.
struct SpellProgressFields {
  HWND dialog = nullptr;
  HWND kind = nullptr;
  HWND name = nullptr;
  HWND property = nullptr;
  HWND label = nullptr;
  HWND edit = nullptr;
};

// The three engine calls of a run: the engine's own (SSCE_ResetLex,
// SSCE_CheckCtrlDlg, SSCE_GetStatistics) unless another engine is set.
class SpellEngine {
 public:
  virtual ~SpellEngine() = default;
  virtual short resetLex();
  virtual short checkCtrlDlg(HWND parent, HWND control, int options);
  virtual short getStatistics(DWORD* checked, DWORD* changed, DWORD* errors);
};
// The caller keeps the engine; null puts the engine's own calls back.
void SetSpellEngine(SpellEngine* engine);
SpellEngine& CurrentSpellEngine();

class CSpellCheckSelection {
 public:
  // Reads the eleven strings; with a model also the three per-UDP strings,
  // and builds the model's cost-centre index.
  explicit CSpellCheckSelection(sModel* model);
  // Writes the strings back (the per-UDP ones only with a model).
  ~CSpellCheckSelection();
  CSpellCheckSelection(const CSpellCheckSelection&) = delete;
  CSpellCheckSelection& operator=(const CSpellCheckSelection&) = delete;

  sModel* GetModel() const { return m_pModel; }
  std::string& Select(SpellSelect which) { return m_select[static_cast<int>(which)]; }
  // One character per UDP definition slot of the model.
  std::string& UdpSelect(SpellUdpSelect which) { return m_udp[static_cast<int>(which)]; }

  // The run. FALSE when the engine ended it (its message shown), TRUE when
  // it went through (or there is no model). Texts changed before an end
  // stay changed.
  BOOL CheckModel(const SpellProgressFields& dialog);

 private:
  struct Run;
  sModel* m_pModel;
  std::unique_ptr<CsCcentIndex> m_pIndex;
  std::string m_select[kSpellSelectCount];
  std::string m_udp[kSpellUdpSelectCount];
};

// The languages of the engine's lexicons, in table order.
struct SpellLanguage {
  const char* code;
  const char* name;
};
const std::vector<SpellLanguage>& SpellLanguages();
// The name of a code, null when the table does not know it.
const char* SpellLanguageName(const std::string& code);
// The main lexicon setting of a code: "Ssce<code>.tlx,ssce<code>2.clx".
std::string SpellLexFilesOf(const std::string& code);
// The language names of the "*.clx" files of a folder (code at positions 5
// and 6 counted from 1; shorter names and unknown codes skipped), unsorted.
std::vector<std::string> SpellLanguagesInFolder(const std::string& folder);
// The name the main lexicon setting selects; empty when none.
std::string SpellLanguageOfLexFiles(const std::string& files);
