/*
 * Starts add-ins through COM and keeps a controller for each under its upper-cased registered
 * name. A second dictionary leads from a command id to that name, so a lookup by id passes through
 * the name dictionary as well. The stored active and available lists are read afresh for each
 * operation that needs them, and the active list is rewritten when an add-in is registered or
 * unregistered. All state is static; the single instance matters because its destructor is what
 * terminates and deletes the controllers.
 */
#include "framework/addins/component_manager.h"

#include <string>
#include <vector>

#include "framework/addins/addin_dispatch.h"
#include "framework/registryif/mil_component_registry.h"
#include "platform/com/activation.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::addins::ThrowMessage;

CComponentManager* CComponentManager::m_pxComponentManager = nullptr;
std::unique_ptr<CComponentManager::ComponentDictionary> CComponentManager::m_ComponentDictionary;
std::unique_ptr<CComponentManager::CommandDictionary> CComponentManager::m_CommandDictionary;
// Last id given out. It is raised before use, so the first add-in gets 1 and 0 stays free to mean
// "no such add-in" in GetCommandID.
long CComponentManager::CommandId = 0;

namespace {

unsigned HashLong(const long& id) { return static_cast<unsigned>(id); }

KWTString Upper(const KWTString& text) {
  KWTString upper(text);
  upper.ToUpper();
  return upper;
}

// A copy of one of the component registry's lists; 16622 when it cannot be
// read (the registry's getter reuses its list on the next read).
std::vector<KWTString> ReadList(bool active) {
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  const KWTSList<KWTString>* list =
      active ? registry->GetActiveComponentInfo() : registry->GetAvailableComponentInfo();
  // The state is checked after the getter has run, so a failure met during this read is noticed
  // too.
  if (list == nullptr || registry->GetState() == MILComponentRegistry::failed)
    ThrowMessage(LoadMsgStr(kStrInvalidMissingExternalComponent));
  return std::vector<KWTString>(list->items().begin(), list->items().end());
}

// Replaces the whole stored list, so callers pass the complete set of names and not just a change.
void WriteActiveList(const std::vector<KWTString>& names) {
  KWTSList<KWTString> list;
  for (const KWTString& name : names) list.append(name);
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  registry->SetActiveComponentInfo(list);
  if (registry->GetState() == MILComponentRegistry::failed)
    ThrowMessage(LoadMsgStr(kStrFailureWhileAttemptingRegister));
}

}  // namespace

CComponentManager::~CComponentManager() {
  if (!m_ComponentDictionary) return;
  // The controllers are collected and the dictionary emptied before the first Terminate, so a
  // lookup made while add-ins are ending finds nothing instead of a deleted controller.
  std::vector<ControllerInterface*> controllers;
  for (auto& bucket : m_ComponentDictionary->storage().table())
    for (auto& slot : bucket) controllers.push_back(slot.entry.second);
  m_ComponentDictionary->clear();
  for (ControllerInterface* controller : controllers) {
    if (controller == nullptr) continue;
    // An add-in that fails to end is still let go.
    try {
      controller->Terminate();
    } catch (const CAddInError&) {
    }
    delete controller;
  }
}

CComponentManager* CComponentManager::GetInstance() {
  if (m_pxComponentManager == nullptr) m_pxComponentManager = new CComponentManager();
  return m_pxComponentManager;
}

// Returns the text between a label and the next ';', without surrounding spaces. In "Registered
// Name: Demo.AddIn; User Name: Demo;" the label "User Name:" is at 29 and its ';' at 44, so 5
// characters from 39, " Demo", are cut and trimmed to "Demo". The last element needs its ';' as
// well; a missing label or ';' throws with the whole entry, while a blank value gives an empty
// string.
KWTString CComponentManager::ExtractElement(const KWTString& entry, const KWTString& label) {
  const std::string text(entry.data());
  const std::size_t at = text.find(label.data());
  const std::size_t end = at == std::string::npos ? at : text.find(';', at + 1);
  if (at == std::string::npos || end == std::string::npos)
    ThrowMessage(LoadMsgStr1(kStrInvalidAddComponentsInformation, entry.data()));
  std::string value = text.substr(at + label.Length(), end - at - label.Length());
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return KWTString("");
  value = value.substr(first, value.find_last_not_of(' ') - first + 1);
  return KWTString(value.c_str());
}

void CComponentManager::Initialize() {
  GetInstance();
  m_ComponentDictionary = std::make_unique<ComponentDictionary>(&KWTString::Hash, 64);
  m_CommandDictionary = std::make_unique<CommandDictionary>(&HashLong, 64);
  const std::vector<KWTString> active = ReadList(true);
  const std::vector<KWTString> available = ReadList(false);
  // The active list's order decides the order of starting and so the command ids. An active name
  // without an available entry is passed over silently. An exception ends the loop, but add-ins
  // started before it stay started.
  for (const KWTString& name : active) {
    for (const KWTString& entry : available) {
      KWTString registered = ExtractElement(entry, KWTString("Registered Name:"));
      if (registered != name) continue;
      KWTString user = ExtractElement(entry, KWTString("User Name:"));
      // The user name serves as menu title too; a "Menu Title:" element in the entry is not read.
      InitializeComponent(registered, user, user);
    }
  }
}

