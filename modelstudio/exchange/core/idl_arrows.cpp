// The IDL parser's arrow segments: ARROWSEG sections become links of nets
// with horizontal and vertical segments between their path points, ends at
// boxes, borders and other pieces, tunnel marks and the arrow's label.
#include <cstdlib>
#include <string>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace pm::exchange {

namespace {

IdlReaderState& S() { return IdlReader(); }

// Coordinate of the left and the top border line; the right and bottom ones are g_xborder and
// g_yborder.
constexpr int kBorderLine = 20;
// Tunnel bits in a segment's labd. The Tool bit marks a tunnel with a tag, the Keyword bit a bare
// one; BuildPiece also sets the Tool bit for an untunnelled branch or join whose first reference
// is -1.
constexpr BYTE kSrcTool = 0x04, kSrcKeyword = 0x02, kSnkTool = 0x10, kSnkKeyword = 0x08;

// A segment from (x1, y1) to (x2, y2) with its border coordinate, snapped to
// the page's grid and added to the page.
struct SegmentEnds {
  int x1, y1, x2, y2, aux, link, src_conn, snk_conn, src_act, snk_act;
};
// A horizontal segment takes its y from the first point and a vertical one its x, so the two
// points must already share that coordinate. The ends come by value, so snapping does not reach
// the caller.
void AddSegment(sDiagr* d, bool horizontal, SegmentEnds e, BYTE flags) {
  snapgrid(d->ww, &e.x1, &e.y1);
  snapgrid(d->ww, &e.x2, &e.y2);
  // snapgrid works on a pair, so the border coordinate goes in the x place with a dummy partner,
  // even when it is the y of a vertical segment.
  int dummy = 0;
  snapgrid(d->ww, &e.aux, &dummy);
  // Horizontal and vertical segments are separate types with these fields in common, hence the
  // generic parameter.
  auto fill = [&](auto& s) {
    s.aux = e.aux;
    s.lnk = e.link;
    s.src_conn = e.src_conn;
    s.snk_conn = e.snk_conn;
    s.src_actid = e.src_act;
    s.snk_actid = e.snk_act;
    s.labd = flags;
    s.live = 1;
  };
  if (horizontal) {
    sHseg s{};
    s.y = e.y1;
    s.x1 = e.x1;
    s.x2 = e.x2;
    fill(s);
    add_hseg(d, &s);
  } else {
    sVseg s{};
    s.x = e.x1;
    s.y1 = e.y1;
    s.y2 = e.y2;
    fill(s);
    add_vseg(d, &s);
  }
}

}  // namespace

// Gives the net that a segment number, or a pseudo number of dialect 2, was built into, or -1. The
// callers still compare it with the page's netslots before they use it.
int IdlParser::MappedNet(int ref) const {
  if (ref < 0 || ref >= kIdlSegmentMap) return -1;  // outside the map: not seen yet
  return segment_map_[static_cast<std::size_t>(ref)];
}

// Puts back all that the statements of a section collect, so nothing of the previous arrow carries
// over. The number is checked here because EndSegment indexes segment_map_ with it unchecked.
void IdlParser::OpenSegment() {
  const int n = idl_read_int(file_);
  if (n == kIdlNoNumber || n < 0 || n >= kIdlSegmentMap) return SetIdlError(kIdlErrSegmentNumber);
  segment_ = n;
  source_ = IdlEnd{};
  sink_ = IdlEnd{};
  label_.clear();
  has_label_ = false;
  label_font_ = -1;
  // 255 means that no colour was given; such a colour leaves the net's own in place.
  label_a_ = label_b_ = 255;
  label_x_ = label_y_ = -1;
  label_next_is_text_ = true;
  // A negative squiggle_x1_ tells EndSegment that the section had no squiggle statement.
  squiggle_x1_ = squiggle_y1_ = -1;
  squiggle_x2_ = squiggle_y2_ = 0;
  squiggle_ = false;
  path_first_ = -1;
  path_count_ = 0;
  d2_state_ = 0;
  d2_link_ = d2_pseudo_ = -1;
  context_ = IdlContext::ArrowSeg;
  Semicolon();
}

// The statements before the closing one gather data in members; segments are added to the page
// only when kKwEndseg runs EndSegment.
void IdlParser::ArrowStatement(int kw) {
  switch (kw) {
    case kKwSource:
      return End(false);
    case kKwSink:
      return End(true);
    case kKwPath:
      return Path();
    case kKwLabel:
      return Label();
    case kKwSquiggle:
      return Squiggle();
    case kKwEndseg:
      return EndSegment();
    default:
      return Skip();
  }
}

