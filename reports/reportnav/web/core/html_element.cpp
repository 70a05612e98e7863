/*
 * Implements the nodes of a page's element tree: plain tags, text and comments, and report
 * components kept as HTML comments. Elements are joined by parent, first child and sibling
 * pointers, and GetNext walks them in document order, which the searches, text runs and content
 * deletion build on. The row of the tag table decides much of an element's behaviour, such as how
 * it is written, shown and destroyed. Attributes live in two vectors whose positions must match.
 * The insert methods take whole sibling chains, so an element has to be unlinked before it is put
 * elsewhere.
 */
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/web_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/liveness_lock.h"
#include "platform/core/trim.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/core/web_site.h"

namespace pm::reportnav::web {

// Compares names without case and returns the first match. The pointer leads into attributes and
// holds until that list changes.
const std::string* ExportValues::FindAttribute(const std::string& name) const {
  for (const auto& [n, v] : attributes)
    if (CompareNoCase(n.c_str(), name.c_str()) == 0) return &v;
  return nullptr;
}

namespace {
// GetTextPtr returns a reference, so the empty text needs an object that outlives the call.
const std::string kEmpty;

// The value in double quotes, or single ones when it holds a double quote;
// a value holding both kinds has its double quotes written as references
// so that it cannot leave its attribute.
void AppendQuotedValue(std::string& out, const std::string& value) {
  // For example a"b is written as 'a"b', while a"b'c becomes "a&quot;b'c".
  const bool dq = value.find('"') != std::string::npos;
  const bool sq = value.find('\'') != std::string::npos;
  if (dq && !sq) {
    out += '\'';
    out += value;
    out += '\'';
    return;
  }
  out += '"';
  if (dq) {
    for (char c : value) {
      if (c == '"')
        out += "&quot;";
      else
        out += c;
    }
  } else {
    out += value;
  }
  out += '"';
}
}  // namespace

// ---- construction ----

CHtmlElement::CHtmlElement(WORD tagId) {
  tagId_ = tagId;
  // An id without a row leaves the name empty, and an element without a name writes no tags.
  row_ = FindTagById(tagId);
  if (row_ != nullptr) {
    if ((row_->flags & kTagEmpty) == 0) flags_ |= kElemOpen;
    name_ = row_->name;
  }
}

CHtmlElement::CHtmlElement(const char* name) {
  row_ = FindTagByName(name);
  // An unknown tag keeps the name it was given, so it is written back under that name.
  tagId_ = row_ != nullptr ? row_->id : kTagForeign;
  if (row_ != nullptr && (row_->flags & kTagEmpty) == 0) flags_ |= kElemOpen;
  name_ = name != nullptr ? name : "";
}

// Changes just the row and the id; the name and the open flag stay, and SetKind sets them
// separately.
void CHtmlElement::TakeRow(const HtmlTagInfo* row, WORD id) {
  row_ = row;
  tagId_ = id;
}

CHtmlElement::~CHtmlElement() {
  // Two ways to go: an element that owns its content deletes its children, another one leaves them
  // in its place. Deleting X from P(X(a, b), c) without ownership gives P(a, b, c).
  if (RowHas(kTagOwnsContent)) {
    Unlink();
    while (firstChild_ != nullptr) {
      CHtmlElement* child = firstChild_;
      // Unlink moves firstChild_ on to the next child, which is what ends this loop.
      child->Unlink();
      delete child;
    }
    return;
  }
  if (firstChild_ != nullptr) {
    CHtmlElement* last = firstChild_;
    for (CHtmlElement* c = firstChild_; c != nullptr; c = c->next_) {
      // The children get the new parent first; last is then the end of the chain to be joined to
      // next_.
      c->parent_ = parent_;
      last = c;
    }
    if (parent_ != nullptr) {
      firstChild_->prev_ = prev_;
      last->next_ = next_;
      if (prev_ != nullptr)
        prev_->next_ = firstChild_;
      else
        parent_->firstChild_ = firstChild_;
      if (next_ != nullptr) next_->prev_ = last;
      // The children have taken over both neighbours, so the links are cleared without Unlink,
      // which would cut them out again.
      parent_ = prev_ = next_ = nullptr;
      firstChild_ = nullptr;
      return;
    }
    // Without a parent the children become an orphaned chain of their own;
    // nobody would own them, so they go too.
    while (firstChild_ != nullptr) {
      CHtmlElement* child = firstChild_;
      firstChild_ = child->next_;
      // The links are cleared before the delete so that the child's own destructor does not reach
      // its siblings.
      child->parent_ = child->prev_ = child->next_ = nullptr;
      delete child;
    }
  }
  Unlink();
}

// Copies the tag, name, flags and attributes. The tree links and children stay behind, so the copy
// belongs to no tree.
void CHtmlElement::CloneInto(CHtmlElement& copy) const {
  copy.tagId_ = tagId_;
  copy.row_ = row_;
  copy.name_ = name_;
  copy.flags_ = flags_;
  copy.names_ = names_;
  copy.values_ = values_;
}

CHtmlElement* CHtmlElement::Clone() const {
  auto* copy = new CHtmlElement(tagId_);
  CloneInto(*copy);
  return copy;
}

int CHtmlElement::GetKwxEvent() const {
  std::string value;
  if (!GetAttribute("KWX", value)) return 0;
  // A trailing '*' marks a repeat and is not part of the event name, so "X*" is looked up as "X".
  // IsKwxRepeat reads the mark.
  if (!value.empty() && value.back() == '*') value.pop_back();
  return FindEventByName(value.c_str());
}

bool CHtmlElement::IsKwxRepeat() const {
  std::string value;
  return GetAttribute("KWX", value) && !value.empty() && value.back() == '*';
}

const std::string& CHtmlElement::GetTextPtr() const { return kEmpty; }

void CHtmlElement::AddMenuItems(std::vector<HtmlMenuItem>& menu) const {
  menu.push_back(
      {kCmdInsertComponent,
       LoadBrowserString(IsComponent() ? kStrEditHalvaneComponent : kStrInsertHalvaneComponent)});
  menu.push_back({kCmdEditHtml, LoadBrowserString(kStrEditHtml)});
  // Structural elements and tags without a row are not offered for deletion.
  if (row_ != nullptr && !RowHas(kTagStructural))
    menu.push_back({kCmdDelete, LoadBrowserString(kStrDelete)});
}

bool CHtmlElement::GetDisplayText(std::string& out) const {
  out.clear();
  // The text comes from the element's run, else from a first child that labels it, else from ALT.
  if (RowHas(kTagTextLike)) {
    CHtmlElementRun run(const_cast<CHtmlElement*>(this));
    return run.GetText(out);
  }
  // The test for kTagText comes first because MarkTextRun resets the run marks of the whole tree.
  // A result above 1 means that the child starts a run of at least two elements.
  if (RowHas(kTagLabelledByContent) && firstChild_ != nullptr &&
      (firstChild_->tagId_ == kTagText || firstChild_->MarkTextRun() > 1))
    return firstChild_->GetDisplayText(out);
  if (!GetAttribute("ALT", out)) return false;
  DecodeHtmlEntities(out);
  return true;
}

bool CHtmlElement::WriteStartTag(std::string& out) const {
  if (name_.empty()) return false;
  out += RowHas(kTagInlineStart) ? "<" : "\r\n<";
  out += name_;
  WriteAttributes(out);
  out += '>';
  return true;
}

bool CHtmlElement::WriteEndTag(std::string& out) const {
  // Tags that cannot have content get no end tag.
  if (name_.empty() || RowHas(kTagEmpty)) return false;
  out += RowHas(kTagInlineEnd) ? "</" : "\r\n</";
  out += name_;
  out += '>';
  return true;
}

void CHtmlElement::WriteAttributes(std::string& out) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    out += ' ';
    out += names_[i];
    // An empty value is written as the bare name, so NOWRAP="" comes out as NOWRAP.
    if (!values_[i].empty()) {
      out += '=';
      AppendQuotedValue(out, values_[i]);
    }
  }
}

