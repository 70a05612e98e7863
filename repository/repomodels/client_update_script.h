#pragma once
// CQNClientUpdateScript: the client-side companion of an update script. A
// class may derive from both; otherwise script and companion are linked both
// ways (CQNUpdateScript::SetQNClientUpdateScript and SetQNUpdateScript).
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNUpdateScript;

class REPOOBJECTS_API CQNClientUpdateScript {
 public:
  CQNClientUpdateScript() = default;
  CQNClientUpdateScript(const CQNClientUpdateScript&) = delete;
  CQNClientUpdateScript& operator=(const CQNClientUpdateScript&) = delete;
  virtual ~CQNClientUpdateScript();
  virtual TVRRC PreServerExecute() { return 0; }
  virtual TVRRC WindowExecute(HWND, int) { return 0; }

  // The linked script; without one this object itself when it is a script.
  CQNUpdateScript* GetQNUpdateScript();
  void SetQNUpdateScript(CQNUpdateScript* script) { m_pUpdateScript = script; }

 protected:
  CQNUpdateScript* m_pUpdateScript = nullptr;
};
