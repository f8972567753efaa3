#include "app/Options.h"

#include <algorithm>
#include <cmath>

namespace mamori {
namespace {

const OptionSpec* Find(const std::vector<OptionSpec>& specs, const std::string& word) {
  auto it = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == word; });
  return it == specs.end() ? nullptr : &*it;
}

}  // namespace

Parsed<std::vector<std::string>> ParseOptions(const std::vector<std::string>& args,
                                              const std::vector<OptionSpec>& specs, Positional positional) {
  std::vector<const OptionSpec*> given;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    const OptionSpec* spec = Find(specs, word);
    if (!spec) {
      if (positional == Positional::AfterOptions && !word.starts_with("-")) break;
      if (word.starts_with("-")) return ParseError{"unknown option " + Quote(word)};
      return ParseError{"unexpected word " + Quote(word) + " (options begin with --)"};
    }
    given.push_back(spec);
    if (spec->valueName.empty()) {
      spec->store({});
      continue;
    }
    // "--out --scene X" lacks the value of --out rather than writing to "--scene".
    if (i + 1 >= args.size() || Find(specs, args[i + 1]) || (args[i + 1].empty() && !spec->allowEmpty))
      return ParseError{spec->name + " needs a value"};
    if (std::string wrong = spec->store(args[++i]); !wrong.empty()) return ParseError{spec->name + " " + wrong};
  }
  for (const OptionSpec& spec : specs)
    if (spec.required && std::find(given.begin(), given.end(), &spec) == given.end())
      return ParseError{spec.name + " " + spec.valueName + " is required"};
  return std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
}

namespace option {

OptionSpec Flag(std::string name, bool& target) {
  return {std::move(name), {}, false, false, [&target](const std::string&) {
            target = true;
            return std::string();
          }};
}

OptionSpec Text(std::string name, std::string valueName, std::string& target) {
  return {std::move(name), std::move(valueName), false, false, [&target](const std::string& value) {
            target = value;
            return std::string();
          }};
}

OptionSpec PositiveNumber(std::string name, std::string valueName, double& target) {
  return {std::move(name), std::move(valueName), false, false, [&target](const std::string& value) {
            double v = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || !(v > 0))
              return Quote(value) + " is not a positive number";
            target = v;
            return std::string();
          }};
}

OptionSpec OneOf(std::string name, std::string valueName, std::string& target, std::vector<std::string> choices) {
  return {std::move(name), std::move(valueName), false, false,
          [&target, choices = std::move(choices)](const std::string& value) {
            if (std::find(choices.begin(), choices.end(), value) != choices.end()) {
              target = value;
              return std::string();
            }
            std::string list;
            for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
            return Quote(value) + " is not one of: " + list;
          }};
}

OptionSpec Checked(std::string name, std::string valueName, std::string expected,
                   std::function<bool(const std::string&)> store) {
  return {std::move(name), std::move(valueName), false, false,
          [expected = std::move(expected), store = std::move(store)](const std::string& value) {
            return store(value) ? std::string() : Quote(value) + " is not " + expected;
          }};
}

OptionSpec Required(OptionSpec spec) {
  spec.required = true;
  return spec;
}

}  // namespace option

}  // namespace mamori
