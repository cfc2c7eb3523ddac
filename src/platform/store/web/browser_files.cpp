#include "platform/store/web/browser_files.h"

#include <emscripten.h>

namespace platform {
namespace {

bool gChanged = false;

}  // namespace

void BrowserFiles::MarkChanged() { gChanged = true; }

void BrowserFiles::PersistIfChanged() {
  if (!gChanged) return;
  gChanged = false;
  // The page's mcPersist queues a second copy when one is still running.
  EM_ASM({
    if (Module.mcPersist) Module.mcPersist();
  });
}

}  // namespace platform
