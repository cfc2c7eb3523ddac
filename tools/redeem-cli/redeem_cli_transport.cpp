/*
 * Offers blocking HTTP exchanges on top of a client that reports through callbacks.
 * ResolveEndpoint settles address and key first, and its result is what PostEncrypted and Get work
 * with. Both go through Run, which polls until the callback has filled in an Exchange;
 * PostEncrypted adds encryption before it and decryption after it.
 */
#include "redeem_cli_transport.h"

#include "platform/core/settings.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/url_policy.h"
#include "redeem/jex_base.h"
#include "redeem/jex_sdk.h"

namespace redeemcli {
namespace {

// A null body selects GET; a body that is present but empty is still a POST.
Exchange Run(const std::string& url, const std::string* body, double timeout) {
  platform::CurlHttpClient client;
  Exchange result;
  bool done = false;
  // Writes to Run's locals by reference, which holds because Run does not return before done is
  // set. Success is judged by the empty error text, not by the status.
  auto finish = [&](long status, std::string text, std::string error) {
    done = true;
    result.status = status;
    result.text = std::move(text);
    result.error = std::move(error);
    result.ok = result.error.empty();
  };
  if (body)
    client.Post(url, {{"Content-Type", "text/plain"}}, *body, timeout, finish);
  else
    client.Get(url, {}, timeout, finish);
  while (!done) {
    client.Wait(50);
    client.Poll();
  }
  return result;
}

}  // namespace

std::optional<Endpoint> ResolveEndpoint(const std::string& base, const std::string& key,
                                        const std::string& settingsFile, std::string* error) {
  auto& settings = platform::Settings::Current();
  if (!settingsFile.empty() && !settings.LoadFile(settingsFile)) {
    *error = "cannot read the settings file " + settingsFile;
    return std::nullopt;
  }
  // Applied after the file is loaded, so a flag replaces the file's value, while an empty flag
  // leaves it alone.
  if (!base.empty()) settings.Set(JexNS::JexSdk::SETTING_BASE_URL, base);
  if (!key.empty()) settings.Set(JexNS::JexSdk::SETTING_KEY, key);
  if (!JexNS::JexSdk::LoadSettings(error)) return std::nullopt;
  // Recovers the server's root by cutting the 10 characters of "/timestamp" from the clock
  // address, which relies on LoadSettings having set an address with that ending.
  std::string root = JexNS::JexSdk::TIME_UTL.substr(
      0, JexNS::JexSdk::TIME_UTL.size() - std::string("/timestamp").size());
  return Endpoint{root, JexNS::JexSdk::AES_SECRET};
}

Exchange PostEncrypted(const Endpoint& endpoint, const std::string& path, const std::string& json) {
  auto body = JexNS::JexBase::AesEncryptorBase64(json, endpoint.key);
  if (!body) return Exchange{false, 0, "", "the request could not be encrypted"};
  Exchange result = Run(endpoint.baseUrl + path, &*body, JexNS::JexBase::POST_TIMEOUT_SECONDS);
  if (!result.ok) return result;
  auto plain = JexNS::JexBase::AesDecryptorBase64(result.text, endpoint.key);
  // The status is kept, so the caller's message shows that the server did answer.
  if (!plain) return Exchange{false, result.status, "", "the answer does not decrypt"};
  result.text = *plain;
  return result;
}

Exchange Get(const Endpoint& endpoint, const std::string& path) {
  return Run(endpoint.baseUrl + path, nullptr, JexNS::JexBase::GET_TIMEOUT_SECONDS);
}

}  // namespace redeemcli
