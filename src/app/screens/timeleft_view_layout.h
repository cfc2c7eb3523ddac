#pragma once
// The cash-out waiting screen: the time left, the first tier to reach, the balance, the way on.
namespace platform {
class Node;
}
namespace Velnora {
class TimeleftView;
}

Velnora::TimeleftView* BuildTimeleftView(platform::Node* parent);