void CHtmlElement::SetFlags(WORD mask, bool on) {
  if (on)
    flags_ |= mask;
  else
    flags_ &= static_cast<WORD>(~mask);
}

CHtmlElement* CHtmlElement::LastChild() const {
  CHtmlElement* c = firstChild_;
  while (c != nullptr && c->next_ != nullptr) c = c->next_;
  return c;
}

// ---- navigation ----

CHtmlElement* CHtmlElement::GetNext() const {
  // Document order: the first child, else the next sibling, else the next sibling of the nearest
  // ancestor that has one. Null ends the walk.
  if (firstChild_ != nullptr) return firstChild_;
  for (const CHtmlElement* e = this; e != nullptr; e = e->parent_)
    if (e->next_ != nullptr) return e->next_;
  return nullptr;
}

CHtmlElement* CHtmlElement::GetPrevious() const {
  // The reverse of GetNext: the element before a sibling is the deepest last one inside that
  // sibling, or the sibling itself when it has no children.
  if (prev_ == nullptr) return parent_;
  CHtmlElement* last = prev_->GetLastDescendant();
  return last != nullptr ? last : prev_;
}

CHtmlElement* CHtmlElement::GetLastDescendant() const {
  CHtmlElement* e = firstChild_;
  if (e == nullptr) return nullptr;
  for (;;) {
    while (e->next_ != nullptr) e = e->next_;
    if (e->firstChild_ == nullptr) return e;
    e = e->firstChild_;
  }
}

CHtmlElement* CHtmlElement::FindAncestorOrSelf(WORD tagId) {
  for (CHtmlElement* e = this; e != nullptr; e = e->parent_)
    if (e->tagId_ == tagId) return e;
  return nullptr;
}

int CHtmlElement::GetDepth() const {
  // An element without a parent has depth -1 and its children have depth 1. Loops over GetNext
  // that run while the depth is greater than the starting depth therefore stay inside the starting
  // element's subtree.
  if (parent_ == nullptr) return -1;
  int depth = 0;
  for (const CHtmlElement* e = parent_; e != nullptr; e = e->parent_) ++depth;
  return depth;
}

