#include "framework/coremeta/gv_command.h"

#include "framework/coremeta/gv_object.h"

GVCommandHandler* GVCommandHandler::c_pxSingleton = nullptr;

GVCommand::~GVCommand() = default;

GVCommandUser::~GVCommandUser() = default;

GVExpungeCommand::GVExpungeCommand(GVObject* object)
    : m_pxObject(object), m_nId(object != nullptr ? object->GetId() : 0) {}

GVExpungeCommand::~GVExpungeCommand() = default;

KWTBoolean GVExpungeCommand::Do() {
  // The id is asked first: the pointer may name an object that is gone.
  if (m_pxObject != nullptr && GVObject::ResolveId(m_nId) == m_pxObject)
    m_pxObject->Expunge(KWTTrue);
  return KWTTrue;
}

namespace {
void ReleaseAll(KWTDList<GVCommand*>& list) {
  while (list.isEmpty() != KWTTrue) list.removeFirst()->RemoveReference();
}
}  // namespace

GVCommandHandler::~GVCommandHandler() {
  ReleaseAll(m_xQueue);
  ReleaseAll(m_xPending);
}

void GVCommandHandler::PostCommand(GVCommand& command) {
  command.AddReference();
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVCommandHandler();
  if (c_pxSingleton->m_nFlushing == 0)
    c_pxSingleton->m_xQueue.append(&command);
  else
    c_pxSingleton->m_xPending.append(&command);
}

void GVCommandHandler::FlushQueue() {
  GVCommandHandler* handler = c_pxSingleton;
  if (handler == nullptr || handler->m_nFlushing == 1) return;
  handler->m_nFlushing = 1;
  for (;;) {
    // The queue holds exactly the commands whose reference is not dropped
    // yet: a command leaves it only after its run.
    while (handler->m_xQueue.isEmpty() != KWTTrue) {
      GVCommand* command = handler->m_xQueue.first();
      try {
        command->Do();
      } catch (...) {
        handler->OnAbort();
        throw;
      }
      handler->m_xQueue.removeFirst();
      command->RemoveReference();
    }
    if (handler->m_xPending.isEmpty() == KWTTrue) break;
    handler->m_xQueue.items().splice(handler->m_xQueue.items().end(), handler->m_xPending.items());
  }
  handler->m_nFlushing = 0;
}

void GVCommandHandler::OnAbort() {
  ReleaseAll(m_xQueue);
  ReleaseAll(m_xPending);
  m_nFlushing = 0;
}

void DestroyCommandHandlerForTests() {
  delete GVCommandHandler::c_pxSingleton;
  GVCommandHandler::c_pxSingleton = nullptr;
}
