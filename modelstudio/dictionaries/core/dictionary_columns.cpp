/*
 * Keeps a dictionary's column descriptions in an ordered list and converts the shown ones to and
 * from a text option of the model. Construction loads the registry's defaults first, because the
 * saved layout is applied by unhiding, sizing and moving those same descriptions. The list owns
 * them, so pointers from At or GetCurrent dangle once LoadDefaults runs, which LoadLayout may also
 * cause.
 */
#include "modelstudio/dictionaries/core/dictionary_columns.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/core/xvmodel.h"

namespace pm::dictionaries {

bool IsNameKind(int kind) {
  return kind == 20 || kind == 21 || kind == 22 || kind == 53 || kind == 54;
}

}  // namespace pm::dictionaries

namespace {

// A decimal number as the layout holds it: leading digits after an
// optional sign; anything else reads 0.
int ReadDecimal(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Where long is wider than int, a plain cast could turn a huge number into an unrelated one.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CXVColumnDescription::CXVColumnDescription(std::string title, int kind, int width, int position,
                                           int udpColumn, int movable, int hidden, BYTE sortKind)
    : m_nKind(kind),
      m_nPosition(position),
      m_bUdpColumn(udpColumn),
      m_strTitle(std::move(title)),
      m_bMovable(movable),
      m_bHidden(hidden),
      m_nWidth(width),
      m_nSortKind(sortKind) {}

CXVColumnDescription::~CXVColumnDescription() = default;

CXVColumnDescIter::CXVColumnDescIter(int dictionaryKind, sModel* model)
    : m_nDictionaryKind(dictionaryKind), m_pModel(model) {
  LoadDefaults();
  LoadLayout();
}

CXVColumnDescIter::~CXVColumnDescIter() { m_list.clear(); }

// The position stops on the last column: with three columns it goes 0, 1, 2, and the fourth call
// answers FALSE and stays at 2.
BOOL CXVColumnDescIter::Next() {
  if (m_list.empty() || m_nPosition >= GetCount() - 1) return FALSE;
  ++m_nPosition;
  return TRUE;
}

CXVColumnDescription* CXVColumnDescIter::GetCurrent() const { return At(m_nPosition); }

CXVColumnDescription* CXVColumnDescIter::At(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_list[static_cast<std::size_t>(index)].get();
}

// The target is the place in the finished list: with A, B, C, D, Move(1, 3) gives B, C, A, D. The
// walking position isn't adjusted.
BOOL CXVColumnDescIter::Move(int from, int to) {
  if (m_list.empty() || from < 1 || to < 1 || from > GetCount() || to > GetCount()) return FALSE;
  auto taken = std::move(m_list[static_cast<std::size_t>(from - 1)]);
  m_list.erase(m_list.begin() + (from - 1));
  m_list.insert(m_list.begin() + (to - 1), std::move(taken));
  return TRUE;
}

std::string CXVColumnDescIter::GetKindName() const {
  const char* name =
      CXVMetaData::GetItemName(static_cast<XVMetaTypes::MetaType>(m_nDictionaryKind));
  return name ? name : "";
}

// Moving a description out leaves a null behind, so a pointer given twice counts once and the
// second loop finds the rest: A, B, C with the order C, A, C becomes C, A, B.
void CXVColumnDescIter::Reorder(const std::vector<CXVColumnDescription*>& order) {
  std::vector<std::unique_ptr<CXVColumnDescription>> reordered;
  reordered.reserve(m_list.size());
  for (CXVColumnDescription* wanted : order)
    for (auto& d : m_list)
      if (d && d.get() == wanted) reordered.push_back(std::move(d));
  for (auto& d : m_list)
    if (d) reordered.push_back(std::move(d));
  m_list = std::move(reordered);
}

void CXVColumnDescIter::Append(std::unique_ptr<CXVColumnDescription> description) {
  if (description) m_list.push_back(std::move(description));
}

void CXVColumnDescIter::LoadDefaults() {
  m_nPosition = -1;
  m_list.clear();
  std::vector<CXVMetaProperty> props;
  CXVMetaData::GetPropsForObject(static_cast<XVMetaTypes::MetaType>(m_nDictionaryKind), props);
  for (const CXVMetaProperty& p : props)
    Append(std::make_unique<CXVColumnDescription>(p.GetName(), p.GetMetaType(), -1, -1, 0, 1, 0,
                                                  p.SortAs()));
}

void CXVColumnDescIter::LoadLayout() {
  if (!m_pModel) return;
  std::string value;
  XVModel(m_pModel).GetModelOption(GetKindName().c_str(), value);
  if (value.empty()) return;
  // The saved text lists shown columns only, so the others are recognised by staying hidden after
  // the fields are read.
  for (auto& d : m_list)
    if (!d->IsUdpColumn()) d->SetHidden(1);

  const std::size_t at = value.find("RowHeight");
  if (at != std::string::npos) {
    const std::size_t start = at + std::strlen("RowHeight");
    const std::size_t end = value.find(';', start);
    if (end != std::string::npos) {
      const int lines = ReadDecimal(value.substr(start, end - start));
      m_nRowHeight = lines < 1 || lines > 200 ? 1 : lines;
    }
  }

  char field[pm::dictionaries::kLayoutFieldSize];
  for (int i = 1;; ++i) {
    if (GetField(value.c_str(), i, field, sizeof field, ';') == 0) break;
    const std::string text(field);
    const std::size_t eq = text.find('=');
    const int kind = ReadDecimal(eq == std::string::npos ? text : text.substr(0, eq));
    int width = ReadDecimal(eq == std::string::npos ? text : text.substr(eq + 1));
    if (width == 0) width = -1;
    // The RowHeight field ends here too, since text without leading digits reads as 0.
    if (kind == 0) continue;
    for (int j = 0; j < GetCount(); ++j) {
      CXVColumnDescription* d = At(j);
      if (d->IsUdpColumn() || d->GetKind() != kind) continue;
      d->SetHidden(0);
      d->SetWidth(width);
      // Field i goes to place i. If i is past the last column, Move refuses and the column is
      // shown where it stands.
      Move(j + 1, i);
      break;
    }
  }

  const CXVColumnDescription* first = At(0);
  // A layout that doesn't begin with a shown name column is dropped for the defaults, but its row
  // height is kept.
  if (!first || !pm::dictionaries::IsNameKind(first->GetKind()) || first->IsHidden()) {
    const int lines = m_nRowHeight;
    LoadDefaults();
    m_nRowHeight = lines;
  }
}

// Two shown columns, the second with no stored width, may give "20=120;7=-1;RowHeight2;". The row
// height is written even when no column is, so the text can't be empty, which LoadLayout would
// take as nothing saved.
std::string CXVColumnDescIter::LayoutText() const {
  std::string value;
  for (const auto& d : m_list) {
    if (d->IsHidden() || d->IsUdpColumn()) continue;
    value += std::to_string(d->GetKind()) + "=" + std::to_string(d->GetWidth()) + ";";
  }
  value += "RowHeight" + std::to_string(m_nRowHeight) + ";";
  return value;
}

BOOL CXVColumnDescIter::SaveLayout() {
  if (!m_pModel) return FALSE;
  return XVModel(m_pModel).SetModelOption(GetKindName().c_str(), LayoutText().c_str());
}
