/*
 * Fills a tree with libraries and their models from one query and turns the picked model into a
 * repository path. RunAttachStandards sets the caption and runs the dialog; OnInitDialog loads the
 * tree, and OnOK checks the pick and builds m_strPath, which is handed out only on IDOK. The tree
 * and m_aNodes hold the same node pointers: the tree shows them, the list serves to find a library
 * by its object id. Class id 2 marks a library and 0 the placeholder line, and drawing, double
 * click and OnOK all branch on these values.
 */
#include "repository/repodialogs/attach_standards.h"

#include <string>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "reportdata/labelmap/labelmap.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/session_lists.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uikit/uibitmaps.h"

namespace {

constexpr UINT kTemplate = 20406;
constexpr int kIdTree = 58116;
constexpr UINT kIdsNothingSelected = 58117;
constexpr UINT kIdsLibrarySelected = 58118;
constexpr UINT kIdsCaptionNsm = 58121;
constexpr UINT kIdsCaptionDsm = 58122;
constexpr UINT kIdsNothingFound = 58123;
constexpr UINT kBmpLibrary = 20862;
constexpr UINT kBmpDefault = 20888;
constexpr int kLibraryClassId = 2;

// Falls back to the name itself when no label is known, so a line is not left blank for that
// reason.
std::string Label(const std::string& name) {
  const char* label = KWGetLabelFromName(name.c_str());
  return label != nullptr ? label : name;
}

LONG Number(HRTM table, HRTMROW row, const char* name) {
  return pm::repodialogs::CellNumber(table, row, name);
}
std::string Text(HRTM table, HRTMROW row, const char* name) {
  return pm::repodialogs::CellText(table, row, name);
}

// Loaded once from this library's resources and kept for the run.
CBitmap& SharedBitmap(UINT id) {
  // There are just two slots: any id other than the library's shares the second one, and the first
  // such id loaded stays in it.
  static CBitmap library, fallback;
  CBitmap& bitmap = id == kBmpLibrary ? library : fallback;
  // When a load fails the handle stays null, and the next call tries again.
  if (bitmap.GetSafeHandle() == nullptr)
    bitmap.LoadBitmap(id, pm::repodialogs::RepoDialogsModule());
  return bitmap;
}

}  // namespace

HBITMAP QNUILibraryModelTreeNode::GetBitmap() {
  // The placeholder line has no picture: a blank of one pixel stands in,
  // so that the tree draws nothing there.
  if (m_nClassId == 0) {
    // Made at the first request and shared by later ones. The four bytes are the single 32-bit
    // pixel.
    static const HBITMAP blank = [] {
      static const BYTE white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
      return CreateBitmap(1, 1, 1, 32, white);
    }();
    return blank;
  }
  return SharedBitmap(m_nClassId == kLibraryClassId ? kBmpLibrary : kBmpDefault).GetSafeHandle();
}

void QNUILibraryModelTree::OnLButtonDblClk(UINT flags, POINT pt) {
  const int line = GetCurSel();
  auto* node = line >= 0 ? dynamic_cast<QNUILibraryModelTreeNode*>(GetNode(line)) : nullptr;
  // No selected line and a library line go to the base class, which opens or closes the branch.
  // The placeholder is passed on to the owner like a model, and OnOK then closes the dialog as
  // cancelled.
  if (node == nullptr || node->m_nClassId == kLibraryClassId) {
    CKWTree::OnLButtonDblClk(flags, pt);
    return;
  }
  m_owner.OnTreeDoubleClick();
}

// The tree is given the dialog while that is still being built; it only stores the reference at
// this point.
QNUIStdAttachDlg::QNUIStdAttachDlg(CWnd* parent, DWORD modelKind)
    : CQNDialog(kTemplate, parent, 3), m_nModelKind(modelKind), m_tree(*this) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

// Clearing drops the pointers without deleting the nodes, which were handed to the tree.
QNUIStdAttachDlg::~QNUIStdAttachDlg() { m_aNodes.clear(); }

BOOL QNUIStdAttachDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  // The tree has to be tied to its control before LoadTree puts lines into it.
  m_tree.SubclassDlgItem(kIdTree, this);
  m_tree.UseWindowLines();
  LoadTree();
  // LoadTree leaves no lines without a current repository, without a result table or without rows.
  // In all these cases one line says that nothing was found.
  if (m_tree.GetLineCount() == 0) {
    auto* node = new QNUILibraryModelTreeNode(
        Label(pm::repodialogs::RepoDialogsText(kIdsNothingFound)).c_str(), 0, 0, 0);
    m_tree.Add(1, node);
    node->m_nTreeLevel = 1;
    m_aNodes.push_back(node);
    m_tree.Update();
  }
  if (!m_strCaption.empty()) SetWindowText(m_strCaption.c_str());
  return TRUE;
}

