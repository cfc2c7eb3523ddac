#pragma once
// The receipt screen: the cash and the gift-card panel, the second-currency offer, the balances.
namespace platform {
class Node;
}
namespace Velnora {
class RecvieView;
}

Velnora::RecvieView* BuildRecvieView(platform::Node* parent);
