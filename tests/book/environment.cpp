// The key tables are filled once before any test runs, as the program does
// first thing at start-up; book keys depend on them.
#include <gtest/gtest.h>

#include "position/keys.h"

namespace talvik::test {

namespace {

class KeysEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { initkeys(); }
};

[[maybe_unused]] ::testing::Environment* const keysEnvironment =
    ::testing::AddGlobalTestEnvironment(new KeysEnvironment);

}  // namespace

}  // namespace talvik::test