// Reads one end of the arrow into source_ or sink_: an optional tunnel mark with its tag, then
// what the end is attached to.
void IdlParser::End(bool sink) {
  IdlEnd& e = sink ? sink_ : source_;
  IdlReaderState& st = S();
  int kw = idl_read_keyword(file_, 0);
  if (kw == kKwTunnel) {
    e.tunnel = true;
    // Braced text is allowed for this one keyword read only, in which the scanner may leave a tag
    // in st.tunnel; the reads that follow need the setting off again.
    st.brace_text = 1;
    kw = idl_read_keyword(file_, -1);
    st.brace_text = 0;
    if (st.tunnel.flag) {
      e.tagged = true;
      e.tag_kind = st.tunnel.kind;
      e.tag_style = st.tunnel.style;
      e.tag_text = st.tunnel.text ? st.tunnel.text : "";
      // The tag's text is copied above before it is freed here. Resetting the whole tag also
      // clears its flag, so the next tunnel does not take it for its own.
      st.tunnel.text = static_cast<char*>(farzfree(st.tunnel.text));
      st.tunnel = IdlTunnelTag{};
    }
  }
  if (st.error) return;
  auto refs = [&](bool list) {
    for (int k = 0;; ++k) {
      const int r = idl_read_int(file_);
      if (r == kIdlNoNumber) break;
      // References past the room of the list are read and dropped.
      if (static_cast<int>(e.refs.size()) < kIdlMaxReferences) e.refs.push_back(r);
      if (!list) break;
    }
  };
  switch (kw) {
    case kKwBorder:
      e.kind = IdlEndKind::Border;
      if (IdlDialect() == 2) return Dialect2Border(sink);
      return Skip();
    case kKwBox: {
      const int n = idl_read_int(file_);
      if (n == kIdlNoNumber || n < 0) return SetIdlError(sink ? kIdlErrSinkBox : kIdlErrSourceBox);
      // Keeps the number within box_map_, which is indexed with it below.
      if (n > kIdlMaxBoxNumber) return SetIdlError(kIdlErrBoxRange);
      int c = idl_get_char(file_);
      while (c == ' ' || c == '\t') c = idl_get_char(file_);
      // The position has to be present and not negative, but it is not stored.
      const int m = idl_read_int(file_);
      if (m == kIdlNoNumber || m < 0)
        return SetIdlError(sink ? kIdlErrSinkPosition : kIdlErrSourcePosition);
      // A box the diagram has not declared is refused with its line: the
      // arrow would end at no box.
      const int slot = box_map_[static_cast<std::size_t>(n)];
      if (slot < 0) return SetIdlError(sink ? kIdlErrSinkBox : kIdlErrSourceBox);
      e.kind = IdlEndKind::Box;
      e.box = slot;
      // Only a sink keeps its side letter; the side of a source follows from the direction of its
      // first segment in BuildPiece.
      if (sink) e.side = static_cast<char>(c);
      return Semicolon();
    }
    case kKwBranch:
      e.kind = IdlEndKind::Branch;
      // A source branches from one piece, while a sink may branch into several and so reads a
      // list. For a join it is the other way round.
      refs(sink);
      return Semicolon();
    case kKwJoin:
      e.kind = IdlEndKind::Join;
      refs(!sink);
      return Semicolon();
    case kKwCall:
      if (sink) e.kind = IdlEndKind::Call;
      return Skip();
    default:
      return Skip();
  }
}

void IdlParser::Path() {
  IdlReaderState& st = S();
  // Only the first path statement of a section empties the point list; later ones append to it.
  if (path_first_ < 0) {
    st.npoints = 0;
    path_first_ = 0;
  }
  const int before = st.npoints;
  ReadPoints(1, true);
  // A diagonal step inside one statement is squared by its larger leg.
  for (int i = before + 1; i < st.npoints; ++i) {
    const int dx = st.xs[i] - st.xs[i - 1], dy = st.ys[i] - st.ys[i - 1];
    if (dx == 0 || dy == 0) continue;
    // From (10, 10) to (50, 12) the x leg is larger, so the second y becomes 10. Equal legs stay
    // diagonal, and so does the step from an earlier statement's last point; BuildSegments splits
    // those at a corner.
    if (std::abs(dx) < std::abs(dy))
      st.xs[i] = st.xs[i - 1];
    else if (std::abs(dy) < std::abs(dx))
      st.ys[i] = st.ys[i - 1];
  }
  path_count_ = st.npoints - path_first_;
  Semicolon();
}

// The keyword comes in pairs: the first statement carries the text, the next one the coordinates,
// and label_next_is_text_ flips between them.
void IdlParser::Label() {
  IdlReaderState& st = S();
  if (label_next_is_text_) {
    // Font and colours reach this method through the reader state, so they are cleared before the
    // text is read; otherwise those of an earlier label would be picked up.
    st.font = -1;
    st.colour_a = st.colour_b = st.colour_c = 255;
    label_ = ReadText();
    has_label_ = !label_.empty();
    label_font_ = st.font;
    label_a_ = st.colour_a;
    label_b_ = st.colour_b;
    label_next_is_text_ = false;
    return Semicolon();
  }
  label_next_is_text_ = true;
  if (!Expect(kKwCoordinates)) return;
  const int before = st.npoints;
  ReadPoints(0, true);
  if (st.npoints > before) {
    label_x_ = st.xs[before];
    label_y_ = st.ys[before];
  }
  // Label points pass through the same list as the path, so the count is put back or the next path
  // statement would count them as its own.
  st.npoints = before;
  Semicolon();
}

