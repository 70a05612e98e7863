#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/core/web_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/exclusive_file.h"
#include "platform/core/process.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/core/web_site.h"

namespace pm::reportnav::web {

namespace {
// Logged always, shown unless quiet.
void Warn(UINT id, const char* argument, bool quiet) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, argument);
  message->Log();
  if (!quiet) message->Display();
}

constexpr UINT kExportedProps[] = {kStrPageType,        kStrPageFile,     kStrPageFileSize,
                                   kStrPageTemplate,    kStrPageReport,   kStrPageResultSet,
                                   kStrPageDescription, kStrPageExported, kStrPageExportedBy};
constexpr UINT kTemplateProps[] = {kStrPageType,        kStrPageFile,      kStrPageFileSize,
                                   kStrPageDescription, kStrPageCreated,   kStrPageCreatedBy,
                                   kStrPageModified,    kStrPageModifiedBy};
constexpr UINT kPlainProps[] = {kStrPageType, kStrPageFile, kStrPageFileSize, kStrPageCreated,
                                kStrPageModified};

// Bounded: a folder that takes no new file stops the search.
constexpr int kTempFileTries = 1000;

void FormatFileTime(std::time_t t, std::string& out) {
  RtmTime time{};
  if (!LocalRtmTime(t, time)) return;
  char buffer[48];
  FormatLongDateTime(buffer, sizeof buffer, time);
  out = buffer;
}
}  // namespace

CWebPage::CWebPage(CHtmlElement* root) : root_(root) {}

CWebPage::~CWebPage() { Clear(); }

void CWebPage::Clear() {
  if (findDialog != nullptr) {
    WebDialogs().destroyFindDialog(findDialog);
    findDialog = nullptr;
  }
  if (site != nullptr) {
    CWebSite* owner = site;
    site = nullptr;
    owner->ForgetPage(this);
  }
  delete root_;
  root_ = nullptr;
  if (!tempFile_.empty()) {
    DeleteFile(tempFile_.c_str());
    tempFile_.clear();
  }
  modified = 0;
  foundElement = searchPosition = nullptr;
}

CWebPage* CWebPage::Parse(const char* sourceName, HtmlReader reader, void* source, bool quiet) {
  auto* root = new CHtmlElement(kTagRoot);
  CHtmlElement* current = root;
  for (;;) {
    WORD tagId = kTagForeign;
    CHtmlElement* element = nullptr;
    const WORD code = ReadHtmlToken(reader, source, tagId, element);
    if (code == kTokenEnd) break;
    if (code == kTokenSyntaxError) {
      delete element;
      delete root;
      Warn(kStrErrorReadingSource, sourceName != nullptr ? sourceName : "", quiet);
      return nullptr;
    }
    if (code == kTokenElement && element != nullptr) {
      while (current != root && element->IsImplicitEndOf(*current)) {
        current->SetOpen(false);
        current = current->Parent();
      }
      current->InsertChildren(element, true);
      if (element->TagRow() != nullptr && element->HasFlags(kElemOpen)) current = element;
    } else if (code == kTokenComponent && element != nullptr) {
      current->InsertChildren(element, true);
      if (element->HasFlags(kElemOpen)) current = element;
    } else if (code == kTokenEndTag || code == kTokenComponentEnd) {
      CHtmlElement* match = current->FindAncestorOrSelf(tagId);
      if (match != nullptr && match != root) {
        for (CHtmlElement* e = current; e != match; e = e->Parent()) e->SetOpen(false);
        match->SetOpen(false);
        current = match->Parent();
      }
    } else {
      delete element;
    }
  }
  return new CWebPage(root);
}

CWebPage* CWebPage::LoadFromFile(const char* path, bool quiet) {
  CHtmlFile source;
  if (!source.Open(path)) {
    Warn(kStrErrorOpeningSource, path != nullptr ? path : "", quiet);
    return nullptr;
  }
  CWebPage* page = Parse(source.Path().c_str(), ReadHtmlSource, &source, quiet);
  if (page == nullptr) return nullptr;
  source.GetFolder(page->folder);
  source.GetTitle(page->fileTitle);
  source.GetExtension(page->extension);
  page->fileTime = source.GetModifiedTime();
  return page;
}

