#pragma once
// The redeem client's status: not started, loading its configuration, open, or closed for this run.
namespace JexNS {

enum class JexStatus { NOT_INIT = 0, INITING = 1, JEX_OPEN = 2, JEX_CLOSE = 3 };

}  // namespace JexNS
