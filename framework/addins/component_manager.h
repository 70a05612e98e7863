#pragma once
// The add-in component manager: starts every add-in the user made active
// that the machine lists as available, gives each a command id (1, 2, ...,
// never reused), and finds a started add-in by its registered name (any
// case) or its command id. Failures throw CAddInError with the text of the
// main program's message.
#include <memory>

#include "addinhost_export.h"
#include "framework/addins/addin_controller.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"

class ADDINHOST_API CComponentManager {
 public:
  using ComponentDictionary = KWTHDict<KWTString, ControllerInterface*>;
  using CommandDictionary = KWTHDict<long, KWTString>;

  CComponentManager(const CComponentManager&) = delete;
  CComponentManager& operator=(const CComponentManager&) = delete;
  // Ends every started add-in ("Terminate", then its controller).
  virtual ~CComponentManager();

  static CComponentManager* GetInstance();
  static void Initialize();
  static ControllerInterface* FindComponent(const KWTString& name);
  static ControllerInterface* FindComponent(long commandId);
  static long GetCommandID(const KWTString& name);
  static void RegisterAddIn(const KWTString& registeredName, const KWTString& menuTitle,
                            const KWTString& userName);
  static void UnregisterAddIn(ControllerInterface* controller);
  static void GetAvailableComponentInfo(KWTHDict<KWTString, KWTString>& result);
  static void GetActiveComponentList(KWTHSetT<KWTString>& result);
  static ComponentDictionary* GetComponentDictionary();
  static void ShutDown();

  // For tests: forgets the dictionaries and restarts the command ids.
  static void ResetForTests();

 private:
  CComponentManager() = default;
  static KWTString ExtractElement(const KWTString& entry, const KWTString& label);
  static void InitializeComponent(const KWTString& registeredName, const KWTString& menuTitle,
                                  const KWTString& userName);

  static CComponentManager* m_pxComponentManager;
  static std::unique_ptr<ComponentDictionary> m_ComponentDictionary;
  static std::unique_ptr<CommandDictionary> m_CommandDictionary;
  static long CommandId;
};
