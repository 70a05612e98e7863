#pragma once
// Reading the records of a process creation context in a creation
// semantic, and the contexts of two and five records that the dictionary
// classes are made with. An integer record travels as the address of an
// int the caller holds.
#include "framework/coremeta/gv_object_sem.h"
#include "framework/procmeta/mb_contexts.h"

// Two records: the first as in MBFactoryContextT, then the second.
template <class T1, class T2>
class MBDuplexFactoryCtxT : public MBFactoryContextT<T1> {
 public:
  MBDuplexFactoryCtxT(T1* first, T2* second) : MBFactoryContextT<T1>(first), m_pxSecond(second) {}
  MBDuplexFactoryCtxT(const MBDuplexFactoryCtxT&) = default;
  MBDuplexFactoryCtxT& operator=(const MBDuplexFactoryCtxT&) = default;
  ~MBDuplexFactoryCtxT() override = default;
  T1* GetFirstRecord() const { return this->GetRecord(); }
  T2* GetSecondRecord() const { return m_pxSecond; }

 private:
  T2* m_pxSecond;
};

// Five records; a UDP value takes its value and four integers.
template <class T1, class T2, class T3, class T4, class T5>
class MBPentFactoryCtxT : public MBDuplexFactoryCtxT<T1, T2> {
 public:
  MBPentFactoryCtxT(T1* first, T2* second, T3* third, T4* fourth, T5* fifth)
      : MBDuplexFactoryCtxT<T1, T2>(first, second),
        m_pxThird(third),
        m_pxFourth(fourth),
        m_pxFifth(fifth) {}
  MBPentFactoryCtxT(const MBPentFactoryCtxT&) = default;
  MBPentFactoryCtxT& operator=(const MBPentFactoryCtxT&) = default;
  ~MBPentFactoryCtxT() override = default;
  T3* GetThirdRecord() const { return m_pxThird; }
  T4* GetFourthRecord() const { return m_pxFourth; }
  T5* GetFifthRecord() const { return m_pxFifth; }

 private:
  T3* m_pxThird;
  T4* m_pxFourth;
  T5* m_pxFifth;
};

namespace pm::pmeta {

// The creation context of the semantic's firing as a context of class C;
// null for another kind (or no context).
template <class C>
C* ContextAs(GVObjectSemContext* context) {
  return context != nullptr ? dynamic_cast<C*>(context->GetFactoryContext()) : nullptr;
}

}  // namespace pm::pmeta
