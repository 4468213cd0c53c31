// A thousand questions of random play: the invariants hold after every event, and the
// memory the game uses stays flat.
#include <gtest/gtest.h>

#include "support/soak.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif

namespace {

TEST(Soak, AThousandQuestionsOfRandomPlayKeepEveryInvariant) {
  testing_support::Soak soak(20261217);
  const testing_support::SoakReport r = soak.Run(1000);
  EXPECT_EQ(r.broken, "");
  EXPECT_EQ(r.questions, 1000);
  EXPECT_GT(r.restarts, 0) << "closing and starting again was exercised";
  EXPECT_GT(r.saves, 0) << "saving was exercised";
#ifndef UNDER_ADDRESS_SANITIZER
  // (AddressSanitizer keeps freed memory in quarantine, so only a plain build can tell.)
  EXPECT_LT(r.residentKbAtEnd - r.residentKbAtTenth, 4096) << "memory grew over the run";
#endif
}

}  // namespace
