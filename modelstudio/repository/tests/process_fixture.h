/*
 * Builds a model object on newly registered factories before each test and takes both down
 * afterwards, so that neither objects nor registrations pass from one test to the next. Make is
 * the base of the other helpers: they create an object through the factory registry under an owner
 * and then set its properties and references. Objects made without an owner are kept in a list for
 * the clean-up. No helper can be used before SetUp has registered the classes.
 */
#pragma once
// The framework and the process meta-model registered afresh for every
// test, the message strings loaded, and helpers that make process objects
// with the meta-model's own operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/procmeta.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace xvtest {

using namespace xvcodes;  // NOLINT: the meta-model's codes

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that registration starts from an empty state. The model is made
    // last, because the factory needs the registered classes.
    pm::pmeta::ResetForTests();
    Zenthra::Initialize();
    procmeta::Initialize();
    _rcInst = GetRC_Handle();
    model = Make(kModel, nullptr);
  }
  void TearDown() override {
    // The objects go before the registrations are reset, the last root made being the first to go.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) (*it)->Expunge(KWTFalse);
    roots.clear();
    pm::pmeta::ResetForTests();
  }

  // Returns null when the factory gives nothing or an object that is not an MBBaseObject. Only an
  // object without an owner is noted in roots.
  MBBaseObject* Make(std::int16_t type, GVObject* owner) {
    auto* o =
        dynamic_cast<MBBaseObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
    if (o != nullptr && owner == nullptr) roots.push_back(o);
    return o;
  }
  MBBaseObject* Named(std::int16_t type, GVObject* owner, const char* name) {
    MBBaseObject* o = Make(type, owner);
    // A null name leaves the property unset, so the object counts as unnamed.
    if (name != nullptr) o->PostCreateSetString(ZQProperty::kName, name);
    return o;
  }
  // A diagram with its four borders referenced as top, bottom, left, right.
  struct Diagram {
    MBBaseObject* diagram;
    MBBaseObject* top;
    MBBaseObject* bottom;
    MBBaseObject* left;
    MBBaseObject* right;
  };
  // Both arguments are optional: a null one leaves its reference unset instead of storing an empty
  // one.
  Diagram MakeDiagram(GVObject* decomposes = nullptr, GVObject* parent = nullptr) {
    Diagram d{};
    d.diagram = Make(kDiagram, model);
    d.top = Make(kBorder, d.diagram);
    d.bottom = Make(kBorder, d.diagram);
    d.left = Make(kBorder, d.diagram);
    d.right = Make(kBorder, d.diagram);
    d.diagram->PostCreateSetRef(ZQProperty::kTopRef, d.top);
    d.diagram->PostCreateSetRef(ZQProperty::kBottomRef, d.bottom);
    d.diagram->PostCreateSetRef(ZQProperty::kLeftRef, d.left);
    d.diagram->PostCreateSetRef(ZQProperty::kRightRef, d.right);
    if (decomposes != nullptr)
      d.diagram->PostCreateSetRef(ZQProperty::kDecompositionOfRef, decomposes);
    if (parent != nullptr) d.diagram->PostCreateSetRef(ZQProperty::kParentDiagramRef, parent);
    return d;
  }
  MBBox* Box(GVObject* diagram, RECT rect) {
    auto* box = dynamic_cast<MBBox*>(Make(kBox, diagram));
    box->PostCreateSetRect(ZQProperty::kBoxCoordinates, rect);
    return box;
  }
  MBBaseObject* Scope(GVObject* diagram, GVObject* arrow) {
    MBBaseObject* scope = Make(kArrowNameScope, diagram);
    scope->PostCreateSetRef(ZQProperty::kArrowRef, arrow);
    return scope;
  }
  MBArrowLink* Link(GVObject* scope, GVObject* source, GVObject* sink,
                    const std::vector<long>& vertices = {}) {
    auto* link = dynamic_cast<MBArrowLink*>(Make(kArrowLink, scope));
    // A null source or sink leaves that end of the link unconnected.
    if (source != nullptr) link->ConnectSource(dynamic_cast<MBAbstractLinkable*>(source));
    if (sink != nullptr) link->ConnectSink(dynamic_cast<MBAbstractLinkable*>(sink));
    // The values are appended one by one, so the property keeps the order of the list and an empty
    // list adds nothing.
    for (long v : vertices) link->PostCreateAppendInteger(ZQProperty::kVertices, v);
    return link;
  }

  GVObject* model = nullptr;
  // The ownerless objects in the order they were made, the model first.
  std::vector<GVObject*> roots;
};

}  // namespace xvtest
