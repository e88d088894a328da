import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project, Relationship } from "../types";
import { useNodeStore } from "./nodeStore";
import { useProjectStore } from "./projectStore";
import { useRelationshipStore } from "./relationshipStore";
import {
  selectCurrentMatchNumber,
  selectSearchFocusNodeId,
  selectSearchStatusMessage,
  useSearchStore,
} from "./searchStore";
import { useViewStore } from "./viewStore";

let fake: FakeCommands;
let project: Project;
let memo: FileNode;
let brief: FileNode;
let scan: FileNode;
let folder: FileNode;
let reply: Relationship;

const search = () => useSearchStore.getState();
const ids = (set: ReadonlySet<number> | null) => (set === null ? null : [...set].sort((x, y) => x - y));

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake, { name: "Alpha matter", description: "witness statements" });
  // Store order differs from file-name order, so the match list's ordering shows.
  memo = fake.seedNode(project.id, "/case/memo.pdf", { fileName: "memo.pdf", fileType: "PDF", notes: "deposition" });
  brief = fake.seedNode(project.id, "/case/brief.docx", { fileName: "brief.docx", fileType: "DOCX", notes: "deposition" });
  scan = fake.seedNode(project.id, "/case/scan.pdf", { fileName: "scan.pdf", fileType: "PDF", tags: "witness" });
  folder = fake.seedNode(project.id, "/case/exhibits", { fileName: "exhibits", fileType: "FOLDER" });
  reply = fake.seedRelationship(project.id, memo.id, brief.id, { type: "Reply to" });
  useNodeStore.setState({ nodes: [memo, brief, scan, folder] });
  useRelationshipStore.setState({ relationships: [reply] });
});
afterEach(() => vi.restoreAllMocks());

describe("typing into the search field", () => {
  it("runs at each change and lists the matches by file name, the first one in focus", () => {
    search().changeQuery("n:deposition");
    expect(search().mode).toBe("canvas");
    expect(search().matchList).toEqual([brief.id, memo.id]);
    expect(ids(search().highlightNodeIds)).toEqual(ids(new Set([memo.id, brief.id])));
    expect(selectSearchFocusNodeId(search())).toBe(brief.id);
    expect(selectCurrentMatchNumber(search())).toBe(1);
    expect(selectSearchStatusMessage(search())).toBeNull();

    search().changeQuery("n:deposition -t:witness type:pdf");
    expect(search().matchList).toEqual([memo.id]);
  });

  it("says no matches were found when a query matched nothing, and never shows a counter with it", () => {
    search().changeQuery("nothing-like-this");
    expect(selectSearchStatusMessage(search())).toBe("No matches found");
    expect(selectCurrentMatchNumber(search())).toBeNull();
    expect(ids(search().highlightNodeIds)).toEqual([]);

    search().changeQuery("AND");
    expect(selectSearchStatusMessage(search())).toBe("No matches found");
  });

  it("highlights a matching arrow with its two cards for a label query, without counter or notice", () => {
    search().changeQuery("label:reply");
    expect(ids(search().highlightRelationshipIds)).toEqual([reply.id]);
    expect(ids(search().highlightNodeIds)).toEqual(ids(new Set([memo.id, brief.id])));
    expect(search().matchList).toEqual([]);
    expect(selectCurrentMatchNumber(search())).toBeNull();
    expect(selectSearchStatusMessage(search())).toBeNull();
  });

  it("treats unreadable text as no query: every node lit, no list, no notice", () => {
    search().changeQuery("(note:x");
    expect(ids(search().highlightNodeIds)).toEqual(ids(new Set([memo.id, brief.id, scan.id, folder.id])));
    expect(search().matchList).toEqual([]);
    expect(search().noMatches).toBe(false);
  });

  it("clears everything, filters included, when the field is emptied", () => {
    search().toggleFileType("PDF");
    search().toggleConnected();
    search().changeQuery("memo");
    search().changeQuery("   ");
    const state = search();
    expect(state.query).toBe("");
    expect(state.mode).toBeNull();
    expect(state.highlightNodeIds).toBeNull();
    expect(state.matchList).toEqual([]);
    expect(state.excludedFileTypes.size).toBe(0);
    expect([state.filterConnected, state.filterOrphaned]).toEqual([true, true]);
  });

  it("ends the inspector's relationship highlight when a map search runs", () => {
    useViewStore.setState({ highlightActive: true });
    search().changeQuery("memo");
    expect(useViewStore.getState().highlightActive).toBe(false);
  });
});

describe("results follow the text and the filters only", () => {
  it("keeps its highlights, list and index while nodes change or the project switches", () => {
    search().changeQuery("pdf");
    search().nextMatch();
    const before = { ...search() };
    const added = fake.seedNode(project.id, "/case/new.pdf", { fileName: "new.pdf", fileType: "PDF" });
    useNodeStore.setState({ nodes: [added, ...useNodeStore.getState().nodes.filter((node) => node.id !== scan.id)] });
    useRelationshipStore.setState({ relationships: [] });
    useProjectStore.setState({ currentProjectId: null });
    expect(search().highlightNodeIds).toBe(before.highlightNodeIds);
    expect(search().matchList).toBe(before.matchList);
    expect(search().matchIndex).toBe(before.matchIndex);

    // The next keystroke reads the records as they are now.
    search().changeQuery("pdf ");
    expect(search().matchList).toEqual([memo.id, added.id]);
  });
});

