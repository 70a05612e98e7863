/*
 * Builds small tables of tag and text in constructors and hands them out one entry per step. The
 * constant lists share one walk: FetchFirst sets an index back to 0, and FetchNext passes the
 * entry at that index to SetCurrent and moves on. The category list walks the caller's vector
 * instead and takes each tag from a bit set.
 */
#include "modelstudio/dictionaries/core/choice_lists.h"

#include <iterator>

#include "base/metaregistry/metadata.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// --- the constant base ---

void XVBaseConstantIterator::EnterMessage(long tag, pm::uiresources::StringId id) {
  Enter(tag, LoadMsgStr(id));
}

void XVBaseConstantIterator::FetchFirst() { position_ = 0; }

// At the end it returns without calling SetCurrent, and position_ stays at the size, so further
// steps change nothing.
void XVBaseConstantIterator::FetchNext() {
  if (position_ >= entries_.size()) return;
  const auto it = std::next(entries_.begin(), static_cast<std::ptrdiff_t>(position_));
  SetCurrent(it->second.c_str(), static_cast<DWORD>(it->first));
  ++position_;
}

XVImportanceIterator::XVImportanceIterator() {
  EnterMessage(0, kStrLow);
  EnterMessage(1, kStrMedium);
  EnterMessage(2, kStrHigh);
}

// The order of these calls has no effect: the map hands the tags out as 5, 6, 7, 8, 9.
XVBaseJunctionTypeList::XVBaseJunctionTypeList() {
  EnterMessage(5, kStrAsynchronous4);
  EnterMessage(7, kStrAsynchronous3);
  EnterMessage(6, kStrSynchronous3);
  EnterMessage(8, kStrSynchronous4);
  EnterMessage(9, kStrExclusive);
}

namespace {
constexpr long kUnusedUdpTypeTag = 16;
}  // namespace

XVUDPTypeIter::XVUDPTypeIter() {
  // Tags after 16 shift down by one string: tag 15 takes offset 14, tag 17 takes 15 and tag 19
  // takes 17.
  for (long tag = 1; tag <= 19; ++tag) {
    if (tag == kUnusedUdpTypeTag)
      Enter(tag, "");
    else
      // The type names follow one another from "Text", one for each tag.
      EnterMessage(tag, NextString(kStrText, static_cast<UINT>((tag < 17 ? tag : tag - 1) - 1)));
  }
  char* picture = input_date_str();
  const std::string p = picture ? picture : "";
  farzfree(picture);
  // Has to follow the loop, whose plain text for these three tags it replaces.
  for (auto [tag, id] : {std::pair{6L, kStrDate}, std::pair{11L, kStrDateListSingleSelection},
                         std::pair{17L, kStrDateListMultipleSelections}})
    Enter(tag, LoadMsgStr1(id, p.c_str()));
}

void XVUDPTypeIter::FetchNext() {
  if (position_ < entries_.size() &&
      std::next(entries_.begin(), static_cast<std::ptrdiff_t>(position_))->first ==
          kUnusedUdpTypeTag)
    ++position_;
  XVBaseConstantIterator::FetchNext();
}

XVMetaDataIterator::XVMetaDataIterator(int objectType) {
  Enter(0, "Undefined");
  std::vector<CXVMetaProperty> props;
  const auto type = static_cast<XVMetaTypes::MetaType>(objectType);
  CXVMetaData::GetPropsForObject(type, props);
  for (const CXVMetaProperty& p : props) Enter(p.GetMetaType(), p.GetName());
  if (CXVMetaData::HasUDP(type)) EnterMessage(kMetaDataUdpTag, kStrUDP);
}

// --- categories ---

CCategoryIterator::CCategoryIterator(const std::vector<std::string>& names)
    : names_(names),
      bits_(static_cast<std::size_t>(gp_cm && gp_cm->udpcatslots > 0 ? gp_cm->udpcatslots : 0)) {}

void CCategoryIterator::FetchFirst() { index_ = 0; }

void CCategoryIterator::FetchNext() {
  while (index_ < names_.size() && names_[index_].empty()) ++index_;
  if (index_ >= names_.size()) return;
  // The bit goes by the place in names_, skipped names included: in "A", "", "C" the last name
  // uses bit 2.
  SetCurrent(names_[index_].c_str(), bits_.testBit(index_) ? 1 : 0);
  ++index_;
}
