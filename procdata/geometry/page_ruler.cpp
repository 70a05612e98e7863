/*
 * Holds the scale, look and label of a page's ruler, turns UDP values into x offsets and moves the
 * record to and from a file. The type of the UDP, looked up in the model at each call, decides
 * which member of the uUdf values counts. The model and page are borrowed, while the label and
 * identifier are owned. Page sizes are copied, so SetBBoxes has to run again when the page or its
 * size changes. Reading and writing must keep the same field order.
 */
#include "procdata/geometry/page_ruler.h"

#include <bit>
#include <cstring>
#include <memory>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/binio.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"

static_assert(std::endian::native == std::endian::little,
              "UDP values are stored as their first eight bytes in memory");

namespace {

constexpr std::size_t kValueBytes = 8;

// The value is assigned only after a full read, so a failed one leaves it as it was.
bool ReadValue(pm::platform::BinaryReader& in, uUdf& value) {
  uUdf v = {};
  if (!in.ReadBytes(v.raw, kValueBytes)) return false;
  value = v;
  return true;
}

bool WriteValue(pm::platform::BinaryWriter& out, const uUdf& value) {
  return out.WriteBytes(value.raw, kValueBytes);
}

// A running day count lets dates be subtracted across month and year ends.
DWORD DayNumber(const uUdf& value) {
  return Jday(value.date.day, value.date.month, static_cast<short>(value.date.year));
}

}  // namespace

CPageRuler::CPageRuler(sModel* model, sPage* page, LONG udp_id)
    : m_pModel(model), m_pPage(page), m_nUdpId(udp_id) {
  // Both fonts start as the model's bds_fnt, or 0 without a model.
  m_nUnitFont = m_nLabelFont = model ? model->bds_fnt : 0;
  SetColors(255, 255, 255, 255, 255);
  SetBBoxes();
}

CPageRuler::~CPageRuler() { m_pszLabel = static_cast<char*>(farzfree(m_pszLabel)); }

// A null id is ignored, so this cannot remove an identifier. Assigning in place keeps pointers
// from GetQuillonId valid.
void CPageRuler::SetQuillonId(PtUCObjectId* id) {
  if (!id) return;
  if (m_pId) {
    *m_pId = *id;
  } else {
    m_pId = std::make_unique<PtUCObjectId>(*id);
  }
}

void CPageRuler::GetDisplayFlags(int& top, int& bottom) {
  top = (m_nDisplayFlags & kRulerAtTop) ? 1 : 0;
  bottom = (m_nDisplayFlags & kRulerAtBottom) ? 1 : 0;
}

void CPageRuler::SetDisplayFlags(int top, int bottom) {
  // Only the two position bits change. Flags of 0x05 with top 0 and bottom 1 become 0x04, then
  // 0x06. The BYTE overload replaces the whole set instead.
  m_nDisplayFlags =
      static_cast<BYTE>(top ? (m_nDisplayFlags | kRulerAtTop) : (m_nDisplayFlags & ~kRulerAtTop));
  m_nDisplayFlags = static_cast<BYTE>(bottom ? (m_nDisplayFlags | kRulerAtBottom)
                                             : (m_nDisplayFlags & ~kRulerAtBottom));
}

void CPageRuler::GetLabelStr(std::string& label) { label = m_pszLabel ? m_pszLabel : ""; }

int CPageRuler::SetLabelStr(const std::string& label) {
  return SetStringMember(&m_pszLabel, label) ? 1 : 0;
}

XVUdpDataType::UDPDataTypes CPageRuler::GetRulerUDPType() const {
  // The UDP id comes from a file: one outside the table has no type.
  if (m_nUdpId < 0 || !m_pModel || !m_pModel->udfs || m_nUdpId >= m_pModel->udfslots)
    return XVUdpDataType::kNone;
  return static_cast<XVUdpDataType::UDPDataTypes>(m_pModel->udfs[m_nUdpId].type);
}

