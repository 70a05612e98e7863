#include "reports/reportnav/web/dialogs/core/page_tree.h"

#include <algorithm>
#include <cctype>

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {
namespace {

constexpr size_t kTextCut = 48;
constexpr size_t kTextLimit = 60;
constexpr UINT kStrAnyText = 6332;
constexpr const char* kSaveFolderKey = "web-page save folder";

}  // namespace

void CWebPageTreeRows::SetPage(CWebPage* page) {
  rows_.clear();
  if (page_ != nullptr)
    for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
      e->SetFlags(kElemShownInTree, false);
  page_ = page;
  if (page_ == nullptr || page_->Root() == nullptr) return;
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
    e->SetFlags(kElemShownInTree, false);
  for (CHtmlElement* c = page_->Root()->FirstChild(); c != nullptr; c = c->NextSibling()) {
    c->SetFlags(kElemExpanded, true);
    ShowElement(c);
  }
}

void CWebPageTreeRows::InsertRow(CHtmlElement* element) {
  // After the row of the nearest element before it that has one.
  for (CHtmlElement* e = element->GetPrevious(); e != nullptr; e = e->GetPrevious()) {
    if (!e->HasFlags(kElemShownInTree)) continue;
    const int at = IndexOfElement(e);
    if (at >= 0) {
      rows_.insert(rows_.begin() + at + 1, element);
      element->SetFlags(kElemShownInTree, true);
      return;
    }
  }
  rows_.insert(rows_.begin(), element);
  element->SetFlags(kElemShownInTree, true);
}

void CWebPageTreeRows::ShowElement(CHtmlElement* element) {
  if (element == nullptr || !element->IsListed()) return;
  if (!element->HasFlags(kElemShownInTree)) {
    for (CHtmlElement* a = element->Parent(); a != nullptr && a->Parent() != nullptr;
         a = a->Parent()) {
      if (a->HasFlags(kElemShownInTree) && a->HasFlags(kElemExpanded)) break;
      if (!a->RowHas(kTagTextLevel)) {
        a->SetFlags(kElemExpanded, true);
        ShowElement(a);
        break;  // showing the ancestor shows its own ancestors
      }
    }
    if (!element->HasFlags(kElemShownInTree)) InsertRow(element);
  }
  if (element->HasFlags(kElemExpanded)) ShowChildren(element);
}

void CWebPageTreeRows::ShowChildren(CHtmlElement* element) {
  const int level = element->GetIndent();
  const int depth = element->GetDepth();
  for (CHtmlElement* e = element->GetNext(); e != nullptr && e->GetDepth() > depth;
       e = e->GetNext())
    if (e->GetIndent() == level + 1 && !e->HasFlags(kElemShownInTree)) ShowElement(e);
}

void CWebPageTreeRows::HideElement(CHtmlElement* element) {
  if (element == nullptr) return;
  const int depth = element->GetDepth();
  for (CHtmlElement* e = element->GetNext(); e != nullptr && e->GetDepth() > depth;
       e = e->GetNext()) {
    const int at = IndexOfElement(e);
    if (at >= 0) rows_.erase(rows_.begin() + at);
    e->SetFlags(kElemShownInTree, false);
  }
  const int at = IndexOfElement(element);
  if (at >= 0) rows_.erase(rows_.begin() + at);
  element->SetFlags(kElemShownInTree, false);
}

void CWebPageTreeRows::Toggle(CHtmlElement* element) {
  if (element == nullptr || !element->HasNonTextChildren()) return;
  if (element->HasFlags(kElemExpanded)) {
    const int depth = element->GetDepth();
    for (CHtmlElement* e = element->GetNext(); e != nullptr && e->GetDepth() > depth;
         e = e->GetNext()) {
      const int at = IndexOfElement(e);
      if (at >= 0) rows_.erase(rows_.begin() + at);
      e->SetFlags(kElemShownInTree, false);
    }
    element->SetFlags(kElemExpanded, false);
  } else {
    element->SetFlags(kElemExpanded, true);
    ShowChildren(element);
  }
}

void CWebPageTreeRows::Resync() {
  for (size_t i = rows_.size(); i-- > 0;)
    if (!rows_[i]->IsListed()) {
      rows_[i]->SetFlags(kElemShownInTree, false);
      rows_.erase(rows_.begin() + static_cast<long>(i));
    }
  if (page_ == nullptr) return;
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext()) {
    if (e->HasFlags(kElemShownInTree) || !e->IsListed()) continue;
    CHtmlElement* listed = e->FindListedAncestor();
    if (listed == nullptr || listed->HasFlags(kElemExpanded)) ShowElement(e);
  }
}

