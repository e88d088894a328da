import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_VIEWPORT } from "../../canvas/model";
import { useDialogStore } from "../stores/dialogStore";
import { useHistoryStore } from "../stores/historyStore";
import { useNodeStore } from "../stores/nodeStore";
import { useProjectStore } from "../stores/projectStore";
import { useRelationshipStore } from "../stores/relationshipStore";
import { useViewStore } from "../stores/viewStore";
import { settle, type FakeCommands } from "../testing/fakeCommands";
import { freshPage, openProject } from "../testing/freshPage";
import type { FileNode, Project } from "../types";
import { MENU_ACTIONS } from "./menuActions";
import { ACTION_IDS, createRootActions, MAP_ACTIONS, type ActionContext } from "./rootActions";

let fake: FakeCommands;
let project: Project;
let a: FileNode;
let b: FileNode;
let context: { zoomToFit: ReturnType<typeof vi.fn<() => void>>; changeViewport: ReturnType<typeof vi.fn<ActionContext["changeViewport"]>> };

beforeEach(() => {
  fake = freshPage();
  project = openProject(fake);
  a = fake.seedNode(project.id, "/d/a");
  b = fake.seedNode(project.id, "/d/b");
  useNodeStore.setState({ nodes: [a, b] });
  context = { zoomToFit: vi.fn<() => void>(), changeViewport: vi.fn<ActionContext["changeViewport"]>() };
  for (const level of ["error", "info", "debug"] as const) vi.spyOn(console, level).mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe("the root's actions", () => {
  it("has one action per id, and every native menu item runs one of them", () => {
    const actions = createRootActions(context);
    for (const id of ACTION_IDS) expect(actions[id].id).toBe(id);
    for (const action of Object.values(MENU_ACTIONS)) expect(ACTION_IDS).toContain(action);
  });

  it("zooms one step of 1.1 and hands the viewport on to be shown and saved", () => {
    useViewStore.setState({ viewport: DEFAULT_VIEWPORT });
    createRootActions(context).zoomIn.perform();
    const zoomed = useViewStore.getState().viewport;
    expect(zoomed.zoom).toBeCloseTo(DEFAULT_VIEWPORT.zoom * 1.1);
    expect(context.changeViewport).toHaveBeenCalledWith(zoomed);
  });

  it("opens the export dialogs with or without a project, and starts no import while one runs", () => {
    const startExport = vi.fn();
    const startImport = vi.fn();
    const actions = createRootActions({ ...context, startExport, startImport });
    useProjectStore.setState({ currentProjectId: null });
    actions.exportProject.perform();
    actions.exportPng.perform();
    expect(startExport.mock.calls).toEqual([["project"], ["png"]]);
    actions.importProject.perform();
    useDialogStore.setState({ importBusy: true });
    actions.importProject.perform();
    expect(startImport).toHaveBeenCalledTimes(1);
  });

  it("selects every node of the current project, and nothing without one", () => {
    const actions = createRootActions(context);
    actions.selectAll.perform();
    expect([...useViewStore.getState().selectedNodeIds]).toEqual([a.id, b.id]);
    actions.deselectAll.perform();
    useProjectStore.setState({ currentProjectId: null });
    actions.selectAll.perform();
    expect(useViewStore.getState().selectedNodeIds.size).toBe(0);
  });

  it("flips the current project's critical path and shield, and nothing without a project", () => {
    const actions = createRootActions(context);
    actions.toggleCritical.perform();
    expect(actions.toggleCritical.checked!()).toBe(true);
    expect(actions.togglePrivilege.checked!()).toBe(false);
    useProjectStore.setState({ currentProjectId: null });
    actions.togglePrivilege.perform();
    expect(useViewStore.getState().privilegeShieldByProject.size).toBe(0);
  });

  it("deletes selected nodes through the removal confirmation", () => {
    useViewStore.getState().selectNodes([b.id], false);
    createRootActions(context).delete.perform();
    expect(useDialogStore.getState()).toMatchObject({ removalOpen: true, removalRequest: [b.id] });
    expect(fake.callsOf("delete_node")).toEqual([]);
  });

  it("deletes a selected relationship with an undo entry that brings it back", async () => {
    const relationship = fake.seedRelationship(project.id, a.id, b.id, { type: "cites" });
    useRelationshipStore.setState({ relationships: [relationship] });
    useViewStore.getState().selectRelationship(relationship.id);
    createRootActions(context).delete.perform();
    await settle();
    expect(fake.relationships.size).toBe(0);
    expect(useViewStore.getState().selectedRelationshipId).toBeNull();
    expect(useHistoryStore.getState().lastAction).toBe("Relationship deleted");
    await useHistoryStore.getState().undo();
    expect([...fake.relationships.values()].map((r) => r.type)).toEqual(["cites"]);
  });

  it("opens the dialogs and folds the panels it names", () => {
    const actions = createRootActions(context);
    actions.showShortcuts.perform();
    actions.showSearchHelp.perform();
    actions.newProject.perform();
    actions.toggleSidebar.perform();
    expect(useDialogStore.getState()).toMatchObject({
      shortcutsOpen: true,
      searchHelpOpen: true,
      createProjectOpen: true,
      sidebarCollapsed: true,
    });
    expect(actions.toggleSidebar.checked!()).toBe(false);
  });

  it("has undo and redo disabled on an empty history, and zooms to fit through the canvas", () => {
    const actions = createRootActions(context);
    expect(actions.undo.enabled!()).toBe(false);
    expect(actions.redo.enabled!()).toBe(false);
    actions.zoomFit.perform();
    expect(context.zoomToFit).toHaveBeenCalledTimes(1);
  });

  it("changes neither the map nor the selection while a modal dialog is open", async () => {
    const relationship = fake.seedRelationship(project.id, a.id, b.id, { type: "cites" });
    useRelationshipStore.setState({ relationships: [relationship] });
    useViewStore.getState().selectRelationship(relationship.id);
    useViewStore.setState({ viewport: DEFAULT_VIEWPORT });
    const actions = createRootActions(context);
    const modal = document.createElement("div");
    modal.setAttribute("role", "alertdialog");
    modal.setAttribute("aria-modal", "true");
    document.body.append(modal);
    try {
      for (const id of MAP_ACTIONS) actions[id].perform();
      await settle();
      expect(fake.relationships.size).toBe(1);
      expect(useViewStore.getState()).toMatchObject({ selectedRelationshipId: relationship.id, viewport: DEFAULT_VIEWPORT });
      expect(useViewStore.getState().selectedNodeIds.size).toBe(0);
      expect(context.zoomToFit).not.toHaveBeenCalled();
      expect(context.changeViewport).not.toHaveBeenCalled();
      // What only opens a dialog or folds a panel still runs.
      actions.showShortcuts.perform();
      expect(useDialogStore.getState().shortcutsOpen).toBe(true);
    } finally {
      modal.remove();
    }
    actions.delete.perform();
    await settle();
    expect(fake.relationships.size).toBe(0);
  });
});
