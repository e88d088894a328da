/*
 * Tests the preference store on a fresh data home: get_preference succeeds with an empty value for
 * a key never set, and each set_preference replaces the previous value.
 */
#include "db/store/preferences.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace corvanta {
namespace {

TEST(Preferences, AKeyReadsAsUnsetUntilSetAndThenAsItsLastValue) {
  testing::DataHome home;
  Connection db = home.connect_or_die();
  auto unset = get_preference(db, "theme");
  ASSERT_TRUE(unset);
  EXPECT_FALSE(unset->has_value());
  ASSERT_TRUE(set_preference(db, "theme", "light"));
  ASSERT_TRUE(set_preference(db, "theme", "dark"));
  auto value = get_preference(db, "theme");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->value_or(""), "dark");
}

}  // namespace
}  // namespace corvanta