int CPageRuler::SetLabelTextColor(int color) {
  // The setters keep the low eight bits without a range check: 300 is stored as 44. ClipColors
  // later fits the indexes to the palette.
  m_nLabelTextColor = static_cast<BYTE>(color);
  return 1;
}
int CPageRuler::SetUnitColor(int color) {
  m_nUnitColor = static_cast<BYTE>(color);
  return 1;
}
int CPageRuler::SetHashColor(int color) {
  // The two colours can differ only through SetColors or a record read from a file.
  m_nHashColor = m_nMinorUnitColor = static_cast<BYTE>(color);
  return 1;
}
int CPageRuler::SetBKColor(int color) {
  m_nBkColor = static_cast<BYTE>(color);
  return 1;
}
int CPageRuler::SetMinorUnitColor(int color) { return SetHashColor(color); }

void CPageRuler::GetDrawData(const char*& label, uUdf& left, uUdf& right, uUdf& major, uUdf& minor,
                             LONG& udp_id, LONG& unit_font, LONG& label_font, LONG& band_height,
                             LONG& width, LONG& area_height, LONG& style, BYTE& bk_color,
                             BYTE& hash_color, BYTE& minor_unit_color, BYTE& unit_color,
                             BYTE& label_text_color, BYTE& display_flags) {
  // This is the ruler's own buffer, not a copy; it is valid until the label is replaced, the
  // record is read again or the ruler is destroyed.
  label = m_pszLabel;
  left = m_left;
  right = m_right;
  major = m_major;
  minor = m_minor;
  udp_id = m_nUdpId;
  unit_font = m_nUnitFont;
  label_font = m_nLabelFont;
  band_height = m_nBandHeight;
  width = m_nWidth;
  area_height = m_nAreaHeight;
  style = m_nStyle;
  bk_color = m_nBkColor;
  hash_color = m_nHashColor;
  minor_unit_color = m_nMinorUnitColor;
  unit_color = m_nUnitColor;
  label_text_color = m_nLabelTextColor;
  display_flags = m_nDisplayFlags;
}

void CPageRuler::SetColors(BYTE bk, BYTE hash, BYTE minor_unit, BYTE unit, BYTE label_text) {
  m_nBkColor = bk;
  m_nHashColor = hash;
  m_nMinorUnitColor = minor_unit;
  m_nUnitColor = unit;
  m_nLabelTextColor = label_text;
}

void CPageRuler::SetBBoxes() {
  // Without a page the old sizes stay.
  if (!m_pPage) return;
  m_nBandHeight = kRulerBandHeight;
  m_nWidth = m_pPage->aawdt;
  m_nAreaHeight = m_pPage->aahgt;
}

void CPageRuler::ClipColors() {
  // With 16 palette entries, index 15 stays and 16 becomes 255. Without a model the limit is 0, so
  // all five become 255.
  const int n = m_pModel ? m_pModel->npal : 0;
  for (BYTE* c :
       {&m_nBkColor, &m_nHashColor, &m_nMinorUnitColor, &m_nUnitColor, &m_nLabelTextColor}) {
    if (*c >= n) *c = 255;
  }
}

// Linear mapping without clipping: with left 10, right 60 and width 500, the value 20 gives 100
// and the value 0 gives -100. A scale whose right value is the smaller one runs mirrored.
int CPageRuler::FindXPos(uUdf value, double& x) {
  const double w = m_nWidth;
  switch (GetRulerUDPType()) {
    case XVUdpDataType::kInteger: {
      // Working in double keeps the differences from overflowing the integer type.
      const double l = m_left.ival, r = m_right.ival;
      if (m_right.ival == m_left.ival) return 0;
      x = (value.ival - l) * w / (r - l);
      return 1;
    }
    case XVUdpDataType::kDate: {
      // As doubles, a date before the left one gives a negative offset; unsigned day numbers would
      // wrap around.
      const double l = DayNumber(m_left), r = DayNumber(m_right);
      if (l == r) return 0;
      x = (DayNumber(value) - l) * w / (r - l);
      return 1;
    }
    case XVUdpDataType::kReal: {
      const double l = m_left.dval, r = m_right.dval;
      // Here x receives the raw value even when 0 is returned, so the result has to be checked
      // before x is used.
      x = value.dval;
      if (!(r < l || r > l)) return 0;  // equal or unordered
      x = (value.dval - l) * w / (r - l);
      return 1;
    }
    default:
      return 0;
  }
}

