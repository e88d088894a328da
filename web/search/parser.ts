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

function operatorOf(token: string | undefined): OperatorWord | undefined {
  if (token === undefined || token.length > 3) return undefined;
  const upper = token.toUpperCase();
  return upper === "AND" || upper === "OR" || upper === "NOT" ? upper : undefined;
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
  const prefix = colon > 0 ? token.slice(0, colon).toLowerCase() : "";
  const rest = token.slice(colon + 1);
  if (colon > 0 && rest !== "" && isAsciiLetters(prefix)) {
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

type Rule = "or" | "and" | "unary";

// The parse runs as a loop over this state: either a rule to start at a position, or the
// answer of the rule that just finished (an expression and the position after it, or none
// when it failed), handed to the frame on top of the stack.
interface Machine {
  texts: readonly string[];
  classes: readonly TokenClass[];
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
  if (at >= m.texts.length) return finish(m, null, at);
  const tokenClass = m.classes[at];
  if (tokenClass === TokenClass.Open) {
    m.frames.push({ rule: "group" });
    return start(m, "or", at + 1);
  }
  if (tokenClass === TokenClass.Not) {
    m.frames.push({ rule: "not" });
    return start(m, "unary", at + 1);
  }
  const token = m.texts[at];
  if (token.length > 1 && token.charCodeAt(0) === 45) {
    const child: QueryExpression = { kind: "term", token: parseToken(token.slice(1)) };
    return finish(m, { kind: "not", child }, at + 1);
  }
  finish(m, { kind: "term", token: parseToken(token) }, at + 1);
}

/** Hands the answer of a finished rule to the rule that waited for it. */
function resume(m: Machine, frame: Frame): void {
  const { read, at } = m;
  switch (frame.rule) {
    case "group":
      if (read && m.classes[at] === TokenClass.Close) return finish(m, read, at + 1);
      return finish(m, null, at);
    case "not":
      return finish(m, read && { kind: "not", child: read }, at);
    case "or": {
      if (!read) return finish(m, frame.left, frame.retreat);
      const left: QueryExpression = frame.left ? { kind: "or", left: frame.left, right: read } : read;
      if (at >= m.texts.length || m.classes[at] !== TokenClass.Or) return finish(m, left, at);
      m.frames.push({ rule: "or", left, retreat: at });
      return start(m, "and", at + 1);
    }
    case "and": {
      if (!read) return finish(m, frame.left, frame.retreat);
      const left: QueryExpression = frame.left ? { kind: "and", left: frame.left, right: read } : read;
      const next = at < m.texts.length ? m.classes[at] : TokenClass.Close;
      if (next === TokenClass.Close || next === TokenClass.Or) return finish(m, left, at);
      m.frames.push({ rule: "and", left, retreat: at });
      return start(m, "unary", next === TokenClass.And ? at + 1 : at);
    }
  }
}

/** The tokens without any ")" that closes no open "(": such a stray is skipped. */
function withoutStrayClosers(scanned: ScannedQuery): ScannedQuery {
  let depth = 0;
  let strays = 0;
  for (const tokenClass of scanned.classes) {
    if (tokenClass === TokenClass.Open) depth += 1;
    else if (tokenClass === TokenClass.Close) {
      if (depth === 0) strays += 1;
      else depth -= 1;
    }
  }
  if (strays === 0) return scanned;
  depth = 0;
  const texts: string[] = [];
  const classes: TokenClass[] = [];
  for (let i = 0; i < scanned.texts.length; i += 1) {
    const tokenClass = scanned.classes[i];
    if (tokenClass === TokenClass.Open) depth += 1;
    else if (tokenClass === TokenClass.Close) {
      if (depth === 0) continue;
      depth -= 1;
    }
    texts.push(scanned.texts[i]);
    classes.push(tokenClass);
  }
  return { texts, classes };
}

/** The expression a query text stands for, or none when nothing can be read from it. */
export function parseQuery(text: string): QueryExpression | null {
  const { texts, classes } = withoutStrayClosers(scanQuery(text));
  if (texts.length === 0) return null;
  const m: Machine = { texts, classes, frames: [], call: null, at: 0, read: null };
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
