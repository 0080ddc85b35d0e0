// A seeded random stream of input on the demonstration form: after every event each
// selection is valid and nothing escaped a handler; at the end every handle is back.
#include <gtest/gtest.h>

#include "tests/support/DemoSoak.h"

namespace {

TEST(DemoSoak, AHundredThousandRandomEventsLeaveTheFormSound) {
  soak::TResult r = soak::Run(20261219, 100000);
  EXPECT_EQ(r.events, 100000);
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  EXPECT_TRUE(r.handlesBack);
  EXPECT_GT(r.links, 0);  // the links of the first list were reached
}

}  // namespace