void IdlParser::Squiggle() {
  IdlReaderState& st = S();
  if (!Expect(kKwCoordinates)) return;
  const int before = st.npoints;
  // The squiggle's points stay where the text puts them, off the grid too:
  // the program ends a squiggle on its label's edge.
  ReadPoints(kIdlClampOnly, true);
  // Zero in place of -1 records that the statement was there, so EndSegment uses the squiggle
  // values even if no point could be read.
  squiggle_x1_ = squiggle_y1_ = 0;
  if (st.npoints > before) {
    squiggle_x1_ = st.xs[before];
    squiggle_y1_ = st.ys[before];
    squiggle_ = true;
  }
  if (st.npoints > before + 1) {
    squiggle_x2_ = st.xs[before + 1];
    squiggle_y2_ = st.ys[before + 1];
  }
  st.npoints = before;
  Semicolon();
}

// Finds or makes the activity record that stands for the object of a tunnel tag: an ICOM for style
// '2', an entity for '3', a name alone for '4'. Missing objects are created and indexed on the
// way. Returns the activity's slot, or -1 when a record cannot be made.
int IdlParser::ReferentFor(int style, const std::string& name) {
  LONG at = 0;
  int r = static_cast<int>(acts_->FindID(name.c_str(), 5, at));
  if (r >= 0) return r;
  int object = -1;
  if (style == '2') {
    object = static_cast<int>(icoms_->FindID(name.c_str(), at));
    if (object < 0) {
      object = new_icom(m_);
      if (object < 0) return -1;
      m_->icoms[object].name = IdlCopy(name);
      // The position comes from the failed lookup above, so nothing may be added to this index in
      // between.
      icoms_->AddIdx(at, object);
    }
  } else if (style == '3') {
    object = static_cast<int>(ents_->FindID(name.c_str(), at));
    if (object < 0) {
      int existed = 0;
      object = new_ent(m_, name.c_str(), 0, &existed, 0, -1);
      if (object < 0) return -1;
      // new_ent can report an entity that existed already; that one is not indexed a second time.
      if (!existed) ents_->AddIdx(at, object);
    }
  }
  r = new_activ(m_);
  if (r < 0) return -1;
  sActiv& a = m_->acts[r];
  // The style is a digit character, so '3' is stored as 3.
  a.kind = static_cast<BYTE>(style - '0');
  a.boxtype = 5;
  a.xref = object;
  // Kinds 2 and 3 show their object's name; kind 4 owns its own.
  if (style == '2')
    a.name = m_->icoms[object].name;
  else if (style == '3')
    a.name = m_->ents[object].name;
  else
    a.name = IdlCopy(name);
  acts_->AddIdx(-1, r);
  return r;
}

// Stores on the link what a tunnel tag refers to: a plain activity for kind 1, a referent for kind
// 2. Without text, or with any other pair of kind and style, the link stays as it is.
void IdlParser::ApplyTag(const IdlEnd& end, int link) {
  sPage* p = CurrentPage();
  if (!p || link < 0 || link >= p->linkslots || end.tag_text.empty()) return;
  int object = -1;
  BYTE kind = 0;
  if (end.tag_kind == 1 && end.tag_style == '0') {
    LONG at = 0;
    object = static_cast<int>(acts_->FindID(end.tag_text.c_str(), 0, at));
    // A record of that name with another kind is no plain activity, so it is passed over and a new
    // one made.
    if (object >= 0 && m_->acts[object].kind != 0) object = -1;
    if (object < 0) {
      object = new_activ(m_);
      if (object < 0) return;
      m_->acts[object].name = IdlCopy(end.tag_text);
      acts_->AddIdx(-1, object);
    }
    kind = 1;
  } else if (end.tag_kind == 2 &&
             (end.tag_style == '2' || end.tag_style == '3' || end.tag_style == '4')) {
    object = ReferentFor(end.tag_style, end.tag_text);
    if (object < 0) return;
    kind = 2;
  } else {
    return;
  }
  p = CurrentPage();
  p->links[link].lkflags = kind;
  p->links[link].labref = object;
}

