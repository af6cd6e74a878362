// The key tables are filled once before any test runs, as main does first
// thing in the program.
#include <gtest/gtest.h>

#include "board.h"

namespace talvik::test {

namespace {

class KeysEnvironment : public testing::Environment {
 public:
  void SetUp() override { initkeys(); }
};

[[maybe_unused]] testing::Environment* const keysEnvironment =
    testing::AddGlobalTestEnvironment(new KeysEnvironment);

}  // namespace

}  // namespace talvik::test
