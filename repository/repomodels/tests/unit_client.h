#pragma once
// A small client application of the repository layer: a class factory that
// owns one persistence-unit class and a few object classes, all plug-in
// objects, and whose unit builds its objects from an in-memory model
// (texts, numbers, references, containers three levels deep).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_object.h"
#include "repository/repomodels/update_script.h"

namespace unit_client {

// Class ids of the client's catalogue.
inline constexpr SHORT kLibraryClass = 40;
inline constexpr SHORT kUnitClass = 60;
inline constexpr SHORT kFolderClass = 61;  // a container
inline constexpr SHORT kItemClass = 62;
// The text property that carries an object's name through the server (set
// by a client unit that gives its objects origin ids).
inline constexpr unsigned kLabelProperty = 59;

// What the client does with changes the repository cancels: when set, it
// takes the reversal itself (an incremental interface that changes
// nothing), so that the layer builds a fresh unit from its model.
inline bool g_clientTakesReversals = false;
struct ModelObject;
// The model the next unit the factory makes takes (then emptied), and a
// client that cannot hand its model over once.
inline std::vector<ModelObject>& NextModel() {
  static std::vector<ModelObject> model;
  return model;
}
inline bool g_failNextRetrieve = false;

// What the client does with a restored property when it takes reversals
// (none: nothing).
inline std::function<void(CQNObject*, DWORD)>& RestorePropertyHook() {
  static std::function<void(CQNObject*, DWORD)> hook;
  return hook;
}

class NullIncremental : public QNOIncrementalUpdateI {
 public:
  void BeginUpdate() override {}
  void RecreateObject(const BYTE*, CQNObject*, const CString&) override {}
  void RemoveObject(const BYTE*) override {}
  void EndUpdate() override {}
  void RestoreProperty(const BYTE*, CQNObject* object, DWORD property) override {
    if (RestorePropertyHook()) RestorePropertyHook()(object, property);
  }
};

// An object of the client: its name is its own plug-in name. The user may
// do anything but create, change or delete objects whose names begin with
// "Denied".
class ClientObject : public CQNPluginObject {
 public:
  ClientObject(unsigned short classId, CQNFactoryContext* context, const char* name,
               CQNObject* contextObject, DWORD id)
      : CQNPluginObject(classId, context, name, contextObject, id) {}
  CQNObject* Clone() override { return nullptr; }
  std::string GetPluginName() override { return CQNBaseObject::GetName(); }
  int HasPermission(unsigned short, CQNUpdate*) override {
    const char* name = CQNBaseObject::GetName();
    return name != nullptr && std::string(name).rfind("Denied", 0) == 0 ? 0 : 1;
  }
  using CQNPluginObject::HasPermission;
  // A loaded label names the object.
  TVRRC SetPhysicalProp(unsigned id, const char* value, int index, int append) override {
    const TVRRC rc = CQNPluginObject::SetPhysicalProp(id, value, index, append);
    if (id == kLabelProperty && value != nullptr) SetName(value);
    return rc;
  }
  using CQNPluginObject::SetPhysicalProp;
  void* CreateIncrementalUpdateInterface() override {
    return g_clientTakesReversals ? new NullIncremental() : nullptr;
  }
  const char* GetClassName() override {
    switch (GetClass()) {
      case kUnitClass:
        return "Process Model";
      case kFolderClass:
        return "Folder";
      case kItemClass:
        return "Item";
      default:
        return className.c_str();
    }
  }
  // Whether the object stands for an object of the client (else a save's
  // DestroyUnattachedObjects frees it).
  int IsClientObjectAttached() override { return attached ? 1 : 0; }
  std::string className = "Thing";
  bool attached = false;
};

// One object of the in-memory model.
struct ModelObject {
  SHORT classId = kItemClass;
  std::string name;
  int parent = -1;  // index of the containing object; -1: the unit
  std::vector<std::pair<unsigned, std::string>> texts;
  std::vector<std::pair<unsigned, DWORD>> numbers;
  std::vector<std::pair<unsigned, int>> references;  // property, index of the target
  bool attached = false;                             // see ClientObject::attached
};

class ClientUnit : public ClientObject, public CQNPersistenceUnit {
 public:
  ClientUnit(CQNFactoryContext* context, const char* name, CQNObject* contextObject, DWORD id)
      : ClientObject(kUnitClass, context, name, contextObject, id), CQNPersistenceUnit(context) {}
  ~ClientUnit() override = default;

