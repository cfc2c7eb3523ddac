#pragma once
// The account entry of a currency: two text inputs for the payout accounts, stored under the
// currency and sent with every redemption. Nothing is stored or sent until the e-mail reads as an
// address and the account as the currency's account (payout_entries.h). In phone-prize mode it is
// the phone's order form: the delivery's name, address and phone with the e-mail, checked as a
// delivery needs them (delivery_entries.h), and it submits the phone item itself.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "redeem/jex_item.h"

namespace platform {
class TextInput;
class Image;
}  // namespace platform

namespace Velnora {

class CurrencyCashView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora> CurrencyLogin";
  // The toasts of a missing or malformed entry and of an accepted redemption.
  static constexpr const char* kNoEmail = "Enter your email";
  static constexpr const char* kNoAccount = "Enter your account";
  static constexpr const char* kBadEmail = "Enter a valid email address";
  static constexpr const char* kBadAccount = "Enter an email address or a phone number";
  static constexpr const char* kNoName = "Enter your full name";
  static constexpr const char* kNoAddress = "Enter your delivery address";
  static constexpr const char* kNoPhone = "Enter your phone number";
  static constexpr const char* kBadPhone = "Enter a valid phone number";
  static constexpr const char* kAmazonSent =
      "The Amazon Gift Card will be cash out your account in 15 working days.";
  static constexpr const char* kPaypalSent =
      "The Paypal Gift Card will be cash out your account in 15 working days.";

  platform::NodeRef _redeemBtn;
  platform::NodeRef _closeBtn;
  platform::WeakRef<platform::TextInput> _accountEMail1;
  platform::WeakRef<platform::TextInput> _accountEMail2;
  std::optional<JexNS::JexItem> _jexItem;
  std::string _currencyType;
  platform::WeakRef<platform::Image> _accountEMail1Img;
  platform::WeakRef<platform::Image> _accountEMail2Img;
  // The phone order's delivery entries (its e-mail is `_accountEMail1`); none on a payout form.
  platform::WeakRef<platform::TextInput> _deliveryName;
  platform::WeakRef<platform::TextInput> _deliveryAddress;
  platform::WeakRef<platform::TextInput> _deliveryPhone;
  platform::WeakRef<platform::Image> _deliveryNameImg;
  platform::WeakRef<platform::Image> _deliveryAddressImg;
  platform::WeakRef<platform::Image> _deliveryPhoneImg;
  platform::NodeRef _all;  // the content that scales
  int _moneyIndex = 0;
  bool _isIPhone12 = false;
  platform::NodeRef _iphone12Panel;
  // The phone panel's order delivery, started when a phone submission is accepted (set with the panel).
  std::function<void()> _orderDelivery;

  // Phone-prize mode: the phone item (its bonus pieces are the phone panel's to offer).
  void SetIPhone12JexItem();
  void GetJexItem(const std::string& T, int index);

  void OnClickRedeemBtn();
  // Submits `_jexItem` with the two entries (a phone order: the e-mail and the delivery).
  void OnClickRedeemBtn2();
  // Fills the entries from the stored accounts and closes.
  void OnClickRedeemBtn3();
  void OnClickCloseBtn();

  void Start() override;
  void OnEnable() override;

 private:
  struct Field {
    const platform::WeakRef<platform::TextInput>* input;
    const platform::WeakRef<platform::Image>* background;
    std::string key;  // where the entry is stored
  };
  // The entries of this form, in the order they are shown and checked.
  std::vector<Field> Fields() const;
  // The first fault of `field`'s entry (the toast that tells it), or none.
  const char* Fault(const Field& field) const;
  std::string Entry(const platform::WeakRef<platform::TextInput>& input) const;
  // What the server gets as the account: the delivery of a phone order, else the second entry.
  std::string AccountForServer() const;
  void FillFromStore();
  void StoreEntries();
  // False (the faulty entries marked, the first fault told) unless every entry passes.
  bool EntriesValid();
  // Every entry's background back to white.
  void Whiten() const;
  void Hide();
};

}  // namespace Velnora
