#pragma once
// CQNReportDef: a named report definition kept in the repository. Its
// definition text ("MiscDefinition") is written to the server in pieces of
// at most the object's longest text argument, cut so that no piece ends
// with a blank; renaming and deleting find the definition on the server by
// its name first.
#include <string>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

class REPOOBJECTS_API CQNReportDef : public CQNBaseObject {
 public:
  // An object of class CQNRepository::m_nReportDefClass.
  CQNReportDef(const char* name, CQNObject* owner, DWORD id);
  CQNReportDef(const CQNReportDef&) = delete;
  CQNReportDef& operator=(const CQNReportDef&) = delete;
  ~CQNReportDef() override;

  // "qn_ReportDef_New", then the definition text piece by piece.
  TVRRC ServerCreate() override;
  TVRRC ServerCreate(int) override { return ServerCreate(); }
  // "qn_ReportDef_Delete" of the definition found by name; 0 without a call
  // when none is found.
  TVRRC ServerDelete() override;
  // "qn_ReportDef_Rename" of the definition found by name; the object's own
  // name stays. 0 without a call when none is found.
  TVRRC ServerRename(const char* name);

  // "MiscDefinition" (the definition text) and "MiscName" as texts; other
  // names go to the base.
  TVRRC SetProperty(const char* name, int type, WORD length, const void* value) override;
  TVRRC GetProperty(const char* name, int type, WORD length, void* buffer) override;

  const std::string& Definition() const { return m_strDefinition; }

  // The pieces the definition text is sent in (each at most `longest`
  // characters; none ends with a blank unless its window is all blanks).
  static std::vector<std::string> SplitDefinition(const std::string& text, std::size_t longest);

 private:
  TVRRC ServerCreateDefinition();
  bool ServerGetReportId();

  std::string m_strDefinition;
  bool m_bHasDefinition = false;
};
