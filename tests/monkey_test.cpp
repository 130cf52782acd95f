// The monkey's short run: a few seeds of random input through the headless
// core, every invariant checked after every frame (make soak runs it long).
#include "tests/monkey/monkey.h"

#include <gtest/gtest.h>

namespace {

TEST(Monkey, RandomInputBreaksNoInvariant) {
  for (std::uint64_t seed : {1, 2, 3, 4}) {
    const monkey::Report r = monkey::run(seed, 15000);
    EXPECT_TRUE(r.failure.empty())
        << "seed " << seed << ": " << r.failure << "\nIts session, which replays it:\n"
        << r.session;
    EXPECT_GE(r.frames, 15000u);
    EXPECT_GT(r.launches, 1u) << "the window is closed and the app launched again";
  }
}

}  // namespace