// Adds one horizontal or vertical piece of the path. The first piece takes its start from source_,
// the last its end from sink_, and ends in between are bends. Returns false when the piece was
// dropped, and the caller must then treat the next piece as the first. label_pending turns false
// once a piece has taken the label.
bool IdlParser::BuildPiece(int link, int net, int x1, int y1, int x2, int y2, bool first, bool last,
                           bool first_of_split, bool* label_pending) {
  sDiagr* d = CurrentDiagram();
  sPage* p = d->page;
  const bool horizontal = y1 == y2;
  BYTE flags = 0;
  bool took_label = false;
  if (*label_pending) {
    int tx = squiggle_end_x_, ty = squiggle_end_y_;
    // In the first half of a split step one coordinate of the label point is set to the corner's,
    // so the other alone decides: a horizontal half takes the label if the point's y fits.
    if (first_of_split) {
      if (horizontal)
        tx = x2;  // horizontal first: the corner's x
      else
        ty = y2;
    }
    if (idl_point_on_segment(x1, y1, x2, y2, tx, ty)) {
      flags |= kLabdLabel;
      took_label = true;
      *label_pending = false;
    }
  }
  int src_conn = kConnBend, snk_conn = kConnBend, src_act = -1, snk_act = -1;
  // A slot that is out of range or not in use gives null, and the end is then left open.
  auto box_of = [&](int slot) -> const sDab* {
    return slot >= 0 && slot < p->dabslots && p->dabs[slot].inuse ? &p->dabs[slot] : nullptr;
  };
  if (first) {
    if (source_.tagged)
      flags |= kSrcTool;
    else if (source_.tunnel)
      flags |= kSrcKeyword;
    if (source_.tagged && (source_.tag_kind == 1 || source_.tag_kind == 2)) {
      flags |= kLabdSrcTunnel;
      ApplyTag(source_, link);
    }
    switch (source_.kind) {
      case IdlEndKind::Border:
        src_conn = kConnOpen;
        flags |= kLabdSrcBorder;
        // An 'I' arrow enters its box horizontally, so a vertical first piece is dropped; for the
        // other letters a horizontal one is.
        if (sink_.kind == IdlEndKind::Box) {
          // The first segment runs along the side the arrow enters: dropped.
          const bool along = horizontal ? sink_.side != 'I' : sink_.side == 'I';
          if (along) {
            // The dropped piece held the label, so the label point moves 5 units beyond the
            // piece's far end and waits for a later piece: after a piece from (20, 100) to (60,
            // 100) it is (65, 100).
            if (took_label) {
              const int dx = x2 > x1 ? 5 : x2 < x1 ? -5 : 0;
              const int dy = y2 > y1 ? 5 : y2 < y1 ? -5 : 0;
              squiggle_end_x_ = x2 + dx;
              squiggle_end_y_ = y2 + dy;
              sNet& n = p->nets[net];
              n.zag_ax = squiggle_end_x_;
              n.zag_ay = squiggle_end_y_;
              *label_pending = true;
            }
            return false;
          }
        }
        break;
      case IdlEndKind::Box:
        if (const sDab* b = box_of(source_.box)) {
          // The end leaves the box's right side (horizontal) or its bottom
          // (vertical): the side's own code.
          src_conn = horizontal ? kConnOutRight : kConnOutBottom;
          src_act = b->actid;
          // rect holds left, top, right and bottom; the start is put on the edge whatever the path
          // said.
          if (horizontal)
            x1 = b->rect[2];
          else
            y1 = b->rect[3];
        } else {
          src_conn = kConnOpen;
        }
        break;
      case IdlEndKind::Branch:
      case IdlEndKind::Join:
        src_conn = kConnNode;
        // A first reference of -1 names no piece: the end goes to the border instead of a node.
        if (!source_.refs.empty() && source_.refs[0] == -1) {
          src_conn = kConnOpen;
          flags |= kLabdSrcBorder;
          if (!source_.tunnel) flags |= kSrcTool;
        }
        break;
      default:
        src_conn = kConnOpen;
        break;
    }
  }
  if (last) {
    if (sink_.tagged)
      flags |= kSnkTool;
    else if (sink_.tunnel)
      flags |= kSnkKeyword;
    if (sink_.tagged && (sink_.tag_kind == 1 || sink_.tag_kind == 2)) {
      flags |= kLabdSnkTunnel;
      ApplyTag(sink_, link);
      p = CurrentPage();
    }
    switch (sink_.kind) {
      case IdlEndKind::Border:
        snk_conn = kConnOpen;
        flags |= kLabdSnkBorder;
        break;
      case IdlEndKind::Box:
        if (const sDab* b = box_of(sink_.box)) {
          // The side the letter names, where the end is moved onto it; an
          // end the letter cannot place is only attached.
          snk_conn = kConnBoxSide;
          snk_act = b->actid;
          // 'I' is placed only by a horizontal piece and the other letters only by a vertical one,
          // 'C' on the top edge and the rest on the bottom. If the direction does not fit, the
          // coordinates stay and kConnBoxSide remains.
          if (sink_.side == 'I') {
            if (horizontal) {
              x2 = b->rect[0];
              snk_conn = kConnInLeft;
            }
          } else if (!horizontal) {
            y2 = sink_.side == 'C' ? b->rect[1] : b->rect[3];
            snk_conn = sink_.side == 'C' ? kConnInTop : kConnInBottom;
          }
        } else {
          snk_conn = kConnOpen;
        }
        break;
      case IdlEndKind::Branch:
      case IdlEndKind::Join:
        snk_conn = kConnNode;
        if (!sink_.refs.empty() && sink_.refs[0] == -1) {
          snk_conn = kConnOpen;
          flags |= kLabdSnkBorder;
          if (!sink_.tunnel) flags |= kSnkTool;
        }
        break;
      case IdlEndKind::Call:
        src_conn = snk_conn = kConnOpen;
        break;
      default:
        snk_conn = kConnOpen;
        break;
    }
  }
  const bool free_ends =
      src_conn == kConnOpen && snk_conn == kConnOpen && src_act < 0 && snk_act < 0;
  // With both ends free, the tagged tunnels decide which marks stay. If only one end has one, the
  // mask 0x81 clears all four tunnel bits defined above; the last two cases need a tagged tunnel
  // at both ends.
  if (free_ends && horizontal) {
    const bool src_style = (flags & kLabdSrcTunnel) != 0, snk_style = (flags & kLabdSnkTunnel) != 0;
    if (src_style && !snk_style)
      flags = static_cast<BYTE>((flags & 0x81) | 0x41);
    else if (!src_style && snk_style)
      flags = static_cast<BYTE>((flags & 0x81) | 0x21);
    else if ((flags & 0x26) == 0x26 && snk_style)
      flags = static_cast<BYTE>((flags & 0x87) | 0x21);
    else if ((flags & 0x58) == 0x58 && src_style)
      flags = static_cast<BYTE>((flags & 0x99) | 0x41);
  } else if (free_ends) {
    // A vertical piece with two free ends keeps its source marks only, so just the source can be
    // drawn to a border below.
    flags &= static_cast<BYTE>(~(kSnkKeyword | kSnkTool | kLabdSnkBorder));
  }
  // When an end is stretched to the border line, aux keeps the coordinate it had: a border source
  // at x 100 gives aux 100 and x1 20. Zero means that no end was stretched.
  int aux = 0;
  if (horizontal) {
    if ((flags & kLabdSrcBorder) && x1 > kBorderLine) {
      aux = x1;
      x1 = kBorderLine;
    } else if ((flags & kLabdSnkBorder) && source_.kind != IdlEndKind::Border && x2 < g_xborder) {
      aux = x2;
      x2 = g_xborder;
    }
  } else {
    if ((flags & kLabdSrcBorder) && y1 > kBorderLine && y1 < g_yborder) {
      aux = y1;
      // A piece running down starts at the top border, one running up at the bottom border.
      y1 = y1 < y2 ? kBorderLine : g_yborder;
    } else if (!(flags & kLabdBorders) && src_act >= 0 && snk_conn == kConnOpen && y2 < g_yborder) {
      // A piece that leaves a box and ends open without a border mark, such as a one-piece call
      // arrow, is drawn on to the bottom border: y2 of 300 moves to aux.
      aux = y2;
      y2 = g_yborder;
    }
  }
  if (first_of_split && first && source_.kind == IdlEndKind::Border) aux = 0;
  AddSegment(d, horizontal, {x1, y1, x2, y2, aux, link, src_conn, snk_conn, src_act, snk_act},
             flags);
  // The net notes whether its label sits on a horizontal or a vertical segment.
  if (flags & kLabdLabel) d->page->nets[net].labflags = horizontal ? kSegH : kSegV;
  return true;
}

