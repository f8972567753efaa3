#pragma once
// The one option parser of the `mamori` subcommands: each command declares its
// options once (name, value, range) and every command words its errors alike.
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Quote.h"
#include "platform/core/Result.h"

namespace mamori {

// Why arguments were refused: one line naming the problem, without the command's name.
using ParseError = Error;

// A parsed value or the error that stopped the parse; look at ok() before value().
template <class T>
using Parsed = Result<T>;

// One option, "--frames N". `store` checks a value and keeps it; it returns
// what is wrong with the value ("\"x\" is not a whole number ..."), empty when kept.
struct OptionDef {
  std::string name;         // "--frames"
  std::string valueName;    // "N"; empty for a flag, which takes no value
  bool required = false;    // "--stage NAME is required" when absent
  bool allowEmpty = false;  // "" is a value; otherwise it "needs a value"
  std::function<std::string(const std::string& value)> store;
};

// What follows the options: nothing, or positional words (`mamori save get KEY`).
enum class Positional { None, AfterOptions };

// Reads `args` by `defs`; on success the positional words, in order. The
// last of a repeated option wins.
[[nodiscard]] Parsed<std::vector<std::string>> ParseOptions(const std::vector<std::string>& args,
                                                            const std::vector<OptionDef>& defs,
                                                            Positional positional = Positional::None);

// "12" -> 12 when inside [min, max]; nullopt for anything else ("abc", "+1", " 1", "1.0", out of range).
template <class Int>
std::optional<Int> WholeNumber(std::string_view text, Int min, Int max) {
  Int v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

template <class Int>
std::string WholeNumberRange(Int min, Int max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// ---- declaring options: option::Text("--stage", "NAME", o.stage) --------------------

namespace option {

OptionDef Flag(std::string name, bool& target);
// Any word but "".
OptionDef Text(std::string name, std::string valueName, std::string& target);
// A finite number above 0.
OptionDef PositiveNumber(std::string name, std::string valueName, double& target);
// One of a few exact words.
OptionDef OneOf(std::string name, std::string valueName, std::string& target, std::vector<std::string> choices);
// A value of a form `store` knows, described by `expected` ("a time of the form ...").
OptionDef Checked(std::string name, std::string valueName, std::string expected,
                   std::function<bool(const std::string&)> store);
OptionDef Required(OptionDef def);

// A whole number from `min` to `max`; Target is Int or std::optional<Int>.
template <class Int, class Target>
OptionDef Whole(std::string name, std::string valueName, Target& target, Int min, Int max) {
  return OptionDef{std::move(name), std::move(valueName), false, false,
                    [&target, min, max](const std::string& value) -> std::string {
                      std::optional<Int> v = WholeNumber<Int>(value, min, max);
                      if (!v) return Quote(value) + " is not " + WholeNumberRange(min, max);
                      target = *v;
                      return {};
                    }};
}

}  // namespace option

}  // namespace mamori
