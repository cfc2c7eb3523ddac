/*
 * Wraps the CLI11 parser, passing each call on to a CLI::App or CLI::Option. A program declares
 * options bound to its own variables, refines them through the returned Option, then calls Parse
 * on the top command line, which fills the variables. Wrappers for options and subcommands live as
 * long as the command line that made them.
 */
#include "platform/cli/command_line.h"

#include <CLI/CLI.hpp>

namespace platform {

// Like the other setters here, it returns the same Option so that calls can be chained.
CommandLine::Option* CommandLine::Option::required() {
  _option->required();
  return this;
}

CommandLine::Option* CommandLine::Option::capture_default_str() {
  _option->capture_default_str();
  return this;
}

CommandLine::Option* CommandLine::Option::check(Range range) {
  _option->check(CLI::Range(range.min, range.max));
  return this;
}

// The other option must not be null: its wrapped option is read here.
CommandLine::Option* CommandLine::Option::excludes(Option* other) {
  _option->excludes(other->_option);
  return this;
}

CommandLine::Option* CommandLine::Option::expected(int count) {
  _option->expected(count);
  return this;
}

CommandLine::Option* CommandLine::Option::multi_option_policy(MultiOptionPolicy policy) {
  // Translates the enum one by one, which lets the header declare its own without including the
  // library.
  switch (policy) {
    case MultiOptionPolicy::Throw: _option->multi_option_policy(CLI::MultiOptionPolicy::Throw); break;
    case MultiOptionPolicy::TakeLast: _option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast); break;
    case MultiOptionPolicy::TakeFirst: _option->multi_option_policy(CLI::MultiOptionPolicy::TakeFirst); break;
    case MultiOptionPolicy::TakeAll: _option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll); break;
  }
  return this;
}

// _owned is declared before _app and so is built first; _app can then point into it.
CommandLine::CommandLine(const std::string& description)
    : _owned(std::make_unique<CLI::App>(description)), _app(_owned.get()) {}

// _owned stays null here because the parent's CLI::App owns the subcommand; this wrapper must not
// be used after the parent is gone.
CommandLine::CommandLine(CLI::App* subcommand) : _app(subcommand) {}

// Defined here because destroying the unique_ptr needs the full CLI::App type, which the header
// only declares.
CommandLine::~CommandLine() = default;

// Each Option has its own allocation, so pointers already handed out stay valid when the vector
// grows.
CommandLine::Option* CommandLine::Keep(CLI::Option* option) {
  _options.push_back(std::make_unique<Option>(option));
  return _options.back().get();
}

// As in the other overloads, the library keeps a reference to the variable and writes it while
// parsing, so the variable must outlive Parse.
CommandLine::Option* CommandLine::add_option(const std::string& names, std::string& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, std::vector<std::string>& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, int& into, const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, unsigned int& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

// A 64-bit unsigned type may be unsigned long or unsigned long long depending on the platform, and
// a reference binds only to the exact type, hence both overloads.
CommandLine::Option* CommandLine::add_option(const std::string& names, unsigned long& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, unsigned long long& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, float& into, const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_option(const std::string& names, double& into,
                                             const std::string& help) {
  return Keep(_app->add_option(names, into, help));
}

CommandLine::Option* CommandLine::add_flag(const std::string& names, bool& into, const std::string& help) {
  return Keep(_app->add_flag(names, into, help));
}

CommandLine* CommandLine::add_subcommand(const std::string& name, const std::string& help) {
  // Plain new, because make_unique cannot reach the private constructor.
  _subcommands.push_back(std::unique_ptr<CommandLine>(new CommandLine(_app->add_subcommand(name, help))));
  return _subcommands.back().get();
}

// CLI11 takes a positive count as exactly that many and a negative one as at most that many.
void CommandLine::require_subcommand(int count) { _app->require_subcommand(count); }

// Meaningful only after Parse has run on the top command line.
CommandLine::operator bool() const { return _app->parsed(); }

int CommandLine::Parse(int argc, char** argv) {
  try {
    _app->parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help arrives as a ParseError too; exit prints the help and gives 0, while real
    // errors give a nonzero code.
    return _app->exit(e);
  }
  return -1;
}

}  // namespace platform