void QNUIStdAttachDlg::LoadTree() {
  // Tree and list are emptied together, so the search for a library can't meet nodes of an earlier
  // load.
  m_tree.Reset(TRUE);
  m_aNodes.clear();
  CQNBaseApp* app = QNGetBaseApp();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  if (repository == 0) return;
  CArray<CString> values{std::to_string(m_nModelKind)};
  HRTM table = QNQueryExecute(repository, "Client Based Models Map", &values, nullptr, 20);
  if (table == 0) return;
  const DWORD rows = rtm_get_nrows(table);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    auto* node =
        new QNUILibraryModelTreeNode(Label(Text(table, row, "Object Name")).c_str(),
                                     static_cast<int>(Number(table, row, "Class Id")),
                                     static_cast<DWORD>(Number(table, row, "Container Id")),
                                     static_cast<DWORD>(Number(table, row, "Object Id")));
    QNUILibraryModelTreeNode* library = nullptr;
    if (node->m_nContainerId != 0) {
      // Only rows already read are searched. A model is placed under its library when the
      // library's row came first; otherwise it goes to level 1.
      for (QNUILibraryModelTreeNode* n : m_aNodes) {
        if (n->m_nObjectId == node->m_nContainerId) {
          library = n;
          break;
        }
      }
    }
    if (library == nullptr) {
      m_tree.Add(1, node);
      node->m_nTreeLevel = 1;
    } else {
      // Under the library, after what it holds already.
      CKWTreeNode* after = library;
      // Walks to the last child so that models keep the order of the query. With children A and B
      // the new node goes after B; without children it goes directly after the library.
      for (CKWTreeNode* c = library->m_pFirstChild; c != nullptr; c = c->m_pNext) after = c;
      // A library on level 1 puts its models on level 2.
      const int level = library->m_nTreeLevel + 1;
      m_tree.Add(level, node, after);
      node->m_nTreeLevel = static_cast<WORD>(level);
    }
    m_aNodes.push_back(node);
  }
  rtm_delete(table);
  m_tree.Update();
}

// Accepts only a model. No selection or a library brings a message and leaves the dialog open for
// another pick.
void QNUIStdAttachDlg::OnOK() {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  const int line = m_tree.GetCurSel();
  auto* node = line >= 0 ? dynamic_cast<QNUILibraryModelTreeNode*>(m_tree.GetNode(line)) : nullptr;
  if (node == nullptr) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsNothingSelected).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (node->m_nClassId == kLibraryClassId) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsLibrarySelected).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The placeholder can't be attached, so accepting it is the same as cancelling.
  if (node->m_nClassId == 0) {
    OnCancel();
    return;
  }
  std::string library;
  // The node knows only its container's id, so the library's name comes from the node list. It
  // stays empty when no line has that id.
  for (QNUILibraryModelTreeNode* n : m_aNodes) {
    if (n->m_nObjectId == node->m_nContainerId) {
      library = n->m_strName;
      break;
    }
  }
  // An empty server is the current one.
  std::string server;
  if (CQNObject::m_CurrentServer != nullptr) server = CQNObject::m_CurrentServer->GetServerName();
  // Server S, library L and model M give S/L/M after the scheme. The slashes stay even when a part
  // is empty, so each part keeps its position.
  m_strPath = "Quillon://" + server + "/" + library + "/" + node->m_strName;
  EndDialog(IDOK);
}

// Clears the path, so that a caller reading it after a cancel finds no earlier pick.
void QNUIStdAttachDlg::OnCancel() {
  m_strPath.clear();
  EndDialog(IDCANCEL);
}

// Adds no entries of its own; messages go on to the base dialog's map.
const pm::platform::ui::MessageMap* QNUIStdAttachDlg::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{CQNDialog::GetMessageMap(), {}};
  return &map;
}

namespace pm::repodialogs {
// The caller's path is changed only on IDOK and keeps its old value otherwise.
INT_PTR RunAttachStandards(CWnd* parent, DWORD modelKind, std::string& path) {
  pm::platform::ScopedResourceHandle resources(RepoDialogsModule());
  QNUIStdAttachDlg dialog(parent, modelKind);
  dialog.m_strCaption =
      pm::repodialogs::RepoDialogsText(modelKind == 4 ? kIdsCaptionNsm : kIdsCaptionDsm);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) path = dialog.m_strPath;
  return result;
}
}  // namespace pm::repodialogs