// Like GetDepth, but text level ancestors do not count, and the outermost counted level is taken
// off. With three ancestors, one of them text level, the result is 2 - 1 = 1.
int CHtmlElement::GetIndent() const {
  if (parent_ == nullptr) return -1;
  int n = 0;
  for (const CHtmlElement* e = parent_; e != nullptr; e = e->parent_)
    if (e->row_ == nullptr || (e->row_->flags & kTagTextLevel) == 0) ++n;
  return std::max(0, n - 1);
}

// Tells whether this tag ends open without an end tag, by looking for the name in the row's list
// separated by blanks. The case must match.
bool CHtmlElement::IsImplicitEndOf(const CHtmlElement& open) const {
  if (name_.empty() || open.row_ == nullptr || open.row_->closedBy == nullptr) return false;
  const char* p = open.row_->closedBy;
  while (*p != '\0') {
    const char* end = std::strchr(p, ' ');
    const size_t len = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    // The length is compared too, so that a name which is just the start of a longer entry does
    // not match.
    if (len == name_.size() && std::strncmp(p, name_.c_str(), len) == 0) return true;
    if (end == nullptr) break;
    p = end + 1;
  }
  return false;
}

// ---- editing ----

void CHtmlElement::Unlink() {
  // Takes the element out with its subtree; its children stay attached to it. On an element that
  // is in no tree this changes nothing.
  if (parent_ != nullptr && parent_->firstChild_ == this) parent_->firstChild_ = next_;
  if (prev_ != nullptr) prev_->next_ = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  parent_ = prev_ = next_ = nullptr;
}

// Adds chain and the siblings that follow it as children, at the end or in front. The chain must
// have been unlinked from its old place, since its old neighbours are not updated.
void CHtmlElement::InsertChildren(CHtmlElement* chain, bool atEnd) {
  if (chain == nullptr) return;
  CHtmlElement* last = chain;
  for (CHtmlElement* c = chain; c != nullptr; c = c->next_) {
    // Each element of the chain needs the new parent, not just the first one.
    c->parent_ = this;
    last = c;
  }
  if (firstChild_ == nullptr) {
    firstChild_ = chain;
    chain->prev_ = nullptr;
  } else if (atEnd) {
    CHtmlElement* tail = LastChild();
    tail->next_ = chain;
    chain->prev_ = tail;
  } else {
    last->next_ = firstChild_;
    firstChild_->prev_ = last;
    chain->prev_ = nullptr;
    firstChild_ = chain;
  }
}

// Moves this and its following siblings in front of reference, so the element must not still be
// followed by siblings that should stay where they are.
void CHtmlElement::InsertBefore(CHtmlElement* reference) {
  CHtmlElement* last = this;
  for (CHtmlElement* c = this; c != nullptr; c = c->next_) {
    c->parent_ = reference->parent_;
    last = c;
  }
  prev_ = reference->prev_;
  if (prev_ != nullptr)
    prev_->next_ = this;
  else if (reference->parent_ != nullptr)
    reference->parent_->firstChild_ = this;
  last->next_ = reference;
  reference->prev_ = last;
}

void CHtmlElement::InsertAfter(CHtmlElement* reference) {
  CHtmlElement* last = this;
  for (CHtmlElement* c = this; c != nullptr; c = c->next_) {
    c->parent_ = reference->parent_;
    last = c;
  }
  // The old successor is joined to the end of the chain first; setting reference->next_ earlier
  // would lose it.
  last->next_ = reference->next_;
  if (last->next_ != nullptr) last->next_->prev_ = last;
  reference->next_ = this;
  prev_ = reference;
}

void CHtmlElement::InsertBehind(CHtmlElement* chain) {
  if (chain == nullptr) return;
  // Behind an expanded element means in front of its first child; otherwise it means directly
  // after the element.
  if (HasFlags(kElemExpanded))
    InsertChildren(chain, false);
  else
    chain->InsertAfter(this);
}

void CHtmlElement::ReplaceWith(CHtmlElement* chain) {
  // The place is remembered before Unlink clears it. Without a next sibling the chain goes to the
  // end of the parent, and without a parent it stays on its own.
  CHtmlElement* parent = parent_;
  CHtmlElement* next = next_;
  Unlink();
  if (chain != nullptr) {
    if (next != nullptr)
      chain->InsertBefore(next);
    else if (parent != nullptr)
      parent->InsertChildren(chain, true);
  }
  // The parent link is already gone, so the element's children are deleted with it instead of
  // moving up. The caller must not use the element after this.
  delete this;
}

CHtmlElement* CHtmlElement::CloneTree() const {
  // Clone is virtual, so text and components keep their type; the children are then copied one by
  // one in order.
  CHtmlElement* copy = Clone();
  for (CHtmlElement* c = firstChild_; c != nullptr; c = c->next_)
    copy->InsertChildren(c->CloneTree(), true);
  return copy;
}

// ---- attributes ----

int CHtmlElement::FindAttribute(const char* name) const {
  // Names are compared without case and the first match counts. The index serves both names_ and
  // values_.
  if (name == nullptr) return -1;
  for (size_t i = 0; i < names_.size(); ++i)
    if (CompareNoCase(names_[i].c_str(), name) == 0) return static_cast<int>(i);
  return -1;
}

