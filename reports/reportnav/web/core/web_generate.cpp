// Generation of a template's components: each export event advances a
// component through its export style to the marker of that event and
// copies the style elements on the way into the component's content.

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {

CHtmlElement* CHtmlElement::Instantiate(const ExportValues& target, CKwElement*) {
  CHtmlElement* copy = Clone();
  copy->RemoveAttribute("KWX");
  for (int i = copy->AttributeCount() - 1; i >= 0; --i) {
    std::string name, value;
    copy->GetAttributeAt(i, name, value);
    if (value != HasValueText() && value != IsDefinedText()) continue;
    if (const std::string* given = target.FindAttribute(name))
      copy->SetAttributeValueAt(i, given->c_str());
    else
      copy->RemoveAttributeAt(i);
  }
  instance = copy;
  return copy;
}

CHtmlElement* CHtmlTextElement::Instantiate(const ExportValues& target, CKwElement* component) {
  const int event = GetKwxEvent();
  if (event != 0 && HasFlags(kElemCommentForm)) return nullptr;  // marks a place only
  auto* copy = static_cast<CHtmlTextElement*>(Clone());
  copy->RemoveAttribute("KWX");
  if (event != 0) {
    std::string value;
    EncodeHtmlEntities(target.text, value);
    if (component != nullptr) component->FillAnchors(target.text, event);
    const std::string& marker = text_;
    if (!marker.empty() && marker.front() == ' ' && (value.empty() || value.front() != ' '))
      value.insert(value.begin(), ' ');
    if (marker.size() > 1 && marker.back() == ' ' && !(value.size() >= 2 && value.back() == ' '))
      value += ' ';
    copy->SetText(std::move(value));
  }
  instance = copy;
  return copy;
}

CHtmlElement* CKwElement::Instantiate(const ExportValues&, CKwElement* component) {
  if (TagId() != kTagKwLink) return nullptr;
  auto* copy = new CKwElement(kTagKwLink);
  copy->SetKind(Kind());
  CopyAttributesTo(*copy);
  copy->ParseAnchorList("HREF", copy->hrefPieces);
  copy->ParseAnchorList("ANCHORNAME", copy->anchorPieces);
  instance = copy;
  if (component != nullptr) component->currentLink = copy;
  return copy;
}

bool CKwElement::FillAnchors(const std::string& value, int event) {
  if (currentLink == nullptr) return false;
  bool filled = false;
  for (auto* pieces : {&currentLink->hrefPieces, &currentLink->anchorPieces})
    for (auto& piece : *pieces)
      if (piece->event == event && piece->text.empty()) {
        piece->text = value;
        filled = true;
      }
  return filled;
}

int CKwElement::Emit(CHtmlElement* element, const ExportValues& target) {
  CHtmlElement* copy = element->Instantiate(target, this);
  if (copy == nullptr) return 1;
  CHtmlElement* root = stylePage_ != nullptr ? stylePage_->Root() : nullptr;
  CHtmlElement* anchor = element->GetPrevSiblingOrParent();
  while (anchor != nullptr && anchor->instance == nullptr && anchor != root)
    anchor = anchor->GetPrevSiblingOrParent();
  if (anchor != nullptr && anchor != root) {
    CHtmlElement* host = anchor->instance;
    if (host == nullptr) {
      delete copy;
      element->instance = nullptr;
      ShowBrowserMessage(kStrExportFailed, kMessageWarning);
      return 0;
    }
    if (anchor->GetDepth() != element->GetDepth()) {
      host->InsertChildren(copy, true);
    } else {
      CHtmlElement* last = host;
      while (last->NextSibling() != nullptr) last = last->NextSibling();
      copy->InsertAfter(last);
    }
    return 1;
  }
  InsertChildren(copy, true);
  return 1;
}

int CKwElement::Generate(int event, const ExportValues& target) {
  if (stylePage_ == nullptr || stylePage_->Root() == nullptr) return 3;
  CHtmlElement* root = stylePage_->Root();
  CHtmlElement* from = stylePosition != nullptr ? stylePosition : root;
  CHtmlElement* found = nullptr;
  for (CHtmlElement* e = from->GetNext(); e != nullptr; e = e->GetNext()) {
    const int marker = e->GetKwxEvent();
    if (marker == 0) continue;
    if (marker == event) found = e;
    break;
  }
  if (found == nullptr && stylePosition != nullptr) {
    for (CHtmlElement* e = stylePosition; e != nullptr; e = e->GetPrevious()) {
      if (e->GetKwxEvent() == event && e->IsKwxRepeat()) {
        found = e;
        break;
      }
    }
    if (found != nullptr)
      for (CHtmlElement* e = found; e != nullptr; e = e->GetNext()) e->instance = nullptr;
  }
  if (found == nullptr) return 0;
  stylePosition = found;
  CHtmlElement* p = found->GetPrevSiblingOrParent();
  if (p == root) return Emit(found, target) ? 0 : 3;
  CHtmlElement* back = p;
  while (back != nullptr && back->instance == nullptr) back = back->GetPrevSiblingOrParent();
  for (CHtmlElement* e = back != nullptr ? back : root; e != nullptr; e = e->GetNext()) {
    if (e->instance == nullptr && e != root && !Emit(e, target)) return 3;
    if (e == p) break;
  }
  return Emit(found, target) ? 0 : 3;
}

}  // namespace pm::reportnav::web
