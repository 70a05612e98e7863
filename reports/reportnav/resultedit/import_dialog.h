#pragma once
// "Import to Data Browser": the import source (a comma-separated file, a
// browser result-set file, the active model), the file chosen for it, and
// the import node that takes the result sets read.
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav::resultedit {

inline constexpr UINT IDD_IMPORT = 6427;
inline constexpr int IDC_IMPORT_SOURCES = 1239;
inline constexpr int IDC_IMPORT_DESCRIPTION = 1238;

struct CImportSource {
  UINT name = 0;
  UINT description = 0;
  UINT filter = 0;
  UINT extension = 0;
};
// The sources, in list order: "CSV file", "BRS file", "Active model".
const std::vector<CImportSource>& ImportSources();

// Reads the file of the source (0 CSV, 1 BRS) into a result-set table; 0
// after the message (6453 the file cannot be opened, 6445 it cannot be
// read), or silently for an empty file.
HRTM ReadImportFile(int source, const std::string& path);
// Hangs the result sets under the display folder as an import node and
// expands it; answers the node (shown and selected when it cannot be
// populated) and its first result node (null when none).
CBrowseNode* AttachImport(const std::string& path, HRTM resultSet, CBrowseNode** first);

class CImportDlg : public CDialog {
 public:
  // What the frame does with the first result of an import (csv: a
  // comma-separated file, else a result-set file).
  using ShowImported = std::function<void(CBrowseNode* child, bool csv)>;
  explicit CImportDlg(CWnd* parent = nullptr, ShowImported show = nullptr)
      : CDialog(IDD_IMPORT, parent), m_show(std::move(show)) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // The file the source's open-file dialog chose (tests set it).
  using ChooseFile = std::function<bool(const CImportSource& source, std::string& path)>;
  void SetFileChooser(ChooseFile choose) { m_choose = std::move(choose); }

 private:
  void OnSelChange();
  int SelectedSource() const;
  void SavePosition();
  ShowImported m_show;
  ChooseFile m_choose;
};

}  // namespace pm::reportnav::resultedit