int CWebPageTreeRows::IndexOfElement(const CHtmlElement* element) const {
  const auto it = std::find(rows_.begin(), rows_.end(), element);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

std::string CWebPageTreeRows::RowLabel(const CHtmlElement& element) {
  std::string label;
  element.GetLabel(label);
  std::string name;
  if (element.GetAttribute("NAME", name)) label += " " + name;
  return label;
}

std::string CWebPageTreeRows::RowDisplayText(const CHtmlElement& element) {
  std::string text;
  if (element.GetDisplayText(text) && text.size() > kTextCut) {
    size_t cut = kTextLimit;
    for (size_t i = kTextCut; i < kTextLimit && i < text.size(); ++i)
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        cut = i;
        break;
      }
    if (cut < text.size()) text = text.substr(0, cut) + "...";
  }
  return text;
}

std::string CWebPageTreeRows::RowText(const CHtmlElement& element) {
  const std::string label = RowLabel(element);
  const std::string text = RowDisplayText(element);
  if (label.empty()) return text;
  return text.empty() ? label : label + " " + text;
}

std::vector<TreeRowLines> CWebPageTreeRows::ConnectorLines(const std::vector<int>& levels) {
  std::vector<TreeRowLines> lines(levels.size());
  // From the last row up: later[k] tells whether a row of level k follows
  // before any row of a lower level.
  std::vector<char> later;
  for (size_t i = levels.size(); i-- > 0;) {
    const size_t level = static_cast<size_t>(std::max(0, levels[i]));
    if (later.size() <= level) later.resize(level + 1, 0);
    TreeRowLines& row = lines[i];
    row.up = i > 0;
    row.down = later[level] != 0;
    row.child = i + 1 < levels.size() && levels[i + 1] > levels[i];
    row.through.assign(later.begin(), later.begin() + static_cast<long>(level));
    // This row ends the runs of the deeper levels and starts its own.
    std::fill(later.begin() + static_cast<long>(level) + 1, later.end(), 0);
    later[level] = 1;
  }
  return lines;
}

bool CWebPageTreeRows::CanDelete(const CHtmlElement& element) {
  return element.TagRow() != nullptr && !element.RowHas(kTagStructural);
}

bool CWebPageTreeRows::CanDrop(CHtmlElement& dragged, CHtmlElement& target, bool copying) {
  if (dragged.HasAncestorOrSelf(kTagHeadId) != target.HasAncestorOrSelf(kTagHeadId)) return false;
  return copying || &dragged != &target;
}

CHtmlElement* CWebPageTreeRows::DeleteElement(CHtmlElement* element) {
  if (element == nullptr || !CanDelete(*element)) return nullptr;
  CHtmlElementRun run(element, this);
  if (run.Elements().empty()) return nullptr;
  CHtmlElement* before = run.Elements().front()->GetPrevious();
  CHtmlElement* firstChild = element->FirstChild();
  const bool keepsChildren = !element->RowHas(kTagOwnsContent) && firstChild != nullptr;
  run.RemoveFromTree();
  if (run.Elements().size() == 1) {
    // Deleted in place: an element that does not own its content hands its
    // children to its parent.
    delete element;
  } else {
    run.DeleteAll();
  }
  if (keepsChildren) {
    const int level = firstChild->GetIndent();
    for (CHtmlElement* e = firstChild; e != nullptr && e->GetIndent() >= level; e = e->GetNext())
      if (e->GetIndent() == level) ShowElement(e);
  }
  Resync();
  if (page_ != nullptr) page_->modified = 1;
  for (CHtmlElement* e = before != nullptr ? before->GetNext()
                                           : (page_ != nullptr ? page_->Root() : nullptr);
       e != nullptr; e = e->GetNext())
    if (e->HasFlags(kElemShownInTree)) return e;
  return page_ != nullptr ? page_->Root() : nullptr;
}

