#pragma once
// Small wrappers for the tests: each derives from XVBaseWrapper first and
// then from the interfaces its kind supports, as every wrapper does.
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

namespace pm::test {

// A named object with a definition and a yes/no flag.
class NamedTestWrapper : public XVBaseWrapper,
                         public XVBaseNameProp,
                         public XVBaseDefinitionProp,
                         public XVBaseTorFFlagProp {
 public:
  using XVBaseWrapper::XVBaseWrapper;
  void UpdateDisplay() override { ++updates; }
  void GetName(std::string& name) override { name = m_name; }
  BOOL SetName(std::string name) override {
    m_name = name;
    return TRUE;
  }
  void GetDefinition(std::string& text) override { text = m_definition; }
  BOOL SetDefinition(std::string text) override {
    m_definition = text;
    return TRUE;
  }
  BOOL GetFlag() override { return m_flag; }
  BOOL SetFlag(BOOL flag) override {
    m_flag = flag;
    return TRUE;
  }
  BOOL IsFlagForced() override { return FALSE; }
  // The deriving wrapper sets the flag's label.
  void NameTheFlag(const std::string& label) { SetLabel(label); }

  int updates = 0;

 private:
  std::string m_name, m_definition;
  BOOL m_flag = FALSE;
};

// An arrow: its name interface refines the plain one.
class ArrowTestWrapper : public XVBaseWrapper,
                         public XVBaseArrowNameProp,
                         public XVBaseArrowStyleProp {
 public:
  using XVBaseWrapper::XVBaseWrapper;
  void UpdateDisplay() override {}
  int GetWrapperKind() override { return 2; }
  void GetName(std::string& name) override { name = "Order"; }
  BOOL SetName(std::string) override { return TRUE; }
  BOOL SetArrowName(std::string, BOOL) override { return TRUE; }
  int GetRenameScope() override { return 1; }
  BOOL ValidateArrowName(std::string, int&, pm::propframework::PropertySheet*) override {
    return TRUE;
  }
  int GetArrowType() override { return 0; }
  BOOL SetArrowType(int) override { return TRUE; }
  void GetWidthRange(int& minimum, int& maximum) override {
    minimum = 1;
    maximum = 12;
  }
  void GetWidth(int& width) override { width = 1; }
  BOOL SetWidth(int) override { return TRUE; }
  BOOL IsDFD() override { return FALSE; }
  BOOL IsIDEF3() override { return FALSE; }
  BOOL IsSwimLane() override { return FALSE; }
  BOOL IsArrowNamed() override { return TRUE; }
};

// A dictionary row of dates and referents: no hit handler.
class DatedTestWrapper : public XVBaseWrapper, public XVBaseDateProp, public XVBaseReferentProp {
 public:
  using XVBaseWrapper::XVBaseWrapper;
  void UpdateDisplay() override {}
  void GetCreationDate(std::string& text) override { text.clear(); }
  BOOL SetCreationDate(std::string) override { return TRUE; }
  void GetRevisionDate(std::string& text) override { text.clear(); }
  BOOL SetRevisionDate(std::string) override { return TRUE; }
  void GetSystemDate(std::string& text) override { text.clear(); }
  void GetReferentKind(int& kind) override { kind = 4; }
  BOOL SetReferentKind(int) override { return TRUE; }
  BOOL HasArrows() override { return FALSE; }
  BOOL HasEntities() override { return FALSE; }
};

}  // namespace pm::test