bool CHtmlElement::GetAttribute(const char* name, std::string& value) const {
  value.clear();
  const int i = FindAttribute(name);
  // False means that the attribute is missing; one without a value gives true and an empty text,
  // unlike GetAttributeText, which returns null for both.
  if (i < 0) return false;
  value = values_[static_cast<size_t>(i)];
  return true;
}

bool CHtmlElement::GetAttributeAt(int index, std::string& name, std::string& value) const {
  if (index < 0 || index >= AttributeCount()) return false;
  name = names_[static_cast<size_t>(index)];
  value = values_[static_cast<size_t>(index)];
  return true;
}

void CHtmlElement::SetAttribute(const char* name, const char* value) {
  const int i = FindAttribute(name);
  if (i >= 0) {
    // A null value leaves an existing attribute as it is, while for a missing one the code below
    // adds it with an empty value.
    if (value != nullptr) values_[static_cast<size_t>(i)] = value;
    return;
  }
  names_.emplace_back(name != nullptr ? name : "");
  values_.emplace_back(value != nullptr ? value : "");
}

// Adds without looking for the name; if it is there already, FindAttribute goes on finding the
// earlier one.
void CHtmlElement::AppendAttribute(const std::string& name, const std::string& value) {
  names_.push_back(name);
  values_.push_back(value);
}

void CHtmlElement::SetAttributeValueAt(int index, const char* value) {
  if (index < 0 || index >= AttributeCount()) return;
  values_[static_cast<size_t>(index)] = value != nullptr ? value : "";
}

// A missing name gives index -1, which RemoveAttributeAt ignores.
void CHtmlElement::RemoveAttribute(const char* name) { RemoveAttributeAt(FindAttribute(name)); }

void CHtmlElement::RemoveAttributeAt(int index) {
  if (index < 0 || index >= AttributeCount()) return;
  // Both vectors must lose the same position, or later names would pair with wrong values.
  names_.erase(names_.begin() + index);
  values_.erase(values_.begin() + index);
}

void CHtmlElement::CopyAttributesTo(CHtmlElement& other) const {
  other.names_.clear();
  other.values_.clear();
  for (size_t i = 0; i < names_.size(); ++i)
    other.SetAttribute(names_[i].c_str(), values_[i].c_str());
}

const char* CHtmlElement::GetAttributeText(const char* name) const {
  const int i = FindAttribute(name);
  // The returned pointer leads into values_ and holds until that value changes.
  if (i < 0 || values_[static_cast<size_t>(i)].empty()) return nullptr;
  return values_[static_cast<size_t>(i)].c_str();
}

long CHtmlElement::GetAttributeNumber(const char* name) const {
  const char* text = GetAttributeText(name);
  // Skips blanks and reads digits up to the first other character: " 12x" gives 12, "-5" gives 0.
  // A missing value also gives 0.
  if (text == nullptr) return 0;
  while (*text == ' ') ++text;
  long n = 0;
  while (std::isdigit(static_cast<unsigned char>(*text)) && n < 100000000000L)
    n = n * 10 + (*text++ - '0');
  return n;
}

bool CHtmlElement::GetAttributeTimeText(const char* name, std::string& out) const {
  out.clear();
  const long seconds = GetAttributeNumber(name);
  // 0 stands for no time, so a missing, empty or non-numeric attribute gives false just like "0".
  if (seconds == 0) return false;
  RtmTime time{};
  if (!LocalRtmTime(seconds, time)) return false;
  char buffer[129];
  FormatLongDateTime(buffer, sizeof buffer, time);
  out = buffer;
  return true;
}

// Writes the current time in seconds and the process user, with the prefix in front: EXPORT gives
// EXPORT_TIME and EXPORT_USER.
void CHtmlElement::StampTimeUser(const char* prefix) {
  const std::string p = prefix;
  char number[32];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(std::time(nullptr)));
  SetAttribute((p + "_TIME").c_str(), number);
  std::string user = pm::platform::ProcessUserName();
  // Without a user name an earlier _USER value stays.
  if (user.empty()) return;
  if (user.size() > 128) user.resize(128);
  SetAttribute((p + "_USER").c_str(), user.c_str());
}

// ---- links ----

bool CHtmlElement::GetLinkAttribute(std::string& name, std::string& value) const {
  // The first of these that is present wins, even when its value is empty.
  for (const char* n : {"HREF", "SRC", "BACKGROUND"}) {
    if (GetAttribute(n, value)) {
      name = n;
      return true;
    }
  }
  return false;
}