// Walks the path step by step and hands each straight piece to BuildPiece. The points are copied
// because a dropped piece may move one. After a drop the walk restarts at that piece's far end, so
// the next piece counts as first and receives the source end.
void IdlParser::BuildSegments(int link, int net, bool label_pending) {
  IdlReaderState& st = S();
  std::vector<std::pair<int, int>> pts;
  for (int i = path_first_; i >= 0 && i < st.npoints && i < path_first_ + path_count_; ++i)
    pts.emplace_back(st.xs[i], st.ys[i]);
  std::size_t start = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    for (std::size_t i = start; i + 1 < pts.size(); ++i) {
      const bool first = i == start;
      const bool last = i + 2 == pts.size();
      const auto [x1, y1] = pts[i];
      const auto [x2, y2] = pts[i + 1];
      const int dx = x2 - x1, dy = y2 - y1;
      // From (10, 10) to (50, 30) dx 40 exceeds dy 20, so the corner is (10, 30). From (50, 10) to
      // (10, 30) dx is -40, so the step goes horizontally first to (10, 10). Equal legs also go
      // horizontally first.
      if (dx != 0 && dy != 0) {
        // Split at a corner: vertical first when dx > dy (signed).
        const int cx = dx > dy ? x1 : x2, cy = dx > dy ? y2 : y1;
        if (!BuildPiece(link, net, x1, y1, cx, cy, first, false, true, &label_pending)) {
          // The corner becomes the new start, so the rest of this step is straight and is tried
          // again as the first piece.
          pts[i] = {cx, cy};
          start = i;
          restart = true;
          break;
        }
        // A piece that is not the first cannot be dropped, so the result needs no check.
        BuildPiece(link, net, cx, cy, x2, y2, false, last, false, &label_pending);
      } else if (!BuildPiece(link, net, x1, y1, x2, y2, first, last, false, &label_pending)) {
        start = i + 1;
        restart = true;
        break;
      }
    }
  }
  if (label_pending) {
    // The label is attached to the link's source segment.
    int kind = 0, seg = -1, code = 0;
    sDiagr* d = CurrentDiagram();
    w_getsourceseg(d->ww, link, &kind, &seg, &code);
    sPage* p = d->page;
    if (kind == kSegH) p->hsegs[seg].labd |= kLabdLabel;
    if (kind == kSegV) p->vsegs[seg].labd |= kLabdLabel;
    if (kind == kSegH || kind == kSegV) p->nets[net].labflags = static_cast<BYTE>(kind);
  }
}

