#pragma once
// The small edits of the property pages: CXVEdit tells its page of every
// change of its text; CXVNumEdit takes back any change that leaves a text
// that is not a number.
#include <string>

#include "platform/qt/qt_controls.h"

class CXVEdit : public CEdit {
 public:
  CXVEdit() = default;
  // Its own EN_CHANGE: a program page's OnDataChanged, or a platform page's
  // SetModified; in any other parent nothing. The parent is told as well.
  BOOL OnReflectedCommand(WORD code) override;
};

class CXVNumEdit : public CEdit {
 public:
  // allowNegative exactly 1: one leading minus sign is accepted.
  CXVNumEdit(BOOL decimalMode, int allowNegative);
  BOOL OnReflectedCommand(WORD code) override;

  // Whether the text is a number in this edit's mode (the check of each
  // change): blanks, an optional sign, then digits (with the separators of
  // the international settings in decimal mode, the decimal one once).
  BOOL IsNumberText(const std::string& text) const;

 private:
  BOOL m_bDecimal;
  int m_nAllowNegative;
  std::string m_strAccepted;  // the text as of the last accepted change
  bool m_bUndoing = false;
};
