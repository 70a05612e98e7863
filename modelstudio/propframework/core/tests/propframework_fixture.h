#pragma once
// Models for the property framework's tests: a fresh library with the main
// program's resource strings and the short date format of the settings, and
// the diagram trees of the library's own fixtures.
#include "procdata/core/intl.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/uiresources.h"

namespace pm::test {

class PropFrameworkTest : public DiagramTest {
 protected:
  PropFrameworkTest() {
    _rcInst = GetRC_Handle();
    get_intl();
  }
  ~PropFrameworkTest() override { free_intl(); }
};

}  // namespace pm::test
