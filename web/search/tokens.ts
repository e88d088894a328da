// Cuts a query text into its tokens. A hand-written scanner, so that reading time grows with
// the text's length and nothing in it can backtrack; it never throws and never drops a
// character from a field term's value. A "-" negates only where a term begins: at the start
// of the text, after white space or after "("; between word characters it is part of the
// word, so a file name such as contract-draft.docx is never read as a negation.

function isAsciiLetter(code: number): boolean {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

function isWordChar(code: number): boolean {
  return isAsciiLetter(code) || (code >= 48 && code <= 57) || code === 95;
}

/** White space as the page's string trimming knows it. */
function isQuerySpace(code: number): boolean {
  return (
    code === 32 ||
    (code >= 9 && code <= 13) ||
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

const OPEN = 40;
const CLOSE = 41;
const MINUS = 45;
const COLON = 58;

/** What the parser needs to know of a token besides its text. */
export const TokenClass = { Other: 0, Open: 1, Close: 2, And: 3, Or: 4, Not: 5 } as const;
export type TokenClass = (typeof TokenClass)[keyof typeof TokenClass];

/** The tokens of a text as spans: token i runs from starts[i] to ends[i], of class classes[i]. */
export interface ScannedQuery {
  text: string;
  count: number;
  starts: Int32Array;
  ends: Int32Array;
  classes: Uint8Array;
}

// Each reader answers where its token would end when it starts at `at`, or `at` for none.

// `termStart` says whether a term may begin at `at`, which is where a "-" negates.
function readField(text: string, at: number, termStart: boolean): number {
  let i = termStart && text.charCodeAt(at) === MINUS ? at + 1 : at;
  const lettersFrom = i;
  while (i < text.length && isAsciiLetter(text.charCodeAt(i))) i += 1;
  if (i === lettersFrom || text.charCodeAt(i) !== COLON) return at;
  const valueFrom = ++i;
  while (i < text.length) {
    const code = text.charCodeAt(i);
    if (code === OPEN || code === CLOSE || isQuerySpace(code)) break;
    i += 1;
  }
  return i === valueFrom ? at : i;
}

/** Where a run of hyphens from `at` ends when a word character follows it, else `at`. */
function hyphensJoiningWord(text: string, at: number): number {
  let i = at;
  while (i < text.length && text.charCodeAt(i) === MINUS) i += 1;
  return i > at && i < text.length && isWordChar(text.charCodeAt(i)) ? i : at;
}

// Compares letters without building upper-cased copies: `lower` holds lower-case ASCII letters.
// An operator word joined to more of a word by a hyphen ("not-guilty") is that word instead.
function hasWordAt(text: string, at: number, lower: string): boolean {
  if (at + lower.length > text.length) return false;
  for (let k = 0; k < lower.length; k += 1) {
    if ((text.charCodeAt(at + k) | 0x20) !== lower.charCodeAt(k)) return false;
  }
  const after = at + lower.length;
  if (after === text.length) return true;
  return !isWordChar(text.charCodeAt(after)) && hyphensJoiningWord(text, after) === after;
}

function readOperator(text: string, at: number): TokenClass {
  if (!isAsciiLetter(text.charCodeAt(at))) return TokenClass.Other;
  if (hasWordAt(text, at, "and")) return TokenClass.And;
  if (hasWordAt(text, at, "or")) return TokenClass.Or;
  if (hasWordAt(text, at, "not")) return TokenClass.Not;
  return TokenClass.Other;
}

// Word characters, with runs of hyphens between them; a leading "-" only where a term begins.
function readWord(text: string, at: number, termStart: boolean): number {
  let i = termStart && text.charCodeAt(at) === MINUS ? at + 1 : at;
  const charsFrom = i;
  while (i < text.length && isWordChar(text.charCodeAt(i))) {
    i += 1;
    if (i < text.length && text.charCodeAt(i) === MINUS) i = hyphensJoiningWord(text, i);
  }
  return i === charsFrom ? at : i;
}

function beginsTerm(text: string, at: number): boolean {
  if (at === 0) return true;
  const before = text.charCodeAt(at - 1);
  return before === OPEN || isQuerySpace(before);
}

/** The tokens of a query as spans with their classes, without copying any text. */
export function scanQuery(text: string): ScannedQuery {
  // Every token holds at least one character, so the text's length bounds their number.
  const starts = new Int32Array(text.length);
  const ends = new Int32Array(text.length);
  const classes = new Uint8Array(text.length);
  let count = 0;
  let at = 0;
  while (at < text.length) {
    // The kinds are tried in this order: field term, "(", ")", operator word, word.
    const code = text.charCodeAt(at);
    const termStart = beginsTerm(text, at);
    let end = readField(text, at, termStart);
    let tokenClass: TokenClass = TokenClass.Other;
    if (end === at) {
      if (code === OPEN || code === CLOSE) {
        end = at + 1;
        tokenClass = code === OPEN ? TokenClass.Open : TokenClass.Close;
      } else {
        tokenClass = readOperator(text, at);
        end = tokenClass === TokenClass.Other ? readWord(text, at, termStart) : at + (tokenClass === TokenClass.Or ? 2 : 3);
      }
    }
    if (end > at) {
      starts[count] = at;
      ends[count] = end;
      classes[count] = tokenClass;
      count += 1;
      at = end;
    } else {
      at += 1;
    }
  }
  return { text, count, starts, ends, classes };
}

/** The token texts of a query, left to right; characters that begin no token are skipped. */
export function tokenizeQuery(text: string): string[] {
  const scanned = scanQuery(text);
  const tokens: string[] = [];
  for (let i = 0; i < scanned.count; i += 1) tokens.push(text.slice(scanned.starts[i], scanned.ends[i]));
  return tokens;
}
