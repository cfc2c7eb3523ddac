// The redeem JSON reader and writer against the JSONTestSuite and the hostile inputs of the wire.
#include "redeem/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "redeem/jex_base.h"
#include "redeem/number_text.h"
#include "support/test_env.h"

using JexNS::Json;
using JexNS::JsonList;
using JexNS::JsonMap;
using JexNS::JsonValue;

namespace {

// Reads JSON with Json::Deserialize, writes it with Json::Serialize, and holds both against
// nlohmann's parser and fixed expectations. SuiteFiles picks suite files by first letter: y must
// be read, n must be refused, i may go either way. SameAs compares a value with nlohmann's,
// SameValue compares two of our own, and WriteThenReadKeeps chains read, write, read and
// SameValue. A refused text shows as a None value with an error message, which is how the tests
// tell it from a plain null. The last test covers the number texts that the writer and stored
// values share.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Same structure and values as nlohmann's reading (numbers compared by value).
::testing::AssertionResult SameAs(const JsonValue& ours, const nlohmann::json& theirs,
                                  const std::string& where) {
  // Puts the path of the current value in front of the message, such as file.json[0].a, since the
  // recursion below extends where at every level.
  auto fail = [&where](const std::string& what) {
    return ::testing::AssertionFailure() << where << ": " << what;
  };
  if (theirs.is_null()) return ours.IsNone() ? ::testing::AssertionSuccess() : fail("expected null");
  if (theirs.is_boolean())
    return ours.AsBool() && *ours.AsBool() == theirs.get<bool>() ? ::testing::AssertionSuccess()
                                                                 : fail("bool");
  if (theirs.is_number()) {
    auto number = ours.AsNumber();
    if (!number) return fail("expected a number");
    // Equal values are not enough: a number nlohmann holds as an integer must be available as an
    // integer here too, so reading 17 as 17.0 fails.
    if (theirs.is_number_integer() && !ours.AsInt()) return fail("expected an integer");
    return *number == theirs.get<double>() ? ::testing::AssertionSuccess() : fail("number value");
  }
  if (theirs.is_string())
    return ours.AsString() && *ours.AsString() == theirs.get<std::string>() ? ::testing::AssertionSuccess()
                                                                            : fail("string");
  if (theirs.is_array()) {
    const JsonList* list = ours.AsList();
    if (!list || list->size() != theirs.size()) return fail("array size");
    for (size_t i = 0; i < list->size(); ++i)
      if (auto r = SameAs((*list)[i], theirs[i], where + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  // The other kinds have returned by now, so theirs is an object. Equal sizes plus finding each of
  // its keys prove the key sets equal. Order is not compared, because nlohmann::json sorts its
  // keys.
  const JsonMap* map = ours.AsMap();
  if (!map || map->Size() != theirs.size()) return fail("object size");
  for (auto it = theirs.begin(); it != theirs.end(); ++it) {
    const JsonValue* member = map->Find(it.key());
    if (!member) return fail("missing key " + it.key());
    if (auto r = SameAs(*member, it.value(), where + "." + it.key()); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

// The value that was read, read again: same kinds (a whole double may come back as an integer of the
// same value), same numbers bit for bit (so a negative zero stays one), same strings, same keys in
// the same order.
::testing::AssertionResult SameValue(const JsonValue& read, const JsonValue& reread) {
  // Numbers come before the kind check because they are allowed one change of kind: 100000.0 is
  // written as 100000 and comes back as an integer.
  if (auto a = read.AsNumber()) {
    auto b = reread.AsNumber();
    if (!b) return ::testing::AssertionFailure() << "a number came back as another kind";
    bool kindOk = read.GetKind() == reread.GetKind() ||
                  (read.AsDouble() && reread.AsInt() && *a == std::trunc(*a));
    // The sign bit is compared separately because -0.0 == 0.0 holds, so a lost minus would pass
    // the value test.
    if (!kindOk || *a != *b || std::signbit(*a) != std::signbit(*b))
      return ::testing::AssertionFailure() << "number " << *a << " came back as " << *b;
    return ::testing::AssertionSuccess();
  }
  if (read.GetKind() != reread.GetKind()) return ::testing::AssertionFailure() << "kind changed";
  if (const JsonList* list = read.AsList()) {
    // The kinds were found equal above, so this pointer cannot be null when list is not.
    const JsonList& other = *reread.AsList();
    if (list->size() != other.size()) return ::testing::AssertionFailure() << "array size";
    for (size_t i = 0; i < list->size(); ++i)
      if (auto r = SameValue((*list)[i], other[i]); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (const JsonMap* map = read.AsMap()) {
    const JsonMap& other = *reread.AsMap();
    if (map->Size() != other.Size()) return ::testing::AssertionFailure() << "object size";
    // Both maps are walked in step, which compares the key order as well. The size check before
    // the loop keeps b from running past its end.
    for (auto a = map->begin(), b = other.begin(); a != map->end(); ++a, ++b) {
      if (a->first != b->first)
        return ::testing::AssertionFailure() << "key " << a->first << " became " << b->first;
      if (auto r = SameValue(a->second, b->second); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  return read == reread ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "value changed";
}

::testing::AssertionResult WriteThenReadKeeps(const std::string& text) {
  JsonValue read = Json::Deserialize(text);
  std::string error;
  // The error text is needed here because a written null and a failed read both give None. A text
  // refused by the first read is written as null and passes.
  JsonValue reread = Json::Deserialize(Json::Serialize(read), &error);
  if (!error.empty())
    return ::testing::AssertionFailure() << text << ": the written text does not read: " << error;
  auto same = SameValue(read, reread);
  if (!same) return same << " in " << text << " written as " << Json::Serialize(read);
  return same;
}

std::vector<std::filesystem::path> SuiteFiles(char prefix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(testsupport::TestData("JSONTestSuite/test_parsing")))
    if (entry.path().filename().string()[0] == prefix) files.push_back(entry.path());
  // A directory iterator gives its entries in no fixed order; sorting keeps failure output the
  // same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(JsonSuite, AcceptsEveryValidFileWithItsValues) {
  auto files = SuiteFiles('y');
  // Guards against a missing or half-copied suite, with which the loop would pass after checking
  // little or nothing.
  ASSERT_GT(files.size(), 90u);
  for (const auto& file : files) {
    std::string text = ReadFile(file);
    std::string error;
    JsonValue ours = Json::Deserialize(text, &error);
    EXPECT_TRUE(error.empty()) << file.filename() << ": " << error;
    EXPECT_TRUE(SameAs(ours, nlohmann::json::parse(text), file.filename().string()));
  }
}

TEST(JsonSuite, WriterRoundTripsEveryValidFile) {
  for (const auto& file : SuiteFiles('y')) {
    std::string text = ReadFile(file);
    std::string written = Json::Serialize(Json::Deserialize(text));
    // The writer's output must be printable ASCII, so other characters have to appear as escapes.
    // That includes 127, which is why the upper bound is 126.
    for (unsigned char c : written)
      ASSERT_TRUE(c >= 32 && c <= 126) << file.filename() << " wrote a raw byte";
    // The last argument turns exceptions off, so unreadable output gives a discarded value and the
    // failure can name the file.
    auto reread = nlohmann::json::parse(written, nullptr, false);
    ASSERT_FALSE(reread.is_discarded()) << file.filename() << " wrote " << written;
    EXPECT_EQ(reread, nlohmann::json::parse(text)) << file.filename();
  }
}

TEST(JsonSuite, WriteThenReadGivesTheValueThatWasRead) {
  for (char prefix : {'y', 'i'})
    for (const auto& file : SuiteFiles(prefix))
      EXPECT_TRUE(WriteThenReadKeeps(ReadFile(file))) << file.filename();
}

TEST(JsonSuite, RejectsInvalidFilesAndSurvivesUndecidedOnes) {
  auto invalid = SuiteFiles('n');
  ASSERT_GT(invalid.size(), 150u);
  for (const auto& file : invalid) {
    std::string error;
    JsonValue value = Json::Deserialize(ReadFile(file), &error);
    EXPECT_TRUE(value.IsNone()) << file.filename();
    EXPECT_FALSE(error.empty()) << file.filename();
  }
  // For these files either answer is accepted; the test asks only that reading and writing finish,
  // also when the value is None.
  for (const auto& file : SuiteFiles('i')) {
    JsonValue value = Json::Deserialize(ReadFile(file));
    Json::Serialize(value);  // whatever was read can be written
  }
}

TEST(JsonReader, NumbersKeepTheirKind) {
  struct Case {
    const char* text;
    JsonValue::Kind kind;
    double value;
  } cases[] = {
      {"17", JsonValue::Kind::Int, 17},
      {"-9223372036854775808", JsonValue::Kind::Int, -9223372036854775808.0},
      {"1e5", JsonValue::Kind::Double, 1e5},  // an exponent is not a reason to read 0
      {"2E-3", JsonValue::Kind::Double, 2e-3},
      {"0.5", JsonValue::Kind::Double, 0.5},
      {"99999999999999999999", JsonValue::Kind::Double, 1e20},  // beyond 64 bits: a double, not 0
      {"1e-400", JsonValue::Kind::Double, 0.0},
  };
  for (const auto& c : cases) {
    JsonValue value = Json::Deserialize(c.text);
    EXPECT_EQ(value.GetKind(), c.kind) << c.text;
    // No case expects -1, so a text that gave no number cannot pass by way of the fallback.
    EXPECT_EQ(value.AsNumber().value_or(-1), c.value) << c.text;
  }
  // The two ends differ: 1e-400 is too small and becomes 0.0, while 1e400 is too large for a
  // double and is refused.
  EXPECT_TRUE(Json::Deserialize("1e400").IsNone());
}

TEST(JsonReader, LaterDuplicateKeyReplacesInPlace) {
  JsonValue value = Json::Deserialize(R"({"a":1,"b":2,"a":3})");
  std::string keys;
  // Joining the keys in map order shows that the third member took over the first one's place: a
  // new entry at the end would give "ba" or "aba".
  for (const auto& [key, item] : *value.AsMap()) keys += key;
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(*value.Find("a")->AsInt(), 3);
}

TEST(JsonReader, LargeObjectsStayFastAndOrdered) {
  std::string text = "{";
  for (int i = 0; i < 50000; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  // Repeats an early key at the very end, so the size stays 50000 and k7 becomes -1. Searching all
  // earlier keys for every member would take about 1.25 billion comparisons.
  text += ",\"k7\":-1}";
  JsonValue value = Json::Deserialize(text);
  ASSERT_TRUE(value.AsMap());
  EXPECT_EQ(value.AsMap()->Size(), 50000u);
  EXPECT_EQ(*value.Find("k7")->AsInt(), -1);
  EXPECT_EQ(*value.Find("k49999")->AsInt(), 49999);
  EXPECT_EQ(value.AsMap()->begin()->first, "k0");
}

TEST(JsonReader, RefusesDeepNestingAndHugeInputWithoutRecursingAway) {
  std::string error;
  // The first depth is one past the limit; the second is deep enough to exhaust the stack of a
  // reader that recursed without a bound. The brackets are balanced, so only the depth can be the
  // reason for refusal.
  for (int depth : {Json::kMaxDepth + 1, 100000}) {
    std::string deep(depth, '[');
    EXPECT_TRUE(Json::Deserialize(deep + std::string(depth, ']'), &error).IsNone());
    EXPECT_NE(error.find("deep"), std::string::npos);
    std::string objects;
    // Objects are tried separately so that the limit is shown to hold for both kinds of nesting.
    for (int i = 0; i < depth; ++i) objects += "{\"a\":";
    EXPECT_TRUE(Json::Deserialize(objects + "1" + std::string(depth, '}')).IsNone());
  }
  // Exactly kMaxDepth levels are still accepted, which pins the limit from the other side.
  std::string fine(Json::kMaxDepth, '[');
  EXPECT_TRUE(Json::Deserialize(fine + std::string(Json::kMaxDepth, ']')).AsList());

  // The two quotes bring the text to kMaxInputBytes + 2, just past the limit, while the JSON
  // itself is well formed.
  std::string huge = "\"" + std::string(Json::kMaxInputBytes, 'x') + "\"";
  EXPECT_TRUE(Json::Deserialize(huge, &error).IsNone());
  EXPECT_NE(error.find("limit"), std::string::npos);
}

TEST(JsonReader, TruncatedAndWrongInputGivesNone) {
  // Besides texts that stop early, the list holds a complete value followed by more text, a
  // trailing comma, a missing colon, a bare control byte and single quotes.
  for (const char* text : {"", "{", "{\"a\":", "[1,", "\"abc", "tru", "{\"a\" 1}", "[1]x", "nul", "\"\\u12\"",
                           "{\"isSuccess\":true,}", "\x01", "{'a':1}"})
    EXPECT_TRUE(Json::Deserialize(text).IsNone()) << text;
}

TEST(JsonWriter, EscapesAsTheServerExpects) {
  JsonMap map;
  map.Set("s", "a\"b\\c\b\f\n\r\t\x01\x7f/");
  // Characters beyond U+FFFF need two escapes: U+1F600 less 0x10000 is 0xF600, whose upper and
  // lower ten bits give d83d and de00.
  map.Set("u", "\xC3\xA9\xF0\x9F\x98\x80");  // é and an emoji
  // The writer replaces a byte that is not UTF-8 with U+FFFD, where the reader refuses the whole
  // text.
  map.Set("bad", "\xFF");
  // A float is written with its own shortest digits; widened to double first, it would come out as
  // 0.10000000149011612.
  map.Set("f", 0.1f);
  map.Set("d", 0.1);
  map.Set("i", int64_t{-42});
  map.Set("b", false);
  map.Set("n", JsonValue());
  map.Set("l", JsonList{JsonValue(1), JsonValue("x")});
  // JSON has no infinity, so null is written in its place.
  map.Set("inf", std::numeric_limits<double>::infinity());
  EXPECT_EQ(
      Json::Serialize(JsonValue(std::move(map))),
      R"({"s":"a\"b\\c\b\f\n\r\t\u0001\u007f/","u":"\u00e9\ud83d\ude00","bad":"\ufffd","f":0.1,"d":0.1,)"
      R"("i":-42,"b":false,"n":null,"l":[1,"x"],"inf":null})");
}

TEST(JsonWriter, FloatsInShortestRoundTripForm) {
  for (float f : {12.5f, 0.3f, 7.0f, 1e-7f, 3.4028235e38f}) {
    std::string text = Json::Serialize(JsonValue(f));
    // The text is parsed as a double and narrowed, and must then equal the original float exactly,
    // not approximately.
    EXPECT_EQ(static_cast<float>(nlohmann::json::parse(text).get<double>()), f) << text;
    // The longest text here is 3.4028235e+38, with 13 characters; digits left over from widening
    // to double would exceed that.
    EXPECT_LE(text.size(), 13u) << text;
  }
  EXPECT_EQ(Json::Serialize(JsonValue(12.5f)), "12.5");
  EXPECT_EQ(Json::Serialize(JsonValue(7.0f)), "7");
}

TEST(JsonReader, RefusesStringsAndKeysThatAreNotText) {
  const char* refused[] = {
      "\"\xff\"",              // a byte that never starts a character
      "{\"a\xc3\":1}",         // cut short, in a key
      "[\"\xc0\xaf\"]",        // overlong "/"
      "\"\xed\xa0\x80\"",      // a surrogate written as UTF-8
      "\"\xf4\x90\x80\x80\"",  // beyond U+10FFFF
      "\"\\ud800\"",           // lone surrogate escapes
      "\"\\udc00x\"",
      "\"\\ud800\\u0041\"",
      R"({"\ud800":1,"\udbff":2})",  // would have been one key
  };
  for (const char* text : refused) {
    // Declared inside the loop, so a message from an earlier text cannot count for this one.
    std::string error;
    EXPECT_TRUE(Json::Deserialize(text, &error).IsNone()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Two keys that differ only in their non-ASCII bytes stay two keys through a round trip.
  JsonValue two = Json::Deserialize("{\"caf\xc3\xa9\":1,\"caf\xc3\xa8\":2,\"\\ud83d\\ude00\":3}");
  ASSERT_TRUE(two.AsMap());
  // The first two keys differ in their last byte only, a9 against a8. Replacing non-ASCII bytes
  // with a common character would merge them and leave two members.
  EXPECT_EQ(two.AsMap()->Size(), 3u);
  // The key was given as a pair of escapes and is looked up by its UTF-8 bytes, so the reader must
  // join the pair into one character.
  EXPECT_EQ(*two.Find("\xf0\x9f\x98\x80")->AsInt(), 3);
  JsonValue reread = Json::Deserialize(Json::Serialize(two));
  EXPECT_TRUE(SameValue(two, reread));
}

TEST(JsonWriter, WriteThenReadKeepsNumbersAndTexts) {
  // The numbers sit on edges: negative zero, both ends of the 64-bit integers and the first value
  // above, the smallest and largest doubles, and 1e20 and 1e21, between which the notation
  // changes. The object has a NUL character as its key.
  for (const char* text :
       {"-0.0", "[-0.0,0.0,-0]", "100000", "100000.0", "1e21", "1e20", "1.5e-7", "1e-6", "5e-324",
        "1.7976931348623157e308", "-9223372036854775808", "9223372036854775807", "9223372036854775808", "0.1",
        "123456789012345680000", "{\"\\u0000\":\"\\u001f\\u007f\"}",
        "[\"\xe4\xbd\xa0\xe5\xa5\xbd\",\"\\ud83d\\ude00\"]"})
    EXPECT_TRUE(WriteThenReadKeeps(text));
}

TEST(NumberText, PlainDecimalWithTheShortestDigits) {
  struct Case {
    double value;
    bool asFloat;
    const char* text;
  } cases[] = {
      {100000, true, "100000"},  // not 1e+05
      {100000, false, "100000"},
      {12.5, true, "12.5"},
      {0.1, true, "0.1"},  // the float's own shortest digits
      {0.1, false, "0.1"},
      {16777216, true, "16777216"},
      {3.4028234663852886e38, true, "3.4028235e+38"},
      {1e20, false, "100000000000000000000"},
      {1e21, false, "1e+21"},  // from 1e21 with an exponent
      {1.5e21, false, "1.5e+21"},
      {0.000001, false, "0.000001"},
      {0.00000123, false, "0.00000123"},
      {1e-7, false, "1e-7"},  // below 1e-6 with an exponent
      {1.5e-7, true, "1.5e-7"},
      {5e-324, false, "5e-324"},
      {-2.25, false, "-2.25"},
      {0, false, "0"},
      {-0.0, false, "-0.0"},
      {-0.0, true, "-0.0"},
      {std::numeric_limits<double>::infinity(), false, "Infinity"},
      {-std::numeric_limits<double>::infinity(), true, "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), true, "NaN"},
  };
  for (const auto& c : cases) {
    // asFloat selects the overload, and with it the precision that decides which digits are
    // shortest: 3.4028234663852886e38 needs only 3.4028235e+38 as a float.
    std::string text = c.asFloat ? JexNS::NumberText::Of(static_cast<float>(c.value))
                                 : JexNS::NumberText::Of(c.value);
    EXPECT_EQ(text, c.text) << c.value << (c.asFloat ? " as float" : "");
  }
  // Stored texts and the wire use the same rule.
  EXPECT_EQ(JexNS::JexBase::FloatToStirng(100000.0f), "100000");
  // Equality cannot tell -0.0 from 0.0, so the next line checks the sign. The fallback of 1 makes
  // an unreadable text fail here.
  EXPECT_EQ(JexNS::JexBase::ParseFloat(JexNS::JexBase::FloatToStirng(-0.0f)).value_or(1.0f), 0.0f);
  EXPECT_TRUE(std::signbit(*JexNS::JexBase::ParseFloat(JexNS::JexBase::FloatToStirng(-0.0f))));
  JsonMap map;
  map.Set("amount", 100000.0f);
  map.Set("tiny", 1e-7f);
  // NumberText gives NaN for this value, but that is not valid JSON, so the writer puts null
  // instead.
  map.Set("none", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Json::Serialize(JsonValue(std::move(map))), R"({"amount":100000,"tiny":1e-7,"none":null})");
}
