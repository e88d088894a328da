// Reads a query text into an expression tree. Precedence, tightest first: parentheses, NOT
// and a leading "-", AND (also between terms written side by side), OR; AND and OR group
// from the left. The rules run on an explicit stack rather than the call stack, so no depth
// of nesting can overflow it; every token is looked at a bounded number of times. A text
// that cannot be read gives no query; nothing here throws.

import { parseDateTerm } from "./dates";
import { scanQuery, TokenClass, type ScannedQuery } from "./tokens";
import type { OperatorWord, QueryExpression, QueryLeaf, TermField } from "./types";

const TERM_PREFIXES: Record<string, TermField> = {
  note: "note",
  n: "note",
  tag: "tag",
  t: "tag",
  relationship: "relationship",
  rel: "relationship",
  label: "relationship",
  l: "relationship",
  name: "name",
  type: "type",
};

// Compared letter by letter, so that reading a term builds no upper-cased copy of it.
function operatorOf(token: string): OperatorWord | undefined {
  for (const word of ["AND", "OR", "NOT"] as const) {
    if (token.length !== word.length) continue;
    let same = true;
    for (let i = 0; i < word.length && same; i += 1) same = (token.charCodeAt(i) & ~0x20) === word.charCodeAt(i);
    if (same) return word;
  }
  return undefined;
}

function isAsciiLetters(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (!((code >= 65 && code <= 90) || (code >= 97 && code <= 122))) return false;
  }
  return text.length > 0;
}

/** The leaf one token stands for. */
export function parseToken(token: string): QueryLeaf {
  const op = operatorOf(token);
  if (op) return { type: "op", op };
  const colon = token.indexOf(":");
  const letters = colon > 0 ? token.slice(0, colon) : "";
  const rest = token.slice(colon + 1);
  if (rest !== "" && isAsciiLetters(letters)) {
    const prefix = letters.toLowerCase();
    if (prefix === "created" || prefix === "modified") return parseDateTerm(prefix, rest);
    const field = Object.prototype.hasOwnProperty.call(TERM_PREFIXES, prefix) ? TERM_PREFIXES[prefix] : undefined;
    return field ? { type: "term", field, value: rest.toLowerCase() } : { type: "term", value: rest.toLowerCase() };
  }
  return { type: "term", value: token.toLowerCase() };
}

// What a rule waits for while the rule it started runs. `left` is what it has read so far
// (none before its first part); `retreat` is where it stops when the part it waits for fails.
type Frame =
  | { rule: "or" | "and"; left: QueryExpression | null; retreat: number }
  | { rule: "group" | "not" };

// A group or a negation waits with nothing of its own, so one frame of each serves every level.
const GROUP_FRAME: Frame = { rule: "group" };
const NOT_FRAME: Frame = { rule: "not" };

type Rule = "or" | "and" | "unary";

// The parse runs as a loop over this state: either a rule to start at a token position, or
// the answer of the rule that just finished (an expression and the position after it, or
// none when it failed), handed to the frame on top of the stack.
interface Machine {
  tokens: ScannedQuery;
  frames: Frame[];
  call: Rule | null;
  at: number;
  read: QueryExpression | null;
}

function start(m: Machine, rule: Rule, at: number): void {
  m.call = rule;
  m.at = at;
}

function finish(m: Machine, read: QueryExpression | null, next: number): void {
  m.call = null;
  m.read = read;
  m.at = next;
}

// The class of the token at a position; past the last token, a ")" ends every rule alike.
function classAt(m: Machine, at: number): TokenClass {
  return at < m.tokens.count ? (m.tokens.classes[at] as TokenClass) : TokenClass.Close;
}

/** An OR-expression: AND-expressions joined by OR. */
function parseOr(m: Machine, at: number): void {
  m.frames.push({ rule: "or", left: null, retreat: at });
  start(m, "and", at);
}

/** An AND-expression: unary expressions joined by AND or written side by side. */
function parseAnd(m: Machine, at: number): void {
  m.frames.push({ rule: "and", left: null, retreat: at });
  start(m, "unary", at);
}

/** A group, a NOT or "-" negation, or a single term. */
function parseUnary(m: Machine, at: number): void {
  const { tokens } = m;
  if (at >= tokens.count) return finish(m, null, at);
  const tokenClass = tokens.classes[at];
  if (tokenClass === TokenClass.Open) {
    m.frames.push(GROUP_FRAME);
    return start(m, "or", at + 1);
  }
  if (tokenClass === TokenClass.Not) {
    m.frames.push(NOT_FRAME);
    return start(m, "unary", at + 1);
  }
  const from = tokens.starts[at];
  const to = tokens.ends[at];
  if (to - from > 1 && tokens.text.charCodeAt(from) === 45) {
    const child: QueryExpression = { kind: "term", token: parseToken(tokens.text.slice(from + 1, to)) };
    return finish(m, { kind: "not", child }, at + 1);
  }
  finish(m, { kind: "term", token: parseToken(tokens.text.slice(from, to)) }, at + 1);
}

/** Hands the answer of a finished rule to the rule that waited for it. */
function resume(m: Machine, frame: Frame): void {
  const { read, at } = m;
  switch (frame.rule) {
    case "group":
      if (read && at < m.tokens.count && m.tokens.classes[at] === TokenClass.Close) return finish(m, read, at + 1);
      return finish(m, null, at);
    case "not":
      return finish(m, read && { kind: "not", child: read }, at);
    case "or": {
      if (!read) return finish(m, frame.left, frame.retreat);
      const left: QueryExpression = frame.left ? { kind: "or", left: frame.left, right: read } : read;
      if (classAt(m, at) !== TokenClass.Or) return finish(m, left, at);
      m.frames.push({ rule: "or", left, retreat: at });
      return start(m, "and", at + 1);
    }
    case "and": {
      if (!read) return finish(m, frame.left, frame.retreat);
      const left: QueryExpression = frame.left ? { kind: "and", left: frame.left, right: read } : read;
      const next = classAt(m, at);
      if (next === TokenClass.Close || next === TokenClass.Or) return finish(m, left, at);
      m.frames.push({ rule: "and", left, retreat: at });
      return start(m, "unary", next === TokenClass.And ? at + 1 : at);
    }
  }
}

/** Drops, in place, every ")" that closes no open "(": such a stray is skipped. */
function dropStrayClosers(tokens: ScannedQuery): void {
  let depth = 0;
  let kept = 0;
  for (let i = 0; i < tokens.count; i += 1) {
    const tokenClass = tokens.classes[i];
    if (tokenClass === TokenClass.Open) depth += 1;
    else if (tokenClass === TokenClass.Close) {
      if (depth === 0) continue;
      depth -= 1;
    }
    tokens.starts[kept] = tokens.starts[i];
    tokens.ends[kept] = tokens.ends[i];
    tokens.classes[kept] = tokenClass;
    kept += 1;
  }
  tokens.count = kept;
}

/** The expression a query text stands for, or none when nothing can be read from it. */
export function parseQuery(text: string): QueryExpression | null {
  const tokens = scanQuery(text);
  dropStrayClosers(tokens);
  if (tokens.count === 0) return null;
  const m: Machine = { tokens, frames: [], call: null, at: 0, read: null };
  parseOr(m, 0);
  for (;;) {
    if (m.call === "or") parseOr(m, m.at);
    else if (m.call === "and") parseAnd(m, m.at);
    else if (m.call === "unary") parseUnary(m, m.at);
    else {
      const frame = m.frames.pop();
      if (!frame) return m.read;
      resume(m, frame);
    }
  }
}
