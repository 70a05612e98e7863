#pragma once
// The preview of an entity/attribute import's differences report before the
// import is committed: OK ("Accept") commits, Cancel abandons; the report
// can be saved as text into the "reportpath" folder.
#include <string>

#include "procdata/ui/text_editor.h"

class CVerifyEAXImportDlg : public XVTextFieldEditorDlg {
 public:
  // The report read-only under the editor and window captions; the save
  // dialog's default extension, filter and title.
  CVerifyEAXImportDlg(CWnd* parent, const char* text, const char* caption,
                      const char* windowCaption, const char* defaultExt, const char* filter,
                      const char* saveTitle);

  BOOL OnInitDialog() override;
  void OnSaveButton() override;
  void OnErrorInEditCtrl() override;

 private:
  std::string m_strDefExt;
  std::string m_strFilter;
  std::string m_strSaveTitle;
};
