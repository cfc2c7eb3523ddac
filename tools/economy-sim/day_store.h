#pragma once
// The preference store of a simulated player: the values live in memory while a day runs and are
// written to one JSON file in the player's folder when the day ends (Write), where the next day's
// start reads them. A phone commits every change to its store at once; here that would cost a file
// lock per read and a disk sync per write, and a simulated day has no power cut to survive (a day
// process that fails is reported, not used).
#include <string>

#include "platform/store/memory_store.h"

namespace economysim {

class DayStore : public platform::MemoryStore {
 public:
  // Reads `path` when it exists; a file that cannot be read leaves the store empty and says so.
  explicit DayStore(std::string path);

  // Save stays the memory store's no-op: the game saves at moments of its own, and the file is
  // written once, when the day ends.
  Notice TakeNotice() override;
  // Writes the file (a new one, then renamed over the old); false (logged) when it cannot.
  bool Write();

 private:
  std::string _path;
  Notice _notice = Notice::None;
};

}  // namespace economysim
