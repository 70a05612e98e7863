/*
 * WriteEarlyModel turns an EarlyModel into one byte vector, front to back: tag and revision,
 * header, activities, arrows, cost centres, palette, fonts, then the diagram with its page tables.
 * Each section picks record sizes and field offsets from the revision r, so the same model gets a
 * different layout as r changes. Bytes does the low-level work: Record appends a zeroed block and
 * returns its index, the At methods fill fields inside it, and the Put methods and Text append at
 * the end. Headers carry counts for tables written later, so counts and records must be changed
 * together.
 */
#pragma once
// A test-only writer of early model files (revisions 0 to 52), written from
// the record tables of each revision: a small model with one activity, one
// arrow, one cost centre, one font and one context diagram whose page has a
// box, a horizontal segment, a link, a net and a text block.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pm::test {

struct EarlyModel {
  std::string name = "Old model";
  std::string project = "Project X";
  std::string activity = "Make parts";
  std::string arrow = "Parts";
  std::string ccent = "Labour";
  std::string face = "Arial";
  std::string title = "Top";
  std::string number = "A0";
  std::string note = "A note";
  std::string currency = "USD";
  int lfHeight = -13;
  double duration = 2.5;
  double frequency = 3.0;
  // The year sits in the low 16 bits, with one byte each for the two numbers after it. Written low
  // byte first, 1996 with 3 and 4 becomes CC 07 03 04.
  std::uint32_t crdate = 1996 | (3u << 16) | (4u << 24);
  std::uint32_t rvdate = 1997 | (5u << 16) | (6u << 24);
  std::uint32_t date3 = 0;
  int box[4] = {100, 100, 200, 160};
  // These two reach the page header only from revision 20; earlier page headers have no sheet
  // values.
  int skwdt = 1040, skhgt = 790;
  // Activity slots: slot 0 is the activity above, the others are free.
  int act_slots = 1;
  struct Box {
    int act;
    // Written from revision 46 on; earlier box records have no field for it.
    int uob;
    int rect[4];
  };
  std::vector<Box> boxes = {{0, 0, {100, 100, 200, 160}}};
  // Segments: position, the two ends, link, end codes and activities, label
  // flags and the in-use byte (vertical: x, y1, y2).
  struct Seg {
    // sa and ka are stored from revision 4 on, and at is the coordinate shared by both ends. An so
    // of -2 is a placeholder that the writer replaces; other values go out unchanged.
    int at, from, to, lk, so, ko, sa, ka, labd, live;
  };
  std::vector<Seg> hsegs = {
      {130, 20, 100, 0, -2, 1, -1, 0, 0, 1}};  // so -2: the revision's border code
  std::vector<Seg> vsegs;
  int nextdab = 0;  // stored from revision 46
  int ltyp = 0;     // stored from revision 44
};

