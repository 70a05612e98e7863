/*
 * Resolves the tunnel mark at one end of an arrow segment, as chosen with two radio buttons. The
 * dialog keeps the diagram record, the segment index and the direction, and checks them against
 * the page's tables before it uses them. OK hands the choice to ApplyChoice, which edits the end
 * flags and the link and may first have to take out a branch point. That removal can shift or
 * delete the segment, so the index is adjusted and the link looked up again. The global g_editend
 * names the end: 0 is the source, another value the sink.
 */
#include "modelstudio/proppages/border_arrow_dlg.h"

#include "platform/core/services.h"

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/tunnels.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// End marks of the segment's end-flags byte.
constexpr BYTE kSrcRounded = 0x02, kSrcSquare = 0x04, kSnkRounded = 0x08, kSnkSquare = 0x10,
               kSrcBorder = 0x20, kSnkBorder = 0x40;
// The connection kind of a link: its point is a branch or join point.
constexpr BYTE kKindMask = 0x03, kKindBranch = 1;

const XVHelpTopic kTopics[] = {{BorderArrowDlg::IDC_ARROW_NAME, BorderArrowDlg::IDC_ARROW_NAME},
                               {BorderArrowDlg::IDC_FIRST, BorderArrowDlg::IDC_FIRST},
                               {BorderArrowDlg::IDC_SECOND, BorderArrowDlg::IDC_SECOND},
                               {IDOK, BorderArrowDlg::IDD},
                               {IDCANCEL, BorderArrowDlg::IDD},
                               {0, 0}};

}  // namespace

BorderArrowDlg::BorderArrowDlg(sDiagr* page, int segment, int horizontal, CWnd* parent)
    : CXVBaseDialog(IDD, parent, kTopics),
      m_pPage(page),
      m_nSegment(segment),
      m_nHorizontal(horizontal) {}

// Tests the range and the live flag, since a slot within the table can be free. LinkIndex,
// EndFlags and ApplyChoice call this before they index the tables.
bool BorderArrowDlg::SegmentUsable() const {
  if (!m_pPage || !m_pPage->page || m_nSegment < 0) return false;
  const sPage* p = m_pPage->page;
  if (m_nHorizontal) return p->hsegs && m_nSegment < p->nhsegs && p->hsegs[m_nSegment].live;
  return p->vsegs && m_nSegment < p->nvsegs && p->vsegs[m_nSegment].live;
}

int BorderArrowDlg::LinkIndex() const {
  if (!SegmentUsable()) return -1;
  const sPage* p = m_pPage->page;
  const int lnk = m_nHorizontal ? p->hsegs[m_nSegment].lnk : p->vsegs[m_nSegment].lnk;
  // A link index outside the table counts as no link.
  return p->links && lnk >= 0 && lnk < p->linkslots ? lnk : -1;
}

// The pointer leads straight into the segment table, so it must not be used after
// RemoveBranchPoint, which can change that table.
BYTE* BorderArrowDlg::EndFlags() {
  if (!SegmentUsable()) return nullptr;
  sPage* p = m_pPage->page;
  return m_nHorizontal ? &p->hsegs[m_nSegment].labd : &p->vsegs[m_nSegment].labd;
}

std::string BorderArrowDlg::ArrowName() const {
  const int lnk = LinkIndex();
  const sModel* m = m_pPage ? m_pPage->model : nullptr;
  // Without a link the index is -1, which fails the range test below and leads to the text for
  // unnamed arrows.
  const int icom = lnk >= 0 ? pm::procdata::SegIcom(m_pPage->page, lnk) : -1;
  // A name index outside the arrow table counts as unnamed.
  if (m && m->icoms && icom >= 0 && icom < m->icomslots && m->icoms[icom].name &&
      m->icoms[icom].name[0])
    return m->icoms[icom].name;
  return LoadMsgStr(kStrUnnamedICOM);
}

