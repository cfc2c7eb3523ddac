#pragma once
// The command line of the game and the tools. The parser library is heavy to compile, so it is
// included by command_line.cpp alone; the programs call it through this class with the library's
// own method names (add_option, add_flag, add_subcommand, required, check, ...).
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace platform {

class CommandLine {
 public:
  // Bounds an option's value must lie in (inclusive).
  struct Range {
    Range(double lo, double hi) : min(lo), max(hi) {}
    double min, max;
  };

  // What a repeated option keeps.
  enum class MultiOptionPolicy { Throw, TakeLast, TakeFirst, TakeAll };

  class Option {
   public:
    explicit Option(CLI::Option* option) : _option(option) {}
    Option* required();
    Option* capture_default_str();  // the help shows the value before parsing
    Option* check(Range range);
    Option* excludes(Option* other);  // not both on one command line
    Option* expected(int count);      // values taken per occurrence
    Option* multi_option_policy(MultiOptionPolicy policy);

   private:
    CLI::Option* _option;
  };

  explicit CommandLine(const std::string& description = "");
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  Option* add_option(const std::string& names, std::string& into, const std::string& help = "");
  Option* add_option(const std::string& names, std::vector<std::string>& into, const std::string& help = "");
  Option* add_option(const std::string& names, int& into, const std::string& help = "");
  Option* add_option(const std::string& names, unsigned int& into, const std::string& help = "");
  Option* add_option(const std::string& names, unsigned long& into, const std::string& help = "");
  Option* add_option(const std::string& names, unsigned long long& into, const std::string& help = "");
  Option* add_option(const std::string& names, float& into, const std::string& help = "");
  Option* add_option(const std::string& names, double& into, const std::string& help = "");
  Option* add_flag(const std::string& names, bool& into, const std::string& help = "");
  // A subcommand, owned by this command line.
  CommandLine* add_subcommand(const std::string& name, const std::string& help = "");
  void require_subcommand(int count);
  // A subcommand: it was given on the command line.
  explicit operator bool() const;

  // Parses the arguments. Answers -1 when the program goes on, else the exit code to return with
  // (the help or the error was printed).
  int Parse(int argc, char** argv);

 private:
  explicit CommandLine(CLI::App* subcommand);
  Option* Keep(CLI::Option* option);

  std::unique_ptr<CLI::App> _owned;
  CLI::App* _app;
  std::vector<std::unique_ptr<Option>> _options;
  std::vector<std::unique_ptr<CommandLine>> _subcommands;
};

}  // namespace platform
