#pragma once
// The flying cash: a banknote with a pulsing glow, built into the cash-out module's slot for it.
namespace platform {
class Node;
}
namespace Velnora {
class CurrencyFlyCash;
}

Velnora::CurrencyFlyCash* BuildCurrencyFlyCash(platform::Node* slot);