// The controller enters the dictionaries only after the add-in was created and its Initialize
// succeeded. A failure before that releases what was made, then throws, and uses up no command id.
// Messages about loading or a missing method carry the name as the caller wrote it, not the
// upper-cased key.
void CComponentManager::InitializeComponent(const KWTString& registeredName,
                                            const KWTString& menuTitle, const KWTString& userName) {
  const KWTString key = Upper(registeredName);
  auto* controller = new ControllerInterface(key, menuTitle, userName);
  IDispatch* addIn = nullptr;
  HRESULT hr = pm::com::CreateInstanceByProgId(key.data(), CLSCTX_ALL, IID_IDispatch,
                                               reinterpret_cast<void**>(&addIn));
  if (FAILED(hr) || addIn == nullptr) {
    delete controller;
    ThrowMessage(LoadMsgStr1(kStrUnableLoadAddInComponent, registeredName.data()));
  }
  DISPID id = 0;
  if (!pm::addins::FindAddInMethod(addIn, "Initialize", id)) {
    addIn->Release();
    delete controller;
    ThrowMessage(LoadMsgStr2(kStrComponentDoesMethod, registeredName.data(), "Initialize"));
  }
  pm::addins::AddInCall call = pm::addins::CallAddInMethod(addIn, id, {}, true);
  if (call.raised) {
    addIn->Release();
    delete controller;
    ThrowMessage(call.description.c_str());
  }
  controller->SetCommandID(++CommandId);
  controller->SetAddIn(addIn);
  addIn->Release();
  // RegisterAddIn can get here without a prior Initialize, so the dictionaries are made on first
  // use.
  if (!m_ComponentDictionary)
    m_ComponentDictionary = std::make_unique<ComponentDictionary>(&KWTString::Hash, 64);
  if (!m_CommandDictionary)
    m_CommandDictionary = std::make_unique<CommandDictionary>(&HashLong, 64);
  m_ComponentDictionary->insertKeyAndValue(key, controller);
  // The id leads to the name, not to the controller, so removing the name from the other
  // dictionary is enough to make a lookup by id return null.
  m_CommandDictionary->insertKeyAndValue(CommandId, key);
}

ControllerInterface* CComponentManager::FindComponent(const KWTString& name) {
  GetInstance();
  if (!m_ComponentDictionary) return nullptr;
  ControllerInterface* controller = nullptr;
  return m_ComponentDictionary->find(Upper(name), controller) == KWTTrue ? controller : nullptr;
}

ControllerInterface* CComponentManager::FindComponent(long commandId) {
  if (!m_CommandDictionary) return nullptr;
  KWTString name;
  if (m_CommandDictionary->find(commandId, name) != KWTTrue) return nullptr;
  return FindComponent(name);
}

long CComponentManager::GetCommandID(const KWTString& name) {
  ControllerInterface* controller = FindComponent(Upper(name));
  return controller != nullptr ? controller->GetCommandID() : 0;
}

// The list is read first, so an unreadable one throws before an add-in is started. It is written
// last, so a failed start leaves the stored list as it was.
void CComponentManager::RegisterAddIn(const KWTString& registeredName, const KWTString& menuTitle,
                                      const KWTString& userName) {
  GetInstance();
  std::vector<KWTString> active = ReadList(true);
  InitializeComponent(registeredName, menuTitle, userName);
  active.push_back(registeredName);
  WriteActiveList(active);
}

// Takes over the controller and deletes it; the caller's pointer is dead afterwards. Null is
// ignored.
void CComponentManager::UnregisterAddIn(ControllerInterface* controller) {
  if (controller == nullptr) return;
  GetInstance();
  std::vector<KWTString> active = ReadList(true);
  const KWTString key = Upper(controller->GetRegName());
  for (auto it = active.begin(); it != active.end(); ++it) {
    // The stored list keeps names as they were registered while the controller holds the
    // upper-cased one, so both sides are compared in upper case.
    if (Upper(*it) == key) {
      active.erase(it);
      break;
    }
  }
  // Written before the add-in is touched: if this throws, the add-in is still running and can
  // still be found.
  WriteActiveList(active);
  if (m_ComponentDictionary) m_ComponentDictionary->remove(controller->GetRegName());
  controller->Terminate();
  delete controller;
}

void CComponentManager::GetAvailableComponentInfo(KWTHDict<KWTString, KWTString>& result) {
  // Cleared before reading, so after an exception the result holds no old entries, only those
  // added before the failure.
  result.clear();
  for (const KWTString& entry : ReadList(false))
    result.insertKeyAndValue(ExtractElement(entry, KWTString("Registered Name:")),
                             ExtractElement(entry, KWTString("User Name:")));
}

void CComponentManager::GetActiveComponentList(KWTHSetT<KWTString>& result) {
  result.clear();
  for (const KWTString& name : ReadList(true)) result.insert(name);
}

// Null until Initialize or a first registration. The dictionary stays owned here, and a later
// Initialize replaces it.
CComponentManager::ComponentDictionary* CComponentManager::GetComponentDictionary() {
  return m_ComponentDictionary.get();
}

// The dictionary is emptied but kept, so later lookups return null. Command ids run on from the
// last one given.
void CComponentManager::ShutDown() {
  delete m_pxComponentManager;
  m_pxComponentManager = nullptr;
  if (m_ComponentDictionary) m_ComponentDictionary->clear();
}

void CComponentManager::ResetForTests() {
  // Must come before the resets: the destructor reaches the controllers through the dictionary and
  // returns at once without it.
  ShutDown();
  m_ComponentDictionary.reset();
  m_CommandDictionary.reset();
  CommandId = 0;
}
