#pragma once
// The status page: one of the four standard statuses or a free text, and
// the creation, user revision and system revision dates.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

// Template 505, which has no caption: the creator gives it (16109 "Status").
class CXVStatusPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 505 };
  enum {
    IDC_WORKING = 50600,
    IDC_DRAFT = 50601,
    IDC_RECOMMENDED = 50602,
    IDC_PUBLICATION = 50603,
    IDC_OTHER = 50604,
    IDC_OTHER_TEXT = 50605,
    IDC_DATE_PROMPT = 50606,
    IDC_DATES_GROUP = 50607,
    IDC_CREATION_LABEL = 50608,
    IDC_CREATION = 50609,
    IDC_REVISION_LABEL = 50610,
    IDC_REVISION = 50611,
    IDC_SYSTEM_LABEL = 50612,
    IDC_SYSTEM_DATE = 50613,
    IDC_NAME = 50614,
    IDC_NAME_LABEL = 50615,
  };
  // Status modes: none chosen yet, a standard status, a free text.
  enum { kNoStatus = 0, kStandard = 1, kFreeText = 2 };
  enum { kOtherCode = 4 };

  explicit CXVStatusPropPage(UINT captionId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nMode = kNoStatus;
  int m_nCode = -1;
  std::string m_strOther;      // the free-text edit
  std::string m_strKeptOther;  // the free text as last taken from the edit
  // The status as the object had it: one the user did not change is not
  // stored again (a status the page shows by default does not count as an edit).
  int m_nLoadedMode = kNoStatus;
  int m_nLoadedCode = -1;
  std::string m_strLoadedOther;
  std::string m_strCreation;
  std::string m_strRevision;
  std::string m_strSystemDate;
  std::string m_strDatePrompt;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowStatus();
  void ChooseFreeText();
  void ClearFreeText();
  void OnStandardStatus(UINT id);
  void OnOther();
  void OnOtherKillFocus();

  CXVEdit m_otherEdit;
  CXVEdit m_creationEdit;
  CXVEdit m_revisionEdit;
};
