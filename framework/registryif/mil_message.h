#pragma once
// Numbered messages and the host interface. MILMessage shows a message of
// this library's message table in a message box unless it is switched off;
// MILInterface forwards requests to an implementation the hosting
// application registers (none registered: every request answers false).
// MILStringMgr loads a text of the message table. The singletons live until
// the process ends.
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"
#include "platform/core/wintypes.h"
#include "registryif_export.h"

class REGISTRYIF_API MILParameter {
 public:
  virtual ~MILParameter();
};

// The message arguments, the message box style (16 stop, 48 exclamation)
// and the answer the implementation fills.
class REGISTRYIF_API MILMessageParameter : public MILParameter {
 public:
  MILMessageParameter(long count, long style)
      : m_xArguments(count > 0 ? static_cast<std::size_t>(count) : 0), m_lStyle(style) {}
  KWTVectorT<KWTString>& GetArguments() { return m_xArguments; }
  const KWTVectorT<KWTString>& GetArguments() const { return m_xArguments; }
  long GetStyle() const { return m_lStyle; }
  long GetAnswer() const { return m_lAnswer; }
  void SetAnswer(long answer) { m_lAnswer = answer; }

 private:
  KWTVectorT<KWTString> m_xArguments;
  long m_lStyle;
  long m_lAnswer = 0;
};

class REGISTRYIF_API MILProgressParameter : public MILParameter {
 public:
  MILProgressParameter(int start, int end) : m_lStart(start), m_lEnd(end), m_lPosition(start) {}
  long m_lStart;
  long m_lEnd;
  long m_lPosition;
};

class REGISTRYIF_API MILRegistryParameter : public MILParameter {};

// What a host implements. The library never deletes an implementation.
class MILImplementation {
 public:
  virtual KWTBoolean ShowMessage(long messageId, MILMessageParameter& parameters) = 0;
  virtual KWTBoolean GetString(long stringId, KWTString& text) = 0;
  virtual KWTBoolean GetInput(long inputId, MILParameter& parameters) = 0;
  virtual KWTBoolean SetBusyShort(KWTBoolean on) = 0;
  virtual KWTBoolean SetBusyLong(long, long&, MILProgressParameter&) = 0;
  virtual KWTBoolean UpdateBusyLong(long, MILProgressParameter&) = 0;
  virtual KWTBoolean KillBusyLong(long) = 0;
  virtual KWTBoolean GetRegistryValue(long, KWTString&, KWTString&, MILRegistryParameter&) = 0;
  virtual KWTBoolean SetRegistryValue(long, KWTString&, KWTString&, MILRegistryParameter&,
                                      unsigned long) = 0;

 protected:
  ~MILImplementation() = default;
};

class REGISTRYIF_API MILInterface {
 public:
  // The new implementation's id (1, 2, ...); 0 for null.
  static long Register(MILImplementation* implementation);
  static KWTBoolean ShowMessage(long id, long messageId, MILMessageParameter& parameters);
  static KWTBoolean GetString(long id, long stringId, KWTString& text);
  static KWTBoolean GetInput(long id, long inputId, MILParameter& parameters);
  static KWTBoolean SetBusyShort(long id, KWTBoolean on);
  static KWTBoolean SetBusyLong(long id, long a, long& b, MILProgressParameter& parameters);
  static KWTBoolean UpdateBusyLong(long id, long a, MILProgressParameter& parameters);
  static KWTBoolean KillBusyLong(long id, long a);
  static KWTBoolean GetRegistryValue(long id, long a, KWTString& b, KWTString& c,
                                     MILRegistryParameter& parameters);
  static KWTBoolean SetRegistryValue(long id, long a, KWTString& b, KWTString& c,
                                     MILRegistryParameter& parameters, unsigned long d);

 private:
  friend struct RegistryIfReset;
  MILInterface() = default;
  static MILImplementation* GetImplementation(long id);
  static unsigned HashImplementation(const long& id) { return static_cast<unsigned>(id); }

  KWTHDict<long, MILImplementation*> m_xImplementations{HashImplementation, 64};
  long m_lLastId = 0;
  static MILInterface* c_pxSingleton;
};

// The message box behind MILMessage.
class REGISTRYIF_API MILMessageImp {
 public:
  // Makes the instance when there is none and sets its owner window.
  static void Initialize(HWND owner);
  static MILMessageImp* GetInstance() { return c_pxSingleton; }

  static KWTString c_zDefaultTitle;

 protected:
  friend class MILMessage;
  friend struct RegistryIfReset;
  // The message's text followed by the suffix; 0 and nothing shown when
  // the message table has no such message.
  int DisplayMessage(unsigned messageId, const char* suffix, unsigned style, const char* title);
  int DisplayMessage(const char* text, unsigned style, const char* title);

 private:
  explicit MILMessageImp(HWND owner) : m_hOwner(owner) {}
  HWND m_hOwner;
  static MILMessageImp* c_pxSingleton;
};

class REGISTRYIF_API MILMessage {
 public:
  using message_status = long;
  using text_type = long;

  // The message box's result, or 0 when nothing was shown (the message is
  // switched off, or missing).
  static int DisplayMessage(unsigned messageId, const char* text, unsigned style, const char* title,
                            text_type kind);
  static void SetMessageStatus(unsigned messageId, message_status status);
  static message_status GetMessageStatus(unsigned messageId);

 private:
  friend struct RegistryIfReset;
  MILMessage();
  static MILMessage* Instance();
  static unsigned HashMessageId(const unsigned& id) { return id; }

  MILMessageImp* m_pxImp;
  message_status m_lGlobalStatus = 0;
  KWTHDict<unsigned, message_status> m_xStatus{HashMessageId, 64};
  static MILMessage* c_pxSingleton;
};

class REGISTRYIF_API MILStringMgr {
 public:
  // The message table's text; false (text left alone) when there is none.
  static KWTBoolean Load(unsigned messageId, KWTString& text);
};
