// The address's query as the game program's arguments, and the loading bar's reading of Emscripten's status.
import { test } from "node:test";
import assert from "node:assert/strict";
import { argumentsFromQuery } from "../site/args.js";
import { downloadFraction } from "../site/loading.js";

test("a query becomes the game's arguments, options in one order whatever the query's", () => {
  const cases = [
    ["", ["play"]],
    ["?", ["play"]],
    ["?seed=7", ["play", "--seed", "7"]],
    ["?autoplay=Stage_01&seed=1&bot=greedy", ["autoplay", "--stage", "Stage_01", "--seed", "1", "--bot", "greedy"]],
    ["?bot=greedy&seed=1&autoplay=Stage_01", ["autoplay", "--stage", "Stage_01", "--seed", "1", "--bot", "greedy"]],
    ["?autoplay=Stage_EX1&speed=2&max-seconds=30.5", ["autoplay", "--stage", "Stage_EX1", "--speed", "2", "--max-seconds", "30.5"]],
    ["?campaign&seed=1&bot=greedy", ["campaign", "--seed", "1", "--bot", "greedy"]],
    ["?campaign=", ["campaign"]],
  ];
  for (const [query, args] of cases) {
    assert.deepEqual(argumentsFromQuery(query), { args, headless: args[0] !== "play" }, query);
  }
});

test("a query with anything else is refused with what is wrong", () => {
  const cases = [
    ["?foo=1", 'unknown parameter "foo"'],
    ["?Seed=1", 'unknown parameter "Seed"'],
    ["?autoplay=Stage_01&autoplay=Stage_02", 'parameter "autoplay" is given twice'],
    ["?autoplay=Stage_01&campaign", '"autoplay" and "campaign" cannot be given together'],
    ["?autoplay", '"autoplay" needs a stage name, such as autoplay=Stage_01'],
    ["?autoplay=../x", '"autoplay" value "../x" may hold only letters, digits, "_", "." and "-"'],
    ["?autoplay=Stage_01&seed=", '"seed" needs a value'],
    ["?autoplay=Stage_01&seed=1+2", '"seed" value "1 2" may hold only letters, digits, "_", "." and "-"'],
    ["?autoplay=Stage_01&bot=%3Cscript%3E", '"bot" value "<script>" may hold only letters, digits, "_", "." and "-"'],
    ["?campaign=yes", '"campaign" takes no value'],
    ["?campaign&max-seconds=5", '"max-seconds" does not apply to campaign'],
    ["?bot=greedy", '"bot" does not apply to play'],
  ];
  for (const [query, error] of cases) assert.deepEqual(argumentsFromQuery(query), { error }, query);
});

test("the loading bar reads the download's bytes from Emscripten's status", () => {
  const cases = [
    ["Downloading data... (12345/67890)", 12345 / 67890],
    ["Downloading data... (0/100)", 0],
    ["Downloading data... (150/100)", 1],
    ["Downloading data... (5/0)", null],
    ["Running...", null],
    ["", null],
    [undefined, null],
  ];
  for (const [status, fraction] of cases) assert.equal(downloadFraction(status), fraction, String(status));
});
