// The search language's public face: reading queries, testing nodes and relationships against
// them, one search run over a project, and the texts of the search help. Pure functions only;
// the search state and its handlers belong to the application root.

export type {
  AndExpression,
  DateField,
  DateLeaf,
  DateOp,
  NodeView,
  NotExpression,
  OperatorLeaf,
  OperatorWord,
  OrExpression,
  QueryExpression,
  QueryLeaf,
  TermExpression,
  TermField,
  TermLeaf,
} from "./types";
export { tokenizeQuery } from "./tokens";
export { parseQuery, parseToken } from "./parser";
export { matchDate, parseDateTerm, toIsoDay } from "./dates";
export {
  evaluateQuery,
  fileTypeOf,
  hasRelationshipTerm,
  matchesNode,
  matchesRelationship,
  matchNodeTerm,
  matchRelationshipTerm,
} from "./evaluation";
export { availableFileTypes, defaultSearchFilters, filtersAtDefault, type SearchFilters } from "./filters";
export {
  nextMatchIndex,
  previousMatchIndex,
  projectContains,
  runSearch,
  searchFocusNodeId,
  type SearchMode,
  type SearchResult,
} from "./run";
export { searchExamples, searchPrefixes, type SearchExample, type SearchPrefix } from "./help";
