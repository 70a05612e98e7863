/*
 * Checks only that the update scripts and fake layer compile.
 */
#include <gtest/gtest.h>

#include "repository/repochanges/qn_update_scripts.h"
#include "repository/repochanges/tests/fake_layer.h"

TEST(Placeholder, Builds) { SUCCEED(); }
