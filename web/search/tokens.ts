// Cuts a query text into its tokens. A hand-written scanner, so that reading time grows with
// the text's length and nothing in it can backtrack; it never throws and never loses a
// character of a field term's value.

/** The kinds of token, in the order they are tried at each position. */
export type QueryTokenKind = "field" | "open" | "close" | "operator" | "word";

export const queryTokenPattern: readonly QueryTokenKind[] = ["field", "open", "close", "operator", "word"];

const OPERATOR_WORDS = ["AND", "OR", "NOT"];

function isAsciiLetter(code: number): boolean {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

function isWordChar(code: number): boolean {
  return isAsciiLetter(code) || (code >= 48 && code <= 57) || code === 95;
}

/** White space as the page's string trimming knows it. */
export function isQuerySpace(code: number): boolean {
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

// Each reader answers where its token would end when it starts at `at`, or `at` for none.
type Reader = (text: string, at: number) => number;

const readField: Reader = (text, at) => {
  let i = text.charCodeAt(at) === MINUS ? at + 1 : at;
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
};

const readOpen: Reader = (text, at) => (text.charCodeAt(at) === OPEN ? at + 1 : at);

const readClose: Reader = (text, at) => (text.charCodeAt(at) === CLOSE ? at + 1 : at);

const readOperator: Reader = (text, at) => {
  for (const word of OPERATOR_WORDS) {
    const end = at + word.length;
    if (end > text.length || text.slice(at, end).toUpperCase() !== word) continue;
    if (end < text.length && isWordChar(text.charCodeAt(end))) continue;
    return end;
  }
  return at;
};

const readWord: Reader = (text, at) => {
  let i = text.charCodeAt(at) === MINUS ? at + 1 : at;
  const charsFrom = i;
  while (i < text.length && isWordChar(text.charCodeAt(i))) i += 1;
  return i === charsFrom ? at : i;
};

const readers: Record<QueryTokenKind, Reader> = {
  field: readField,
  open: readOpen,
  close: readClose,
  operator: readOperator,
  word: readWord,
};

/** The token texts of a query, left to right; characters that begin no token are skipped. */
export function tokenizeQuery(text: string): string[] {
  const tokens: string[] = [];
  let at = 0;
  while (at < text.length) {
    let end = at;
    for (const kind of queryTokenPattern) {
      end = readers[kind](text, at);
      if (end > at) break;
    }
    if (end > at) {
      tokens.push(text.slice(at, end));
      at = end;
    } else {
      at += 1;
    }
  }
  return tokens;
}
