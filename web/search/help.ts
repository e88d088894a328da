// What the search help lists: the field prefixes with their short and long forms, and worked
// example queries. Only texts; the help dialog lays them out.

export interface SearchPrefix {
  short: string;
  long: string;
  desc: string;
}

export interface SearchExample {
  query: string;
  description: string;
}

export const searchPrefixes: readonly SearchPrefix[] = [
  { short: "n:", long: "note:", desc: "Search node notes" },
  { short: "t:", long: "tag:", desc: "Search tags" },
  { short: "l:", long: "label:", desc: "Search relationship label" },
  { short: "rel:", long: "relationship:", desc: "Relationship label" },
  { short: "name:", long: "name:", desc: "Filename or display name" },
  { short: "type:", long: "type:", desc: "File type/extension (e.g., pdf, docx, folder, file)" },
  { short: "created:", long: "created:", desc: "Created date (>, <, >=, <=, range .., or exact)" },
  { short: "modified:", long: "modified:", desc: "Modified date (>, <, >=, <=, range .., or exact)" },
  { short: "project:", long: "project:", desc: "Filter projects (sidebar only)" },
];

export const searchExamples: readonly SearchExample[] = [
  { query: "note:deposition", description: "Highlights nodes whose notes contain 'deposition'." },
  {
    query: "note:deposition tag:witness tag:2024",
    description: "Highlights nodes whose notes contain 'deposition' AND have tags containing 'witness' AND '2024'.",
  },
  {
    query: "note:deposition OR note:testimony",
    description: "Highlights nodes whose notes contain either 'deposition' OR 'testimony'.",
  },
  {
    query: "note:contract AND (tag:draft OR tag:review)",
    description: "Highlights nodes with 'contract' in notes AND tags containing 'draft' OR 'review'.",
  },
  {
    query: "note:contract AND NOT tag:archived",
    description: "Highlights nodes with 'contract' in notes but without tags containing 'archived'.",
  },
  { query: "note:contract -tag:archived", description: "Same as above using '-' negation shorthand." },
  { query: "tag:urgent OR tag:priority", description: "Highlights nodes with tags containing 'urgent' OR 'priority'." },
  { query: "label:reply", description: "Highlights relationships (and their nodes) whose label contains 'reply'." },
  {
    query: "n:email OR n:call AND t:client",
    description: "Highlights nodes with 'email' in notes OR ('call' in notes AND 'client' in tags).",
  },
  {
    query: "type:pdf",
    description: "Highlights nodes whose file type/extension is pdf. Use type:folder or type:file as well.",
  },
  { query: "created:2024-01..2024-03", description: "Highlights nodes created between 2024-01 and 2024-03 (inclusive)." },
  {
    query: "modified:>2024-01-01 AND tag:active",
    description: "Highlights nodes modified after 2024-01-01 AND tagged with 'active'.",
  },
  {
    query: "project:alpha",
    description: "Filters the project sidebar to projects whose name/description/notes contain 'alpha'.",
  },
];
