// What the phone order's form accepts as a delivery: a name, an address and a phone number.
#include "cashout/delivery_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Velnora::DeliveryEntries;

TEST(DeliveryEntriesTest, ANameAnAddressAndAPhoneAreWhatACourierNeeds) {
  const struct {
    bool (*check)(std::string_view);
    std::string text;
    bool accepted;
  } cases[] = {
      {DeliveryEntries::IsName, "Jane Q. Player", true},
      {DeliveryEntries::IsName, "Nguyễn Văn An", true},
      {DeliveryEntries::IsName, "محمد", true},
      {DeliveryEntries::IsName, "J", false},
      {DeliveryEntries::IsName, "12345", false},  // no letter
      {DeliveryEntries::IsName, "Jane\nPlayer", false},
      {DeliveryEntries::IsName, std::string(101, 'a'), false},
      {DeliveryEntries::IsAddress, "12 Long Street, Springfield", true},
      {DeliveryEntries::IsAddress, "東京都千代田区1-1", true},
      {DeliveryEntries::IsAddress, "Main St", false},  // too short to find a door by
      {DeliveryEntries::IsAddress, "12345678", false},
      {DeliveryEntries::IsAddress, "12 Long Street\nSpringfield", false},
      {DeliveryEntries::IsAddress, "", false},
      {DeliveryEntries::IsPhone, "+447700900123", true},
      {DeliveryEntries::IsPhone, "+44 7700 900123", true},
      {DeliveryEntries::IsPhone, "(030) 1234-5678", true},
      {DeliveryEntries::IsPhone, "555-12", false},
      {DeliveryEntries::IsPhone, "+44 7700 9001 2345 678", false},  // too many digits
      {DeliveryEntries::IsPhone, "0800 CALL ME", false},
      {DeliveryEntries::IsPhone, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.accepted) << c.text;
}

}  // namespace