CWebPage* CWebPage::LoadFromResource(const char* name, bool quiet) {
  CHtmlResource source;
  if (!source.Open(name)) {
    Warn(kStrHtmlResourceError, name != nullptr ? name : "", quiet);
    return nullptr;
  }
  return Parse(name, ReadHtmlSource, &source, quiet);
}

const std::string& CWebPage::GetTitle() {
  title_.clear();
  CHtmlElement* title = FindElement(kTagTitle, 0);
  // TITLE is not labelled by its content in the tag table, so its display
  // text alone would leave every page untitled: its text run counts too.
  if (title != nullptr && (!title->GetDisplayText(title_) || title_.empty()) &&
      title->FirstChild() != nullptr && title->FirstChild()->TagId() == kTagText) {
    CHtmlElementRun run(title->FirstChild());
    run.GetText(title_);
  }
  if (title == nullptr || title_.empty()) title_ = LoadBrowserString(kStrUntitled);
  return title_;
}

std::string CWebPage::GetName() {
  CHtmlElement* t = FindElement(kTagKwTemplate, 0);
  std::string name;
  if (t != nullptr && t->GetAttribute("NAME", name)) return name;
  return GetTitle();
}

bool CWebPage::GetBaseHref(std::string& out) const {
  CHtmlElement* base = FindElement(kTagBase, 0);
  if (base == nullptr || !base->GetAttribute("HREF", out)) out = folder;
  return true;
}

bool CWebPage::HasComponents() const {
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext())
    if (e->IsComponent()) return true;
  return false;
}

CHtmlElement* CWebPage::FindElement(WORD tag, int flags) const {
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext())
    if (e->TagId() == tag) return e;
  if (flags & 1) ReportMissingElement(tag);
  return nullptr;
}

CHtmlElement* CWebPage::FindNextElement(WORD tag, CHtmlElement* start, int flags) {
  if (start == nullptr) return nullptr;
  for (CHtmlElement* e = start->GetNext(); e != nullptr; e = e->GetNext())
    if (e->TagId() == tag) return e;
  if (flags & 1) ReportMissingElement(tag);
  return nullptr;
}

namespace {
bool AttributeMatches(const CHtmlElement& e, const char* attribute, const char* value) {
  if (attribute == nullptr || *attribute == '\0') return true;
  std::string have;
  const bool present = e.GetAttribute(attribute, have);
  const bool noValue = value == nullptr || *value == '\0';
  if (present && !have.empty()) return value != nullptr && CompareNoCase(have.c_str(), value) == 0;
  return noValue;
}
}  // namespace

CHtmlElement* CWebPage::FindElementByAttribute(WORD tag, const char* attribute, const char* value,
                                               int flags) const {
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext())
    if (e->TagId() == tag && AttributeMatches(*e, attribute, value)) return e;
  if (flags & 1) ReportMissingElement(tag);
  return nullptr;
}

CHtmlElement* CWebPage::FindComponent(WORD tag, const char* attribute, const char* value,
                                      int flags) const {
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext())
    if (e->TagId() == tag && e->IsComponent() && AttributeMatches(*e, attribute, value)) return e;
  if (flags & 1) {
    std::string name;
    if (CHtmlElement* t = FindElement(kTagKwTemplate, 0)) t->GetAttribute("NAME", name);
    const ComponentKind* kind = FindComponentKind(tag);
    std::string label = kind != nullptr ? LoadBrowserString(kind->label) : std::to_string(tag);
    auto* message = new CMessage(kStrNoEligibleComponent, kMessageWarning, kStyleOk, name.c_str(),
                                 label.c_str());
    message->Log();
    message->Display();
  }
  return nullptr;
}

void ReportMissingElement(WORD tag) {
  const HtmlTagInfo* row = FindTagById(tag);
  const std::string name = row != nullptr ? row->name : std::to_string(tag);
  auto* message = new CMessage(kStrHtmlElementMissing, kMessageWarning, kStyleOk, name.c_str());
  message->Log();
  message->Display();
}

