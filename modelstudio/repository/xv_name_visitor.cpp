/*
 * Builds a readable text for model objects whose meaning lies in what they belong to or refer to.
 * A Visit overload typically reads the object, its owner or a referenced object, joins the parts
 * with words from the message table and leaves the result in m_xName through SetName. NameOr
 * supplies a substitute wherever a part may be nameless, and NameDataUsage gives CRUD and IRUN
 * rows their common form. The factory at the end hands out the visitors.
 */
#include "modelstudio/repository/xv_name_visitor.h"

#include <new>

#include "framework/coremeta/gv_object.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_udp.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "procdata/core/message_strings.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace xvcodes;

namespace {

constexpr std::size_t kTextBlockNameLength = 10;
// XVDiagramNumber: the diagram's node number text.

std::string Bracketed(const std::string& text) {
  return MsgText(kStrOpenBracket) + text + MsgText(kStrCloseBracket);
}

}  // namespace

// A null object yields the fallback, so callers pass the result of GetRefProp or GetOwner straight
// in without testing it.
std::string CArdelNameVisitor::NameOr(GVObject* object, const std::string& fallback) const {
  KWTString name;
  if (object != nullptr && GetStringProp(object, ZQProperty::kName, name) == KWTTrue)
    return name.data();
  return fallback;
}

void CArdelNameVisitor::Visit(MBAbstractDiagram* object) {
  KWTString name;
  if (GetStringProp(object, ZQProperty::kName, name) == KWTTrue) {
    SetName(name.data());
    return;
  }
  // The activity settles the matter once it is set: if it has no name itself, the diagram gets an
  // empty name and the node number is not tried.
  if (GVObject* activity = GetRefProp(object, ZQProperty::kRepresentedActivityRef)) {
    SetName(NameOr(activity, ""));
    return;
  }
  // A diagram without a name and without an activity (a context diagram
  // can be so) is named by its node number, so that the rows of a review
  // still say which diagram they change.
  KWTString number;
  SetName(GetStringProp(object, ZQProperty::kDiagramNumber, number) == KWTTrue ? number.data()
                                                                               : "");
}

void CArdelNameVisitor::Visit(MBActivityCost* object) {
  // Each half has its own placeholder, so a cost with only one known side still reads as a pair:
  // center "Labour" and activity "Pack" give the bracketed Labour, the kStrOn text, then the
  // bracketed Pack.
  const std::string center =
      NameOr(GetRefProp(object, ZQProperty::kCostCenterRef), MsgText(kStrUnnamedCost));
  const std::string activity = NameOr(object->GetOwner(), MsgText(kStrUnnamedActivity));
  SetName(Bracketed(center) + MsgText(kStrOn) + Bracketed(activity));
}

void CArdelNameVisitor::Visit(MBArrowLink* object) {
  // The link is named after an arrow it does not refer to itself; the reference sits on the link's
  // owner.
  SetName(NameOr(GetRefProp(object->GetOwner(), ZQProperty::kArrowRef), ""));
}

void CArdelNameVisitor::Visit(MBArrowNameScope* object) {
  SetName(NameOr(GetRefProp(object, ZQProperty::kArrowRef), ""));
}

void CArdelNameVisitor::Visit(MBAssociation* object) {
  const std::string arrow = NameOr(object->GetOwner(), MsgText(kStrUnnamedArrow4));
  // The attribute is tried first, so an association that refers to both is named by its attribute,
  // the narrower of the two.
  if (GVObject* attribute = GetRefProp(object, ZQProperty::kAttributeRef)) {
    SetName(Bracketed(arrow) + MsgText(kStrWith) +
            Bracketed(NameOr(attribute, MsgText(kStrUnnamedAttribute))));
  } else if (GVObject* entity = GetRefProp(object, ZQProperty::kEntityRef)) {
    SetName(Bracketed(arrow) + MsgText(kStrWith) +
            Bracketed(NameOr(entity, MsgText(kStrUnnamedEntity3))));
  }
}

void CArdelNameVisitor::Visit(MBBorder* object) {
  GVObject* diagram = object->GetOwner();
  GVObject* self = object;
  // A border is told apart by identity: the owning diagram's side references are compared with
  // this very object. Bottom is what remains, and so also covers a border without an owner.
  if (diagram != nullptr && GetRefProp(diagram, ZQProperty::kLeftRef) == self) {
    SetName(MsgText(kStrLeft));
  } else if (diagram != nullptr && GetRefProp(diagram, ZQProperty::kRightRef) == self) {
    SetName(MsgText(kStrRight));
  } else if (diagram != nullptr && GetRefProp(diagram, ZQProperty::kTopRef) == self) {
    SetName(MsgText(kStrTop));
  } else {
    SetName(MsgText(kStrBottom));
  }
}

void CArdelNameVisitor::Visit(MBBox* object) {
  SetName(NameOr(GetRefProp(object, ZQProperty::kActivityRef), ""));
}

