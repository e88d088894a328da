// Writes the native tables and the page's module from contract/commands.json.
//   node contract/generate.mjs <native-out-dir> <page-out-file>
// The native side gets the argument and answer records, their readers and writers, the
// command table's entries and the menu and event names; the page gets the same records as
// types, one typed call per command and the argument table its stand-in checks against.

import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { dirname, join } from "node:path";

const [nativeDir, pageFile] = process.argv.slice(2);
if (!nativeDir || !pageFile) {
  console.error("usage: generate.mjs <native-out-dir> <page-out-file>");
  process.exit(2);
}

const contractPath = new URL("./commands.json", import.meta.url);
const contract = JSON.parse(readFileSync(contractPath, "utf8"));
const BANNER = "Generated from contract/commands.json by contract/generate.mjs. Do not edit: change the contract.";

const records = new Map(contract.records.map((record) => [record.name, record]));
const SCALARS = new Set(["integer", "number", "boolean", "text", "bytes"]);

// ----- types -----

function parseType(spec) {
  let rest = spec;
  const nullable = rest.endsWith("?");
  if (nullable) rest = rest.slice(0, -1);
  const list = rest.endsWith("[]");
  if (list) rest = rest.slice(0, -2);
  if (!SCALARS.has(rest) && !records.has(rest)) throw new Error(`unknown type "${spec}"`);
  return { base: rest, list, nullable, record: records.get(rest) };
}

