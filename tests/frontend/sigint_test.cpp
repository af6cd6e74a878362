// The front end's interrupt handler: Ctrl-C stops the search and the Auto232
// wait by their flags, and the program goes on.
#include <gtest/gtest.h>

#include <csignal>

#include "frontend/frontend.h"
#include "platform/platform.h"
#include "search/search.h"

namespace talvik::test {
namespace {

TEST(Interrupt, HandlerClearsTheFlagsAndTheProgramGoesOn) {
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  ASSERT_TRUE(installinterrupthandler(onsigint));
  for (int round = 0; round < 2; round++) {
    searchRunning = 1;
    auto232Mode = 1;
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(searchRunning, 0);
    EXPECT_EQ(auto232Mode, 0);
  }
  sigaction(SIGINT, &before, nullptr);
  searchRunning = 0;
}

}  // namespace
}  // namespace talvik::test
