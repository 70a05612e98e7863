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

// Three records, any of them possibly null: for a diagram its page, diagram
// and node tree records.
template <class T1, class T2, class T3>
class MBTriplexFactoryCtxT : public MBBaseFactoryContext {
 public:
  MBTriplexFactoryCtxT(T1* first, T2* second, T3* third)
      : m_pxFirst(first), m_pxSecond(second), m_pxThird(third) {}
  MBTriplexFactoryCtxT(const MBTriplexFactoryCtxT&) = default;
  MBTriplexFactoryCtxT& operator=(const MBTriplexFactoryCtxT&) = default;
  ~MBTriplexFactoryCtxT() override = default;
  T1* GetFirstRecord() const { return m_pxFirst; }
  T2* GetSecondRecord() const { return m_pxSecond; }
  T3* GetThirdRecord() const { return m_pxThird; }

 private:
  T1* m_pxFirst;
  T2* m_pxSecond;
  T3* m_pxThird;
};