CHtmlElement* CWebPageTreeRows::Drop(CHtmlElement* dragged, CHtmlElement* target, bool copying) {
  if (dragged == nullptr || target == nullptr || !CanDrop(*dragged, *target, copying))
    return nullptr;
  CHtmlElement* shown = dragged;
  if (dragged->RowHas(kTagTextLike)) {
    // A text run always moves, whole.
    CHtmlElementRun run(dragged, this);
    run.RemoveFromTree();
    run.MoveTo(target);
    if (run.FirstBlock() != nullptr) {
      run.ShowInTree();
      if (page_ != nullptr) page_->modified = 1;
      return run.FirstBlock();
    }
  } else if (copying) {
    shown = dragged->CloneTree();
    const int depth = shown->GetDepth();
    shown->SetFlags(kElemShownInTree, false);
    for (CHtmlElement* e = shown->GetNext(); e != nullptr && e->GetDepth() > depth;
         e = e->GetNext())
      e->SetFlags(kElemShownInTree, false);
    target->InsertBehind(shown);
  } else {
    HideElement(dragged);
    dragged->Unlink();
    target->InsertBehind(dragged);
  }
  ShowElement(shown);
  if (page_ != nullptr) page_->modified = 1;
  return shown;
}

CHtmlElement* FindNextInPage(CWebPage& page, WORD kind, const std::string& text) {
  const bool any =
      text.empty() || CompareNoCase(text.c_str(), LoadBrowserString(kStrAnyText).c_str()) == 0;
  page.AddToHistory(any ? nullptr : text.c_str());
  const char* current = page.GetCurrentHistoryItem();
  const std::string search = any || current == nullptr ? std::string() : current;
  CHtmlElement* from = page.searchPosition;
  for (CHtmlElement* hit = page.FindText(kind, search, from); hit != nullptr;
       hit = page.FindText(kind, search, hit)) {
    if (CHtmlElement* listed = hit->FindListed()) {
      page.foundElement = listed;
      page.searchPosition = hit;
      return listed;
    }
  }
  page.searchPosition = nullptr;
  page.foundElement = nullptr;
  return nullptr;
}

bool AsksForTemplate(const CWebPage& page) { return page.HasComponents() && !page.IsTemplate(); }

PageFinish FinishPageEdit(
    CWebPage& page,
    const std::function<bool(const std::string& proposed, std::string& chosen)>& saveAs) {
  if (!page.modified) return PageFinish::kClose;
  std::string folder = page.folder;
  if (folder.empty()) folder = BrowserApp().GetProfileString(kSaveFolderKey);
  const std::string proposed = folder.empty() ? page.fileTitle : folder + "/" + page.fileTitle;
  std::string chosen;
  if (!saveAs || !saveAs(proposed, chosen) || chosen.empty()) return PageFinish::kStayOpen;
  const size_t slash = chosen.find_last_of("/\\");
  if (chosen.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
    chosen += ".htm";
  const int links = page.CheckLinks();
  if (links == 2) return PageFinish::kCancelled;
  // A page that could not be written stays open, unsaved changes and all.
  if (!page.SaveAs(chosen.c_str())) return PageFinish::kStayOpen;
  page.modified = 0;
  if (slash != std::string::npos)
    BrowserApp().WriteProfileString(kSaveFolderKey, chosen.substr(0, slash).c_str());
  return PageFinish::kClose;
}

}  // namespace pm::reportnav::web