// Sorts a link into type 1 (with a scheme), 2 (a file) or 3 (an anchor in this page) and checks
// the last two. The status bits are 1 for no link attribute, 2 for an anchor not found and 4 for a
// file not found. A null base means the page's own base.
bool CHtmlElement::ResolveLink(const CWebPage& page, const char* base, WORD& type, DWORD& status,
                               std::string& path, std::string& anchor) const {
  type = 0;
  status = 0;
  path.clear();
  anchor.clear();
  std::string baseFolder;
  if (base != nullptr)
    baseFolder = base;
  else
    page.GetBaseHref(baseFolder);
  std::string name, link;
  if (!GetLinkAttribute(name, link)) {
    status |= 1;
    return false;
  }
  const size_t colon = link.find(':');
  // A colon at position 1 is a drive letter, as in "C:\a.htm", and stays a file path; "http:" has
  // it at position 4. Links with a scheme are accepted without a check.
  if (colon != std::string::npos && colon >= 2) {
    type = 1;
    return true;
  }
  type = 2;
  // "doc.htm#top" is split into the file "doc.htm" and the anchor "top". The anchor is looked up
  // just when nothing stands before the '#', that is, in this page.
  const size_t hash = link.rfind('#');
  if (hash != std::string::npos) {
    anchor = link.substr(hash + 1);
    link.resize(hash);
    if (hash == 0) {
      type = 3;
      if (page.FindElementByAttribute(kTagA, "NAME", anchor.c_str(), 0) != nullptr) return true;
      status |= 2;
      return false;
    }
  }
  size_t sep = link.rfind('\\');
  if (sep == std::string::npos) sep = link.rfind('/');
  std::string folder, file;
  if (sep == std::string::npos) {
    file = link;
  } else {
    folder = link.substr(0, sep);
    file = link.substr(sep + 1);
  }
  auto isSep = [](char c) { return c == '\\' || c == '/'; };
  // Base "site" and link "img/a.gif" give the folder "site/img", then "site/img/", and the path
  // "site/img/a.gif". A '/' goes in between when neither side brings a separator.
  if (!baseFolder.empty()) {
    if (isSep(baseFolder.back()) || (!folder.empty() && isSep(folder.front())))
      folder = baseFolder + folder;
    else
      folder = baseFolder + "/" + folder;
  }
  if (!folder.empty() && !isSep(folder.back())) folder += '/';
  path = folder + file;
  if (IsFile(path)) return true;
  status |= 4;
  return false;
}

bool CHtmlElement::CheckLink(const CWebPage& page, DWORD& status) const {
  WORD type = 0;
  std::string path, anchor;
  return ResolveLink(page, nullptr, type, status, path, anchor);
}

void GetLinkTypeText(WORD type, std::string& out) {
  // The types are those ResolveLink sets; a type outside 1 to 3, such as the 0 of an element
  // without a link, gets the last text.
  const UINT id = type == 1 ? 6317 : type == 2 ? 6318 : type == 3 ? 6319 : 6322;
  out = LoadBrowserString(id);
}

void GetLinkStatusText(DWORD status, std::string& out) {
  out.clear();
  // The lowest bit set decides the text, and status 0 leaves it empty.
  if (status & 1)
    out = LoadBrowserString(kStrInvalidUrl);
  else if (status & 2)
    out = LoadBrowserString(kStrAnchorNotFound);
  else if (status & 4)
    out = LoadBrowserString(kStrFileDoesNotExist);
}

// ---- display ----

bool CHtmlElement::IsListed() const {
  // Of a text run just the first element is listed, and text that labels its parent is not listed
  // at all.
  if (row_ == nullptr || (row_->flags & kTagTextLevel) != 0 || IsLinkText()) return false;
  CHtmlElementRun run(const_cast<CHtmlElement*>(this));
  return run.Elements().empty() || run.Elements().front() == this;
}

// Looks at the element itself, then at its descendants in document order, then at its ancestors;
// null when none of them is listed.
CHtmlElement* CHtmlElement::FindListed() {
  if (IsListed()) return this;
  const int depth = GetDepth();
  for (CHtmlElement* e = GetNext(); e != nullptr && e->GetDepth() > depth; e = e->GetNext())
    if (e->IsListed()) return e;
  return FindListedAncestor();
}

CHtmlElement* CHtmlElement::FindListedAncestor() const {
  for (CHtmlElement* e = parent_; e != nullptr; e = e->parent_)
    if (e->IsListed()) return e;
  return nullptr;
}

bool CHtmlElement::HasListed() const {
  if (IsListed()) return true;
  const int depth = GetDepth();
  // The depth test ends the walk at the first element outside this subtree.
  for (CHtmlElement* e = GetNext(); e != nullptr && e->GetDepth() > depth; e = e->GetNext())
    if (e->IsListed()) return true;
  return false;
}

bool CHtmlElement::HasNonTextChildren() const {
  // The walk goes by indent, so it also passes through text level children, whose own children
  // have the same indent as they do.
  const int indent = GetIndent();
  for (CHtmlElement* e = firstChild_; e != nullptr && e->GetIndent() > indent; e = e->GetNext()) {
    if (e->row_ != nullptr && (e->row_->flags & kTagTextLevel) == 0 && e->tagId_ != kTagText)
      return true;
  }
  return false;
}

