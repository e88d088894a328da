// Tests nodes and relationships against a query's expression tree. The tree is walked on an
// explicit stack, so a deeply nested or very long query cannot overflow the call stack; no
// node or relationship data can make these predicates throw.

import type { Relationship } from "@contract";
import { matchDate } from "./dates";
import type { AndExpression, NodeView, NotExpression, OrExpression, QueryExpression, QueryLeaf } from "./types";

/** The value of the tree, asking `predicate` about its leaves; AND and OR stop once decided. */
export function evaluateQuery(expression: QueryExpression, predicate: (leaf: QueryLeaf) => boolean): boolean {
  // Each open NOT, AND or OR waits on `pending`; `onRight` says whether its right side is being
  // evaluated, so the value in hand is its answer.
  const pending: (NotExpression | AndExpression | OrExpression)[] = [];
  const onRight: boolean[] = [];
  let current: QueryExpression | null = expression;
  let value = false;
  for (;;) {
    while (current) {
      if (current.kind === "term") {
        value = predicate(current.token);
        current = null;
      } else {
        pending.push(current);
        onRight.push(false);
        current = current.kind === "not" ? current.child : current.left;
      }
    }
    const expr = pending.pop();
    const rightDone = onRight.pop();
    if (!expr) return value;
    if (expr.kind === "not") value = !value;
    else if (!rightDone && value === (expr.kind === "and")) {
      // The left side left the answer open: the right side decides it.
      pending.push(expr);
      onRight.push(true);
      current = expr.right;
    }
  }
}

/** Whether any term of the tree looks at relationship labels. */
export function hasRelationshipTerm(expression: QueryExpression): boolean {
  const open: QueryExpression[] = [expression];
  for (let expr = open.pop(); expr; expr = open.pop()) {
    if (expr.kind === "term") {
      if (expr.token.type === "term" && expr.token.field === "relationship") return true;
    } else if (expr.kind === "not") open.push(expr.child);
    else open.push(expr.left, expr.right);
  }
  return false;
}

/** The lower-case type of a node: its file type, else its name's extension, else "file". */
export function fileTypeOf(fileType: string | null | undefined, fileName: string | null | undefined): string {
  if (fileType) return fileType.toLowerCase();
  const name = (fileName ?? "").toLowerCase();
  let from = name.length;
  while (from > 0 && /[\p{L}\p{N}]/u.test(name[from - 1])) from -= 1;
  // A low surrogate alone is no letter, so a letter outside the basic plane ends the scan;
  // such an extension counts as none.
  return from < name.length && from > 0 && name[from - 1] === "." ? name.slice(from) : "file";
}

// The node's texts lower-cased once for all the leaves of one query.
interface LoweredNode {
  fileName: string;
  displayName: string;
  notes: string;
  tags: string;
  tagList: string[] | null;
  fileType: string | null | undefined;
  rawFileName: string | null | undefined;
  createdAt: number | null | undefined;
  modifiedAt: number | null | undefined;
}

function lower(text: unknown): string {
  return typeof text === "string" ? text.toLowerCase() : "";
}

function lowerNode(node: NodeView): LoweredNode {
  return {
    fileName: lower(node.fileName),
    displayName: lower(node.displayName),
    notes: lower(node.notes),
    tags: lower(node.tags),
    tagList: null,
    fileType: typeof node.fileType === "string" ? node.fileType : null,
    rawFileName: typeof node.fileName === "string" ? node.fileName : null,
    createdAt: node.createdAt,
    modifiedAt: node.modifiedAt,
  };
}

function tagsOf(node: LoweredNode): string[] {
  if (!node.tagList) node.tagList = node.tags.split(",").map((tag) => tag.trim());
  return node.tagList;
}

function isFolder(node: LoweredNode): boolean {
  return lower(node.fileType) === "folder";
}

function matchLoweredNode(leaf: QueryLeaf, node: LoweredNode): boolean {
  if (leaf.type === "op") return false;
  if (leaf.type === "date") return matchDate(leaf, leaf.field === "created" ? node.createdAt : node.modifiedAt);
  const v = leaf.value;
  switch (leaf.field) {
    case undefined:
      return node.fileName.includes(v) || node.displayName.includes(v) || node.notes.includes(v) || node.tags.includes(v);
    case "note":
      return node.notes.includes(v);
    case "tag":
      return tagsOf(node).some((tag) => tag.includes(v));
    case "name":
      return (node.displayName !== "" ? node.displayName : node.fileName).includes(v);
    case "type":
      if (v === "folder" || v === "folders") return isFolder(node);
      if (v === "file" || v === "files") return !isFolder(node);
      return !isFolder(node) && fileTypeOf(node.fileType, node.rawFileName) === v;
    case "relationship":
      return false;
  }
}

/** Whether one leaf matches the node. */
export function matchNodeTerm(leaf: QueryLeaf, node: NodeView): boolean {
  return matchLoweredNode(leaf, lowerNode(node));
}

/** Whether the node matches the query; never for no query. */
export function matchesNode(expression: QueryExpression | null | undefined, node: NodeView): boolean {
  if (!expression) return false;
  const lowered = lowerNode(node);
  return evaluateQuery(expression, (leaf) => matchLoweredNode(leaf, lowered));
}

/** Whether one leaf matches the relationship: only label terms can. */
export function matchRelationshipTerm(leaf: QueryLeaf, relationship: Pick<Relationship, "type">): boolean {
  return leaf.type === "term" && leaf.field === "relationship" && lower(relationship.type).includes(leaf.value);
}

/** Whether the relationship matches the query; never for no query. */
export function matchesRelationship(
  expression: QueryExpression | null | undefined,
  relationship: Pick<Relationship, "type">,
): boolean {
  if (!expression) return false;
  const label = lower(relationship.type);
  return evaluateQuery(expression, (leaf) => leaf.type === "term" && leaf.field === "relationship" && label.includes(leaf.value));
}