  CQNObject* GetObjectA() override { return this; }
  bool FilterContainer(CQNObject*) override { return filterContainers; }
  int PostObjectLoad() override { return ++postObjectLoads; }
  void PostRetrieveFromServer(CQNFactoryContext*) override { ++postRetrieves; }
  void NotifySaveAsPending() override {}
  // The copy the layer makes after a partial save takes the model.
  void CopyState(CQNPersistenceUnit* other) override {
    if (auto* unit = dynamic_cast<ClientUnit*>(other)) {
      model = unit->model;
      hashRefs = unit->hashRefs;
      sideEffects = unit->sideEffects;
      originIds = unit->originIds;
    }
  }
  // Builds the model's objects in a fresh resolver; with origin ids each
  // object gets one made from its name. With side effects every build adds
  // one more object (a client reporting changes it was not asked for).
  int RetrieveFromClient() override {
    if (g_failNextRetrieve) {
      g_failNextRetrieve = false;
      return 0;
    }
    if (sideEffects != nullptr) {
      ModelObject side;
      side.name = "Side" + std::to_string((*sideEffects)++);
      side.parent = model.empty() ? -1 : 0;
      model.push_back(side);
    }
    SetResolver(new CQNRefResolver(this));
    // Paired by origin id, the image lists the unit's own object too, as
    // the stored image does.
    if (hashRefs)
      GetResolver()->SetRefInfo(GetId(), GetContext() != nullptr ? GetContext()->GetId() : 0, this);
    std::vector<CQNObject*> made;
    for (const ModelObject& m : model) {
      CQNObject* context = m.parent < 0 ? static_cast<CQNObject*>(this) : made[m.parent];
      CQNFactoryContext fc(static_cast<unsigned short>(m.classId), m.name.c_str(), 0);
      auto* o =
          new ClientObject(static_cast<unsigned short>(m.classId), &fc, m.name.c_str(), context, 0);
      o->attached = m.attached;
      made.push_back(o);
      if (originIds) {
        BYTE origin[20] = {};
        std::size_t h = std::hash<std::string>()(m.name);
        for (int b = 0; b < 20; ++b) origin[b] = static_cast<BYTE>((h >> ((b % 8) * 8)) + b + 1);
        o->SetOriginId(origin);
        o->SetPhysicalProp(kLabelProperty, m.name.c_str(), -1, 1);
      }
      for (const auto& [id, text] : m.texts) o->SetPhysicalProp(id, text.c_str(), -1, 1);
      for (const auto& [id, value] : m.numbers) o->SetPhysicalProp(id, value, -1, 1);
      GetResolver()->SetRefInfo(0, context->GetId(), o);
    }
    for (std::size_t i = 0; i < model.size(); ++i)
      for (const auto& [id, target] : model[i].references)
        made[i]->SetPhysicalProp(id, made[static_cast<std::size_t>(target)], -1, 1, 0);
    return 1;
  }

  int UsesHashRefs() override { return hashRefs ? 1 : 0; }

  std::vector<ModelObject> model;
  bool originIds = false;
  // Pair the images by origin id (the script's hashed path).
  bool hashRefs = false;
  int* sideEffects = nullptr;
  bool filterContainers = false;
  int postObjectLoads = 0;
  int postRetrieves = 0;
};

class ClientFactory : public CQNClassFactory {
 public:
  bool OwnsClass(SHORT classId) override { return classId >= kUnitClass && classId <= kItemClass; }
  // Loaded objects are made on no chain: the resolver links them, and the
  // unit gives back the use of their making when it goes.
  using CQNClassFactory::CreateObject;
  CQNObject* CreateObject(SHORT classId, CQNObject*, CQNFactoryContext* made) override {
    return new ClientObject(static_cast<unsigned short>(classId), nullptr,
                            made != nullptr ? made->m_strName.c_str() : "", nullptr,
                            made != nullptr ? made->m_nId : 0);
  }
  CQNPersistenceUnit* CreatePersistenceUnit(SHORT, CQNFactoryContext* made,
                                            CQNObject* context) override {
    auto* unit = new ClientUnit(made, made != nullptr ? made->m_strName.c_str() : "", context,
                                made != nullptr ? made->m_nId : 0);
    if (!NextModel().empty()) {
      unit->model.swap(NextModel());
      NextModel().clear();
      unit->originIds = true;
    }
    ++unitsMade;
    return unit;
  }
  CQNPhysicalProperty* CreateProperty(CQNPropFactoryContext* context) override {
    auto* c = dynamic_cast<CQNPhysPropFactCtx*>(context);
    return c != nullptr ? new CQNPhysicalProperty(c->m_pHandler, c->m_nValue) : nullptr;
  }
  int unitsMade = 0;
};

}  // namespace unit_client