BOOL BorderArrowDlg::OnInitDialog() {
  // A missing page, diagram or segment (also one past the table or free)
  // closes the dialog as cancelled.
  if (!SegmentUsable()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CXVBaseDialog::OnInitDialog();
  SetDlgItemText(IDC_ARROW_NAME, ArrowName().c_str());
  // Only the button texts differ on a page with `sub` set; the choice numbers stay the same and
  // ApplyChoice tests `sub` again.
  if (m_pPage->sub) {
    SetDlgItemText(IDC_SECOND, LoadMsgStr(kStrConvertRoundedTunnel));
    SetDlgItemText(IDC_FIRST, LoadMsgStr(kStrRemoveTunnel));
  }
  CheckRadioButton(IDC_FIRST, IDC_SECOND, m_nChoice == 1 ? IDC_SECOND : IDC_FIRST);
  return TRUE;
}

void BorderArrowDlg::OnOK() {
  m_nChoice = IsDlgButtonChecked(IDC_SECOND) ? 1 : 0;
  ApplyChoice(m_nChoice);
  CXVBaseDialog::OnOK();
}

void BorderArrowDlg::InvalidateSegment() {
  if (!m_pPage) return;
  if (m_nHorizontal)
    pm::drawing::invalid_hseg(m_pPage->hwnd, m_nSegment);
  else
    pm::drawing::invalid_vseg(m_pPage->hwnd, m_nSegment);
}

bool BorderArrowDlg::RemoveBranchPoint(int link) {
  sModel* m = m_pPage->model;
  const sNlink& l = m_pPage->page->links[link];
  const int index = m && m->dgrs ? static_cast<int>(m_pPage - m->dgrs) : -1;
  const int icom = pm::procdata::SegIcom(m_pPage->page, link);
  int out = -1;
  const int removed = rm_opr(l.labref, m_pPage->actid, icom, g_editend == 0 ? 1 : 0, index, &out);
  // rm_opr answers which table lost a segment, 1 for horizontal and 2 for vertical, and `out`
  // names the slot. With horizontal segment 5 being edited, losing horizontal 3 makes it 4, losing
  // horizontal 5 ends the edit, and losing vertical 3 changes nothing.
  if (removed == (m_nHorizontal ? 1 : 2) && out >= 0 && out <= m_nSegment) {
    // The removal took this very segment: nothing is left to edit.
    if (out == m_nSegment) return false;
    --m_nSegment;
  }
  return true;
}

void BorderArrowDlg::ApplyChoice(int choice) {
  if (!SegmentUsable()) return;
  const bool feo = m_pPage->sub != 0;
  const bool source = g_editend == 0;
  sModel* m = m_pPage->model;
  if (choice == 0) {
    // Done before any change, while m_nSegment still names the segment as it is drawn now.
    InvalidateSegment();
    int lnk = LinkIndex();
    if (lnk >= 0 && !feo) {
      sNlink* l = &m_pPage->page->links[lnk];
      // The kind is kept in a local because the link is read again after the removal, and the
      // later test asks what the link was before it.
      const BYTE kind = l->lkflags & kKindMask;
      bool usable = true;
      if (kind == kKindBranch) usable = RemoveBranchPoint(lnk);
      if (usable) {
        // The removal may have moved the tables; read the link again.
        lnk = LinkIndex();
        if (lnk >= 0) {
          l = &m_pPage->page->links[lnk];
          if (kind != 0) {
            l->labref = -1;
            l->lkflags &= static_cast<BYTE>(~kKindMask);
          }
          g_borderlink = 0;
          g_chgborder = 0;
          // g_arrtyp is shared state: the link's type is needed only while mk_border_seg runs, so
          // the former value is put back afterwards.
          const BYTE saved = g_arrtyp;
          set_arrtyp_from_link(l);
          mk_border_seg(m_nHorizontal ? 1 : 2, m_nSegment, g_editend);
          g_arrtyp = saved;
          g_borderlink = -1;
        }
      }
    } else if (feo) {
      // Clears both tunnel marks of the edited end and leaves the other end alone: for the source,
      // 0x26 becomes 0x20.
      if (BYTE* labd = EndFlags())
        *labd &=
            static_cast<BYTE>(~(source ? (kSrcRounded | kSrcSquare) : (kSnkRounded | kSnkSquare)));
      g_chgborder = 0;
    }
    dirty_cdgr();
    return;
  }

  InvalidateSegment();
  BYTE* labd = EndFlags();
  bool changed = false;
  const BYTE square = source ? kSrcSquare : kSnkSquare;
  // Off an FEO page only a square mark is converted; without one the flags and the link stay as
  // they are. A source end of 0x24 drops to 0x20 and then becomes 0x22, but stays 0x20 when the
  // page's kind is 0.
  if (feo || (*labd & square)) {
    const BYTE rounded = source ? kSrcRounded : kSnkRounded;
    const BYTE border = source ? kSrcBorder : kSnkBorder;
    *labd &= static_cast<BYTE>(~(rounded | square));
    // A border end of a context diagram has no parent to tunnel to.
    if (!((*labd & border) && m_pPage->kind == 0)) *labd |= rounded;
    changed = true;
  }
  if (changed) {
    const int lnk = LinkIndex();
    if (lnk >= 0) {
      bool usable = true;
      if ((m_pPage->page->links[lnk].lkflags & kKindMask) == kKindBranch && !feo)
        usable = RemoveBranchPoint(lnk);
      // If the removal took the segment, there is no link left to detach, yet the diagram is still
      // marked as changed below.
      const int now = usable ? LinkIndex() : -1;
      if (now >= 0) {
        sNlink& l = m_pPage->page->links[now];
        l.labref = -1;
        l.lkflags &= static_cast<BYTE>(~kKindMask);
      }
    }
    // The subtraction gives the diagram's index only because m_pPage points to an element of the
    // model's dgrs array.
    if (m && m->dgrs) dirty_dgr_graphic(m, static_cast<int>(m_pPage - m->dgrs));
  }
  g_chgborder = 0;
}