// Serves both data-usage rows; the caller passes the entity or attribute name as left. With left
// "Order", type "I" and activity "Ship" the result is the bracketed Order, the kStrInput3 text and
// the bracketed Ship.
void CArdelNameVisitor::NameDataUsage(GVObject* row, const std::string& left) {
  const std::string activity =
      NameOr(GetRefProp(row, ZQProperty::kActivityRef), MsgText(kStrUnnamedActivity));
  std::string usage;
  KWTString type;
  if (GetStringProp(row, ZQProperty::kArrowType, type) == KWTTrue) {
    const std::string t = type.data();
    if (t == "I") {
      usage = MsgText(kStrInput3);
    } else if (t == "C") {
      usage = MsgText(kStrControl3);
    } else if (t == "O") {
      usage = MsgText(kStrOutputFrom);
    } else if (t == "M") {
      usage = MsgText(kStrMechanism3);
    } else {
      // A code outside the four is shown as stored. If the type cannot be read at all, usage stays
      // empty and the two brackets stand side by side.
      usage = t;
    }
  }
  SetName(Bracketed(left) + usage + Bracketed(activity));
}

void CArdelNameVisitor::Visit(MBCRUD* object) {
  GVObject* association = object->GetOwner();
  GVObject* entity = GetRefProp(association, ZQProperty::kEntityRef);
  // An association made with an attribute has no entity reference here, so the entity is taken as
  // the attribute's owner.
  if (entity == nullptr) {
    GVObject* attribute = GetRefProp(association, ZQProperty::kAttributeRef);
    entity = attribute != nullptr ? attribute->GetOwner() : nullptr;
  }
  NameDataUsage(object, NameOr(entity, MsgText(kStrUnnamedEntity3)));
}

void CArdelNameVisitor::Visit(MBTevroAttribute* object) {
  KWTString parent;
  // The parent name follows the attribute's own: "Id" under "Customer" gives Id, the kStrDot text,
  // Customer. Without a parent name the plain name is used, and a missing one then becomes empty,
  // not the placeholder.
  if (GetStringProp(object, ZQProperty::kParentname, parent) == KWTTrue) {
    SetName(NameOr(object, MsgText(kStrNoBasename)) + MsgText(kStrDot) + parent.data());
    return;
  }
  SetName(NameOr(object, ""));
}

void CArdelNameVisitor::Visit(MBFont*) { SetName(""); }

void CArdelNameVisitor::Visit(MBIRUN* object) {
  GVObject* attribute = GetRefProp(object->GetOwner(), ZQProperty::kAttributeRef);
  NameDataUsage(object, NameOr(attribute, MsgText(kStrUnnamedAttribute)));
}

void CArdelNameVisitor::Visit(MBTextBlock* object) {
  GVObject* model =
      xvread::IsA(object, kModel) ? object : object->GetOwner(kModel, GVItem::inherit);
  KWTString text;
  long viewpoint = 0;
  long purpose = 0;
  // A viewpoint or purpose block shows text kept on the model, not in its own kTextString. The
  // viewpoint flag is tested first and wins if both are set.
  if (GetLongProp(object, ZQProperty::kIsViewpointFlag, viewpoint) == KWTTrue && viewpoint != 0) {
    GetStringProp(model, ZQProperty::kViewpoint, text);
  } else if (GetLongProp(object, ZQProperty::kIsPurposeFlag, purpose) == KWTTrue && purpose != 0) {
    GetStringProp(model, ZQProperty::kPurpose, text);
  } else {
    GetStringProp(object, ZQProperty::kTextString, text);
  }
  std::string name = text.data();
  // Exactly 10 chars are kept whole: "Ship goods" stays, while "Ship goods now" becomes "Ship
  // goods" plus the ellipsis text.
  if (name.size() > kTextBlockNameLength)
    name = name.substr(0, kTextBlockNameLength) + MsgText(kStrEllipsis);
  SetName(name);
}

void CArdelNameVisitor::Visit(MBTunnel* object) {
  GVObject* offpage = GetRefProp(object, ZQProperty::kOffpageRef);
  GVObject* external = GetRefProp(object, ZQProperty::kExternalRef);
  // The off-page reference takes precedence; the external one counts only when that is null, and
  // with neither set the name is empty.
  if (offpage != nullptr) {
    SetName(NameOr(offpage, ""));
  } else {
    SetName(NameOr(external, ""));
  }
}

void CArdelNameVisitor::Visit(MBUDPInstance* object) {
  const std::string definition =
      NameOr(GetRefProp(object, ZQProperty::kDefinedByRef), MsgText(kStrUnnamedDefinition));
  GVObject* owner = object->GetOwner();
  // The owner's type only picks the placeholder for a nameless owner; a missing owner is treated
  // like an activity.
  const bool ownerIsArrow = owner != nullptr && owner->GetType() == kArrow;
  const std::string ownerName =
      NameOr(owner, MsgText(ownerIsArrow ? kStrUnnamedArrow4 : kStrUnnamedActivity));
  SetName(Bracketed(definition) + MsgText(kStrOn) + Bracketed(ownerName));
}

void CArdelNameVisitor::Visit(MBUDPValue*) { SetName(""); }

CGVBaseNameVisitor* CArdelNameVisitorFactory::CreateNameVisitor() {
  // A failed allocation gives a null pointer instead of an exception.
  return new (std::nothrow) CArdelNameVisitor();
}
