#pragma once
// The queue's filters as typed into the console (query fields) turned into a store filter and a
// page mark, or the reason they cannot be.
#include <map>
#include <optional>
#include <string>

#include "console_store.h"

namespace redeemserver {

class QueueQuery {
 public:
  // The field names the queue reads; any other is ignored.
  static constexpr const char* kFields[] = {"status", "order", "currency", "item",    "min",  "max",
                                            "from",   "to",    "device",   "account", "after"};

  // `fields`: name → value as typed. False with `error` when a field is not of its form.
  bool Read(const std::map<std::string, std::string>& fields, std::string* error);
  const QueueFilter& Filter() const { return _filter; }
  const std::optional<QueueCursor>& After() const { return _after; }
  // The mark of the page that follows `cursor`, for the "after" field.
  static std::string Mark(const QueueCursor& cursor, QueueFilter::Order order);

 private:
  QueueFilter _filter;
  std::optional<QueueCursor> _after;
};

}  // namespace redeemserver
