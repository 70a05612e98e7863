#pragma once
// Deferred commands: counted objects posted now and run later, first posted
// first run, when somebody flushes the process-wide queue. Commands posted
// while a flush runs wait on a pending list and run in the same flush,
// batch after batch. The framework ships one kind, the expunge command.
#include "coremeta_export.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_reference.h"
#include "framework/coretools/kwt_string.h"

class GVObject;

class COREMETA_API GVCommand : public KWTReference {
 public:
  GVCommand() = default;
  GVCommand(const GVCommand&) = default;
  GVCommand& operator=(const GVCommand&) = default;
  // The command's work; its answer is not looked at by the queue.
  virtual KWTBoolean Do() = 0;

 protected:
  // A command ends only through its reference count.
  ~GVCommand() override;
};

// Holds one reference on a command for its own lifetime.
class COREMETA_API GVCommandUser : public KWTReferenceUser {
 public:
  explicit GVCommandUser(GVCommand& command) : KWTReferenceUser(command) {}
  ~GVCommandUser() override;
};

// Expunges an object when it still exists at the time the command runs.
class COREMETA_API GVExpungeCommand : public GVCommand {
 public:
  explicit GVExpungeCommand(GVObject* object);
  // True in every case, also when the object was gone or vetoed its end.
  KWTBoolean Do() override;

 protected:
  ~GVExpungeCommand() override;

 private:
  GVObject* m_pxObject;
  long m_nId;
};

class COREMETA_API GVCommandHandler {
 public:
  GVCommandHandler(const GVCommandHandler&) = delete;
  GVCommandHandler& operator=(const GVCommandHandler&) = delete;

  // Takes one reference on the command and queues it (on the pending list
  // while a flush runs); the first post makes the handler.
  static void PostCommand(GVCommand& command);
  // Runs the queue; does nothing without a handler or inside a running
  // flush. A command that throws ends the flush: it and every command not
  // yet run are released unrun, and the exception passes on.
  static void FlushQueue();
  // Null until the first post; never makes the handler.
  static GVCommandHandler* GetInstance() { return c_pxSingleton; }

  std::size_t GetQueueCount() const { return m_xQueue.entries(); }
  std::size_t GetPendingCount() const { return m_xPending.entries(); }
  long GetFlushing() const { return m_nFlushing; }

  static GVCommandHandler* c_pxSingleton;

 private:
  friend void DestroyCommandHandlerForTests();
  GVCommandHandler() = default;
  // Releases every command left in either list.
  ~GVCommandHandler();
  void OnAbort();

  KWTDList<GVCommand*> m_xQueue;
  KWTDList<GVCommand*> m_xPending;
  long m_nFlushing = 0;
};

// Ends the handler (the framework itself never does); used by the test reset.
COREMETA_API void DestroyCommandHandlerForTests();
