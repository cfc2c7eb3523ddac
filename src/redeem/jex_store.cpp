/*
 * Puts typed reads and writes in front of the preference store by prefixing each name, and keeps a
 * text list of the written keys from which GetAll rebuilds the whole set. Each setter stores the
 * value and then records the key with its type; the adders go through the setters, so their keys
 * are recorded too. Save is a separate step that no setter takes.
 */
#include "redeem/jex_store.h"

#include "platform/store/preference_store.h"
#include "redeem/jex_base.h"

namespace JexNS {
namespace {

std::string Full(const std::string& name) { return JexStore::PREFIX + name; }

}  // namespace

int JexStore::GetInt(const std::string& name, int fallback) {
  return platform::Prefs().GetInt(Full(name), fallback);
}

std::string JexStore::GetString(const std::string& name, const std::string& fallback) {
  return platform::Prefs().GetString(Full(name), fallback);
}

float JexStore::GetFloat(const std::string& name, float fallback) {
  return platform::Prefs().GetFloat(Full(name), fallback);
}

void JexStore::SetInt(const std::string& name, int value) {
  platform::Prefs().SetInt(Full(name), value);
  RecordKey(Full(name), TYPE_INT);
}

void JexStore::SetString(const std::string& name, const std::string& value) {
  platform::Prefs().SetString(Full(name), value);
  RecordKey(Full(name), TYPE_STRING);
}

void JexStore::SetFloat(const std::string& name, float value) {
  platform::Prefs().SetFloat(Full(name), value);
  RecordKey(Full(name), TYPE_FLOAT);
}

void JexStore::AddInt(const std::string& name, int value) { SetInt(name, GetInt(name, 0) + value); }

void JexStore::AddFloat(const std::string& name, float value) {
  SetFloat(name, GetFloat(name, 0.0f) + value);
}

void JexStore::Save() { platform::Prefs().Save(); }

void JexStore::RecordKey(const std::string& fullKey, KeyType type) {
  JexBase::Log("add key " + fullKey);
  // SetInt("a", 5) stores 5 under "JEX_a" and makes the entry "JEX_a#1,"; the type number tells
  // GetAll which getter to use.
  std::string entry = fullKey + "#" + std::to_string(type) + ",";
  std::string list = platform::Prefs().GetString(ALL_KEYS, "");
  // Entries are matched whole: "JEX_a#1," must not be found inside "JEX_xa#1,".
  if (list.rfind(entry, 0) == 0 || list.find("," + entry) != std::string::npos) return;
  list += entry;
  JexBase::Log(std::string("save ") + ALL_KEYS + " " + list);
  // Written straight to the preferences: SetString would call RecordKey again and put the list
  // into itself.
  platform::Prefs().SetString(ALL_KEYS, list);
}

JexStore::Entries JexStore::GetAll() {
  Entries all;
  // A name written as two types has two entries, such as "JEX_a#1,JEX_a#2,". The key then appears
  // once, at its first position, with the value read for the later entry.
  auto put = [&all](const std::string& key, std::string value) {
    for (auto& [k, v] : all)
      if (k == key) {
        v = std::move(value);
        return;
      }
    all.emplace_back(key, std::move(value));
  };
  const std::string list = platform::Prefs().GetString(ALL_KEYS, "");
  size_t start = 0;
  while (start < list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string entry = list.substr(start, comma - start);
    start = comma + 1;
    // The last '#' separates the type, so a name may contain one: "JEX_a#b#1" gives key "JEX_a#b"
    // and type 1.
    size_t hash = entry.rfind('#');
    if (hash == std::string::npos) continue;
    std::string key = entry.substr(0, hash);
    auto type = JexBase::ParseInt(entry.substr(hash + 1));
    if (!type) continue;
    auto& prefs = platform::Prefs();
    if (*type == TYPE_INT)
      put(key, std::to_string(prefs.GetInt(key, 0)));
    else if (*type == TYPE_STRING)
      put(key, prefs.GetString(key, ""));
    else if (*type == TYPE_FLOAT)
      put(key, JexBase::FloatToStirng(prefs.GetFloat(key, 0.0f)));
  }
  return all;
}

}  // namespace JexNS