bool CWebPage::GetHtml(CHtmlElement* start, std::string& out) const {
  out.clear();
  if (root_ == nullptr) return false;
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext()) e->SetFlags(kElemWritten, false);
  CHtmlElement* end = nullptr;
  if (start == nullptr) {
    start = root_;
  } else {
    std::vector<CHtmlElement*> before;
    for (CHtmlElement* s = start->PrevSibling(); s != nullptr; s = s->PrevSibling()) {
      if (s->FirstChild() != nullptr || (s->TagRow() != nullptr && !s->RowHas(kTagTextLevel)))
        break;
      before.insert(before.begin(), s);
    }
    for (CHtmlElement* s : before) {
      s->WriteStartTag(out);
      s->SetFlags(kElemWritten, true);
    }
    for (CHtmlElement* s = start->NextSibling(); s != nullptr; s = s->NextSibling())
      if (s->HasListed()) {
        end = s;
        break;
      }
    if (end == nullptr) end = start->Parent();
  }
  // Depth first from the start element up to the end of the range (with
  // the whole page, until the walk climbs above the root).
  CHtmlElement* e = start;
  for (;;) {
    e->SetFlags(kElemWritten, true);
    e->WriteStartTag(out);
    if (e->FirstChild() != nullptr) {
      e = e->FirstChild();
      continue;
    }
    e->WriteEndTag(out);
    for (;;) {
      if (e->NextSibling() != nullptr) {
        if (e->NextSibling() == end) return true;
        e = e->NextSibling();
        break;
      }
      e = e->Parent();
      if (e == nullptr || e == end) return true;
      e->WriteEndTag(out);
    }
  }
}

bool CWebPage::SaveAs(const char* path) {
  std::string text;
  GetHtml(nullptr, text);
  std::FILE* f =
      path != nullptr ? std::fopen(pm::platform::ResolvePathToWrite(path).c_str(), "wb") : nullptr;
  if (f == nullptr) {
    Warn(kStrHtmlOpenError, path != nullptr ? path : "", false);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fflush(f) != 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) Warn(kStrHtmlWriteError, path, false);
  return ok;
}

