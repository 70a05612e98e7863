/*
 * Expands a tree of macro items into text by asking a data butler for values. Execute runs the top
 * items with one interpreter; each item appends to that interpreter's output or sets its status
 * false, and guarded blocks and macros work in child interpreters whose output is copied up
 * afterwards. Blocks and macros own their parts, and Supercede moves those parts from one item to
 * another.
 */
#include "framework/macrolang/kwm_items.h"

#include <new>

KWMItemList::~KWMItemList() {
  while (!isEmpty()) delete removeFirst();
}

void KWMBaseLiteral::Interpret(KWMInterpreter& interpreter) {
  interpreter.GetOutput().append(GetSymbol());
}

// Parameter, item and iteration blocks are run by their owner through Evaluate; only conditional
// and propagating blocks may stand among interpreted items.
void KWMBaseBlock::Interpret(KWMInterpreter&) { throw KWM_EXUnexpected(); }

KWTBoolean KWMBaseBlock::Evaluate(KWMInterpreter& interpreter) {
  return interpreter.FullRun(m_xItems);
}

// The type is checked before anything is deleted, so a wrong argument leaves this block intact.
// The splice empties the other list, which keeps the items from being deleted twice.
void KWMBaseBlock::Supercede(KWMBaseItem& other) {
  auto* block = dynamic_cast<KWMBaseBlock*>(&other);
  if (block == nullptr) throw KWM_EXUnexpected();
  // Items this block held are deleted; the moved ones are now ours alone.
  while (!m_xItems.isEmpty()) delete m_xItems.removeFirst();
  m_xItems.items().splice(m_xItems.items().end(), block->m_xItems.items());
  KWMBaseItem::Supercede(other);
}

// A child runs the items while its status holds; its output counts only
// when it ends true.
static KWTBoolean RunGuardedBlock(KWMBaseBlock& block, KWMInterpreter& interpreter) {
  KWMInterpreter child(interpreter);
  KWTBoolean ok = child.GuardedRun(block.GetItemList());
  if (ok) interpreter.GetOutput().AppendList(child.GetOutput());
  return ok;
}

void KWMConditionalBlock::Interpret(KWMInterpreter& interpreter) {
  // The answer is dropped, so a failed block vanishes without affecting its surroundings; a
  // propagating block passes the failure on.
  RunGuardedBlock(*this, interpreter);
}

void KWMPropagatingBlock::Interpret(KWMInterpreter& interpreter) {
  if (!RunGuardedBlock(*this, interpreter)) interpreter.SetStatus(KWTFalse);
}

KWTBoolean KWMBaseMacro::EvaluateParameters(KWMInterpreter& child) {
  // Clears old output even when there is no block. The return value says whether parameters exist,
  // not whether evaluating them succeeded.
  child.Reset();
  if (!m_pxParameters) return KWTFalse;
  m_pxParameters->Evaluate(child);
  return KWTTrue;
}

void KWMBaseMacro::Supercede(KWMBaseItem& other) {
  auto* macro = dynamic_cast<KWMBaseMacro*>(&other);
  if (macro == nullptr) throw KWM_EXUnexpected();
  m_pxParameters = std::move(macro->m_pxParameters);
  KWMBaseItem::Supercede(other);
}

void KWMSubstitutionMacro::Interpret(KWMInterpreter& interpreter) {
  KWMInterpreter child(interpreter);
  KWTString result;
  KWTBoolean ok =
      EvaluateParameters(child)
          ? interpreter.GetButler().SubstituteValue(GetSymbol(), child.GetOutput(), result)
          : interpreter.GetButler().SubstituteValue(GetSymbol(), result);
  if (!ok)
    interpreter.SetStatus(KWTFalse);
  else if (!result.IsNull())
    interpreter.GetOutput().append(result);
}

void KWMIterationMacro::Interpret(KWMInterpreter& interpreter) {
  KWMInterpreter child(interpreter);
  KWMDataButler& butler = interpreter.GetButler();
  // The butler has to read the parameters during this call, since the same child's output is
  // cleared for every round.
  KWTBoolean ok = EvaluateParameters(child) ? butler.StartIteration(GetSymbol(), child.GetOutput())
                                            : butler.StartIteration(GetSymbol());
  if (!ok) {
    interpreter.SetStatus(KWTFalse);
    return;
  }
  while (butler.NextIteration(GetSymbol())) {
    // Without this, a macro lacking an iteration block would append its parameters as output in
    // each round.
    child.Reset();
    if (m_pxIteration) m_pxIteration->Evaluate(child);
    interpreter.GetOutput().AppendList(child.GetOutput());
  }
}

void KWMTempMacro::Interpret(KWMInterpreter&) { throw KWM_EXUnexpected(); }

KWMBaseItem* KWMItemFactory::MakeItem(int kind) const {
  switch (kind) {
    case IntegerLiteral:
      return new (std::nothrow) KWMIntegerLiteral;
    case StringLiteral:
      return new (std::nothrow) KWMStringLiteral;
    case SubstitutionMacro:
      return new (std::nothrow) KWMSubstitutionMacro;
    case IterationMacro:
      return new (std::nothrow) KWMIterationMacro;
    case ParameterBlock:
      return new (std::nothrow) KWMParameterBlock;
    case TempMacro:
      return new (std::nothrow) KWMTempMacro;
    case IterationBlock:
      return new (std::nothrow) KWMIterationBlock;
    case ConditionalBlock:
      return new (std::nothrow) KWMConditionalBlock;
    case PropagatingBlock:
      return new (std::nothrow) KWMPropagatingBlock;
    case ItemBlock:
      return new (std::nothrow) KWMItemBlock;
    default:
      return nullptr;
  }
}

void KWMParsedMacro::SetItemList(KWMBaseItem* item) {
  auto* block = dynamic_cast<KWMItemBlock*>(item);
  if (block == nullptr) throw KWM_EXUnexpected();
  while (!m_xItems.isEmpty()) delete m_xItems.removeFirst();
  m_xItems.items().splice(m_xItems.items().end(), block->GetItemList().items());
}

void KWMInterpreter::Reset() {
  m_xOutput.clear();
  m_eStatus = KWTTrue;
}

// Runs every item even after a failure. For a, failing macro, b, this outputs a and b and returns
// false; GuardedRun stops before b.
KWTBoolean KWMInterpreter::FullRun(KWMItemList& items) {
  Reset();
  for (KWMBaseItem* item : items.items()) item->Interpret(*this);
  return m_eStatus;
}

KWTBoolean KWMInterpreter::GuardedRun(KWMItemList& items) {
  Reset();
  for (KWMBaseItem* item : items.items()) {
    if (!m_eStatus) break;
    item->Interpret(*this);
  }
  return m_eStatus;
}

KWTBoolean KWMDataButler::Execute(KWMParsedMacro& macro) {
  KWMInterpreter interpreter(this);
  try {
    interpreter.FullRun(macro.GetItemList());
  } catch (const KWMAbortExecution&) {
    return KWTFalse;
  }
  KWTString result;
  for (const KWTString& s : interpreter.GetOutput().items()) result.append(s);
  m_xResult = result;
  return KWTTrue;
}
