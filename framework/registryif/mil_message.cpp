#include "framework/registryif/mil_message.h"

#include <optional>
#include <string>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"

MILInterface* MILInterface::c_pxSingleton = nullptr;
MILMessageImp* MILMessageImp::c_pxSingleton = nullptr;
KWTString MILMessageImp::c_zDefaultTitle;
MILMessage* MILMessage::c_pxSingleton = nullptr;

MILParameter::~MILParameter() = default;

namespace {

// registryif's resources join the class library's resource chain while it is
// loaded, so its message table is also found by number from elsewhere.
struct ExtensionModule {
  HINSTANCE handle;
  ExtensionModule() : handle(pm::platform::GetOrCreateModule("registryif")) {
    pm::platform::JoinResourceChain(handle);
  }
  ~ExtensionModule() { pm::platform::LeaveResourceChain(handle); }
};

ExtensionModule& Module() {
  static ExtensionModule module;
  return module;
}

[[maybe_unused]] const bool g_joined = (Module(), true);

// A message of this library's own table first, since other modules may use
// the same numbers, then the rest of the resource chain. Numbers above the
// 16 bits of a string id name no message.
std::optional<std::string> LoadMessage(unsigned id) {
  if (id > 0xFFFFu) return std::nullopt;
  if (auto text = pm::platform::LoadResourceString(Module().handle, id)) return text;
  return pm::platform::LoadResourceString(nullptr, id);
}

constexpr unsigned kApplicationTitle = 57344;
constexpr unsigned kInformationIcon = 64;
constexpr MILMessage::message_status kNoStatus = 4352;

}  // namespace

// --- host interface ------------------------------------------------------------------

long MILInterface::Register(MILImplementation* implementation) {
  if (c_pxSingleton == nullptr) c_pxSingleton = new MILInterface;
  if (implementation == nullptr) return 0;
  const long id = ++c_pxSingleton->m_lLastId;
  c_pxSingleton->m_xImplementations.insertKeyAndValue(id, implementation);
  return id;
}

MILImplementation* MILInterface::GetImplementation(long id) {
  if (c_pxSingleton == nullptr) return nullptr;
  MILImplementation* implementation = nullptr;
  c_pxSingleton->m_xImplementations.find(id, implementation);
  return implementation;
}

KWTBoolean MILInterface::ShowMessage(long id, long messageId, MILMessageParameter& parameters) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->ShowMessage(messageId, parameters) : KWTFalse;
}
KWTBoolean MILInterface::GetString(long id, long stringId, KWTString& text) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->GetString(stringId, text) : KWTFalse;
}
KWTBoolean MILInterface::GetInput(long id, long inputId, MILParameter& parameters) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->GetInput(inputId, parameters) : KWTFalse;
}
KWTBoolean MILInterface::SetBusyShort(long id, KWTBoolean on) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->SetBusyShort(on) : KWTFalse;
}
KWTBoolean MILInterface::SetBusyLong(long id, long a, long& b, MILProgressParameter& parameters) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->SetBusyLong(a, b, parameters) : KWTFalse;
}
KWTBoolean MILInterface::UpdateBusyLong(long id, long a, MILProgressParameter& parameters) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->UpdateBusyLong(a, parameters) : KWTFalse;
}
KWTBoolean MILInterface::KillBusyLong(long id, long a) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->KillBusyLong(a) : KWTFalse;
}
KWTBoolean MILInterface::GetRegistryValue(long id, long a, KWTString& b, KWTString& c,
                                          MILRegistryParameter& parameters) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->GetRegistryValue(a, b, c, parameters) : KWTFalse;
}
KWTBoolean MILInterface::SetRegistryValue(long id, long a, KWTString& b, KWTString& c,
                                          MILRegistryParameter& parameters, unsigned long d) {
  MILImplementation* i = GetImplementation(id);
  return i != nullptr ? i->SetRegistryValue(a, b, c, parameters, d) : KWTFalse;
}

// --- message box ------------------------------------------------------------------------

void MILMessageImp::Initialize(HWND owner) {
  if (c_pxSingleton == nullptr)
    c_pxSingleton = new MILMessageImp(owner);
  else
    c_pxSingleton->m_hOwner = owner;
}

int MILMessageImp::DisplayMessage(unsigned messageId, const char* suffix, unsigned style,
                                  const char* title) {
  std::optional<std::string> text = LoadMessage(messageId);
  if (!text) return 0;
  if (suffix != nullptr) *text += suffix;
  return DisplayMessage(text->c_str(), style, title);
}

int MILMessageImp::DisplayMessage(const char* text, unsigned style, const char* title) {
  if (title == nullptr) {
    if (c_zDefaultTitle.isNull()) {
      if (auto application = pm::platform::LoadResourceString(nullptr, kApplicationTitle))
        c_zDefaultTitle = application->c_str();
    }
    title = c_zDefaultTitle.data();
  }
  if (style == 0) style = kInformationIcon;
  return MessageBox(m_hOwner, text, title, style);
}

MILMessage::MILMessage() {
  // Nobody made the message box: one without an owner window serves.
  if (MILMessageImp::GetInstance() == nullptr) MILMessageImp::Initialize(nullptr);
  m_pxImp = MILMessageImp::GetInstance();
}

MILMessage* MILMessage::Instance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new MILMessage;
  return c_pxSingleton;
}

int MILMessage::DisplayMessage(unsigned messageId, const char* text, unsigned style,
                               const char* title, text_type kind) {
  MILMessage* self = Instance();
  if ((GetMessageStatus(messageId) & 1) != 0) return 0;  // switched off
  if (kind != 0) return self->m_pxImp->DisplayMessage(text, style, title);
  return self->m_pxImp->DisplayMessage(messageId, text, style, title);
}

MILMessage::message_status MILMessage::GetMessageStatus(unsigned messageId) {
  MILMessage* self = Instance();
  if (self->m_lGlobalStatus != 0) return self->m_lGlobalStatus;
  message_status stored = kNoStatus;
  self->m_xStatus.find(messageId, stored);
  return stored;
}

void MILMessage::SetMessageStatus(unsigned messageId, message_status status) {
  MILMessage* self = Instance();
  if (messageId == 0) {
    self->m_lGlobalStatus = status;
    return;
  }
  message_status current = kNoStatus;
  const bool stored = self->m_xStatus.find(messageId, current) == KWTTrue;
  auto store = [&](message_status s) { self->m_xStatus.insertKeyAndValue(messageId, s); };
  auto drop = [&] { self->m_xStatus.remove(messageId); };
  switch (status) {
    case 17:
      store(17);
      break;
    case 0:
      if (current == 256)
        store(17);
      else if (current == 1)
        drop();
      break;
    case 1:
      if (!stored)
        store(1);
      else if (current == 256)
        store(17);
      break;
    case 256:
      if (current == 17)
        store(256);
      else if (current == 1)
        drop();
      break;
    case kNoStatus:
      drop();
      break;
    default:
      break;  // every other combination changes nothing
  }
}

KWTBoolean MILStringMgr::Load(unsigned messageId, KWTString& text) {
  std::optional<std::string> found = LoadMessage(messageId);
  if (!found) return KWTFalse;
  text = found->c_str();
  return KWTTrue;
}