bool CWebPage::MakeTempFile() {
  if (!tempFile_.empty()) return true;
  std::string dir = folder;
  if (dir.empty()) {
    char buffer[4096];
    const DWORD n = GetTempPath(sizeof buffer, buffer);
    dir = n > 0 && n < sizeof buffer ? std::string(buffer, n) : "/tmp/";
  }
  if (dir.back() != '/') dir += '/';
  for (int n = 0; n < kTempFileTries; ++n) {
    const std::string path = dir + "$$kw_" + std::to_string(n) + ".htm";
    // Never through an existing file or link.
    if (pm::platform::ExclusiveFile::Create(path) != nullptr) {
      tempFile_ = path;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

std::string CWebPage::FilePath() const {
  std::string path = folder + "/" + fileTitle;
  if (!extension.empty()) path += "." + extension;
  return path;
}

bool CWebPage::ViewInBrowser() {
  if (folder.empty()) return false;
  const std::string path = FilePath();
  return reinterpret_cast<uintptr_t>(
             ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, 1)) != 0;
}

int CWebPage::CheckLinks() {
  bool invalid = false;
  for (CHtmlElement* e = root_; e != nullptr; e = e->GetNext()) {
    std::string name, value;
    if (!e->GetLinkAttribute(name, value)) continue;
    DWORD status = 0;
    if (!e->CheckLink(*this, status)) invalid = true;
  }
  if (!invalid) return 1;
  const std::string name = GetName();
  auto* message = new CMessage(kStrInvalidLinks, kMessageQuestion, kStyleYesNoCancel, name.c_str());
  message->Log();
  const WORD answer = message->Display();
  if (answer == 2) return 2;
  if (answer == 3) return 3;
  return WebDialogs().linksDialog(*this) ? 1 : 3;
}

bool CWebPage::Edit(CHtmlElement* element) { return WebDialogs().editPage(*this, element); }

void CWebPage::ShowFindDialog(void* owner) {
  void* dialog = WebDialogs().showFindDialog(*this, owner);
  if (dialog != nullptr) findDialog = dialog;
}

CHtmlElement* CWebPage::FindText(WORD kind, const std::string& text, CHtmlElement* start) {
  if (root_ == nullptr) return nullptr;
  if (searchDown) {
    for (CHtmlElement* e = (start != nullptr ? start : root_)->GetNext(); e != nullptr;
         e = e->GetNext())
      if (e->Matches(kind, text)) return foundElement = e;
    return nullptr;
  }
  CHtmlElement* e = start != nullptr ? start->GetPrevious() : root_->GetLastDescendant();
  for (; e != nullptr; e = e->GetPrevious())
    if (e != root_ && e->Matches(kind, text)) return foundElement = e;
  return nullptr;
}

void CWebPage::AddToHistory(const char* text) {
  if (text == nullptr) {
    currentHistory_ = -1;
    return;
  }
  for (size_t i = 0; i < history_.size(); ++i) {
    if (CompareNoCase(history_[i].c_str(), text) != 0) continue;
    if (i + 1 == history_.size()) {
      currentHistory_ = static_cast<int>(i);
      return;
    }
    history_.erase(history_.begin() + static_cast<long>(i));
    break;
  }
  history_.emplace_back(text);
  currentHistory_ = static_cast<int>(history_.size()) - 1;
}

const char* CWebPage::GetHistoryItem(int index) const {
  if (index < 0 || index >= HistoryCount()) return nullptr;
  return history_[static_cast<size_t>(index)].c_str();
}

const char* CWebPage::GetCurrentHistoryItem() const { return GetHistoryItem(currentHistory_); }

int CWebPage::GetPropertyCount() const {
  if (IsExportedPage()) return 9;
  if (IsTemplate()) return 8;
  return 5;
}

const UINT* CWebPage::GetPropertyIds() const {
  if (IsExportedPage()) return kExportedProps;
  if (IsTemplate()) return kTemplateProps;
  return kPlainProps;
}

bool CWebPage::GetPropertyName(int index, std::string& out) const {
  out.clear();
  if (index < 0 || index >= GetPropertyCount()) return false;
  bool found = false;
  out = LoadBrowserString(GetPropertyIds()[index], &found);
  return found;
}

int CWebPage::FindProperty(UINT id) const {
  for (int i = 0; i < GetPropertyCount(); ++i)
    if (GetPropertyIds()[i] == id) return i;
  return 0;
}

bool CWebPage::IsPropertyEditable(int index) const {
  return index >= 0 && index < GetPropertyCount() && GetPropertyIds()[index] == kStrPageDescription;
}

bool CWebPage::GetPropertyValue(int index, std::string& out) const {
  out.clear();
  if (index < 0 || index >= GetPropertyCount()) return false;
  const std::string file = FilePath();
  std::time_t modified = 0;
  std::uintmax_t size = 0;
  switch (GetPropertyIds()[index]) {
    case kStrPageType:
      out = LoadBrowserString(IsExportedPage() ? kStrExportedReport
                              : IsTemplate()   ? kStrTemplate
                                               : kStrNonHalvanePage);
      return true;
    case kStrPageFile:
      out = file;
      return true;
    case kStrPageFileSize:
      if (!FileStatus(file, nullptr, &size)) return false;
      out = std::to_string(static_cast<long>(size));
      return true;
    case kStrPageExported:
      if (!FileStatus(file, &modified, nullptr)) return false;
      FormatFileTime(modified, out);
      return true;
    case kStrPageTemplate: {
      CHtmlElement* t = FindElement(kTagKwTemplate, 0);
      return t != nullptr && t->GetAttribute("NAME", out);
    }
    case kStrPageReport:
    case kStrPageResultSet:
    case kStrPageDescription: {
      CHtmlElement* p = FindElement(kTagKwPage, 0);
      CHtmlElement* t = FindElement(kTagKwTemplate, 0);
      if (p != nullptr && p->GetAttribute("DESCRIPTION", out)) return true;
      if (t != nullptr) {
        t->GetAttribute("DESCRIPTION", out);
        return true;
      }
      return p != nullptr;
    }
    case kStrPageCreated: {
      CHtmlElement* t = FindElement(kTagKwTemplate, 0);
      if (t != nullptr) return t->GetAttributeTimeText("CREATE_TIME", out);
      // The file system keeps no creation time for us: the last write.
      if (!FileStatus(file, &modified, nullptr)) return false;
      FormatFileTime(modified, out);
      return true;
    }
    default:
      return false;
  }
}

// ---- runs ----

CHtmlElementRun::CHtmlElementRun(CHtmlElement* element, CHtmlElementTree* tree) : tree_(tree) {
  if (element == nullptr) return;
  if (element->TagId() != kTagText) {
    elements_.push_back(element);
    firstBlock_ = element;
    return;
  }
  CHtmlElement* startAt = element;
  for (CHtmlElement* s = element->GetPrevSiblingOrParent(); s != nullptr;
       s = s->GetPrevSiblingOrParent()) {
    s->MarkTextRun();
    if (!element->HasFlags(kElemInRun)) break;
    startAt = s;
  }
  startAt->MarkTextRun();
  for (CHtmlElement* e = startAt; e != nullptr; e = e->GetNext()) {
    if (e != startAt && !e->HasFlags(kElemInRun)) break;
    elements_.push_back(e);
  }
  for (CHtmlElement* e : elements_)
    if (e->TagRow() == nullptr || !e->RowHas(kTagTextLevel)) {
      firstBlock_ = e;
      break;
    }
}

bool CHtmlElementRun::GetText(std::string& out) const {
  out.clear();
  for (CHtmlElement* e : elements_) {
    std::string text;
    if (e->GetText(text) > 0) {
      DecodeHtmlEntities(text);
      out += text;
    }
  }
  return !out.empty();
}

void CHtmlElementRun::ShowInTree() const {
  if (tree_ != nullptr && firstBlock_ != nullptr) tree_->ShowElement(firstBlock_);
}

void CHtmlElementRun::RemoveFromTree() const {
  if (tree_ == nullptr) return;
  for (CHtmlElement* e : elements_) tree_->HideElement(e);
}

void CHtmlElementRun::MoveTo(CHtmlElement* target) {
  if (elements_.empty() || target == nullptr) return;
  if (elements_.size() == 1) {
    elements_[0]->Unlink();
    target->InsertBehind(elements_[0]);
    return;
  }
  Detach();
  CHtmlElement* chain = elements_[0];
  if (target->HasFlags(kElemExpanded))
    target->InsertChildren(chain, false);
  else
    chain->InsertAfter(target);
}

void CHtmlElementRun::Detach() {
  if (elements_.empty()) return;
  CHtmlElement* head = elements_[0];
  if (elements_.size() == 1 || head->Parent() == nullptr) {
    head->Unlink();
    return;
  }
  // The run's top-level elements are consecutive siblings: cut them out as
  // one chain.
  const int depth = head->GetDepth();
  CHtmlElement* last = head;
  for (CHtmlElement* e : elements_)
    if (e->GetDepth() == depth) last = e;
  CHtmlElement* parent = head->Parent();
  CHtmlElement* before = head->prev_;
  CHtmlElement* after = last->next_;
  if (before != nullptr)
    before->next_ = after;
  else
    parent->firstChild_ = after;
  if (after != nullptr) after->prev_ = before;
  for (CHtmlElement* e = head; e != nullptr; e = e->next_) {
    e->parent_ = nullptr;
    if (e == last) break;
  }
  head->prev_ = nullptr;
  last->next_ = nullptr;
}

void CHtmlElementRun::DeleteAll() {
  Detach();
  // The top-level elements own their descendants of the run.
  const int depth = elements_.empty() ? 0 : elements_[0]->GetDepth();
  std::vector<CHtmlElement*> tops;
  for (CHtmlElement* e : elements_)
    if (e->GetDepth() == depth) tops.push_back(e);
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    CHtmlElement* e = *it;
    e->Unlink();
    delete e;  // parentless: takes its children along
  }
  elements_.clear();
}

CHtmlElement* CHtmlElementRun::GetPrevious() const {
  return elements_.empty() ? nullptr : elements_.front()->GetPrevious();
}

CHtmlElement* CHtmlElementRun::GetNext() const {
  if (elements_.empty()) return nullptr;
  CHtmlElement* last = elements_.back();
  const int depth = elements_.front()->GetDepth();
  CHtmlElement* e = last->GetNext();
  while (e != nullptr && e->GetDepth() > depth &&
         std::find(elements_.begin(), elements_.end(), e) != elements_.end())
    e = e->GetNext();
  return e;
}

}  // namespace pm::reportnav::web
