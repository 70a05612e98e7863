#pragma once
// File > Import > Tevro (EAX) (25223): the open dialog of an
// entity/attribute exchange file with the three merge options of the import
// (template 385 inside the explorer-style dialog, 386 for the old style),
// and the command that runs it and imports the chosen file.
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/model.h"

class CEAXFileDialog : public CFileDialog {
 public:
  // The model the import goes into (null hides "Update by Name"), the
  // explorer style or the old one, and the filter.
  CEAXFileDialog(sModel* model, int explorer, const char* filter);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  // Stores the three options and accepts the name.
  BOOL OnFileNameOK() override;

 private:
  void OnImportAsNew();
  void OnUpdateByName();
  void OnHelpButton();

  sModel* m_pModel;
};

// Asks for the file and imports it into the current model: 0 without a
// current model, read_eax_file's answer when a file was read, 1 otherwise
// (cancelled, or a name with another extension).
int import_eax_dialog();

namespace pm::exchange {

// Installs the frame's 25223 and the arrow dictionary editor's Import.
void InstallEaxImportCommand();

}  // namespace pm::exchange
