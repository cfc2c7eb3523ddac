// What a payout form accepts as an e-mail address and as a PayPal or Amazon account.
#include "cashout/payout_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Velnora::PayoutEntries;

TEST(PayoutEntriesTest, AnAddressHasOneAtANameAndADomainWithADotAndNoSpaces) {
  const struct {
    std::string text;
    bool email;
  } cases[] = {
      {"player@example.com", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"notanemail", false},
      {"@example.com", false},
      {"player@", false},
      {"player@localhost", false},
      {"player@@example.com", false},
      {"a@b@example.com", false},
      {"player@.example.com", false},
      {"player@example.com.", false},
      {"player@example..com", false},
      {"play er@example.com", false},
      {"player@exa\tmple.com", false},
      {"", false},
      {std::string(250, 'x') + "@e.com", false},  // longer than an address may be
  };
  for (const auto& c : cases) EXPECT_EQ(PayoutEntries::IsEmail(c.text), c.email) << c.text;
}

TEST(PayoutEntriesTest, APayPalOrAmazonAccountIsAnAddressOrAMobileNumber) {
  for (const char* currency : {"PayPal", "Amazon"}) {
    SCOPED_TRACE(currency);
    EXPECT_TRUE(PayoutEntries::IsAccount(currency, "player@example.com"));
    EXPECT_TRUE(PayoutEntries::IsAccount(currency, "+4915112345678"));
    EXPECT_TRUE(PayoutEntries::IsAccount(currency, "0812345678"));
    EXPECT_FALSE(PayoutEntries::IsAccount(currency, "player-paypal"));
    EXPECT_FALSE(PayoutEntries::IsAccount(currency, "123456"));             // too short for a number
    EXPECT_FALSE(PayoutEntries::IsAccount(currency, "+1234567890123456"));  // too long
    EXPECT_FALSE(PayoutEntries::IsAccount(currency, "0812 345 678"));
    EXPECT_FALSE(PayoutEntries::IsAccount(currency, ""));
  }
  // A currency without known accounts only needs the entry filled.
  EXPECT_TRUE(PayoutEntries::IsAccount("iPhone12", "12 Long Street, Springfield"));
  EXPECT_FALSE(PayoutEntries::IsAccount("iPhone12", ""));
  EXPECT_EQ(PayoutEntries::Trimmed("  player@example.com \t\n"), "player@example.com");
}

}  // namespace