// Forgets the border codes and lets pseudo numbers count down again from the top of segment_map_,
// which they share with the text's own segment numbers.
void IdlParser::ResetDialect2() {
  for (auto& table : codes_) table.fill(BorderCode{});
  next_pseudo_ = kIdlSegmentMap - 1;
}

// A dialect 2 border end names its ICOM code: a letter and a number 0 to 199.
void IdlParser::Dialect2Border(bool sink) {
  IdlEnd& e = sink ? sink_ : source_;
  int c = idl_get_char(file_);
  while (c == ' ' || c == '\t') c = idl_get_char(file_);
  const int table = c == 'I' ? 0 : c == 'C' ? 1 : c == 'M' ? 2 : c == 'O' ? 3 : -1;
  if (table < 0) {
    // The character belongs to no code, so it is given back before the rest of the statement is
    // skipped.
    idl_unget_char(c);
    return Skip();
  }
  const int code = idl_read_int(file_);
  sDiagr* d = CurrentDiagram();
  // Any other form gives the end no border code, as in the other dialects.
  if (table < 0 || code == kIdlNoNumber || code < 0 || code > 199 || !d || next_pseudo_ < 0)
    return Skip();
  // Sources share the codes I, C and M, sinks the code O. A letter at the opposite end still gets
  // a pseudo number but is not remembered, so a later use of the same code does not connect to it.
  const bool kept = sink ? table == 3 : table != 3;
  BorderCode* entry =
      kept ? &codes_[static_cast<std::size_t>(table)][static_cast<std::size_t>(code)] : nullptr;
  const bool known = entry && entry->pseudo >= 0;
  const int pseudo = known ? entry->pseudo : next_pseudo_--;
  if (entry) entry->pseudo = pseudo;
  // 1 is a new code at the source, 2 a known one there, 3 a new code at the sink and 4 a known one
  // there. Dialect2Stub works from this state.
  d2_state_ = sink ? (known ? 4 : 3) : (known ? 2 : 1);
  d2_letter_ = static_cast<char>(c);
  d2_table_ = kept ? table : -1;
  d2_code_ = code;
  d2_pseudo_ = pseudo;
  int net = -1;
  if (known) {
    net = MappedNet(pseudo);
  } else {
    // The net of the first reference of the other end that has one.
    for (const int ref : (sink ? source_ : sink_).refs)
      if ((net = MappedNet(ref)) >= 0) break;
  }
  if (net >= d->page->netslots) net = -1;
  d2_link_ = new_link(d, net);
  // From here the end is an ordinary branch or join that refers to the pseudo number, so
  // EndSegment finds the stub's net through MappedNet as for any reference.
  e.kind = sink ? IdlEndKind::Join : IdlEndKind::Branch;
  e.refs.assign(1, pseudo);
  Skip();
}

