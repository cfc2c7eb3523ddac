#pragma once
// Every static flag and list of the puzzle (and the module-on flag and form counter it reads) back
// at its start value, as in a process that has just started.
namespace testsupport {

void ResetPuzzleState();

}  // namespace testsupport
