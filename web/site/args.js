// What the page's address asks for, as the game program's arguments: nothing plays the game,
// ?autoplay=STAGE and ?campaign run a battle or the whole campaign headless. The address comes from
// outside, so only known names with plain values pass; anything else is refused, never guessed at.

const VALUE = /^[A-Za-z0-9_.-]+$/;

// The options each command takes, in the order they are passed on.
const OPTIONS = [
  { name: "seed", commands: ["play", "autoplay", "campaign"] },
  { name: "bot", commands: ["autoplay", "campaign"] },
  { name: "speed", commands: ["autoplay"] },
  { name: "max-seconds", commands: ["autoplay"] },
];

const COMMANDS = ["autoplay", "campaign"];

// Returns {args, headless} for a query string ("?autoplay=Stage_01&seed=1"), or {error} naming the
// first thing wrong with it.
export function argumentsFromQuery(search) {
  const params = [...new URLSearchParams(search)];
  const seen = new Map();
  for (const [name, value] of params) {
    if (!COMMANDS.includes(name) && !OPTIONS.some((o) => o.name === name))
      return { error: `unknown parameter "${name}"` };
    if (seen.has(name)) return { error: `parameter "${name}" is given twice` };
    seen.set(name, value);
  }

  const commands = COMMANDS.filter((c) => seen.has(c));
  if (commands.length > 1) return { error: `"${commands[0]}" and "${commands[1]}" cannot be given together` };
  const command = commands[0] ?? "play";
  const args = [command];
  if (command === "autoplay") {
    const stage = seen.get("autoplay");
    if (stage === "") return { error: `"autoplay" needs a stage name, such as autoplay=Stage_01` };
    if (!VALUE.test(stage)) return { error: `"autoplay" value "${stage}" may hold only letters, digits, "_", "." and "-"` };
    args.push("--stage", stage);
  }
  if (command === "campaign" && seen.get("campaign") !== "") return { error: `"campaign" takes no value` };

  for (const option of OPTIONS) {
    if (!seen.has(option.name)) continue;
    const value = seen.get(option.name);
    if (!option.commands.includes(command)) return { error: `"${option.name}" does not apply to ${command}` };
    if (value === "") return { error: `"${option.name}" needs a value` };
    if (!VALUE.test(value))
      return { error: `"${option.name}" value "${value}" may hold only letters, digits, "_", "." and "-"` };
    args.push(`--${option.name}`, value);
  }
  return { args, headless: command !== "play" };
}