// The border stub of a new code (states 1 and 3) before the path; a known
// code moves the path's end to the junction of its stub (states 2 and 4).
void IdlParser::Dialect2Stub() {
  IdlReaderState& st = S();
  sDiagr* d = CurrentDiagram();
  sPage* p = d ? d->page : nullptr;
  const bool has_path = path_first_ >= 0 && path_count_ > 0;
  const int first = path_first_, last = path_first_ + path_count_ - 1;
  BorderCode* entry =
      d2_table_ >= 0
          ? &codes_[static_cast<std::size_t>(d2_table_)][static_cast<std::size_t>(d2_code_)]
          : nullptr;
  if (d2_state_ == 2 || d2_state_ == 4) {
    if (has_path && entry && d2_state_ == 2) {
      st.xs[first] = entry->x;
      st.ys[first] = entry->y;
    } else if (has_path && entry && d2_letter_ == 'O') {
      st.xs[last] = entry->x;
      st.ys[last] = entry->y;
    }
    // Without a label EndSegment takes the net from the references, where the pseudo number leads
    // to the stub's net, instead of making a net of its own.
    label_.clear();
    has_label_ = false;
    label_x_ = label_y_ = -1;
    return;
  }
  if (!p || d2_link_ < 0 || d2_link_ >= p->linkslots) return;
  const int net = p->links[d2_link_].net;
  if (net < 0 || net >= p->netslots) return;
  if (has_label_) {
    char* name = st.convert ? st.convert(label_.c_str()) : IdlCopy(label_);
    idl_trim_trailing_blanks(name);
    if (name && *name) {
      LONG at = 0;
      int icom = static_cast<int>(icoms_->FindID(name, at));
      if (icom < 0 && (icom = new_icom(m_)) >= 0) {
        m_->icoms[icom].name = IdlCopy(name);
        icoms_->AddIdx(at, icom);
      }
      if (icom >= 0) p->nets[net].icom = icom;
    }
    farzfree(name);
  }
  // Has to be set before EndSegment looks up references, because the path behind this stub finds
  // its net by the pseudo number.
  segment_map_[static_cast<std::size_t>(d2_pseudo_)] = net;
  const bool stub = has_path && (d2_state_ == 3 || d2_letter_ != 'O');
  if (stub) {
    const bool source = d2_state_ == 1;
    const int jx = source ? st.xs[first] : st.xs[last];
    const int jy = source ? st.ys[first] : st.ys[last];
    // Later arrows with the same code are moved to this junction in states 2 and 4.
    if (entry) {
      entry->x = jx;
      entry->y = jy;
    }
    BYTE flags = source ? kLabdSrcBorder : kLabdSnkBorder;
    if (source_.tunnel && source) flags |= kSrcKeyword;
    if (sink_.tunnel && !source) flags |= kSnkKeyword;
    if (has_label_) flags |= kLabdLabel;
    // Stub ends: the border (5000) and the junction (-1); the border
    // coordinate 15 units from the junction, 0 for a stub under 30.
    int x1 = jx, y1 = jy, x2 = jx, y2 = jy, aux = 0, zx = jx, zy = jy;
    bool vertical = false;
    // With the junction at y 100 the stub starts at 20, is 80 long and gets aux 85; with the
    // junction at y 40 it is only 20 long and aux stays 0.
    if (source && d2_letter_ == 'C') {
      vertical = true;
      y1 = 20;
      aux = jy - y1 >= 30 ? jy - 15 : 0;
      zy = 25;
    } else if (source && d2_letter_ == 'M') {
      vertical = true;
      y1 = g_yborder;
      aux = y1 - jy >= 30 ? jy + 15 : 0;
      zy = g_yborder - 5;
    } else if (source) {
      x1 = 20;
      aux = jx - x1 >= 30 ? jx - 15 : 0;
      zx = 25;
    } else {
      // A sink's stub runs to the right border whatever its letter.
      x2 = g_xborder;
      aux = x2 - jx >= 30 ? jx + 15 : 0;
      zx = g_xborder - 5;
    }
    const int src_conn = source ? kConnOpen : kConnNode;
    const int snk_conn = source ? kConnNode : kConnOpen;
    AddSegment(d, !vertical, {x1, y1, x2, y2, aux, d2_link_, src_conn, snk_conn, -1, -1}, flags);
    // Label placement and colours of the stub.
    sNet& n = p->nets[net];
    if (has_label_) n.labflags = vertical ? kSegV : kSegH;
    // Flags other than 0 mean that the net already has a label place, which is kept.
    if (n.netflags == 0) {
      int lx = label_x_ < 0 ? 0 : label_x_, ly = label_x_ < 0 ? 0 : label_y_;
      snapgridinc(&lx, &ly);
      snapgridinc(&zx, &zy);
      n.zag_ax = zx;
      n.zag_ay = zy;
      const bool none = lx == 0 && ly == 0;
      n.zag_tx = none ? zx + 10 : lx;
      n.zag_ty = none ? zy : ly;
      n.netflags = none ? 0 : 0x40;
    }
    if (st.tool_revision > 30) {
      if (label_a_ != 255) n.clr[0] = label_a_;
      if (label_b_ != 255) n.clr[1] = label_b_;
    }
  }
  // The label is used up: the path carries none.
  label_.clear();
  has_label_ = false;
  label_x_ = label_y_ = -1;
}

