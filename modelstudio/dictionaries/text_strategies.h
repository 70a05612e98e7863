#pragma once
// The column strategies of free texts, the status, the junction type and
// the exchange flag. Each binds one column kind to one property interface
// of the row wrapper, taken at construction by a checked downcast (null
// when the wrapper lacks it: every operation then answers FALSE).
#include <functional>
#include <string>

#include "modelstudio/dictionaries/column_strategies.h"

class XVBaseUOWProp;
class XVBaseDefinitionProp;
class XVBaseNoteProp;
class XVBaseSourceProp;
class XVBaseAuthorProp;
class XVBaseStatusProp;
class XVBaseJunctionTypeProp;
class XVBaseTorFFlagProp;

namespace pm::dictionaries {
// The eight free-text columns share one pattern: the text as it stands in
// the cell goes to the setter (no trimming, no limit), any text is valid.
class TextColumnStrategy : public CXVBaseStrategy {
 public:
  using Getter = std::function<void(std::string&)>;
  using Setter = std::function<BOOL(std::string)>;
  TextColumnStrategy(CDictionaryCore* core, int kind, bool multiLine, bool bound, Getter get,
                     Setter set);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;

 private:
  bool m_bMultiLine;
  bool m_bBound;  // the wrapper has the interface
  Getter m_get;
  Setter m_set;
};
}  // namespace pm::dictionaries

class CXVFactsStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVFactsStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVObjectStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVObjectStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVDescriptionStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVDescriptionStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVConstraintsStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVConstraintsStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVDefinitionStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVDefinitionStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVNoteStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVNoteStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVSourceStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVSourceStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};
class CXVAuthorStrategy : public pm::dictionaries::TextColumnStrategy {
 public:
  CXVAuthorStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
};

// The status combo (14280): a named status by its code, any other text as
// the user's own status.
class CXVStatusStrategy : public CXVBaseStrategy {
 public:
  CXVStatusStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;

 private:
  XVBaseStatusProp* m_pStatus;
};

// The junction combo (14279): the type in the selection attribute 14312.
class CXVJunctionStrategy : public CXVBaseStrategy {
 public:
  CXVJunctionStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;

 private:
  XVBaseJunctionTypeProp* m_pJunction;
};

// The exchange check box: the object's flag says it is kept in this
// program only, the box shows the opposite.
class CXVArdelOnlyFlagStrategy : public CXVBaseStrategy {
 public:
  CXVArdelOnlyFlagStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override;

 private:
  XVBaseTorFFlagProp* m_pFlag;
};

namespace pm::dictionaries {
// The strategy of one of the classes above by class name; null for
// another name.
std::unique_ptr<CXVBaseStrategy> MakeTextStrategy(const std::string& className,
                                                  CDictionaryCore* core, XVBaseWrapper* wrapper);
}  // namespace pm::dictionaries
