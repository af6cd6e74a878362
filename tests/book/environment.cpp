// The key tables are filled once before any test runs, as the program does
// first thing at start-up; book keys depend on them. The probe sees no
// installed book unless a test gives it one, so that a copy installed on the
// machine cannot change what the tests see.
#include <gtest/gtest.h>

#include "book/book.h"
#include "position/keys.h"

namespace talvik::test {

namespace {

class KeysEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    initkeys();
    bookLocation.installedBook = "";
    bookLocation.besideProgram[0] = '\0';
  }
};

[[maybe_unused]] ::testing::Environment* const keysEnvironment =
    ::testing::AddGlobalTestEnvironment(new KeysEnvironment);

}  // namespace

}  // namespace talvik::test