// Turns the collected statements into a link and its segments. The order counts: the border stub
// comes first because it enters the pseudo number in segment_map_, then the net is chosen by label
// or references, then link and label place are set, and BuildSegments runs last because it reads
// them.
void IdlParser::EndSegment() {
  sDiagr* d = CurrentDiagram();
  IdlReaderState& st = S();
  if (!d) {
    // No diagram is open: the section builds nothing.
    context_ = IdlContext::Model;
    return Semicolon();
  }
  if (d2_state_ != 0) Dialect2Stub();
  const bool has_path = path_first_ >= 0 && path_count_ > 0;
  int net = -1, icom = -1;
  RECT rect{0, 0, 0, 0};
  bool label_pending = false;
  if (!has_label_) {
    if (has_path) {
      // An arrow without a label takes over the net of the piece it branches from, or failing
      // that, of the piece it joins.
      if (source_.kind == IdlEndKind::Branch && !source_.refs.empty())
        net = MappedNet(source_.refs[0]);
      if (net < 0 && sink_.kind == IdlEndKind::Join && !sink_.refs.empty())
        net = MappedNet(sink_.refs[0]);
      if (net >= d->page->netslots) net = -1;
      if (net >= 0) icom = d->page->nets[net].icom;
    }
  } else {
    char* name = nullptr;
    if (label_x_ < 0) {
      name = st.convert ? st.convert(label_.c_str()) : IdlCopy(label_);
    } else {
      // Label saved the font when it read the text; it is put back because later statements share
      // the reader state.
      st.font = label_font_;
      name = idl_make_label(d, &rect, IdlCopy(label_), label_x_, label_y_);
    }
    idl_trim_trailing_blanks(name);
    if (name && *name) {
      LONG at = 0;
      icom = static_cast<int>(icoms_->FindID(name, at));
      if (icom < 0) {
        icom = new_icom(m_);
        if (icom >= 0) {
          m_->icoms[icom].name = IdlCopy(name);
          icoms_->AddIdx(at, icom);
        }
      }
      // Only a label with a position makes a net here. Otherwise net stays -1, the link brings its
      // own, and the ICOM is entered there afterwards.
      if (has_path && label_x_ >= 0 && icom >= 0) {
        net = new_net(d);
        if (net >= 0) d->page->nets[net].icom = icom;
      }
      label_pending = label_x_ >= 0;
    }
    farzfree(name);
  }
  if (has_path) {
    const int link = new_link(d, net);
    if (link >= 0) link_numbers_[link] = segment_;
    if (link >= 0) {
      sPage* p = d->page;
      if (net < 0) net = p->links[link].net;
      sNet& n = p->nets[net];
      // An ICOM already on the net stays, so a piece added to a named net does not rename it.
      if (n.icom < 0) n.icom = icom;
      // Later sections can refer to this segment by its number from here on.
      segment_map_[static_cast<std::size_t>(segment_)] = net;
      // Label placement.
      if (!squiggle_ && squiggle_x1_ < 0) {
        if (n.netflags == 0) {
          int lx = label_x_ < 0 ? 0 : label_x_, ly = label_x_ < 0 ? 0 : label_y_;
          snapgridinc(&lx, &ly);
          // The squiggle's end defaults to the middle of the path's first step: (100, 40) to (200,
          // 40) gives (150, 40) before snapping, with the text 10 units to the right if it has no
          // place. A path of one point uses that point twice.
          const int i0 = path_first_, i1 = path_count_ > 1 ? path_first_ + 1 : path_first_;
          int mx = (st.xs[i0] + st.xs[i1]) / 2, my = (st.ys[i0] + st.ys[i1]) / 2;
          snapgridinc(&mx, &my);
          n.zag_ax = mx;
          n.zag_ay = my;
          if (lx == 0 && ly == 0) {
            n.zag_tx = mx + 10;
            n.zag_ty = my;
            n.netflags = 0;
          } else {
            n.zag_tx = lx;
            n.zag_ty = ly;
            n.netflags = 0x40;
          }
        }
      } else {
        n.zag_tx = squiggle_x1_;
        n.zag_ty = squiggle_y1_;
        n.zag_ax = squiggle_x2_;
        n.zag_ay = squiggle_y2_;
        n.netflags = squiggle_ ? 0x41 : 0x40;
        if (squiggle_) text_squiggles_.emplace(diagram_, net);
      }
      // BuildPiece gives the label to the piece that runs through this point.
      squiggle_end_x_ = n.zag_ax;
      squiggle_end_y_ = n.zag_ay;
      if (st.tool_revision > 30) {
        if (label_a_ != 255) n.clr[0] = label_a_;
        if (label_b_ != 255) n.clr[1] = label_b_;
      }
      if (label_pending) {
        n.lab_rect[0] = rect.left;
        n.lab_rect[1] = rect.top;
        n.lab_rect[2] = rect.right;
        n.lab_rect[3] = rect.bottom;
        if (label_font_ >= 0) n.fnt = label_font_;
      }
      // A piece that branches from or joins earlier pieces roots their group.
      for (const std::vector<int>* refs : {&source_.refs, &sink_.refs}) {
        for (const int ref : *refs) {
          const int other = MappedNet(ref);
          if (other < 0 || other >= p->netslots) continue;
          const int group = p->nets[other].pnet;
          if (group < 0) continue;
          // The whole group moves to the new root: if nets 4, 5 and 6 have pnet 4 and net 7 refers
          // to one of them, all three get pnet 7.
          for (int k = 0; k < p->netslots; ++k)
            if (p->nets[k].inuse && p->nets[k].pnet == group) p->nets[k].pnet = net;
        }
      }
      // Also covers a net without references, which becomes the root of its own group.
      p->nets[net].pnet = net;
      BuildSegments(link, net, label_pending);
    }
  }
  context_ = IdlContext::Diagram;
  Semicolon();
}

}  // namespace pm::exchange
