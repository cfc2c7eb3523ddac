// The simulated player's store keeps every value with its kind from one day to the next.
#include "day_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_env.h"

namespace {

class DayStoreTest : public testsupport::QuietTest {};

TEST_F(DayStoreTest, WhatADaySavedTheNextDayReadsWithItsKind) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.json");
  {
    economysim::DayStore day(path);
    day.SetInt("count", -7);
    day.SetFloat("cash", 12.25f);
    day.SetString("stamp", "2027-01-04 09:00:00");
    day.SetString("empty", "");
    day.SetInt("gone", 1);
    day.DeleteKey("gone");
    EXPECT_TRUE(day.Write());
  }
  economysim::DayStore next(path);
  EXPECT_EQ(next.GetInt("count"), -7);
  EXPECT_EQ(next.GetFloat("cash"), 12.25f);
  EXPECT_EQ(next.GetString("stamp"), "2027-01-04 09:00:00");
  EXPECT_TRUE(next.HasKey("empty"));
  EXPECT_FALSE(next.HasKey("gone"));
  // A value read as another kind answers the default, as on the phone.
  EXPECT_EQ(next.GetInt("cash", 3), 3);
  EXPECT_EQ(next.GetString("count", "none"), "none");
  EXPECT_EQ(next.TakeNotice(), platform::PreferenceStore::Notice::None);
}

TEST_F(DayStoreTest, AFileThatDoesNotReadStartsEmptyAndSaysSo) {
  testsupport::TempDir dir;
  const std::string path = dir.File("prefs.json");
  std::ofstream(path) << "{\"count\": [0, ";
  economysim::DayStore day(path);
  EXPECT_FALSE(day.HasKey("count"));
  EXPECT_EQ(day.TakeNotice(), platform::PreferenceStore::Notice::ProgressUnreadable);
  EXPECT_EQ(day.TakeNotice(), platform::PreferenceStore::Notice::None);
  EXPECT_TRUE(log->Contains("cannot read the store"));
}

}  // namespace
