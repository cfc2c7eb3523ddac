#pragma once
// The request bodies of the load run: valid redemption submissions and the kinds of invalid ones a
// server must turn away, encrypted as the game's client does (AES-128-ECB + Base64).
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace redeemload {

enum class SubmissionKind {
  Valid,
  WrongKey,      // encrypted with another key
  NotBase64,     // a body that is not Base64 at all
  MissingField,  // no achievement record
  UnknownItem,   // an item the configuration does not offer
  LowBalance,    // a balance below the item's price
  NoAccount,     // both account entries empty
};
constexpr int kSubmissionKinds = 7;
const char* SubmissionKindName(SubmissionKind kind);

// A redeemable item of the server's configuration document.
struct LoadItem {
  std::string currency;
  std::string name;
  double value = 0;
};

class SubmissionMaker {
 public:
  SubmissionMaker(std::string key, std::vector<LoadItem> items);

  // The POST body of one submission of `kind` from `deviceId`.
  std::string Body(SubmissionKind kind, const std::string& deviceId, std::mt19937& random) const;
  // The encrypted configuration request of `deviceId`.
  std::string ConfigRequest(const std::string& deviceId) const;
  // The decrypted text of an answer; none when it does not decrypt.
  std::optional<std::string> Decrypt(const std::string& body) const;

  // The items of a configuration document with a positive price; none when it is not a document.
  static std::optional<std::vector<LoadItem>> ItemsOf(const std::string& document);

 private:
  std::string _key;
  std::vector<LoadItem> _items;
};

}  // namespace redeemload