int CHtmlElement::MarkTextRun() {
  CHtmlElement* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  // The marks of an earlier run are cleared in the tree, so that kElemInRun describes one run at a
  // time.
  for (CHtmlElement* e = root; e != nullptr; e = e->GetNext()) e->flags_ &= ~kElemInRun;
  const int d = GetDepth();
  int count = 0;
  std::vector<CHtmlElement*> pending;
  // Nested elements wait in pending until the walk is back at the starting depth; then they are
  // known to belong to the run and are marked and counted.
  auto flush = [&] {
    for (CHtmlElement* p : pending) p->flags_ |= kElemInRun;
    count += static_cast<int>(pending.size());
    pending.clear();
  };
  for (CHtmlElement* e = this;; e = e->GetNext()) {
    const int depth = e != nullptr ? e->GetDepth() : -1;
    // This has to come before the break, so that nested elements are counted when the run ends at
    // or above the starting depth. If an element that is not text-like turns up deeper, the loop
    // ends without a flush and the waiting ones are left out.
    if (e == nullptr || depth <= d) flush();
    if (e == nullptr || !e->RowHas(kTagTextLike) || depth < d) break;
    if (depth > d) {
      pending.push_back(e);
    } else {
      e->flags_ |= kElemInRun;
      ++count;
    }
  }
  return count;
}

WORD CHtmlElement::GetIconId() const {
  if (tagId_ == kTagA) {
    const bool href = FindAttribute("HREF") >= 0, name = FindAttribute("NAME") >= 0;
    if (href && !name) return 6288;
    if (name && !href) return 6287;
    // Both attributes or neither.
    return 6289;
  }
  return row_ != nullptr ? row_->icon : 0;
}

bool CHtmlElement::Matches(WORD tagId, const std::string& searchText) const {
  // Tag 0 accepts each tag, and an empty search text matches as soon as the tag does.
  if (tagId != 0 && tagId != tagId_) return false;
  if (searchText.empty()) return true;
  CTextFinder finder(searchText.c_str());
  auto found = [&](const std::string& text) { return finder.Find(text.c_str()) >= 0; };
  std::string display;
  // The shown text is tried first, then attribute values, the tag's own name, the name in the tag
  // table and the attribute names.
  if (GetDisplayText(display) && found(display)) return true;
  for (const std::string& v : values_)
    if (found(v)) return true;
  if (found(name_)) return true;
  if (row_ != nullptr && found(row_->name)) return true;
  for (const std::string& n : names_)
    if (found(n)) return true;
  return false;
}

// ---- text elements ----

CHtmlTextElement::CHtmlTextElement(WORD tagId, std::string text)
    : CHtmlElement(tagId), text_(std::move(text)) {
  if (tagId == kTagComment || tagId == kTagHashComment) SetFlags(kElemCommentForm, true);
}

// Passes the text through the constructor; CloneInto adds the part that belongs to the base class.
CHtmlElement* CHtmlTextElement::Clone() const {
  auto* copy = new CHtmlTextElement(TagId(), text_);
  CloneInto(*copy);
  return copy;
}

std::string CHtmlTextElement::MarkerName() const {
  const std::string t = pm::platform::Trim(text_, pm::platform::kWhiteSpace);
  // " KWX=Abc* " gives "Abc*": blanks around it are trimmed and the case of KWX= does not matter.
  // "KWX=" alone has no name and gives an empty text.
  if (t.size() <= 4 || !StartsNoCase(t.c_str(), "KWX=")) return {};
  return t.substr(4);
}

int CHtmlTextElement::GetKwxEvent() const {
  std::string name = MarkerName();
  if (name.empty()) return 0;
  // Without the repeat mark, which IsKwxRepeat reads from the same name.
  if (name.back() == '*') name.pop_back();
  return FindEventByName(name.c_str());
}

bool CHtmlTextElement::IsKwxRepeat() const {
  const std::string name = MarkerName();
  return !name.empty() && name.back() == '*';
}

int CHtmlTextElement::GetText(std::string& out) const {
  out = text_;
  return static_cast<int>(text_.size());
}

bool CHtmlTextElement::IsLinkText() const {
  if (!RowHas(kTagTextLike)) return false;
  CHtmlElementRun run(const_cast<CHtmlTextElement*>(this));
  if (run.Elements().empty()) return false;
  // The parent of the run's first element decides for the whole run; IsListed uses this to leave
  // out text already shown as its parent's label.
  const CHtmlElement* parent = run.Elements().front()->Parent();
  return parent != nullptr && parent->RowHas(kTagLabelledByContent);
}

bool CHtmlTextElement::GetDisplayText(std::string& out) const {
  out.clear();
  if (RowHas(kTagTextLike)) {
    CHtmlElementRun run(const_cast<CHtmlTextElement*>(this));
    return run.GetText(out);
  }
  // Comments and other texts that are not text-like are shown by themselves, not as a run.
  out = text_;
  DecodeHtmlEntities(out);
  return !out.empty();
}

bool CHtmlTextElement::WriteStartTag(std::string& out) const {
  // Empty text writes nothing, not even the comment marks around it.
  if (text_.empty()) return false;
  switch (TagId()) {
    case kTagComment:
      out += "<!--" + text_ + "-->";
      break;
    case kTagHashComment:
      out += "\r\n<!--" + text_ + "-->";
      break;
    case kTagDoctype:
      out += "\r\n<!DOCTYPE " + text_ + ">";
      break;
    default:
      // Text goes out as it is held, without encoding, so its references must already be in place.
      out += text_;
      break;
  }
  return true;
}

