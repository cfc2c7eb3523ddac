#pragma once
// The browser build's data folder: an IndexedDB-backed file system the page mounts before the game
// starts. A store commit only reaches memory; it is durable once the copy to IndexedDB that starts at
// the end of the same frame has finished (Module.mcDurable counts finished copies; the page also
// copies on pagehide). A reload or a closed tab before that loses at most that frame's writes.
namespace platform {

class BrowserFiles {
 public:
  // Something was committed under the data folder.
  static void MarkChanged();
  // Starts the copy to IndexedDB when something changed since the last one (once per frame).
  static void PersistIfChanged();
};

}  // namespace platform
