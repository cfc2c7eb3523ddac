#pragma once
// Files only their owner may read (mode 0600): the local transport key and the settings layer that
// carries it to the game. Writes are whole-file (a temporary file renamed or linked into place), so
// a reader never sees half a key.
#include <optional>
#include <string>

namespace playlauncher {

class PrivateFile {
 public:
  // The file's text, or none when it does not exist or cannot be read (`error` says which; empty
  // when it does not exist). A file others may read is narrowed to 0600 first, with a warning.
  static std::optional<std::string> Read(const std::string& path, std::string* error);
  // Replaces the file with `text`. False (with `error`) when it cannot.
  static bool Write(const std::string& path, const std::string& text, std::string* error);
  // Puts `text` in place only when no file exists yet; false with an empty `error` when one does
  // (another launcher was first), with `error` set when it cannot write.
  static bool Create(const std::string& path, const std::string& text, std::string* error);
};

}  // namespace playlauncher