class Bytes {
 public:
  // Keeps just the low 8 bits, so -1 is stored as FF.
  void Put8(int v) { b_.push_back(static_cast<std::uint8_t>(v)); }
  // Low byte first. Negative values come out in two's complement: -13 gives F3 FF.
  void Put16(int v) { Put8(v & 0xFF), Put8((v >> 8) & 0xFF); }
  void Put32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Put8(static_cast<int>((v >> (8 * i)) & 0xFF));
  }
  void PutF64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) Put8(static_cast<int>((u >> (8 * i)) & 0xFF));
  }
  // A zero record of n bytes; fields are then set at their offsets.
  size_t Record(int n) {
    const size_t at = b_.size();
    b_.resize(at + static_cast<size_t>(n), 0);
    return at;
  }
  void At8(size_t r, int off, int v) {
    b_[r + static_cast<size_t>(off)] = static_cast<std::uint8_t>(v);
  }
  void At16(size_t r, int off, int v) { At8(r, off, v & 0xFF), At8(r, off + 1, (v >> 8) & 0xFF); }
  void At32(size_t r, int off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) At8(r, off + i, static_cast<int>((v >> (8 * i)) & 0xFF));
  }
  // Copies the bit pattern through an integer, so the bytes go out low first whatever the byte
  // order of the host.
  void AtF64(size_t r, int off, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) At8(r, off + i, static_cast<int>((u >> (8 * i)) & 0xFF));
  }
  // Writes neither a length nor an end zero; the zeroed record supplies the end. The text must fit
  // its field, since nothing here checks the size.
  void AtText(size_t r, int off, const std::string& s) {
    std::memcpy(b_.data() + r + static_cast<size_t>(off), s.data(), s.size());
  }
  // A counted string: U16 count with the zero, the bytes and the zero.
  void Text(const std::string& s) {
    Put16(static_cast<int>(s.size() + 1));
    for (char c : s) Put8(static_cast<unsigned char>(c));
    Put8(0);
  }
  std::vector<std::uint8_t>& data() { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

// The whole file, head included.
inline std::vector<std::uint8_t> WriteEarlyModel(short r, const EarlyModel& em = EarlyModel{}) {
  Bytes out;
  for (char c : std::string("Ardel")) out.Put8(c);
  out.Put8(0);
  out.Put16(r);
  const int udfslots = r < 24 ? 1 : 0;
  // Shared by the header's palette count and the palette section, which must agree.
  const int npal = 2;
  // ---- header
  if (r < 40) {
    // Chooses the column used in all the tables below, so one revision range shares one set of
    // offsets. Revision 31 gives column 5: a 268-byte record with its name field at 0x6E.
    const int l = r <= 3    ? 0
                  : r <= 20 ? 1
                  : r <= 22 ? 2
                  : r == 23 ? 3
                  : r <= 29 ? 4
                  : r <= 31 ? 5
                            : 6;
    static const int kSize[7] = {98, 80, 130, 210, 250, 268, 188};
    static const int kName[7] = {0x2A, 0x22, 0x36, 0x56, 0x66, 0x6E, 0x4E};
    static const int kAct[7] = {0x42, 0x38, 0x56, 0x86, 0x9E, 0xAA, 0x7A};
    static const int kIcom[7] = {0x46, 0x3C, 0x5A, 0x8A, 0xA2, 0xB2, 0x82};
    static const int kDgr[7] = {0x4E, 0x40, 0x5E, 0x8E, 0xA6, 0xB6, 0x86};
    static const int kTparm[7] = {0x52, 0x44, 0x62, 0x92, 0xAA, 0xBA, 0x8A};
    static const int kCcent[7] = {0x5E, 0x4C, 0x6A, 0x9A, 0xB2, 0xC2, 0x92};
    // -1 means the header has no palette count. That covers the revisions below 30, for which no
    // palette is written either.
    static const int kColr[7] = {-1, -1, -1, -1, -1, 0x10A, 0xBA};
    const size_t h = out.Record(kSize[l]);
    out.At16(h, kName[l], 1);
    for (const int* f : {kAct, kIcom, kDgr, kTparm, kCcent}) {
      out.At16(h, f[l], 1);
      out.At16(h, f[l] + 2, 1);
    }
    // Must follow the loop, which has just set this slot count to 1. With act_slots 3 the pair
    // reads 1, 3, and two free records follow the activity.
    out.At16(h, kAct[l] + 2, em.act_slots);
    if (kColr[l] >= 0) out.At16(h, kColr[l], npal);
    out.Text(em.name);
    // Text record.
    const int tsize = r < 25 ? 31 : r == 25 ? 95 : r < 30 ? 112 : r < 32 ? 118 : 120;
    const size_t t = out.Record(tsize);
    const int dates = r >= 26 ? 0x10 : 0;
    out.At32(t, dates, em.crdate), out.At32(t, dates + 4, em.rvdate),
        out.At32(t, dates + 8, em.date3);
    out.At16(t, r >= 26 ? 0x1C : 0xC, 1);  // project
    // Fills bytes 0 to 15, which end right where the dates begin at 0x10 in these revisions.
    if (r >= 26)
      for (int i = 0; i < 4; ++i) out.At32(t, 4 * i, 0xFFFFFFFFu);
    out.Text(em.project);
    // Page defaults: currency present, fonts all 0.
    const int psize = r < 12 ? 33 : r < 15 ? 35 : r < 20 ? 40 : r < 28 ? 58 : 62;
    const size_t p = out.Record(psize);
    out.At16(p, 6, 1);
    if (r >= 20) {
      static const int kSketch[8] = {209, 129, 0, 88, 1040, 790, 1040, 638};
      for (int i = 0; i < 8; ++i) out.At16(p, (r < 28 ? 0x20 : 0x24) + 2 * i, kSketch[i]);
    }
    out.Text(em.currency);
  } else {
    // From revision 40 the texts and page defaults lose their own records: dates, text marks,
    // table counts and sketch values share one header record, followed by the three strings.
    const int l = r <= 41 ? 0 : r <= 43 ? 1 : r <= 45 ? 2 : r == 46 ? 3 : r <= 50 ? 4 : 5;
    static const int kSize[6] = {382, 386, 390, 406, 418, 578};
    static const int kTables[6] = {0x112, 0x112, 0x112, 0x12E, 0x13A, 0x1DA};
    static const int kSketch[6] = {0x15A, 0x15A, 0x15C, 0x16C, 0x178, 0x218};
    const bool late = l == 5;
    const size_t h = out.Record(kSize[l]);
    const int dates = late ? 0xB0 : 0x10;
    out.At32(h, dates, em.crdate), out.At32(h, dates + 4, em.rvdate),
        out.At32(h, dates + 8, em.date3);
    out.At32(h, late ? 0xF0 : 0x50, 1);                               // name
    // The marks form an array of 32-bit entries, with the project at index 1 and the currency at
    // index 13, so at 0x5C and 0x8C in the earlier layout.
    out.At32(h, (late ? 0xF8 : 0x58) + 4 * 1, 1);                     // project
    out.At32(h, (late ? 0xF8 : 0x58) + 4 * 13, 1);                    // currency
    for (int i = 0; i < 10; ++i) out.At16(h, kTables[l] + 2 * i, 1);  // act .. ccent: 1, 1
    // Overwrites the second of the ten ones set just above, so it has to come after that loop.
    out.At16(h, kTables[l] + 2, em.act_slots);
    static const int kSk[8] = {209, 129, 0, 88, 1040, 790, 1040, 638};
    for (int i = 0; i < 8; ++i) out.At16(h, kSketch[l] + 2 * i, kSk[i]);
    out.At16(h, kSketch[l] + 16, npal);
    out.Text(em.name);
    out.Text(em.project);
    std::string cur = em.currency;
    // The explicit length 12 is needed because the prefix holds zero bytes; without it the string
    // would stop after two characters. "USD" then gives 15 bytes and a stored count of 16.
    if (r >= 43) cur = std::string("\x01$\0\0\0\0\0\0\0\0\0\0", 12) + em.currency;
    out.Put16(static_cast<int>(cur.size() + 1));
    for (char c : cur) out.Put8(static_cast<unsigned char>(c));
    out.Put8(0);
  }
  // ---- activities
  auto free_slots = [&](int size, int extra) {
    for (int i = 1; i < em.act_slots; ++i) out.Record(size);
    (void)extra;
  };
  if (r < 30) {
    const size_t a = out.Record(r < 24 ? 33 : 35);
    out.AtF64(a, 0, em.duration), out.AtF64(a, 8, em.frequency);
    out.At16(a, 0x10, 1);  // name
    out.At16(a, 0x1C, -1), out.At16(a, 0x1E, 1);
    out.At8(a, r < 24 ? 0x20 : 0x22, 1);
    free_slots(r < 24 ? 33 : 35, 0);
  } else if (r < 40) {
    const size_t a = out.Record(22);
    out.At16(a, 0, 1);
    out.At16(a, 0xC, -1), out.At16(a, 0xE, 1);
    out.At8(a, 0x12, 10), out.At8(a, 0x13, 20), out.At8(a, 0x14, 30);
    out.At8(a, 0x15, 1);
    free_slots(22, 0);
    // In revisions 30 to 39 the duration and frequency form a second table, written after all the
    // activity slots. It needs its own free slots: act_slots 3 gives three 22-byte records and
    // then three 16-byte ones.
    const size_t v = out.Record(16);
    out.AtF64(v, 0, em.duration), out.AtF64(v, 8, em.frequency);
    free_slots(16, 0);
  } else {
    const size_t a = out.Record(64);
    out.AtF64(a, 0, em.duration), out.AtF64(a, 8, em.frequency);
    out.At32(a, 0x18, 1);
    out.At16(a, 0x30, -1), out.At16(a, 0x32, 1);
    if (r < 44) {
      out.At8(a, 0x38, 10), out.At8(a, 0x39, 20), out.At8(a, 0x3A, 30), out.At8(a, 0x3B, 1);
    } else {
      // From revision 44 a 16-bit field takes 0x38, which pushes the three values and the in-use
      // byte two bytes along.
      out.At16(a, 0x38, -1);
      out.At8(a, 0x3A, 10), out.At8(a, 0x3B, 20), out.At8(a, 0x3C, 30), out.At8(a, 0x3D, 1);
    }
    free_slots(64, 0);
    // One 32-bit zero per slot, the used one included, placed after the whole table and before the
    // name.
    if (r >= 51)
      for (int i = 0; i < em.act_slots; ++i) out.Put32(0);
  }
  out.Text(em.activity);
  // ---- arrows
  {
    const int size = r < 24 ? 13 : r < 30 ? 15 : r < 40 ? 17 : 32;
    const size_t c = out.Record(size);
    if (r < 40) {
      out.At16(c, 0, 1);
      // Below revision 40 this flag is the last byte of the record, so it moves with the size: 13
      // bytes put it at 0xC and 17 at 0x10.
      out.At8(c, r < 24 ? 0xC : r < 30 ? 0xE : 0x10, 1);
    } else {
      out.At32(c, 4, 1);
      out.At8(c, 0x1E, 1);
    }
    if (r >= 51) out.Put32(0);
    out.Text(em.arrow);
  }
  // ---- cost centres
  {
    const int size = r < 17 ? 3 : r < 40 ? 5 : r <= 50 ? 9 : 13;
    const size_t c = out.Record(size);
    if (r < 40)
      out.At16(c, 0, 1);
    else
      out.At32(c, r <= 50 ? 0 : 4, 1);
    out.Text(em.ccent);
  }
  // ---- UDP data below 40: one empty definition below 24
  if (r < 40)
    for (int i = 0; i < udfslots; ++i) out.Record(9);
  // ---- palette
  if (r == 30) {
    // Revision 30 stores bare 32-bit colours with no record around them.
    out.Put32(0x0000FF), out.Put32(0x00FF00);
  } else if (r > 30) {
    const size_t p = out.Record(4 * npal + (r <= 50 ? 10 : 18));
    const int at = r <= 50 ? 6 : 14;
    // Sets the same two colours as revision 30 by single bytes: the first byte of entry 0 and, at
    // offset 4 + 1, the second byte of entry 1.
    out.At8(p, at, 255), out.At8(p, at + 5, 255);
    if (r >= 51)
      for (int i = 0; i < npal; ++i) out.Put32(0);
  }
  // ---- fonts
  {
    // From revision 51 four extra bytes lead the record, and every field shifts by them.
    const int o = r < 51 ? 0 : 4;
    const size_t f = out.Record(r < 51 ? 55 : 59);
    out.At16(f, o, 1);
    out.At16(f, o + 2, em.lfHeight);
    out.At16(f, o + 0xA, 400);
    // The field runs from 0x14 to 0x34, so a face name may have at most 31 characters if an end
    // zero is to remain.
    out.AtText(f, o + 0x14, em.face);
    out.At16(f, o + 0x34, 100);
    out.At8(f, o + 0x36, 1);
  }
  // ---- the diagram
  {
    const int size = r < 2 ? 31 : r < 21 ? 33 : r < 28 ? 53 : r < 40 ? 59 : 64;
    const size_t d = out.Record(size);
    int type_at, act_at, paid_at, st_at;
    if (r < 21) {
      // Revision 2 adds two bytes before the type field, moving all four of these offsets: the
      // type goes from 0xA to 0xC.
      const int o = r < 2 ? 0 : 2;
      out.At16(d, 0, 1), out.At16(d, 2, 1);
      type_at = 0xA + o, act_at = 0x1A + o, paid_at = 0x1C + o, st_at = 0x1E + o;
    } else if (r < 40) {
      // The order differs from the file header: here date3 stands between the creation and
      // revision dates.
      out.At32(d, 0, em.crdate), out.At32(d, 4, em.date3), out.At32(d, 8, em.rvdate);
      out.At16(d, 0x14, 1), out.At16(d, 0x16, 1);
      const int o = r < 28 ? 0 : 2;
      type_at = 0x20 + o, act_at = 0x30 + o, paid_at = r < 28 ? 0x32 : 0x38;
      st_at = r < 28 ? 0x34 : 0x3A;
    } else {
      out.At32(d, 0, em.crdate), out.At32(d, 4, em.date3), out.At32(d, 8, em.rvdate);
      out.At32(d, 0x28, 1), out.At32(d, 0x2C, 1);
      type_at = 0x36, act_at = 0x3A, paid_at = 0x3C, st_at = 0x3E;
    }
    out.At16(d, type_at, 0);
    out.At16(d, act_at, 0);  // the context diagram shows the activity
    out.At16(d, paid_at, -1);
    out.At8(d, st_at, 1);
    out.Text(em.title);
    out.Text(em.number);
    // Page header: one of each table.
    int size_p, counts, sheet;
    // Sizes and offsets must move together: where there are sheet values, they start right after
    // the twelve 16-bit counts. For revision 46, 0x2E + 24 is 0x46.
    if (r < 20)
      size_p = 72, counts = 0x30, sheet = -1;
    else if (r < 40)
      size_p = 90, counts = 0x30, sheet = 0x48;
    else if (r < 46)
      size_p = 94, counts = 0x24, sheet = 0x3C;
    else if (r <= 50)
      size_p = 104, counts = 0x2E, sheet = 0x46;
    else
      size_p = 124, counts = 0x42, sheet = 0x5A;
    const size_t p = out.Record(size_p);
    // links, hsegs, vsegs, txts, nets, dabs: used, slots
    const int nb = static_cast<int>(em.boxes.size()), nh = static_cast<int>(em.hsegs.size()),
              nv = static_cast<int>(em.vsegs.size());
    // Box, segment and vertical counts come from the vectors, so a test can add entries freely.
    // The links, texts and nets are fixed at one, matching the single record written for each
    // below.
    const int kCounts[12] = {1, 1, nh, nh, nv, nv, 1, 1, 1, 1, nb, nb};
    for (int i = 0; i < 12; ++i) out.At16(p, counts + 2 * i, kCounts[i]);
    if (r >= 46) out.At16(p, r <= 50 ? 0x2C : 0x40, em.nextdab);
    if (sheet >= 0) {
      const int kSheet[8] = {209, 129, 0, 88, em.skwdt, em.skhgt, 1040, 638};
      for (int i = 0; i < 8; ++i) out.At16(p, sheet + 2 * i, kSheet[i]);
    }
    // Boxes.
    for (const EarlyModel::Box& box : em.boxes) {
      const int bs = r < 32 ? 13 : r < 46 ? 16 : r <= 50 ? 20 : 24;
      const size_t b = out.Record(bs);
      const int o = r >= 51 ? 4 : 0;
      // Start of the fields behind the leading 32-bit values: 0 below revision 46, 4 up to 50 and
      // 8 from 51, where another four bytes precede uob.
      const int v = r < 46 ? 0 : 4 + o;
      if (r >= 46) out.At32(b, o, static_cast<std::uint32_t>(box.uob));
      out.At16(b, v, 0), out.At16(b, v + 2, box.act);
      for (int k = 0; k < 4; ++k) out.At16(b, v + 4 + 2 * k, box.rect[k]);
      if (r < 46)
        out.At8(b, r < 32 ? 0xC : 0xF, 1);
      else
        out.At8(b, 0x10 + o, 0xFF), out.At8(b, 0x11 + o, 0xFF), out.At8(b, 0x12 + o, 0xFF),
            out.At8(b, 0x13 + o, 1);
    }
    // Segments.
    for (const auto* table : {&em.hsegs, &em.vsegs}) {
      for (const EarlyModel::Seg& g : *table) {
        const int ss = r < 3 ? 14 : r == 3 ? 16 : r <= 20 ? 20 : 22;
        const size_t q = out.Record(ss);
        out.At16(q, 0, g.at), out.At16(q, 2, g.from), out.At16(q, 4, g.to);
        const int lk = r <= 20 ? 6 : 8;
        out.At16(q, lk, g.lk);
        // Puts in the border code for the revision: 8 below 19 and 5000 from 19 on.
        out.At16(q, lk + 2, g.so == -2 ? (r < 19 ? 8 : 5000) : g.so);
        out.At16(q, lk + 4, g.ko);
        if (r >= 4) out.At16(q, lk + 6, g.sa), out.At16(q, lk + 8, g.ka);
        // Offset of the tail that holds the label flags and the in-use byte. From revision 3 two
        // more bytes precede them, and in each layout the in-use byte ends the record: 0x12 + 3 is
        // the last of 22.
        const int e = r <= 3 ? 0xC : r <= 20 ? 0x10 : 0x12;
        if (r < 3) {
          out.At8(q, e, g.labd), out.At8(q, e + 1, g.live);
        } else {
          out.At8(q, e + 2, g.labd), out.At8(q, e + 3, g.live);
        }
      }
    }
    // Link.
    {
      const int ls = r < 44 ? 3 : r <= 50 ? 6 : 18;
      const size_t k = out.Record(ls);
      if (r < 44) {
        out.At16(k, 0, 0), out.At8(k, 2, 1);
      } else {
        // From revision 51 the link's fields keep their order but start 12 bytes later.
        const int o = r <= 50 ? 0 : 0xC;
        out.At16(k, o, 0), out.At16(k, o + 2, -1), out.At8(k, o + 4, em.ltyp), out.At8(k, o + 5, 1);
      }
    }
    // Net.
    {
      const int ns = r == 0 ? 25 : r <= 3 ? 26 : r <= 5 ? 28 : r < 30 ? 26 : r <= 50 ? 28 : 32;
      const size_t n = out.Record(ns);
      for (int k = 0; k < 4; ++k) out.At16(n, 2 * k, 30 + 10 * k);
      const int v = r >= 51 ? 0xC : 8;
      const int vals[7] = {0, 40, 130, 40, 130, 0, -1};
      for (int k = 0; k < 7; ++k) out.At16(n, v + 2 * k, vals[k]);
      // The in-use byte is at 0x18 up to revision 50 and at 0x1C from 51, except in revisions 4
      // and 5, where it lies at 0x1A. The record size alone does not tell them apart: revisions 4
      // and 30 both use 28 bytes.
      if (r == 0)
        out.At8(n, 0x18, 1);
      else if (r == 4 || r == 5)
        out.At8(n, 0x1A, 1);
      else
        out.At8(n, (r >= 51 ? 0x1A : 0x16) + 2, 1);
    }
    // Text block.
    {
      const int ts = r < 30 ? 13 : r < 40 ? 14 : r <= 50 ? 16 : 20;
      const size_t t = out.Record(ts);
      if (r < 40) {
        out.At16(t, 0, 1);
        for (int k = 0; k < 4; ++k) out.At16(t, 4 + 2 * k, 300 + 20 * k);
        out.At8(t, r < 30 ? 0xC : 0xD, 1);
      } else {
        const int o = r >= 51 ? 4 : 0;
        out.At32(t, o, 0x100);  // present; 1 and 2 would show the model's texts
        for (int k = 0; k < 4; ++k) out.At16(t, o + 6 + 2 * k, 300 + 20 * k);
        out.At8(t, o + 0xF, 1);
      }
      out.Text(em.note);
    }
  }
  // data() returns a reference into the local writer, so the return copies the bytes out before
  // the writer is destroyed.
  return out.data();
}

}  // namespace pm::test
