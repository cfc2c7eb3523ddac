#pragma once
// How an asynchronous request of the remote services ended.
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TaskState { Completed, Canceled, Faulted };

struct TaskError {
  std::string text;
  // Set for errors of the messaging service: the name of its error code.
  std::optional<std::string> messagingErrorCode;
  std::vector<TaskError> inner;
};

struct TaskResult {
  TaskState state = TaskState::Completed;
  std::vector<TaskError> errors;

  static TaskResult Completed() { return {}; }
  static TaskResult Failed(std::string text) {
    return {TaskState::Faulted, {TaskError{std::move(text), {}, {}}}};
  }
  // Every error with its nested errors, depth first, as one flat list.
  std::vector<const TaskError*> FlattenedErrors() const;
};

}  // namespace platform