// ---- components ----

CKwElement::CKwElement(WORD tagId) : CHtmlElement(tagId) {}

CKwElement::~CKwElement() {
  // DeleteContent walks the style page to reset it, so the page may be deleted only afterwards.
  DeleteContent();
  delete stylePage_;
  stylePage_ = nullptr;
}

void CKwElement::SetStylePage(CWebPage* page) {
  // The component owns its style page; without this test, setting the same page again would delete
  // the one being kept.
  if (page == stylePage_) return;
  delete stylePage_;
  stylePage_ = page;
}

void CKwElement::SetKind(const ComponentKind* kind) {
  kind_ = kind;
  if (kind == nullptr) return;
  // Row, id, name and open flag change together so that the element is written under its kind's
  // tag. A kind without a row leaves the name empty and the element closed.
  const HtmlTagInfo* row = FindTagById(kind->tag);
  TakeRow(row, kind->tag);
  TakeName(row != nullptr ? row->name : "");
  SetOpen(row != nullptr && (row->flags & kTagEmpty) == 0);
}

CHtmlElement* CKwElement::Clone() const {
  auto* copy = new CKwElement(TagId());
  CloneInto(*copy);
  // The style page is not passed on, since two owners would delete it twice. Events and link
  // pieces are not copied either.
  copy->kind_ = kind_;
  copy->exportStyleName = exportStyleName;
  return copy;
}

bool CKwElement::HandlesEvent(int event) const {
  // Event 0 means none and is refused, even when startEvent or endEvent is 0.
  return event != 0 && (event == startEvent || event == endEvent);
}

void CKwElement::GetLabel(std::string& out) const {
  out = kind_ != nullptr ? LoadBrowserString(kind_->label) : Name();
  // The report last exported is named in preference to the one asked for in REPORT; without
  // either, the label has no suffix.
  const char* report = GetAttributeText("EXPORTED_REPORT");
  if (report == nullptr) report = GetAttributeText("REPORT");
  if (report != nullptr) {
    std::string suffix = LoadBrowserString(kStrFromSource);
    const size_t at = suffix.find("%1");
    if (at != std::string::npos) suffix.replace(at, 2, report);
    out += suffix;
  }
}

bool CKwElement::GetDisplayText(std::string& out) const { return GetAttribute("DESCRIPTION", out); }

bool CKwElement::WriteStartTag(std::string& out) const {
  out += RowHas(kTagInlineStart) ? "<!--" : "\r\n<!--";
  out += Name();
  // The style name is added just when no attribute carries it, so EXPORT_STYLE is not written
  // twice.
  if (!exportStyleName.empty() && FindAttribute("EXPORT_STYLE") < 0) {
    out += " EXPORT_STYLE=";
    AppendQuotedValue(out, exportStyleName);
  }
  WriteAttributes(out);
  out += "-->";
  return true;
}

bool CKwElement::WriteEndTag(std::string& out) const {
  if (RowHas(kTagEmpty)) return false;
  out += "\r\n<!--/" + Name() + "-->";
  return true;
}

// Clears the pointers left by an earlier generation. DeleteContent calls it before it deletes
// elements, so that they do not outlive the content.
void CKwElement::ResetGeneration() {
  if (stylePage_ != nullptr && stylePage_->Root() != nullptr)
    for (CHtmlElement* e = stylePage_->Root(); e != nullptr; e = e->GetNext())
      e->instance = nullptr;
  stylePosition = nullptr;
  currentLink = nullptr;
}

void CKwElement::DeleteContent() {
  ResetGeneration();
  const int depth = GetDepth();
  // The walk starts from this again each round because e has been deleted. For content X(a, b)
  // where X does not own its children, X goes first, then a, then b.
  for (CHtmlElement* e = GetNext(); e != nullptr && e->GetDepth() > depth; e = GetNext()) {
    delete e;  // an element that does not own its content leaves it for the next round
  }
  while (!hrefPieces.empty()) hrefPieces.pop_back();
  while (!anchorPieces.empty()) anchorPieces.pop_back();
}

void CKwElement::StampExport(const ExportJobInfo& job) {
  ResetGeneration();
  if (job.hasDefinition)
    SetAttribute("EXPORTED_REPORT", job.definitionTitle.c_str());
  else
    RemoveAttribute("EXPORTED_REPORT");
  if (job.hasResultCaption) SetAttribute("EXPORTED_RESULTSET", job.resultCaption.c_str());
  StampTimeUser("EXPORT");
}

bool NextHtmlWord(const char*& text, int& length, std::string& word);

// Splits the attribute into words and appends a piece for each to out. A word that names an event
// becomes an event piece, another one is kept as literal text. False means that the attribute is
// missing.
bool CKwElement::ParseAnchorList(const char* attribute,
                                 std::vector<std::unique_ptr<CAnchorElement>>& out) {
  std::string value;
  if (!GetAttribute(attribute, value)) return false;
  const char* p = value.c_str();
  int length = static_cast<int>(std::min<size_t>(value.size(), 32767));
  std::string word;
  while (NextHtmlWord(p, length, word)) {
    auto piece = std::make_unique<CAnchorElement>();
    piece->event = FindEventByName(word.c_str());
    if (piece->event == 0) piece->text = word;
    out.push_back(std::move(piece));
  }
  return true;
}

