/*
 * Walks the words once from left to right, matches each against the declared names and hands its
 * value to that option's `store`. For an option with a value, an empty string from `store` lets
 * the walk go on, and any other text ends it as the error after the option's name. The factories
 * build these closures around references to the caller's variables, which must outlive the
 * definitions. Values are kept as they are met, so a parse that fails late has already changed
 * earlier targets.
 */
#include "app/Options.h"

#include <algorithm>
#include <cmath>

namespace mamori {
namespace {

// The match is exact, so "--frames=5" does not find "--frames". The pointer leads into `defs` and
// holds while that vector is unchanged.
const OptionDef* Find(const std::vector<OptionDef>& defs, const std::string& word) {
  auto it = std::find_if(defs.begin(), defs.end(), [&](const OptionDef& s) { return s.name == word; });
  return it == defs.end() ? nullptr : &*it;
}

}  // namespace

Parsed<std::vector<std::string>> ParseOptions(const std::vector<std::string>& args,
                                              const std::vector<OptionDef>& defs, Positional positional) {
  std::vector<const OptionDef*> given;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    const OptionDef* def = Find(defs, word);
    if (!def) {
      // The first plain word ends the options: from "get --x" both words are returned, the second
      // unchecked.
      if (positional == Positional::AfterOptions && !word.starts_with("-")) break;
      if (word.starts_with("-")) return ParseError{"unknown option " + Quote(word)};
      return ParseError{"unexpected word " + Quote(word) + " (options begin with --)"};
    }
    given.push_back(def);
    if (def->valueName.empty()) {
      def->store({});
      continue;
    }
    // "--out --scene X" lacks the value of --out rather than writing to "--scene".
    if (i + 1 >= args.size() || Find(defs, args[i + 1]) || (args[i + 1].empty() && !def->allowEmpty))
      return ParseError{def->name + " needs a value"};
    // A value may begin with a dash if it is no declared name: "-5" gets this far and is left to
    // `store` to judge.
    if (std::string wrong = def->store(args[++i]); !wrong.empty()) return ParseError{def->name + " " + wrong};
  }
  // Comparing addresses works because `given` points into this same `defs`.
  for (const OptionDef& def : defs)
    if (def.required && std::find(given.begin(), given.end(), &def) == given.end())
      return ParseError{def.name + " " + def.valueName + " is required"};
  return std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
}

namespace option {

OptionDef Flag(std::string name, bool& target) {
  return {std::move(name), {}, false, false, [&target](const std::string&) {
            target = true;
            return std::string();
          }};
}

OptionDef Text(std::string name, std::string valueName, std::string& target) {
  return {std::move(name), std::move(valueName), false, false, [&target](const std::string& value) {
            target = value;
            return std::string();
          }};
}

OptionDef PositiveNumber(std::string name, std::string valueName, double& target) {
  return {std::move(name), std::move(valueName), false, false, [&target](const std::string& value) {
            double v = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // `from_chars` stops at the first character it cannot use, so "1.5x" is caught by
            // `end`; it also reads "inf" and "nan", which `isfinite` turns away.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || !(v > 0))
              return Quote(value) + " is not a positive number";
            target = v;
            return std::string();
          }};
}

OptionDef OneOf(std::string name, std::string valueName, std::string& target, std::vector<std::string> choices) {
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

OptionDef Checked(std::string name, std::string valueName, std::string expected,
                   std::function<bool(const std::string&)> store) {
  return {std::move(name), std::move(valueName), false, false,
          [expected = std::move(expected), store = std::move(store)](const std::string& value) {
            // Whether a refused value leaves the target alone is up to `store`: the one in
            // option::Now sets it to nullopt.
            return store(value) ? std::string() : Quote(value) + " is not " + expected;
          }};
}

OptionDef Required(OptionDef def) {
  def.required = true;
  return def;
}

}  // namespace option

}  // namespace mamori
