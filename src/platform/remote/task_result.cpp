#include "platform/remote/task_result.h"

namespace platform {

std::vector<const TaskError*> TaskResult::FlattenedErrors() const {
  // An explicit stack: however deep the nesting, no recursion.
  std::vector<const TaskError*> out;
  std::vector<const TaskError*> stack;
  for (auto it = errors.rbegin(); it != errors.rend(); ++it) stack.push_back(&*it);
  while (!stack.empty()) {
    const TaskError* error = stack.back();
    stack.pop_back();
    out.push_back(error);
    for (auto it = error->inner.rbegin(); it != error->inner.rend(); ++it) stack.push_back(&*it);
  }
  return out;
}

}  // namespace platform
