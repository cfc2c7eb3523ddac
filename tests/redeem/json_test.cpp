// The redeem JSON reader and writer against the JSONTestSuite and the hostile inputs of the wire.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "redeem/json.h"
#include "support/test_env.h"

using JexNS::Json;
using JexNS::JsonList;
using JexNS::JsonMap;
using JexNS::JsonValue;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Same structure and values as nlohmann's reading (numbers compared by value).
::testing::AssertionResult SameAs(const JsonValue& ours, const nlohmann::json& theirs, const std::string& where) {
  auto fail = [&where](const std::string& what) { return ::testing::AssertionFailure() << where << ": " << what; };
  if (theirs.is_null()) return ours.IsNone() ? ::testing::AssertionSuccess() : fail("expected null");
  if (theirs.is_boolean())
    return ours.AsBool() && *ours.AsBool() == theirs.get<bool>() ? ::testing::AssertionSuccess() : fail("bool");
  if (theirs.is_number()) {
    auto number = ours.AsNumber();
    if (!number) return fail("expected a number");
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
  const JsonMap* map = ours.AsMap();
  if (!map || map->Size() != theirs.size()) return fail("object size");
  for (auto it = theirs.begin(); it != theirs.end(); ++it) {
    const JsonValue* member = map->Find(it.key());
    if (!member) return fail("missing key " + it.key());
    if (auto r = SameAs(*member, it.value(), where + "." + it.key()); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::filesystem::path> SuiteFiles(char prefix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::SharedTestData("JSONTestSuite/test_parsing")))
    if (entry.path().filename().string()[0] == prefix) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(JsonSuite, AcceptsEveryValidFileWithItsValues) {
  auto files = SuiteFiles('y');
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
    for (unsigned char c : written) ASSERT_TRUE(c >= 32 && c <= 126) << file.filename() << " wrote a raw byte";
    auto reread = nlohmann::json::parse(written, nullptr, false);
    ASSERT_FALSE(reread.is_discarded()) << file.filename() << " wrote " << written;
    EXPECT_EQ(reread, nlohmann::json::parse(text)) << file.filename();
  }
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
    EXPECT_EQ(value.AsNumber().value_or(-1), c.value) << c.text;
  }
  EXPECT_TRUE(Json::Deserialize("1e400").IsNone());
}

TEST(JsonReader, LaterDuplicateKeyReplacesInPlace) {
  JsonValue value = Json::Deserialize(R"({"a":1,"b":2,"a":3})");
  std::string keys;
  for (const auto& [key, item] : *value.AsMap()) keys += key;
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(*value.Find("a")->AsInt(), 3);
}

TEST(JsonReader, LargeObjectsStayFastAndOrdered) {
  std::string text = "{";
  for (int i = 0; i < 50000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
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
  for (int depth : {Json::kMaxDepth + 1, 100000}) {
    std::string deep(depth, '[');
    EXPECT_TRUE(Json::Deserialize(deep + std::string(depth, ']'), &error).IsNone());
    EXPECT_NE(error.find("deep"), std::string::npos);
    std::string objects;
    for (int i = 0; i < depth; ++i) objects += "{\"a\":";
    EXPECT_TRUE(Json::Deserialize(objects + "1" + std::string(depth, '}')).IsNone());
  }
  std::string fine(Json::kMaxDepth, '[');
  EXPECT_TRUE(Json::Deserialize(fine + std::string(Json::kMaxDepth, ']')).AsList());

  std::string huge = "\"" + std::string(Json::kMaxInputBytes, 'x') + "\"";
  EXPECT_TRUE(Json::Deserialize(huge, &error).IsNone());
  EXPECT_NE(error.find("limit"), std::string::npos);
}

TEST(JsonReader, TruncatedAndWrongInputGivesNone) {
  for (const char* text : {"", "{", "{\"a\":", "[1,", "\"abc", "tru", "{\"a\" 1}", "[1]x", "nul", "\"\\u12\"",
                           "{\"isSuccess\":true,}", "\x01", "{'a':1}"})
    EXPECT_TRUE(Json::Deserialize(text).IsNone()) << text;
}

TEST(JsonWriter, EscapesAsTheServerExpects) {
  JsonMap map;
  map.Set("s", "a\"b\\c\b\f\n\r\t\x01\x7f/");
  map.Set("u", "\xC3\xA9\xF0\x9F\x98\x80");  // é and an emoji
  map.Set("bad", "\xFF");
  map.Set("f", 0.1f);
  map.Set("d", 0.1);
  map.Set("i", int64_t{-42});
  map.Set("b", false);
  map.Set("n", JsonValue());
  map.Set("l", JsonList{JsonValue(1), JsonValue("x")});
  map.Set("inf", std::numeric_limits<double>::infinity());
  EXPECT_EQ(Json::Serialize(JsonValue(std::move(map))),
            R"({"s":"a\"b\\c\b\f\n\r\t\u0001\u007f/","u":"\u00e9\ud83d\ude00","bad":"\ufffd","f":0.1,"d":0.1,)"
            R"("i":-42,"b":false,"n":null,"l":[1,"x"],"inf":null})");
}

TEST(JsonWriter, FloatsInShortestRoundTripForm) {
  for (float f : {12.5f, 0.3f, 7.0f, 1e-7f, 3.4028235e38f}) {
    std::string text = Json::Serialize(JsonValue(f));
    EXPECT_EQ(static_cast<float>(nlohmann::json::parse(text).get<double>()), f) << text;
    EXPECT_LE(text.size(), 13u) << text;
  }
  EXPECT_EQ(Json::Serialize(JsonValue(12.5f)), "12.5");
  EXPECT_EQ(Json::Serialize(JsonValue(7.0f)), "7");
}
