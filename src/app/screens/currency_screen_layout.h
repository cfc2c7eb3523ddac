#pragma once
// The layout of a currency screen (cash or gift card) with its item list, condition panel and
// account entry, under the cash-out module's canvas.
namespace platform {
class Node;
}
namespace Velnora {
class CurrencyView;
class CurrencyCashView;
}  // namespace Velnora

enum class CurrencyScreenKind { Cash, GiftCard };

// Built hidden; the manager shows it.
Velnora::CurrencyView* BuildCurrencyScreen(platform::Node* parent, CurrencyScreenKind which);

// The account entry of the phone order (the phone panel puts it in phone mode), built hidden.
Velnora::CurrencyCashView* BuildPhoneAccountEntry(platform::Node* parent);
