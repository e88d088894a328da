// The records of the query language: the leaves a token turns into and the expression tree
// they are combined into. Plain data only; nothing here reads the stores or the page.

import type { FileNode } from "@contract";

export type OperatorWord = "AND" | "OR" | "NOT";

/** An AND, OR or NOT standing where a term was expected; it matches nothing. */
export interface OperatorLeaf {
  type: "op";
  op: OperatorWord;
}

/** Which texts a term leaf looks at; absent for a plain term. */
export type TermField = "note" | "tag" | "relationship" | "name" | "type";

export interface TermLeaf {
  type: "term";
  field?: TermField;
  /** Lower-cased. */
  value: string;
}

export type DateField = "created" | "modified";
export type DateOp = "range" | ">" | "<" | ">=" | "<=" | "eq";

export interface DateLeaf {
  type: "date";
  field: DateField;
  op: DateOp;
  /** As typed; the start bound of a range. */
  value: string;
  /** The end bound, ranges only. */
  end?: string;
}

export type QueryLeaf = OperatorLeaf | TermLeaf | DateLeaf;

export interface TermExpression {
  kind: "term";
  token: QueryLeaf;
}

export interface NotExpression {
  kind: "not";
  child: QueryExpression;
}

export interface AndExpression {
  kind: "and";
  left: QueryExpression;
  right: QueryExpression;
}

export interface OrExpression {
  kind: "or";
  left: QueryExpression;
  right: QueryExpression;
}

export type QueryExpression = TermExpression | NotExpression | AndExpression | OrExpression;

/** What the node predicates read of a node; an absent text counts as empty, an absent time stays absent. */
export interface NodeView {
  displayName?: FileNode["displayName"];
  fileName?: FileNode["fileName"] | null;
  fileType?: FileNode["fileType"];
  notes?: FileNode["notes"];
  tags?: FileNode["tags"];
  createdAt?: number | null;
  modifiedAt?: number | null;
}