int CPageRuler::ReadFromFile(HANDLE file, short revision) {
  DWORD presence = 0;
  {
    pm::platform::BinaryReader in(file);
    // The fixed part is read into locals, so a record cut short in it leaves the ruler unchanged.
    // A failure further on returns 1 with the new fixed fields already in place.
    uUdf left = {}, right = {}, major = {}, minor = {};
    std::int32_t words[7] = {};
    std::uint8_t bytes[6] = {};
    bool ok =
        ReadValue(in, left) && ReadValue(in, right) && ReadValue(in, major) && ReadValue(in, minor);
    for (std::int32_t& w : words) ok = ok && in.ReadI32(w);
    for (std::uint8_t& b : bytes) ok = ok && in.ReadU8(b);
    std::uint32_t word = 0;
    ok = ok && in.ReadU32(word);
    // The identifier and label are read through the handle itself, so the reader has to be synced
    // with it first.
    if (!in.Sync()) ok = false;
    if (!ok) return 1;
    m_left = left;
    m_right = right;
    m_major = major;
    m_minor = minor;
    // The indexes follow the order in which SaveToFile writes its LONG fields.
    m_nUdpId = words[0];
    m_nUnitFont = words[1];
    m_nLabelFont = words[2];
    m_nBandHeight = words[3];
    m_nWidth = words[4];
    m_nAreaHeight = words[5];
    m_nStyle = words[6];
    SetColors(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]);
    m_nDisplayFlags = bytes[5];
    presence = word;
  }
  // An older record leaves the present identifier alone.
  if (revision >= kFirstRevisionWithRulerId) {
    PtUCObjectId* id = nullptr;
    if (!ReadQNIdObj(file, &id)) return 1;
    m_pId.reset(id);  // the new id (or none) replaces the old one
  }
  // The old label goes first, so a failed read or a zero presence word leaves none.
  m_pszLabel = static_cast<char*>(farzfree(m_pszLabel));
  if (presence != 0) {
    char* label = ReadStringFromFile(revision, file, 1, 2);
    // Failure has its own marker, distinct from a null result, which just means no label.
    if (label == READSTRING_FAILED) return 1;
    // An empty label is none, as SetLabelStr keeps it: held as "" it would
    // be saved with its presence word and no text, which reads back as none.
    if (label != nullptr && *label == '\0') label = static_cast<char*>(farzfree(label));
    m_pszLabel = label;
  }
  return 0;
}

int CPageRuler::SaveToFile(HANDLE file) {
  {
    pm::platform::BinaryWriter out(file);
    bool ok = WriteValue(out, m_left) && WriteValue(out, m_right) && WriteValue(out, m_major) &&
              WriteValue(out, m_minor);
    for (LONG w :
         {m_nUdpId, m_nUnitFont, m_nLabelFont, m_nBandHeight, m_nWidth, m_nAreaHeight, m_nStyle})
      ok = ok && out.WriteI32(w);
    for (BYTE b : {m_nBkColor, m_nHashColor, m_nMinorUnitColor, m_nUnitColor, m_nLabelTextColor,
                   m_nDisplayFlags})
      ok = ok && out.WriteU8(b);
    // The word must agree with the label write at the end, since reading uses it to decide whether
    // a string follows.
    ok = ok && out.WriteU32(m_pszLabel ? 1 : 0);
    // Flush comes first in the test so that it runs even after a failed write, and before the
    // helpers write to the same handle.
    if (!out.Flush() || !ok) return 1;
  }
  // The identifier record is written unconditionally, so the output has the layout of
  // kFirstRevisionWithRulerId or later.
  if (!WriteUCObj(file, m_pId.get())) return 1;
  if (m_pszLabel && !WriteStringToFile(file, m_pszLabel, 1)) return 1;
  return 0;
}
