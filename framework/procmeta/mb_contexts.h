#pragma once
// The process meta-model's creation contexts: the repository id and the
// repository revision number a new object takes, and the templates that
// carry process model records (not owned) into the creation semantics.
#include <cstdint>

#include "framework/coremeta/gv_factory.h"
#include "procdata/core/ucid.h"
#include "procmeta_export.h"

class PROCMETA_API MBBaseFactoryContext : public GVFactoryContext {
 public:
  MBBaseFactoryContext() = default;
  MBBaseFactoryContext(const MBBaseFactoryContext&) = default;
  MBBaseFactoryContext& operator=(const MBBaseFactoryContext&) = default;
  ~MBBaseFactoryContext() override;

  // The context's own id, never null; all zero until set.
  const PtUCObjectId* GetQuillonId() const { return &m_xQuillonId; }
  // Copies the id; null gives a fresh GUID and the number 0.
  void SetQuillonId(const PtUCObjectId* id);
  void SetNextQNRevisionNo(unsigned long revision) {
    m_nNextQNRevisionNo = static_cast<std::uint32_t>(revision);
  }
  unsigned long GetNextQNRevisionNo() const { return m_nNextQNRevisionNo; }

 private:
  PtUCObjectId m_xQuillonId;
  std::uint32_t m_nNextQNRevisionNo = 0;
};

// One process model record for the new object's creation semantics.
template <class T>
class MBFactoryContextT : public MBBaseFactoryContext {
 public:
  explicit MBFactoryContextT(T* record) : m_pxRecord(record) {}
  MBFactoryContextT(const MBFactoryContextT&) = default;
  MBFactoryContextT& operator=(const MBFactoryContextT&) = default;
  ~MBFactoryContextT() override = default;
  T* GetRecord() const { return m_pxRecord; }

 private:
  T* m_pxRecord;
};

// Two records, either possibly null; the first is the one-record context's.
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

// Three records, any of them possibly null: for a diagram its page, diagram
// and node tree records.
template <class T1, class T2, class T3>
class MBTriplexFactoryCtxT : public MBDuplexFactoryCtxT<T1, T2> {
 public:
  MBTriplexFactoryCtxT(T1* first, T2* second, T3* third)
      : MBDuplexFactoryCtxT<T1, T2>(first, second), m_pxThird(third) {}
  MBTriplexFactoryCtxT(const MBTriplexFactoryCtxT&) = default;
  MBTriplexFactoryCtxT& operator=(const MBTriplexFactoryCtxT&) = default;
  ~MBTriplexFactoryCtxT() override = default;
  T3* GetThirdRecord() const { return m_pxThird; }

 private:
  T3* m_pxThird;
};

template <class T1, class T2, class T3, class T4>
class MBQuadFactoryCtxT : public MBTriplexFactoryCtxT<T1, T2, T3> {
 public:
  MBQuadFactoryCtxT(T1* first, T2* second, T3* third, T4* fourth)
      : MBTriplexFactoryCtxT<T1, T2, T3>(first, second, third), m_pxFourth(fourth) {}
  MBQuadFactoryCtxT(const MBQuadFactoryCtxT&) = default;
  MBQuadFactoryCtxT& operator=(const MBQuadFactoryCtxT&) = default;
  ~MBQuadFactoryCtxT() override = default;
  T4* GetFourthRecord() const { return m_pxFourth; }

 private:
  T4* m_pxFourth;
};

// Five records: a UDP value's value union and four integers, each given as
// the address of the value.
template <class T1, class T2, class T3, class T4, class T5>
class MBPentFactoryCtxT : public MBQuadFactoryCtxT<T1, T2, T3, T4> {
 public:
  MBPentFactoryCtxT(T1* first, T2* second, T3* third, T4* fourth, T5* fifth)
      : MBQuadFactoryCtxT<T1, T2, T3, T4>(first, second, third, fourth), m_pxFifth(fifth) {}
  MBPentFactoryCtxT(const MBPentFactoryCtxT&) = default;
  MBPentFactoryCtxT& operator=(const MBPentFactoryCtxT&) = default;
  ~MBPentFactoryCtxT() override = default;
  T5* GetFifthRecord() const { return m_pxFifth; }

 private:
  T5* m_pxFifth;
};