// Joins the pieces in their order; false when the result is empty.
bool CKwElement::GetLinkHref(std::string& out) const {
  out.clear();
  for (const auto& p : hrefPieces) out += p->text;
  return !out.empty();
}

bool CKwElement::GetLinkAnchorName(std::string& out) const {
  out.clear();
  for (const auto& p : anchorPieces) out += p->text;
  return !out.empty();
}

// ---- character references ----

char CodeToWindows1252(long code) {
  // Entry i belongs to the byte 0x80 + i, so 0x20AC in entry 0 gives 0x80. An entry of 0 means
  // that no code leads to that byte.
  static const unsigned short k80[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Codes below 0x80 and from 0xA0 to 0xFF are their own byte; 0 and codes found nowhere become
  // '?'.
  if (code > 0 && code < 0x80) return static_cast<char>(code);
  if (code >= 0xA0 && code <= 0xFF) return static_cast<char>(code);
  for (int i = 0; i < 32; ++i)
    if (k80[i] != 0 && k80[i] == code) return static_cast<char>(0x80 + i);
  return '?';
}

void DecodeHtmlEntities(std::string& text) {
  // Control characters, tabs and line breaks included, become blanks even when the text holds no
  // reference.
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  if (text.find('&') == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    bool matched = false;
    for (int k = 0; k < kEntityCount && !matched; ++k) {
      const char* ref = EntityTable()[k].reference;
      const size_t len = std::strlen(ref);
      // The table holds the references without their ';', so it is required here and skipped with
      // the + 1. The case must match.
      if (text.compare(i, len, ref) == 0 && i + len < n && text[i + len] == ';') {
        out += EntityTable()[k].character;
        i += len + 1;
        matched = true;
      }
    }
    if (!matched && n - i >= 3 && text[i + 1] == '#' &&
        std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
      size_t j = i + 2;
      long code = 0;
      while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
        // The number stops growing once it reaches 0x110000, so a long row of digits cannot
        // overflow; the remaining digits are still read past. "&#65;" gives 65 and so 'A'.
        if (code < 0x110000) code = code * 10 + (text[j] - '0');
        ++j;
      }
      if (j < n && text[j] == ';') {
        out += CodeToWindows1252(code);
        i = j + 1;
        matched = true;
      }
    }
    if (!matched) ++i;  // the '&' alone is dropped
  }
  text.swap(out);
}

void EncodeHtmlEntities(const std::string& text, std::string& out) {
  // out is emptied first, so it must be a different string from text.
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      // Blanks next to each other would be shown as one, so each of them becomes a reference: "a
      // b" gives "a&nbsp;&nbsp;b", while a single blank stays.
      const bool run = (i > 0 && text[i - 1] == ' ') || (i + 1 < text.size() && text[i + 1] == ' ');
      out += run ? "&nbsp;" : " ";
      continue;
    }
    bool replaced = false;
    for (int k = 0; k < kEntityCount; ++k) {
      if (EntityTable()[k].character == c && c != ' ') {
        out += EntityTable()[k].reference;
        // The table's reference has no ';', so it is added here, as DecodeHtmlEntities expects.
        out += ';';
        replaced = true;
        break;
      }
    }
    if (!replaced) out += c;
  }
}

// ---- element list ----

std::vector<std::string> ElementListTexts(const CWebPage& page) {
  // The first entry is a general one; the tags used in the page follow, each once.
  std::vector<std::string> texts{LoadBrowserString(kStrAnyAnchor)};
  std::vector<const HtmlTagInfo*> rows;
  if (page.Root() != nullptr) {
    for (CHtmlElement* e = page.Root(); e != nullptr; e = e->GetNext()) {
      const HtmlTagInfo* row = e->TagRow();
      if (row == nullptr || (row->flags & kTagTextLevel) != 0 || e->Name().empty()) continue;
      if (std::find(rows.begin(), rows.end(), row) != rows.end()) continue;
      // Inserting before the first greater name keeps the rows sorted by tag name. Components are
      // sorted by their tag too, not by the label shown for them.
      auto at = std::find_if(rows.begin(), rows.end(), [&](const HtmlTagInfo* r) {
        return std::strcmp(r->name, row->name) > 0;
      });
      rows.insert(at, row);
    }
  }
  for (const HtmlTagInfo* row : rows) {
    if (row->flags & kTagComponent) {
      const ComponentKind* kind = FindComponentKind(row->id);
      // A component is shown by the label of its kind, or by its tag name when no kind is found.
      texts.push_back(kind != nullptr ? LoadBrowserString(kind->label) : row->name);
    } else if (row->name[0] != '\0') {
      texts.push_back(row->name);
    } else {
      texts.push_back(row->id == kTagText ? LoadBrowserString(kStrTagText) : "???");
    }
  }
  return texts;
}

}  // namespace pm::reportnav::web
