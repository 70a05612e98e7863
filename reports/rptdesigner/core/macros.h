#pragma once
// The text macros of titles, headers and footers ("%Model", "%Year", ...)
// and their expansion.
#include <ctime>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "rptdesigner_core_export.h"

class RPTDESIGNER_CORE_API CJXRMacroTable {
 public:
  CJXRMacroTable();

  int GetCount() const { return m_nCount; }
  // The row's display text and key; an empty text and key -1 outside 0 to 14.
  void GetEntry(int index, CString& text, int& key) const;
  // The code of the first row with the key; empty when none has it.
  CString GetCode(int key) const;
  // The value of the macro with exactly this code; FALSE (value empty) for
  // no such code.
  BOOL Expand(const CString& code, CString& value) const;
  // The current local time formatted with the strftime format in the C
  // locale, at most 127 characters.
  static CString FormatTime(const char* format);

  struct Row {
    UINT nTextId;
    const char* pszCode;
    int nKey;
  };

 private:
  const Row* m_pRows;
  int m_nCount;
};

// Replaces every macro in the text by its value (passed through encode
// when given: the values come from the model and the preferences, the text
// around them from the template); the values are not scanned again, and a
// "%" that starts no macro stays.
RPTDESIGNER_CORE_API void ExpandTextMacros(CString& text,
                                           CString (*encode)(const CString&) = nullptr);

namespace pm::rptdesigner {
// The clock of the macros: the current local time. Tests fix it; null puts
// the system's clock back. Answers the clock it replaces.
using MacroClock = std::tm (*)();
RPTDESIGNER_CORE_API MacroClock SetMacroClock(MacroClock clock);
}  // namespace pm::rptdesigner
