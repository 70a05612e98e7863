#pragma once
// Items of a parsed macro and the interpreter that expands them over a data
// butler. Items are built only by the macro parser (kwmacro.h); copies of
// items, lists and parsed macros are refused because they would share the
// items they own.
#include <memory>

#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "macrolang_export.h"

class KWMInterpreter;

struct MACROLANG_API KWMExceptionBase {};
struct MACROLANG_API KWM_EXUnexpected : KWMExceptionBase {};
struct MACROLANG_API KWMAbortExecution {};

class MACROLANG_API KWMBaseItem {
 public:
  KWMBaseItem() = default;
  KWMBaseItem(const KWMBaseItem&) = delete;
  KWMBaseItem& operator=(const KWMBaseItem&) = delete;
  virtual void Interpret(KWMInterpreter& interpreter) = 0;
  virtual ~KWMBaseItem() = default;
  const KWTString& GetSymbol() const { return m_xSymbol; }

  // Takes over what the other item carries (here: a copy of its symbol).
  virtual void Supercede(KWMBaseItem& other) { m_xSymbol = other.m_xSymbol; }
  void SetSymbol(const KWTString& symbol) { m_xSymbol = symbol; }

 private:
  KWTString m_xSymbol;
};

class MACROLANG_API KWMItemList : public KWTDList<KWMBaseItem*> {
 public:
  KWMItemList() = default;
  KWMItemList(const KWMItemList&) = delete;
  KWMItemList& operator=(const KWMItemList&) = delete;
  // Deletes the items, front first.
  ~KWMItemList() override;
};

class MACROLANG_API KWMStringList : public KWTDList<KWTString> {
 public:
  void AppendList(const KWMStringList& other) {
    for (const KWTString& s : other.items()) append(s);
  }
};

class MACROLANG_API KWMBaseLiteral : public KWMBaseItem {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
};
class MACROLANG_API KWMStringLiteral : public KWMBaseLiteral {};
class MACROLANG_API KWMIntegerLiteral : public KWMBaseLiteral {};

class MACROLANG_API KWMBaseBlock : public KWMBaseItem {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
  // The block owns the item from now on.
  void Append(KWMBaseItem* item) { m_xItems.append(item); }
  void ClearItemList() { m_xItems.clear(); }
  KWMItemList& GetItemList() { return m_xItems; }
  // Full run of the items with the interpreter.
  KWTBoolean Evaluate(KWMInterpreter& interpreter);
  // The other must be a block: its items move here (its list is emptied).
  void Supercede(KWMBaseItem& other) override;

 private:
  KWMItemList m_xItems;
};
class MACROLANG_API KWMParameterBlock : public KWMBaseBlock {};
class MACROLANG_API KWMItemBlock : public KWMBaseBlock {};
class MACROLANG_API KWMIterationBlock : public KWMBaseBlock {};
class MACROLANG_API KWMConditionalBlock : public KWMBaseBlock {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
};
class MACROLANG_API KWMPropagatingBlock : public KWMBaseBlock {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
};

class MACROLANG_API KWMBaseMacro : public KWMBaseItem {
 public:
  // Deletes the previous parameter block and keeps this one.
  void SetParameterBlock(KWMParameterBlock* block) { m_pxParameters.reset(block); }
  KWMParameterBlock* GetParameterBlock() const { return m_pxParameters.get(); }
  // Evaluates the parameter block into the (child) interpreter; answers
  // whether the macro has one.
  KWTBoolean EvaluateParameters(KWMInterpreter& child);
  // The other must be a macro: its parameter block moves here.
  void Supercede(KWMBaseItem& other) override;

 private:
  std::unique_ptr<KWMParameterBlock> m_pxParameters;
};
class MACROLANG_API KWMSubstitutionMacro : public KWMBaseMacro {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
};
class MACROLANG_API KWMIterationMacro : public KWMBaseMacro {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
  void SetIterationBlock(KWMIterationBlock* block) { m_pxIteration.reset(block); }
  KWMIterationBlock* GetIterationBlock() const { return m_pxIteration.get(); }

 private:
  std::unique_ptr<KWMIterationBlock> m_pxIteration;
};
// Lives only while parsing.
class MACROLANG_API KWMTempMacro : public KWMBaseMacro {
 public:
  void Interpret(KWMInterpreter& interpreter) override;
};

class MACROLANG_API KWMItemFactory {
 public:
  enum KWMItemType {
    IntegerLiteral = 0,
    StringLiteral = 1,
    SubstitutionMacro = 2,
    IterationMacro = 3,
    ParameterBlock = 4,
    TempMacro = 5,
    IterationBlock = 6,
    ConditionalBlock = 7,
    PropagatingBlock = 8,
    ItemBlock = 9
  };
  // A new item of the kind, or null for any other kind or without memory.
  KWMBaseItem* MakeItem(int kind) const;
};

class MACROLANG_API KWMParsedMacro {
 public:
  KWMParsedMacro() = default;
  KWMParsedMacro(const KWMParsedMacro&) = delete;
  KWMParsedMacro& operator=(const KWMParsedMacro&) = delete;
  // The item must be a KWMItemBlock; its items move into the macro.
  void SetItemList(KWMBaseItem* item);
  KWMItemList& GetItemList() { return m_xItems; }

 private:
  KWMItemList m_xItems;
};

class KWMDataButler;

class MACROLANG_API KWMInterpreter {
 public:
  explicit KWMInterpreter(KWMDataButler* butler) : m_pxButler(butler) {}
  // A child: the same butler, empty output, status true.
  explicit KWMInterpreter(const KWMInterpreter& parent) : m_pxButler(parent.m_pxButler) {}
  KWMInterpreter& operator=(const KWMInterpreter&) = delete;

  void Reset();
  KWTBoolean FullRun(KWMItemList& items);
  KWTBoolean GuardedRun(KWMItemList& items);
  KWMDataButler& GetButler() const { return *m_pxButler; }
  KWMStringList& GetOutput() { return m_xOutput; }
  KWTBoolean GetStatus() const { return m_eStatus; }
  void SetStatus(KWTBoolean status) { m_eStatus = status; }

 private:
  KWMDataButler* m_pxButler;
  KWMStringList m_xOutput;
  KWTBoolean m_eStatus = KWTTrue;
};

class MACROLANG_API KWMDataButler {
 public:
  KWMDataButler() = default;
  KWMDataButler(const KWMDataButler&) = default;
  KWMDataButler& operator=(const KWMDataButler&) = default;
  virtual KWTBoolean SubstituteValue(const KWTString& name, KWMStringList& parameters,
                                     KWTString& result) = 0;
  virtual KWTBoolean SubstituteValue(const KWTString& name, KWTString& result) = 0;
  virtual KWTBoolean StartIteration(const KWTString& name, KWMStringList& parameters) = 0;
  virtual KWTBoolean StartIteration(const KWTString& name) = 0;
  virtual KWTBoolean NextIteration(const KWTString& name) = 0;
  virtual ~KWMDataButler() = default;

  // Runs the macro and joins its output into the result text; false when
  // the butler aborted the run (the result then stays as it was).
  KWTBoolean Execute(KWMParsedMacro& macro);
  const KWTString& GetResult() const { return m_xResult; }

 private:
  KWTString m_xResult;
};
