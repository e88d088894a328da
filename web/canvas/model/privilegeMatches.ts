// Privilege matches: the nodes whose path or tags hold one of the privilege terms, as
// literal text compared without case. Never builds a pattern from a term unescaped.

import type { Id } from "@contract";

export interface PrivilegeRules {
  matchPaths: boolean;
  matchTags: boolean;
  terms: readonly string[];
}

interface PrivilegeFacts {
  id: Id;
  filePath: string;
  tags: string | null;
}

const SPECIAL = /[.*+?^${}()|[\]\\]/g;

/** One case-insensitive pattern for all the terms; null when no term is left. */
export function privilegePattern(terms: readonly string[]): RegExp | null {
  const kept = terms.filter((term) => term !== "");
  if (kept.length === 0) return null;
  return new RegExp(kept.map((term) => term.replace(SPECIAL, "\\$&")).join("|"), "i");
}

export function privilegeMatches(nodes: readonly PrivilegeFacts[], rules: PrivilegeRules): Map<Id, boolean> {
  const matches = new Map<Id, boolean>();
  if (!rules.matchPaths && !rules.matchTags) return matches;
  const pattern = privilegePattern(rules.terms);
  if (!pattern) return matches;
  for (const node of nodes) {
    const byPath = rules.matchPaths && pattern.test(node.filePath);
    const byTags = rules.matchTags && !!node.tags && pattern.test(node.tags);
    matches.set(node.id, byPath || byTags);
  }
  return matches;
}