describe("the filters", () => {
  it("with an empty field, leaving out a type lights every other node; taking it back clears", () => {
    search().toggleFileType("PDF");
    expect(search().mode).toBe("canvas");
    expect(ids(search().highlightNodeIds)).toEqual(ids(new Set([brief.id, folder.id])));
    expect(search().noMatches).toBe(false);
    expect(search().matchList).toEqual([]);

    search().toggleFileType("PDF");
    expect(search().mode).toBeNull();
    expect(search().highlightNodeIds).toBeNull();
  });

  it("dims every node with both relationship filters off, and the connected ones with one", () => {
    search().toggleConnected();
    expect(ids(search().highlightNodeIds)).toEqual(ids(new Set([scan.id, folder.id])));
    search().toggleOrphaned();
    expect(ids(search().highlightNodeIds)).toEqual([]);
    expect(search().noMatches).toBe(false);
  });

  it("runs the current text with the new filters, and clear filters restores all three", () => {
    search().changeQuery("n:deposition");
    search().toggleFileType("DOCX");
    expect(search().matchList).toEqual([memo.id]);
    search().toggleOrphaned();
    search().clearFilters();
    expect(search().excludedFileTypes.size).toBe(0);
    expect(search().filterOrphaned).toBe(true);
    expect(search().query).toBe("n:deposition");
    expect(search().matchList).toEqual([brief.id, memo.id]);
  });
});

describe("stepping through the matches", () => {
  it("wraps round both ways and names the node to centre", () => {
    search().changeQuery("type:file OR type:folder");
    const list = search().matchList;
    expect(list).toEqual([brief.id, folder.id, memo.id, scan.id]);
    expect(search().previousMatch()).toBe(scan.id);
    expect(selectCurrentMatchNumber(search())).toBe(4);
    expect(search().nextMatch()).toBe(brief.id);
    expect(search().nextMatch()).toBe(folder.id);
    expect(selectSearchFocusNodeId(search())).toBe(folder.id);
  });

  it("on Enter moves to the second of several matches and stays on the only one", () => {
    search().changeQuery("n:deposition");
    expect(search().submit()).toBe(memo.id);
    search().changeQuery("scan");
    expect(search().submit()).toBe(scan.id);
    expect(selectCurrentMatchNumber(search())).toBe(1);
  });

  it("does nothing without a match list: relationship matches only, or no search", () => {
    search().changeQuery("label:reply");
    expect(search().submit()).toBeNull();
    expect(search().nextMatch()).toBeNull();
    search().clearSearch();
    expect(search().submit()).toBeNull();
    expect(search().previousMatch()).toBeNull();
  });

  it("starts again from the first match after each run", () => {
    search().changeQuery("type:file OR type:folder");
    search().nextMatch();
    search().nextMatch();
    search().changeQuery("type:file OR type:folder ");
    expect(search().matchIndex).toBe(0);
  });
});

describe("project queries", () => {
  it("filter the project list instead of the map", () => {
    const other = fake.seedProject({ name: "Beta" });
    useProjectStore.setState({ projects: [project, other], filteredProjects: [project, other] });

    search().changeQuery("n:deposition");
    search().changeQuery("PROJECT:  WITNESS ");
    expect(search().mode).toBe("project");
    expect(useProjectStore.getState().filteredProjects).toEqual([project]);
    // The map is undimmed and the counter and focus go.
    expect(search().highlightNodeIds).toBeNull();
    expect(selectCurrentMatchNumber(search())).toBeNull();
    expect(selectSearchFocusNodeId(search())).toBeNull();
    expect(search().noMatches).toBe(false);

    search().changeQuery("project:gamma");
    expect(search().noMatches).toBe(true);
    expect(useProjectStore.getState().filteredProjects).toEqual([]);

    search().changeQuery("project:");
    expect(search().noMatches).toBe(false);
    expect(useProjectStore.getState().filteredProjects).toEqual([project, other]);

    // A map search lists every project again; so does clearing.
    search().changeQuery("project:gamma");
    search().changeQuery("memo");
    expect(useProjectStore.getState().filteredProjects).toEqual([project, other]);
    search().changeQuery("project:gamma");
    search().clearSearch();
    expect(useProjectStore.getState().filteredProjects).toEqual([project, other]);
  });

  it("reports no matches for an empty term only when there is no project at all", () => {
    useProjectStore.setState({ projects: [], filteredProjects: [] });
    search().changeQuery("project:");
    expect(search().noMatches).toBe(true);
  });

  it("is an ordinary query after a leading space", () => {
    search().changeQuery(" project:exhibits");
    expect(search().mode).toBe("canvas");
    expect(search().matchList).toEqual([folder.id]);
  });
});
