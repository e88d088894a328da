// Reads a query text into an expression tree. Precedence, tightest first: parentheses, NOT
// and a leading "-", AND (also between terms written side by side), OR; AND and OR group
// from the left. The rules run on an explicit stack rather than the call stack, so no depth
// of nesting can overflow it; every token is looked at a bounded number of times. A text
// that cannot be read gives no query; nothing here throws.

import { parseDateTerm } from "./dates";
import { tokenizeQuery } from "./tokens";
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
  const prefix = token.slice(0, colon).toLowerCase();
  const rest = token.slice(colon + 1);
  if (colon > 0 && rest !== "" && isAsciiLetters(prefix)) {
    if (prefix === "created" || prefix === "modified") return parseDateTerm(prefix, rest);
    const field = Object.prototype.hasOwnProperty.call(TERM_PREFIXES, prefix) ? TERM_PREFIXES[prefix] : undefined;
    return field ? { type: "term", field, value: rest.toLowerCase() } : { type: "term", value: rest.toLowerCase() };
  }
  return { type: "term", value: token.toLowerCase() };
}

// A rule's answer: the expression read and the position after it, or none when it failed.
type Read = { expr: QueryExpression; next: number } | null;

// What a rule waits for while the rule it started runs. `left` is what it has read so far
// (none before its first part); `retreat` is where it stops when the part it waits for fails.
type Frame =
  | { rule: "or"; left: QueryExpression | null; retreat: number }
  | { rule: "and"; left: QueryExpression | null; retreat: number }
  | { rule: "group" }
  | { rule: "not" };

type Rule = "or" | "and" | "unary";
type Step = { call: Rule; at: number } | { done: Read };

interface Machine {
  tokens: readonly string[];
  frames: Frame[];
}

/** An OR-expression: AND-expressions joined by OR. */
function parseOr(m: Machine, at: number): Step {
  m.frames.push({ rule: "or", left: null, retreat: at });
  return { call: "and", at };
}

/** An AND-expression: unary expressions joined by AND or written side by side. */
function parseAnd(m: Machine, at: number): Step {
  m.frames.push({ rule: "and", left: null, retreat: at });
  return { call: "unary", at };
}

/** A group, a NOT or "-" negation, or a single term. */
function parseUnary(m: Machine, at: number): Step {
  const token = m.tokens[at];
  if (token === undefined) return { done: null };
  if (token === "(") {
    m.frames.push({ rule: "group" });
    return { call: "or", at: at + 1 };
  }
  if (operatorOf(token) === "NOT") {
    m.frames.push({ rule: "not" });
    return { call: "unary", at: at + 1 };
  }
  if (token.length > 1 && token[0] === "-") {
    const child: QueryExpression = { kind: "term", token: parseToken(token.slice(1)) };
    return { done: { expr: { kind: "not", child }, next: at + 1 } };
  }
  return { done: { expr: { kind: "term", token: parseToken(token) }, next: at + 1 } };
}

const rules: Record<Rule, (m: Machine, at: number) => Step> = { or: parseOr, and: parseAnd, unary: parseUnary };

/** Hands a finished part back to the rule that waited for it. */
function resume(m: Machine, frame: Frame, read: Read): Step {
  switch (frame.rule) {
    case "group":
      if (!read || m.tokens[read.next] !== ")") return { done: null };
      return { done: { expr: read.expr, next: read.next + 1 } };
    case "not":
      return { done: read && { expr: { kind: "not", child: read.expr }, next: read.next } };
    case "or": {
      if (!read) return { done: frame.left && { expr: frame.left, next: frame.retreat } };
      const left: QueryExpression = frame.left ? { kind: "or", left: frame.left, right: read.expr } : read.expr;
      if (operatorOf(m.tokens[read.next]) !== "OR") return { done: { expr: left, next: read.next } };
      m.frames.push({ rule: "or", left, retreat: read.next });
      return { call: "and", at: read.next + 1 };
    }
    case "and": {
      if (!read) return { done: frame.left && { expr: frame.left, next: frame.retreat } };
      const left: QueryExpression = frame.left ? { kind: "and", left: frame.left, right: read.expr } : read.expr;
      const next = m.tokens[read.next];
      const op = operatorOf(next);
      if (next === undefined || next === ")" || op === "OR") return { done: { expr: left, next: read.next } };
      m.frames.push({ rule: "and", left, retreat: read.next });
      return { call: "unary", at: op === "AND" ? read.next + 1 : read.next };
    }
  }
}

/** The tokens without any ")" that closes no open "(": such a stray is skipped. */
function withoutStrayClosers(tokens: readonly string[]): string[] {
  let depth = 0;
  const kept: string[] = [];
  for (const token of tokens) {
    if (token === "(") depth += 1;
    else if (token === ")") {
      if (depth === 0) continue;
      depth -= 1;
    }
    kept.push(token);
  }
  return kept;
}

/** The expression a query text stands for, or none when nothing can be read from it. */
export function parseQuery(text: string): QueryExpression | null {
  const m: Machine = { tokens: withoutStrayClosers(tokenizeQuery(text)), frames: [] };
  if (m.tokens.length === 0) return null;
  let step = parseOr(m, 0);
  for (;;) {
    if ("call" in step) {
      step = rules[step.call](m, step.at);
      continue;
    }
    const frame = m.frames.pop();
    if (!frame) return step.done ? step.done.expr : null;
    step = resume(m, frame, step.done);
  }
}
