// Records and props for the inspector's tests. Tests only; the page never imports it.

import { vi } from "vitest";
import type { RootAction } from "../../app/actions/rootActions";
import type { FileNode, Project, Relationship } from "../../app/types";
import { aCard, anArrow } from "../../canvas/testing/records";
import type { InspectorPanelProps } from "./InspectorPanel";

let nextId = 100;

export function aNode(fields: Partial<FileNode> = {}): FileNode {
  const id = fields.id ?? nextId++;
  return aCard(id, 0, 0, {
    displayName: `Node ${id}`,
    fileName: `file-${id}.txt`,
    filePath: `/docs/file-${id}.txt`,
    fileSize: 10,
    modifiedAt: 1_700_000_000_000,
    parentFolder: "docs",
    createdAt: 1,
    updatedAt: 1,
    ...fields,
  });
}

export function aRelationship(sourceId: number, targetId: number, fields: Partial<Relationship> = {}): Relationship {
  return anArrow(nextId++, sourceId, targetId, { type: "", createdAt: 1, updatedAt: 1, ...fields });
}

export function aProject(fields: Partial<Project> = {}): Project {
  return {
    id: 1,
    name: "Case files",
    description: null,
    notes: null,
    createdAt: 1,
    updatedAt: 1,
    zoom: 0.7,
    pan: { x: 0, y: 0 },
    gridVisible: true,
    ...fields,
  };
}

/** A save handler whose answers the test gives, oldest call first. */
export function answeredLater() {
  const pending: Array<{ resolve(): void; reject(error: unknown): void }> = [];
  const fn = vi.fn(
    (..._args: unknown[]) => new Promise<void>((resolve, reject) => void pending.push({ resolve, reject })),
  );
  return {
    fn,
    answer: (index = 0) => pending[index].resolve(),
    refuse: (index = 0) => pending[index].reject(new Error("refused")),
  };
}

const anAction = (id: RootAction["id"]): RootAction => ({ id, perform: vi.fn() });

export function panelProps(overrides: Partial<InspectorPanelProps> = {}): InspectorPanelProps {
  return {
    collapsed: false,
    onToggle: vi.fn(),
    selectedNodes: [],
    relationships: [],
    allNodes: [],
    project: aProject(),
    onRenameNode: vi.fn(),
    onOpenFile: vi.fn(),
    onRevealFile: vi.fn(),
    onSelectNode: vi.fn(),
    onUpdateNotesTags: vi.fn(async () => {}),
    onUpdateProjectNotes: vi.fn(async () => {}),
    criticalPathEnabled: false,
    privilegeShieldEnabled: false,
    actions: { toggleCritical: anAction("toggleCritical"), togglePrivilege: anAction("togglePrivilege") },
    highlightActive: false,
    onToggleHighlight: vi.fn(),
    registerPendingSave: () => () => {},
    ...overrides,
  };
}
