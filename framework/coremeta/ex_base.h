#pragma once
// The framework's exceptions: programming errors and broken streams are
// thrown by value as one of these classes and caught by reference. Every
// exception carries a code; only EXDuplicateFactory has a standard message
// of its own (framework message 60505).
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coretools/kwt_reference.h"
#include "framework/coretools/kwt_string.h"

class GVFactoryContext;

class COREMETA_API EXMsgData : public KWTReference {
 public:
  ~EXMsgData() override;
};

class COREMETA_API EXBase {
 public:
  explicit EXBase(std::int32_t code) : m_nCode(code) {}
  EXBase(const EXBase&) = default;
  EXBase& operator=(const EXBase&) = default;
  // Virtual, so that a copy held through the base ends its own strings.
  virtual ~EXBase() = default;

  std::int32_t GetExceptionCode() const { return m_nCode; }
  // Shows the exception's standard message and answers the box's result;
  // the base shows nothing and answers 0.
  virtual int StandardMessage(EXMsgData* data) const;

 private:
  std::int32_t m_nCode;
};

class COREMETA_API EXProgrammer : public EXBase {
 public:
  explicit EXProgrammer(std::int32_t code) : EXBase(code) {}
};

class COREMETA_API EXUser : public EXBase {
 public:
  explicit EXUser(std::int32_t code) : EXBase(code) {}
};

class COREMETA_API EXDuplicateFactory : public EXProgrammer {
 public:
  explicit EXDuplicateFactory(std::int16_t type) : EXProgrammer(1), m_nType(type) {}
  std::int16_t GetType() const { return m_nType; }
  // Message 60505 with the type code appended, information style.
  int StandardMessage(EXMsgData* data) const override;

 private:
  std::int16_t m_nType;
};

class COREMETA_API EXDuplicateProperty : public EXProgrammer {
 public:
  EXDuplicateProperty() : EXProgrammer(2) {}
};

class COREMETA_API EXDuplicateResolution : public EXProgrammer {
 public:
  EXDuplicateResolution(void* registered, void* registering)
      : EXProgrammer(3), m_pxRegistered(registered), m_pxRegistering(registering) {}
  void* GetRegistered() const { return m_pxRegistered; }
  void* GetRegistering() const { return m_pxRegistering; }

 private:
  void* m_pxRegistered;
  void* m_pxRegistering;
};

class COREMETA_API EXDuplicateSemantic : public EXProgrammer {
 public:
  EXDuplicateSemantic(void* first, void* second)
      : EXProgrammer(4), m_pxFirst(first), m_pxSecond(second) {}
  void* GetFirst() const { return m_pxFirst; }
  void* GetSecond() const { return m_pxSecond; }

 private:
  void* m_pxFirst;
  void* m_pxSecond;
};

class COREMETA_API EXGenericObject : public EXProgrammer {
 public:
  EXGenericObject() : EXProgrammer(5) {}
};

class COREMETA_API EXInvalidIter : public EXProgrammer {
 public:
  EXInvalidIter() : EXProgrammer(6) {}
};

class COREMETA_API EXMissingFactory : public EXProgrammer {
 public:
  EXMissingFactory(std::int16_t type, GVFactoryContext* context)
      : EXProgrammer(7), m_nType(type), m_pxContext(context) {}
  std::int16_t GetType() const { return m_nType; }
  GVFactoryContext* GetContext() const { return m_pxContext; }

 private:
  std::int16_t m_nType;
  GVFactoryContext* m_pxContext;
};

class COREMETA_API EXMissingSemanticHandler : public EXProgrammer {
 public:
  explicit EXMissingSemanticHandler(std::int16_t type) : EXProgrammer(8), m_nType(type) {}
  std::int16_t GetType() const { return m_nType; }

 private:
  std::int16_t m_nType;
};

class COREMETA_API EXNoMapPointer : public EXProgrammer {
 public:
  EXNoMapPointer() : EXProgrammer(9) {}
};

class COREMETA_API EXNonOwnedObject : public EXProgrammer {
 public:
  EXNonOwnedObject() : EXProgrammer(10) {}
};

class COREMETA_API EXNullOwner : public EXProgrammer {
 public:
  EXNullOwner() : EXProgrammer(11) {}
};

class COREMETA_API EXRequiredProperty : public EXProgrammer {
 public:
  EXRequiredProperty(std::int16_t first, std::int16_t second)
      : EXProgrammer(12), m_nFirst(first), m_nSecond(second) {}
  std::int16_t GetFirst() const { return m_nFirst; }
  std::int16_t GetSecond() const { return m_nSecond; }

 private:
  std::int16_t m_nFirst;
  std::int16_t m_nSecond;
};

// An internal consistency failure: the detecting source unit's name, then
// the line text in that unit.
class COREMETA_API EXUnexpected : public EXProgrammer {
 public:
  EXUnexpected(KWTString unit, KWTString line);
  EXUnexpected(const EXUnexpected&);
  EXUnexpected& operator=(const EXUnexpected&);
  ~EXUnexpected() override;
  const KWTString& GetUnit() const { return m_xUnit; }
  const KWTString& GetLine() const { return m_xLine; }

 private:
  KWTString m_xUnit;
  KWTString m_xLine;
};

class COREMETA_API EXUnknownToken : public EXProgrammer {
 public:
  EXUnknownToken() : EXProgrammer(14) {}
};

class COREMETA_API EXMissingComparisonObject : public EXProgrammer {
 public:
  EXMissingComparisonObject() : EXProgrammer(15) {}
};

class COREMETA_API EXInvalidComparison : public EXProgrammer {
 public:
  EXInvalidComparison() : EXProgrammer(16) {}
};
