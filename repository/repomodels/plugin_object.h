#pragma once
// CQNPluginObject: the repository object by which a client application
// stands for one of its model objects. It takes its name from the client
// (GetPluginName) and is the context of the objects below it, all of which
// hang on one chain. CQNPluginIterator walks that context tree in pre-order:
// each object of the chain, then (through a nested iterator) its own tree.
#include <string>
#include <string_view>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/iterator.h"

class REPOOBJECTS_API CQNPluginObject : public CQNBaseObject {
 public:
  // With a factory context the parent id becomes the context object's id
  // (0 without one) and the parent relation 0.
  CQNPluginObject(unsigned short classId, CQNFactoryContext* context, const char* name,
                  CQNObject* contextObject, DWORD id);
  ~CQNPluginObject() override;

  using CQNObject::CompareIdentity;
  TVRCOMP CompareIdentity(CQNFactoryContext* context) override {
    return CQNObject::CompareIdentity(context);
  }
  TVRCOMP CompareIdentity(CQNObject* other) override { return CQNObject::CompareIdentity(other); }
  CQNObject* Clone() override = 0;
  // One chain for every class: the object's own anchor.
  CQNObject** GetContextChainAnchor(SHORT) override { return &m_pContextChainAnchor; }
  // A new CQNPluginIterator (owned by the caller).
  CQNIterator* GetIterator(unsigned short classId, long flags) override;
  // The client's name cut to its first 127 characters; valid until the
  // next call on the same object.
  const char* GetName() override;
  // The text a GetName answer holds, as C text, for a client name: its
  // first 127 characters up to the first NUL.
  static std::string_view NameAsGiven(std::string_view clientName);

  // --- Operations added here, in their order ---
  virtual void* GetClientObject() { return nullptr; }
  virtual void SwitchContext(CQNObject* context) { CQNObject::SwitchContext(context); }
  virtual std::string GetPluginName() = 0;

  CQNObject* GetContextChainHead() const { return m_pContextChainAnchor; }

 private:
  std::string m_strNameCache;
  CQNObject* m_pContextChainAnchor = nullptr;
};

namespace pm::repomodels {
// Whether the object is a plug-in object. The cast's answer is the same
// for every object of one type, so it is kept per type: walks and the
// identity pairing ask it of every object of a model.
REPOOBJECTS_API bool IsPluginObject(CQNObject* object);
}  // namespace pm::repomodels

class REPOOBJECTS_API CQNPluginIterator : public CQNIterator {
 public:
  static constexpr WORD kWalkStarted = 0x0001;

  CQNPluginIterator(CQNObject* owner, unsigned short classId, long flags);
  // Deletes the nested iterator.
  ~CQNPluginIterator() override;
  const char* GetClassName() override { return "Plugin Iterator"; }

  void Initialize(int mode) override;
  int Yields(unsigned short) override { return 1; }
  using CQNIterator::Get;
  CQNObject* Get() override;

 private:
  void DeleteNested();

  WORD m_nWalkState = 0;
  CQNObject* m_pNext = nullptr;
  CQNIterator* m_pNestedWalk = nullptr;
};
