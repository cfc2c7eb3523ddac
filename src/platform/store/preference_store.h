#pragma once
// The persistent key-value preference store: integers, floats and strings by key.
// A key holds one value of one kind; reading it as another kind answers the default.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  // False when the value could not be kept (the failure is logged).
  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetFloat(const std::string& key, float value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every set is already committed; Save checkpoints the journal (called when the app goes to the
  // background).
  virtual void Save() = 0;

  // Runs `changes`; everything they write reaches the disk in one commit, all of it or none of it
  // (a transaction inside another joins the outer one). Reads inside see the changes. False when
  // the commit failed: the changes are then kept and retried like any other refused change.
  bool Transaction(const std::function<void()>& changes);

  // True while changes the store took are not on disk: it could not write them yet (they are kept
  // and retried), or it keeps nothing on disk this run. What must outlive the app waits for false.
  virtual bool HasUncommitted() const { return false; }

  // What the player is told once about the store: nothing, saved progress could not be read (a
  // fresh store was started), the store was damaged and what could be read of it was kept, or
  // progress cannot be saved (the data folder is read-only).
  enum class Notice { None, ProgressUnreadable, ProgressRescued, CannotSave };
  // The notice, once; None afterwards.
  virtual Notice TakeNotice() { return Notice::None; }

  // The process-wide store the system's classes use. An in-memory store until the app installs one.
  static PreferenceStore& Current();
  static void Install(std::unique_ptr<PreferenceStore> store);

 protected:
  // A store that commits every change at once holds them back between the two.
  virtual void BeginTransaction() {}
  // True when the outermost transaction's changes are committed (or the store keeps no file).
  virtual bool EndTransaction() { return true; }
};

// Shorthand used throughout the system's classes.
inline PreferenceStore& Prefs() { return PreferenceStore::Current(); }

}  // namespace platform
