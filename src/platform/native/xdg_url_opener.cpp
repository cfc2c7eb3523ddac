#include "platform/native/xdg_url_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace platform {

bool XdgUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warn("native: refused to open an address that is not http or https");
    return false;
  }
  const std::string program = Settings::Current().GetString("native.url_opener", "xdg-open");
  // Built before the fork: the child only calls what is safe after fork in a threaded program.
  std::string programArg = program;
  std::string urlArg = url;
  char* argv[] = {programArg.data(), urlArg.data(), nullptr};

  // Fork twice so the opener is adopted by init and never left as a zombie of the game.
  const pid_t child = fork();
  if (child < 0) {
    Log::Error(std::string("native: cannot start the opener: ") + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Error("native: cannot start the opener " + program);
    return false;
  }
  Log::Info("native: opening " + url + " with " + program);
  return true;
}

}  // namespace platform