const snake = (key) => key.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
const pascal = (name) => name.replace(/(^|_)([a-z])/g, (_, __, c) => c.toUpperCase());
const camel = (name) => name.replace(/_([a-z])/g, (_, c) => c.toUpperCase());
const cppRecord = (record) => record.viewOf ?? record.cpp ?? record.name;
// "app://file-drop-hover" -> "file_drop_hover"
const eventWord = (event) => event.name.replace(/^.*:\/\//, "").replace(/-/g, "_");

const CPP_SCALAR = {
  integer: "int64_t",
  number: "double",
  boolean: "bool",
  text: "std::string",
  bytes: "std::vector<uint8_t>",
};

function cppType(type) {
  let base = type.record ? cppRecord(type.record) : CPP_SCALAR[type.base];
  if (type.list) base = `std::vector<${base}>`;
  if (!type.nullable) return base;
  return base === "std::string" ? "OptText" : `std::optional<${base}>`;
}

const CPP_DEFAULT = { integer: " = 0", number: " = 0.0", boolean: " = false" };

const TS_SCALAR = { integer: "number", number: "number", boolean: "boolean", text: "string", bytes: "number[]" };

function tsType(type) {
  let base = type.record ? type.record.name : TS_SCALAR[type.base];
  if (type.list) base = `${base}[]`;
  return type.nullable ? `${base} | null` : base;
}

// ----- checks -----

for (const record of contract.records) {
  const keys = new Set();
  for (const field of record.fields) {
    if (keys.has(field.key)) throw new Error(`${record.name}: key "${field.key}" twice`);
    keys.add(field.key);
    parseType(field.type);
  }
}
for (const command of contract.commands) {
  for (const arg of command.args) parseType(arg.type);
  if (command.answer !== "null") parseType(command.answer);
}

// ----- output -----

function write(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

const lines = (...parts) => parts.flat().join("\n") + "\n";

// ----- native: records -----

const argumentRecords = contract.records.filter((r) => r.native === "argument");
const writtenRecords = contract.records.filter((r) => r.native === "store");
const streamedRecords = contract.records.filter((r) => r.native === "streamed");

// A store record written under its own name uses the overloaded write_json; one that
// writes another record's view (the bundle's) has a writer of its own name.
const writerName = (record) => (record.viewOf ? `write_${snake(record.name).replace(/^_/, "")}_json` : "write_json");
const readerName = (record) => `read_${snake(record.name).replace(/^_/, "")}`;
const blankable = (record) => record.fields.filter((f) => f.blankable);

function recordDeclarations() {
  const out = [];
  for (const record of argumentRecords) {
    if (record.declaredBy !== "store") {
      out.push(`struct ${record.name} {`);
      for (const field of record.fields) {
        const type = parseType(field.type);
        out.push(`  ${cppType(type)} ${snake(field.key)}${type.nullable ? "" : (CPP_DEFAULT[type.base] ?? "")};`);
      }
      out.push("};", "");
    }
    out.push(`Result<${record.name}> ${readerName(record)}(const Json& value);`, "");
  }
  for (const record of writtenRecords) {
    const blanks = blankable(record);
    if (blanks.length > 0) {
      out.push(`// Keys written blank (null, or "" for a text that cannot be null) when set.`);
      out.push(`struct ${record.name}Blanks {`);
      for (const field of blanks) out.push(`  bool ${snake(field.key)} = false;`);
      out.push("};");
      out.push(
        `void ${writerName(record)}(JsonWriter& out, const ${cppRecord(record)}& value, const ${record.name}Blanks& blanks);`,
        "",
      );
    } else {
      out.push(`void ${writerName(record)}(JsonWriter& out, const ${cppRecord(record)}& value);`);
    }
  }
  out.push("");
  for (const record of streamedRecords) {
    out.push(`// The keys of a ${record.name}, in the order it is written by hand.`);
    out.push(
      `inline constexpr std::array<std::string_view, ${record.fields.length}> k${record.name}Keys = {`,
      ...record.fields.map((f) => `    "${f.key}",`),
      "};",
      "",
    );
  }
  return out;
}

const FIELD_KIND = { integer: "Integer", number: "Double", boolean: "Boolean", text: "Text" };

function readerDefinition(record) {
  const out = [];
  const listFields = record.fields.filter((f) => parseType(f.type).list);
  const needsCapture = listFields.length > 0;
  out.push(`Result<${record.name}> ${readerName(record)}(const Json& value) {`);
  out.push(`  ${record.name} read;`);
  // A list's entries are read while the record is checked, so a bad entry is reported in
  // the order the text gives it; such a table captures the record and is not static.
  out.push(`  ${needsCapture ? "const" : "static const"} std::array<FieldSpec, ${record.fields.length}> fields{{`);
  for (const field of record.fields) {
    const type = parseType(field.type);
    const alias = field.alias ?? "";
    if (type.list) {
      if (!type.record) throw new Error(`${record.name}.${field.key}: only lists of records are read`);
      out.push(
        `      {"${field.key}", "${alias}", FieldKind::List, ${!type.nullable},`,
        `       [&read](const Json& element) -> Status {`,
        `         auto entry = ${readerName(type.record)}(element);`,
        `         if (!entry) return std::move(entry).take_error();`,
        `         read.${snake(field.key)}.push_back(std::move(entry).value());`,
        `         return {};`,
        `       }},`,
      );
    } else {
      out.push(`      {"${field.key}", "${alias}", FieldKind::${FIELD_KIND[type.base]}, ${!type.nullable}},`);
    }
  }
  out.push("  }};");
  out.push(`  auto slots = read_record(value, "${record.name}", fields);`);
  out.push("  if (!slots) return std::move(slots).take_error();");
  record.fields.forEach((field, index) => {
    const type = parseType(field.type);
    if (type.list) return;
    const member = `read.${snake(field.key)}`;
    const get = `(*slots)[${index}]->get<${CPP_SCALAR[type.base]}>()`;
    if (type.nullable) out.push(`  if ((*slots)[${index}]) ${member} = ${get};`);
    else out.push(`  ${member} = ${get};`);
  });
  out.push("  return read;", "}", "");
  return out;
}

function writerDefinition(record) {
  const blanks = blankable(record);
  const out = [];
  const blankParam = blanks.length > 0 ? `, const ${record.name}Blanks& blanks` : "";
  out.push(`void ${writerName(record)}(JsonWriter& out, const ${cppRecord(record)}& value${blankParam}) {`);
  out.push("  out.begin_object();");
  for (const field of record.fields) {
    const type = parseType(field.type);
    const member = `value.${field.member ?? snake(field.key)}`;
    const write = type.record ? `write_json(out, ${member});` : `out.value(${member});`;
    if (field.blankable) {
      const blank = type.nullable ? "out.null();" : `out.value(std::string_view());`;
      out.push(`  out.key("${field.key}");`, `  if (blanks.${snake(field.key)}) ${blank} else ${write}`);
    } else {
      out.push(`  out.key("${field.key}"); ${write}`);
    }
  }
  out.push("  out.end_object();", "}", "");
  return out;
}

const recordsHeader = lines(
  `// ${BANNER}`,
  "// The records of the command interface: the argument records with their readers, the",
  "// answer records' writers (keys in their fixed order, every key present) and the key",
  "// order of the records that are written by hand as they stream.",
  "#pragma once",
  "",
  "#include <array>",
  "#include <cstdint>",
  "#include <optional>",
  "#include <string>",
  "#include <string_view>",
  "#include <vector>",
  "",
  '#include "db/records.h"',
  '#include "db/result.h"',
  '#include "lib/json/json_reader.h"',
  '#include "lib/json/json_text.h"',
  "",
  "namespace corvanta {",
  "",
  "void write_json(JsonWriter& out, const std::string& text);",
  "",
  "template <class T>",
  "void write_json(JsonWriter& out, const std::vector<T>& items);",
  "",
  recordDeclarations(),
  "template <class T>",
  "void write_json(JsonWriter& out, const std::vector<T>& items) {",
  "  out.begin_array();",
  "  for (const T& item : items) write_json(out, item);",
  "  out.end_array();",
  "}",
  "",
  "template <class T>",
  "void write_json(JsonWriter& out, const std::optional<T>& maybe) {",
  "  if (maybe) write_json(out, *maybe); else out.null();",
  "}",
  "",
  "}  // namespace corvanta",
);

const recordsSource = lines(
  `// ${BANNER}`,
  '#include "contract/records.h"',
  "",
  "namespace corvanta {",
  "",
  "void write_json(JsonWriter& out, const std::string& text) { out.value(text); }",
  "",
  argumentRecords.flatMap(readerDefinition),
  writtenRecords.flatMap(writerDefinition),
  "}  // namespace corvanta",
);

// ----- native: commands -----

const argsStruct = (command) => `${pascal(command.name)}Args`;

function answerCppType(answer) {
  if (answer === "null") return "void";
  const type = parseType(answer);
  if (type.record?.native === "streamed") return "StreamedAnswer";
  return cppType(type);
}

const ARG_READ = {
  integer: ["integer", "optional_integer"],
  number: ["number", "optional_number"],
  boolean: ["boolean", "optional_boolean"],
  text: ["text", "optional_text"],
};

function commandDeclarations() {
  const out = [];
  for (const command of contract.commands) {
    out.push(`struct ${argsStruct(command)} {`);
    out.push(`  static constexpr std::string_view kCommand = "${command.name}";`);
    out.push(`  using Answer = ${answerCppType(command.answer)};`);
    for (const arg of command.args) {
      const type = parseType(arg.type);
      out.push(`  ${cppType(type)} ${snake(arg.key)}${type.nullable ? "" : (CPP_DEFAULT[type.base] ?? "")};`);
    }
    out.push("};", "");
  }
  out.push("// Each body, written by hand beside the store steps it runs.");
  for (const command of contract.commands) out.push(`CommandAnswer perform(const ${argsStruct(command)}& args);`);
  out.push("");
  return out;
}

function argumentReader(command) {
  const out = [];
  const name = argsStruct(command);
  const used = command.args.length > 0 ? "arguments" : "";
  out.push("template <>", `Result<${name}> read_arguments<${name}>(const CommandArguments& ${used}) {`);
  out.push(`  ${name} read;`);
  for (const arg of command.args) {
    const type = parseType(arg.type);
    const member = `read.${snake(arg.key)}`;
    const value = `${snake(arg.key)}_read`;
    const call = type.record
      ? `arguments.record("${arg.key}", ${readerName(type.record)})`
      : `arguments.${ARG_READ[type.base][type.nullable ? 1 : 0]}("${arg.key}")`;
    out.push(`  auto ${value} = ${call};`);
    out.push(`  if (!${value}) return std::move(${value}).take_error();`);
    out.push(`  ${member} = std::move(${value}).value();`);
  }
  out.push("  return read;", "}", "");
  return out;
}

const commandsHeader = lines(
  `// ${BANNER}`,
  "// The commands' argument records, each with its command's name and the record it",
  "// answers with, and the body every command has.",
  "#pragma once",
  "",
  "#include <cstdint>",
  "#include <optional>",
  "#include <string>",
  "#include <string_view>",
  "#include <vector>",
  "",
  '#include "contract/records.h"',
  '#include "lib/commands/command_arguments.h"',
  '#include "lib/commands/commands.h"',
  "",
  "namespace corvanta {",
  "",
  "// The answer of a command that writes its JSON text itself, as it streams.",
  "struct StreamedAnswer {",
  "  std::string json;",
  "};",
  "",
  "// Reads a command's arguments key by key in the contract's order; the first key that is",
  "// missing or of the wrong type ends the reading with its error.",
  "template <class Args>",
  "Result<Args> read_arguments(const CommandArguments& arguments);",
  "",
  commandDeclarations(),
  "struct CommandEntry {",
  "  std::string_view name;",
  "  CommandAnswer (*run)(const CommandArguments& arguments);",
  "};",
  "",
  `extern const std::array<CommandEntry, ${contract.commands.length}> kCommandEntries;`,
  "",
  "}  // namespace corvanta",
);

const commandsSource = lines(
  `// ${BANNER}`,
  '#include "contract/commands.h"',
  "",
  '#include "lib/commands/command_bodies.h"',
  "",
  "namespace corvanta {",
  "",
  contract.commands.flatMap(argumentReader),
  `const std::array<CommandEntry, ${contract.commands.length}> kCommandEntries{{`,
  ...contract.commands.map((c) => `    {"${c.name}", command::run<${argsStruct(c)}>},`),
  "}};",
  "",
  "}  // namespace corvanta",
);

// ----- native: menu items and events -----

const menuHeader = lines(
  `// ${BANNER}`,
  "// The custom menu items' ids and the events their choice emits, and the names of the",
  "// events the window sends the page.",
  "#pragma once",
  "",
  "#include <array>",
  "#include <string_view>",
  "",
  "namespace corvanta {",
  "",
  "namespace menu_item {",
  ...contract.menuItems.map((item) => `inline constexpr std::string_view ${item.id} = "${item.id}";`),
  "}  // namespace menu_item",
  "",
  "struct MenuItemEvent {",
  "  std::string_view id;",
  "  std::string_view event;",
  "};",
  "",
  `inline constexpr std::array<MenuItemEvent, ${contract.menuItems.length}> kMenuItemEvents{{`,
  ...contract.menuItems.map((item) => `    {menu_item::${item.id}, "${item.event}"},`),
  "}};",
  "",
  "namespace page_event {",
  ...contract.events.map(
    (event) => `inline constexpr std::string_view ${eventWord(event)} = "${event.name}";`,
  ),
  "}  // namespace page_event",
  "",
  "}  // namespace corvanta",
);

// ----- page -----

function tsRecord(record) {
  const out = [`export interface ${record.name} {`];
  for (const field of record.fields) {
    const type = parseType(field.type);
    const optional = record.native === "argument" && type.nullable ? "?" : "";
    out.push(`  ${field.key}${optional}: ${tsType(type)};`);
  }
  out.push("}", "");
  return out;
}

function tsArgs(command) {
  if (command.args.length === 0) return "Record<string, never>";
  const fields = command.args.map((arg) => {
    const type = parseType(arg.type);
    return `${arg.key}${type.nullable ? "?" : ""}: ${tsType(type)}`;
  });
  return `{ ${fields.join("; ")} }`;
}

const tsAnswer = (answer) => (answer === "null" ? "null" : tsType(parseType(answer)));

function argTable(command) {
  const entries = command.args.map((arg) => {
    const type = parseType(arg.type);
    if (type.record) {
      const shape = `record: "${type.record.name}", fields: ${type.record.fields.length}`;
      return `{ key: "${arg.key}", kind: "record", required: ${!type.nullable}, ${shape} }`;
    }
    return `{ key: "${arg.key}", kind: "${type.base}", required: ${!type.nullable} }`;
  });
  return `  ${command.name}: [${entries.join(", ")}],`;
}

const page = lines(
  `// ${BANNER}`,
  "// The records the native commands take and answer, with their JSON keys; one typed call",
  "// per command; the events and menu items the native side emits. Ids are row ids, times",
  "// are milliseconds since the Unix epoch, positions are map units.",
  "",
  "export type Id = number;",
  "",
  contract.records.flatMap(tsRecord),
  "/** What each command takes. */",
  "export interface CommandArgs {",
  ...contract.commands.map((c) => `  ${c.name}: ${tsArgs(c)};`),
  "}",
  "",
  "/** What each command answers. */",
  "export interface CommandAnswers {",
  ...contract.commands.map((c) => `  ${c.name}: ${tsAnswer(c.answer)};`),
  "}",
  "",
  "export type CommandName = keyof CommandArgs;",
  "",
  "export type ArgumentKind = \"integer\" | \"number\" | \"boolean\" | \"text\" | \"record\";",
  "export interface ArgumentSpec {",
  "  key: string;",
  "  kind: ArgumentKind;",
  "  required: boolean;",
  "  /** For a record: its name and how many fields it has (it may come as an array of them). */",
  "  record?: string;",
  "  fields?: number;",
  "}",
  "",
  "/** Each command's top-level arguments in the order the native side reads them. */",
  "export const COMMAND_ARGUMENTS: { readonly [Name in CommandName]: readonly ArgumentSpec[] } = {",
  ...contract.commands.map(argTable),
  "};",
  "",
  "/** Sends one command and resolves with its answer; how depends on the caller. */",
  "export type CommandSender = <Name extends CommandName>(name: Name, args: CommandArgs[Name]) => Promise<CommandAnswers[Name]>;",
  "",
  "/** One call per command, named after it. */",
  "export interface CommandCalls {",
  ...contract.commands.map((c) =>
    c.args.length === 0
      ? `  ${camel(c.name)}(): Promise<${tsAnswer(c.answer)}>;`
      : `  ${camel(c.name)}(args: CommandArgs["${c.name}"]): Promise<${tsAnswer(c.answer)}>;`,
  ),
  "}",
  "",
  "export function commandCalls(send: CommandSender): CommandCalls {",
  "  return {",
  ...contract.commands.map((c) =>
    c.args.length === 0
      ? `    ${camel(c.name)}: () => send("${c.name}", {}),`
      : `    ${camel(c.name)}: (args) => send("${c.name}", args),`,
  ),
  "  };",
  "}",
  "",
  "/** The events the native side emits, by what they say. */",
  "export const PAGE_EVENTS = {",
  ...contract.events.map((e) => `  ${camel(eventWord(e))}: "${e.name}",`),
  "} as const;",
  "",
  "/** The event each custom menu item emits when chosen, by the item's id. */",
  "export const MENU_EVENTS = {",
  ...contract.menuItems.map((item) => `  ${item.id}: "${item.event}",`),
  "} as const;",
  "",
  "export type MenuItemId = keyof typeof MENU_EVENTS;",
);

write(join(nativeDir, "records.h"), recordsHeader);
write(join(nativeDir, "records.cpp"), recordsSource);
write(join(nativeDir, "commands.h"), commandsHeader);
write(join(nativeDir, "commands.cpp"), commandsSource);
write(join(nativeDir, "menu_items.h"), menuHeader);
write(pageFile, page);
